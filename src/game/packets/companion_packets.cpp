// The game packets of the player's homunculus and mercenary: their numbers in full (property and
// information) and value by value (change packets), copied into the session's companion blocks,
// with the companion windows refreshed and the starving homunculus's warnings.
//
// Layouts (little-endian):
//   0x022e homunculus (71): name 2 (24 bytes), name flags 26, level 27, hunger 29, intimacy 31,
//     accessory 33 (u16), eight values 35 (i16), hp 51, max hp 53, sp 55, max sp 57 (i16), exp 59,
//     max exp 63 (u32), skill points 67, AI range 69 (i16).
//   0x0230 homunculus change (12): kind 3, homunculus 4, value 8 (i32).
//   0x029b mercenary (80): mercenary 2, values 1-8 at 6 (i16), name 22 (24 bytes), level 46
//     (i16), hp 48, max hp 52, sp 56, max sp 60, value 9 at 64 (i32), value 10 at 68 (i16),
//     value 11 at 70, value 12 at 74 (i32), value 13 at 78 (i16).
//   0x02a2 mercenary parameter (8): parameter 2 (u16), value 4 (i32).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "actor/game_actor.h"
#include "game/game_mode.h"
#include "session/companion_values.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr uint32_t kCompanionNameSize = 24;
constexpr int32_t kStarvingMsg = 1018;
constexpr uint32_t kStarvingColour = 0xFF, kAdminIntimacyColour = 0xF5F5F5,
                   kAdminHungerColour = 0x1EF5F5;
constexpr int32_t kAdminKind = 3;

// The mercenary's values by the parameter number of 0x02a2 (also where 0x029b puts them).
int32_t* MercParam(uint16_t param) {
  auto& s = g_session.m_merc.status;
  switch (param) {
    case 41:
      return &s[0];
    case 49:
      return &s[2];
    case 165:
      return &s[5];
    case 53:
      return &s[6];
    case 5:
      return &s[kMercHp];
    case 6:
      return &s[kMercMaxHp];
    case 7:
      return &s[kMercSp];
    case 8:
      return &s[kMercMaxSp];
    case 190:
      return &s[kMercCounter16];
    case 189:
      return &s[kMercCounterB];
    default:
      return nullptr;
  }
}

// Copies a name field as text: at most its 24 bytes, always ended.
void CopyName(char (&out)[32], const std::string& name) {
  std::memset(out, 0, sizeof out);
  std::memcpy(out, name.data(), std::min(name.size(), size_t(kCompanionNameSize)));
}

void InvalidateHomunWindow() {
  if (UIWindow* w = GetWindowMgr().GetWindow(WID_HOMUNINFOWND)) w->Invalidate();
}

std::string Number(const char* format, int32_t value) {
  char line[32];
  std::snprintf(line, sizeof line, format, value);
  return line;
}

}  // namespace

void GameMode::OnHomunProperty(PacketView packet) {
  if (!packet.Has(0, 71)) return;
  Session& s = g_session;
  CompanionBlock& h = s.m_homun;
  std::string name;
  uint8_t nameFlags = 0;
  int16_t level = 0, hunger = 0, intimacy = 0, hp = 0, maxHp = 0, sp = 0, maxSp = 0;
  int16_t skillPoints = 0, aiRange = 0;
  uint16_t accessory = 0;
  uint32_t exp = 0, maxExp = 0;
  packet.Text(2, kCompanionNameSize, name);
  packet.U8(26, nameFlags);
  packet.I16(27, level);
  packet.I16(29, hunger);
  packet.I16(31, intimacy);
  packet.U16(33, accessory);
  for (uint32_t i = 0; i < 8; ++i) {
    int16_t v = 0;
    packet.I16(35 + 2 * i, v);
    h.status[i] = v;
  }
  packet.I16(51, hp);
  packet.I16(53, maxHp);
  packet.I16(55, sp);
  packet.I16(57, maxSp);
  packet.U32(59, exp);
  packet.U32(63, maxExp);
  packet.I16(67, skillPoints);
  packet.I16(69, aiRange);

  CopyName(h.name, name);
  h.status[kHomunNameFlags] = nameFlags;
  h.status[kHomunLevel] = level;
  h.status[kHomunIntimacy] = intimacy;
  h.status[kHomunAccessory] = accessory;
  for (auto [slot, value] : {std::pair{kHomunHp, int32_t(hp)},
                             {kHomunMaxHp, int32_t(maxHp)},
                             {kHomunSp, int32_t(sp)},
                             {kHomunMaxSp, int32_t(maxSp)},
                             {kHomunExp, int32_t(exp)},
                             {kHomunMaxExp, int32_t(maxExp)},
                             {kHomunFullness, int32_t(hunger)}}) {
    h.status[size_t(slot)] = value;
    s.RefreshHomunWindow();
  }
  s.m_homunSkillPoints = skillPoints;
  s.InvalidateAllWindows();
  h.aiValue = aiRange;
  if (UIWindow* w = GetWindowMgr().GetWindow(WID_HOMUNSKILLLISTWND))
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  // A starving homunculus: each warning value once until another one was warned.
  if ((hunger == 1 || hunger == 5 || hunger == 10) && hunger != m_lastHungerWarning) {
    SendChatMsg(UIMGR_CHATLINE, GetMsgStr(kStarvingMsg), kStarvingColour, 0, 0);
    m_lastHungerWarning = hunger;
  }
}

