// Archive: header and directory reading of both forms, lookup and entry extraction.
//
// Layout: a 46-byte header (magic, directory offset at 30, count base at 34, count field at 38,
// version at 42); entry bytes anywhere after it; the directory at 46 + its offset. The newer form
// (0x2xx) stores the directory as one zlib stream of records "path\0" + 17 bytes; the older form
// (0x100-0x103) stores records of a length-prefixed scrambled name field + 17 bytes up to the end
// of the file. Every count, length and offset is checked against what is there.
#include "core/archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/archive_descrambler.h"
#include "core/archive_format.h"
#include "core/byte_order.h"

namespace {

// The most a deflate stream can expand (about 1032:1), with slack for tiny streams.
constexpr uint64_t kMaxInflateRatio = 1040;

}  // namespace

bool Archive::Fail(const char* reason) {
  m_version = 0;
  m_count = 0;
  m_dirOffset = 0;
  m_entries.clear();
  m_slots.clear();
  m_namePool.clear();
  m_slotMask = 0;
  m_slotShift = 32;
  m_extractBuf.clear();
  m_extractBuf.shrink_to_fit();
  m_source = nullptr;
  m_error = reason;
  return false;
}

bool Archive::FailEntry(const ArchiveEntry& entry, const char* reason) {
  m_error = std::string("entry ") + entry.name.name + ": " + reason;
  return false;
}

bool Archive::ReadHeader(DataSource* source) {
  Fail("");
  if (!source) return Fail("the file cannot be opened");
  m_source = source;
  uint64_t size = source->GetSize();
  if (size < bxf::kHeaderSize) return Fail("the file is too short for an archive header");
  const uint8_t* p = source->ReadAt(0, bxf::kHeaderSize);
  if (!p) return Fail("the header cannot be read");
  uint8_t header[bxf::kHeaderSize];
  std::memcpy(header, p, sizeof header);
  if (std::memcmp(header, bxf::kMagic, sizeof bxf::kMagic) != 0) {
    return Fail("not an archive (wrong magic)");
  }
  m_version = ReadU32(header + bxf::kVersionPos);
  m_count =
      ReadU32(header + bxf::kCountPos) - ReadU32(header + bxf::kCountBasePos) - bxf::kCountBias;
  m_dirOffset = uint64_t{ReadU32(header + bxf::kDirOffsetPos)} + bxf::kHeaderSize;
  switch (m_version & 0xFF00) {
    case 0x100:
      if (m_version > bxf::kVersionOldLast) return Fail("unsupported version");
      return ReadOldDirectory();
    case 0x200:
      return ReadNewDirectory();
    default:
      return Fail("unsupported version");
  }
}

void Archive::Finish() {
  std::sort(m_entries.begin(), m_entries.end(), [](const ArchiveEntry& a, const ArchiveEntry& b) {
    return HashedName::Less(a.name, b.name);
  });
  m_count = static_cast<uint32_t>(m_entries.size());
  // An open-addressing index over the sorted entries, with the names packed beside it: a lookup
  // touches one slot and one packed name instead of the log2(n) entries of a binary search, and
  // finds what the search would (of two equal paths, the first in order).
  size_t slots = 16;
  m_slotShift = 28;
  while (slots < m_entries.size() * 2) {
    slots *= 2;
    --m_slotShift;
  }
  m_slots.assign(slots, Slot{});
  m_slotMask = static_cast<uint32_t>(slots - 1);
  m_namePool.clear();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const HashedName& name = m_entries[i].name;
    uint32_t at = SlotOf(name.hash);
    bool duplicate = false;
    for (; m_slots[at].index1 != 0; at = (at + 1) & m_slotMask) {
      const Slot& s = m_slots[at];
      if (s.hash == name.hash && std::strcmp(&m_namePool[s.nameOffset], name.name) == 0) {
        duplicate = true;
        break;
      }
    }
    if (duplicate) continue;
    uint32_t offset = static_cast<uint32_t>(m_namePool.size());
    m_namePool.insert(m_namePool.end(), name.name, name.name + std::strlen(name.name) + 1);
    m_slots[at] = Slot{name.hash, static_cast<uint32_t>(i + 1), offset};
  }
  // The extraction buffer grows on first use, so a damaged size claim costs nothing up front.
}

