// The job systems' notices: the top-ten ranking tables (0x0219, 0x021a, 0x0226, 0x0282), the
// ranking points gained (0x021b, 0x021c, 0x0224, 0x0280), the angel's questions (0x0285) and the
// sun, moon and star notices (0x020e), as chat lines or in the notice balloon.
//
//   ranking tables (282): 2 ten 24-byte names, 242 ten int32 points; 0x0282 (284) adds 282 kind
//   points (10): 2 gained, 6 total (int32); 0x0280 (12) adds 10 kind
//   0x0285 (6): 2 type, 4 value (uint16)
//   0x020e (32): 2 24-byte name, 26 monster id or number (uint32), 30 which (uint8), 31 type
#include <cstdio>
#include <string>

#include "game/game_mode.h"
#include "game/packets/notice_lines.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/skill_tables.h"
#include "ui/ui_window_mgr.h"

namespace {

// Turns ranking, points and notice packets into chat lines or balloon text. Ranking handlers pass
// a table style to the shared table printer, and the points handlers go through ShowPoints, so
// both packets of one job share a colour. The angel and the sun, moon and star handlers pick a
// message by type and finish in the notice balloon, the latter adding an effect and a sound for
// some types. One angel type only stores a value in the session.
constexpr const char* kRankFooter = "===========================================";
constexpr notice::RankTable kBlacksmithRank{"========== BLACKSMITH RANK ============", kRankFooter,
                                            0x9b9b9b, 0xcdcdcd};
constexpr notice::RankTable kAlchemistRank{"=========== ALCHEMIST RANK =============", kRankFooter,
                                           0x9bcd9b, 0xcdffcd};
constexpr notice::RankTable kTaekwonRank{"============ TAEKWON RANK =============", kRankFooter,
                                         0xcd9b9b, 0xffcdcd};
// Indexed by MiscKindIndex, as is kMissionMsgs, so both arrays must keep the same order and hold
// three entries.
constexpr notice::RankTable kMiscRanks[] = {
    {"============ TAIMING RANK ===============", kRankFooter, 0x9b9bcd, 0xcdcdff},
    {"========== DEATHKNIGHT RANK ===========", kRankFooter, 0x050505, 0x9b9b9b},
    {"========== COLLECTOR RANK ===========", kRankFooter, 0x9bcdcd, 0xcdffff},
};
constexpr int32_t kFirstMiscKind = 4050;
constexpr int32_t kMissionMsgs[] = {1189, 1209, 1264};
constexpr uint32_t kMissionColour = 0xffcdcd;

constexpr int32_t kNoticeFontHeight = 14;
constexpr uint32_t kAngelColour = 0xc8c8ff, kSunMoonStarColour = 0xffc8c8;
constexpr int32_t kAngelStoreType = 100;
constexpr int32_t kReminderEffect = 543, kType30Effect = 432;

// The kind of 0x0282 and 0x0280 as an index 0-2, -1 for a kind without texts of its own (those
// show nothing).
int MiscKindIndex(uint16_t kind) {
  // Kinds 4050 to 4052 give 0 to 2. The subtraction is done in int, so a smaller kind such as 4049
  // gives -1 rather than wrapping to a large index.
  const int index = int(kind) - kFirstMiscKind;
  return index >= 0 && index < 3 ? index : -1;
}

// Reads only offsets 2 and 6, which the 10-byte and 12-byte points packets have in common. If
// either number can't be read, no line appears.
void ShowPoints(GameMode& mode, PacketView packet, int32_t msgId, uint32_t colour) {
  int32_t gained = 0, total = 0;
  if (!packet.I32(2, gained) || !packet.I32(6, total)) return;
  mode.SendChatMsg(UIMGR_CHATLINE, FormatMsgStr(msgId, {gained, total}), colour, 0, 0);
}

const char* StatWord(uint16_t value) {
  static const char* const kWords[] = {"STR", "AGI", "VIT", "INT", "DEX"};
  // Every value from 5 up gives LUK, so the array is never read past its end.
  return value < 5 ? kWords[value] : "LUK";
}

}  // namespace

void GameMode::OnBlacksmithRank(PacketView packet) {
  notice::ShowRankTable(*this, packet, kBlacksmithRank);
}
void GameMode::OnAlchemistRank(PacketView packet) {
  notice::ShowRankTable(*this, packet, kAlchemistRank);
}
void GameMode::OnTaekwonRank(PacketView packet) {
  notice::ShowRankTable(*this, packet, kTaekwonRank);
}

void GameMode::OnMiscRank(PacketView packet) {
  uint16_t kind = 0;
  // The kind follows the names and points, so it is read first to choose the style. The table
  // printer then gets the whole packet, as for the other rankings.
  if (!packet.U16(282, kind)) return;
  const int index = MiscKindIndex(kind);
  if (index >= 0) notice::ShowRankTable(*this, packet, kMiscRanks[index]);
}

void GameMode::OnBlacksmithPoint(PacketView packet) {
  ShowPoints(*this, packet, 901, kBlacksmithRank.lineColour);
}
void GameMode::OnAlchemistPoint(PacketView packet) {
  ShowPoints(*this, packet, 902, kAlchemistRank.lineColour);
}
void GameMode::OnTaekwonPoint(PacketView packet) {
  ShowPoints(*this, packet, 926, kTaekwonRank.lineColour);
}

