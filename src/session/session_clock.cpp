// Session: the server clock estimate, round-trip samples, the start cell, equipment and arrow
// lookups, window relays, text checks, bounded table lookups, skill-use levels, snapping, the
// job-and-weapon test, the sex and the skill-tree upkeep.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/session_tables.h"
#include "session/tables/code_page_text.h"

namespace {

// GetServerTime subtracts this lead on every read, and SyncServerTime uses it again when it moves
// the base back.
constexpr uint32_t kClockLead = 72;     // the estimate runs this far behind the server
// With a server tick of 1000, raw estimates from 1000 to 1144 are accepted without moving the
// base.
constexpr uint32_t kClockWindow = 144;  // tolerated lead of the local estimate
constexpr int32_t kMaxTickMisses = 4;
constexpr int32_t kMaxPingSamples = 3;

// The 64-bit index lets callers subtract an id offset without 32-bit overflow. An index outside
// the table reads as 0, so callers cannot tell a missing entry from a stored 0.
int32_t TableGet(const std::vector<int32_t>& table, int64_t index) {
  return index >= 0 && index < static_cast<int64_t>(table.size()) ? table[index] : 0;
}

// The table is never grown here, so a write past its current size is dropped silently.
void TableSet(std::vector<int32_t>& table, int64_t index, int32_t value) {
  if (index >= 0 && index < static_cast<int64_t>(table.size())) table[index] = value;
}

}  // namespace

void Session::SetServerTime(uint32_t serverTick) {
  m_tickMissCount = 0;
  // The base is local time minus server time, so local time minus the base gives the raw server
  // estimate. Unsigned wraparound cancels out in that second subtraction.
  m_serverTickBase = plat::TimeMs() - serverTick;
}

// Corrects the base unevenly: an estimate behind the server is fixed at once, while one too far
// ahead must be seen on four syncs in a row.
void Session::SyncServerTime(uint32_t serverTick) {
  const uint32_t now = plat::TimeMs();
  const uint32_t estimate = now - m_serverTickBase;
  if (estimate < serverTick) {
    m_serverTickBase = plat::TimeMs() - serverTick;
    m_tickMissCount = 0;
  } else if (estimate > serverTick + kClockWindow) {
    // The first three misses only count and leave the base alone; the fourth falls through to the
    // correction.
    if (++m_tickMissCount < kMaxTickMisses) return;
    // This steps the raw estimate back by 144 rather than jumping to the server tick. A raw
    // estimate of 10500 against a tick of 10000 becomes 10356, and a larger gap closes over
    // further runs of misses.
    m_serverTickBase = plat::TimeMs() + kClockLead - (estimate - kClockLead);
    m_tickMissCount = 0;
  } else {
    // A sync inside the window breaks the run, so only consecutive misses add up.
    m_tickMissCount = 0;
  }
}

uint32_t Session::GetServerTime() const { return plat::TimeMs() - m_serverTickBase - kClockLead; }

void Session::AddPingSample(uint32_t roundTripMs) {
  // Adding before trimming keeps the deque non-empty, which the division below relies on. With 90,
  // 100 and 110 held, a new 150 drops the 90 and the average becomes 360 / 3 = 120.
  m_pingSamples.push_back(roundTripMs);
  while (m_pingSamples.size() > kMaxPingSamples) m_pingSamples.pop_front();
  uint32_t sum = 0;
  for (uint32_t sample : m_pingSamples) sum += sample;
  m_averagePing = sum / static_cast<uint32_t>(m_pingSamples.size());
}

void Session::SetStartPosition(int32_t x, int32_t y, int32_t dir) {
  m_startX = x;
  m_startY = y;
  m_startDir = dir;
}

ItemInfo Session::GetEquipItem(int32_t slot) const {
  if (slot >= 0 && slot < kSlotCount) return m_equipSlots[slot];
  // Slot 15 has no stored item on this path; it is looked up through the current arrow index at
  // each call. Other slots out of range yield a default ItemInfo.
  if (slot == 15) return GetInventoryItem(m_arrowIndex);
  return ItemInfo();
}

void Session::SetArrowIndex(int32_t index) {
  m_arrowIndex = index;
  session_link::InvalidateStateWindows();
}

void Session::InvalidateAllWindows() { session_link::InvalidateStateWindows(); }

void Session::RefreshStatus() {
  if (!session_link::IsGameModeRunning()) return;
  session_link::InvalidateWindow(0);
  session_link::RefreshAccountViews();
}

void Session::RefreshJobSkillTree() {
  BuildSkillTree();
  session_link::RelayoutBasicInfoWindow();
}

