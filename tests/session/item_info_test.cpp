// ItemInfo: record operations and the composition of the shown name (refine level, cards and
// their multipliers, slot count, forged and player-made items, service orders).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core/client_info.h"
#include "session/session_tables.h"
#include "session_fixture.h"

namespace {

// Stands in for the loaded item tables, so that the name composition can be tested with a handful
// of entries. An unknown id gets a blank fallback entry, never a failure, and the returned
// references stay valid while entries are added because map nodes do not move. The tests build an
// ItemInfo, let GetFullName compose its text from these entries, the message table and the
// character names in the services, and compare the whole string.
class FakeItemTables final : public ItemNameTables {
 public:
  const ItemDbEntry& Item(int32_t id) override {
    auto it = items.find(id);
    return it != items.end() ? it->second : fallbackItem;
  }
  bool HasCard(int32_t id) override { return cards.count(id) != 0; }
  const CardNameEntry& Card(int32_t id) override {
    auto it = cards.find(id);
    return it != cards.end() ? it->second : fallbackCard;
  }
  std::map<int32_t, ItemDbEntry> items;
  std::map<int32_t, CardNameEntry> cards;
  ItemDbEntry fallbackItem;
  CardNameEntry fallbackCard;
};

constexpr int32_t kSword = 1101;
constexpr int32_t kCardA = 4001;  // prefix card
constexpr int32_t kCardB = 4002;  // postfix card

class ItemInfoTest : public ::testing::Test {
 protected:
  // The name tables, message texts and service type are global, so they are set here and put back
  // in the destructor. The character name is stored under 7 + 2 * 65536 = 131079, the id that card
  // values 7 and 2 form in the maker tests.
  ItemInfoTest() {
    ItemDbEntry sword;
    sword.m_identifiedName = "Sword";
    sword.m_unidentifiedName = "Blade";
    sword.m_identifiedResName = "sword_res";
    sword.m_unidentifiedResName = "blade_res";
    sword.m_slotCount = 4;
    tables.items[kSword] = sword;
    CardNameEntry a;
    a.m_prefixName = "Sharp";
    tables.cards[kCardA] = a;
    CardNameEntry b;
    b.m_postfixName = "of Might";
    tables.cards[kCardB] = b;
    SetItemNameTables(&tables);
    g_clientInfo.m_serviceType = SERVICE_KOREA;
    LoadMsgStringTable();
    services.charNames[7 + 2 * 65536] = "Smith";
  }
  ~ItemInfoTest() override {
    // This runs before the member tables are destroyed, so the global pointer never refers to a
    // dead object.
    SetItemNameTables(nullptr);
    ResetMsgStringTable();
    g_clientInfo.m_serviceType = SERVICE_KOREA;
  }

  // The four card fields hold either card ids or, with a special value in the first one, data
  // about the maker. The tests below use both forms.
  ItemInfo Weapon(std::array<int32_t, 4> cards, int32_t refine = 0) {
    ItemInfo item = MakeItem(1, kSword, 1, 4);
    item.m_cards = cards;
    item.m_refiningLevel = refine;
    return item;
  }
  std::string Name(const ItemInfo& item) {
    char buffer[ItemInfo::kNameBufferSize];
    // The returned text is copied into the string before the local buffer goes away.
    return item.GetFullName(buffer);
  }

