// The friend options window: its boxes show and write the session's whisper options at once, a
// stranger's whisper then opens no window, and a long box text is cut at the window's width.
#include "windows/social/ui_friend_option_wnd.h"

#include <gtest/gtest.h>

#include "session/session.h"
#include "support/numbered_msg_table.h"
#include "support/social_window_fixture.h"
#include "ui/controls/ui_button.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_whisper_wnd.h"

namespace {

using qftest::SocialWindowTest;

class FriendOptionTest : public SocialWindowTest {
 protected:
  // The options live in the global session and BoxesWriteTheSessionAtOnce ends with one of them
  // off. They are set back to 1 because that test also expects all three boxes to start checked.
  void TearDown() override {
    g_session.m_isShowWhisperWnd = g_session.m_isShowWhisperWnd_Friend =
        g_session.m_isPlayWhisperOpenSound = 1;
    SocialWindowTest::TearDown();
  }
  UIFriendOptionWnd* Open() {
    return dynamic_cast<UIFriendOptionWnd*>(windowMgr.MakeWindow(WID_FRIENDOPTIONWND));
  }
};

TEST_F(FriendOptionTest, BoxesWriteTheSessionAtOnce) {
  UIFriendOptionWnd* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ((std::pair{w->m_w, w->m_h}), (std::pair{280, 120}));
  struct Case {
    UICheckBox* box;
    int32_t* option;
    int y;
  };
  const Case cases[] = {{w->m_strangerCheck, &g_session.m_isShowWhisperWnd, 21},
                        {w->m_friendCheck, &g_session.m_isShowWhisperWnd_Friend, 37},
                        {w->m_soundCheck, &g_session.m_isPlayWhisperOpenSound, 53}};
  // Two presses take each option from 1 to 0 and back. The session is read right after each press,
  // so no closing or confirming step may be needed to store it.
  for (const Case& c : cases) {
    EXPECT_EQ(c.box->m_y, c.y);
    EXPECT_EQ(c.box->GetCheck(), 1);
    c.box->OnLBtnDown(2, 2);
    EXPECT_EQ(*c.option, 0) << c.y;
    c.box->OnLBtnDown(2, 2);
    EXPECT_EQ(*c.option, 1) << c.y;
  }
  EXPECT_TRUE(mode.messages.empty()) << "nothing goes to the game mode";

  w->m_strangerCheck->OnLBtnDown(2, 2);
  w->SendMsg(nullptr, UM_COMMAND, 135, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_FRIENDOPTIONWND), nullptr);
  // The result 0 means that no whisper window was opened. No sound may play either, although the
  // sound option is still 1.
  EXPECT_EQ(windowMgr.OnNewWhisper("Stranger", "Stranger : hi", 0xFFFFFF), 0);
  EXPECT_TRUE(sounds.empty());
  w = Open();
  EXPECT_EQ(w->m_strangerCheck->GetCheck(), 0) << "the option stays after closing";
}

TEST_F(FriendOptionTest, LongTextIsCutAtTheWindowWidth) {
  // Text 361 belongs to the stranger box and 359 to the friend box. The 200 wide letters are held
  // at 280 - 15 = 265 pixels, while "ok" keeps its natural width, somewhere between 12 and 60.
  qftest::LoadNumberedMsgTable(*data, {{361, std::string(200, 'W')}, {359, "ok"}}, SERVICE_KOREA);
  UIFriendOptionWnd* w = Open();
  EXPECT_EQ(w->m_strangerCheck->m_w, 280 - 15);
  EXPECT_LT(w->m_friendCheck->m_w, 60);
  EXPECT_GT(w->m_friendCheck->m_w, 12);
}

}  // namespace
