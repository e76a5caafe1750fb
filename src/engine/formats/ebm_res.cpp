// The guild emblem reader: inflation into a bounded buffer and the bitmap decode with its
// white-square fallback.
#include "engine/formats/ebm_res.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "core/file.h"
#include "core/resource_manager.h"

namespace {
CEmblemRes s_ebmPrototype{CEmblemRes::PrototypeTag{}};
}  // namespace

CEmblemRes::CEmblemRes(PrototypeTag) {
  GetResourceManager()->RegisterType("ebm", "..\\_tmpEmblem\\", this);
}

bool CEmblemRes::DecodeBitmap(const uint8_t* bytes, uint32_t size) {
  CBitmapRes decoded;
  if (!decoded.LoadFromMemory("_emblem.bmp", bytes, size) || !decoded.GetPixels()) return false;
  if (decoded.m_width <= kMaxSide && decoded.m_height <= kMaxSide) {
    m_bitmap.Create(decoded.m_width, decoded.m_height);
  } else {
    m_bitmap.Create(std::min(decoded.m_width, kMaxSide), std::min(decoded.m_height, kMaxSide));
  }
  // Rows are copied so the cut image keeps its own row width.
  uint32_t* out = m_bitmap.GetPixels();
  if (!out) return false;
  for (int y = 0; y < m_bitmap.m_height; ++y)
    std::copy_n(decoded.GetPixels() + size_t(y) * decoded.m_width, m_bitmap.m_width,
                out + size_t(y) * m_bitmap.m_width);
  m_bitmap.m_hasAlpha = decoded.m_hasAlpha;
  return true;
}

bool CEmblemRes::Load(const char* path) {
  File f;
  if (!f.Open(path, File::kModeRead)) return false;
  bool decoded = false;
  // A file beyond the read buffer, a stream that does not inflate completely or one that fills
  // the whole output buffer is treated as damaged.
  if (f.GetSize() > 0 && f.GetSize() <= kMaxFileSize) {
    std::vector<uint8_t> out(kMaxBitmapSize);
    uLongf outSize = kMaxBitmapSize;
    int rc = uncompress(out.data(), &outSize, f.GetBuf(), f.GetSize());
    if (rc == Z_OK && outSize < kMaxBitmapSize)
      decoded = DecodeBitmap(out.data(), uint32_t(outSize));
  }
  if (!decoded) m_bitmap.Create(kMaxSide, kMaxSide);
  f.Close();
  return true;
}
