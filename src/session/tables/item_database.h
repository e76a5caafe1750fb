// The item database: names, resource names, descriptions, equipment locations, slots and
// parameters of every item id, the card names, book items, metal processing lists and quest
// texts, read from the item text tables. Texts point into the tables' file buffers.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "session/tables/text_table.h"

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

struct CardNameEntry {
  const char* m_illustName = "";
  const char* m_prefixName = "";   // put before an item's name
  const char* m_postfixName = "";  // put after it
};

struct QuestDisplayEntry {
  const char* m_title = nullptr;
  const char* m_picture1 = nullptr;  // quest list icon
  const char* m_picture2 = nullptr;  // quest detail icon
  const char* m_text1 = nullptr;
  const char* m_text2 = nullptr;
};

using ItemDbMap = std::map<int32_t, ItemDbEntry>;

class ItemDatabase {
 public:
  // Empties everything and reads every item table again.
  void Load();

  const ItemDbEntry& GetItemDbEntry(int32_t id) const { return LookupItemDbEntry(m_items, id); }
  const ItemDbEntry& LookupItemDbEntry(const ItemDbMap& map, int32_t id) const;
  bool HasCardPrefixName(int32_t id) const { return m_cards.count(id) != 0; }
  const CardNameEntry& GetCardNameEntry(int32_t id) const;
  bool IsBookItem(int32_t id) const { return m_books.count(id) != 0; }
  const std::vector<const char*>& GetMetalProcessList(int32_t id) const;
  const QuestDisplayEntry& GetQuestInfo(int32_t id) const;

  ItemDbMap m_items;
  std::map<int32_t, CardNameEntry> m_cards;
  std::map<int32_t, std::vector<const char*>> m_books;
  std::map<int32_t, std::vector<const char*>> m_metalProcess;
  std::map<int32_t, QuestDisplayEntry> m_quests;
  ItemDbEntry m_fallbackItem;
  CardNameEntry m_fallbackCard;
  QuestDisplayEntry m_fallbackQuest;

 private:
  enum class Column {
    UnidentifiedName,
    IdentifiedName,
    UnidentifiedRes,
    IdentifiedRes,
    Illust,
    Prefix
  };
  bool Read(const char* fileName, int mode);
  void ReadRecords(const char* fileName);
  void ReadPairs(const char* fileName, Column column);
  void ReadDescriptions(const char* fileName, bool identified);
  void ReadNumbers(const char* fileName, int32_t ItemDbEntry::*field);
  void ReadParams();
  void ReadCardIds();
  void ReadPostfixes();
  void ReadBooks();
  void ReadQuests();
  void ReadMetalProcess();
  void FillFallbacks();

  TextBufferList m_buffers;
  std::vector<char*> m_list;  // items of the table being read
};

extern ItemDatabase g_itemDb;

// The free entry points of the item tables (on g_itemDb).
void LoadItemTables();
const ItemDbEntry& GetItemDbEntry(int32_t id);
const ItemDbEntry& LookupItemDbEntry(const ItemDbMap& map, int32_t id);
bool HasCardPrefixName(int32_t id);
const CardNameEntry& GetCardNameEntry(int32_t id);
bool IsBookItem(int32_t id);
const std::vector<const char*>& GetMetalProcessList(int32_t id);
const QuestDisplayEntry& GetQuestInfo(int32_t id);
