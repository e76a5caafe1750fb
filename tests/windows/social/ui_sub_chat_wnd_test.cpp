// The secondary chat windows and their switches, and the chat option window: kept lines, grip
// snapping and re-wrapping, the switch sequences with the stick buttons, the options' store and
// scrolling.
#include "windows/social/ui_sub_chat_wnd.h"

#include <gtest/gtest.h>

#include "core/device_settings.h"
#include "platform/settings.h"
#include "support/social_window_fixture.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "windows/social/ui_chat_option_wnd.h"
#include "windows/social/ui_chat_wnd.h"

namespace {

using qftest::SocialWindowTest;

using qftest::Text;

// Exercises the two secondary chat windows, the small switch window that shows or hides them, and
// the chat option window. The fixture makes the main chat window, which brings the other three
// along, and the tests then act through messages and clicks. Whether a secondary window shows
// depends on two things kept by the window manager: the chat log must be detached, and that
// window's own switch must be on. The option tests compare the manager's option array with the
// values written to the settings.
class SubChatTest : public SocialWindowTest {
 protected:
  void SetUp() override {
    SocialWindowTest::SetUp();
    chat = dynamic_cast<UIChatWnd*>(windowMgr.MakeWindow(WID_CHATWND));
    ASSERT_NE(chat, nullptr);
  }
  // The window is looked up anew at each call, so the result is null once it is gone and not a
  // stale pointer.
  UISubChatWnd* Sub(int id) { return dynamic_cast<UISubChatWnd*>(windowMgr.WindowOf(id)); }
  UIWindow* Toggle() { return windowMgr.WindowOf(WID_SUBCHATTOGGLEWND); }
  UIChatWnd* chat = nullptr;
};

TEST_F(SubChatTest, MadeWithTheChatWindowAndHidden) {
  ASSERT_NE(Sub(WID_SUBCHATWND_ST), nullptr);
  ASSERT_NE(Sub(WID_SUBCHATWND_BT), nullptr);
  EXPECT_EQ(Sub(WID_SUBCHATWND_ST)->m_subKind, 0);
  EXPECT_EQ(Sub(WID_SUBCHATWND_BT)->m_subKind, 1);
  EXPECT_EQ(Sub(WID_SUBCHATWND_ST)->m_show, 0);
  EXPECT_EQ((std::pair{Sub(WID_SUBCHATWND_BT)->m_x, Sub(WID_SUBCHATWND_BT)->m_y}),
            (std::pair{300, 480 - 119}));
  ASSERT_NE(Toggle(), nullptr);
  EXPECT_EQ((std::pair{Toggle()->m_w, Toggle()->m_h}), (std::pair{64, 32}));
  EXPECT_EQ(Toggle()->m_show, 0) << "attached: no switches";
  // The button exists in both windows; in the first it is placed left of the window's edge, out of
  // sight.
  EXPECT_LT(Sub(WID_SUBCHATWND_ST)->m_stickButton->m_x, 0) << "only the battle window has it";
  EXPECT_GE(Sub(WID_SUBCHATWND_BT)->m_stickButton->m_x, 0);
}

TEST_F(SubChatTest, The241stLineKeepsTheNewer121) {
  UISubChatWnd* sub = Sub(WID_SUBCHATWND_ST);
  for (int i = 1; i <= 241; ++i)
    sub->SendMsg(nullptr, UM_CHAT_LINE, Text(("line " + std::to_string(i)).c_str()), 0xFF, 0, 0);
  ASSERT_EQ(sub->LineCount(), 121u);
  EXPECT_EQ(sub->m_lineTexts.front(), "line 121");
  EXPECT_EQ(sub->m_lineTexts.back(), "line 241");
  EXPECT_EQ(sub->m_log->m_items.front(), "line 121");
  // These lines are short enough for one row apiece, so the log has as many rows as there are kept
  // lines.
  EXPECT_EQ(sub->m_log->m_items.size(), 121u);
}

TEST_F(SubChatTest, GripSnapsAndRewraps) {
  UISubChatWnd* sub = Sub(WID_SUBCHATWND_ST);
  const std::string longLine(120, 'w');
  sub->SendMsg(nullptr, UM_CHAT_LINE, Text(longLine.c_str()), 0xFF, Text("Bob"), 0);
  // The row count is taken at the starting width, before a resize wraps the line anew.
  const size_t narrowRows = sub->m_log->m_items.size();
  struct Case {
    // Sizes snap down to 280 by 74 plus multiples of 32 and stay within limits: 345 becomes 280 +
    // 2 * 32 = 344 and 140 becomes 74 + 2 * 32 = 138. A request of 600 by 400 stops at 504 by 362,
    // and one of 100 by 10 at the minimum.
    int w, h, expectW, expectH;
  } cases[] = {{600, 400, 504, 362}, {290, 80, 280, 74}, {100, 10, 280, 74}, {345, 140, 344, 138}};
  for (const Case& c : cases) {
    sub->SendMsg(sub->m_resizeGrip, UM_RESIZE, UIPanel::kBottomRight, c.w, c.h, 0);
    EXPECT_EQ((std::pair{sub->m_w, sub->m_h}), (std::pair{c.expectW, c.expectH})) << c.w;
    EXPECT_EQ(sub->m_log->m_w, c.expectW - 8);
    EXPECT_EQ(sub->m_log->m_lineTexts.back(), "Bob") << "names survive the rebuild";
  }
  // The last case left the window 344 wide, so it is widened again before its rows are compared
  // with the first count.
  sub->SendMsg(sub->m_resizeGrip, UM_RESIZE, UIPanel::kBottomRight, 600, 400, 0);
  EXPECT_LT(sub->m_log->m_items.size(), narrowRows) << "a wider log needs fewer rows";
}

TEST_F(SubChatTest, SwitchSequences) {
  chat->SetShow(1);
  // Detaching the log brings up the switch window, but a secondary window still waits for its own
  // switch.
  chat->SetStick(0);
  ASSERT_EQ(Toggle()->m_show, 1);
  EXPECT_EQ(Sub(WID_SUBCHATWND_ST)->m_show, 0) << "both switches are off by default";
  // The steps build on one another: each starts from what the step before left shown. Minimizing a
  // window turns its switch off, so a later click on the switch brings it back.
  struct Step {
    const char* action;
    int st, bt;  // shown afterwards
  } steps[] = {
      {"click st", 1, 0}, {"click bt", 1, 1}, {"mini bt", 1, 0},
      {"click bt", 1, 1}, {"mini st", 0, 1},  {"stick", 0, 0},
  };
  for (const Step& s : steps) {
    const std::string a = s.action;
    // The switch window is 64 pixels wide; x = 5 falls on the first switch and x = 40 on the
    // second.
    if (a == "click st") Toggle()->OnLBtnDown(5, 5);
    if (a == "click bt") Toggle()->OnLBtnDown(40, 5);
    if (a == "mini bt") Sub(WID_SUBCHATWND_BT)->SendMsg(nullptr, UM_COMMAND, ID_CHAT_MINI, 0, 0, 0);
    if (a == "mini st") Sub(WID_SUBCHATWND_ST)->SendMsg(nullptr, UM_COMMAND, ID_CHAT_MINI, 0, 0, 0);
    if (a == "stick")
      Sub(WID_SUBCHATWND_BT)->SendMsg(nullptr, UM_COMMAND, ID_CHAT_STICK_ON, 0, 0, 0);
    EXPECT_EQ(Sub(WID_SUBCHATWND_ST)->m_show, s.st) << a;
    EXPECT_EQ(Sub(WID_SUBCHATWND_BT)->m_show, s.bt) << a;
  }
  EXPECT_EQ(windowMgr.CHATWNDSTICKON, 1) << "291 attached the log again";
  EXPECT_EQ(Toggle()->m_show, 0);
  EXPECT_EQ(windowMgr.ONBTSUBCHAT, 1) << "the switches survive attaching";
  // Detaching again shows the battle window without another click, because its switch was still on
  // when the log was attached.
  chat->SetStick(0);
  EXPECT_EQ(Sub(WID_SUBCHATWND_BT)->m_show, 1);
  // The switch window follows the chat window's bottom right corner.
  chat->Move(10, 300);
  // The switches stand just outside the chat window, their left edge on its right edge and the two
  // bottoms level.
  EXPECT_EQ(Toggle()->m_x, chat->m_x + chat->m_w);
  EXPECT_EQ(Toggle()->m_y + Toggle()->m_h, chat->m_y + chat->m_h);
}

TEST_F(SubChatTest, InvalidRecordsTakeTheDefaultsOfTheirKind) {
  windowMgr.DeleteWindow(WID_SUBCHATWND_BT);
  // The record is replaced between deletion and making, since the new window reads it when it is
  // made. An x of 700 is off the screen, and then y is not kept either: the window goes to 300,
  // 361.
  windowMgr.SUBCHATWNDBT = WndInfo{700, 10, 300, 95};
  auto* bt = dynamic_cast<UISubChatWnd*>(windowMgr.MakeWindow(WID_SUBCHATWND_BT));
  ASSERT_NE(bt, nullptr);
  EXPECT_EQ((std::pair{bt->m_x, bt->m_y}), (std::pair{300, 361}));
  bt->Move(20, 30);
  bt->StoreWndInfo();
  // Storing writes to the record of the window's own kind, here the battle window's.
  EXPECT_EQ(windowMgr.SUBCHATWNDBT.x, 20);
}

class ChatOptionTest : public SocialWindowTest {
 protected:
  UIChatOptionWnd* Open() { return dynamic_cast<UIChatOptionWnd*>(windowMgr.MakeWindow(139)); }
  // Reads an option straight from the settings. An empty result means that nothing was written,
  // which differs from a stored 0.
  std::optional<uint32_t> Stored(int i) {
    auto key = plat::SettingsKey::Open(std::string(kRegistryBaseKey) + "\\ChatOption");
    uint32_t v = 0;
    if (!key || !key->QueryDword(std::to_string(i), v)) return std::nullopt;
    return v;
  }
};

TEST_F(ChatOptionTest, NoKeyMeansAllOnAndClosingWritesAll13) {
  // The array is cleared first, so the ones found afterwards must come from loading without a
  // stored key.
  windowMgr.m_chatOptions.fill(0);
  windowMgr.LoadChatOption();
  for (uint8_t v : windowMgr.m_chatOptions) EXPECT_EQ(v, 1);
  UIChatOptionWnd* w = Open();
  ASSERT_NE(w, nullptr);
  // Row 1 (y 37..56) flips option 1; the empty row changes nothing.
  w->OnLBtnDown(60, 40);
  EXPECT_EQ(windowMgr.m_chatOptions[1], 0);
  w->SendMsg(nullptr, UM_COMMAND, 135, 0, 0, 0);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(Stored(i), i == 1 ? 0u : 1u) << i;
  Flush();
  EXPECT_EQ(windowMgr.WindowOf(139), nullptr);
  // The array is set to ones so that the 0 of option 1 can come from nowhere but the settings.
  windowMgr.m_chatOptions.fill(1);
  windowMgr.LoadChatOption();
  EXPECT_EQ(windowMgr.m_chatOptions[1], 0);
}

TEST_F(ChatOptionTest, ScrolledToTheEndShowsSixToTwelveAndTheEmptyRow) {
  UIChatOptionWnd* w = Open();
  ASSERT_EQ(w->m_visibleRows, 8);
  w->SendMsg(nullptr, UM_PAGE_DOWN, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_PAGE_DOWN, 0, 0, 0, 0);
  // The 13 options and the empty row make 14 rows; with 8 visible the first row can go no further
  // than 14 - 8 = 6.
  EXPECT_EQ(w->m_firstRow, 6);
  EXPECT_EQ(w->OptionAt(60, 17), 6);
  // Rows are 20 pixels high and start at y = 17. The seventh visible row is 6 + 6 = 12, the last
  // option; the one below would be 13 and has none.
  EXPECT_EQ(w->OptionAt(60, 17 + 20 * 6), 12);
  EXPECT_EQ(w->OptionAt(60, 17 + 20 * 7), -1) << "the empty row";
  const auto before = windowMgr.m_chatOptions;
  w->OnLBtnDown(60, 17 + 20 * 7 + 5);
  EXPECT_EQ(windowMgr.m_chatOptions, before);
  w->OnWheel(120);
  // One wheel notch moves the list up by three rows, from 6 to 3.
  EXPECT_EQ(w->m_firstRow, 3);
  w->SendMsg(nullptr, UM_PAGE_UP, 0, 0, 0, 0);
  w->SendMsg(nullptr, UM_PAGE_UP, 0, 0, 0, 0);
  EXPECT_EQ(w->m_firstRow, 0);
}

TEST_F(ChatOptionTest, OnlyCloseAndEscapeSave) {
  UIChatOptionWnd* w = Open();
  w->OnLBtnDown(60, 20);
  EXPECT_EQ(windowMgr.m_chatOptions[0], 0);
  // Removed another way (the battle option button, a map change): the click holds for the run
  // but nothing is written.
  windowMgr.RemoveAllWindows();
  EXPECT_EQ(Stored(0), std::nullopt);
  // The click is still in the array although the settings know nothing of it, so closing this
  // second window with Escape writes it out.
  Open();
  windowMgr.ProcessHotKey(27, 1);  // Escape
  EXPECT_EQ(Stored(0), 0u);
  EXPECT_EQ(Stored(12), 1u);
}

// Without the check pictures a row shows its label alone.
TEST_F(ChatOptionTest, MissingCheckPicturesLeaveTheRowsBody) {
  UIChatOptionWnd* w = Open();
  ASSERT_NE(w, nullptr);
  // One option is on and the other off, so that the first two rows need both pictures.
  windowMgr.m_chatOptions[0] = 1, windowMgr.m_chatOptions[1] = 0;
  w->OnDraw();
  // This point lies to the right of the check picture and gives the plain colour that the
  // picture's pixels are compared with.
  const uint32_t body = PixelAt(w, 40, 24);
  EXPECT_NE(PixelAt(w, 27, 22), body);
  EXPECT_NE(PixelAt(w, 27, 42), body);
  RemovePicture("grp_online.bmp");
  RemovePicture("grp_offline.bmp");
  w->OnDraw();
  for (int y : {22, 42})
    for (int x : {27, 32, 38}) EXPECT_EQ(PixelAt(w, x, y), body) << x << "," << y;
}

TEST_F(ChatOptionTest, TheBattleOptionButtonsToggleTheWindow) {
  auto* chat = dynamic_cast<UIChatWnd*>(windowMgr.MakeWindow(WID_CHATWND));
  chat->SendMsg(nullptr, UM_COMMAND, ID_CHAT_BATTLE_OPTION, 0, 0, 0);
  EXPECT_NE(windowMgr.WindowOf(139), nullptr);
  chat->SendMsg(nullptr, UM_COMMAND, ID_CHAT_BATTLE_OPTION, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(139), nullptr);
  // The battle window's button sends the same command, and with the option window closed it opens
  // it again.
  windowMgr.WindowOf(WID_SUBCHATWND_BT)
      ->SendMsg(nullptr, UM_COMMAND, ID_CHAT_BATTLE_OPTION, 0, 0, 0);
  EXPECT_NE(windowMgr.WindowOf(139), nullptr);
}

}  // namespace
