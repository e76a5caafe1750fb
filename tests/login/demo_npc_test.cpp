// The demo map's guide and quests: each branch of the guide's talk, step by step, with the pages'
// texts and what the branch does (the herbs given, the number and the name said back); the quest
// held at entry done when the guide is met; the hunt taken, counted by kills and rewarded; the
// quest window's switch answered. Every answer has the client's length for its id.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "support/demo_answers.h"
#include "testserver/demo_map.h"

namespace {

using testserver::Bytes;
using testserver::DemoMap;
using Ids = std::vector<uint16_t>;

class GuidePeer : public testserver::Peer {
 public:
  void Send(const Bytes& bytes) override { sent.push_back(bytes); }
  void Close() override {}
  std::vector<Bytes> sent;
};

class DemoGuideTest : public ::testing::Test {
 protected:
  void SetUp() override { map.Enter(2000001, "Hero1", 50, 50); }

  uint32_t Guide() const { return map.Actors()[DemoMap::kGuide].id; }
  // The answers' ids to a request (the answers stay in `peer.sent`); each has its client length.
  Ids Ask(uint16_t id, Bytes b) {
    WriteU16(b.data(), id);
    peer.sent.clear();
    map.OnRequest({testserver::kMap, id, b}, peer);
    return qftest::AnswerIdsAtClientLengths(peer.sent);
  }
  // A request naming an NPC at 2 (a value at 6 of `size` bytes).
  static Bytes ToNpc(uint32_t npc, size_t size = 6) {
    Bytes b(size);
    WriteU32(&b[2], npc);
    return b;
  }
  Ids Talk() { return Ask(0x0090, ToNpc(Guide(), 7)); }
  Ids Next() { return Ask(0x00b9, ToNpc(Guide())); }
  Ids Choose(uint8_t choice) {
    Bytes b = ToNpc(Guide(), 7);
    b[6] = choice;
    return Ask(0x00b8, b);
  }
  Ids Number(int32_t n) {
    Bytes b = ToNpc(Guide(), 10);
    WriteU32(&b[6], uint32_t(n));
    return Ask(0x0143, b);
  }
  Ids Text(const std::string& text) {
    Bytes b(8 + text.size() + 1);
    WriteU16(&b[2], uint16_t(b.size()));
    WriteU32(&b[4], Guide());
    std::memcpy(&b[8], text.data(), text.size());
    return Ask(0x01d5, b);
  }
  // The texts of the answers of `id` (the guide's pages, its menu), each after its NPC id.
  std::vector<std::string> Texts(uint16_t id = 0x00b4) const {
    std::vector<std::string> texts;
    for (const Bytes& b : peer.sent) {
      if (ReadU16(b.data()) != id) continue;
      EXPECT_EQ(ReadU32(&b[4]), Guide());
      EXPECT_EQ(b.back(), 0) << "the text is terminated";
      texts.emplace_back(reinterpret_cast<const char*>(&b[8]));
    }
    return texts;
  }
  // The guide's menu reached: the greeting page and its next step.
  void ToMenu() {
    Talk();
    ASSERT_EQ(Next(), (Ids{0x00b4, 0x00b7}));
  }
  // The hunt's count of the hunt quest at `at` of a packet: mob id, count, name.
  static void ExpectHunt(const Bytes& b, size_t at, int16_t count) {
    EXPECT_EQ(int16_t(ReadU16(&b[at + 4])), 1) << "one hunt";
    EXPECT_EQ(ReadU32(&b[at + 6]), uint32_t(DemoMap::kHuntJob));
    EXPECT_EQ(int16_t(ReadU16(&b[at + 10])), count);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[at + 12]), "Hornet");
  }

  // The answer of `id` (an empty one of 8 zero bytes when there is none).
  Bytes Of(uint16_t id) const {
    for (const Bytes& b : peer.sent)
      if (ReadU16(b.data()) == id) return b;
    ADD_FAILURE() << "no answer " << std::hex << id;
    return Bytes(8);
  }
  bool Logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  std::vector<std::string> log;
  DemoMap map{[this](const std::string& l) { log.push_back(l); }};
  GuidePeer peer;
};

