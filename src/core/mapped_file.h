// MappedFile: the archive's DataSource over a memory-mapped file, with a window that halves until
// the system grants it and a positioned-read fallback.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/archive.h"
#include "platform/fs.h"

class MappedFile final : public DataSource {
 public:
  static constexpr uint64_t kInitialWindow = uint64_t{1} << 29;  // 512 MiB

  MappedFile() = default;
  ~MappedFile() override { Close(); }

  // Opens a game path for mapped reading (views are made on demand). False when it cannot be
  // opened.
  bool Open(const char* fileName);
  void Close();
  uint64_t GetSize() override { return m_fileSize; }
  const uint8_t* ReadAt(uint64_t offset, uint32_t count) override;
  // A positioned read, whatever the view: a read past the file's current end fails.
  bool CopyAt(uint64_t offset, uint32_t count, uint8_t* destination) override;

  // Test view of the state.
  uint64_t GetWindowSize() const { return m_windowSize; }
  bool IsMapped() const { return m_view != nullptr; }

 private:
  plat::fs::FileMapping m_mapping;
  uint64_t m_fileSize = 0;
  uint64_t m_viewStart = 0;
  uint64_t m_viewLength = 0;
  uint64_t m_windowSize = kInitialWindow;
  uint64_t m_alignMask = 0;
  const uint8_t* m_view = nullptr;
  std::vector<uint8_t> m_fallback;
};
