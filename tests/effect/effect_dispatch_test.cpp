// The effect-id dispatch: per id the routine with its arguments and repeats, the waves, shakes,
// owner bits, tints and turns on their frames, and which results end the effect.
#include "effect/effect_dispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actor/actor_messages.h"
#include "core/game_random.h"
#include "datakit/str_writer.h"
#include "effect_fixture.h"

namespace {

using qftest::EffectFixture;

// Launches effects by id, steps them with Run and compares the recorded routine calls, waves,
// shakes and owner fields with tables of expected frames. The recorder and the hooks come from
// EffectFixture and collect over a whole test, so loops clear what they count before the next
// launch. Frames count from 0, so looking at frame n takes n + 1 updates. Animation files exist
// here just when WriteClip has written them, which must happen before the launch.
class EffectDispatchTest : public EffectFixture {
 protected:
  // A one-layer animation whose last key is at `lastFrame`: StepStr fails from lastFrame + 1.
  void WriteClip(const std::string& name, int32_t lastFrame) {
    datakit::StrDesc d;
    datakit::StrLayerDesc layer;
    layer.textures = {"spark.bmp"};
    datakit::StrKeyDesc k0, k1;
    k1.frame = lastFrame;
    layer.keys = {k0, k1};
    d.layers = {layer};
    kit.data.Write("texture/effect/" + name, datakit::StrWriter::Str(d));
  }
};

TEST_F(EffectDispatchTest, EveryIdHasItsNameAndRunsWithTheDefaults) {
  // Takes out the recorder that SetUp installed, so the ids run without any test double behind the
  // routines.
  SetEffectScripts(nullptr);
  for (int32_t id = 0; id < kEffectIdCount; ++id) {
    const std::string name = effect_dispatch::EffectName(id);
    // rfind with position 0 can match at the start alone, which makes this a prefix test.
    ASSERT_EQ(name.rfind("EF_", 0), 0u) << id;
    EffectObject* e = Launch(id);
    ASSERT_NE(e, nullptr);
    e->SendMsg(nullptr, OM_SET_LEVEL, 3, 0, 0);
    Run(e, 3);
    // Run nulls e when the effect ended by itself. A survivor must leave the list before it is
    // deleted, or TearDown would delete it again.
    if (e) {
      kit.objects.remove(e);
      delete e;
    }
  }
  EXPECT_STREQ(effect_dispatch::EffectName(84), "EF_IMPOSITIO");
  EXPECT_STREQ(effect_dispatch::EffectName(713), "EF_NO_STEP_713");
  EXPECT_STREQ(effect_dispatch::EffectName(714), "");
}

TEST_F(EffectDispatchTest, RoutinesWithTheirArgumentsAndRepeats) {
  struct Case {
    int32_t id;
    int32_t level;
    const char* routine;
    int32_t frame;         // the update looked at
    size_t calls;          // calls of the routine in that update
    const char* lastText;  // of the last call (UTF-8)
    // Compared as a prefix: further recorded numbers are ignored, and an empty list checks none.
    std::vector<float> lastNums;
  };
  // The last call tells how far a repeat got: 409 makes eight calls on frame 2 and ends at 315,
  // which is 7 * 45. For 621 the level sets the count, three calls at level 3 and none at level 0.
  const Case cases[] = {
      {7, 0, "PlayHeal", 0, 1, "", {}},
      {1, 0, "PlayHit2", 2, 1, "", {0}},
      {12, 0, "PlayCastRing", 0, 2, "effect\\ring_yellow.tga", {25, 1}},
      {12, 0, "PlayCastRing", 1, 0, "", {}},
      {229, 0, "SpawnFogLayers", 1, 40, "", {0}},
      {343, 0, "PlayEffect343", 0, 20, "effect\\ring_red.tga", {3.78f, 11.88f}},
      {394, 0, "SpawnIvyRing", 1, 5, "effect\\fire_ivy.bmp", {36, 1}},
      {409, 0, "PlayMeteorAssault", 2, 8, "", {315}},
      {651, 0, "PlayMjin222", 0, 10, "effect\\mpa3.tga", {20, 0}},
      {627, 0, "PlaySubdueTiger", 0, 4, "유저인터페이스\\item\\더스크.bmp", {5}},
      {218, 0, "PlayFocus", 0, 1, "", {2.0f, 50}},
      {621, 3, "PlayWindBlade", 1, 3, "effect\\270바람.tga", {0}},
      {621, 0, "PlayWindBlade", 1, 0, "", {}},
      {590, 0, "PlayMagicBlue", 15, 2, "", {45}},
      {711, 0, "SpawnGhostLights", 0, 2, "", {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.routine + " @" + std::to_string(c.frame));
    scripts.calls.clear();
    EffectObject* e = Launch(c.id);
    e->SendMsg(nullptr, OM_SET_LEVEL, c.level, 0, 0);
    // One more than the frame, as frame 0 takes an update too: frame 15 needs 16.
    Run(e, c.frame + 1);
    std::vector<qftest::RoutineCall> at;
    for (const auto& call : scripts.Of(c.routine))
      if (call.frame == c.frame) at.push_back(call);
    ASSERT_EQ(at.size(), c.calls);
    if (!at.empty()) {
      // The table is written in UTF-8, the recorded text is in the game's code page, so the
      // expected side is converted.
      EXPECT_EQ(at.back().text, Korean(c.lastText));
      ASSERT_GE(at.back().nums.size(), c.lastNums.size());
      for (size_t i = 0; i < c.lastNums.size(); ++i)
        EXPECT_FLOAT_EQ(at.back().nums[i], c.lastNums[i]);
    }
    if (e) {
      kit.objects.remove(e);
      delete e;
    }
  }
}

TEST_F(EffectDispatchTest, WavesOnTheirFrames) {
  // The last key at 200 outlasts the 100 updates, so the animation's end cannot cut 84 off before
  // its wave on frame 60.
  WriteClip("Impositio.str", 200);
  struct Case {
    int32_t id;
    const char* wave;
    int updates;
    std::vector<int32_t> frames;
  };
  // The update counts run past the last wave to show that the series stops: 401 plays every ten
  // frames from 20 to 60 and stays silent up to frame 99.
  const Case cases[] = {
      {84, "effect\\priest_impositio.wav", 100, {60}},
      {401, "effect\\EF_NapalmBeat.wav", 100, {20, 30, 40, 50, 60}},
      {495, "effect\\복호격.wav", 40, {1, 11, 21, 31}},
      {553, "effect\\T_날라차기.wav", 70, {5, 20, 35, 50, 65}},
      {12, "effect\\EF_BeginSpell.wav", 10, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Both lists are cleared together because WaveFrames pairs them by index.
    kit.sounds.clear();
    soundFrames.clear();
    EffectObject* e = Launch(c.id);
    Run(e, c.updates);
    EXPECT_EQ(WaveFrames(c.wave), c.frames);
    if (e) {
      kit.objects.remove(e);
      delete e;
    }
  }
  // 401 also hits on each of its wave frames.
  EXPECT_EQ(scripts.FramesOf("PlayHit2"), (std::vector<int32_t>{20, 30, 40, 50, 60}));
}

TEST_F(EffectDispatchTest, WavePositionRelativeToTheListener) {
  kit.playerPos = {100, 0, 50};
  owner->m_pos = {130, -7, 20};
  EffectObject* e = Launch(204);  // 80 above the listener
  Run(e, 1);
  ASSERT_EQ(kit.sounds.size(), 1u);
  // x and z are the owner minus the listener: 130 - 100 = 30 and 20 - 50 = -30. The height does
  // not follow the owner's y of -7.
  EXPECT_FLOAT_EQ(kit.sounds[0].x, 30);
  EXPECT_FLOAT_EQ(kit.sounds[0].y, -80);
  EXPECT_FLOAT_EQ(kit.sounds[0].z, -30);
  kit.sounds.clear();
  EffectObject* f = Launch(245);  // at the listener
  Run(f, 1);
  ASSERT_EQ(kit.sounds.size(), 1u);
  EXPECT_FLOAT_EQ(kit.sounds[0].x, 0);
  EXPECT_FLOAT_EQ(kit.sounds[0].z, 0);
}

TEST_F(EffectDispatchTest, QuagmireWaveOnlyWhenTheRandomValueDividesByTwelve) {
  int heard = 0, expected = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // Seeded twice: the first draw predicts the outcome, then the same seed lets the effect draw
    // that value again. This holds as long as the launch and first update take no other random
    // value before the wave's.
    SeedGameRand(seed);
    expected += GameRand() % 12 == 0;
    SeedGameRand(seed);
    kit.sounds.clear();
    EffectObject* e = Launch(95);
    Run(e, 1);
    heard += !kit.sounds.empty();
    if (!kit.sounds.empty()) {
      EXPECT_EQ(kit.sounds[0].name, "effect\\wizard_quagmire.wav");
      EXPECT_FLOAT_EQ(kit.sounds[0].y, -100);
    }
  }
  EXPECT_EQ(heard, expected);
  // With no hit, or with nothing but hits, the comparison above would prove little, so the seeds
  // must give both.
  EXPECT_GT(expected, 0);
  EXPECT_LT(expected, 40);
}

TEST_F(EffectDispatchTest, ScreenShakes) {
  EffectObject* e = Launch(563);
  Run(e, 200);
  // Twenty shakes five frames apart end at frame 95; the remaining updates up to 199 must add
  // none.
  ASSERT_EQ(shakes.size(), 20u);
  for (size_t i = 0; i < shakes.size(); ++i) {
    EXPECT_EQ(shakes[i].frame, int32_t(5 * i));
    EXPECT_EQ(shakes[i].kind, 0);
  }
  shakes.clear();
  WriteClip("sui_explosion.str", 20);
  EffectObject* f = Launch(183);
  Run(f, 30);
  ASSERT_EQ(shakes.size(), 3u);
  EXPECT_EQ(shakes[0].frame, 3);
  EXPECT_EQ(shakes[2].frame, 9);
  EXPECT_EQ(shakes[1].kind, 1);
}

TEST_F(EffectDispatchTest, OwnerTurnsBitsPhasesAndLevels) {
  // 387: 25 turns of 30 degrees from frame 30 (750, kept below 360); bit 0x1 in the first five
  // frames of every ten from 30 to 50.
  EffectObject* e = Launch(387);
  std::vector<int32_t> flashed;
  for (int f = 0; f < 60 && e; ++f) {
    // Cleared before each update, so a set bit was set by this very frame.
    owner->m_sprEffects = 0;
    Run(e, 1);
    if (owner->m_sprEffects & 0x1) flashed.push_back(f);
  }
  // 750 less two full turns of 360.
  EXPECT_FLOAT_EQ(owner->m_heading, 30.0f);
  EXPECT_EQ(flashed, (std::vector<int32_t>{30, 31, 32, 33, 34, 40, 41, 42, 43, 44, 50}));
  EXPECT_EQ(shakes.size(), 1u);

  struct Probe {
    int32_t id;
    int32_t frame;  // after the update of this frame
    uint32_t bit;
    int32_t phase;  // -1: not looked at
    int32_t level;  // -1: not looked at
    // A pointer to member lets one loop check a different byte of the owner per row; null goes
    // with level -1.
    const uint8_t GameObject::*levelByte;
  };
  // 424 is probed twice because its level follows the frame at first, 120 on frame 120, but stands
  // at 200 on frame 250.
  const Probe probes[] = {
      {413, 20, 0x20, 3, -1, nullptr},
      {424, 250, 0x800, -1, 200, &GameObject::m_haloAlpha},
      {424, 120, 0x800, -1, 120, &GameObject::m_haloAlpha},
      {540, 10, 0x10, -1, 15, &GameObject::m_shrinkStep},
      {656, 4, 0x80000, -1, 180, &GameObject::m_haloAlpha},
      {442, 7, 0x8000, -1, 7, &GameObject::m_playerByte},
      {548, 16, 0x40000, -1, 48, &GameObject::m_blinkLevel},
      {426, 9, 0x2000, 9, -1, nullptr},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.id) + "@" + std::to_string(p.frame));
    // A fresh owner per probe keeps bits and levels of earlier effects out of the check. The list
    // owns it, and TearDown deletes it.
    RenderObject* o = new RenderObject();
    kit.objects.push_back(o);
    EffectObject* g = o->LaunchEffect(p.id, {0, 0, 0}, 0);
    // Launch serves the fixture's own owner, so the effect whose frame the hooks record is set by
    // hand here.
    current = g;
    for (int f = 0; f <= p.frame; ++f) {
      o->m_sprEffects = 0;
      Run(g, 1);
    }
    EXPECT_TRUE(o->m_sprEffects & p.bit);
    if (p.phase >= 0) {
      EXPECT_EQ(o->m_effectStep, p.phase);
    }
    if (p.level >= 0) {
      EXPECT_EQ(o->*p.levelByte, p.level);
    }
  }
}

