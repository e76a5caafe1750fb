// RequestWriter: the one send path of the game mode's requests. A request is built in a buffer:
// the 16-bit id at offset 0, little-endian fields at their offsets, filler bytes from
// GameMode::MakePadding, texts cut to their field; a fixed request goes out with the length the
// packet-length table gives its id, a variable one with its whole length at offset 2, and not at
// all when it would exceed 2048 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The packed cell: byte 0 = x >> 2; byte 1 = x << 6 | (y >> 4) & 0x3F; byte 2 = y << 4 | dir & 0xF
// (each cut to 8 bits). Only cells 0 to 1023 fit: IsPackableCell says whether a cell does.
void PackCell(uint8_t* out, int32_t x, int32_t y, int32_t dir);
void UnpackCell(const uint8_t* in, int32_t* x, int32_t* y, int32_t* dir);
inline bool IsPackableCell(int32_t x, int32_t y) {
  return x >= 0 && x <= 1023 && y >= 0 && y <= 1023;
}

class RequestWriter {
 public:
  static constexpr size_t kMaxRequest = 2048;

  // A request of the id; a variable one starts with its id and length fields (4 bytes).
  explicit RequestWriter(uint16_t id);

  bool IsVariable() const { return m_variable; }
  // Fields at fixed offsets (the buffer grows to hold them).
  RequestWriter& U8(size_t offset, uint8_t value);
  RequestWriter& U16(size_t offset, uint16_t value);
  RequestWriter& U32(size_t offset, uint32_t value);
  RequestWriter& I16(size_t offset, int16_t value) { return U16(offset, uint16_t(value)); }
  RequestWriter& I32(size_t offset, int32_t value) { return U32(offset, uint32_t(value)); }
  // `count` filler bytes (MakePadding: clock digits, the last one 0).
  RequestWriter& Padding(size_t offset, int count);
  // A text in a field of `size` bytes: cut to size - 1 bytes, ended and filled with zeros.
  RequestWriter& Text(size_t offset, std::string_view text, size_t size);
  // At most `size` bytes of a NUL-ended text (never read past its end), the rest of the field
  // zero: the fields that hold a name whole, without room kept for the end mark.
  RequestWriter& Chars(size_t offset, const char* text, size_t size);
  // A text field of `size` bytes from a NUL-ended text (null reads as ""): cut to size - 1 bytes
  // and ended.
  RequestWriter& CText(size_t offset, const char* text, size_t size) {
    return Text(offset, BoundedText(text, size), size);
  }
  // The packed cell of the requests (3 bytes: x and y of 10 bits, a 4-bit direction).
  RequestWriter& Cell(size_t offset, int32_t x, int32_t y, int32_t dir);
  // Raw bytes appended at the end (the variable part).
  RequestWriter& Append(const void* data, size_t size);

  // The bytes as they would be sent (the variable length written).
  const std::vector<uint8_t>& Bytes();
  // Sends on the connection; false (nothing sent) for a variable request over 2048 bytes or a
  // fixed one whose table length the fields do not fill.
  bool Send();
  size_t Size() const { return m_bytes.size(); }

  // A text as far as its NUL but at most `limit` bytes; "" for null.
  static std::string_view BoundedText(const char* text, size_t limit);

  // Where sent requests go instead of the connection (tests and fuzzing); unset: the connection.
  using Sink = std::function<void(const uint8_t* bytes, size_t size)>;
  static void SetSink(Sink sink);

 private:
  void Reserve(size_t end);
  std::vector<uint8_t> m_bytes;
  bool m_variable = false;
};
