// GameActor on a kit altitude grid with a fake clock: walking on a server-timed path (cells at
// their arrival times, heading and drawn direction, the end of the way, a move already over
// re-planned faster, a long tick never passing the target), the hit slide, slide recovery, view
// directions, jobs and records, attack speeds, states and poses, the death after its due
// notices and the vanished body kept out of the id look-up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor/actor_entry_record.h"
#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "game_actor_fixture.h"
#include "core/mode_manager.h"
#include "datakit/map_writer.h"
#include "datakit/sprite_writer.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "net/game_packet_decoding.h"
#include "world/path_finder.h"
#include "world/world.h"

namespace {

using qftest::GameActorTest;
using qftest::TestActor;

// The rounded view rule of a player walking, from a heading with the camera yaw at 0.
int RoundedDirection(float heading) {
  float a = std::fmod(720.0f - heading, 360.0f);
  return a < 22.5f || a >= 337.5f ? 0 : int((a + 22.5f) / 45.0f);
}

TEST_F(GameActorTest, WalksThroughEachCellAtItsArrivalTimeAndStandsAtTheEnd) {
  // Stand and walk, eight directions of eight frames each.
  kit_.data.Write("sprite/walker.act",
                  datakit::SpriteWriter::Act(datakit::KitAct({2, 8, -10, -30, 20, 30, 3.0f})));
  GameActor* a = Placed(2, 2);
  a->SetActRes("walker.act");
  ASSERT_NE(a->GetActRes(), nullptr);
  const uint32_t start = kit_.clock.TimeMs();
  Move(*a, start, 2, 2, 9, 5);
  ASSERT_EQ(a->m_state, AS_WALK);
  EXPECT_EQ(a->m_cellX, 9);
  EXPECT_EQ(a->m_cellY, 5);
  const std::vector<PathCell> cells = a->m_path.m_cells;
  ASSERT_GE(cells.size(), 8u);
  EXPECT_EQ(cells.front().time, start);
  int lastFrame = -1, frameChanges = 0;
  for (size_t i = 1; i < cells.size(); ++i) {
    // Half-way through the step: heading along it and the walking picture of that direction.
    const vector3d from = Centre(cells[i - 1].x, cells[i - 1].y), to = Centre(cells[i].x, cells[i].y);
    TickTo(*a, (cells[i - 1].time + cells[i].time) / 2);
    const float want = CalcHeading(from.x, from.z, to.x, to.z);
    float diff = std::fabs(a->m_heading - want);
    diff = std::min(diff, 360.0f - diff);
    EXPECT_LT(diff, 3.0f) << "step " << i;
    EXPECT_EQ(a->m_curAction, 8 + RoundedDirection(a->m_heading)) << "step " << i;
    if (a->m_curFrame != lastFrame) ++frameChanges, lastFrame = a->m_curFrame;
    // At the arrival time: on that cell (within the way of one 5 ms tick).
    TickTo(*a, cells[i].time);
    EXPECT_NEAR(a->m_pos.x, to.x, 0.5f) << "cell " << i;
    EXPECT_NEAR(a->m_pos.z, to.z, 0.5f) << "cell " << i;
  }
  EXPECT_GT(frameChanges, 3);  // the picture advanced with the distance walked
  EXPECT_EQ(a->m_state, AS_STAND);
  EXPECT_FLOAT_EQ(a->m_pos.x, Centre(9, 5).x);
  EXPECT_FLOAT_EQ(a->m_pos.z, Centre(9, 5).z);
  EXPECT_EQ(a->m_pos.y, kit_.groundHeight);
}

TEST_F(GameActorTest, APathAlreadyOverIsReplannedFasterAndAPastPathJumpsToItsEnd) {
  struct Case {
    int speed, replanned;
  };
  for (const Case c : {Case{150, 115}, Case{13, 10}}) {
    GameActor* a = Placed(2, 2, c.speed);
    const uint32_t now = kit_.clock.TimeMs();
    Move(*a, now - 100000, 2, 2, 6, 2);
    ASSERT_EQ(a->m_state, AS_WALK);
    EXPECT_EQ(a->m_moveStartTime, now);
    ASSERT_GE(a->m_path.m_cells.size(), 2u);
    EXPECT_EQ(a->m_path.m_cells[1].time - a->m_path.m_cells[0].time, uint32_t(c.replanned));
  }
  // Started now, then the clock runs far past the arrival: one tick puts it at the end.
  GameActor* b = Placed(2, 2);
  Move(*b, kit_.clock.TimeMs(), 2, 2, 6, 2);
  kit_.clock.Advance(60000);
  b->OnProcess();
  EXPECT_EQ(b->m_state, AS_STAND);
  EXPECT_FLOAT_EQ(b->m_pos.x, Centre(6, 2).x);
  EXPECT_FLOAT_EQ(b->m_pos.z, Centre(6, 2).z);
}

TEST_F(GameActorTest, LongTicksNeverCarryTheActorPastThePoint) {
  // Along +x: ticks of three steps never take x beyond the destination.
  GameActor* a = Placed(2, 2);
  Move(*a, kit_.clock.TimeMs(), 2, 2, 8, 2);
  const float end = Centre(8, 2).x;
  for (int i = 0; i < 4; ++i) {
    kit_.clock.Advance(450);
    a->OnProcess();
    EXPECT_LE(a->m_pos.x, end + 1e-3f) << i;
  }
  EXPECT_EQ(a->m_state, AS_STAND);

  // The hit slide: entered 150 ms before a 200 ms tick, it stops on its destination.
  GameActor* h = Placed(5, 5);
  h->m_destX = h->m_pos.x + 20;
  h->m_destZ = h->m_pos.z;
  h->OnProcess();
  kit_.clock.Advance(50);
  h->SetState(AS_HIT);
  kit_.clock.Advance(150);
  h->OnProcess();
  EXPECT_LE(h->m_pos.x, h->m_destX + 1e-3f);
  EXPECT_GT(h->m_pos.x, h->m_destX - 20);
}

TEST_F(GameActorTest, ASlideEndsInItsRecoveryPose) {
  GameActor* a = Placed(3, 3);
  a->m_isSliding = 1;
  Move(*a, kit_.clock.TimeMs(), 3, 3, 5, 3);
  EXPECT_EQ(a->m_baseAction, 0);  // no walking picture for a slide
  TickTo(*a, kit_.clock.TimeMs() + 2000);
  EXPECT_EQ(a->m_state, AS_STAND);
  EXPECT_EQ(a->m_isSliding, 0);
  EXPECT_EQ(a->m_seqAction, 96);
  EXPECT_EQ(a->m_seqFrame, 2);
  EXPECT_EQ(a->m_seqEndAction, 96);
  EXPECT_EQ(a->m_frameStepMode, 1);
  EXPECT_EQ(a->m_seqRunning, 1);
  EXPECT_EQ(a->m_seqLoop, 0);
}

TEST_F(GameActorTest, StateChangesClearTheFeedingMarksAndAFailedSlideTheGroundCommands) {
  GameActor* a = Placed(3, 3);
  // Every state call clears both companions' marks, even one a dead actor refuses.
  a->SetState(AS_DEAD);
  g_session.m_homun.feedMark = 29;
  g_session.m_merc.feedMark = 3;
  a->SetState(AS_STAND);
  EXPECT_EQ(a->m_state, AS_DEAD);
  EXPECT_EQ(g_session.m_homun.feedMark, 0);
  EXPECT_EQ(g_session.m_merc.feedMark, 0);
  // A slide to a cell off the grid finds no way: pending ground commands go; a slide that
  // finds its way keeps them.
  GameActor* b = Placed(5, 5);
  const auto command = [](CompanionBlock& cb) { cb.groundX = 7, cb.groundY = 8, cb.groundFlag = 1; };
  command(g_session.m_homun);
  command(g_session.m_merc);
  b->SendMsg(nullptr, OM_SLIDE_TO, 6, 5, 15);
  EXPECT_EQ(b->m_state, AS_WALK);
  EXPECT_EQ(g_session.m_homun.groundFlag, 1);
  b->SendMsg(nullptr, OM_SLIDE_TO, qftest::kSide + 5, 5, 15);
  EXPECT_EQ(b->m_state, AS_STAND);
  for (const CompanionBlock* cb : {&g_session.m_homun, &g_session.m_merc}) {
    EXPECT_EQ(cb->groundFlag, 0);
    EXPECT_EQ(cb->groundX, 0);
    EXPECT_EQ(cb->groundY, 0);
  }
}

TEST_F(GameActorTest, ViewDirectionRoundedForWalkersTruncatedOtherwise) {
  struct Case {
    int32_t job;
    int base;
    float heading;
    int direction;
  };
  const Case cases[] = {
      {0, 0, 0, 0},      {0, 0, 337, 1},    {1002, 0, 337, 0}, {0, 80, 337, 0},
      {50, 0, 337, 1},   {50, 8, 337, 0},   {6020, 16, 337, 1}, {0, 8, 90, 6},
      {1002, 0, 359.9f, 0},
  };
  for (const Case& c : cases) {
    GameActor* a = Placed(1, 1);
    a->m_job = c.job;
    a->m_baseAction = c.base;
    EXPECT_EQ(a->GetViewDirection(c.heading), c.direction) << c.job << " " << c.heading;
  }
  g_modeMgr.m_curModeType = MT_LOGIN;  // no game mode: always 0
  EXPECT_EQ(Placed(1, 1)->GetViewDirection(180), 0);
}

TEST_F(GameActorTest, MountedJobsRecordsAndEmblems) {
  struct Case {
    int32_t job, option, drawn;
  };
  for (const Case c : {Case{7, 0x20, 13}, Case{7, 0x8000, 7}, Case{4047, 0x8000, 4048},
                       Case{4047, 0x20, 4047}, Case{13, 0x20, 13}, Case{13, 0, 7},
                       Case{4048, 0, 4047}, Case{1002, 0x20, 1002}}) {
    GameActor* a = Placed(1, 1);
    a->m_option = c.option;
    a->SetJobId(c.job);
    EXPECT_EQ(a->GetJob(), c.drawn) << c.job << "/" << c.option;
  }
  GameActor* a = Placed(1, 1);
  EXPECT_EQ(a->GetAiMsg(2), nullptr);
  EXPECT_EQ(a->GetAiResMsg(-1), nullptr);
  a->SetAiMsg({1, 2, 3, 4, 5, 6}, 1);
  EXPECT_EQ(a->GetAiMsg(1)->targetId, 6);
  EXPECT_EQ(a->GetAiMsg(1)->type, 1);
  EXPECT_EQ(a->GetAiResMsg(1)->type, 0);
  EXPECT_EQ(a->GetAiResMsg(0)->type, 0);
  a->SetAiMsg({9, 9, 9, 9, 9, 9}, 5);  // ignored

  // Emblems: a player with version 0 stores nothing; job 722 does; a missing file asks once.
  a->m_job = 0;
  a->SetGuildEmblem(5, 0);
  EXPECT_EQ(a->m_guildId, 0);
  EXPECT_EQ(mode_.Count(MM_QUEUE_GUILD_EMBLEM), 0);
  a->m_job = 722;
  a->SetGuildEmblem(5, 0);
  EXPECT_EQ(a->m_guildId, 5);
  EXPECT_EQ(a->m_emblemVersion, 0);
  EXPECT_EQ(mode_.Count(MM_QUEUE_GUILD_EMBLEM), 1);
  a->m_job = 1002;  // a monster bears no emblem
  a->SetGuildEmblem(8, 3);
  EXPECT_EQ(a->m_guildId, 5);
  EXPECT_EQ(mode_.Count(MM_QUEUE_GUILD_EMBLEM), 1);
}

TEST_F(GameActorTest, AttackSpeedFromTheServersDelay) {
  struct Case {
    int32_t delay;
    float factor;
  };
  for (const Case c : {Case{864, 1.0f}, Case{432, 1.0f}, Case{216, 0.5f}, Case{0, 1.0f / 432},
                       Case{-5, 1.0f / 432}}) {
    GameActor* a = Placed(1, 1);
    a->SetAttackSpeed(c.delay);
    EXPECT_NEAR(a->m_attackSpeedFactor, c.factor, 1e-5f) << c.delay;
    a->SetAction(80, 0, 1);
    EXPECT_GT(a->m_motionSpeed, 0) << c.delay;  // the animation clock never stops
    EXPECT_FLOAT_EQ(a->m_speedFactor, 1.0f);
  }
}

TEST_F(GameActorTest, AttackFrameIsTheAtkEventElseTheFrameBeforeLast) {
  datakit::ActDesc act;
  act.events = {"frame.wav", "atk"};
  auto frames = [](int n, int atkAt) {
    std::vector<datakit::ActFrameDesc> f((size_t(n)));
    for (int i = 0; i < n; ++i) f[size_t(i)].eventIndex = i == atkAt ? 1 : (i % 2 ? 0 : -1);
    return f;
  };
  act.actions = {frames(5, -1), frames(1, -1), frames(6, 3), frames(0, -1)};
  kit_.data.Write("sprite/test_atk.act", datakit::SpriteWriter::Act(act));
  GameActor* a = Placed(1, 1);
  a->SetActRes("test_atk.act");
  ASSERT_NE(a->GetActRes(), nullptr);
  const int want[] = {3, 0, 3, -2};
  for (int action = 0; action < 4; ++action) {
    a->m_curAction = action;
    EXPECT_EQ(a->GetAttackFrame(), want[action]) << action;
  }
  // No frames: the walking frame is left alone.
  a->m_curAction = 3;
  a->m_curFrame = 0;
  a->m_moveDistance = 100;
  a->SyncFrame();
  EXPECT_EQ(a->m_curFrame, 0);
}

TEST_F(GameActorTest, StatesChooseTheirActionsAndPoses) {
  struct Case {
    int32_t from, state;
    int base, playMode, endState;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},  {0, 1, 8, 0, 1},   {0, 2, 80, 1, 2},  {0, 3, 64, 1, 3},
      {0, 4, 48, 1, 4}, {0, 5, 24, 1, 5},  {6, 7, 0, 0, 6},   {0, 7, 80, 1, 7},
      {0, 9, 88, 1, 9}, {0, 11, 32, 1, 11}, {0, 12, 40, 1, 12}, {0, 13, 16, 1, 13},
      {3, 0, 64, 1, 3},  // the dead stay dead
  };
  for (const Case& c : cases) {
    GameActor* a = Placed(1, 1);
    a->m_job = 1002;
    if (c.from) a->SetState(c.from);
    if (c.from == 6) a->SetAction(0, 0, 0);
    a->SetState(c.state);
    EXPECT_EQ(a->m_state, c.endState) << c.from << "->" << c.state;
    EXPECT_EQ(a->m_baseAction, c.base) << c.from << "->" << c.state;
    EXPECT_EQ(a->m_playMode, c.playMode) << c.from << "->" << c.state;
  }
  // A scripted motion keeps the hit state out.
  GameActor* s = Placed(1, 1);
  s->SetState(30);
  EXPECT_EQ(s->m_state, 30);
  EXPECT_EQ(s->m_seqAction, 96);
  EXPECT_EQ(s->m_frameStepMode, 1);
  s->SetState(AS_HIT);
  EXPECT_EQ(s->m_state, 30);
  // Sleep returns to the sit or stand state it interrupted.
  for (int32_t before : {0, 6}) {
    GameActor* z = Placed(1, 1);
    z->SetState(before);
    z->SendMsg(nullptr, OM_SLEEP_ON, 0, 0, 0);
    EXPECT_EQ(z->m_state, AS_SLEEP);
    z->SendMsg(nullptr, OM_SLEEP_OFF, 0, 0, 0);
    EXPECT_EQ(z->m_state, before);
  }
  // Standing and attacking report the cell to the game mode; walking takes it off.
  mode_.sent.clear();
  GameActor* r = Placed(4, 6);
  r->m_gid = 77;
  r->SetState(AS_STAND);
  r->SetState(AS_WALK);
  ASSERT_EQ(mode_.sent.size(), 2u);
  EXPECT_EQ(mode_.sent[0].message, MM_SET_ACTOR_CELL);
  EXPECT_EQ(mode_.sent[0].a, 77);
  EXPECT_EQ(mode_.sent[0].b, 4);
  EXPECT_EQ(mode_.sent[0].c, 6);
  EXPECT_EQ(mode_.sent[1].message, MM_REMOVE_ACTOR_CELL);
}

