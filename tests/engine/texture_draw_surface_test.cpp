// CTextureDrawSurface on the recording device: resizing, the locked drawing context, keyed blits
// cut at the edges, texel blocks packed in 16- and 32-bit screen formats, the forwarded
// operations; DrawSolidRect's overlay quad.
#include "engine/texture_draw_surface.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "engine/3d_device.h"
#include "engine/dib_draw_surface.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "support/recording_device_fixture.h"

namespace {

using namespace plat::gpu;

using qftest::PixelAt;

// Drops the top byte, so that only the colour of a 32-bit pixel is compared.
uint32_t Rgb(Surface* s, int x, int y) { return PixelAt(s, x, y) & 0xFFFFFF; }

class TextureDrawSurfaceTest : public qftest::RecordingDeviceTest {};

// The constructor turns a width of 10 into 12, so a request for 12 by 11 still fits and keeps the
// surface. A width of 13 does not fit, and the new surface is 16 wide.
TEST_F(TextureDrawSurfaceTest, ResizeRecreatesOnlyWhenSmaller) {
  CTextureDrawSurface s(10, 10);
  Surface* first = s.GetSurface().m_surface;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 12);
  s.Resize(12, 11);
  // Identity is compared by Id, and first is last used here, before the next Resize replaces the
  // surface.
  EXPECT_EQ(s.GetSurface().m_surface->Id(), first->Id());
  s.Resize(13, 4);
  EXPECT_EQ(s.GetSurface().m_surface->Width(), 16);
  EXPECT_EQ(s.GetSurface().m_surface->Height(), 4);  // made at the size asked
}

TEST_F(TextureDrawSurfaceTest, DcLocksThePixelsUntilReleased) {
  CTextureDrawSurface s(8, 8);
  s.Fill(nullptr, 0xFF000000u);
  DrawSurfaceDC dc;
  ASSERT_TRUE(s.GetDC(&dc));
  EXPECT_EQ(dc.bytesPerPixel, 4);
  // Row 3 starts at 3 * pitch and each pixel takes 4 bytes, so this writes pixel (2, 3).
  WritePixelValue(dc.bits + 3 * dc.pitch + 2 * 4, 4, 0xFF123456u);
  s.ReleaseDC(&dc);
  EXPECT_EQ(Rgb(s.GetSurface().m_surface, 2, 3), 0x123456u);
  // Released: the surface can be locked again.
  EXPECT_TRUE(s.GetDC(&dc));
  s.ReleaseDC(&dc);
}

TEST_F(TextureDrawSurfaceTest, BlitFromUsesTheSourceKeyAndIsCutAtTheEdges) {
  CTextureDrawSurface src(4, 4);
  std::vector<uint32_t> img(16);
  for (int i = 0; i < 16; ++i) img[i] = 0xFF000000u | uint32_t(i + 1);
  img[5] = 0xFFFF00FFu;  // (1, 1)
  // With the flag false the magenta pixel is stored as it is; leaving it out is then up to
  // BlitFrom.
  src.PutPixels(0, 0, 4, 4, img.data(), false);
  // x0 to y1 is the part of the target that changes, right and bottom excluded. For {-1, -2, 3, 3}
  // only columns 0 and 1 of row 0 remain, and pixel (0, 0) shows source pixel (1, 2). A 9x9
  // request stops at the 4x4 source.
  struct Case {
    int x, y, w, h;
    int x0, y0, x1, y1;
  } cases[] = {
      {2, 2, 4, 4, 2, 2, 6, 6}, {6, 5, 4, 4, 6, 5, 8, 8}, {-1, -2, 3, 3, 0, 0, 2, 1},
      {8, 0, 4, 4, 0, 0, 0, 0}, {0, 0, 9, 9, 0, 0, 4, 4},
  };
  for (const Case& c : cases) {
    CTextureDrawSurface d(8, 8);
    d.Fill(nullptr, 0xFF00FF00u);
    d.BlitFrom(c.x, c.y, c.w, c.h, &src);
    Surface* ds = d.GetSurface().m_surface;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        uint32_t v = inside ? img[(y - c.y) * 4 + (x - c.x)] & 0xFFFFFF : 0x00FF00u;
        // A key pixel in the source leaves the green background standing.
        if (v == 0xFF00FFu) v = 0x00FF00u;
        EXPECT_EQ(Rgb(ds, x, y), v) << c.x << "," << c.y << " at " << x << "," << y;
      }
  }
  // A memory surface is not a source for a device surface.
  CDibDrawSurface dib(4, 4);
  CTextureDrawSurface d(8, 8);
  d.Fill(nullptr, 0xFF00FF00u);
  d.BlitFrom(0, 0, 4, 4, &dib);
  EXPECT_EQ(Rgb(d.GetSurface().m_surface, 0, 0), 0x00FF00u);
}

TEST_F(TextureDrawSurfaceTest, ActFramesDrawNothingAndOtherOperationsForward) {
  CSprRes spr;
  auto img = std::make_unique<SprImg>();
  img->width = img->height = 2;
  const uint8_t idx[4] = {1, 1, 1, 1};
  img->coded = EncodeZeroRuns(idx, 2, 2);
  spr.m_images[0].push_back(std::move(img));
  CActFrame frame;
  frame.m_layers.resize(1);
  uint32_t pal[256];
  // Index 1 maps to white like every other entry, so a drawn image would stand out against the
  // blue fill.
  for (uint32_t& p : pal) p = 0x7FFF;
  CTextureDrawSurface s(8, 8);
  s.Fill(nullptr, 0xFF0000FFu);
  s.DrawActFrame(4, 4, &spr, &frame, pal);
  Surface* ss = s.GetSurface().m_surface;
  EXPECT_EQ(Rgb(ss, 4, 4), 0x0000FFu);
  const uint32_t px[2] = {0xFFFF00FFu, 0xFF010203u};
  s.PutPixels(1, 1, 2, 1, px, true);
  EXPECT_EQ(Rgb(ss, 2, 1), 0x010203u);
  // The target starts black, so the blue and 0x010203 found below can only come from Draw.
  g_3dDevice.Clear(0xFF000000u);
  s.Draw(10, 10, 8, 8, 0xFFFFFFFFu);
  EXPECT_EQ(Rgb(g_3dDevice.GetRenderTarget(), 10, 10), 0x0000FFu);
  EXPECT_EQ(Rgb(g_3dDevice.GetRenderTarget(), 12, 11), 0x010203u);
}

