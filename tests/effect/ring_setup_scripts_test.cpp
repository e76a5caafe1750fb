// The ring, disc, aura and light set-ups and the portal, guard and wind rings: live parts and
// their values, the clamped aura count, the delayed decal, the ghost-light kinds, the endless
// restarts, the map circle's emitter size, the portal's repeated wave and the band rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"
#include "script_rows_fixture.h"

namespace {

using qftest::ScriptRowsTest;

// Each test starts effects by their id, runs some updates and checks the primitives the scripts
// made. Where a test loops over cases, it calls Clear at the end of each, so that Primitives finds
// nothing left from the case before.
class RingSetupScriptsTest : public ScriptRowsTest {
 protected:
  // The primitives of the kind that the effect makes in its first `ticks` updates.
  std::vector<EffectPrimitive*> Play(int32_t id, int32_t kind, int ticks = 1) {
    EffectObject* e = Start(id);
    EXPECT_NE(e, nullptr) << id;
    Ticks(e, ticks);
    return Primitives(kind);
  }
};

TEST_F(RingSetupScriptsTest, SuperAuraLightsAtMostItsFourPartRecords) {
  struct Case {
    int32_t count;
    int live;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{4, 4}, Case{7, 4}, Case{-3, 0}}) {
    EffectObject* e = Start(203);
    // The spawn is called straight on the scripted effects and not through Tick, so the fixture's
    // current effect is set by hand first.
    current = e;
    GetScriptedEffects().SpawnSuperAura(*e, c.count, 5);
    const auto made = Primitives(PRIM_SUPER_AURA);
    // One primitive is made even for a count of 0 or -3; the count sets how many of its four part
    // records are live, held between 0 and 4, so 7 lights 4.
    ASSERT_EQ(made.size(), 1u) << c.count;
    EXPECT_EQ(LiveParts(*made[0]), c.live) << c.count;
    EXPECT_EQ(made[0]->m_texFrameCount, 5);
    for (int i = 0; i < c.live; ++i) {
      const PrimitivePart& part = made[0]->m_parts[i];
      EXPECT_EQ(part.m_variant, 5);
      const float heights[4] = {70, 130, 190, 250};
      // Each layer starts a block of four values with a fixed 10, its height, then a value from 0
      // to 4. Layer 3 therefore has its height of 250 in m_param[13].
      for (int layer = 0; layer < 4; ++layer) {
        EXPECT_EQ(part.m_param[layer * 4], 10.0f);
        EXPECT_EQ(part.m_param[layer * 4 + 1], heights[layer]);
        EXPECT_GE(part.m_param[layer * 4 + 2], 0);
        EXPECT_LE(part.m_param[layer * 4 + 2], 4);
      }
      for (float lift : {part.m_offset.y, part.m_pos.y, part.m_goal.y, part.m_pos2.y}) {
        EXPECT_LE(lift, 0);
        EXPECT_GE(lift, -9);
      }
    }
    Clear();
  }
}

TEST_F(RingSetupScriptsTest, ImpactDecalsWaitTheirStartAge) {
  struct Case {
    int32_t id;
    int32_t age;
    float preset;
  };
  for (const Case c : {Case{365, -28, 4}, Case{497, -16, 101}, Case{498, -16, 102},
                       Case{499, -16, 4}}) {
    const auto made = Play(c.id, PRIM_IMPACT_DECAL);
    ASSERT_EQ(made.size(), 1u) << c.id;
    EXPECT_EQ(LiveParts(*made[0]), 1) << c.id;
    EXPECT_EQ(made[0]->m_parts[0].m_age, c.age) << c.id;
    EXPECT_EQ(made[0]->m_size, c.preset) << c.id;
    EXPECT_EQ(made[0]->m_parts[0].m_param[0], -5.0f);
    Clear();
  }
  // The decal itself neither shows nor grows until its age turns positive, 28 updates later.
  EffectObject* e = Start(365);
  Tick(e);
  ASSERT_EQ(Primitives(PRIM_IMPACT_DECAL).size(), 1u);
  // A reference, so it follows the part through the later updates; alpha and size below are copied
  // to keep their starting values.
  const PrimitivePart& decal = Primitives(PRIM_IMPACT_DECAL)[0]->m_parts[0];
  const int16_t alpha = decal.m_alpha;
  const float size = decal.m_size;
  EXPECT_EQ(alpha, 0);
  // After the first update the age is -28, so 28 more bring it to 0, where nothing has changed
  // yet. The next makes it 1, the first age that adds alpha and size. Asserting the return value
  // makes sure the effect lived through the updates.
  ASSERT_EQ(Ticks(e, 28), 28);
  EXPECT_EQ(decal.m_age, 0);
  EXPECT_EQ(decal.m_alpha, alpha);
  EXPECT_EQ(decal.m_size, size);
  ASSERT_EQ(Ticks(e, 1), 1);
  EXPECT_GT(decal.m_alpha, alpha);
  EXPECT_GT(decal.m_size, size);
}

