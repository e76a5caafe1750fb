// The demo map's cards and book: both are in the bag at entry; a card used is answered with the
// weapons that can take it (never a worn one, nor one whose slots are full), the one chosen keeps
// the card in its card words (the equipment list shows it once worn) and the card leaves the bag;
// refusals and the cancel. Every answer has the client's length for its id and every request is
// logged in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "datakit/card_book_kit.h"
#include "support/demo_answers.h"
#include "testserver/demo_map.h"

namespace {

using testserver::Bytes;
using testserver::DemoCards;
using testserver::DemoGear;
using testserver::DemoMap;
using Ids = std::vector<uint16_t>;

class CardPeer : public testserver::Peer {
 public:
  void Send(const Bytes& bytes) override { sent.push_back(bytes); }
  void Close() override {}
  std::vector<Bytes> sent;
};

class DemoCardsTest : public ::testing::Test {
 protected:
  void SetUp() override { map.Enter(2000001, "Hero1", 50, 50); }
  // The answers' ids to a request of `size` bytes with u16 fields (the answers stay in
  // `peer.sent`); the log's lines for it in `lines`.
  Ids Ask(uint16_t id, size_t size, std::initializer_list<std::pair<size_t, uint16_t>> u16s) {
    Bytes b(size);
    WriteU16(b.data(), id);
    for (const auto& [at, v] : u16s) WriteU16(&b[at], v);
    peer.sent.clear();
    log.clear();
    map.OnRequest({testserver::kMap, id, b}, peer);
    return qftest::AnswerIdsAtClientLengths(peer.sent);
  }
  Ids UseCard(uint16_t index = DemoCards::kCard) { return Ask(0x017a, 4, {{2, index}}); }
  Ids Compound(uint16_t card, uint16_t target) { return Ask(0x017c, 6, {{2, card}, {4, target}}); }
  // The inventory indexes of the compound list sent last.
  std::vector<uint16_t> Listed() const {
    std::vector<uint16_t> indexes;
    const Bytes& b = peer.sent.back();
    EXPECT_EQ(ReadU16(b.data()), 0x017b);
    for (size_t at = 4; at + 2 <= b.size(); at += 2) indexes.push_back(ReadU16(&b[at]));
    return indexes;
  }
  // The compound result sent last: target, card, result.
  std::tuple<uint16_t, uint16_t, uint8_t> Result() const {
    const Bytes& b = peer.sent.back();
    EXPECT_EQ(ReadU16(b.data()), 0x017d);
    return {ReadU16(&b[2]), ReadU16(&b[4]), b[6]};
  }
  int32_t Cards() const {
    auto it = map.Cards().things.find(DemoCards::kCard);
    return it == map.Cards().things.end() ? 0 : it->second.count;
  }
  const DemoGear::Piece& Sword() const { return map.Gear().pieces.at(DemoGear::kSword); }

  std::vector<std::string> log;
  DemoMap map{[this](const std::string& l) { log.push_back(l); }};
  CardPeer peer;
};

TEST_F(DemoCardsTest, TheCardsAndTheBookAreInTheBagAtEntry) {
  Bytes loaded(2);
  WriteU16(loaded.data(), 0x007d);
  map.OnRequest({testserver::kMap, 0x007d, loaded}, peer);
  const Bytes* list = nullptr;
  for (const Bytes& b : peer.sent)
    if (ReadU16(b.data()) == 0x00a3) list = &b;
  ASSERT_NE(list, nullptr);
  struct Want {
    uint16_t index, itemId;
    uint8_t type;
    uint16_t count;
  };
  for (const Want& want : {Want{DemoCards::kCard, datakit::kDemoCardId, 6, 2},
                           Want{DemoCards::kBook, datakit::kDemoBookId, 3, 1}}) {
    bool found = false;
    for (size_t at = 4; at + 10 <= list->size(); at += 10) {
      if (ReadU16(&(*list)[at]) != want.index) continue;
      found = true;
      EXPECT_EQ(ReadU16(&(*list)[at + 2]), want.itemId);
      EXPECT_EQ((*list)[at + 4], want.type);
      EXPECT_EQ((*list)[at + 5], 1) << "identified";
      EXPECT_EQ(ReadU16(&(*list)[at + 6]), want.count);
    }
    EXPECT_TRUE(found) << want.index;
  }
}

TEST_F(DemoCardsTest, ACardIsOfferedTheWeaponsWithASlotLeftAndTheChosenOneKeepsIt) {
  ASSERT_EQ(UseCard(), (Ids{0x017b}));
  EXPECT_EQ(Listed(), (std::vector<uint16_t>{DemoGear::kSword}))
      << "the helm and jacket are not weapons";
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "map: 0x017a compound list for index=80 (Hornet_Card): 1 item(s)");

