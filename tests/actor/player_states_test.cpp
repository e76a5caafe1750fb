// PlayerCharacter's states and entry records, and the afterimage copy: entry headings, postures,
// the attack motions (the seeded three-in-ten of the taekwon jobs, the bow's projectile), the
// one-shot motion of state 7, the head-direction message, and the copies' fade and visibility.
#include <gtest/gtest.h>

#include <vector>

#include "actor/actor_entry_record.h"
#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/character_afterimage.h"
#include "actor/player_character.h"
#include "actor_fixture.h"
#include "core/game_random.h"
#include "core/math/trig_tables.h"
#include "session/session.h"
#include "ui/controls/ui_gauge.h"

namespace {

// Counts the projectiles it would launch.
class Archer : public PlayerCharacter {
 public:
  // Stores the value instead of launching anything, so the size of launched counts the shots and
  // its elements can be compared with the frame arithmetic in the bow test.
  void LaunchProjectile(float value) override { launched.push_back(value); }
  std::vector<float> launched;
};

class PlayerStatesTest : public ::testing::Test {
 protected:
  // kit_ is a member, so it is already constructed when this body runs. The job names and
  // trigonometry tables are filled here, before a test creates its first character.
  PlayerStatesTest() {
    g_session.FillJobResourceNames();
    InitTrigTables();
  }
  // Builds a record with fixed, recognisable values; e{} zeroes the fields not set here. Tests
  // pass its address through an intptr_t message argument, so the record has to stay alive until
  // SendMsg returns.
  static ActorEntryRecord Entry(int32_t dir, int32_t posture) {
    ActorEntryRecord e{};
    e.actorId = 900;
    e.job = 1;
    e.sex = 1;
    e.head = 2;
    e.dir = dir;
    e.state = posture;
    e.headDir = 2;
    e.speed = 150;
    return e;
  }
  qftest::ActorFixture kit_;
};

TEST_F(PlayerStatesTest, EntryHeadingsWrapAndPosturesChooseTheState) {
  struct Case {
    int32_t dir, posture;
    float heading;
    int32_t state;
  };
  // The headings follow (180 + 45 * dir) mod 360 with dir reduced to 0-7. Direction 7 gives 495 -
  // 360 = 135, and -101332182 reduces to 2, which gives 270. Posture 1 means dead and 2 sitting,
  // while the unknown posture 9 falls back to standing.
  for (const Case c : {Case{2, 0, 270, AS_STAND}, Case{6, 0, 90, AS_STAND}, Case{4, 1, 0, AS_DEAD},
                       Case{0, 2, 180, AS_SIT}, Case{7, 9, 135, AS_STAND},
                       // Far outside 0-7 (found by the entry fuzz target): no overflow.
                       Case{-101332182, 0, 270, AS_STAND}, Case{INT32_MAX, 0, 135, AS_STAND},
                       Case{INT32_MIN, 0, 180, AS_STAND}}) {
    SCOPED_TRACE(c.dir);
    PlayerCharacter pc;
    ActorEntryRecord e = Entry(c.dir, c.posture);
    pc.SendMsg(nullptr, OM_SETUP_AT_CELL, reinterpret_cast<intptr_t>(&e), 0, 0);
    EXPECT_FLOAT_EQ(pc.m_heading, c.heading);
    EXPECT_EQ(pc.m_state, c.state);
    EXPECT_EQ(pc.m_gid, 900u);
    EXPECT_EQ(pc.m_moveSpeed, 150);
  }
  // Sitting shows the sitting action with the record's head direction as its frame.
  PlayerCharacter sitter;
  ActorEntryRecord e = Entry(0, 2);
  // A second placement message, other than the one used in the loop, has to apply the posture and
  // the head direction as well.
  sitter.SendMsg(nullptr, PlayerCharacter::OM_PLACE_AT_CELL2, reinterpret_cast<intptr_t>(&e), 0, 0);
  EXPECT_EQ(sitter.m_baseAction, 16);
  EXPECT_EQ(sitter.m_curFrame, 2);
  EXPECT_EQ(sitter.m_headDir, 2);
}

TEST_F(PlayerStatesTest, TaekwonAttacksUseThePlainMotionThreeTimesInTen) {
  SeedGameRand(1234);
  std::vector<bool> plain;
  // Of the remainders 0 to 9, only 7, 8 and 9 exceed 6, which makes the three in ten. The draws
  // are recorded first, as the expected choice of each attack.
  for (int i = 0; i < 40; ++i) plain.push_back(GameRand() % 10 > 6);
  // Seeding again replays the same sequence. The comparison holds only while each pass of the loop
  // below takes exactly one draw; another GameRand call in creating the character or setting its
  // job would shift all later expectations.
  SeedGameRand(1234);
  int plainCount = 0;
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    PlayerCharacter pc;
    pc.SetSex(1);
    pc.SetJobId(4046);
    pc.SetState(AS_ATTACK);
    EXPECT_EQ(pc.m_state, AS_ATTACK);
    EXPECT_EQ(pc.m_baseAction, plain[size_t(i)] ? 80 : 88);
    plainCount += plain[size_t(i)];
  }
  // Forty draws average twelve plain motions. The wide bounds make sure the seed exercises both
  // branches often enough for the comparison above to mean something.
  EXPECT_GT(plainCount, 4);
  EXPECT_LT(plainCount, 24);
}