TEST_F(RingSetupScriptsTest, GhostLightKinds) {
  struct Case {
    int32_t id;
    int live;
    uint8_t slot;
    float partSize, preset;
  };
  const Case cases[] = {{202, 4, 0, 0.8f, 0}, {362, 4, 1, 2.4f, 0},  {678, 4, 0, 0.8f, 7},
                        {692, 1, 11, 3.2f, 0}, {703, 4, 14, 2.4f, 0}, {710, 4, 15, 2.4f, 0},
                        {711, 4, 16, 2.4f, 0}, {712, 2, 15, 2.4f, 0}};
  for (const Case& c : cases) {
    // The row's index is the kind that the switch below tests, so the order of the table matters
    // and a new row belongs at its end.
    const int32_t kind = int32_t(&c - cases);
    // 711 sets up two.
    const auto made = Play(c.id, PRIM_GHOST_LIGHT);
    ASSERT_EQ(made.size(), c.id == 711 ? 2u : 1u) << c.id;
    const EffectPrimitive& p = *made[0];
    EXPECT_EQ(LiveParts(p), c.live) << c.id;
    EXPECT_EQ(p.m_size, c.preset) << c.id;
    // Goes over the whole part array, not just the live parts, so 692 with one live part must fill
    // the others too.
    for (const PrimitivePart& part : p.m_parts) {
      EXPECT_EQ(part.m_texSlot, c.slot) << c.id;
      EXPECT_EQ(part.m_size, c.partSize) << c.id;
      EXPECT_EQ(part.m_height, kind == 3 ? 0.6f : 0.15f) << c.id;
      if (kind == 5 || kind == 7) EXPECT_EQ(part.m_kind, kind) << c.id;
      const vector3d points[4] = {part.m_offset, part.m_pos, part.m_goal, part.m_pos2};
      for (int k = 0; k < 4; ++k) {
        const vector3d& at = points[k];
        switch (kind) {
          case 3:
            EXPECT_TRUE(at.x >= -8 && at.x <= 6 && at.z >= -8 && at.z <= 6) << c.id;
            break;
          case 6:
            EXPECT_TRUE(at.x >= -17 && at.x <= 17 && at.z == 0) << c.id;
            EXPECT_TRUE(at.y <= -40 && at.y >= -79) << c.id;
            break;
          case 4:
            EXPECT_EQ(at.y, -40.0f - 10.0f * float(k)) << c.id;
            break;
          case 5:
          case 7:
            EXPECT_EQ(at.y, 0) << c.id;
            break;
          default:
            EXPECT_TRUE(at.x == 0 && at.z == 0 && at.y >= 0 && at.y <= 99) << c.id;
        }
      }
    }
    Clear();
  }
}

