// Crosses, hit flashes, slashes and strikes: the speed lines' kinds, the meteor slashes' fan and
// late start, the chain crush's frame, the cross's rings, the sounds on their frames and the
// owner's colour given back when a lit-up strike ends.
#include <gtest/gtest.h>

#include <vector>

#include "effect/primitives/primitive_part.h"
#include "effect/scripts/scripted_effects.h"
#include "script_rows_fixture.h"

namespace {

using qftest::ScriptRowsTest;

// Launches cross, streak and strike effects on the fixture's owner and checks what they leave
// behind: primitives and their parts, sounds with their frames, and the owner's colour. Start
// makes the effect, Tick, Ticks and MadeOn step it, and Primitives picks out what was made by
// kind. Clear ends a case inside a loop, so that the next one counts its primitives and sounds
// from none.
class CrossStrikeScriptsTest : public ScriptRowsTest {};

TEST_F(CrossStrikeScriptsTest, SpeedLinesByKind) {
  struct Case {
    int32_t kind;
    float firstLo, firstHi, heightLo, heightHi, secondLo, secondHi;
    int slotLo, slotHi;
  };
  // Bounds are inclusive. In these rows the slots start at the kind's tens: 21 gives 20 to 22,
  // while 9 still gives 0 to 2.
  const Case cases[] = {
      {0, -25, -15, 0.3f, 0.6f, 20, 50, 0, 2},
      {9, 15, 25, 0.3f, 0.6f, 20, 50, 0, 2},
      {10, -25, -15, 0.5f, 1.0f, 40, 70, 10, 12},
      {21, 15, 25, 0.4f, 0.7f, 30, 60, 20, 22},
  };
  const vector3d target{owner->m_pos.x + 30, owner->m_pos.y, owner->m_pos.z - 40};
  // Uses the same offsets as the target, so the tilt of each part must point from the owner to it.
  const int16_t heading = prim::HeadingTo(30, -40);
  for (const Case& c : cases) {
    EffectObject* e = Start(1);
    ASSERT_NE(e, nullptr);
    e->m_offset = target;
    // Called directly with no tick before it, so the one streak counted below comes from this call
    // alone.
    GetScriptedEffects().SpawnLineStreaks(*e, c.kind);
    const auto made = Primitives(PRIM_LINE_STREAK);
    ASSERT_EQ(made.size(), 1u) << c.kind;
    EXPECT_EQ(made[0]->m_renderFlags, 0x201) << c.kind;
    ASSERT_EQ(made[0]->m_textures.size(), 1u);
    for (const PrimitivePart& part : made[0]->m_parts) {
      EXPECT_EQ(part.m_active, 1);
      EXPECT_EQ(part.m_size, 100);
      EXPECT_GE(part.m_param[0], c.firstLo) << c.kind;
      EXPECT_LE(part.m_param[0], c.firstHi) << c.kind;
      EXPECT_GE(part.m_height, c.heightLo - 1e-4f) << c.kind;
      EXPECT_LE(part.m_height, c.heightHi + 1e-4f) << c.kind;
      EXPECT_GE(part.m_param[2], c.secondLo) << c.kind;
      EXPECT_LE(part.m_param[2], c.secondHi) << c.kind;
      EXPECT_GE(part.m_texSlot, c.slotLo) << c.kind;
      EXPECT_LE(part.m_texSlot, c.slotHi) << c.kind;
      EXPECT_EQ(part.m_tilt, heading) << c.kind;
    }
    Clear();
  }
}

TEST_F(CrossStrikeScriptsTest, StreakRowsMakeEightOnTheFirstFrame) {
  for (int32_t id : {439, 512, 623}) {
    EffectObject* e = Start(id);
    ASSERT_NE(e, nullptr);
    // One entry per primitive made: eight zeros mean eight on frame 0 and none in the later
    // updates.
    EXPECT_EQ(MadeOn(e, PRIM_LINE_STREAK, 3), std::vector<int32_t>(8, 0)) << id;
    Clear();
  }
}

TEST_F(CrossStrikeScriptsTest, MeteorSlashesFanOutAndStartLate) {
  EffectObject* e = Start(409);
  ASSERT_NE(e, nullptr);
  Tick(e);
  const auto made = Primitives(PRIM_PURPLE_SLASH_2);
  ASSERT_EQ(made.size(), 8u);
  for (size_t n = 0; n < made.size(); ++n) {
    // A negative age delays a part. With a first age of -30 the four parts hold -30, -29, -28 and
    // -27, so they start one after another.
    const int32_t first = made[n]->m_parts[0].m_age;
    EXPECT_GE(first, -33);
    EXPECT_LE(first, -28);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(made[n]->m_parts[i].m_heading, int16_t(45 * n));
      EXPECT_EQ(made[n]->m_parts[i].m_age, first + i);
    }
  }
}