TEST_F(PlayerStatesTest, ABowAttackLaunchesOneProjectileAndMovesTheAttackFrame) {
  Archer pc;
  pc.SetSex(1);
  pc.SetJobId(3);
  pc.m_weapon = 11;
  pc.SetState(AS_ATTACK);
  ASSERT_EQ(pc.launched.size(), 1u);
  const float speed = pc.m_motionSpeed;
  // The speed is a divisor in the next step, so the test stops here if it is zero.
  ASSERT_GT(speed, 0.0f);
  // Undoes the shift that the attack applied. The projectile gets the frame before the shift,
  // times the speed; m_attackFrame is then 8 / speed later. With speed 2 and a first frame of 6,
  // the launched value is 12 and m_attackFrame ends at 10.
  const float frame = pc.m_attackFrame - 8.0f / speed;
  EXPECT_FLOAT_EQ(pc.launched[0], frame * speed);
  // A sword launches nothing; the skill attack launches for weapons 13 and 14.
  Archer swordman;
  swordman.m_weapon = 2;
  swordman.SetState(AS_ATTACK);
  EXPECT_TRUE(swordman.launched.empty());
  // Standing in between ends the first attack. The list is not cleared, but it is still empty, so
  // the single entry expected below comes from the skill attack.
  swordman.SetState(AS_STAND);
  swordman.m_weapon = 13;
  swordman.SetState(AS_ATTACK2);
  EXPECT_EQ(swordman.launched.size(), 1u);
}

TEST_F(PlayerStatesTest, StateSevenOneShotMotionsByJob) {
  struct Case {
    int32_t job, sex;
    int action;
    int first, last;  // the motion's frames; -1 for none
  };
  // Job 15 appears twice because its motion depends on the sex: sex 1 plays the single frame 0 of
  // action 96, while sex 0 takes action 32 and gets no one-shot range. A first frame equal to the
  // last is therefore a valid range, not an empty one.
  for (const Case c : {Case{25, 1, 96, 2, 5}, Case{24, 1, 32, 0, 3}, Case{15, 1, 96, 0, 0},
                       Case{15, 0, 32, -1, -1}, Case{1, 1, 96, -1, -1}}) {
    SCOPED_TRACE(c.job);
    PlayerCharacter pc;
    pc.SetSex(c.sex);
    pc.SetJobId(c.job);
    pc.SetState(AS_ATTACK_STANDING);
    EXPECT_EQ(pc.m_state, AS_ATTACK_STANDING);
    EXPECT_EQ(pc.m_baseAction, c.action);
    EXPECT_FLOAT_EQ(pc.m_attackFrame, 6.0f);
    // The step mode is 1 only when a frame range was set. Without one the sequence fields are not
    // checked, as they carry no meaning then.
    EXPECT_EQ(pc.m_frameStepMode, c.first >= 0 ? 1 : 0);
    if (c.first >= 0) {
      EXPECT_EQ(pc.m_seqFrame, c.first);
      EXPECT_EQ(pc.m_seqLast, c.last);
      EXPECT_EQ(pc.m_seqTickDiv, 4);
    }
  }
  // Nothing while sitting; nothing at all while dead.
  PlayerCharacter sitter;
  sitter.SetState(AS_SIT);
  sitter.SetState(AS_ATTACK_STANDING);
  EXPECT_EQ(sitter.m_state, AS_SIT);
  PlayerCharacter dead;
  dead.SetState(AS_DEAD);
  dead.SetState(AS_WALK);
  EXPECT_EQ(dead.m_state, AS_DEAD);
}

