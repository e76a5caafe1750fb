// The bitmap readers: BMP, the private variant, TGA and JPEG.
#include "engine/formats/bitmap_res.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "platform/image.h"

namespace {

// Turns BMP, private BMP, TGA and JPEG data into one array of 32-bit pixels, top row first, with
// alpha in the high byte, then red, green and blue. Load reads the file and passes its bytes to
// LoadFromMemory, which picks a reader by the name's extension. Each reader starts from an emptied
// bitmap, checks the declared sizes against the bytes given, and calls Allocate before it writes
// pixels. A reader that fails leaves the bitmap empty.
uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// The three static prototypes, one per extension.
CBitmapRes s_bmpPrototype("bmp");
CBitmapRes s_tgaPrototype("tga");
CBitmapRes s_jpgPrototype("jpg");

}  // namespace

CBitmapRes::CBitmapRes() = default;

CBitmapRes::CBitmapRes(const char* extension) {
  GetResourceManager()->RegisterType(extension, "texture\\", this);
}

CBitmapRes::~CBitmapRes() = default;

bool CBitmapRes::Load(const char* path) {
  if (!path || !*path) return false;
  File f;
  if (!f.Open(path, File::kModeRead)) return false;
  bool ok = LoadFromMemory(path, f.GetBuf(), f.GetSize());
  f.Close();
  return ok;
}

bool CBitmapRes::LoadFromMemory(const char* name, const uint8_t* bytes, uint32_t size) {
  if (!name) return false;
  const char* dot = strrchr(name, '.');
  if (!dot) return false;
  const char* ext = dot + 1;
  // Null bytes are passed on with size 0, so the reader's size check stops before the pointer is
  // used. The extension is matched in any letter case.
  if (!strcasecmp(ext, "bmp")) return LoadBmp(bytes, bytes ? size : 0);
  if (!strcasecmp(ext, "tga")) return LoadTga(bytes, bytes ? size : 0);
  if (!strcasecmp(ext, "jpg")) return LoadJpg(bytes, bytes ? size : 0);
  ShowErrorMsg("Unsupport fileformat!");
  return false;
}

void CBitmapRes::Reset() {
  m_pixels.clear();
  // clear alone keeps the memory; this asks for it to be given back.
  m_pixels.shrink_to_fit();
  m_width = m_height = 0;
}

bool CBitmapRes::Allocate(int64_t width, int64_t height) {
  // Each side is tested before the product, which keeps the multiplication within 64 bits. On
  // failure the members are unchanged, so callers empty the bitmap themselves.
  if (width <= 0 || height <= 0 || width > plat::image::kMaxPixels ||
      height > plat::image::kMaxPixels || width * height > plat::image::kMaxPixels)
    return false;
  m_width = int32_t(width);
  m_height = int32_t(height);
  m_pixels.assign(size_t(width * height), 0);
  return true;
}

void CBitmapRes::Create(int width, int height) {
  m_hasAlpha = 0;
  if (!Allocate(width, height)) {
    Reset();
    return;
  }
  std::fill(m_pixels.begin(), m_pixels.end(), 0xFFFFFFFFu);
}

uint32_t CBitmapRes::GetPixel(int column, int row) const {
  // Outside the bitmap the answer is red with zero alpha, which differs from the opaque red a
  // loaded pixel can have.
  if (column < 0 || row < 0 || column >= m_width || row >= m_height || m_pixels.empty())
    return 0xFF0000;
  return m_pixels[size_t(row) * m_width + column];
}

bool CBitmapRes::ToGrey(int low, int high) {
  if (m_pixels.empty()) return false;
  for (uint32_t& p : m_pixels) {
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // Pure magenta is left as it is; the other pixels become grey.
    if (r == 255 && g == 0 && b == 255) continue;
    int grey = int(r + g + b) / 3;
    if (grey < low) grey = low;
    // Values above high jump to white instead of stopping at high. With low 50 and high 200, an
    // average of 30 gives 50 and one of 210 gives 255. Alpha is kept.
    if (grey > high) grey = 255;
    uint32_t v = uint32_t(grey) & 0xFF;
    p = (p & 0xFF000000u) | v << 16 | v << 8 | v;
  }
  return true;
}

