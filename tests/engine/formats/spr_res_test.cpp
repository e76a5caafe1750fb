// CSprRes and CPaletteRes: every sprite version, the zero-run coder, load-time halving, RGBA
// pixel order, damaged files and the palette file.
#include "engine/formats/spr_res.h"

#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "datakit/sprite_writer.h"
#include "engine/formats/pal_res.h"
#include "engine/formats/zero_runs.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::SprDesc;
using datakit::SpriteWriter;

// Restores the halving flags a test changes.
struct HalvingScope {
  // The flags are globals that Load consults, so the scope has to be alive when Load runs. The
  // destructor clears them even when a failed ASSERT leaves the test early, so later tests start
  // with halving off.
  HalvingScope(bool w, bool h) { g_sprHalveWidth = w, g_sprHalveHeight = h; }
  ~HalvingScope() { g_sprHalveWidth = g_sprHalveHeight = false; }
};

// A 5 x 3 image with zero runs crossing row ends.
datakit::SprPalImageDesc Sample() { return {5, 3, {0, 0, 3, 4, 0, 0, 0, 7, 0, 1, 2, 0, 0, 0, 0}}; }

// The second image uses index 9, whose palette colour is magenta, so a two-image file also covers
// the transparent entry. Index 3, used by the first image, is plain red.
SprDesc Sprite(uint16_t version) {
  SprDesc d;
  d.version = version;
  d.palImages = {Sample(), {2, 1, {9, 9}}};
  d.palette[3] = {255, 0, 0};
  d.palette[9] = {255, 0, 255};
  return d;
}

// Expects the stream to cover the image exactly, so use it only on well-formed streams. Tests of
// inexact ones call DecodeZeroRuns themselves to look at its result.
std::vector<uint8_t> Decoded(const SprImg& img) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(DecodeZeroRuns(img.coded.data(), img.coded.size(), img.width, img.height, &out));
  return out;
}

TEST(SprCoderTest, RunsAndEdgeCases) {
  std::vector<uint8_t> zeros(300, 0);
  // A run's length is one byte, so 300 zeros need two runs: 255 and then 45.
  EXPECT_EQ(EncodeZeroRuns(zeros.data(), 300, 1), (std::vector<uint8_t>{0, 255, 0, 45}));
  // The run at the end of row 0 continues into row 1.
  const uint8_t rows[] = {5, 0, 0, 0, 6};
  EXPECT_EQ(EncodeZeroRuns(rows, 1, 5), (std::vector<uint8_t>{5, 0, 3, 6}));
  std::vector<uint8_t> out;
  // A count of 0 still stands for one pixel of index 0, which is why this pair fills a 1 x 1 image
  // exactly.
  const uint8_t zeroCount[] = {0, 0};
  ASSERT_TRUE(DecodeZeroRuns(zeroCount, 2, 1, 1, &out));
  EXPECT_EQ(out, std::vector<uint8_t>{0});
  const auto sample = Sample();
  std::vector<uint8_t> coded = EncodeZeroRuns(sample.indices.data(), 5, 3);
  // The engine's encoder and the data kit's must agree byte for byte. The sample codes to 13
  // bytes: 0 2 3 4 0 3 7 0 1 1 2 0 4.
  EXPECT_EQ(coded, SpriteWriter::ZeroRuns(sample.indices));
  ASSERT_TRUE(DecodeZeroRuns(coded.data(), coded.size(), 5, 3, &out));
  EXPECT_EQ(out, sample.indices);

  // Inexact streams still fill the image: the surplus dropped, the pixels not reached index 0.
  struct Bad {
    // Each stream is decoded into a 2 x 1 image. The first three are filled or trimmed to two
    // pixels although the call returns false. The last is refused outright, since one byte stands
    // for at most one pixel, and the output is left empty even though the previous case had filled
    // it.
    std::vector<uint8_t> coded;
    const char* why;
    std::vector<uint8_t> pixels;
  } bad[] = {{{1, 2, 3}, "one pixel too many", {1, 2}},
             {{0, 3}, "run past the end", {0, 0}},
             {{1, 0}, "cut inside a run", {1, 0}},
             {{1}, "more pixels than one byte can stand for", {}}};
  for (const Bad& b : bad) {
    EXPECT_FALSE(DecodeZeroRuns(b.coded.data(), b.coded.size(), 2, 1, &out)) << b.why;
    EXPECT_EQ(out, b.pixels) << b.why;
  }
}

