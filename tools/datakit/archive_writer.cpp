// ArchiveWriter: entry payloads (deflated, padded and scrambled as their flags say), the directory
// of either form and the 46-byte header, all little-endian.
#include "datakit/archive_writer.h"

#include <zlib.h>

#include <cstring>
#include <fstream>

#include "core/archive_descrambler.h"
#include "core/archive_format.h"

namespace datakit {
namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void SetU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  uLongf length = compressBound(data.size());
  std::vector<uint8_t> out(length);
  compress2(out.data(), &length, data.data(), data.size(), Z_DEFAULT_COMPRESSION);
  out.resize(length);
  return out;
}

void PadToBlocks(std::vector<uint8_t>& bytes) {
  while (bytes.size() % bxf::kBlockSize) bytes.push_back(0);
}

bool IsOldForm(uint32_t version) { return (version & 0xFF00) == 0x100; }

}  // namespace

ArchiveWriter::ArchiveWriter(uint32_t version) : version_(version) {}

void ArchiveWriter::Add(const std::string& name, const std::vector<uint8_t>& data, uint8_t flags) {
  entries_.push_back(Pending{name, data, flags});
}

void ArchiveWriter::Add(const std::string& name, const std::string& text, uint8_t flags) {
  Add(name, std::vector<uint8_t>(text.begin(), text.end()), flags);
}

std::vector<uint8_t> ArchiveWriter::Build() {
  std::vector<uint8_t> out(bxf::kHeaderSize, 0);
  placed_.clear();
  std::vector<uint8_t> storedFlags;
  for (const Pending& entry : entries_) {
    uint8_t flags = entry.flags;
    if (IsOldForm(version_)) flags |= bxf::OldFormFlag(entry.name.c_str());
    std::vector<uint8_t> payload =
        (flags & bxf::kFlagCompressed) ? Deflate(entry.data) : entry.data;
    Placed placed;
    placed.name = entry.name;
    placed.flags = flags;
    placed.realSize = static_cast<uint32_t>(entry.data.size());
    placed.compressedSize = static_cast<uint32_t>(payload.size());
    placed.offset = static_cast<uint32_t>(out.size() - bxf::kHeaderSize);
    if (flags & (bxf::kFlagMixed | bxf::kFlagHead)) {
      PadToBlocks(payload);
      std::vector<uint8_t> scrambled(payload.size());
      uint32_t length = 0;
      if (flags & bxf::kFlagMixed) {
        EncodeArchiveBlocks(payload.data(), static_cast<uint32_t>(payload.size()), scrambled.data(),
                            bxf::DecimalDigits(placed.compressedSize));
      } else {
        DecodeArchiveHead(payload.data(), static_cast<uint32_t>(payload.size()), scrambled.data(),
                          &length);  // head mode is its own inverse
      }
      payload.swap(scrambled);
    }
    placed.storedSize = static_cast<uint32_t>(payload.size());
    out.insert(out.end(), payload.begin(), payload.end());
    placed_.push_back(placed);
    storedFlags.push_back(entry.flags);
  }
  directoryOffset_ = static_cast<uint32_t>(out.size() - bxf::kHeaderSize);
  std::vector<uint8_t> directory =
      IsOldForm(version_) ? BuildOldDirectory(storedFlags) : BuildNewDirectory();
  out.insert(out.end(), directory.begin(), directory.end());

  std::memcpy(out.data(), bxf::kMagic, sizeof bxf::kMagic);
  const uint32_t countBase = 0x1D;  // any base serves; not 0 so a reader must subtract it
  SetU32(out.data() + bxf::kDirOffsetPos, directoryOffset_);
  SetU32(out.data() + bxf::kCountBasePos, countBase);
  SetU32(out.data() + bxf::kCountPos,
         static_cast<uint32_t>(entries_.size()) + countBase + bxf::kCountBias);
  SetU32(out.data() + bxf::kVersionPos, version_);
  return out;
}

std::vector<uint8_t> ArchiveWriter::BuildNewDirectory() const {
  std::vector<uint8_t> records;
  for (const Placed& p : placed_) {
    records.insert(records.end(), p.name.begin(), p.name.end());
    records.push_back(0);
    PutU32(records, p.compressedSize);
    PutU32(records, p.storedSize);
    PutU32(records, p.realSize);
    records.push_back(p.flags);
    PutU32(records, p.offset);
  }
  std::vector<uint8_t> packed = Deflate(records);
  std::vector<uint8_t> out;
  PutU32(out, static_cast<uint32_t>(packed.size()));
  PutU32(out, static_cast<uint32_t>(records.size()));
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

std::vector<uint8_t> ArchiveWriter::BuildOldDirectory(
    const std::vector<uint8_t>& storedFlags) const {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < placed_.size(); ++i) {
    const Placed& p = placed_[i];
    std::vector<uint8_t> path(p.name.begin(), p.name.end());
    path.push_back(0);
    std::vector<uint8_t> field;
    if (version_ == bxf::kVersionOldFirst) {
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
    PutU32(out, p.compressedSize + p.realSize + bxf::kOldSizeBias1);
    PutU32(out, p.storedSize + bxf::kOldSizeBias2);
    PutU32(out, p.realSize);
    out.push_back(storedFlags[i]);
    PutU32(out, p.offset);
  }
  return out;
}

bool ArchiveWriter::WriteFile(const std::string& hostPath) {
  std::vector<uint8_t> bytes = Build();
  std::ofstream file(hostPath, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace datakit
