// Quests, map properties and the other small notices: the quest list and its changes (0x02b1-
// 0x02b5, 0x02b7), the map properties (0x0199, 0x01d6), MVP notices (0x010a-0x010d), the warp list
// (0x011c), the memo answer (0x011e), attack ranges (0x0139, 0x013a), compass marks (0x0144), NPC
// pictures (0x0145, 0x01b3), manner points (0x014a, 0x014b), place restrictions (0x0189), the quit
// answer (0x018b), monster reports (0x018c), the adoption answer (0x0216), the partner's name
// (0x01e6) and the two target prompts (0x01e4, 0x01f8). 0x01cc is taken and ignored.
//
//   0x02b1 (variable): 8 records of 5: quest id, active       0x02b4 (6): 2 quest id
//   0x02b2 (variable): 8 records of 104: quest id, start, end time, hunt count (int16), three
//                      hunts of 30 (mob id, count int16, 24-byte name)
//   0x02b3 (107): 2 quest id, 6 active, 7 start, 11 end time, 15 hunt count, 17 three hunts
//   0x02b5 (variable): 6 records of 10: quest id, mob id, count (int16)
//   0x02b7 (7): 2 quest id, 6 active
//   0x0144 (23): 2 NPC, 6 type, 10 x, 14 y (uint32), 18 mark id, 19 colour
//   0x0145 (19): 2 16-byte picture, 18 position; 0x01b3 (67): 2 64-byte picture, 66 position
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "core/client_info.h"
#include "core/mode.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/packets/notice_lines.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "session/item_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_choose_wnd.h"
#include "windows/misc/ui_monster_info_wnd.h"
#include "windows/misc/ui_warp_list_wnd.h"
#include "world/world.h"

