// Text on the screen end to end: the OpenGL device on an offscreen window (Mesa's software
// renderer in CI), a Korean and a Latin line written with FreeType into a memory surface and
// shown through the renderer, and a line written straight onto the render target. The read-back
// frame is compared with a small committed image within a tolerance; QUILLFEN_UPDATE_GOLDEN=1
// rewrites it (look at it before committing it). A screenshot request then writes
// "screen<server>000.jpg" into the game folder's ScreenShot folder, which decodes to the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/client_info.h"
#include "core/mode.h"
#include "datakit/bitmap_writer.h"
#include "engine/dib_draw_surface.h"
#include "engine/renderer.h"
#include "engine/text_drawer.h"
#include "platform/codepage.h"
#include "platform/image.h"
#include "session/session.h"
#include "support/gl_scene.h"
#include "support/golden_image.h"
#include "support/temp_data_folder.h"

namespace {

constexpr int kW = 160, kH = 56;

std::filesystem::path GoldenPath() {
  return std::filesystem::path(__FILE__).parent_path() / "data" / "text_screen.ppm";
}

TEST(TextScreen, KoreanAndLatinLinesMatchTheCommittedImageAndTheScreenshot) {
  qftest::TempDataFolder data;
  // The watermark is all magenta: the screenshot shows the frame unchanged.
  data.Write("texture/scr_logo.bmp",
             datakit::BitmapWriter::Bmp24(8, 4, std::vector<uint32_t>(32, 0xFFFF00FFu)));
  qftest::GlScene scene(kW, kH);
  CRenderer* renderer = scene.renderer();
  ASSERT_NE(renderer, nullptr);
  g_fontCache.Clear();
  const int32_t savedLanguage = g_languageKind, savedMulti = g_multiLanguage;
  g_languageKind = 0;
  g_multiLanguage = 0;
  std::vector<uint8_t> frame;
  {
    CDibDrawSurface surface(kW, 40);
    surface.Fill(nullptr, 0xFFFF00FFu);  // see-through
    {
      CTextDrawer drawer(&surface);
      const std::string korean = plat::codepage::Utf8ToCp("굴림 한글 글자", 949);
      drawer.SetFont(0, 14, 0);
      drawer.SetTextColor(0x00FFFF);  // yellow
      drawer.DrawText(4, 2, korean.c_str(), int(korean.size()));
      drawer.SetFont(1, 14, 1);
      drawer.SetTextColor(0xFFFFFF);
      drawer.DrawText(4, 20, "Latin line 123", 14);
    }
    renderer->m_backgroundColor = 0xFF203050u;
    renderer->ClearBackground();
    surface.Draw(0, 0, kW, 40, 0xFFFFFFFFu);
    ASSERT_TRUE(renderer->DrawScene());
    renderer->DrawScreenText(4, 40, "Screen 456", 0x80FF80);  // onto the render target
    frame = qftest::ReadBackRgb(kW, kH);
    ASSERT_EQ(frame.size(), size_t(kW) * kH * 3);
    renderer->ShowFrame(false);

    auto at = [&](int x, int y) {
      const uint8_t* p = &frame[(size_t(y) * kW + x) * 3];
      return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    EXPECT_EQ(at(kW - 1, 0), 0x203050u);  // the key colour shows the background
    int yellow = 0, white = 0, green = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint32_t c = at(x, y);
        yellow += c == 0xFFFF00u && y < 18;
        white += c == 0xFFFFFFu && y >= 18 && y < 40;
        green += c == 0x80FF80u && y >= 40;
      }
    EXPECT_GT(yellow, 80);
    EXPECT_GT(white, 60);
    EXPECT_GT(green, 30);
    qftest::ExpectMatchesGolden(GoldenPath(), kW, kH, frame);

    // The screenshot of the frame just presented.
    g_session.m_serverName = "Test";
    g_screenshotCounter = 0;
    Mode mode;
    mode.SendMsg(MM_SCREENSHOT, 0, 0, 0);
    mode.TakeScreenShot();
    const std::vector<uint8_t> jpeg = data.Read("ScreenShot/screenTest000.jpg");
    ASSERT_FALSE(jpeg.empty());
    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    ASSERT_TRUE(plat::image::DecodeJpegBgr(jpeg.data(), jpeg.size(), &w, &h, &bgr));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    long total = 0;
    for (size_t i = 0; i < size_t(kW) * kH; ++i)
      for (int c = 0; c < 3; ++c) total += std::labs(long(frame[i * 3 + c]) - long(bgr[i * 3 + 2 - c]));
    EXPECT_LT(double(total) / (kW * kH * 3), 8.0);  // lossy, text edges blur
    g_session.m_serverName.clear();
  }
  g_languageKind = savedLanguage;
  g_multiLanguage = savedMulti;
  g_fontCache.Clear();
}

}  // namespace
