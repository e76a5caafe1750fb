// LocalPlayer on a kit altitude grid with a fake clock and a game mode that records what the
// player asks of it: the walk-request limit and its lifting by a move, the walk deferred while
// sitting, following fast and slow targets, a single attack, the head-then-body turn, and the
// effect-setting request.
#include <gtest/gtest.h>

#include <memory>

#include "actor/actor_messages.h"
#include "actor/local_player.h"
#include "effect/effect_object.h"
#include "engine/renderer.h"
#include "game_actor_fixture.h"
#include "session/session.h"

namespace {

using qftest::TestActor;

// A 40 x 40 grid of the altitude file's own 5-unit cells.
class LocalPlayerTest : public qftest::GameActorTest {
 protected:
  LocalPlayerTest() : GameActorTest(40, 5) {}
  void SetUp() override {
    GameActorTest::SetUp();
    g_session.FillJobResourceNames();
    g_session.m_startX = 10;
    g_session.m_startY = 10;
    g_session.m_startDir = 0;
    g_session.m_walkSpeed = 150;
    g_session.m_attackRange = 1;
    g_ownOptionStateCalls = 0;  // the first player after the login
    player_ = std::make_unique<LocalPlayer>();
    mode_.sent.clear();
  }
  void TearDown() override {
    player_.reset();
    for (GameActor* a : world_.m_actorList) delete a;
    world_.m_actorList.clear();
    g_session.m_activeStatuses.clear();
    g_ownOptionStateCalls = 0;
    GameActorTest::TearDown();
  }
  // A standing monster at a cell.
  TestActor* AddTarget(uint32_t gid, int x, int y, int speed) {
    auto* t = new TestActor();
    t->m_gid = gid;
    t->m_pos = Centre(x, y);
    t->m_cellX = x;
    t->m_cellY = y;
    t->m_moveSpeed = speed;
    world_.m_actorList.push_back(t);
    return t;
  }
  void Click(int x, int y) { player_->SendMsg(nullptr, LocalPlayer::OM_MOVE_TO_CELL, x, y, 0); }

  std::unique_ptr<LocalPlayer> player_;
};

TEST_F(LocalPlayerTest, InitPlacesThePlayerAtTheSessionsStartCell) {
  float x = 0, z = 0;
  mode_.CellToWorld(10, 10, &x, &z);
  EXPECT_FLOAT_EQ(player_->m_pos.x, x);
  EXPECT_FLOAT_EQ(player_->m_pos.z, z);
  EXPECT_FLOAT_EQ(player_->m_heading, 180.0f);
  EXPECT_EQ(player_->m_gid, uint32_t(g_session.m_accountId));
  EXPECT_EQ(player_->m_moveSpeed, 150);
  EXPECT_EQ(player_->m_state, AS_STAND);
}

TEST_F(LocalPlayerTest, WalkRequestsAreLimitedUntilTheServerAnswers) {
  Click(12, 10);
  kit_.clock.Advance(400);
  mode_.m_moveReplyCount = 7;
  Click(13, 10);
  EXPECT_EQ(mode_.m_moveReplyCount, 0) << "even a held-back walk order resets the reply count";
  kit_.clock.Advance(700);  // 1100 ms after the first
  Click(14, 10);
  auto moves = mode_.Of(LocalPlayer::MM_REQ_MOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].a, 12);
  EXPECT_EQ(moves[1].a, 14);
  // The server's move lifts the limit at once.
  ActorMoveRecord move;
  move.serverTick = int32_t(g_session.GetServerTime());
  move.startX = move.startY = 10;
  move.subX = move.subY = 8;
  move.destX = 14;
  move.destY = 10;
  player_->SendMsg(nullptr, OM_MOVE, reinterpret_cast<intptr_t>(&move), 0, 0);
  EXPECT_EQ(player_->m_state, AS_WALK);
  kit_.clock.Advance(10);
  Click(15, 10);
  EXPECT_EQ(mode_.Of(LocalPlayer::MM_REQ_MOVE).size(), 3u);
}

