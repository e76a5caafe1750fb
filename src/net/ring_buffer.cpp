// RingBuffer: append with compaction and doubling growth up to kMaxSize; reads, peeks and skips
// all or nothing.
#include "net/ring_buffer.h"

#include <cstring>

void RingBuffer::Reset(uint32_t capacity) {
  m_storage.assign(capacity, 0);
  m_storage.shrink_to_fit();
  m_readPos = 0;
  m_writePos = 0;
}

bool RingBuffer::Append(uint32_t length, const void* source) {
  if (length == 0) return true;
  if (uint64_t{Size()} + length > kMaxSize) return false;
  uint64_t storage = m_storage.size();
  if (m_writePos + static_cast<uint64_t>(length) > storage) {
    uint64_t queued = Size();
    uint64_t needed = queued + length;
    if (needed > storage) {
      // An empty storage (capacity 0) starts at the size the bytes need, so doubling ends.
      uint64_t grown = storage == 0 ? needed : storage;
      while (grown < needed) grown *= 2;
      m_storage.resize(grown, 0);
    }
    if (queued != 0 && m_readPos != 0)
      std::memmove(m_storage.data(), m_storage.data() + m_readPos, queued);
    m_readPos = 0;
    m_writePos = static_cast<uint32_t>(queued);
  }
  std::memcpy(m_storage.data() + m_writePos, source, length);
  m_writePos += length;
  return true;
}

bool RingBuffer::Peek(uint32_t length, void* destination) const {
  if (Size() < length) return false;
  if (length != 0) std::memcpy(destination, m_storage.data() + m_readPos, length);
  return true;
}

bool RingBuffer::Read(uint32_t length, void* destination) {
  if (!Peek(length, destination)) return false;
  m_readPos += length;
  return true;
}

bool RingBuffer::Skip(uint32_t length) {
  if (Size() < length) return false;
  m_readPos += length;
  return true;
}