void GameMode::OnHomunChange(PacketView packet) {
  uint8_t kind = 0;
  uint32_t id = 0;
  int32_t value = 0;
  if (!packet.U8(3, kind) || !packet.U32(4, id) || !packet.I32(8, value)) return;
  Session& s = g_session;
  CompanionBlock& h = s.m_homun;
  GameActor* actor = FindWorldActor(id);
  const auto takeJob = [&] {
    if (actor) h.status[kHomunClassId] = actor->m_job;
  };
  switch (kind) {
    case 0:
      h.actorId = int32_t(id);
      if (actor) h.inSight = 1;
      takeJob();
      return;
    case 1:
      h.status[kHomunIntimacy] = value;
      takeJob();
      InvalidateHomunWindow();
      if (s.IsAdminAccount(kAdminKind))
        SendChatMsg(UIMGR_CHATLINE, Number("%d", value), kAdminIntimacyColour, 0, 0);
      return;
    case 2:
      h.status[kHomunFullness] = value;
      s.RefreshHomunWindow();
      takeJob();
      InvalidateHomunWindow();
      if (s.IsAdminAccount(kAdminKind))
        SendChatMsg(UIMGR_CHATLINE, Number("Full : %d", value), kAdminHungerColour, 0, 0);
      return;
    case 3:
      if (!actor) return;
      h.status[kHomunAccessory] = value;
      if (value == 0) actor->SetJob(actor->GetJob());  // the plain sprites again
      if (int32_t(id) == h.actorId) InvalidateHomunWindow();
      return;
    default:
      return;
  }
}

void GameMode::OnMercInfo(PacketView packet) {
  if (!packet.Has(0, 80)) return;
  Session& s = g_session;
  CompanionBlock& m = s.m_merc;
  uint32_t id = 0;
  packet.U32(2, id);
  s.m_mercSkillList.clear();
  m.inSight = 1;
  m.actorId = int32_t(id);
  if (GameActor* actor = FindWorldActor(id)) m.status[kMercClassId] = actor->m_job;
  for (uint32_t i = 0; i < 8; ++i) {
    int16_t v = 0;
    packet.I16(6 + 2 * i, v);
    m.status[i] = v;
  }
  std::string name;
  packet.Text(22, kCompanionNameSize, name);
  CopyName(m.name, name);
  int16_t level = 0, counter16 = 0, range = 0;
  int32_t hp = 0, maxHp = 0, sp = 0, maxSp = 0, expire = 0, calls = 0, kills = 0;
  packet.I16(46, level);
  packet.I32(48, hp);
  packet.I32(52, maxHp);
  packet.I32(56, sp);
  packet.I32(60, maxSp);
  packet.I32(64, expire);
  packet.I16(68, counter16);
  packet.I32(70, calls);
  packet.I32(74, kills);
  packet.I16(78, range);
  m.status[kMercLevel] = level;
  for (auto [slot, value] :
       {std::pair{kMercHp, hp}, {kMercSp, sp}, {kMercMaxHp, maxHp}, {kMercMaxSp, maxSp}}) {
    m.status[size_t(slot)] = value;
    s.RefreshMercenaryWindow();
  }
  m.status[kMercExpireTime] = expire;
  m.status[kMercCounter16] = counter16;
  m.status[kMercCounterA] = calls;
  m.status[kMercCounterB] = kills;
  m.aiValue = range;
}

void GameMode::OnMercParamChange(PacketView packet) {
  uint16_t param = 0;
  int32_t value = 0;
  if (!packet.U16(2, param) || !packet.I32(4, value)) return;
  // Before the mercenary's information nothing is known to change.
  if (!g_session.m_merc.inSight) return;
  if (int32_t* slot = MercParam(param)) {
    *slot = value;
    if (param >= 5 && param <= 8) g_session.RefreshMercenaryWindow();
  }
  g_session.RefreshMercenaryWindow();
}
