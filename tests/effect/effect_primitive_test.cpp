// EffectPrimitive's base: the update gate on the world's ticks, the count against the duration, a
// vanished effect, the messages between effect and primitive in either order, the alpha keys,
// pulse and fades, the trail, the frame steps, the refusal of ids without routines and the face
// buffer's bound.
#include "effect/primitives/effect_primitive.h"

#include <gtest/gtest.h>

#include "actor/actor_messages.h"
#include "engine/formats/act_res.h"
#include "game/game_mode.h"
#include "primitive_fixture.h"

namespace {

class EffectPrimitiveTest : public qftest::PrimitiveFixture {};

TEST_F(EffectPrimitiveTest, DefaultsAndSetup) {
  effect->m_pos = {1, 2, 3};
  EffectPrimitive* p = Spawn(PRIM_BIG_EXPLOSION, {10, 0, 0});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_effect, effect);
  EXPECT_EQ(p->m_primitiveId, 14);
  EXPECT_EQ(p->m_duration, 100);
  EXPECT_EQ(p->m_frameInterval, 4);
  EXPECT_EQ(p->m_renderFlags, 1);
  EXPECT_EQ(p->m_argb, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(p->m_alpha, 254);
  EXPECT_FLOAT_EQ(p->m_wedgeAngle, 36);
  EXPECT_FLOAT_EQ(p->m_pendSpeed, EffectPrimitive::kNothingPending);
  // The offset waits for the first update; the primitive stands on the effect until then.
  EXPECT_FLOAT_EQ(p->m_offset.x, 10);
  EXPECT_FLOAT_EQ(p->m_pos.x, 1);
  EXPECT_FLOAT_EQ(p->m_basePos.z, 3);
  EXPECT_EQ(effect->m_primitives.back(), p);
  EXPECT_EQ(kit.objects.back(), p);
  // Faces are made as they are handed out, each with the faces' defaults.
  EXPECT_TRUE(p->m_faces.empty());
  int faces = 0;
  EffectFace* f = p->AppendFaces(&faces, 2);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f[1].verts[1].specular, 0xFF000000u);
  EXPECT_EQ(f[1].destBlend, uint32_t(plat::gpu::kBlendInvSrcAlpha));
  // The renderer holds queued faces until the frame is drawn: later appends never move them.
  while (p->AppendFaces(&faces, 1)) {
  }
  EXPECT_EQ(faces, EffectPrimitive::kFaceBound);
  EXPECT_EQ(&p->m_faces[0], f);
}

// Which updates advance: (kind, ticks in the frame, first part's marker) -> counted.
TEST_F(EffectPrimitiveTest, UpdateGate) {
  struct Case {
    int32_t id;
    int32_t ticks;
    uint8_t marker;
    bool advances;
  };
  const Case cases[] = {
      {PRIM_BIG_EXPLOSION, 1, 0, true},   {PRIM_BIG_EXPLOSION, 0, 0, false},
      {PRIM_BIG_EXPLOSION, 0, 99, false}, {PRIM_SCREEN_QUAD, 0, 0, false},
      {PRIM_SCREEN_QUAD, 0, 99, true},    {PRIM_FLYING_QUAD, 0, 99, true},
      {PRIM_FLAT_QUAD, 0, 99, false},     {PRIM_SCREEN_QUAD, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id * 1000 + c.ticks * 100 + c.marker);
    EffectPrimitive* p = Spawn(c.id);
    ASSERT_NE(p, nullptr);
    p->m_parts[0].m_active = c.marker;
    g_ticksThisFrame = c.ticks;
    EXPECT_TRUE(p->Update());
    EXPECT_EQ(p->m_frame, c.advances ? 1 : 0);
  }
}

