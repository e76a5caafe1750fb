// The chat-ban list (the current server's lines of one account, the commands each right allows,
// the drop-down) and the ground message entry (Enter sends the text, Cancel nothing).
#include <gtest/gtest.h>

#include "core/client_info.h"
#include "engine/font_cache.h"
#include "platform/testing/recording_fonts.h"
#include "session/session.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_list_box.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_penalty_info_wnd.h"
#include "windows/misc/ui_text_list_wnd.h"

namespace misctest {
namespace {

// Builds chat-ban records, opens the penalty window on them and checks the lines it draws and the
// messages its commands send. The fixture saves the ban list, server name, account and rights
// lists of the shared session and client info and puts them back at the end, so a test may
// overwrite them. Open() makes the window and then tells it which account to show. Drawn text is
// read from the recording fonts, sent messages from mode.sent. The ground message test shares the
// fixture but uses none of the ban data.
ChatBanRecord Ban(int32_t account, int32_t minutes, const char* server, const char* name) {
  ChatBanRecord r;
  r.m_targetId = account;
  r.m_minutes = minutes;
  // Date and time are packed alike: the first part from bit 16 up, the second in bits 8 to 15, the
  // third in the low byte. The drawn line must give them back as 2026, 12, 17 and 19, 5, 9.
  r.m_date = 2026 << 16 | 12 << 8 | 17;
  r.m_time = 19 << 16 | 5 << 8 | 9;
  ChatBanRecord::SetField(r.m_accountName, "acct");
  ChatBanRecord::SetField(r.m_charName, name);
  ChatBanRecord::SetField(r.m_serverName, server);
  return r;
}

class PenaltyTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    RegisterMiscWindows();
    g_fontCache.Clear();
    savedRecords = g_session.m_chatBanRecords;
    savedServer = g_session.m_serverName;
    savedAccount = g_session.m_accountId;
    savedAdmins = g_clientInfo.m_adminAids;
    savedYellow = g_clientInfo.m_yellowAids;
    g_session.m_serverName = "Here";
  }
  // The saved values go back before the base teardown; the font cache is cleared after it, so no
  // entry made during this test stays for the next one.
  void TearDown() override {
    g_session.m_chatBanRecords = savedRecords;
    g_session.m_serverName = savedServer;
    g_session.m_accountId = savedAccount;
    g_clientInfo.m_adminAids = savedAdmins;
    g_clientInfo.m_yellowAids = savedYellow;
    MiscBoxTest::TearDown();
    g_fontCache.Clear();
    for (int id : {26, 101, 103}) SetWindowFactory(id, nullptr);
  }
  UIPenaltyInfoWnd* Open(int32_t account) {
    auto* w = dynamic_cast<UIPenaltyInfoWnd*>(windowMgr.MakeWindow(WID_PENALTYINFOWND));
    if (w) w->SendMsg(nullptr, UM_SETINFO, account, 0, 0, 0);
    return w;
  }
  std::vector<ChatBanRecord> savedRecords;
  std::string savedServer;
  int32_t savedAccount = 0;
  std::vector<uint32_t> savedAdmins, savedYellow;
  plat::testing::RecordingFonts fonts;
};

// Three of the five records match both account 7 and server "Here"; with two heading lines that
// makes five lines. The bans keep their list order: 10, 40, 50.
TEST_F(PenaltyTest, ShowsTheAccountsBansOnTheCurrentServerOnly) {
  g_session.m_chatBanRecords = {Ban(7, 10, "Here", "Bob"), Ban(7, 20, "There", "Bob"),
                                Ban(8, 30, "Here", "Eve"), Ban(7, 40, "Here", "Bob"),
                                Ban(7, 50, "Here", "Bob")};
  UIPenaltyInfoWnd* w = Open(7);
  ASSERT_NE(w, nullptr);
  fonts.runs.clear();
  w->OnDraw();
  std::vector<std::pair<int, std::string>> lines;
  // The lines under test start at x 10; text drawn at another x is left out.
  for (const auto& run : fonts.runs)
    if (run.x == 10) lines.push_back({run.y, run.Utf8()});
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            (std::pair<int, std::string>{25, "AccountName : acct        CharacterName : Bob"}));
  EXPECT_EQ(lines[1], (std::pair<int, std::string>{41, "ServerName : Here"}));
  EXPECT_EQ(lines[2].first, 65);
  EXPECT_EQ(
      lines[2].second,
      "ProhibitTime : 10\xEB\xB6\x84   LogTime : 2026\xEB\x85\x84 12\xEC\x9B\x94 17\xEC\x9D\xBC"
      "   19\xEC\x8B\x9C 5\xEB\xB6\x84 9\xEC\xB4\x88");
  // Ban lines are 18 pixels apart: 65, 83, 101.
  EXPECT_EQ(lines[3].first, 83);
  EXPECT_EQ(lines[4].first, 101);
  EXPECT_NE(lines[4].second.find("50"), std::string::npos);
}

