// ItemInfo: record operations, table queries by the item id and the name composition.
#include "session/item_info.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/client_info.h"
#include "session/session_services.h"
#include "session/session_tables.h"
#include "session/tables/code_page_text.h"

// Appends `text` within `room` bytes (terminator included); returns the bytes written. A text
// that does not fit is cut at the last whole character (a double-byte character is never split).
size_t PutNameText(char* out, size_t room, const char* text) {
  // Without room for even the terminator, nothing is written at all.
  if (room == 0) return 0;
  size_t n = std::strlen(text);
  if (n > room - 1) {
    // Steps through whole characters and remembers the last end that fits. With room 4 and two
    // double-byte characters, 3 bytes are usable: the first ends at 2, the second at 4, so 2 bytes
    // are kept.
    size_t fit = 0;
    for (const char* p = text; *p;) {
      const char* next = CharNextInCodePage(p, g_codePage);
      if (size_t(next - text) > room - 1) break;
      fit = size_t(next - text);
      p = next;
    }
    n = fit;
  }
  std::memcpy(out, text, n);
  out[n] = '\0';
  // The terminator is not counted, so a caller that advances by the result lands on the zero byte
  // and the next text overwrites it.
  return n;
}

namespace {

// Forwards the lookups to the loaded game tables; used while no override is installed.
struct LoadedTables final : ItemNameTables {
  const ItemDbEntry& Item(int32_t itemId) override { return GetItemDbEntry(itemId); }
  bool HasCard(int32_t cardId) override { return HasCardPrefixName(cardId); }
  const CardNameEntry& Card(int32_t cardId) override { return GetCardNameEntry(cardId); }
};

// Not owned: an installed object must outlive its use here, or be replaced by null first.
ItemNameTables* g_tablesOverride = nullptr;

ItemNameTables& Tables() {
  static LoadedTables loaded;
  return g_tablesOverride ? *g_tablesOverride : loaded;
}

// The format must hold exactly one %s. The text is formatted into a local buffer first so that
// PutNameText can do the cutting to the room left.
size_t PutFormat(char* out, size_t room, const char* format, const char* text) {
  char part[256];
  std::snprintf(part, sizeof part, format, text);
  return PutNameText(out, room, part);
}

bool IsBlank(const char* text) { return text == nullptr || text[0] == '\0'; }

// The multiplier word of a card that appears `count` times (2 to 4), else null.
const char* Multiplier(int count) {
  if (count < 2 || count > 4) return nullptr;
  // Consecutive messages: 446 for two cards, 447 for three, 448 for four.
  return GetMsgStr(446 + count - 2);
}

// Walks the card words once, counting repeats of each printed card so it is printed only once.
template <typename PrintFn>
size_t PrintCards(const std::array<int32_t, 4>& words, bool prefix, char* out, size_t room,
                  PrintFn print) {
  // Works on a copy, because repeats are zeroed below and the item's own card words must stay
  // intact.
  std::array<int32_t, 4> cards = words;
  size_t pos = 0;
  for (size_t i = 0; i < cards.size(); ++i) {
    if (cards[i] == 0) continue;
    const CardNameEntry& card = Tables().Card(cards[i]);
    const char* name = prefix ? card.m_prefixName : card.m_postfixName;
    // A card with only a prefix name is passed over in the postfix run, and the other way round.
    if (IsBlank(name)) continue;
    int count = 1;
    for (size_t j = i + 1; j < cards.size(); ++j) {
      if (cards[j] == cards[i]) {
        ++count;
        // A zeroed repeat is skipped when the outer loop reaches it. The words 4001, 4002, 4001, 0
        // print 4001 once with count 2, then 4002 with count 1.
        cards[j] = 0;
      }
    }
    pos += print(out + pos, room > pos ? room - pos : 0, name, Multiplier(count));
  }
  return pos;
}

}  // namespace

void SetItemNameTables(ItemNameTables* tables) { g_tablesOverride = tables; }

bool IsCardItem(int32_t itemId) { return Tables().HasCard(itemId); }

const char* GetCardIllustName(int32_t itemId) {
  // The card entry is looked up only after the table confirms the id.
  if (!Tables().HasCard(itemId)) return "";
  const char* name = Tables().Card(itemId).m_illustName;
  return name ? name : "";
}

void ItemInfo::SetItemName(int32_t itemId) { m_itemName = std::to_string(itemId); }

void ItemInfo::ApplyStoreEntry(const StoreItemEntry& entry) {
  // Only the fields a shop entry carries are set; count, cards and refining level keep their
  // earlier values, so a reused record may need clearing first.
  m_itemIndex = entry.index;
  m_price = entry.price;
  m_discountPrice = entry.discountPrice;
  m_itemType = entry.itemType;
  m_isIdentified = entry.isIdentified;
  // The length is bounded by the array, so an id that fills all 35 bytes without a zero is still
  // read within it.
  m_itemName.assign(entry.itemName, strnlen(entry.itemName, sizeof entry.itemName));
}

