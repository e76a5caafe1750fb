// The demo map's fighting, read back from its packets: the skill list at map entry; blows at the
// monster with their damage and the blow back; the monster dying of blows or bolts, giving its
// experience (a level at the threshold) and counting toward the guide's hunt, and standing again
// after a while; the fire wall's cast, units and their end; the guard's cast, notice and status
// and its end; away from the home map, no fight with the monster.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "datakit/demo_fight_kit.h"
#include "net/packet_length_table.h"
#include "testserver/demo_map.h"

namespace {

using testserver::Bytes;
using testserver::DemoCombat;
using testserver::DemoMap;

constexpr uint32_t kHero = 2000001;

class KeptPeer : public testserver::Peer {
 public:
  void Send(const Bytes& bytes) override { sent.push_back(bytes); }
  void Close() override {}
  std::vector<Bytes> sent;
};

class DemoCombatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map.Enter(kHero, "Hero1", 50, 50);
    map.SetStill(true);
    Tick(0);
  }
  // Sends a request; the answers' ids (each of the client's length for its id).
  std::vector<uint16_t> Ask(uint16_t id, Bytes bytes) {
    WriteU16(bytes.data(), id);
    peer.sent.clear();
    map.OnRequest({testserver::kMap, id, bytes}, peer);
    return Ids();
  }
  // Time passes by `ms`; the ids sent meanwhile.
  std::vector<uint16_t> Tick(uint32_t ms) {
    peer.sent.clear();
    now += ms;
    map.OnTick(peer, now);
    return Ids();
  }
  std::vector<uint16_t> Ids() const {
    std::vector<uint16_t> ids;
    for (const Bytes& b : peer.sent) {
      const uint16_t got = ReadU16(b.data());
      ids.push_back(got);
      const size_t want =
          GetPacketLengthTable().IsVariable(got) ? ReadU16(&b[2]) : size_t(GetPacketLength(got));
      EXPECT_EQ(b.size(), want) << std::hex << got;
    }
    return ids;
  }
  // The packets of `id` sent last.
  std::vector<Bytes> All(uint16_t id) const {
    std::vector<Bytes> out;
    for (const Bytes& b : peer.sent)
      if (ReadU16(b.data()) == id) out.push_back(b);
    return out;
  }
  // The status values sent last, by status id.
  std::vector<std::pair<uint16_t, int32_t>> Values() const {
    std::vector<std::pair<uint16_t, int32_t>> out;
    for (const Bytes& b : peer.sent)
      if (ReadU16(b.data()) == 0x00b0 || ReadU16(b.data()) == 0x00b1)
        out.push_back({ReadU16(&b[2]), ReadI32(&b[4])});
    return out;
  }
  static Bytes Action(uint32_t target, uint8_t action) {
    Bytes b(19);
    WriteU32(&b[5], target);
    b[18] = action;
    return b;
  }
  static Bytes Skill(uint16_t skill, uint16_t level, uint32_t target) {
    Bytes b(25);
    WriteU16(&b[6], level);
    WriteU16(&b[10], skill);
    WriteU32(&b[21], target);
    return b;
  }
  static Bytes Ground(uint16_t skill, uint16_t level, int x, int y) {
    Bytes b(22);
    WriteU16(&b[5], level);
    WriteU16(&b[9], skill);
    WriteU16(&b[12], uint16_t(x));
    WriteU16(&b[20], uint16_t(y));
    return b;
  }
  uint32_t Monster() const { return map.Actors()[DemoMap::kMonster].id; }
  // Blows at the monster until it dies; the answers of the killing blow stay in `peer.sent`.
  int KillWithBlows() {
    int blows = 0;
    while (blows < 20) {
      ++blows;
      Ask(0x0190, Action(Monster(), 0));
      if (!All(0x0080).empty()) break;
    }
    return blows;
  }

  std::vector<std::string> log;
  DemoMap map{[this](const std::string& l) { log.push_back(l); }, 3};
  KeptPeer peer;
  uint32_t now = 1000;
};

