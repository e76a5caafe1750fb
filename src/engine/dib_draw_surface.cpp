// CDibDrawSurface: pixel operations on the memory surface, clipped to it, and the tiled upload.
#include "engine/dib_draw_surface.h"

#include <algorithm>
#include <new>

#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "engine/formats/zero_runs.h"
#include "engine/texture.h"

namespace {
// Surfaces above this many pixels are refused (as a failed allocation would be).
constexpr int64_t kMaxPixels = int64_t(1) << 26;
}  // namespace

// Painting methods change one block of pixels in memory and set the dirty flag; Draw copies the
// block into textures only when that flag is set, and otherwise reuses the textures it has. The
// textures are made by the first upload, so a new surface that has not been painted on has none
// and draws nothing. If the block cannot be allocated, m_bits stays null while the size is kept,
// which is why the painting methods and Draw test m_bits first.
CDibDrawSurface::CDibDrawSurface(int width, int height) { CreateDib(width, height); }

CDibDrawSurface::~CDibDrawSurface() { DeleteTiles(); }

// Frees the old block before asking for the new one, so earlier pixels are not carried over. The
// product is taken in 64 bits so that it cannot overflow before it is compared with the limit.
void CDibDrawSurface::CreateDib(int width, int height) {
  m_width = width;
  m_height = height;
  m_bits.reset();
  if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) return;
  size_t n = size_t(width) * height;
  m_bits.reset(new (std::nothrow) uint32_t[n]);
  if (m_bits) std::fill(m_bits.get(), m_bits.get() + n, 0u);
}

void CDibDrawSurface::DeleteTiles() {
  for (CTexture* t : m_tiles) delete t;
  m_tiles.clear();
}

// Does nothing while both dimensions already suffice. Otherwise the tiles must go together with
// the pixels: Upload makes tiles only when the list is empty, and an old list would not match the
// new size.
void CDibDrawSurface::Resize(int width, int height) {
  if (m_width >= width && m_height >= height) return;
  DeleteTiles();
  CreateDib(width, height);
  m_dirty = true;  // the new tiles are made and filled at the next Draw
}

bool CDibDrawSurface::GetDC(DrawSurfaceDC* dc) {
  // Set on handing out the pointer, because writes made through it cannot be noticed later.
  m_dirty = true;
  dc->bits = reinterpret_cast<uint8_t*>(m_bits.get());
  dc->pitch = m_width * 4;
  // Without pixels the call still succeeds, but the size is reported as 0 x 0, so a caller that
  // clips to it writes nothing.
  dc->width = m_bits ? m_width : 0;
  dc->height = m_bits ? m_height : 0;
  dc->bytesPerPixel = 4;
  return true;
}

void CDibDrawSurface::ReleaseDC(DrawSurfaceDC*) {}

void CDibDrawSurface::PutPixels(int x, int y, int width, int height, const uint32_t* pixels,
                                bool keyed) {
  if (!m_bits || !pixels || width <= 0 || height <= 0) return;
  m_dirty = true;
  // Clipped to the surface at every edge; source rows stay `width` apart.
  int c0 = std::max(0, -x), r0 = std::max(0, -y);
  // With x = -3 and width = 10, columns 3 to 9 are copied and source column 3 lands in surface
  // column 0. A rectangle wholly outside gives an end below the start, and the loops do not run.
  int c1 = std::min(width, m_width - x), r1 = std::min(height, m_height - y);
  for (int row = r0; row < r1; ++row) {
    const uint32_t* s = pixels + size_t(row) * width;
    uint32_t* d = m_bits.get() + size_t(y + row) * m_width + x;
    for (int c = c0; c < c1; ++c)
      if (!keyed || s[c] != kKeyColor) d[c] = s[c];
  }
}

