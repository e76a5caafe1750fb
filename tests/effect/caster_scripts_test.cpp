// Traps, bursts, rings and caster auras: the blitz beat's rings counted per effect, the shock
// wave balls' flight, the sight trasher's waves, the pulsing and swirling rings, the smoke on the
// owner, berserk's tint and cloaking's alpha undone however the effect goes, the tinted
// afterimages' cadence and flicker, and seeded dumps of the fields.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "actor/character_afterimage.h"
#include "actor/player_character.h"
#include "script_fixture.h"

namespace {

using qftest::DumpPrimitives;
using qftest::ExpectGolden;
using qftest::MessageLog;

class CasterScriptsTest : public qftest::ScriptFixture {
 protected:
  int Afterimages() const {
    int n = 0;
    for (WorldObject* o : kit.objects) n += dynamic_cast<CharacterAfterimage*>(o) != nullptr;
    return n;
  }
};

TEST_F(CasterScriptsTest, BlitzBeatRingsByLevelCountedPerEffect) {
  struct Case {
    int32_t level;
    std::map<int32_t, int> rings;
  };
  const Case cases[] = {{0, {}}, {5, {{36, 1}, {39, 1}, {42, 1}, {45, 1}, {48, 1}}}};
  for (const Case& c : cases) {
    EffectObject* e = Start(115, c.level);
    EXPECT_EQ(MadePerFrame(e, PRIM_LIGHT_COLUMN, 80), c.rings) << c.level;
    Clear();
  }
  // A second beat starting while the first still rings leaves the first one's count alone.
  EffectObject* first = Start(115, 5);
  Ticks(first, 38);
  EffectObject* second = Start(115, 2);
  for (int i = 0; i < 40; ++i) {
    current = first;
    first->Update();
    current = second;
    second->Update();
  }
  EXPECT_EQ(first->m_counter, 5);
  EXPECT_EQ(second->m_counter, 2);
  EXPECT_EQ(CountKind(PRIM_LIGHT_COLUMN), 7);
  EXPECT_EQ(CountKind(PRIM_FLYING_QUAD), 10);  // the second one's streaks (the first's are gone)
}

TEST_F(CasterScriptsTest, ShockwaveBallsReachTheTargetIn20Updates) {
  struct Case {
    vector3d target;
  };
  for (const Case& c : {Case{{30, 0, 40}}, Case{{70, 0, 10}}, Case{{30, 0, 140}}}) {
    EffectObject* e = Start(93);
    e->m_offset = c.target;
    const auto balls = MadeOnUpdate(e);
    ASSERT_EQ(balls.size(), 2u);
    const float distance = std::hypot(c.target.x - owner->m_pos.x, c.target.z - owner->m_pos.z);
    for (const EffectPrimitive* p : balls) {
      EXPECT_EQ(p->m_duration, 20);
      EXPECT_FLOAT_EQ(-p->m_speed * 20, distance);
      EXPECT_TRUE(p->m_flags & 0x400);
    }
    if (distance == 0) EXPECT_EQ(balls[0]->m_speed, 0);
    EXPECT_EQ(balls[1]->m_texFrameCount, 6);
    Clear();
  }
}

TEST_F(CasterScriptsTest, SightTrasherWavesShrinkAndFade) {
  EffectObject* e = Start(62);
  std::map<int32_t, std::vector<EffectPrimitive*>> made;
  for (int f = 0; f < 20 && e; ++f) {
    const int32_t frame = e->m_frame;
    made[frame] = MadeOnUpdate(e);
  }
  // Eight sprites and eight shadows a wave, on frames 0, 5, 10, 15, and the ring on frame 10.
  EXPECT_EQ(made[0].size(), 16u);
  EXPECT_EQ(made[10].size(), 17u);
  EXPECT_TRUE(made[3].empty());
  EXPECT_FLOAT_EQ(made[0][0]->m_size, 2.5f);
  EXPECT_EQ(made[0][0]->m_alpha, 150);
  EXPECT_EQ(made[0][0]->m_duration, 85);
  EXPECT_FLOAT_EQ(made[15][0]->m_size, 1.0f);
  EXPECT_EQ(made[15][0]->m_alpha, 120);
  EXPECT_EQ(made[15][0]->m_duration, 70);
  EXPECT_EQ(made[15][8]->m_anchorOffset.y, 0);  // the shadows lie on the ground
}

TEST_F(CasterScriptsTest, RingAndSparkCounts) {
  struct Case {
    int32_t id;
    int frames;
    int32_t kind;
    size_t made;
  };
  const Case cases[] = {
      {61, 145, PRIM_RING, 6},              // the glow and five rings a cycle
      {61, 145, PRIM_PARTICLE_SPRITE, 15},  // a spark every 10 frames
      {61, 290, PRIM_RING, 12},             // the cycle starts over at 145
      {71, 400, PRIM_PARTICLE_SPRITE, 2},   // frames 0 and 130 of its 200
      {72, 400, PRIM_PARTICLE_SPRITE, 26},  // every 10th frame up to 250
      {140, 60, PRIM_LIGHT_COLUMN, 3},
  };
  for (const Case& c : cases) {
    EffectObject* e = Start(c.id);
    size_t made = 0;
    for (int f = 0; f < c.frames && e; ++f)
      for (const EffectPrimitive* p : MadeOnUpdate(e)) made += p->m_primitiveId == c.kind;
    EXPECT_EQ(made, c.made) << c.id << " over " << c.frames;
    Clear();
  }
  EffectObject* e = Start(71);
  EXPECT_EQ(Lifetime(e, 400), 200);
  e = Start(72);
  EXPECT_EQ(Lifetime(e, 600), 251);
}

TEST_F(CasterScriptsTest, SmokeOnlyForAnOwnerStillThere) {
  for (bool leaves : {false, true}) {
    auto* log = ReplaceOwner<MessageLog<RenderObject>>();
    EffectObject* e = Start(215);
    Ticks(e, 30);
    if (leaves) e->SendMsg(nullptr, OM_DETACH_OWNER, 0, 0, 0);
    Ticks(e, 20);
    EXPECT_EQ(log->Count(OM_SMOKE_PUFF), leaves ? 0 : 1) << leaves;
    Clear();
  }
}

TEST_F(CasterScriptsTest, BerserkTintClearedAtTheEndAndOnEarlyRemoval) {
  struct Case {
    int removeAfter;  // updates before the effect is deleted; 0: it runs to its end
    int clears;
  };
  for (const Case& c : {Case{0, 1}, Case{40, 1}, Case{1, 1}}) {
    auto* log = ReplaceOwner<MessageLog<RenderObject>>();
    EffectObject* e = Start(220);
    if (c.removeAfter > 0) {
      Ticks(e, c.removeAfter);
      ASSERT_NE(e, nullptr);
      Clear();
    } else {
      EXPECT_EQ(Lifetime(e, 400), 152);
    }
    ASSERT_EQ(log->Count(OM_SET_TINT), 1) << c.removeAfter;
    EXPECT_EQ(log->messages.front().a, 250);
    EXPECT_EQ(log->Count(OM_CLEAR_TINT), c.clears) << c.removeAfter;
    Clear();
  }
  // Deleted before its first update, it never tinted and clears nothing.
  auto* log = ReplaceOwner<MessageLog<RenderObject>>();
  Start(220);
  Clear();
  EXPECT_EQ(log->Count(OM_CLEAR_TINT), 0);
}

TEST_F(CasterScriptsTest, CloakingKeepsTheOwnerSeeThroughAndRestoresItsAlpha) {
  owner->SetColor(200, 10, 20, 30);
  EffectObject* e = Start(120);
  Ticks(e, 3);
  EXPECT_EQ(owner->m_color >> 24, 50u);
  owner->SetColor(255, -1, -1, -1);  // something else shows it meanwhile
  Tick(e);
  EXPECT_EQ(owner->m_color >> 24, 50u);
  EXPECT_EQ(WaveFrames("effect\\assasin_cloaking.wav"), std::vector<int32_t>{0});
  Clear();
  EXPECT_EQ(owner->m_color, 0xC80A141Eu);
}

TEST_F(CasterScriptsTest, TintedAfterimageCadence) {
  struct Case {
    const char* what;
    int32_t preset;  // message 44's preset of level 65535 or (negative) 65534
    int32_t duration;
    int32_t state;
    int afterimages;  // over 30 updates
  };
  const Case cases[] = {
      {"duration 30: one per update", 128, 30, 0, 30},
      {"duration 30 while moving", 128, 30, 1, 30},
      {"other: every fifth frame", 128, 100, 0, 6},
      {"other while moving: none", 128, 100, 1, 0},
      {"flicker -1: none", -128, 30, 0, 0},
      {"pale yellow -2: none", -130, 30, 0, 0},
  };
  for (const Case& c : cases) {
    auto* pc = ReplaceOwner<PlayerCharacter>();
    pc->m_state = c.state;
    EffectObject* e = Start(166);
    e->SendMsg(nullptr, OM_SET_LEVEL, c.preset > 0 ? 65535 : 65534, std::abs(c.preset), 0);
    e->m_duration = c.duration;
    std::map<uint32_t, int> colours;
    // The effect alone is updated: the afterimages stay to be counted.
    current = e;
    for (int i = 0; i < 30; ++i) {
      e->Update();
      ++colours[pc->m_color & 0xFFFFFF];
    }
    EXPECT_EQ(Afterimages(), c.afterimages) << c.what;
    if (c.preset == -128) {
      // Mostly pale red, now and then white.
      EXPECT_GT(colours[0xFAC8C8], 20) << c.what;
      EXPECT_EQ(colours.size(), 2u) << c.what;
    } else if (c.preset == -130) {
      EXPECT_EQ(colours[0xFAFAC8], 30) << c.what;
    } else {
      EXPECT_EQ(colours[0xFA9696], 30) << c.what;
    }
    Clear();
  }
}

TEST_F(CasterScriptsTest, TintedAfterimagesOverAnActiveTintMixTheColours) {
  auto* pc = ReplaceOwner<PlayerCharacter>();
  pc->SendMsg(nullptr, OM_SET_TINT, 100, 50, 0);
  EffectObject* e = Start(166);
  e->SendMsg(nullptr, OM_SET_LEVEL, 65535, 128, 0);
  Ticks(e, 10);
  EXPECT_EQ(pc->m_color & 0xFFFFFF, 0xAF644Bu);  // (175, 100, 75)
  EXPECT_EQ(Afterimages(), 2);                   // frames 0 and 5
}

TEST_F(CasterScriptsTest, SeededTrapsBurstsAndAurasFillTheirFields) {
  for (int32_t id : {94, 99, 115, 80, 117, 20, 122, 82, 61, 180, 220, 170}) {
    SeedGameRand(7);
    EffectObject* e = Start(id, 3);
    e->m_offset = {60, 0, 40};
    // 94's ball and 170's blast come later; the others on frame 0.
    const int at = id == 94 ? 10 : id == 170 ? 7 : 0;
    std::vector<EffectPrimitive*> made;
    for (int f = 0; f <= at && e; ++f) made = MadeOnUpdate(e);
    ExpectGolden("scripts/effect_" + std::to_string(id) + ".txt", DumpPrimitives(made));
    Clear();
  }
}

}  // namespace