TEST_F(DemoGuideTest, TheGreetingPageLeadsToTheMenu) {
  EXPECT_EQ(Talk(), (Ids{0x00b4, 0x02b4, 0x00b4, 0x00b4, 0x00b5}));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"[Pathfinder Wren]",
                                               "You found me: that quest is done.",
                                               "Well met, Hero1. I keep the roads of this valley."}));
  EXPECT_EQ(log.back(), "map: 0x0090 talk to id=" + std::to_string(Guide()));
  EXPECT_EQ(Next(), (Ids{0x00b4, 0x00b7}));
  EXPECT_EQ(Texts(0x00b7), (std::vector<std::string>{"A gift, please:A task for me:Guess my "
                                                     "number:Learn my name:Farewell"}));
  EXPECT_EQ(log.back(), "map: 0x00b9 next page id=" + std::to_string(Guide()));
  // The talk started again: the quest of the entry is done only once.
  EXPECT_EQ(Talk(), (Ids{0x00b4, 0x00b4, 0x00b5}));
}

// Each branch of the menu, its steps to the end of the talk: the answers' ids and the last page.
TEST_F(DemoGuideTest, EachMenuChoiceRunsItsStepsToTheClose) {
  struct Step {
    char kind;  // 'n' next, 'i' a number, 't' a text
    Ids answer;
  };
  struct Case {
    uint8_t choice;
    Ids answer;
    std::vector<Step> then;
    std::string lastPage;
  };
  const Case cases[] = {
      {1, {0x00b4, 0x00a0, 0x00b6}, {}, "Take these herbs for the road."},
      {3, {0x00b4, 0x00b5}, {{'n', {0x0142}}, {'i', {0x00b4, 0x00b6}}},
       "You said -42. Twice that is -84."},
      {4, {0x00b4, 0x00b5}, {{'n', {0x01d4}}, {'t', {0x00b4, 0x00b6}}},
       "Welcome to the valley, Ada Lark."},
      {5, {0x00b4, 0x00b6}, {}, "Safe roads."},
      {255, {0x00b6}, {}, ""},  // the menu cancelled
      {9, {0x00b6}, {}, ""},    // no such entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.choice));
    ToMenu();
    EXPECT_EQ(Choose(c.choice), c.answer);
    EXPECT_EQ(log.back(), "map: 0x00b8 menu id=" + std::to_string(Guide()) + " choice " +
                              std::to_string(c.choice));
    for (const Step& s : c.then)
      EXPECT_EQ(s.kind == 'n' ? Next() : s.kind == 'i' ? Number(-42) : Text("Ada Lark"), s.answer);
    const std::vector<std::string> pages = Texts();
    EXPECT_EQ(pages.empty() ? "" : pages.back(), c.lastPage);
    EXPECT_EQ(ReadU32(&peer.sent.back()[2]), Guide()) << "the close names the guide";
    EXPECT_EQ(Ask(0x0146, ToNpc(Guide())), Ids{});
    EXPECT_EQ(log.back(), "map: 0x0146 close id=" + std::to_string(Guide()));
  }
  // The gift: two herbs given.
  ASSERT_EQ(map.Inventory().size(), 1u);
  EXPECT_EQ(map.Inventory().begin()->second.itemId, 501);
  EXPECT_EQ(map.Inventory().begin()->second.count, 2);
  const std::string guide = "id=" + std::to_string(Guide());
  EXPECT_TRUE(Logged("map: 0x0143 number " + guide + " -42"));
  EXPECT_TRUE(Logged("map: 0x01d5 text " + guide + " \"Ada Lark\""));
}

