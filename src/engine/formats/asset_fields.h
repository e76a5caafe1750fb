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
inline vector3d Vector(const uint8_t* p) { return {F32(p), F32(p + 4), F32(p + 8)}; }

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

// For readers of files that may be cut short, through an open File: a field the file no longer
// holds whole keeps its value and ends the file, so nothing later is taken from the tail of a cut
// field. Held passes `read` on, ending the file when it is false.
bool Held(File& f, bool read);
// Whether `size` bytes are left; ends the file when not.
bool HoldsWhole(File& f, uint32_t size);
// Of `count` (negative counts as 0) records of `size` bytes at the position, the number held
// whole; `*first` points at the first. Steps over them, and ends the file when some are cut off.
int32_t HeldRecords(File& f, int32_t count, uint32_t size, const uint8_t** first);

// No map grid is wider or deeper (cell coordinates are 10 bits on the wire): a header declaring
// more cells than its file holds and a larger grid is damage, not a cut-off tail.
constexpr int32_t kMaxMapSide = 1024;

// A walk over content held in memory that never passes its end, for readers of files that may be
// cut short: a field the content no longer holds whole ends the walk and keeps its value, and a
// run of records is cut to those held whole (which ends the walk too).
class HeldWalk {
 public:
  HeldWalk(const uint8_t* base, uint64_t size, uint64_t pos) : m_base(base), m_end(size), m_pos(pos) {}
  bool I32(int32_t* out);
  void Skip(uint64_t bytes);
  // Of `count` (not negative) records of `size` bytes at the position, the number held whole;
  // `*first` points at the first. The walk steps over them.
  int32_t Records(int32_t count, uint32_t size, const uint8_t** first);
  bool Ended() const { return m_pos == m_end; }

 private:
  const uint8_t* m_base;
  uint64_t m_end;
  uint64_t m_pos;
};

// The "Error" box for a file whose counts or sizes point past its end: "Damaged file: <path>".
void ReportDamagedFile(const char* path);

}  // namespace asset
