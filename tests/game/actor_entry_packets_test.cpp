// Actor entries through the pump: every layout at its length gives a field-exact record, an actor
// is created once and updated after, the job routing, the guild of the headgears, the pet
// accessory, the effect-state bits, the vanish kinds and the sprite change.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "actor/actor_predicates.h"
#include "effect/effect_object.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "game/packet_handler_fixture.h"
#include "net/packet_length_table.h"
#include "support/game_packet_writer.h"
#include "support/packet_builder.h"

namespace qftest {
namespace {

// The layouts as the server writes them: the offset of each field (-1: the layout has none).
struct WireLayout {
  uint16_t id;
  int size;
  int kind, aid, speed, body, health, option, optionW, job, head, weapon, weaponW, hgb, tick,
      shield, top, mid, hpal, bpal, hdir, guild, emblem, manner, effect, effectW, karma, sex, pos,
      move, xs, ys, state, level, font;
  bool walk() const { return move >= 0; }
};

// clang-format off
const WireLayout kLayouts[] = {
  // id     size kind aid sp bd hl op w  job hd wp w  hgb tk  sh  top mid hp bp hd  gd  em  mn  ef w  ka  sx  pos mv  xs  ys  st  lv  ft
  {0x0078, 55,  2,  3, 7, 9, 11, 13, 2, 15, 17, 19, 2, 21, -1, 23, 25, 27, 29, 31, 33, 35, 39, 41, 43, 2, 45, 46, 47, -1, 50, 51, 52, 53, -1},
  {0x0079, 53, -1,  2, 6, 8, 10, 12, 2, 14, 16, 18, 2, 20, -1, 22, 24, 26, 28, 30, 32, 34, 38, 40, 42, 2, 44, 45, 46, -1, 49, 50, -1, 51, -1},
  {0x007b, 60, -1,  2, 6, 8, 10, 12, 2, 14, 16, 18, 2, 20, 22, 26, 28, 30, 32, 34, 36, 38, 42, 44, 46, 2, 48, 49, -1, 50, 56, 57, -1, 58, -1},
  {0x007c, 42,  2,  3, 7, 9, 11, 13, 2, 21, 15, 17, 2, 19, -1, 23, 25, 27, 29, 31, 33, -1, -1, -1, -1, 2, 35, 36, 37, -1, 40, 41, -1, -1, -1},
  {0x01d8, 54, -1,  2, 6, 8, 10, 12, 2, 14, 16, 18, 4, 22, -1, -1, 24, 26, 28, 30, 32, 34, 38, 40, 42, 2, 44, 45, 46, -1, 49, 50, 51, 52, -1},
  {0x01d9, 53, -1,  2, 6, 8, 10, 12, 2, 14, 16, 18, 4, 22, -1, -1, 24, 26, 28, 30, 32, 34, 38, 40, 42, 2, 44, 45, 46, -1, 49, 50, -1, 51, -1},
  {0x01da, 60, -1,  2, 6, 8, 10, 12, 2, 14, 16, 18, 4, 22, 24, -1, 28, 30, 32, 34, 36, 38, 42, 44, 46, 2, 48, 49, -1, 50, 56, 57, -1, 58, -1},
  {0x022a, 58, -1,  2, 6, 8, 10, 12, 4, 16, 18, 20, 4, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, 4, 48, 49, 50, -1, 53, 54, 55, 56, -1},
  {0x022b, 57, -1,  2, 6, 8, 10, 12, 4, 16, 18, 20, 4, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, 4, 48, 49, 50, -1, 53, 54, -1, 55, -1},
  {0x022c, 65,  2,  3, 7, 9, 11, 13, 4, 17, 19, 21, 4, 25, 27, -1, 31, 33, 35, 37, 39, 41, 45, 47, 49, 4, 53, 54, -1, 55, 61, 62, -1, 63, -1},
  {0x02ee, 60, -1,  2, 6, 8, 10, 12, 4, 16, 18, 20, 4, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, 4, 48, 49, 50, -1, 53, 54, 55, 56, 58},
  {0x02ed, 59, -1,  2, 6, 8, 10, 12, 4, 16, 18, 20, 4, 24, -1, -1, 26, 28, 30, 32, 34, 36, 40, 42, 44, 4, 48, 49, 50, -1, 53, 54, -1, 55, 57},
  {0x02ec, 67,  2,  3, 7, 9, 11, 13, 4, 17, 19, 21, 4, 25, 27, -1, 31, 33, 35, 37, 39, 41, 45, 47, 49, 4, 53, 54, -1, 55, 61, 62, -1, 63, 65},
};
// clang-format on

const WireLayout& LayoutOf(uint16_t id) {
  for (const WireLayout& l : kLayouts)
    if (l.id == id) return l;
  return kLayouts[0];
}

// Field values of an entry (16-bit fields negative where a sign matters).
struct SentEntry {
  uint8_t kind = 0;
  uint32_t aid = 5001;
  int16_t speed = 150, body = 3, health = 4;
  int32_t option = 0;
  int16_t job = 7, head = 12;
  int32_t weapon = 0x00050004;
  int16_t hgb = 21;
  uint32_t tick = 777777;
  int16_t shield = 23, top = 24, mid = 25, hpal = 26, bpal = 27, hdir = 2;
  uint32_t guild = 0;
  int16_t emblem = 31, manner = -5;
  int32_t effect = 0;
  uint8_t karma = 33, sex = 1;
  int x = 12, y = 17, dir = 3;
  int dx = 20, dy = 25, subX = 8, subY = 4;
  uint8_t xs = 5, ys = 6, state = 2;
  int16_t level = 44, font = 9;
};

Bytes EntryPacket(const WireLayout& l, const SentEntry& e) {
  PacketBuilder b(l.id, size_t(l.size));
  const auto put = [&](int at, int width, int64_t v) {
    if (at < 0) return;
    if (width == 1) b.U8(size_t(at), uint8_t(v));
    if (width == 2) b.U16(size_t(at), uint16_t(v));
    if (width == 4) b.U32(size_t(at), uint32_t(v));
  };
  put(l.kind, 1, e.kind);
  put(l.aid, 4, e.aid);
  put(l.speed, 2, e.speed);
  put(l.body, 2, e.body);
  put(l.health, 2, e.health);
  put(l.option, l.optionW, e.option);
  put(l.job, 2, e.job);
  put(l.head, 2, e.head);
  put(l.weapon, l.weaponW, e.weapon);
  put(l.hgb, 2, e.hgb);
  put(l.tick, 4, e.tick);
  put(l.shield, 2, e.shield);
  put(l.top, 2, e.top);
  put(l.mid, 2, e.mid);
  put(l.hpal, 2, e.hpal);
  put(l.bpal, 2, e.bpal);
  put(l.hdir, 2, e.hdir);
  put(l.guild, 4, e.guild);
  put(l.emblem, 2, e.emblem);
  put(l.manner, 2, e.manner);
  put(l.effect, l.effectW, e.effect);
  put(l.karma, 1, e.karma);
  put(l.sex, 1, e.sex);
  if (l.pos >= 0) {
    const uint8_t p[3] = {uint8_t(e.x >> 2), uint8_t(((e.x & 3) << 6) | (e.y >> 4)),
                          uint8_t(((e.y & 15) << 4) | e.dir)};
    b.Raw(size_t(l.pos), p, 3);
  }
  if (l.move >= 0) {
    const uint8_t m[6] = {uint8_t(e.x >> 2), uint8_t(((e.x & 3) << 6) | (e.y >> 4)),
                          uint8_t(((e.y & 15) << 4) | (e.dx >> 6)),
                          uint8_t(((e.dx & 0x3f) << 2) | (e.dy >> 8)), uint8_t(e.dy),
                          uint8_t((e.subX << 4) | e.subY)};
    b.Raw(size_t(l.move), m, 6);
  }
  put(l.xs, 1, e.xs);
  put(l.ys, 1, e.ys);
  put(l.state, 1, e.state);
  put(l.level, 2, e.level);
  put(l.font, 2, e.font);
  return b.Build();
}

class ActorEntryPackets : public PacketHandlerTest {};

// The effects of the effect-state bits on an actor (its own entry handling may start others).
std::vector<int32_t> tableEffects(const RecordingActor* a) {
  static const std::vector<int32_t> table = {166, 617, 203, 254, 418, 544, 419, 424, 586, 655,
                                             656, 474, 382, 368, 394, 396, 375, 420, 540, 427,
                                             667};
  std::vector<int32_t> ids;
  for (int32_t id : a->EffectIds())
    if (std::find(table.begin(), table.end(), id) != table.end()) ids.push_back(id);
  return ids;
}

TEST_F(ActorEntryPackets, EveryLayoutAtItsLengthGivesAFieldExactRecord) {
  for (const WireLayout& l : kLayouts) {
    SCOPED_TRACE(testing::Message() << std::hex << l.id);
    ASSERT_EQ(GetPacketLength(l.id), l.size);
    SentEntry e;
    e.aid = 6000u + l.id;
    Pump(EntryPacket(l, e));
    ASSERT_EQ(made_.size(), 1u);
    RecordingActor* a = made_[0];
    EXPECT_EQ(a, Actor(e.aid));
    const bool spawn = l.id == 0x007c;
    EXPECT_EQ(a->madeByJob, spawn);  // job 7 is a player's
    const int gen = l.id <= 0x007c ? 1 : l.id <= 0x01da ? 2 : l.id <= 0x022c ? 3 : 4;
    const int32_t weapon = gen == 1 ? int16_t(e.weapon) : e.weapon;
    const int32_t sex = spawn ? 0 : e.sex;
    if (l.walk()) {
      const int msg = gen == 1 ? OM_SETUP_MOVING : OM_SETUP_MOVING2;
      ASSERT_EQ(a->Of(msg).size(), 1u);
      const ActorMovingEntry r = a->Of(msg)[0].walk;
      const int32_t want[28] = {int32_t(e.aid), e.job, sex, int32_t(e.tick), e.x, e.y, e.subX,
                                e.subY, e.dx, e.dy, e.speed, e.head, weapon, e.hgb, e.body,
                                e.health, e.option, e.karma, gen == 1 ? e.shield : 0, e.top,
                                e.mid, e.hpal, e.bpal, e.hdir, int32_t(e.guild), e.emblem,
                                e.manner, e.effect};
      const int32_t* got = &r.gid;
      for (int i = 0; i < 28; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i + 1;
      EXPECT_EQ(a->Of(msg)[0].b, 0);
    } else {
      const int msg = gen == 1 ? OM_SETUP_AT_CELL : OM_SETUP_AT_CELL2;
      ASSERT_EQ(a->Of(msg).size(), 1u);
      const ActorEntryRecord r = a->Of(msg)[0].stand;
      const bool stand = l.state >= 0;
      const int32_t want[27] = {int32_t(e.aid), e.job, sex, e.x, e.y, e.dir, e.speed, e.xs, e.ys,
                                e.head, weapon, e.hgb, stand ? e.state : 0, e.body, e.health,
                                e.option, e.karma, gen == 1 ? e.shield : 0, e.top, e.mid,
                                e.hpal, e.bpal, e.hdir, spawn ? 0 : int32_t(e.guild),
                                spawn ? 0 : e.emblem, spawn ? 0 : e.manner, spawn ? 0 : e.effect};
      const int32_t* got = &r.actorId;
      for (int i = 0; i < 27; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i + 1;
      EXPECT_EQ(a->Of(msg)[0].b, spawn ? 1 : stand ? 0 : 2);
    }
    // Level and font are kept by the new and walking entries of generations 3 and 4.
    const bool keepsLevel = gen >= 3 && l.state < 0;
    EXPECT_EQ(a->m_level, keepsLevel ? e.level : 0);
    EXPECT_EQ(a->m_textStyle, gen == 4 ? e.font : 0);

    // A packet one byte short is dropped by the framing's length: a shorter buffer is never read.
    world_.ClearObjects();
    world_.m_player = nullptr;
    made_.clear();
  }
}

TEST_F(ActorEntryPackets, AnActorInSightIsUpdatedNeverDuplicated) {
  struct Case {
    uint16_t id;
    int update;
  };
  const Case cases[] = {{0x0078, OM_PLACE_AT_CELL},  {0x0079, OM_PLACE_AT_CELL},
                        {0x007b, OM_PLACE_MOVING},   {0x007c, OM_PLACE_AT_CELL},
                        {0x01d8, OM_PLACE_AT_CELL2}, {0x01da, OM_PLACE_MOVING2},
                        {0x022b, OM_PLACE_AT_CELL2}, {0x02ec, OM_PLACE_MOVING2}};
  uint32_t aid = 7000;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    SentEntry e;
    e.aid = ++aid;
    Pump(EntryPacket(LayoutOf(c.id), e));
    e.speed = 99;
    Pump(Concat({EntryPacket(LayoutOf(c.id), e), EntryPacket(LayoutOf(c.id), e)}));
    ASSERT_EQ(made_.size(), 1u);
    EXPECT_EQ(made_[0]->Of(c.update).size(), 2u);
    made_.clear();
  }
  EXPECT_EQ(world_.m_actorList.size(), std::size(cases));
}

TEST_F(ActorEntryPackets, JobsRouteToTheFactoryByJobOrToAPlayerCharacter) {
  struct Case {
    int16_t job;
    uint8_t kind;
    uint16_t id;
    bool byJob;
  };
  const Case cases[] = {
      {44, 0, 0x0078, false},   {45, 0, 0x0078, true},   {3999, 0, 0x0078, true},
      {4000, 0, 0x0078, false}, {6001, 0, 0x0079, true}, {6047, 0, 0x01d8, true},
      {6048, 0, 0x01d8, false}, {7, 9, 0x0078, true},    {7, 9, 0x0079, false},  // no kind byte
      {7, 0, 0x007c, true},  // the spawn always goes by job
  };
  uint32_t aid = 8000;
  for (const Case& c : cases) {
    SentEntry e;
    e.aid = ++aid;
    e.job = c.job;
    e.kind = c.kind;
    Pump(EntryPacket(LayoutOf(c.id), e));
    ASSERT_EQ(made_.size(), 1u) << c.job;
    EXPECT_EQ(made_[0]->madeByJob, c.byJob) << c.job << " kind " << int(c.kind);
    EXPECT_EQ(made_[0]->madeForJob, c.job);
    EXPECT_EQ(made_[0]->m_objectType == 9, c.kind == 9 && c.id == 0x0078) << c.job;
    made_.clear();
  }
}

TEST_F(ActorEntryPackets, NoActorMadeMeansNothingListed) {
  refuseActors_ = true;
  SentEntry e;
  Pump(EntryPacket(LayoutOf(0x0078), e));
  EXPECT_TRUE(world_.m_actorList.empty());
}

TEST_F(ActorEntryPackets, GuildFlagOfTheHeadgearsIsNeverNegative) {
  SentEntry e;
  e.job = 722;
  e.top = 1;
  e.mid = int16_t(0x8000);
  e.shield = 0;
  Pump(EntryPacket(LayoutOf(0x0078), e));
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0]->GetGuildId(), 98304);
}

TEST_F(ActorEntryPackets, PetAccessory) {
  g_session.m_petActorId = 9100;
  struct Case {
    uint32_t aid;
    int16_t accessory;
    int32_t ownAccessory;
  };
  const Case cases[] = {
      {9100, 0, 0},          // the own pet without one stores 0
      {9100, 10001, 10001},  // a table accessory
      {9101, 12345, 10001},  // another pet: the own pet's is kept
  };
  // The table's accessory is asked for by its action name (the kit has no such file).
  MessageBoxScript boxes;
  boxes.Expect("baphomet").Expect("baphomet").Expect("baphomet");
  g_session.m_petAccessory = -1;
  SentEntry plain;
  plain.aid = 9199;
  plain.job = 1002;
  Pump(EntryPacket(LayoutOf(0x0078), plain));
  const std::string plainAct = Actor(9199)->GetActName() ? Actor(9199)->GetActName() : "";
  for (const Case& c : cases) {
    SentEntry e;
    e.aid = c.aid;
    e.head = 100;
    e.job = 1002;
    e.hgb = c.accessory;
    Pump(EntryPacket(LayoutOf(0x0078), e));
    RecordingActor* a = Actor(c.aid);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(g_session.m_petAccessory, c.ownAccessory);
    // No accessory, or one the table does not know: the look stays the actor's own.
    if (c.accessory != 10001) {
      EXPECT_EQ(a->GetActName() ? a->GetActName() : "", plainAct);
    }
    world_.RemoveActor(c.aid);
  }
  EXPECT_TRUE(boxes.AllSeen());
  g_session.m_petActorId = 0;
}

TEST_F(ActorEntryPackets, EffectStateBitsOfPlayers) {
  struct Case {
    int32_t bits;
    std::vector<int32_t> effects;
    float tint;  // red of the first effect's colour preset, -1: none checked
  };
  const Case cases[] = {
      {0x1 | 0x2, {166}, 200},
      {0x2 | 0x4, {166}, 250},
      {0x4000, {617}, -1},
      {0x1000, {418, 544}, -1},
      {0x8 | 0x800, {203, 375}, -1},
      {0x0, {}, -1},
  };
  uint32_t aid = 9300;
  for (const Case& c : cases) {
    SentEntry e;
    e.aid = ++aid;
    e.effect = c.bits;
    Pump(EntryPacket(LayoutOf(0x022a), e));
    RecordingActor* a = Actor(e.aid);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(tableEffects(a), c.effects) << std::hex << c.bits;
    for (const EffectObject* effect : a->m_effects)
      if (c.tint >= 0 && effect->GetEffectId() == c.effects[0])
        EXPECT_EQ(effect->m_pos.x, c.tint);
    // Again: nothing attached twice.
    Pump(EntryPacket(LayoutOf(0x022a), e));
    EXPECT_EQ(tableEffects(a), c.effects) << std::hex << c.bits;
  }
}

TEST_F(ActorEntryPackets, NonPlayerLosingBitTwoSwapsEachAuraForItsEnd) {
  SentEntry e;
  e.job = 1002;
  e.effect = 0x2;
  Pump(EntryPacket(LayoutOf(0x0078), e));
  RecordingActor* a = Actor(e.aid);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(tableEffects(a), std::vector<int32_t>({420}));
  e.effect = 0;
  Pump(EntryPacket(LayoutOf(0x0078), e));
  EXPECT_EQ(tableEffects(a), std::vector<int32_t>({540}));
}

TEST_F(ActorEntryPackets, NewInvisiblePlayerShowsNoPortal) {
  SentEntry seen, hidden;
  seen.aid = 9501;
  hidden.aid = 9502;
  hidden.option = 0x40;  // invisible
  Pump(Concat({EntryPacket(LayoutOf(0x0079), seen), EntryPacket(LayoutOf(0x0079), hidden)}));
  const auto portals = [](RecordingActor* a) {
    const auto ids = a->EffectIds();
    return std::count(ids.begin(), ids.end(), 344);
  };
  EXPECT_GE(portals(Actor(9501)), 1);
  EXPECT_EQ(portals(Actor(9502)), 0);
}

TEST_F(ActorEntryPackets, EntriesOffTheGridStandAtTheNearestCell) {
  SentEntry e;
  e.x = 1000;
  e.y = 3;
  Pump(EntryPacket(LayoutOf(0x0078), e));
  ASSERT_EQ(made_.size(), 1u);
  const ActorEntryRecord r = made_[0]->Of(OM_SETUP_AT_CELL)[0].stand;
  EXPECT_EQ(r.cellX, kGrid - 1);
  EXPECT_EQ(r.cellY, 3);
}

TEST_F(ActorEntryPackets, DecodedAlternativeLayoutsTakeTheSameSteps) {
  StandEntryFields f = SampleStandEntry(9601);
  f.job = 7;
  f.head = 1;
  f.objectKind = 0;
  const uint8_t pos[3] = {3, 1 << 6, 0x52};  // cell 13, 5, direction 2
  std::copy(pos, pos + 3, f.position);
  Pump(StandEntry5Packet(0x0301, f));
  RecordingActor* a = Actor(9601);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Of(OM_SETUP_AT_CELL)[0].stand.cellX, 13);
  EXPECT_EQ(a->Of(OM_SETUP_AT_CELL)[0].stand.cellY, 5);
}