TEST_F(GameActorTest, ADeadMonsterLeavesOnlyAfterItsDueNotices) {
  GameActor* a = Placed(3, 3);
  a->m_job = 1002;
  a->m_gid = 5000;
  const uint32_t now = kit_.clock.TimeMs();
  HitNotice n;
  n.messageId = OM_HIT;
  for (uint32_t due : {200u, 400u}) {
    n.dueTime = int32_t(now + due);
    a->SendMsg(nullptr, OM_QUEUE_HIT, reinterpret_cast<intptr_t>(&n), 0, 0);
  }
  a->SendMsg(nullptr, OM_DIE_VANISH, 0, 0, 0);
  EXPECT_NE(a->m_state, AS_DEAD);
  TickTo(*a, now + 399);
  EXPECT_NE(a->m_state, AS_DEAD);
  EXPECT_EQ(a->m_timedMsgs.size(), 1u);
  kit_.clock.Advance(1);
  EXPECT_TRUE(a->OnProcess());
  EXPECT_EQ(a->m_state, AS_DEAD);
  EXPECT_TRUE(a->m_timedMsgs.empty());
  bool gone = false;
  for (int i = 0; i < 1000 && !gone; ++i) {
    kit_.clock.Advance(16);
    gone = !a->OnProcess();
  }
  EXPECT_TRUE(gone);
  EXPECT_EQ(mode_.Count(MM_REMOVE_ACTOR_CELL), 1);

  // A player dies at once whatever is queued and stays lying.
  GameActor* p = Placed(4, 4);
  p->m_job = 0;
  n.dueTime = int32_t(kit_.clock.TimeMs() + 500);
  p->SendMsg(nullptr, OM_QUEUE_HIT, reinterpret_cast<intptr_t>(&n), 0, 0);
  p->SendMsg(nullptr, OM_DIE_VANISH, 0, 0, 0);
  EXPECT_EQ(p->m_state, AS_DEAD);
}