TEST_F(DemoCombatTest, MapEntryListsTheCharactersSkills) {
  Ask(0x007d, Bytes(2));
  const std::vector<Bytes> lists = All(0x010f);
  ASSERT_EQ(lists.size(), 1u);
  const Bytes& b = lists[0];
  const auto& skills = datakit::DemoSkills();
  ASSERT_EQ(b.size(), 4 + 37 * skills.size());
  for (size_t i = 0; i < skills.size(); ++i) {
    SCOPED_TRACE(skills[i].identifier);
    const uint8_t* r = &b[4 + 37 * i];
    EXPECT_EQ(ReadU16(r), skills[i].id);
    EXPECT_EQ(ReadU32(r + 2), skills[i].targetType);
    EXPECT_EQ(ReadU16(r + 6), skills[i].level);
    EXPECT_EQ(ReadI16(r + 10), skills[i].range);
    if (!skills[i].spByLevel.empty()) {
      EXPECT_EQ(ReadI16(r + 8), skills[i].spByLevel[size_t(skills[i].level - 1)]);
    }
  }
  // A target skill, a ground skill and one on oneself among them.
  for (uint32_t type : {1u, 2u, 4u})
    EXPECT_TRUE(std::any_of(skills.begin(), skills.end(),
                            [type](const datakit::KitSkill& s) { return s.targetType == type; }));
}

// A blow at the monster carries its damage; the monster hits back a little and the character's
// hit points follow. Blows at others and other actions are not answered.
TEST_F(DemoCombatTest, ABlowAtTheMonsterIsAnsweredWithItsDamageAndABlowBack) {
  EXPECT_EQ(Ask(0x0190, Action(Monster(), 0)), (std::vector<uint16_t>{0x008a, 0x008a, 0x00b0}));
  EXPECT_EQ(log.back(), "map: 0x0190 action 0 on id=" + std::to_string(Monster()));
  const Bytes& blow = peer.sent[0];
  EXPECT_EQ(ReadU32(&blow[2]), kHero);
  EXPECT_EQ(ReadU32(&blow[6]), Monster());
  const int16_t damage = ReadI16(&blow[22]);
  EXPECT_GE(damage, 14);  // 12 and twice the level, and up to 4 more
  EXPECT_LE(damage, 18);
  EXPECT_EQ(ReadI16(&blow[24]), 1) << "one hit";
  EXPECT_EQ(blow[26], 0) << "a blow";
  EXPECT_EQ(map.Combat().monsterHp, DemoCombat::kMonsterMaxHp - damage);
  const Bytes& back = peer.sent[1];
  EXPECT_EQ(ReadU32(&back[2]), Monster());
  EXPECT_EQ(ReadU32(&back[6]), kHero);
  const int16_t hit = ReadI16(&back[22]);
  EXPECT_GE(hit, 2);
  EXPECT_LE(hit, 4);
  EXPECT_EQ(Values(), (std::vector<std::pair<uint16_t, int32_t>>{{5, 40 - hit}}));

  for (const auto& [target, action] :
       std::vector<std::pair<uint32_t, uint8_t>>{{map.Actors()[0].id, 0},
                                                 {map.Actors()[DemoMap::kNpc].id, 0},
                                                 {424242, 0},
                                                 {Monster(), 2},
                                                 {Monster(), 3}}) {
    EXPECT_TRUE(Ask(0x0190, Action(target, action)).empty()) << target << " " << int(action);
  }
  EXPECT_TRUE(Ask(0x0190, Bytes(10)).empty()) << "a short request";
}

// The blows back never fell the character: from 3 hit points it comes down to one, and then the
// monster's blows miss (damage 0) and no hit points are sent.
TEST_F(DemoCombatTest, TheBlowBackLeavesTheCharacterStanding) {
  map.SetCharacter(1, 3, 40);
  Ask(0x0190, Action(Monster(), 0));
  ASSERT_EQ(Values().size(), 1u);
  EXPECT_EQ(Values()[0], (std::pair<uint16_t, int32_t>{5, 1}));
  EXPECT_EQ(Ask(0x0190, Action(Monster(), 0)), (std::vector<uint16_t>{0x008a, 0x008a}));
  EXPECT_EQ(ReadI16(&peer.sent[1][22]), 0);
  EXPECT_EQ(map.Combat().hp, 1);
}

