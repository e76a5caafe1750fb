// Field reads through File and the damaged-file report.
#include "engine/formats/asset_fields.h"

#include <algorithm>
#include <cstdio>

#include "core/error_msg.h"

namespace asset {

// Reads little-endian fields from an open File or from memory, checking the bytes left before
// using them. The plain reads report a short file to the caller, while Held, HoldsWhole,
// HeldRecords and HeldWalk move to the end instead, so later fields are not taken from a cut-off
// tail. HeldRecords does its counting through a HeldWalk and then moves the File to match.
bool ReadU8(File& f, uint8_t* out) { return f.Read(out, 1); }

bool ReadI32(File& f, int32_t* out) {
  uint8_t b[4];
  if (!f.Read(b, sizeof b)) return false;
  *out = I32(b);
  return true;
}

bool ReadF32(File& f, float* out) {
  uint8_t b[4];
  if (!f.Read(b, sizeof b)) return false;
  *out = F32(b);
  return true;
}

bool ReadCount(File& f, uint32_t size, int32_t* out, uint64_t times) {
  // With size 12 and times 2, a count of 5 needs 120 bytes. When only the range test fails, the
  // count has been read and the position is past it.
  return ReadI32(f, out) && *out >= 0 && uint64_t(*out) * size * times <= Remaining(f);
}

bool ReadF32s(File& f, float* out, int count) {
  // The whole run is checked first, so a short file leaves every element untouched.
  if (count < 0 || Remaining(f) < uint32_t(count) * 4u) return false;
  for (int i = 0; i < count; ++i) ReadF32(f, &out[i]);
  return true;
}

bool ReadVector(File& f, vector3d* out) {
  float xyz[3];
  if (!ReadF32s(f, xyz, 3)) return false;
  *out = {xyz[0], xyz[1], xyz[2]};
  return true;
}

std::string FieldText(const uint8_t* p, size_t width) {
  // The last byte of the field is never used as text: a width of 40 gives at most 39 characters.
  return width == 0 ? std::string() : ReadFixedText(p, width - 1);
}

bool ReadName(File& f, size_t width, std::string* out) {
  if (Remaining(f) < width) return false;
  *out = FieldText(f.GetBuf() + f.GetPos(), width);
  return f.Seek(int32_t(width), 1);
}

bool Held(File& f, bool read) {
  if (!read) f.Seek(0, 2);
  return read;
}

bool HoldsWhole(File& f, uint32_t size) { return Held(f, Remaining(f) >= size); }

int32_t HeldRecords(File& f, int32_t count, uint32_t size, const uint8_t** first) {
  HeldWalk walk(f.GetBuf(), f.GetSize(), f.GetPos());
  const int32_t held = walk.Records(count, size, first);
  if (held < std::max(count, 0))
    f.Seek(0, 2);
  else
    f.Seek(int32_t(uint64_t(held) * size), 1);
  return held;
}

bool HeldWalk::I32(int32_t* out) {
  if (m_end - m_pos < 4) {
    m_pos = m_end;
    return false;
  }
  *out = asset::I32(m_base + m_pos);
  m_pos += 4;
  return true;
}

void HeldWalk::Skip(uint64_t bytes) { m_pos += std::min(bytes, m_end - m_pos); }

int32_t HeldWalk::Records(int32_t count, uint32_t size, const uint8_t** first) {
  *first = m_base + m_pos;
  // With 37 bytes left, 5 records of 10 give 3, and the walk then jumps to the end past the loose
  // 7 bytes. The size must not be zero, since it divides.
  const uint64_t whole = std::min<uint64_t>(uint64_t(std::max(count, 0)), (m_end - m_pos) / size);
  m_pos = whole < uint64_t(std::max(count, 0)) ? m_end : m_pos + whole * size;
  return int32_t(whole);
}

void ReportDamagedFile(const char* path) {
  char text[320];
  // A long path is cut to fit; snprintf still ends the text with a zero.
  std::snprintf(text, sizeof text, "Damaged file: %s", path ? path : "");
  ShowErrorMsg(text);
}

}  // namespace asset
