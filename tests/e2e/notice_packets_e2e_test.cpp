// Server notices end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in CI)
// against a scripted map server on loopback: a scripted 0x040c notice shows in the notice balloon
// (its part of the frame matches a committed image) and in both chat lists, and the balloon is
// gone 20000 ms after it was shown on an injected clock; a scripted 0x0145 hands its picture to
// the picture window; a scripted 0x0294 opens the book of the data folder. The picture and book
// windows are placeholders, so their messages are read from the window manager's record.
// QUILLFEN_UPDATE_GOLDEN=1 rewrites the image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/renderer.h"
#include "game/game_mode.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/game_mode_scene.h"
#include "support/game_packet_writer.h"
#include "support/golden_image.h"
#include "support/packet_builder.h"
#include "support/recording_windows.h"
#include "ui/ui_window_mgr.h"

namespace {

namespace noticefs = std::filesystem;

constexpr int kNoticeW = 320, kNoticeH = 240;
constexpr int kChatLineMsg = 37, kChatLine2Msg = 115, kPictureNameMsg = 78, kBookMsg = 94;

std::string DecodeNoticeWindowArgs(int id, int message, const intptr_t* a) {
  if (id == WID_CHATWND && (message == kChatLineMsg || message == kChatLine2Msg))
    return qftest::RecordingWindows::Text(a[0]);
  if ((id == WID_ILLUSTWND && message == kPictureNameMsg) ||
      (id == WID_BOOKWND && message == kBookMsg))
    return qftest::RecordingWindows::Text(a[0]);
  return "";
}

// The texts one window was given with a message.
std::vector<std::string> TextsOf(qftest::RecordingWindows& windows, int id, int message) {
  std::vector<std::string> out;
  for (const qftest::WindowMsg& m : windows.Of(id))
    if (m.message == message) out.push_back(m.data);
  return out;
}

using NoticePacketsEndToEnd = qftest::GameModeScene;

TEST_F(NoticePacketsEndToEnd, NoticeBalloonPictureAndBook) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 2;
  desc.seed = 3;
  data.Write("book/7.txt", "The first page.");
  if (!Start(desc, kNoticeW, kNoticeH)) GTEST_SKIP() << "no OpenGL device";
  {
    GameMode mode;
    Enter(mode);
    ASSERT_TRUE(server->WaitForBytes(2 + 8));  // map loaded, time request
    qftest::RecordingWindows windows({WID_CHATWND, WID_ILLUSTWND, WID_BOOKWND},
                                     &DecodeNoticeWindowArgs);
    windowMgr.MakeWindow(WID_CHATWND);

    ASSERT_TRUE(
        server->Send(qftest::NoticeTextPacket(0x040c, "Welcome#gm: to the field", 12, 0x00FFCC40)));
    for (int i = 0; i < 200 && !mode.m_noticeBalloon; ++i) mode.PollPackets();
    UIWindow* balloon = mode.m_noticeBalloon;
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(TextsOf(windows, WID_CHATWND, kChatLineMsg),
              std::vector<std::string>{"Welcome: to the field"});
    EXPECT_EQ(TextsOf(windows, WID_CHATWND, kChatLine2Msg),
              std::vector<std::string>{"Welcome: to the field"});
    windowMgr.WindowOf(WID_CHATWND)->SetShow(0);

    g_renderer->ClearBackground();
    windowMgr.Render();
    g_renderer->DrawScene();
    const std::vector<uint8_t> frame = qftest::ReadBackRgb(kNoticeW, kNoticeH);
    g_renderer->ShowFrame(false);
    ASSERT_EQ(balloon->m_y, 51);
    ASSERT_LE(balloon->m_x + balloon->m_w, kNoticeW);
    std::vector<uint8_t> part;
    for (int y = balloon->m_y; y < balloon->m_y + balloon->m_h; ++y)
      for (int x = balloon->m_x; x < balloon->m_x + balloon->m_w; ++x)
        for (int c = 0; c < 3; ++c)
          part.push_back(frame[(size_t(y) * kNoticeW + size_t(x)) * 3 + size_t(c)]);
    qftest::ExpectMatchesGolden(
        noticefs::path(__FILE__).parent_path() / "data" / "notice_balloon.png", balloon->m_w,
        balloon->m_h, part);

    {
      // 20000 ms after the notice the balloon is still there; a millisecond later it goes.
      plat::testing::FakeClock clock(mode.m_noticeBalloonTime + 20000);
      mode.UpdateBalloons();
      EXPECT_EQ(mode.m_noticeBalloon, balloon);
      clock.Advance(1);
      mode.UpdateBalloons();
      EXPECT_EQ(mode.m_noticeBalloon, nullptr);
    }

    ASSERT_TRUE(
        server->Send(qftest::PacketBuilder(0x0145, 19).Text(2, "npc07", 16).U8(18, 1).Build()));
    for (int i = 0; i < 200 && mode.m_npcImageName.empty(); ++i) mode.PollPackets();
    EXPECT_EQ(mode.m_npcImageName, "npc07.bmp");
    mode.UpdateNpcImage();
    EXPECT_EQ(TextsOf(windows, WID_ILLUSTWND, kPictureNameMsg),
              std::vector<std::string>{"npc07.bmp"});

    ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x0294, 10).U32(2, 7).U32(6, 2).Build()));
    for (int i = 0; i < 200 && windows.Of(WID_BOOKWND).empty(); ++i) mode.PollPackets();
    ASSERT_EQ(TextsOf(windows, WID_BOOKWND, kBookMsg), std::vector<std::string>{"7"});
    EXPECT_EQ(windows.Of(WID_BOOKWND)[0].a[2], 2);
    mode.OnExit();
  }
}

}  // namespace
