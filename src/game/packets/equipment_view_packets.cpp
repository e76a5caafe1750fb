// The game packet of another player's equipment, which the player asked to see: the worn items
// into the session's viewed-equipment slots, the name and looks into its viewed-character block,
// and the viewing window opened (or, when it is open, closed).
//
// Layout (little-endian): 0x02d7, variable: name 4 (24 bytes), seven looks 28 (i16), the eighth
// 42 (u8), then the 26-byte equipment records from 43.
#include <cstdint>
#include <string>

#include "game/game_mode.h"
#include "game/packets/inventory_records.h"
#include "session/item_info.h"
#include "session/session.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr uint32_t kViewHeader = 43, kViewRecord = 26, kViewNameSize = 24;

}  // namespace

void GameMode::OnOtherEquipList(PacketView packet) {
  std::string name;
  int16_t looks[7] = {};
  uint8_t look8 = 0;
  if (!packet.Text(4, kViewNameSize, name)) return;
  for (uint32_t i = 0; i < 7; ++i)
    if (!packet.I16(28 + 2 * i, looks[i])) return;
  if (!packet.U8(42, look8)) return;
  Session& s = g_session;
  s.ClearViewEquipSlots();
  const uint32_t count = WholeRecordCount(packet, kViewHeader, kViewRecord);
  for (uint32_t i = 0; i < count; ++i) {
    ItemInfo item;
    if (!ReadEquipRecord(packet, kViewHeader + kViewRecord * i, kViewRecord, &item)) break;
    if (item.m_wearLocation != 0) s.SetViewEquipSlots(item);
  }
  s.m_viewedCharName = name;
  for (int i = 0; i < 7; ++i) s.m_viewedLooks[size_t(i)] = looks[i];
  s.m_viewedLooks[7] = look8;
  // A second answer while the window is open closes it.
  if (!GetWindowMgr().DeleteWindow(WID_VIEWEQUIPWND)) GetWindowMgr().MakeWindow(WID_VIEWEQUIPWND);
}
