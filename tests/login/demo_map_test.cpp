// The demo map server's answers, read back with the client's own decoders: the characters shown
// at map entry and their wandering, the walk acknowledgement, the bolt cast answered with its
// hits, the chat echo and reply, the ground item picked up, the time and name replies; the dealing
// (the shop bought from and sold to, the storage visited, trades with the first character, the
// second's stall) against the inventory and money the map keeps; a character that leaves the map
// and comes back is accepted again before the map sends anything; a chat line naming a room, the
// party or the guild answered by the first character. Two accounts at once: each player sees the
// other enter, walk, speak and leave, one makes a party and invites the other into it, and they
// trade an item for money. The warps: the portals lead round three maps, a walk onto one changes
// the map, and a player who changes map leaves the other's view. The social side: the first
// character's room joined and left and the character's own rooms, friends by name, a founded
// guild's pages, emblem and notice; between two players a room seen, joined and closed, a
// friendship consented to and a friend leaving, and a purchase from one's vending shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "core/byte_order.h"
#include "datakit/demo_goods.h"
#include "net/game_packet_decoding.h"
#include "net/packet_length_table.h"
#include "support/demo_answers.h"
#include "testserver/demo_map.h"
#include "testserver/login_flow.h"

namespace {

using testserver::Bytes;
using testserver::DemoMap;

class RecordingPeer : public testserver::Peer {
 public:
  void Send(const Bytes& bytes) override { sent.push_back(bytes); }
  void Close() override { closed = true; }
  std::vector<Bytes> sent;
  bool closed = false;
};

testserver::Request Req(uint16_t id, Bytes bytes, testserver::Server server = testserver::kMap) {
  WriteU16(bytes.data(), id);
  return {server, id, bytes};
}

// The chat request of `line` ("Name : text").
Bytes ChatRequest(const std::string& line) {
  Bytes chat(4 + line.size() + 1);
  WriteU16(&chat[2], uint16_t(chat.size()));
  std::memcpy(&chat[4], line.data(), line.size());
  return chat;
}

// The money notice of `zeny`.
Bytes Zeny(int32_t zeny) {
  Bytes b(8);
  WriteU16(b.data(), 0x00b1);
  WriteU16(&b[2], 20);
  WriteU32(&b[4], uint32_t(zeny));
  return b;
}

// A request of `size` bytes with u16 or u32 fields at the given offsets.
Bytes Fields(size_t size, std::initializer_list<std::pair<size_t, uint32_t>> u16s,
             std::initializer_list<std::pair<size_t, uint32_t>> u32s = {}) {
  Bytes b(size);
  for (const auto& [at, v] : u16s) WriteU16(&b[at], uint16_t(v));
  for (const auto& [at, v] : u32s) WriteU32(&b[at], v);
  return b;
}

class DemoMapTest : public ::testing::Test {
 protected:
  void SetUp() override { map.Enter(2000001, "Hero1", 50, 50); }
  std::vector<std::string> log;
  DemoMap map{[this](const std::string& l) { log.push_back(l); }};
  RecordingPeer peer;
};

// The dealing's answers: ids in order, each of the client's length for its id, and the
// packets' fields where a test looks.
class DemoDealTest : public DemoMapTest {
 protected:
  // Sends the request and returns the answers' ids (the answers stay in `peer.sent`).
  std::vector<uint16_t> Ask(uint16_t id, Bytes bytes) {
    peer.sent.clear();
    map.OnRequest(Req(id, std::move(bytes)), peer);
    return qftest::AnswerIdsAtClientLengths(peer.sent);
  }
  const Bytes& Sent(uint16_t id) {
    for (const Bytes& b : peer.sent)
      if (ReadU16(b.data()) == id) return b;
    static const Bytes none(32);
    ADD_FAILURE() << "no packet " << std::hex << id;
    return none;
  }
  uint32_t Id(size_t actor) const { return map.Actors()[actor].id; }
  int32_t Held(uint16_t index) const {
    auto it = map.Inventory().find(index);
    return it == map.Inventory().end() ? 0 : it->second.count;
  }
  // A variable request of (u16, u16) pairs from `at` (the vendor id at 4 when `at` is 8).
  static Bytes PairsRequest(size_t at, std::initializer_list<std::pair<uint16_t, uint16_t>> pairs,
                            uint32_t vendor = 0) {
    Bytes b(at + 4 * pairs.size());
    WriteU16(&b[2], uint16_t(b.size()));
    if (at == 8) WriteU32(&b[4], vendor);
    for (const auto& [x, y] : pairs) {
      WriteU16(&b[at], x);
      WriteU16(&b[at + 2], y);
      at += 4;
    }
    return b;
  }
};

// A bolt cast on a present actor is answered with its cast and, once the cast time has passed,
// the skill act of one hit a level (the level kept to 1..10); another skill and an id not on the
// map are answered with nothing.
TEST_F(DemoDealTest, ABoltCastOnAnActorIsAnsweredWithItsHits) {
  auto cast = [](uint16_t skill, uint16_t level, uint32_t target) {
    return Fields(25, {{6, level}, {10, skill}}, {{21, target}});
  };
  struct Case {
    uint16_t skill, level;
    size_t actor;
    int hits;  // 0: no answer
  };
  const Case cases[] = {{19, 3, 4, 3},   {14, 1, 0, 1}, {20, 0, 4, 1},
                        {19, 40, 4, 10}, {5, 3, 4, 0},  {19, 3, 99, 0}};
  map.SetStill(true);
  uint32_t now = 1000;
  map.OnTick(peer, now);
  for (const Case& c : cases) {
    const uint32_t target = c.actor < map.Actors().size() ? Id(c.actor) : 424242;
    const auto ids = Ask(0x0072, cast(c.skill, c.level, target));
    EXPECT_EQ(log.back(), "map: 0x0072 skill " + std::to_string(c.skill) + " level " +
                              std::to_string(c.level) + " on id=" + std::to_string(target));
    if (c.hits == 0) {
      EXPECT_TRUE(ids.empty()) << c.skill << " on " << target;
      continue;
    }
    ASSERT_EQ(ids, std::vector<uint16_t>{0x013e}) << c.skill;
    EXPECT_EQ(ReadU32(&Sent(0x013e)[6]), target);
    const uint32_t castMs = ReadU32(&Sent(0x013e)[20]);
    peer.sent.clear();
    now += castMs - 1;
    map.OnTick(peer, now);
    EXPECT_TRUE(peer.sent.empty()) << "the cast is still going";
    map.OnTick(peer, ++now);
    ASSERT_FALSE(peer.sent.empty()) << c.skill;
    EXPECT_EQ(ReadU16(peer.sent[0].data()), 0x01de) << c.skill;
    const Bytes& b = Sent(0x01de);
    EXPECT_EQ(ReadU16(&b[2]), c.skill);
    EXPECT_EQ(ReadU32(&b[4]), 2000001u) << "the caster is the character";
    EXPECT_EQ(ReadU32(&b[8]), target);
    EXPECT_EQ(int16_t(ReadU16(&b[28])), c.hits) << "level";
    EXPECT_EQ(int16_t(ReadU16(&b[30])), c.hits) << "hits";
    EXPECT_EQ(ReadU32(&b[24]), uint32_t(12 * c.hits));
    EXPECT_EQ(b[32], 8) << "a hit a level";
  }
}

TEST_F(DemoDealTest, TheShopSellsItsGoodsAndBuysWhatIsHeld) {
  using Ids = std::vector<uint16_t>;
  EXPECT_EQ(Ask(0x0090, Fields(7, {}, {{2, Id(DemoMap::kNpc)}})), Ids{0x00c4});
  EXPECT_EQ(ReadU32(&Sent(0x00c4)[2]), Id(DemoMap::kNpc));
  EXPECT_EQ(Ask(0x0090, Fields(7, {}, {{2, Id(DemoMap::kTrader)}})), Ids{}) << "not an NPC";
  Bytes buy = Fields(7, {}, {{2, Id(DemoMap::kNpc)}});
  EXPECT_EQ(Ask(0x00c5, buy), Ids{0x00c6});
  EXPECT_EQ(Sent(0x00c6).size(), 4 + 11 * DemoMap::ShopGoods().size());
  EXPECT_EQ(ReadU16(&Sent(0x00c6)[4 + 9]), 501);
  EXPECT_EQ(ReadU32(&Sent(0x00c6)[4 + 11]), 200u);

  // Three red and one of 601 cost 210; an id the shop lacks is left out.
  EXPECT_EQ(Ask(0x00c8, PairsRequest(4, {{3, 501}, {1, 601}, {5, 4444}})),
            (Ids{0x00a0, 0x00a0, 0x00b1, 0x00ca}));
  EXPECT_EQ(peer.sent[2], Zeny(5000 - 210));
  EXPECT_EQ(Sent(0x00ca)[2], 0);
  EXPECT_EQ(Held(2), 3);
  EXPECT_EQ(Held(3), 1);
  // More than the money: refused, nothing given.
  EXPECT_EQ(Ask(0x00c8, PairsRequest(4, {{100, 502}})), Ids{0x00ca});
  EXPECT_EQ(Sent(0x00ca)[2], 1);
  EXPECT_EQ(map.Zeny(), 4790);

  // Selling: the list names what is held, at half the shop's price.
  buy[6] = 1;
  EXPECT_EQ(Ask(0x00c5, buy), Ids{0x00c7});
  ASSERT_EQ(Sent(0x00c7).size(), 4u + 2 * 10);
  EXPECT_EQ(ReadU16(&Sent(0x00c7)[4]), 2);
  EXPECT_EQ(ReadU32(&Sent(0x00c7)[6]), 25u);
  EXPECT_EQ(Ask(0x00c9, PairsRequest(4, {{2, 2}, {3, 5}})), (Ids{0x00af, 0x00b1, 0x00cb}))
      << "five of index 3 are not held";
  EXPECT_EQ(peer.sent[1], Zeny(4790 + 50));
  EXPECT_EQ(Sent(0x00cb)[2], 0);
  EXPECT_EQ(Held(2), 1);
  EXPECT_EQ(Ask(0x00c9, PairsRequest(4, {{9, 1}})), Ids{0x00cb});
  EXPECT_EQ(Sent(0x00cb)[2], 1);
}

TEST_F(DemoDealTest, TheKeeperKeepsTheStorage) {
  using Ids = std::vector<uint16_t>;
  EXPECT_EQ(Ask(0x0090, Fields(7, {}, {{2, Id(DemoMap::kKeeper)}})), (Ids{0x00a5, 0x00f2}));
  ASSERT_EQ(Sent(0x00a5).size(), 4u + 2 * 10);
  EXPECT_EQ(ReadU16(&Sent(0x00a5)[4 + 2]), 909);
  EXPECT_EQ(ReadU16(&Sent(0x00a5)[4 + 6]), 10);
  EXPECT_EQ(ReadU16(&Sent(0x00f2)[2]), 2);
  EXPECT_EQ(ReadU16(&Sent(0x00f2)[4]), 300);

  // Four of the ten out, then back in; more than stored, or than held, is not moved.
  EXPECT_EQ(Ask(0x00f7, Fields(22, {{14, 1}}, {{18, 4}})), (Ids{0x00f6, 0x00a0, 0x00f2}));
  EXPECT_EQ(ReadU32(&Sent(0x00f6)[4]), 4u);
  EXPECT_EQ(Held(2), 4);
  EXPECT_EQ(Ask(0x00f7, Fields(22, {{14, 1}}, {{18, 7}})), Ids{});
  EXPECT_EQ(Ask(0x00f7, Fields(22, {{14, 1}}, {{18, 0}})), Ids{});
  EXPECT_EQ(Ask(0x0094, Fields(14, {{7, 2}}, {{10, 5}})), Ids{});
  EXPECT_EQ(Ask(0x0094, Fields(14, {{7, 2}}, {{10, 4}})), (Ids{0x00af, 0x00f4, 0x00f2}));
  EXPECT_EQ(ReadU16(&Sent(0x00f4)[2]), 1) << "onto the stored stack";
  EXPECT_EQ(ReadU32(&Sent(0x00f4)[4]), 4u);
  EXPECT_EQ(ReadU16(&Sent(0x00f4)[8]), 909);
  EXPECT_EQ(map.Storage().at(1).count, 10);
  EXPECT_EQ(Held(2), 0);
  EXPECT_EQ(Ask(0x0193, Bytes(2)), Ids{0x00f8});
}

// Every item the map hands out, sells, stores or puts on the stall is named in the demo folder's
// item tables, with a picture name: none shows as an unknown item. Each of the plain goods has its
// description and its icon too.
TEST_F(DemoMapTest, EveryItemDealtInIsNamedInTheDemoTables) {
  std::vector<std::vector<std::string>> names, resNames;
  datakit::AddDemoItemRows(&names, &resNames);
  auto named = [](const std::vector<std::vector<std::string>>& rows, uint16_t id) {
    return std::any_of(rows.begin(), rows.end(), [&](const std::vector<std::string>& row) {
      return row.size() == 2 && row[0] == std::to_string(id) && !row[1].empty();
    });
  };
  std::vector<uint16_t> ids = {DemoMap::kItemId};
  for (const DemoMap::Goods& g : DemoMap::ShopGoods()) ids.push_back(g.itemId);
  for (const auto& [index, held] : map.Storage()) ids.push_back(held.itemId);
  for (const auto& [index, goods] : map.Stall()) ids.push_back(goods.itemId);
  for (uint16_t id : ids) {
    EXPECT_TRUE(named(names, id)) << id;
    EXPECT_TRUE(named(resNames, id)) << id;
  }
  std::string descriptions = "\n";
  datakit::AddDemoGoodsDescriptions(&descriptions);
  const std::vector<datakit::SampleFile> icons = datakit::DemoGoodsIcons();
  for (const datakit::DemoGood& good : datakit::DemoGoods()) {
    EXPECT_NE(descriptions.find("\n" + std::to_string(good.id) + "#\r\n"), std::string::npos)
        << good.id;
    const std::string icon = std::string("texture/유저인터페이스/item/") + good.res + ".bmp";
    EXPECT_TRUE(std::any_of(icons.begin(), icons.end(),
                            [&](const datakit::SampleFile& f) { return f.name == icon; }))
        << good.id;
  }
}

TEST_F(DemoDealTest, TheFirstCharacterTradesAndTheOthersRefuse) {
  using Ids = std::vector<uint16_t>;
  map.OnRequest(Req(0x00f5, Fields(8, {}, {{4, DemoMap::kItemObjectId}})), peer);  // index 2
  const struct {
    uint32_t id;
    uint8_t answer;
  } answers[] = {{Id(DemoMap::kVendor), 4}, {Id(DemoMap::kNpc), 1}, {99, 1}};
  for (const auto& a : answers) {
    EXPECT_EQ(Ask(0x00e4, Fields(6, {}, {{2, a.id}})), Ids{0x00e7}) << a.id;
    EXPECT_EQ(Sent(0x00e7)[2], a.answer) << a.id;
  }
  EXPECT_EQ(Ask(0x00e8, Fields(8, {{2, 2}}, {{4, 1}})), Ids{}) << "no trade open";
  EXPECT_EQ(Ask(0x00e4, Fields(6, {}, {{2, Id(DemoMap::kTrader)}})), (Ids{0x00e7, 0x00e9, 0x00ec}));
  EXPECT_EQ(Sent(0x00e7)[2], 3);
  EXPECT_EQ(ReadU32(&Sent(0x00e9)[2]), 3u);
  EXPECT_EQ(ReadU16(&Sent(0x00e9)[6]), 909);
  EXPECT_EQ(Sent(0x00ec)[2], 1);
  EXPECT_EQ(Ask(0x00e4, Fields(6, {}, {{2, Id(DemoMap::kTrader)}})), Ids{0x00e7});
  EXPECT_EQ(Sent(0x00e7)[2], 2) << "already trading";

  // Every offer is answered, a refused one with result 1, so the client may offer again.
  EXPECT_EQ(Ask(0x00e8, Fields(8, {{2, 2}}, {{4, 2}})), Ids{0x00ea}) << "one held";
  EXPECT_EQ(Sent(0x00ea)[4], 1);
  EXPECT_EQ(Ask(0x00e8, Fields(8, {{2, 7}}, {{4, 1}})), Ids{0x00ea}) << "nothing held there";
  EXPECT_EQ(Sent(0x00ea)[4], 1);
  EXPECT_EQ(Ask(0x00e8, Fields(8, {{2, 2}}, {{4, 1}})), Ids{0x00ea});
  EXPECT_EQ(ReadU16(&Sent(0x00ea)[2]), 2);
  EXPECT_EQ(Sent(0x00ea)[4], 0);
  EXPECT_EQ(Ask(0x00e8, Fields(8, {{2, 0}}, {{4, 6000}})), Ids{0x00ea}) << "more than the money";
  EXPECT_EQ(Sent(0x00ea)[4], 1);
  EXPECT_EQ(Ask(0x00e8, Fields(8, {{2, 0}}, {{4, 100}})), Ids{0x00ea});
  EXPECT_EQ(Ask(0x00eb, Bytes(2)), Ids{0x00ec});
  EXPECT_EQ(Sent(0x00ec)[2], 0);
  EXPECT_EQ(Ask(0x00ef, Bytes(2)), (Ids{0x00f0, 0x00af, 0x00a0, 0x00b1, 0x00f1}));
  EXPECT_EQ(Sent(0x00f0)[2], 0);
  EXPECT_EQ(Held(2), 3) << "the offered one gone, three of 909 onto a free index";
  EXPECT_EQ(Sent(0x00b1), Zeny(4900));

  // What the character carries besides the dealing's goods goes too: a card, and a piece of
  // gear not worn (the jacket), each leaving its own index.
  ASSERT_EQ(Ask(0x00e4, Fields(6, {}, {{2, Id(DemoMap::kTrader)}})).size(), 3u);
  EXPECT_EQ(Ask(0x00e8, Fields(8, {{2, testserver::DemoCards::kCard}}, {{4, 1}})), Ids{0x00ea});
  EXPECT_EQ(Sent(0x00ea)[4], 0);
  EXPECT_EQ(Ask(0x00e8, Fields(8, {{2, testserver::DemoGear::kJacket}}, {{4, 1}})), Ids{0x00ea});
  EXPECT_EQ(Sent(0x00ea)[4], 0);
  EXPECT_EQ(Ask(0x00eb, Bytes(2)), Ids{0x00ec});
  const Ids given = Ask(0x00ef, Bytes(2));
  EXPECT_EQ(std::count(given.begin(), given.end(), 0x00af), 2) << "both leave the inventory";
  std::vector<uint16_t> removed;
  for (const Bytes& b : peer.sent)
    if (ReadU16(b.data()) == 0x00af) removed.push_back(ReadU16(&b[2]));
  EXPECT_EQ(removed, (std::vector<uint16_t>{testserver::DemoGear::kJacket,
                                            testserver::DemoCards::kCard}));
  EXPECT_EQ(map.Cards().things.at(testserver::DemoCards::kCard).count,
            testserver::DemoCards::kStartCards - 1);
  EXPECT_EQ(map.Gear().pieces.count(testserver::DemoGear::kJacket), 0u);

  // A second trade, cancelled: the money the client took off comes back.
  ASSERT_EQ(Ask(0x00e4, Fields(6, {}, {{2, Id(DemoMap::kTrader)}})).size(), 3u);
  EXPECT_EQ(Ask(0x00e8, Fields(8, {{2, 0}}, {{4, 100}})), Ids{0x00ea});
  EXPECT_EQ(Ask(0x00ed, Bytes(2)), (Ids{0x00ee, 0x00b1}));
  EXPECT_EQ(Sent(0x00b1), Zeny(4900));
  EXPECT_EQ(Ask(0x00ef, Bytes(2)), Ids{}) << "no trade open";
}

TEST_F(DemoDealTest, TheStallSellsWhatItHasLeft) {
  using Ids = std::vector<uint16_t>;
  EXPECT_EQ(Ask(0x0130, Fields(6, {}, {{2, Id(DemoMap::kTrader)}})), Ids{}) << "no stall";
  EXPECT_EQ(Ask(0x0130, Fields(6, {}, {{2, Id(DemoMap::kVendor)}})), Ids{0x0133});
  const Bytes list = Sent(0x0133);
  ASSERT_EQ(list.size(), 8u + 2 * 22);
  EXPECT_EQ(ReadU32(&list[4]), Id(DemoMap::kVendor));
  EXPECT_EQ(ReadU32(&list[8]), 180u);
  EXPECT_EQ(ReadU16(&list[8 + 4]), 5);
  EXPECT_EQ(ReadU16(&list[8 + 6]), 2);
  EXPECT_EQ(ReadU16(&list[8 + 9]), 502);

  // With 200 left (the NPC's 96 red potions bought), two of 502 cost too much, thirty of the
  // twenty left are too many, twenty are sold and the stall's entry is gone.
  ASSERT_EQ(Ask(0x00c8, PairsRequest(4, {{96, 501}})).back(), 0x00ca);
  ASSERT_EQ(map.Zeny(), 200);
  EXPECT_EQ(Ask(0x0134, PairsRequest(8, {{2, 2}, {30, 3}, {20, 3}}, Id(DemoMap::kVendor))),
            (Ids{0x0135, 0x0135, 0x00a0, 0x00b1}));
  const struct {
    uint16_t index, count;
    uint8_t result;
  } refusals[] = {{2, 2, 1}, {3, 20, 4}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(ReadU16(&peer.sent[i][2]), refusals[i].index) << i;
    EXPECT_EQ(ReadU16(&peer.sent[i][4]), refusals[i].count) << i;
    EXPECT_EQ(peer.sent[i][6], refusals[i].result) << i;
  }
  EXPECT_EQ(ReadU16(&peer.sent[2][6]), 909);
  EXPECT_EQ(ReadU16(&peer.sent[2][4]), 20);
  EXPECT_EQ(peer.sent[3], Zeny(40));
  EXPECT_EQ(map.Stall().count(3), 0u) << "sold out";
  EXPECT_EQ(map.Stall().at(2).count, 5);
  EXPECT_EQ(Ask(0x0134, PairsRequest(8, {{1, 3}}, Id(DemoMap::kVendor))), Ids{});
}

// The quit request is granted: the answer of result 0 makes the client close and end.
TEST_F(DemoDealTest, TheQuitRequestIsGranted) {
  EXPECT_EQ(Ask(0x018a, Fields(4, {})), (std::vector<uint16_t>{0x018b}));
  EXPECT_EQ(ReadU16(&Sent(0x018b)[2]), 0);
  EXPECT_EQ(log.back(), "map: 0x018a quit");
}

// The restart to the character list is granted (result 1 sends the client back to the
// character server); the restart in place moves the character back to its entry cell on the
// home map by a change of map.
TEST_F(DemoDealTest, TheRestartIsAnswered) {
  EXPECT_EQ(Ask(0x00b2, Bytes{0, 0, 1}), (std::vector<uint16_t>{0x00b3}));
  EXPECT_EQ(Sent(0x00b3)[2], 1);
  EXPECT_EQ(log.back(), "map: 0x00b2 restart kind 1");
  EXPECT_EQ(Ask(0x00b2, Bytes{0, 0, 0}), (std::vector<uint16_t>{0x0091}));
  const Bytes& change = Sent(0x0091);
  EXPECT_STREQ(reinterpret_cast<const char*>(&change[2]), "demo.gat");
  EXPECT_EQ(ReadU16(&change[18]), 50);
  EXPECT_EQ(ReadU16(&change[20]), 50);
}

TEST(DemoMapPacking, CellsAndMovesReadBackWithTheClientsDecoders) {
  const int cells[][3] = {{0, 0, 0}, {50, 50, 3}, {99, 98, 7}, {1023, 1023, 15}, {513, 260, 1}};
  for (const auto& c : cells) {
    uint8_t b[3];
    testserver::PackCell(c[0], c[1], c[2], b);
    const PosDir p = UnpackPosDir(b);
    EXPECT_EQ((std::vector<int>{p.x, p.y, p.dir}), (std::vector<int>{c[0], c[1], c[2]}));
    uint8_t m[6];
    testserver::PackMove(c[0], c[1], c[1], c[0], m);
    const MoveData d = UnpackMoveData(m);
    EXPECT_EQ((std::vector<int>{d.startX, d.startY, d.destX, d.destY, d.subX, d.subY}),
              (std::vector<int>{c[0], c[1], c[1], c[0], 8, 8}));
  }
}

TEST_F(DemoMapTest, MapEntryShowsTheCharactersAndTheItemThenTheyWanderAndOneComesAndGoes) {
  map.OnRequest(Req(0x007d, Bytes(2)), peer);
  ASSERT_GE(peer.sent.size(), 12u) << "the gear's lists and status follow (DemoGearTest)";
  // The skill list among them (DemoCombatTest).
  EXPECT_EQ(std::count_if(peer.sent.begin(), peer.sent.end(),
                          [](const Bytes& b) { return ReadU16(b.data()) == 0x010f; }),
            1);
  // Three characters, the shop NPC, the monster, the storage keeper and the guide.
  const int jobs[] = {0, 1, 0, 47, 1004, 47, 66}, kinds[] = {0, 0, 0, 6, 5, 6, 6};
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const Bytes& b = peer.sent[i];
    EXPECT_EQ(ReadU16(b.data()), 0x0078);
    EXPECT_EQ(int(b.size()), GetPacketLength(0x0078));
    StandEntryFields f;
    ASSERT_TRUE(ReadStandEntry(PacketView(b.data(), uint32_t(b.size())), 0, &f));
    const DemoMap::Actor& a = map.Actors()[i];
    EXPECT_EQ(f.actorId, a.id);
    EXPECT_EQ(f.job, jobs[i]);
    EXPECT_EQ(f.objectKind, kinds[i]);
    const PosDir p = UnpackPosDir(f.position);
    EXPECT_EQ(std::make_pair(p.x, p.y), std::make_pair(a.x, a.y));
  }
  const Bytes& item = peer.sent[7];
  EXPECT_EQ(ReadU16(item.data()), 0x009d);
  EXPECT_EQ(ReadU32(&item[2]), DemoMap::kItemObjectId);
  EXPECT_EQ(std::make_pair(int(ReadU16(&item[9])), int(ReadU16(&item[11]))),
            std::make_pair(54, 46));
  // The money, and the sign over the second character's stall.
  EXPECT_EQ(peer.sent[8], Zeny(DemoMap::kStartZeny));
  EXPECT_EQ(ReadU16(peer.sent[9].data()), 0x0131);
  EXPECT_EQ(ReadU32(&peer.sent[9][2]), map.Actors()[DemoMap::kVendor].id);
  EXPECT_STREQ(reinterpret_cast<const char*>(&peer.sent[9][6]), "Tamsin's stall");
  // The quests held and their hunts.
  EXPECT_EQ(ReadU16(peer.sent[10].data()), 0x02b1);
  EXPECT_EQ(ReadU16(peer.sent[11].data()), 0x02b2);