TEST_F(EffectPrimitiveTest, FollowingKindsTakeTheEffectsPositionWithoutATick) {
  EffectPrimitive* p = Spawn(PRIM_BIG_EXPLOSION);
  p->m_primitiveId = 29;  // follows the effect
  effect->m_pos = {5, 6, 7};
  g_ticksThisFrame = 0;
  EXPECT_TRUE(p->Update());
  EXPECT_FLOAT_EQ(p->m_pos.y, 6);
  EXPECT_EQ(p->m_frame, 0);
  // An id without routines (set by hand after the spawn) shows its box on every update and is
  // counted like the others.
  p->m_primitiveId = 83;
  g_ticksThisFrame = 1;
  EXPECT_TRUE(p->Update());
  EXPECT_TRUE(p->Update());
  EXPECT_EQ(p->m_frame, 2);
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Illegal Effect PrimitiveId 83"), 2);
  EXPECT_EQ(std::count(traces.begin(), traces.end(), "Illegal Effect PrimitiveId 83"), 0);
}

TEST_F(EffectPrimitiveTest, DurationCountsTheUpdates) {
  // A kind that never ends by itself runs duration + 1 updates, frames 0 to the duration.
  for (int32_t duration : {0, 1, 5}) {
    EffectPrimitive* p = Spawn(PRIM_BIG_EXPLOSION);
    p->m_duration = duration;
    p->m_radiusSpeed = 1;
    EXPECT_EQ(TickUntilEnd(p, 100), duration + 1) << duration;
    EXPECT_EQ(p, nullptr);
  }
}

TEST_F(EffectPrimitiveTest, VanishedEffectEndsWithoutTheKindsStep) {
  EffectPrimitive* p = Spawn(PRIM_BIG_EXPLOSION);
  p->m_radiusSpeed = 1;
  effect->SendMsg(nullptr, OM_DETACH_PRIMITIVE, 1, 0, 0);  // tells it 24
  EXPECT_EQ(p->m_effect, nullptr);
  EXPECT_FALSE(p->Update());
  EXPECT_FLOAT_EQ(p->m_radius, 0);
  EXPECT_EQ(p->m_frame, 0);
}

TEST_F(EffectPrimitiveTest, EffectAndPrimitiveGoInEitherOrder) {
  // The primitive first: the effect drops it from its list.
  EffectPrimitive* first = Spawn(PRIM_BIG_EXPLOSION);
  EffectPrimitive* second = Spawn(PRIM_RING);
  kit.objects.remove(first);
  delete first;
  ASSERT_EQ(effect->m_primitives.size(), 1u);
  EXPECT_EQ(effect->m_primitives.front(), second);
  // The effect first: the primitive forgets it and ends at its next update.
  kit.objects.remove(effect);
  delete effect;
  effect = nullptr;
  EXPECT_EQ(second->m_effect, nullptr);
  EXPECT_FALSE(second->Update());
  kit.objects.remove(second);
  delete second;  // nothing left to tell
}

TEST_F(EffectPrimitiveTest, AlphaKeysJumpAtTheirFramesAndWrap) {
  EffectPrimitive* p = Spawn(PRIM_BIG_EXPLOSION);
  p->m_duration = 1000;
  p->m_useAlphaKeys = 1;
  p->m_keyFrames = {0, 10, 20};
  p->m_keyValues = {10, 50, 90};
  p->m_keyLimits = {100, 200, 250};
  p->m_alphaSpeed = 1;
  struct Expect {
    int32_t frame;
    float alpha, alphaMax;
  };
  // The value is taken, then the speed is added.
  const Expect expect[] = {
      {0, 11, 100}, {9, 20, 100}, {10, 51, 200}, {20, 91, 250}, {30, 101, 250}};
  size_t next = 0;
  for (int32_t f = 0; f <= 30; ++f) {
    ASSERT_TRUE(p->Update());
    if (next < std::size(expect) && expect[next].frame == f) {
      EXPECT_FLOAT_EQ(p->m_alpha, expect[next].alpha) << f;
      EXPECT_FLOAT_EQ(p->m_alphaMax, expect[next].alphaMax) << f;
      ++next;
    }
  }
  // Past the last key the index returns to the first one.
  EXPECT_EQ(p->m_keyIndex, 0);
  EXPECT_EQ(p->m_argb >> 24, 101u);
}

