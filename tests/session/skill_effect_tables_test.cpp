// The skill-to-effect tables: the Session's action and hit tables by skill id, and the use and
// cast effects with their states.
#include "session/skill_effect_tables.h"

#include <gtest/gtest.h>

#include "session/session.h"

namespace {

class SkillEffectTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { session.InitSkillEffectTables(); }
  Session session;
};

TEST_F(SkillEffectTablesTest, LookupsHoldSkillIds0To2118) {
  struct Case {
    int32_t skill, action, hit;
  };
  const Case cases[] = {
      {-1, -1, -1},  {0, -1, 0},     {1, -1, 1},     {7, 16, 17},    {13, 15, 1},
      {53, 16, 1},   {84, 93, 94},   {171, -1, 186}, {341, 93, 452}, {678, 454, -1},
      {1016, -1, 2}, {2118, -1, -1}, {2119, -1, -1}, {8009, -1, -1}, {-2147483647 - 1, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(session.GetSkillActionEffect(c.skill), c.action) << c.skill;
    EXPECT_EQ(session.GetSkillHitEffect(c.skill), c.hit) << c.skill;
  }
}

TEST_F(SkillEffectTablesTest, TablesListTheirEntriesOnce) {
  // Filled again (as at every start of the tables) they hold the same.
  session.InitSkillEffectTables();
  int actions = 0, hits = 0;
  for (int32_t id = 0; id < Session::kSkillTableSize; ++id) {
    actions += session.GetSkillActionEffect(id) != -1;
    hits += session.GetSkillHitEffect(id) != -1;
  }
  EXPECT_EQ(actions, 31);
  EXPECT_EQ(hits, 121);
  EXPECT_EQ(session.m_skillEffectIdsA.size(), size_t(Session::kSkillTableSize));
  EXPECT_EQ(session.m_skillEffectIdsB.size(), size_t(Session::kSkillTableSize));
}

TEST(SkillUseEffectTest, EffectAndStateBySkill) {
  struct Case {
    int32_t skill, effect, state;
  };
  const Case cases[] = {
      {1, 16, 7},    {-5, 16, 7},    {446, -1, -1}, {29, -1, 0},   {8220, -1, 0},
      {364, -1, 1},  {47, -1, 2},    {1013, -1, 5}, {28, -1, 7},   {8012, -1, 7},
      {530, -1, 9},  {1004, -1, 12}, {310, -1, 16}, {319, -1, 17}, {575, -1, 23},
      {523, -1, 36}, {521, -1, 40},  {20, 12, 7},   {8222, 12, 7}, {1015, 16, 0},
      {42, 16, 2},   {688, 16, 5},   {45, 43, 7},   {57, 144, 2},  {347, 454, 7},
  };
  for (const Case& c : cases) {
    int32_t effect = 99, state = 99;
    GetSkillUseEffect(c.skill, &effect, &state);
    EXPECT_EQ(effect, c.effect) << c.skill;
    EXPECT_EQ(state, c.state) << c.skill;
  }
}

TEST(SkillCastEffectTest, EffectStateAndCastingCircleByElement) {
  struct Case {
    int32_t skill, property, job, effect, state;
  };
  const Case cases[] = {
      // The plain casting circle takes the element's colour; other properties keep it.
      {28, 0, 0, 12, 8},
      {28, 1, 0, 54, 8},
      {28, 2, 0, 56, 8},
      {28, 3, 0, 55, 8},
      {28, 4, 0, 57, 8},
      {28, 5, 0, 59, 8},
      {28, 6, 0, 58, 8},
      {28, 7, 0, 12, 8},
      {446, 1, 0, 54, 12},
      // A coloured circle of the table is not turned by the element.
      {1008, 2, 0, 54, 8},
      // The fist skill's circle by the caster's job.
      {271, 0, 4015, 328, 8},
      {271, 0, 4016, 510, 8},
      {271, 3, 4016, 510, 8},
      {1, 0, 0, 16, 8},
      {136, 0, 0, -1, 7},
      {426, 0, 0, -1, 19},
      {149, 0, 0, 16, 11},
      {521, 0, 0, 441, 42},
      {498, 0, 0, 575, 7},
  };
  for (const Case& c : cases) {
    int32_t effect = 99, state = 99;
    GetSkillCastEffect(c.skill, &effect, &state, c.property, c.job);
    EXPECT_EQ(effect, c.effect) << c.skill << " property " << c.property;
    EXPECT_EQ(state, c.state) << c.skill;
  }
}

}  // namespace