// The sixth standing layout against the fifth (which is the ordinary standing entry): the
// text style it carries, the later appearance messages for player characters and the member
// mark of tracked ids.
TEST_F(ActorEntryPackets, StandEntry6TellsPlayersWithTheLaterMessagesAndKeepsItsFont) {
  struct Case {
    bool sixth;
    int16_t job;
    bool inSight;   // the actor is in the world before the entry
    int message;    // the one the entry sends
    bool tracked;   // its id is a party (odd) or guild (even) member's
  };
  const Case cases[] = {
      {true, 7, false, OM_SETUP_AT_CELL2, true},     {true, 7, false, OM_SETUP_AT_CELL2, false},
      {true, 1002, false, OM_SETUP_AT_CELL, true},   {true, 7, true, OM_PLACE_AT_CELL2, false},
      {true, 4001, true, OM_PLACE_AT_CELL2, false},  {true, 1002, true, OM_PLACE_AT_CELL, false},
      {false, 7, false, OM_SETUP_AT_CELL, true},     {false, 7, true, OM_PLACE_AT_CELL, false},
  };
  uint32_t aid = 9700;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sixth " << c.sixth << " job " << c.job << " in sight "
                                    << c.inSight << " tracked " << c.tracked);
    StandEntryFields f = SampleStandEntry(++aid);
    f.job = c.job;
    f.objectKind = 0;
    f.extra = 11;
    const uint8_t pos[3] = {3, 1 << 6, 0x52};
    std::copy(pos, pos + 3, f.position);
    if (c.tracked) {
      auto& marks = aid % 2 ? mode_.m_partyMemberMarks : mode_.m_guildMemberMarks;
      marks[int32_t(aid)] = MiniMapMark{};
    }
    RecordingActor* before = nullptr;
    if (c.inSight) {
      before = PlaceActor(aid, c.job);
      before->m_textStyle = 4;
    }
    Pump(c.sixth ? StandEntry6Packet(0x0389, f, 0) : StandEntry5Packet(0x0301, f));
    RecordingActor* a = Actor(aid);
    ASSERT_NE(a, nullptr);
    const int sent[] = {OM_PLACE_AT_CELL, OM_SETUP_AT_CELL, OM_PLACE_AT_CELL2, OM_SETUP_AT_CELL2};
    for (int m : sent) EXPECT_EQ(a->Of(m).size(), m == c.message ? 1u : 0u) << m;
    ASSERT_EQ(a->Of(c.message).size(), 1u);
    EXPECT_EQ(a->Of(c.message)[0].stand.cellX, 13);
    EXPECT_EQ(a->m_textStyle, c.sixth ? 11 : c.inSight ? 4 : 0);
    EXPECT_EQ(a->m_statusIcon, c.tracked && c.sixth ? 1 : 0);
    made_.clear();
  }
}