  // Time passes: a move every three seconds (never an NPC's, nor a sign holder's); every fourth
  // step the third character leaves, and is back at the next.
  peer.sent.clear();
  std::vector<uint16_t> ids;
  for (uint32_t t = 1000; t <= 1000 + 3000 * 6; t += 500) map.OnTick(peer, t);
  for (const Bytes& b : peer.sent) ids.push_back(ReadU16(b.data()));
  EXPECT_EQ(ids, (std::vector<uint16_t>{0x0086, 0x0086, 0x0086, 0x0080, 0x0078, 0x0086, 0x0086}));
  for (const Bytes& b : peer.sent) {
    const uint16_t id = ReadU16(b.data());
    if (id == 0x0080 || id == 0x0078)
      EXPECT_EQ(ReadU32(&b[id == 0x0078 ? 3 : 2]), map.Actors()[DemoMap::kComingAndGoing].id);
    if (ReadU16(b.data()) != 0x0086) continue;
    EXPECT_NE(ReadU32(&b[2]), map.Actors()[DemoMap::kNpc].id);
    EXPECT_NE(ReadU32(&b[2]), map.Actors()[DemoMap::kKeeper].id);
    EXPECT_NE(ReadU32(&b[2]), map.Actors()[DemoMap::kGuide].id);
    // Nor the holders of the room and the stall, whose signs must stay under the pointer.
    EXPECT_NE(ReadU32(&b[2]), map.Actors()[DemoMap::kTrader].id);
    EXPECT_NE(ReadU32(&b[2]), map.Actors()[DemoMap::kVendor].id);
    EXPECT_EQ(int(b.size()), GetPacketLength(0x0086));
    const MoveData d = UnpackMoveData(&b[6]);
    EXPECT_LE(std::abs(d.destX - d.startX), 3);
    EXPECT_LE(std::abs(d.destY - d.startY), 3);
  }
}