  ASSERT_EQ(Compound(DemoCards::kCard, DemoGear::kSword), (Ids{0x017d}));
  EXPECT_EQ(Result(), std::make_tuple(DemoGear::kSword, DemoCards::kCard, uint8_t(0)));
  EXPECT_EQ(Sword().cards[0], datakit::kDemoCardId);
  EXPECT_EQ(Cards(), 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0],
            "map: 0x017c compound card index=80 into index=40: Short_Sword takes the "
            "Hornet_Card");

  // The second card fills the sword's second and last slot; the card is used up.
  ASSERT_EQ(UseCard(), (Ids{0x017b}));
  EXPECT_EQ(Listed(), (std::vector<uint16_t>{DemoGear::kSword}));
  Compound(DemoCards::kCard, DemoGear::kSword);
  EXPECT_EQ(std::get<2>(Result()), 0);
  EXPECT_EQ(Sword().cards[1], datakit::kDemoCardId);
  EXPECT_EQ(Sword().cards[2], 0) << "only two slots";
  EXPECT_EQ(Cards(), 0);
  EXPECT_EQ(map.Cards().things.count(DemoCards::kCard), 0u);

  // Worn, the sword's equipment record carries both cards.
  Ask(0x00a9, 6, {{2, DemoGear::kSword}, {4, 0x0002}});
  const Bytes* equip = nullptr;
  for (const Bytes& b : peer.sent)
    if (ReadU16(b.data()) == 0x00a4) equip = &b;
  ASSERT_NE(equip, nullptr);
  bool found = false;
  for (size_t at = 4; at + 20 <= equip->size(); at += 20) {
    if (ReadU16(&(*equip)[at]) != DemoGear::kSword) continue;
    found = true;
    EXPECT_EQ(ReadU16(&(*equip)[at + 12]), datakit::kDemoCardId);
    EXPECT_EQ(ReadU16(&(*equip)[at + 14]), datakit::kDemoCardId);
    EXPECT_EQ(ReadU16(&(*equip)[at + 16]), 0);
  }
  EXPECT_TRUE(found);
}

TEST_F(DemoCardsTest, RefusedCompoundsChangeNothing) {
  // A worn sword is not offered, nor taken.
  Ask(0x00a9, 6, {{2, DemoGear::kSword}, {4, 0x0002}});
  ASSERT_EQ(UseCard(), (Ids{0x017b}));
  EXPECT_TRUE(Listed().empty());
  struct Case {
    const char* what;
    uint16_t card, target;
  };
  for (const Case& c : {Case{"a worn weapon", DemoCards::kCard, DemoGear::kSword},
                        Case{"a helm", DemoCards::kCard, DemoGear::kHelm},
                        Case{"no item there", DemoCards::kCard, 99},
                        Case{"the book as the card", DemoCards::kBook, DemoGear::kHelm}}) {
    ASSERT_EQ(Compound(c.card, c.target), (Ids{0x017d})) << c.what;
    EXPECT_EQ(Result(), std::make_tuple(c.target, c.card, uint8_t(1))) << c.what;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(": refused"), std::string::npos) << c.what;
  }
  EXPECT_EQ(Cards(), DemoCards::kStartCards);
  for (const auto& [index, piece] : map.Gear().pieces)
    for (uint16_t card : piece.cards) EXPECT_EQ(card, 0) << index;

  // The window's cancel names no item: logged, not answered. A list for a thing that is not a
  // card is not answered either.
  EXPECT_TRUE(Compound(0xFFFF, 0xFFFF).empty());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(": cancelled"), std::string::npos);
  EXPECT_TRUE(UseCard(DemoCards::kBook).empty());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(": not a card"), std::string::npos);
}