// The owner's turns (387 from frame 30, the spin of 501) bring a huge heading below a full turn
// at once, and an infinite one does not hang the update.
TEST_F(EffectDispatchTest, TurnsWrapAHugeHeadingAtOnce) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int32_t id;
    int frames;
    float heading;
  };
  // 387 needs 31 updates because its turns begin on frame 30. At 1e30 neighbouring floats lie far
  // more than 360 apart, so taking off one turn at a time would never change the value.
  const Case cases[] = {{501, 1, 1e30f}, {501, 1, inf}, {387, 31, 1e30f}, {387, 31, inf}};
  for (const Case& c : cases) {
    owner->m_heading = c.heading;
    EffectObject* e = Launch(c.id);
    Run(e, c.frames);
    // Infinity has no remainder by 360, so the result is NaN, which has to be tested with isnan as
    // it compares unequal to everything.
    if (std::isinf(c.heading)) {
      EXPECT_TRUE(std::isnan(owner->m_heading)) << c.id;
    } else {
      EXPECT_GE(owner->m_heading, 0.0f) << c.id;
      EXPECT_LT(owner->m_heading, 360.0f) << c.id;
    }
  }
}

TEST_F(EffectDispatchTest, TintsAndBlinks) {
  EffectObject* e = Launch(379);
  Run(e, 11);  // frames 0-10
  EXPECT_EQ(owner->m_color & 0xFFFFFF, 0xC3C3FFu);
  RenderObject* blinking = new RenderObject();
  kit.objects.push_back(blinking);
  EffectObject* b = blinking->LaunchEffect(538, {0, 0, 0}, 0);
  current = b;
  for (int f = 0; f < 4; ++f) {
    blinking->m_sprEffects = 0;
    Run(b, 1);
    const bool even = f % 2 == 0;
    EXPECT_EQ((blinking->m_sprEffects & 0x1) != 0, even) << f;
    EXPECT_EQ(blinking->m_color & 0xFFFFFF, even ? 0x00FF00u : 0xFFFFFFu) << f;
  }
}

