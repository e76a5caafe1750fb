// Session: the skill lists of the character, the homunculus, the mercenary and the guild, their
// window relays, the skill tree of the current job, and the quest list.
#include <algorithm>

#include "session/session.h"
#include "session/session_services.h"
#include "session/session_tables.h"

namespace {

// Keeps the session's skill lists and quest list and tells the windows that show them about
// changes. Lookups by id or by position hand out copies, so changing a result leaves the list as
// it was. The update methods merge a record into its list by id, return whether it was new, and
// for the character, homunculus and mercenary can then send the refresh messages. Guild and quest
// updates send none themselves.
constexpr int32_t kHomunSkillListWnd = 114;
constexpr int32_t kMercSkillListWnd = 133;
constexpr int32_t kQuestWnd = 141;
constexpr int32_t kQuestDetailWnd = 142;

using SkillList = std::list<SkillInfo>;

// A miss returns a default SkillInfo, which callers can tell by its m_isValid of 0.
SkillInfo ById(const SkillList& list, int32_t skillId) {
  for (const SkillInfo& s : list) {
    if (s.m_skillId == skillId) return s;
  }
  return SkillInfo();
}

SkillInfo SkillAt(const SkillList& list, int32_t index) {
  // The range check must come first, because stepping a list iterator past the end is undefined.
  // The walk starts at the front, so high positions cost more.
  if (index < 0 || index >= static_cast<int32_t>(list.size())) return SkillInfo();
  return *std::next(list.begin(), index);
}

// Updates the record of the same id (level, SP cost, range, upgradable) or appends a copy;
// true when appended.
bool Update(SkillList& list, const SkillInfo& skill) {
  for (SkillInfo& s : list) {
    if (s.m_skillId != skill.m_skillId) continue;
    // Only these four values are refreshed; m_type, m_maxLevel and the other fields keep what the
    // first record brought.
    s.m_level = skill.m_level;
    s.m_spCost = skill.m_spCost;
    s.m_range = skill.m_range;
    s.m_upgradable = skill.m_upgradable;
    return false;
  }
  // Appending leaves the positions of the earlier records, and so the indexes given to SkillAt,
  // unchanged.
  list.push_back(skill);
  return true;
}

void Tell(int32_t windowId) { session_link::SendToWindow(windowId, kUmRefreshItem); }

}  // namespace

const char* SkillInfo::GetIdName(const SkillInfo& info) { return GetSkillIdName(info.m_skillId); }

SkillInfo Session::GetSkill(int32_t skillId) const { return ById(m_skillList, skillId); }
SkillInfo Session::GetHomunSkill(int32_t skillId) const { return ById(m_homunSkillList, skillId); }
SkillInfo Session::GetMercSkill(int32_t skillId) const { return ById(m_mercSkillList, skillId); }
SkillInfo Session::GetSkillByIndex(int32_t index) const { return SkillAt(m_skillList, index); }
SkillInfo Session::GetHomunSkillByIndex(int32_t index) const {
  return SkillAt(m_homunSkillList, index);
}
SkillInfo Session::GetMercSkillByIndex(int32_t index) const {
  return SkillAt(m_mercSkillList, index);
}
SkillInfo Session::GetGuildSkillByIndex(int32_t index) const {
  return SkillAt(m_guildSkillList, index);
}

bool Session::UpdateSkill(const SkillInfo& skill, bool notify) {
  UpdateSkillTreeEntry(SkillInfo(skill));
  const bool added = Update(m_skillList, skill);
  // Sent after the list has changed, so a window that reads the list in answer finds the new
  // record.
  if (notify) RefreshSkillWindows();
  return added;
}

bool Session::UpdateHomunSkill(const SkillInfo& skill, bool notify) {
  const bool added = Update(m_homunSkillList, skill);
  if (notify) RefreshHomunSkillWindows();
  return added;
}

bool Session::UpdateMercSkill(const SkillInfo& skill, bool notify) {
  const bool added = Update(m_mercSkillList, skill);
  if (notify) RefreshMercSkillWindows();
  return added;
}

bool Session::UpdateGuildSkill(const SkillInfo& skill, bool notify) {
  (void)notify;  // the guild skill window is told once after the whole list
  return Update(m_guildSkillList, skill);
}

void Session::RefreshSkillWindows() {
  Tell(kSkillListWnd);
  // The shortcut window is told by all three skill refreshes, whichever list changed.
  Tell(kShortcutWnd);
}

void Session::RefreshHomunSkillWindows() {
  Tell(kHomunSkillListWnd);
  Tell(kShortcutWnd);
}

void Session::RefreshMercSkillWindows() {
  Tell(kMercSkillListWnd);
  Tell(kShortcutWnd);
}

void Session::RefreshQuestWindows() { Tell(kQuestWnd); }
void Session::RefreshQuestWindow() { Tell(kQuestDetailWnd); }

bool Session::SetQuestActive(const QuestRecord& quest) {
  for (QuestRecord& q : m_questList) {
    if (q.m_questId != quest.m_questId) continue;
    // A known quest takes over only the active flag; its time and missions stay. An unknown quest
    // is stored whole.
    q.m_isActive = quest.m_isActive;
    return false;
  }
  m_questList.push_back(quest);
  return true;
}