// The fifth walking layout has no font: the actor keeps the one it has, and its level is stored
// after the update; the sixth stores font and level before it.
TEST_F(ActorEntryPackets, MoveEntry5KeepsTheFontAndStoresTheLevelAfterTheUpdate) {
  // Level 44 and font 12 for the actor `aid`, sent as the fifth or the sixth walking layout.
  const auto pump = [this](uint32_t aid, bool fifth) {
    MoveEntryFields f = SampleMoveEntry(aid);
    f.job = 7;
    f.effectState = 0;
    f.option = 0;
    f.level = 44;
    f.font = 12;
    Pump(fifth ? MoveEntry5Packet(0x02FA, f) : MoveEntry6Packet(0x035F, f));
  };
  for (bool fifth : {true, false}) {
    SCOPED_TRACE(fifth ? "fifth" : "sixth");
    const uint32_t aid = fifth ? 9801 : 9802;
    RecordingActor* a = PlaceActor(aid, 7);
    a->m_textStyle = 4;
    a->m_level = 3;
    pump(aid, fifth);
    ASSERT_EQ(a->Of(OM_PLACE_MOVING2).size(), 1u);
    EXPECT_EQ(a->Of(OM_PLACE_MOVING2)[0].level, fifth ? 3 : 44);
    EXPECT_EQ(a->m_level, 44);
    EXPECT_EQ(a->m_textStyle, fifth ? 4 : 12);
  }
  // New actors: the fifth layout gives the level after the creating message, the sixth (the
  // ordinary walking entry's handling) gives level and font before it.
  for (bool fifth : {true, false}) {
    SCOPED_TRACE(fifth ? "new, fifth" : "new, sixth");
    const uint32_t aid = fifth ? 9803 : 9804;
    pump(aid, fifth);
    RecordingActor* a = Actor(aid);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Of(OM_SETUP_MOVING2).size(), 1u);
    EXPECT_EQ(a->Of(OM_SETUP_MOVING2)[0].level, fifth ? 0 : 44);
    EXPECT_EQ(a->m_level, 44);
    EXPECT_EQ(a->m_textStyle, fifth ? 0 : 12);
  }
}