  RecordingServices services;
  FakeItemTables tables;
};

TEST_F(ItemInfoTest, UnidentifiedShowsOnlyItsName) {
  // The card and the +7 are there to show that neither appears until the item is identified.
  ItemInfo item = Weapon({kCardA, 0, 0, 0}, 7);
  item.m_isIdentified = 0;
  EXPECT_EQ(Name(item), "Blade");
  EXPECT_STREQ(item.GetResName(), "blade_res");
  item.m_isIdentified = 1;
  EXPECT_STREQ(item.GetResName(), "sword_res");
}

TEST_F(ItemInfoTest, CardsWithMultipliersAndSlotCount) {
  // The composition order is refine level, prefix cards, item name, postfix cards, slot count.
  // Card A occurs twice but is named once, with the word for double before it.
  EXPECT_EQ(Name(Weapon({kCardA, kCardB, kCardA, 0}, 7)),
            "+7 " + K("더블") + " Sharp Sword of Might [4]");
  EXPECT_EQ(Name(Weapon({kCardA, kCardA, kCardA, kCardA})), K("쿼드로플") + " Sharp Sword [4]");
  // For a postfix card the multiplier follows the card's name; for a prefix card it comes before
  // it.
  EXPECT_EQ(Name(Weapon({kCardA, kCardB, kCardB, kCardB})),
            "Sharp Sword of Might " + K("트리플") + " [4]");
  ItemInfo plain = Weapon({0, 0, 0, 0}, 3);
  EXPECT_EQ(Name(plain), "+3 Sword [4]");
}

TEST_F(ItemInfoTest, ForgedWeaponsByService) {
  // 255 in the first field marks a forged weapon. The second is 5 * 256 + 3 = 1283, with the rank
  // in the high byte and the element in the low one. The last two are the low and high halves of
  // the maker's character id, 7 + 2 * 65536.
  const std::array<int32_t, 4> forged = {255, 5 << 8 | 3, 7, 2};  // rank 5, element 3 (fire)
  struct Case {
    int32_t service;
    std::string name;
  } cases[] = {
      {SERVICE_KOREA, K("무지쎈 ") + "Smith" + K("의 파이어 ") + "Sword"},
      {SERVICE_BRAZIL, "Sword" + K("의 파이어 ") + K("무지쎈 ") + "Smith"},
      {SERVICE_RUSSIA, K("무지쎈 ") + "Sword" + K("의 파이어 ") + "Smith"},
  };
  for (const Case& c : cases) {
    g_clientInfo.m_serviceType = c.service;
    EXPECT_EQ(Name(Weapon(forged)), c.name) << c.service;  // never a slot count
  }
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  // The maker's name is left out while it is unknown; unknown words add nothing.
  EXPECT_EQ(Name(Weapon({255, 7 << 8 | 9, 1, 0})), "Sword");
  ItemInfo notEquipment = Weapon(forged);
  notEquipment.m_itemType = 3;
  EXPECT_EQ(Name(notEquipment), "Sword");
}

TEST_F(ItemInfoTest, PlayerMadeAndBelovedItems) {
  // 254 uses the last two fields for the maker as 255 does, but shows no rank or element. The
  // refine level is still put in front.
  EXPECT_EQ(Name(Weapon({254, 0, 7, 2}, 2)), "+2 Smith" + K("의 ") + "Sword");
  g_clientInfo.m_serviceType = SERVICE_BRAZIL;
  EXPECT_EQ(Name(Weapon({254, 0, 7, 2})), "Sword" + K("의 ") + "Smith");
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  // With 0 in the first field and 1 in the last, the item gets the word for beloved, and neither
  // the +9 nor the slot count is shown.
  EXPECT_EQ(Name(Weapon({0, 0, 0, 1}, 9)), K("사랑받고있는 ") + "Sword");
}

TEST_F(ItemInfoTest, MissingTableEntriesShowABlank) {
  ItemInfo unknown = MakeItem(1, 9999, 1, 4);
  // The fallback entry has no name to show, and the result is a single space instead of an empty
  // string.
  EXPECT_EQ(Name(unknown), " ");
  unknown.m_isIdentified = 0;
  EXPECT_EQ(Name(unknown), " ");
}

TEST_F(ItemInfoTest, LongCompositionsStayInTheBuffer) {
  std::string longName(200, 'x');
  // The entry keeps only the pointer, so longName has to outlive the call to GetFullName.
  tables.items[kSword].m_identifiedName = longName.c_str();
  // The 8 extra bytes lie past the size GetFullName may use. They are filled with '#', so a write
  // beyond the limit would change the first of them.
  char buffer[ItemInfo::kNameBufferSize + 8];
  std::memset(buffer, '#', sizeof buffer);
  Weapon({kCardA, kCardB, 0, 0}, 10).GetFullName(buffer);
  // The text is cut to leave room for its terminator in the last byte of the allowed size.
  EXPECT_EQ(std::strlen(buffer), ItemInfo::kNameBufferSize - 1);
  EXPECT_EQ(buffer[ItemInfo::kNameBufferSize], '#');
}

TEST_F(ItemInfoTest, RecordOperations) {
  ItemInfo item;
  struct Case {
    int32_t id, type;
  } cases[] = {{501, 0}, {699, 0}, {700, 6}, {1101, 5}, {2999, 5}, {5001, 4}, {6000, 6}};
  // The type follows from the id alone, so the cases sit at the edges of the id ranges: 699 is
  // still type 0, while 700 is type 6.
  for (Case c : cases) {
    item.SetItemName(c.id);
    item.SetTypeFromId();
    EXPECT_EQ(item.m_itemType, c.type) << c.id;
  }
  StoreItemEntry entry;
  entry.index = -1;
  entry.price = 50;
  entry.discountPrice = 40;
  entry.itemType = 2;
  entry.isIdentified = 1;
  std::memset(entry.itemName, '9', sizeof entry.itemName);  // no zero byte: cut at the field
  // A store entry carries no count, so applying one must leave this value alone.
  item.m_num = 3;
  item.ApplyStoreEntry(entry);
  EXPECT_EQ(item.m_itemIndex, -1);
  EXPECT_EQ(item.m_discountPrice, 40);
  EXPECT_EQ(item.m_itemName.size(), sizeof entry.itemName);
  EXPECT_EQ(item.m_num, 3);

  item.SetItemName(995);
  EXPECT_TRUE(item.IsId994To997());
  EXPECT_TRUE(item.IsId994To997Or1000());
  item.SetItemName(1000);
  EXPECT_FALSE(item.IsId994To997());
  EXPECT_TRUE(item.IsId994To997Or1000());
  item.SetItemName(599);
  EXPECT_TRUE(item.IsId501To599());
}

}  // namespace
