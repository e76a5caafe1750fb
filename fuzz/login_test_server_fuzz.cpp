// libFuzzer target for the test server's reading of the client: chunks of client bytes (the
// first byte of each picks the account, character or map server) are cut into requests by the
// packet-length table and answered by the login flow, the map server's requests also by the demo
// map of an entered character (with time passing between chunks, which also lets a walk onto a
// warp portal change the map, kills counted toward its quests and cards compounded), whose
// fighting keeps its values in range. No request may be read past its end or cut to another
// length than its own, whatever the length fields say. Build and run with
// fuzz/run.sh login_test_server_fuzz.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chunk_sequence.h"
#include "core/byte_order.h"
#include "datakit/card_book_kit.h"
#include "net/packet_length_table.h"
#include "testserver/demo_map.h"
#include "testserver/demo_players.h"
#include "testserver/login_flow.h"
#include "testserver/test_server.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

class CountingPeer : public testserver::Peer {
 public:
  void Send(const testserver::Bytes& bytes) override { sent += bytes.size(); }
  void Close() override { closed = true; }
  size_t sent = 0;
  bool closed = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testserver::LoginOptions options;
  options.keyed = size > 0 ? data[0] % 3 : 0;
  options.chars = 3;
  testserver::LoginFlow flow(options);
  testserver::Bytes input[3];
  CountingPeer peer;
  testserver::DemoMap demo(nullptr, 7);
  demo.SetWarps(true);
  demo.Enter(2000001, "Hero1", 50, 50);
  CountingPeer peers[2];
  testserver::DemoMap maps[2] = {testserver::DemoMap(nullptr, 3), testserver::DemoMap(nullptr, 5)};
  testserver::DemoPlayers players(nullptr);
  for (int i = 0; i < 2; ++i) {
    maps[i].SetWarps(true);
    maps[i].Enter(2000002 + i, i ? "Hero5" : "Hero3", 50 + 2 * i, 50, 50, 50);
    testserver::DemoPlayers::Player p;
    p.peer = &peers[i];
    p.map = &maps[i];
    p.id = 2000002 + uint32_t(i);
    p.name = i ? "Hero5" : "Hero3";
    players.Add(p);
  }
  uint32_t now = 0;
  ChunkSequence chunks(data, size, 1);
  const uint8_t* bytes;
  size_t length;
  while (chunks.Next(&bytes, &length)) {
    if (length == 0) continue;
    const auto server = static_cast<testserver::Server>(bytes[0] % 3);
    input[server].insert(input[server].end(), bytes + 1, bytes + length);
    testserver::CutRequests(server, input[server], [&](testserver::Request& request) {
      const int fixed = GetPacketLengthTable().Lookup(request.id);
      const size_t expected = fixed == kPacketVariable ? ReadU16(request.bytes.data() + 2)
                                                       : static_cast<size_t>(fixed);
      Check(request.bytes.size() == expected && request.bytes.size() >= 2);
      flow.OnRequest(request, peer);
      Check(flow.Characters().size() <= 16);
      if (server == testserver::kMap) {
        demo.OnRequest(request, peer);
        // A kill now and then counts toward the guide's hunt, never past its goal.
        if (bytes[0] & 0x80) demo.CountKill(peer, testserver::DemoMap::kHuntJob);
        Check(demo.Quests().size() <= 2);
        for (const auto& [id, quest] : demo.Quests())
          Check(quest.hunted >= 0 && quest.hunted <= testserver::DemoMap::kHuntGoal);
        Check(demo.SelfX() >= 0 && demo.SelfX() < 100 && demo.SelfY() >= 0 && demo.SelfY() < 100);
        // The fighting keeps the character standing and the monster's hit points in range.
        const testserver::DemoCombat& c = demo.Combat();
        Check(c.hp >= 1 && c.hp <= c.maxHp && c.baseLevel >= 1 && c.baseExp >= 0);
        Check(c.monsterHp >= 0 && c.monsterHp <= testserver::DemoCombat::kMonsterMaxHp);
        Check(players.OnRequest(request, peers[bytes[0] / 3 % 2]));
        // Trades move what is held, never more: no money below zero, no empty stack kept.
        for (const testserver::DemoMap& m : maps) {
          Check(m.Zeny() >= 0);
          for (const auto& [index, held] : m.Inventory()) Check(held.count > 0);
        }
        // The gear: stats within their range, points never spent below zero, no empty piece.
        const testserver::DemoGear& gear = demo.Gear();
        Check(gear.statusPoints >= 0);
        for (int stat : gear.stats) Check(stat >= 1 && stat <= 99);
        for (const auto& [index, piece] : gear.pieces) Check(piece.count > 0);
        // The cards: none kept used up; a piece holds no more cards than its slots, and is refined
        // no higher than the most.
        for (const auto& [index, thing] : demo.Cards().things) Check(thing.count > 0);
        for (const auto& [index, piece] : gear.pieces) {
          int cards = 0;
          for (uint16_t card : piece.cards) cards += card != 0;
          Check(cards <= datakit::DemoSlotCount(piece.itemId));
          Check(piece.refine <= testserver::DemoCards::kMostRefine);
        }
        // The post: money and items move, never below zero; the box and the lots stay bounded.
        Check(demo.Zeny() >= 0);
        for (const auto& [index, held] : demo.Inventory()) Check(held.count > 0);
        const testserver::DemoPost& post = demo.Post();
        Check(post.attachedZeny >= 0 && post.attachedCount >= 0);
        Check(post.mails.size() <= testserver::DemoPost::kMostMails);
        for (const testserver::DemoPost::Mail& m : post.mails) Check(m.zeny >= 0 && m.itemCount >= 0);
        Check(post.lots.size() <= 3 + testserver::DemoPost::kMostOwnLots);
      }
      return true;
    });
    now += 1000u * bytes[0];
    demo.OnTick(peer, now);
    // The warps: a walk onto a portal changes the map once its time has come.
    for (int i = 0; i < 2; ++i) maps[i].OnTick(peers[i], now);
    players.CheckMapChanges();
    Check(demo.SelfX() >= 0 && demo.SelfX() < 100 && demo.SelfY() >= 0 && demo.SelfY() < 100);
  }
  return 0;
}
