// Map-server notices turned into chat lines, the notice balloon, the mini-map's boss mark or the
// book window: PvP and slayer points (0x0210, 0x0236), the slayer ranking (0x0238), the premium
// service (0x027b), the boss (0x0293), rental items (0x0298, 0x0299), a party member's loot
// (0x02b8), damaged equipment (0x02bb) and books (0x0294).
//
//   0x0210 (22): 10 wins, 14 losses, 18 points (int32)      0x0236 (10): 2 gained, 6 total
//   0x027b (14): 2 exp rate, 6 death penalty, 10 drop rate (int32)
//   0x0293 (70): 2 kind, 3 x, 7 y (uint32), 11 hours, 13 minutes (uint16), 19 51-byte name
//   0x0298 (8): 2 item id, 4 seconds (uint32)               0x0299 (6): 2 index, 4 item id
//   0x02b8 (22): 2 account, 6 item id, 8 identified, 9 damaged, 10 refine, 11 four cards,
//                19 location, 21 type
//   0x02bb (8): 2 location, 4 account                       0x0294 (10): 2 book id, 6 page
#include <string>

#include "core/client_info.h"
#include "core/file.h"
#include "game/game_mode.h"
#include "game/packets/notice_lines.h"
#include "platform/clock.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr uint32_t kSlayerLineColour = 0xCDCDCD, kRentalColour = 0x00FFFF;
constexpr uint32_t kPremiumColour = 0x62B0FF;
constexpr int kPartyLootKind = 8, kDamagedKind = 12;
// The boss name starts at 19, so 51 bytes end exactly at the packet's size of 70.
constexpr uint32_t kBossNameBytes = 51;
constexpr int32_t kBookWndMsg = 94, kBookWndArg = 221;

// Supplies the heading, the closing rule and the two colours that OnSlayerRank hands to the shared
// rank table code, which reads the packet itself.
notice::RankTable SlayerRank() {
  return {ServiceText("=========== 학살자 RANK ==============",
                      "=========== SLAYER RANK =============="),
          "======================================", 0x9B9B9B, kSlayerLineColour};
}

}  // namespace

void GameMode::OnPvpPoint(PacketView packet) {
  int32_t wins = 0, losses = 0, points = 0;
  // The three values start at 10; the eight bytes from 2 are not read. A short packet prints
  // nothing.
  if (!packet.I32(10, wins) || !packet.I32(14, losses) || !packet.I32(18, points)) return;
  ShowChatLine(FormatMsgStr(853, {wins, losses, points}), notice::kYellow, 0, 0);
}

void GameMode::OnSlayerPoint(PacketView packet) {
  uint32_t gained = 0, total = 0;
  if (!packet.U32(2, gained) || !packet.U32(6, total)) return;
  // Both counts are unsigned, so they are widened to 64 bits: 3000000000 stays positive, where a
  // 32-bit int would turn it negative.
  SendChatMsg(UIMGR_CHATLINE, FormatMsgStr(953, {int64_t(gained), int64_t(total)}),
              kSlayerLineColour, 0, 0);
}

void GameMode::OnSlayerRank(PacketView packet) {
  notice::ShowRankTable(*this, packet, SlayerRank());
}

void GameMode::OnPremiumInfo(PacketView packet) {
  int32_t exp = 0, death = 0, drop = 0;
  if (!packet.I32(2, exp) || !packet.I32(6, death) || !packet.I32(10, drop)) return;
  std::string text = FormatMsgStr(1271, {exp, death, drop});
  // These tests run after the general text is built and replace it. In the Vietnamese service only
  // exp -50 and -100 have a text of their own, and other rates keep message 1271. The Brazilian
  // service shows 1125 whatever the rates are.
  if (GetServiceType() == SERVICE_VIETNAM && exp == -50) text = GetMsgStr(1124);
  if (GetServiceType() == SERVICE_VIETNAM && exp == -100) text = GetMsgStr(1125);
  if (GetServiceType() == SERVICE_BRAZIL) text = GetMsgStr(1125);
  NoticeBoxText box;
  box.text = text;
  box.textColour = kPremiumColour;
  box.outlineColour = 0;
  // The balloon's time restarts even for an empty text, which leaves the balloon's lines as
  // they were.
  m_noticeBalloonTime = plat::TimeMs();
  ShowNoticeBox(box);
  // Other services get the balloon alone; only the Korean one repeats the text in the chat.
  if (!text.empty() && GetServiceType() == SERVICE_KOREA)
    SendChatMsg(UIMGR_CHATLINE, text, kPremiumColour, 0, 0);
}

