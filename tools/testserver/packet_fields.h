// Small builders and readers of the demo servers' packets: zeroed packets of a size (with their
// length field when variable), the text of a fixed field, and the item type of an item id.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "datakit/gear_kit.h"
#include "testserver/test_server.h"

namespace testserver {

inline Bytes NewPacket(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
}

inline Bytes NewVariablePacket(uint16_t id, size_t size) {
  Bytes b = NewPacket(id, size);
  WriteU16(&b[2], uint16_t(size));
  return b;
}

// The text of the field of `size` bytes at `at`: up to its first zero byte or the packet's end.
inline std::string ReadFieldText(const Bytes& b, size_t at, size_t size) {
  if (b.size() <= at) return "";
  std::string text(b.begin() + long(at), b.begin() + long(std::min(b.size(), at + size)));
  text.resize(std::strlen(text.c_str()));
  return text;
}

// `text` into the field of `size` bytes at `at`, cut to leave its terminator.
inline void WriteFieldText(Bytes& b, size_t at, const std::string& text, size_t size) {
  std::memcpy(&b[at], text.data(), std::min(text.size(), size - 1));
}

// The item type: the gear kit's own, else by the id's range: healing, usable, the rest.
inline uint8_t ItemTypeOfId(uint16_t itemId) {
  if (const datakit::GearItem* gear = datakit::FindGearItem(itemId)) return gear->type;
  if (itemId >= 501 && itemId < 600) return 0;
  if (itemId >= 601 && itemId < 700) return 2;
  return 3;
}

}  // namespace testserver
