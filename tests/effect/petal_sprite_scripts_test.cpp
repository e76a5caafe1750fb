// Falling petals, ghosts, angels and particle sprites: the petals' even-frame windows and endless
// restart, their start square, the angel's wings, feathers and rings, the bats' shortening stays,
// the particle arcs, and the owner's tint given back when the effect goes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actor/actor_messages.h"
#include "effect/scripts/scripted_effects.h"
#include "script_rows_fixture.h"

namespace {

using qftest::ScriptRowsTest;

// Checks sprite effects by when they create primitives and with what values. Most tests start an
// effect by id, run a number of updates and compare the frames that created a given kind, then
// read the primitives' fields. Frame and duration are often set by hand, to jump close to a
// boundary or outlast the run, and Clear separates the cases so that primitives don't carry over.
class PetalSpriteScriptsTest : public ScriptRowsTest {};

TEST_F(PetalSpriteScriptsTest, PetalsFallOnEvenFramesOfTheirWindow) {
  struct Case {
    int32_t id, last;  // the last frame that spawns
    uint8_t slot;
  };
  for (const Case c : {Case{163, 298, 0}, Case{333, 198, 1}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_duration, 99999999) << c.id;
    // Starting five frames before the last spawn, the 12 updates also run past the window. For id
    // 163 they begin at 293 and must give 294, 296 and 298, with nothing at 300 or later.
    e->m_frame = c.last - 5;
    std::vector<int32_t> want;
    for (int32_t f = c.last - 4; f <= c.last; f += 2) want.push_back(f);
    EXPECT_EQ(MadeOn(e, PRIM_PETALS, 12), want) << c.id;
    for (const EffectPrimitive* p : Primitives(PRIM_PETALS)) {
      const PrimitivePart& part = p->m_parts[0];
      EXPECT_EQ(LiveParts(*p), 1);
      EXPECT_EQ(part.m_texSlot, c.slot);
      EXPECT_LE(std::fabs(part.m_offset.x - owner->m_pos.x), 150) << c.id;
      EXPECT_LE(std::fabs(part.m_offset.z - owner->m_pos.z), 150) << c.id;
      // 200 above the owner, falling since (y grows downward).
      EXPECT_GE(part.m_offset.y, owner->m_pos.y - 200);
      EXPECT_LT(part.m_offset.y, owner->m_pos.y - 190);
      EXPECT_EQ(p->m_alpha, 200);
    }
    // The last update before the end starts the window again.
    e->m_frame = 99999998;
    // The 5 is a marker: the 99999999 read below can then come only from the restart. That update
    // spawns as frame 0 though it is listed under 99999998, the next at 1 spawns nothing, and the
    // one at 2 spawns again, leaving the counter at 3.
    e->m_duration = 5;
    EXPECT_EQ(MadeOn(e, PRIM_PETALS, 3), (std::vector<int32_t>{99999998, 2})) << c.id;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_frame, 3);
    EXPECT_EQ(e->m_duration, 99999999);
    Clear();
  }
}

TEST_F(PetalSpriteScriptsTest, AngelWingsFeathersAndRings) {
  struct Case {
    int32_t kind;
    std::vector<int32_t> frames;
    float lift;
  };
  const std::vector<Case> cases = {{0, {0}, -40},
                                   {1, {0, 3, 6, 9, 12, 15, 18}, -40},
                                   {2, {0}, -40},
                                   {11, {0, 3, 6, 9, 12, 15, 18}, -30},
                                   {10, {0}, -30},
                                   {7, {}, 0}};
  for (const Case& c : cases) {
    EffectObject* e = Start(489);
    ASSERT_NE(e, nullptr);
    e->m_duration = 100;
    std::vector<int32_t> made;
    for (int32_t f = 0; f < 70; ++f) {
      // The effect isn't updated here; the frame is set by hand, since SpawnAngelFeathers decides
      // from m_frame whether to create anything.
      e->m_frame = f;
      const size_t before = Primitives(PRIM_ANGEL).size();
      GetScriptedEffects().SpawnAngelFeathers(*e, c.kind, 0);
      if (Primitives(PRIM_ANGEL).size() > before) made.push_back(f);
    }
    EXPECT_EQ(made, c.frames) << c.kind;
    for (const EffectPrimitive* p : Primitives(PRIM_ANGEL)) {
      EXPECT_EQ(p->m_parts[0].m_pos.y, owner->m_pos.y + c.lift);
      EXPECT_EQ(p->m_parts[0].m_texSlot, c.kind);
      EXPECT_EQ(p->m_renderFlags, c.kind == 10 ? 0x201 : 5);
    }
    const auto rings = Primitives(PRIM_MAGIC_RING);
    // Kinds 0 and 10 bring the two rings, made once in the 70 calls. Kinds 1 and 11 repeat every
    // third frame up to 18 without rings, and kind 7 creates nothing.
    const bool angel = c.kind == 0 || c.kind == 10;
    ASSERT_EQ(rings.size(), angel ? 2u : 0u) << c.kind;
    if (angel)
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(rings[0]->m_parts[k].m_heading, 90 * k);
        // The second ring is turned by 45 degrees, so its four parts sit midway between those of
        // the first.
        EXPECT_EQ(rings[1]->m_parts[k].m_heading, 90 * k + 45);
      }
    Clear();
  }
}