TEST(SprCoderTest, AnImageLargerThanItsStreamCanCoverIsRefusedBeforeAllocating) {
  // Two bytes per 255 pixels, one for an odd last byte.
  const std::pair<size_t, uint64_t> bounds[] = {{0, 0}, {1, 1}, {2, 255}, {3, 256}, {5, 511}};
  // The bound is size / 2 * 255 + size % 2, because the densest stream is all full zero runs. Five
  // bytes give 2 * 255 + 1 = 511.
  for (const auto& [size, pixels] : bounds) EXPECT_EQ(ZeroRunMaxPixels(size), pixels) << size;
  // 0xFFFF is the most that a two-byte coded size can hold, so no image coded behind such a field
  // can exceed 8355586 pixels.
  EXPECT_EQ(ZeroRunMaxPixels(0xFFFF), 32767u * 255 + 1);
  EXPECT_TRUE(ZeroRunsCanCover(5, 511, 1));
  EXPECT_FALSE(ZeroRunsCanCover(5, 512, 1));
  EXPECT_FALSE(ZeroRunsCanCover(0xFFFF, 0x7FFF, 0x7FFF));

  // Meets the bound exactly: two runs of 255 zeros and one literal, so the 7 lands at index 510.
  const uint8_t atTheBound[] = {0, 255, 0, 255, 7};
  std::vector<uint8_t> out;
  ASSERT_TRUE(DecodeZeroRuns(atTheBound, 5, 511, 1, &out));
  EXPECT_EQ(out[510], 7);
  // 1 GiB of pixels from a two-byte stream: nothing is allocated for them.
  const uint8_t tiny[] = {0, 255};
  std::vector<uint8_t> none;
  EXPECT_FALSE(DecodeZeroRuns(tiny, 2, 0x7FFF, 0x7FFF, &none));
  // Checking the capacity and not just the size shows that the buffer was never grown, not even to
  // be emptied again afterwards.
  EXPECT_EQ(none.capacity(), 0u);
}