// Answers out of their step, and steps of another NPC, change nothing.
TEST_F(DemoGuideTest, AnswersOutOfStepOrForAnotherNpcAreNotTaken) {
  EXPECT_EQ(Number(7), Ids{}) << "no number asked for";
  EXPECT_EQ(Text("x"), Ids{});
  EXPECT_EQ(Choose(1), Ids{}) << "no menu shown";
  EXPECT_EQ(Next(), Ids{});
  ToMenu();
  EXPECT_EQ(Number(7), Ids{}) << "the menu waits for its choice";
  EXPECT_TRUE(map.Inventory().empty());
  // The shop NPC's talk still opens its shop; a next page for it is not the guide's.
  const uint32_t shop = map.Actors()[DemoMap::kNpc].id;
  EXPECT_EQ(Ask(0x0090, ToNpc(shop, 7)), Ids{0x00c4});
  EXPECT_EQ(Ask(0x00b9, ToNpc(shop)), Ids{});
  EXPECT_EQ(log.back(), "map: 0x00b9");
  EXPECT_EQ(Choose(1), (Ids{0x00b4, 0x00a0, 0x00b6})) << "the guide's menu is still up";
}

TEST_F(DemoGuideTest, AnOverlongOrUnterminatedNameIsCut) {
  ToMenu();
  Choose(4);
  Next();
  Bytes b(8 + 300, 'a');  // no terminator
  WriteU16(&b[2], uint16_t(b.size()));
  WriteU32(&b[4], Guide());
  EXPECT_EQ(Ask(0x01d5, b), (Ids{0x00b4, 0x00b6}));
  EXPECT_EQ(Texts().back(), "Welcome to the valley, " + std::string(200, 'a') + ".");
}

TEST_F(DemoGuideTest, TheQuestsAtEntryTheHuntTakenCountedAndRewarded) {
  // At entry: the quest to meet the guide, active, without hunts.
  map.OnRequest({testserver::kMap, 0x007d, Bytes{0x7d, 0x00}}, peer);
  const Bytes list = Of(0x02b1), missions = Of(0x02b2);
  ASSERT_EQ(list.size(), 8u + 5);
  EXPECT_EQ(ReadU32(&list[8]), DemoMap::kMeetQuest);
  EXPECT_EQ(list[12], 1);
  ASSERT_EQ(missions.size(), 8u + 104);
  EXPECT_EQ(ReadU32(&missions[8]), DemoMap::kMeetQuest);
  EXPECT_EQ(ReadU16(&missions[8 + 12]), 0) << "no hunts";

  // Met: done and gone. The hunt taken: added with its hunt at 0.
  Talk();
  EXPECT_EQ(ReadU32(&peer.sent[1][2]), DemoMap::kMeetQuest);
  EXPECT_TRUE(map.Quests().empty());
  Next();
  EXPECT_EQ(Choose(2), (Ids{0x02b3, 0x00b4, 0x00b6}));
  const Bytes& added = peer.sent[0];
  EXPECT_EQ(ReadU32(&added[2]), DemoMap::kHuntQuest);
  EXPECT_EQ(added[6], 1) << "active";
  ExpectHunt(added, 11, 0);
  EXPECT_EQ(Texts().back(), "Hornets trouble the road. Hunt 3 of them and come back to me.");

  // Kills of the hunted monster count up to the goal; other monsters do not count.
  peer.sent.clear();
  map.CountKill(peer, 1002);
  EXPECT_TRUE(peer.sent.empty());
  for (int i = 0; i < 4; ++i) map.CountKill(peer, DemoMap::kHuntJob);
  ASSERT_EQ(qftest::AnswerIdsAtClientLengths(peer.sent), (Ids{0x02b5, 0x02b5, 0x02b5}));
  for (int i = 0; i < 3; ++i) {
    const Bytes& b = peer.sent[size_t(i)];
    ASSERT_EQ(b.size(), 6u + 10);
    EXPECT_EQ(ReadU32(&b[6]), DemoMap::kHuntQuest);
    EXPECT_EQ(ReadU32(&b[10]), uint32_t(DemoMap::kHuntJob));
    EXPECT_EQ(int16_t(ReadU16(&b[14])), i + 1);
  }
  EXPECT_EQ(log.back(), "map: quest 7001 hunted 3 of 3");

  // A new entry lists the hunt with its count.
  peer.sent.clear();
  map.OnRequest({testserver::kMap, 0x007d, Bytes{0x7d, 0x00}}, peer);
  ASSERT_EQ(Of(0x02b2).size(), 8u + 104);
  EXPECT_EQ(ReadU32(&Of(0x02b2)[8]), DemoMap::kHuntQuest);
  ExpectHunt(Of(0x02b2), 16, 3);

  // Reported: removed and rewarded; it can be taken again.
  ToMenu();
  EXPECT_EQ(Choose(2), (Ids{0x02b4, 0x00b4, 0x00b1, 0x00b6}));
  EXPECT_EQ(ReadU32(&peer.sent[0][2]), DemoMap::kHuntQuest);
  EXPECT_EQ(map.Zeny(), DemoMap::kStartZeny + DemoMap::kHuntReward);
  EXPECT_TRUE(map.Quests().empty());
  ToMenu();
  EXPECT_EQ(Choose(2), (Ids{0x02b3, 0x00b4, 0x00b6}));
}