TEST_F(EffectDispatchTest, StopOwnEffectAndDurationOverride) {
  EffectObject* target = Launch(604);
  ASSERT_TRUE(owner->HasEffect(604));
  EffectObject* stopper = Launch(605);
  Run(stopper, 10);
  EXPECT_FALSE(owner->HasEffect(604));
  // The link is cut from both sides. The target itself has not been updated or deleted, so it can
  // still be read.
  EXPECT_EQ(target->GetOwner(), nullptr);
  EXPECT_EQ(stopper, nullptr);  // duration 2

  EffectObject* twoHand = Launch(130);
  twoHand->SendMsg(nullptr, OM_SET_DURATION, 5, 0, 0);
  Run(twoHand, 1);
  ASSERT_NE(twoHand, nullptr);
  // The first update writes 9999 over the 5 that the message had set.
  EXPECT_EQ(twoHand->m_duration, 9999);
}

TEST_F(EffectDispatchTest, WhichResultsEndTheEffect) {
  struct Case {
    int32_t id;
    const char* finishingRoutine;  // reports its end from frame 5
    // Counts the ending update too: a routine that ends on frame 5 gives six.
    int expectedUpdates;
  };
  const Case cases[] = {
      {86, "PlayAspersio", 6},  // ends when the routine says so
      {86, "", 999},            // otherwise at its duration
      {23, "", 1},              // .str missing: ends at once
      {136, "", 80},            // its end is not used
      {305, "", 90},            // .str in the later ranges never ends the effect
      {244, "", 499},           // .str ignored, then the routine
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Without this the first row's end would carry over to the second row, which runs 86 again.
    scripts.finishAt.clear();
    if (c.finishingRoutine[0]) scripts.finishAt[c.finishingRoutine] = 5;
    EffectObject* e = Launch(c.id);
    // The limit lies far above every expected count, so it is the effect that ends the run.
    EXPECT_EQ(Run(e, 100000), c.expectedUpdates);
  }
}

