// The per-class tables: hit sounds by body and weapon, shadow sizes, attack motions and their
// time factors, the player-job test and the drawn (mounted) job.
#include "session/tables/per_class_tables.h"

#include <gtest/gtest.h>

#include <set>

#include "core/game_random.h"
#include "session_fixture.h"

namespace {

// Checks the lookups that turn a job, weapon type, monster or class number into a sound name, a
// scale or an attack kind. The fixed tables live in the Session and are filled by the fixture
// before a test body runs, while the motion scale, enemy sound and job range come from free
// functions. Random picks draw on one seeded source shared by the whole process, so the order of
// draws matters there. Expected values sit in small case arrays, and a failing row prints its key.
class PerClassTablesTest : public SessionTest {
 protected:
  // The base fixture has already built the Session when this body runs, so the tables can be
  // filled here once per test.
  PerClassTablesTest() {
    session->FillBodyHitSounds();
    session->FillWeaponHitSounds();
    session->FillShadowScales();
  }
};

TEST_F(PerClassTablesTest, BodyAndWeaponHitSounds) {
  struct Case {
    int32_t job;
    const char* sound;
  };
  // The rows include job 25017, which still has a sound, next to 25018, which gets an empty string
  // and not a monster sound.
  const Case bodies[] = {{1, "player_metal.wav"},       {4008, "player_metal.wav"},
                         {4053, "player_clothes.wav"},  {0, "player_clothes.wav"},
                         {3, "player_wooden_male.wav"}, {4050, "player_wooden_male.wav"},
                         {25017, "player_clothes.wav"}, {25018, ""}};
  for (const Case& c : bodies) EXPECT_EQ(session->GetBodyHitSound(c.job), c.sound) << c.job;
  // These numbers, among them the gap values 28 and 4000 and the negative -1, take the monster
  // path instead of the empty answer.
  for (int32_t monster : {1002, -1, 28, 4000}) {
    const std::string s = session->GetBodyHitSound(monster);
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // name begins with this prefix, whatever ending was picked.
    EXPECT_EQ(s.rfind("_enemy_hit_normal", 0), 0u) << monster << " " << s;
  }
  // The job field holds a weapon type in this array. Type 31 and the negative -2 both give an
  // empty name.
  const Case weapons[] = {{1, "_hit_sword.wav"}, {5, "_hit_spear.wav"}, {7, "_hit_axe.wav"},
                          {11, "_hit_arrow.wav"}, {23, "_hit_rod.wav"},  {30, "_hit_mace.wav"},
                          {31, ""},               {-2, ""}};
  for (const Case& c : weapons) EXPECT_EQ(session->GetWeaponHitSound(c.job), c.sound) << c.job;
  // The table keeps its text in code page 949, so the expected UTF-8 literal is converted before
  // the bytes are compared.
  EXPECT_EQ(session->GetWeaponHitSound(17), K("_hit_권총.wav"));
}

TEST_F(PerClassTablesTest, RandomChoicesFollowTheSeededSource) {
  SeedGameRand(7);
  std::vector<std::string> fists, fires;
  for (int i = 0; i < 40; ++i) fists.push_back(session->GetWeaponHitSound(0));
  for (const std::string& f : fists) EXPECT_EQ(f.rfind("_hit_fist", 0), 0u) << f;
  // More than two distinct names among 40 draws means that at least three variants are in use.
  EXPECT_GT(std::set<std::string>(fists.begin(), fists.end()).size(), 2u);
  // Going back to the same seed must replay the same 40 names, which holds only if a lookup takes
  // the same draws from the shared source each time.
  SeedGameRand(7);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(session->GetWeaponHitSound(0), fists[size_t(i)]);
  // For job 4046 the bare-hand type 0 gives the mace sound, so the job is looked at before a fist
  // sound is chosen.
  session->m_job = 4046;
  EXPECT_EQ(session->GetWeaponHitSound(0), "_hit_mace.wav");
  for (int i = 0; i < 20; ++i) fires.push_back(GetEnemyHitSound(3));
  // Comparing sets demands that both variants turn up within 20 draws and that no third one does.
  EXPECT_EQ(std::set<std::string>(fires.begin(), fires.end()),
            (std::set<std::string>{"_enemy_hit_fire1.wav", "_enemy_hit_fire2.wav"}));
  EXPECT_EQ(GetEnemyHitSound(4).rfind("_enemy_hit_wind", 0), 0u);
  EXPECT_EQ(GetEnemyHitSound(1).rfind("_enemy_hit_normal", 0), 0u);
}

TEST_F(PerClassTablesTest, ShadowScales) {
  struct Case {
    int32_t cls;
    float scale;
  };
  // Job 4039 keeps 1.0 although its neighbours 4038 and 4040 have 0.82, so the range can't be
  // filled as one block. The outside values 25018 and -1 fall back to 1.0.
  const Case cases[] = {{1030, 0.0f},  {1040, 2.0f},  {4039, 1.0f}, {4038, 0.82f}, {4040, 0.82f},
                        {13, 1.5f},    {4045, 0.75f}, {1085, 0.0f}, {1070, 0.1f},  {1401, 1.6f},
                        {25017, 1.0f}, {25018, 1.0f}, {-1, 1.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(session->GetShadowScale(c.cls), c.scale) << c.cls;
}

TEST_F(PerClassTablesTest, AttackKindsAndMotionScales) {
  struct Case {
    int32_t job, sex, weapon, kind;
  };
  // For job 0 the sex swaps the kinds: weapon 1 gives 1 for sex 0 and 0 for sex 1, weapon 2 the
  // reverse. In the packed row 1201 is the low word and 1202 the high word; job 12 gets kind 1
  // from the pair but 0 from 1201 alone.
  const Case cases[] = {
      {0, 0, 1, 1},       {0, 0, 2, 0},     {0, 1, 2, 1},     {0, 1, 1, 0},   {0, 2, 1, 0},
      {3, 0, 11, 0},      {3, 1, 0, 1},     {3, 0, 30, 1},    {7, 0, 4, 1},   {7, 0, 1, 0},
      {9, 0, 23, 1},      {9, 1, 1, 1},     {9, 1, 10, 0},    {24, 0, 19, 1}, {25, 0, 22, 1},
      {22, 0, 1, 0},      {1002, 0, 1, 0},  {8, 0, 1550, 1},  {3, 0, 1700, 0},
      // An item value: the low word's kind; jobs 12, 4013, 4035 pair both hands.
      {12, 0, 1201 | (1202 << 16), 1}, {12, 0, 1201, 0}, {4013, 0, 1250, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Session::GetAttackKind(c.job, c.sex, c.weapon), c.kind)
        << c.job << "/" << c.sex << "/" << c.weapon;
  EXPECT_FLOAT_EQ(GetAttackMotionScale(5, 0, 0, 0), 5.85f);
  EXPECT_FLOAT_EQ(GetAttackMotionScale(6, 0, 0, 0), 5.75f);
  EXPECT_FLOAT_EQ(GetAttackMotionScale(7, 0, 0, 0), 6.0f);
  // For job 12 the weapon decides: 27 halves the usual 6.0 to 3.0, while 15 keeps it.
  EXPECT_FLOAT_EQ(GetAttackMotionScale(12, 0, 27, 1), 3.0f);
  EXPECT_FLOAT_EQ(GetAttackMotionScale(12, 0, 15, 1), 6.0f);
  EXPECT_FLOAT_EQ(GetAttackMotionScale(0, 1, 0, 1), 5.85f);
  EXPECT_FLOAT_EQ(GetAttackMotionScale(0, 0, 0, 1), 6.0f);
  // Job 5 had 5.85 with a last argument of 0; with 2 it drops back to 6.0.
  EXPECT_FLOAT_EQ(GetAttackMotionScale(5, 0, 0, 2), 6.0f);
}

TEST_F(PerClassTablesTest, PlayerJobsAndTheMountedJob) {
  // The values are the edges of two accepted ranges, 0 to 27 and 4001 to 5999; the next loop takes
  // the numbers just outside them.
  for (int32_t j : {0, 27, 4001, 5999}) EXPECT_TRUE(IsPlayerJob(j)) << j;
  for (int32_t j : {-1, 28, 4000, 6000}) EXPECT_FALSE(IsPlayerJob(j)) << j;
  struct Case {
    int32_t job, options, drawn;
  };
  // The option bit counts only for the jobs it belongs to: 4047 becomes 4048 with 0x8000 but stays
  // 4047 with 0x20, and job 1 ignores 0x20.
  const Case cases[] = {{7, 0x20, 13},        {7, 0, 7},         {14, 0x20, 21},
                        {4008, 0x20, 4014},   {4030, 0x20, 4036}, {4015, 0x20, 4022},
                        {4037, 0x20, 4044},   {4047, 0x8000, 4048}, {4047, 0x20, 4047},
                        {1, 0x20, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetMountedJob(c.job, c.options), c.drawn) << c.job;
    // The Session stores the plain job and the option bits separately; GetJob must combine them
    // into the same answer as the free function.
    session->m_job = c.job;
    session->m_optionBits = c.options;
    EXPECT_EQ(session->GetJob(), c.drawn) << c.job;
  }
}

}  // namespace