// Each kill: the monster dies (vanish kind 1), the experience follows; at the
// threshold the base level (and later the job level) rises with its status points and hit points.
// The monster stands again after a while at full health.
TEST_F(DemoCombatTest, KillsGiveExperienceAndLevelsAndTheMonsterComesBack) {
  struct Kill {
    int baseLevel, baseExp, nextBase, jobLevel, jobExp, nextJob;
    bool baseUp, jobUp;
  };
  const Kill kills[] = {{1, 30, 50, 1, 20, 60, false, false},
                        {2, 10, 70, 1, 40, 60, true, false},
                        {2, 40, 70, 2, 0, 80, false, true}};
  int n = 0;
  for (const Kill& k : kills) {
    SCOPED_TRACE(++n);
    const int blows = KillWithBlows();
    EXPECT_LE(blows, 5);
    const std::vector<Bytes> died = All(0x0080);
    ASSERT_EQ(died.size(), 1u);
    EXPECT_EQ(ReadU32(&died[0][2]), Monster());
    EXPECT_EQ(died[0][6], 1) << "dead";
    EXPECT_TRUE(All(0x008a).size() == 1) << "no blow back from the dead";
    EXPECT_EQ(map.Combat().kills, n);
    const auto line =
        std::find(log.begin(), log.end(), "map: Hornet killed: 30 base and 20 job experience");
    ASSERT_NE(line, log.end());
    if (k.baseUp) {
      EXPECT_EQ(line[1], "map: Hero1 reached base level " + std::to_string(k.baseLevel));
    }
    if (k.jobUp) {
      EXPECT_EQ(line[1], "map: Hero1 reached job level " + std::to_string(k.jobLevel));
    }
    log.clear();
    std::vector<std::pair<uint16_t, int32_t>> want = {
        {1, k.baseExp}, {2, k.jobExp}, {22, k.nextBase}, {23, k.nextJob}};
    if (k.baseUp) {
      const int32_t maxHp = 40 + 12 * (k.baseLevel - 1);
      want.insert(want.end(),
                  {{11, k.baseLevel},
                   {9, testserver::DemoGear::kStartStatusPoints + 3 * (k.baseLevel - 1)},
                   {6, maxHp},
                   {5, maxHp}});
    }
    if (k.jobUp) want.push_back({55, k.jobLevel});
    EXPECT_EQ(Values(), want);
    EXPECT_EQ(map.Combat().baseLevel, k.baseLevel);
    EXPECT_EQ(map.Combat().jobLevel, k.jobLevel);

    // Dead, it is not fought; after a while the body leaves and it stands there again.
    EXPECT_TRUE(Ask(0x0190, Action(Monster(), 0)).empty());
    EXPECT_TRUE(Ask(0x0072, Skill(19, 1, Monster())).empty());
    EXPECT_TRUE(Tick(5999).empty());
    EXPECT_EQ(Tick(1), (std::vector<uint16_t>{0x0080, 0x0078}));
    EXPECT_EQ(log.back(), "map: Hornet stands again");
    EXPECT_EQ(peer.sent[0][6], 0) << "out of sight";
    EXPECT_EQ(ReadU32(&peer.sent[1][3]), Monster());
    EXPECT_TRUE(map.Actors()[DemoMap::kMonster].present);
    EXPECT_EQ(map.Combat().monsterHp, DemoCombat::kMonsterMaxHp);
  }
}

// Attack action 7 keeps striking once a second without further requests until the monster dies;
// the stop request ends it.
TEST_F(DemoCombatTest, AnAttackKeptUpStrikesUntilTheMonsterDiesOrItStops) {
  EXPECT_EQ(Ask(0x0190, Action(Monster(), 7))[0], 0x008a);
  EXPECT_TRUE(Tick(999).empty());
  EXPECT_EQ(Tick(1)[0], 0x008a);
  Ask(0x0118, Bytes(2));
  EXPECT_EQ(log.back(), "map: 0x0118 stop");
  EXPECT_TRUE(Tick(3000).empty());

  Ask(0x0190, Action(Monster(), 7));
  int seconds = 0;
  while (All(0x0080).empty() && seconds < 10) {
    Tick(1000);
    ++seconds;
  }
  EXPECT_EQ(All(0x0080).size(), 1u) << "killed without further requests";
  EXPECT_TRUE(Tick(1000).empty()) << "no blows at the dead";
}