TEST_F(EffectDispatchTest, ShockwaveLoopsItsAnimation) {
  WriteClip("ShockWave.str", 4);
  EffectObject* e = Launch(145);
  ASSERT_NE(e->m_strRes, nullptr);
  Run(e, 5);  // frames 0-4: the layer reaches its last key at 4
  EXPECT_EQ(e->m_strLayersDone, 1);
  Run(e, 1);  // the animation has ended: rewound
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_strLayersDone, 0);
  // 1 instead of 6: the count has started again with the animation.
  EXPECT_EQ(e->m_frame, 1);
  EXPECT_EQ(e->m_strKeyIndex[0], 0);
  // Several more rounds of the short clip, none of which may end the effect.
  Run(e, 20);
  ASSERT_NE(e, nullptr);
}

TEST_F(EffectDispatchTest, SuicideDrawsAtItsOffsetAndPutsTheOwnerBack) {
  WriteClip("suicide.str", 10);
  owner->m_pos = {5, 6, 7};
  EffectObject* e = Launch(185);
  // OM_PLACE gets the address of three floats as its argument, so the array must be alive while
  // the message is sent.
  const float at[3] = {50, 0, 60};
  e->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(at), 0, 0);
  Run(e, 3);
  EXPECT_EQ(owner->m_pos.x, 5);
  EXPECT_EQ(owner->m_pos.z, 7);
  // The owner is never parked away: its position is not kept in the effect's second point.
  EXPECT_EQ(e->m_targetOffset.x, 0);
  EXPECT_EQ(Run(e, 100), 9);  // frames 3-10, then the end
}

}  // namespace