TEST_F(GameActorTest, QueuedHitsWithATotalAreRewritten) {
  struct Case {
    int message;
    int32_t total, wantId, wantValue;
  };
  for (const Case c : {Case{OM_QUEUE_HIT, 0, OM_HIT, 0}, Case{OM_QUEUE_HIT, 77, OM_HIT_COMBO, 77},
                       Case{OM_QUEUE_HIT_TOTAL, 9, OM_HIT_TOTAL, 9},
                       Case{OM_QUEUE_HIT_TOTAL2, 4, OM_HIT_TOTAL2, 4}}) {
    GameActor* a = Placed(1, 1);
    HitNotice n;
    n.messageId = OM_HIT;
    n.damage = 12;
    a->SendMsg(nullptr, c.message, reinterpret_cast<intptr_t>(&n), c.total, 0);
    ASSERT_EQ(a->m_timedMsgs.size(), 1u);
    EXPECT_EQ(a->m_timedMsgs.front().messageId, c.wantId);
    EXPECT_EQ(a->m_timedMsgs.front().value2, c.wantValue);
    EXPECT_EQ(a->m_timedMsgs.front().damage, 12);
    EXPECT_EQ(n.messageId, OM_HIT);  // the sender's record is left alone
  }
}

TEST_F(GameActorTest, AVanishedBodyLeavesTheIdToANewActor) {
  auto* old = new TestActor();
  old->m_gid = 5000;
  old->m_job = 1002;
  auto* fresh = new TestActor();
  fresh->m_gid = 95000;  // the id a renamed body would have taken
  world_.m_objectList.push_back(old);
  world_.m_actorList.push_back(old);
  world_.m_objectList.push_back(fresh);
  world_.m_actorList.push_back(fresh);
  old->SendMsg(nullptr, OM_DIE_VANISH, 0, 0, 0);
  EXPECT_EQ(world_.FindActor(5000), nullptr);
  EXPECT_EQ(world_.FindActor(95000), fresh);
  EXPECT_EQ(old->m_gid, 5000u);
  auto* again = new TestActor();
  again->m_gid = 5000;
  world_.m_objectList.push_back(again);
  world_.m_actorList.push_back(again);
  EXPECT_EQ(world_.FindActor(5000), again);
  world_.ClearObjects();
}

