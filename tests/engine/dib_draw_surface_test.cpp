// CDibDrawSurface: pixel operations read back from its memory, clipped at every edge; action
// frames and texel blocks; the tiles and the once-per-change upload; the device's factory.
#include "engine/dib_draw_surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/3d_device.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "support/recording_device_fixture.h"

namespace {

using namespace plat::gpu;

// Opaque magenta: keyed copies skip a source pixel of this value, and the device's factory fills
// new surfaces with it.
constexpr uint32_t kKey = 0xFFFF00FFu;
// Differs from the colours the tests draw, so comparing with it counts the written pixels.
constexpr uint32_t kBg = 0x11223344u;

// No bounds check: x and y must lie inside the surface and its creation must have succeeded.
uint32_t At(const CDibDrawSurface& s, int x, int y) { return s.GetBits()[y * s.GetWidth() + x]; }

// Every pixel of the surface outside [x0, x1) x [y0, y1) still holds the background.
void ExpectUntouchedOutside(const CDibDrawSurface& s, int x0, int y0, int x1, int y1) {
  // Counts first and checks once, so a bad clip gives one message rather than one per pixel. With
  // an empty rectangle such as (0, 0, 0, 0) the whole surface is checked.
  int changed = 0;
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x)
      changed += (x < x0 || x >= x1 || y < y0 || y >= y1) && At(s, x, y) != kBg;
  EXPECT_EQ(changed, 0) << "outside " << x0 << "," << y0 << " " << x1 << "," << y1;
}

// Writes to the memory directly instead of through Fill, which is itself under test and would mark
// the surface dirty.
void Paint(CDibDrawSurface& s) {
  std::fill(s.GetBits(), s.GetBits() + s.GetWidth() * s.GetHeight(), kBg);
}

TEST(DibDrawSurface, FillSwapsRedAndBlueAndClipsAtEveryEdge) {
  // The right and bottom edges are exclusive: {2, 3, 5, 6} covers x 2 to 4 and y 3 to 5. A
  // rectangle of zero width, or one starting at x = 8, fills nothing.
  struct Case {
    SurfaceRect r;
    int x0, y0, x1, y1;  // expected filled area
  } cases[] = {
      {{2, 3, 5, 6}, 2, 3, 5, 6},  {{-4, -4, 3, 2}, 0, 0, 3, 2}, {{6, 5, 20, 30}, 6, 5, 8, 8},
      {{8, 0, 12, 8}, 0, 0, 0, 0}, {{3, 3, 3, 7}, 0, 0, 0, 0},   {{-9, -9, 99, 99}, 0, 0, 8, 8},
  };
  for (const Case& c : cases) {
    CDibDrawSurface s(8, 8);
    Paint(s);
    s.Fill(&c.r, 0xFF0000FFu);  // GDI-style red
    for (int y = c.y0; y < c.y1; ++y)
      for (int x = c.x0; x < c.x1; ++x) ASSERT_EQ(At(s, x, y), 0xFFFF0000u);
    ExpectUntouchedOutside(s, c.x0, c.y0, c.x1, c.y1);
  }
  CDibDrawSurface s(3, 2);
  // A null rectangle means the whole surface. The colour has red in its low byte: 0x12 moves up to
  // the red place, 0x56 down to blue, 0x34 and the alpha 0x80 stay.
  s.Fill(nullptr, 0x80563412u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.GetBits()[i], 0x80123456u);
  EXPECT_TRUE(s.IsDirty());
}

TEST(DibDrawSurface, PutPixelsKeyedAndClipped) {
  // The key is the second pixel of the first row. A keyed call leaves the destination there, an
  // unkeyed one copies it like any other colour.
  const uint32_t src[6] = {1, kKey, 3, 4, 5, 6};  // 3 x 2
  struct Case {
    int x, y;
    bool keyed;
  } cases[] = {{0, 0, true},  {0, 0, false}, {-1, 0, false},
               {6, 7, false}, {2, -1, true}, {8, 0, false}};
  for (const Case& c : cases) {
    CDibDrawSurface s(8, 8);
    Paint(s);
    s.PutPixels(c.x, c.y, 3, 2, src, c.keyed);
    // The expected area is the block cut to the 8 x 8 surface. Clipping on the left or top must
    // also skip source pixels: at x = -1 the destination's first column shows source column 1, not
    // 0.
    int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
    int x1 = std::min(c.x + 3, 8), y1 = std::min(c.y + 2, 8);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint32_t v = src[(y - c.y) * 3 + (x - c.x)];
        ASSERT_EQ(At(s, x, y), (c.keyed && v == kKey) ? kBg : v) << c.x << "," << c.y;
      }
    ExpectUntouchedOutside(s, x0, y0, x1, y1);
  }
}

