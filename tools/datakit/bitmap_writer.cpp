// The image file writers of the data kit.
#include "datakit/bitmap_writer.h"

#include "engine/formats/bitmap_res.h"
#include "platform/image.h"

namespace datakit {
namespace {

// Builds image files in memory from pixels whose low byte is blue, followed by green, red and
// alpha. Each writer except Jpeg puts out a header and then the pixel data, with the little-endian
// Put16 and Put32 underneath; Jpeg packs the pixels to three bytes and leaves the coding to the
// platform encoder. Pixels and indices must hold at least width * height values, as only Jpeg
// checks the length.
void Put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}

std::vector<uint8_t> BmpHeaders(int width, int height, int bits, uint32_t paletteEntries,
                                uint32_t colorsUsed, uint32_t imageBytes) {
  std::vector<uint8_t> o;
  // The pixels start after 14 + 40 header bytes and the palette: at 54 with none, at 54 + 256 * 4
  // = 1078 with a full one.
  uint32_t offset = 54 + paletteEntries * 4;
  Put16(o, 0x4D42);
  Put32(o, offset + imageBytes);
  Put32(o, 0);
  Put32(o, offset);
  Put32(o, 40);
  Put32(o, uint32_t(width));
  Put32(o, uint32_t(height));
  Put16(o, 1);
  Put16(o, uint32_t(bits));
  Put32(o, 0);
  Put32(o, imageBytes);
  Put32(o, 2835);
  Put32(o, 2835);
  Put32(o, colorsUsed);
  Put32(o, 0);
  return o;
}

}  // namespace

std::vector<uint8_t> BitmapWriter::Bmp24(int width, int height, const std::vector<uint32_t>& px,
                                         bool topDown) {
  // Rows are filled up to a multiple of four bytes: width 3 gives 9 bytes and a stride of 12.
  int stride = (width * 3 + 3) & ~3;
  auto o = BmpHeaders(width, topDown ? -height : height, 24, 0, 0, uint32_t(stride * height));
  for (int r = 0; r < height; ++r) {
    int row = topDown ? r : height - 1 - r;
    for (int x = 0; x < width; ++x) {
      uint32_t p = px[size_t(row) * width + x];
      o.push_back(uint8_t(p));
      o.push_back(uint8_t(p >> 8));
      o.push_back(uint8_t(p >> 16));
    }
    for (int k = width * 3; k < stride; ++k) o.push_back(0);
  }
  return o;
}

std::vector<uint8_t> BitmapWriter::Bmp8(int width, int height, const std::vector<uint8_t>& idx,
                                        const std::vector<uint32_t>& palette, uint32_t colorsUsed) {
  int stride = (width + 3) & ~3;
  uint32_t entries = colorsUsed ? colorsUsed : 256;
  auto o = BmpHeaders(width, height, 8, entries, colorsUsed, uint32_t(stride * height));
  for (uint32_t i = 0; i < entries; ++i) {
    // A palette shorter than the stored count is filled up with black and a longer one is cut, so
    // the pixels start where the header says.
    uint32_t c = i < palette.size() ? palette[i] : 0;
    o.push_back(uint8_t(c));
    o.push_back(uint8_t(c >> 8));
    o.push_back(uint8_t(c >> 16));
    o.push_back(0);
  }
  for (int r = height - 1; r >= 0; --r) {
    for (int x = 0; x < width; ++x) o.push_back(idx[size_t(r) * width + x]);
    for (int k = width; k < stride; ++k) o.push_back(0);
  }
  return o;
}

