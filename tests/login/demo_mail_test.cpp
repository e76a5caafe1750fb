// The demo map's post, read back with the client's own decoders: the mailbox opened by a chat
// line and its two mails at the start, a mail read, its money and item taken (once), a mail sent
// with an item and money (to oneself it arrives; to no one the attachment comes back), deleting;
// the auction house's searches by kind, name and number, an item registered for its fee, bids,
// buying outright and the own lots and bids; the lure's use starting the capture and its result.
// Every answer has the length the client's packet table gives its id.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "core/byte_order.h"
#include "net/packet_length_table.h"
#include "session/mail_auction_records.h"
#include "session/session.h"
#include "support/demo_answers.h"
#include "testserver/demo_map.h"

namespace {

using testserver::Bytes;
using testserver::DemoMap;
using testserver::DemoPost;

class PostPeer : public testserver::Peer {
 public:
  void Send(const Bytes& bytes) override { sent.push_back(bytes); }
  void Close() override {}
  std::vector<Bytes> sent;
};

class DemoPostTest : public ::testing::Test {
 protected:
  void SetUp() override { map.Enter(2000001, "Hero1", 50, 50); }

  // The request (id written at its start) answered; the answers' ids, each checked against the
  // client's length for it.
  std::vector<uint16_t> Ask(uint16_t id, Bytes bytes) {
    if (bytes.size() < 2) bytes.resize(2);
    WriteU16(bytes.data(), id);
    if (GetPacketLengthTable().IsVariable(id)) WriteU16(&bytes[2], uint16_t(bytes.size()));
    peer.sent.clear();
    map.OnRequest({testserver::kMap, id, bytes}, peer);
    return qftest::AnswerIdsAtClientLengths(peer.sent);
  }
  static Bytes Fields(size_t size, std::initializer_list<std::pair<size_t, uint32_t>> u16s,
                      std::initializer_list<std::pair<size_t, uint32_t>> u32s = {}) {
    Bytes b(size);
    for (const auto& [at, v] : u16s) WriteU16(&b[at], uint16_t(v));
    for (const auto& [at, v] : u32s) WriteU32(&b[at], v);
    return b;
  }
  const Bytes& Sent(uint16_t id) {
    for (const Bytes& b : peer.sent)
      if (ReadU16(b.data()) == id) return b;
    static const Bytes none(128);
    ADD_FAILURE() << "no packet " << std::hex << id;
    return none;
  }
  std::vector<MailListEntry> MailList() {
    Ask(0x023f, Bytes(2));
    const Bytes& b = Sent(0x0240);
    std::vector<MailListEntry> mails(ReadU32(&b[4]));
    for (size_t i = 0; i < mails.size(); ++i)
      EXPECT_TRUE(DecodeMailHeader(&b[8 + 73 * i], b.size() - 8 - 73 * i, &mails[i]));
    return mails;
  }
  // The mail as the client reads it, with its text.
  CurrentMail Read(uint32_t id, std::string* text = nullptr) {
    Ask(0x0241, Fields(6, {}, {{2, id}}));
    const Bytes& b = Sent(0x0242);
    CurrentMail mail;
    EXPECT_TRUE(DecodeCurrentMail(&b[4], 95, &mail));
    if (text) *text = DecodeMailBody(&b[99], b.size() - 99, int64_t(b.size()) - 99);
    return mail;
  }
  // The send request as the client builds it: receiver, title, then the packed body.
  Bytes SendRequest(const std::string& to, const std::string& title, const std::string& text) {
    Bytes b(68);
    std::memcpy(&b[4], to.data(), to.size());
    std::memcpy(&b[28], title.data(), title.size());
    const std::string body = PackMailBody(text, 1252);
    b.insert(b.end(), body.begin(), body.end());
    b.push_back(0);
    return b;
  }
  std::vector<AuctionRecord> Lots(uint16_t answer = 0x0252, int32_t* pages = nullptr) {
    const Bytes& b = Sent(answer);
    if (pages) *pages = int32_t(ReadU32(&b[4]));
    return DecodeAuctionRecords(&b[12], b.size() - 12, int32_t(ReadU32(&b[8])));
  }
  std::vector<uint32_t> Search(uint16_t kind, uint32_t number, const char* text) {
    Bytes b(34);
    WriteU16(&b[2], kind);
    WriteU32(&b[4], number);
    std::memcpy(&b[8], text, std::strlen(text));
    WriteU16(&b[32], 1);
    Ask(0x0251, b);
    std::vector<uint32_t> ids;
    for (const AuctionRecord& r : Lots()) ids.push_back(r.auctionId);
    return ids;
  }
  uint8_t Result(uint16_t id) { return Sent(id)[2]; }
  int32_t Held(uint16_t itemId) const {
    int32_t n = 0;
    for (const auto& [index, held] : map.Inventory())
      if (held.itemId == itemId) n += held.count;
    return n;
  }
  uint16_t IndexOf(uint16_t itemId) const {
    for (const auto& [index, held] : map.Inventory())
      if (held.itemId == itemId) return index;
    return 0;
  }

