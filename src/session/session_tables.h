// The lookups of the game tables that the session's records and lists call: message texts, the
// item and card name tables and the skill tables. The table loaders own them; the defaults here
// answer as the tables do before anything is loaded.
#pragma once

#include <cstdint>
#include <vector>

// Text of a message id ("NO MSG" for an id without text).
const char* GetMsgStr(int32_t id);

// One item id of the item tables; texts may be null.
struct ItemDbEntry {
  const char* m_identifiedName = nullptr;
  const char* m_identifiedResName = nullptr;
  std::vector<const char*> m_identifiedDesc;
  const char* m_unidentifiedName = nullptr;
  const char* m_unidentifiedResName = nullptr;
  std::vector<const char*> m_unidentifiedDesc;
  int32_t m_equipLocation = 0;
  int32_t m_slotCount = 0;
  std::vector<int32_t> m_params;
};

// One card id of the card table; texts may be null.
struct CardNameEntry {
  const char* m_illustName = nullptr;
  const char* m_prefixName = nullptr;
  const char* m_postfixName = nullptr;
};

// The entry of an item id, or the fallback entry.
const ItemDbEntry& GetItemDbEntry(int32_t itemId);
// Whether the card table holds the id.
bool HasCardPrefixName(int32_t cardId);
// The card entry, or the fallback card entry.
const CardNameEntry& GetCardNameEntry(int32_t cardId);

// Identifier text of a skill id ("Zero Skill" for ids outside the tables).
const char* GetSkillIdName(int32_t skillId);
// Whether a skill id has SP amounts (a use level can be chosen).
bool HasSkillDescription(int32_t skillId);