bool Archive::ReadNewDirectory() {
  uint64_t size = m_source->GetSize();
  if (m_dirOffset + 8 > size) return Fail("the directory offset passes the end of the file");
  const uint8_t* p = m_source->ReadAt(m_dirOffset, 8);
  if (!p) return Fail("the directory cannot be read");
  uint32_t packed = ReadU32(p);
  uint32_t plain = ReadU32(p + 4);
  if (m_dirOffset + 8 + packed > size) return Fail("the directory passes the end of the file");
  if (plain > uint64_t{packed} * kMaxInflateRatio + 64) return Fail("the directory size is absurd");
  const uint8_t* stream = m_source->ReadAt(m_dirOffset + 8, packed);
  if (!stream && packed) return Fail("the directory cannot be read");

  // Offered 8 bytes more than announced, as the format always has been.
  std::vector<uint8_t> dir(uint64_t{plain} + 8);
  uLongf got = dir.size();
  int status = uncompress(dir.data(), &got, stream, packed);
  if (status != Z_OK) return Fail("the directory is damaged");

  const uint32_t minRecord = 1 + bxf::kRecordSize;
  if (m_count > got / minRecord) return Fail("the entry count does not fit the directory");
  m_entries.reserve(m_count);
  size_t pos = 0;
  for (uint32_t i = 0; i < m_count; ++i) {
    const uint8_t* name = dir.data() + pos;
    const void* zero = std::memchr(name, 0, got - pos);
    if (!zero) return Fail("a directory record passes the end of the directory");
    size_t nameLength = static_cast<const uint8_t*>(zero) - name;
    if (pos + nameLength + 1 + bxf::kRecordSize > got) {
      return Fail("a directory record passes the end of the directory");
    }
    const uint8_t* r = name + nameLength + 1;
    ArchiveEntry entry;
    entry.compressedSize = ReadU32(r);
    entry.storedSize = ReadU32(r + 4);
    entry.realSize = ReadU32(r + 8);
    entry.flags = r[12];
    entry.offset = ReadU32(r + 13);
    pos += nameLength + 1 + bxf::kRecordSize;
    // A path longer than the key can hold could never be asked for: it is skipped.
    if (!entry.name.Set(reinterpret_cast<const char*>(name), nameLength)) continue;
    m_entries.push_back(entry);
  }
  Finish();
  return true;
}

bool Archive::ReadOldDirectory() {
  uint64_t size = m_source->GetSize();
  if (m_dirOffset > size) return Fail("the directory offset passes the end of the file");
  uint64_t dirLength = size - m_dirOffset;
  if (dirLength > UINT32_MAX) return Fail("the directory is too large");
  const uint8_t* dir = m_source->ReadAt(m_dirOffset, static_cast<uint32_t>(dirLength));
  if (!dir && dirLength) return Fail("the directory cannot be read");

  const uint64_t minRecord = 4 + bxf::kRecordSize;
  if (m_count > dirLength / minRecord) return Fail("the entry count does not fit the directory");
  m_entries.reserve(m_count);
  std::vector<uint8_t> field;
  std::vector<uint8_t> path;
  uint64_t pos = 0;
  for (uint32_t i = 0; i < m_count; ++i) {
    if (pos + 4 > dirLength) return Fail("a directory record passes the end of the directory");
    uint32_t fieldLength = ReadU32(dir + pos);
    if (pos + 4 + uint64_t{fieldLength} + bxf::kRecordSize > dirLength) {
      return Fail("a directory record passes the end of the directory");
    }
    const uint8_t* raw = dir + pos + 4;
    const char* text;
    size_t textSpace;
    if (m_version == bxf::kVersionOldFirst) {
      field.assign(raw, raw + fieldLength);
      for (uint8_t& b : field) b = bxf::SwapNibbles(b);
      text = reinterpret_cast<const char*>(field.data());
      textSpace = field.size();
    } else {
      // Two bytes before and four after the scrambled path are not part of it.
      if (fieldLength < 6) return Fail("a name field is too short");
      field.assign(raw + 2, raw + fieldLength - 4);
      for (uint8_t& b : field) b = bxf::SwapNibbles(b);
      path.resize(field.size());
      DecodeArchiveBlocksWithCycle(field.data(), static_cast<uint32_t>(field.size()), path.data(),
                                   1);
      text = reinterpret_cast<const char*>(path.data());
      textSpace = path.size();
    }
    const void* zero = textSpace ? std::memchr(text, 0, textSpace) : nullptr;
    if (!zero) return Fail("a name runs past its field");
    size_t nameLength = static_cast<const char*>(zero) - text;

    const uint8_t* r = raw + fieldLength;
    ArchiveEntry entry;
    entry.realSize = ReadU32(r + 8);
    entry.compressedSize = ReadU32(r) - entry.realSize - bxf::kOldSizeBias1;
    entry.storedSize = ReadU32(r + 4) - bxf::kOldSizeBias2;
    entry.offset = ReadU32(r + 13);
    pos += 4 + uint64_t{fieldLength} + bxf::kRecordSize;
    if (!entry.name.Set(text, nameLength)) continue;
    entry.flags = static_cast<uint8_t>(r[12] | bxf::OldFormFlag(entry.name.name));
    m_entries.push_back(entry);
  }
  Finish();
  return true;
}