void Session::RefreshHomunWindow() {
  if (session_link::IsGameModeRunning()) session_link::InvalidateWindow(113);
}

void Session::RefreshMercenaryWindow() {
  if (session_link::IsGameModeRunning()) session_link::InvalidateWindow(132);
}

// Only the command part is zeroed; the other fields of m_homun keep their values.
void Session::ClearHomunInfo() { m_homun.command.fill(0); }

// Keeps one entry per actor: a known id is overwritten in place, and a new one is appended only
// after the whole list was searched.
void Session::SetMonsterTalk(int32_t actorId, int32_t value) {
  for (auto& [id, v] : m_monsterTalkValues)
    if (id == actorId) {
      v = value;
      return;
    }
  m_monsterTalkValues.emplace_back(actorId, value);
}
void Session::ClearMercenaryInfo() { m_merc.command.fill(0); }

bool Session::IsAsciiOnly(const char* text) {
  for (const char* p = text; *p; ++p) {
    if (static_cast<uint8_t>(*p) & 0x80) return false;
  }
  return true;
}

bool Session::HasBlankEnds(const char* text) {
  const size_t n = std::strlen(text);
  // The length test must come first, because n - 1 would wrap on an empty string. Empty text
  // counts as having blank ends; tabs do not.
  return n == 0 || text[0] == ' ' || text[n - 1] == ' ';
}

char* Session::UnderscoresToBlanks(const char* source, char* destination) {
  // The extra byte carries the terminator, so the destination needs room for the full length plus
  // one. memmove allows the two buffers to overlap.
  if (source != destination) std::memmove(destination, source, std::strlen(source) + 1);
  UnderscoresToBlanksInPlace(destination);
  return destination;
}

// Changes the caller's buffer, which must be writable. Bytes outside a to z stay as they are.
void Session::PrintUpper(char* text) {
  for (char* p = text; *p; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  }
  std::printf("%s\n", text);
}

int32_t Session::GetSkillEffectA(int32_t skillId) const {
  return skillId >= 0 && skillId < static_cast<int32_t>(m_skillEffectIdsA.size())
             ? m_skillEffectIdsA[skillId]
             : -1;
}

int32_t Session::GetSkillEffectB(int32_t skillId) const {
  return skillId >= 0 && skillId < static_cast<int32_t>(m_skillEffectIdsB.size())
             ? m_skillEffectIdsB[skillId]
             : -1;
}

float Session::GetShadowScale(int32_t classId) const {
  // The id must pass both the fixed class limit and the actual table size; otherwise the neutral
  // scale 1.0 is returned.
  if (classId < 0 || classId >= kClassIds ||
      classId >= static_cast<int32_t>(m_shadowScales.size())) {
    return 1.0f;
  }
  return m_shadowScales[classId];
}

int32_t Session::GetSkillUseLevel(int32_t skillId) const {
  // Id 0 is refused here even though TableGet would accept it as an index.
  return skillId >= 1 && skillId < kSkillTableSize ? TableGet(m_skillUseLevels, skillId) : 0;
}

void Session::SetSkillUseLevel(int32_t skillId, int32_t level) {
  if (skillId >= 1 && skillId < kSkillTableSize) TableSet(m_skillUseLevels, skillId, level);
}

int32_t Session::GetHomunSkillUseLevel(int32_t skillId) const {
  // Ids are stored relative to 8000, so skill 8003 reads index 3, and ids below 8000 turn negative
  // and read as 0.
  return TableGet(m_homunSkillUseLevels, static_cast<int64_t>(skillId) - 8000);
}

void Session::SetHomunSkillUseLevel(int32_t skillId, int32_t level) {
  TableSet(m_homunSkillUseLevels, static_cast<int64_t>(skillId) - 8000, level);
}

int32_t Session::GetMercSkillUseLevel(int32_t skillId) const {
  // Same scheme with base 8200: skill 8203 reads index 3. The setter must use the same offset.
  return TableGet(m_mercSkillUseLevels, static_cast<int64_t>(skillId) - 8200);
}

void Session::SetMercSkillUseLevel(int32_t skillId, int32_t level) {
  TableSet(m_mercSkillUseLevels, static_cast<int64_t>(skillId) - 8200, level);
}

void Session::UpdateSnapMode(int32_t aimingSkill) {
  const bool on = aimingSkill != 0 ? m_monsterSnapOn_Skill != 0 : m_monsterSnapOn_NoSkill != 0;
  m_isSnapOn = on ? 1 : 0;
}