TEST_F(EffectPrimitiveTest, KeyFlagsWithoutKeysMeanNoKeys) {
  EffectPrimitive* p = Spawn(PRIM_BIG_EXPLOSION);
  p->m_useAlphaKeys = 1;
  p->m_keyFrames = {0};  // the value lists were never filled
  p->m_alphaSpeed = -4;
  EXPECT_TRUE(p->Update());
  EXPECT_FLOAT_EQ(p->m_alpha, 250);
  p->m_useAlphaKeys = 0;
  p->m_useSpeedKeys = 1;
  p->m_keyFrames.clear();
  EXPECT_TRUE(p->Update());
  EXPECT_FLOAT_EQ(p->m_alphaSpeed, -4);
}

TEST_F(EffectPrimitiveTest, PulseBouncesBetweenTheLimits) {
  EffectPrimitive* p = Spawn(PRIM_BIG_EXPLOSION);
  p->m_duration = 1000;
  p->m_flags = 0x80;
  p->m_alpha = 0;
  p->m_alphaMin = 0;
  p->m_alphaMax = 100;
  p->m_alphaSpeed = 40;
  std::vector<float> seen;
  for (int i = 0; i < 8; ++i) {
    p->Update();
    seen.push_back(p->m_alpha);
  }
  EXPECT_EQ(seen, (std::vector<float>{40, 80, 100, 60, 20, 0, 40, 80}));
}

TEST_F(EffectPrimitiveTest, FadesWithTheEffectAndAtItsFrame) {
  struct Case {
    int32_t effectDuration, effectFrame;  // the effect's remaining frames
    int32_t duration, fadeOutFrame;
    float alphaAfterOne;
  };
  const Case cases[] = {
      {10, 0, 100, -1, 200 - 20},  // outlives the effect: fades over its 10 frames
      {10, 10, 100, -1, 0},        // the effect has no frame left: at once to 0
      {200, 0, 100, -1, 200},      // ends before the effect: no fade
      {1000, 0, 10, 0, 180},       // fade from frame 0 over 10 frames
      {1000, 0, 0, 0, 0},          // fade at the last frame: at once to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effectDuration * 100 + c.effectFrame);
    effect->m_duration = c.effectDuration;
    effect->m_frame = c.effectFrame;
    EffectPrimitive* p = Spawn(PRIM_BIG_EXPLOSION);
    p->m_alpha = 200;
    p->m_alphaMax = 254;
    p->m_duration = c.duration;
    p->m_fadeOutFrame = c.fadeOutFrame;
    p->m_flags = 0x80;
    p->ApplyKeyframes();
    EXPECT_FLOAT_EQ(p->m_alpha, c.alphaAfterOne);
    if (c.alphaAfterOne != 200) {
      EXPECT_EQ(p->m_flags & 0x80, 0u);
    }
  }
}

TEST_F(EffectPrimitiveTest, TrailFadesAndShrinksAlongItsLength) {
  EffectPrimitive* p = Spawn(PRIM_RING);
  p->m_elementCount = 4;
  p->m_alpha = 200;
  p->m_size = 8;
  p->InitElements();
  for (int i = 0; i < 3; ++i) {
    p->m_pos = {float(i), 0, 0};
    p->m_radius = float(10 * i);
    p->ShiftTrail();
  }
  // Element k holds the position of k updates ago.
  const float xs[4] = {2, 1, 0, 0};
  const float alphas[4] = {200, 150, 100, 50};
  const float sizes[4] = {8, 7, 6, 5};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(p->m_elements[k].pos.x, xs[k]) << k;
    EXPECT_FLOAT_EQ(p->m_elements[k].alpha, alphas[k]) << k;
    EXPECT_FLOAT_EQ(p->m_elements[k].size, sizes[k]) << k;
    if (k > 0) {
      EXPECT_EQ(p->m_elements[k].argb >> 24, uint32_t(alphas[k])) << k;
    }
  }
  EXPECT_FLOAT_EQ(p->m_elements[1].radius, 10);
  // A count past the array is held to it.
  p->m_elementCount = 5000;
  p->ShiftTrail();
  p->InitElements();
}

