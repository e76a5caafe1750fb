// The cart and vending packets through the pump: the cart lists adding up, adds and removals
// with unsigned counts, the totals, the drop and the refusals; the vending set-up beside a chat
// room, the signs with unterminated titles, another player's shop and the own one (index and count
// swapped), the purchase results and the sales down to an empty shop.
#include <gtest/gtest.h>

#include "game/deal_packet_fixture.h"
#include "game/requests/request_messages.h"
#include "support/request_recorder.h"
#include "windows/items/ui_item_list_wnd.h"
#include "windows/social/social_util.h"

namespace qftest {
namespace {

// Every test here feeds raw packets through the base fixture and then reads g_session, the
// recorded windows and the recorded chat. The helpers add a cart probe, a builder for shop packets
// and a vendor actor that remembers its signs.
class CartVendingPackets : public DealPacketTest {
 protected:
  // The open-store test makes these chat windows and deletes them itself, but a failed ASSERT
  // leaves its body early. Deleting them here keeps a leftover chat room from making a later
  // test's store refuse to open.
  void TearDown() override {
    windowMgr.DeleteWindow(WID_CHATROOMWND);
    windowMgr.DeleteWindow(WID_CHATROOMMAKEWND);
    DealPacketTest::TearDown();
  }
  // Presence is judged by the item name, so -1 means "no such row" and stays distinct from a row
  // whose count is 0.
  static int32_t InCart(int32_t index) {
    const ItemInfo item = g_session.GetCartItem(index);
    return item.m_itemName.empty() ? -1 : item.m_num;
  }
  // A shop list: price, count, index, item id per record (own: index before count).
  static std::vector<uint8_t> Shop(uint16_t id, uint32_t owner,
                                   std::initializer_list<std::array<int32_t, 4>> records,
                                   size_t trailing = 0) {
    const bool own = id == 0x0136;
    PacketBuilder b = PacketBuilder::Variable(id);
    b.U32(4, owner);
    size_t at = 8;
    for (const auto& r : records) {
      b.U32(at, uint32_t(r[0]));
      // Only these two fields trade places. For the own shop, {700, 4, 2, 601} puts index 2 at +4
      // and count 4 at +6; for another player's shop the count would be at +4 and the index at +6.
      b.I16(at + (own ? 6 : 4), int16_t(r[1])).I16(at + (own ? 4 : 6), int16_t(r[2]));
      // The fields are packed, so the 16-bit item id sits at the odd offset +9. The 3 at +13 is
      // what the shop test expects back as the refining level, and the 4001 at +14 as the first
      // card.
      b.U8(at + 8, 4).U16(at + 9, uint16_t(r[3])).U8(at + 11, 1).U8(at + 12, 0).U8(at + 13, 3);
      b.U16(at + 14, 4001).U16(at + 16, 0).U16(at + 18, 0).U16(at + 20, 0);
      at += 22;
    }
    // The filler is not zero, so a handler that took it for a record would show odd values instead
    // of an empty row. The temporary string lives until the end of the statement, long enough for
    // Raw to read it.
    if (trailing) b.Raw(at, std::string(trailing, '\x02').data(), trailing);
    return b.Build();
  }
  // A vendor that keeps a copy of each sign title it is given.
  class SignActor : public RecordingActor {
   public:
    // The title arrives as a bare pointer, so it is copied into a string during the call; a null
    // one is skipped because a string cannot be built from it. Forwarding to the base keeps Of()
    // working for the sign-off check.
    int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override {
      if (message == OM_STORE_SIGN_ON && a) titles.push_back(reinterpret_cast<const char*>(a));
      return RecordingActor::SendMsg(sender, message, a, b, c);
    }
    std::vector<std::string> titles;
  };
  // The same raw pointer goes into both world lists. The object is always a SignActor, which is
  // what makes the static_cast in the sign test valid.
  GameActor* AddVendor(uint32_t id) {
    auto* vendor = new SignActor();
    vendor->m_gid = int32_t(id);
    world_.m_actorList.push_back(vendor);
    world_.m_objectList.push_back(vendor);
    return vendor;
  }
};

TEST_F(CartVendingPackets, CartListsAddUpAndAddsKeepUnsignedCountsPositive) {
  // Rows are 10 bytes, at offsets 4 and 14. Index 1 gets 4 pieces, index 2 has a count of 0 and
  // must not appear, and the last 3 bytes are too few for another row.
  Feed(PacketBuilder::Variable(0x0123)
           .U16(4, 1)
           .U16(6, 501)
           .U8(8, 0)
           .U8(9, 1)
           .I16(10, 4)
           .U16(12, 0)
           .U16(14, 2)
           .U16(16, 502)
           .U8(18, 0)
           .U8(19, 1)
           .I16(20, 0)
           .U16(22, 0)  // no pieces
           .Raw(24, "\x03\x00\x01", 3)
           .Build());
  // Here a row is 18 bytes and names index 1 again. Its 6 pieces join the 4 already held, which
  // gives the 10 expected below, still in a single cart row.
  Feed(PacketBuilder::Variable(0x01ef)
           .U16(4, 1)
           .U16(6, 501)
           .U8(8, 0)
           .U8(9, 1)
           .I16(10, 6)
           .U16(12, 0)
           .U16(14, 4005)
           .U16(20, 0)
           .Build());
  EXPECT_EQ(InCart(1), 10);
  EXPECT_EQ(InCart(2), -1);
  EXPECT_EQ(g_session.GetCartCount(), 1);
  // The 2 at offset 10 must not be taken as a count: the item is expected with exactly 1 piece.
  // The 7 at offset 15 comes back as its refining level.
  Feed(PacketBuilder::Variable(0x0122)
           .U16(4, 9)
           .U16(6, 1101)
           .U8(8, 4)
           .U8(9, 1)
           .U16(10, 2)
           .U16(12, 0)
           .U8(14, 0)
           .U8(15, 7)
           .U16(22, 0)
           .Build());
  EXPECT_EQ(InCart(9), 1);
  EXPECT_EQ(g_session.GetCartItem(9).m_refiningLevel, 7);

  // Both add packets keep index, count and item id at 2, 4 and 8. 0x01c5 is one byte longer and
  // carries a type at 10, so that byte is written for it alone.
  const auto add = [](uint16_t id, uint16_t index, uint32_t count) {
    PacketBuilder b(id, id == 0x0124 ? 21 : 22);
    b.U16(2, index).U32(4, count).U16(8, 1101);
    if (id == 0x01c5) b.U8(10, 2);
    return b.Build();
  };
  const auto remove = [](uint16_t index, uint32_t count) {
    return PacketBuilder(0x0125, 8).U16(2, index).U32(4, count).Build();
  };
  // The rows run in order on cart index 5, and each result builds on the one before: 3, plus 0 is
  // 3, plus 0xFFFFFFFF stops at INT32_MAX, minus 0 stays, minus 0xFFFFFFFF removes the row, then
  // 2, then 1. Moving a row changes the later expectations.
  const struct {
    const char* label;
    std::vector<uint8_t> packet;
    int32_t after;
  } cases[] = {
      {"add", add(0x0124, 5, 3), 3},
      {"add none", add(0x01c5, 5, 0), 3},
      {"add the largest count", add(0x01c5, 5, 0xFFFFFFFF), INT32_MAX},
      {"remove none", remove(5, 0), INT32_MAX},
      {"remove the largest count", remove(5, 0xFFFFFFFF), -1},
      {"add again", add(0x0124, 5, 2), 2},
      {"remove one", remove(5, 1), 1},
  };
  for (const auto& c : cases) {
    Feed(c.packet);
    EXPECT_EQ(InCart(5), c.after) << c.label;
  }
  // The largest removal dropped the first item, so the one checked here was created by the "add
  // again" packet, which sets no type.
  EXPECT_NE(g_session.GetCartItem(5).m_itemType, 0) << "0x0124 types its item from the id";
}

TEST_F(CartVendingPackets, TotalsDropAndRefusals) {
  // Weights arrive in tenths and are divided as integers, dropping the remainder: 4567 becomes 456
  // and 80009 becomes 8000.
  Feed(PacketBuilder(0x0121, 14).I16(2, 12).I16(4, 100).I32(6, 4567).I32(10, 80009).Build());
  EXPECT_EQ(g_session.m_cartItemCount, 12);
  EXPECT_EQ(g_session.m_cartCapacity, 100);
  EXPECT_EQ(g_session.m_cartWeight, 456);
  EXPECT_EQ(g_session.m_cartMaxWeight, 8000);
  EXPECT_FALSE(Open(WID_MERCHANTITEMWND)) << "the totals open no window";
  windowMgr.MakeWindow(WID_MERCHANTITEMWND);
  // With the cart window now open, the same packet must also notify it; 55 has to be the last
  // message the window received.
  Feed(PacketBuilder(0x0121, 14).I16(2, 1).Build());
  EXPECT_EQ(windows_.MessageIds(WID_MERCHANTITEMWND).back(), 55);

  // The cart holds an item and its window is still open from above, so the drop packet has to both
  // empty the list and close the window.
  g_session.AddCartItem(Item(1, 501, 2));
  Feed(PacketBuilder(0x012b, 2).Build());
  EXPECT_EQ(g_session.GetCartCount(), 0);
  EXPECT_FALSE(Open(WID_MERCHANTITEMWND));

  // Three results go in but only two lines may come out, so one of them has to stay silent.
  for (uint8_t result : {0, 1, 2}) Feed(PacketBuilder(0x012c, 3).U8(2, result).Build());
  EXPECT_EQ(deal_.Lines(), (std::vector<std::string>{Msg(56) + "/ff", Msg(221) + "/ff"}));
  EXPECT_TRUE(deal_.ShowedChat());
}

TEST_F(CartVendingPackets, OpenStoreClampsTheSlotsAndRefusesBesideAChatRoom) {
  // Slots are held between 3 and 13. The -5 also checks that the field is read as signed: as an
  // unsigned 16-bit value it would be 65531 and end at 13, not 3.
  const struct {
    int16_t slots;
    int32_t stored;
  } cases[] = {{20, 13}, {1, 3}, {-5, 3}, {7, 7}};
  for (const auto& c : cases) {
    // An item is put on the sale list first, so the count of 0 afterwards shows that the packet
    // cleared it.
    g_session.AddShopSaleItem(Item(1, 501, 1));
    Feed(PacketBuilder(0x012d, 4).I16(2, c.slots).Build());
    EXPECT_EQ(g_session.m_vendingSlotCount, c.stored) << c.slots;
    EXPECT_EQ(g_session.GetShopSaleCount(), 0);
    EXPECT_TRUE(Open(WID_MERCHANTSHOPMAKEWND));
    windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND);
  }
  EXPECT_TRUE(deal_.boxes.empty());
  for (int room : {int(WID_CHATROOMWND), int(WID_CHATROOMMAKEWND)}) {
    // A new recorder for each round makes the count of one request below belong to this room
    // alone.
    RequestRecorder requests;
    deal_.boxes.clear();
    windowMgr.MakeWindow(room);
    Feed(PacketBuilder(0x012d, 4).I16(2, 5).Build());
    EXPECT_EQ(deal_.boxes, (std::vector<int32_t>{587})) << room;
    EXPECT_FALSE(Open(WID_MERCHANTSHOPMAKEWND));
    ASSERT_EQ(requests.sent.size(), 1u);
    // The refusal also has to tell the server: packet 0x012e, whose id is sent low byte first.
    EXPECT_EQ(MatchBytes(requests.sent[0], "2e 01"), "");
    // The room goes away before the next round, so that the second kind of window has to cause the
    // refusal by itself.
    windowMgr.DeleteWindow(room);
  }
}

TEST_F(CartVendingPackets, SignsWithTitlesCutAtEightyBytes) {
  auto* vendor = static_cast<SignActor*>(AddVendor(3001));
  // Eighty characters fill the field and leave no room for a zero byte. The packet ends there too
  // (6 + 80 = 86), so the reader must stop at 80 by itself.
  const std::string long80(80, 'T');
  Feed(PacketBuilder(0x0131, 86).U32(2, 3001).Text(6, long80, 80).Build());
  Feed(PacketBuilder(0x0131, 86).U32(2, 3001).Text(6, "Cheap", 80).Build());
  Feed(PacketBuilder(0x0131, 86).U32(2, 4444).Text(6, "Nobody", 80).Build());  // not in sight
  Feed(PacketBuilder(0x0131, 86).U32(2, kOwnId).Text(6, "Mine", 80).Build());
  // Four signs were fed, but only the two for id 3001 reach the vendor, in the order sent.
  EXPECT_EQ(vendor->titles, (std::vector<std::string>{long80, "Cheap"}));
  EXPECT_TRUE(player_->Of(OM_STORE_SIGN_ON).empty()) << "the local player is not looked up";
  Feed(PacketBuilder(0x0132, 6).U32(2, 3001).Build());
  EXPECT_EQ(vendor->Of(OM_STORE_SIGN_OFF).size(), 1u);
}

TEST_F(CartVendingPackets, AnotherPlayersShopAndTheOwnShop) {
  // An old row is planted first. A count of 2 after the packet shows that the list is replaced;
  // appending would give 3.
  g_session.AddVendorItem(Item(9, 999, 1));
  // The 21 trailing bytes are one short of a record, so they must not turn into a third item.
  Feed(Shop(0x0133, 3001, {{1500, 3, 0, 501}, {20, -1, 1, 502}}, 21));
  ASSERT_EQ(g_session.GetVendorCount(), 2);
  const ItemInfo first = g_session.GetVendorItemAt(0), second = g_session.GetVendorItemAt(1);
  EXPECT_EQ(first.m_price, 1500);
  EXPECT_EQ(first.m_discountPrice, 1500);
  EXPECT_EQ(first.m_num, 3);
  EXPECT_EQ(first.m_itemIndex, 0);
  EXPECT_EQ(first.m_refiningLevel, 3);
  EXPECT_EQ(first.m_cards[0], 4001);
  EXPECT_EQ(second.m_num, -1) << "the count keeps its sign";
  // Both windows must be told to refresh before they are given the owner's id, and the id must be
  // the one from the packet.
  for (int id : {WID_MERCHANTITEMSHOPWND, WID_MERCHANTITEMPURCHASEWND}) {
    EXPECT_EQ(windows_.MessageIds(id), (std::vector<int>{UM_REFRESHITEM, UM_SETNAID})) << id;
    EXPECT_EQ(windows_.Of(id)[1].a[0], 3001);
  }
  EXPECT_EQ(deal_.m_isBusy, 1);

  // The busy flag is put back to 0 so that the own shop has to set it itself.
  deal_.m_isBusy = 0;
  g_session.AddMyShopItem(Item(9, 999, 1));
  // Count and index differ in each record, so reading them in the other shop's order would fail:
  // the first item would show index 4 and count 2.
  Feed(Shop(0x0136, kOwnId, {{700, 4, 2, 601}, {800, 1, 3, 602}}));
  ASSERT_EQ(g_session.GetMyShopCount(), 2);
  EXPECT_EQ(g_session.GetMyShopItemAt(0).m_itemIndex, 2);
  EXPECT_EQ(g_session.GetMyShopItemAt(0).m_num, 4);
  EXPECT_EQ(g_session.GetMyShopItemAt(1).m_price, 800);
  EXPECT_EQ(windows_.MessageIds(WID_MERCHANTITEMMYSHOPWND),
            (std::vector<int>{UM_REFRESHITEM, UM_SETSHOPMODE}));
  EXPECT_EQ(deal_.m_isBusy, 1);
}

TEST_F(CartVendingPackets, PurchaseResultsNameTheItemOfThePurchaseSent) {
  ItemInfo bought = Item(6, 501, 2);
  // The result packet carries only an index, so the handler has to find the name in this pending
  // list. The list is filled once, and the later rows need index 6 to be still there after the
  // earlier results.
  g_session.m_pendingVendingPurchaseList.push_back(bought);
  char name[ItemInfo::kNameBufferSize] = {};
  const std::string full = bought.GetFullName(name);
  // Results 1 and 2 share message 229 and differ in the word put into it. Results 4 and 5 show the
  // 9 sent at offset 4. Results 0 and 3 bring up the chat window but add no line.
  const struct {
    uint16_t index;
    uint8_t result;
    std::vector<std::string> lines;
    bool chatShown;
  } cases[] = {
      {7, 1, {}, false},  // not in the purchase: not even the chat window
      {6, 0, {}, true},
      {6, 1, {FormatMsgStr(229, {full.c_str(), Msg(55).c_str()}) + "/6464ff"}, true},
      {6, 2, {FormatMsgStr(229, {full.c_str(), Msg(56).c_str()}) + "/6464ff"}, true},
      {6, 4, {FormatMsgStr(240, {full.c_str(), int32_t(9)}) + "/6464ff"}, true},
      {6, 5, {FormatMsgStr(281, {full.c_str(), int32_t(9)}) + "/6464ff"}, true},
      {6, 3, {}, true},
  };
  for (const auto& c : cases) {
    deal_.chat.clear();
    Feed(PacketBuilder(0x0135, 7).U16(2, c.index).I16(4, 9).U8(6, c.result).Build());
    EXPECT_EQ(deal_.Lines(), c.lines) << int(c.result);
    EXPECT_EQ(deal_.ShowedChat(), c.chatShown) << int(c.result);
  }
}

TEST_F(CartVendingPackets, SalesDownToAnEmptyShop) {
  g_session.AddMyShopItem(Item(2, 601, 3));
  windowMgr.MakeWindow(WID_MERCHANTITEMMYSHOPWND);
  windowMgr.MakeWindow(WID_MERCHANTITEMWND);
  // Making the windows may already have recorded messages; clearing them leaves only what the
  // sales cause.
  windows_.Clear();
  char name[ItemInfo::kNameBufferSize] = {};
  const std::string full = Item(2, 601, 3).GetFullName(name);
  // The name is taken from an equal item built here, and the 2 is the number sold, not the number
  // left.
  const std::string sold = FormatMsgStr(231, {full.c_str(), int32_t(2)}) + "/ffff64";
  Feed(PacketBuilder(0x0137, 6).U16(2, 2).I16(4, 2).Build());
  EXPECT_EQ(deal_.Lines(), (std::vector<std::string>{sold}));
  EXPECT_EQ(g_session.GetMyShopItemAt(0).m_num, 1);
  EXPECT_EQ(windows_.MessageIds(WID_MERCHANTITEMMYSHOPWND), (std::vector<int>{UM_REFRESHITEM}));
  EXPECT_EQ(windows_.MessageIds(WID_MERCHANTITEMWND), (std::vector<int>{UM_REFRESHITEM}));

  deal_.chat.clear();
  windows_.Clear();
  Feed(PacketBuilder(0x0137, 6).U16(2, 9).I16(4, 1).Build());  // not in the shop: nothing
  EXPECT_TRUE(deal_.chat.empty());
  // This sells the last piece, as 3 - 2 - 1 = 0. The row disappears, a second line with message
  // 311 follows the sale line, and the shop window gets a command after its refresh.
  Feed(PacketBuilder(0x0137, 6).U16(2, 2).I16(4, 1).Build());
  EXPECT_EQ(g_session.GetMyShopCount(), 0);
  EXPECT_EQ(deal_.Lines(),
            (std::vector<std::string>{FormatMsgStr(231, {full.c_str(), int32_t(1)}) + "/ffff64",
                                      Msg(311) + "/ff00"}));
  EXPECT_EQ(windows_.MessageIds(WID_MERCHANTITEMMYSHOPWND),
            (std::vector<int>{UM_REFRESHITEM, UM_COMMAND}));
  EXPECT_EQ(windows_.Of(WID_MERCHANTITEMMYSHOPWND).back().a[0], 135);
}

}  // namespace
}  // namespace qftest