void ItemInfo::CopyFromEntry(const ItemWndEntry& entry) {
  m_itemIndex = entry.itemIndex;
  m_price = entry.price;
  m_discountPrice = entry.discountPrice;
  m_num = entry.num;
  m_itemName = entry.itemName;
  m_itemType = entry.itemType;
  m_isIdentified = entry.isIdentified;
  m_refiningLevel = entry.refiningLevel;
  m_cards = entry.cards;
}

void ItemInfo::SetTypeFromId() {
  const int32_t id = GetItemId();
  // Ids outside the three ranges fall to type 6, including id 0 from a name without a number. Id
  // 1201 gives 5, id 700 gives 6.
  if (id >= 501 && id <= 699) {
    m_itemType = 0;
  } else if (id >= 1101 && id <= 2999) {
    m_itemType = 5;
  } else if (id >= 5001 && id <= 5999) {
    m_itemType = 4;
  } else {
    m_itemType = 6;
  }
}

int32_t ItemInfo::GetItemId() const {
  // Reads the leading decimal number and ignores what follows it. The id is parsed from the name
  // on each call, so changing m_itemName changes every table lookup.
  return static_cast<int32_t>(std::strtol(m_itemName.c_str(), nullptr, 10));
}

const char* ItemInfo::GetResName() const {
  const ItemDbEntry& e = Tables().Item(GetItemId());
  const char* name = m_isIdentified ? e.m_identifiedResName : e.m_unidentifiedResName;
  return name ? name : "";
}

const std::vector<const char*>& ItemInfo::GetDescription() const {
  const ItemDbEntry& e = Tables().Item(GetItemId());
  // The reference points into the table entry, not into this item.
  return m_isIdentified ? e.m_identifiedDesc : e.m_unidentifiedDesc;
}

int32_t ItemInfo::GetSlotCount() const { return Tables().Item(GetItemId()).m_slotCount; }

bool ItemInfo::HasCardNames() const { return Tables().HasCard(m_cards[0]); }

bool ItemInfo::IsEquipmentType() const {
  switch (m_itemType) {
    // Decides in GetFullName whether refining, cards and slots may show. Of the types
    // SetTypeFromId assigns, 4 and 5 count as equipment, 0 and 6 do not.
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 19:
      return true;
    default:
      return false;
  }
}

bool ItemInfo::IsId501To599() const {
  const int32_t id = GetItemId();
  return id >= 501 && id <= 599;
}

bool ItemInfo::IsId994To997() const {
  const int32_t id = GetItemId();
  return id >= 994 && id <= 997;
}

bool ItemInfo::IsId994To997Or1000() const { return IsId994To997() || GetItemId() == 1000; }

size_t ItemInfo::PrintRefine(char* out, size_t room) const {
  char part[24];
  std::snprintf(part, sizeof part, "+%d ", m_refiningLevel);
  return PutNameText(out, room, part);
}

size_t ItemInfo::PrintLovedPrefix(char* out, size_t room) const {
  return PutNameText(out, room, GetMsgStr(756));
}

size_t ItemInfo::PrintCardPrefixes(char* out, size_t room) const {
  return PrintCards(m_cards, true, out, room,
                    [](char* o, size_t r, const char* name, const char* multiplier) {
                      // The multiplier word stands before the name, each followed by a space, so
                      // the next part can follow directly. Postfixes mirror this: a leading space,
                      // the name first, then the multiplier.
                      size_t n = multiplier ? PutFormat(o, r, "%s ", multiplier) : 0;
                      return n + PutFormat(o + n, r > n ? r - n : 0, "%s ", name);
                    });
}

size_t ItemInfo::PrintCardPostfixes(char* out, size_t room) const {
  return PrintCards(m_cards, false, out, room,
                    [](char* o, size_t r, const char* name, const char* multiplier) {
                      size_t n = PutFormat(o, r, " %s", name);
                      if (multiplier) n += PutFormat(o + n, r > n ? r - n : 0, " %s", multiplier);
                      return n;
                    });
}

size_t ItemInfo::PrintForgeRank(char* out, size_t room) const {
  // The second card word of a forged item packs two values: the rank in bits 8 to 15 and the
  // element in the low byte. For 0x0F03 the rank is 15, message 461, and PrintElement reads
  // element 3, message 451.
  switch ((m_cards[1] >> 8) & 0xFF) {
    case 5:
      return PutNameText(out, room, GetMsgStr(459));
    case 10:
      return PutNameText(out, room, GetMsgStr(460));
    case 15:
      return PutNameText(out, room, GetMsgStr(461));
    default:
      return PutNameText(out, room, "");
  }
}

size_t ItemInfo::PrintElement(char* out, size_t room) const {
  static const int32_t kElementMsg[] = {450, 452, 454, 451, 453};
  const int32_t element = m_cards[1] & 0xFF;
  // Values above 4 have no message and would index past the table.
  if (element > 4) return PutNameText(out, room, "");
  return PutNameText(out, room, GetMsgStr(kElementMsg[element]));
}