// The own status effects come back once: on the third option-state update after the login, or at
// set-up for a player made after two or more (a map change).
TEST_F(LocalPlayerTest, StatusEffectsAreRestoredOnTheThirdUpdateOrAtALaterSetUp) {
  g_session.m_activeStatuses = {86};  // effect 203
  const auto restored = [](const LocalPlayer& p) {
    int n = 0;
    for (const EffectObject* e : p.m_effects) n += e->GetEffectId() == 203;
    return n;
  };
  // The fixture's player was the first after the login: its set-up was update 1.
  EXPECT_EQ(restored(*player_), 0);
  for (int expected : {0, 1, 1}) {  // updates 2, 3 and 4
    player_->SetOptionState(0, 0, 0, false);
    EXPECT_EQ(restored(*player_), expected) << g_ownOptionStateCalls;
  }
  struct Case {
    int32_t before;
    int effects;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {6, 1}};
  for (const Case& c : cases) {
    g_ownOptionStateCalls = c.before;
    LocalPlayer later;
    EXPECT_EQ(restored(later), c.effects) << "after " << c.before << " updates";
  }
}

TEST_F(LocalPlayerTest, DeathHidesTheWalkPointerAndEndsTheScreenEffect) {
  g_screenEffectFrames = 10000;
  player_->SetState(AS_DEAD);
  EXPECT_EQ(player_->m_state, AS_DEAD);
  EXPECT_EQ(mode_.Of(LocalPlayer::MM_HIDE_WALK_POINTER).size(), 1u);
  EXPECT_EQ(g_screenEffectFrames, 0);
}

TEST_F(LocalPlayerTest, AWalkWhileSittingWaitsForTheCharacterToStand) {
  player_->SetState(AS_SIT);
  Click(12, 12);
  EXPECT_TRUE(mode_.Of(LocalPlayer::MM_REQ_MOVE).empty());
  EXPECT_EQ(player_->m_deferredMove, 1);
  player_->SetState(AS_STAND);
  const auto moves = mode_.Of(LocalPlayer::MM_REQ_MOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].a, 12);
  EXPECT_EQ(moves[0].b, 12);
  EXPECT_EQ(player_->m_deferredMoveX, -1);
}

TEST_F(LocalPlayerTest, FollowingAsksForCellsAtTheCadenceOfTheTargetsSpeed) {
  struct Case {
    int speed;
    int32_t pending;
    uint32_t cadence;
  };
  for (const Case c : {Case{150, LocalPlayer::PA_ATTACK, 450}, Case{400, LocalPlayer::PA_ATTACK_FOLLOW, 1200}}) {
    SCOPED_TRACE(c.speed);
    player_ = std::make_unique<LocalPlayer>();
    TestActor* t = AddTarget(500, 30, 10, c.speed);
    player_->SendMsg(nullptr, LocalPlayer::OM_ATTACK_TARGET, 500, 0, 0);
    EXPECT_EQ(player_->m_pendingAction, c.pending);
    std::vector<uint32_t> asked;
    const uint32_t start = kit_.clock.TimeMs();
    for (int step = 0; step < 60; ++step) {
      // The target keeps moving, and the server answers every walk request.
      t->m_cellY = 5 + step % 30;
      mode_.CellToWorld(t->m_cellX, t->m_cellY, &t->m_pos.x, &t->m_pos.z);
      player_->m_moveRequestPending = 0;
      const size_t before = mode_.Of(LocalPlayer::MM_REQ_MOVE).size();
      player_->ProcessPendingAction();
      if (mode_.Of(LocalPlayer::MM_REQ_MOVE).size() > before) asked.push_back(kit_.clock.TimeMs() - start);
      kit_.clock.Advance(50);
    }
    ASSERT_GE(asked.size(), 2u);
    for (size_t i = 1; i < asked.size(); ++i) EXPECT_GT(asked[i] - asked[i - 1], c.cadence);
    EXPECT_LE(asked[1] - asked[0], c.cadence + 50);
    for (GameActor* a : world_.m_actorList) delete a;
    world_.m_actorList.clear();
  }
}

