// The game packets of the skill lists: the full lists of the character, the homunculus and the
// mercenary (one handler, told apart by the id), their one-skill updates, a learned skill, a skill
// granted by an item (its targeting starts at once) and the guild's skill list. Every record goes
// to the session's list; the skill windows are told once per packet.
//
// Skill record (37, little-endian): id 0 (16-bit), target kind 2 (32-bit), level 6, SP cost 8,
// range 10 (16-bit each), name 12 (24 bytes, not used: the identifier comes from the id),
// upgradable 36. Lists 0x010f / 0x0235 / 0x029d: length 2, records from 4; 0x0162: length 2,
// guild skill points 4, records from 6. Updates 0x010e / 0x0239 / 0x029e (11): id 2, level 4,
// SP cost 6, range 8, upgradable 10. 0x0111 / 0x0147 (39): id 2, target kind 4, level 8, SP
// cost 10, range 12, name 14, upgradable 38.
#include <cstdint>

#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"

namespace {

constexpr uint32_t kSkillRecordSize = 37;
constexpr int32_t kAdoptSkill = 336;
constexpr int32_t kAdoptBlockers[] = {409, 410};

enum class SkillListKind { kCharacter, kHomunculus, kMercenary };

SkillListKind KindOf(uint16_t packetId) {
  switch (packetId) {
    case 0x0235:
    case 0x0239:
      return SkillListKind::kHomunculus;
    case 0x029d:
    case 0x029e:
      return SkillListKind::kMercenary;
    default:
      return SkillListKind::kCharacter;
  }
}

bool IsListedSkillId(int32_t id) {
  return (id >= 1 && id <= 2118) || (id >= 8000 && id <= 8016) || (id >= 8200 && id <= 8240);
}

bool IsGuildSkillId(int32_t id) { return id >= 10000 && id <= 10015; }

SkillInfo MakeSkill(int32_t id, uint32_t type, int32_t level, int32_t sp, int32_t range,
                    uint8_t upgradable) {
  SkillInfo s;
  s.m_isValid = 1;
  s.m_skillId = id;
  s.m_type = int32_t(type);
  s.m_level = level;
  s.m_spCost = sp;
  s.m_range = range;
  s.m_upgradable = upgradable;
  s.m_idName = SkillInfo::GetIdName(s);
  return s;
}

// The 37-byte record at `at`; false when it does not lie wholly inside the packet.
bool ReadSkillRecord(PacketView packet, uint32_t at, bool withRange, SkillInfo* out) {
  uint16_t id = 0, level = 0;
  uint32_t type = 0;
  int16_t sp = 0, range = 0;
  uint8_t upgradable = 0;
  if (!packet.Has(at, kSkillRecordSize) || !packet.U16(at, id) || !packet.U32(at + 2, type) ||
      !packet.U16(at + 6, level) || !packet.I16(at + 8, sp) || !packet.I16(at + 10, range) ||
      !packet.U8(at + 36, upgradable))
    return false;
  *out = MakeSkill(id, type, level, sp, withRange ? range : 0, upgradable);
  return true;
}

// The records of a list packet from `first`: whole records only, up to the packet's length.
template <typename Fn>
void ForEachRecord(PacketView packet, uint32_t first, bool withRange, Fn&& fn) {
  uint16_t length = 0;
  if (!packet.U16(2, length)) return;
  const uint32_t end = length < packet.Size() ? length : packet.Size();
  for (uint32_t at = first; at + kSkillRecordSize <= end; at += kSkillRecordSize) {
    SkillInfo s;
    if (ReadSkillRecord(packet, at, withRange, &s)) fn(s);
  }
}

// The one-record layout of 0x0111 and 0x0147.
bool ReadAddedSkill(PacketView packet, SkillInfo* out) {
  uint16_t id = 0;
  uint32_t type = 0;
  int16_t level = 0, sp = 0, range = 0;
  uint8_t upgradable = 0;
  if (!packet.U16(2, id) || !packet.U32(4, type) || !packet.I16(8, level) || !packet.I16(10, sp) ||
      !packet.I16(12, range) || !packet.U8(38, upgradable))
    return false;
  *out = MakeSkill(id, type, level, sp, range, upgradable);
  return true;
}

void UpdateList(SkillListKind kind, const SkillInfo& s, bool refresh) {
  switch (kind) {
    case SkillListKind::kCharacter:
      g_session.UpdateSkill(s, refresh);
      break;
    case SkillListKind::kHomunculus:
      g_session.UpdateHomunSkill(s, refresh);
      break;
    case SkillListKind::kMercenary:
      g_session.UpdateMercSkill(s, refresh);
      break;
  }
}

}  // namespace