TEST_F(PenaltyTest, TheCommandsFollowTheAccountsRights) {
  g_session.m_accountId = 500;
  struct Case {
    const char* name;
    std::vector<uint32_t> admins, yellow;
    intptr_t line;
    bool inputOpened;
    std::vector<SentMsg> sent;
  };
  const Case cases[] = {
      {"yellow imposes", {}, {500}, 0, true, {}},
      {"yellow cannot lift", {}, {500}, 1, false, {}},
      {"yellow cannot reduce", {}, {500}, 2, false, {}},
      {"admin lifts at once", {500}, {}, 1, false, {{164, 30000}}},
      {"admin reduces", {500}, {}, 2, true, {}},
      {"admin alone cannot impose", {500}, {}, 0, false, {}},
      {"outside the lines", {500}, {500}, -1, false, {}},
      {"past the lines", {500}, {500}, 3, false, {}},
  };
  for (const Case& c : cases) {
    g_clientInfo.m_adminAids = c.admins;
    g_clientInfo.m_yellowAids = c.yellow;
    mode.sent.clear();
    UIPenaltyInfoWnd* w = Open(7);
    // Counted after Open(), so the penalty window itself does not pass for an opened input.
    const size_t before = windowMgr.GetWindows().size();
    w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, c.line, 0, 0, 0);
    EXPECT_EQ(windowMgr.GetWindows().size() > before, c.inputOpened) << c.name;
    EXPECT_EQ(mode.sent, c.sent) << c.name;
    windowMgr.RemoveAllWindows();
    NextInputPass();
  }
}

TEST_F(PenaltyTest, TheCommandDropDownOpensUnderItsField) {
  UIPenaltyInfoWnd* w = Open(7);
  // The list must follow the moved window: 190, 84 is 160 right of and 44 below this corner.
  w->Move(30, 40);
  w->SendMsg(nullptr, UM_COMMAND, UIPenaltyInfoWnd::kIdCommand, 0, 0, 0);
  auto* list = dynamic_cast<UITextListWnd*>(windowMgr.WindowOf(WID_TEXTLISTWND));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_listBox->RowCount(), 3);
  EXPECT_EQ(list->m_listBox->m_curItem, 0);
  EXPECT_EQ(std::make_tuple(list->m_x, list->m_y, list->m_w, list->m_h),
            std::make_tuple(190, 84, 130, 48));
}

TEST_F(PenaltyTest, GroundMessageEnterSendsTheTextAndCancelNothing) {
  for (int answer : {int(ID_OK), int(ID_CANCEL)}) {
    mode.sent.clear();
    UIWindow* w = windowMgr.MakeWindow(WID_FOURVALUECONFIRMWND);
    ASSERT_NE(dynamic_cast<UIFourValueConfirmWnd*>(w), nullptr);
    const int32_t values[4] = {220, 31, 42, 0};
    w->SendMsg(nullptr, UM_SET_VALUES, reinterpret_cast<intptr_t>(values), 0, 0, 0);
    auto* edit = dynamic_cast<UIEditCtrl*>(w->m_children[0]);
    ASSERT_NE(edit, nullptr);
    edit->SetText("hello");
    // Enter arrives as UM_ENTER, Cancel as a button command; the text and the four values must go
    // out together in one message.
    w->SendMsg(nullptr, answer == ID_OK ? UM_ENTER : UM_COMMAND, answer, 0, 0, 0);
    if (answer == ID_OK)
      EXPECT_EQ(mode.sent, (std::vector<SentMsg>{{144, 0, 0, 0, "hello", {220, 31, 42, 0}}}));
    else
      EXPECT_TRUE(mode.sent.empty());
    NextInputPass();
  }
}

}  // namespace
}  // namespace misctest
