// The MD5 message digest of RFC 1321 as a small context object.
#pragma once

#include <cstdint>

// Calling order: Init (the constructor does it too), any number of Update, one Final. Final
// spends the context and wipes it (it may have held password bytes); Init starts a new digest.
// Misuse (null bytes with a positive count, Update or Final on a spent context) returns false,
// changes nothing and leaves its text in GetError().
class MD5Context {
 public:
  MD5Context() { Init(); }
  ~MD5Context();
  MD5Context(const MD5Context&) = default;
  MD5Context& operator=(const MD5Context&) = default;

  void Init();
  // Feeds `count` bytes; a count of zero or less does nothing.
  bool Update(const void* bytes, int32_t count);
  // Pads, writes the 16-byte digest (state words low byte first) and spends the context.
  bool Final(uint8_t out[16]);

  // The text of the last misuse, or "" when there was none.
  const char* GetError() const { return m_error; }

 private:
  // The compression function; reads the block as 16 little-endian words byte by byte, so any
  // address will do.
  void Transform(const uint8_t block[64]);
  void Wipe();

  uint32_t m_bitCount[2];  // low word first
  uint32_t m_state[4];
  uint8_t m_buffer[64];
  bool m_spent;
  const char* m_error;
};
