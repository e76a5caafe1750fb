// The later equipment lists, pick-up answers and a viewed player's equipment through the pump:
// the 24- and 26-byte records (whole ones only, the extra word kept only by the longer form),
// worn items into the slots, the pick-up layouts' extra fields, the stack difference never
// negative, and the viewing window closed by a second answer.
#include <gtest/gtest.h>

#include "game/state_packet_fixture.h"
#include "support/recording_windows.h"

namespace qftest {
namespace {

struct Equip {
  uint16_t index, itemId, wear;
  uint32_t expire;
  uint16_t extra;
};

// An equipment list of `size`-byte records from `header` on, and `tail` bytes of a partial one.
Bytes EquipList(uint16_t id, uint32_t size, std::initializer_list<Equip> records, size_t tail = 0,
                uint32_t header = 4) {
  PacketBuilder b = PacketBuilder::Variable(id);
  if (header > 4) b.U8(header - 1, 0);
  size_t at = header;
  for (const Equip& r : records) {
    b.U16(at, r.index).U16(at + 2, r.itemId).U8(at + 4, 5).U8(at + 5, 1).U16(at + 6, 2);
    b.U16(at + 8, r.wear).U8(at + 10, 0).U8(at + 11, 4).U16(at + 12, 4001).U32(at + 20, r.expire);
    if (size == 26) b.U16(at + 24, r.extra);
    at += size;
  }
  if (tail) b.Raw(at, std::string(tail, '\x05').data(), tail);
  return b.Build();
}

class EquipmentListPackets : public StatePacketTest {
 protected:
  void SetUp() override {
    StatePacketTest::SetUp();
    Messages({{153, "got %s %d"}});
    Clear();
  }
  void TearDown() override {
    Clear();
    StatePacketTest::TearDown();
  }
  static void Clear() {
    g_session.ClearInventory();
    g_session.ClearEquipSlots();
    g_session.ClearStorageItems();
    g_session.ClearCartItems();
    g_session.ClearViewEquipSlots();
    g_session.m_petEggIndex = -1;
  }
};

TEST_F(EquipmentListPackets, InventoryListsOfBothLayouts) {
  for (uint16_t id : {uint16_t(0x0295), uint16_t(0x02d0)}) {
    SCOPED_TRACE(id);
    const uint32_t size = id == 0x0295 ? 24 : 26;
    Clear();
    ItemInfo held;
    held.m_itemIndex = 9;
    held.m_num = 1;
    held.m_location = 2;
    held.m_itemType = 4;
    held.SetItemName(1101);
    g_session.AddInventoryItem(held);
    Feed(EquipList(id, size, {{2, 1201, 0, 777, 55}, {3, 2301, 16, 0, 66}, {4, 9001, 0, 0, 0}},
                   size - 1));
    // The held equipment went; the unworn records are in, the worn one is in its slot.
    EXPECT_FALSE(g_session.HasInventoryItem(9));
    ASSERT_TRUE(g_session.HasInventoryItem(2));
    const ItemInfo two = g_session.GetInventoryItem(2);
    EXPECT_EQ(two.m_num, 1);
    EXPECT_EQ(two.m_expireTime, 777u);
    EXPECT_EQ(two.m_refiningLevel, 4);
    EXPECT_EQ(two.m_cards[0], 4001);
    EXPECT_EQ(two.m_extraValue2, size == 26 ? 55 : 0);
    EXPECT_FALSE(g_session.HasInventoryItem(3));
    EXPECT_EQ(g_session.GetEquipItem(Session::GetSlotsOfLocation(16)[0]).GetItemId(), 2301);
    EXPECT_TRUE(g_session.HasInventoryItem(4));
    EXPECT_EQ(g_session.GetInventoryCount(), 2);  // the partial record added nothing
  }
  // A list of no records empties the equipment part and adds nothing.
  Feed(EquipList(0x0295, 24, {}));
  EXPECT_EQ(g_session.GetInventoryCount(), 0);
  // The pet that is out: its egg's damaged byte.
  Feed(PacketBuilder::Variable(0x0295).U16(4, 6).U16(6, 9001).U8(14, 1).U32(24, 0).Build());
  EXPECT_EQ(g_session.m_petEggIndex, 6);
}

TEST_F(EquipmentListPackets, StorageAndCartLists) {
  RecordingWindows windows({WID_ITEMSTOREWND});
  Feed(EquipList(0x0296, 24, {{2, 1201, 0, 1, 0}, {3, 1202, 0, 2, 0}}));
  Feed(EquipList(0x02d1, 26, {{4, 1203, 0, 3, 9}}, 25));
  EXPECT_EQ(g_session.GetStorageCount(), 3);
  EXPECT_EQ(g_session.GetStorageItem(4).m_extraValue2, 9);
  EXPECT_GE(windows.MadeCount(WID_ITEMSTOREWND), 1);
  Feed(EquipList(0x0297, 24, {{5, 1201, 0, 1, 0}}, 3));
  Feed(EquipList(0x02d2, 26, {{6, 1201, 0, 1, 8}}));
  EXPECT_EQ(g_session.GetCartCount(), 2);
  EXPECT_EQ(g_session.GetCartItem(6).m_extraValue2, 8);
}

Bytes Pickup(uint16_t id, uint16_t index, uint16_t count, uint16_t itemId, uint8_t type,
             uint8_t result) {
  PacketBuilder b(id, id == 0x029a ? 27 : 29);
  b.U16(2, index).U16(4, count).U16(6, itemId).U8(8, 1).U8(10, 3).U16(19, 2).U8(21, type);
  b.U8(22, result).U32(23, 4242);
  if (id == 0x02d4) b.U16(27, 17);
  return b.Build();
}

TEST_F(EquipmentListPackets, PickupLayouts) {
  for (uint16_t id : {uint16_t(0x029a), uint16_t(0x02d4)}) {
    SCOPED_TRACE(id);
    Clear();
    state_.chat.clear();
    state_.AddPickupRequest(5);
    Feed(Pickup(id, 3, 20, 1750, 10, 0));  // arrows: worn at once
    EXPECT_FALSE(state_.IsPickupRequested(5));
    const ItemInfo arrows = g_session.GetInventoryItem(3);
    EXPECT_EQ(arrows.m_wearLocation, 0x8000u);
    EXPECT_EQ(arrows.m_expireTime, 4242u);
    EXPECT_EQ(arrows.m_extraValue2, id == 0x02d4 ? 17 : 0);
    // A stack of an item already held reports the difference; one below the held count none.
    Feed(Pickup(id, 3, 35, 1750, 10, 3));
    Feed(Pickup(id, 3, 30, 1750, 10, 3));
    const auto lines = state_.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].text.find(" 15"), std::string::npos);
    EXPECT_NE(lines[2].text.find(" 0"), std::string::npos);
    // The stack keeps the location only for the wearable types.
    Feed(Pickup(id, 8, 2, 501, 0, 3));
    EXPECT_EQ(g_session.GetInventoryItem(8).m_location, 0u);
    Feed(Pickup(id, 9, 1, 1201, 4, 3));
    EXPECT_EQ(g_session.GetInventoryItem(9).m_location, 2u);
    // A refusal clears the pending list too.
    state_.AddPickupRequest(6);
    Feed(Pickup(id, 4, 1, 501, 0, 5));
    EXPECT_FALSE(state_.IsPickupRequested(6));
    EXPECT_EQ(state_.Lines().back().text, GetMsgStr(279));
  }
}

