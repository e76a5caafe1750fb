// The storage packets through the pump: the three item-list layouts and the equipment list adding
// up, partial records, single adds and removals with hostile counts, the count line and the close.
#include <gtest/gtest.h>

#include "game/deal_packet_fixture.h"

namespace qftest {
namespace {

// Feeds storage packets to the game mode and checks what they leave in the global session and
// which messages reach the storage window. The static helpers build the packets and Stored reads
// an index back from the session, so a test is a run of Feed calls with checks in between. List
// packets and single adds sum into whatever an index already holds, which makes the order of feeds
// part of the expected numbers. A count that is zero or negative is expected to leave the stored
// amount alone.
class StoragePackets : public DealPacketTest {
 protected:
  // An item list of `size`-byte records: index, item id, count (cards 4001 + index, extra 9).
  static std::vector<uint8_t> List(uint16_t id, uint32_t size,
                                   std::initializer_list<std::array<int, 3>> records,
                                   size_t trailing = 0) {
    // Records start at byte 4, behind the packet id and the length field.
    PacketBuilder b = PacketBuilder::Variable(id);
    size_t at = 4;
    for (const auto& r : records) {
      b.U16(at, uint16_t(r[0])).U16(at + 2, uint16_t(r[1])).U8(at + 4, 2).U8(at + 5, 1);
      b.I16(at + 6, int16_t(r[2])).U16(at + 8, 0);
      // The layouts share their first ten bytes. From 18 bytes on, four card words follow at +10,
      // and at 22 bytes a further 32-bit value sits at +18.
      if (size >= 18)
        for (int c = 0; c < 4; ++c) b.U16(at + 10 + 2 * c, uint16_t(4001 + r[0]));
      if (size >= 22) b.U32(at + 18, 9);
      at += size;
    }
    if (trailing) b.Raw(at, std::string(trailing, '\x01').data(), trailing);
    return b.Build();
  }
  static int32_t Stored(int32_t index) {
    // An index without an item reads back with an empty name. Mapping that to -1 keeps "not
    // stored" apart from any real count.
    const ItemInfo item = g_session.GetStorageItem(index);
    return item.m_itemName.empty() ? -1 : item.m_num;
  }
  static std::vector<uint8_t> Add(uint16_t index, int32_t count, uint16_t itemId) {
    return PacketBuilder(0x00f4, 21)
        .U16(2, index)
        .I32(4, count)
        .U16(8, itemId)
        .U8(10, 1)
        .U8(11, 1)
        .U8(12, 5)
        .U16(13, 4002)
        .Build();
  }
  static std::vector<uint8_t> Remove(uint16_t index, int32_t count) {
    return PacketBuilder(0x00f6, 8).U16(2, index).I32(4, count).Build();
  }
};

TEST_F(StoragePackets, ListsOfEveryLayoutAddUpAndTakeWholeRecordsOnly) {
  const struct {
    uint16_t id;
    uint32_t size;
  } layouts[] = {{0x00a5, 10}, {0x01f0, 18}, {0x02ea, 22}};
  for (const auto& l : layouts) {
    // Lists add to what is stored, so without this reset the second layout would start from 8 of
    // index 1 and end at 16.
    g_session.ClearStorageItems();
    windows_.Clear();
    Feed(List(l.id, l.size, {{1, 501, 5}, {2, 502, 1}}));
    // Index 1 comes again and sums to 5 + 3 = 8, while index 2 is absent from this list and must
    // keep its 1. The tail is one byte short of a record, the longest remainder that must still be
    // dropped.
    Feed(List(l.id, l.size, {{1, 501, 3}, {3, 503, 2}}, l.size - 1));
    EXPECT_EQ(Stored(1), 8) << l.id;
    EXPECT_EQ(Stored(2), 1) << l.id;
    EXPECT_EQ(Stored(3), 2) << l.id;
    EXPECT_EQ(g_session.GetStorageCount(), 3) << "the partial record is not an item";
    EXPECT_TRUE(Open(WID_ITEMSTOREWND));
    const ItemInfo item = g_session.GetStorageItem(2);
    EXPECT_EQ(item.m_location, 0u);
    EXPECT_EQ(item.m_itemType, 2);
    // The cards derive from the index, so index 2 gives 4001 + 2 = 4003. The 10-byte layout
    // carries no cards and must leave zero.
    EXPECT_EQ(item.m_cards[3], l.size >= 18 ? 4003 : 0) << l.id;
    EXPECT_EQ(item.m_expireTime, l.size >= 22 ? 9u : 0u) << l.id;
    EXPECT_EQ(windows_.MessageIds(WID_ITEMSTOREWND).back(), UM_REFRESHITEM);
  }
}

TEST_F(StoragePackets, EquipmentListKeepsLocationRefineAndCountsOne) {
  // The 20-byte equipment record has no count field, so the count of 1 comes from the handler. The
  // three extra bytes begin like another record for index 7 and must not be taken as one. Their
  // length is passed explicitly because the literal contains a zero byte.
  Feed(PacketBuilder::Variable(0x00a6)
           .U16(4, 7)
           .U16(6, 1101)
           .U8(8, 4)
           .U8(9, 1)
           .U16(10, 2)
           .U16(12, 0)
           .U8(14, 1)
           .U8(15, 4)
           .U16(16, 4001)
           .U16(18, 0)
           .U16(20, 0)
           .U16(22, 0)
           .Raw(24, "\x07\x00\x01", 3)
           .Build());
  ASSERT_EQ(g_session.GetStorageCount(), 1);
  const ItemInfo item = g_session.GetStorageItem(7);
  EXPECT_EQ(item.m_num, 1);
  EXPECT_EQ(item.m_location, 2u);
  EXPECT_EQ(item.m_refiningLevel, 4);
  EXPECT_EQ(item.m_isDamaged, 1);
  EXPECT_EQ(item.m_cards[0], 4001);
}

TEST_F(StoragePackets, AddsAndRemovalsWithHostileCounts) {
  Feed(Add(1, 5, 501));
  ASSERT_EQ(Stored(1), 5);
  EXPECT_EQ(g_session.GetStorageItem(1).m_refiningLevel, 5);
  EXPECT_EQ(g_session.GetStorageItem(1).m_cards[0], 4002);
  // The cases run in order on one stored item, and `after` is the running count: 5, then 7 after
  // adding two, 4 after removing three, and gone once 50 are removed from 4. Inserting or
  // reordering a case shifts the numbers behind it.
  const struct {
    const char* label;
    std::vector<uint8_t> packet;
    int32_t after;
  } cases[] = {
      {"add none", Add(1, 0, 501), 5},
      {"add fewer than none", Add(1, -3, 501), 5},
      {"add -1 as all ones", Add(1, int32_t(0xFFFFFFFF), 501), 5},
      {"add two", Add(1, 2, 501), 7},
      {"remove none", Remove(1, 0), 7},
      {"remove fewer than none", Remove(1, -4), 7},
      {"remove three", Remove(1, 3), 4},
      {"remove an index not stored", Remove(9, 3), 4},
      {"remove more than held", Remove(1, 50), -1},
  };
  for (const auto& c : cases) {
    Feed(c.packet);
    EXPECT_EQ(Stored(1), c.after) << c.label;
  }
  // The removal for an index that held nothing must not have created an entry there.
  EXPECT_EQ(Stored(9), -1);
  // The later layout's count is unsigned: the largest never turns into a removal or wraps.
  const auto add2 = [](uint16_t index, uint32_t count) {
    return PacketBuilder(0x01c4, 22)
        .U16(2, index)
        .U32(4, count)
        .U16(8, 501)
        .U8(10, 2)
        .U8(11, 1)
        .Build();
  };
  Feed(add2(2, 10));
  // Index 2 already holds 10, so the sum saturates at INT32_MAX.
  Feed(add2(2, 0xFFFFFFFF));
  EXPECT_EQ(Stored(2), INT32_MAX);
  EXPECT_EQ(g_session.GetStorageItem(2).m_itemType, 2);
  // Adding zero to an empty index must not create an item with a count of 0, which Stored would
  // report as 0 instead of -1.
  Feed(add2(3, 0));
  EXPECT_EQ(Stored(3), -1);
}

TEST_F(StoragePackets, CountAndClose) {
  Feed(PacketBuilder(0x00f2, 6).U16(2, 12).U16(4, 300).Build());
  ASSERT_TRUE(Open(WID_ITEMSTOREWND));
  const WindowMsg last = windows_.Of(WID_ITEMSTOREWND).back();
  EXPECT_EQ(last.message, 55);
  EXPECT_EQ(last.a[0], 12);
  EXPECT_EQ(last.a[1], 300);
  // Puts an item in first, so that the zero count after the close proves the close emptied the
  // storage.
  Feed(Add(1, 5, 501));
  Feed(PacketBuilder(0x00f8, 2).Build());
  EXPECT_FALSE(Open(WID_ITEMSTOREWND));
  EXPECT_EQ(g_session.GetStorageCount(), 0);
}

}  // namespace
}  // namespace qftest
