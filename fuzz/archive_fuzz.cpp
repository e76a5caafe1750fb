// libFuzzer target: the archive header and directory readers of both forms and the extraction of
// every entry, over arbitrary bytes held in memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/archive.h"
#include "core/content_buffer.h"

namespace {

class MemorySource : public DataSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint64_t GetSize() override { return size_; }
  const uint8_t* ReadAt(uint64_t offset, uint32_t count) override {
    if (offset > size_ || count > size_ - offset) return nullptr;
    // A fresh copy per read, so a reader that keeps a pointer past the next read is caught.
    copy_.assign(data_ + offset, data_ + offset + count);
    return copy_.empty() ? reinterpret_cast<const uint8_t*>("") : copy_.data();
  }

 private:
  const uint8_t* data_;
  size_t size_;
  std::vector<uint8_t> copy_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemorySource source(data, size);
  Archive archive;
  if (!archive.ReadHeader(&source)) return 0;
  size_t extracted = 0;
  for (const ArchiveEntry& entry : archive.GetEntries()) {
    if (++extracted > 64) break;
    archive.FindEntry(entry.name);
    if (!archive.CheckEntry(entry)) continue;
    ContentBuffer buffer = AllocContentBuffer(uint64_t{entry.realSize} + 8);
    if (!buffer) continue;
    archive.ExtractEntry(entry, buffer.get());
  }
  return 0;
}