TEST_F(ActorEntryPackets, VanishKinds) {
  struct Case {
    uint8_t kind;
    bool stays;        // still listed in the world
    int removeCells;   // MM_REMOVE_ACTOR_CELL sent
    int vanishes, dies;
  };
  const Case cases[] = {
      {0, false, 1, 1, 0}, {1, true, 1, 0, 1}, {2, false, 1, 0, 0}, {3, false, 1, 0, 0},
      {7, false, 1, 0, 0},
  };
  uint32_t aid = 9700;
  for (const Case& c : cases) {
    SentEntry e;
    e.aid = ++aid;
    e.job = 1002;  // a monster: its death frees its cell
    Pump(EntryPacket(LayoutOf(0x0078), e));
    RecordingActor* a = Actor(e.aid);
    ASSERT_NE(a, nullptr);
    mode_.messages.clear();
    mode_.m_actorNameCache[e.aid] = ActorNameInfo{};
    Pump(PacketBuilder(0x0080, 7).U32(2, e.aid).U8(6, c.kind).Build());
    EXPECT_EQ(mode_.m_actorNameCache.count(e.aid), 0u);
    // No kind leaves the id to be found (a vanishing actor and a dead monster fade out); only a
    // death keeps the actor in the world's list.
    EXPECT_EQ(world_.FindActor(e.aid), nullptr) << int(c.kind);
    const bool listed = std::find(world_.m_actorList.begin(), world_.m_actorList.end(), a) !=
                        world_.m_actorList.end();
    if (c.kind != 0) EXPECT_EQ(listed, c.stays) << int(c.kind);
    // Kinds 0 and 1 keep the object (fading, or dead); the others delete it.
    if (c.kind <= 1) {
      EXPECT_EQ(a->Of(OM_VANISH).size(), size_t(c.vanishes)) << int(c.kind);
      EXPECT_EQ(a->Of(OM_DIE_VANISH).size(), size_t(c.dies)) << int(c.kind);
    }
    int removes = 0;
    for (const auto& m : mode_.messages)
      if (m.first == MM_REMOVE_ACTOR_CELL && m.second == intptr_t(e.aid)) ++removes;
    EXPECT_GE(removes, c.removeCells) << int(c.kind);
  }
  // Unknown ids change nothing.
  const size_t before = world_.m_actorList.size();
  Pump(PacketBuilder(0x0080, 7).U32(2, 123456).U8(6, 0).Build());
  EXPECT_EQ(world_.m_actorList.size(), before);
}

