// CTextureDrawSurface: a drawing surface on a device surface in the screen's format (CSurface),
// made at a size or wrapping an existing surface such as the render target.
#pragma once

#include "engine/draw_surface.h"
#include "engine/surface.h"

class CTextureDrawSurface : public CDrawSurface {
 public:
  CTextureDrawSurface(int width, int height);
  // Wraps `surface` (of that size); the wrapper releases it when destroyed.
  CTextureDrawSurface(int width, int height, plat::gpu::Surface* surface);
  ~CTextureDrawSurface() override;

  void Resize(int width, int height) override;
  // Locks the whole surface; true on success.
  bool GetDC(DrawSurfaceDC* dc) override;
  void ReleaseDC(DrawSurfaceDC* dc) override;
  void PutPixels(int x, int y, int width, int height, const uint32_t* pixels, bool keyed) override;
  void BlitFrom(int x, int y, int width, int height, CDrawSurface* source) override;
  // Action frames are not drawn on device surfaces.
  void DrawActFrame(int, int, const CSprRes*, const CActFrame*, const uint32_t*) override {}
  void DrawSprImage(int x, int y, CTexture* texture, int srcX, int srcY, int srcWidth,
                    int srcHeight, bool mirror, int xFactor, int yFactor,
                    uint32_t color = kSprImageWhite) override;
  void Fill(const SurfaceRect* rect, uint32_t color) override;
  void Draw(int x, int y, int width, int height, uint32_t color) override;

  CSurface& GetSurface() { return m_surface; }

 private:
  CSurface m_surface;
};