TEST_F(EquipmentListPackets, ViewedEquipmentAndItsWindow) {
  RecordingWindows windows({WID_VIEWEQUIPWND});
  const auto view = [](std::initializer_list<Equip> records, size_t tail) {
    Bytes b = EquipList(0x02d7, 26, records, tail, 43);
    const std::string name = "Alice";
    std::copy(name.begin(), name.end(), b.begin() + 4);
    for (int i = 0; i < 7; ++i) b[28 + 2 * size_t(i)] = uint8_t(i + 1);
    b[42] = 8;
    return b;
  };
  Feed(view({{2, 1201, 2, 0, 0}, {3, 1202, 0, 0, 0}}, 10));
  EXPECT_EQ(g_session.m_viewedCharName, "Alice");
  EXPECT_EQ(g_session.m_viewedLooks, (std::array<int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(g_session.GetViewEquipItem(Session::GetSlotsOfLocation(2)[0]).GetItemId(), 1201);
  EXPECT_NE(GetWindowMgr().WindowOf(WID_VIEWEQUIPWND), nullptr);
  // A second answer while it is open closes it; a third opens it again.
  Feed(view({}, 0));
  EXPECT_EQ(GetWindowMgr().WindowOf(WID_VIEWEQUIPWND), nullptr);
  EXPECT_EQ(g_session.GetViewEquipItem(Session::GetSlotsOfLocation(2)[0]).GetItemId(), 0);
  Feed(view({}, 0));
  EXPECT_NE(GetWindowMgr().WindowOf(WID_VIEWEQUIPWND), nullptr);
  // Shorter than its header: nothing at all.
  Feed(PacketBuilder::Variable(0x02d7).U8(4, 'B').Build());
  EXPECT_EQ(g_session.m_viewedCharName, "Alice");
}

}  // namespace
}  // namespace qftest
