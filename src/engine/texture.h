// Textures: surfaces drawn as textured quads through the renderer, in four pixel formats, with
// the conversions from 32-bit ARGB images, a name, a reference count and a last-use time (for
// the texture cache), the sprite upload and the free functions that make textures from images.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/surface.h"

enum : int { TF_ARGB1555 = 0, TF_ARGB4444 = 1, TF_RGB565 = 2, TF_ARGB8888 = 4 };

// g_textureDivisor: 1, 2 or 4 from the texture-quality setting (image textures are made at the
// image size divided by it).
extern int g_textureDivisor;

// One zero-run coded palette image as the sprite reader keeps it (engine/formats/zero_runs.h):
// one stream for the whole image, index 0 being transparent.
struct SpriteImage {
  int width = 0;
  int height = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;
};

class CTexture : public CSurface {
 public:
  CTexture(int width, int height, int format);
  // Adopts an existing surface (may be null) with the given sizes and format.
  CTexture(int width, int height, int format, plat::gpu::Surface* surface);
  ~CTexture() override;

  bool CreateSurface(int width, int height, int format);
  void UpdateRect(int x, int y, int width, int height, const uint32_t* pixels, bool colorKey,
                  int pitch) override;
  void Fill(const SurfaceRect* rect, uint32_t color) override;
  void Draw(int x, int y, int width, int height, uint32_t color) override;
  void DrawPart(int x, int y, int width, int height) override;

  void AddRef();
  void Release();
  int RefCount() const { return m_refCount.load(); }
  // Writes a palette image into the cell at (x, y) and clears the rest of the cell.
  void UploadSprite(int x, int y, int cellWidth, int cellHeight, const SpriteImage& image,
                    const uint32_t* palette);
  bool CopyFrom(CTexture* source, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh);
  void RefreshMipLevels(const SurfaceRect& rect);

  // One source pixel in a texture format; false when the destination pixel is to be left as it
  // is (a colour-keyed magenta in 565).
  static bool ConvertPixel(int format, uint32_t argb, bool colorKey, uint32_t* out);
  // Forgets the device's texture formats (a new device was made).
  static void ResetFormatTable();

  int m_format = TF_ARGB1555;
  bool m_colorKey = false;
  int m_usedWidth = 0;
  int m_usedHeight = 0;
  std::string m_name;  // at most 255 characters
  std::atomic<int> m_refCount{0};
  uint32_t m_lastUse = 0;
};

// The 1x1 texture without a surface handed out when an image texture cannot be made.
extern CTexture g_blankTexture;

CTexture* CreateTexture(int width, int height, int format, plat::gpu::Surface* surface);
CTexture* CreateTextureFromPixels(int width, int height, const uint32_t* pixels, int format,
                                  bool colorKey);
void ReloadTexture(CTexture* texture, int width, int height, const uint32_t* pixels);