void CDibDrawSurface::BlitFrom(int x, int y, int width, int height, CDrawSurface* source) {
  // A source of another kind gives null here and nothing is copied.
  auto* src = dynamic_cast<CDibDrawSurface*>(source);
  if (!m_bits || !src || !src->m_bits || x >= m_width || y >= m_height) return;
  // Cut to this surface and to the source, so neither is read or written outside.
  int c0 = std::max(0, -x), r0 = std::max(0, -y);
  int c1 = std::min({width, m_width - x, src->m_width});
  int r1 = std::min({height, m_height - y, src->m_height});
  m_dirty = true;
  for (int row = r0; row < r1; ++row) {
    const uint32_t* s = src->m_bits.get() + size_t(row) * src->m_width;
    uint32_t* d = m_bits.get() + size_t(y + row) * m_width + x;
    for (int c = c0; c < c1; ++c)
      if (s[c] != kKeyColor) d[c] = s[c];
  }
}

void CDibDrawSurface::DrawActFrame(int x, int y, const CSprRes* sprite, const CActFrame* frame,
                                   const uint32_t* palette) {
  if (!m_bits || !sprite || !frame || !palette) return;
  m_dirty = true;
  int centreX = 0, centreY = 0;
  bool first = true;
  for (const CActLayer& layer : frame->m_layers) {
    const SprImg* img = sprite->GetImage(layer.kind, layer.imageIndex);
    if (!img || layer.kind != CSprRes::kPalImage) continue;  // missing images are skipped
    int w = img->width, h = img->height;
    int left, top;
    // The first palette image found is centred on (x, y) and becomes the anchor for the later
    // ones. If it has layer.x = 10 and w = 20, left is x - 10 and centreX is 20; a later layer
    // with layer.x = 15 starts at x - 5, keeping its distance of 5.
    if (first) {
      left = x - w / 2;
      top = y - h / 2;
      centreX = layer.x + w / 2;
      centreY = layer.y + h / 2;
      first = false;
    } else {
      left = x + layer.x - centreX;
      top = y + layer.y - centreY;
    }
    if (w <= 0 || h <= 0 || !ZeroRunsCanCover(img->coded.size(), w, h)) continue;
    // Decode the zero-run stream in order; pixels outside the surface are skipped.
    const uint8_t* p = img->coded.data();
    size_t size = img->coded.size(), at = 0;
    int64_t total = int64_t(w) * h, pos = 0;
    ZeroRun run;
    // Index 0 skips run.count transparent pixels, while another index is one pixel. Runs may cross
    // row ends: with w = 10, a run of 5 from pos 8 leads to pos 13, which is row 1, column 3. A
    // stream that ends early leaves the remaining pixels untouched.
    while (pos < total && NextZeroRun(p, size, &at, &run)) {
      if (run.index == 0) {
        pos += run.count;
        continue;
      }
      int row = int(pos / w), col = int(pos % w);
      ++pos;
      int dx = left + (layer.mirror ? w - 1 - col : col), dy = top + row;
      if (dx < 0 || dy < 0 || dx >= m_width || dy >= m_height) continue;
      m_bits[size_t(dy) * m_width + dx] = Argb1555ToDib(palette[run.index]);
    }
  }
}

