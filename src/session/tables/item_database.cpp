// Item tables: the read order, the record layout of item.txt, pair and list tables, and the
// fallback entries.
#include "session/tables/item_database.h"

#include <cstring>

#include "core/client_info.h"
#include "core/error_msg.h"
#include "core/file.h"
#include "session/tables/code_page_text.h"
#include "session/tables/table_scramble.h"

// Reads the item, card, book, quest and metal process tables into maps by item id and answers
// lookups from them. Load empties the maps, frees the old text and runs the readers in a fixed
// order, because later tables overwrite or build on what earlier ones stored. The readers share
// m_list, which Read fills with the strings of one table. Description lines are kept as pointers
// to that text and not as copies, so the buffers must outlive the entries. The free functions at
// the end pass their calls to this one object.
ItemDatabase g_itemDb;

namespace {

constexpr size_t kReservedItems = 20000;
// An array and not a literal, because it is handed out as char* to code that edits text in place.
// Such code stops at its zero at once and writes nothing.
char g_emptyText[] = "";

// Tells id lines from text lines: "501" passes, while an empty string, "-1" and "12a" do not.
bool IsAllDigits(const char* text) {
  if (*text == 0) return false;
  for (; *text != 0; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

}  // namespace

bool ItemDatabase::Read(const char* fileName, int mode) {
  return LoadTextTable(m_buffers, m_list, fileName, mode);
}

const ItemDbEntry& ItemDatabase::LookupItemDbEntry(const ItemDbMap& map, int32_t id) const {
  auto it = map.find(id);
  // Uses find and not operator[], so a miss adds no entry to the map.
  return it != map.end() ? it->second : m_fallbackItem;
}

const CardNameEntry& ItemDatabase::GetCardNameEntry(int32_t id) const {
  auto it = m_cards.find(id);
  return it != m_cards.end() ? it->second : m_fallbackCard;
}

const std::vector<const char*>& ItemDatabase::GetMetalProcessList(int32_t id) const {
  // One shared empty list, so that a miss can also return a reference that stays valid.
  static const std::vector<const char*> none;
  auto it = m_metalProcess.find(id);
  return it != m_metalProcess.end() ? it->second : none;
}

const QuestDisplayEntry& ItemDatabase::GetQuestInfo(int32_t id) const {
  auto it = m_quests.find(id);
  return it != m_quests.end() ? it->second : m_fallbackQuest;
}

// Walks the flat list of a table in which a null element marks the end of a '#'-ended part. A
// record is an id, a name, description lines up to a mark, and a fourth field. That field is
// either the phrase that copies the identified texts or the unidentified name, which has its own
// description lines after it.
void ItemDatabase::ReadRecords(const char* fileName) {
  if (!Read(fileName, TEXTTABLE_RECORDS)) return;
  const std::vector<char*>& items = m_list;
  const size_t n = items.size();
  size_t i = 0;
  // A '#'-ended field and its end mark.
  auto field = [&](char** out) {
    if (i >= n) return false;
    *out = items[i] ? items[i] : g_emptyText;
    ++i;
    // The mark after a field is skipped here, so the next read starts at the following part.
    if (i < n && items[i] == nullptr) ++i;
    return true;
  };
  // Lines up to the next end mark.
  auto lines = [&](std::vector<const char*>& out) {
    while (i < n) {
      char* line = items[i++];
      if (line == nullptr) return true;
      out.push_back(line);
    }
    // The list ended before a mark came, which the caller treats as an incomplete record.
    return false;
  };
  while (i < n) {
    char* idText = nullptr;
    char* name = nullptr;
    char* fourth = nullptr;
    // Running out of input before an id is the normal end and raises no message.
    if (!field(&idText)) break;
    ItemDbEntry& entry = m_items[TableDecimal(idText)];
    bool complete = field(&name);
    if (complete) {
      UnderscoresToBlanksInPlace(name);
      entry.m_identifiedName = name;
      complete = lines(entry.m_identifiedDesc) && field(&fourth);
    }
    if (complete) {
      // Only this exact spelling counts, anywhere in the field. The copy relies on the identified
      // name and lines having been read just before.
      if (std::strstr(fourth, "idenitfied equal unidentified") != nullptr) {
        entry.m_unidentifiedName = entry.m_identifiedName;
        entry.m_unidentifiedDesc = entry.m_identifiedDesc;
      } else {
        UnderscoresToBlanksInPlace(fourth);
        entry.m_unidentifiedName = fourth;
        complete = lines(entry.m_unidentifiedDesc);
      }
    }
    if (!complete) {
      // Reading stops at the first incomplete record; what was stored up to then stays in the map.
      ShowErrorMsg(ServiceText("item.txt 스크립트를 확인해주세요.", "Please check the item.txt script."));
      return;
    }
  }
}

void ItemDatabase::ReadPairs(const char* fileName, Column column) {
  if (!Read(fileName, TEXTTABLE_FIELDS)) return;
  // Elements are taken as id and value. The bound i + 1 drops a last id that has no value: with
  // five elements, only two pairs are read.
  for (size_t i = 0; i + 1 < m_list.size(); i += 2) {
    const int32_t id = TableDecimal(m_list[i]);
    char* value = m_list[i + 1];
    switch (column) {
      case Column::UnidentifiedName:
        UnderscoresToBlanksInPlace(value);
        m_items[id].m_unidentifiedName = value;
        break;
      case Column::IdentifiedName:
        UnderscoresToBlanksInPlace(value);
        m_items[id].m_identifiedName = value;
        break;
      // Resource names keep their underscores, unlike the display names above.
      case Column::UnidentifiedRes:
        m_items[id].m_unidentifiedResName = value;
        break;
      case Column::IdentifiedRes:
        m_items[id].m_identifiedResName = value;
        break;
      case Column::Illust:
        m_cards[id].m_illustName = value;
        break;
      case Column::Prefix:
        m_cards[id].m_prefixName = value;
        break;
    }
  }
}

void ItemDatabase::ReadDescriptions(const char* fileName, bool identified) {
  if (!Read(fileName, TEXTTABLE_LINES)) return;
  int32_t id = 0;
  for (char* item : m_list) {
    if (item == nullptr || *item == 0) continue;
    // A line of digits alone sets the id for the lines after it, until the next such line. This
    // test comes before the unscrambling, so id lines are read as they stand.
    if (IsAllDigits(item)) {
      id = TableDecimal(item);
      continue;
    }
    UnscrambleTableText(item);
    ItemDbEntry& entry = m_items[id];
    (identified ? entry.m_identifiedDesc : entry.m_unidentifiedDesc).push_back(item);
  }
}

// The member pointer selects the number to fill, so one reader serves both the equip location and
// the slot count table.
void ItemDatabase::ReadNumbers(const char* fileName, int32_t ItemDbEntry::*field) {
  if (!Read(fileName, TEXTTABLE_FIELDS)) return;
  for (size_t i = 0; i + 1 < m_list.size(); i += 2) {
    m_items[TableDecimal(m_list[i])].*field = TableDecimal(m_list[i + 1]);
  }
}

void ItemDatabase::ReadParams() {
  if (!Read("itemParamTable.txt", TEXTTABLE_FIELDS)) return;
  for (size_t i = 0; i + 2 < m_list.size(); i += 3) {
    std::vector<int32_t>& params = m_items[TableDecimal(m_list[i])].m_params;
    // Values are appended in twos, so an item with two rows ends up with four numbers in m_params.
    params.push_back(TableDecimal(m_list[i + 1]));
    params.push_back(TableDecimal(m_list[i + 2]));
  }
}

void ItemDatabase::ReadCardIds() {
  if (!Read("CardItemNameTable.txt", TEXTTABLE_FIELDS)) return;
  // Creates an empty entry for each listed id and leaves an existing one untouched. The
  // illustration and prefix tables fill them in later.
  for (char* item : m_list) m_cards.try_emplace(TableDecimal(item));
}

void ItemDatabase::ReadPostfixes() {
  if (!Read("CardPostfixNameTable.txt", TEXTTABLE_FIELDS)) return;
  for (char* item : m_list) {
    CardNameEntry& card = m_cards[TableDecimal(item)];
    // The listed cards carry their text after the item name, so the text read as a prefix moves
    // over and the prefix becomes empty.
    card.m_postfixName = card.m_prefixName;
    card.m_prefixName = g_emptyText;
  }
}

void ItemDatabase::ReadBooks() {
  if (!Read("BookItemNameTable.txt", TEXTTABLE_FIELDS)) return;
  for (char* item : m_list) m_books[TableDecimal(item)].push_back(item);
}

void ItemDatabase::ReadQuests() {
  if (!Read("questID2display.txt", TEXTTABLE_FIELDS)) return;
  // Each row has six fields, the id and five texts; an incomplete last row is left out.
  for (size_t i = 0; i + 5 < m_list.size(); i += 6) {
    QuestDisplayEntry& quest = m_quests[TableDecimal(m_list[i])];
    quest = {m_list[i + 1], m_list[i + 2], m_list[i + 3], m_list[i + 4], m_list[i + 5]};
  }
}

void ItemDatabase::ReadMetalProcess() {
  if (!Read("MetalProcessItemList.txt", TEXTTABLE_LINES)) return;
  int32_t id = 0;
  for (char* item : m_list) {
    if (item == nullptr || *item == 0) continue;
    if (IsAllDigits(item)) {
      id = TableDecimal(item);
    } else {
      // Grouped by id line as in ReadDescriptions, but the text is stored without unscrambling.
      m_metalProcess[id].push_back(item);
    }
  }
}

// Gives the placeholder texts to entry 0 and entry -1, or to the fallback entry where the tables
// have no such id. With only entry 0 present, it and the fallback both receive them.
void ItemDatabase::FillFallbacks() {
  static const char* const kUnknown = "Unknown Item";
  auto zero = m_items.find(0);
  ItemDbEntry& base = zero != m_items.end() ? zero->second : m_fallbackItem;
  base.m_identifiedName = base.m_unidentifiedName = kUnknown;
  base.m_identifiedResName = base.m_unidentifiedResName = Korean("사과");
  base.m_identifiedDesc.push_back(kUnknown);
  base.m_unidentifiedDesc.push_back(kUnknown);
  auto minus = m_items.find(-1);
  // Copied out first, because source and target are the same fallback entry when neither id
  // exists.
  ItemDbEntry copy = base;
  (minus != m_items.end() ? minus->second : m_fallbackItem) = copy;

  auto zeroCard = m_cards.find(0);
  CardNameEntry& card = zeroCard != m_cards.end() ? zeroCard->second : m_fallbackCard;
  card.m_illustName = "sorry";
  card.m_prefixName = card.m_postfixName = g_emptyText;
  auto minusCard = m_cards.find(-1);
  const CardNameEntry cardCopy = card;
  (minusCard != m_cards.end() ? minusCard->second : m_fallbackCard) = cardCopy;
}

void ItemDatabase::Load() {
  m_items.clear();
  m_cards.clear();
  m_books.clear();
  m_metalProcess.clear();
  m_quests.clear();
  // The fallbacks start over too, so a reload does not add their lines a second time.
  m_fallbackItem = ItemDbEntry();
  m_fallbackCard = CardNameEntry();
  // The list points into the buffers, so it is emptied before they are freed.
  m_list.clear();
  m_buffers.FreeAll();
  m_list.reserve(kReservedItems);

  const bool itemTxt = FileExists("item.txt");
  const bool eventItemTxt = FileExists("eventItem.txt");
  if (itemTxt) ReadRecords("item.txt");
  if (eventItemTxt) ReadRecords("eventItem.txt");
  // The separate name and description tables are read only when neither record file exists.
  if (!itemTxt && !eventItemTxt) {
    if (FileExists("EventNum2ItemDisplayNameTable.txt")) {
      ReadPairs("EventNum2ItemDisplayNameTable.txt", Column::UnidentifiedName);
    }
    if (FileExists("EventNum2itemDescTable.txt"))
      ReadDescriptions("EventNum2itemDescTable.txt", false);
    if (FileExists("EventIdNum2ItemDisplayNameTable.txt")) {
      ReadPairs("EventIdNum2ItemDisplayNameTable.txt", Column::IdentifiedName);
    }
    if (FileExists("EventIdNum2itemDescTable.txt")) {
      ReadDescriptions("EventIdNum2itemDescTable.txt", true);
    }
    // Read after the event tables, so for an id in both the name given here wins.
    ReadPairs("Num2ItemDisplayNameTable.txt", Column::UnidentifiedName);
    ReadDescriptions("Num2itemDescTable.txt", false);
    ReadPairs("IdNum2ItemDisplayNameTable.txt", Column::IdentifiedName);
    ReadDescriptions("IdNum2itemDescTable.txt", true);
  }
  ReadPairs("Num2ItemResNameTable.txt", Column::UnidentifiedRes);
  ReadPairs("IdNum2ItemResNameTable.txt", Column::IdentifiedRes);
  // Here the event table comes second, so its resource names replace the regular ones.
  if (FileExists("EventNum2ItemResNameTable.txt")) {
    ReadPairs("EventNum2ItemResNameTable.txt", Column::UnidentifiedRes);
  }
  if (FileExists("EventIdNum2ItemResNameTable.txt")) {
    ReadPairs("EventIdNum2ItemResNameTable.txt", Column::IdentifiedRes);
  }
  ReadNumbers("itemSlotTable.txt", &ItemDbEntry::m_equipLocation);
  ReadParams();
  ReadNumbers("itemSlotCountTable.txt", &ItemDbEntry::m_slotCount);
  ReadCardIds();
  ReadPairs("Num2CardIllustNameTable.txt", Column::Illust);
  ReadPairs("CardPrefixNameTable.txt", Column::Prefix);
  // Must follow the prefix table, since it moves the texts which that table stored.
  ReadPostfixes();
  ReadBooks();
  // For other services the map stays empty and GetQuestInfo answers with its fallback.
  if (GetServiceType() == SERVICE_KOREA) ReadQuests();
  ReadMetalProcess();
  // Only the list of pointers goes; the buffers stay, because the entries still point into them.
  m_list.clear();
  // Has to run last, as it looks for ids 0 and -1 in the filled maps.
  FillFallbacks();
}

// Calling this again frees the previous text, so references and text pointers from earlier lookups
// must not be used afterwards.
void LoadItemTables() { g_itemDb.Load(); }
const ItemDbEntry& GetItemDbEntry(int32_t id) { return g_itemDb.GetItemDbEntry(id); }
const ItemDbEntry& LookupItemDbEntry(const ItemDbMap& map, int32_t id) {
  return g_itemDb.LookupItemDbEntry(map, id);
}
bool HasCardPrefixName(int32_t id) { return g_itemDb.HasCardPrefixName(id); }
const CardNameEntry& GetCardNameEntry(int32_t id) { return g_itemDb.GetCardNameEntry(id); }
bool IsBookItem(int32_t id) { return g_itemDb.IsBookItem(id); }
const std::vector<const char*>& GetMetalProcessList(int32_t id) {
  return g_itemDb.GetMetalProcessList(id);
}
const QuestDisplayEntry& GetQuestInfo(int32_t id) { return g_itemDb.GetQuestInfo(id); }