TEST_F(RingSetupScriptsTest, EndlessEffectsStartOverWithAFreshPrimitive) {
  struct Case {
    int32_t id, kind;
  };
  for (const Case c : {Case{200, PRIM_SPELL_RING}, Case{201, PRIM_SPARKLE_DISC},
                       Case{202, PRIM_GHOST_LIGHT}, Case{680, PRIM_SPARKLE_DISC}}) {
    EffectObject* e = Start(c.id);
    Ticks(e, 3);
    EXPECT_EQ(Primitives(c.kind).size(), 1u) << c.id;
    // Jumping the counter saves running a hundred million updates: one short of the duration, the
    // next update starts the effect over. The second primitive stands beside the first, which has
    // not been removed, and the frame reads 1 because that same update has already been counted.
    e->m_frame = 99999998;
    ASSERT_TRUE(Tick(e)) << c.id;
    EXPECT_EQ(Primitives(c.kind).size(), 2u) << c.id;
    EXPECT_EQ(e->m_frame, 1) << c.id;
    EXPECT_EQ(e->m_duration, 99999999) << c.id;
    Clear();
  }
  // Without the restart (650's ring), the effect runs out.
  EffectObject* e = Start(650);
  Tick(e);
  e->m_frame = 99999998;
  EXPECT_FALSE(Tick(e));
}

TEST_F(RingSetupScriptsTest, MapCircleSizeFromTheEmitterWithinBounds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 0 and -3 count as no size given, and NaN, infinity and 5000 fall outside the bounds, so these
  // five give 40 and 25 alone is taken over.
  struct Case {
    float param, size;
  };
  // Kinds 4 and 14 of 687 (three circles); none given, or one beyond the bound, keeps 40.
  for (const Case c : {Case{25, 25}, Case{0, 40}, Case{-3, 40}, Case{nan, 40}, Case{inf, 40},
                       Case{5000, 40}}) {
    EffectObject* e = Start(687);
    const float params[4] = {c.param, 1, 0, 0};
    // The message carries the array's address in an integer argument, and has to arrive before the
    // first update, in which the circles are made with their size.
    e->SendMsg(nullptr, OM_SET_PARAMS, intptr_t(params), 0, 0);
    Tick(e);
    const auto made = Primitives(PRIM_MAGIC_CIRCLE);
    ASSERT_EQ(made.size(), 3u);
    for (const EffectPrimitive* p : made) {
      EXPECT_EQ(p->m_parts[0].m_size, c.size) << c.param;
      EXPECT_EQ(p->m_parts[0].m_alpha, 250);
      EXPECT_EQ(p->m_size, 111.0f);
    }
    EXPECT_EQ(made[1]->m_parts[0].m_param[4], 14.0f);
    Clear();
  }
}

TEST_F(RingSetupScriptsTest, CircleLayersAndLightsAtTheTarget) {
  // 651: two circles and ten layers of lights 2 to 20 (heights -4 to -40).
  auto layers = Play(651, PRIM_MAGIC_CIRCLE_2);
  ASSERT_EQ(layers.size(), 10u);
  for (size_t i = 0; i < layers.size(); ++i) {
    EXPECT_EQ(LiveParts(*layers[i]), 4);
    // Layer i hangs at -4 * (i + 1): -4 for the first and -40 for the tenth. The check relies on
    // Primitives listing the layers in that order.
    EXPECT_EQ(layers[i]->m_parts[3].m_pos2.y, -4.0f * float(i + 1));
    EXPECT_EQ(layers[i]->m_parts[0].m_texSlot, 1);
    EXPECT_EQ(layers[i]->m_parts[0].m_state, 0);
  }
  EXPECT_EQ(Primitives(PRIM_MAGIC_CIRCLE).size(), 2u);
  Clear();
  EXPECT_EQ(Play(695, PRIM_MAGIC_CIRCLE_2)[0]->m_parts[2].m_state, 2);
  Clear();

  EffectObject* e = Start(506);
  const float target[3] = {5, -7, 9};
  e->SendMsg(nullptr, OM_PLACE, intptr_t(target), 0, 0);
  Tick(e);
  const auto lights = Primitives(PRIM_WHITELIGHT_2);
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(LiveParts(*lights[0]), 2);
  EXPECT_EQ(lights[0]->m_parts[1].m_goal.y, -7);
  EXPECT_EQ(lights[0]->m_parts[1].m_param[15], 0);
}

