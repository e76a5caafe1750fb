/*
 * Unpacks a zip archive with the minizip reader into a working folder beside the destination and
 * renames that folder into place at the end. UnpackZipSkinFile first checks the paths, the entry
 * count and that the destination is free, then walks the entries in archive order. An entry
 * refused by IsSafeZipEntryName or by its kind is counted and passed over, while a damaged or
 * oversized one ends the run. One running byte total is shared by the walk and WriteEntry, so the
 * size limits hold across the whole archive. On failure the working folder is removed and the
 * report names the reason.
 */
#include "ui/zip_skin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/folder.h"
#include "platform/fs.h"

namespace {

constexpr uint32_t kUnixHost = 3;  // "version made by" high byte
constexpr uint32_t kTypeMask = 0170000, kSymlinkType = 0120000;
constexpr size_t kMaxNameLength = 1024;

// Closes the archive on each return path of UnpackZipSkinFile; a null handle from a failed open is
// left alone.
struct UnzCloser {
  unzFile zip;
  ~UnzCloser() {
    if (zip) unzClose(zip);
  }
};

// Game path "<folder>\<name>" with the entry's separators as backslashes.
std::string Under(const std::string& folder, const std::string& name) {
  // With folder "skin\a.unpacking" and name "img/btn/" the result is "skin\a.unpacking\img\btn":
  // trailing separators go, so a folder entry maps to the folder itself.
  std::string path = folder + "\\" + name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

// Writes the current entry to the host file, counting against the limits. False on a read or
// write failure; `tooLarge` is set when a limit was crossed.
bool WriteEntry(unzFile zip, const std::string& hostPath, const ZipSkinLimits& limits,
                uint64_t* total, bool* tooLarge) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  // O_TRUNC lets a repeated entry name replace the earlier file, and O_NOFOLLOW makes the open
  // fail when the last path component is a symbolic link.
  const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                        0644);
  bool ok = fd >= 0;
  uint64_t entryBytes = 0;
  std::vector<char> buffer(64 * 1024);
  while (ok) {
    const int got = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
    if (got < 0) ok = false;
    if (got <= 0) break;
    entryBytes += uint64_t(got);
    *total += uint64_t(got);
    // Counts the bytes really decompressed, since the size in the entry's header is only a claim.
    // The check comes before the write, so the chunk that crosses a limit never reaches the disk.
    if (entryBytes > limits.maxEntryBytes || *total > limits.maxTotalBytes) {
      *tooLarge = true;
      ok = false;
      break;
    }
    ok = ::write(fd, buffer.data(), size_t(got)) == got;
  }
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  // The closing check compares the CRC: a damaged entry fails here.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  return ok;
}

}  // namespace

bool IsSafeZipEntryName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  size_t start = 0;
  // The bound is inclusive so that the empty part after a closing separator is visited too: "img/"
  // gives "img" and "", and both pass.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "." || part == "..") return false;
    if (part.find('\0') != std::string::npos) return false;
    start = end + 1;
  }
  return true;
}

ZipSkinReport UnpackZipSkinFile(const std::string& zipGamePath, const std::string& destGamePath,
                                const ZipSkinLimits& limits) {
  ZipSkinReport report;
  const auto zipHost = plat::fs::HostPath(zipGamePath);
  const auto destHost = plat::fs::HostPath(destGamePath);
  const std::string partGame = destGamePath + ".unpacking";
  const auto partHost = plat::fs::HostPath(partGame);
  if (!zipHost || !destHost || !partHost) return report;
  UnzCloser zip{unzOpen64(zipHost->c_str())};
  // The report starts as kCannotOpen, which is what these early returns hand back.
  if (!zip.zip) return report;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip.zip, &global) != UNZ_OK) return report;
  if (global.number_entry > limits.maxEntries) {
    report.result = ZipSkinResult::kTooLarge;
    return report;
  }
  std::error_code ec;
  // symlink_status does not follow links, so a link at the destination counts as existing even
  // when its target is gone.
  if (std::filesystem::exists(std::filesystem::symlink_status(*destHost, ec))) {
    report.result = ZipSkinResult::kCannotMake;
    return report;
  }
  // A left-over from an interrupted run is discarded.
  plat::fs::RemoveTree(partGame);
  if (!plat::fs::MakeFolder(partGame)) {
    report.result = ZipSkinResult::kCannotMake;
    return report;
  }

  ZipSkinResult result = ZipSkinResult::kOk;
  uint64_t total = 0;
  int step = unzGoToFirstFile(zip.zip);
  for (; step == UNZ_OK; step = unzGoToNextFile(zip.zip)) {
    unz_file_info64 info{};
    char name[kMaxNameLength + 1] = {};
    if (unzGetCurrentFileInfo64(zip.zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      result = ZipSkinResult::kBroken;
      break;
    }
    const std::string entry(name, strnlen(name, sizeof name));
    const bool unixMode = (info.version >> 8) == kUnixHost;
    const bool symlink = unixMode && ((info.external_fa >> 16) & kTypeMask) == kSymlinkType;
    // The buffer cuts a name longer than 1024 bytes and strnlen stops at an embedded zero; in both
    // cases the length differs from the stored one and the entry is skipped.
    if (entry.size() != info.size_filename || symlink || !IsSafeZipEntryName(entry)) {
      ++report.skipped;
      continue;
    }
    // Refuses by the declared size before anything of this entry is written; WriteEntry counts the
    // real bytes again.
    if (info.uncompressed_size > limits.maxEntryBytes ||
        total + info.uncompressed_size > limits.maxTotalBytes) {
      result = ZipSkinResult::kTooLarge;
      break;
    }
    const std::string gamePath = Under(partGame, entry);
    const auto host = plat::fs::HostPath(gamePath);
    if (!host) {
      ++report.skipped;
      continue;
    }
    const bool isFolder = entry.back() == '/' || entry.back() == '\\';
    // The error code is not read here: for a file, a folder that could not be made shows up as a
    // failed open in WriteEntry, hence kBroken.
    std::filesystem::create_directories(
        isFolder ? std::filesystem::path(*host) : std::filesystem::path(*host).parent_path(), ec);
    if (isFolder) continue;
    bool tooLarge = false;
    if (!WriteEntry(zip.zip, *host, limits, &total, &tooLarge)) {
      result = tooLarge ? ZipSkinResult::kTooLarge : ZipSkinResult::kBroken;
      break;
    }
    ++report.written;
  }
  // A walk that stopped on anything but the end of the list met a damaged directory.
  if (result == ZipSkinResult::kOk && step != UNZ_END_OF_LIST_OF_FILE) result = ZipSkinResult::kBroken;
  if (result == ZipSkinResult::kOk && std::rename(partHost->c_str(), destHost->c_str()) != 0)
    result = ZipSkinResult::kCannotMake;
  if (result != ZipSkinResult::kOk) plat::fs::RemoveTree(partGame);
  report.result = result;
  return report;
}