  std::vector<std::string> log;
  DemoMap map{[this](const std::string& l) { log.push_back(l); }};
  PostPeer peer;
};

TEST_F(DemoPostTest, AChatLineOpensTheMailboxWithTheTwoMailsOfTheStart) {
  map.OnRequest({testserver::kMap, 0x00f3, [] {
                   Bytes b(4);
                   WriteU16(b.data(), 0x00f3);
                   const std::string said = "Hero1 : open my Mail please";
                   b.insert(b.end(), said.begin(), said.end());
                   b.push_back(0);
                   WriteU16(&b[2], uint16_t(b.size()));
                   return b;
                 }()},
                peer);
  ASSERT_EQ(Sent(0x0260).size(), 6u);
  EXPECT_EQ(ReadU32(&Sent(0x0260)[2]), 0u) << "action 0 opens";
  const std::vector<MailListEntry> mails = MailList();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(std::tie(mails[0].mailId, mails[0].title, mails[0].sender, mails[0].isRead),
            std::make_tuple(1u, std::string("Welcome to Quillfen"), std::string("Guide Mora"),
                            uint8_t(0)));
  EXPECT_EQ(std::tie(mails[1].mailId, mails[1].sender), std::make_tuple(2u, std::string("Rowan")));
  EXPECT_NE(std::find(log.begin(), log.end(), "map: 0x023f mail list of 2"), log.end());
}

TEST_F(DemoPostTest, AMailIsReadItsAttachmentTakenOnceAndOnlyThenDeleted) {
  std::string text;
  const CurrentMail lure = Read(2, &text);
  EXPECT_EQ(std::tie(lure.title, lure.itemId, lure.itemCount, lure.identified, lure.zeny),
            std::make_tuple(std::string("A lure for the hornet"), DemoPost::kLureItem, 1,
                            uint8_t(1), 0));
  EXPECT_EQ(text, "Use the lure, then click the hornet: the reels decide.");
  EXPECT_EQ(MailList()[1].isRead, 1) << "read once opened";
  Ask(0x0241, Fields(6, {}, {{2, 99}}));
  EXPECT_TRUE(peer.sent.empty()) << "no such mail";

  // A mail that still carries something is kept.
  EXPECT_EQ(Ask(0x0243, Fields(6, {}, {{2, 1}})), std::vector<uint16_t>{0x0257});
  EXPECT_EQ(ReadU16(&Sent(0x0257)[6]), 1);

  EXPECT_EQ(Ask(0x0244, Fields(6, {}, {{2, 1}})), (std::vector<uint16_t>{0x00b1, 0x0245}));
  EXPECT_EQ(Result(0x0245), 0);
  EXPECT_EQ(map.Zeny(), DemoMap::kStartZeny + DemoPost::kWelcomeZeny);
  EXPECT_EQ(Ask(0x0244, Fields(6, {}, {{2, 1}})), std::vector<uint16_t>{0x0245});
  EXPECT_EQ(Result(0x0245), 1) << "taken once";
  EXPECT_EQ(Read(1).zeny, 0);

  EXPECT_EQ(Ask(0x0244, Fields(6, {}, {{2, 2}})), (std::vector<uint16_t>{0x00a0, 0x0245}));
  EXPECT_EQ(ReadU16(&Sent(0x00a0)[6]), DemoPost::kLureItem);
  EXPECT_EQ(Held(DemoPost::kLureItem), 1);

  Ask(0x0243, Fields(6, {}, {{2, 1}}));
  EXPECT_EQ(ReadU32(&Sent(0x0257)[2]), 1u);
  EXPECT_EQ(ReadU16(&Sent(0x0257)[6]), 0);
  ASSERT_EQ(MailList().size(), 1u);
  EXPECT_EQ(MailList()[0].mailId, 2u);
}

TEST_F(DemoPostTest, AMailSentToOneselfArrivesWithItsItemAndMoney) {
  map.GiveItem(peer, 909, 3);
  const uint16_t index = IndexOf(909);
  // More than held is refused; two of three are taken, then the money.
  Ask(0x0247, Fields(8, {{2, index}}, {{4, 4}}));
  EXPECT_EQ(Sent(0x0255)[4], 1);
  Ask(0x0247, Fields(8, {{2, index}}, {{4, 2}}));
  EXPECT_EQ(std::make_tuple(ReadU16(&Sent(0x0255)[2]), Sent(0x0255)[4]),
            std::make_tuple(index, uint8_t(0)));
  EXPECT_EQ(Held(909), 1);
  Ask(0x0247, Fields(8, {{2, 0}}, {{4, 99999}}));
  EXPECT_EQ(Sent(0x0255)[4], 1) << "more money than held";
  Ask(0x0247, Fields(8, {{2, 0}}, {{4, 1000}}));
  EXPECT_EQ(Sent(0x0255)[4], 0);
  EXPECT_EQ(map.Zeny(), DemoMap::kStartZeny - 1000);

  EXPECT_EQ(Ask(0x0248, SendRequest("Hero1", "Stings", "Two stings for later.")),
            (std::vector<uint16_t>{0x0249, 0x024a}));
  EXPECT_EQ(Result(0x0249), 0);
  const Bytes& notice = Sent(0x024a);
  EXPECT_EQ(ReadU32(&notice[2]), 3u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&notice[6]), "Stings");
  ASSERT_EQ(MailList().size(), 3u);
  std::string text;
  const CurrentMail mail = Read(3, &text);
  EXPECT_EQ(std::tie(mail.sender, mail.zeny, mail.itemId, mail.itemCount),
            std::make_tuple(std::string("Hero1"), 1000, uint16_t(909), 2));
  EXPECT_EQ(text, "Two stings for later.");
  // Nothing stays attached to the next mail.
  Ask(0x0248, SendRequest("Rowan", "Hello", "Hi."));
  EXPECT_EQ(Result(0x0249), 0);
  EXPECT_EQ(MailList().size(), 3u) << "another's mail is not in this box";
}