namespace {

constexpr uint32_t kBlueish = 0x9B9BFF;
constexpr uint32_t kQuestRecord = 5, kMissionRecord = 104, kUpdateRecord = 10;
constexpr uint32_t kHuntBytes = 30, kHuntNameBytes = 24;
constexpr int kMaxHunts = 3;
constexpr uint32_t kWarpNameBytes = 16;
constexpr uint32_t kShortPictureBytes = 16, kPictureBytes = 64;
constexpr uint8_t kNoPosition = 255;
constexpr uint32_t kMarkColourAlpha = 0xFF000000u;
constexpr int32_t kCompassErase = 2;

World* WorldOf(const GameMode& mode) { return mode.m_world; }

void SetWorldFlag(GameMode& mode, int flag) {
  if (World* w = WorldOf(mode)) w->m_mapFlags[flag] = 1;
}

QuestRecord* FindQuest(int32_t questId) {
  for (QuestRecord& q : g_session.m_questList)
    if (q.m_questId == questId) return &q;
  return nullptr;
}

// The end date and the hunts of a quest from the fields at `at` (the end time first); false for a
// packet shorter than them. A hunt count outside 0-3 is taken to the nearest.
bool ReadMissions(PacketView packet, uint32_t at, QuestRecord* quest) {
  uint32_t endTime = 0;
  int16_t huntCount = 0;
  if (!packet.U32(at, endTime) || !packet.I16(at + 4, huntCount)) return false;
  plat::LocalTime end;
  if (plat::ToLocalTime(endTime, &end)) {
    quest->m_year = end.year;
    quest->m_month = end.month;
    quest->m_day = end.day;
    quest->m_hour = endTime ? end.hour : 0;
    quest->m_minute = endTime ? end.minute : 0;
  }
  const int hunts = std::clamp<int>(int8_t(huntCount & 0xff), 0, kMaxHunts);
  std::vector<QuestRecord::Mission> missions(static_cast<size_t>(hunts));
  for (int i = 0; i < hunts; ++i) {
    const uint32_t h = at + 6 + kHuntBytes * uint32_t(i);
    uint32_t mob = 0;
    int16_t count = 0;
    std::string name;
    if (!packet.U32(h, mob) || !packet.I16(h + 4, count) ||
        !packet.Text(h + 6, kHuntNameBytes, name))
      return false;
    missions[size_t(i)].monsterId = int32_t(mob);
    missions[size_t(i)].count = count;
    std::snprintf(missions[size_t(i)].name, sizeof missions[size_t(i)].name, "%s", name.c_str());
  }
  quest->m_missions = std::move(missions);
  return true;
}

// A bare picture name: no folder, drive or parent parts.
bool IsBarePictureName(const std::string& name) {
  return name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// ---- quests ----

void GameMode::OnQuestList(PacketView packet) {
  Session& s = g_session;
  s.m_questList.clear();
  for (uint32_t at = 8; packet.Has(at, kQuestRecord); at += kQuestRecord) {
    uint32_t id = 0;
    uint8_t active = 0;
    packet.U32(at, id);
    packet.U8(at + 4, active);
    QuestRecord q;
    q.m_questId = int32_t(id);
    q.m_isActive = active;
    s.SetQuestActive(q);
  }
  s.RefreshQuestWindows();
}

void GameMode::OnQuestMissionList(PacketView packet) {
  for (uint32_t at = 8; packet.Has(at, kMissionRecord); at += kMissionRecord) {
    uint32_t id = 0;
    packet.U32(at, id);
    if (QuestRecord* q = FindQuest(int32_t(id))) ReadMissions(packet, at + 8, q);
  }
}

void GameMode::OnQuestAdd(PacketView packet) {
  uint32_t id = 0;
  uint8_t active = 0;
  if (!packet.U32(2, id) || !packet.U8(6, active) || FindQuest(int32_t(id))) return;
  QuestRecord q;
  q.m_questId = int32_t(id);
  q.m_isActive = active;
  if (!ReadMissions(packet, 11, &q)) return;
  g_session.SetQuestActive(q);
  g_session.RefreshQuestWindows();
}

void GameMode::OnQuestDelete(PacketView packet) {
  uint32_t id = 0;
  if (!packet.U32(2, id)) return;
  g_session.m_questList.remove_if([&](const QuestRecord& q) { return q.m_questId == int32_t(id); });
  g_session.RefreshQuestWindows();
}

void GameMode::OnQuestMissionUpdate(PacketView packet) {
  for (uint32_t at = 6; packet.Has(at, kUpdateRecord); at += kUpdateRecord) {
    uint32_t id = 0, mob = 0;
    int16_t count = 0;
    packet.U32(at, id);
    packet.U32(at + 4, mob);
    packet.I16(at + 8, count);
    if (QuestRecord* q = FindQuest(int32_t(id)))
      for (QuestRecord::Mission& m : q->m_missions)
        if (m.monsterId == int32_t(mob)) m.count = count;
  }
  g_session.RefreshQuestWindow();
}

void GameMode::OnQuestActiveAck(PacketView packet) {
  uint32_t id = 0;
  uint8_t active = 0;
  if (!packet.U32(2, id) || !packet.U8(6, active)) return;
  if (QuestRecord* q = FindQuest(int32_t(id))) q->m_isActive = active;
  g_session.RefreshQuestWindows();
}

// ---- map properties ----

void GameMode::OnMapProperty(PacketView packet) {
  int16_t type = 0;
  if (!packet.I16(2, type)) return;
  Session& s = g_session;
  s.m_pkFlag = s.m_pkFlagDefault;
  switch (type) {
    case 1:
    case 5:
      SetWorldFlag(*this, World::kMapFlagPvp);
      break;
    case 2:
      SetWorldFlag(*this, World::kMapFlagC);
      break;
    case 3:
      SetWorldFlag(*this, World::kMapFlagA);
      s.m_pkFlag = 1;
      break;
    case 4:
      SendChatMsg(UIMGR_CHATLINE, GetMsgStr(855), kBlueish, 0, 0);
      break;
    default:
      break;
  }
  if (s.GetMapInfoColumn15()) s.m_pkFlag = 1;
  if (GetServiceType() != SERVICE_KOREA) s.ClearMapInfo();
}

void GameMode::OnMapType(PacketView packet) {
  int16_t type = 0;
  if (!packet.I16(2, type)) return;
  // The type is a row of the map-information table: another value changes nothing.
  if (type < 0 || type >= MAPINFO_RECORDS) return;
  Session& s = g_session;
  s.m_pkFlag = s.m_pkFlagDefault;
  s.m_mapInfoIndex = type;
  if (type == 5 || type == 6) {
    SetWorldFlag(*this, World::kMapFlagPvp);
  } else if (type != 11 && type != 12) {
    if (s.GetMapInfoColumn9() || type == 8 || type == 18) {
      SetWorldFlag(*this, World::kMapFlagA);
      s.m_pkFlag = 1;
    } else if (type == 19) {
      SetWorldFlag(*this, World::kMapFlagB);
      SetWorldFlag(*this, World::kMapFlagPvp);
    }
  }
  if (s.GetMapInfoColumn15()) s.m_pkFlag = 1;
}

// ---- MVP ----

void GameMode::OnMvpItem(PacketView packet) {
  uint16_t itemId = 0;
  if (!packet.U16(2, itemId)) return;
  ItemInfo item;
  item.SetItemName(itemId);
  item.m_isIdentified = 1;
  ShowChatLine(std::string(GetMsgStr(143)) + notice::FullName(item) + GetMsgStr(144),
               notice::kYellow, 0, 0);
}

void GameMode::OnMvpExp(PacketView packet) {
  uint32_t exp = 0;
  if (!packet.U32(2, exp)) return;
  ShowChatLine(std::string(GetMsgStr(145)) + std::to_string(exp) + GetMsgStr(146), notice::kYellow,
               0, 0);
}

void GameMode::OnMvp(PacketView packet) {
  uint32_t id = 0;
  if (!packet.U32(2, id)) return;
  if (GameActor* actor = FindActorOrPlayer(id)) actor->SendMsg(nullptr, OM_MVP, 0, 0, 0);
}

void GameMode::OnMvpItemOverweight(PacketView) { ShowChatLine(GetMsgStr(147), notice::kRed, 0, 0); }

// ---- the warp list, memo, attack ranges ----

void GameMode::OnWarpList(PacketView packet) {
  uint16_t skillId = 0;
  std::string names[4];
  if (!packet.U16(2, skillId)) return;
  for (uint32_t i = 0; i < 4; ++i)
    if (!packet.Text(4 + kWarpNameBytes * i, kWarpNameBytes, names[i])) return;
  windowMgr.DeleteWindow(WID_WARPLISTWND);
  UIWindow* w = windowMgr.MakeWindow(WID_WARPLISTWND);
  if (!w) return;
  w->SendMsg(nullptr, UM_SET_WARP_SKILL, skillId, 0, 0, 0);
  for (const std::string& name : names)
    if (!name.empty())
      w->SendMsg(nullptr, UM_ADD_ENTRY, reinterpret_cast<intptr_t>(name.c_str()), 0, 0, 0);
  w->SendMsg(nullptr, UM_ADD_ENTRY, reinterpret_cast<intptr_t>("cancel"), 0, 0, 0);
}

void GameMode::OnMemoAck(PacketView packet) {
  uint8_t result = 0;
  if (!packet.U8(2, result)) return;
  static constexpr struct {
    int32_t msg;
    uint32_t colour;
  } kAnswers[] = {{217, notice::kYellow}, {214, notice::kRed}, {216, notice::kRed}};
  if (result < 3)
    notice::BothLines(*this, GetMsgStr(kAnswers[result].msg), kAnswers[result].colour, false);
}

void GameMode::OnAttackFailureForDistance(PacketView packet) {
  uint32_t target = 0;
  int16_t tx = 0, ty = 0, ox = 0, oy = 0, range = 0;
  if (!packet.U32(2, target) || !packet.I16(6, tx) || !packet.I16(8, ty) || !packet.I16(10, ox) ||
      !packet.I16(12, oy) || !packet.I16(14, range))
    return;
  g_session.m_attackRange = range;
  if (GameActor* actor = FindWorldActor(target)) actor->SendMsg(nullptr, OM_SET_CELL, tx, ty, 0);
  if (m_world && m_world->m_player) {
    m_world->m_player->SendMsg(nullptr, OM_SET_CELL, ox, oy, 0);
    m_world->m_player->SendMsg(nullptr, OM_APPROACH_TARGET, intptr_t(int32_t(target)), 0, 0);
  }
}

void GameMode::OnAttackRange(PacketView packet) {
  int16_t range = 0;
  if (packet.I16(2, range)) g_session.m_attackRange = range;
}

// ---- compass marks and pictures ----

void GameMode::OnCompass(PacketView packet) {
  uint32_t type = 0, x = 0, y = 0, colour = 0;
  uint8_t markId = 0;
  if (!packet.U32(6, type) || !packet.U32(10, x) || !packet.U32(14, y) || !packet.U8(18, markId) ||
      !packet.U32(19, colour))
    return;
  if (int32_t(type) == kCompassErase) {
    m_miniMapMarks.erase(markId);
    return;
  }
  MiniMapMark& mark = m_miniMapMarks[markId];
  mark.x = int32_t(x);
  mark.y = int32_t(y);
  mark.type = int32_t(type);
  mark.colour = colour | kMarkColourAlpha;
  mark.time = plat::TimeMs();
}

namespace {

// The picture's name (at most `bytes`), shown at the position (255: -1); a name with a folder,
// drive or parent part shows nothing.
void ShowPicture(GameMode& mode, PacketView packet, uint32_t bytes) {
  std::string name;
  uint8_t position = 0;
  if (!packet.Text(2, bytes, name) || !packet.U8(2 + bytes, position) || !IsBarePictureName(name))
    return;
  mode.SendMsg(MM_SHOW_IMAGE, reinterpret_cast<intptr_t>(name.c_str()),
               position == kNoPosition ? -1 : position, 0);
}

}  // namespace

void GameMode::OnShowImageShort(PacketView packet) {
  ShowPicture(*this, packet, kShortPictureBytes);
}
void GameMode::OnShowImage(PacketView packet) { ShowPicture(*this, packet, kPictureBytes); }

// ---- manner points, places, quitting ----

void GameMode::OnMannerPointAck(PacketView packet) {
  uint32_t result = 0;
  if (!packet.U32(2, result)) return;
  if (result == 0) SendChatMsg(UIMGR_CHATLINE, GetMsgStr(854), notice::kYellow, 0, 0);
  if (result == 3) SendChatMsg(UIMGR_CHATLINE, GetMsgStr(830), notice::kCyan, 0, 0);
  if (result == 4) SendChatMsg(UIMGR_CHATLINE, GetMsgStr(833), notice::kCyan, 0, 0);
}

void GameMode::OnMannerPointReceived(PacketView packet) {
  uint8_t type = 0;
  std::string name;
  if (!packet.U8(2, type) || !packet.Text(3, notice::kNameBytes, name) || type != 0) return;
  SendChatMsg(UIMGR_CHATLINE, FormatMsgStr(387, {name.c_str()}), notice::kYellow, 0, 0);
}

void GameMode::OnPlaceRestriction(PacketView packet) {
  int16_t kind = 0;
  if (!packet.I16(2, kind)) return;
  static constexpr int32_t kMsgs[] = {500, 501, 1334, 1335};
  if (kind < 0 || kind > 3) return;
  if (kind == 3) m_isUseItemPending = 0;
  notice::BothLines(*this, GetMsgStr(kMsgs[kind]), kind == 0 ? notice::kRed : notice::kYellow,
                    false);
}

void GameMode::OnQuitAck(PacketView packet) {
  int16_t result = 0;
  if (!packet.I16(2, result)) return;
  if (result == 0) {
    if (ServerConnection* connection = ActiveConnection()) connection->Close();
    SendMsg(MM_QUIT, 0, 0, 0);
  } else if (result == 1) {
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(502), notice::kRed, 0, 0);
  }
}

void GameMode::OnMonsterInfo(PacketView packet) {
  uint16_t classId = 0;
  if (!packet.U16(2, classId) || !packet.Has(0, MonsterReport::kSize)) return;
  for (uint16_t skipped : {1285, 1286, 1287, 1829, 1830})
    if (classId == skipped) return;
  // The window gets its own copy: the pump reuses the packet's buffer.
  std::array<uint8_t, MonsterReport::kSize> report{};
  std::string bytes;
  packet.Bytes(0, MonsterReport::kSize, bytes);
  std::memcpy(report.data(), bytes.data(), report.size());
  if (UIWindow* w = windowMgr.MakeWindow(WID_MONSTERINFOWND))
    w->SendMsg(nullptr, UM_MONSTER_REPORT, reinterpret_cast<intptr_t>(report.data()), 0, 0, 0);
}

void GameMode::OnAdoptAck(PacketView packet) {
  uint32_t result = 0;
  if (!packet.U32(2, result)) return;
  static constexpr int32_t kMsgs[] = {899, 900, 916};
  if (result < 3) SendChatMsg(UIMGR_CHATLINE, GetMsgStr(kMsgs[result]), kBlueish, 0, 0);
}

void GameMode::OnPartnerName(PacketView packet) {
  std::string name;
  if (!packet.Text(2, notice::kNameBytes, name)) return;
  std::snprintf(m_partnerName, sizeof m_partnerName, "%s", name.c_str());
}

// ---- the target prompts (the next click on an actor answers them) ----

void GameMode::OnStartCapture2(PacketView) {
  m_skillUseMode = 2;
  m_skillUseId = 20000;
  m_skillUseAux = 5;
  m_skillUseLevel = 0;
}

void GameMode::OnStartCapture3(PacketView) {
  m_skillUseMode = 2;
  m_skillUseId = 20001;
  m_skillUseAux = 5;
  m_skillUseLevel = 0;
}

void GameMode::OnEmptyNotice(PacketView) {}
