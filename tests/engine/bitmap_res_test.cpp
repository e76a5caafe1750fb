// CBitmapRes: the BMP, private-variant, TGA and JPEG readers with their edge cases, and clean
// failure on truncated, oversized and negative-height files; indices past the palette draw black.
#include "engine/formats/bitmap_res.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "platform/fs.h"
#include "platform/image.h"
#include "support/message_box_script.h"

namespace {

using datakit::BitmapWriter;

// Opaque test picture: red grows by 40 per column, green by 50 per row and blue stays 0x33, so
// pixel (2, 1) is 0xFF503233. Neighbours differ in both directions, so a flipped row order, a
// shifted column or swapped channels shows in a comparison. Up to 7 columns and 6 rows the
// channels fit a byte (6 x 40 = 240, 5 x 50 = 250); beyond that they spill into the next channel.
std::vector<uint32_t> Gradient(int w, int h) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[size_t(y) * w + x] = 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 50) << 8 | 0x33;
  return px;
}

// The extension in the name picks the reader, so the same bytes can load under one name and fail
// under another.
bool Decode(CBitmapRes& b, const char* name, const std::vector<uint8_t>& data) {
  return b.LoadFromMemory(name, data.data(), uint32_t(data.size()));
}

// Needs a successful load first: after a failed one GetPixels() is null and there is no range to
// copy.
std::vector<uint32_t> Pixels(const CBitmapRes& b) {
  return std::vector<uint32_t>(b.GetPixels(), b.GetPixels() + size_t(b.m_width) * b.m_height);
}

TEST(BitmapRes, Bmp24BothRowOrdersAndPadding) {
  auto px = Gradient(5, 3);  // width 5: rows of 15 bytes plus 1 of padding
  // Rows may be stored bottom-up or top-down; both files must decode to the same picture with the
  // top row first.
  for (bool topDown : {false, true}) {
    CBitmapRes b;
    ASSERT_TRUE(Decode(b, "a.bmp", BitmapWriter::Bmp24(5, 3, px, topDown)));
    EXPECT_EQ(b.m_width, 5);
    EXPECT_EQ(b.m_height, 3);
    EXPECT_EQ(b.m_hasAlpha, 0);
    EXPECT_EQ(Pixels(b), px) << topDown;
  }
  auto file = BitmapWriter::Bmp24(5, 3, px);
  // 14 + 40 header bytes, then three rows of 15 bytes padded to 16. If writer and reader both left
  // out the padding, the pixel comparison above would still pass; the size would not.
  EXPECT_EQ(file.size(), 54u + 16 * 3);
}

TEST(BitmapRes, Bmp8Palettes) {
  // Two rows of three: 0, 1, 2 and 255, 2, 1. The palette entries carry no alpha, and the decoded
  // pixels are expected to be opaque.
  std::vector<uint8_t> idx = {0, 1, 2, 255, 2, 1};
  std::vector<uint32_t> pal(256, 0x000000);
  pal[1] = 0xFF00FF;
  pal[2] = 0x123456;
  pal[255] = 0xABCDEF;
  CBitmapRes b;
  ASSERT_TRUE(Decode(b, "p.BMP", BitmapWriter::Bmp8(3, 2, idx, pal, 0)));  // 0: 256 entries
  EXPECT_EQ(b.GetPixel(1, 0), 0xFFFF00FFu);                                // magenta kept as it is
  EXPECT_EQ(b.GetPixel(0, 1), 0xFFABCDEFu);
  EXPECT_EQ(b.GetPixel(2, 1), 0xFF000000u | 0xFF00FF);
  // Three colours used, and an index past them: that pixel is black, the others keep theirs.
  ASSERT_TRUE(Decode(b, "p.bmp", BitmapWriter::Bmp8(3, 2, {0, 1, 2, 2, 1, 0}, pal, 3)));
  // The first row uses indices inside the three declared colours; the second starts with 255,
  // which lies beyond them although the caller's palette has a colour there.
  ASSERT_TRUE(Decode(b, "p.bmp", BitmapWriter::Bmp8(3, 2, idx, pal, 3)));
  EXPECT_EQ(b.GetPixel(0, 1), 0xFF000000u);  // index 255
  EXPECT_EQ(b.GetPixel(2, 0), 0xFF123456u);
  // More than 256 colours declared.
  auto many = BitmapWriter::Bmp8(3, 2, {0, 0, 0, 0, 0, 0}, pal, 0);
  // Offset 46 is the colours-used field of the info header (14 + 32). Its two low bytes become
  // 0x0101 = 257, one more than an 8-bit image can address.
  many[46] = 0x01;
  many[47] = 0x01;
  EXPECT_FALSE(Decode(b, "p.bmp", many));
}