// A long play: the wanderers (the hornet among them) stay within four cells of where they
// entered, so a player still finds the hornet by the start after an hour.
TEST_F(DemoMapTest, WanderersStayNearWhereTheyEntered) {
  map.OnRequest(Req(0x007d, Bytes(2)), peer);
  std::map<uint32_t, std::pair<int, int>> home;
  for (const DemoMap::Actor& a : map.Actors()) home[a.id] = {a.x, a.y};
  peer.sent.clear();
  for (uint32_t t = 1000; t <= 1000 + 3000u * 1200; t += 3000) map.OnTick(peer, t);
  size_t moves = 0;
  for (const Bytes& b : peer.sent) {
    if (ReadU16(b.data()) != 0x0086) continue;
    ++moves;
    const MoveData d = UnpackMoveData(&b[6]);
    const auto& [hx, hy] = home[ReadU32(&b[2])];
    ASSERT_LE(std::abs(d.destX - hx), 4) << ReadU32(&b[2]);
    ASSERT_LE(std::abs(d.destY - hy), 4) << ReadU32(&b[2]);
  }
  EXPECT_GT(moves, 500u);
}

TEST_F(DemoMapTest, WalkChatPickUpTimeAndNames) {
  Bytes walk(8);
  testserver::PackCell(57, 44, 0, &walk[5]);
  map.OnRequest(Req(0x00a7, walk), peer);
  ASSERT_EQ(peer.sent.size(), 1u);
  EXPECT_EQ(ReadU16(peer.sent[0].data()), 0x0087);
  const MoveData d = UnpackMoveData(&peer.sent[0][6]);
  EXPECT_EQ((std::vector<int>{d.startX, d.startY, d.destX, d.destY}),
            (std::vector<int>{50, 50, 57, 44}));
  EXPECT_EQ(map.SelfX(), 57);

  peer.sent.clear();
  const std::string line = "Hero1 : hello";
  Bytes chat(4 + line.size() + 1);
  WriteU16(&chat[2], uint16_t(chat.size()));
  std::memcpy(&chat[4], line.data(), line.size());
  map.OnRequest(Req(0x00f3, chat), peer);
  ASSERT_EQ(peer.sent.size(), 2u);
  EXPECT_EQ(ReadU16(peer.sent[0].data()), 0x008e);
  EXPECT_EQ(ReadU16(&peer.sent[0][2]), peer.sent[0].size());
  EXPECT_STREQ(reinterpret_cast<const char*>(&peer.sent[0][4]), "Hero1 : hello");
  EXPECT_EQ(ReadU16(peer.sent[1].data()), 0x008d);
  EXPECT_EQ(ReadU32(&peer.sent[1][4]), map.Actors()[0].id);
  EXPECT_STREQ(reinterpret_cast<const char*>(&peer.sent[1][8]), "Rowan : I heard \"hello\"");

  // The item once: a second pick-up (or another id) gets nothing.
  for (uint32_t id : {DemoMap::kItemObjectId + 1, DemoMap::kItemObjectId, DemoMap::kItemObjectId}) {
    peer.sent.clear();
    Bytes pick(8);
    WriteU32(&pick[4], id);
    map.OnRequest(Req(0x00f5, pick), peer);
    if (peer.sent.empty()) continue;
    ASSERT_EQ(peer.sent.size(), 2u);
    EXPECT_EQ(ReadU16(peer.sent[0].data()), 0x00a0);
    EXPECT_EQ(int(peer.sent[0].size()), GetPacketLength(0x00a0));
    EXPECT_EQ(ReadU16(&peer.sent[0][6]), DemoMap::kItemId);
    EXPECT_EQ(ReadU16(peer.sent[1].data()), 0x00a1);
  }
  EXPECT_FALSE(map.ItemOnGround());

  peer.sent.clear();
  map.OnTick(peer, 777);
  map.OnRequest(Req(0x0089, Bytes(8)), peer);
  Bytes name(11);
  WriteU32(&name[7], map.Actors()[1].id);
  map.OnRequest(Req(0x008c, name), peer);
  ASSERT_EQ(peer.sent.size(), 2u);
  EXPECT_EQ(ReadU16(peer.sent[0].data()), 0x007f);
  EXPECT_EQ(ReadU32(&peer.sent[0][2]), 777u);
  EXPECT_EQ(ReadU16(peer.sent[1].data()), 0x0095);
  EXPECT_STREQ(reinterpret_cast<const char*>(&peer.sent[1][6]), "Tamsin");
  // One line per request.
  EXPECT_EQ(log.size(), 7u);
}

// A chat line that names a room, the party and the guild: the first character answers each with
// packets laid out as the client reads them; a line naming none gets only the echo and reply.
TEST_F(DemoMapTest, ChatNamingARoomThePartyOrTheGuildIsAnsweredByTheFirstCharacter) {
  const auto say = [&](const std::string& line) {
    peer.sent.clear();
    Bytes chat(4 + line.size() + 1);
    WriteU16(&chat[2], uint16_t(chat.size()));
    std::memcpy(&chat[4], line.data(), line.size());
    map.OnRequest(Req(0x00f3, chat), peer);
  };
  say("Hero1 : hello");
  EXPECT_EQ(peer.sent.size(), 2u);
  say("Hero1 : a Room for the party, then the guild?");
  std::vector<uint16_t> ids;
  for (const Bytes& b : peer.sent) {
    const uint16_t id = ReadU16(b.data());
    ids.push_back(id);
    if (GetPacketLengthTable().IsVariable(id))
      EXPECT_EQ(ReadU16(&b[2]), b.size()) << id;
    else
      EXPECT_EQ(int(b.size()), GetPacketLength(id)) << id;
  }
  ASSERT_EQ(ids, (std::vector<uint16_t>{0x008e, 0x008d, 0x00d7, 0x00fe, 0x0109, 0x016a, 0x017f}));
  const uint32_t host = map.Actors()[0].id;
  EXPECT_EQ(ReadU32(&peer.sent[2][4]), host);
  EXPECT_STREQ(reinterpret_cast<const char*>(&peer.sent[2][17]), "Rowan's tea room");
  EXPECT_STREQ(reinterpret_cast<const char*>(&peer.sent[3][6]), "Rowan's band");
  EXPECT_EQ(ReadU32(&peer.sent[4][4]), host);
  EXPECT_STREQ(reinterpret_cast<const char*>(&peer.sent[4][8]), "Rowan : welcome to the band");
  EXPECT_STREQ(reinterpret_cast<const char*>(&peer.sent[5][6]), "Lanterns");
  EXPECT_STREQ(reinterpret_cast<const char*>(&peer.sent[6][4]), "Rowan : the guild meets at dusk");
}

// With the warps on: each of the three maps shows its portal as a warp NPC where it stands; a walk
// onto it (or beside it) changes the map once the character had the time to walk there, to the
// cell the portal names; away from the home map the map shows its portal alone, its characters
// neither answer nor wander, and back home they are shown again.
class DemoWarpTest : public DemoMapTest {
 protected:
  void SetUp() override {
    map.SetWarps(true);
    DemoMapTest::SetUp();
  }
  // The stand entries sent for the map loaded.
  std::vector<StandEntryFields> Load() {
    peer.sent.clear();
    map.OnRequest(Req(0x007d, Bytes(2)), peer);
    std::vector<StandEntryFields> shown;
    for (const Bytes& b : peer.sent) {
      StandEntryFields f;
      if (ReadU16(b.data()) == 0x0078 &&
          ReadStandEntry(PacketView(b.data(), uint32_t(b.size())), 0, &f))
        shown.push_back(f);
    }
    return shown;
  }
  void Walk(int x, int y) {
    Bytes walk(8);
    testserver::PackCell(x, y, 0, &walk[5]);
    map.OnRequest(Req(0x00a7, walk), peer);
  }
  // The map changes sent while the clock runs from `from` to `to`, in steps of 50 ms.
  std::vector<Bytes> ChangesBetween(uint32_t from, uint32_t to) {
    std::vector<Bytes> changes;
    for (uint32_t t = from; t <= to; t += 50) {
      peer.sent.clear();
      map.OnTick(peer, t);
      for (const Bytes& b : peer.sent)
        if (ReadU16(b.data()) == 0x0091) changes.push_back(b);
    }
    return changes;
  }
};

TEST_F(DemoWarpTest, ThePortalsLeadRoundTheThreeMaps) {
  const auto& portals = DemoMap::Portals();
  ASSERT_EQ(portals.size(), 3u);
  uint32_t now = 1000;
  map.OnTick(peer, now);
  for (size_t i = 0; i < portals.size(); ++i) {
    const DemoMap::Portal& portal = portals[i];
    SCOPED_TRACE(portal.map);
    ASSERT_EQ(map.MapName(), portal.map);
    const std::vector<StandEntryFields> shown = Load();
    const auto at = std::find_if(shown.begin(), shown.end(),
                                 [&](const StandEntryFields& f) { return f.actorId == portal.id; });
    ASSERT_NE(at, shown.end());
    EXPECT_EQ(at->job, 45);
    EXPECT_EQ(at->objectKind, 6);
    const PosDir cell = UnpackPosDir(at->position);
    EXPECT_EQ(std::make_pair(cell.x, cell.y), std::make_pair(portal.x, portal.y));
    // The home map shows its characters too, the others their portal alone.
    EXPECT_EQ(shown.size(), i == 0 ? map.Actors().size() + 1 : 1u);
    // The portal leads on to the next map, and the one after the last back to the first.
    EXPECT_STREQ(portal.toMap, portals[(i + 1) % portals.size()].map);

    // A walk onto the portal from ten cells away: no change before the walk's time.
    const int fromX = portal.x - 10, fromY = portal.y;
    Walk(fromX, fromY);
    ASSERT_TRUE(ChangesBetween(now, now + 1000).empty());
    map.OnTick(peer, now += 1050);
    Walk(portal.x, portal.y);
    EXPECT_TRUE(ChangesBetween(now, now + 1400).empty()) << "ten cells take 1500 ms";
    const std::vector<Bytes> changes = ChangesBetween(now + 1450, now + 2500);
    now += 2550;
    ASSERT_EQ(changes.size(), 1u);
    const Bytes& b = changes[0];
    EXPECT_EQ(int(b.size()), GetPacketLength(0x0091));
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[2]),
                 (std::string(portal.toMap) + ".gat").c_str());
    EXPECT_EQ(std::make_pair(int(ReadU16(&b[18])), int(ReadU16(&b[20]))),
              std::make_pair(portal.toX, portal.toY));
    EXPECT_EQ(map.MapName(), portal.toMap);
    EXPECT_EQ(std::make_pair(map.SelfX(), map.SelfY()), std::make_pair(portal.toX, portal.toY));
  }
  // Home again: the characters are back where they stood.
  EXPECT_EQ(Load().size(), map.Actors().size() + 1);
}

TEST_F(DemoWarpTest, OnlyAWalkEndingOnThePortalOrBesideItWarps) {
  const DemoMap::Portal& portal = DemoMap::Portals()[0];
  struct Case {
    int dx, dy;
    bool warps;
  } cases[] = {{0, 0, true}, {1, -1, true}, {-1, 1, true}, {2, 0, false}, {0, -2, false}};
  uint32_t now = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    map.Enter(2000001, "Hero1", 50, 50);
    map.OnTick(peer, now);
    Walk(portal.x + c.dx, portal.y + c.dy);
    EXPECT_EQ(ChangesBetween(now, now + 8000).size(), c.warps ? 1u : 0u);
    now += 8050;
  }
  // A walk elsewhere before the character got there: it never arrives.
  map.Enter(2000001, "Hero1", 50, 50);
  map.OnTick(peer, now);
  Walk(portal.x, portal.y);
  Walk(portal.x + 5, portal.y);
  EXPECT_TRUE(ChangesBetween(now, now + 8000).empty());
  EXPECT_EQ(map.MapName(), "demo");
}

TEST_F(DemoWarpTest, AwayFromHomeNobodyAnswersOrWanders) {
  const DemoMap::Portal& portal = DemoMap::Portals()[0];
  map.OnTick(peer, 1000);
  Walk(portal.x, portal.y);
  ASSERT_EQ(ChangesBetween(1000, 9000).size(), 1u);
  ASSERT_FALSE(map.AtHome());
  log.clear();
  Load();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "map: 0x007d map loaded: sakura: a warp portal to einbroch at 56,56");
  // The portal alone, and the character's money and items again; no stall, no ground item.
  std::vector<uint16_t> ids;
  for (const Bytes& b : peer.sent) ids.push_back(ReadU16(b.data()));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x0078), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x00b1), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x009d), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x0131), 0);
  peer.sent.clear();
  map.OnRequest(Req(0x00f3, ChatRequest("Hero1 : hello")), peer);
  ASSERT_EQ(peer.sent.size(), 1u);
  EXPECT_EQ(ReadU16(peer.sent[0].data()), 0x008e);
  peer.sent.clear();
  for (uint32_t t = 9000; t <= 30000; t += 500) map.OnTick(peer, t);
  EXPECT_TRUE(peer.sent.empty());
}