size_t ItemInfo::PrintMakerName(char* out, size_t room) const {
  // The maker's character id is split into 16-bit halves, low half first: words 34464 and 1 give
  // 34464 + 65536 = 100000. Unsigned arithmetic keeps a high half above 32767 from overflowing.
  const uint32_t charId =
      static_cast<uint32_t>(m_cards[2]) + static_cast<uint32_t>(m_cards[3]) * 65536u;
  return PutNameText(out, room, session_link::CharNameById(charId).c_str());
}

size_t ItemInfo::PrintDisplayName(char* out, size_t room) const {
  const char* name = Tables().Item(GetItemId()).m_identifiedName;
  // A missing name shows as one space, so the composed name is not empty.
  return PutNameText(out, room, IsBlank(name) ? " " : name);
}

size_t ItemInfo::PrintUnidentifiedName(char* out, size_t room) const {
  const char* name = Tables().Item(GetItemId()).m_unidentifiedName;
  return PutNameText(out, room, IsBlank(name) ? " " : name);
}

size_t ItemInfo::PrintSlotCount(char* out, size_t room) const {
  const int32_t slots = GetSlotCount();
  // An item without slots gets no bracket; three slots print as " [3]".
  if (slots == 0) return PutNameText(out, room, "");
  char part[24];
  std::snprintf(part, sizeof part, " [%d]", slots);
  return PutNameText(out, room, part);
}

char* ItemInfo::GetFullName(char* buffer) const {
  size_t pos = 0;
  const size_t size = kNameBufferSize;
  buffer[0] = '\0';
  // Appends one writer's output at the current position.
  auto add = [&](size_t (ItemInfo::*writer)(char*, size_t) const) {
    // Each writer returns less than its room, so pos stays below size and at least the byte for
    // the terminator remains.
    pos += (this->*writer)(buffer + pos, size - pos);
  };
  const int32_t service = GetServiceType();

  // An unidentified item shows only its unidentified name; refining, cards and maker stay hidden.
  if (!m_isIdentified) {
    add(&ItemInfo::PrintUnidentifiedName);
    return buffer;
  }
  // The exact words 0, 0, 0, 1 mark this case. It returns before the equipment branch, so no
  // refining level or slot count is shown.
  if (m_cards[0] == 0 && m_cards[1] == 0 && m_cards[2] == 0 && m_cards[3] == 1) {
    add(&ItemInfo::PrintLovedPrefix);
    add(&ItemInfo::PrintDisplayName);
    return buffer;
  }
  // Tested before the item type, so a maker's name appears on items that are not equipment too.
  // Message 450 joins the maker and the item name, and the service decides which of them comes
  // first.
  if (m_cards[0] == 254 && m_cards[1] == 0) {
    if (m_refiningLevel != 0) add(&ItemInfo::PrintRefine);
    if (service == SERVICE_BRAZIL || service == SERVICE_RUSSIA) {
      add(&ItemInfo::PrintDisplayName);
      pos += PutNameText(buffer + pos, size - pos, GetMsgStr(450));
      add(&ItemInfo::PrintMakerName);
    } else {
      add(&ItemInfo::PrintMakerName);
      pos += PutNameText(buffer + pos, size - pos, GetMsgStr(450));
      add(&ItemInfo::PrintDisplayName);
    }
    return buffer;
  }
  if (!IsEquipmentType()) {
    add(&ItemInfo::PrintDisplayName);
    return buffer;
  }
  if (m_refiningLevel != 0) add(&ItemInfo::PrintRefine);
  // The first card word doubles as a marker: a known card id selects the card names, 255 a forged
  // item, and anything else the plain name. A forged item shows no slot count.
  if (Tables().HasCard(m_cards[0])) {
    add(&ItemInfo::PrintCardPrefixes);
    add(&ItemInfo::PrintDisplayName);
    add(&ItemInfo::PrintCardPostfixes);
    add(&ItemInfo::PrintSlotCount);
  } else if (IsForged()) {
    if (service == SERVICE_BRAZIL) {
      add(&ItemInfo::PrintDisplayName);
      add(&ItemInfo::PrintElement);
      add(&ItemInfo::PrintForgeRank);
      add(&ItemInfo::PrintMakerName);
    } else if (service == SERVICE_RUSSIA) {
      add(&ItemInfo::PrintForgeRank);
      add(&ItemInfo::PrintDisplayName);
      add(&ItemInfo::PrintElement);
      add(&ItemInfo::PrintMakerName);
    } else {
      add(&ItemInfo::PrintForgeRank);
      add(&ItemInfo::PrintMakerName);
      add(&ItemInfo::PrintElement);
      add(&ItemInfo::PrintDisplayName);
    }
  } else {
    add(&ItemInfo::PrintDisplayName);
    add(&ItemInfo::PrintSlotCount);
  }
  return buffer;
}