// Bolts of level 3 (36 damage each) kill the 60-point monster with the second one.
TEST_F(DemoCombatTest, BoltsKillTheMonsterToo) {
  for (int bolt = 1; bolt <= 2; ++bolt) {
    EXPECT_EQ(Ask(0x0072, Skill(19, 3, Monster())), std::vector<uint16_t>{0x013e});
    EXPECT_EQ(ReadU32(&peer.sent[0][16]), 3u) << "fire";
    const std::vector<uint16_t> landed = Tick(ReadU32(&peer.sent[0][20]));
    ASSERT_FALSE(landed.empty());
    EXPECT_EQ(landed[0], 0x01de);
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "map: skill 19 lands on id=" + std::to_string(Monster()) + " for 36 damage"),
              log.end());
    EXPECT_EQ(All(0x0080).size(), bolt == 2 ? 1u : 0u) << bolt;
  }
  EXPECT_EQ(map.Combat().kills, 1);
}

// The fire wall: its cast on the cell (no target), then the ground notice and three units across
// the cell, which go away together after eight seconds. A wall cast off the map, or another
// ground skill, is not answered.
TEST_F(DemoCombatTest, TheFireWallLeavesUnitsThatGoAway) {
  EXPECT_EQ(Ask(0x0113, Ground(18, 2, 52, 47)), std::vector<uint16_t>{0x013e});
  EXPECT_EQ(log.back(), "map: 0x0113 skill 18 level 2 at 52,47");
  const Bytes cast = peer.sent[0];
  EXPECT_EQ(ReadU32(&cast[2]), kHero);
  EXPECT_EQ(ReadU32(&cast[6]), 0u) << "a ground target";
  EXPECT_EQ(std::make_pair(ReadI16(&cast[10]), ReadI16(&cast[12])),
            std::make_pair(int16_t(52), int16_t(47)));
  EXPECT_EQ(ReadU16(&cast[14]), 18);
  EXPECT_TRUE(Tick(ReadU32(&cast[20]) - 1).empty());
  EXPECT_EQ(Tick(1), (std::vector<uint16_t>{0x0117, 0x011f, 0x011f, 0x011f}));
  const Bytes& ground = peer.sent[0];
  EXPECT_EQ(ReadU16(&ground[2]), 18);
  EXPECT_EQ(ReadU32(&ground[4]), kHero);
  EXPECT_EQ(ReadI16(&ground[8]), 2);
  std::vector<uint32_t> units;
  int x = 51;
  for (const Bytes& u : All(0x011f)) {
    units.push_back(ReadU32(&u[2]));
    EXPECT_EQ(ReadU32(&u[6]), kHero);
    EXPECT_EQ(std::make_pair(ReadI16(&u[10]), ReadI16(&u[12])),
              std::make_pair(int16_t(x++), int16_t(47)));
    EXPECT_GE(u[14], 45) << "a unit kind the client makes an object of";
  }
  EXPECT_TRUE(Tick(7999).empty());
  EXPECT_EQ(Tick(1), (std::vector<uint16_t>{0x0120, 0x0120, 0x0120}));
  std::vector<uint32_t> gone;
  for (const Bytes& b : peer.sent) gone.push_back(ReadU32(&b[2]));
  EXPECT_EQ(gone, units);

  // A second wall has units of its own.
  Ask(0x0113, Ground(18, 1, 40, 40));
  Tick(1000);
  EXPECT_GT(ReadU32(&All(0x011f)[0][2]), units.back());

  EXPECT_TRUE(Ask(0x0113, Ground(18, 1, 0, 40)).empty()) << "a wall across the map's edge";
  EXPECT_TRUE(Ask(0x0113, Ground(21, 1, 50, 50)).empty()) << "another ground skill";
  EXPECT_TRUE(Ask(0x0113, Bytes(12)).empty()) << "a short request";
}