// The login flow's map server: a character whose map connection closed (a return to the
// character list, a lost connection) and who enters again gets the acceptance as the first
// packet of the new connection; nothing is sent unasked before it, however much time passes.
TEST(DemoLoginFlow, ASecondMapEntryIsAcceptedBeforeTheMapSendsAnything) {
  testserver::LoginOptions options;
  testserver::LoginFlow flow(options);
  RecordingPeer account, chars;
  Bytes login(55);
  std::memcpy(&login[6], "demo", 4);
  std::memcpy(&login[30], "demo", 4);
  flow.OnRequest(Req(0x0064, login, testserver::kAccount), account);
  ASSERT_EQ(account.sent.size(), 1u);
  ASSERT_EQ(ReadU16(account.sent[0].data()), 0x0069);
  const uint32_t key1 = ReadU32(&account.sent[0][4]), accountId = ReadU32(&account.sent[0][8]),
                 key2 = ReadU32(&account.sent[0][12]);
  Bytes enter(17);
  WriteU32(&enter[2], accountId);
  WriteU32(&enter[6], key1);
  WriteU32(&enter[10], key2);
  flow.OnRequest(Req(0x0065, enter, testserver::kChar), chars);
  flow.OnRequest(Req(0x0066, Bytes(3), testserver::kChar), chars);
  ASSERT_FALSE(chars.sent.empty());
  ASSERT_EQ(ReadU16(chars.sent.back().data()), 0x0071);
  const uint32_t charId = ReadU32(&chars.sent.back()[2]);
  Bytes mapEnter(26);
  WriteU32(&mapEnter[4], accountId);
  WriteU32(&mapEnter[9], charId);
  WriteU32(&mapEnter[17], key1);

  uint32_t now = 1000;
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    RecordingPeer map;
    testserver::Peer* const clients[3] = {nullptr, nullptr, &map};
    flow.OnConnect(testserver::kMap, map);
    for (int i = 0; i < 40; ++i) flow.OnTick(now += 500, clients);
    EXPECT_TRUE(map.sent.empty());
    flow.OnRequest(Req(0x009b, mapEnter), map);
    ASSERT_FALSE(map.sent.empty());
    EXPECT_EQ(ReadU16(map.sent[0].data()), 0x0073);
    flow.OnRequest(Req(0x007d, Bytes(2)), map);
    for (int i = 0; i < 40; ++i) flow.OnTick(now += 500, clients);
    EXPECT_GT(map.sent.size(), 5u) << "the characters shown, then wandering";
    flow.OnClose(testserver::kMap);
  }
}

// Two accounts of one login flow, each logged in on its own connections up to the map.
class TwoPlayersTest : public ::testing::Test {
 protected:
  TwoPlayersTest() : flow(Options()) {}
  static testserver::LoginOptions Options() {
    testserver::LoginOptions o;
    o.players = 2;
    o.still = true;
    return o;
  }
  // Logs `account` in and enters the map with its first character on `map`; its account id.
  uint32_t Enter(const char* account, RecordingPeer& map) {
    RecordingPeer login, chars;
    Bytes req(55);
    std::memcpy(&req[6], account, std::strlen(account));
    std::memcpy(&req[30], "demo", 4);
    flow.OnRequest(Req(0x0064, req, testserver::kAccount), login);
    EXPECT_EQ(ReadU16(login.sent.at(0).data()), 0x0069) << account;
    const uint32_t key1 = ReadU32(&login.sent[0][4]), id = ReadU32(&login.sent[0][8]),
                   key2 = ReadU32(&login.sent[0][12]);
    Bytes enter(17);
    WriteU32(&enter[2], id);
    WriteU32(&enter[6], key1);
    WriteU32(&enter[10], key2);
    flow.OnRequest(Req(0x0065, enter, testserver::kChar), chars);
    flow.OnRequest(Req(0x0066, Bytes(3), testserver::kChar), chars);
    EXPECT_EQ(ReadU16(chars.sent.back().data()), 0x0071) << account;
    Bytes mapEnter(26);
    WriteU32(&mapEnter[4], id);
    WriteU32(&mapEnter[9], ReadU32(&chars.sent.back()[2]));
    WriteU32(&mapEnter[17], key1);
    flow.OnConnect(testserver::kMap, map);
    flow.OnRequest(Req(0x009b, mapEnter), map);
    EXPECT_EQ(ReadU16(map.sent.at(0).data()), 0x0073) << account;
    return id;
  }
  // The packets of `peer` with this id.
  static std::vector<Bytes> Sent(const RecordingPeer& peer, uint16_t id) {
    std::vector<Bytes> out;
    for (const Bytes& b : peer.sent)
      if (ReadU16(b.data()) == id) out.push_back(b);
    return out;
  }
  testserver::LoginFlow flow;
  RecordingPeer a, b;
};

TEST_F(TwoPlayersTest, EachSeesTheOtherEnterWalkSpeakAndLeave) {
  const uint32_t idA = Enter("demo", a), idB = Enter("demo2", b);
  ASSERT_NE(idA, idB);
  // Nobody sees anybody before its map is loaded; then each sees the other where it stands.
  flow.OnRequest(Req(0x007d, Bytes(2)), a);
  for (const Bytes& e : Sent(a, 0x0078)) EXPECT_NE(ReadU32(&e[3]), idB);
  a.sent.clear();
  flow.OnRequest(Req(0x007d, Bytes(2)), b);
  ASSERT_EQ(Sent(a, 0x0078).size(), 1u);
  EXPECT_EQ(ReadU32(&Sent(a, 0x0078)[0][3]), idB);
  const PosDir atB = UnpackPosDir(&Sent(a, 0x0078)[0][47]);
  EXPECT_EQ((std::vector<int>{atB.x, atB.y}), (std::vector<int>{52, 50}));
  const auto seenByB = Sent(b, 0x0078);
  ASSERT_EQ(std::count_if(seenByB.begin(), seenByB.end(),
                          [&](const Bytes& e) { return ReadU32(&e[3]) == idA; }),
            1);

  // B walks: A sees the move from where B stood; B gets its own acknowledgement only.
  a.sent.clear(), b.sent.clear();
  Bytes walk(8);
  testserver::PackCell(55, 47, 0, &walk[5]);
  flow.OnRequest(Req(0x00a7, walk), b);
  ASSERT_EQ(a.sent.size(), 1u);
  uint32_t mover = 0;
  ActorMoveRecord move;
  ASSERT_TRUE(DecodeActorMove(PacketView(a.sent[0].data(), a.sent[0].size()), &mover, &move));
  EXPECT_EQ(mover, idB);
  EXPECT_EQ((std::vector<int>{move.startX, move.startY, move.destX, move.destY}),
            (std::vector<int>{52, 50, 55, 47}));
  EXPECT_TRUE(Sent(b, 0x0086).empty());

  // A speaks: B reads the line with A as the speaker; A's echo and the map's answer stay with A.
  a.sent.clear(), b.sent.clear();
  const std::string line = "Hero1 : hello Hero3";
  Bytes chat(4 + line.size() + 1);
  WriteU16(&chat[2], uint16_t(chat.size()));
  std::memcpy(&chat[4], line.data(), line.size());
  flow.OnRequest(Req(0x00f3, chat), a);
  ASSERT_EQ(b.sent.size(), 1u);
  EXPECT_EQ(ReadU16(b.sent[0].data()), 0x008d);
  EXPECT_EQ(ReadU16(&b.sent[0][2]), b.sent[0].size());
  EXPECT_EQ(ReadU32(&b.sent[0][4]), idA);
  EXPECT_STREQ(reinterpret_cast<const char*>(&b.sent[0][8]), line.c_str());
  EXPECT_EQ(Sent(a, 0x008e).size(), 1u);

  // A shows an emotion: both see it over A, and A's own notice lets its next emotion go.
  a.sent.clear(), b.sent.clear();
  flow.OnRequest(Req(0x00bf, Bytes{0, 0, 2}), a);
  for (RecordingPeer* seer : {&a, &b}) {
    ASSERT_EQ(Sent(*seer, 0x00c0).size(), 1u);
    EXPECT_EQ(ReadU32(&Sent(*seer, 0x00c0)[0][2]), idA);
    EXPECT_EQ(Sent(*seer, 0x00c0)[0][6], 2);
  }

  // B asks A's name.
  b.sent.clear();
  Bytes name(11);
  WriteU32(&name[7], idA);
  flow.OnRequest(Req(0x008c, name), b);
  ASSERT_EQ(Sent(b, 0x0095).size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(b, 0x0095)[0][6]), "Hero1");

  // B's connection closes: A sees it leave; a closed A then sends B nothing.
  a.sent.clear(), b.sent.clear();
  flow.OnDisconnect(testserver::kMap, b);
  ASSERT_EQ(a.sent.size(), 1u);
  EXPECT_EQ(ReadU16(a.sent[0].data()), 0x0080);
  EXPECT_EQ(ReadU32(&a.sent[0][2]), idB);
  flow.OnRequest(Req(0x00f3, chat), a);
  EXPECT_TRUE(b.sent.empty());
}

// A player who walks onto the demo map's portal leaves the other's view once the map changes;
// on the new map neither sees the other nor hears its walks and lines until both are there.
TEST_F(TwoPlayersTest, APlayerWhoChangesMapLeavesTheOthersView) {
  const uint32_t idA = Enter("demo", a), idB = Enter("demo2", b);
  flow.OnRequest(Req(0x007d, Bytes(2)), a);
  flow.OnRequest(Req(0x007d, Bytes(2)), b);
  uint32_t now = 1000;
  testserver::Peer* const clients[3] = {nullptr, nullptr, &a};
  flow.OnTick(now, clients);
  const testserver::DemoMap::Portal& portal = testserver::DemoMap::Portals()[0];
  const auto walkTo = [&](RecordingPeer& who, int x, int y) {
    Bytes walk(8);
    testserver::PackCell(x, y, 0, &walk[5]);
    flow.OnRequest(Req(0x00a7, walk), who);
  };
  const auto say = [&](RecordingPeer& who, const std::string& line) {
    flow.OnRequest(Req(0x00f3, ChatRequest(line)), who);
  };
  // Until the change B sees A walk; then A vanishes (out of sight) for B.
  walkTo(a, portal.x, portal.y);
  ASSERT_EQ(Sent(b, 0x0086).size(), 1u);
  a.sent.clear(), b.sent.clear();
  for (int i = 0; i < 200 && Sent(a, 0x0091).empty(); ++i) flow.OnTick(now += 50, clients);
  ASSERT_EQ(Sent(a, 0x0091).size(), 1u);
  ASSERT_EQ(Sent(b, 0x0080).size(), 1u);
  EXPECT_EQ(ReadU32(&Sent(b, 0x0080)[0][2]), idA);
  EXPECT_EQ(Sent(b, 0x0080)[0][6], 0);

  // A loads the petal map: B's entry is not among what it sees, and B is not told of A.
  a.sent.clear(), b.sent.clear();
  flow.OnRequest(Req(0x007d, Bytes(2)), a);
  for (const Bytes& e : Sent(a, 0x0078)) EXPECT_NE(ReadU32(&e[3]), idB);
  EXPECT_TRUE(b.sent.empty());
  walkTo(b, 48, 48);
  say(b, "Hero3 : anyone?");
  say(a, "Hero1 : here");
  EXPECT_TRUE(Sent(a, 0x0086).empty());
  EXPECT_TRUE(Sent(a, 0x008d).empty());
  for (const Bytes& heard : Sent(b, 0x008d)) EXPECT_NE(ReadU32(&heard[4]), idA);
  // A party's member list names the map each member is on.
  Bytes make(28);
  std::memcpy(&make[2], "Band", 4);
  flow.OnRequest(Req(0x01e8, make), a);
  ASSERT_EQ(Sent(a, 0x00fb).size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(a, 0x00fb)[0][28 + 28]), "sakura.gat");

  // B follows: once it has loaded the petal map they see each other there.
  walkTo(b, portal.x, portal.y);
  for (int i = 0; i < 200 && Sent(b, 0x0091).empty(); ++i) flow.OnTick(now += 50, clients);
  ASSERT_EQ(Sent(b, 0x0091).size(), 1u);
  a.sent.clear(), b.sent.clear();
  flow.OnRequest(Req(0x007d, Bytes(2)), b);
  ASSERT_EQ(Sent(a, 0x0078).size(), 1u);
  EXPECT_EQ(ReadU32(&Sent(a, 0x0078)[0][3]), idB);
  const auto seenByB = Sent(b, 0x0078);
  EXPECT_EQ(std::count_if(seenByB.begin(), seenByB.end(),
                          [&](const Bytes& e) { return ReadU32(&e[3]) == idA; }),
            1);
}

// Each account logs in with its own name only (a third is refused), and both enter the map.
TEST_F(TwoPlayersTest, AccountsAreTheirOwn) {
  RecordingPeer login;
  Bytes req(55);
  std::memcpy(&req[6], "demo3", 5);
  std::memcpy(&req[30], "demo", 4);
  flow.OnRequest(Req(0x0064, req, testserver::kAccount), login);
  ASSERT_EQ(login.sent.size(), 1u);
  EXPECT_EQ(ReadU16(login.sent[0].data()), 0x006a) << "only two accounts play";
  flow.logLines.clear();
  RecordingPeer mapA, mapB;
  Enter("demo", mapA);
  Enter("demo2", mapB);
  for (const std::string& l : flow.logLines) EXPECT_EQ(l.find("refused"), std::string::npos) << l;
}

