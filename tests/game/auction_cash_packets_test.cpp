// The auction and cash-shop packets through the pump: result lines with the repeated search,
// the auction list bounded by its records, the item and close answers, the auction window, the
// cash shop's goods in both shop windows and the purchase results.
#include <gtest/gtest.h>

#include "game/notice_packet_fixture.h"
#include "game/requests/request_messages.h"

namespace qftest {
namespace {

// Fixture for tests that feed packets and then read the session, the sent messages and the
// recorded window messages. The session outlives a single test, so whatever these packets write
// into it is cleared again here; a new test that touches another session field has to add it to
// TearDown.
class AuctionCashPackets : public NoticePacketTest {
 protected:
  void SetUp() override {
    NoticePacketTest::SetUp();
    g_session.m_auctionList.clear();
    g_session.ClearShopLists();
  }
  // Runs in the reverse order of SetUp: the base fixture goes last, so its recorders and window
  // manager are still up while this cleanup uses them. The busy flag is reset because the cash
  // shop list leaves it at 1.
  void TearDown() override {
    g_session.m_auctionList.clear();
    g_session.ClearShopLists();
    g_session.m_inventory.clear();
    g_session.m_auctionValueA = g_session.m_auctionValueB = 0;
    g_session.m_cashPoint = g_session.m_freeCashPoint = 0;
    notice_.m_isBusy = 0;
    // The shop windows and the display window the purchase window brings.
    for (int id : {WID_ITEMSHOPWND, WID_ITEMPURCHASEWND, WID_ITEMPARAMCHANGEDISPLAYWND})
      GetWindowMgr().DeleteWindow(id);
    NoticePacketTest::TearDown();
  }
  // Builds a list packet whose claimed count is independent of the records really present, so the
  // two can disagree. Records are 83 bytes from offset 12: record 0 covers 12 to 94, record 1
  // starts at 95. The first byte numbers the record from 1 and the last is 0xEE, which reveals a
  // wrong stride or a cut record.
  static std::vector<uint8_t> List(int32_t count, int records, size_t trailing = 0) {
    PacketBuilder b = PacketBuilder::Variable(0x0252);
    b.I32(4, 3).I32(8, count);
    for (int i = 0; i < records; ++i)
      b.U8(12 + 83 * size_t(i), uint8_t(i + 1)).U8(12 + 83 * size_t(i) + 82, 0xEE);
    if (trailing) b.Append(std::string(trailing, '\x01'));
    return b.Build();
  }
};

TEST_F(AuctionCashPackets, ResultsRepeatTheLastSearchOnSix) {
  g_session.m_auctionValueA = 5;
  g_session.m_auctionValueB = 1234;
  // Eleven results yield ten lines, so one of them adds none. The state is set back to 1 on every
  // pass, otherwise the first result's reset would hide a later one that fails to clear it.
  for (uint8_t r = 0; r <= 10; ++r) {
    g_session.m_auctionState = 1;
    Feed(PacketBuilder(0x0250, 3).U8(2, r).Build());
    EXPECT_EQ(g_session.m_auctionState, 0);
  }
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{
                                 "m1034/ff", "m1035/ffffff", "m1036/ff", "m1037/ff", "m1103/ff",
                                 "m1111/ff", "m1088/ffffff", "m1089/ff", "m1090/ff", "m1104/ff"}));
  ASSERT_EQ(notice_.Sent(MM_REQ_AUCTION_SEARCH), 1);
  // The repeated search goes out as the search request of kind 5 with its number, page 1.
  g_session.m_auctionValueA = 4;  // a text search repeats with its text
  // The sent count runs on from the loop, hence 2 and not 1.
  Feed(PacketBuilder(0x0250, 3).U8(2, 6).Build());
  EXPECT_EQ(notice_.Sent(MM_REQ_AUCTION_SEARCH), 2);
}

TEST_F(AuctionCashPackets, ListIsBoundedByItsRecords) {
  windowMgr.MakeWindow(WID_AUCTIONWND);
  Feed(List(2, 2));
  ASSERT_EQ(g_session.m_auctionList.size(), 2u);
  EXPECT_EQ(g_session.m_auctionList[1][0], 2);
  EXPECT_EQ(g_session.m_auctionList[1][82], 0xEE) << "kept as received";
  ASSERT_EQ(windows_.MessageIds(WID_AUCTIONWND), (std::vector<int>{60}));
  // The second argument echoes the 3 that List writes at offset 4.
  EXPECT_EQ(windows_.Of(WID_AUCTIONWND)[0].a[0], 1);
  EXPECT_EQ(windows_.Of(WID_AUCTIONWND)[0].a[1], 3);
  // 82 trailing bytes are one short of a second record, so the count of 50 shrinks to the 1 whole
  // record.
  Feed(List(50, 1, 82));
  EXPECT_EQ(g_session.m_auctionList.size(), 1u) << "a count above the records";
  // A negative count gives an empty list although a record follows; the entry from the previous
  // packet is dropped too.
  Feed(List(-3, 1));
  EXPECT_TRUE(g_session.m_auctionList.empty());
  windows_.Clear();
  Feed(List(4, 0));
  EXPECT_TRUE(windows_.MessageIds(WID_AUCTIONWND).empty()) << "a bare header refreshes nothing";
}

