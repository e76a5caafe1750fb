// CTexture: creation in the device's texture formats, uploads with their conversions, drawing
// as overlay quads, the sprite upload and mip refresh; the free texture functions.
#include "engine/texture.h"

#include <algorithm>

#include "core/error_msg.h"
#include "engine/3d_device.h"
#include "engine/formats/zero_runs.h"
#include "engine/renderer.h"
#include "platform/clock.h"

using namespace plat::gpu;

// Makes textures on the device, fills them from ARGB images or palette sprites, and queues them as
// screen quads. CreateSurface picks a device format and a mip chain. UpdateRect then shrinks and
// converts the pixels, and RefreshMipLevels carries the result to the smaller levels. Draw and
// DrawPart only add a face to the renderer, which is why a texture must be forgotten there before
// its surface changes or goes away. The device formats are remembered between textures until
// ResetFormatTable is called.
int g_textureDivisor = 1;
// The fourth argument selects the constructor that adopts a surface, so no device is needed while
// globals are being initialised.
CTexture g_blankTexture(1, 1, TF_ARGB1555, nullptr);

namespace {
// The device's pixel format for each TF_ value (index = the value), found on first use.
PixelFormat s_formats[5];
// Indexed directly by the TF_ value. CreateSurface refuses other values before it reaches the
// table.
bool s_formatKnown[5];

// A format is recognised by its alpha flag, its depth and one mask. The red mask 0xF800 tells 565
// from a 16-bit format with five green bits, whose red mask is 0x7C00.
bool MatchesRow(int format, const PixelFormat& f) {
  bool alpha = (f.flags & kPfAlphaPixels) != 0;
  switch (format) {
    case TF_ARGB1555:
      return alpha && f.bits == 16 && f.a == 0x8000;
    case TF_ARGB4444:
      return alpha && f.bits == 16 && f.a == 0xF000;
    case TF_RGB565:
      return !alpha && f.bits == 16 && f.r == 0xF800;
    case TF_ARGB8888:
      return alpha && f.bits == 32 && f.a == 0xFF000000u;
  }
  return false;
}

// "ZEK" and, in code page 949, "cannot run on this video system".
const char kNoVideoSystem[] =
    "ZEK \xb8\xa6 \xb1\xb8\xb5\xbf\xc7\xd2 \xbc\xf6 \xbe\xf8\xb4\xc2 "
    "\xba\xf1\xb5\xf0\xbf\xc0\xbd\xc3\xbd\xba\xc5\xdb\xc0\xd4\xb4\xcf\xb4\xd9";
}  // namespace

void CTexture::ResetFormatTable() {
  for (bool& k : s_formatKnown) k = false;
}

CTexture::CTexture(int width, int height, int format) {
  CreateSurface(width, height, format);
  // The image size is halved until it fits the adjusted texture size: a width of 300 on a 256-wide
  // texture gives a used width of 150.
  int w = width, h = height;
  while (w > m_width) w /= 2;
  while (h > m_height) h /= 2;
  m_usedWidth = w;
  m_usedHeight = h;
}

CTexture::CTexture(int width, int height, int format, Surface* surface) {
  m_width = width;
  m_height = height;
  m_format = format;
  m_surface = surface;
}

// The renderer must drop its pointer to this object. The surface itself is released afterwards by
// the base destructor.
CTexture::~CTexture() {
  if (g_renderer) g_renderer->ForgetTexture(this);
}

