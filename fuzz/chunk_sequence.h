// The chunk format of the network fuzz targets: each chunk is a length byte and that many bytes;
// a length byte of 255 followed by two more bytes gives a 16-bit length (a long chunk). The last
// chunk is cut at the end of the input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/byte_order.h"

class ChunkSequence {
 public:
  ChunkSequence(const uint8_t* data, size_t size, size_t start)
      : m_data(data), m_size(size), m_pos(start) {}
  // The next chunk, or false at the end of the input.
  bool Next(const uint8_t** chunk, size_t* length) {
    if (m_pos >= m_size) return false;
    size_t n = m_data[m_pos++];
    if (n == 255 && m_pos + 2 <= m_size) {
      n = ReadU16(m_data + m_pos);
      m_pos += 2;
    }
    if (n > m_size - m_pos) n = m_size - m_pos;
    *chunk = m_data + m_pos;
    *length = n;
    m_pos += n;
    return true;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos;
};
