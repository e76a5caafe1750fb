// RequestWriter: building and sending one request.
#include "game/requests/request_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/byte_order.h"
#include "game/game_mode.h"
#include "net/packet_length_table.h"
#include "net/server_connection.h"

namespace {

// Builds a request in a growing byte buffer and sends it. The constructor writes the id and sizes
// the buffer, the field methods write at offsets and return the writer for chaining, and Send
// fixes the final length and passes the bytes on. All writers share one sink, held in a
// function-local static; while it is empty, requests go to the connection.
RequestWriter::Sink& RequestSink() {
  static RequestWriter::Sink sink;
  return sink;
}

}  // namespace

// Cell 150, 200 with direction 3 packs to 25 8C 83 in hex, and UnpackCell restores the same
// values.
void PackCell(uint8_t* out, int32_t x, int32_t y, int32_t dir) {
  out[0] = uint8_t(x >> 2);
  out[1] = uint8_t((x << 6) | ((y >> 4) & 0x3F));
  out[2] = uint8_t((y << 4) | (dir & 0x0F));
}

void UnpackCell(const uint8_t* in, int32_t* x, int32_t* y, int32_t* dir) {
  *x = (in[0] << 2) | (in[1] >> 6);
  *y = ((in[1] & 0x3F) << 4) | (in[2] >> 4);
  *dir = in[2] & 0x0F;
}

void RequestWriter::SetSink(Sink sink) { RequestSink() = std::move(sink); }

std::string_view RequestWriter::BoundedText(const char* text, size_t limit) {
  // strnlen must not be given null. The view owns nothing, so the text has to outlive it.
  if (!text) return {};
  return std::string_view(text, strnlen(text, limit));
}

RequestWriter::RequestWriter(uint16_t id) : m_variable(GetPacketLengthTable().IsVariable(id)) {
  // A fixed request is sized by the table; a variable one grows from its 4-byte header.
  m_bytes.assign(m_variable ? 4u : size_t(GetPacketLength(id)), 0);
  WriteU16(m_bytes.data(), id);
}

void RequestWriter::Reserve(size_t end) {
  // Only ever grows, and zero-fills any gap between fields.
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
  // A count of 0 reserves 4 bytes, a negative one none.
  const size_t n = count == 0 ? 4 : size_t(std::max(count, 0));
  Reserve(offset + n);
  GameMode::MakePadding(m_bytes.data() + offset, count);
  return *this;
}

RequestWriter& RequestWriter::Text(size_t offset, std::string_view text, size_t size) {
  // Without this, size - 1 would wrap around for a field of size 0.
  if (size == 0) return *this;
  Reserve(offset + size);
  const size_t n = std::min(text.size(), size - 1);
  if (n) std::memcpy(m_bytes.data() + offset, text.data(), n);
  std::memset(m_bytes.data() + offset + n, 0, size - n);
  return *this;
}

RequestWriter& RequestWriter::Chars(size_t offset, const char* text, size_t size) {
  Reserve(offset + size);
  // A text that fills the field exactly is stored without an end mark, unlike in Text.
  const std::string_view t = BoundedText(text, size);
  if (!t.empty()) std::memcpy(m_bytes.data() + offset, t.data(), t.size());
  std::memset(m_bytes.data() + offset + t.size(), 0, size - t.size());
  return *this;
}

RequestWriter& RequestWriter::Cell(size_t offset, int32_t x, int32_t y, int32_t dir) {
  Reserve(offset + 3);
  PackCell(m_bytes.data() + offset, x, y, dir);
  return *this;
}

RequestWriter& RequestWriter::Append(const void* data, size_t size) {
  const size_t at = m_bytes.size();
  Reserve(at + size);
  if (size) std::memcpy(m_bytes.data() + at, data, size);
  return *this;
}

const std::vector<uint8_t>& RequestWriter::Bytes() {
  // The length is stamped here, after all fields are in, so callers never write it.
  if (m_variable) WriteU16(m_bytes.data() + 2, uint16_t(std::min(m_bytes.size(), size_t(0xFFFF))));
  return m_bytes;
}

bool RequestWriter::Send() {
  const std::vector<uint8_t>& bytes = Bytes();
  const Sink& sink = RequestSink();
  if (!m_variable) {
    if (!sink) return SendFixedRequest(bytes.data(), bytes.size());
    const int length = GetPacketLength(ReadU16(bytes.data()));
    // Bytes beyond the table's length are cut off; a buffer shorter than it is refused.
    if (length < 2 || size_t(length) > bytes.size()) return false;
    sink(bytes.data(), size_t(length));
    return true;
  }
  // Exactly 2048 bytes still go out.
  if (bytes.size() > kMaxRequest) return false;
  if (sink) sink(bytes.data(), bytes.size());
  else GetServerConnection()->Send(int(bytes.size()), bytes.data());
  return true;
}