// Each case group lists the weapon types its jobs accept; an unlisted job accepts only type 1.
bool Session::JobCanUseWeaponType(int32_t job, int32_t type) {
  auto in = [type](std::initializer_list<int32_t> types) {
    for (int32_t t : types) {
      if (t == type) return true;
    }
    return false;
  };
  auto range = [type](int32_t lo, int32_t hi) { return type >= lo && type <= hi; };
  switch (job) {
    case 0:
    case 23:
    case 4001:
    case 4023:
    case 4045:
      return in({1, 2, 6, 8, 10, 23});
    case 1:
    case 7:
    case 13:
    case 4002:
    case 4008:
    case 4014:
    case 4024:
    case 4030:
    case 4036:
      return range(1, 9);
    case 2:
    case 9:
    case 4003:
    case 4010:
    case 4025:
    case 4032:
    case 4049:
      return in({1, 10, 23});
    case 3:
    case 11:
    case 4004:
    case 4012:
    case 4026:
    case 4034:
      return in({1, 11});
    case 4:
    case 4005:
    case 4027:
      return in({8, 10, 23});
    case 5:
    case 10:
    case 4006:
    case 4011:
    case 4028:
    case 4033:
      return in({1, 2, 6, 7, 8});
    case 6:
    case 17:
    case 4007:
    case 4018:
    case 4029:
    case 4040:
      return in({1, 2, 11});
    case 8:
    case 4009:
    case 4031:
      return in({8, 10, 15, 23});
    case 12:
    case 4013:
    case 4035:
      // Combines single types with an inclusive range: 16 and 27 pass, 24 fails.
      return in({1, 2, 6, 16}) || range(25, 30);
    case 14:
    case 21:
    case 4015:
    case 4022:
    case 4037:
    case 4044:
      return range(1, 8);
    case 15:
    case 4016:
    case 4038:
      return in({8, 10, 12, 23});
    case 16:
    case 4017:
    case 4039:
      return in({1, 2, 10, 15, 23});
    case 18:
    case 4019:
    case 4041:
      return in({1, 2, 6, 7, 8, 10, 23});
    case 19:
    case 4020:
    case 4042:
      return in({1, 11, 13});
    case 24:
      return range(17, 21);
    case 25:
      return type == 22;
    case 4047:
    case 4048:
      return type == 15;
    case 4050:
    case 4051:
    case 4052:
      return true;
    default:
      return type == 1;
  }
}

bool Session::IsNotEtcSpriteClass(int32_t classId) {
  return classId != 45 && classId != 104 && classId != 111;
}

// Only the lowest bit is kept, so 3 is stored as 1 and 2 as 0. Both fields are written together
// because GetSex compares them.
void Session::SetSex(int32_t value) { m_sex = m_sexCopy = value & 1; }

int32_t Session::GetSex() {
  // The copy wins, so a change made to m_sex alone is undone at the next read. This write is why
  // the getter is not const.
  if (m_sex != m_sexCopy) m_sex = m_sexCopy;
  return m_sex;
}

// Updates the first entry with this skill id in any list and stops there; an unknown skill is
// appended instead. The entry's tree position is left untouched on update.
void Session::UpdateSkillTreeEntry(const SkillInfo& record) {
  for (auto& list : m_skillTreeLists) {
    for (SkillInfo& entry : list) {
      if (entry.m_skillId != record.m_skillId) continue;
      entry.m_level = record.m_level;
      entry.m_spCost = record.m_spCost;
      entry.m_range = record.m_range;
      entry.m_upgradable = record.m_upgradable;
      entry.m_type = record.m_type;
      if (HasSkillDescription(record.m_skillId) && record.m_level > 0) {
        const int32_t chosen = GetSkillUseLevel(record.m_skillId);
        // The chosen use level must lie between 1 and the learned level. With level 5 learned, a
        // choice of 7 or 0 becomes 5, while 3 is kept.
        if (chosen <= 0 || chosen > record.m_level) {
          SetSkillUseLevel(record.m_skillId, record.m_level);
        }
      }
      session_link::SendToWindow(kSkillListWnd, kUmRefreshItem);
      session_link::SendToWindow(kShortcutWnd, kUmRefreshItem);
      return;
    }
  }
  if (!record.m_isValid) return;
  SkillInfo added = record;
  // Set on the copy, so the caller's record is unchanged; -1 marks an entry that was given no
  // place in the tree.
  added.m_treePosition = -1;
  // List 1 is preferred when it already has entries, then list 0. If both are empty, the skill is
  // not added.
  if (!m_skillTreeLists[1].empty()) {
    m_skillTreeLists[1].push_back(added);
  } else if (!m_skillTreeLists[0].empty()) {
    m_skillTreeLists[0].push_back(added);
  }
}