TEST_F(DemoPostTest, WhatAMailCannotTakeComesBack) {
  map.GiveItem(peer, 909, 3);
  const uint16_t index = IndexOf(909);
  // A reset gives the attached item back; a refused send gives back both.
  Ask(0x0247, Fields(8, {{2, index}}, {{4, 3}}));
  EXPECT_EQ(Held(909), 0);
  EXPECT_EQ(Ask(0x0246, Fields(4, {{2, 1}})), std::vector<uint16_t>{0x00a0});
  EXPECT_EQ(Held(909), 3);
  Ask(0x0247, Fields(8, {{2, IndexOf(909)}}, {{4, 1}}));
  Ask(0x0247, Fields(8, {{2, 0}}, {{4, 500}}));
  EXPECT_EQ(Ask(0x0248, SendRequest("Nobody", "Lost", "Where?")),
            (std::vector<uint16_t>{0x00a0, 0x00b1, 0x0249}));
  EXPECT_EQ(Result(0x0249), 1);
  EXPECT_EQ(Held(909), 3);
  EXPECT_EQ(map.Zeny(), DemoMap::kStartZeny);
  EXPECT_EQ(MailList().size(), 2u);
}

TEST_F(DemoPostTest, SearchesFindTheLotsByKindNameAndNumber) {
  const struct {
    uint16_t kind;
    uint32_t number;
    const char* text;
    std::vector<uint32_t> found;
  } cases[] = {
      {0, 0, "", {31}},     // armour
      {1, 0, "", {}},       // weapons
      {2, 0, "", {33}},     // cards
      {3, 0, "", {32}},     // the rest
      {4, 0, "STING", {32}},  // by name, in any case
      {4, 0, "hornet", {32, 33}},
      {5, 33, "", {33}},    // by number
      {5, 7, "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Search(c.kind, c.number, c.text), c.found) << c.kind << c.text;
  Search(3, 0, "");
  int32_t pages = 0;
  const std::vector<AuctionRecord> lots = Lots(0x0252, &pages);
  ASSERT_EQ(lots.size(), 1u);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(std::tie(lots[0].seller, lots[0].bidder, lots[0].itemId, lots[0].count, lots[0].price,
                     lots[0].buyNowPrice),
            std::make_tuple(std::string("Rowan"), std::string("Brook"), uint16_t(909),
                            int16_t(5), 150u, 600u));
  Search(1, 0, "");
  EXPECT_EQ(Lots(0x0252, &pages).size(), 0u);
  EXPECT_EQ(pages, 0);
}

TEST_F(DemoPostTest, AnItemIsRegisteredForItsFeeAndCancelledBack) {
  map.GiveItem(peer, 909, 2);
  EXPECT_EQ(Ask(0x024c, Fields(8, {{2, IndexOf(909)}}, {{4, 1}})), std::vector<uint16_t>{0x0256});
  EXPECT_EQ(Sent(0x0256)[4], 0);
  EXPECT_EQ(Held(909), 1);
  // One hour costs 12,000: more than the money at the start, less once the welcome mail's is
  // taken.
  Ask(0x024d, Fields(12, {{10, 1}}, {{2, 100}, {6, 500}}));
  EXPECT_EQ(Result(0x0250), 5);
  Ask(0x0244, Fields(6, {}, {{2, 1}}));
  EXPECT_EQ(Ask(0x024d, Fields(12, {{10, 1}}, {{2, 100}, {6, 500}})),
            (std::vector<uint16_t>{0x00b1, 0x0250}));
  EXPECT_EQ(Result(0x0250), 1);
  EXPECT_EQ(map.Zeny(), DemoMap::kStartZeny + DemoPost::kWelcomeZeny - 12000);
  Ask(0x025c, Fields(4, {{2, 0}}));
  std::vector<AuctionRecord> own = Lots();
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(std::tie(own[0].seller, own[0].itemId, own[0].price, own[0].buyNowPrice),
            std::make_tuple(std::string("Hero1"), uint16_t(909), 100u, 500u));
  // Another's lot is not the character's to cancel; its own comes back.
  Ask(0x024e, Fields(6, {}, {{2, 31}}));
  EXPECT_TRUE(peer.sent.empty());
  EXPECT_EQ(Ask(0x024e, Fields(6, {}, {{2, own[0].auctionId}})),
            (std::vector<uint16_t>{0x00a0, 0x0250}));
  EXPECT_EQ(Result(0x0250), 2);
  EXPECT_EQ(Held(909), 2);
  Ask(0x025c, Fields(4, {{2, 0}}));
  EXPECT_TRUE(Lots().empty());
}

TEST_F(DemoPostTest, BidsRaiseTheLotBuyItOutrightOrAreRefused) {
  const struct {
    uint32_t lot;
    uint32_t amount;
    uint8_t result;
    int32_t zenyAfter;
  } bids[] = {
      {32, 150, 0, 5000},   // not above the price
      {32, 200, 1, 4800},   // the highest bid now
      {33, 3000, 6, 1800},  // the buy-now price: bought
      {31, 2000, 8, 1800},  // more than the money
      {99, 10, 0, 1800},    // no such lot
  };
  for (const auto& b : bids) {
    Ask(0x024f, Fields(10, {}, {{2, b.lot}, {6, b.amount}}));
    EXPECT_EQ(Result(0x0250), b.result) << b.lot << " " << b.amount;
    EXPECT_EQ(map.Zeny(), b.zenyAfter) << b.lot << " " << b.amount;
  }
  EXPECT_EQ(Held(4001), 1) << "the bought card";
  Ask(0x025c, Fields(4, {{2, 1}}));
  const std::vector<AuctionRecord> bidOn = Lots();
  ASSERT_EQ(bidOn.size(), 1u);
  EXPECT_EQ(std::tie(bidOn[0].auctionId, bidOn[0].price, bidOn[0].bidder),
            std::make_tuple(32u, 200u, std::string("Hero1")));
  EXPECT_TRUE(Search(2, 0, "").empty()) << "the bought lot is gone";
}

TEST_F(DemoPostTest, TheLureStartsTheCaptureOfTheMonster) {
  Ask(0x0244, Fields(6, {}, {{2, 2}}));
  const uint16_t index = IndexOf(DemoPost::kLureItem);
  ASSERT_NE(index, 0);
  EXPECT_EQ(Ask(0x009f, Fields(14, {{4, index}})), (std::vector<uint16_t>{0x00a8, 0x019e}));
  const Bytes& ack = Sent(0x00a8);
  EXPECT_EQ(std::make_tuple(ReadU16(&ack[2]), ReadU16(&ack[4]), ack[6]),
            std::make_tuple(index, uint16_t(0), uint8_t(1)));
  EXPECT_EQ(Held(DemoPost::kLureItem), 0);
  const uint32_t monster = map.Actors()[4].id, character = map.Actors()[0].id;
  ASSERT_EQ(map.Actors()[4].objectType, 5);
  Ask(0x019f, Fields(6, {}, {{2, monster}}));
  EXPECT_EQ(Result(0x01a0), 1);
  Ask(0x019f, Fields(6, {}, {{2, character}}));
  EXPECT_EQ(Result(0x01a0), 0);
  // Another item's use is not the post's.
  map.GiveItem(peer, 501, 1);
  EXPECT_TRUE(Ask(0x009f, Fields(14, {{4, IndexOf(501)}})).empty());
}

// The box and the auction house are bounded: a full mailbox refuses a mail to oneself (its
// money back), and a sixth lot of one's own is refused with its item kept in place.
TEST_F(DemoPostTest, AFullMailboxAndTooManyLotsAreRefused) {
  while (MailList().size() < DemoPost::kMostMails) {
    Ask(0x0248, SendRequest("Hero1", "Note", "."));
    ASSERT_EQ(Result(0x0249), 0);
  }
  Ask(0x0247, Fields(8, {{2, 0}}, {{4, 100}}));
  EXPECT_EQ(Ask(0x0248, SendRequest("Hero1", "One more", ".")),
            (std::vector<uint16_t>{0x00b1, 0x0249}));
  EXPECT_EQ(Result(0x0249), 1);
  EXPECT_EQ(map.Zeny(), DemoMap::kStartZeny);
  EXPECT_EQ(MailList().size(), DemoPost::kMostMails);

  Ask(0x0244, Fields(6, {}, {{2, 1}}));  // the welcome money pays the fees
  map.AddZeny(peer, 50000);
  map.GiveItem(peer, 909, 6);
  for (size_t n = 0; n <= DemoPost::kMostOwnLots; ++n) {
    Ask(0x024c, Fields(8, {{2, IndexOf(909)}}, {{4, 1}}));
    Ask(0x024d, Fields(12, {{10, 1}}, {{2, 100}, {6, 500}}));
    EXPECT_EQ(Result(0x0250), n < DemoPost::kMostOwnLots ? 1 : 4) << n;
  }
  EXPECT_EQ(map.Post().placedItem, 909) << "the refused item stays placed";
  EXPECT_EQ(Ask(0x024b, Fields(4, {{2, 1}})), std::vector<uint16_t>{0x00a0});
  EXPECT_EQ(Held(909), 1);
}

}  // namespace
