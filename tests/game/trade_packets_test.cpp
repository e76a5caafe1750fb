// The trade packets through the pump: the request refused at once by the no-trade switch, the
// answers of both layouts, the partner's items and money (a full side, a negative amount), the
// own offers accepted (an unknown index, money lowering the shown money), confirmations, the
// cancel and the results.
#include <gtest/gtest.h>

#include "game/deal_packet_fixture.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "support/request_recorder.h"

namespace qftest {
namespace {

// Drives a trade from request to result by feeding server packets and checking the session's
// offers and money, the trade window's messages, the chat lines and the requests sent back. Most
// tests begin with Accept, which opens the window and sets the exchanging flag that later packets
// act on. Item id 0 in a partner's packet, and index 0 in an answer to an own offer, stand for
// money. The session is global, so the no-trade switch is reset in TearDown to keep it from
// refusing trades in later tests.
class TradePackets : public DealPacketTest {
 protected:
  void TearDown() override {
    g_session.m_commandOptions[135] = 0;
    DealPacketTest::TearDown();
  }
  static std::vector<uint8_t> PartnerItem(int32_t amount, uint16_t itemId, uint8_t refine = 0,
                                          uint16_t card = 0) {
    return PacketBuilder(0x00e9, 19)
        .I32(2, amount)
        .U16(6, itemId)
        .U8(8, 1)
        .U8(9, 0)
        .U8(10, refine)
        .U16(11, card)
        .Build();
  }
  // Result 3 is the accepting answer in both layouts. The longer one adds the partner's character
  // id at byte 3 and level at byte 7.
  void Accept(uint16_t id = 0x00e7) {
    if (id == 0x00e7)
      Feed(PacketBuilder(0x00e7, 3).U8(2, 3).Build());
    else
      Feed(PacketBuilder(0x01f5, 9).U8(2, 3).U32(3, 150001).U16(7, 42).Build());
  }
};

TEST_F(TradePackets, ARequestWhileTradesAreRefusedIsAnsweredAtOnce) {
  // The recorder must exist before the packet is fed, because the refusal is sent while the packet
  // is handled.
  RequestRecorder requests;
  g_session.m_commandOptions[135] = 1;
  Feed(PacketBuilder(0x00e5, 26).Text(2, "Asker", 24).Build());
  EXPECT_FALSE(Open(WID_EXCHANGEACCEPTWND));
  EXPECT_EQ(deal_.Sent(MM_ANSWER_EXCHANGE), 1);
  ASSERT_EQ(requests.sent.size(), 1u);
  // The answer is the id 0x00e6 in little-endian order, followed by the result byte 4.
  EXPECT_EQ(MatchBytes(requests.sent[0], "e6 00 04"), "");
}

TEST_F(TradePackets, AcceptedAnswersOpenTheTradeWindowWithThePartner) {
  const struct {
    uint16_t id;
    intptr_t charId, level;
  } cases[] = {{0x00e7, 0, 0}, {0x01f5, 150001, 42}};
  for (const auto& c : cases) {
    // Clearing per case also limits the later MadeCount check to the window made by the last case,
    // hence 1 there although two answers were accepted.
    windows_.Clear();
    deal_.m_exchangePartnerName = "Partner";
    // Leftovers of an earlier trade: three partner items and 70 offered money. Accepting a new
    // trade must wipe both.
    g_session.AddTradeReceiveItem(Item(-1, 501, 3));
    g_session.SetTradeSendZeny(70);
    windowMgr.MakeWindow(WID_ITEMSHOPWND);  // an NPC window closes
    Accept(c.id);
    EXPECT_EQ(deal_.m_isExchanging, 1);
    EXPECT_FALSE(Open(WID_ITEMSHOPWND));
    EXPECT_EQ(g_session.GetTradeReceiveItem(0).m_num, 0);
    EXPECT_EQ(g_session.m_tradeSendZeny, 0);
    ASSERT_TRUE(Open(WID_EXCHANGEWND));
    const auto& msgs = windows_.Of(WID_EXCHANGEWND);
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back().message, 50);
    EXPECT_EQ(msgs.back().data, "Partner");
    // The short layout carries neither character id nor level, so the window is given zeros for
    // them.
    EXPECT_EQ(msgs.back().a[1], c.charId);
    EXPECT_EQ(msgs.back().a[2], c.level);
  }
  // A second acceptance makes the window anew.
  EXPECT_EQ(windows_.MadeCount(WID_EXCHANGEWND), 1);
  Accept();
  EXPECT_EQ(windows_.MadeCount(WID_EXCHANGEWND), 2);
}

TEST_F(TradePackets, RefusedAnswersAreChatLinesAndOpenNothing) {
  // A `msg` of 0 marks a result code that has no text and must produce no chat line.
  const struct {
    uint8_t result;
    int msg;
  } cases[] = {{0, 70}, {1, 71}, {2, 72}, {4, 69}, {9, 0}};
  for (const auto& c : cases) {
    deal_.chat.clear();
    Feed(PacketBuilder(0x00e7, 3).U8(2, c.result).Build());
    // Lines() gives the text followed by a slash and the colour in hex.
    EXPECT_EQ(deal_.Lines(),
              c.msg ? std::vector<std::string>{Msg(c.msg) + "/ff"} : std::vector<std::string>{})
        << int(c.result);
    EXPECT_FALSE(Open(WID_EXCHANGEWND));
    EXPECT_EQ(deal_.m_isExchanging, 0);
  }
}

TEST_F(TradePackets, PartnerItemsMoneyAFullSideAndANegativeAmount) {
  Accept();
  Feed(PartnerItem(500, 0));
  EXPECT_EQ(g_session.m_tradeReceiveZeny, 500);
  Feed(PartnerItem(2, 1101, 7, 4001));
  const ItemInfo first = g_session.GetTradeReceiveItem(0);
  EXPECT_EQ(first.m_itemName, "1101");
  EXPECT_EQ(first.m_num, 2);
  // The packet names no inventory index for the partner's item, so it is stored with -1.
  EXPECT_EQ(first.m_itemIndex, -1);
  EXPECT_EQ(first.m_refiningLevel, 7);
  EXPECT_EQ(first.m_cards[0], 4001);
  EXPECT_NE(first.m_itemType, 0) << "typed from its id";
  // Nine more items, ids 502 to 510, fill the side's ten slots together with the first one.
  for (int i = 1; i < 10; ++i) Feed(PartnerItem(1, uint16_t(501 + i)));
  Feed(PartnerItem(1, 999));  // the eleventh: the side is full
  for (int i = 0; i < 10; ++i) EXPECT_NE(g_session.GetTradeReceiveItem(i).m_itemName, "999");
  // Created this late so that it records just the cancel request caused by the negative amount.
  RequestRecorder requests;
  Feed(PartnerItem(-1, 501));
  EXPECT_EQ(deal_.Sent(MM_CANCEL_EXCHANGE), 1);
  ASSERT_EQ(requests.sent.size(), 1u);
  EXPECT_EQ(MatchBytes(requests.sent[0], "ed 00"), "");
}

TEST_F(TradePackets, OwnOffersAcceptedOrRefused) {
  Give(4, 501, 10);
  Accept();
  // The cases build on one another: slot 0 goes from 3 to 3 + 2 = 5, and the money from 1000 to
  // 700 to 500 while the offered sum grows to 300 and 500. A refusal or an unknown index changes
  // neither.
  const struct {
    const char* label;
    uint16_t index;
    uint8_t result;
    int32_t addCount;
    int32_t slot0Count;  // the first own slot afterwards
    int32_t zeny, offered;
    std::vector<std::string> lines;
  } cases[] = {
      {"refused: overweight", 4, 1, 3, 0, 1000, 0, {Msg(73) + "/ff"}},
      {"unknown index", 9, 0, 3, 0, 1000, 0, {}},
      {"item", 4, 0, 3, 3, 1000, 0, {}},
      {"more of it", 4, 0, 2, 5, 1000, 0, {}},
      {"money", 0, 0, 300, 5, 700, 300, {}},
      {"more money", 0, 0, 200, 5, 500, 500, {}},
      {"other result", 4, 7, 9, 5, 500, 500, {}},
  };
  g_session.m_zeny = 1000;
  for (const auto& c : cases) {
    deal_.chat.clear();
    // Set again for each case, since any answer, even a refusal, must release the pending offer.
    deal_.m_exchangeItemPending = 1;
    // The answer holds just an index and a result, so the amount is taken from this remembered
    // count.
    deal_.m_exchangeAddCount = c.addCount;
    Feed(PacketBuilder(0x00ea, 5).U16(2, c.index).U8(4, c.result).Build());
    EXPECT_EQ(deal_.m_exchangeItemPending, 0) << c.label;
    EXPECT_EQ(g_session.GetTradeSendItem(0).m_num, c.slot0Count) << c.label;
    EXPECT_EQ(g_session.m_zeny, c.zeny) << c.label;
    EXPECT_EQ(g_session.m_tradeSendZeny, c.offered) << c.label;
    EXPECT_EQ(deal_.Lines(), c.lines) << c.label;
  }
  EXPECT_EQ(g_session.GetTradeSendItem(0).m_itemName, "501");
  // The second offer of the same item merged into slot 0 instead of taking a new slot.
  EXPECT_EQ(g_session.GetTradeSendItem(1).m_num, 0);
}

TEST_F(TradePackets, ConfirmationsCancelAndResults) {
  Feed(PacketBuilder(0x00ec, 3).U8(2, 0).Build());  // no window: nothing
  Accept();
  // Drops the messages sent while the window opened, leaving the confirmations alone to compare.
  // Side 0 gives message 51, side 1 gives 52, and side 2 is ignored.
  windows_.Clear();
  for (uint8_t side : {0, 1, 2}) Feed(PacketBuilder(0x00ec, 3).U8(2, side).Build());
  EXPECT_EQ(windows_.MessageIds(WID_EXCHANGEWND), (std::vector<int>{51, 52}));

  deal_.m_exchangeItemPending = 1;
  g_session.AddTradeSendItem(Item(4, 501, 2));
  Feed(PacketBuilder(0x00ee, 2).Build());
  EXPECT_EQ(deal_.m_exchangeItemPending, 0);
  EXPECT_EQ(deal_.m_isExchanging, 0);
  EXPECT_FALSE(Open(WID_EXCHANGEWND));
  EXPECT_EQ(g_session.GetTradeSendItem(0).m_num, 0);
  EXPECT_EQ(deal_.Sent(MM_CANCEL_DRAG), 1);
  EXPECT_EQ(deal_.Lines(), (std::vector<std::string>{Msg(74) + "/ff"}));

  // Result 1 clears the exchanging flag, but result 0 and the unlisted 4 leave it set, although
  // the window closes for all three.
  const struct {
    uint8_t result;
    std::vector<std::string> lines;
    int32_t exchanging;
  } results[] = {{0, {Msg(75) + "/ffff00"}, 1}, {1, {Msg(76) + "/ff"}, 0}, {4, {}, 1}};
  for (const auto& r : results) {
    Accept();
    deal_.chat.clear();
    Feed(PacketBuilder(0x00f0, 3).U8(2, r.result).Build());
    EXPECT_FALSE(Open(WID_EXCHANGEWND));
    EXPECT_TRUE(deal_.ShowedChat());
    EXPECT_EQ(deal_.Lines(), r.lines) << int(r.result);
    EXPECT_EQ(deal_.m_isExchanging, r.exchanging) << int(r.result);
  }
  // The flag is still 1 from the last result above, so the next packet is what has to clear both
  // it and the own offer.
  g_session.AddTradeSendItem(Item(4, 501, 2));
  Feed(PacketBuilder(0x00f1, 2).Build());
  EXPECT_EQ(deal_.m_isExchanging, 0);
  EXPECT_EQ(g_session.GetTradeSendItem(0).m_num, 0);
}

}  // namespace
}  // namespace qftest