void GameMode::OnSkillList(PacketView packet) {
  uint16_t length = 0;
  if (!packet.U16(2, length)) return;
  const SkillListKind kind = KindOf(packet.Id());
  switch (kind) {
    case SkillListKind::kCharacter:
      g_session.m_skillList.clear();
      g_session.BuildSkillTree();
      break;
    case SkillListKind::kHomunculus:
      g_session.m_homunSkillList.clear();
      break;
    case SkillListKind::kMercenary:
      g_session.m_mercSkillList.clear();
      break;
  }
  // 0: no adoption skill yet; 1: the adoption skill; 2: a skill that rules adoption out.
  int marker = 0;
  ForEachRecord(packet, 4, true, [&](const SkillInfo& s) {
    if (!IsListedSkillId(s.m_skillId)) return;
    if (s.m_skillId == kAdoptSkill && marker == 0) marker = 1;
    for (int32_t blocker : kAdoptBlockers)
      if (s.m_skillId == blocker) marker = 2;
    UpdateList(kind, s, false);
  });
  switch (kind) {
    case SkillListKind::kCharacter:
      // Only the character's own list can hold the adoption skill: a companion's list leaves the
      // flag as the character's list set it.
      g_session.m_canAdopt = marker == 1 ? 1 : 0;
      g_session.RefreshSkillWindows();
      break;
    case SkillListKind::kHomunculus:
      g_session.RefreshHomunSkillWindows();
      break;
    case SkillListKind::kMercenary:
      g_session.RefreshMercSkillWindows();
      break;
  }
}

void GameMode::OnSkillUpdate(PacketView packet) {
  uint16_t id = 0, level = 0;
  int16_t sp = 0, range = 0;
  uint8_t upgradable = 0;
  if (!packet.U16(2, id) || !packet.U16(4, level) || !packet.I16(6, sp) || !packet.I16(8, range) ||
      !packet.U8(10, upgradable))
    return;
  m_isSkillUpPending = 0;
  const SkillListKind kind = KindOf(packet.Id());
  SkillInfo s = kind == SkillListKind::kHomunculus  ? g_session.GetHomunSkill(id)
                : kind == SkillListKind::kMercenary ? g_session.GetMercSkill(id)
                                                    : g_session.GetSkill(id);
  // The stored target kind and identifier stay; the rest is the server's.
  s.m_skillId = id;
  s.m_level = level;
  s.m_spCost = sp;
  s.m_range = range;
  s.m_upgradable = upgradable;
  UpdateList(kind, s, true);
}

void GameMode::OnSkillAdd(PacketView packet) {
  SkillInfo s;
  if (!ReadAddedSkill(packet, &s)) return;
  g_session.UpdateSkill(s, true);
}

void GameMode::OnItemSkill(PacketView packet) {
  SkillInfo s;
  if (!ReadAddedSkill(packet, &s)) return;
  g_session.AddGrantedSkill(s);
  SendMsg(MM_USE_SKILL_FROM_LIST, reinterpret_cast<intptr_t>(&s), s.m_level, 0);
}

void GameMode::OnGuildSkillList(PacketView packet) {
  uint16_t points = 0;
  if (!packet.U16(4, points)) return;
  m_isSkillUpPending = 0;
  g_session.m_guildSkillList.clear();
  ForEachRecord(packet, 6, false, [](const SkillInfo& s) {
    if (IsGuildSkillId(s.m_skillId)) g_session.UpdateGuildSkill(s, true);
  });
  g_session.m_guildSkillPoints = points;
  g_session.InvalidateAllWindows();
  if (UIWindow* w = GetWindowMgr().WindowOf(WID_GUILDSKILLWND))
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
}
