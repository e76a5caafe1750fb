// The zero-run coding of sprite palette indices, one rule for every decoder of the coded bytes
// (the sprite reader and the texture upload): one stream for the whole image, runs crossing row
// ends; a non-zero byte is one pixel of that index, a zero byte is followed by a count byte N and
// stands for N pixels of index 0, a count of 0 standing for one pixel.
#pragma once

#include <cstddef>
#include <cstdint>

// The most pixels `size` coded bytes can stand for: 255 for each zero byte and count, one for an
// odd last byte. An image larger than this cannot be covered by its stream; readers refuse it
// before allocating anything for its pixels.
constexpr uint64_t ZeroRunMaxPixels(size_t size) { return uint64_t(size / 2) * 255 + size % 2; }

inline bool ZeroRunsCanCover(size_t size, int width, int height) {
  const uint64_t pixels = width > 0 && height > 0 ? uint64_t(width) * uint64_t(height) : 0;
  return pixels <= ZeroRunMaxPixels(size);
}

struct ZeroRun {
  uint8_t index = 0;
  uint32_t count = 0;
};

// Reads the run at *pos of `coded` (size bytes) into *run and moves *pos past it. False, *pos left
// as it is, at the end of the stream or when it ends right after a zero byte (a run without its
// count).
inline bool NextZeroRun(const uint8_t* coded, size_t size, size_t* pos, ZeroRun* run) {
  if (!coded || *pos >= size) return false;
  const uint8_t v = coded[*pos];
  if (v) {
    *run = ZeroRun{v, 1};
    *pos += 1;
    return true;
  }
  if (size - *pos < 2) return false;
  const uint8_t n = coded[*pos + 1];
  *run = ZeroRun{0, n ? uint32_t(n) : 1u};
  *pos += 2;
  return true;
}
