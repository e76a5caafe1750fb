// Archive: one open ".bxf" data archive (either directory form), its sorted directory and the
// extraction of one entry; DataSource, the reader it works through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hashed_name.h"

// Random access to an archive file's bytes.
class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual uint64_t GetSize() = 0;
  // `count` bytes at `offset`, valid until the next ReadAt on this source; null when they are not
  // all inside the file or cannot be read.
  virtual const uint8_t* ReadAt(uint64_t offset, uint32_t count) = 0;
  // Copies `count` bytes at `offset` into `destination`; false when they are not all inside the
  // file or cannot be read. A file source reads them by a positioned read, never through a view:
  // another program may cut the file while it is open, and a view past the new end would fault.
  virtual bool CopyAt(uint64_t offset, uint32_t count, uint8_t* destination);
};

struct ArchiveEntry {
  uint32_t storedSize = 0;
  uint32_t compressedSize = 0;
  uint32_t realSize = 0;
  uint32_t offset = 0;  // from the end of the header
  uint8_t flags = 0;
  HashedName name;
};

class Archive {
 public:
  Archive() = default;
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Reads and checks the header and the directory. On failure the archive is left empty (no
  // entries, no source) and LastError() says why.
  bool ReadHeader(DataSource* source);
  // Looks `key` up (hash first, then bytes); copies the entry to `out` when given.
  bool FindEntry(const HashedName& key, ArchiveEntry* out = nullptr) const;
  // Writes the entry's real size of content into `destination`. False when the stored bytes lie
  // outside the file, the sizes are inconsistent, or the stream is damaged or short.
  bool ExtractEntry(const ArchiveEntry& entry, uint8_t* destination);
  // Whether the entry's sizes and place are consistent with the file (ExtractEntry checks it too;
  // callers check it before allocating the real size).
  bool CheckEntry(const ArchiveEntry& entry);

  uint32_t GetVersion() const { return m_version; }
  const std::vector<ArchiveEntry>& GetEntries() const { return m_entries; }
  // The reason of the last failure of ReadHeader or ExtractEntry (empty after success).
  const std::string& LastError() const { return m_error; }

 private:
  bool ReadNewDirectory();
  bool ReadOldDirectory();
  bool Fail(const char* reason);
  bool FailEntry(const ArchiveEntry& entry, const char* reason);
  void Finish();

  uint32_t m_version = 0;
  uint32_t m_count = 0;
  uint64_t m_dirOffset = 0;
  std::vector<ArchiveEntry> m_entries;
  struct Slot {
    uint32_t hash = 0;
    uint32_t index1 = 0;      // entry index + 1; 0: empty
    uint32_t nameOffset = 0;  // the entry's name in m_namePool
  };
  // Fibonacci hashing: the product's top bits, so every bit of the name's hash counts.
  uint32_t SlotOf(uint32_t hash) const { return (hash * 0x9E3779B1u) >> m_slotShift; }
  std::vector<Slot> m_slots;
  std::vector<char> m_namePool;  // the names again, packed: lookups compare here, not in entries
  uint32_t m_slotMask = 0;
  uint32_t m_slotShift = 32;
  std::vector<uint8_t> m_storedBuf;   // stored bytes of a packed entry, grown likewise
  std::vector<uint8_t> m_extractBuf;  // descrambled bytes, grown to the largest entry read
  DataSource* m_source = nullptr;     // not owned
  std::string m_error;
};