// Columns and rows 0, 2, 4 and so on are kept, and the new size is rounded down. Three rows
// therefore halve to one, and row 2 is dropped although its number is even.
TEST(SprCoderTest, HalvingTakesEvenPixels) {
  const uint8_t img[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 4 x 3
  EXPECT_EQ(HalveSprImage(img, 4, 3, true, false), (std::vector<uint8_t>{1, 3, 5, 7, 9, 11}));
  EXPECT_EQ(HalveSprImage(img, 4, 3, false, true), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(HalveSprImage(img, 4, 3, true, true), (std::vector<uint8_t>{1, 3}));
}

TEST(SprCoderTest, RgbaBytesAreAlphaBlueGreenRedBottomRowFirst) {
  const uint8_t stored[] = {0x80, 0x10, 0x20, 0x30, 1, 2, 3, 4};  // 1 x 2: bottom, then top
  // The stored bytes 80 10 20 30 become 0x80302010, with alpha in the top byte, then red, green
  // and blue. The rows are flipped as well, so the second stored pixel comes out first.
  EXPECT_EQ(DecodeSprRgba(stored, 1, 2), (std::vector<uint32_t>{0x01040302u, 0x80302010u}));
}

// Byte surgery on a written file: the offset of the first image's fields in a 0x201 file.
constexpr size_t kFirstImage = 8;

// A 1040-byte 0x201 sprite whose one image claims 32767 x 32767 pixels behind a two-byte stream.
std::vector<uint8_t> Huge() {
  SprDesc d = Sprite(0x201);
  d.palImages = {{1, 1, {0}}};
  std::vector<uint8_t> f = SpriteWriter::Spr(d);
  // 8 header bytes, 6 for the image's fields, 2 coded bytes and a 1024-byte palette. A change in
  // this layout would make the offsets patched below wrong.
  EXPECT_EQ(f.size(), 1040u);
  // Width and height are neighbouring little-endian 16-bit fields, so FF 7F reads as 0x7FFF =
  // 32767. The coded size after them is left at 2.
  for (size_t i : {kFirstImage, kFirstImage + 2}) f[i] = 0xFF, f[i + 1] = 0x7F;
  return f;
}

class SprResTest : public ::testing::Test {
 protected:
  // Each test gets its own fixture and so its own folder object. Files are written with forward
  // slashes and loaded with backslashes, and both spellings have to reach the same file.
  qftest::TempDataFolder data;
};

TEST_F(SprResTest, EveryVersionYieldsTheSameImages) {
  struct Case {
    uint16_t version;
    bool palette;
  } cases[] = {{0x100, false}, {0x101, true}, {0x200, true}, {0x201, true}};
  for (const Case& c : cases) {
    data.Write("sprite/v.spr", SpriteWriter::Spr(Sprite(c.version)));
    CSprRes s;
    ASSERT_TRUE(s.Load("sprite\\v.spr")) << std::hex << c.version;
    EXPECT_EQ(s.m_count, 2);
    ASSERT_EQ(s.GetImageCount(CSprRes::kPalImage), 2u);
    EXPECT_EQ(s.GetImageCount(CSprRes::kRgbaImage), 0u);
    const SprImg* img = s.GetImage(0, 0);
    EXPECT_EQ(img->width, 5);
    EXPECT_EQ(img->height, 3);
    EXPECT_EQ(img->isHalfWidth, 0);
    EXPECT_EQ(img->texture, nullptr);
    EXPECT_EQ(Decoded(*img), Sample().indices);
    // Colours are packed as one alpha bit and five bits per channel, so opaque red is 0x8000 +
    // 0x7C00 = 0xFC00. Version 0x100 carries no palette, and its entries stay 0.
    EXPECT_EQ(s.m_pal[3], c.palette ? 0xFC00u : 0u);
    // 0x0421 has the alpha bit clear and 1 in each channel, so the entry differs from the 0 of a
    // palette that was not loaded.
    EXPECT_EQ(s.m_pal[9], c.palette ? 0x0421u : 0u);  // magenta is the transparent entry
    EXPECT_EQ(s.GetImage(0, 2), nullptr);
    // An unknown image kind gives null just as an index past the end does.
    EXPECT_EQ(s.GetImage(2, 0), nullptr);
  }
}

TEST_F(SprResTest, ZeroRunCountsOfZeroAreKeptAsRead) {
  SprDesc d = Sprite(0x201);
  d.palImages = {{3, 1, {0, 5, 0}}};
  std::vector<uint8_t> f = SpriteWriter::Spr(d);
  ASSERT_EQ(f[kFirstImage + 6], 0);  // coded 0, 1, 5, 0, 1
  // Offsets 7 and 10 from the image's start are the counts of the two zero runs; its six field
  // bytes come first. Load must keep the zeros and not rewrite them as 1, while decoding still
  // yields one pixel for each.
  f[kFirstImage + 7] = 0;
  f[kFirstImage + 10] = 0;
  data.Write("sprite/z.spr", f);
  CSprRes s;
  ASSERT_TRUE(s.Load("sprite\\z.spr"));
  EXPECT_EQ(s.GetImage(0, 0)->coded, (std::vector<uint8_t>{0, 0, 5, 0, 0}));
  EXPECT_EQ(Decoded(*s.GetImage(0, 0)), (std::vector<uint8_t>{0, 5, 0}));
}

TEST_F(SprResTest, HalvingAtLoadTime) {
  SprDesc d = Sprite(0x201);
  // Seven columns halve to three: 0, 2 and 4 are taken and column 6 is dropped, so the first row
  // gives 1, 2, 3 without its final 4.
  d.palImages = {{7, 3, {1, 0, 2, 0, 3, 0, 4, 5, 5, 5, 5, 5, 5, 5, 6, 0, 6, 0, 6, 0, 6}}};
  d.rgbaImages = {{3, 5, std::vector<uint32_t>(15, 0xFF00FF00u)}};
  struct Case {
    uint16_t version;
    bool w, h;
    int width, height;
    std::vector<uint8_t> pixels;
  } cases[] = {{0x201, true, false, 3, 3, {1, 2, 3, 5, 5, 5, 6, 6, 6}},
               {0x200, true, false, 3, 3, {1, 2, 3, 5, 5, 5, 6, 6, 6}},
               {0x201, false, true, 7, 1, {1, 0, 2, 0, 3, 0, 4}},
               {0x201, true, true, 3, 1, {1, 2, 3}}};
  for (const Case& c : cases) {
    d.version = c.version;
    // Must come before Load, because images are halved while they are read and their stored width
    // and height are already the reduced ones.
    HalvingScope scope(c.w, c.h);
    data.Write("sprite/h.spr", SpriteWriter::Spr(d));
    CSprRes s;
    ASSERT_TRUE(s.Load("sprite\\h.spr"));
    const SprImg* img = s.GetImage(0, 0);
    EXPECT_EQ(img->width, c.width);
    EXPECT_EQ(img->height, c.height);
    EXPECT_EQ(img->isHalfWidth, c.w ? 1 : 0);
    EXPECT_EQ(img->isHalfHeight, c.h ? 1 : 0);
    EXPECT_EQ(Decoded(*img), c.pixels);
    // Kind 1 holds the RGBA images, which get a texture during the load. The 3 x 5 image follows
    // the same rounding down, to 1 wide or 2 high.
    const SprImg* rgba = s.GetImage(1, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->width, c.w ? 1 : 3);
    EXPECT_EQ(rgba->height, c.h ? 2 : 5);
    ASSERT_NE(rgba->texture, nullptr);
    EXPECT_EQ(rgba->texture->m_format, TF_ARGB4444);
  }
}

TEST_F(SprResTest, ApplySpriteModeSetsTheFlags) {
  HalvingScope scope(false, false);
  ApplySpriteMode(1);
  EXPECT_FALSE(g_sprHalveWidth);
  EXPECT_TRUE(g_sprHalveHeight);
  // The modes run in the order 1, 0, 2 so that mode 2 has to clear flags that mode 0 has just set.
  ApplySpriteMode(0);
  EXPECT_TRUE(g_sprHalveWidth && g_sprHalveHeight);
  ApplySpriteMode(2);
  EXPECT_FALSE(g_sprHalveWidth || g_sprHalveHeight);
}

// A coded stream that covers its image inexactly loads, with no box, and draws what it holds: the
// surplus is dropped and the pixels it does not reach are index 0.
TEST_F(SprResTest, AnInexactStreamDrawsWhatItHolds) {
  const auto sample = Sample();  // 5 x 3
  struct Case {
    const char* what;
    uint16_t width;
    std::vector<uint8_t> want;
  } cases[] = {
      {"run overruns the image", 2, std::vector<uint8_t>(sample.indices.begin(),
                                                        sample.indices.begin() + 6)},
      {"stream short of the image", 9, [&] {
         std::vector<uint8_t> v = sample.indices;
         v.resize(27, 0);
         return v;
       }()},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> f = SpriteWriter::Spr(Sprite(0x201));
    // Only the width changes. At 2 the image needs 6 pixels and the third zero of the second run
    // is cut off; at 9 it needs 27, of which the stream gives 15.
    f[kFirstImage] = uint8_t(c.width);
    f[kFirstImage + 1] = 0;
    data.Write("sprite/i.spr", f);
    CSprRes s;
    ASSERT_TRUE(s.Load("sprite\\i.spr")) << c.what;
    const SprImg* img = s.GetImage(0, 0);
    ASSERT_EQ(img->width, c.width) << c.what;
    std::vector<uint8_t> out;
    // True here although the bytes in the file do not fit the patched width: after Load the stored
    // stream covers the image exactly.
    EXPECT_TRUE(DecodeZeroRuns(img->coded.data(), img->coded.size(), c.width, 3, &out)) << c.what;
    EXPECT_EQ(out, c.want) << c.what;
    // The next image is found through the coded size, not the pixel count, so a wrong width does
    // not shift it.
    EXPECT_EQ(Decoded(*s.GetImage(0, 1)), (std::vector<uint8_t>{9, 9})) << c.what;  // the next
  }
}

TEST_F(SprResTest, DamagedAndForeignFilesFailNamingTheFile) {
  const std::vector<uint8_t> good = SpriteWriter::Spr(Sprite(0x201));
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> f = good;
    std::copy(bytes.begin(), bytes.end(), f.begin() + long(at));
    return f;
  };
  auto cut = [&](size_t keep) {
    SprDesc d = Sprite(0x100);
    std::vector<uint8_t> f = SpriteWriter::Spr(d);
    f.resize(keep);
    return f;
  };
  SprDesc rgba = Sprite(0x200);
  rgba.rgbaImages = {{2, 2, std::vector<uint32_t>(4, 0)}};
  std::vector<uint8_t> rgbaCut = SpriteWriter::Spr(rgba);
  // Removes the last RGBA pixel, four bytes just ahead of the 1024-byte palette, so the file ends
  // up one pixel short with its palette bytes still in place.
  rgbaCut.erase(rgbaCut.end() - 1024 - 4, rgbaCut.end() - 1024);

  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<const char*> boxes;
  } cases[] = {
      {"empty (the file layer finds nothing)", {}, {"Spr :: Cannot find File : sprite\\bad.spr"}},
      {"three bytes", {'S', 'P', 1}, {"Illegal File Format", "sprite\\bad.spr"}},
      {"magic AC", patched(0, {'A', 'C'}), {"Illegal File Format", "sprite\\bad.spr"}},
      {"version 0x202",
       patched(2, {0x02, 0x02}),
       {"Unsupported Version. Content may be corrupted"}},
      {"header cut", cut(5), {"Damaged file: sprite\\bad.spr"}},
      {"raw pixels cut", cut(12), {"Damaged file: sprite\\bad.spr"}},
      {"no room for the palette",
       std::vector<uint8_t>(good.begin(), good.begin() + 600),
       {"Damaged file: sprite\\bad.spr"}},
      {"image count past the end", patched(4, {0x30, 0}), {"Damaged file: sprite\\bad.spr"}},
      {"coded size past the end",
       patched(kFirstImage + 4, {0xFF, 0xFF}),
       {"Damaged file: sprite\\bad.spr"}},
      {"absurd width", patched(kFirstImage, {0xFF, 0xFF}), {"Damaged file: sprite\\bad.spr"}},
      {"32767 x 32767 from a two-byte stream", Huge(), {"Damaged file: sprite\\bad.spr"}},
      {"RGBA pixels cut", rgbaCut, {"Damaged file: sprite\\bad.spr"}},
  };
  for (const Case& c : cases) {
    data.Write("sprite/bad.spr", c.file);
    qftest::MessageBoxScript boxes;
    for (const char* b : c.boxes) boxes.Expect(b);
    CSprRes s;
    EXPECT_FALSE(s.Load("sprite\\bad.spr")) << c.what;
    EXPECT_TRUE(boxes.AllSeen()) << c.what;
    // AllSeen covers the boxes that were expected; comparing the number of calls also catches an
    // extra one.
    EXPECT_EQ(boxes.Calls().size(), c.boxes.size()) << c.what;
    // A failed load leaves both lists empty, even when whole images come before the damage, as in
    // the file cut to 600 bytes.
    EXPECT_EQ(s.GetImageCount(0) + s.GetImageCount(1), 0u) << c.what;
  }
  qftest::MessageBoxScript boxes;
  boxes.Expect("Spr :: Cannot find File : sprite\\none.spr");
  CSprRes s;
  EXPECT_FALSE(s.Load("sprite\\none.spr"));
  EXPECT_TRUE(boxes.AllSeen());
}