bool Archive::FindEntry(const HashedName& key, ArchiveEntry* out) const {
  if (m_slots.empty()) return false;
  for (uint32_t at = SlotOf(key.hash); m_slots[at].index1 != 0; at = (at + 1) & m_slotMask) {
    const Slot& s = m_slots[at];
    if (s.hash != key.hash) continue;
    if (std::strcmp(&m_namePool[s.nameOffset], key.name) == 0) {
      if (out) *out = m_entries[s.index1 - 1];
      return true;
    }
  }
  return false;
}

bool Archive::CheckEntry(const ArchiveEntry& entry) {
  if (!m_source) return FailEntry(entry, "the archive is not open");
  if (bxf::kHeaderSize + uint64_t{entry.offset} + entry.storedSize > m_source->GetSize()) {
    return FailEntry(entry, "its bytes pass the end of the archive");
  }
  bool scrambled = (entry.flags & (bxf::kFlagMixed | bxf::kFlagHead)) != 0;
  if (entry.flags & bxf::kFlagCompressed) {
    uint64_t input = scrambled ? entry.storedSize : entry.compressedSize;
    if (!scrambled && entry.compressedSize > entry.storedSize) {
      return FailEntry(entry, "its compressed size is above its stored size");
    }
    if (entry.realSize > input * kMaxInflateRatio + 64) {
      return FailEntry(entry, "its real size is absurd for its compressed size");
    }
  } else if (entry.realSize > entry.storedSize) {
    return FailEntry(entry, "its real size is above its stored size");
  }
  return true;
}

bool DataSource::CopyAt(uint64_t offset, uint32_t count, uint8_t* destination) {
  const uint8_t* bytes = ReadAt(offset, count);
  if (!bytes) return false;
  if (count != 0) std::memcpy(destination, bytes, count);
  return true;
}

bool Archive::ExtractEntry(const ArchiveEntry& entry, uint8_t* destination) {
  if (!CheckEntry(entry)) return false;
  if (entry.realSize == 0) return true;
  // Entries are copied out (CopyAt), not read in place: an archive cut short while the client
  // runs then gives a failed read here instead of a fault.
  const uint64_t at = bxf::kHeaderSize + uint64_t{entry.offset};
  if (!(entry.flags & (bxf::kFlagCompressed | bxf::kFlagMixed | bxf::kFlagHead))) {
    if (!m_source->CopyAt(at, entry.realSize, destination)) {
      return FailEntry(entry, "its bytes cannot be read");
    }
    m_error.clear();
    return true;
  }
  if (m_storedBuf.size() < entry.storedSize || m_storedBuf.empty()) {
    m_storedBuf.resize(entry.storedSize ? entry.storedSize : 1);
  }
  if (!m_source->CopyAt(at, entry.storedSize, m_storedBuf.data())) {
    return FailEntry(entry, "its bytes cannot be read");
  }
  const uint8_t* stored = m_storedBuf.data();

  const uint8_t* source = stored;
  uint32_t sourceLength = entry.compressedSize;
  if (entry.flags & (bxf::kFlagMixed | bxf::kFlagHead)) {
    if (m_extractBuf.size() < entry.storedSize || m_extractBuf.empty()) {
      m_extractBuf.resize(entry.storedSize ? entry.storedSize : 1);
    }
    sourceLength = entry.storedSize;  // the whole stored length goes to the decompressor
    if (entry.flags & bxf::kFlagMixed) {
      DecodeArchiveBlocks(stored, entry.storedSize, m_extractBuf.data(), &sourceLength,
                          bxf::DecimalDigits(entry.compressedSize));
    } else {
      DecodeArchiveHead(stored, entry.storedSize, m_extractBuf.data(), &sourceLength);
    }
    source = m_extractBuf.data();
  }

  if (entry.flags & bxf::kFlagCompressed) {
    uLongf got = entry.realSize;
    int status = uncompress(destination, &got, source, sourceLength);
    // A stream that fills exactly the real size is accepted even when more would follow.
    bool full = got == entry.realSize;
    if (!full || (status != Z_OK && status != Z_BUF_ERROR)) {
      return FailEntry(entry, status == Z_MEM_ERROR ? "out of memory while inflating"
                                                    : "its compressed data is damaged or short");
    }
  } else {
    std::memcpy(destination, source, entry.realSize);
  }
  m_error.clear();
  return true;
}
