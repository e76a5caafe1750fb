// CSurface and COffscreenSurface.
#include "engine/surface.h"

#include <algorithm>

#include "engine/3d_device.h"

using namespace plat::gpu;

// Holds 2D pixels in offscreen surfaces and copies them to the current render target. Create makes
// the surface, UpdateRect converts 32-bit ARGB pixels into it, and Draw or DrawPart blits it out.
// A failed creation shows only as a null m_surface, which the upload and drawing methods test
// before doing anything. COffscreenSurface replaces the upload with a stretch through a
// short-lived second surface.
CSurface::CSurface(int width, int height) { Create(width, height); }

CSurface::CSurface(int width, int height, Surface* surface)
    : m_width(width), m_height(height), m_surface(surface) {}

CSurface::~CSurface() { ReleaseSurface(); }

// Clearing the pointer makes a repeated call harmless and leaves Create with a null surface when
// it fails early.
void CSurface::ReleaseSurface() {
  if (m_surface) m_surface->Release();
  m_surface = nullptr;
}

bool CSurface::Create(int width, int height) {
  ReleaseSurface();
  // Both sides are rounded up to a multiple of 4: 5 gives 8, 8 stays 8, and 0 stays 0 and is
  // refused below.
  m_width = (width + 3) & ~3;
  m_height = (height + 3) & ~3;
  DeviceCore* d = g_3dDevice.GetDevice();
  if (!d || m_width <= 0 || m_height <= 0) return false;
  const ScreenFormat& f = g_3dDevice.GetScreenFormat();
  SurfaceDesc desc;
  desc.width = m_width;
  desc.height = m_height;
  desc.caps = kCapsOffscreen;
  desc.hasSrcKey = true;
  desc.srcKey = f.mask[0] | f.mask[2];
  return d->CreateSurface(desc, &m_surface) >= 0;
}

void CSurface::UpdateRect(int x, int y, int width, int height, const uint32_t* pixels, bool,
                          int pitch) {
  if (!m_surface || !pixels || width <= 0 || height <= 0) return;
  if (pitch == 0) pitch = width;
  // Only the part inside the surface is written.
  int cw = std::min(width, m_surface->Width() - x), ch = std::min(height, m_surface->Height() - y);
  // A negative origin is refused, not clipped. Past the far edge the block is cut: 10 columns at x
  // = 60 on a 64-wide surface leave 4.
  if (x < 0 || y < 0 || cw <= 0 || ch <= 0) return;
  Rect r{x, y, x + cw, y + ch};
  LockedRect lr;
  if (m_surface->Lock(&r, kLockWait | kLockWriteOnly, &lr) < 0) return;
  const ScreenFormat& f = g_3dDevice.GetScreenFormat();
  int bytes = m_surface->BytesPerPixel();
  if (bytes == 2) {
    uint32_t key = f.FromRgb(255, 0, 255);
    for (int row = 0; row < ch; ++row) {
      // Two units meet here: lr.pitch counts bytes, while `pitch` counts source pixels.
      uint8_t* d = lr.bits + size_t(row) * lr.pitch;
      const uint32_t* s = pixels + size_t(row) * pitch;
      for (int c = 0; c < cw; ++c) {
        uint32_t v = f.FromArgb(s[c]);
        // A pixel that converts to the key colour is not written, so the destination keeps its old
        // value.
        if (v != key) WritePixelValue(d + size_t(c) * 2, 2, v);
      }
    }
  } else {
    for (int row = 0; row < ch; ++row) {
      uint8_t* d = lr.bits + size_t(row) * lr.pitch;
      const uint32_t* s = pixels + size_t(row) * pitch;
      for (int c = 0; c < cw; ++c) WritePixelValue(d + size_t(c) * 4, 4, s[c]);
    }
  }
  m_surface->Unlock();
}

void CSurface::Fill(const SurfaceRect* rect, uint32_t color) {
  if (!m_surface) return;
  // The full value in the surface's own format (the 16-bit cut lost red on 32-bit surfaces).
  m_surface->Blt(rect, nullptr, nullptr, kBltColorFill | kBltWait,
                 PackArgb(m_surface->Format(), color));
}

void CSurface::Draw(int x, int y, int width, int height, uint32_t) {
  Surface* target = g_3dDevice.GetRenderTarget();
  if (!m_surface || !target) return;
  width = std::min(width, m_surface->Width());
  height = std::min(height, m_surface->Height());
  Rect src{0, 0, width, height};
  int screenW = target->Width(), screenH = target->Height();
  // The far edges must be cut while x and y still hold the requested position. With x = -10, width
  // 1000 and an 800-wide screen, right becomes 810 and left 10, which fills all 800 columns.
  if (x + src.right > screenW) src.right = screenW - x;
  if (y + src.bottom > screenH) src.bottom = screenH - y;
  if (x < 0) {
    src.left = -x;
    x = 0;
  }
  if (y < 0) {
    src.top = -y;
    y = 0;
  }
  if (src.left >= src.right || src.top >= src.bottom) return;
  target->BltFast(x, y, m_surface, &src, kBltFastSrcColorKey | kBltFastWait);
}

// The whole surface is stretched over a rectangle at the target's top left corner. A size beyond
// the target is reduced to it, which changes the scale instead of cutting the picture.
void CSurface::DrawPart(int, int, int width, int height) {
  Surface* target = g_3dDevice.GetRenderTarget();
  if (!m_surface || !target) return;
  Rect dst{0, 0, std::min(width, target->Width()), std::min(height, target->Height())};
  if (dst.right <= 0 || dst.bottom <= 0) return;
  target->Blt(&dst, m_surface, nullptr, kBltWait);
}

COffscreenSurface::COffscreenSurface(int width, int height) : CSurface(width, height) {}

COffscreenSurface::~COffscreenSurface() = default;

void COffscreenSurface::UpdateRect(int, int, int width, int height, const uint32_t* pixels, bool,
                                   int) {
  if (!m_surface || !pixels || width <= 0 || height <= 0) return;
  CSurface temp(width, height);
  if (!temp.m_surface) return;
  temp.UpdateRect(0, 0, width, height, pixels, false, 0);
  // The temporary surface may be wider than the image, because Create rounds up. For a width of 5
  // it has 8 columns, and only the first 5 are stretched.
  Rect src{0, 0, width, height};
  m_surface->Blt(nullptr, temp.m_surface, &src, kBltWait);
}