TEST(DibDrawSurface, BlitFromSkipsTheKeyAndIsCutAtTheEdges) {
  CDibDrawSurface src(4, 3);
  // Each source pixel has its own value, so a copy that starts at the wrong row or column is
  // noticed.
  for (int i = 0; i < 12; ++i) src.GetBits()[i] = 0xFF000000u + uint32_t(i);
  src.GetBits()[5] = kKey;  // (1, 1)
  // The arguments of the call, then the area it should change. At (-2, -1) the 4 x 3 source loses
  // two columns and one row, which leaves 2 x 2 pixels starting with source pixel (2, 1).
  struct Case {
    int x, y, w, h;
    int x0, y0, x1, y1;
  } cases[] = {
      {1, 1, 4, 3, 1, 1, 5, 4},                                // whole source
      {6, 6, 4, 3, 6, 6, 8, 8},                                // wider and higher than what remains
      {8, 0, 4, 3, 0, 0, 0, 0},                                // x = this width: nothing
      {0, 8, 4, 3, 0, 0, 0, 0},   {-2, -1, 4, 3, 0, 0, 2, 2},  // left and top edges
      {0, 0, 10, 10, 0, 0, 4, 3},                              // asked beyond the source: cut to it
  };
  for (const Case& c : cases) {
    CDibDrawSurface s(8, 8);
    Paint(s);
    s.BlitFrom(c.x, c.y, c.w, c.h, &src);
    for (int y = c.y0; y < c.y1; ++y)
      for (int x = c.x0; x < c.x1; ++x) {
        uint32_t v = src.GetBits()[(y - c.y) * 4 + (x - c.x)];
        ASSERT_EQ(At(s, x, y), v == kKey ? kBg : v) << c.x << "," << c.y;
      }
    ExpectUntouchedOutside(s, c.x0, c.y0, c.x1, c.y1);
  }
}

// "Smaller" is about the surface, not the request: 50 x 80 fits into 100 x 100 and changes
// nothing. 200 x 50 is wider, so the surface is made anew at exactly that size, its height drops
// to 50 and the old pixels are gone.
TEST(DibDrawSurface, ResizeRecreatesOnlyWhenSmaller) {
  CDibDrawSurface s(100, 100);
  s.Resize(50, 80);
  EXPECT_EQ(s.GetWidth(), 100);
  EXPECT_EQ(s.GetHeight(), 100);
  s.Resize(200, 50);
  EXPECT_EQ(s.GetWidth(), 200);
  EXPECT_EQ(s.GetHeight(), 50);
  EXPECT_EQ(At(s, 199, 49), 0u);
  EXPECT_TRUE(s.IsDirty());
}

TEST(DibDrawSurface, FailedCreationMakesEveryOperationANoOp) {
  // A zero width, a negative height and a size of 2^40 pixels. The object exists but has no
  // memory, so the calls below must do nothing, and GetDC still reports success with a width of 0.
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {1 << 20, 1 << 20}}) {
    CDibDrawSurface s(w, h);
    EXPECT_EQ(s.GetBits(), nullptr);
    uint32_t px = 1;
    s.PutPixels(0, 0, 1, 1, &px, false);
    s.Fill(nullptr, 0);
    s.Draw(0, 0, w, h, 0);
    EXPECT_TRUE(s.GetTiles().empty());
    DrawSurfaceDC dc;
    EXPECT_TRUE(s.GetDC(&dc));
    EXPECT_EQ(dc.width, 0);
  }
}

