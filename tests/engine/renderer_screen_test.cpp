// The renderer's work on the finished frame, on the recording device: screenshots read back from
// their BMP and JPEG files (odd widths padded, the watermark in the corner with magenta
// see-through, 32- and 16-bit screens), the rating mark's phases by the local time, the rank
// digits, and the wave and noise effects on the locked target with a fixed random number.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/math/trig_tables.h"
#include "core/mode_hooks.h"
#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/sprite_writer.h"
#include "engine/formats/bitmap_res.h"
#include "engine/renderer.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "session/session.h"
#include "support/message_box_script.h"
#include "support/data_texture_test.h"

namespace {

using plat::gpu::Surface;

// Pixel (x, y) of a smooth test pattern (so that a JPEG keeps it closely), 0x00RRGGBB.
uint32_t Pattern(int x, int y) {
  // On a 1023x767 screen no channel wraps, which would put a hard edge in the picture: red ends at
  // 1022 / 4 = 255, green at 766 / 3 = 255 and blue at (1022 + 766) / 8 = 223.
  return uint32_t(x / 4 & 0xFF) << 16 | uint32_t(y / 3 & 0xFF) << 8 | uint32_t((x + y) / 8 & 0xFF);
}

class RendererScreenTest : public qftest::DataTextureTest {
 protected:
  // Replaces the running device by one of this size and depth. The old render target goes with it,
  // so a test paints after this call, not before.
  void StartAt(int w, int h, int bits = 32) {
    Stop();
    plat::gpu::DeviceConfig c = Config();
    c.displayWidth = c.clientWidth = w;
    c.displayHeight = c.clientHeight = h;
    c.displayBits = bits;
    Start(c);
    renderer_->SetViewport(w, h);
  }
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    // The overlay pictures (names in UTF-8 on disk).
    const std::vector<uint32_t> px(16, 0xFF808080u);
    data.Write("texture/유저인터페이스/t_12세.tga",
                datakit::BitmapWriter::Tga(4, 4, px, 32, false));
    data.Write("texture/effect/사자(A).bmp", datakit::BitmapWriter::Bmp24(4, 4, px));
    data.Write("texture/effect/독수리(B).bmp",
                datakit::BitmapWriter::Bmp24(4, 4, px));
  }
  void TearDown() override {
    // The rating test's time source refers to a local variable of the test body, which is gone by
    // now, so it is dropped before anything can ask for the time again.
    plat::SetLocalTimeSource(nullptr);
    GetModeDrawingHooks() = ModeDrawingHooks{};
    SetScreenEffectRandom(nullptr);
    g_screenEffectFrames = 0;
    g_screenEffectPhase = 0;
    g_rankScores[0] = g_rankScores[1] = -1;
    g_session.isEffectOn = 1;
    g_clientInfo.m_serviceType = SERVICE_KOREA;
    DataTextureTest::TearDown();
  }
  Surface* Target() const { return g_3dDevice.GetRenderTarget(); }
  // Fills the target through PackArgb, so the same pattern works on 32- and 16-bit screens. f is a
  // plain function pointer, so a lambda passed here must not capture. A failed lock ends only
  // Paint, not the calling test.
  void Paint(uint32_t (*f)(int, int)) {
    Surface* s = Target();
    plat::gpu::LockedRect lr;
    ASSERT_EQ(s->Lock(nullptr, plat::gpu::kLockWait, &lr), 0);
    for (int y = 0; y < s->Height(); ++y)
      for (int x = 0; x < s->Width(); ++x)
        plat::gpu::WritePixelValue(lr.bits + size_t(y) * lr.pitch + size_t(x) * s->BytesPerPixel(),
                                   s->BytesPerPixel(), plat::gpu::PackArgb(s->Format(), 0xFF000000u | f(x, y)));
    s->Unlock();
  }
  uint32_t Rgb(int x, int y) const { return qftest::PixelAt(Target(), x, y) & 0xFFFFFF; }

};

