// 2D surfaces blitted straight to the screen: CSurface (an offscreen plain surface in the
// screen's format with a magenta colour key) and COffscreenSurface (filled through a temporary
// surface, always replacing its whole contents). CTexture (texture.h) shares their interface.
#pragma once

#include <cstdint>

#include "platform/gpu.h"

using SurfaceRect = plat::gpu::Rect;

class CSurface {
 public:
  CSurface(int width, int height);
  // Wraps an existing surface unchanged; the wrapper releases it.
  CSurface(int width, int height, plat::gpu::Surface* surface);
  virtual ~CSurface();
  // Uploads 32-bit ARGB pixels into the rectangle; `pitch` in pixels (0: the width).
  virtual void UpdateRect(int x, int y, int width, int height, const uint32_t* pixels,
                          bool colorKey, int pitch);
  virtual void Fill(const SurfaceRect* rect, uint32_t color);
  virtual void Draw(int x, int y, int width, int height, uint32_t color);
  virtual void DrawPart(int x, int y, int width, int height);

  bool Create(int width, int height);

  int m_width = 0;
  int m_height = 0;
  plat::gpu::Surface* m_surface = nullptr;

 protected:
  CSurface() = default;
  void ReleaseSurface();
};

class COffscreenSurface : public CSurface {
 public:
  COffscreenSurface(int width, int height);
  ~COffscreenSurface() override;
  void UpdateRect(int x, int y, int width, int height, const uint32_t* pixels, bool colorKey,
                  int pitch) override;
};
