// Skill-act notices through the pump: the record and who gets it (the player, an actor, a skill
// unit, nobody), monsters' table motions against shouts, the ground skill's sounds and flying
// sprites, the failure lines by cause and sub-case, and the buff notices.
#include <gtest/gtest.h>

#include "game/skill_packet_fixture.h"

namespace qftest {
namespace {

std::vector<uint8_t> SkillAct(uint16_t skill, uint32_t source, uint32_t target, int16_t damage,
                              int16_t level, int16_t count = 1, uint8_t action = 6) {
  return PacketBuilder(0x0114, 31)
      .U16(2, skill)
      .U32(4, source)
      .U32(8, target)
      .U32(12, 900)
      .U32(16, 300)
      .U32(20, 200)
      .I16(24, damage)
      .I16(26, level)
      .I16(28, count)
      .U8(30, action)
      .Build();
}

std::vector<uint8_t> GroundSkill(uint16_t skill, uint32_t source, int16_t x, int16_t y) {
  return PacketBuilder(0x0117, 18)
      .U16(2, skill)
      .U32(4, source)
      .I16(8, 4)
      .I16(10, x)
      .I16(12, y)
      .U32(14, 1234)
      .Build();
}

std::vector<uint8_t> Failure(uint16_t skill, uint32_t basicType, uint8_t result, uint8_t cause) {
  return PacketBuilder(0x0110, 10)
      .U16(2, skill)
      .U32(4, basicType)
      .U8(8, result)
      .U8(9, cause)
      .Build();
}

class SkillActs : public SkillPacketTest {};

TEST_F(SkillActs, TheRecordGoesToWhoeverActed) {
  RecordingActor* other = Place(kPlayerId, 0);
  RecordingUnit* unit = PlaceUnit(kUnitId);
  Feed(SkillAct(5, kOwnId, kPlayerId, -7, 3, 2, 8));
  ASSERT_EQ(player_->Of(OM_SKILL_ACTION).size(), 1u);
  const ActorSkillRecord r = player_->Of(OM_SKILL_ACTION)[0].skill;
  EXPECT_EQ(r.skillId, 5);
  EXPECT_EQ(r.damage, -7);  // widened with its sign
  EXPECT_EQ(r.actionType, 8);
  EXPECT_EQ(r.targetId, int32_t(kPlayerId));
  EXPECT_EQ(r.unused, 900);
  EXPECT_EQ(r.level, 3);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.slideX, -1);
  EXPECT_EQ(r.slideY, -1);
  EXPECT_EQ(r.attackDelay, 300);
  EXPECT_EQ(r.damageDelay, 200);
  Feed(SkillAct(5, kPlayerId, kOwnId, 1, 1));
  EXPECT_EQ(other->Of(OM_SKILL_ACTION).size(), 1u);
  // A skill unit gets its own record form, with the spare word -1.
  Feed(SkillAct(5, kUnitId, 1, 40, 2));
  ASSERT_EQ(unit->hits.size(), 1u);
  EXPECT_EQ(unit->hits[0].damage, 40);
  EXPECT_EQ(unit->hits[0].attackerJob, -1);
  // Shouts: the player, the actor, the unit, then nobody (a null actor still shouts).
  Feed(SkillAct(5, 999999, 1, 1, 4));
  const std::vector<ModeMsg> shouts = skill_.Of(MM_SKILL_SHOUT);
  ASSERT_EQ(shouts.size(), 4u);
  EXPECT_EQ(shouts[0].b, reinterpret_cast<intptr_t>(player_));
  EXPECT_EQ(shouts[1].b, reinterpret_cast<intptr_t>(other));
  EXPECT_EQ(shouts[2].b, reinterpret_cast<intptr_t>(unit));
  EXPECT_EQ(shouts[3].b, 0);
  EXPECT_EQ(shouts[3].c, 4);  // the level
}

TEST_F(SkillActs, MonstersTakeTheTableMotionInsteadOfAShout) {
  SetMonsterSkills({{"poring", 28, 3, 1}, {"poring", 29, 2, 0}});
  RecordingActor* monster = Place(kMonsterId, kPoring);
  struct Case {
    std::vector<uint8_t> packet;
    std::vector<std::array<int, 3>> actions;
  };
  const Case cases[] = {
      {SkillAct(28, kMonsterId, 1, 0, 1), {{16, 1, 0}}},  // loops: played as a loop
      {SkillAct(29, kMonsterId, 1, 0, 1), {{8, 1, 1}}},
      {SkillAct(30, kMonsterId, 1, 0, 1), {}},  // no entry: nothing at all
      // The cell form makes no motion; nor does the ground form.
      {PacketBuilder(0x0115, 35).U16(2, 28).U32(4, kMonsterId).Build(), {}},
      {GroundSkill(28, kMonsterId, 3, 3), {}},
  };
  // The table's actions are the ones started with the second argument 1 (the actor's own
  // handling of the record starts its attack motion beside them).
  auto tableActions = [](const RecordingActor* a) {
    std::vector<std::array<int, 3>> out;
    for (const auto& x : a->actions)
      if (x[1] == 1) out.push_back(x);
    return out;
  };
  for (const Case& c : cases) {
    monster->actions.clear();
    Feed(c.packet);
    EXPECT_EQ(tableActions(monster), c.actions);
  }
  EXPECT_TRUE(skill_.Of(MM_SKILL_SHOUT).empty());
  // A job outside the class-name table is not a monster of the table.
  RecordingActor* odd = Place(kMonsterId + 1, 0x7FFFFFFF);
  Feed(SkillAct(28, kMonsterId + 1, 1, 0, 1));
  EXPECT_TRUE(tableActions(odd).empty());
}

TEST_F(SkillActs, TheCellFormCarriesItsCell) {
  RecordingActor* other = Place(kPlayerId, 0);
  Feed(PacketBuilder(0x0115, 35)
           .U16(2, 83)
           .U32(4, kPlayerId)
           .I16(24, 12)
           .I16(26, 34)
           .I16(28, 500)
           .I16(30, 5)
           .I16(32, 3)
           .U8(34, 8)
           .Build());
  ASSERT_EQ(other->Of(OM_SKILL_ACTION).size(), 1u);
  const ActorSkillRecord r = other->Of(OM_SKILL_ACTION)[0].skill;
  EXPECT_EQ(r.slideX, 12);
  EXPECT_EQ(r.slideY, 34);
  EXPECT_EQ(r.damage, 500);
  EXPECT_EQ(r.level, 5);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(skill_.Of(MM_SKILL_SHOUT).size(), 1u);
}

TEST_F(SkillActs, GroundSkillSoundsAndShowerSprites) {
  std::vector<SpriteObjectSetup> sprites;
  skill_.m_objectMakers.spriteObject = [&](const SpriteObjectSetup& s) -> WorldObject* {
    sprites.push_back(s);
    return nullptr;
  };
  SetMonsterSkills({});
  Place(kMonsterId, kPoring);
  RecordingActor* other = Place(kPlayerId, 0, 20, 20);
  // A monster's ground skill plays nothing, even for the skills with sounds and sprites.
  for (uint16_t skill : {362, 369, 47}) Feed(GroundSkill(skill, kMonsterId, 5, 5));
  EXPECT_TRUE(waves_.empty());
  EXPECT_TRUE(sprites.empty());
  Feed(GroundSkill(362, kPlayerId, 5, 5));
  Feed(GroundSkill(369, 999999, 5, 5));  // no actor: the sound still plays
  ASSERT_EQ(waves_.size(), 2u);
  EXPECT_EQ(waves_[0].name, Korean("effect\\바실리카.wav"));
  EXPECT_EQ(waves_[1].name, Korean("effect\\가스펠.wav"));
  EXPECT_EQ(waves_[0].x, 0.0f);
  ASSERT_EQ(other->Of(OM_GROUND_SKILL_ACTION).size(), 1u);
  const ActorGroundSkillRecord g = other->Of(OM_GROUND_SKILL_ACTION)[0].ground;
  EXPECT_EQ(g.skillId, 362);
  EXPECT_EQ(g.unused, 1234);
  EXPECT_EQ(g.x, 5);
  EXPECT_EQ(g.y, 5);
  EXPECT_EQ(g.level, 4);
  // The shower: one sprite onto the thrower, then the eight cells around the target in order.
  Feed(GroundSkill(47, kPlayerId, 5, 5));
  ASSERT_EQ(sprites.size(), 9u);
  EXPECT_EQ(sprites[0].to.x, other->m_pos.x);
  EXPECT_EQ(sprites[0].to.z, other->m_pos.z);
  const int cells[8][2] = {{6, 5}, {6, 6}, {6, 4}, {4, 5}, {4, 6}, {4, 4}, {5, 6}, {5, 4}};
  for (int i = 0; i < 8; ++i) {
    float x = 0, z = 0;
    skill_.CellToWorld(cells[i][0], cells[i][1], &x, &z);
    EXPECT_EQ(sprites[size_t(i) + 1].to.x, x) << i;
    EXPECT_EQ(sprites[size_t(i) + 1].to.z, z) << i;
    EXPECT_EQ(sprites[size_t(i) + 1].from.x, other->m_pos.x);
    EXPECT_EQ(sprites[size_t(i) + 1].speed, 18.0f);
  }
  // Without an actor there is nothing to throw from.
  sprites.clear();
  Feed(GroundSkill(47, 999999, 5, 5));
  EXPECT_TRUE(sprites.empty());
}

TEST_F(SkillActs, FailureLinesByCause) {
  struct Case {
    uint16_t skill;
    uint32_t basicType;
    uint8_t cause;
    bool showAll;
    std::vector<int32_t> msgs;
  };
  const Case cases[] = {
      {1, 0, 0, true, {159}},      {1, 6, 0, true, {165}},   {1, 7, 0, true, {383, 1304}},
      {1, 8, 0, false, {1304}},    {1, 9, 0, true, {}},      {1, 0xFFFFFFFF, 0, true, {}},
      {27, 0, 0, false, {214}},    {50, 0, 0, false, {205}}, {52, 0, 0, false, {207}},
      {5, 0, 0, true, {204}},      {5, 0, 0, false, {}},     {0, 0, 1, false, {202}},
      {65535, 0, 3, false, {808}}, {5, 0, 4, false, {}},     {5, 0, 4, true, {219}},
      {5, 0, 9, false, {580}},     {5, 0, 10, false, {}},    {5, 0, 10, true, {285}},
      {5, 0, 11, true, {}},        {5, 0, 255, true, {}},
  };
  for (const Case& c : cases) {
    skill_.lines.clear();
    g_session.m_showSkillFailure = c.showAll;
    Feed(Failure(c.skill, c.basicType, 0, c.cause));
    std::vector<std::string> want;
    for (int32_t m : c.msgs) want.push_back(GetMsgStr(m));
    EXPECT_EQ(skill_.Texts(), want) << c.skill << " " << c.basicType << " " << int(c.cause);
    for (const SeenLine& l : skill_.lines) {
      if (l.message != UIMGR_CHATLINE) continue;
      EXPECT_EQ(l.colour, 0x000000FFu);
      EXPECT_EQ(l.kind, 10);
    }
  }
  // Sub-case 1 also ends the pending emotion; cause 0 brings the chat window up first.
  skill_.lines.clear();
  skill_.m_isEmotionPending = 1;
  Feed(Failure(1, 1, 0, 0));
  EXPECT_EQ(skill_.m_isEmotionPending, 0);
  ASSERT_EQ(skill_.lines.size(), 2u);
  EXPECT_EQ(skill_.lines[0].message, UIMGR_SHOWCHAT);
}

TEST_F(SkillActs, AFailureReleasesTheHeldAnimationEvenWhenItSucceeded) {
  for (uint8_t result : {1, 0}) {
    skill_.lines.clear();
    player_->m_isMotionFrozen = 1;
    Feed(Failure(5, 0, result, 1));
    EXPECT_EQ(player_->m_isMotionFrozen, 0);
    EXPECT_EQ(skill_.Texts().size(), result ? 0u : 1u);
  }
}

TEST_F(SkillActs, BuffNotices) {
  struct Case {
    uint32_t kind;
    int32_t msg;  // -1: nothing
  };
  const Case cases[] = {{20, -1},  {21, 889}, {25, 893}, {26, -1},        {28, 894},
                        {32, 898}, {40, 915}, {41, -1},  {0xFFFFFFFF, -1}};
  for (const Case& c : cases) {
    skill_.lines.clear();
    Feed(PacketBuilder(0x0215, 6).U32(2, c.kind).Build());
    if (c.msg < 0) {
      EXPECT_TRUE(skill_.lines.empty()) << c.kind;
      continue;
    }
    ASSERT_EQ(skill_.lines.size(), 1u) << c.kind;
    EXPECT_EQ(skill_.lines[0].text, GetMsgStr(c.msg));
    EXPECT_EQ(skill_.lines[0].colour, 0x009B9BFFu);
    EXPECT_EQ(skill_.lines[0].kind, 7);
  }
}

}  // namespace
}  // namespace qftest
