// ContentBuffer: an owned, zero-filled byte buffer as the file layer and the archives hand out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

struct ContentBufferFree {
  void operator()(uint8_t* p) const { std::free(p); }
};
using ContentBuffer = std::unique_ptr<uint8_t[], ContentBufferFree>;

// A zero-filled buffer of `size` bytes (at least 1), or null when memory is short.
inline ContentBuffer AllocContentBuffer(size_t size) {
  return ContentBuffer(static_cast<uint8_t*>(std::calloc(size ? size : 1, 1)));
}
