// The skill-use notice through the pump: every named effect of the cue table resolves, the user
// turns and takes its motion even when the use failed, the heal bands, unclamped numbers, the
// level-chosen effect, the Korean-only cue, cells and units as targets, rows that need both
// actors, the homunculus skill of the own player, the shout's third value, and an actor that keeps
// the effects it is asked to stop.
#include "game/packets/skill_use_cues.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/skill_packet_fixture.h"
#include "ui/ui_window_mgr.h"

namespace qftest {
namespace {

std::vector<uint8_t> Notify(uint16_t skill, int16_t value, uint32_t target, uint32_t source,
                            uint8_t result = 1) {
  return PacketBuilder(0x011a, 15)
      .U16(2, skill)
      .I16(4, value)
      .U32(6, target)
      .U32(10, source)
      .U8(14, result)
      .Build();
}

std::vector<int32_t> Numbers(const RecordingActor* a) {
  std::vector<int32_t> out;
  for (const ActorMsg& m : a->Of(OM_SHOW_DAMAGE)) out.push_back(int32_t(m.a));
  return out;
}

class SkillUseCues : public SkillPacketTest {
 protected:
  void SetUp() override {
    SkillPacketTest::SetUp();
    source_ = Place(kPlayerId, 0, 10, 10);
    target_ = Place(kMonsterId, kPoring, 13, 14);
  }
  RecordingActor* source_ = nullptr;
  RecordingActor* target_ = nullptr;
};

TEST(SkillCueTable, EveryNamedEffectResolves) {
  size_t named = 0;
  for (const skill_cues::CueRow& row : skill_cues::AllCueRows())
    for (const skill_cues::Cue& c : row.cues) {
      const bool isEffect = c.op == skill_cues::CueOp::kEffect ||
                            c.op == skill_cues::CueOp::kRestart ||
                            c.op == skill_cues::CueOp::kEffectAtTarget ||
                            c.op == skill_cues::CueOp::kEffectWithTargetId ||
                            c.op == skill_cues::CueOp::kEffectUnlessHas;
      if (!isEffect) continue;
      EXPECT_GE(c.effect, 0) << (c.name ? c.name : "?") << " of " << row.ids[0].first;
      named += c.name != nullptr;
    }
  EXPECT_GT(named, 100u);
  for (const char* name : {"EF_HEAL", "EF_SLOWP", "EF_SUICIDE", "EF_VENOMSPLASHER", "EF_DEVIL"})
    EXPECT_GE(skill_cues::EffectIdOf(name), 0) << name;
  EXPECT_EQ(skill_cues::EffectIdOf("EF_NOT_AN_EFFECT"), -1);
  EXPECT_EQ(skill_cues::FindCueRow(0), nullptr);
  EXPECT_EQ(skill_cues::FindCueRow(65535), nullptr);
  EXPECT_NE(skill_cues::FindCueRow(8011), nullptr);
}

TEST_F(SkillUseCues, AFailedUseOnlyTurnsAndSetsTheMotion) {
  source_->m_heading = 0;
  Feed(Notify(6, 3, kMonsterId, kPlayerId, 0));
  EXPECT_NEAR(source_->m_heading,
              CalcHeading(source_->m_pos.x, source_->m_pos.z, target_->m_pos.x, target_->m_pos.z),
              1e-3);
  EXPECT_EQ(source_->m_state, 7);  // the default motion of the skill tables
  EXPECT_TRUE(target_->EffectIds().empty());
  EXPECT_TRUE(waves_.empty());
  ASSERT_EQ(skill_.Of(MM_SKILL_SHOUT).size(), 1u);
  EXPECT_EQ(skill_.Of(MM_SKILL_SHOUT)[0].c, 3);  // the value
}

// The fury of skill 270 shows its aura, effect and motion; the source stays the kind of actor
// it was.
TEST_F(SkillUseCues, FuryShowsOnTheSourceAndLeavesItsKind) {
  source_->m_objectType = 0;
  Feed(Notify(270, 1, kPlayerId, kPlayerId, 1));
  const std::vector<int32_t> effects = source_->EffectIds();
  EXPECT_NE(std::find(effects.begin(), effects.end(), skill_cues::EffectIdOf("EF_SUPER_AURA")),
            effects.end());
  EXPECT_NE(std::find(effects.begin(), effects.end(), 261), effects.end());
  EXPECT_EQ(source_->m_objectType, 0);
}

TEST_F(SkillUseCues, HealBandsAndNumbers) {
  const int32_t heal = skill_cues::EffectIdOf("EF_HEAL");
  struct Case {
    uint16_t skill;
    int16_t value;
    int32_t effect;
  };
  const Case cases[] = {{28, 150, heal},  {28, 199, heal},   {28, 200, 312}, {28, 2500, 313},
                        {334, 4000, 325}, {8001, 5000, 325}, {28, -5, heal}};
  for (const Case& c : cases) {
    target_->msgs.clear();
    target_->DetachEffects();
    Feed(Notify(c.skill, c.value, kMonsterId, kPlayerId));
    EXPECT_EQ(target_->EffectIds(), std::vector<int32_t>{c.effect}) << c.value;
    ASSERT_EQ(target_->Of(OM_SHOW_DAMAGE).size(), 1u);
    EXPECT_EQ(target_->Of(OM_SHOW_DAMAGE)[0].a, c.value);
    EXPECT_EQ(uint32_t(target_->Of(OM_SHOW_DAMAGE)[0].b), 0xFF00FF00u);
    EXPECT_EQ(target_->Of(OM_SHOW_DAMAGE)[0].c, 114);
  }
  // Skill 9's number has no upper bound and is at least 1; it does not shout.
  skill_.all.clear();
  target_->msgs.clear();
  for (int16_t v : {25, 0, -3}) Feed(Notify(9, v, kMonsterId, kPlayerId));
  EXPECT_EQ(Numbers(target_), (std::vector<int32_t>{25, 1, 1}));
  EXPECT_TRUE(skill_.Of(MM_SKILL_SHOUT).empty());
}

TEST_F(SkillUseCues, TheLevelChoosesTheSpiritEffect) {
  struct Case {
    int16_t value;
    int32_t spirit;
  };
  for (const Case& c : {Case{25, 476}, Case{1, 467}, Case{0, 467}, Case{7, 473}}) {
    source_->DetachEffects();
    Feed(Notify(425, c.value, 0, kPlayerId));
    EXPECT_EQ(source_->EffectIds(), (std::vector<int32_t>{461, c.spirit})) << c.value;
  }
  // Sent again, the effects are renewed, not piled up.
  Feed(Notify(425, 7, 0, kPlayerId));
  EXPECT_EQ(source_->EffectIds(), (std::vector<int32_t>{461, 473}));
}

// An actor that is asked to stop its effects and keeps them.
class KeepingActor : public RecordingActor {
 public:
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message != OM_STOP_EFFECT) return RecordingActor::SendMsg(sender, message, a, b, c);
    msgs.push_back({message, a, b, c});
    return 0;
  }
};