// The party between the two: made by the first, the second invited by name and accepting; the
// requests that cannot be granted are refused and change nothing.
TEST_F(TwoPlayersTest, APartyIsMadeAndTheOtherInvitedIntoIt) {
  const uint32_t idA = Enter("demo", a), idB = Enter("demo2", b);
  flow.OnRequest(Req(0x007d, Bytes(2)), a);
  flow.OnRequest(Req(0x007d, Bytes(2)), b);
  const auto named = [](uint16_t id, size_t size, const char* name) {
    Bytes r(size);
    std::memcpy(&r[2], name, std::strlen(name));
    return Req(id, r);
  };
  const auto inviteResult = [](const RecordingPeer& p) {
    const std::vector<Bytes> got = Sent(p, 0x00fd);
    return got.size() == 1 ? int(got[0][26]) : -1;
  };
  // The member records of a list: (account id, name, role).
  using Member = std::tuple<uint32_t, std::string, int>;
  const auto members = [](const Bytes& list) {
    std::vector<Member> out;
    EXPECT_EQ(ReadU16(&list[2]), list.size());
    for (size_t at = 28; at + 46 <= list.size(); at += 46)
      out.push_back({ReadU32(&list[at]), reinterpret_cast<const char*>(&list[at + 4]), list[at + 44]});
    return out;
  };
  a.sent.clear(), b.sent.clear();
  flow.OnRequest(named(0x01e8, 28, "Band"), a);
  ASSERT_EQ(Sent(a, 0x00fa).size(), 1u);
  EXPECT_EQ(Sent(a, 0x00fa)[0][2], 0);
  ASSERT_EQ(Sent(a, 0x00fb).size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(a, 0x00fb)[0][4]), "Band");
  EXPECT_EQ(members(Sent(a, 0x00fb)[0]), (std::vector<Member>{{idA, "Hero1", 0}}));
  EXPECT_TRUE(b.sent.empty());

  // Refused: a second party of its leader, an invitation by one who leads none, of a name not
  // on the map, and an answer without an invitation.
  struct Refusal {
    const char* what;
    RecordingPeer* from;
    testserver::Request request;
  } refusals[] = {
      {"second party", &a, named(0x01e8, 28, "Other")},
      {"not a leader", &b, named(0x02c4, 26, "Hero1")},
      {"nobody by that name", &a, named(0x02c4, 26, "Nobody")},
  };
  for (Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    a.sent.clear(), b.sent.clear();
    flow.OnRequest(r.request, *r.from);
    const bool make = r.request.id == 0x01e8;
    if (make)
      EXPECT_EQ(Sent(*r.from, 0x00fa).at(0)[2], 1);
    else
      EXPECT_EQ(inviteResult(*r.from), 1);
    EXPECT_TRUE(Sent(a, 0x00fe).empty() && Sent(b, 0x00fe).empty());
  }
  Bytes answer(7);
  WriteU32(&answer[2], 71);
  answer[6] = 1;
  a.sent.clear(), b.sent.clear();
  flow.OnRequest(Req(0x02c7, answer), b);
  EXPECT_TRUE(a.sent.empty() && b.sent.empty()) << "no invitation was sent yet";

  // The invitation names the party; an answer for another party is not taken.
  flow.OnRequest(named(0x02c4, 26, "Hero3"), a);
  ASSERT_EQ(Sent(b, 0x00fe).size(), 1u);
  const uint32_t partyId = ReadU32(&Sent(b, 0x00fe)[0][2]);
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(b, 0x00fe)[0][6]), "Band");
  WriteU32(&answer[2], partyId + 1);
  a.sent.clear(), b.sent.clear();
  flow.OnRequest(Req(0x02c7, answer), b);
  EXPECT_TRUE(a.sent.empty() && b.sent.empty());

  // Accepted: the leader is told, and both get the list of both and each one's hit points.
  WriteU32(&answer[2], partyId);
  flow.OnRequest(Req(0x02c7, answer), b);
  EXPECT_EQ(inviteResult(a), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(a, 0x00fd)[0][2]), "Hero3");
  for (RecordingPeer* p : {&a, &b}) {
    ASSERT_EQ(Sent(*p, 0x00fb).size(), 1u);
    EXPECT_EQ(members(Sent(*p, 0x00fb)[0]),
              (std::vector<Member>{{idA, "Hero1", 0}, {idB, "Hero3", 1}}));
    const std::vector<Bytes> hp = Sent(*p, 0x0106);
    ASSERT_EQ(hp.size(), 2u);
    EXPECT_EQ(ReadU32(&hp[1][2]), idB);
    EXPECT_EQ((std::vector<int>{ReadU16(&hp[1][6]), ReadU16(&hp[1][8])}), (std::vector<int>{40, 40}));
  }
  ASSERT_EQ(flow.Players().Parties().size(), 1u);
}

// A trade between the two: asked and accepted, the first puts in a herb and the second money,
// both confirm and commit, and the goods change hands in both inventories; asking one who is
// trading, putting in more than is held, and committing before both confirmed are refused.
// The first character's party, named in a chat line: its invitation accepted, the member list
// names the first character as the leader and the player as a member (the party window fills).
TEST_F(TwoPlayersTest, TheFirstCharactersPartyIsJoinedByItsInvitation) {
  const uint32_t id = Enter("demo", a);
  flow.OnRequest(Req(0x007d, Bytes(2)), a);
  const std::string line = "Hero1 : a party please";
  Bytes chat(4 + line.size() + 1);
  WriteU16(&chat[2], uint16_t(chat.size()));
  std::memcpy(&chat[4], line.data(), line.size());
  flow.OnRequest(Req(0x00f3, chat), a);
  ASSERT_EQ(Sent(a, 0x00fe).size(), 1u);
  const uint32_t party = ReadU32(&Sent(a, 0x00fe)[0][2]);
  a.sent.clear();
  Bytes answer(7);
  WriteU32(&answer[2], party);
  answer[6] = 1;
  flow.OnRequest(Req(0x02c7, answer), a);
  ASSERT_EQ(Sent(a, 0x00fb).size(), 1u);
  const Bytes list = Sent(a, 0x00fb)[0];
  ASSERT_EQ(list.size(), 28u + 2 * 46u);
  EXPECT_EQ(ReadU16(&list[2]), list.size());
  EXPECT_STREQ(reinterpret_cast<const char*>(&list[4]), "Rowan's band");
  EXPECT_STREQ(reinterpret_cast<const char*>(&list[28 + 4]), "Rowan");
  EXPECT_EQ(list[28 + 44], 0) << "the leader";
  EXPECT_EQ(ReadU32(&list[74]), id);
  EXPECT_STREQ(reinterpret_cast<const char*>(&list[74 + 4]), "Hero1");
  EXPECT_EQ(list[74 + 44], 1);
  EXPECT_EQ(Sent(a, 0x0106).size(), 2u) << "both members' hit points";
}

TEST_F(TwoPlayersTest, ATradeMovesTheItemAndTheMoney) {
  const uint32_t idA = Enter("demo", a), idB = Enter("demo2", b);
  (void)idA;
  flow.OnRequest(Req(0x007d, Bytes(2)), a);
  flow.OnRequest(Req(0x007d, Bytes(2)), b);
  // The first picks up the herb beside its start: index 2 of its inventory.
  Bytes pick(8);
  WriteU32(&pick[4], DemoMap::kItemObjectId);
  flow.OnRequest(Req(0x00f5, pick), a);
  const auto mapOf = [&](size_t i) -> const DemoMap& { return *flow.Players().Players()[i].map; };
  ASSERT_EQ(mapOf(0).Inventory().count(2), 1u);
  const auto ask = [&](uint16_t id, Bytes bytes, RecordingPeer& from) {
    a.sent.clear(), b.sent.clear();
    flow.OnRequest(Req(id, std::move(bytes)), from);
  };
  const auto one = [](uint8_t v) { return Bytes{0, 0, v}; };
  const auto add = [](uint16_t index, uint32_t count) {
    Bytes r(8);
    WriteU16(&r[2], index);
    WriteU32(&r[4], count);
    return r;
  };
  Bytes askB(6);
  WriteU32(&askB[2], idB);
  ask(0x00e4, askB, a);
  ASSERT_EQ(Sent(b, 0x00e5).size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(b, 0x00e5)[0][2]), "Hero1");
  Bytes askA(6);
  WriteU32(&askA[2], idA);
  ask(0x00e4, askA, b);
  ASSERT_EQ(Sent(b, 0x00e7).size(), 1u);
  EXPECT_EQ(Sent(b, 0x00e7)[0][2], 2) << "the one asked is in a trade already";
  ask(0x00e6, one(3), b);
  for (RecordingPeer* p : {&a, &b}) {
    ASSERT_EQ(Sent(*p, 0x00e7).size(), 1u);
    EXPECT_EQ(Sent(*p, 0x00e7)[0][2], 3);
  }

  ask(0x00e8, add(2, 2), a);  // one herb is held
  ASSERT_EQ(Sent(a, 0x00ea).size(), 1u);
  EXPECT_EQ(Sent(a, 0x00ea)[0][4], 1);
  EXPECT_TRUE(Sent(b, 0x00e9).empty());
  ask(0x00e8, add(2, 1), a);
  EXPECT_EQ(Sent(a, 0x00ea).at(0)[4], 0);
  ASSERT_EQ(Sent(b, 0x00e9).size(), 1u);
  EXPECT_EQ(ReadU32(&Sent(b, 0x00e9)[0][2]), 1u);
  EXPECT_EQ(ReadU16(&Sent(b, 0x00e9)[0][6]), DemoMap::kItemId);
  ask(0x00e8, add(0, 300), b);
  EXPECT_EQ(ReadU32(&Sent(a, 0x00e9).at(0)[2]), 300u);
  EXPECT_EQ(ReadU16(&Sent(a, 0x00e9)[0][6]), 0) << "money";

  ask(0x00eb, Bytes(2), a);
  EXPECT_EQ(Sent(a, 0x00ec).at(0)[2], 0);
  EXPECT_EQ(Sent(b, 0x00ec).at(0)[2], 1);
  ask(0x00eb, Bytes(2), b);
  ask(0x00ef, Bytes(2), a);
  EXPECT_TRUE(a.sent.empty() && b.sent.empty()) << "waits for the other's commit";
  ask(0x00ef, Bytes(2), b);
  for (RecordingPeer* p : {&a, &b}) {
    EXPECT_EQ(Sent(*p, 0x00f0).at(0)[2], 0);
    EXPECT_EQ(Sent(*p, 0x00f1).size(), 1u);
  }
  EXPECT_EQ(Sent(a, 0x00af).size(), 1u) << "the herb leaves the first's inventory";
  ASSERT_EQ(Sent(b, 0x00a0).size(), 1u) << "and arrives in the second's";
  EXPECT_EQ(ReadU16(&Sent(b, 0x00a0)[0][6]), DemoMap::kItemId);
  EXPECT_TRUE(mapOf(0).Inventory().empty());
  ASSERT_EQ(mapOf(1).Inventory().size(), 1u);
  EXPECT_EQ(mapOf(1).Inventory().begin()->second.itemId, DemoMap::kItemId);
  EXPECT_EQ(mapOf(0).Zeny(), DemoMap::kStartZeny + 300);
  EXPECT_EQ(mapOf(1).Zeny(), DemoMap::kStartZeny - 300);
  EXPECT_TRUE(flow.Players().Trades().empty());

  // A card goes from one to the other: it leaves the first's cards and joins the second's.
  ask(0x00e4, askB, a);
  ask(0x00e6, one(3), b);
  ask(0x00e8, add(testserver::DemoCards::kCard, 1), a);
  EXPECT_EQ(Sent(a, 0x00ea).at(0)[4], 0);
  ask(0x00eb, Bytes(2), a);
  ask(0x00eb, Bytes(2), b);
  ask(0x00ef, Bytes(2), a);
  ask(0x00ef, Bytes(2), b);
  ASSERT_EQ(Sent(b, 0x00a0).size(), 1u);
  EXPECT_EQ(ReadU16(&Sent(b, 0x00a0)[0][2]), testserver::DemoCards::kCard);
  EXPECT_EQ(mapOf(0).Cards().things.at(testserver::DemoCards::kCard).count,
            testserver::DemoCards::kStartCards - 1);
  EXPECT_EQ(mapOf(1).Cards().things.at(testserver::DemoCards::kCard).count,
            testserver::DemoCards::kStartCards + 1);

  // A commit before both confirmed ends the trade as failed, and nothing moves.
  ask(0x00e4, askB, a);
  ask(0x00e6, one(3), b);
  ask(0x00eb, Bytes(2), a);
  ask(0x00ef, Bytes(2), a);
  for (RecordingPeer* p : {&a, &b}) EXPECT_EQ(Sent(*p, 0x00f0).at(0)[2], 1);
  EXPECT_TRUE(flow.Players().Trades().empty());
  EXPECT_EQ(mapOf(1).Inventory().size(), 1u);
}

// The gear, the status, the pet and the companion: their answers against what the map keeps.
class DemoGearTest : public DemoDealTest {
 protected:
  void SetUp() override {
    DemoDealTest::SetUp();
    map.OnRequest(Req(0x007d, Bytes(2)), peer);
  }
  std::vector<uint16_t> Wear(uint16_t index, uint16_t place) {
    return Ask(0x00a9, Fields(6, {{2, index}, {4, place}}));
  }
  // The (index, item id, type, place, worn) records of the last equipment list.
  using EquipRecord = std::tuple<int, int, int, int, int>;
  std::vector<EquipRecord> EquipList() {
    const Bytes& b = Sent(0x00a4);
    std::vector<EquipRecord> out;
    for (size_t at = 4; at + 20 <= b.size(); at += 20)
      out.push_back({ReadU16(&b[at]), ReadU16(&b[at + 2]), b[at + 4], ReadU16(&b[at + 6]),
                     ReadU16(&b[at + 8])});
    return out;
  }
  // The (part, value) of the look change sent for the character.
  std::pair<int, uint32_t> Look() {
    const Bytes& b = Sent(0x01d7);
    EXPECT_EQ(ReadU32(&b[2]), 2000001u);
    return {b[6], ReadU32(&b[7])};
  }
  static Bytes Said(const std::string& text) {
    Bytes b(4 + text.size() + 1);
    WriteU16(&b[2], uint16_t(b.size()));
    std::memcpy(&b[4], text.data(), text.size());
    return b;
  }
};

