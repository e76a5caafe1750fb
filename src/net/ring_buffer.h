// RingBuffer: the growable byte queue behind the connection's send, receive and hold buffers.
// Despite the name it does not wrap: appending compacts the queued bytes to the front, or doubles
// the storage, when the tail has no room.
#pragma once

#include <cstdint>
#include <vector>

class RingBuffer {
 public:
  // Empties the queue and sets the storage to exactly `capacity` bytes (new bytes zero).
  void Reset(uint32_t capacity);
  // The most bytes the queue holds: its 32-bit positions and doubling storage never wrap below it.
  static constexpr uint32_t kMaxSize = 0x80000000u;

  // Appends `length` bytes; false (nothing appended) when the queue would pass kMaxSize.
  bool Append(uint32_t length, const void* source);
  // Copies `length` bytes out and takes them; false (nothing taken) when fewer are queued.
  bool Read(uint32_t length, void* destination);
  // As Read, but the bytes stay queued.
  bool Peek(uint32_t length, void* destination) const;
  // Takes `length` bytes without copying; false when fewer are queued.
  bool Skip(uint32_t length);
  // Number of queued bytes.
  uint32_t Size() const { return m_writePos - m_readPos; }
  // Storage size: what the queue holds before it has to grow.
  uint32_t Capacity() const { return static_cast<uint32_t>(m_storage.size()); }
  // The queued bytes, contiguous (valid until the next Append or Reset).
  const uint8_t* Data() const { return m_storage.data() + m_readPos; }

 private:
  std::vector<uint8_t> m_storage;
  uint32_t m_readPos = 0;
  uint32_t m_writePos = 0;
};