TEST_F(SkillUseCues, AnActorThatKeepsItsEffectDoesNotHoldThePump) {
  auto* keeping = new KeepingActor();
  keeping->m_gid = kPlayerId + 1;
  world_.m_objectList.push_back(keeping);
  world_.m_actorList.push_back(keeping);
  keeping->DetachEffects();
  Feed(Notify(425, 7, 0, kPlayerId + 1));
  Feed(Notify(425, 7, 0, kPlayerId + 1));
  const size_t stops = keeping->Of(OM_STOP_EFFECT).size();
  EXPECT_GT(stops, 0u);
  EXPECT_LE(stops, 64u * 2);
  // The notice went on to its last cues.
  EXPECT_EQ(keeping->EffectIds().back(), 473);
}

TEST_F(SkillUseCues, SlowPoisonShowsOnTheKoreanServiceOnly) {
  Feed(Notify(71, 1, kMonsterId, kPlayerId));
  EXPECT_TRUE(target_->EffectIds().empty());
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  Feed(Notify(71, 1, kMonsterId, kPlayerId));
  EXPECT_EQ(target_->EffectIds(), std::vector<int32_t>{skill_cues::EffectIdOf("EF_SLOWP")});
}

TEST_F(SkillUseCues, CellsAndUnitsAreNotTargetActors) {
  // The cell (13, 14) packed as x << 16 | y happens to be no actor's id; the monster's id as a
  // cell word is a cell too: no target effect either way.
  Feed(Notify(12, 1, (13u << 16) | 14u, kPlayerId));
  float x = 0, z = 0;
  skill_.CellToWorld(13, 14, &x, &z);
  EXPECT_NEAR(source_->m_heading, CalcHeading(source_->m_pos.x, source_->m_pos.z, x, z), 1e-3);
  Feed(Notify(110, 1, kMonsterId, kPlayerId));
  EXPECT_TRUE(target_->EffectIds().empty());
  // A unit skill launches on the unit.
  RecordingUnit* unit = PlaceUnit(kUnitId);
  skill_.CellToWorld(2, 3, &unit->m_pos.x, &unit->m_pos.z);
  Feed(Notify(124, 1, kUnitId, kPlayerId));
  ASSERT_EQ(unit->m_effects.size(), 1u);
  EXPECT_NEAR(source_->m_heading,
              CalcHeading(source_->m_pos.x, source_->m_pos.z, unit->m_pos.x, unit->m_pos.z), 1e-3);
}