bool CBitmapRes::LoadBmp(const uint8_t* p, uint32_t size) {
  Reset();
  // A private file is known by its first 12 bytes, not by its extension, so both kinds of file
  // arrive here as "bmp".
  if (size >= 12 && std::memcmp(p, kPrivateSignature, 12) == 0) return LoadPrivateBmp(p, size);
  if (size < 2 || ReadU16(p) != 0x4D42) return false;
  if (size < 54) return false;
  uint32_t offset = ReadU32(p + 10);
  int32_t width = int32_t(ReadU32(p + 18)), height = int32_t(ReadU32(p + 22));
  uint16_t bits = ReadU16(p + 28);
  uint32_t colorsUsed = ReadU32(p + 46);
  if (bits != 8 && bits != 24) {
    ShowErrorMsg("Only 16M or 8bit color format supported");
    return false;
  }
  // A negative height means the rows are stored top first. INT32_MIN is refused along with the
  // empty sizes.
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  bool topDown = height < 0;
  int64_t h = topDown ? -int64_t(height) : height;
  if (width > plat::image::kMaxPixels || h > plat::image::kMaxPixels) return false;
  int64_t rowBytes = int64_t(width) * (bits / 8);
  // Rows are padded to a multiple of 4: a 24-bit row 3 pixels wide has 9 bytes and a stride of 12.
  // With two rows the check below asks for 12 + 9 = 21 bytes.
  int64_t stride = (rowBytes + 3) & ~int64_t(3);
  // The last row may come without its padding.
  if (offset > size || (h - 1) * stride + rowBytes > int64_t(size) - offset) return false;
  // Entries past the colours used are black: an index beyond them draws black, as a zeroed
  // palette gives it.
  uint32_t palette[256];
  std::fill(palette, palette + 256, Opaque(0, 0, 0));
  uint32_t count = 0;
  if (bits == 8) {
    // Zero colours used means the full 256. The entries are read from byte 54, four bytes each in
    // the order blue, green, red, with the fourth ignored.
    count = colorsUsed ? colorsUsed : 256;
    if (count > 256 || 54 + uint64_t(count) * 4 > size) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = p + 54 + i * 4;
      palette[i] = Opaque(e[2], e[1], e[0]);
    }
  }
  if (!Allocate(width, h)) return false;
  for (int64_t row = 0; row < h; ++row) {
    const uint8_t* src = p + offset + row * stride;
    // Rows stored bottom first are turned over here: with h 10, stored row 0 lands in row 9.
    uint32_t* dst = m_pixels.data() + size_t((topDown ? row : h - 1 - row) * width);
    if (bits == 8) {
      for (int32_t x = 0; x < width; ++x) dst[x] = palette[src[x]];
    } else {
      for (int32_t x = 0; x < width; ++x)
        dst[x] = Opaque(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
    }
  }
  m_hasAlpha = 0;
  return true;
}

bool CBitmapRes::LoadPrivateBmp(const uint8_t* p, uint32_t size) {
  if (size < 22) return false;
  uint8_t type = p[12], k = p[13];
  if (type != 8 && type != 24) {
    ShowErrorMsg("Only 16M or 8bit color format supported");
    return false;
  }
  // Both sizes are stored XORed with a constant. They are read unsigned into 64 bits, so a wrong
  // value shows up as too large rather than negative.
  int64_t height = ReadU32(p + 14) ^ 0x9E3779B9u, width = ReadU32(p + 18) ^ 0x7F4A7C15u;
  if (width <= 0 || height <= 0 || width > plat::image::kMaxPixels ||
      height > plat::image::kMaxPixels || width * height > plat::image::kMaxPixels)
    return false;
  int64_t n = width * height;
  auto pix = [&](const uint8_t* plane, int64_t i) {
    // The key changes with the position and wraps at 256: with k 10, pixel 20 uses 270, which is
    // 14. The position restarts at 0 for each plane.
    return uint8_t(plane[i] ^ uint8_t(k + 13 * i));
  };
  if (type == 8) {
    if (size < 24) return false;
    uint32_t count = ReadU16(p + 22) ^ uint32_t(k * 0x0101);
    if (count < 1 || count > 256) return false;
    // The data is a palette of three planes of count bytes each, red, green, then blue, followed
    // by one index byte per pixel.
    if (24 + 3 * int64_t(count) + n > int64_t(size)) return false;
    const uint8_t* planes = p + 24;
    uint32_t palette[256];
    for (uint32_t i = 0; i < count; ++i)
      palette[i] =
          Opaque(planes[i] ^ k, planes[count + i] ^ (k ^ 0x55), planes[2 * count + i] ^ (k ^ 0xAA));
    const uint8_t* idx = planes + 3 * count;
    if (!Allocate(width, height)) return false;
    for (int64_t i = 0; i < n; ++i) {
      uint8_t v = pix(idx, i);
      // Unlike in a plain BMP, an index past the palette fails the load, and the pixels written so
      // far are dropped.
      if (v >= count) {
        Reset();
        return false;
      }
      m_pixels[size_t(i)] = palette[v];
    }
  } else {
    // A 24-bit picture holds three whole planes of n bytes, blue first, then green and red. Its
    // rows are already top first, so pixel i goes straight to place i.
    if (22 + 3 * n > int64_t(size)) return false;
    const uint8_t* b = p + 22;
    if (!Allocate(width, height)) return false;
    for (int64_t i = 0; i < n; ++i)
      m_pixels[size_t(i)] = Opaque(pix(b + 2 * n, i), pix(b + n, i), pix(b, i));
  }
  m_hasAlpha = 0;
  return true;
}

