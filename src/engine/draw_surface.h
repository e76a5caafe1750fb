// CDrawSurface: the interface of the off-screen 2D surfaces that windows, text and small pictures
// are painted into before they are shown on the screen; DrawSolidRect, the filled screen rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/surface.h"

class CTexture;
class CSprRes;
class CActFrame;

// The drawing context a surface hands out while text is written into it: its pixels, valid until
// ReleaseDC. `bytesPerPixel` is 4 (0xAARRGGBB) for memory surfaces, the screen format's size for
// device surfaces, whose channel masks are given for the 16-bit formats.
struct DrawSurfaceDC {
  uint8_t* bits = nullptr;
  int pitch = 0;  // bytes from one row to the next
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;
  uint32_t redMask = 0x00FF0000u;
  uint32_t greenMask = 0x0000FF00u;
  uint32_t blueMask = 0x000000FFu;
};

// The colour that draws a sprite image as it is.
constexpr uint32_t kSprImageWhite = 0xFFFFFFFFu;

class CDrawSurface {
 public:
  static constexpr uint32_t kKeyColor = 0xFFFF00FFu;

  virtual ~CDrawSurface() = default;
  virtual void Resize(int width, int height) = 0;
  virtual bool GetDC(DrawSurfaceDC* dc) = 0;
  virtual void ReleaseDC(DrawSurfaceDC* dc) = 0;
  // Copies `height` packed rows of `width` 0xAARRGGBB pixels to (x, y); keyed: the key colour
  // leaves the destination as it is.
  virtual void PutPixels(int x, int y, int width, int height, const uint32_t* pixels,
                         bool keyed) = 0;
  // Copies the source's rectangle (0, 0, width, height) to (x, y), skipping the key colour. The
  // source must be of the same kind as this surface.
  virtual void BlitFrom(int x, int y, int width, int height, CDrawSurface* source) = 0;
  // Draws the palette images of an action frame centred on (x, y); `palette` holds 256 entries
  // of 1-5-5-5 colour in their low 16 bits.
  virtual void DrawActFrame(int x, int y, const CSprRes* sprite, const CActFrame* frame,
                            const uint32_t* palette) = 0;
  // Copies a rectangle of a TF_ARGB1555 texture, each opaque pixel as a block of
  // xFactor x yFactor pixels; mirror reads the source rows right to left. `color` (0xAARRGGBB)
  // scales each channel and, below an alpha of 255, blends the pixels over what is there.
  virtual void DrawSprImage(int x, int y, CTexture* texture, int srcX, int srcY, int srcWidth,
                            int srcHeight, bool mirror, int xFactor, int yFactor,
                            uint32_t color = kSprImageWhite) = 0;
  // Fills the rectangle (null: all) with a colour.
  virtual void Fill(const SurfaceRect* rect, uint32_t color) = 0;
  // Shows the surface on the screen at (x, y).
  virtual void Draw(int x, int y, int width, int height, uint32_t color) = 0;
};

// Queues a filled screen rectangle as an overlay quad; a colour with alpha 0 draws nothing.
void DrawSolidRect(int x, int y, int width, int height, uint32_t color);

// The 0xAARRGGBB colour of a texel value scaled channel by channel by a 0xAARRGGBB colour
// (white: unchanged), opaque.
inline uint32_t TintArgb(uint32_t argb, uint32_t color) {
  auto ch = [&](int shift) {
    return ((argb >> shift & 0xFF) * (color >> shift & 0xFF) / 255) << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// `over` laid over `under` (both 0xAARRGGBB) with an alpha of 0-255; the result is opaque.
inline uint32_t BlendArgb(uint32_t over, uint32_t under, uint32_t alpha) {
  auto ch = [&](int shift) {
    return (((over >> shift & 0xFF) * alpha + (under >> shift & 0xFF) * (255 - alpha)) / 255)
           << shift;
  };
  return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// The 0xAARRGGBB colour of a 1-5-5-5 palette or texel value, opaque.
inline uint32_t Argb1555ToDib(uint32_t v) {
  return 0xFF000000u | (((v >> 10) & 0x1F) * 8) << 16 | (((v >> 5) & 0x1F) * 8) << 8 |
         (v & 0x1F) * 8;
}

// The texels of DrawSprImage's source rectangle of a TF_ARGB1555 texture, row by row from the
// top, each row read right to left when mirrored; texels outside the texture are transparent (0).
// Locks and unlocks the texture's surface; false for other formats or when it cannot be read.
bool ReadSprTexels(CTexture* texture, int srcX, int srcY, int srcWidth, int srcHeight, bool mirror,
                   std::vector<uint16_t>* out);
