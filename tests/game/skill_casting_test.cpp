// Casts through the pump: the caster's effect, bar and shout, the lock-on of a target (none on
// oneself), the support-skill rule for companions, the charge casts that hold the pose, one
// ground marker per ground cast (the marker class when none is bound), the cast of an unknown
// caster and the cancel.
#include <gtest/gtest.h>

#include "effect/target_marker_object.h"
#include "game/skill_packet_fixture.h"
#include "platform/clock.h"

namespace qftest {
namespace {

// The tests place recording actors, feed a cast or cancel packet through the pump, then read the
// messages, shouts and markers it left behind. Cast builds the 24-byte notice: a cast on an actor
// gives its target id and leaves the cell at 0, 0, while a ground cast gives target 0 and a cell.
// The element word at 16 is fixed at 3, so expected effect ids that depend on the element hold for
// that value alone. Recorders keep adding up across feeds, so a test that feeds twice either
// clears them or counts the total.
std::vector<uint8_t> Cast(uint32_t source, uint32_t target, uint16_t skill, uint32_t castTime,
                          int16_t x = 0, int16_t y = 0) {
  return PacketBuilder(0x013e, 24)
      .U32(2, source)
      .U32(6, target)
      .I16(10, x)
      .I16(12, y)
      .U16(14, skill)
      .U32(16, 3)
      .U32(20, castTime)
      .Build();
}

// A ground marker that keeps its messages.
class RecordingMarker : public WorldObject {
 public:
  bool OnProcess() override { return true; }
  // Keeps the message and its first three arguments in order of arrival, so a test can check a
  // sequence by index; the sender is dropped.
  int SendMsg(WorldObject*, int message, intptr_t a, intptr_t b, intptr_t c) override {
    msgs.push_back({message, a, b, c});
    return 0;
  }
  std::vector<ModeMsg> msgs;
};

class SkillCasting : public SkillPacketTest {
 protected:
  void SetUp() override {
    SkillPacketTest::SetUp();
    // Installed after the base set-up so that it is the maker in force. The new marker goes back
    // to the caller, and markers_ holds only a second, non-owning pointer: don't delete through
    // it.
    skill_.m_objectMakers.targetMarker = [this]() -> WorldObject* {
      auto* m = new RecordingMarker();
      markers_.push_back(m);
      return m;
    };
  }
  std::vector<RecordingMarker*> markers_;
};

TEST_F(SkillCasting, ACastOnAnotherShowsTheBarAndTheLockOn) {
  RecordingActor* caster = Place(kPlayerId, 0, 10, 10);
  RecordingActor* target = Place(kMonsterId, kPoring, 14, 10);
  Feed(Cast(kPlayerId, kMonsterId, 19, 1600));
  ASSERT_EQ(caster->Of(OM_EFFECT1_START).size(), 1u);
  // The fire bolt's casting circle in the colour of the notice's element (3).
  EXPECT_EQ(caster->Of(OM_EFFECT1_START)[0].a, 55);
  EXPECT_EQ(caster->Of(OM_EFFECT1_START)[0].b, 100);  // 1600 ms >> 4
  ASSERT_EQ(caster->Of(OM_CAST_BEGIN).size(), 1u);
  EXPECT_EQ(caster->Of(OM_CAST_BEGIN)[0].a, 1600);
  ASSERT_EQ(caster->Of(OM_SET_TARGET).size(), 1u);
  EXPECT_EQ(caster->Of(OM_SET_TARGET)[0].a, intptr_t(kMonsterId));
  ASSERT_EQ(target->Of(OM_EFFECT2_START).size(), 1u);
  EXPECT_EQ(target->Of(OM_EFFECT2_START)[0].a, 60);
  EXPECT_EQ(target->Of(OM_EFFECT2_START)[0].b, 100);
  // The cast also turns the caster towards its target; the tolerance allows for float rounding.
  EXPECT_NEAR(caster->m_heading,
              CalcHeading(caster->m_pos.x, caster->m_pos.z, target->m_pos.x, target->m_pos.z),
              1e-3);
  const std::vector<ModeMsg> shouts = skill_.Of(MM_SKILL_SHOUT);
  ASSERT_EQ(shouts.size(), 1u);
  EXPECT_EQ(shouts[0].c, 0);
  EXPECT_TRUE(markers_.empty());
  // Skills 334 and 335 shout the target.
  Feed(Cast(kPlayerId, kMonsterId, 334, 1600));
  // The first cast's shout is still recorded, so the newest one is taken with back().
  EXPECT_EQ(skill_.Of(MM_SKILL_SHOUT).back().c, intptr_t(kMonsterId));
}

TEST_F(SkillCasting, ACastOnOneselfHasNoTargetAndNoLockOn) {
  RecordingActor* caster = Place(kPlayerId, 0);
  Feed(Cast(kPlayerId, kPlayerId, 19, 800));
  EXPECT_TRUE(caster->Of(OM_SET_TARGET).empty());
  EXPECT_TRUE(caster->Of(OM_EFFECT2_START).empty());
  EXPECT_EQ(caster->Of(OM_EFFECT1_START).size(), 1u);
  // The same rule for the local player, who is reached through the own id and needs no Place.
  Feed(Cast(kOwnId, kOwnId, 19, 800));
  EXPECT_TRUE(player_->Of(OM_EFFECT2_START).empty());
  EXPECT_EQ(player_->Of(OM_CAST_BEGIN).size(), 1u);
}

TEST_F(SkillCasting, SupportSkillsOnCompanionsKeepTheCastersTarget) {
  struct Case {
    int32_t job;
    uint8_t objectType;
    uint16_t skill;
    uint32_t pvp, flagA;
    bool targetSet;
  };
  // The first row is the base case: job 6020, type 4, skill 28, both map flags off, and the target
  // is not set. Changing just the pvp flag, flag A, the skill (19) or the job (0) brings the
  // target back.
  const Case cases[] = {
      {6020, 4, 28, 0, 0, false},   {6001, 9, 28, 0, 0, false}, {6020, 4, 28, 1, 0, true},
      {6020, 4, 28, 0, 1, true},    {6020, 4, 19, 0, 0, true},  {0, 4, 28, 0, 0, true},
      {6047, 4, 1015, 0, 0, false},
  };
  RecordingActor* caster = Place(kPlayerId, 0);
  for (const Case& c : cases) {
    // The id is reused, so each case places a fresh target and removes it at the end; its lock-on
    // count therefore starts at zero, while the shared caster has to be cleared by hand.
    RecordingActor* target = Place(kMonsterId, c.job);
    target->m_objectType = c.objectType;
    world_.m_mapFlags[World::kMapFlagPvp] = c.pvp;
    world_.m_mapFlags[World::kMapFlagA] = c.flagA;
    caster->msgs.clear();
    Feed(Cast(kPlayerId, kMonsterId, c.skill, 800));
    EXPECT_EQ(caster->Of(OM_SET_TARGET).size(), c.targetSet ? 1u : 0u)
        << c.job << " " << c.skill << " " << c.pvp << c.flagA;
    EXPECT_EQ(target->Of(OM_EFFECT2_START).size(), 1u);  // the lock-on in every case
    world_.RemoveActor(kMonsterId);
  }
}

TEST_F(SkillCasting, ChargeCastsHoldThePoseUntilTheCastEnds) {
  for (uint16_t skill : {57, 62}) {
    player_->msgs.clear();
    player_->m_isMotionFrozen = 0;
    skill_.all.clear();
    Feed(Cast(kOwnId, 0, skill, 2000, 3, 4));
    EXPECT_TRUE(player_->Of(OM_EFFECT1_START).empty());
    EXPECT_TRUE(player_->Of(OM_CAST_BEGIN).empty());
    EXPECT_TRUE(skill_.Of(MM_SKILL_SHOUT).empty());
    EXPECT_EQ(player_->m_isMotionFrozen, 1);
    // The pose is held for the cast time, 2000 ms from now. The exact comparison needs a clock
    // that stands still between the feed and this line.
    EXPECT_EQ(player_->m_freezeMotionUntil, plat::TimeMs() + 2000);
  }
  // markers_ is not cleared in the loop: one marker for each of the two skills, since both casts
  // name no target.
  EXPECT_EQ(markers_.size(), 2u);  // the rest of the cast goes on as usual
}

TEST_F(SkillCasting, AGroundCastMakesExactlyOneMarkerTheWorldOwns) {
  RecordingActor* caster = Place(kPlayerId, 0, 10, 10);
  Feed(Cast(kPlayerId, 0, 83, 3000, 20, 12));
  ASSERT_EQ(markers_.size(), 1u);
  RecordingMarker* m = markers_[0];
  // The order is part of the check: caster id, cell, end time (now plus 3000), then skill.
  ASSERT_EQ(m->msgs.size(), 4u);
  EXPECT_EQ(m->msgs[0].message, 22);
  EXPECT_EQ(m->msgs[0].a, intptr_t(kPlayerId));
  EXPECT_EQ(m->msgs[1].message, OM_PLACE);
  EXPECT_EQ(m->msgs[1].a, 20);
  EXPECT_EQ(m->msgs[1].b, 12);
  EXPECT_EQ(m->msgs[2].message, 115);
  EXPECT_EQ(m->msgs[2].a, intptr_t(plat::TimeMs() + 3000));
  EXPECT_EQ(m->msgs[3].message, 117);
  EXPECT_EQ(m->msgs[3].a, 83);
  // Zero would mean the world never got the marker, two that it was listed twice.
  EXPECT_EQ(std::count(world_.m_objectList.begin(), world_.m_objectList.end(), m), 1);
  float x = 0, z = 0;
  skill_.CellToWorld(20, 12, &x, &z);
  EXPECT_NEAR(caster->m_heading, CalcHeading(caster->m_pos.x, caster->m_pos.z, x, z), 1e-3);
  EXPECT_TRUE(caster->Of(OM_SET_TARGET).empty());
}

TEST_F(SkillCasting, UnboundTheMarkerIsTheMarkerClass) {
  skill_.m_objectMakers.targetMarker = nullptr;
  Place(kPlayerId, 0, 10, 10);
  Feed(Cast(kPlayerId, 0, 83, 3000, 20, 12));
  // With no maker bound nothing is recorded in markers_, so the marker is looked up by type in the
  // world's list.
  std::vector<TargetMarkerObject*> made;
  for (WorldObject* o : world_.m_objectList)
    if (auto* m = dynamic_cast<TargetMarkerObject*>(o)) made.push_back(m);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->m_value, int32_t(kPlayerId));
  EXPECT_EQ(made[0]->m_cellX, 20);
  EXPECT_EQ(made[0]->m_cellY, 12);
  EXPECT_EQ(made[0]->m_endTime, int32_t(plat::TimeMs() + 3000));
  // The area comes from the class itself, so this pins the margin of 2 and not the area's size.
  EXPECT_EQ(made[0]->m_gridSize, TargetMarkerObject::GetSkillAreaSize(83) + 2);
}

TEST_F(SkillCasting, AnUnknownCasterDoesNothingAtAll) {
  Place(kMonsterId, kPoring);
  // First a cast on a real target, then a ground cast: neither the lock-on nor the marker may
  // appear without the caster.
  Feed(Cast(999999, kMonsterId, 19, 800));
  Feed(Cast(999999, 0, 83, 800, 5, 5));
  EXPECT_TRUE(markers_.empty());
  EXPECT_TRUE(skill_.Of(MM_SKILL_SHOUT).empty());
  EXPECT_TRUE(Actor(kMonsterId)->Of(OM_EFFECT2_START).empty());
}

TEST_F(SkillCasting, MonsterCastersTakeTheTableMotion) {
  SetMonsterSkills({{"poring", 193, 2, 0}});
  RecordingActor* monster = Place(kMonsterId, kPoring);
  Feed(Cast(kMonsterId, kOwnId, 193, 1500));
  EXPECT_EQ(monster->actions.back(), (std::array<int, 3>{8, 1, 1}));
  EXPECT_EQ(monster->m_motionSpeed, 5.0f);  // 1500 / 300
  EXPECT_TRUE(skill_.Of(MM_SKILL_SHOUT).empty());
  // Without a table entry neither the table's action nor the cast's speed is set.
  monster->actions.clear();
  Feed(Cast(kMonsterId, kOwnId, 19, 3000));
  // 3000 / 300 would give 10, the speed this cast would have set had skill 19 been in the table.
  EXPECT_NE(monster->m_motionSpeed, 10.0f);
  // A second value of 1 marks an action started from the table; other actions may be present.
  for (const auto& a : monster->actions) EXPECT_NE(a[1], 1);
}

TEST_F(SkillCasting, SkillSpecificEffectsAndTheCancel) {
  RecordingActor* caster = Place(kPlayerId, 0);
  RecordingActor* target = Place(kMonsterId, kPoring);
  Feed(Cast(kPlayerId, kMonsterId, 490, 800));
  Feed(Cast(kPlayerId, 0, 401, 800, 3, 3));
  // Taken before the messages are cleared for the cancel. Each id is counted, so a repeated effect
  // fails as well as a missing one.
  const std::vector<int32_t> ids = caster->EffectIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 539), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 402), 1);
  (void)target;
  caster->msgs.clear();
  Feed(PacketBuilder(0x01b9, 6).U32(2, kPlayerId).Build());
  // Only the three ending messages are compared, in order; anything else the caster receives is
  // ignored.
  std::vector<int> order;
  for (const ActorMsg& m : caster->msgs)
    if (m.message == OM_EFFECT1_STOP || m.message == OM_EFFECT2_STOP || m.message == OM_CAST_END)
      order.push_back(m.message);
  EXPECT_EQ(order, (std::vector<int>{OM_EFFECT1_STOP, OM_EFFECT2_STOP, OM_CAST_END}));
  Feed(PacketBuilder(0x01b9, 6).U32(2, 999999).Build());  // nobody: nothing
}

}  // namespace
}  // namespace qftest
