// Ground items and the inventory through the pump: the two entry layouts' field orders, an item
// updated not duplicated, the pick-up results (arrows, refusals, a result past the table), whole
// inventory records only, and the counts of the use and drop results.
#include <gtest/gtest.h>

#include "game/packet_handler_fixture.h"
#include "support/packet_builder.h"

namespace qftest {
namespace {

class RecordingGroundItem : public GroundItem {
 public:
  int SendMsg(WorldObject*, int message, intptr_t a, intptr_t, intptr_t) override {
    if (message == OM_SETUP_AT_CELL && a) records.push_back(*reinterpret_cast<GroundItemRecord*>(a));
    return 0;
  }
  std::vector<GroundItemRecord> records;
};

struct ItemLine {
  std::string text;
  uint32_t colour;
};

class ItemMode : public RecordingGameMode {
 public:
  void SendChatMsg(int message, const std::string& text, uint32_t colour, int, intptr_t) override {
    if (message == UIMGR_CHATLINE) lines.push_back({text, colour});
  }
  std::vector<ItemLine> lines;
};

class ItemPackets : public PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    items_.m_world = &world_;
    items_.SetConnection(&connection_);
    items_.m_groundItemFactory = [this] {
      auto* g = new RecordingGroundItem();
      grounds_.push_back(g);
      return g;
    };
    g_modeMgr.m_curMode = &items_;
    g_session.ClearInventory();
  }
  void TearDown() override {
    items_.m_world = nullptr;
    g_session.ClearInventory();
    PacketHandlerTest::TearDown();
  }
  void Feed(const Bytes& b) {
    connection_.Feed(b);
    items_.PollPackets();
  }
  static Bytes Inventory10(std::initializer_list<std::array<int, 4>> records, size_t extraBytes = 0) {
    PacketBuilder b = PacketBuilder::Variable(0x00a3);
    size_t at = 4;
    for (const auto& r : records) {  // index, item id, type, count
      b.U16(at, uint16_t(r[0])).U16(at + 2, uint16_t(r[1])).U8(at + 4, uint8_t(r[2]));
      b.U8(at + 5, 1).I16(at + 6, int16_t(r[3])).U16(at + 8, 0);
      at += 10;
    }
    if (extraBytes) b.Raw(at, std::string(extraBytes, '\x07').data(), extraBytes);
    return b.Build();
  }
  int32_t Held(int index) const {
    return g_session.HasInventoryItem(index) ? g_session.GetInventoryItem(index).m_num : -1;
  }
  ItemMode items_;
  std::vector<RecordingGroundItem*> grounds_;
};

TEST_F(ItemPackets, EntryLayoutsCarryCountAndSubCellsInTheirOwnOrder) {
  Feed(PacketBuilder(0x009d, 17)
           .U32(2, 70).U16(6, 501).U8(8, 1).I16(9, 5).I16(11, 6).U16(13, 30).U8(15, 2).U8(16, 3)
           .Build());
  Feed(PacketBuilder(0x009e, 17)
           .U32(2, 71).U16(6, 502).U8(8, 0).I16(9, 7).I16(11, 8).U8(13, 4).U8(14, 5).U16(15, 40)
           .Build());
  ASSERT_EQ(grounds_.size(), 2u);
  const GroundItemRecord a = grounds_[0]->records.at(0), b = grounds_[1]->records.at(0);
  EXPECT_STREQ(a.itemName, "501");
  EXPECT_EQ(a.objectId, 70);
  EXPECT_EQ(a.count, 30);
  EXPECT_EQ(a.subX, 2);
  EXPECT_EQ(a.subY, 3);
  EXPECT_EQ(a.falling, 0);
  EXPECT_EQ(b.count, 40);
  EXPECT_EQ(b.subX, 4);
  EXPECT_EQ(b.subY, 5);
  EXPECT_EQ(b.falling, 1);
  EXPECT_EQ(b.cellX, 7);
  // Again for 70, and off the grid: the same item, at the nearest cell.
  Feed(PacketBuilder(0x009d, 17).U32(2, 70).U16(6, 501).I16(9, 900).I16(11, -4).Build());
  EXPECT_EQ(grounds_.size(), 2u);
  ASSERT_EQ(grounds_[0]->records.size(), 2u);
  EXPECT_EQ(grounds_[0]->records[1].cellX, kGrid - 1);
  EXPECT_EQ(grounds_[0]->records[1].cellY, 0);
  // Gone: unlisted, and its pick-up request forgotten.
  items_.AddPickupRequest(71);
  Feed(PacketBuilder(0x00a1, 6).U32(2, 71).Build());
  EXPECT_EQ(world_.FindGroundItem(71), nullptr);
  EXPECT_FALSE(items_.IsPickupRequested(71));
}

