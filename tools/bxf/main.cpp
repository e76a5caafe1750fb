// bxf: packs a folder into a ".bxf" data archive, lists an archive and extracts its entries. Lists
// and extractions go through the client's own archive reader, so what they show is what the client
// sees; a damaged archive or entry is reported with its name and a non-zero exit.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive_set.h"
#include "core/file.h"
#include "datakit/archive_writer.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace stdfs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  bxf pack <folder> <archive> [--old[=VERSION]] [--store] [--codepage=N]\n"
               "      packs every file under <folder>; entry names are the paths relative to it\n"
               "      (so pack the folder that holds \"data\"), converted from UTF-8 to the code\n"
               "      page (default 949). --old writes the older form (version 0x103 or VERSION).\n"
               "  bxf list <archive> [--codepage=N]\n"
               "  bxf extract <archive> <folder> [name] [--codepage=N]\n");
  return 2;
}

// Whether the UTF-8 bytes at the start of `utf8` are a control character (C0, DEL or C1).
bool IsControl(std::string_view utf8) {
  const unsigned char c = static_cast<unsigned char>(utf8[0]);
  return c < 0x20 || c == 0x7F ||
         (c == 0xC2 && utf8.size() > 1 && static_cast<unsigned char>(utf8[1]) < 0xA0);
}

// Text from an archive or the disk as it may go to a terminal: each character of `codePage`
// converted to UTF-8, with control characters and bytes that are no character of the code page
// shown as \xNN, so a name cannot send control sequences to whoever lists it.

std::string Shown(std::string_view bytes, uint32_t codePage) {
  static const char kHex[] = "0123456789abcdef";
  std::string out, utf8;
  // Most names convert whole and hold no control character.
  if (plat::codepage::ToUtf8(codePage, bytes, &out)) {
    bool clean = true;
    const std::string_view all = out;
    for (size_t i = 0; clean && i < all.size(); ++i) clean = !IsControl(all.substr(i));
    if (clean) return out;
    out.clear();
  }
  size_t at = 0;
  while (at < bytes.size()) {
    size_t length = 0;
    for (size_t n = 1; n <= 4 && at + n <= bytes.size(); ++n) {
      if (plat::codepage::ToUtf8(codePage, bytes.substr(at, n), &utf8) && !utf8.empty()) {
        length = n;
        break;
      }
    }
    if (length && !IsControl(utf8)) {
      out += utf8;
      at += length;
      continue;
    }
    for (size_t i = 0; i < std::max<size_t>(length, 1); ++i) {
      const unsigned char c = static_cast<unsigned char>(bytes[at + i]);
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    at += std::max<size_t>(length, 1);
  }
  return out;
}

// Reads a whole host file into `out` (whose storage is reused from file to file).
bool ReadHostFile(const stdfs::path& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  out->resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out->data()), size);
  return in.gcount() == size;
}