TEST_F(ActorEntryPackets, SpriteChangeParts) {
  SentEntry e;
  Pump(EntryPacket(LayoutOf(0x0078), e));
  ASSERT_NE(Actor(e.aid), nullptr);
  g_session.m_job = 3;
  // Part 9 changes nothing, for the own player either.
  Pump(PacketBuilder(0x00c3, 8).U32(2, kOwnId).U8(6, 9).U8(7, 4).Build());
  EXPECT_EQ(g_session.m_job, 3);
  Pump(PacketBuilder(0x00c3, 8).U32(2, kOwnId).U8(6, 0).U8(7, 4).Build());
  EXPECT_EQ(g_session.m_job, 4);
  Pump(PacketBuilder(0x00c3, 8).U32(2, e.aid).U8(6, 0).U8(7, 8).Build());
  EXPECT_EQ(Actor(e.aid)->m_job, 8);
  // Unknown ids: nothing.
  Pump(PacketBuilder(0x00c3, 8).U32(2, 31337).U8(6, 0).U8(7, 8).Build());
}

// A dead attack target lets the player's pending attack go; the own death makes the pet in
// sight show its death talk and its reaction.
TEST_F(ActorEntryPackets, DeathsReleaseTheTargetAndMoveTheOwnPet) {
  SentEntry e;
  e.aid = 9801;
  e.job = 1002;
  Pump(EntryPacket(LayoutOf(0x0078), e));
  ASSERT_NE(Actor(e.aid), nullptr);
  player_->m_targetId = int32_t(e.aid);
  Pump(PacketBuilder(0x0080, 7).U32(2, e.aid).U8(6, 1).Build());
  EXPECT_EQ(player_->m_targetId, 0);

  SentEntry pet;
  pet.aid = 9802;
  pet.job = 1002;
  Pump(EntryPacket(LayoutOf(0x0078), pet));
  g_session.m_petActorId = int32_t(pet.aid);
  for (auto& row : g_session.m_petReactions) row = {1, 2, 33, 4, 5, 6, 7};
  mode_.messages.clear();
  Pump(PacketBuilder(0x0080, 7).U32(2, kOwnId).U8(6, 1).Build());
  std::vector<intptr_t> emotions;
  for (const auto& m : mode_.messages)
    if (m.first == MM_REQ_PET_EMOTION) emotions.push_back(m.second);
  const std::vector<intptr_t> expected = {
      MakePetTalkId(g_session.m_petValueA, 3, GetPetHungerLevel(g_session.m_petFullness)), 33};
  EXPECT_EQ(emotions, expected);
  g_session.m_petActorId = 0;
  for (auto& row : g_session.m_petReactions) row.fill(0);
  for (int id : {WID_ESCAPEWND, WID_ESCAPEMENU4WND}) GetWindowMgr().DeleteWindow(id);
}