TEST_F(SprResTest, ManagerLoadsSpritesAndPalettesFromTheirFolders) {
  datakit::PaletteDesc pal{};
  pal[1] = {0, 255, 0};
  pal[2] = {254, 3, 254};
  data.Write("palette/p.pal", SpriteWriter::Pal(pal));
  data.Write("sprite/s.spr", SpriteWriter::Spr(Sprite(0x201)));
  // GetRes takes the bare name and the folder follows from the file type, whereas Load below needs
  // the folder in its path.
  auto* p = dynamic_cast<CPaletteRes*>(GetResourceManager()->GetRes("p.pal"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_pal[1], 0x83E0u);
  // 254, 3, 254 is not exact magenta but still becomes the transparent entry, so the match allows
  // for near values.
  EXPECT_EQ(p->m_pal[2], 0x0421u);
  auto* s = dynamic_cast<CSprRes*>(GetResourceManager()->GetRes("s.spr"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetImageCount(0), 2u);
  // Both resources belong to the manager, so p and s must not be used after this call.
  GetResourceManager()->UnloadAll();

  // One byte less than the 256 four-byte entries of a full palette.
  data.Write("palette/short.pal", std::vector<uint8_t>(1023, 0));
  for (const char* name : {"palette\\short.pal", "palette\\none.pal"}) {
    qftest::MessageBoxScript boxes;
    boxes.Expect(std::string(name).find("none") != std::string::npos
                     ? "CPaletteRes :: Cannot find File : palette\\none.pal"
                     : "Damaged file: palette\\short.pal");
    CPaletteRes r;
    EXPECT_FALSE(r.Load(name));
    EXPECT_TRUE(boxes.AllSeen());
  }
}

}  // namespace
