// CTextureDrawSurface: the drawing operations forwarded to CSurface, blits between device
// surfaces and the texel copy packed into the screen's format.
#include "engine/texture_draw_surface.h"

#include <algorithm>

#include "engine/3d_device.h"
#include "engine/texture.h"

using namespace plat::gpu;

// Offers one device surface, held in a CSurface, through the general drawing-surface interface.
// Fills, pixel uploads and plain draws pass straight to CSurface. Direct memory access goes
// through a lock that GetDC takes and ReleaseDC gives back, so the two must be paired. Blits from
// another surface of this class are clipped and left to the device, while sprite images are
// tinted, enlarged and written texel by texel under a lock.
CTextureDrawSurface::CTextureDrawSurface(int width, int height) : m_surface(width, height) {}

CTextureDrawSurface::CTextureDrawSurface(int width, int height, plat::gpu::Surface* surface)
    : m_surface(width, height, surface) {}

CTextureDrawSurface::~CTextureDrawSurface() = default;

void CTextureDrawSurface::Resize(int width, int height) {
  // Nothing is remade when both sides already fit: a 256 x 256 surface asked for 100 x 50 stays
  // 256 x 256.
  if (m_surface.m_width < width || m_surface.m_height < height) m_surface.Create(width, height);
}

bool CTextureDrawSurface::GetDC(DrawSurfaceDC* dc) {
  plat::gpu::Surface* s = m_surface.m_surface;
  LockedRect lr;
  // A failure leaves dc untouched. After success the lock stays held, and the pointer is good only
  // until ReleaseDC.
  if (!s || s->Lock(nullptr, kLockWait, &lr) < 0) return false;
  dc->bits = lr.bits;
  dc->pitch = lr.pitch;
  dc->width = s->Width();
  dc->height = s->Height();
  dc->bytesPerPixel = s->BytesPerPixel();
  dc->redMask = s->Format().r;
  dc->greenMask = s->Format().g;
  dc->blueMask = s->Format().b;
  return true;
}

void CTextureDrawSurface::ReleaseDC(DrawSurfaceDC* dc) {
  // Non-null bits mark a held lock; clearing them makes a repeated call skip the unlock.
  if (m_surface.m_surface && dc && dc->bits) m_surface.m_surface->Unlock();
  if (dc) dc->bits = nullptr;
}

void CTextureDrawSurface::PutPixels(int x, int y, int width, int height, const uint32_t* pixels,
                                    bool keyed) {
  m_surface.UpdateRect(x, y, width, height, pixels, keyed, 0);
}

void CTextureDrawSurface::BlitFrom(int x, int y, int width, int height, CDrawSurface* source) {
  // A source of another class gives null here and draws nothing.
  auto* src = dynamic_cast<CTextureDrawSurface*>(source);
  plat::gpu::Surface* d = m_surface.m_surface;
  if (!src || !src->m_surface.m_surface || !d || width <= 0 || height <= 0) return;
  plat::gpu::Surface* s = src->m_surface.m_surface;
  // Cut to both surfaces so the blit is accepted rather than refused.
  Rect r{std::max(0, -x), std::max(0, -y), std::min({width, s->Width(), d->Width() - x}),
         std::min({height, s->Height(), d->Height() - y})};
  if (r.left >= r.right || r.top >= r.bottom) return;
  // The rectangle is in source coordinates, so its corner is added to the position: x = -10 and
  // width 50 on wide enough surfaces copy columns 10 to 49 to target column 0 onwards.
  d->BltFast(x + r.left, y + r.top, s, &r, kBltFastSrcColorKey | kBltFastWait);
}

void CTextureDrawSurface::DrawSprImage(int x, int y, CTexture* texture, int srcX, int srcY,
                                       int srcWidth, int srcHeight, bool mirror, int xFactor,
                                       int yFactor, uint32_t color) {
  plat::gpu::Surface* d = m_surface.m_surface;
  std::vector<uint16_t> texels;
  // The device's pixel formats are written, not read back: a translucent colour is only tinted.
  if (!d || xFactor <= 0 || yFactor <= 0 || (color >> 24) == 0 ||
      !ReadSprTexels(texture, srcX, srcY, srcWidth, srcHeight, mirror, &texels))
    return;
  LockedRect lr;
  if (d->Lock(nullptr, kLockWait, &lr) < 0) return;
  const ScreenFormat& f = g_3dDevice.GetScreenFormat();
  int bytes = d->BytesPerPixel(), w = d->Width(), h = d->Height();
  for (int row = 0; row < srcHeight; ++row)
    for (int col = 0; col < srcWidth; ++col) {
      uint16_t t = texels[size_t(row) * srcWidth + col];
      // The top bit is the 1555 alpha; texels without it leave the target as it was.
      if (!(t & 0x8000)) continue;
      const uint32_t argb = TintArgb(Argb1555ToDib(t), color);
      uint32_t v = f.FromRgb(argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF);
      int bx = x + col * xFactor, by = y + row * yFactor;
      // Each texel fills a block cut to the surface: bx = -1 with xFactor 3 writes columns 0 and
      // 1.
      for (int dy = std::max(by, 0); dy < std::min(by + yFactor, h); ++dy)
        for (int dx = std::max(bx, 0); dx < std::min(bx + xFactor, w); ++dx)
          WritePixelValue(lr.bits + size_t(dy) * lr.pitch + size_t(dx) * bytes, bytes, v);
    }
  d->Unlock();
}

void CTextureDrawSurface::Fill(const SurfaceRect* rect, uint32_t color) {
  m_surface.Fill(rect, color);
}

void CTextureDrawSurface::Draw(int x, int y, int width, int height, uint32_t color) {
  m_surface.Draw(x, y, width, height, color);
}
