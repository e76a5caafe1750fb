// CTexture, CSurface and COffscreenSurface on the recording device: pixel-format conversions,
// scaled uploads, fills in the surface's own format, clipping of CSurface::Draw, the offscreen
// stretch, the bounded sprite upload and the quads textures queue.
#include "engine/texture.h"

#include <gtest/gtest.h>

#include "engine/3d_device.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "support/message_box_script.h"
#include "support/recording_device_fixture.h"

namespace {

using namespace plat::gpu;

using qftest::PixelAt;

// ConvertPixel returns whether the caller should write the pixel. For 1555 each channel loses 3
// bits: 0x80 becomes 16, so opaque grey 0x808080 gives 0xC210. For 4444 the top 4 bits stay:
// 0x80123456 gives 0x8135. Magenta turns transparent at half alpha in 4444, but not in 1555, and
// 8888 passes through unchanged even with the key.
TEST(TexturePixels, ConversionsByFormat) {
  struct Case {
    int format;
    uint32_t argb;
    bool key;
    uint32_t out;
    bool written;
  } cases[] = {
      {TF_ARGB1555, 0xFFFF00FF, false, 0, true},       // opaque magenta: transparent
      {TF_ARGB1555, 0x7FFF00FF, false, 0x7C1F, true},  // magenta with alpha below 128
      {TF_ARGB1555, 0xFF070707, false, 0x8000, true},
      {TF_ARGB1555, 0xFF070707, true, 0, true},  // near black with the key
      {TF_ARGB1555, 0xFF808080, true, 0xC210, true},
      {TF_ARGB4444, 0xFF000000, false, 0xF000, true},
      {TF_ARGB4444, 0xFF000000, true, 0, true},
      {TF_ARGB4444, 0x80FF00FF, false, 0, true},
      {TF_ARGB4444, 0x80123456, false, 0x8135, true},
      {TF_RGB565, 0xFFFF00FF, false, 0xF81F, true},
      {TF_RGB565, 0xFFFF00FF, true, 0xF81F, false},  // keyed magenta leaves the pixel
      {TF_RGB565, 0xFF00FF00, true, 0x07E0, true},
      {TF_ARGB8888, 0x12345678, true, 0x12345678, true},
  };
  for (const Case& c : cases) {
    uint32_t out = 0;
    EXPECT_EQ(CTexture::ConvertPixel(c.format, c.argb, c.key, &out), c.written)
        << c.format << " " << std::hex << c.argb;
    // The value is checked for unwritten pixels too: keyed magenta in 565 still yields 0xF81F
    // while the result says to leave the pixel.
    EXPECT_EQ(out, c.out) << c.format << " " << std::hex << c.argb;
  }
}

class TextureTest : public qftest::RecordingDeviceTest {
 protected:
  // Small limits let modest images reach the size rules: at most 256 on a side and a ratio of at
  // most 8 between the sides.
  plat::gpu::DeviceConfig Config() const override {
    auto c = RecordingDeviceTest::Config();
    c.caps.maxTextureWidth = c.caps.maxTextureHeight = 256;
    c.caps.maxTextureAspectRatio = 8;
    return c;
  }
};

// Width 300 is capped at 256 and height 20 is rounded up to 32, which just meets the ratio of 8.
// The image is still too wide, so every second column is taken, giving 150 used columns, while all
// 20 rows are kept.
TEST_F(TextureTest, LargeImagesAreSampledIntoTheRoundedSurface) {
  std::vector<uint32_t> img(300 * 20);
  // Each pixel carries its own source column and row, so a texel shows where it was sampled:
  // column 7 must hold 14.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 300; ++x) img[y * 300 + x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
  CTexture t(300, 20, TF_ARGB8888);
  ASSERT_NE(t.m_surface, nullptr);
  EXPECT_EQ(t.m_surface->Width(), 256);
  EXPECT_EQ(t.m_surface->Height(), 32);
  t.UpdateRect(0, 0, 300, 20, img.data(), false, 0);
  EXPECT_EQ(t.m_usedWidth, 150);
  EXPECT_EQ(t.m_usedHeight, 20);
  EXPECT_EQ(PixelAt(t.m_surface, 7, 3), 0xFF000000u | 14u << 8 | 3u);
  EXPECT_EQ(PixelAt(t.m_surface, 149, 19), 0xFF000000u | 298u << 8 | 19u);
  EXPECT_EQ(PixelAt(t.m_surface, 150, 0), 0u);  // beyond the written columns
}

TEST_F(TextureTest, DivisorAndTinyTextures) {
  int saved = g_textureDivisor;
  g_textureDivisor = 2;
  uint32_t px = 0xFFFFFFFF;
  // Halving a side of 1 would leave 0, so the size must stay at 1. The returned texture belongs to
  // the caller, here the unique_ptr.
  std::unique_ptr<CTexture> t(CreateTextureFromPixels(1, 1, &px, TF_ARGB1555, false));
  ASSERT_NE(t->m_surface, nullptr);
  EXPECT_EQ(t->m_surface->Width(), 1);
  EXPECT_EQ(t->m_surface->Height(), 1);
  EXPECT_EQ(PixelAt(t->m_surface, 0, 0), 0xFFFFu);
  // 256x128 at divisor 2: 128x64 from every second pixel.
  std::vector<uint32_t> img(256 * 128);
  for (size_t i = 0; i < img.size(); ++i) img[i] = 0xFF000000u | uint32_t(i % 256);
  std::unique_ptr<CTexture> h(CreateTextureFromPixels(256, 128, img.data(), TF_ARGB8888, false));
  EXPECT_EQ(h->m_surface->Width(), 128);
  EXPECT_EQ(h->m_surface->Height(), 64);
  // Column 5 comes from source column 10, which is 0x0A in the blue byte.
  EXPECT_EQ(PixelAt(h->m_surface, 5, 5), 0xFF00000Au);
  g_textureDivisor = saved;
}

TEST_F(TextureTest, UnsupportedFormatIsReported) {
  qftest::MessageBoxScript boxes;
  boxes.Expect("Create Texture::Unsupported pixelformat");
  CTexture t(8, 8, 3);
  EXPECT_EQ(t.m_surface, nullptr);
  // The null pixel pointer is never read, because the missing surface ends the call first.
  t.UpdateRect(0, 0, 8, 8, nullptr, false, 0);  // nothing happens without a surface
  EXPECT_TRUE(boxes.AllSeen());
}

// Here the format itself is known, but the restarted device offers only 1555, so creation fails
// with a different message than for an unknown format.
TEST_F(TextureTest, MissingTextureFormatIsReported) {
  Stop();
  auto cfg = Config();
  cfg.textureFormats = {Format1555()};
  Start(cfg);
  qftest::MessageBoxScript boxes;
  boxes.Expect("ZEK ");
  CTexture t(8, 8, TF_ARGB4444);
  EXPECT_EQ(t.m_surface, nullptr);
  EXPECT_TRUE(boxes.AllSeen());
}

TEST_F(TextureTest, FillUsesTheSurfacesOwnFormat) {
  CTexture t32(8, 8, TF_ARGB8888);
  t32.Fill(nullptr, 0xFFFF0000u);
  EXPECT_EQ(PixelAt(t32.m_surface, 3, 3), 0xFFFF0000u);  // red survives on 32-bit surfaces
  CTexture t16(8, 8, TF_ARGB4444);
  // Right and bottom are excluded: (2, 2) is filled and (4, 4) keeps its initial 0.
  SurfaceRect r{2, 2, 4, 4};
  t16.Fill(&r, 0xFF00FF00u);
  EXPECT_EQ(PixelAt(t16.m_surface, 2, 2), 0xF0F0u);
  EXPECT_EQ(PixelAt(t16.m_surface, 4, 4), 0u);
  CSurface s(8, 8);
  s.Fill(nullptr, 0xFF123456u);
  EXPECT_EQ(PixelAt(s.m_surface, 0, 0) & 0xFFFFFF, 0x123456u);
}

// The target is 64 by 48. Drawn at x -10, screen column 0 shows source column 10 and column 63
// shows 73. The key pixel in source column 50 falls on screen column 40, in the first row only.
TEST_F(TextureTest, SurfaceDrawIsClippedToTheScreen) {
  CSurface s(100, 8);
  std::vector<uint32_t> img(100 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 100; ++x) img[y * 100 + x] = 0xFF000000u | uint32_t(x);
  img[50] = 0xFFFF00FF;  // the key colour is not drawn
  s.UpdateRect(0, 0, 100, 8, img.data(), false, 0);
  g_3dDevice.Clear(0xFF00FF00u);
  Surface* target = g_3dDevice.GetRenderTarget();
  s.Draw(-10, 40, 100, 8, 0);  // 8 rows from y 40 reach the bottom edge at 48
  EXPECT_EQ(PixelAt(target, 0, 40) & 0xFFFFFF, 10u);
  EXPECT_EQ(PixelAt(target, 39, 47) & 0xFFFFFF, 49u);
  EXPECT_EQ(PixelAt(target, 40, 40) & 0xFFFFFF, 0x00FF00u);  // magenta skipped
  EXPECT_EQ(PixelAt(target, 63, 40) & 0xFFFFFF, 73u);
  EXPECT_EQ(PixelAt(target, 0, 39) & 0xFFFFFF, 0x00FF00u);
  s.Draw(64, 0, 100, 8, 0);  // entirely off screen: nothing, no failure
  s.Draw(-100, 0, 100, 8, 0);
}

TEST_F(TextureTest, OffscreenUploadsReplaceTheWholeSurface) {
  COffscreenSurface s(20, 20);
  std::vector<uint32_t> img(10 * 10, 0xFF0000FFu);
  img[0] = 0xFFFF0000u;
  // The position, key flag and last argument have no effect here: (50, 50) lies outside the 20x20
  // surface, yet the 10x10 image is stretched over all of it.
  s.UpdateRect(50, 50, 10, 10, img.data(), true, 99);
  EXPECT_EQ(PixelAt(s.m_surface, 0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(PixelAt(s.m_surface, 1, 1) & 0xFFFFFF, 0xFF0000u);  // stretched 2x
  EXPECT_EQ(PixelAt(s.m_surface, 19, 19) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(TextureTest, SpriteUploadIsBoundedByImageCellAndStream) {
  CTexture t(32, 32, TF_ARGB1555);
  t.Fill(nullptr, 0xFFFFFFFFu);
  // Palette entries are already 1555 values and go into the texture unchanged.
  uint32_t palette[256] = {};
  palette[1] = 0x801F;
  palette[2] = 0xFC00;
  // 4x2 image: row 0 = 1, 2, two transparent; row 1 = a run far past the image, then more
  // indices that must not land anywhere.
  const uint8_t rle[] = {1, 2, 0, 2, 2, 0, 200, 1, 1, 1, 1, 1};
  // The stream fills row 0 with 1, 2 and two transparent pixels. Row 1 gets a 2, and then the run
  // of 200 meets only 3 remaining pixels, so it is cut and the indices after it are dropped.
  SpriteImage img{4, 2, rle, sizeof rle};
  // The cell covers columns 4 to 9 and rows 4 to 6, larger than the 4x2 image. What the image does
  // not cover is cleared to 0, so the white fill survives only outside the cell.
  t.UploadSprite(4, 4, 6, 3, img, palette);
  EXPECT_EQ(PixelAt(t.m_surface, 4, 4), 0x801Fu);
  EXPECT_EQ(PixelAt(t.m_surface, 5, 4), 0xFC00u);
  EXPECT_EQ(PixelAt(t.m_surface, 6, 4), 0u);
  EXPECT_EQ(PixelAt(t.m_surface, 9, 4), 0u);  // rest of the cell
  EXPECT_EQ(PixelAt(t.m_surface, 4, 5), 0xFC00u);
  EXPECT_EQ(PixelAt(t.m_surface, 5, 5), 0u);
  EXPECT_EQ(PixelAt(t.m_surface, 4, 6), 0u);        // rows of the cell below the image
  EXPECT_EQ(PixelAt(t.m_surface, 10, 4), 0xFFFFu);  // outside the cell: untouched
  EXPECT_EQ(PixelAt(t.m_surface, 4, 7), 0xFFFFu);
  // An image larger than its cell and a truncated stream stay inside the cell.
  const uint8_t wide[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  // The cell would reach column 35 but the texture ends at 31, the image is larger than both, and
  // the stream ends on a 0 without its count.
  t.UploadSprite(28, 28, 8, 8, SpriteImage{10, 10, wide, sizeof wide}, palette);
  EXPECT_EQ(PixelAt(t.m_surface, 31, 28), 0x801Fu);
  EXPECT_EQ(PixelAt(t.m_surface, 27, 28), 0xFFFFu);
}

// Uses DecodeZeroRuns as the reference: each uploaded texel must be the palette entry of the index
// it decodes, so the two decoders cannot drift apart.
TEST_F(TextureTest, SpriteUploadDecodesRunsAsTheSpriteReaderDoes) {
  uint32_t palette[256] = {};
  // Index 0 keeps the value 0, transparent, while 1, 2 and 3 become 0x8111, 0x8222 and 0x8333, so
  // a misplaced index shows.
  for (int i = 1; i < 256; ++i) palette[i] = 0x8000u | uint32_t(i * 0x111 & 0x7FFF);
  // A count of 0 stands for one transparent pixel; runs cross row ends.
  struct Case {
    int w, h;
    std::vector<uint8_t> coded;
  };
  // The first stream decodes to 0, 1, 2. The second gives rows 1, 0 and 0, 2. In the third, the
  // run of 3 after the 2 fills the rest of row 0 and one pixel of row 1; a single transparent
  // pixel and a 1 follow.
  const Case cases[] = {
      {3, 1, {0, 0, 1, 2}},
      {2, 2, {1, 0, 0, 0, 1, 2}},
      {3, 2, {2, 0, 3, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> indices;
    ASSERT_TRUE(DecodeZeroRuns(c.coded.data(), c.coded.size(), c.w, c.h, &indices));
    CTexture t(8, 8, TF_ARGB1555);
    t.Fill(nullptr, 0xFFFFFFFFu);
    t.UploadSprite(1, 1, 4, 4, SpriteImage{c.w, c.h, c.coded.data(), c.coded.size()}, palette);
    for (int row = 0; row < c.h; ++row)
      for (int col = 0; col < c.w; ++col)
        EXPECT_EQ(PixelAt(t.m_surface, 1 + col, 1 + row), palette[indices[row * c.w + col]])
            << c.w << "x" << c.h << " at " << col << "," << row;
  }
}

TEST_F(TextureTest, DrawQueuesAnOverlayQuadMappingTexelsToPixels) {
  float su = g_texelOffsetU, sv = g_texelOffsetV;
  // The offset is set to half a texel so the expected coordinates are fixed: the left edge is (0 +
  // 0.5) / 64 and the right edge (16 + 0.5) / 64.
  g_texelOffsetU = g_texelOffsetV = 0.5f;
  CTexture t(64, 32, TF_ARGB1555);
  t.Draw(10, 20, 16, 8, 0x80FFFFFFu);
  ASSERT_EQ(renderer_->m_transOverlayList.size(), 1u);
  CRenderFace* f = renderer_->m_transOverlayList[0].second;
  EXPECT_EQ(f->m_tex, &t);
  EXPECT_EQ(f->m_primType, kPrimTriangleStrip);
  EXPECT_EQ(f->m_verts[3].x, 26.f);
  EXPECT_EQ(f->m_verts[3].y, 28.f);
  EXPECT_FLOAT_EQ(f->m_verts[0].u, 0.5f / 64);
  EXPECT_FLOAT_EQ(f->m_verts[3].u, 16.5f / 64);
  EXPECT_FLOAT_EQ(f->m_verts[3].v, 8.5f / 32);
  EXPECT_EQ(f->m_verts[1].diffuse, 0x80FFFFFFu);
  EXPECT_EQ(f->m_verts[1].specular, 0xFFFFFFFFu);
  // The queued face points at t, so the lists are emptied before t is destroyed.
  renderer_->ResetLists();
  g_texelOffsetU = su;
  g_texelOffsetV = sv;
}

TEST_F(TextureTest, MipLevelsFollowUploadsWhenTrilinearIsOn) {
  // The filter setting is read when the device starts, so it has to change between Stop and Start.
  Stop();
  int saved = g_trilinearFilter;
  g_trilinearFilter = 1;
  Start(Config());
  ASSERT_EQ(g_mipmapSurfaceFlags, DDSD_MIPMAPCOUNT);
  {
    // The block ends the texture's life before the device is stopped again.
    CTexture t(16, 8, TF_ARGB8888);
    std::vector<uint32_t> img(16 * 8, 0xFF00FF00u);
    t.UpdateRect(0, 0, 16, 8, img.data(), false, 0);
    ASSERT_NE(t.m_surface->MipLevel(1), nullptr);
    EXPECT_EQ(t.m_surface->MipLevel(1)->Width(), 8);
    EXPECT_EQ(PixelAt(t.m_surface->MipLevel(1), 7, 3), 0xFF00FF00u);
    EXPECT_EQ(t.m_surface->MipLevel(4), nullptr);  // log2 of the smaller side: 3 levels
  }
  // The old setting goes back before the restart, so the fixture is left with a device started
  // under it.
  g_trilinearFilter = saved;
  Stop();
  Start(Config());
}

}  // namespace