int Pack(const std::string& folder, const std::string& archive, uint32_t version, bool store,
         uint32_t codePage) {
  std::error_code ec;
  if (!stdfs::is_directory(folder, ec)) {
    std::fprintf(stderr, "bxf: %s: not a folder\n", folder.c_str());
    return 1;
  }
  std::vector<stdfs::path> files;
  for (auto it = stdfs::recursive_directory_iterator(folder, ec);
       !ec && it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec) {
    std::fprintf(stderr, "bxf: %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  // Entries go to the file as they are compressed: memory stays near the largest file.
  datakit::ArchiveFileWriter writer(version);
  if (!writer.Open(archive)) {
    std::fprintf(stderr, "bxf: %s: cannot be written\n", archive.c_str());
    return 1;
  }
  auto fail = [&](const char* what, const std::string& name) {
    std::fprintf(stderr, "bxf: %s: %s\n", name.c_str(), what);
    writer.Finish();
    std::remove(archive.c_str());  // no half-written archive is left behind
    return 1;
  };
  std::vector<uint8_t> data;
  for (const stdfs::path& file : files) {
    if (stdfs::equivalent(file, archive, ec)) continue;  // the archive being written
    std::string relative = stdfs::relative(file, folder, ec).generic_string();
    std::replace(relative.begin(), relative.end(), '/', '\\');
    std::string name;
    if (!plat::codepage::FromUtf8(codePage, relative, &name)) {
      std::fprintf(stderr, "bxf: %s: the name has no form in code page %u\n", relative.c_str(),
                   codePage);
      writer.Finish();
      std::remove(archive.c_str());
      return 1;
    }
    if (!ReadHostFile(file, &data)) return fail("cannot be read", file.string());
    if (!writer.Add(name, data.data(), data.size(), store ? 0x00 : 0x01))
      return fail("cannot be written", archive);
  }
  if (!writer.Finish()) return fail("cannot be written", archive);
  std::printf("%zu entries written to %s\n", writer.GetCount(), archive.c_str());
  return 0;
}

// Opens the archive through the client's archive set (whose paths are relative to the game root).
Archive* OpenArchive(const std::string& path, uint32_t codePage) {
  std::error_code ec;
  stdfs::path absolute = stdfs::absolute(path, ec);
  plat::fs::SetRoot(absolute.parent_path().string());
  std::string fileName = absolute.filename().string();
  ArchiveSet& set = GetArchiveSet();
  if (!set.Open(fileName.c_str())) {
    std::fprintf(stderr, "bxf: %s: %s\n", path.c_str(),
                 Shown(set.GetArchive(0).LastError(), codePage).c_str());
    return nullptr;
  }
  return &set.GetArchive(0);
}

int List(const std::string& path, uint32_t codePage) {
  Archive* archive = OpenArchive(path, codePage);
  if (!archive) return 1;
  // The directory is in hash order; people read names in byte order.
  std::vector<const ArchiveEntry*> entries;
  for (const ArchiveEntry& e : archive->GetEntries()) entries.push_back(&e);
  std::sort(entries.begin(), entries.end(), [](const ArchiveEntry* a, const ArchiveEntry* b) {
    return std::strcmp(a->name.name, b->name.name) < 0;
  });
  for (const ArchiveEntry* entry : entries) {
    const ArchiveEntry& e = *entry;
    std::printf("%s\t%u\t%u\t0x%02x\n", Shown(e.name.name, codePage).c_str(), e.realSize,
                e.storedSize, e.flags);
  }
  return 0;
}

int Extract(const std::string& path, const std::string& folder, const char* only,
            uint32_t codePage) {
  Archive* archive = OpenArchive(path, codePage);
  if (!archive) return 1;
  std::vector<std::string> names;
  if (only) {
    std::string name;
    if (!plat::codepage::FromUtf8(codePage, only, &name)) name = only;
    std::replace(name.begin(), name.end(), '/', '\\');
    names.push_back(name);
  } else {
    for (const ArchiveEntry& e : archive->GetEntries()) names.push_back(e.name.name);
  }
  int failures = 0;
  for (const std::string& name : names) {
    const std::string shown = Shown(name, codePage);
    // Entry names come from the archive: none may leave the target folder.
    if (!IsSafeDataName(name)) {
      std::fprintf(stderr, "bxf: %s: entry %s: unsafe name, skipped\n", path.c_str(),
                   shown.c_str());
      ++failures;
      continue;
    }
    uint32_t size = 0;
    ContentBuffer content = GetArchiveSet().ReadFile(name.c_str(), &size);
    if (!content) {
      const std::string& why = archive->LastError();
      std::fprintf(stderr, "bxf: %s: entry %s: %s\n", path.c_str(), shown.c_str(),
                   why.empty() ? "not in the archive" : Shown(why, codePage).c_str());
      ++failures;
      continue;
    }
    std::string relative = plat::codepage::CpToUtf8(name, codePage);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    stdfs::path target = stdfs::path(folder) / relative;
    std::error_code ec;
    stdfs::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.get()), size);
    if (!out) {
      std::fprintf(stderr, "bxf: %s: cannot be written\n",
                   Shown(target.string(), plat::codepage::kUtf8).c_str());
      ++failures;
    }
  }
  if (failures) {
    std::fprintf(stderr, "bxf: %s: %d of %zu entries failed\n", path.c_str(), failures,
                 names.size());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  uint32_t version = 0x200;
  bool store = false;
  uint32_t codePage = 949;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--old") {
      version = 0x103;
    } else if (a.rfind("--old=", 0) == 0) {
      version = static_cast<uint32_t>(std::strtoul(a.c_str() + 6, nullptr, 0));
      if (version < 0x100 || version > 0x103) {
        std::fprintf(stderr, "bxf: the older form has versions 0x100 to 0x103\n");
        return 2;
      }
    } else if (a == "--store") {
      store = true;
    } else if (a.rfind("--codepage=", 0) == 0) {
      codePage = static_cast<uint32_t>(std::strtoul(a.c_str() + 11, nullptr, 10));
      if (!plat::codepage::IsSupported(codePage)) {
        std::fprintf(stderr, "bxf: code page %u is not supported\n", codePage);
        return 2;
      }
    } else {
      args.push_back(a);
    }
  }
  plat::codepage::SetDefaultCodePage(codePage);
  if (args.size() == 3 && args[0] == "pack")
    return Pack(args[1], args[2], version, store, codePage);
  if (args.size() == 2 && args[0] == "list") return List(args[1], codePage);
  if ((args.size() == 3 || args.size() == 4) && args[0] == "extract") {
    return Extract(args[1], args[2], args.size() == 4 ? args[3].c_str() : nullptr, codePage);
  }
  return Usage();
}
