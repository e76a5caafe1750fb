// The game mode's popup menu choices: the command at the chosen position runs with the menu's
// target; a position past the list, an unknown command and an open storage window run
// nothing; the popup closes in every case.
#include <gtest/gtest.h>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "support/request_recorder.h"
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

TEST_F(GameModePopup, NothingRunsWhileTheStorageWindowIsOpen) {
  mode.m_popupMenuIds = {42};
  windowMgr.MakeWindow(WID_ITEMSTOREWND);
  windowMgr.MakeWindow(WID_POPUPMENUWND);
  mode.SendMsg(MM_POPUP_SELECTED, 0, 0, 0);
  EXPECT_TRUE(requests.sent.empty());
  EXPECT_EQ(windowMgr.WindowOf(WID_POPUPMENUWND), nullptr);
}

// The value window's OK goes to the current mode; a recording one stands in for the game mode
// (whose answer to 164 and 165 is the manner-point request).
class MinutesMode : public Mode {
 public:
  int SendMsg(int32_t message, intptr_t a1, intptr_t, intptr_t) override {
    sent.push_back({message, int32_t(a1)});
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> sent;
};

TEST_F(GameModePopup, ChatBanEntriesAskTheMinutesOnlyForTheirList) {
  struct Case {
    int32_t command;
    std::vector<uint32_t> yellow, admins;
    int32_t modeMsg;  // what OK sends; 0: no value window
  };
  const Case cases[] = {
      {23, {500}, {}, 164},
      {23, {}, {500}, 0},
      {24, {}, {500}, 165},
      {24, {500}, {}, 0},
  };
  const int32_t savedAccount = g_session.m_accountId;
  g_session.m_accountId = 500;
  MinutesMode current;
  g_modeMgr.m_curMode = &current;
  for (const Case& c : cases) {
    g_clientInfo.m_yellowAids = c.yellow;
    g_clientInfo.m_adminAids = c.admins;
    mode.m_popupMenuIds = {c.command};
    mode.SendMsg(MM_POPUP_SELECTED, 0, 0, 0);
    UIValueInputWnd* input = nullptr;
    for (UIWindow* w : windowMgr.GetWindows())
      if (auto* v = dynamic_cast<UIValueInputWnd*>(w)) input = v;
    ASSERT_EQ(input != nullptr, c.modeMsg != 0) << c.command;
    if (!input) continue;
    EXPECT_EQ(std::make_pair(input->m_x, input->m_y), std::make_pair(200, 200));
    current.sent.clear();
    input->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    EXPECT_EQ(current.sent, (std::vector<std::pair<int32_t, int32_t>>{{c.modeMsg, 1}}));
    windowMgr.RemoveAllWindows();
  }
  EXPECT_TRUE(requests.sent.empty());
  g_modeMgr.m_curMode = nullptr;
  g_clientInfo.m_yellowAids.clear();
  g_clientInfo.m_adminAids.clear();
  g_session.m_accountId = savedAccount;
}

}  // namespace
