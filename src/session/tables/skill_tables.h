// The skill tables: identifier texts of the character, guild, homunculus and mercenary skill ids
// (built in code) and, from skillnametable.txt, skilldesctable2.txt and
// leveluseskillspamount.txt, each skill's display name, description lines and SP costs.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "session/tables/text_table.h"

struct SkillTableEntry {
  const char* m_idName = nullptr;       // the identifier as written in skillnametable.txt
  const char* m_displayName = nullptr;  // shown to the player
  std::vector<const char*> m_description;
  std::vector<int32_t> m_spAmounts;  // amount n - 1 is the SP cost at level n
};

class SkillTables {
 public:
  static constexpr int32_t kCharacterSkills = 2119;
  static constexpr int32_t kSpFlagCount = 8241;

  // (Re)builds the entries, the fallback and the SP-amount flags (identifier tables once).
  void Load();

  const char* GetSkillIdName(int32_t skillId) const;
  // The id whose identifier is `idName` (checking the hint first); 0 when it is no identifier.
  int32_t FindSkillIdByName(const char* idName, int32_t hint) const;
  const SkillTableEntry& GetSkillTableEntry(int32_t skillId) const;
  // The display name of the id's entry; "" when it has none.
  const char* GetSkillDisplayName(int32_t skillId) const;
  const std::vector<const char*>& GetSkillDescription(int32_t skillId) const;
  // The SP amounts of the id's entry, or two zeros when it has none.
  const std::vector<int32_t>& GetSkillSpTable(int32_t skillId) const;
  bool HasSkillDescription(int32_t skillId) const;

  void FillSkillIdNames();
  void FillGuildSkillIdNames();
  void FillHomunSkillIdNames();
  void FillMercSkillIdNames();

  std::vector<const char*> m_skillIdNames;       // ids 0-2118
  std::vector<const char*> m_guildSkillIdNames;  // ids 10000-10015
  std::vector<const char*> m_homunSkillIdNames;  // ids 8000-8016
  std::vector<const char*> m_mercSkillIdNames;   // ids 8200-8240
  std::map<int32_t, SkillTableEntry> m_entries;
  SkillTableEntry m_fallback;
  std::vector<int32_t> m_spFlags;

 private:
  SkillTableEntry& EntryForLoad(int32_t skillId);
  TextBufferList m_buffers;
};

extern SkillTables g_skillTables;

// The free entry points of the skill tables (on g_skillTables).
void LoadSkillTables();
const char* GetSkillIdName(int32_t skillId);
int32_t FindSkillIdByName(const char* idName, int32_t hint);
const SkillTableEntry& GetSkillTableEntry(int32_t skillId);
const char* GetSkillDisplayName(int32_t skillId);
bool HasSkillDescription(int32_t skillId);
// Skills mostly cast on others (healing, blessing and the like).
bool IsSupportSkill(int32_t skillId);
// Whether an actor that uses the skill launches its use effect on itself.
bool ShowsSkillUseEffect(int32_t skillId);