// Map entry lists the plain pieces (the egg), then the wearable ones, none worn, then the stats
// with their costs and the points to spend.
TEST_F(DemoGearTest, MapEntryListsThePiecesAndTheStatus) {
  using Ids = std::vector<uint16_t>;
  peer.sent.clear();
  const Ids ids = Ask(0x007d, Bytes(2));
  ASSERT_GE(ids.size(), 5u);
  EXPECT_EQ(Ids(ids.end() - 5, ids.end()), (Ids{0x00a3, 0x00a4, 0x00bd, 0x00b0, 0x00b0}))
      << "the lists, the stats, then the weight limit and the weight";
  const Bytes& plain = Sent(0x00a3);
  ASSERT_EQ(plain.size(), 4u + 3 * 10);
  using Plain = std::tuple<int, int, int, int>;  // index, item, type, count
  std::vector<Plain> got;
  for (size_t at = 4; at < plain.size(); at += 10)
    got.push_back({ReadU16(&plain[at]), ReadU16(&plain[at + 2]), plain[at + 4],
                   int16_t(ReadU16(&plain[at + 6]))});
  // The egg, then the cards and the book (demo_cards_test.cpp).
  EXPECT_EQ(got, (std::vector<Plain>{{43, 9001, 7, 1}, {80, 4001, 6, 2}, {81, 7001, 3, 1}}));
  EXPECT_EQ(EquipList(), (std::vector<EquipRecord>{{40, 1101, 4, 0x0002, 0},
                                                    {41, 2211, 5, 0x0100, 0},
                                                    {42, 2301, 5, 0x0010, 0}}));
  const Bytes& status = Sent(0x00bd);
  EXPECT_EQ(ReadU16(&status[2]), 48);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(status[size_t(4 + 2 * i)], 5) << i;
    EXPECT_EQ(status[size_t(5 + 2 * i)], 2) << i;
  }
}

// Wearing answers with the worn places, the look the piece gives and the equipment list again;
// a piece asked for a place it does not fit, a piece that is not worn at all and an index the
// character lacks are refused with nothing else. Wearing a second piece of a place takes off
// the first.
TEST_F(DemoGearTest, WearingAnswersWithThePlacesTheLookAndTheList) {
  using Ids = std::vector<uint16_t>;
  const struct {
    uint16_t index, place;
    int result, worn, part;
    uint32_t value;
  } cases[] = {
      {40, 0x0002, 1, 0x0002, 2, 1101},  // the sword: the weapon's look is its item id
      {41, 0x0100, 1, 0x0100, 4, 40},    // the helm: the top headgear's view
      {42, 0x0010, 1, 0x0010, 0, 0},     // the jacket changes no look
      {40, 0x0100, 0, 0, 0, 0},          // the sword on the head
      {43, 0x0002, 0, 0, 0, 0},          // the egg
      {99, 0x0002, 0, 0, 0, 0},          // nothing there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const Ids ids = Wear(c.index, c.place);
    if (c.result == 0) {
      EXPECT_EQ(ids, Ids{0x00aa});
    } else if (c.part == 0) {
      EXPECT_EQ(ids, (Ids{0x00aa, 0x00a4}));
    } else {
      EXPECT_EQ(ids, (Ids{0x00aa, 0x01d7, 0x00a4}));
      EXPECT_EQ(Look(), std::make_pair(c.part, c.value));
    }
    const Bytes& ack = Sent(0x00aa);
    EXPECT_EQ((std::vector<int>{ReadU16(&ack[2]), ReadU16(&ack[4]), ack[6]}),
              (std::vector<int>{c.index, c.worn, c.result}));
  }
  Wear(42, 0x0010);
  EXPECT_EQ(EquipList(), (std::vector<EquipRecord>{{40, 1101, 4, 0x0002, 0x0002},
                                                    {41, 2211, 5, 0x0100, 0x0100},
                                                    {42, 2301, 5, 0x0010, 0x0010}}));
  EXPECT_EQ(map.Gear().looks, (std::map<uint8_t, uint32_t>{{2, 1101}, {4, 40}}));
  EXPECT_EQ(log.back(), "map: 0x00a9 wear index=42 at 0x0010: Leather_Jacket worn");
}

// The weight limit and the weight carried (status values 25 and 24, in tenths): both at map
// entry and after a map is loaded again, the weight again after each change of what is held
// (bought, stored, picked up, sold), the limit after a raise of strength; nothing when a request
// changes neither.
TEST_F(DemoGearTest, TheWeightIsToldAtEntryAndAfterEveryChange) {
  using Values = std::vector<std::pair<int, int32_t>>;
  const auto weights = [&] {
    Values out;
    for (const Bytes& b : peer.sent)
      if (ReadU16(b.data()) == 0x00b0 && (ReadU16(&b[2]) == 24 || ReadU16(&b[2]) == 25))
        out.push_back({ReadU16(&b[2]), int32_t(ReadU32(&b[4]))});
    return out;
  };
  // The sword, helm, jacket, egg, two cards and the book; the limit of strength 5.
  const int32_t start = 500 + 300 + 200 + 200 + 2 * 10 + 100, limit = 6000 + 150 * 5;
  Ask(0x007d, Bytes(2));
  EXPECT_EQ(weights(), (Values{{25, limit}, {24, start}}));
  Ask(0x0089, Bytes(6));
  EXPECT_EQ(weights(), Values{}) << "the time asked: nothing held changed";

  const Bytes shop = Fields(7, {}, {{2, Id(DemoMap::kNpc)}});
  Ask(0x00c5, shop);
  int32_t carried = start + 3 * DemoMap::ItemWeight(502);
  EXPECT_EQ((Ask(0x00c8, PairsRequest(4, {{3, 502}})), weights()), (Values{{24, carried}}));
  EXPECT_EQ(map.CarriedWeight(), carried);
  Ask(0x0090, Fields(7, {}, {{2, Id(DemoMap::kKeeper)}}));
  carried += 2 * DemoMap::ItemWeight(512);
  EXPECT_EQ((Ask(0x00f7, Fields(22, {{14, 2}}, {{18, 2}})), weights()), (Values{{24, carried}}))
      << "two apples out of the storage";
  Ask(0x0193, Bytes(2));
  carried += DemoMap::ItemWeight(DemoMap::kItemId);
  EXPECT_EQ((Ask(0x00f5, Fields(8, {}, {{4, DemoMap::kItemObjectId}})), weights()),
            (Values{{24, carried}}))
      << "the ground item picked up";
  Bytes sell = shop;
  sell[6] = 1;
  Ask(0x00c5, sell);
  carried -= DemoMap::ItemWeight(502);
  EXPECT_EQ((Ask(0x00c9, PairsRequest(4, {{2, 1}})), weights()), (Values{{24, carried}}))
      << "one tonic sold";

  Bytes raise = Fields(5, {{2, 13}});
  raise[4] = 1;
  EXPECT_EQ((Ask(0x00bb, raise), weights()), (Values{{25, limit + 150}}));
  EXPECT_EQ((Ask(0x007d, Bytes(2)), weights()), (Values{{25, limit + 150}, {24, carried}}));
}

// The shop's helm bought twice: each piece is an inventory entry of its own after the gear the
// character came with, listed with where it can be worn, and is worn like that gear.
TEST_F(DemoGearTest, GearBoughtFromTheShopIsWornLikeTheGearCarried) {
  using Ids = std::vector<uint16_t>;
  ASSERT_EQ(DemoMap::ShopGoods().back().itemId, 2211);
  Ask(0x00c5, Fields(7, {}, {{2, Id(DemoMap::kNpc)}}));
  EXPECT_EQ(Sent(0x00c6)[4 + 11 * 3 + 8], 5) << "the helm's type in the goods";
  EXPECT_EQ(Ask(0x00c8, PairsRequest(4, {{2, 2211}})),
            (Ids{0x00a0, 0x00a0, 0x00b1, 0x00ca, 0x00b0}));
  EXPECT_EQ(peer.sent[2], Zeny(5000 - 800));
  std::vector<std::vector<int>> added;  // index, count, item, place, type
  for (size_t i = 0; i < 2; ++i) {
    const Bytes& b = peer.sent[i];
    added.push_back({ReadU16(&b[2]), ReadU16(&b[4]), ReadU16(&b[6]), ReadU16(&b[19]), b[21]});
  }
  EXPECT_EQ(added, (std::vector<std::vector<int>>{{46, 1, 2211, 0x0100, 5},
                                                  {47, 1, 2211, 0x0100, 5}}));
  EXPECT_TRUE(map.Inventory().empty()) << "the helms are gear, not dealing goods";
  EXPECT_EQ(Wear(47, 0x0100), (Ids{0x00aa, 0x01d7, 0x00a4}));
  EXPECT_EQ(Look(), std::make_pair(4, uint32_t{40}));
  EXPECT_EQ(log.back(), "map: 0x00a9 wear index=47 at 0x0100: Iron_Helm worn");
}

// Taking off frees the places, puts the look back to nothing and lists the pieces again; a piece
// not worn is answered as failed.
TEST_F(DemoGearTest, TakingOffFreesThePlacesAndTheLook) {
  using Ids = std::vector<uint16_t>;
  Wear(40, 0x0002);
  EXPECT_EQ(Ask(0x00ab, Fields(4, {{2, 40}})), (Ids{0x00ac, 0x01d7, 0x00a4}));
  const Bytes& ack = Sent(0x00ac);
  EXPECT_EQ((std::vector<int>{ReadU16(&ack[2]), ReadU16(&ack[4]), ack[6]}),
            (std::vector<int>{40, 0x0002, 1}));
  EXPECT_EQ(Look(), std::make_pair(2, 0u));
  EXPECT_EQ(std::get<4>(EquipList()[0]), 0);
  EXPECT_EQ(log.back(), "map: 0x00ab take off index=40: Short_Sword taken off");
  for (uint16_t index : {40, 41, 7}) {
    EXPECT_EQ(Ask(0x00ab, Fields(4, {{2, index}})), Ids{0x00ac}) << index;
    EXPECT_EQ(Sent(0x00ac)[6], 0) << index;
  }
}

// A stat rises by one for its cost (2 up to 10, then one more every ten), answered with the new
// value, the points left and the next raise's cost, until the points run out; a raise of
// nothing or of an id that is no stat changes nothing.
TEST_F(DemoGearTest, RaisingAStatSpendsItsCostUntilThePointsRunOut) {
  using Ids = std::vector<uint16_t>;
  const auto raise = [&](uint16_t var, uint8_t amount) {
    Bytes b = Fields(5, {{2, var}});
    b[4] = amount;
    return Ask(0x00bb, b);
  };
  int points = 48;
  for (int value = 6; value <= 22; ++value) {
    SCOPED_TRACE(value);
    ASSERT_EQ(raise(13, 1), (Ids{0x00bc, 0x00b0, 0x00be, 0x00b0})) << "strength: a new limit";
    const Bytes& ack = Sent(0x00bc);
    EXPECT_EQ((std::vector<int>{ReadU16(&ack[2]), ack[4], ack[5]}),
              (std::vector<int>{13, 1, value}));
    points -= 2 + (value - 2) / 10;
    EXPECT_EQ(ReadU16(&Sent(0x00b0)[2]), 9);
    EXPECT_EQ(int(ReadU32(&Sent(0x00b0)[4])), points);
    EXPECT_EQ(ReadU16(&Sent(0x00be)[2]), 32);
    EXPECT_EQ(Sent(0x00be)[4], 2 + (value - 1) / 10);
  }
  EXPECT_EQ(points, 2);
  EXPECT_EQ(log.back(), "map: 0x00bb raise stat 13 to 22, 2 points left");
  // Four points needed, two left: refused with the value kept.
  ASSERT_EQ(raise(13, 1), Ids{0x00bc});
  EXPECT_EQ((std::vector<int>{Sent(0x00bc)[4], Sent(0x00bc)[5]}), (std::vector<int>{0, 22}));
  ASSERT_EQ(raise(18, 1), (Ids{0x00bc, 0x00b0, 0x00be})) << "luck still costs two";
  EXPECT_EQ(raise(18, 0), Ids{0x00bc});
  EXPECT_EQ(Sent(0x00bc)[4], 0);
  EXPECT_TRUE(raise(19, 1).empty());
  EXPECT_EQ(map.Gear().stats[0], 22);
  EXPECT_EQ(map.Gear().stats[5], 6);
  EXPECT_EQ(map.Gear().statusPoints, 0);
}