// The guard on oneself: its cast, then the skill notice and the status started, ended ten seconds
// later; a second guard while it lasts moves the end. The guard on another is not answered.
TEST_F(DemoCombatTest, TheGuardOnOneselfShowsItsStatusForAWhile) {
  EXPECT_EQ(Ask(0x0072, Skill(8, 1, kHero)), std::vector<uint16_t>{0x013e});
  EXPECT_EQ(ReadU32(&peer.sent[0][6]), kHero) << "on oneself";
  EXPECT_EQ(Tick(ReadU32(&peer.sent[0][20])), (std::vector<uint16_t>{0x011a, 0x0196}));
  const Bytes& used = peer.sent[0];
  EXPECT_EQ(ReadU16(&used[2]), 8);
  EXPECT_EQ(ReadI16(&used[4]), 1) << "the level";
  EXPECT_EQ(ReadU32(&used[6]), kHero);
  EXPECT_EQ(ReadU32(&used[10]), kHero);
  EXPECT_EQ(used[14], 1) << "succeeded";
  const Bytes& on = peer.sent[1];
  EXPECT_EQ(ReadU16(&on[2]), 1);
  EXPECT_EQ(ReadU32(&on[4]), kHero);
  EXPECT_EQ(on[8], 1);

  EXPECT_TRUE(Tick(5000).empty());
  Ask(0x0072, Skill(8, 1, kHero));
  Tick(500);
  EXPECT_TRUE(Tick(9000).empty()) << "the second guard lasts its own ten seconds";
  EXPECT_EQ(Tick(1000), std::vector<uint16_t>{0x0196});
  EXPECT_EQ(peer.sent[0][8], 0) << "ended";
  EXPECT_TRUE(Tick(20000).empty());

  EXPECT_TRUE(Ask(0x0072, Skill(8, 1, Monster())).empty());
}

// Away from the home map (through the first warp portal) the monster is neither fought nor
// shown: blows and bolts at it go unanswered, and its return falls due unseen.
TEST_F(DemoCombatTest, AwayFromTheHomeMapTheMonsterIsNotFoughtAndComesBackUnseen) {
  map.SetWarps(true);
  KillWithBlows();
  ASSERT_EQ(map.Combat().kills, 1);
  const DemoMap::Portal& portal = DemoMap::Portals()[0];
  Bytes walk(8);
  testserver::PackCell(portal.x, portal.y, 0, &walk[5]);
  Ask(0x00a7, walk);
  for (int i = 0; i < 100 && map.AtHome(); ++i) Tick(50);
  ASSERT_FALSE(map.AtHome());
  std::vector<uint16_t> sent;
  for (int i = 0; i < 200; ++i)
    for (uint16_t id : Tick(50)) sent.push_back(id);
  EXPECT_TRUE(sent.empty()) << "the return is not shown on another map";
  EXPECT_TRUE(map.Actors()[DemoMap::kMonster].present);
  EXPECT_TRUE(Ask(0x0190, Action(Monster(), 0)).empty());
  EXPECT_TRUE(Ask(0x0072, Skill(19, 3, Monster())).empty());
  EXPECT_EQ(Ask(0x0072, Skill(8, 1, kHero)), std::vector<uint16_t>{0x013e}) << "the guard goes on";
}

// A kill of the monster counts toward the guide's hunt once it is taken (the guide's talk: the
// greeting, its next page, the hunt chosen from the menu).
TEST_F(DemoCombatTest, AKillCountsTowardTheGuidesHunt) {
  const uint32_t guide = map.Actors()[DemoMap::kGuide].id;
  Bytes talk(7), next(6), choose(7);
  WriteU32(&talk[2], guide);
  WriteU32(&next[2], guide);
  WriteU32(&choose[2], guide);
  choose[6] = 2;
  Ask(0x0090, talk);
  Ask(0x00b9, next);
  Ask(0x00b8, choose);
  ASSERT_EQ(map.Quests().count(DemoMap::kHuntQuest), 1u);
  KillWithBlows();
  const std::vector<Bytes> counted = All(0x02b5);
  ASSERT_EQ(counted.size(), 1u);
  EXPECT_EQ(ReadU32(&counted[0][6]), DemoMap::kHuntQuest);
  EXPECT_EQ(map.Quests().at(DemoMap::kHuntQuest).hunted, 1);
}

}  // namespace
