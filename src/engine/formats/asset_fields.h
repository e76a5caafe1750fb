// Little-endian field decoding for the asset readers: values taken from a byte pointer, reads of
// one field at a time through an open File, fixed-width name fields, version comparison and the
// report of a damaged file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "core/file.h"
#include "core/math/vector3d.h"

namespace asset {

inline uint16_t U16(const uint8_t* p) { return ReadU16(p); }
inline int16_t I16(const uint8_t* p) { return ReadI16(p); }
inline uint32_t U32(const uint8_t* p) { return ReadU32(p); }
inline int32_t I32(const uint8_t* p) { return ReadI32(p); }
inline float F32(const uint8_t* p) { return ReadF32(p); }

// Each read fails (leaving `out` and the position as they were) when the file lacks the bytes.
bool ReadU8(File& f, uint8_t* out);
bool ReadI32(File& f, int32_t* out);
bool ReadF32(File& f, float* out);
bool ReadF32s(File& f, float* out, int count);
// Three floats: x, y, z.
bool ReadVector(File& f, vector3d* out);
// A `width`-byte name field: the text up to its first zero byte, at most width - 1 characters.
bool ReadName(File& f, size_t width, std::string* out);
std::string FieldText(const uint8_t* p, size_t width);

// Bytes left after the read position.
inline uint32_t Remaining(const File& f) { return f.GetSize() - f.GetPos(); }

// Reads a record count; fails when it is negative or `times` over `count` records of `size` bytes
// do not fit in the bytes left.
bool ReadCount(File& f, uint32_t size, int32_t* out, uint64_t times = 1);

// Major.minor is at least want_major.want_minor.
inline bool VersionAtLeast(int major, int minor, int wantMajor, int wantMinor) {
  return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

// The "Error" box for a file whose counts or sizes point past its end: "Damaged file: <path>".
void ReportDamagedFile(const char* path);

}  // namespace asset