bool CTexture::CreateSurface(int width, int height, int format) {
  m_width = width;
  m_height = height;
  m_format = format;
  // The device may change the size, so from here on m_width and m_height can differ from the
  // arguments.
  g_3dDevice.AdjustTextureSize(&m_width, &m_height);
  // The renderer skips binding the texture it bound last: it must bind the new surface.
  if (g_renderer) g_renderer->ForgetTexture(this);
  ReleaseSurface();
  if (format != TF_ARGB1555 && format != TF_ARGB4444 && format != TF_RGB565 &&
      format != TF_ARGB8888) {
    ShowErrorMsg("Create Texture::Unsupported pixelformat");
    return false;
  }
  DeviceCore* d = g_3dDevice.GetDevice();
  if (!d) return false;
  if (!s_formatKnown[format]) {
    // Returning true moves on to the next format, and returning false stops at the first match.
    d->EnumTextureFormats([&](const PixelFormat& f) {
      if (!MatchesRow(format, f)) return true;
      s_formats[format] = f;
      s_formatKnown[format] = true;
      return false;
    });
    if (!s_formatKnown[format]) {
      ShowErrorMsg(kNoVideoSystem);
      return false;
    }
  }
  const PixelFormat& pf = s_formats[format];
  SurfaceDesc desc;
  desc.width = m_width;
  desc.height = m_height;
  desc.caps = kCapsTexture | g_mipmapSurfaceCaps;
  desc.format = pf;
  if (format == TF_RGB565) {
    desc.hasSrcKey = true;
    // 565 has no alpha bit, so transparency goes through a source key. With masks 0xF800 and
    // 0x001F it is 0xF81F, the value ConvertPixel leaves out.
    desc.srcKey = pf.r | pf.b;
  }
  int levels = 1;
  if (m_width > 2) {
    levels = 0;
    // Counts the halvings of the shorter side down to 1: 256x64 gives 6 levels, the smallest being
    // 8x2. A side of 1 gives 0, which is raised to 1 below.
    for (int side = std::min(m_width, m_height); side > 1; side /= 2) ++levels;
  }
  desc.mipCount = std::max(1, levels);
  if (!(g_mipmapSurfaceFlags & DDSD_MIPMAPCOUNT)) desc.mipCount = 1;
  return d->CreateSurface(desc, &m_surface) >= 0;
}

bool CTexture::ConvertPixel(int format, uint32_t p, bool colorKey, uint32_t* out) {
  uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  switch (format) {
    case TF_ARGB1555: {
      uint32_t v = (a >= 128 ? 0x8000u : 0u) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
      // Opaque magenta becomes fully transparent, with or without the key. The key also clears
      // near-black, since channels below 8 shift to 0: 0xFF070707 gives 0x8000 and then 0.
      if (v == 0xFC1F || (colorKey && (v & 0x7FFF) == 0)) v = 0;
      *out = v;
      return true;
    }
    case TF_ARGB4444: {
      uint32_t c = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
      // Alpha is not part of c, so magenta is cleared whatever its alpha. Other colours keep four
      // bits of it: 0x80FF0000 gives 0x8F00.
      if (c == 0xF0F || (colorKey && c == 0))
        *out = 0;
      else
        *out = ((a >> 4) << 12) | c;
      return true;
    }
    case TF_RGB565: {
      uint32_t v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
      *out = v;
      // False tells the caller to skip the write, although *out has been set.
      return !(colorKey && v == 0xF81F);
    }
    default:
      *out = p;
      return true;
  }
}

void CTexture::UpdateRect(int x, int y, int width, int height, const uint32_t* pixels,
                          bool colorKey, int pitch) {
  int w = width, h = height;
  while (w > m_width && w > 0) w /= 2;
  while (h > m_height && h > 0) h /= 2;
  // Recorded before the surface test, so the used size and key flag change even when nothing can
  // be uploaded.
  m_usedWidth = w;
  m_usedHeight = h;
  m_colorKey = colorKey;
  if (!m_surface || !pixels || width <= 0 || height <= 0 || x < 0 || y < 0) return;
  int W = m_surface->Width(), H = m_surface->Height();
  int m = 1, t = 1;
  // Finds the smallest whole step that makes the image fit: 512 columns into 128 need m = 4. Each
  // written pixel is one source pixel in four, with no averaging.
  if (width > W)
    for (m = 2; width / m > W; ++m) {
    }
  if (height > H)
    for (t = 2; height / t > H; ++t) {
    }
  int columns = width / m, rows = height / t;
  if (pitch == 0) pitch = width;
  // Keep the written block inside the surface.
  columns = std::min(columns, W - x / m);
  rows = std::min(rows, H - y / t);
  if (columns <= 0 || rows <= 0) return;
  // The position is given in image pixels and shrinks by the same steps: x = 64 with m = 4 lands
  // at column 16.
  Rect r{x / m, y / t, x / m + columns, y / t + rows};
  LockedRect lr;
  if (m_surface->Lock(&r, kLockWait | kLockWriteOnly, &lr) < 0) return;
  int bytes = m_surface->BytesPerPixel();
  for (int row = 0; row < rows; ++row) {
    const uint32_t* src = pixels + size_t(row) * t * pitch;
    uint8_t* dst = lr.bits + size_t(row) * lr.pitch;
    for (int c = 0; c < columns; ++c) {
      uint32_t v;
      // When the conversion returns false, the pixel already in the texture stays.
      if (ConvertPixel(m_format, src[size_t(c) * m], colorKey, &v))
        WritePixelValue(dst + size_t(c) * bytes, bytes, v);
    }
  }
  m_surface->Unlock();
  // The smaller levels are blitted from this surface, so this has to come after Unlock.
  RefreshMipLevels(Rect{0, 0, W, H});
}

