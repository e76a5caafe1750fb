// ByteSink: a growing little-endian byte buffer for the data kit's binary writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace datakit {

class ByteSink {
 public:
  void U8(uint8_t v) { m_bytes.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  void Bytes(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
  }
  void Text(const char* s) { Bytes(s, std::strlen(s)); }
  // `text` in a field of `width` bytes, zero-padded (cut to fill the field when longer).
  void Field(const std::string& text, size_t width) {
    const size_t n = text.size() < width ? text.size() : width;
    Bytes(text.data(), n);
    m_bytes.insert(m_bytes.end(), width - n, 0);
  }
  std::vector<uint8_t>& bytes() { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

}  // namespace datakit
