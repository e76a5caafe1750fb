// SkillInfo: one skill of the character, a companion, the guild or the skill tree; QuestRecord:
// one quest of the quest list.
#pragma once

#include <cstdint>
#include <vector>

struct SkillInfo {
  int32_t m_isValid = 0;  // 0 in the placeholder a failed lookup returns
  int32_t m_skillId = 0;
  int32_t m_type = 0;
  int32_t m_level = 0;
  int32_t m_spCost = 0;
  int32_t m_upgradable = 0;
  int32_t m_range = 0;
  const char* m_idName = "Unknown-Skill";  // not owned
  int32_t m_treePosition = 0;              // -1 for a skill the tree does not place
  int32_t m_maxLevel = 0;
  std::vector<int32_t> m_linkedPositions;

  // The identifier text of the skill id from the skill tables.
  static const char* GetIdName(const SkillInfo& info);
};

struct QuestRecord {
  int32_t m_questId = 0;
  uint8_t m_isActive = 0;
  // Filled by the quest packets, read by the quest windows.
  int32_t m_year = 0, m_month = 0, m_day = 0, m_hour = 0, m_minute = 0;
  struct Mission {
    int32_t monsterId = 0;
    int32_t count = 0;
    char name[51] = {};
  };
  std::vector<Mission> m_missions;
};