TEST_F(GameActorTest, StandingEntryPlacesAndDresses) {
  ActorEntryRecord e{};
  e.actorId = 321;
  e.job = 7;
  e.sex = 3;
  e.cellX = 6;
  e.cellY = 7;
  e.dir = 2;
  e.speed = 200;
  e.option = 0x20;
  e.headPalette = 7;  // object type 7: a pet's class value
  GameActor* a = Placed(0, 0);
  a->SendMsg(nullptr, OM_SETUP_AT_CELL, reinterpret_cast<intptr_t>(&e), 1, 0);
  EXPECT_EQ(a->m_gid, 321u);
  EXPECT_EQ(a->m_moveSpeed, 200);
  EXPECT_EQ(a->m_cellX, 6);
  EXPECT_FLOAT_EQ(a->m_pos.x, Centre(6, 7).x);
  EXPECT_FLOAT_EQ(a->m_pos.z, Centre(6, 7).z);
  EXPECT_FLOAT_EQ(a->m_heading, 270);
  EXPECT_EQ(a->m_entryClass, 100);
  EXPECT_EQ(a->m_option, 0x20);
  EXPECT_EQ(a->m_state, AS_STAND);
  EXPECT_EQ(a->m_color, 0x44FFFFFFu);
  // Direction 7: (7 + 4) x 45 wraps to 135.
  e.dir = 7;
  a->SendMsg(nullptr, OM_PLACE_AT_CELL, reinterpret_cast<intptr_t>(&e), 0, 0);
  EXPECT_FLOAT_EQ(a->m_heading, 135);
}

}  // namespace