TEST_F(RingSetupScriptsTest, CastingLightKeepsItsActorsExactId) {
  EffectObject* e = Start(503);
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it rounds to 16777216. The
  // id goes separately as the last, integer argument, so a script that took it from a float would
  // end up one short.
  const float target[3] = {0, float(16777217), 0};
  e->SendMsg(nullptr, OM_PLACE, intptr_t(target), 0, 16777217);
  Tick(e);
  const auto lights = Primitives(PRIM_CASTING_RING);
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights[0]->m_actorGid, 16777217u);
  // m_param[10] is a float and cannot hold this id itself, so ActorGid has to give back the exact
  // integer and not the rounded value.
  EXPECT_EQ(lights[0]->ActorGid(lights[0]->m_parts[0].m_param[10]), 16777217u);
}

TEST_F(RingSetupScriptsTest, ReadyPortalWavesEvery14FramesAndRingsOnce) {
  EffectObject* e = Start(316);
  // Thirty updates cover frames 0 to 29, which is long enough for the third wave at 28 and ends
  // ahead of one at 42. A ring made again with the wave would show as three primitives instead of
  // one.
  Ticks(e, 30);
  EXPECT_EQ(WaveFrames("effect\\EF_ReadyPortal.wav"), (std::vector<int32_t>{0, 14, 28}));
  const auto rings = Primitives(PRIM_PORTAL_RING);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(LiveParts(*rings[0]), 3);
  // The angle of part 3 carries the ring's kind: 1 here, 3 for effect 341 below.
  EXPECT_EQ(rings[0]->m_parts[3].m_angle, 1);
}

TEST_F(RingSetupScriptsTest, GuardShieldSlotsAndPictures) {
  struct Case {
    int32_t id;
    uint8_t slot;
    float height;
  };
  for (const Case c : {Case{336, 0, 7.8f}, Case{675, 2, 7.8f}, Case{496, 1, 10.0f}}) {
    const auto made = Play(c.id, PRIM_KYRIE_GUARD);
    ASSERT_EQ(made.size(), 1u) << c.id;
    EXPECT_EQ(made[0]->m_parts[0].m_texSlot, c.slot) << c.id;
    EXPECT_EQ(made[0]->m_parts[0].m_height, c.height) << c.id;
    EXPECT_EQ(made[0]->m_textures.size(), 2u) << c.id;
    EXPECT_EQ(LiveParts(*made[0]), 1) << c.id;
    EXPECT_EQ(kit.sounds.size(), 1u) << c.id;
    Clear();
  }
}

TEST_F(RingSetupScriptsTest, WhirlwindsGetATallAndAShortWindRing) {
  for (int32_t id : {435, 459, 465}) {
    const auto made = Play(id, PRIM_WIND_CLOUD);
    ASSERT_EQ(made.size(), 2u) << id;
    for (int b = 0; b < 4; ++b) {
      // The first ring is the tall one, its bands going 48, 43, 38, 33; the second goes 28, 23,
      // 18, 13. The first ring's bands are headed a quarter turn apart, at 0, 90, 180 and 270.
      EXPECT_EQ(made[0]->m_parts[b].m_height, float(48 - 5 * b)) << id;
      EXPECT_EQ(made[1]->m_parts[b].m_height, float(28 - 5 * b)) << id;
      EXPECT_EQ(made[0]->m_parts[b].m_angle, 2);
      EXPECT_EQ(made[1]->m_parts[b].m_size, float(6 - b));
      EXPECT_EQ(made[0]->m_parts[b].m_heading, 90 * b);
      for (const EffectPrimitive* p : made) {
        EXPECT_GE(p->m_parts[b].m_tilt, 80);
        EXPECT_LE(p->m_parts[b].m_tilt, 100);
      }
    }
    Clear();
  }
  // The walk's clouds: random radii within their ranges.
  for (int32_t id : {389, 402}) {
    const auto made = Play(id, PRIM_WIND_CLOUD);
    ASSERT_EQ(made.size(), 1u) << id;
    for (const PrimitivePart& part : made[0]->m_parts) {
      const float low = id == 389 ? 4.5f : 2.5f, high = id == 389 ? 7.5f : 3.5f;
      EXPECT_TRUE(part.m_size >= low && part.m_size <= high + 1e-4f) << id << " " << part.m_size;
      EXPECT_EQ(part.m_param[20], 1.0f);
    }
    Clear();
  }
}