void CTexture::RefreshMipLevels(const SurfaceRect& rect) {
  if (!m_surface) return;
  Rect lower = rect;
  // Every level is scaled straight from level 0, while the destination is halved each time: (8, 8,
  // 24, 24) goes to (4, 4, 12, 12), then (2, 2, 6, 6). The loop ends at the first missing level.
  for (int level = 1;; ++level) {
    Surface* mip = m_surface->MipLevel(level);
    if (!mip) break;
    lower = Rect{lower.left >> 1, lower.top >> 1, lower.right >> 1, lower.bottom >> 1};
    if (lower.Width() <= 0 || lower.Height() <= 0) continue;
    // An asynchronous blit is tried first. If it is refused, the same blit is repeated with
    // waiting.
    if (mip->Blt(&lower, m_surface, &rect, kBltAsync) < 0)
      mip->Blt(&lower, m_surface, &rect, kBltWait);
  }
}

void CTexture::Fill(const SurfaceRect* rect, uint32_t color) {
  if (!m_surface) return;
  // Converted through the texture's own format, full value.
  m_surface->Blt(rect, nullptr, nullptr, kBltColorFill | kBltWait,
                 PackArgb(m_surface->Format(), color));
}

namespace {
void QueueQuad(CTexture* t, int x, int y, int width, int height, uint32_t color, float u1,
               float v1) {
  if (!g_renderer) return;
  CRenderFace* f = g_renderer->NewQuadFace(t);
  float sw = float(t->m_width), sh = float(t->m_height);
  float u0 = g_texelOffsetU / sw, v0 = g_texelOffsetV / sh;
  // Bit 0 of k selects the right edge and bit 1 the bottom, giving the order top left, top right,
  // bottom left, bottom right.
  for (int k = 0; k < 4; ++k) {
    TLVertex& v = f->m_inlineVerts[k];
    v.x = float(x + ((k & 1) ? width : 0));
    v.y = float(y + ((k & 2) ? height : 0));
    v.z = 0.00001f;
    v.rhw = 0.99999f;
    v.diffuse = color;
    v.specular = 0xFFFFFFFFu;
    v.u = (k & 1) ? u1 : u0;
    v.v = (k & 2) ? v1 : v0;
  }
  g_renderer->AddFace(f, RF_TRANSPARENT | RF_OVERLAY);
}
}  // namespace

// Maps one texel to one screen pixel: 64 pixels of a 256-wide texture end at u = 0.25 plus the
// texel offset. DrawPart instead stretches the used area over the rectangle.
void CTexture::Draw(int x, int y, int width, int height, uint32_t color) {
  QueueQuad(this, x, y, width, height, color, (g_texelOffsetU + width) / float(m_width),
            (g_texelOffsetV + height) / float(m_height));
}

void CTexture::DrawPart(int x, int y, int width, int height) {
  QueueQuad(this, x, y, width, height, 0xFFFFFFFFu, (g_texelOffsetU + m_usedWidth) / float(m_width),
            (g_texelOffsetV + m_usedHeight) / float(m_height));
}

