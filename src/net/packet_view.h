// PacketView: one received packet with the length the framing gave it. Every reader of a packet's
// fields goes through it: each field read fails, and yields nothing, unless the field lies wholly
// inside the packet, so no handler can read past what arrived, whatever its length field said.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/byte_order.h"

class PacketView {
 public:
  PacketView() = default;
  // `data` holds `size` bytes (the whole packet from its id on) and outlives the view.
  PacketView(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}

  uint32_t Size() const { return m_size; }
  // The 16-bit id at offset 0, or 0 for a view shorter than the id.
  uint16_t Id() const { return m_size >= 2 ? ReadU16(m_data) : 0; }
  // True when the `size` bytes from `offset` lie inside the packet.
  bool Has(uint32_t offset, uint32_t size) const {
    return offset <= m_size && size <= m_size - offset;
  }

  bool U8(uint32_t offset, uint8_t& out) const {
    if (!Has(offset, 1)) return false;
    out = m_data[offset];
    return true;
  }
  bool U16(uint32_t offset, uint16_t& out) const {
    if (!Has(offset, 2)) return false;
    out = ReadU16(m_data + offset);
    return true;
  }
  bool I16(uint32_t offset, int16_t& out) const {
    if (!Has(offset, 2)) return false;
    out = ReadI16(m_data + offset);
    return true;
  }
  bool U32(uint32_t offset, uint32_t& out) const {
    if (!Has(offset, 4)) return false;
    out = ReadU32(m_data + offset);
    return true;
  }
  bool I32(uint32_t offset, int32_t& out) const {
    if (!Has(offset, 4)) return false;
    out = ReadI32(m_data + offset);
    return true;
  }
  // A fixed-width text field: its text up to the first zero byte, or all `size` bytes.
  bool Text(uint32_t offset, uint32_t size, std::string& out) const {
    if (!Has(offset, size)) return false;
    out = ReadFixedText(m_data + offset, size);
    return true;
  }
  // The text from `offset` to the packet's end, ended at its first zero byte and cut to `limit`
  // bytes; "" when `offset` is at or past the end.
  std::string TextToEnd(uint32_t offset, size_t limit) const {
    if (offset >= m_size) return "";
    return ReadFixedText(m_data + offset, m_size - offset < limit ? m_size - offset : limit);
  }
  // The `size` bytes from `offset` exactly as they came, zero bytes included.
  bool Bytes(uint32_t offset, uint32_t size, std::string& out) const {
    if (!Has(offset, size)) return false;
    out.assign(reinterpret_cast<const char*>(m_data) + offset, size);
    return true;
  }

 private:
  const uint8_t* m_data = nullptr;
  uint32_t m_size = 0;
};