struct Bmp {
  int width = 0, height = 0;
  uint32_t fileSize = 0, offset = 0;
  std::vector<uint8_t> bytes;
  // 0x00RRGGBB of pixel (x, y), top row 0.
  uint32_t At(int x, int y) const {
    // Rows are padded to 4 bytes and stored bottom row first, each pixel as blue, green, red.
    // Nothing checks the range, so a test asserts the size before it calls At.
    const int stride = (width * 3 + 3) & ~3;
    const uint8_t* p = bytes.data() + offset + size_t(height - 1 - y) * stride + size_t(x) * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
};
// Data that is too short or lacks the BM mark gives a Bmp of size 0, so the caller's size check
// fails. The 54 bytes are the 14-byte file header and the 40-byte info header. The height keeps
// its sign, so a file stored top row first would fail that check too.
Bmp ReadBmp(const std::vector<uint8_t>& b) {
  Bmp out;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return out;
  out.fileSize = ReadU32(b.data() + 2);
  out.offset = ReadU32(b.data() + 10);
  out.width = int32_t(ReadU32(b.data() + 18));
  out.height = int32_t(ReadU32(b.data() + 22));
  out.bytes = b;
  return out;
}

TEST_F(RendererScreenTest, BmpAndJpegOfAnOddSizedScreenReadBackAsTheScreen) {
  StartAt(1023, 767);
  Paint(Pattern);
  ASSERT_TRUE(renderer_->SaveScreenShot("shot.bmp", nullptr));
  const std::vector<uint8_t> file = data.Read("shot.bmp");
  const Bmp bmp = ReadBmp(file);
  ASSERT_EQ(bmp.width, 1023);
  ASSERT_EQ(bmp.height, 767);
  const size_t stride = (1023 * 3 + 3) & ~3;  // padded to 4 bytes: 3072
  EXPECT_EQ(stride, 3072u);
  EXPECT_EQ(file.size(), 54 + stride * 767);
  EXPECT_EQ(bmp.fileSize, file.size());
  EXPECT_EQ(bmp.offset, 54u);
  EXPECT_EQ(ReadU16(file.data() + 28), 24);
  // The four corners and an inner point: a wrong stride would skew the rows and a wrong row order
  // would swap top and bottom.
  for (auto [x, y] : {std::pair{0, 0}, {1022, 0}, {0, 766}, {1022, 766}, {511, 300}})
    EXPECT_EQ(bmp.At(x, y), Pattern(x, y)) << x << "," << y;

  ASSERT_TRUE(renderer_->SaveScreenShotJpeg("shot.jpg", nullptr));
  const std::vector<uint8_t> jpeg = data.Read("shot.jpg");
  int w = 0, h = 0;
  std::vector<uint8_t> bgr;
  ASSERT_TRUE(plat::image::DecodeJpegBgr(jpeg.data(), jpeg.size(), &w, &h, &bgr));
  ASSERT_EQ(w, 1023);
  ASSERT_EQ(h, 767);
  // A smooth image: every channel within a few levels after the lossy round trip.
  long worst = 0;
  // Steps of 37 and 41 are no multiples of 8, so the samples fall on varying places within the
  // JPEG's 8x8 blocks.
  for (int y = 0; y < h; y += 37)
    for (int x = 0; x < w; x += 41) {
      const uint32_t p = Pattern(x, y);
      // The decoded bytes are blue, green, red with the top row first, so channel c matches bits 8
      // * c of the pattern.
      const uint8_t* q = bgr.data() + (size_t(y) * w + x) * 3;
      for (int c = 0; c < 3; ++c) {
        const long want = long(p >> (8 * c) & 0xFF);
        worst = std::max(worst, std::labs(want - long(q[c])));
      }
    }
  EXPECT_LE(worst, 12);

  EXPECT_FALSE(renderer_->SaveScreenShot("no/such/../../..\\..\\x.bmp", nullptr));
}

TEST_F(RendererScreenTest, WatermarkCoversTheBottomRightCornerWithMagentaSeeThrough) {
  for (int bits : {32, 16}) {
    StartAt(1024, 768, bits);
    Paint([](int, int) { return 0x204060u; });
    // The 100x30 mark lands at (1024 - 100, 768 - 30) = (924, 738). Its see-through top row is
    // screen row 738, so the white starts at 739, and its blue pixel (99, 5) comes out at (1023,
    // 743).
    CBitmapRes mark;
    mark.Create(100, 30);  // opaque white
    uint32_t* mp = mark.GetPixels();
    for (int x = 0; x < 100; ++x) mp[x] = 0xFFFF00FFu;  // its top row: see-through
    mp[100 * 5 + 99] = 0xFF0000FFu;                     // (99, 5) blue
    ASSERT_TRUE(renderer_->SaveScreenShot("w.bmp", &mark));
    const Bmp bmp = ReadBmp(data.Read("w.bmp"));
    ASSERT_EQ(bmp.width, 1024);
    // Taken from the file, not from the painted 0x204060, because a 16-bit screen rounds the
    // colour.
    const uint32_t screen = bmp.At(0, 0);
    struct Case {
      int x, y;
      bool mark;
    } cases[] = {{923, 767, false}, {924, 767, true},  {1023, 767, true}, {924, 737, false},
                 {924, 738, false}, {1000, 738, false}, {924, 739, true}};
    // A 16-bit screen keeps 5 or 6 bits per channel: white reads back as 0xF8FCF8.
    const uint32_t white = bits == 32 ? 0xFFFFFFu : 0xF8FCF8u;
    const uint32_t blue = bits == 32 ? 0x0000FFu : 0x0000F8u;
    for (const Case& k : cases) {
      if (k.mark)
        EXPECT_EQ(bmp.At(k.x, k.y), white) << bits << " " << k.x << "," << k.y;
      else
        EXPECT_EQ(bmp.At(k.x, k.y), screen) << bits << " " << k.x << "," << k.y;
    }
    EXPECT_EQ(bmp.At(1023, 743), blue) << bits;
    ASSERT_TRUE(renderer_->SaveScreenShotJpeg("w.jpg", &mark));
    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    const std::vector<uint8_t> jpeg = data.Read("w.jpg");
    ASSERT_TRUE(plat::image::DecodeJpegBgr(jpeg.data(), jpeg.size(), &w, &h, &bgr));
    // (960, 760) lies inside the mark and (960, 700) above it. The limits leave room for JPEG loss
    // around white and the screen's blue of 0x60, or 96.
    const uint8_t* light = bgr.data() + (size_t(760) * w + 960) * 3;
    const uint8_t* dark = bgr.data() + (size_t(700) * w + 960) * 3;
    EXPECT_GT(light[0], 230);
    EXPECT_LT(dark[0], 120);
  }
}

TEST_F(RendererScreenTest, RatingMarkFadesInAtTheHourAndOutTenSecondsLater) {
  plat::LocalTime now;
  now.hour = 9;
  plat::SetLocalTimeSource([&] { return now; });
  g_session.isEffectOn = 0;
  // Each call is one frame and moves the fade on by one step, so the number and order of calls
  // matter. The lists are emptied first, so entry 0 belongs to this frame; -1 means that nothing
  // was queued.
  auto alpha = [&] {
    renderer_->ResetLists();
    renderer_->DrawOverlays();
    if (renderer_->m_transOverlayList.empty()) return -1;
    return int(renderer_->m_transOverlayList[0].second->m_verts[0].diffuse >> 24);
  };
  now.minute = 59, now.second = 59;
  EXPECT_EQ(alpha(), -1);
  // The fade counts frames, not seconds: two calls at the same second give 1 and 2.
  now.minute = 0, now.second = 0;
  EXPECT_EQ(alpha(), 1);
  EXPECT_EQ(alpha(), 2);
  now.second = 5;
  EXPECT_EQ(alpha(), 3);
  now.second = 10;
  EXPECT_EQ(alpha(), 2);  // fading out
  EXPECT_EQ(alpha(), 1);
  EXPECT_EQ(alpha(), 0);
  EXPECT_EQ(alpha(), 0);  // already 0: back to idle, this frame still drawn
  EXPECT_EQ(alpha(), -1);
  // The mark is idle again here, so second 0 of the hour would start a new fade in the Korean
  // service.
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  now.second = 0;
  EXPECT_EQ(alpha(), -1);  // never outside the Korean service
}

TEST_F(RendererScreenTest, RankDigitsShowBothScoresMovedRightWhenOneExceedsNine) {
  // No time source is set in this test, so in the Korean service the rating mark could join the
  // same list when the test runs at the top of an hour.
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  datakit::ActDesc act;
  datakit::ActFrameDesc frame;
  frame.layers.resize(1);  // offset 0: the quad starts at the anchor + 0.5
  // All ten actions share one frame, so a digit's place does not depend on its value.
  act.actions.assign(10, {frame});
  datakit::SprDesc spr;
  spr.palImages = {{4, 4, std::vector<uint8_t>(16, 1)}};
  const std::string folder = "sprite/이팩트/";
  data.Write(folder + "RankFont.act", datakit::SpriteWriter::Act(act));
  data.Write(folder + "RankFont.spr", datakit::SpriteWriter::Spr(spr));
  GetModeDrawingHooks().getMapFlagB = [] { return 1; };
  g_rankScores[0] = 7;
  g_rankScores[1] = 12;
  renderer_->DrawOverlays();
  std::vector<std::pair<float, float>> digits;
  for (auto& [key, f] : renderer_->m_transOverlayList)
    if (f->m_verts[0].diffuse == 0xFFFFFFFFu) digits.emplace_back(f->m_verts[0].x, f->m_verts[0].y);
  const float w = float(renderer_->m_width);
  // Each score is written from its last digit leftwards: 12 gives the 2 at +32, then the 1 at +0.
  // The 7 stands at +32 too, because the other score has two digits.
  EXPECT_EQ(digits, (std::vector<std::pair<float, float>>{
                        {w - 207 + 32 + 0.5f, 50.5f},   // 7
                        {w - 207 + 32 + 0.5f, 108.5f},  // 2
                        {w - 207 + 0.5f, 108.5f}}));    // 1
  renderer_->ResetLists();
  // One score of -1 is enough to hide both, as the other is still 7.
  g_rankScores[1] = -1;  // no rank display
  renderer_->DrawOverlays();
  EXPECT_TRUE(renderer_->m_transOverlayList.empty());
}

TEST_F(RendererScreenTest, NoiseRepeatsRowsAndShiftsWithinTheRow) {
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  auto rowId = [](int x, int y) { return uint32_t(y) << 16 | uint32_t(x); };
  // The shift is random * 16 bytes, at most one row, at 4 bytes a pixel. At width 64, random 7
  // gives 112 bytes or 28 pixels and random 1 gives 4 pixels. At width 16 the row has only 64
  // bytes, so the shift covers all 16 pixels and the odd rows keep their content.
  struct Case {
    int width;
    int kind;
    int random;
  } cases[] = {{64, 0, 0}, {64, 1, 7}, {64, 1, 1}, {16, 1, 7}};  // 16 px: 112 bytes > the row
  // Static, so that the lambda below can read it without a capture.
  static int s_random;
  int width = 0;
  for (const Case& k : cases) {
    if (k.width != width) StartAt(width = k.width, 8);
    SetScreenEffectRandom([] { return s_random; });
    s_random = k.random;
    // Painted anew for each case, because the effect changes the target in place.
    Paint(rowId);
    g_screenEffectKind = k.kind;
    g_screenEffectPhase = 0;  // raised to 2: period 2
    g_screenEffectFrames = 3;
    renderer_->DrawOverlays();
    const int shift = k.kind == 1 ? std::min(k.random * 16, k.width * 4) / 4 : 0;  // pixels
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < k.width; ++x) {
        // Even rows stay; odd rows take the row below (the bottom row itself), shifted right in
        // kind 1 with the row's first pixels kept.
        uint32_t want = rowId(x, y);
        const int src = y == 7 ? 7 : y + 1;
        if (y % 2 == 1) want = x < shift ? rowId(x, y) : rowId(x - shift, src);
        ASSERT_EQ(Rgb(x, y), want & 0xFFFFFF) << k.kind << "/" << k.random << " " << x << "," << y;
      }
    EXPECT_EQ(g_screenEffectPhase, 4);
  }
  // The phase passing 16 counts a cycle; with effects off nothing runs.
  g_screenEffectPhase = 16;
  // 16 + 2 passes 16, so the phase starts again at 2 and the frame count drops from 3 to 2.
  renderer_->DrawOverlays();
  EXPECT_EQ(g_screenEffectPhase, 2);
  EXPECT_EQ(g_screenEffectFrames, 2);
  // The count is still 2, so it is this setting that stops the effect.
  g_session.isEffectOn = 0;
  renderer_->DrawOverlays();
  EXPECT_EQ(g_screenEffectPhase, 2);
}