// The pet: a chat line naming it hands over an incubator and five pet foods (once); the
// incubator used is answered and used up, with the egg choice; the egg chosen
// hatches the pet (its entry, id and information), which follows the character's walks and is
// named when asked; feeding eats a food a time and fills it up
// to 100 until the food runs out; its emotions come back as its talk; a new name is told back;
// back into its egg it leaves. Another piece used does nothing, and the pet's requests without
// a pet out are answered with nothing.
TEST_F(DemoGearTest, TheIncubatorGivesTheEggChoiceAndTheEggHatchesThePet) {
  using Ids = std::vector<uint16_t>;
  const auto use = [&](uint16_t index) { return Ask(0x009f, Fields(14, {{4, index}})); };
  const auto command = [&](uint8_t c) { return Ask(0x01a1, Bytes{0, 0, c}); };
  EXPECT_TRUE(command(1).empty()) << "no pet yet";
  EXPECT_TRUE(use(44).empty()) << "no incubator yet";
  ASSERT_EQ(Ask(0x00f3, Said("Hero1 : a pet, please")),
            (Ids{0x008e, 0x008d, 0x00a0, 0x00a0, 0x00b0}));
  EXPECT_EQ(log.back(), "map: Rowan hands over a pet incubator and five pet foods");
  using Added = std::tuple<int, int, int, int>;  // index, count, item, type
  std::vector<Added> added;
  for (const Bytes& b : peer.sent)
    if (ReadU16(b.data()) == 0x00a0)
      added.push_back({ReadU16(&b[2]), ReadU16(&b[4]), ReadU16(&b[6]), b[21]});
  EXPECT_EQ(added, (std::vector<Added>{{44, 1, 643, 2}, {45, 5, 537, 0}}));
  EXPECT_EQ(Ask(0x00f3, Said("Hero1 : pets? petting?")), (Ids{0x008e, 0x008d}));
  EXPECT_EQ(Ask(0x00f3, Said("Hero1 : PET")), (Ids{0x008e, 0x008d})) << "once";
  ASSERT_EQ(use(45), Ids{0x00a8});
  EXPECT_EQ((std::vector<int>{ReadU16(&Sent(0x00a8)[4]), Sent(0x00a8)[6]}),
            (std::vector<int>{5, 0}));
  ASSERT_EQ(use(44), (Ids{0x00a8, 0x01a6, 0x00b0})) << "the incubator used up: lighter";
  EXPECT_EQ((std::vector<int>{ReadU16(&Sent(0x00a8)[2]), ReadU16(&Sent(0x00a8)[4]),
                              Sent(0x00a8)[6]}),
            (std::vector<int>{44, 0, 1}));
  EXPECT_EQ(Sent(0x01a6), (Bytes{0xa6, 0x01, 6, 0, 43, 0}));
  EXPECT_TRUE(use(44).empty()) << "used up: no piece of the gear any more";

  ASSERT_EQ(Ask(0x01a7, Fields(4, {{2, 43}})), (Ids{0x0078, 0x01a4, 0x01a2}));
  StandEntryFields pet;
  ASSERT_TRUE(ReadStandEntry(PacketView(Sent(0x0078).data(), 55), 0, &pet));
  EXPECT_EQ((std::vector<int>{int(pet.actorId), pet.job, pet.objectKind}),
            (std::vector<int>{130001, 1004, 7}));
  EXPECT_EQ(pet.head, 100) << "marked as a pet: the client picks it as one and gives its menu";
  EXPECT_EQ((std::vector<int>{Sent(0x01a4)[2], int(ReadU32(&Sent(0x01a4)[3]))}),
            (std::vector<int>{0, 130001}));
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(0x01a2)[2]), "Buzz");
  EXPECT_EQ(ReadU16(&Sent(0x01a2)[29]), 40);
  EXPECT_TRUE(Ask(0x01a7, Fields(4, {{2, 43}})).empty()) << "hatched already";
  // It follows the character's walk to the cell beside the destination, and is named.
  Bytes walk(8);
  testserver::PackCell(57, 44, 0, &walk[5]);
  ASSERT_EQ(Ask(0x00a7, walk), (Ids{0x0087, 0x0086}));
  EXPECT_EQ(ReadU32(&Sent(0x0086)[2]), 130001u);
  const MoveData follow = UnpackMoveData(&Sent(0x0086)[6]);
  EXPECT_EQ((std::vector<int>{follow.startX, follow.startY, follow.destX, follow.destY}),
            (std::vector<int>{51, 51, 58, 45}));
  ASSERT_EQ(Ask(0x008c, Fields(11, {}, {{7, 130001}})), Ids{0x0095});
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(0x0095)[6]), "Buzz");
  // A map loaded again (after a change of map) shows it beside the character once more.
  const Ids loaded = Ask(0x007d, Bytes(2));
  ASSERT_GE(loaded.size(), 8u);
  EXPECT_EQ(Ids(loaded.end() - 8, loaded.end()),
            (Ids{0x00a3, 0x00a4, 0x00bd, 0x0078, 0x01a4, 0x01a2, 0x00b0, 0x00b0}));

  // Five foods: 60, 80, 100, 100, 100; then none left.
  const int fullness[] = {60, 80, 100, 100, 100};
  for (int f : fullness) {
    ASSERT_EQ(command(1), (Ids{0x00af, 0x01a3, 0x01a4, 0x01a4, 0x00b0})) << f;
    EXPECT_EQ(Sent(0x00af), (Bytes{0xaf, 0, 45, 0, 1, 0}));
    EXPECT_EQ(Sent(0x01a3), (Bytes{0xa3, 0x01, 1, 0x19, 0x02}));
    EXPECT_EQ((std::vector<int>{Sent(0x01a4)[2], int(ReadU32(&Sent(0x01a4)[7]))}),
              (std::vector<int>{2, f}));
  }
  ASSERT_EQ(command(1), Ids{0x01a3});
  EXPECT_EQ(Sent(0x01a3)[2], 0) << "not fed";
  EXPECT_EQ(map.Gear().petIntimacy, 350);

  ASSERT_EQ(Ask(0x01a9, Fields(6, {}, {{2, 5}})), Ids{0x01aa});
  EXPECT_EQ((std::vector<uint32_t>{ReadU32(&Sent(0x01aa)[2]), ReadU32(&Sent(0x01aa)[6])}),
            (std::vector<uint32_t>{130001, 5}));
  Bytes rename(26);
  std::memcpy(&rename[2], "Stinger", 7);
  ASSERT_EQ(Ask(0x01a5, rename), Ids{0x01a2});
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(0x01a2)[2]), "Stinger");
  EXPECT_EQ(Sent(0x01a2)[26], 1) << "renamed";
  ASSERT_EQ(command(3), Ids{0x0080});
  EXPECT_EQ(ReadU32(&Sent(0x0080)[2]), 130001u);
  EXPECT_EQ(Ask(0x00a7, walk), Ids{0x0087}) << "no pet to follow";
  EXPECT_TRUE(Ask(0x008c, Fields(11, {}, {{7, 130001}})).empty()) << "no pet to name";
  EXPECT_TRUE(command(0).empty());
  EXPECT_TRUE(Ask(0x01a9, Fields(6, {}, {{2, 5}})).empty());
}

// A chat line naming the companion calls it once: its id, its entry as a homunculus, its id again
// (now in sight) and its numbers. Its AI's moves (to a cell, to the owner) are answered with its
// walk from where it stands; its feeding eats a food when there is one; resting sends it away,
// and a later line calls it again.
TEST_F(DemoGearTest, AChatLineCallsTheCompanionWhoseMovesAreAnswered) {
  using Ids = std::vector<uint16_t>;
  const Ids called = {0x008e, 0x008d, 0x0230, 0x0078, 0x0230, 0x022e};
  ASSERT_EQ(Ask(0x00f3, Said("Hero1 : come out, companion!")), called);
  EXPECT_EQ((std::vector<uint32_t>{Sent(0x0230)[3], ReadU32(&Sent(0x0230)[4])}),
            (std::vector<uint32_t>{0, 140001}));
  StandEntryFields homun;
  ASSERT_TRUE(ReadStandEntry(PacketView(Sent(0x0078).data(), 55), 0, &homun));
  EXPECT_EQ((std::vector<int>{int(homun.actorId), homun.job, homun.objectKind}),
            (std::vector<int>{140001, 6001, 9}));
  const PosDir at = UnpackPosDir(homun.position);
  EXPECT_EQ(std::make_pair(at.x, at.y), std::make_pair(46, 52));
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(0x022e)[2]), "Lif");
  EXPECT_EQ(Ask(0x00f3, Said("Hero1 : companion?")), (Ids{0x008e, 0x008d})) << "out already";

  Bytes move(9);
  WriteU32(&move[2], 140001);
  testserver::PackCell(49, 51, 0, &move[6]);
  ASSERT_EQ(Ask(0x0232, move), Ids{0x0086});
  MoveData walk = UnpackMoveData(&Sent(0x0086)[6]);
  EXPECT_EQ((std::vector<int>{walk.startX, walk.startY, walk.destX, walk.destY}),
            (std::vector<int>{46, 52, 49, 51}));
  EXPECT_EQ(log.back(), "map: 0x0232 companion moves to 49,51");
  ASSERT_EQ(Ask(0x0234, Fields(6, {}, {{2, 140001}})), Ids{0x0086});
  walk = UnpackMoveData(&Sent(0x0086)[6]);
  EXPECT_EQ((std::vector<int>{walk.startX, walk.startY, walk.destX, walk.destY}),
            (std::vector<int>{49, 51, 51, 51}));
  WriteU32(&move[2], 130001);
  EXPECT_TRUE(Ask(0x0232, move).empty()) << "another actor's move";

  const auto command = [&](uint8_t c) { return Ask(0x022d, Bytes{0, 0, 0, 0, c}); };
  EXPECT_EQ(command(1), Ids{0x022f});
  EXPECT_EQ(Sent(0x022f)[2], 0) << "no food yet";
  Ask(0x00f3, Said("Hero1 : pet"));
  EXPECT_EQ(command(1), (Ids{0x00af, 0x022f, 0x0230, 0x00b0})) << "a food eaten: lighter";
  EXPECT_EQ(Sent(0x022f)[2], 1);
  EXPECT_EQ(ReadU32(&Sent(0x0230)[8]), 70u);
  EXPECT_EQ(command(0), Ids{0x022e});
  ASSERT_EQ(Ask(0x008c, Fields(11, {}, {{7, 140001}})), Ids{0x0095});
  EXPECT_STREQ(reinterpret_cast<const char*>(&Sent(0x0095)[6]), "Lif");
  EXPECT_EQ(command(2), Ids{0x0080});
  EXPECT_TRUE(command(0).empty());
  EXPECT_EQ(Ask(0x00f3, Said("Hero1 : companion")), called);
}

// Two players: a look change of one is seen by the other (and not twice by itself); a player
// entering later sees how the first looks, and is seen as it looks.
TEST_F(TwoPlayersTest, EachSeesTheOthersLookChange) {
  const uint32_t idA = Enter("demo", a);
  flow.OnRequest(Req(0x007d, Bytes(2)), a);
  a.sent.clear();
  flow.OnRequest(Req(0x00a9, Fields(6, {{2, 40}, {4, 0x0002}})), a);
  EXPECT_EQ(Sent(a, 0x01d7).size(), 1u);
  const uint32_t idB = Enter("demo2", b);
  flow.OnRequest(Req(0x00a9, Fields(6, {{2, 41}, {4, 0x0100}})), b);
  a.sent.clear(), b.sent.clear();
  flow.OnRequest(Req(0x007d, Bytes(2)), b);
  const auto looks = [](const std::vector<Bytes>& got) {
    std::vector<std::tuple<uint32_t, int, uint32_t>> out;
    for (const Bytes& l : got) out.push_back({ReadU32(&l[2]), l[6], ReadU32(&l[7])});
    return out;
  };
  using Looks = std::vector<std::tuple<uint32_t, int, uint32_t>>;
  EXPECT_EQ(looks(Sent(b, 0x01d7)), (Looks{{idA, 2, 1101}}));
  EXPECT_EQ(looks(Sent(a, 0x01d7)), (Looks{{idB, 4, 40}}));

  a.sent.clear(), b.sent.clear();
  flow.OnRequest(Req(0x00a9, Fields(6, {{2, 41}, {4, 0x0100}})), a);
  EXPECT_EQ(looks(Sent(a, 0x01d7)), (Looks{{idA, 4, 40}})) << "its own, once";
  EXPECT_EQ(looks(Sent(b, 0x01d7)), (Looks{{idA, 4, 40}}));
  a.sent.clear(), b.sent.clear();
  flow.OnRequest(Req(0x00ab, Fields(4, {{2, 40}})), a);
  EXPECT_EQ(looks(Sent(b, 0x01d7)), (Looks{{idA, 2, 0}}));
  a.sent.clear(), b.sent.clear();
  flow.OnRequest(Req(0x00a9, Fields(6, {{2, 40}, {4, 0x0100}})), a);
  EXPECT_TRUE(Sent(b, 0x01d7).empty()) << "a refused wear changes no look";
}

}  // namespace

namespace {

// A request with a text field of `size` bytes at `at` (and a length at 2 when `variable`).
Bytes WithText(size_t size, size_t at, const std::string& text, bool variable = false) {
  Bytes b(size);
  if (variable) WriteU16(&b[2], uint16_t(size));
  std::memcpy(&b[at], text.data(), std::min(text.size(), size - at));
  return b;
}

Bytes IdRequest(uint32_t id) { return Fields(6, {}, {{2, id}}); }

std::string TextOf(const Bytes& b, size_t at) { return reinterpret_cast<const char*>(&b[at]); }

// The room creation request: the limit, the public flag, no password, the title.
Bytes RoomRequest(const std::string& title, uint16_t limit) {
  Bytes b = WithText(15 + title.size(), 15, title, true);
  WriteU16(&b[4], limit);
  b[6] = 1;
  return b;
}

}  // namespace

// The first character's room (its sign at map entry) is joined and left (and its sign shown
// again); the character's own room is made once at a time and closed when it leaves it.
TEST_F(DemoDealTest, TheFirstCharactersRoomIsJoinedAndLeftAndOwnRoomsMade) {
  EXPECT_EQ(Ask(0x007d, Bytes(2)).size() > 0, true);
  const Bytes& sign = Sent(0x00d7);
  EXPECT_EQ(ReadU32(&sign[4]), Id(0));
  EXPECT_EQ(ReadU32(&sign[8]), DemoMap::kDemoRoomId);
  EXPECT_EQ(TextOf(sign, 17), "Rowan's tea room");

  EXPECT_EQ(Ask(0x00d9, IdRequest(DemoMap::kDemoRoomId)), std::vector<uint16_t>{0x00db});
  const Bytes& members = Sent(0x00db);
  EXPECT_EQ(ReadU32(&members[4]), DemoMap::kDemoRoomId);
  EXPECT_EQ(ReadU32(&members[8]), 0u) << "the owner";
  EXPECT_EQ(TextOf(members, 12), "Rowan");
  EXPECT_EQ(ReadU32(&members[36]), 1u);
  EXPECT_EQ(TextOf(members, 40), "Hero1");
  EXPECT_EQ(Ask(0x00d5, RoomRequest("Mine", 5)), std::vector<uint16_t>{0x00d6});
  EXPECT_EQ(Sent(0x00d6)[2], 1) << "a room while sitting in one";
  // Leaving: its own name closes its room window, and the room's sign (hidden by the client
  // while it sat inside) is shown again.
  EXPECT_EQ(Ask(0x00e3, Bytes(2)), (std::vector<uint16_t>{0x00dd, 0x00d7}));
  EXPECT_EQ(TextOf(Sent(0x00dd), 4), "Hero1");
  EXPECT_EQ(ReadU32(&Sent(0x00d7)[8]), DemoMap::kDemoRoomId);
  EXPECT_EQ(map.JoinedRoom(), 0u);
  EXPECT_TRUE(Ask(0x00d9, IdRequest(77)).empty()) << "no such room";

  EXPECT_EQ(Ask(0x00d5, RoomRequest("Hero's den", 5)), std::vector<uint16_t>{0x00d6});
  EXPECT_EQ(Sent(0x00d6)[2], 0);
  EXPECT_EQ(map.OwnRoom().title, "Hero's den");
  EXPECT_EQ(map.OwnRoom().limit, 5);
  EXPECT_EQ(Ask(0x00e3, Bytes(2)), (std::vector<uint16_t>{0x00d8, 0x00dd}));
  EXPECT_EQ(map.OwnRoom().id, 0u);
}