TEST(DibDrawSurface, GetDcHandsOutThePixelsAndMarksDirty) {
  CDibDrawSurface s(5, 4);
  EXPECT_FALSE(s.IsDirty());
  DrawSurfaceDC dc;
  ASSERT_TRUE(s.GetDC(&dc));
  // GetDC itself sets the flag, because later writes through the pointer it hands out go unnoticed
  // by the surface.
  EXPECT_TRUE(s.IsDirty());
  EXPECT_EQ(dc.pitch, 20);
  EXPECT_EQ(dc.bytesPerPixel, 4);
  // bits is a byte pointer: 2 rows of 20 bytes plus 3 pixels of 4 bytes give byte 52, which is
  // pixel (3, 2).
  reinterpret_cast<uint32_t*>(dc.bits + 2 * dc.pitch)[3] = 0xFF010203u;
  s.ReleaseDC(&dc);
  EXPECT_EQ(At(s, 3, 2), 0xFF010203u);
}

TEST(DibDrawSurface, PaletteColoursWidenEachChannel) {
  // Each 5-bit channel is shifted up by three, so the full value 31 becomes 0xF8 and not 0xFF. The
  // alpha bit has no influence: it is clear here, set in the next line, and both results are
  // opaque.
  EXPECT_EQ(Argb1555ToDib(0x7FFF), 0xFFF8F8F8u);
  EXPECT_EQ(Argb1555ToDib(0x8000 | 1u << 10 | 2u << 5 | 3u), 0xFF081018u);
}

// A sprite with palette images given as indices, and a palette where index i is (i, 0, 0).
struct SpriteFixture {
  CSprRes spr;
  uint32_t pal[256];
  SpriteFixture() {
    // Index i goes into the 5-bit red channel, which Colour(i) mirrors as i * 8. Indices from 32
    // on would wrap, so the images here stay below that.
    for (int i = 0; i < 256; ++i) pal[i] = uint32_t(i & 0x1F) << 10;
  }
  // Appends to image list 0, so the order of the calls gives the layers' image indices. The
  // encoder gets only a pointer, so idx must hold w x h entries.
  void Add(int w, int h, const std::vector<uint8_t>& idx) {
    auto img = std::make_unique<SprImg>();
    img->width = int16_t(w);
    img->height = int16_t(h);
    img->coded = EncodeZeroRuns(idx.data(), w, h);
    spr.m_images[0].push_back(std::move(img));
  }
  static uint32_t Colour(int i) { return 0xFF000000u | uint32_t(i * 8) << 16; }
};

CActLayer Layer(int x, int y, int index, int mirror = 0, int kind = 0) {
  CActLayer l;
  l.x = x;
  l.y = y;
  l.imageIndex = index;
  l.mirror = mirror;
  l.kind = kind;
  return l;
}

