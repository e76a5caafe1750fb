// Field reads through File and the damaged-file report.
#include "engine/formats/asset_fields.h"

#include <cstdio>

#include "core/error_msg.h"

namespace asset {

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
  return ReadI32(f, out) && *out >= 0 && uint64_t(*out) * size * times <= Remaining(f);
}

bool ReadF32s(File& f, float* out, int count) {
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
  return width == 0 ? std::string() : ReadFixedText(p, width - 1);
}

bool ReadName(File& f, size_t width, std::string* out) {
  if (Remaining(f) < width) return false;
  *out = FieldText(f.GetBuf() + f.GetPos(), width);
  return f.Seek(int32_t(width), 1);
}

void ReportDamagedFile(const char* path) {
  char text[320];
  std::snprintf(text, sizeof text, "Damaged file: %s", path ? path : "");
  ShowErrorMsg(text);
}

}  // namespace asset
