// libFuzzer target for the NPC conversation and the server's list dialogs: the input is cut into
// steps. A step feeds one NPC packet (say, next, close, menu, number or text request) through the
// real pump with a length of the input's choosing, or gives the open dialogs what their packets
// give them: list rows by inventory index, item id and spell id, warp names of 16 bytes without a
// terminator, a 29-byte monster report. A control byte draws every open dialog, presses their
// buttons and moves the clock past the click guard. Nothing may be read past a packet or a name
// (ASan) and nothing may crash. Build and run with fuzz/run.sh npc_dialog_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "game/game_mode.h"
#include "platform/message_box.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/recording_game_mode.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_choose_wnd.h"
#include "windows/misc/ui_dialog_windows.h"
#include "windows/misc/ui_item_identify_wnd.h"
#include "windows/misc/ui_monster_info_wnd.h"
#include "windows/misc/ui_say_dialog_wnd.h"
#include "windows/misc/ui_warp_list_wnd.h"

namespace {

const uint16_t kNpcIds[] = {0x00b4, 0x00b5, 0x00b6, 0x00b7, 0x0142, 0x01d4};
const int kDialogs[] = {WID_SAYDIALOGWND,    WID_CHOOSEWND,          WID_WARPLISTWND,
                        WID_ITEMIDENTIFYWND, WID_ITEMCOMPOSITIONWND, WID_MONSTERINFOWND,
                        WID_LISTSELECTWND90, WID_LISTSELECTWND94,    WID_LISTSELECTWND99};
const int kButtons[] = {ID_OK, ID_CANCEL, 152, 135};

// Up to `count` input bytes from `at` (fewer at the end).
std::vector<uint8_t> Take(const uint8_t* data, size_t size, size_t* at, size_t count) {
  const size_t n = std::min(count, size - *at);
  std::vector<uint8_t> out(data + *at, data + *at + n);
  *at += n;
  return out;
}

void FeedNpcPacket(qftest::FedConnection& connection, uint16_t id,
                   const std::vector<uint8_t>& body) {
  std::vector<uint8_t> packet{uint8_t(id), uint8_t(id >> 8)};
  if (id == 0x00b4 || id == 0x00b7) {
    // The length field as the input has it: short, long or right.
    const size_t length = body.size() >= 2 ? size_t(body[0] | body[1] << 8) : 4;
    packet.push_back(uint8_t(length));
    packet.push_back(uint8_t(length >> 8));
    packet.insert(packet.end(), body.begin() + std::min<size_t>(2, body.size()), body.end());
  } else {
    packet.insert(packet.end(), body.begin(), body.end());
    packet.resize(6, 0);
  }
  connection.Feed(packet);
}

void GiveRows(int kind, const std::vector<uint8_t>& bytes) {
  UIWindowMgr& mgr = GetWindowMgr();
  int32_t value = 0;
  if (!bytes.empty())
    std::memcpy(&value, bytes.data(), std::min<size_t>(bytes.size(), sizeof value));
  switch (kind % 6) {
    case 0:
    case 1:
    case 2: {
      const int id = kind % 6 == 0   ? WID_ITEMIDENTIFYWND
                     : kind % 6 == 1 ? WID_ITEMCOMPOSITIONWND
                                     : WID_LISTSELECTWND90;
      if (UIWindow* w = mgr.MakeWindow(id)) {
        w->SendMsg(nullptr, UM_SET_CARD, value >> 16, 0, 0, 0);
        w->SendMsg(nullptr, UM_ADD_ITEM, 0, int16_t(value), 0, 0);
      }
      return;
    }
    case 3:
      if (UIWindow* w = mgr.MakeWindow(WID_LISTSELECTWND94)) {
        const uint16_t item = uint16_t(value);
        w->SendMsg(nullptr, UM_LIST_KIND, value >> 16, 0, 0, 0);
        w->SendMsg(nullptr, UM_ADD_ITEM, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
      }
      return;
    case 4:
      if (UIWindow* w = mgr.MakeWindow(WID_LISTSELECTWND99))
        w->SendMsg(nullptr, UM_ADD_ITEM, int16_t(value), 0, 0, 0);
      return;
    default:
      if (UIWindow* w = mgr.MakeWindow(WID_WARPLISTWND)) {
        // A 16-byte name field copied out with the terminator the handler gives it.
        char name[17] = {};
        if (!bytes.empty()) std::memcpy(name, bytes.data(), std::min<size_t>(bytes.size(), 16));
        w->SendMsg(nullptr, UM_ADD_ENTRY, reinterpret_cast<intptr_t>(name), 0, 0, 0);
      }
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::testing::FakeClock clock(100000);
  static bool once = [] {
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kMbOk; });
    GetWindowMgr().SetScreenSize(640, 480);
    RegisterDialogWindows();
    return true;
  }();
  (void)once;
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  g_session.m_inventory.clear();
  for (int32_t i = 0; i < 4; ++i) {
    ItemInfo item;
    item.m_itemIndex = i + 2;
    item.SetItemName(501 + i);
    g_session.m_inventory.push_back(item);
  }
  qftest::FedConnection connection;
  qftest::RecordingGameMode mode;
  mode.SetConnection(&connection);
  g_modeMgr.m_curMode = &mode;

  size_t at = 0;
  while (at + 2 <= size) {
    const uint8_t control = data[at];
    const uint8_t pick = data[at + 1];
    at += 2;
    const std::vector<uint8_t> body = Take(data, size, &at, size_t(pick >> 3) * 9);
    if (control & 1) {
      FeedNpcPacket(connection, kNpcIds[pick % 6], body);
      mode.PollPackets();
    } else if (control & 2) {
      if (UIWindow* w = GetWindowMgr().MakeWindow(WID_MONSTERINFOWND)) {
        std::vector<uint8_t> report(body);
        report.resize(MonsterReport::kSize, 0);
        w->SendMsg(nullptr, UM_MONSTER_REPORT, reinterpret_cast<intptr_t>(report.data()), 0, 0, 0);
      }
    } else {
      GiveRows(pick, body);
    }
    if (control & 4) {
      for (int id : kDialogs)
        if (UIWindow* w = GetWindowMgr().WindowOf(id)) {
          w->Invalidate();
          w->DoDraw(true);
        }
    }
    if (control & 8) {
      clock.Advance(400);
      const int id = kDialogs[(control >> 4) % std::size(kDialogs)];
      if (UIWindow* w = GetWindowMgr().WindowOf(id)) {
        w->OnLBtnDown(20 + (control & 0x70), 40 + (pick & 0x3f));
        w->SendMsg(nullptr, UM_COMMAND, kButtons[(pick >> 6) & 3], 0, 0, 0);
      }
      GetWindowMgr().ProcessInput();
    }
  }
  clock.Advance(1000);
  GetWindowMgr().RemoveAllWindows();
  g_session.m_inventory.clear();
  g_modeMgr.m_curMode = nullptr;
  return 0;
}