void GameMode::OnBossInfo(PacketView packet) {
  uint8_t kind = 0;
  uint32_t x = 0, y = 0;
  uint16_t hours = 0, minutes = 0;
  std::string name;
  if (!packet.U8(2, kind) || !packet.U32(3, x) || !packet.U32(7, y) || !packet.U16(11, hours) ||
      !packet.U16(13, minutes) || !packet.Text(19, kBossNameBytes, name))
    return;
  // The old position is dropped for every complete packet, even one of an unknown kind, so only
  // kinds 1 and 2 leave a position set. A packet too short to read returns earlier and keeps the
  // old one.
  m_bossX = m_bossY = -1;
  std::string text;
  switch (kind) {
    case 0:
      text = GetMsgStr(1223);
      break;
    case 1:
    case 2:
      m_bossX = int32_t(x);
      m_bossY = int32_t(y);
      // Kind 1 only moves the mark, without a word; kind 2 sets the same position and also
      // announces the boss by name.
      if (kind == 1) return;
      text = FormatMsgStr(1225, {name.c_str()});
      break;
    case 3:
      // Exactly one minute has its own message, which takes no time values. 0 h 0 min and 1 h 1
      // min both use 1224 with the hours and minutes.
      if (hours == 0 && minutes == 1)
        text = FormatMsgStr(1261, {name.c_str()});
      else
        text = FormatMsgStr(1224, {name.c_str(), int32_t(hours), int32_t(minutes)});
      break;
    default:
      return;
  }
  notice::BothLines(*this, text, notice::kWhite, true);
}

void GameMode::OnItemExpireNotice(PacketView packet) {
  uint16_t itemId = 0;
  uint32_t seconds = 0;
  if (!packet.U16(2, itemId) || !packet.U32(4, seconds)) return;
  const std::string name = notice::DisplayName(itemId);
  // The division drops the remainder: 150 seconds are announced as 2 minutes, while 59 give 0 and
  // so are announced in seconds.
  const uint32_t minutes = seconds / 60;
  notice::BothLines(*this,
                    minutes ? FormatMsgStr(1256, {name.c_str(), int64_t(minutes)})
                            : FormatMsgStr(1270, {name.c_str(), int64_t(seconds)}),
                    kRentalColour, true);
  // True for 60 to 119 seconds, when a second message follows the one with the time.
  if (minutes == 1)
    notice::BothLines(*this, FormatMsgStr(1257, {name.c_str()}), kRentalColour, false);
}

void GameMode::OnItemExpired(PacketView packet) {
  int16_t index = 0;
  uint16_t itemId = 0;
  if (!packet.I16(2, index) || !packet.U16(4, itemId)) return;
  // One piece is taken from the inventory entry. The name below comes from the packet's item id,
  // so it does not depend on that entry still being there.
  g_session.DecItem(index, 1);
  notice::BothLines(*this, FormatMsgStr(1258, {notice::DisplayName(itemId).c_str()}), kRentalColour,
                    true);
}