TEST_F(PlayerStatesTest, HeadDirectionRankAndTintFade) {
  PlayerCharacter pc;
  pc.SetState(AS_STAND);
  pc.SendMsg(nullptr, PlayerCharacter::OM_HEAD_DIR, 2, 0, 0);
  EXPECT_EQ(pc.m_curFrame, 2);
  pc.SetState(AS_WALK);
  // Clears the frame that the standing case left behind, so that a head direction wrongly applied
  // while walking would show up as 1.
  pc.m_curFrame = 0;
  pc.SendMsg(nullptr, PlayerCharacter::OM_HEAD_DIR, 1, 0, 0);
  EXPECT_EQ(pc.m_curFrame, 0);
  pc.SendMsg(nullptr, PlayerCharacter::OM_RANK, 1500, 3, 0);
  EXPECT_EQ(pc.m_rankPoints, 1500);
  EXPECT_EQ(pc.m_rank, 3);
  // A tint fades back to white by 8 per channel per tick; a single colour lasts 100 ms.
  pc.SetState(AS_STAND);
  // Each channel rises separately: F0 becomes F8, E0 becomes E8 and 00 becomes 08, while the alpha
  // is already FF and stays there.
  pc.m_color = 0xFFF0E000u;
  pc.m_useSingleColor = 1;
  pc.m_singleColor = 0xFF00FF00u;
  // The age of the single colour is measured from m_createTime. Setting it to the current time
  // makes the first tick see an age of 0 ms and the second one 101 ms, just past the limit.
  pc.m_createTime = kit_.clock.TimeMs();
  pc.OnProcess();
  EXPECT_EQ(pc.m_color, 0xFFF8E808u);
  EXPECT_EQ(pc.m_useSingleColor, 1);
  kit_.clock.Advance(101);
  pc.OnProcess();
  EXPECT_EQ(pc.m_useSingleColor, 0);
  EXPECT_EQ(pc.m_singleColor, GameObject::kNoSingleColor);
}

TEST_F(PlayerStatesTest, TheBarUnderACharacterShowsTheValuesItIsGiven) {
  PlayerCharacter pc;
  pc.SendMsg(nullptr, PlayerCharacter::OM_SP_BAR, 40, 100, 0);
  ASSERT_NE(pc.m_spBarWnd, nullptr);
  // A one-row bar draws its first row: the values sent go there, the other row is emptied.
  EXPECT_EQ(pc.m_spBarWnd->m_twoRows, 0);
  EXPECT_EQ(pc.m_spBarWnd->m_hp, 40);
  EXPECT_EQ(pc.m_spBarWnd->m_maxHp, 100);
  EXPECT_EQ(pc.m_spBarWnd->m_sp, 0);
  EXPECT_EQ(pc.m_spBarWnd->m_maxSp, 0);
  // Taking the bar away also nulls the pointer, so m_spBarWnd tells whether a bar exists.
  pc.SendMsg(nullptr, PlayerCharacter::OM_SP_BAR_OFF, 0, 0, 0);
  EXPECT_EQ(pc.m_spBarWnd, nullptr);
}

TEST_F(PlayerStatesTest, AfterimagesFadeByTheirStep) {
  PlayerCharacter source;
  PlayerAppearance look;
  look.job = 1;
  look.sex = 1;
  look.head = 2;
  look.bodyPalette = 1;
  source.SetAppearance(look);
  source.m_curAction = 10;
  source.m_curFrame = 3;
  CharacterAfterimage copy(source);
  EXPECT_EQ(copy.GetLayerSprNames(), source.GetLayerSprNames());
  EXPECT_EQ(copy.m_palName, source.m_palName);
  EXPECT_EQ(copy.m_curFrame, 3);
  EXPECT_EQ(copy.m_hasShadow, 0);
  // Starts at 1 because the loop body does not run for the call that returns false. The total is
  // therefore the number of OnProcess calls, including the one that ends the copy.
  int ticks = 1;
  while (copy.OnProcess()) ++ticks;
  EXPECT_EQ(ticks, 16);
  EXPECT_EQ(copy.m_curFrame, 3);  // frozen

  CharacterAfterimage tinted(source);
  tinted.SendMsg(nullptr, CharacterAfterimage::OM_AFTERIMAGE_TINT, 10, 20, 30);
  // The three arguments fill red, green and blue: 10, 20 and 30 are 0A, 14 and 1E. The alpha is
  // set to B4, which is 180, and this copy takes 23 calls to end instead of 16.
  EXPECT_EQ(tinted.m_color, 0xB40A141Eu);
  ticks = 1;
  while (tinted.OnProcess()) ++ticks;
  EXPECT_EQ(ticks, 23);

  CharacterAfterimage halved(source);
  halved.SendMsg(nullptr, CharacterAfterimage::OM_AFTERIMAGE_ALPHA, 0x80, 4, 0);
  EXPECT_EQ(halved.m_color >> 24, 128u);
  // The step is kept shifted into the alpha byte, the same place the alpha has in m_color, so the
  // two can be combined without touching the colour channels.
  EXPECT_EQ(halved.m_alphaStep, 4u << 24);
}

}  // namespace