Bytes Pickup(uint16_t index, uint16_t count, uint16_t itemId, uint8_t type, uint8_t result) {
  return PacketBuilder(0x00a0, 23)
      .U16(2, index).U16(4, count).U16(6, itemId).U8(8, 1).U16(19, 2).U8(21, type).U8(22, result)
      .Build();
}

TEST_F(ItemPackets, PickupResults) {
  items_.AddPickupRequest(5);
  Feed(Pickup(3, 20, 1750, 10, 0));  // arrows
  EXPECT_FALSE(items_.IsPickupRequested(5));
  ASSERT_TRUE(g_session.HasInventoryItem(3));
  EXPECT_EQ(g_session.GetInventoryItem(3).m_wearLocation, 0x8000u);
  EXPECT_EQ(g_session.GetInventoryItem(3).m_num, 20);
  ASSERT_EQ(items_.lines.size(), 1u);
  EXPECT_EQ(items_.lines[0].colour, 0xffff00u);

  items_.lines.clear();
  Feed(Pickup(3, 35, 1750, 10, 3));  // a new total
  EXPECT_EQ(Held(3), 35);
  EXPECT_EQ(g_session.GetInventoryItem(3).m_location, 0u);  // arrows keep no location

  items_.lines.clear();
  Feed(Pickup(4, 1, 501, 0, 7));  // past the table: nothing at all
  EXPECT_TRUE(items_.lines.empty());
  EXPECT_FALSE(g_session.HasInventoryItem(4));

  Feed(Pickup(4, 1, 501, 0, 2));  // overweight: a red line, no item
  ASSERT_EQ(items_.lines.size(), 1u);
  EXPECT_EQ(items_.lines[0].colour, 0xffu);
  EXPECT_FALSE(g_session.HasInventoryItem(4));
}

TEST_F(ItemPackets, InventoryListsTakeWholeRecordsOnly) {
  Feed(Inventory10({{2, 501, 0, 5}, {3, 502, 0, 6}}, 7));  // and 7 bytes of a third record
  EXPECT_EQ(Held(2), 5);
  EXPECT_EQ(Held(3), 6);
  EXPECT_EQ(g_session.GetInventoryCount(), 2);
  // 18-byte records with cards.
  PacketBuilder b = PacketBuilder::Variable(0x01ee);
  b.U16(4, 9).U16(6, 601).U8(8, 2).U8(9, 1).I16(10, 4).U16(12, 0).U16(14, 4001).U16(20, 4003);
  Feed(b.Build());
  ASSERT_TRUE(g_session.HasInventoryItem(9));
  EXPECT_EQ(g_session.GetInventoryItem(9).m_cards[0], 4001);
  EXPECT_EQ(g_session.GetInventoryItem(9).m_cards[3], 4003);
  EXPECT_FALSE(g_session.HasInventoryItem(2)) << "a list replaces the ordinary items";
}

TEST_F(ItemPackets, UseAndDropCounts) {
  Feed(Inventory10({{2, 501, 0, 5}, {3, 502, 0, 6}}));
  struct Case {
    uint16_t id;
    uint16_t index;
    int16_t count;
    int32_t heldAfter;
  };
  const Case cases[] = {
      {0x00a8, 2, 3, 3},    // used: 3 remain
      {0x00a8, 2, 9, 3},    // a remaining amount above the held one removes nothing
      {0x00af, 3, 0, 6},    // dropping 0 changes nothing
      {0x00af, 3, 2, 4},
      {0x00af, 3, 50, -1},  // more than held: the entry goes
      {0x00af, 44, 1, -1},  // an index not held: nothing
      {0x00a8, 44, 1, -1},
  };
  for (const Case& c : cases) {
    if (c.id == 0x00a8)
      Feed(PacketBuilder(0x00a8, 7).U16(2, c.index).I16(4, c.count).U8(6, 1).Build());
    else
      Feed(PacketBuilder(0x00af, 6).U16(2, c.index).U16(4, uint16_t(c.count)).Build());
    EXPECT_EQ(Held(c.index), c.heldAfter) << std::hex << c.id << std::dec << " " << c.count;
  }
}

TEST_F(ItemPackets, DropDuringATradeEndsTheTradeFirstAndWearAnswersBackdateTheClock) {
  items_.m_isExchanging = 1;
  Feed(PacketBuilder(0x00af, 6).U16(2, 1).U16(4, 1).Build());
  EXPECT_EQ(items_.m_isExchanging, 0);
  Feed(PacketBuilder(0x00aa, 7).U16(2, 1).U16(4, 2).U8(6, 0).Build());
  EXPECT_EQ(items_.m_lastWearEquipTime, plat::TimeMs() - 2000);
  ASSERT_EQ(items_.lines.size(), 1u);
  EXPECT_EQ(items_.lines[0].colour, 0xffu);
}

}  // namespace
}  // namespace qftest
