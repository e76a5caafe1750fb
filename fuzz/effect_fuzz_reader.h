// The value reader of the effect fuzz targets: the input read as little-endian values, each
// drawn small, from a table of edge values the target gives, or whole; zeros once the input is
// used up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class EffectFuzzReader {
 public:
  template <size_t NI, size_t NF>
  EffectFuzzReader(const uint8_t* data, size_t size, const int32_t (&intEdges)[NI],
                   const float (&floatEdges)[NF])
      : m_data(data),
        m_size(size),
        m_ints(intEdges),
        m_intCount(NI),
        m_floats(floatEdges),
        m_floatCount(NF) {}

  bool AtEnd() const { return m_pos >= m_size; }
  uint8_t U8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  int32_t I32() {
    switch (U8() & 3) {
      case 0:
        return int32_t(int16_t(U8() | U8() << 8));
      case 1:
        return m_ints[U8() % m_intCount];
      default:
        return int32_t(U32());
    }
  }
  float F32() {
    switch (U8() & 3) {
      case 0:
        return float(int8_t(U8()));
      case 1:
        return m_floats[U8() % m_floatCount];
      default: {
        const uint32_t v = U32();
        float f;
        std::memcpy(&f, &v, sizeof f);
        return f;
      }
    }
  }

 private:
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(U8()) << (8 * i);
    return v;
  }

  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  const int32_t* m_ints;
  size_t m_intCount;
  const float* m_floats;
  size_t m_floatCount;
};
