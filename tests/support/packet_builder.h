// PacketBuilder: lays a game packet's fields out at their offsets, little-endian, for tests, the
// fuzz seeds and the scripts of the scripted servers. A fixed packet has the size it is given; a
// variable one grows with its fields and gets its whole length at offset 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace qftest {

class PacketBuilder {
 public:
  // A fixed packet of `size` bytes (zeros but the id).
  PacketBuilder(uint16_t id, size_t size) : m_bytes(size < 2 ? 2 : size) { U16(0, id); }
  // A variable packet, 4 bytes to start with.
  static PacketBuilder Variable(uint16_t id) {
    PacketBuilder b(id, 4);
    b.m_variable = true;
    return b;
  }

  PacketBuilder& U8(size_t at, uint8_t v) { return Raw(at, &v, 1); }
  PacketBuilder& U16(size_t at, uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return Raw(at, b, 2);
  }
  PacketBuilder& U32(size_t at, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return Raw(at, b, 4);
  }
  PacketBuilder& I16(size_t at, int16_t v) { return U16(at, uint16_t(v)); }
  PacketBuilder& I32(size_t at, int32_t v) { return U32(at, uint32_t(v)); }
  // The text's bytes in a field of `size` bytes: cut to the field, zero-filled after it (a text
  // as long as the field has no ending zero).
  PacketBuilder& Text(size_t at, std::string_view text, size_t size) {
    Grow(at + size);
    std::memset(m_bytes.data() + at, 0, size);
    std::memcpy(m_bytes.data() + at, text.data(), text.size() < size ? text.size() : size);
    return *this;
  }
  PacketBuilder& Raw(size_t at, const void* data, size_t size) {
    Grow(at + size);
    std::memcpy(m_bytes.data() + at, data, size);
    return *this;
  }
  // Bytes appended at the end.
  PacketBuilder& Append(std::string_view bytes) { return Raw(m_bytes.size(), bytes.data(), bytes.size()); }

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> out = m_bytes;
    if (m_variable) {
      out[2] = uint8_t(out.size());
      out[3] = uint8_t(out.size() >> 8);
    }
    return out;
  }

 private:
  void Grow(size_t end) {
    if (m_bytes.size() < end) m_bytes.resize(end);
  }
  std::vector<uint8_t> m_bytes;
  bool m_variable = false;
};

}  // namespace qftest