// Texels: (0,0) opaque (1, 2, 3) in 5 bits, (1,0) transparent, (0,1) opaque white.
void FillSprTexture(CTexture* t) {
  // The image is 4 wide, so img[4] is the first texel of row 1. The texels left at 0 are
  // transparent.
  std::vector<uint32_t> img(16, 0);
  img[0] = 0xFF081018u;
  img[4] = 0xFFFFFFFFu;
  t->UpdateRect(0, 0, 4, 4, img.data(), false, 0);
}

TEST_F(TextureDrawSurfaceTest, SprImageIsPackedInTheScreenFormat) {
  // The second pass restarts the device with a 16-bit display. The texture and surface are local
  // to the loop body, so they are gone before Stop runs.
  for (bool sixteen : {false, true}) {
    if (sixteen) {
      Stop();
      DeviceConfig cfg = Config();
      cfg.displayBits = 16;
      Start(cfg, DEVF_FULLSCREEN | DEVF_BACKBUFFER | 4);
    }
    CTexture tex(4, 4, TF_ARGB1555);
    FillSprTexture(&tex);
    CTextureDrawSurface s(8, 8);
    s.Fill(nullptr, 0xFF000000u);
    Surface* ss = s.GetSurface().m_surface;
    ASSERT_EQ(ss->BytesPerPixel(), sixteen ? 2 : 4);
    // Green grows from 5 to 6 bits in the 16-bit format, so 2 becomes 4. White's green 31 becomes
    // 62, hence 0xFFDF and not 0xFFFF; in 32 bits each 31 becomes 0xF8.
    uint32_t colour = sixteen ? (1u << 11 | 4u << 5 | 3u) : 0x081018u;
    uint32_t white = sixteen ? 0xFFDFu : 0xF8F8F8u;
    auto at = [&](int x, int y) { return PixelAt(ss, x, y) & (sixteen ? 0xFFFF : 0xFFFFFF); };
    // Each texel becomes a 2x2 block. Mirroring puts texel (1, 0) at columns 6 and 7 and moves the
    // opaque texel (0, 0) to columns 8 and 9, off the surface.
    s.DrawSprImage(6, -1, &tex, 0, 0, 2, 2, true, 2, 2);  // mirrored, cut at the top and right
    EXPECT_EQ(at(7, 0), 0u);                              // transparent texel first
    EXPECT_EQ(at(6, 0), 0u);
    // Texel (0, 0) covers columns and rows 5 and 6; the white texel below it starts at row 7, and
    // its second row is cut.
    s.DrawSprImage(5, 5, &tex, 0, 0, 2, 2, false, 2, 2);  // cut at the bottom and right
    EXPECT_EQ(at(5, 5), colour);
    EXPECT_EQ(at(6, 6), colour);
    EXPECT_EQ(at(7, 5), 0u);
    EXPECT_EQ(at(5, 7), white);
    EXPECT_EQ(at(6, 7), white);
    // One column of two texels, each 2 wide and 1 high, starts at column -1, so only column 0 is
    // visible.
    s.DrawSprImage(-1, 0, &tex, 0, 0, 1, 2, false, 2, 1);  // cut at the left
    EXPECT_EQ(at(0, 0), colour);
    EXPECT_EQ(at(0, 1), white);
    EXPECT_EQ(at(1, 0), 0u);
  }
}

class SolidRectTest : public qftest::RecordingDeviceTest {};

TEST_F(SolidRectTest, QueuesAnOverlayQuadUnlessFullyTransparent) {
  DrawSolidRect(1, 2, 30, 40, 0x00FFFFFFu);
  EXPECT_TRUE(renderer_->m_transOverlayList.empty());
  DrawSolidRect(1, 2, 30, 40, 0x01000000u);
  ASSERT_EQ(renderer_->m_transOverlayList.size(), 1u);
  CRenderFace* f = renderer_->m_transOverlayList[0].second;
  EXPECT_EQ(f->m_tex, &g_blankTexture);
  EXPECT_EQ(f->m_numVerts, 4);
  // Corners in triangle strip order: top left, top right, bottom left, bottom right. The right
  // edge is 1 + 30 and the bottom edge 2 + 40.
  const float xs[4] = {1, 31, 1, 31}, ys[4] = {2, 2, 42, 42};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(f->m_verts[k].x, xs[k]);
    EXPECT_EQ(f->m_verts[k].y, ys[k]);
    // Depth and rhw are compared by bit pattern, so even a difference in the last bit fails.
    EXPECT_EQ(std::bit_cast<uint32_t>(f->m_verts[k].z), 0x358637BDu);
    EXPECT_EQ(std::bit_cast<uint32_t>(f->m_verts[k].rhw), 0x3F7FFFEFu);
    EXPECT_EQ(f->m_verts[k].diffuse, 0x01000000u);
    EXPECT_EQ(f->m_verts[k].u, 0.f);
  }
  renderer_->ResetLists();
}

}  // namespace
