// RenderObject's effects (launch rules, offsets, history, the persistent slots, stop and query
// messages, detaching) and the ground pointer's messages.
#include "actor/render_object.h"

#include <gtest/gtest.h>

#include "actor/actor_messages.h"
#include "actor/mouse_pointer.h"
#include "actor_fixture.h"
#include "core/crash_report.h"
#include "core/math/trig_tables.h"
#include "effect/effect_object.h"
#include "engine/formats/act_res.h"

namespace {


// Gives each test a simulated world through kit and a known starting point for the two globals
// that a launch depends on: the session's effect switch and the launch history.
class RenderObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrigTables();
    savedEffectOn_ = g_session.isEffectOn;
    // The history is global and survives from test to test. Without this reset, checks for a zero
    // entry would see the launches of an earlier test.
    std::fill(GetLaunchHistory(), GetLaunchHistory() + kLaunchHistorySize, 0);
  }
  void TearDown() override { g_session.isEffectOn = savedEffectOn_; }
  // Calls GetEffectId on each entry, so it must not be used while the list holds a null pointer,
  // as it does for a moment in the stop test.
  int Count(const RenderObject& o, int id) const {
    return static_cast<int>(std::count_if(o.m_effects.begin(), o.m_effects.end(),
                                          [&](EffectObject* e) { return e->GetEffectId() == id; }));
  }
  // Ends an effect as the world does: out of the list, then deleted.
  void End(EffectObject* e) {
    // The pointer leaves the world's list before the object is deleted, or the list would keep a
    // dangling entry. The delete then runs the destructor, which reports to the owner if the
    // effect still has one.
    kit.objects.remove(e);
    delete e;
  }
  qftest::ActorFixture kit;
  int32_t savedEffectOn_ = 1;
};

TEST_F(RenderObjectTest, WhichEffectsAreShown) {
  struct Case {
    int effectOn, id;
    bool shown;
  };
  // The rows sit on the edges of the accepted ids. With effects on, 0 and 60000 pass while -1 and
  // 60001 are refused. With effects off, 60 passes and 61 does not, 656 passes and 657 does not,
  // and 480 is let through as well.
  const Case cases[] = {{1, 0, true},      {1, 60000, true}, {1, 60001, false}, {1, -1, false},
                        {0, 60, true},     {0, 61, false},   {0, 480, true},    {0, 656, true},
                        {0, 657, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.effectOn) + "/" + std::to_string(c.id));
    g_session.isEffectOn = c.effectOn;
    // A new owner for each row keeps the size check at 0 or 1. Its destruction at the end of the
    // pass detaches the launched effect.
    RenderObject o;
    EffectObject* e = o.LaunchEffect(c.id, {0, 0, 0}, 0);
    EXPECT_EQ(e != nullptr, c.shown);
    EXPECT_EQ(o.m_effects.size(), c.shown ? 1u : 0u);
  }
}

TEST_F(RenderObjectTest, LaunchTurnsTheOffsetAndRecordsTheHistoryNewestFirst) {
  RenderObject o;
  struct Case {
    float angle;
    vector3d expected;
  };
  // The offset (10, 3, 0) is turned about the vertical axis: x becomes 10 * cos, z becomes 10 *
  // sin, and y is kept. The angle is cut to a whole degree before the table lookup, so 89.9 uses
  // the entries of 89, not those of 90.
  const Case cases[] = {{90.0f, {0, 0, 10}}, {89.9f, {10 * GetCos(89), 0, 10 * GetSin(89)}},
                        {180.0f, {-10, 0, 0}}, {0.0f, {10, 0, 0}}};
  for (const Case& c : cases) {
    EffectObject* e = o.LaunchEffect(7, {10, 3, 0}, c.angle);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->m_offset.x, c.expected.x, 1e-4);
    EXPECT_FLOAT_EQ(e->m_offset.y, 3.0f);
    EXPECT_NEAR(e->m_offset.z, c.expected.z, 1e-4);
    EXPECT_EQ(e->GetOwner(), &o);
    EXPECT_EQ(kit.objects.back(), e);
  }
  for (int id = 1; id <= 9; ++id) o.LaunchEffect(id, {0, 0, 0}, 0);
  const int32_t* h = GetLaunchHistory();
  // Thirteen launches have happened by now, four of id 7 and then 1 to 9. Only the newest eight
  // are kept, 9 down to 2, so id 1 and the sevens have dropped out and the ninth entry keeps the
  // zero from SetUp.
  EXPECT_EQ(std::vector<int32_t>(h, h + 9), (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 0}));
}