TEST_F(PetalSpriteScriptsTest, BatsStayShorterOneAfterAnother) {
  struct Case {
    int32_t id;
    float first;
    uint8_t slot;
  };
  for (const Case c : {Case{358, 30, 1}, Case{360, 250, 2}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    e->m_duration = 100;
    EXPECT_EQ(MadeOn(e, PRIM_GHOST_SPRITE, 15).size(), 10u);
    const auto made = Primitives(PRIM_GHOST_SPRITE);
    ASSERT_EQ(made.size(), 10u);
    EXPECT_EQ(made[0]->m_parts[0].m_param[1], c.first) << c.id;
    // The first bat is left out because its value depends on the id. From the second on both ids
    // agree: 27, 24 and so on down to 3. For 358 the first value, 30, continues the same row,
    // while 360 starts with 250.
    for (int f = 1; f < 10; ++f) {
      EXPECT_EQ(made[size_t(f)]->m_parts[0].m_param[1], float(3 * (10 - f))) << c.id;
      EXPECT_EQ(made[size_t(f)]->m_parts[0].m_texSlot, c.slot);
      EXPECT_EQ(made[size_t(f)]->m_renderFlags & RF_OVERLAY, RF_OVERLAY);
    }
    Clear();
  }
}

TEST_F(PetalSpriteScriptsTest, ParticleArcsOfThreeRolls) {
  struct Case {
    int32_t id;
    std::vector<int32_t> frames;
  };
  for (const Case& c : {Case{378, {0, 0, 0}}, Case{383, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    const vector3d target{90, 0, 40};
    // The message carries the address of target, so target has to stay alive through the call.
    e->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(&target), 0, 0);
    e->m_duration = 100;
    EXPECT_EQ(MadeOn(e, PRIM_ORBIT_SPRITE, 8), c.frames) << c.id;
    const auto made = Primitives(PRIM_ORBIT_SPRITE);
    ASSERT_GE(made.size(), 3u);
    const float rolls[3] = {-90, 0, 90};
    // The three rolls repeat in creation order, so a change in the order within a frame fails here
    // even if the set of rolls stays the same.
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i]->m_roll, rolls[i % 3]) << c.id;
      EXPECT_EQ(made[i]->m_duration, 60);
      EXPECT_EQ(made[i]->m_elementCount, 7);
    }
    if (c.id == 378) {
      // Around the point half-way to the target, which stands 60 along +x.
      EXPECT_NEAR(made[0]->m_radius, 30, 0.01);
      EXPECT_EQ(made[0]->m_anchorOffset.x, 60);
      EXPECT_EQ(made[0]->m_blue, 255);
    } else {
      EXPECT_EQ(made[0]->m_green, 255);
    }
    Clear();
  }
}

TEST_F(PetalSpriteScriptsTest, ParticleTintsGivenBackWhenTheEffectGoes) {
  struct Case {
    int32_t id;
    int ticks;
  };
  for (const Case c : {Case{378, 60}, Case{383, 60}, Case{383, 90}}) {
    owner->m_color = 0xFF102030u;
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    // A length of 200 outlasts the longest run of 90 updates, so the tint is checked while the
    // effect is still there.
    e->m_duration = 200;
    Ticks(e, c.ticks);
    EXPECT_NE(owner->m_color, 0xFF102030u) << c.id;
    // The effect is removed midway, so giving the colour back must be part of its removal and
    // can't wait for a late frame.
    Clear();
    EXPECT_EQ(owner->m_color, 0xFF102030u) << c.id;
  }
}

}  // namespace