TEST(DibDrawSurface, ActFrameLayersAreCentredMirroredAndClipped) {
  SpriteFixture f;
  f.Add(3, 2, {1, 0, 2, 3, 4, 0});  // index 0 keeps the destination
  f.Add(2, 2, {5, 6, 7, 8});
  // The first layer is centred on the point passed to DrawActFrame whatever its own offset; that
  // offset only serves to place the other layers relative to it.
  CActFrame frame;
  // The second layer at layer (10, 10) and the first's centre at (5 + 1, 5 + 1): offset (4, 4).
  frame.m_layers = {Layer(5, 5, 0), Layer(10, 10, 1, 1), Layer(0, 0, 7), Layer(0, 0, 0, 0, 1)};
  {
    CDibDrawSurface s(10, 10);
    Paint(s);
    s.DrawActFrame(4, 4, &f.spr, &frame, f.pal);
    // First image's top-left at (4 - 1, 4 - 1).
    EXPECT_EQ(At(s, 3, 3), SpriteFixture::Colour(1));
    EXPECT_EQ(At(s, 4, 3), kBg);
    EXPECT_EQ(At(s, 5, 3), SpriteFixture::Colour(2));
    EXPECT_EQ(At(s, 3, 4), SpriteFixture::Colour(3));
    EXPECT_EQ(At(s, 4, 4), SpriteFixture::Colour(4));
    EXPECT_EQ(At(s, 5, 4), kBg);
    // Second image mirrored at (4 + 10 - 6, 4 + 10 - 6) = (8, 8).
    EXPECT_EQ(At(s, 8, 8), SpriteFixture::Colour(6));
    EXPECT_EQ(At(s, 9, 8), SpriteFixture::Colour(5));
    EXPECT_EQ(At(s, 8, 9), SpriteFixture::Colour(8));
    EXPECT_EQ(At(s, 9, 9), SpriteFixture::Colour(7));
    // Four non-zero pixels from each image. The layers with image index 7 and with kind 1 add
    // nothing, as the sprite has no images for them.
    int changed = 0;
    for (int i = 0; i < 100; ++i) changed += s.GetBits()[i] != kBg;
    EXPECT_EQ(changed, 8);
  }
  // Placed across each edge (top-left corner at (x - 1, y - 1)): only the pixels inside are
  // written.
  struct Case {
    // inside counts written pixels, not covered ones. At (0, 0) the image starts at (-1, -1), so
    // only its lower row from the second column on is visible: index 4 is drawn, index 0 is not,
    // which makes 1.
    int x, y, inside;
  } cases[] = {{0, 0, 1}, {-1, 4, 1}, {10, 4, 2}, {4, 10, 2}, {4, 9, 4}, {99, 99, 0}};
  CActFrame one;
  one.m_layers = {Layer(0, 0, 0)};
  for (const Case& c : cases) {
    CDibDrawSurface s(10, 10);
    Paint(s);
    s.DrawActFrame(c.x, c.y, &f.spr, &one, f.pal);
    int changed = 0;
    for (int i = 0; i < 100; ++i) changed += s.GetBits()[i] != kBg;
    EXPECT_EQ(changed, c.inside) << c.x << "," << c.y;
  }
}

// Supplies the recording device and renderer_, which the tests need to create textures and to
// inspect the faces queued by Draw.
class DibDrawSurfaceDevice : public qftest::RecordingDeviceTest {};

TEST_F(DibDrawSurfaceDevice, TilesCoverTheSurfaceAndUploadOncePerChange) {
  CDibDrawSurface s(300, 600);
  s.Fill(nullptr, 0x00FF0000u);  // blue, alpha 0: the upload makes it opaque
  s.GetBits()[599 * 300 + 299] = 0xFFFF0000u;
  s.Draw(5, 7, 300, 600, 0xFFFFFFFFu);
  ASSERT_EQ(s.GetTiles().size(), 6u);
  // Tiles are at most 256 on a side and run row by row: 300 = 256 + 44 across, 600 = 256 + 256 +
  // 88 down.
  const int widths[6] = {256, 44, 256, 44, 256, 44}, heights[6] = {256, 256, 256, 256, 88, 88};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.GetTiles()[i]->m_usedWidth, widths[i]) << i;
    EXPECT_EQ(s.GetTiles()[i]->m_usedHeight, heights[i]) << i;
  }
  EXPECT_FALSE(s.IsDirty());
  // The upload writes the full alpha back into the surface's own memory as well as into the tile.
  EXPECT_EQ(s.GetBits()[0], 0xFF0000FFu);
  // In the 1555 tile blue is the alpha bit plus 31. The pixel (299, 599) set above lands in the
  // last tile at (299 - 256, 599 - 512) = (43, 87).
  EXPECT_EQ(qftest::PixelAt(s.GetTiles()[0]->m_surface, 0, 0), 0x801Fu);
  EXPECT_EQ(qftest::PixelAt(s.GetTiles()[5]->m_surface, 43, 87), 0xFC00u);
  ASSERT_EQ(renderer_->m_transOverlayList.size(), 6u);
  CRenderFace* last = renderer_->m_transOverlayList[5].second;
  EXPECT_EQ(last->m_tex, s.GetTiles()[5]);
  // Vertex 0 is the tile's upper left corner and vertex 3 its lower right. The last tile ends at
  // the surface's edge, 300 and 600, not at a full 256 further on.
  EXPECT_EQ(last->m_verts[0].x, 5.f + 256);
  EXPECT_EQ(last->m_verts[0].y, 7.f + 512);
  EXPECT_EQ(last->m_verts[3].x, 5.f + 300);
  EXPECT_EQ(last->m_verts[3].y, 7.f + 600);
  renderer_->ResetLists();

  // Unchanged: drawn again without an upload.
  s.GetBits()[0] = 0xFF00FF00u;  // behind the surface's back: not seen
  s.Draw(0, 0, 300, 600, 0xFFFFFFFFu);
  EXPECT_EQ(qftest::PixelAt(s.GetTiles()[0]->m_surface, 0, 0), 0x801Fu);
  // A Fill of a single pixel is enough to mark the surface dirty, so the next Draw uploads again
  // and the tile turns green.
  SurfaceRect r{0, 0, 1, 1};
  s.Fill(&r, 0x0000FF00u);
  s.Draw(0, 0, 300, 600, 0xFFFFFFFFu);
  EXPECT_EQ(qftest::PixelAt(s.GetTiles()[0]->m_surface, 0, 0), 0x83E0u);
  renderer_->ResetLists();

  // 600 is wider than the surface, so it is made anew and its tiles are dropped. The render lists
  // were emptied just before, since queued faces point to those tiles. The next Draw builds 3 x 3
  // new ones.
  s.Resize(600, 600);
  EXPECT_TRUE(s.GetTiles().empty());
  s.Draw(0, 0, 600, 600, 0xFFFFFFFFu);
  EXPECT_EQ(s.GetTiles().size(), 9u);
  renderer_->ResetLists();
}