TEST_F(RenderObjectTest, NoWorldMeansNoEffectAndNoHistory) {
  kit.hasWorld = false;
  RenderObject o;
  EXPECT_EQ(o.LaunchEffect(5, {0, 0, 0}, 0), nullptr);
  // SetUp cleared the history, so a zero here shows that a refused launch is not recorded either.
  EXPECT_EQ(GetLaunchHistory()[0], 0);
  EXPECT_TRUE(o.m_effects.empty());
}

// A start message with a positive id replaces the effect in slot 1 even if the id is the same.
// With zero or a negative id the running effect stays and only takes the new duration.
TEST_F(RenderObjectTest, EffectOneRestartsAPositiveIdAndOnlySetsTheDurationOtherwise) {
  RenderObject o;
  o.SendMsg(nullptr, OM_EFFECT1_START, 40, 100, 0);
  EffectObject* first = o.m_effectSlot1;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_duration, 100);
  EXPECT_EQ(Count(o, 40), 1);
  o.SendMsg(nullptr, OM_EFFECT1_START, 40, 200, 0);
  EXPECT_EQ(Count(o, 40), 1);
  // The old effect is detached but not deleted, as the world's list still holds it. That is why
  // its address cannot be reused by the new one and why first can still be read below.
  EXPECT_NE(o.m_effectSlot1, first);  // restarted
  EXPECT_EQ(first->GetOwner(), nullptr);
  EXPECT_EQ(o.m_effectSlot1->m_duration, 200);
  EffectObject* second = o.m_effectSlot1;
  o.SendMsg(nullptr, OM_EFFECT1_START, 0, 300, 0);
  o.SendMsg(nullptr, OM_EFFECT1_START, -5, 400, 0);
  EXPECT_EQ(o.m_effectSlot1, second);
  // Two messages without a positive id came in, and the later duration of 400 replaced the 300.
  EXPECT_EQ(second->m_duration, 400);
  EXPECT_EQ(o.m_effects.size(), 1u);
  o.SendMsg(nullptr, OM_EFFECT1_STOP, 0, 0, 0);
  EXPECT_EQ(o.m_effectSlot1, nullptr);
  EXPECT_TRUE(o.m_effects.empty());
  EXPECT_EQ(second->GetOwner(), nullptr);
}

// Unlike slot 1, starting slot 2 again with the same id keeps the running effect: the pointer is
// unchanged, the list does not grow, and only the duration moves from 10 to 20.
TEST_F(RenderObjectTest, EffectTwoStartsOnceAndStops) {
  RenderObject o;
  o.SendMsg(nullptr, OM_EFFECT2_START, 41, 10, 0);
  EffectObject* e = o.m_effectSlot2;
  ASSERT_NE(e, nullptr);
  o.SendMsg(nullptr, OM_EFFECT2_START, 41, 20, 0);
  EXPECT_EQ(o.m_effectSlot2, e);
  EXPECT_EQ(e->m_duration, 20);
  EXPECT_EQ(o.m_effects.size(), 1u);
  o.SendMsg(nullptr, OM_EFFECT2_STOP, 0, 0, 0);
  EXPECT_EQ(o.m_effectSlot2, nullptr);
  EXPECT_TRUE(o.m_effects.empty());
  o.SendMsg(nullptr, OM_EFFECT2_STOP, 0, 0, 0);  // an empty slot only stays empty
}