TEST_F(EffectPrimitiveTest, FrameStepsWrapHoldOrEnd) {
  EffectPrimitive* p = Spawn(PRIM_SPRITE);
  ASSERT_NE(p->m_actRes, nullptr);
  const int32_t actionFrames = p->m_actRes->GetFrameCount(0);
  struct Case {
    bool sprite;
    uint8_t loop;
    uint32_t flags;
    int32_t interval;
    int steps;          // counted frames, one step each
    bool result;        // of the last step
    int32_t lastFrame;  // the frame index after it
  };
  const int32_t c = actionFrames;
  const Case cases[] = {
      {true, 1, 0, 1, c, true, 0},              // wraps
      {true, 0, 0x800, 1, c + 3, true, c - 1},  // holds the last frame
      {true, 0, 0, 1, c, false, c},             // ends
      {false, 1, 0, 1, 3, true, 0},             // three textures wrap
      {false, 0, 0x800, 1, 3, false, 3},        // textures have no hold
      {false, 1, 0, 0, 2, true, 2},             // interval 0 steps every update
      {false, 1, 0, 4, 4, true, 1},             // interval 4: frames 0 only of 0-3
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.sprite) * 1000 + k.loop * 100 + int(k.flags != 0) * 10 + k.interval);
    p->m_curFrame = 0;
    p->m_loop = k.loop;
    p->m_flags = k.flags;
    p->m_frameInterval = k.interval;
    p->m_texFrameCount = 3;
    bool result = true;
    for (int s = 0; s < k.steps; ++s) {
      p->m_frame = s;
      result = k.sprite ? p->AdvanceSpriteFrame() : p->AdvanceTextureFrame();
    }
    EXPECT_EQ(result, k.result);
    EXPECT_EQ(p->m_curFrame, k.lastFrame);
  }
}

TEST_F(EffectPrimitiveTest, IdsWithoutRoutinesAreRefusedAtSpawn) {
  const size_t before = kit.objects.size();
  for (int32_t id : {1, 10, 11, 17, 22, 83, 130, -1, 100000}) {
    EXPECT_EQ(Spawn(id), nullptr) << id;
    EXPECT_EQ(Spawn(id), nullptr) << id;
  }
  EXPECT_EQ(kit.objects.size(), before);
  EXPECT_TRUE(effect->m_primitives.empty());
  EXPECT_EQ(std::count(traces.begin(), traces.end(), "Illegal Effect PrimitiveId 1"), 1);
  EXPECT_EQ(traces.size(), 9u);
  EXPECT_TRUE(boxes.empty());
  // The table names every id, routines or not.
  EXPECT_STREQ(PrimitiveName(73), "PRIM_PERIMETER");
  EXPECT_STREQ(GetPrimitiveType(73).name, "PRIM_PERIMETER");
  EXPECT_EQ(GetPrimitiveType(1).update, nullptr);
}

TEST_F(EffectPrimitiveTest, WithoutAWorldNothingIsSpawned) {
  kit.hasWorld = false;
  EXPECT_EQ(Spawn(PRIM_RING), nullptr);
  EXPECT_TRUE(effect->m_primitives.empty());
}

TEST_F(EffectPrimitiveTest, FaceBufferStopsAt510) {
  EffectPrimitive* p = Spawn(PRIM_RING);
  struct Case {
    int count, n;
    bool room;
    int after;
  };
  const Case cases[] = {{0, 2, true, 2},      {509, 1, true, 510},  {509, 2, true, 511},
                        {510, 1, false, 510}, {511, 1, false, 511}, {508, 5, false, 508},
                        {-3, 1, true, 1}};
  for (const Case& c : cases) {
    int count = c.count;
    EXPECT_EQ(p->AppendFaces(&count, c.n) != nullptr, c.room) << c.count << "+" << c.n;
    EXPECT_EQ(count, c.after) << c.count << "+" << c.n;
  }
}

}  // namespace
