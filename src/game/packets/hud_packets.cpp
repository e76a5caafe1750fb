// The packets of the game screen's own windows: the server's shortcut list (0x02b9) and the
// instance-dungeon notices (0x02cb-0x02ce, 0x02d5) that keep the session's dungeon state and its
// status window; the server's row of the map-information table (0x02e7: 4 row, 6 one signed byte
// per value) and the ignored 0x0283.
#include <algorithm>
#include <string>

#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "login/login_mode.h"
#include "net/server_connection.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_dungeon_wnd.h"
#include "world/world.h"

namespace {

constexpr uint32_t kShortcutSlotBytes = 7;
constexpr uint32_t kDungeonNameBytes = 61;
constexpr uint32_t kDungeonLineColour = 0x64FFFF;
constexpr uint32_t kMapValuesAt = 6;

void RefreshDungeonWindow(bool make) {
  UIWindow* w =
      make ? windowMgr.MakeWindow(WID_STATUSLISTWND) : windowMgr.WindowOf(WID_STATUSLISTWND);
  if (!w) return;
  if (make) memorial::Wanted() = 1;  // also when the window existed, hidden by its close button
  w->SendMsg(nullptr, UIMemorialDunWnd::kUmRefresh, 0, 0, 0, 0);
}

// What 0x02cd and a kind-0 0x02ce do once the deadlines are stored: the new state, and the window
// (made when needed) refreshed when the state changed, entry is open or the window is wanted.
// The times come unsigned: any time but 0 is one still running.
void ApplyDungeonState(int32_t oldState, int32_t newState) {
  memorial::State() = newState;
  if (newState != oldState || memorial::EnterDeadline() != 0 || memorial::Wanted())
    RefreshDungeonWindow(true);
}

}  // namespace

void GameMode::OnShortcutList(PacketView packet) {
  Session& s = g_session;
  for (int i = 0; i < Session::kShortcutSlotCount; ++i) {
    const uint32_t at = 2 + kShortcutSlotBytes * uint32_t(i);
    ShortcutSlot slot;
    if (!packet.U8(at, slot.kind) || !packet.U32(at + 1, slot.id) ||
        !packet.U16(at + 5, slot.count))
      return;
    s.m_shortcutSlots[size_t(i)] = slot;
  }
  if (UIWindow* bar = windowMgr.WindowOf(WID_SHORTCUTWND))
    bar->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
}

void GameMode::OnMemorialReserved(PacketView packet) {
  std::string name;
  int16_t rank = 0;
  if (!packet.Text(2, kDungeonNameBytes, name) || !packet.I16(63, rank)) return;
  memorial::Name() = name;
  memorial::Rank() = rank;
  memorial::State() = 0;
  RefreshDungeonWindow(true);
}

void GameMode::OnMemorialReserveCancel(PacketView packet) {
  int16_t rank = 0;
  if (!packet.I16(2, rank)) return;
  memorial::Rank() = rank;
  if (!windowMgr.MakeWindow(WID_STATUSLISTWND)) return;
  if (rank < 0) {
    windowMgr.DeleteWindow(WID_STATUSLISTWND);
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(1345), kDungeonLineColour, 0, 0);
    return;
  }
  memorial::State() = 0;
  RefreshDungeonWindow(false);
}

void GameMode::OnMemorialInfo(PacketView packet) {
  std::string name;
  uint32_t mission = 0, enter = 0;
  if (!packet.Text(2, kDungeonNameBytes, name) || !packet.U32(63, mission) ||
      !packet.U32(67, enter))
    return;
  const int32_t oldState = memorial::State();
  memorial::Name() = name;
  memorial::MissionDeadline() = int32_t(mission);
  memorial::EnterDeadline() = int32_t(enter);
  ApplyDungeonState(oldState, enter > 0 ? 1 : 2);
}

void GameMode::OnMemorialNotify(PacketView packet) {
  uint32_t kind = 0, enter = 0;
  if (!packet.U32(2, kind) || !packet.U32(6, enter)) return;
  const int32_t oldState = memorial::State();
  memorial::EnterDeadline() = int32_t(enter);
  const int32_t newState = enter == 0 ? 2 : 1;
  if (kind == 0) {
    ApplyDungeonState(oldState, newState);
    return;
  }
  memorial::State() = newState;
  windowMgr.DeleteWindow(WID_STATUSLISTWND);
  if (kind >= 1 && kind <= 3)
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(1345 + kind), kDungeonLineColour, 0, 0);
}

void GameMode::OnMemorialError(PacketView) {
  if (!windowMgr.WindowOf(WID_STATUSLISTWND)) return;
  windowMgr.DeleteWindow(WID_STATUSLISTWND);
  if (ServerConnection* connection = ActiveConnection()) connection->Close();
  if (windowMgr.ErrorMsg(GetMsgStr(1349)) != kMsgBoxKeepState) SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0);
}

void GameMode::OnMapProperty3(PacketView packet) {
  int16_t row = 0;
  if (!packet.I16(4, row) || row < 0 || row >= MAPINFO_RECORDS) return;
  Session& s = g_session;
  const uint32_t count = std::min<uint32_t>(packet.Size() - kMapValuesAt, MAPINFO_COLUMNS);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t value = 0;
    packet.U8(kMapValuesAt + i, value);
    s.m_mapInfo[size_t(row)][i] = int8_t(value);
  }
  s.m_mapInfoIndex = row;
  s.m_pkFlag = s.GetMapInfoColumn15() != 0;
  s.m_mapFlag16 = s.GetMapInfoColumn16() != 0;
  s.m_mapFlagRanking = s.GetMapInfoColumn17() != 0;
  s.m_mapFlag18 = s.GetMapInfoColumn18() != 0;
  if (m_world && s.GetMapInfoColumn9()) m_world->m_mapFlags[World::kMapFlagA] = 1;
  if (m_world && s.GetMapInfoColumn19()) m_world->m_mapFlags[World::kMapFlagB] = 1;
}

void GameMode::OnEmptyNotice2(PacketView) {}
