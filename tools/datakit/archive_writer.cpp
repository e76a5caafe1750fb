// ArchiveWriter and ArchiveFileWriter: entry payloads (deflated, padded and scrambled as their
// flags say), the directory of either form and the 46-byte header, all little-endian.
#include "datakit/archive_writer.h"

#include <zlib.h>

#include <cstring>

#include "core/archive_descrambler.h"
#include "core/archive_format.h"

namespace datakit {
namespace {

// Lays out an archive as a header, the entry payloads one after another, and a directory that
// describes them. Each entry gets an ArchivePlaced record from Describe, its bytes are deflated or
// scrambled by its flags, and the records become the directory in the form the version selects.
// The header is filled in last, since it needs the directory's offset. ArchiveWriter holds its
// entries in memory and can build a buffer or hand them to ArchiveFileWriter, which needs Open,
// then Add for each entry, then Finish.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void SetU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// compressBound gives the largest size the deflated data can need, so the buffer is made that big
// and then cut to the length compress2 reports back.
std::vector<uint8_t> Deflate(const uint8_t* data, size_t size) {
  uLongf length = compressBound(size);
  std::vector<uint8_t> out(length);
  compress2(out.data(), &length, data, size, Z_DEFAULT_COMPRESSION);
  out.resize(length);
  return out;
}

void PadToBlocks(std::vector<uint8_t>& bytes) {
  while (bytes.size() % bxf::kBlockSize) bytes.push_back(0);
}

// Only the second-lowest byte counts: 0x103 & 0xFF00 is 0x100, so that version is old, while 0x200
// is not.
bool IsOldForm(uint32_t version) { return (version & 0xFF00) == 0x100; }

// The record of an entry before its payload is made: name, flags and real size.
ArchivePlaced Describe(uint32_t version, const std::string& name, size_t size, uint8_t flags) {
  ArchivePlaced placed;
  placed.name = name;
  placed.storedFlags = flags;
  // `flags` decides how the payload is made and includes the flag the extension implies in the old
  // form; `storedFlags` keeps the caller's value, which is what OldDirectory writes.
  placed.flags = IsOldForm(version) ? flags | bxf::OldFormFlag(name.c_str()) : flags;
  placed.realSize = static_cast<uint32_t>(size);
  return placed;
}

// Tests the combined flags, so an old-form entry can be scrambled because of its extension alone.
bool Scrambled(const ArchivePlaced& placed) {
  return (placed.flags & (bxf::kFlagMixed | bxf::kFlagHead)) != 0;
}

// The stored bytes of an entry: deflated, then padded and scrambled, as its flags say. Sets the
// record's compressed and stored sizes.
std::vector<uint8_t> Payload(const uint8_t* data, size_t size, ArchivePlaced* placed) {
  std::vector<uint8_t> payload = (placed->flags & bxf::kFlagCompressed)
                                     ? Deflate(data, size)
                                     : std::vector<uint8_t>(data, data + size);
  // Taken before padding, because the mixed mode's cycle comes from this size; storedSize is taken
  // after it, so the two differ when the last block had to be filled up.
  placed->compressedSize = static_cast<uint32_t>(payload.size());
  if (Scrambled(*placed)) {
    PadToBlocks(payload);
    std::vector<uint8_t> scrambled(payload.size());
    uint32_t length = 0;
    if (placed->flags & bxf::kFlagMixed) {
      EncodeArchiveBlocks(payload.data(), static_cast<uint32_t>(payload.size()), scrambled.data(),
                          bxf::DecimalDigits(placed->compressedSize));
    } else {
      DecodeArchiveHead(payload.data(), static_cast<uint32_t>(payload.size()), scrambled.data(),
                        &length);  // head mode is its own inverse
    }
    payload.swap(scrambled);
  }
  placed->storedSize = static_cast<uint32_t>(payload.size());
  return payload;
}

std::vector<uint8_t> NewDirectory(const std::vector<ArchivePlaced>& placed) {
  std::vector<uint8_t> records;
  for (const ArchivePlaced& p : placed) {
    // One record is the name, a zero byte and 17 bytes of fields: "a.bmp" takes 5 + 1 + 17 = 23
    // bytes before deflating.
    records.insert(records.end(), p.name.begin(), p.name.end());
    records.push_back(0);
    PutU32(records, p.compressedSize);
    PutU32(records, p.storedSize);
    PutU32(records, p.realSize);
    records.push_back(p.flags);
    PutU32(records, p.offset);
  }
  std::vector<uint8_t> packed = Deflate(records.data(), records.size());
  std::vector<uint8_t> out;
  PutU32(out, static_cast<uint32_t>(packed.size()));
  PutU32(out, static_cast<uint32_t>(records.size()));
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

std::vector<uint8_t> OldDirectory(uint32_t version, const std::vector<ArchivePlaced>& placed) {
  std::vector<uint8_t> out;
  for (const ArchivePlaced& p : placed) {
    std::vector<uint8_t> path(p.name.begin(), p.name.end());
    path.push_back(0);
    std::vector<uint8_t> field;
    // The first old version stores the path with only its nibbles swapped. The others pad it to
    // whole blocks, scramble it and then swap nibbles, so a reader has to swap first and
    // unscramble second.
    if (version == bxf::kVersionOldFirst) {
      for (uint8_t b : path) field.push_back(bxf::SwapNibbles(b));
    } else {
      PadToBlocks(path);
      std::vector<uint8_t> scrambled(path.size());
      DecodeArchiveBlocksWithCycle(path.data(), static_cast<uint32_t>(path.size()),
                                   scrambled.data(), 1);  // path mode is its own inverse
      field = {0x5C, 0x2E};                               // two bytes the reader skips
      for (uint8_t b : scrambled) field.push_back(bxf::SwapNibbles(b));
      for (uint8_t b : {0x00, 0x11, 0x22, 0x33}) field.push_back(b);  // four more it skips
    }
    PutU32(out, static_cast<uint32_t>(field.size()));
    out.insert(out.end(), field.begin(), field.end());
    // The compressed size goes in with the real size and a bias added, so a reader needs realSize,
    // two fields later, to get it back: sizes 100 and 250 are stored as 350 plus the bias.
    PutU32(out, p.compressedSize + p.realSize + bxf::kOldSizeBias1);
    PutU32(out, p.storedSize + bxf::kOldSizeBias2);
    PutU32(out, p.realSize);
    out.push_back(p.storedFlags);
    PutU32(out, p.offset);
  }
  return out;
}

std::vector<uint8_t> Directory(uint32_t version, const std::vector<ArchivePlaced>& placed) {
  return IsOldForm(version) ? OldDirectory(version, placed) : NewDirectory(placed);
}

void Header(uint8_t* out, uint32_t directoryOffset, size_t count, uint32_t version) {
  std::memset(out, 0, bxf::kHeaderSize);
  std::memcpy(out, bxf::kMagic, sizeof bxf::kMagic);
  const uint32_t countBase = 0x1D;  // any base serves; not 0 so a reader must subtract it
  SetU32(out + bxf::kDirOffsetPos, directoryOffset);
  SetU32(out + bxf::kCountBasePos, countBase);
  // Three entries are stored as 3 + 29 = 32 plus the bias; a reader takes the base from the field
  // beside it to undo the sum.
  SetU32(out + bxf::kCountPos, static_cast<uint32_t>(count) + countBase + bxf::kCountBias);
  SetU32(out + bxf::kVersionPos, version);
}

}  // namespace

ArchiveWriter::ArchiveWriter(uint32_t version) : version_(version) {}

void ArchiveWriter::Add(const std::string& name, const std::vector<uint8_t>& data, uint8_t flags) {
  entries_.push_back(Pending{name, data, flags});
}

void ArchiveWriter::Add(const std::string& name, const std::string& text, uint8_t flags) {
  Add(name, std::vector<uint8_t>(text.begin(), text.end()), flags);
}

std::vector<uint8_t> ArchiveWriter::Build() {
  // Zeros hold the header's place until the directory offset is known. Offsets leave this space
  // out, so the first entry lies at 0.
  std::vector<uint8_t> out(bxf::kHeaderSize, 0);
  placed_.clear();
  for (const Pending& entry : entries_) {
    Placed placed = Describe(version_, entry.name, entry.data.size(), entry.flags);
    placed.offset = static_cast<uint32_t>(out.size() - bxf::kHeaderSize);
    std::vector<uint8_t> payload = Payload(entry.data.data(), entry.data.size(), &placed);
    out.insert(out.end(), payload.begin(), payload.end());
    placed_.push_back(placed);
  }
  directoryOffset_ = static_cast<uint32_t>(out.size() - bxf::kHeaderSize);
  std::vector<uint8_t> directory = Directory(version_, placed_);
  out.insert(out.end(), directory.begin(), directory.end());
  Header(out.data(), directoryOffset_, entries_.size(), version_);
  return out;
}

bool ArchiveWriter::WriteFile(const std::string& hostPath) {
  ArchiveFileWriter file(version_);
  if (!file.Open(hostPath)) return false;
  for (const Pending& entry : entries_)
    if (!file.Add(entry.name, entry.data.data(), entry.data.size(), entry.flags)) return false;
  if (!file.Finish()) return false;
  placed_ = file.Layout();
  directoryOffset_ = file.DirectoryOffset();
  return true;
}

// ---- ArchiveFileWriter ----

ArchiveFileWriter::ArchiveFileWriter(uint32_t version) : version_(version) {}

ArchiveFileWriter::~ArchiveFileWriter() {
  if (file_) std::fclose(file_);
}

bool ArchiveFileWriter::Open(const std::string& hostPath) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(hostPath.c_str(), "wb");
  placed_.clear();
  written_ = 0;
  failed_ = !file_;
  if (failed_) return false;
  uint8_t header[bxf::kHeaderSize] = {};  // written again by Finish
  failed_ = std::fwrite(header, 1, sizeof header, file_) != sizeof header;
  return !failed_;
}

// A failure sticks: once a write falls short, Write, Add and Finish return false until Open starts
// a new file.
bool ArchiveFileWriter::Write(const void* bytes, size_t size) {
  if (failed_ || !file_) return false;
  if (size && std::fwrite(bytes, 1, size, file_) != size) failed_ = true;
  written_ += size;
  return !failed_;
}

bool ArchiveFileWriter::Add(const std::string& name, const uint8_t* data, size_t size,
                            uint8_t flags) {
  if (failed_ || !file_) return false;
  if (size > UINT32_MAX) {
    failed_ = true;
    return false;
  }
  ArchivePlaced placed = Describe(version_, name, size, flags);
  // The cast loses nothing, because the check near the end of each Add keeps written_ within 32
  // bits.
  placed.offset = static_cast<uint32_t>(written_);
  uint64_t start = written_;
  if ((placed.flags & bxf::kFlagCompressed) && !Scrambled(placed)) {
    // Deflated straight into the file, a chunk at a time.
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) {
      failed_ = true;
      return false;
    }
    chunk_.resize(256 * 1024);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    // With Z_FINISH, deflate returns Z_OK while more output waits for another chunk and
    // Z_STREAM_END once the last is out. Any other result leaves the loop without writing, and so
    // does a failed write, so deflateEnd is reached in each case.
    while (rc == Z_OK) {
      z.next_out = chunk_.data();
      z.avail_out = static_cast<uInt>(chunk_.size());
      rc = deflate(&z, Z_FINISH);
      if (rc != Z_OK && rc != Z_STREAM_END) break;
      if (!Write(chunk_.data(), chunk_.size() - z.avail_out)) break;
    }
    deflateEnd(&z);
    if (rc != Z_STREAM_END || failed_) {
      failed_ = true;
      return false;
    }
    placed.compressedSize = placed.storedSize = static_cast<uint32_t>(written_ - start);
  } else if (!Scrambled(placed)) {
    if (!Write(data, size)) return false;
    placed.compressedSize = placed.storedSize = static_cast<uint32_t>(size);
  } else {
    std::vector<uint8_t> payload = Payload(data, size, &placed);
    if (!Write(payload.data(), payload.size())) return false;
  }
  if (written_ > UINT32_MAX) {  // past what the offsets address
    failed_ = true;
    return false;
  }
  placed_.push_back(placed);
  return true;
}

bool ArchiveFileWriter::Finish() {
  if (failed_ || !file_) return false;
  // Must be read before the directory is written, as Write moves written_ on.
  directoryOffset_ = static_cast<uint32_t>(written_);
  std::vector<uint8_t> directory = Directory(version_, placed_);
  bool ok = Write(directory.data(), directory.size());
  uint8_t header[bxf::kHeaderSize];
  Header(header, directoryOffset_, placed_.size(), version_);
  ok = ok && std::fseek(file_, 0, SEEK_SET) == 0 &&
       std::fwrite(header, 1, sizeof header, file_) == sizeof header;
  // fclose stands first in the expression so that the file is closed even after an earlier step
  // failed. Its own result counts too, since buffered bytes may reach the file only then.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  failed_ = !ok;
  return ok;
}

}  // namespace datakit