void GameMode::OnMissionPoint(PacketView packet) {
  uint16_t kind = 0;
  // The kind comes after the two numbers that ShowPoints reads. It selects only the message, as
  // the colour is the same for all three kinds.
  if (!packet.U16(10, kind)) return;
  const int index = MiscKindIndex(kind);
  if (index >= 0) ShowPoints(*this, packet, kMissionMsgs[index], kMissionColour);
}

void GameMode::OnAngelMessage(PacketView packet) {
  uint16_t type = 0, value = 0;
  if (!packet.U16(2, type) || !packet.U16(4, value)) return;
  if (type == kAngelStoreType) {
    // Keeps the value for later and shows no balloon. The cast makes it signed, so 65535 is stored
    // as -1.
    g_session.m_angelMsgValue = int16_t(value);
    return;
  }
  std::string text;
  switch (type) {
    case 1: {
      const char* skill = GetSkillDisplayName(value);
      // A skill without a display name comes back as null and is replaced by an empty string
      // before formatting.
      text = FormatMsgStr(1192, {skill ? skill : ""});
      break;
    }
    case 2:
    case 3:
      // Type 2 gives message 1193 and type 3 gives 1194.
      text = GetMsgStr(1191 + type);
      break;
    case 4:
      text = FormatMsgStr(1195, {StatWord(value)});
      break;
    case 5:
      text = FormatMsgStr(1196, {int32_t(value)});
      break;
    case 11:
    case 12:
      text = GetMsgStr(1195 + type);
      // Type 11 gives message 1206 and type 12 gives 1207.
      break;
    case 15:
      text = GetMsgStr(1208);
      break;
    default:
      text = "???";
      break;
  }
  notice::Balloon(*this, text, kAngelColour, kNoticeFontHeight);
}

void GameMode::OnSunMoonStarNotice(PacketView packet) {
  std::string name;
  uint32_t number = 0;
  uint8_t which = 0, type = 0;
  if (!packet.Text(2, notice::kNameBytes, name) || !packet.U32(26, number) ||
      !packet.U8(30, which) || !packet.U8(31, type))
    return;
  // Types 0, 1, 10 and 11 each have three consecutive messages, one per value of which. This check
  // keeps a larger value from running into the next group's messages.
  const bool known = which <= 2;
  // Monster notices name the monster's class when the packet names nothing.
  const std::string monster = name.empty() ? g_session.GetJobName(int32_t(number)) : name;
  const char* own = g_session.GetCharName();
  std::string text;
  int32_t effect = 0;
  bool sound = false;
  switch (type) {
    // Type 0 uses messages 837 to 839 and type 1 uses 840 to 842, so type 1 with which 2 gives
    // 842. Only type 1 adds the effect and the sound.
    case 0:
    case 1:
      if (known)
        text = FormatMsgStr((type == 0 ? 837 : 840) + which, {own ? own : "", name.c_str()});
      if (type == 1) effect = kReminderEffect, sound = true;
      break;
    // Same scheme with monsters: type 10 starts at 843 and type 11 at 846, so type 10 with which 1
    // gives 844.
    case 10:
    case 11:
      if (known)
        text = FormatMsgStr((type == 10 ? 843 : 846) + which, {own ? own : "", monster.c_str()});
      if (type == 11) effect = kReminderEffect, sound = true;
      break;
    case 20:
      // Here which is a number printed in the message, not a selector, so the limit of 2 does not
      // apply.
      text = FormatMsgStr(927, {name.c_str(), int32_t(which)});
      effect = kReminderEffect;
      break;
    case 21:
      text = FormatMsgStr(1190, {name.c_str()});
      effect = kReminderEffect;
      break;
    case 22: {
      ItemInfo item;
      // For this type number is an item id, and the text shows the item's unidentified name.
      item.SetItemName(int32_t(number));
      char itemName[ItemInfo::kNameBufferSize] = {};
      item.PrintUnidentifiedName(itemName, sizeof itemName);
      text = FormatMsgStr(1265, {itemName});
      effect = kReminderEffect;
      break;
    }
    case 30:
      text = GetMsgStr(1033);
      effect = kType30Effect;
      break;
    case 40: {
      char line[48];
      // The number is printed as signed. The longest result is 12 characters of label, 11 of
      // number and the terminator, 24 bytes in all, so the buffer has room to spare.
      std::snprintf(line, sizeof line, "Target HP : %d", int(int32_t(number)));
      text = line;
      break;
    }
    default:
      // An unlisted type leaves before the balloon, unlike the angel handler, which shows a
      // placeholder text.
      return;
  }
  notice::Balloon(*this, text, kSunMoonStarColour, kNoticeFontHeight);
  // Effect 0 stands for none, which is how types 0, 10 and 40 show only the balloon.
  if (effect) LaunchOnPlayer(effect);
  if (sound) PlaySkillWave(Korean("effect\\T_피링.wav"), 0, -250, 0);
}
