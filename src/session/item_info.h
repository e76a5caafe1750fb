// ItemInfo: the record of one item in every item list, slot, trade and shop, with the composition
// of the name under which it is shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ItemDbEntry;
struct CardNameEntry;

// An entry of a shop list as the packet handlers pass it on.
struct StoreItemEntry {
  int32_t index = 0;  // -1 for goods the NPC sells
  int32_t price = 0;
  int32_t discountPrice = 0;
  int32_t itemType = 0;
  uint8_t isIdentified = 0;
  char itemName[35] = {};  // item id in decimal
};

// The entry an item-grid window keeps for each shown item.
struct ItemWndEntry {
  int32_t itemIndex = 0;
  int32_t price = 0;
  int32_t discountPrice = 0;
  int32_t num = 0;
  int32_t itemType = 0;
  int32_t refiningLevel = 0;
  uint8_t isIdentified = 0;
  std::string itemName;
  std::array<int32_t, 4> cards{};
};

// Where the name composition looks its tables up; tests install their own, null restores the
// loaded game tables.
struct ItemNameTables {
  virtual ~ItemNameTables() = default;
  virtual const ItemDbEntry& Item(int32_t itemId) = 0;
  virtual bool HasCard(int32_t cardId) = 0;
  virtual const CardNameEntry& Card(int32_t cardId) = 0;
};
void SetItemNameTables(ItemNameTables* tables);

// The item id has an entry in the card table.
bool IsCardItem(int32_t itemId);
// The card's illustration name (empty when the card has none or the id is no card).
const char* GetCardIllustName(int32_t itemId);

// Appends `text` at `out` within `room` bytes (terminator included), cut at the last whole
// character of the code page when it does not fit; the bytes written.
size_t PutNameText(char* out, size_t room, const char* text);

class ItemInfo {
 public:
  // Size the callers give the name buffer of GetFullName.
  static constexpr size_t kNameBufferSize = 128;

  void CopyFrom(const ItemInfo& other) { *this = other; }
  // The name becomes the id in decimal.
  void SetItemName(int32_t itemId);
  void ApplyStoreEntry(const StoreItemEntry& entry);
  void CopyFromEntry(const ItemWndEntry& entry);
  // Type from the id range, for packets that carry none.
  void SetTypeFromId();

  // The item id held by the name (0 when it holds no number).
  int32_t GetItemId() const;
  const char* GetResName() const;
  const std::vector<const char*>& GetDescription() const;
  int32_t GetSlotCount() const;
  bool IsForged() const { return m_cards[0] == 255; }
  // The first card word has prefix and postfix names in the card name table.
  bool HasCardNames() const;
  bool IsEquipmentType() const;
  bool IsId501To599() const;
  bool IsId994To997() const;
  bool IsId994To997Or1000() const;

  // Name writers: each appends at `out`, keeps within `room` bytes (terminator included) and
  // returns the bytes written.
  size_t PrintRefine(char* out, size_t room) const;
  size_t PrintLovedPrefix(char* out, size_t room) const;
  size_t PrintCardPrefixes(char* out, size_t room) const;
  size_t PrintCardPostfixes(char* out, size_t room) const;
  size_t PrintForgeRank(char* out, size_t room) const;
  size_t PrintElement(char* out, size_t room) const;
  size_t PrintMakerName(char* out, size_t room) const;
  size_t PrintDisplayName(char* out, size_t room) const;
  size_t PrintUnidentifiedName(char* out, size_t room) const;
  size_t PrintSlotCount(char* out, size_t room) const;

  // The whole name in `buffer` (kNameBufferSize bytes; a longer composition is cut). Returns
  // `buffer`.
  char* GetFullName(char* buffer) const;

  int32_t m_itemType = 0;
  uint32_t m_location = 0;
  int32_t m_itemIndex = 0;
  uint32_t m_wearLocation = 0;
  int32_t m_num = 0;
  int32_t m_price = 0;
  int32_t m_discountPrice = 0;
  std::array<int32_t, 4> m_cards{};
  std::string m_itemName;
  uint8_t m_isIdentified = 0;
  uint8_t m_isDamaged = 0;
  int32_t m_refiningLevel = 0;
  uint16_t m_equipState = 0;
  uint32_t m_expireTime = 0;
  // The word after the expiry time of the later equipment records (kept, not shown).
  uint16_t m_extraValue2 = 0;
};