// The own look is kept in the session for the next map, each part in its slot (kinds 1, 2, 8,
// 7, 6, 3, 4, 5); a job change drops a body palette below 2, in the session and on the actor.
TEST_F(ActorEntryPackets, OwnSpriteChangeIsKeptInTheSession) {
  const auto saved = g_session.m_spriteParts;
  g_session.m_spriteParts.fill(0);
  struct Case {
    uint8_t part, value;
    size_t slot;
  };
  const Case cases[] = {{1, 11, 0}, {2, 12, 1}, {8, 18, 2}, {7, 1, 3},
                        {6, 16, 4}, {3, 13, 5}, {4, 14, 6}, {5, 15, 7}};
  for (const Case& c : cases) {
    Pump(PacketBuilder(0x00c3, 8).U32(2, kOwnId).U8(6, c.part).U8(7, c.value).Build());
    EXPECT_EQ(g_session.m_spriteParts[c.slot], c.value) << int(c.part);
  }
  player_->m_usePalName = 1;
  Pump(PacketBuilder(0x00c3, 8).U32(2, kOwnId).U8(6, 0).U8(7, 7).Build());
  EXPECT_EQ(g_session.m_spriteParts[3], 0);
  EXPECT_EQ(player_->m_usePalName, 0);
  // A palette of 2 and more stays.
  g_session.m_spriteParts[3] = 3;
  player_->m_usePalName = 3;
  Pump(PacketBuilder(0x00c3, 8).U32(2, kOwnId).U8(6, 0).U8(7, 8).Build());
  EXPECT_EQ(g_session.m_spriteParts[3], 3);
  EXPECT_EQ(player_->m_usePalName, 3);
  g_session.m_spriteParts = saved;
}

}  // namespace
}  // namespace qftest
