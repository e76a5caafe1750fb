// The NPC shop packets through the pump: the deal choice, the goods and the sellable items with
// hostile lists (no records, a partial record, an index the inventory lacks), and the results.
#include <gtest/gtest.h>

#include "game/deal_packet_fixture.h"
#include "windows/items/ui_item_list_wnd.h"

namespace qftest {
namespace {

// Builds NPC shop packets byte by byte, feeds them through the pump and checks the session lists,
// the open windows and the messages those windows got. A buy list fills the store list and opens
// the shop and cart windows, and that state is the starting point for the deal choice and result
// tests. A sell list is matched against the inventory, so its test stocks the inventory before
// feeding. Session and windows are shared, so a case in a loop has to start by replacing what the
// previous one left.
class NpcShopPackets : public DealPacketTest {
 protected:
  // Lays out a buy list: 4 header bytes, then 11 per record, so two records end at byte 26. The
  // trailing bytes follow the last record, and up to 10 of them still make no whole one.
  static std::vector<uint8_t> BuyList(std::initializer_list<std::array<int32_t, 4>> records,
                                      size_t trailing = 0) {
    PacketBuilder b = PacketBuilder::Variable(0x00c6);
    size_t at = 4;
    for (const auto& r : records) {  // price, discount price, type, item id
      b.I32(at, r[0]).I32(at + 4, r[1]).U8(at + 8, uint8_t(r[2])).U16(at + 9, uint16_t(r[3]));
      at += 11;
    }
    if (trailing) b.Raw(at, std::string(trailing, '\x05').data(), trailing);
    return b.Build();
  }
};

TEST_F(NpcShopPackets, DealTypeAsksBuyOrSellAndClosesAnOpenShop) {
  Feed(BuyList({{10, 9, 0, 501}}));
  // Without this check the closing tested below would pass even if no shop had been open.
  ASSERT_TRUE(Open(WID_ITEMSHOPWND));
  Feed(PacketBuilder(0x00c4, 6).U32(2, 77001).Build());
  EXPECT_EQ(deal_.m_isBusy, 1);
  ASSERT_EQ(windows_.Of(WID_CHOOSESELLBUYWND).size(), 1u);
  EXPECT_EQ(windows_.Of(WID_CHOOSESELLBUYWND)[0].message, UM_SETNAID);
  EXPECT_EQ(windows_.Of(WID_CHOOSESELLBUYWND)[0].a[0], 77001);
  for (int id : {WID_ITEMSHOPWND, WID_ITEMPURCHASEWND, WID_ITEMSELLWND}) EXPECT_FALSE(Open(id));
}

TEST_F(NpcShopPackets, BuyListFillsTheStoreListWithWholeRecordsOnly) {
  const struct {
    const char* label;
    std::vector<uint8_t> packet;
    std::vector<std::string> names;
  } cases[] = {
      {"none", BuyList({}), {}},
      {"two", BuyList({{100, 90, 0, 501}, {2000, 1800, 4, 1201}}), {"501", "1201"}},
      {"partial last", BuyList({{100, 90, 0, 501}}, 10), {"501"}},
  };
  for (const auto& c : cases) {
    windows_.Clear();
    g_session.m_storeItemList.push_back(Item(3, 999, 1));  // a list from before goes
    Feed(c.packet);
    std::vector<std::string> names;
    // The item name holds the id as decimal text, so comparing names shows both which goods were
    // kept and their order.
    for (const ItemInfo& i : g_session.m_storeItemList) names.push_back(i.m_itemName);
    EXPECT_EQ(names, c.names) << c.label;
    if (names.size() == 2) {
      const ItemInfo armour = g_session.GetStoreItemAt(1);
      // Goods on offer have no inventory slot, hence the index -1.
      EXPECT_EQ(armour.m_itemIndex, -1);
      EXPECT_EQ(armour.m_price, 2000);
      EXPECT_EQ(armour.m_discountPrice, 1800);
      EXPECT_EQ(armour.m_itemType, 4);
      EXPECT_EQ(armour.m_isIdentified, 1);
    }
    // Both windows open, even for an empty list, in their buy form, and reload.
    for (int id : {WID_ITEMSHOPWND, WID_ITEMPURCHASEWND}) {
      EXPECT_TRUE(Open(id)) << c.label;
      EXPECT_EQ(windows_.MessageIds(id), (std::vector<int>{UM_SETSHOPMODE, UM_REFRESHITEM}))
          << c.label;
      EXPECT_EQ(windows_.Of(id)[0].a[0], 0) << c.label;
    }
  }
}

TEST_F(NpcShopPackets, SellListTakesOnlyHeldIndexesWithTheirInventoryFields) {
  Give(2, 501, 7, 0);
  ItemInfo sword = Item(5, 1101, 1, 4);
  sword.m_isIdentified = 0;
  sword.m_refiningLevel = 6;
  g_session.AddInventoryItem(sword);
  // Records here are 10 bytes (index, price, discount price) and start at 4, 14 and 24. The two
  // bytes at 34 name index 2, which is held, so a third item in the list would mean that the cut
  // record was taken.
  Feed(PacketBuilder::Variable(0x00c7)
           .U16(4, 2)
           .I32(6, 5)
           .I32(10, 3)
           .U16(14, 9)
           .I32(16, 50)
           .I32(20, 40)  // not held: skipped
           .U16(24, 5)
           .I32(26, 700)
           .I32(30, 600)
           .U16(34, 2)  // partial record
           .Build());
  ASSERT_EQ(g_session.GetStoreItemCount(), 2);
  const ItemInfo potion = g_session.GetStoreItemAt(0), blade = g_session.GetStoreItemAt(1);
  EXPECT_EQ(potion.m_itemIndex, 2);
  EXPECT_EQ(potion.m_price, 5);
  EXPECT_EQ(potion.m_discountPrice, 3);
  EXPECT_EQ(blade.m_itemName, "1101");
  EXPECT_EQ(blade.m_itemType, 4);
  EXPECT_EQ(blade.m_isIdentified, 0);
  EXPECT_EQ(blade.m_refiningLevel, 6) << "the rest comes from the inventory item";
  EXPECT_EQ(windows_.MessageIds(WID_ITEMSHOPWND),
            (std::vector<int>{UM_SETSHOPMODE, UM_REFRESHITEM}));
  EXPECT_EQ(windows_.Of(WID_ITEMSHOPWND)[0].a[0], 1) << "the sell form";
  EXPECT_EQ(windows_.MessageIds(WID_ITEMSELLWND), (std::vector<int>{UM_REFRESHITEM}));
  EXPECT_FALSE(Open(WID_ITEMPURCHASEWND));
}

TEST_F(NpcShopPackets, BuyAndSellResults) {
  // Results 5 and 7 have no message, yet the windows must still close, so these rows test the
  // closing apart from the chat line.
  const struct {
    uint16_t id;
    uint8_t result;
    std::vector<std::string> lines;
  } cases[] = {
      {0x00ca, 0, {Msg(54) + "/ffff00"}},
      {0x00ca, 1, {Msg(55) + "/ff"}},
      {0x00ca, 2, {Msg(56) + "/ff"}},
      {0x00ca, 3, {Msg(221) + "/ff"}},
      {0x00ca, 5, {}},
      {0x00cb, 0, {Msg(54) + "/ffff00"}},
      {0x00cb, 1, {Msg(57) + "/ff"}},
      {0x00cb, 7, {}},
  };
  for (const auto& c : cases) {
    deal_.chat.clear();
    // The buy list opens the shop and the cart, and the sell window is added next, so each result
    // finds both kinds open and must close the right one.
    Feed(BuyList({{1, 1, 0, 501}}));
    windowMgr.MakeWindow(WID_ITEMSELLWND);
    g_session.m_sellList.push_back(Item(1, 501, 1));
    Feed(PacketBuilder(c.id, 3).U8(2, c.result).Build());
    EXPECT_EQ(deal_.Lines(), c.lines) << c.id << " " << int(c.result);
    EXPECT_EQ(deal_.ShowedChat(), !c.lines.empty());
    EXPECT_FALSE(Open(WID_ITEMSHOPWND));
    // A purchase result closes the cart, a sale result the sell window, and empties the lists.
    EXPECT_EQ(Open(WID_ITEMPURCHASEWND), c.id == 0x00cb);
    EXPECT_EQ(Open(WID_ITEMSELLWND), c.id == 0x00ca);
    EXPECT_EQ(g_session.m_sellList.empty(), c.id == 0x00cb);
    windowMgr.DeleteWindow(WID_ITEMPURCHASEWND);
    windowMgr.DeleteWindow(WID_ITEMSELLWND);
  }
}

TEST_F(NpcShopPackets, AListLengthBelowItsHeaderChangesNothing) {
  g_session.m_storeItemList.push_back(Item(3, 999, 1));
  // The length field says 3, less than the 4 bytes that id and length take themselves. The item
  // already listed must survive.
  Feed(PacketBuilder(0x00c6, 4).U16(2, 3).Build());
  EXPECT_EQ(g_session.GetStoreItemCount(), 1);
  EXPECT_FALSE(Open(WID_ITEMSHOPWND));
}

}  // namespace
}  // namespace qftest
