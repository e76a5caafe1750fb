// DrawSolidRect and the texel reading shared by the drawing surfaces.
#include "engine/draw_surface.h"

#include <bit>

#include "engine/renderer.h"
#include "engine/texture.h"

using namespace plat::gpu;

// Solid rectangles are queued as a quad on the blank texture, and sprite texels are copied out of
// a locked texture for software drawing. The quad's corners follow the bits of k: bit 0 picks the
// right edge and bit 1 the bottom, giving top left, top right, bottom left, bottom right. The face
// is added only once its vertices are filled.
void DrawSolidRect(int x, int y, int width, int height, uint32_t color) {
  if ((color >> 24) == 0 || !g_renderer) return;
  CRenderFace* f = g_renderer->NewQuadFace(&g_blankTexture);
  const float z = std::bit_cast<float>(0x358637BDu);    // 0.000001
  const float rhw = std::bit_cast<float>(0x3F7FFFEFu);  // 0.999999
  for (int k = 0; k < 4; ++k) {
    TLVertex& v = f->m_inlineVerts[k];
    v.x = float(x + ((k & 1) ? width : 0));
    v.y = float(y + ((k & 2) ? height : 0));
    v.z = z;
    v.rhw = rhw;
    v.diffuse = color;
    v.u = v.v = 0;
  }
  g_renderer->AddFace(f, RF_TRANSPARENT | RF_OVERLAY);
}

bool ReadSprTexels(CTexture* texture, int srcX, int srcY, int srcWidth, int srcHeight, bool mirror,
                   std::vector<uint16_t>* out) {
  // Cleared first, so the output is empty whenever false is returned.
  out->clear();
  if (!texture || texture->m_format != TF_ARGB1555 || !texture->m_surface) return false;
  Surface* s = texture->m_surface;
  // A rectangle far larger than any texture is a caller's mistake, not something to allocate.
  if (srcWidth <= 0 || srcHeight <= 0 || srcWidth > 4 * s->Width() || srcHeight > 4 * s->Height() ||
      s->BytesPerPixel() != 2)
    return false;
  LockedRect lr;
  if (s->Lock(nullptr, kLockWait | kLockReadOnly, &lr) < 0) return false;
  // Zeros stand for transparent texels, so the loops can just skip positions outside the texture.
  out->assign(size_t(srcWidth) * srcHeight, 0);
  for (int row = 0; row < srcHeight; ++row) {
    int sy = srcY + row;
    if (sy < 0 || sy >= s->Height()) continue;
    for (int col = 0; col < srcWidth; ++col) {
      // With srcX = 10 and srcWidth = 4, mirrored column 0 reads texel 13.
      int sx = srcX + (mirror ? srcWidth - 1 - col : col);
      if (sx < 0 || sx >= s->Width()) continue;
      (*out)[size_t(row) * srcWidth + col] =
          uint16_t(ReadPixelValue(lr.bits + size_t(sy) * lr.pitch + size_t(sx) * 2, 2));
    }
  }
  s->Unlock();
  return true;
}
