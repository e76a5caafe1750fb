// libFuzzer target for the game screen's packets: the input is cut into packets of the shortcut
// list (0x02b9) and the dungeon notices (0x02cb-0x02ce, 0x02d5), each fed through the real pump
// into a game mode with the game screen's windows registered, with hostile values: names without
// a terminator, negative ranks, deadlines that local time cannot convert. A control byte between
// packets turns the party lead over and draws the dungeon window and the shortcut bar, so their
// texts are formatted from what arrived. Nothing may be read past a packet (ASan) and nothing may
// crash. Build and run with fuzz/run.sh hud_packets_fuzz.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "game/game_mode.h"
#include "net/packet_length_table.h"
#include "platform/message_box.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/recording_game_mode.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

const uint16_t kHudIds[] = {0x02b9, 0x02cb, 0x02cc, 0x02cd, 0x02ce, 0x02d5};

void DrawIfOpen(int id) {
  if (UIWindow* w = GetWindowMgr().WindowOf(id)) {
    w->Invalidate();
    w->DoDraw(true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static plat::testing::FakeClock clock(100000);
  static bool once = [] {
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kMbOk; });
    GetWindowMgr().SetScreenSize(640, 480);
    RegisterHudWindows();
    return true;
  }();
  (void)once;
  g_clientInfo.m_serviceType = SERVICE_KOREA + 1;
  qftest::FedConnection connection;
  qftest::RecordingGameMode mode;
  mode.SetConnection(&connection);
  g_modeMgr.m_curMode = nullptr;  // message boxes answer at once
  GetWindowMgr().ShowWindow(WID_SHORTCUTWND, 1);

  size_t at = 0;
  while (at + 2 <= size) {
    const uint8_t control = data[at];
    const uint16_t id = kHudIds[data[at + 1] % (sizeof kHudIds / sizeof kHudIds[0])];
    at += 2;
    g_session.m_isPartyLeader = control & 1;
    std::vector<uint8_t> packet(size_t(GetPacketLength(id)), 0);
    packet[0] = uint8_t(id);
    packet[1] = uint8_t(id >> 8);
    for (size_t i = 2; i < packet.size() && at < size; ++i) packet[i] = data[at++];
    connection.Feed(packet);
    mode.PollPackets();
    if (control & 2) {
      DrawIfOpen(WID_STATUSLISTWND);
      DrawIfOpen(WID_SHORTCUTWND);
    }
    if (control & 4) {
      if (UIWindow* w = GetWindowMgr().WindowOf(WID_STATUSLISTWND))
        w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    }
  }
  clock.Advance(1000);
  GetWindowMgr().RemoveAllWindows();
  g_session.m_memorialText.clear();
  g_session.m_memorialValueA = g_session.m_memorialValueB = 0;
  g_session.m_memorialValues.fill(0);
  g_session.m_shortcutSlots.fill(ShortcutSlot());
  return 0;
}