TEST_F(CrossStrikeScriptsTest, ChainCrushSlashesOnFrameForty) {
  EffectObject* e = Start(303);
  ASSERT_NE(e, nullptr);
  e->m_duration = 100;
  // Moved to the origin so that the next tick has to bring it to the owner.
  e->m_pos = {0, 0, 0};
  Tick(e);
  EXPECT_EQ(e->m_pos.x, owner->m_pos.x);
  EXPECT_EQ(e->m_pos.y, owner->m_pos.y);
  EXPECT_EQ(MadeOn(e, PRIM_SLASH, 60), (std::vector<int32_t>{40, 40}));
  const auto made = Primitives(PRIM_SLASH);
  ASSERT_EQ(made.size(), 2u);
  // The two slashes mirror each other, 22.5 to either side.
  EXPECT_EQ(made[0]->m_parts[3].m_param[0], -22.5f);
  EXPECT_EQ(made[1]->m_parts[3].m_param[0], 22.5f);
  EXPECT_EQ(made[0]->m_renderFlags & RF_OVERLAY, RF_OVERLAY);
}

TEST_F(CrossStrikeScriptsTest, CrossRingsLightAndDark) {
  struct Case {
    int32_t id;
    float size;
  };
  for (const Case c : {Case{226, 1}, Case{450, 12}}) {
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    Tick(e);
    const auto rings = Primitives(PRIM_GRAND_CROSS_RING);
    const auto columns = Primitives(PRIM_GRAND_CROSS_RING_2);
    ASSERT_EQ(rings.size(), 1u) << c.id;
    ASSERT_EQ(columns.size(), 1u) << c.id;
    ASSERT_EQ(rings[0]->m_textures.size(), 1u);
    ASSERT_EQ(columns[0]->m_textures.size(), 1u);
    EXPECT_EQ(rings[0]->m_size, c.size);
    EXPECT_EQ(rings[0]->m_parts[1].m_state, 233);
    EXPECT_EQ(LiveParts(*columns[0]), 2);
    ASSERT_EQ(kit.sounds.size(), 1u);
    EXPECT_EQ(kit.sounds[0].name, "effect\\cru_grand cross.wav");
    Clear();
  }
}

TEST_F(CrossStrikeScriptsTest, SubdueTigerSoundsFromFrameOne) {
  EffectObject* e = Start(495);
  ASSERT_NE(e, nullptr);
  e->m_duration = 40;
  // Covers frames 0 to 34, so a sound every ten frames from 1 gives four; the next would fall on
  // 41.
  Ticks(e, 35);
  EXPECT_EQ(soundFrames, (std::vector<int32_t>{1, 11, 21, 31}));
}

TEST_F(CrossStrikeScriptsTest, LitStrikesGiveTheOwnerColourBack) {
  struct Case {
    int32_t id;
    uint32_t lit;  // the owner's colour inside the window (alpha kept)
  };
  for (const Case c : {Case{303, 0xFFFFFF96u}, Case{512, 0xFFFFFF96u}, Case{361, 0xFFFF00FFu},
                       Case{409, 0xFFFF00FFu}}) {
    owner->m_color = 0xFF123456u;
    EffectObject* e = Start(c.id);
    ASSERT_NE(e, nullptr);
    // Long enough that the effect is still running when the colour is read, so it is Clear that
    // gives the colour back.
    e->m_duration = 200;
    // 303 and 512 are looked at after frame 29, the other two after frame 4.
    Ticks(e, c.id == 303 || c.id == 512 ? 30 : 5);
    EXPECT_EQ(owner->m_color, c.lit) << c.id;
    Clear();
    EXPECT_EQ(owner->m_color, 0xFF123456u) << c.id;
  }
}

}  // namespace