TEST(BitmapRes, BrokenBmpsFailCleanly) {
  auto good = BitmapWriter::Bmp24(4, 4, Gradient(4, 4));
  // Returns a patched copy, so the cases don't affect each other. The memcpy is unchecked: the
  // offset plus the number of bytes must stay within the file.
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    auto f = good;
    std::memcpy(&f[at], bytes.data(), bytes.size());
    return f;
  };
  // Patched offsets in the BMP headers: 10 pixel data offset, 18 width, 22 height, 28 bits per
  // pixel, all little-endian. A negative height means top-down rows; 0x80000000 has no positive
  // counterpart in 32 bits, so simply negating it would overflow.
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {
      {"empty", {}},
      {"signature only", {'B', 'M'}},
      {"not BM", with(0, {'M', 'B'})},
      {"truncated rows", std::vector<uint8_t>(good.begin(), good.end() - 20)},
      {"truncated headers", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
      {"offset past the end", with(10, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"zero width", with(18, {0, 0, 0, 0})},
      {"negative width", with(18, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"zero height", with(22, {0, 0, 0, 0})},
      {"oversized", with(18, {0, 0, 1, 0})},  // 65536 wide, rows far beyond the data
      {"most negative height", with(22, {0, 0, 0, 0x80})},
      {"huge top-down", with(22, {0, 0, 0, 0xF0})},
      {"huge both ways", with(18, {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F})},
  };
  for (const Case& c : cases) {
    // A new object for each case: the null pointer below then shows that the failed load left no
    // half-filled picture behind.
    CBitmapRes b;
    EXPECT_FALSE(Decode(b, "x.bmp", c.data)) << c.what;
    EXPECT_EQ(b.GetPixels(), nullptr) << c.what;
  }
  qftest::MessageBoxScript boxes;
  boxes.Expect("Only 16M or 8bit color format supported");
  CBitmapRes b;
  EXPECT_FALSE(Decode(b, "x.bmp", with(28, {16, 0})));
  EXPECT_TRUE(boxes.AllSeen());
}

TEST(BitmapRes, PrivateVariant) {
  auto px = Gradient(7, 5);
  CBitmapRes b;
  // 7 pixels make 21 bytes per row, not a multiple of four, so a wrong idea of the row length
  // would shift the later rows.
  ASSERT_TRUE(Decode(b, "s.bmp", BitmapWriter::Private24(7, 5, px)));
  EXPECT_EQ(Pixels(b), px);
  std::vector<uint32_t> pal = {0x102030, 0xFF00FF, 0xFFFFFF};
  std::vector<uint8_t> idx = {0, 1, 2, 2, 1, 0};
  ASSERT_TRUE(Decode(b, "s.bmp", BitmapWriter::Private8(3, 2, idx, pal, 0x99)));
  EXPECT_EQ(b.GetPixel(0, 0), 0xFF102030u);
  EXPECT_EQ(b.GetPixel(2, 1), 0xFF102030u);
  EXPECT_EQ(b.GetPixel(1, 1), 0xFFFF00FFu);
  auto file = BitmapWriter::Private8(3, 2, idx, pal, 0x99);
  EXPECT_FALSE(Decode(b, "s.bmp", std::vector<uint8_t>(file.begin(), file.end() - 1)));
  // Index 3 is one past the three palette entries. Here the whole load fails, whereas the standard
  // 8-bit layout draws such a pixel black.
  EXPECT_FALSE(Decode(b, "s.bmp", BitmapWriter::Private8(3, 2, {0, 1, 2, 3, 0, 0}, pal)));
  EXPECT_FALSE(Decode(b, "s.bmp", BitmapWriter::Private8(3, 2, idx, {})));
  // Sizes whose product does not fit 64 bits.
  auto huge = file;
  for (int i = 14; i < 22; ++i) huge[size_t(i)] = 0x55;
  EXPECT_FALSE(Decode(b, "s.bmp", huge));
  qftest::MessageBoxScript boxes;
  boxes.Expect("Only 16M or 8bit color format supported");
  // Done last because it alters the file that the cases above copy from. With 16 in this byte the
  // reader gives the same message as for a 16-bit standard BMP.
  file[12] = 16;
  EXPECT_FALSE(Decode(b, "s.bmp", file));
}

TEST(BitmapRes, TgaPlainAndRunLength) {
  std::vector<uint32_t> px = Gradient(6, 3);
  // Magenta with half alpha: the 32-bit files must give back 0x80, the 24-bit ones 0xFF, and in
  // neither case is the colour treated as a key.
  px[0] = 0x80FF00FF;
  for (int depth : {24, 32})
    for (bool rle : {false, true}) {
      CBitmapRes b;
      ASSERT_TRUE(Decode(b, "t.tga", BitmapWriter::Tga(6, 3, px, depth, rle, {1, 2, 3})));
      // Expected for both depths, even though a 24-bit file yields only opaque pixels.
      EXPECT_EQ(b.m_hasAlpha, 1);
      std::vector<uint32_t> want = px;
      if (depth == 24)
        for (uint32_t& p : want) p |= 0xFF000000u;  // 24-bit: alpha 255 everywhere
      EXPECT_EQ(Pixels(b), want) << depth << rle;
    }
  // Packets by hand: 0x83 + one pixel = four equal pixels; 0x02 + three pixels = those three.
  std::vector<uint8_t> f = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 1, 0, 24, 0};
  // Pixel bytes are blue, green, red, so 1, 2, 3 reads back as 0xFF030201. The two packets give 4
  // + 3 = 7 pixels, exactly the width in the header.
  f.insert(f.end(), {0x83, 1, 2, 3, 0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  CBitmapRes b;
  ASSERT_TRUE(Decode(b, "t.tga", f));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(b.GetPixel(x, 0), 0xFF030201u);
  EXPECT_EQ(b.GetPixel(4, 0), 0xFF060504u);
  EXPECT_EQ(b.GetPixel(6, 0), 0xFF0C0B0Au);
  // A run past the image's end is cut; a missing packet fails.
  std::vector<uint8_t> over = {0, 0, 10, 0, 0, 0,  0, 0,    0, 0, 0,
                               0, 2, 0,  1, 0, 24, 0, 0xFF, 9, 9, 9};
  // 0xFF announces 127 + 1 = 128 equal pixels for an image of 2 x 1.
  EXPECT_TRUE(Decode(b, "t.tga", over));
  // Without its last four bytes the second packet has five of its nine data bytes, so the image
  // can't be completed.
  EXPECT_FALSE(Decode(b, "t.tga", std::vector<uint8_t>(f.begin(), f.end() - 4)));
}

TEST(BitmapRes, BrokenTgasFailQuietly) {
  auto good = BitmapWriter::Tga(4, 4, Gradient(4, 4), 32, false);
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    auto f = good;
    std::memcpy(&f[at], bytes.data(), bytes.size());
    return f;
  };
  // The header is 18 bytes, so 17 cut it short by one. Offset 0 is the length of the
  // identification field, 1 the colour map type, 2 the image type and 12 the 16-bit width.
  std::vector<std::vector<uint8_t>> cases = {
      {},
      std::vector<uint8_t>(good.begin(), good.begin() + 17),
      std::vector<uint8_t>(good.begin(), good.end() - 1),
      with(1, {1}),            // colour map
      with(2, {1}),            // palette image
      with(2, {3}),            // grey image
      with(0, {200}),          // identification field past the end
      with(12, {0, 0}),        // zero width
      with(12, {0xFF, 0xFF}),  // 65535 wide: rows far beyond the data
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    CBitmapRes b;
    EXPECT_FALSE(Decode(b, "t.tga", cases[i])) << i;
  }
}

TEST(BitmapRes, JpegKeysNearMagenta) {
  std::vector<uint32_t> px(16 * 16, 0xFFFF00FF);
  // Left half magenta, right half a plain colour. The points read below, (2, 2) and (12, 12), lie
  // away from the border at x = 8, where lossy coding blurs most.
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) px[size_t(y) * 16 + x] = 0xFF208040;
  CBitmapRes b;
  ASSERT_TRUE(Decode(b, "pic.JPG", BitmapWriter::Jpeg(16, 16, px, 100)));
  EXPECT_EQ(b.m_hasAlpha, 0);
  // A key pixel becomes dark grey with alpha 0 instead of staying magenta, while m_hasAlpha
  // remains 0. Code that needs the transparency must look at the pixels, not at the flag.
  EXPECT_EQ(b.GetPixel(2, 2), 0x000A0A0Au);
  uint32_t p = b.GetPixel(12, 12);
  EXPECT_EQ(p >> 24, 0xFFu);
  // JPEG is lossy even at quality 100, so the channels are compared with a tolerance.
  EXPECT_NEAR(int((p >> 16) & 0xFF), 0x20, 6);
  EXPECT_NEAR(int((p >> 8) & 0xFF), 0x80, 6);
  // Red clearly below 254 is not the key (JPEG rounding moves values by a level or two).
  std::vector<uint32_t> near(8 * 8, 0xFFF000FF);
  ASSERT_TRUE(Decode(b, "n.jpg", BitmapWriter::Jpeg(8, 8, near, 100)));
  EXPECT_NE(b.GetPixel(3, 3), 0x000A0A0Au);
  auto file = BitmapWriter::Jpeg(16, 16, px, 90);
  // A file cut after 100 bytes, and one holding nothing but the start-of-image marker.
  EXPECT_FALSE(Decode(b, "t.jpg", std::vector<uint8_t>(file.begin(), file.begin() + 100)));
  EXPECT_FALSE(Decode(b, "t.jpg", {0xFF, 0xD8}));
}

TEST(BitmapRes, JpegClaimingMorePixelsThanItsDataHoldsIsRefusedBeforeAllocating) {
  // A one-colour image, the best case of the coding, is within the bound.
  std::vector<uint32_t> flat(1024 * 1024, 0xFF336699u);
  auto big = BitmapWriter::Jpeg(1024, 1024, flat, 75);
  // Precondition for the next load: if the file were smaller than the bound allows, a refusal
  // would say nothing about the decoder.
  ASSERT_LE(int64_t(1024 * 1024), int64_t(big.size()) * plat::image::kMaxJpegPixelsPerByte);
  CBitmapRes b;
  EXPECT_TRUE(Decode(b, "flat.jpg", big));
  // An 8 x 8 file whose frame header claims 8000 x 8000.
  auto file = BitmapWriter::Jpeg(8, 8, flat, 75);
  // Looks for the baseline frame header 0xFF 0xC0, starting after the two-byte start marker. The
  // limit of sof + 9 keeps the bytes patched below inside the file.
  size_t sof = 2;
  while (sof + 9 < file.size() && !(file[sof] == 0xFF && file[sof + 1] == 0xC0)) ++sof;
  ASSERT_LT(sof + 9, file.size());
  // Height sits at sof + 5 and width at sof + 7, both high byte first: 8000 = 0x1F40 is written as
  // 0x1F, 0x40.
  for (size_t at : {sof + 5, sof + 7}) file[at] = 8000 >> 8, file[at + 1] = 8000 & 0xFF;
  int w = 0, h = 0;
  std::vector<uint8_t> bgr;
  EXPECT_FALSE(plat::image::DecodeJpegBgr(file.data(), file.size(), &w, &h, &bgr));
  // Capacity rather than size: a buffer that was allocated and then cleared would have size 0 too.
  EXPECT_EQ(bgr.capacity(), 0u);
  EXPECT_FALSE(Decode(b, "claim.jpg", file));
}

TEST(BitmapRes, ExtensionsPixelsAndGrey) {
  CBitmapRes b;
  auto bmp = BitmapWriter::Bmp24(2, 2, Gradient(2, 2));
  EXPECT_FALSE(Decode(b, "nodot", bmp));  // quietly
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("Unsupport fileformat!");
    EXPECT_FALSE(Decode(b, "x.png", bmp));
  }
  // The folder name has a dot of its own, so the extension has to come from the last dot; its case
  // doesn't matter.
  EXPECT_TRUE(Decode(b, "dir.v2\\x.Bmp", bmp));
  // Outside the picture the answer is red with alpha 0, which can't be mistaken for a pixel of
  // this opaque BMP.
  EXPECT_EQ(b.GetPixel(-1, 0), 0xFF0000u);
  EXPECT_EQ(b.GetPixel(2, 0), 0xFF0000u);
  EXPECT_EQ(b.GetPixel(0, 2), 0xFF0000u);

  b.Create(3, 1);
  EXPECT_EQ(b.GetPixel(0, 0), 0xFFFFFFFFu);
  b.GetPixels()[0] = 0xFFFF00FF;
  b.GetPixels()[1] = 0xFF102030;
  b.GetPixels()[2] = 0x40F0F0F0;
  // Works in place. The opaque magenta pixel is skipped, 0x102030 becomes (0x10 + 0x20 + 0x30) / 3
  // = 0x20 in each channel, and alpha is kept.
  EXPECT_TRUE(b.ToGrey(0, 255));
  EXPECT_EQ(b.GetPixel(0, 0), 0xFFFF00FFu);
  EXPECT_EQ(b.GetPixel(1, 0), 0xFF202020u);
  EXPECT_EQ(b.GetPixel(2, 0), 0x40F0F0F0u);
  b.GetPixels()[1] = 0xFF102030;
  b.GetPixels()[2] = 0x40F0F0F0;
  // Grey 0x20 is raised to the low limit 0x30, but 0xF0 above the high limit 0xE0 goes to full
  // white, not to 0xE0.
  EXPECT_TRUE(b.ToGrey(0x30, 0xE0));
  EXPECT_EQ(b.GetPixel(1, 0), 0xFF303030u);  // below low: low
  EXPECT_EQ(b.GetPixel(2, 0), 0x40FFFFFFu);  // above high: white
  b.Reset();
  EXPECT_FALSE(b.ToGrey(0, 255));
}

TEST(BitmapRes, LoadsThroughTheResourceManager) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  auto root = std::filesystem::temp_directory_path() / ("qf-bitmap-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "data" / "texture");
  auto bytes = BitmapWriter::Tga(2, 2, Gradient(2, 2), 32, true);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the manager reads it.
  std::ofstream(root / "data" / "texture" / "Face.tga", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The root is global to the process, so it is kept here and put back at the end.
  std::string savedRoot = plat::fs::Root();
  plat::fs::SetRoot(root.string());
  // The bare name in capitals must find Face.tga in the texture folder, so the lookup supplies the
  // folder and ignores case.
  auto* r = dynamic_cast<CBitmapRes*>(GetResourceManager()->GetRes("FACE.TGA"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_width, 2);
  EXPECT_EQ(r->m_hasAlpha, 1);
  GetResourceManager()->Unload(r);
  plat::fs::SetRoot(savedRoot);
  std::filesystem::remove_all(root);
}

}  // namespace