TEST_F(RingSetupScriptsTest, TwoAndThreeStageRingsOnTheirFrames) {
  struct Case {
    int32_t id;
    std::vector<int32_t> kinds;  // in the order made over frames 0 to 2
    float preset;
  };
  const Case cases[] = {
      {317, {PRIM_ABSORB_RING, PRIM_PORTAL_RING, PRIM_WIND_CLOUD}, 4},
      {341, {PRIM_ABSORB_RING, PRIM_PORTAL_RING, PRIM_WIND_CLOUD}, 10},
      {561, {PRIM_ABSORB_RING, PRIM_WIND_CLOUD}, 4},
      {562, {PRIM_ABSORB_RING, PRIM_WIND_CLOUD}, 4},
  };
  for (const Case& c : cases) {
    EffectObject* e = Start(c.id);
    // The stages fall on frames 0 to 2; the two extra updates show that nothing more is made right
    // after them.
    Ticks(e, 5);
    EXPECT_EQ(Kinds(), c.kinds) << c.id;
    for (const EffectPrimitive* p : Primitives()) EXPECT_EQ(p->m_size, c.preset) << c.id;
    Clear();
  }
  // 341's portal ring staggers by 20 frames and carries its kind in part 3.
  EffectObject* e = Start(341);
  Ticks(e, 2);
  const auto portal = Primitives(PRIM_PORTAL_RING);
  ASSERT_EQ(portal.size(), 1u);
  EXPECT_EQ(portal[0]->m_parts[3].m_angle, 3);
  EXPECT_EQ(portal[0]->m_parts[1].m_angle, 3111);
  Clear();
  // 562 turns its violet ring the other way.
  EXPECT_EQ(Play(562, PRIM_ABSORB_RING)[0]->m_parts[0].m_angle, -1);
}

// Every band these scripts make: a live part's arc of at least 20 degrees (the 10-segment render
// 10), else its band draws nothing, and every texture entry set.
TEST_F(RingSetupScriptsTest, EveryBandRowDrawsAndHasItsTextures) {
  const std::set<int32_t> bands = {PRIM_SPELL_RING, PRIM_ABSORB_RING, PRIM_WIND_CLOUD,
                                   PRIM_PORTAL_RING};
  const int32_t ids[] = {200, 397, 679, 650, 314, 336, 675, 496, 316, 344,
                         315, 389, 402, 435, 459, 465, 317, 341, 561, 562};
  for (int32_t id : ids) {
    EffectObject* e = Start(id);
    Ticks(e, 3);
    ASSERT_FALSE(Primitives().empty()) << id;
    for (const EffectPrimitive* p : Primitives()) {
      // The texture list has to match the primitive's own frame count and hold no null, and this
      // is asked of each primitive made. The arc check after it is for the four band kinds.
      ASSERT_EQ(p->m_textures.size(), size_t(p->m_texFrameCount)) << id;
      for (CTexture* t : p->m_textures) EXPECT_NE(t, nullptr) << id;
      if (!bands.count(p->m_primitiveId)) continue;
      // The limit follows the type's render function and not the kind's number, so a band kind
      // moved to the other render is checked against the limit that goes with it.
      const int least = GetPrimitiveType(p->m_primitiveId).render == &EffectPrimitive::RenderBand2
                            ? 10
                            : 20;
      for (const PrimitivePart& part : p->m_parts)
        if (part.m_active == 1) EXPECT_GE(part.m_spin, least) << id;
    }
    Clear();
  }
}

}  // namespace
