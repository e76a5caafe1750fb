// CDibDrawSurface: a drawing surface of 32-bit 0xAARRGGBB pixels in memory (top row first), shown
// by cutting it into textures of at most 256 x 256 pixels that are uploaded when it has changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/draw_surface.h"

class CDibDrawSurface : public CDrawSurface {
 public:
  static constexpr int kTileSize = 256;

  CDibDrawSurface(int width, int height);
  ~CDibDrawSurface() override;

  void Resize(int width, int height) override;
  bool GetDC(DrawSurfaceDC* dc) override;
  void ReleaseDC(DrawSurfaceDC* dc) override;
  void PutPixels(int x, int y, int width, int height, const uint32_t* pixels, bool keyed) override;
  void BlitFrom(int x, int y, int width, int height, CDrawSurface* source) override;
  void DrawActFrame(int x, int y, const CSprRes* sprite, const CActFrame* frame,
                    const uint32_t* palette) override;
  void DrawSprImage(int x, int y, CTexture* texture, int srcX, int srcY, int srcWidth,
                    int srcHeight, bool mirror, int xFactor, int yFactor,
                    uint32_t color = kSprImageWhite) override;
  void Fill(const SurfaceRect* rect, uint32_t color) override;
  void Draw(int x, int y, int width, int height, uint32_t color) override;

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // The pixels, width x height, or null when they could not be allocated.
  uint32_t* GetBits() { return m_bits.get(); }
  const uint32_t* GetBits() const { return m_bits.get(); }
  bool IsDirty() const { return m_dirty; }
  const std::vector<CTexture*>& GetTiles() const { return m_tiles; }

 private:
  void CreateDib(int width, int height);
  void DeleteTiles();
  void Upload();

  int m_width = 0;
  int m_height = 0;
  std::unique_ptr<uint32_t[]> m_bits;
  bool m_dirty = false;
  std::vector<CTexture*> m_tiles;  // row-major: bands of 256 rows, each band from the left
};
