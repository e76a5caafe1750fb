// The demo map's cards and book: both are in the bag at entry; a card used is answered with the
// weapons that can take it (never a worn one, nor one whose slots are full), the one chosen keeps
// the card in its card words (the equipment list shows it once worn) and the card leaves the bag;
// refusals and the cancel; the appraisal a chat line starts (the magnifiers and the buckler
// handed over, a magnifier's use, the list, the piece appraised, refusals); the weapons a chat line
// lists for refining, refined to the most; the damaged gear a chat line lists, repaired. Every
// answer has the client's length for its id and every request is logged in one line.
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
  // The chat line "Hero1 : <text>" said; the answers of `id` to it (all answers stay in
  // `peer.sent`).
  std::vector<Bytes> Say(const std::string& text, uint16_t id) {
    const std::string line = "Hero1 : " + text;
    Bytes chat(4 + line.size() + 1);
    WriteU16(chat.data(), 0x00f3);
    WriteU16(&chat[2], uint16_t(chat.size()));
    std::copy(line.begin(), line.end(), chat.begin() + 4);
    peer.sent.clear();
    log.clear();
    map.OnRequest({testserver::kMap, 0x00f3, chat}, peer);
    std::vector<Bytes> answers;
    for (const Bytes& b : peer.sent)
      if (ReadU16(b.data()) == id) answers.push_back(b);
    return answers;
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
  auto say = [&] { return Say("appraise", 0x00a0); };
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

TEST_F(DemoCardsTest, AChatLineListsTheWeaponsAndTheChosenOneIsRefinedToTheMost) {
  const std::vector<Bytes> lists = Say("refine", 0x0221);
  ASSERT_EQ(lists.size(), 1u);
  const Bytes* list = &lists[0];
  ASSERT_EQ(list->size(), 4u + 13) << "the sword alone";
  EXPECT_EQ(ReadU16(&(*list)[4]), DemoGear::kSword);
  EXPECT_EQ(ReadU16(&(*list)[6]), 1101);

  auto refine = [&](uint32_t index) {
    Bytes b(6);
    WriteU16(b.data(), 0x0222);
    WriteU32(&b[2], index);
    peer.sent.clear();
    log.clear();
    map.OnRequest({testserver::kMap, 0x0222, b}, peer);
    return qftest::AnswerIdsAtClientLengths(peer.sent);
  };
  // Each refine up to the most answers with the sword's new level, then the result naming it.
  for (int level = 1; level <= DemoCards::kMostRefine; ++level) {
    ASSERT_EQ(refine(DemoGear::kSword), (Ids{0x0188, 0x0223})) << level;
    EXPECT_EQ(ReadU16(&peer.sent[0][2]), 0) << "raised";
    EXPECT_EQ(ReadU16(&peer.sent[0][4]), DemoGear::kSword);
    EXPECT_EQ(ReadU16(&peer.sent[0][6]), level);
    EXPECT_EQ(ReadU32(&peer.sent[1][2]), 0u);
    EXPECT_EQ(ReadU16(&peer.sent[1][6]), 1101);
    EXPECT_EQ(log.at(0),
              "map: 0x0222 refine index=40: Short_Sword refined to +" + std::to_string(level));
  }
  // At the most, it stays; the helm is no weapon; the window's cancel is not answered.
  ASSERT_EQ(refine(DemoGear::kSword), (Ids{0x0223}));
  EXPECT_EQ(ReadU32(&peer.sent[0][2]), 1u);
  EXPECT_EQ(map.Gear().pieces.at(DemoGear::kSword).refine, DemoCards::kMostRefine);
  EXPECT_TRUE(refine(DemoGear::kHelm).empty());
  EXPECT_EQ(log.at(0), "map: 0x0222 refine index=41: not a weapon in the bag");
  EXPECT_TRUE(refine(0xFFFFFFFFu).empty());
  EXPECT_EQ(log.at(0), "map: 0x0222 refine index=-1: cancelled");
  EXPECT_TRUE(refine(0x10028u).empty()) << "an index past 16 bits is none of the bag's";

  // Worn, the sword is neither listed nor refined; its equipment record keeps its level.
  Ask(0x00a9, 6, {{2, DemoGear::kSword}, {4, 0x0002}});
  for (const Bytes& b : peer.sent) {
    if (ReadU16(b.data()) != 0x00a4) continue;
    for (size_t at = 4; at + 20 <= b.size(); at += 20)
      if (ReadU16(&b[at]) == DemoGear::kSword) EXPECT_EQ(b[at + 11], DemoCards::kMostRefine);
  }
  EXPECT_TRUE(refine(DemoGear::kSword).empty());
  for (const Bytes& b : Say("refine", 0x0221)) EXPECT_EQ(b.size(), 4u) << "no weapon in the bag";
}

TEST_F(DemoCardsTest, AChatLineListsTheDamagedGearAndTheChosenPieceIsRepaired) {
  std::vector<Bytes> lists = Say("repair", 0x01fc);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].size(), 4u) << "nothing damaged yet";
  EXPECT_EQ(log.back(), "map: 0 item(s) to repair");
  // The buckler comes damaged.
  ASSERT_EQ(Say("appraise", 0x00a0).size(), 2u);
  EXPECT_EQ(peer.sent.back()[9], 1) << "damaged";
  lists = Say("repair", 0x01fc);
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].size(), 4u + 13);
  EXPECT_EQ(ReadU16(&lists[0][4]), DemoCards::kBuckler);
  EXPECT_EQ(ReadU16(&lists[0][6]), datakit::kDemoBucklerId);

  // The request carries the chosen entry back: its index and item first.
  auto repair = [&](uint16_t index, uint16_t itemId) {
    return Ask(0x01fd, 15, {{2, index}, {4, itemId}});
  };
  ASSERT_EQ(repair(DemoCards::kBuckler, datakit::kDemoBucklerId), (Ids{0x01fe, 0x00a4}));
  EXPECT_EQ(ReadU16(&peer.sent[0][2]), DemoCards::kBuckler);
  EXPECT_EQ(peer.sent[0][4], 0) << "repaired";
  for (size_t at = 4; at + 20 <= peer.sent[1].size(); at += 20)
    if (ReadU16(&peer.sent[1][at]) == DemoCards::kBuckler) EXPECT_EQ(peer.sent[1][at + 10], 0);
  EXPECT_EQ(log.at(0), "map: 0x01fd repair index=83: Fen_Buckler repaired");
  EXPECT_FALSE(map.Gear().pieces.at(DemoCards::kBuckler).damaged);

  // Whole now, another item's id, nothing there: refused; the cancel not answered.
  for (const auto& [index, itemId] :
       std::vector<std::pair<uint16_t, uint16_t>>{{DemoCards::kBuckler, datakit::kDemoBucklerId},
                                                  {DemoCards::kBuckler, 1101},
                                                  {99, datakit::kDemoBucklerId}}) {
    ASSERT_EQ(repair(index, itemId), (Ids{0x01fe})) << index << " " << itemId;
    EXPECT_EQ(peer.sent[0][4], 1);
  }
  EXPECT_TRUE(repair(0xFFFF, 0).empty());
  EXPECT_EQ(log.at(0), "map: 0x01fd repair index=65535: cancelled");
}

}  // namespace
