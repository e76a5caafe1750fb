// MappedFile: windows of up to 512 MiB over the archive file, halved until the system grants one,
// and positioned reads into one reusable buffer when none can be mapped.
#include "core/mapped_file.h"

bool MappedFile::Open(const char* fileName) {
  Close();
  if (!fileName || !m_mapping.Open(fileName)) return false;
  m_fileSize = m_mapping.Size();
  m_viewStart = 0;
  m_viewLength = 0;
  m_windowSize = kInitialWindow;
  m_alignMask = ~(plat::fs::FileMapping::Granularity() - 1);
  return true;
}

void MappedFile::Close() {
  m_mapping.Close();
  m_view = nullptr;
  m_fileSize = 0;
  m_viewStart = 0;
  m_viewLength = 0;
  m_windowSize = kInitialWindow;
  m_fallback.clear();
  m_fallback.shrink_to_fit();
}

const uint8_t* MappedFile::ReadAt(uint64_t offset, uint32_t count) {
  if (!m_mapping.IsOpen() || offset > m_fileSize || count > m_fileSize - offset) return nullptr;
  static const uint8_t kNothing = 0;
  if (count == 0) return &kNothing;

  if (m_windowSize != 0) {
    if (m_view && offset >= m_viewStart && offset + count <= m_viewStart + m_viewLength) {
      return m_view + (offset - m_viewStart);
    }
    m_mapping.Unmap();
    m_view = nullptr;
    uint64_t start = offset & m_alignMask;
    // The window must hold the request measured from the aligned start, not only its count.
    uint64_t needed = (offset - start) + count;
    while (m_windowSize >= needed) {
      uint64_t length = m_windowSize;
      if (start + length > m_fileSize) length = m_fileSize - start;
      const uint8_t* view = m_mapping.Map(start, static_cast<size_t>(length));
      if (view) {
        m_view = view;
        m_viewStart = start;
        m_viewLength = length;
        return m_view + (offset - m_viewStart);
      }
      m_windowSize /= 2;
    }
    // No window of the needed size: read plainly from now on.
    m_mapping.Unmap();
    m_viewStart = 0;
    m_viewLength = 0;
    m_windowSize = 0;
  }

  if (count > m_fallback.size()) {
    m_fallback.assign(count, 0);
    m_viewLength = count;
  }
  if (!m_mapping.ReadAt(offset, m_fallback.data(), count)) return nullptr;
  return m_fallback.data();
}

bool MappedFile::CopyAt(uint64_t offset, uint32_t count, uint8_t* destination) {
  if (!m_mapping.IsOpen() || offset > m_fileSize || count > m_fileSize - offset) return false;
  return count == 0 || m_mapping.ReadAt(offset, destination, count);
}