TEST_F(DemoGuideTest, AHuntNotYetDoneIsToldItsCount) {
  ToMenu();
  Choose(2);
  map.CountKill(peer, DemoMap::kHuntJob);
  ToMenu();
  EXPECT_EQ(Choose(2), (Ids{0x00b4, 0x00b6}));
  EXPECT_EQ(Texts().back(), "You have hunted 1 of 3 hornets.");
  EXPECT_EQ(map.Zeny(), DemoMap::kStartZeny);
}

// The quest window's switch: answered with the quest's new state; an unknown quest is not.
TEST_F(DemoGuideTest, TheQuestWindowSwitchesAQuestOffAndOn) {
  for (uint8_t active : {0, 1}) {
    Bytes b(7);
    WriteU32(&b[2], DemoMap::kMeetQuest);
    b[6] = active;
    EXPECT_EQ(Ask(0x02b6, b), Ids{0x02b7});
    EXPECT_EQ(ReadU32(&peer.sent[0][2]), DemoMap::kMeetQuest);
    EXPECT_EQ(peer.sent[0][6], active);
    EXPECT_EQ(map.Quests().at(DemoMap::kMeetQuest).active, active == 1);
    EXPECT_EQ(log.back(), "map: 0x02b6 quest 7000 active " + std::to_string(active));
  }
  Bytes b(7);
  WriteU32(&b[2], 9999);
  EXPECT_EQ(Ask(0x02b6, b), Ids{});
}

// Away from the home map the guide does not answer; the quests go along.
TEST_F(DemoGuideTest, AwayFromTheHomeMapTheGuideIsNotThereButTheQuestsAre) {
  map.SetWarps(true);
  map.Enter(2000001, "Hero1", 50, 50);
  const DemoMap::Portal& portal = DemoMap::Portals()[0];
  map.OnTick(peer, 1000);
  Bytes walk(8);
  testserver::PackCell(portal.x, portal.y, 0, &walk[5]);
  Ask(0x00a7, walk);
  for (uint32_t t = 1000; t <= 9000 && map.AtHome(); t += 50) map.OnTick(peer, t);
  ASSERT_FALSE(map.AtHome());
  EXPECT_EQ(Talk(), Ids{});
  EXPECT_EQ(Next(), Ids{});
  Bytes off(7);
  WriteU32(&off[2], DemoMap::kMeetQuest);
  EXPECT_EQ(Ask(0x02b6, off), Ids{0x02b7});
}

}  // namespace