TEST_F(LocalPlayerTest, AttackModeTwoSendsExactlyOneAttack) {
  AddTarget(600, 11, 10, 150);
  kit_.clock.Advance(1);
  player_->SendMsg(nullptr, LocalPlayer::OM_ATTACK_TARGET, 600, 2, 0);
  for (int i = 0; i < 5; ++i) {
    player_->ProcessPendingAction();
    kit_.clock.Advance(1300);
  }
  const auto actions = mode_.Of(LocalPlayer::MM_ACTION_REQUEST);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].a, 0);  // attack once
  EXPECT_EQ(actions[0].b, 600);
  EXPECT_EQ(player_->m_pendingAction, LocalPlayer::PA_NONE);
  // A repeating attack goes on at most once per 1200 ms while the request is unanswered.
  mode_.sent.clear();
  player_->SendMsg(nullptr, LocalPlayer::OM_ATTACK_TARGET, 600, 0, 0);
  for (int i = 0; i < 5; ++i) {
    player_->ProcessPendingAction();
    player_->m_attackSent = 0;  // the server's action reply
    kit_.clock.Advance(600);
  }
  EXPECT_EQ(mode_.Of(LocalPlayer::MM_ACTION_REQUEST).size(), 2u);
}

TEST_F(LocalPlayerTest, TurningMovesTheHeadFirstThenTheBody) {
  player_->m_heading = 180;
  player_->SendMsg(nullptr, LocalPlayer::OM_LOOK_AT, 12, 10, 0);  // 90 degrees to the side
  EXPECT_EQ(player_->m_headDir, 1);
  EXPECT_EQ(player_->m_curFrame, 1);
  EXPECT_FLOAT_EQ(player_->m_heading, 135);
  player_->SendMsg(nullptr, LocalPlayer::OM_LOOK_AT, 12, 10, 0);
  EXPECT_EQ(player_->m_headDir, 0);
  EXPECT_FLOAT_EQ(player_->m_heading, 90);
  const auto turns = mode_.Of(LocalPlayer::MM_REQ_CHANGE_DIR);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].a, 7);
  EXPECT_EQ(turns[0].b, 1);
  EXPECT_EQ(turns[1].a, 6);
  EXPECT_EQ(turns[1].b, 0);
  // Walking, the player does not turn on the spot.
  player_->SetState(AS_WALK);
  player_->SendMsg(nullptr, LocalPlayer::OM_LOOK_AT, 10, 12, 0);
  EXPECT_EQ(mode_.Of(LocalPlayer::MM_REQ_CHANGE_DIR).size(), 2u);
}

TEST_F(LocalPlayerTest, HiddenCharactersKeepOnlySomeSkills) {
  player_->m_option = 0x2;  // hidden
  player_->SendMsg(nullptr, LocalPlayer::AM_PROCEEDSKILL, 700, 5, 1);
  EXPECT_EQ(player_->m_pendingAction, LocalPlayer::PA_NONE);
  player_->SendMsg(nullptr, LocalPlayer::AM_PROCEEDSKILL, 700, 592, 1);
  EXPECT_EQ(player_->m_pendingAction, LocalPlayer::PA_SKILL_ON_ACTOR);
  player_->SendMsg(nullptr, LocalPlayer::OM_CANCEL_ACTION, 0, 0, 0);
  player_->SendMsg(nullptr, LocalPlayer::OM_SKILL_ON_GROUND, 592, 12, 12);
  EXPECT_EQ(player_->m_pendingAction, LocalPlayer::PA_NONE);
  player_->SendMsg(nullptr, LocalPlayer::OM_SKILL_ON_GROUND, 530, 12, 12);
  EXPECT_EQ(player_->m_pendingAction, LocalPlayer::PA_SKILL_ON_GROUND);
}

TEST(LocalPlayerPacket, EffectSettingCarriesOneWhileEffectsAreOff) {
  EXPECT_EQ(LocalPlayer::EffectSettingPacket(false), (std::array<uint8_t, 6>{0x1D, 0x02, 1, 0, 0, 0}));
  EXPECT_EQ(LocalPlayer::EffectSettingPacket(true), (std::array<uint8_t, 6>{0x1D, 0x02, 0, 0, 0, 0}));
}

}  // namespace
