// The item windows' fixture: a fresh window manager with the item window classes, a game mode as
// the current mode that records every message sent to it (then handles it as the game does), the
// requests caught in memory, the chat lines recorded, the numbered message table and the session
// lists emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/client_info.h"
#include "engine/font_cache.h"
#include "core/mode_manager.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/recording_fonts.h"
#include "session/session.h"
#include "support/numbered_msg_table.h"
#include "support/request_recorder.h"
#include "support/temp_data_folder.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_message_box.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/item_windows.h"
#include "windows/items/ui_item_list_wnd.h"

namespace itemtest {

struct SentMsg {
  int32_t message;
  intptr_t a, b, c;
  std::string text;  // the first argument as text for the messages that carry one
};

// The game mode as the current mode, keeping each message (and, for the drag messages that pass
// an id text, that text) before handling it.
class MsgRecordingMode : public GameMode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    SentMsg m{message, a, b, c, {}};
    if ((message == MM_DRAG_PURCHASE_ITEM || message == MM_DRAG_SELL_ITEM) && a)
      m.text = reinterpret_cast<const char*>(a);
    sent.push_back(m);
    return GameMode::SendMsg(message, a, b, c);
  }
  void ShowRequestBox(int32_t) override {}
  // Answers an open modal box (the window manager runs the mode's frames until it answers) with
  // the next scripted answer, 122 (no) when none is left, and keeps its text.
  void OnUpdate() override {
    UIWindow* box = windowMgr.GetModalWindow();
    if (!box) return;
    std::string text;
    if (auto* b = dynamic_cast<UIOkCancelBox*>(box))
      for (const std::string& line : b->Lines()) text += line;
    boxes.push_back(text);
    windowMgr.m_modalResult = answers.empty() ? 122 : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
  }
  std::vector<std::string> boxes;
  std::vector<int> answers;
  // The ids of the messages sent, in order.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const SentMsg& m : sent) ids.push_back(m.message);
    return ids;
  }
  std::vector<SentMsg> sent;
};

// The chat window in the tests: keeps the chat lines (37, 115) and counts its focus requests (54).
class ChatRecorderWnd : public UIFrameWnd {
 public:
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    if ((message == 37 || message == 115) && a1)
      lines.push_back({reinterpret_cast<const char*>(a1), uint32_t(a2)});
    if (message == 54) ++focusRequests;
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  std::vector<std::pair<std::string, uint32_t>> lines;
  int focusRequests = 0;
};

inline ItemInfo MakeItem(int32_t index, int32_t itemId, int32_t count, int32_t type = 0) {
  ItemInfo item;
  item.m_itemIndex = index;
  item.SetItemName(itemId);
  item.m_num = count;
  item.m_itemType = type;
  item.m_isIdentified = 1;
  return item;
}

inline void ClearSessionItems() {
  g_session.m_inventory.clear();
  g_session.ClearShopLists();
  g_session.m_storageList.clear();
  g_session.m_cartList.clear();
  g_session.m_cartMirrorList.clear();
  g_session.m_shopSaleList.clear();
  g_session.m_vendingPurchaseList.clear();
  g_session.m_zeny = 0;
}

class ItemWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fontCache.Clear();  // fonts another test made hold that test's backend
    qftest::LoadNumberedMsgTable(root_, {}, SERVICE_KOREA);
    std::destroy_at(&windowMgr);
    std::construct_at(&windowMgr);
    windowMgr.SetScreenSize(640, 480);
    SetUIMouseInput({});
    RegisterItemWindows();
    GetDockGroup().Clear();
    ClearSessionItems();
    g_modeMgr.m_curMode = &mode_;
    g_modeMgr.m_curModeType = MT_GAME;
    SetWindowFactory(WID_CHATWND, [](int32_t) -> UIWindow* { return new ChatRecorderWnd; });
    chat_ = static_cast<ChatRecorderWnd*>(windowMgr.MakeWindow(WID_CHATWND));
    chat_->Move(-4000, -4000);  // out of the way of drops
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    ClearUIMouseInput();
    g_modeMgr.m_curModeType = MT_LOGIN;
    g_modeMgr.m_curMode = nullptr;
    SetWindowFactory(WID_CHATWND, nullptr);
    GetDockGroup().Clear();
    ClearSessionItems();
    qftest::DropNumberedMessages(root_);
    g_fontCache.Clear();
  }
  // Begins a drag the way its source window would.
  void Drag(int32_t message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0) {
    mode_.SendMsg(message, a, b, c);
  }
  // The chat lines since the last call, as (text, colour).
  std::vector<std::pair<std::string, uint32_t>> TakeChat() {
    auto lines = chat_->lines;
    chat_->lines.clear();
    return lines;
  }

  qftest::TempDataFolder root_;
  plat::testing::FakeClock clock_{100000};
  plat::testing::RecordingFonts fonts_;
  qftest::RequestRecorder requests_;
  MsgRecordingMode mode_;
  ChatRecorderWnd* chat_ = nullptr;
};

}  // namespace itemtest
