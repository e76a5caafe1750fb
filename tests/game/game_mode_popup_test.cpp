// The game mode's popup menu choices: the command at the chosen position runs with the menu's
// target; a position past the list, an unknown command and an open storage window run
// nothing; the popup closes in every case.
#include <gtest/gtest.h>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "support/request_recorder.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_input_wnds.h"
#include "windows/misc/ui_popup_menu_wnd.h"

namespace {

using Bytes = std::vector<uint8_t>;

class GameModePopup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::destroy_at(&windowMgr);
    std::construct_at(&windowMgr);
    windowMgr.SetScreenSize(640, 480);
    mode.m_popupMenuTargetId = 0x01020304;
    mode.m_actorNameCache[0x01020304].texts[0] = "Target";
    mode.m_popupMenuName = "Whisperer";
  }
  void TearDown() override { windowMgr.RemoveAllWindows(); }
  GameMode mode;
  qftest::RequestRecorder requests;
};

TEST_F(GameModePopup, TheChosenEntryRunsWithTheMenusTargetOrName) {
  struct Case {
    std::vector<int32_t> ids;
    int index;
    uint16_t packet;  // 0: nothing sent
    size_t field;     // offset of the target id (or the pet command) checked
  };
  const Case cases[] = {
      {{20, 42}, 1, 0x02d6, 2}, {{30}, 0, 0x01a1, 2},
      {{20, 28}, 1, 0x00cc, 2}, {{42}, 1, 0, 0},  // past the list
      {{42}, -1, 0, 0},                           // before it
      {{99}, 0, 0, 0},                            // no such command
  };
  for (const Case& c : cases) {
    requests.sent.clear();
    mode.m_popupMenuIds = c.ids;
    windowMgr.MakeWindow(WID_POPUPMENUWND);
    mode.SendMsg(MM_POPUP_SELECTED, c.index, 0, 0);
    EXPECT_EQ(windowMgr.WindowOf(WID_POPUPMENUWND), nullptr) << c.index;
    if (!c.packet) {
      EXPECT_TRUE(requests.sent.empty()) << c.ids[0];
      continue;
    }
    ASSERT_EQ(requests.sent.size(), 1u) << c.ids[0];
    const Bytes& sent = requests.sent[0];
    ASSERT_GT(sent.size(), c.field);
    EXPECT_EQ(ReadU16(sent.data()), c.packet);
    if (c.packet != 0x01a1)
      EXPECT_EQ(ReadU32(sent.data() + c.field), 0x01020304u);
    else
      EXPECT_EQ(sent[c.field], 2);
  }
}

// The value window of the chat-ban choices, or null.
UIValueInputWnd* ValueWindow() {
  for (UIWindow* w : windowMgr.GetWindows())
    if (auto* v = dynamic_cast<UIValueInputWnd*>(w)) return v;
  return nullptr;
}

TEST_F(GameModePopup, TheChatBanChoicesAskForTheMinutesOfTheirAccountsOnly) {
  g_modeMgr.m_curMode = &mode;  // the window answers the current mode
  const int32_t savedAccount = g_session.m_accountId;
  g_session.m_accountId = 77;
  struct Case {
    int32_t choice;
    bool admin, yellow;
    bool opens;
  } cases[] = {
      {24, true, false, true},
      {24, false, true, false},
      {23, false, true, true},
      {23, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "choice " << c.choice << " admin " << c.admin);
    g_clientInfo.m_adminAids = c.admin ? std::vector<uint32_t>{77} : std::vector<uint32_t>{};
    g_clientInfo.m_yellowAids = c.yellow ? std::vector<uint32_t>{77} : std::vector<uint32_t>{};
    mode.m_popupMenuIds = {c.choice};
    mode.SendMsg(MM_POPUP_SELECTED, 0, 0, 0);
    EXPECT_EQ(ValueWindow() != nullptr, c.opens);
    EXPECT_TRUE(requests.sent.empty());
    windowMgr.RemoveAllWindows();
  }
  // Imposing: the typed minutes go out as a manner point of type 1 for the menu's target.
  g_clientInfo.m_adminAids = {77};
  mode.m_popupMenuIds = {24};
  mode.SendMsg(MM_POPUP_SELECTED, 0, 0, 0);
  UIValueInputWnd* minutes = ValueWindow();
  ASSERT_NE(minutes, nullptr);
  minutes->m_edit->SetText("30");
  minutes->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_EQ(requests.sent.size(), 1u);
  EXPECT_EQ(requests.sent[0], (Bytes{0x49, 0x01, 0x04, 0x03, 0x02, 0x01, 1, 30, 0}));
  g_clientInfo.m_adminAids.clear();
  g_clientInfo.m_yellowAids.clear();
  g_session.m_accountId = savedAccount;
  g_modeMgr.m_curMode = nullptr;
}

TEST_F(GameModePopup, NothingRunsWhileTheStorageWindowIsOpen) {
  mode.m_popupMenuIds = {42};
  windowMgr.MakeWindow(WID_ITEMSTOREWND);
  windowMgr.MakeWindow(WID_POPUPMENUWND);
  mode.SendMsg(MM_POPUP_SELECTED, 0, 0, 0);
  EXPECT_TRUE(requests.sent.empty());
  EXPECT_EQ(windowMgr.WindowOf(WID_POPUPMENUWND), nullptr);
}

}  // namespace