void CTexture::AddRef() {
  m_refCount.fetch_add(1);
  m_lastUse = plat::TimeMs();
}

// Reaching 0 deletes nothing. The texture cache removes unused textures, and their idle time runs
// from the last use, not from this call.
void CTexture::Release() { m_refCount.fetch_sub(1); }

void CTexture::UploadSprite(int x, int y, int cellWidth, int cellHeight, const SpriteImage& image,
                            const uint32_t* palette) {
  // Palette values are written as raw 16-bit pixels, so they must already be in this texture's
  // format.
  if (!m_surface || !palette || m_surface->BytesPerPixel() != 2) return;
  LockedRect lr;
  if (m_surface->Lock(nullptr, kLockWait, &lr) < 0) return;
  // Clipped to the texture, the cell and the image; the run-length stream is bounded by its size.
  int cw = std::min(cellWidth, m_surface->Width() - x);
  int ch = std::min(cellHeight, m_surface->Height() - y);
  if (x >= 0 && y >= 0 && cw > 0 && ch > 0) {
    for (int row = 0; row < ch; ++row) {
      uint8_t* d = lr.bits + size_t(y + row) * lr.pitch + size_t(x) * 2;
      // Clearing the cell first lets the loop below pass over transparent pixels and leaves no
      // trace of an earlier sprite.
      std::fill(d, d + size_t(cw) * 2, uint8_t(0));
    }
    int w = std::max(0, image.width), h = std::max(0, image.height);
    // A stream too short for its image is left out: the cell stays clear.
    int64_t total = ZeroRunsCanCover(image.size, w, h) ? int64_t(w) * h : 0, at = 0;
    size_t p = 0;
    ZeroRun run;
    // `at` counts pixels row by row through the image: with w = 10, position 23 is row 2, column
    // 3. An empty image has a total of 0, so the division by w is never reached.
    while (at < total && NextZeroRun(image.data, image.size, &p, &run)) {
      if (run.index) {
        int col = int(at % w), row = int(at / w);
        // Pixels outside the cell are not written but still advance `at`, which keeps the later
        // ones in place.
        if (col < cw && row < ch) {
          uint8_t* d = lr.bits + size_t(y + row) * lr.pitch + size_t(x + col) * 2;
          WritePixelValue(d, 2, palette[run.index] & 0xFFFF);
        }
      }
      at += run.count;  // transparent pixels: already 0
    }
  }
  m_surface->Unlock();
  RefreshMipLevels(Rect{x, y, x + cellWidth, y + cellHeight});
}

// The two rectangles may differ in size, and the blit then scales. On failure the mip levels are
// left alone.
bool CTexture::CopyFrom(CTexture* source, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                        int dh) {
  if (!m_surface || !source || !source->m_surface) return false;
  Rect s{sx, sy, sx + sw, sy + sh}, d{dx, dy, dx + dw, dy + dh};
  if (m_surface->Blt(&d, source->m_surface, &s, kBltWait) < 0) return false;
  RefreshMipLevels(Rect{0, 0, m_surface->Width(), m_surface->Height()});
  return true;
}

CTexture* CreateTexture(int width, int height, int format, Surface* surface) {
  // The result is not null even when the surface could not be made, so callers check m_surface.
  if (!surface) return new CTexture(width, height, format);
  return new CTexture(width, height, format, surface);
}

CTexture* CreateTextureFromPixels(int width, int height, const uint32_t* pixels, int format,
                                  bool colorKey) {
  CTexture* t = CreateTexture(width / g_textureDivisor, height / g_textureDivisor, format, nullptr);
  // The full-size image goes to a texture made smaller by the divisor, and UpdateRect does the
  // shrinking.
  if (t) t->UpdateRect(0, 0, width, height, pixels, colorKey, 0);
  return t;
}

void ReloadTexture(CTexture* texture, int width, int height, const uint32_t* pixels) {
  if (!texture) return;
  // The object is kept and only its surface is remade, so pointers to the texture stay valid.
  texture->CreateSurface(width / g_textureDivisor, height / g_textureDivisor, texture->m_format);
  texture->UpdateRect(0, 0, width, height, pixels, false, 0);
}