TEST_F(DemoCardsTest, TheMagnifierAppraisesTheBucklerAChatLineHandsOver) {
  // Nothing to use before the chat line.
  EXPECT_EQ(map.Cards().things.count(DemoCards::kMagnifier), 0u);
  const std::string said = "Hero1 : appraise";
  Bytes chat(4 + said.size() + 1);
  WriteU16(&chat[2], uint16_t(chat.size()));
  std::copy(said.begin(), said.end(), chat.begin() + 4);
  WriteU16(chat.data(), 0x00f3);
  auto say = [&] {
    peer.sent.clear();
    map.OnRequest({testserver::kMap, 0x00f3, chat}, peer);
    std::vector<Bytes> added;
    for (const Bytes& b : peer.sent)
      if (ReadU16(b.data()) == 0x00a0) added.push_back(b);
    return added;
  };
  const std::vector<Bytes> added = say();
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(ReadU16(&added[0][2]), DemoCards::kMagnifier);
  EXPECT_EQ(ReadU16(&added[0][4]), DemoCards::kMagnifiers);
  EXPECT_EQ(ReadU16(&added[0][6]), datakit::kDemoMagnifierId);
  EXPECT_EQ(added[0][21], 2) << "usable";
  EXPECT_EQ(ReadU16(&added[1][2]), DemoCards::kBuckler);
  EXPECT_EQ(ReadU16(&added[1][6]), datakit::kDemoBucklerId);
  EXPECT_EQ(added[1][8], 0) << "not appraised";
  EXPECT_EQ(ReadU16(&added[1][19]), 0x0020) << "worn on the left arm";
  EXPECT_TRUE(say().empty()) << "handed over once";

  // Unappraised, the buckler is not worn.
  Ask(0x00a9, 6, {{2, DemoCards::kBuckler}, {4, 0x0020}});
  ASSERT_FALSE(peer.sent.empty());
  EXPECT_EQ(peer.sent[0][6], 0) << "refused";

  // The first magnifier used: its use names the user and the count left, then the list.
  ASSERT_EQ(Ask(0x009f, 8, {{4, DemoCards::kMagnifier}}), (Ids{0x01c8, 0x0177}));
  const Bytes& use = peer.sent[0];
  EXPECT_EQ(ReadU16(&use[2]), DemoCards::kMagnifier);
  EXPECT_EQ(ReadU16(&use[4]), datakit::kDemoMagnifierId);
  EXPECT_EQ(ReadU32(&use[6]), 2000001u);
  EXPECT_EQ(ReadU16(&use[10]), DemoCards::kMagnifiers - 1);
  EXPECT_EQ(use[12], 1) << "used";
  const Bytes& list = peer.sent[1];
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(ReadU16(&list[4]), DemoCards::kBuckler);

  // Chosen: appraised; a second time, or an index of nothing, refused; the cancel not answered.
  struct Case {
    uint16_t index;
    Ids answers;
    uint8_t result;
    const char* logged;
  };
  for (const Case& c : {Case{DemoCards::kBuckler,
                             {0x0179},
                             0,
                             "map: 0x0178 appraise index=83: "
                             "Fen_Buckler appraised"},
                        Case{DemoCards::kBuckler,
                             {0x0179},
                             1,
                             "map: 0x0178 appraise index=83: "
                             "refused"},
                        Case{99, {0x0179}, 1, "map: 0x0178 appraise index=99: refused"},
                        Case{0xFFFF, {}, 0, "map: 0x0178 appraise index=65535: cancelled"}}) {
    ASSERT_EQ(Ask(0x0178, 4, {{2, c.index}}), c.answers) << c.logged;
    if (!c.answers.empty()) {
      EXPECT_EQ(ReadU16(&peer.sent[0][2]), c.index);
      EXPECT_EQ(peer.sent[0][4], c.result) << c.logged;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], c.logged);
  }
  EXPECT_TRUE(map.Gear().pieces.at(DemoCards::kBuckler).identified);

  // The second magnifier finds nothing left: its use is refused and it stays.
  ASSERT_EQ(Ask(0x009f, 8, {{4, DemoCards::kMagnifier}}), (Ids{0x01c8}));
  EXPECT_EQ(peer.sent[0][12], 0) << "not used";
  EXPECT_EQ(ReadU16(&peer.sent[0][10]), 1);
  EXPECT_EQ(map.Cards().things.at(DemoCards::kMagnifier).count, 1);

  // Appraised, it is worn, and the equipment list says it is appraised.
  Ask(0x00a9, 6, {{2, DemoCards::kBuckler}, {4, 0x0020}});
  EXPECT_EQ(peer.sent[0][6], 1) << "worn";
  bool listed = false;
  for (const Bytes& b : peer.sent) {
    if (ReadU16(b.data()) != 0x00a4) continue;
    for (size_t at = 4; at + 20 <= b.size(); at += 20)
      if (ReadU16(&b[at]) == DemoCards::kBuckler) listed = b[at + 5] == 1;
  }
  EXPECT_TRUE(listed);
}

}  // namespace