void CDibDrawSurface::DrawSprImage(int x, int y, CTexture* texture, int srcX, int srcY,
                                   int srcWidth, int srcHeight, bool mirror, int xFactor,
                                   int yFactor, uint32_t color) {
  std::vector<uint16_t> texels;
  const uint32_t alpha = color >> 24;
  if (!m_bits || xFactor <= 0 || yFactor <= 0 || alpha == 0 ||
      !ReadSprTexels(texture, srcX, srcY, srcWidth, srcHeight, mirror, &texels))
    return;
  m_dirty = true;
  // The texels arrive already mirrored, so each maps straight to its block: with xFactor = 2,
  // column 3 covers x + 6 and x + 7.
  for (int row = 0; row < srcHeight; ++row)
    for (int col = 0; col < srcWidth; ++col) {
      uint16_t t = texels[size_t(row) * srcWidth + col];
      if (!(t & 0x8000)) continue;
      const uint32_t argb = TintArgb(Argb1555ToDib(t), color);
      int bx = x + col * xFactor, by = y + row * yFactor;
      int x0 = std::max(bx, 0), x1 = std::min(bx + xFactor, m_width);
      int y0 = std::max(by, 0), y1 = std::min(by + yFactor, m_height);
      for (int dy = y0; dy < y1; ++dy) {
        uint32_t* line = m_bits.get() + size_t(dy) * m_width;
        if (alpha == 255) {
          // For a block beyond the left or right edge x1 is below x0; the max makes the range
          // empty, since std::fill must not get a reversed one.
          std::fill(line + x0, line + std::max(x0, x1), argb);
        } else {
          for (int dx = x0; dx < x1; ++dx) line[dx] = BlendArgb(argb, line[dx], alpha);
        }
      }
    }
}

// Swaps red and blue but keeps alpha, so 0xFF336699 is stored as 0xFF996633. The key colour has
// equal red and blue and passes unchanged.
void CDibDrawSurface::Fill(const SurfaceRect* rect, uint32_t color) {
  if (!m_bits) return;
  m_dirty = true;
  // GDI-style 0xAABBGGRR becomes 0xAARRGGBB.
  uint32_t argb = (color & 0xFF00FF00u) | (color & 0xFF) << 16 | (color >> 16 & 0xFF);
  SurfaceRect r = rect ? *rect : SurfaceRect{0, 0, m_width, m_height};
  int x0 = std::max(r.left, 0), x1 = std::min(r.right, m_width);
  int y0 = std::max(r.top, 0), y1 = std::min(r.bottom, m_height);
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y)
    std::fill(m_bits.get() + size_t(y) * m_width + x0, m_bits.get() + size_t(y) * m_width + x1,
              argb);
}

void CDibDrawSurface::Upload() {
  // A 600 x 300 surface gets six tiles, with widths 256, 256 and 88 in bands of 256 and 44 rows.
  // The update loop below must visit them in this same order for k to match.
  if (m_tiles.empty())
    for (int ty = 0; ty < m_height; ty += kTileSize)
      for (int tx = 0; tx < m_width; tx += kTileSize)
        m_tiles.push_back(CreateTexture(std::min(kTileSize, m_width - tx),
                                        std::min(kTileSize, m_height - ty), TF_ARGB1555, nullptr));
  size_t n = size_t(m_width) * m_height;
  // Makes the stored pixels themselves opaque, so pixels still 0 from CreateDib become opaque
  // black.
  for (size_t i = 0; i < n; ++i) m_bits[i] |= 0xFF000000u;
  size_t k = 0;
  for (int ty = 0; ty < m_height; ty += kTileSize)
    for (int tx = 0; tx < m_width; tx += kTileSize, ++k)
      m_tiles[k]->UpdateRect(0, 0, std::min(kTileSize, m_width - tx),
                             std::min(kTileSize, m_height - ty),
                             m_bits.get() + size_t(ty) * m_width + tx, false, m_width);
  m_dirty = false;
}

void CDibDrawSurface::Draw(int x, int y, int width, int height, uint32_t color) {
  if (!m_bits) return;
  if (m_dirty) Upload();
  // The tiles are taken in list order, stepping over the given size.
  size_t k = 0;
  // Tiles keep their places only if width spans as many 256-pixel columns as the surface, because
  // k simply counts on from one band to the next. The test on k stops a larger size from running
  // past the list.
  for (int oy = 0; oy < height; oy += kTileSize)
    for (int ox = 0; ox < width && k < m_tiles.size(); ox += kTileSize)
      m_tiles[k++]->Draw(x + ox, y + oy, std::min(kTileSize, width - ox),
                         std::min(kTileSize, height - oy), color);
}
