// ArchiveWriter: writes ".bxf" data archives of both directory forms (the zlib directory of
// version 0x2xx and the scrambled directory of versions 0x100-0x103), with every entry flag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

class ArchiveWriter {
 public:
  // One written entry, as it lies in the archive (for tests that damage a particular entry).
  struct Placed {
    std::string name;
    uint32_t offset = 0;  // from the end of the header
    uint32_t storedSize = 0;
    uint32_t compressedSize = 0;
    uint32_t realSize = 0;
    uint8_t flags = 0;  // as the reader sees them (older form: with the extension's flag added)
  };

  // `version`: 0x200 (or any 0x2xx) for the newer form, 0x100-0x103 for the older.
  explicit ArchiveWriter(uint32_t version = 0x200);

  // Adds an entry under `name` (code-page bytes, as stored: "data\\texture\\a.bmp") with any
  // combination of the flags 0x01 (zlib), 0x02 (mixed scrambling), 0x04 (head scrambling). In the
  // older form the reader adds 0x02 or 0x04 from the extension; the entry is scrambled to match.
  void Add(const std::string& name, const std::vector<uint8_t>& data, uint8_t flags = 0x01);
  void Add(const std::string& name, const std::string& text, uint8_t flags = 0x01);

  // The whole archive file.
  std::vector<uint8_t> Build();
  // Builds and writes to a host path; false when the file cannot be written.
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
  std::vector<uint8_t> BuildNewDirectory() const;
  std::vector<uint8_t> BuildOldDirectory(const std::vector<uint8_t>& storedFlags) const;

  uint32_t version_;
  std::vector<Pending> entries_;
  std::vector<Placed> placed_;
  uint32_t directoryOffset_ = 0;
};

}  // namespace datakit