TEST_F(DibDrawSurfaceDevice, DeviceMakesKeyFilledSurfaces) {
  // The caller owns the surface the factory returns.
  std::unique_ptr<CDibDrawSurface> s(g_3dDevice.CreateDibSurface(3, 2));
  ASSERT_NE(s->GetBits(), nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s->GetBits()[i], kKey);
}

TEST_F(DibDrawSurfaceDevice, SprImageBlocksMirroredAndClipped) {
  CTexture tex(4, 4, TF_ARGB1555);
  ASSERT_NE(tex.m_surface, nullptr);
  // Row 0: opaque (1,0,0), transparent, opaque (0,2,0); row 1: opaque (0,0,3) then transparent.
  std::vector<uint32_t> img = {0xFF080000u, 0x00000000u, 0xFF001000u, 0, 0xFF000018u, 0, 0, 0,
                               0,           0,           0,           0, 0,           0, 0, 0};
  // The channel values are multiples of 8, so they survive the 5-bit texture format and can be
  // compared exactly afterwards.
  tex.UpdateRect(0, 0, 4, 4, img.data(), false, 0);
  struct Case {
    int x, y;
    bool mirror;
    std::vector<std::pair<int, int>> red;  // destination pixels of the first texel
    int written;
  } cases[] = {
      {1, 1, false, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, 12},
      {1, 1, true, {{5, 1}, {6, 1}, {5, 2}, {6, 2}}, 12},
      {-1, -1, false, {{0, 0}}, 5},  // left and top edges cut the blocks
      {6, 6, false, {{6, 6}, {7, 6}, {6, 7}, {7, 7}}, 4},
  };
  for (const Case& c : cases) {
    CDibDrawSurface s(8, 8);
    Paint(s);
    // Draws 3 x 2 texels as blocks of 2 x 2 pixels. The three opaque ones make 12 pixels.
    // Mirrored, the first texel moves to the third column, x = 1 + 2 x 2 = 5. At (-1, -1) the
    // blocks keep 1, 2 and 2 pixels, together 5.
    s.DrawSprImage(c.x, c.y, &tex, 0, 0, 3, 2, c.mirror, 2, 2);
    for (auto [px, py] : c.red) EXPECT_EQ(At(s, px, py), 0xFF080000u) << c.x << " " << c.mirror;
    int changed = 0;
    for (int i = 0; i < 64; ++i) changed += s.GetBits()[i] != kBg;
    EXPECT_EQ(changed, c.written) << c.x << " " << c.mirror;
  }
  CTexture other(4, 4, TF_ARGB4444);
  CDibDrawSurface s(8, 8);
  Paint(s);
  // A texture in the 4444 format is refused: no pixel may change.
  s.DrawSprImage(0, 0, &other, 0, 0, 4, 4, false, 1, 1);
  ExpectUntouchedOutside(s, 0, 0, 0, 0);
}

}  // namespace
