// The demo map server's answers, read back with the client's own decoders: the characters shown
// at map entry and their wandering, the walk acknowledgement, the chat echo and reply, the ground
// item picked up, the time and name replies; a character that leaves the map and comes back is
// accepted again before the map sends anything.
#include <gtest/gtest.h>

#include <cstring>

#include "core/byte_order.h"
#include "net/game_packet_decoding.h"
#include "net/packet_length_table.h"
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

class DemoMapTest : public ::testing::Test {
 protected:
  void SetUp() override { map.Enter(2000001, "Hero1", 50, 50); }
  std::vector<std::string> log;
  DemoMap map{[this](const std::string& l) { log.push_back(l); }};
  RecordingPeer peer;
};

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
  ASSERT_EQ(peer.sent.size(), 6u);
  // Three characters, the NPC and the monster.
  const int jobs[] = {0, 1, 0, 47, 1004}, kinds[] = {0, 0, 0, 6, 5};
  for (size_t i = 0; i < 5; ++i) {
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
  const Bytes& item = peer.sent[5];
  EXPECT_EQ(ReadU16(item.data()), 0x009d);
  EXPECT_EQ(ReadU32(&item[2]), DemoMap::kItemObjectId);
  EXPECT_EQ(std::make_pair(int(ReadU16(&item[9])), int(ReadU16(&item[11]))), std::make_pair(54, 46));

  // Time passes: a move every three seconds (never the NPC's); every fourth step the third
  // character leaves, and is back at the next.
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
    EXPECT_EQ(int(b.size()), GetPacketLength(0x0086));
    const MoveData d = UnpackMoveData(&b[6]);
    EXPECT_LE(std::abs(d.destX - d.startX), 3);
    EXPECT_LE(std::abs(d.destY - d.startY), 3);
  }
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

}  // namespace