void GameMode::OnPartyItemPickup(PacketView packet) {
  uint32_t account = 0;
  uint16_t itemId = 0, location = 0;
  uint8_t identified = 0, damaged = 0, refine = 0, type = 0;
  uint16_t cards[4] = {};
  if (!packet.U32(2, account) || !packet.U16(6, itemId) || !packet.U8(8, identified) ||
      !packet.U8(9, damaged) || !packet.U8(10, refine) || !packet.U16(19, location) ||
      !packet.U8(21, type))
    return;
  // The cards lie at 11, 13, 15 and 17, just before the location at 19. All fields are read before
  // anything is shown, so a cut packet leaves no partial line.
  for (uint32_t i = 0; i < 4; ++i)
    if (!packet.U16(11 + 2 * i, cards[i])) return;
  // The player's own loot is not reported here, and an account outside the party list is dropped
  // by the validity test below.
  if (int32_t(account) == g_session.m_accountId) return;
  const PartyFriendInfo member = g_session.GetPartyMember(int32_t(account));
  if (!member.m_isValid) return;
  // A temporary item that exists only to give FullName its details; it never enters the inventory.
  ItemInfo item;
  item.m_itemType = type;
  item.m_location = location;
  item.m_itemIndex = 0;
  item.SetItemName(itemId);
  for (int i = 0; i < 4; ++i) item.m_cards[size_t(i)] = cards[i];
  item.m_isIdentified = identified;
  item.m_isDamaged = damaged;
  item.m_refiningLevel = refine;
  SendChatMsg(UIMGR_CHATLINE,
              FormatMsgStr(1276, {member.m_name.c_str(), notice::FullName(item).c_str()}),
              notice::kYellow, kPartyLootKind, 0);
}

void GameMode::OnEquipDamaged(PacketView packet) {
  uint16_t location = 0;
  uint32_t account = 0;
  // Location 0 names no equipment and ends here, before the slot lookup that uses it.
  if (!packet.U16(2, location) || !packet.U32(4, account) || location == 0) return;
  std::string text;
  if (int32_t(account) == g_session.m_accountId) {
    // Only the first slot of the location is looked up. If the item there has no name, the text
    // stays empty and nothing is printed.
    const ItemInfo item = g_session.GetEquipItem(Session::GetSlotsOfLocation(location)[0]);
    if (!item.m_itemName.empty()) text = FormatMsgStr(1300, {notice::FullName(item).c_str()});
  } else {
    // For another member only the location is known, not the item. It is compared as a whole
    // value: 2 and 32 share one part name, 16 has another, and the rest leave the part blank in a
    // line that is still shown.
    const char* part = location == 2 || location == 32 ? GetMsgStr(1302)
                       : location == 16                ? GetMsgStr(1303)
                                                       : "";
    const PartyFriendInfo member = g_session.GetPartyMember(int32_t(account));
    if (member.m_isValid) text = FormatMsgStr(1301, {member.m_name.c_str(), part});
  }
  if (text.empty()) return;
  ShowChatLine(text, notice::kRed, kDamagedKind, 0);
}

void GameMode::OnReadBook(PacketView packet) {
  uint32_t bookId = 0, page = 0;
  if (!packet.U32(2, bookId) || !packet.U32(6, page)) return;
  const std::string idText = std::to_string(bookId);
  // Book 7 is looked for as book\7.txt. The German service puts its language folder in front with
  // no separator added, so that folder's text must end with one.
  std::string name = "book\\" + idText + ".txt";
  if (GetServiceType() == SERVICE_GERMANY && g_language) name = g_language->m_languageFolder + name;
  File file;
  // The file is opened only to learn whether the book exists, and closed again unread. The window
  // is given the id and page, not the contents.
  if (!file.Open(name.c_str(), File::kModeRead)) {
    ShowChatLine(ServiceText("책이 없습니다", "There is no such book."), notice::kRed, 0, 0);
    return;
  }
  file.Close();
  // The id text is a local string, so the pointer passed here is valid only until this method
  // returns.
  if (UIWindow* w = windowMgr.MakeWindow(WID_BOOKWND))
    w->SendMsg(nullptr, kBookWndMsg, reinterpret_cast<intptr_t>(idText.c_str()), kBookWndArg,
               intptr_t(int32_t(page)), 0);
}