// Friends by name: the map's characters consent at once, a name not on the map is refused; the
// friends are listed at the next map entry.
TEST_F(DemoDealTest, TheMapsCharactersBecomeFriendsByName) {
  EXPECT_EQ(Ask(0x0202, WithText(26, 2, "Tamsin")), std::vector<uint16_t>{0x0209});
  const Bytes& added = Sent(0x0209);
  EXPECT_EQ(ReadU16(&added[2]), 0);
  EXPECT_EQ(ReadU32(&added[4]), Id(1));
  EXPECT_EQ(TextOf(added, 12), "Tamsin");
  EXPECT_EQ(Ask(0x0202, WithText(26, 2, "Nobody")), std::vector<uint16_t>{0x0209});
  EXPECT_EQ(ReadU16(&Sent(0x0209)[2]), 2);
  EXPECT_EQ(Ask(0x0202, WithText(26, 2, "Guide Mora")).size(), 1u);
  EXPECT_EQ(ReadU16(&Sent(0x0209)[2]), 2) << "an NPC is no friend";
  ASSERT_EQ(map.Friends().size(), 1u);

  Ask(0x007d, Bytes(2));
  const Bytes& list = Sent(0x0201);
  ASSERT_EQ(list.size(), 4u + 32);
  EXPECT_EQ(ReadU32(&list[4]), Id(1));
  EXPECT_EQ(TextOf(list, 12), "Tamsin");
  EXPECT_EQ(ReadU32(&Sent(0x0206)[2]), Id(1)) << "and online";
  EXPECT_EQ(Sent(0x0206)[10], 0);
}

// The guild: its pages are asked for before it exists and answered with nothing; founded, it
// answers the guild window's pages, its emblem and a notice its master sets.
TEST_F(DemoDealTest, AFoundedGuildAnswersTheGuildWindowsPages) {
  EXPECT_TRUE(Ask(0x014f, IdRequest(0)).empty());
  EXPECT_TRUE(Ask(0x014d, Bytes(2)).empty());
  Bytes found = WithText(30, 6, "Lamplight");
  EXPECT_EQ(Ask(0x0165, found),
            (std::vector<uint16_t>{0x0167, 0x00d7, 0x0201, 0x016c, 0x01b6, 0x014c, 0x016f}));
  EXPECT_EQ(Sent(0x0167)[2], 0);
  const Bytes& membership = Sent(0x016c);
  const uint32_t guild = ReadU32(&membership[2]);
  EXPECT_NE(guild, 0u);
  EXPECT_EQ(membership[14], 1) << "the founder is the master";
  const Bytes& info = Sent(0x01b6);
  EXPECT_EQ(ReadU32(&info[2]), guild);
  EXPECT_EQ(TextOf(info, 46), "Lamplight");
  EXPECT_EQ(TextOf(info, 70), "Hero1");
  EXPECT_EQ(Ask(0x0165, found), std::vector<uint16_t>{0x0167});
  EXPECT_NE(Sent(0x0167)[2], 0) << "one guild";

  EXPECT_EQ(Ask(0x014d, Bytes(2)), std::vector<uint16_t>{0x014e});
  EXPECT_EQ(Ask(0x014f, IdRequest(1)), (std::vector<uint16_t>{0x0166, 0x0154}));
  const Bytes& members = Sent(0x0154);
  ASSERT_EQ(members.size(), 4u + 2 * 104);
  EXPECT_EQ(TextOf(members, 4 + 80), "Hero1");
  EXPECT_EQ(TextOf(members, 4 + 104 + 80), "Rowan");
  EXPECT_EQ(ReadU32(&members[4 + 104 + 26]), 1u) << "a member's position";
  EXPECT_EQ(Ask(0x014f, IdRequest(2)), (std::vector<uint16_t>{0x0166, 0x0160}));
  EXPECT_EQ(Ask(0x014f, IdRequest(4)), std::vector<uint16_t>{0x0163});

  EXPECT_EQ(Ask(0x0151, IdRequest(guild)), std::vector<uint16_t>{0x0152});
  const Bytes& emblem = Sent(0x0152);
  EXPECT_EQ(ReadU32(&emblem[4]), guild);
  EXPECT_GT(emblem.size(), 12u);
  EXPECT_EQ(emblem[12], 0x78) << "a zlib stream";
  EXPECT_TRUE(Ask(0x0151, IdRequest(guild + 1)).empty());

  Bytes notice(186);
  WriteU32(&notice[2], guild);
  std::memcpy(&notice[6], "Dusk", 4);
  std::memcpy(&notice[66], "Lamps at the well", 17);
  EXPECT_EQ(Ask(0x016e, notice), std::vector<uint16_t>{0x016f});
  EXPECT_EQ(TextOf(Sent(0x016f), 2), "Dusk");
  EXPECT_EQ(TextOf(Sent(0x016f), 62), "Lamps at the well");
  Ask(0x014f, IdRequest(0));
  EXPECT_EQ(TextOf(Sent(0x016f), 2), "Dusk") << "kept";
}

// Two players: a room of one is seen, joined and left by the other, and closed when its owner
// leaves it; a friendship asked by name waits for the other's consent, and a friend's coming and
// going is told.
TEST_F(TwoPlayersTest, RoomsAndFriendsBetweenPlayers) {
  const uint32_t idA = Enter("demo", a), idB = Enter("demo2", b);
  flow.OnRequest(Req(0x007d, Bytes(2)), a);
  flow.OnRequest(Req(0x007d, Bytes(2)), b);
  const auto ask = [&](uint16_t id, Bytes bytes, RecordingPeer& from) {
    a.sent.clear(), b.sent.clear();
    flow.OnRequest(Req(id, std::move(bytes)), from);
  };
  ask(0x00d5, RoomRequest("Hero1's corner", 4), a);
  ASSERT_EQ(Sent(a, 0x00d6).size(), 1u);
  ASSERT_EQ(Sent(b, 0x00d7).size(), 1u);
  const Bytes sign = Sent(b, 0x00d7)[0];
  EXPECT_EQ(ReadU32(&sign[4]), idA);
  EXPECT_EQ(TextOf(sign, 17), "Hero1's corner");
  const uint32_t room = ReadU32(&sign[8]);
  ask(0x00d9, IdRequest(room), b);
  ASSERT_EQ(Sent(b, 0x00db).size(), 1u);
  EXPECT_EQ(TextOf(Sent(b, 0x00db)[0], 12), "Hero1");
  EXPECT_EQ(TextOf(Sent(b, 0x00db)[0], 40), "Hero3");
  ASSERT_EQ(Sent(a, 0x00dc).size(), 1u);
  EXPECT_EQ(ReadU16(&Sent(a, 0x00dc)[0][2]), 2);
  EXPECT_EQ(TextOf(Sent(a, 0x00dc)[0], 4), "Hero3");
  ask(0x00e3, Bytes(2), b);
  for (RecordingPeer* p : {&a, &b}) {
    ASSERT_EQ(Sent(*p, 0x00dd).size(), 1u);
    EXPECT_EQ(TextOf(Sent(*p, 0x00dd)[0], 4), "Hero3");
  }
  ask(0x00d9, IdRequest(room), b);
  ask(0x00e3, Bytes(2), a);
  for (RecordingPeer* p : {&a, &b}) EXPECT_EQ(Sent(*p, 0x00d8).size(), 1u) << "closed";
  // The owner hears its own departure too: that notice is what closes its room window.
  for (RecordingPeer* p : {&a, &b}) {
    ASSERT_EQ(Sent(*p, 0x00dd).size(), 1u);
    EXPECT_EQ(TextOf(Sent(*p, 0x00dd)[0], 4), "Hero1");
  }
  ask(0x00d9, IdRequest(room), b);
  EXPECT_TRUE(Sent(b, 0x00db).empty());

  ask(0x0202, WithText(26, 2, "Hero3"), a);
  ASSERT_EQ(Sent(b, 0x0207).size(), 1u);
  EXPECT_TRUE(a.sent.empty()) << "waits for the consent";
  const Bytes asked = Sent(b, 0x0207)[0];
  EXPECT_EQ(ReadU32(&asked[2]), idA);
  EXPECT_EQ(TextOf(asked, 10), "Hero1");
  Bytes answer(14);
  WriteU32(&answer[2], ReadU32(&asked[2]));
  WriteU32(&answer[6], ReadU32(&asked[6]));
  WriteU32(&answer[10], 1);
  ask(0x0208, answer, b);
  ASSERT_EQ(Sent(a, 0x0209).size(), 1u);
  ASSERT_EQ(Sent(b, 0x0209).size(), 1u);
  EXPECT_EQ(TextOf(Sent(a, 0x0209)[0], 12), "Hero3");
  EXPECT_EQ(ReadU32(&Sent(a, 0x0209)[0][4]), idB);
  EXPECT_EQ(TextOf(Sent(b, 0x0209)[0], 12), "Hero1");
  ask(0x0208, answer, b);
  EXPECT_TRUE(a.sent.empty()) << "answered once";

  a.sent.clear();
  flow.OnDisconnect(testserver::kMap, b);
  ASSERT_EQ(Sent(a, 0x0206).size(), 1u);
  EXPECT_EQ(ReadU32(&Sent(a, 0x0206)[0][2]), idB);
  EXPECT_EQ(Sent(a, 0x0206)[0][10], 1) << "offline";
}

// The vending skill opens the set-up; the shop opened from the cart shows its sign to the other,
// who asks for its list and buys: the pieces and the money change hands in both maps.
TEST_F(TwoPlayersTest, OnePlayerBuysFromTheOthersVendingShop) {
  const uint32_t idA = Enter("demo", a);
  Enter("demo2", b);
  flow.OnRequest(Req(0x007d, Bytes(2)), a);
  ASSERT_EQ(Sent(a, 0x0123).size(), 1u) << "a cart at entry";
  ASSERT_EQ(Sent(a, 0x010f).size(), 1u) << "the skill list";
  const Bytes skills = Sent(a, 0x010f)[0];
  bool vending = false;
  for (size_t at = 4; at + 37 <= skills.size(); at += 37)
    vending |= ReadU16(&skills[at]) == 41 && ReadU32(&skills[at + 2]) == 4u;
  EXPECT_TRUE(vending) << "the vending skill, used on oneself, in the list";
  ASSERT_EQ(Sent(a, 0x02b9).size(), 1u);
  EXPECT_EQ(Sent(a, 0x02b9)[0][2], 1) << "on the first shortcut";
  EXPECT_EQ(ReadU32(&Sent(a, 0x02b9)[0][3]), 41u);
  flow.OnRequest(Req(0x007d, Bytes(2)), b);
  const auto ask = [&](uint16_t id, Bytes bytes, RecordingPeer& from) {
    a.sent.clear(), b.sent.clear();
    flow.OnRequest(Req(id, std::move(bytes)), from);
  };
  const auto mapOf = [&](size_t i) -> const DemoMap& { return *flow.Players().Players()[i].map; };
  Bytes skill(25);
  WriteU16(&skill[6], 5);
  WriteU16(&skill[10], 41);
  WriteU32(&skill[21], idA);
  ask(0x0072, skill, a);
  ASSERT_EQ(Sent(a, 0x012d).size(), 1u);
  EXPECT_EQ(ReadU16(&Sent(a, 0x012d)[0][2]), 7);

  // The shop: two of the cart's five jellopies (index 3) at 300, and a piece it lacks.
  Bytes open = WithText(85 + 16, 4, "Jellies", true);
  open[84] = 1;
  WriteU16(&open[85], 3), WriteU16(&open[87], 2), WriteU32(&open[89], 300);
  WriteU16(&open[93], 9), WriteU16(&open[95], 1), WriteU32(&open[97], 10);
  ask(0x01b2, open, a);
  ASSERT_EQ(Sent(a, 0x0136).size(), 1u);
  EXPECT_EQ(Sent(a, 0x0136)[0].size(), 8u + 22) << "only what the cart holds";
  ASSERT_EQ(Sent(b, 0x0131).size(), 1u);
  EXPECT_EQ(ReadU32(&Sent(b, 0x0131)[0][2]), idA);
  EXPECT_EQ(TextOf(Sent(b, 0x0131)[0], 6), "Jellies");

  ask(0x0130, IdRequest(idA), b);
  ASSERT_EQ(Sent(b, 0x0133).size(), 1u);
  const Bytes list = Sent(b, 0x0133)[0];
  EXPECT_EQ(qftest::AnswerIdsAtClientLengths({list}), std::vector<uint16_t>{0x0133});
  ASSERT_EQ(list.size(), 8u + 22);
  EXPECT_EQ(ReadU32(&list[8]), 300u);
  EXPECT_EQ(ReadU16(&list[12]), 2) << "count";
  EXPECT_EQ(ReadU16(&list[14]), 3) << "index";
  EXPECT_EQ(ReadU16(&list[17]), 909);

  Bytes buy = Fields(12, {{2, 12}, {8, 3}, {10, 3}}, {{4, idA}});
  ask(0x0134, buy, b);
  ASSERT_EQ(Sent(b, 0x0135).size(), 1u) << "three asked, two left";
  EXPECT_EQ(Sent(b, 0x0135)[0][6], 4);
  EXPECT_TRUE(Sent(b, 0x00a0).empty());
  WriteU16(&buy[8], 1);
  ask(0x0134, buy, b);
  ASSERT_EQ(Sent(b, 0x00a0).size(), 1u);
  EXPECT_EQ(ReadU16(&Sent(b, 0x00a0)[0][6]), 909);
  EXPECT_EQ(mapOf(1).Zeny(), DemoMap::kStartZeny - 300);
  EXPECT_EQ(mapOf(0).Zeny(), DemoMap::kStartZeny + 300);
  EXPECT_EQ(qftest::AnswerIdsAtClientLengths(a.sent), (std::vector<uint16_t>{0x00b1, 0x0125, 0x0137}));
  EXPECT_EQ(flow.Players().Players()[0].cart.at(3).count, 4);
  ask(0x0134, buy, b);
  EXPECT_EQ(qftest::AnswerIdsAtClientLengths(a.sent), (std::vector<uint16_t>{0x00b1, 0x0125, 0x0137, 0x0132}))
      << "sold out: the sign goes";
  EXPECT_EQ(Sent(b, 0x0132).size(), 1u);
  EXPECT_EQ(mapOf(1).Inventory().begin()->second.count, 2);
}
