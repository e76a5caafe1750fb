// ArchiveWriter: writes ".bxf" data archives of both directory forms (the zlib directory of
// version 0x2xx and the scrambled directory of versions 0x100-0x103), with every entry flag.
// ArchiveFileWriter writes the same archives straight to a file, entry by entry.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace datakit {

// One written entry, as it lies in the archive (for tests that damage a particular entry).
struct ArchivePlaced {
  std::string name;
  uint32_t offset = 0;  // from the end of the header
  uint32_t storedSize = 0;
  uint32_t compressedSize = 0;
  uint32_t realSize = 0;
  uint8_t flags = 0;        // as the reader sees them (older form: with the extension's flag added)
  uint8_t storedFlags = 0;  // as the directory stores them
};

class ArchiveWriter {
 public:
  using Placed = ArchivePlaced;

  // `version`: 0x200 (or any 0x2xx) for the newer form, 0x100-0x103 for the older.
  explicit ArchiveWriter(uint32_t version = 0x200);

  // Adds an entry under `name` (code-page bytes, as stored: "data\\texture\\a.bmp") with any
  // combination of the flags 0x01 (zlib), 0x02 (mixed scrambling), 0x04 (head scrambling). In the
  // older form the reader adds 0x02 or 0x04 from the extension; the entry is scrambled to match.
  void Add(const std::string& name, const std::vector<uint8_t>& data, uint8_t flags = 0x01);
  void Add(const std::string& name, const std::string& text, uint8_t flags = 0x01);

  // The whole archive file.
  std::vector<uint8_t> Build();
  // Writes the archive to a host path entry by entry; false when the file cannot be written.
  bool WriteFile(const std::string& hostPath);

  // Valid after Build: where each entry went, and the directory offset (from the header's end).
  const std::vector<Placed>& Layout() const { return placed_; }
  uint32_t DirectoryOffset() const { return directoryOffset_; }

  size_t GetCount() const { return entries_.size(); }

 private:
  struct Pending {
    std::string name;
    std::vector<uint8_t> data;
    uint8_t flags;
  };

  uint32_t version_;
  std::vector<Pending> entries_;
  std::vector<Placed> placed_;
  uint32_t directoryOffset_ = 0;
};

// Writes an archive to a file as its entries come: each entry is compressed (and scrambled) into
// the file when it is added and only its directory record stays in memory; Finish writes the
// directory and the header. Memory stays near the largest entry whatever the archive's size.
class ArchiveFileWriter {
 public:
  explicit ArchiveFileWriter(uint32_t version = 0x200);
  ~ArchiveFileWriter();
  ArchiveFileWriter(const ArchiveFileWriter&) = delete;
  ArchiveFileWriter& operator=(const ArchiveFileWriter&) = delete;

  // Creates (truncates) the file; false when it cannot be made.
  bool Open(const std::string& hostPath);
  // The entry's bytes, as ArchiveWriter::Add takes them. False on a write failure or when the
  // archive would pass the 4 GiB its offsets can address.
  bool Add(const std::string& name, const uint8_t* data, size_t size, uint8_t flags = 0x01);
  // Writes the directory and the header and closes the file; false on a write failure.
  bool Finish();

  size_t GetCount() const { return placed_.size(); }
  const std::vector<ArchivePlaced>& Layout() const { return placed_; }
  uint32_t DirectoryOffset() const { return directoryOffset_; }  // valid after Finish

 private:
  bool Write(const void* bytes, size_t size);

  uint32_t version_;
  FILE* file_ = nullptr;
  uint64_t written_ = 0;  // payload bytes after the header
  uint32_t directoryOffset_ = 0;
  bool failed_ = false;
  std::vector<ArchivePlaced> placed_;
  std::vector<uint8_t> chunk_;  // deflate output on its way to the file
};

}  // namespace datakit
