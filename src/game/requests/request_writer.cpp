// RequestWriter: building and sending one request.
#include "game/requests/request_writer.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "game/game_mode.h"
#include "net/packet_length_table.h"
#include "net/server_connection.h"

RequestWriter::RequestWriter(uint16_t id) : m_variable(GetPacketLengthTable().IsVariable(id)) {
  // A fixed request is sized by the table; a variable one grows from its 4-byte header.
  m_bytes.assign(m_variable ? 4u : size_t(GetPacketLength(id)), 0);
  WriteU16(m_bytes.data(), id);
}

void RequestWriter::Reserve(size_t end) {
  if (m_bytes.size() < end) m_bytes.resize(end, 0);
}

RequestWriter& RequestWriter::U8(size_t offset, uint8_t value) {
  Reserve(offset + 1);
  m_bytes[offset] = value;
  return *this;
}

RequestWriter& RequestWriter::U16(size_t offset, uint16_t value) {
  Reserve(offset + 2);
  WriteU16(m_bytes.data() + offset, value);
  return *this;
}

RequestWriter& RequestWriter::U32(size_t offset, uint32_t value) {
  Reserve(offset + 4);
  WriteU32(m_bytes.data() + offset, value);
  return *this;
}

RequestWriter& RequestWriter::Padding(size_t offset, int count) {
  const size_t n = count == 0 ? 4 : size_t(std::max(count, 0));
  Reserve(offset + n);
  GameMode::MakePadding(m_bytes.data() + offset, count);
  return *this;
}

RequestWriter& RequestWriter::Text(size_t offset, std::string_view text, size_t size) {
  if (size == 0) return *this;
  Reserve(offset + size);
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(m_bytes.data() + offset, text.data(), n);
  std::memset(m_bytes.data() + offset + n, 0, size - n);
  return *this;
}

RequestWriter& RequestWriter::Append(const void* data, size_t size) {
  const size_t at = m_bytes.size();
  Reserve(at + size);
  if (size) std::memcpy(m_bytes.data() + at, data, size);
  return *this;
}

const std::vector<uint8_t>& RequestWriter::Bytes() {
  if (m_variable) WriteU16(m_bytes.data() + 2, uint16_t(std::min(m_bytes.size(), size_t(0xFFFF))));
  return m_bytes;
}

bool RequestWriter::Send() {
  const std::vector<uint8_t>& bytes = Bytes();
  if (!m_variable) return SendFixedRequest(bytes.data(), bytes.size());
  if (bytes.size() > kMaxRequest) return false;
  GetServerConnection()->Send(int(bytes.size()), bytes.data());
  return true;
}