TEST_F(RenderObjectTest, StopAndHasEffectFindTheFirstOfAnId) {
  RenderObject o;
  EffectObject* a = o.LaunchEffect(30, {0, 0, 0}, 0);
  EffectObject* b = o.LaunchEffect(30, {0, 0, 0}, 0);
  o.m_effects.push_front(nullptr);  // dropped by the walk
  int32_t query = 30;
  // The argument serves as input and output. The id goes in through the pointer, and the handler
  // overwrites it with -1 if such an effect is running; otherwise the value is left as it was, as
  // 31 shows.
  o.SendMsg(nullptr, OM_HAS_EFFECT, reinterpret_cast<intptr_t>(&query), 0, 0);
  EXPECT_EQ(query, -1);
  query = 31;
  o.SendMsg(nullptr, OM_HAS_EFFECT, reinterpret_cast<intptr_t>(&query), 0, 0);
  EXPECT_EQ(query, 31);
  // Only the first match goes. The list keeps launch order, so the older effect a is detached and
  // b keeps running with its owner.
  o.SendMsg(nullptr, OM_STOP_EFFECT, 30, 0, 0);
  EXPECT_EQ(a->GetOwner(), nullptr);
  EXPECT_EQ(b->GetOwner(), &o);
  EXPECT_EQ(o.m_effects, std::list<EffectObject*>{b});
  EXPECT_TRUE(o.HasEffect(30));
  EXPECT_TRUE(o.HasEffectObject(b));
  EXPECT_FALSE(o.HasEffectObject(a));
}

TEST_F(RenderObjectTest, AnEndedEffectLeavesTheListAndItsSlot) {
  RenderObject o;
  o.SendMsg(nullptr, OM_EFFECT2_START, 50, 10, 0);
  EffectObject* e = o.m_effectSlot2;
  End(e);  // its destructor tells the owner
  EXPECT_EQ(o.m_effectSlot2, nullptr);
  EXPECT_TRUE(o.m_effects.empty());
}

// Stopping by id has to empty the slot as well as the list. The detached effect has no owner to
// tell when it is deleted, so a slot still pointing at it would make the next start write a
// duration into freed memory.
TEST_F(RenderObjectTest, AStoppedSlotEffectIsNeverTouchedAgain) {
  RenderObject o;
  o.SendMsg(nullptr, OM_EFFECT2_START, 50, 10, 0);
  EffectObject* stopped = o.m_effectSlot2;
  o.SendMsg(nullptr, OM_STOP_EFFECT, 50, 0, 0);
  End(stopped);  // detached: it does not report, and the slot must not keep it
  o.SendMsg(nullptr, OM_EFFECT2_START, 50, 30, 0);
  ASSERT_NE(o.m_effectSlot2, nullptr);
  EXPECT_EQ(o.m_effectSlot2->m_duration, 30);
  EXPECT_EQ(o.m_effects.size(), 1u);
}

TEST_F(RenderObjectTest, DestroyingTheOwnerDetachesEveryEffect) {
  std::vector<EffectObject*> launched;
  {
    RenderObject o;
    for (int id : {1, 2, 3}) launched.push_back(o.LaunchEffect(id, {0, 0, 0}, 0));
  }
  // The owner's destructor has to clear these back pointers. An effect that outlives its owner
  // would otherwise report its end to a destroyed object.
  for (EffectObject* e : launched) EXPECT_EQ(e->GetOwner(), nullptr);
  EXPECT_EQ(kit.objects.size(), 3u);  // the effects stay until they end
}