TEST_F(SkillUseCues, RowsThatNeedBothActorsAndSoundsThatNeedNone) {
  Feed(Notify(231, 3, 999999, kPlayerId));  // no target: the whole row is dropped
  EXPECT_TRUE(source_->EffectIds().empty());
  Feed(Notify(231, 3, kMonsterId, kPlayerId));
  EXPECT_EQ(source_->EffectIds().size(), 1u);
  // A song plays without any actor; a row that needs the user does not.
  Feed(Notify(306, 1, 0, 999999));
  Feed(Notify(692, 1, 0, 999999));
  ASSERT_EQ(waves_.size(), 1u);
  EXPECT_EQ(waves_[0].name, Korean("effect\\자장가.wav"));
  // Heights of the offset sounds.
  Feed(Notify(420, 1, 0, 0));
  EXPECT_EQ(waves_.back().y, -150.0f);
}

TEST_F(SkillUseCues, TheOwnHomunculusSkillClearsTheHomunculus) {
  g_session.m_homun.actorId = 77;
  Feed(Notify(244, 1, 0, kPlayerId));  // another player: it only turns
  EXPECT_EQ(g_session.m_homun.actorId, 77);
  GetWindowMgr().MakeWindow(WID_HOMUNINFOWND);
  Feed(Notify(244, 1, 0, kOwnId));
  EXPECT_EQ(g_session.m_homun.actorId, 0);
  EXPECT_EQ(GetWindowMgr().WindowOf(WID_HOMUNINFOWND), nullptr);
}

TEST_F(SkillUseCues, ShoutsAndMonsterMotions) {
  SetMonsterSkills({{"poring", 6, 4, 0}});
  Feed(Notify(334, 500, kMonsterId, kPlayerId));
  Feed(Notify(6, 500, kPlayerId, kMonsterId));  // a monster: its table motion, no shout
  const std::vector<ModeMsg> shouts = skill_.Of(MM_SKILL_SHOUT);
  ASSERT_EQ(shouts.size(), 1u);
  EXPECT_EQ(shouts[0].c, intptr_t(kMonsterId));
  EXPECT_EQ(target_->actions.back(), (std::array<int, 3>{24, 1, 1}));
  // The table motion takes the place of the skill's own.
  EXPECT_NE(target_->m_state, 7);
}

}  // namespace
}  // namespace qftest