bool CBitmapRes::LoadTga(const uint8_t* p, uint32_t size) {
  Reset();
  // Only uncompressed (2) and run-length (10) true-colour pictures without a colour map are read.
  if (size < 18 || p[1] != 0 || (p[2] != 2 && p[2] != 10)) return false;
  // The first header byte is the length of an identification field, which lies between the header
  // and the pixels.
  uint32_t at = 18u + p[0];
  int64_t width = ReadU16(p + 12), height = ReadU16(p + 14);
  int bpp = p[16] == 32 ? 4 : 3;
  if (at > size || width <= 0 || height <= 0) return false;
  int64_t total = width * height;
  // The data must be able to hold the pixels: all of them, or one packet per 128 of them.
  int64_t needed = p[2] == 2 ? total * bpp : (total + 127) / 128 * (1 + bpp);
  // This comes before Allocate so that a tiny file cannot claim a huge picture. For 300 run-length
  // pixels of 3 bytes, at least 3 packets of 4 bytes, 12 in all, must be there.
  if (needed > int64_t(size) - at || !Allocate(width, height)) return false;
  auto read = [&](const uint8_t* s) {
    uint32_t a = bpp == 4 ? s[3] : 0xFF;
    return a << 24 | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
  };
  // Pixel i in stored order lands in the row counted from the bottom.
  auto put = [&](int64_t i, uint32_t v) {
    int64_t row = height - 1 - i / width, col = i % width;
    m_pixels[size_t(row * width + col)] = v;
  };
  if (p[2] == 2) {
    if (total * bpp > int64_t(size) - at) {
      Reset();
      return false;
    }
    for (int64_t i = 0; i < total; ++i) put(i, read(p + at + i * bpp));
  } else {
    int64_t i = 0;
    while (i < total) {
      if (at >= size) {
        Reset();
        return false;
      }
      uint8_t h = p[at++];
      // The low seven bits hold the count less one, so a packet covers 1 to 128 pixels. A last
      // packet that runs past the picture is cut, which keeps put inside the array.
      int64_t count = (h & 0x7F) + 1;
      if (count > total - i) count = total - i;
      // The high bit marks a run: one pixel value follows and is repeated. Without it, count
      // separate pixels follow.
      if (h & 0x80) {
        if (int64_t(size) - at < bpp) {
          Reset();
          return false;
        }
        uint32_t v = read(p + at);
        at += uint32_t(bpp);
        for (int64_t k = 0; k < count; ++k) put(i++, v);
      } else {
        if (count * bpp > int64_t(size) - at) {
          Reset();
          return false;
        }
        for (int64_t k = 0; k < count; ++k, at += uint32_t(bpp)) put(i++, read(p + at));
      }
    }
  }
  m_hasAlpha = 1;
  return true;
}

bool CBitmapRes::LoadJpg(const uint8_t* p, uint32_t size) {
  Reset();
  int w = 0, h = 0;
  std::vector<uint8_t> bgr;
  if (!plat::image::DecodeJpegBgr(p, size, &w, &h, &bgr)) return false;
  if (!Allocate(w, h)) return false;
  for (size_t i = 0; i < m_pixels.size(); ++i) {
    uint32_t b = bgr[i * 3], g = bgr[i * 3 + 1], r = bgr[i * 3 + 2];
    // JPEG compression shifts colours slightly, so near-magenta counts as the key colour too and
    // becomes a dark grey with zero alpha. Red 254, green 3, blue 255 is caught; green 4 is not.
    m_pixels[i] = (r >= 254 && g <= 3 && b >= 254) ? 0x000A0A0Au : Opaque(r, g, b);
  }
  m_hasAlpha = 0;
  return true;
}