std::vector<uint8_t> BitmapWriter::Tga(int width, int height, const std::vector<uint32_t>& px,
                                       int depth, bool rle, const std::vector<uint8_t>& id) {
  std::vector<uint8_t> o = {
      uint8_t(id.size()), 0, uint8_t(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(o, uint32_t(width));
  Put16(o, uint32_t(height));
  o.push_back(uint8_t(depth));
  // The alpha depth; the origin bits stay clear, which means bottom row first, as the loop below
  // writes.
  o.push_back(depth == 32 ? 8 : 0);
  o.insert(o.end(), id.begin(), id.end());
  auto pixel = [&](uint32_t p) {
    o.push_back(uint8_t(p));
    o.push_back(uint8_t(p >> 8));
    o.push_back(uint8_t(p >> 16));
    if (depth == 32) o.push_back(uint8_t(p >> 24));
  };
  for (int r = height - 1; r >= 0; --r) {
    const uint32_t* row = px.data() + size_t(r) * width;
    if (!rle) {
      for (int x = 0; x < width; ++x) pixel(row[x]);
      continue;
    }
    for (int x = 0; x < width;) {
      int run = 1;
      while (x + run < width && run < 128 && row[x + run] == row[x]) ++run;
      // A packet's first byte is its count less one, with the top bit set for a run. A raw packet
      // stops where an equal pair begins: A A A B C C becomes 0x82 A, 0x00 B, 0x81 C.
      if (run > 1) {
        o.push_back(uint8_t(0x80 | (run - 1)));
        pixel(row[x]);
        x += run;
      } else {
        int raw = 1;
        while (x + raw < width && raw < 128 &&
               !(x + raw + 1 < width && row[x + raw] == row[x + raw + 1]))
          ++raw;
        o.push_back(uint8_t(raw - 1));
        for (int k = 0; k < raw; ++k) pixel(row[x + k]);
        x += raw;
      }
    }
  }
  return o;
}

std::vector<uint8_t> BitmapWriter::Jpeg(int width, int height, const std::vector<uint32_t>& px,
                                        int quality) {
  std::vector<uint8_t> bgr(size_t(width) * height * 3);
  for (size_t i = 0; i < px.size() && i * 3 < bgr.size(); ++i) {
    bgr[i * 3] = uint8_t(px[i]);
    bgr[i * 3 + 1] = uint8_t(px[i] >> 8);
    bgr[i * 3 + 2] = uint8_t(px[i] >> 16);
  }
  std::vector<uint8_t> out;
  plat::image::EncodeJpegBgr(bgr.data(), width, height, 0, quality, &out);
  return out;
}

namespace {
// Makes 22 bytes: signature, type, key, then height before width, each under its own mask.
std::vector<uint8_t> PrivateHeader(uint8_t type, uint8_t key, int width, int height) {
  std::vector<uint8_t> o(CBitmapRes::kPrivateSignature, CBitmapRes::kPrivateSignature + 12);
  o.push_back(type);
  o.push_back(key);
  Put32(o, uint32_t(height) ^ 0x9E3779B9u);
  Put32(o, uint32_t(width) ^ 0x7F4A7C15u);
  return o;
}
}  // namespace

std::vector<uint8_t> BitmapWriter::Private24(int width, int height, const std::vector<uint32_t>& px,
                                             uint8_t key) {
  auto o = PrivateHeader(24, key, width, height);
  size_t n = size_t(width) * height;
  // Stores whole planes of blue, green and red without row padding. The mask restarts with i in
  // each plane: for key 0x3C it runs 0x3C, 0x49, 0x56 and wraps at 256.
  for (int shift : {0, 8, 16})
    for (size_t i = 0; i < n; ++i) o.push_back(uint8_t(px[i] >> shift) ^ uint8_t(key + 13 * i));
  return o;
}

std::vector<uint8_t> BitmapWriter::Private8(int width, int height, const std::vector<uint8_t>& idx,
                                            const std::vector<uint32_t>& palette, uint8_t key) {
  auto o = PrivateHeader(8, key, width, height);
  uint32_t n = uint32_t(palette.size());
  // The key masks both bytes: 256 entries under key 0x3C are stored as 0x0100 ^ 0x3C3C = 0x3D3C.
  Put16(o, n ^ uint32_t(key * 0x0101));
  // The palette planes go red first, unlike Private24, and each has one fixed mask: 0x3C, 0x69 and
  // 0x96 for key 0x3C.
  for (uint32_t c : palette) o.push_back(uint8_t(c >> 16) ^ key);
  for (uint32_t c : palette) o.push_back(uint8_t(c >> 8) ^ uint8_t(key ^ 0x55));
  for (uint32_t c : palette) o.push_back(uint8_t(c) ^ uint8_t(key ^ 0xAA));
  for (size_t i = 0; i < size_t(width) * height; ++i) o.push_back(idx[i] ^ uint8_t(key + 13 * i));
  return o;
}

}  // namespace datakit