TEST_F(AuctionCashPackets, ItemCloseAndWindowAnswers) {
  windowMgr.MakeWindow(WID_AUCTIONWND);
  g_session.AddInventoryItem(IdentifiedItem(5, 1201, 2));
  // Result 0 takes one piece of the stack at index 5, from 2 to 1. Results 1 and 9 leave the
  // amount alone, and the three answers together cause a single refresh.
  Feed(PacketBuilder(0x0256, 5).I16(2, 5).U8(4, 0).Build());
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 1);
  Feed(PacketBuilder(0x0256, 5).I16(2, 5).U8(4, 1).Build());
  Feed(PacketBuilder(0x0256, 5).I16(2, 5).U8(4, 9).Build());
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 1);
  EXPECT_EQ(windows_.MessageIds(WID_AUCTIONWND), (std::vector<int>{60}));

  for (int16_t r : {0, 1, 2, 3}) Feed(PacketBuilder(0x025d, 6).I16(2, r).Build());
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{"m1096/ffffff", "m1097/ff", "m1098/ff"}));

  // Value 1 closes the window and 0 opens it. The search count covers the whole test, so the
  // answers before this one may not add to it.
  Feed(PacketBuilder(0x025f, 6).U32(2, 1).Build());
  EXPECT_EQ(windowMgr.WindowOf(WID_AUCTIONWND), nullptr);
  Feed(PacketBuilder(0x025f, 6).U32(2, 0).Build());
  EXPECT_NE(windowMgr.WindowOf(WID_AUCTIONWND), nullptr);
  EXPECT_EQ(notice_.Sent(MM_REQ_AUCTION_SEARCH), 1);
}

// The cash shop's goods fill the store list (whole records only) and open both shop windows,
// also without goods; a failed purchase keeps the old points.
TEST_F(AuctionCashPackets, CashShopListAndPurchases) {
  // Goods are 11 bytes from offset 12: price, discount price, type, item number. The second
  // therefore starts at 23 and ends at 33; the 10 bytes appended are one short of a third.
  PacketBuilder list = PacketBuilder::Variable(0x0287);
  list.U32(4, 900).U32(8, 40);
  list.I32(12, 100).I32(16, 90).U8(20, 4).U16(21, 1201);
  list.I32(23, 200).I32(27, 180).U8(31, 5).U16(32, 2301);
  list.Append(std::string(10, '\x02'));
  Feed(list.Build());
  ASSERT_EQ(g_session.GetStoreItemCount(), 2);
  const ItemInfo second = g_session.GetStoreItemAt(1);
  EXPECT_EQ(second.m_itemName, "2301");
  EXPECT_EQ(second.m_price, 200);
  EXPECT_EQ(second.m_discountPrice, 180);
  EXPECT_EQ(second.m_itemType, 5);
  EXPECT_EQ(g_session.m_cashPoint, 900);
  EXPECT_EQ(g_session.m_freeCashPoint, 40);
  EXPECT_EQ(notice_.m_isBusy, 1);
  ASSERT_EQ(windows_.MessageIds(WID_ITEMSHOPWND), (std::vector<int>{36, UM_REFRESHITEM}));
  EXPECT_EQ(windows_.Of(WID_ITEMSHOPWND)[0].a[1], 1);
  ASSERT_EQ(windows_.MessageIds(WID_ITEMPURCHASEWND), (std::vector<int>{36, UM_REFRESHITEM}));
  EXPECT_EQ(windows_.Of(WID_ITEMPURCHASEWND)[0].a[0], 1);

  windows_.Clear();
  // The empty list also sets the points to 1 and 2, the old values that the failed purchases below
  // must leave in place.
  Feed(PacketBuilder::Variable(0x0287).U32(4, 1).U32(8, 2).Build());
  EXPECT_EQ(g_session.GetStoreItemCount(), 0);
  EXPECT_EQ(windows_.MessageIds(WID_ITEMPURCHASEWND), (std::vector<int>{36, UM_REFRESHITEM}));

  const auto buy = [](uint16_t result) {
    return PacketBuilder(0x0289, 12).U32(2, 70).U32(6, 7).U16(10, result).Build();
  };
  // Seven failures give six lines, so one of them is silent.
  for (uint16_t r : {1, 2, 3, 4, 5, 6, 7}) Feed(buy(r));
  EXPECT_EQ(g_session.m_cashPoint, 1);
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{"m1227/ff", "m1228/ff", "m56/ff", "m1229/ff",
                                                       "m1230/ff", "m1254/ff"}));
  notice_.chat.clear();
  // Success takes over both balances from the packet, 70 and 7, which the failures carried as well
  // without effect.
  Feed(buy(0));
  EXPECT_EQ(g_session.m_cashPoint, 70);
  EXPECT_EQ(g_session.m_freeCashPoint, 7);
  EXPECT_TRUE(notice_.ShowedChat());
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{"m54/ffff00"}));
}

}  // namespace
}  // namespace qftest