TEST_F(RendererScreenTest, WaveShiftsRowsBySineAndNeverMovesTheTopRowLeft) {
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  StartAt(256, 2);
  auto column = [](int x, int y) { return uint32_t(y) << 16 | uint32_t(x); };
  // Phase 83 puts the bottom row at 90 degrees and the top at 92, near the sine's peak, so both
  // move 2 pixels right. Phase 263 gives 270 and 272: the bottom row moves 2 left, the top stays.
  // At phase 0 the sines of 7 and 9 degrees are too small to move a pixel.
  struct Case {
    int16_t phase;
    int bottomShift;  // pixels, rows: bottom at phase + 7, top 2 degrees on
    int topShift;
  } cases[] = {{83, 2, 2}, {263, -2, 0}, {0, 0, 0}};
  g_screenEffectKind = 2;
  g_screenEffectFrames = 1;
  for (const Case& k : cases) {
    Paint(column);
    g_screenEffectPhase = k.phase;
    renderer_->DrawOverlays();
    EXPECT_EQ(g_screenEffectPhase, (k.phase + 7) % 360);
    for (int y = 0; y < 2; ++y) {
      const int s = y == 1 ? k.bottomShift : k.topShift;
      for (int x = 0; x < 256; ++x) {
        // A positive shift moves the row right. Pixels whose source lies outside the row keep
        // their own colour: x = 0 and 1 for a shift of 2, x = 254 and 255 for -2.
        const int from = x - s;
        const uint32_t want = from >= 0 && from < 256 ? column(from, y) : column(x, y);
        ASSERT_EQ(Rgb(x, y), want) << k.phase << " " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(g_screenEffectFrames, 1);  // the wave does not count down
}

}  // namespace