TEST_F(RenderObjectTest, PointerShowsTintsAndHidesOnTime) {
  MousePointer p;
  ASSERT_NE(p.GetActRes(), nullptr);
  EXPECT_EQ(p.m_baseAction, 3);
  EXPECT_EQ(p.m_isVisible, 0);
  EXPECT_EQ(p.m_isOverlay, 1);
  kit.groundHeight = -7;
  // The two values are x and z on the ground; y comes from the ground height, here -7. The
  // argument after the position picks the colour, red for 1 and white for 0.
  const float at[2] = {12, 34};
  p.SendMsg(nullptr, OM_POINTER_SHOW, reinterpret_cast<intptr_t>(at), 1, 0);
  EXPECT_EQ(p.m_color, 0xFFFF0000u);
  EXPECT_FLOAT_EQ(p.m_pos.x, 12);
  EXPECT_FLOAT_EQ(p.m_pos.y, -7);
  EXPECT_FLOAT_EQ(p.m_pos.z, 34);
  // The hide argument is a number of ticks. Nine ticks leave the pointer visible, and the tenth
  // would hide it if the show message did not cancel the countdown first.
  p.SendMsg(nullptr, OM_POINTER_HIDE, 10, 0, 0);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(p.OnProcess());
  EXPECT_EQ(p.m_isVisible, 1);
  p.SendMsg(nullptr, OM_POINTER_SHOW, reinterpret_cast<intptr_t>(at), 0, 0);  // resets the timer
  EXPECT_EQ(p.m_color, 0xFFFFFFFFu);
  for (int i = 0; i < 50; ++i) p.OnProcess();
  EXPECT_EQ(p.m_isVisible, 1);
  // With 2 the pointer survives the first tick and disappears on the second. A hide with 0, tested
  // last, works at once without waiting for OnProcess.
  p.SendMsg(nullptr, OM_POINTER_HIDE, 2, 0, 0);
  p.OnProcess();
  EXPECT_EQ(p.m_isVisible, 1);
  p.OnProcess();
  EXPECT_EQ(p.m_isVisible, 0);
  p.SendMsg(nullptr, OM_POINTER_SHOW, reinterpret_cast<intptr_t>(at), 0, 0);
  p.SendMsg(nullptr, OM_POINTER_HIDE, 0, 0, 0);
  EXPECT_EQ(p.m_isVisible, 0);
}

TEST_F(RenderObjectTest, PointerAnimatesActionThreeWithoutDirection) {
  MousePointer p;
  kit.yaw = 0;
  // An arbitrary heading: for a directional sprite it would change the action, but m_curAction has
  // to stay at the base action 3.
  p.m_heading = -100;
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    p.OnProcess();
    frames.push_back(p.m_curFrame);
    // The clock moves after the frame is noted, so the samples are taken at 0, 48, 96, 144 and 192
    // ms. The action has four frames, and the fifth sample is back at frame 0.
    kit.clock.Advance(48);  // two ticks a frame
  }
  EXPECT_EQ(p.m_curAction, 3);
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0}));
  // A quicker motion speed steps faster than one frame a tick.
  MousePointer quick;
  quick.m_motionSpeed = 0.5f;
  kit.clock.Advance(24);
  quick.OnProcess();
  // At speed 0.5 a frame lasts 12 ms instead of 48, and the frame is computed from the time
  // elapsed, not counted up by ticks. An elapsed 24 ms gives frame 2; 60 ms would give 5 % 4 = 1.
  EXPECT_EQ(quick.m_curFrame, (int(kit.clock.TimeMs() - quick.m_motionStartTime) / 12) % 4);
}

}  // namespace

namespace {

// Found by the actor message fuzz target: an "effect ended" whose sender is not an effect (here
// another render object) was taken for one; it now changes nothing.
TEST_F(RenderObjectTest, AnEndReportFromANonEffectChangesNothing) {
  // The sender of an end report arrives as a plain object pointer, so the handler must make sure
  // it is an effect before using it as one. Another object and a null sender are both ignored, and
  // only the real effect is taken off the list.
  RenderObject o, other;
  EffectObject* e = o.LaunchEffect(5, {0, 0, 0}, 0);
  ASSERT_NE(e, nullptr);
  o.SendMsg(&other, OM_EFFECT_ENDED, 0, 0, 0);
  o.SendMsg(nullptr, OM_EFFECT_ENDED, 0, 0, 0);
  EXPECT_EQ(o.m_effects.size(), 1u);
  o.SendMsg(e, OM_EFFECT_ENDED, 0, 0, 0);
  EXPECT_TRUE(o.m_effects.empty());
}

}  // namespace
