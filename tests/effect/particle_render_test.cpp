// The part records and the steps the part-record kinds share: the byte overlay, table lookups at
// any angle, the corner rotation, headings, billboard angles, angle sweeps and trail shifts, and
// the particle-quad render over its colour presets on the recording drawing device.
#include <gtest/gtest.h>

#include <cmath>

#include "actor/actor_services.h"
#include "core/game_random.h"
#include "core/math/trig_tables.h"
#include "effect/effect_env.h"
#include "primitive_fixture.h"

namespace {

// The named bytes and m_settled share storage, so a write through either is seen through the
// other. Slots 0, 1, 2 and 5 are m_texSlot, m_state, m_colorMode and m_kind. Moving or inserting a
// named byte shifts these pairs, and code that indexes m_settled would then read a different
// field.
TEST(PrimitivePartTest, NamedBytesOverlayTheColumnFlags) {
  PrimitivePart p;
  p.m_settled[0] = 7;
  p.m_settled[2] = 9;
  p.m_settled[5] = 3;
  EXPECT_EQ(p.m_texSlot, 7);
  EXPECT_EQ(p.m_colorMode, 9);
  EXPECT_EQ(p.m_kind, 3);
  p.m_state = 20;
  EXPECT_EQ(p.m_settled[1], 20);
  // A copy carries the bytes; a fresh part has all 21 clear.
  const PrimitivePart copy = p;
  EXPECT_EQ(copy.m_settled[5], 3);
  for (uint8_t b : PrimitivePart{}.m_settled) EXPECT_EQ(b, 0);
}

// Degrees reduce to an index from 0 to 359, negatives included: -721 + 3 x 360 = 359. The 1LL <<
// 40 case needs the full 64-bit argument: its remainder is 16, while a cut to 32 bits would leave
// 0 and read entry 0.
TEST(PrimitiveStepsTest, TableLookupsWrapEveryAngle) {
  InitTrigTables();
  const struct {
    int64_t degrees;
    int index;
  } cases[] = {{-1, 359}, {0, 0}, {359, 359}, {360, 0}, {719, 359}, {-721, 359}, {1LL << 40, 16}};
  for (const auto& c : cases) {
    EXPECT_EQ(prim::TableSin(c.degrees), g_sinTable[c.index]) << c.degrees;
    EXPECT_EQ(prim::TableCos(c.degrees), g_cosTable[c.index]) << c.degrees;
  }
}

TEST(PrimitiveStepsTest, CornerRotationPitchesThenYaws) {
  InitTrigTables();
  vector3d a{1, 2, 3}, b{-4, 5, 6}, c{0, 0, 0}, d{7, -8, 9};
  // With both angles 0 the corners must come back unchanged, which also shows that the quad is
  // rotated about the origin and not about its own centre.
  EffectPrimitive::RotateQuadX(a, b, c, d, 0, 0);
  EXPECT_FLOAT_EQ(a.x, 1);
  EXPECT_FLOAT_EQ(a.y, 2);
  EXPECT_FLOAT_EQ(a.z, 3);
  EXPECT_FLOAT_EQ(d.y, -8);
  // Pitch 90: (0, 1, 0) becomes (0, 0, -1); a yaw of 90 then turns (0, 0, -1) to (1, 0, 0).
  vector3d up{0, 1, 0}, q1 = up, q2 = up, q3 = up;
  // The fifth argument is the yaw and the sixth the pitch, so this call pitches alone. q1 to q3
  // merely fill the other corners; they are rotated in place too and carry on turned into the
  // later calls, so only the first corner is checked.
  EffectPrimitive::RotateQuadX(up, q1, q2, q3, 0, 90);
  EXPECT_NEAR(up.x, 0, 1e-6);
  EXPECT_NEAR(up.y, 0, 1e-6);
  EXPECT_NEAR(up.z, -1, 1e-6);
  vector3d r{0, 1, 0};
  EffectPrimitive::RotateQuadX(r, q1, q2, q3, 90, 90);
  EXPECT_NEAR(r.x, 1, 1e-6);
  EXPECT_NEAR(r.z, 0, 1e-6);
  // Angles outside 0-360 read the wrapped tables.
  vector3d w{0, 1, 0};
  EffectPrimitive::RotateQuadX(w, q1, q2, q3, 0, 450);
  EXPECT_NEAR(w.z, -1, 1e-6);
}

// Headings are whole degrees from +x towards +z, pinned exactly: straight along +z is 91 and along
// -z is 269. A zero, tiny or non-finite direction yields 0 rather than an undefined conversion,
// and a hair below +x gives 0, not 360.
TEST(PrimitiveStepsTest, HeadingsAndBillboardAngles) {
  InitTrigTables();
  const struct {
    float dx, dz;
    int16_t heading;
  } headings[] = {{1, 0, 0},      {-1, 0, 180}, {0, 1, 91},       {0, -1, 269},  {0, 0, 0},
                  {1e-30f, 0, 0}, {NAN, 1, 0},  {INFINITY, 0, 0}, {5, -1e-4f, 0}};
  for (const auto& h : headings)
    EXPECT_EQ(prim::HeadingTo(h.dx, h.dz), h.heading) << h.dx << "," << h.dz;
  // The pitch is 90 minus the view pitch: 90 - (-45) = 135.
  EXPECT_EQ(prim::BillboardPitch(-45), 135);
  EXPECT_EQ(prim::BillboardPitch(-90), 180);
  EXPECT_EQ(prim::BillboardPitch(90.7f), 0);
  EXPECT_EQ(prim::BillboardYaw(0), 0);
  // The fraction is dropped before the yaw is negated: 30.9 becomes 30, then 360 - 30 = 330.
  // Negating first would give 329.1 and so 329.
  EXPECT_EQ(prim::BillboardYaw(30.9f), 330);
  EXPECT_EQ(prim::BillboardYaw(-725), 5);  // a view turned freely past a whole turn
}

TEST(PrimitiveStepsTest, SweepWalksToItsTurnPointAndDrawsAnother) {
  SeedGameRand(7);
  // Rising: one step, then past the turn point a new one below the current angle.
  float cur = 10, turn = 11;
  // 10 is below the turn point 11, so the angle steps up by 1. Landing exactly on the turn point
  // doesn't count as passing it, so no new one is drawn yet.
  prim::SweepAngles(cur, turn);
  EXPECT_EQ(cur, 11);
  EXPECT_EQ(turn, 11);  // not yet passed: the next step goes down
  prim::SweepAngles(cur, turn);
  EXPECT_EQ(cur, 10);
  EXPECT_GE(turn, 350);  // passed going down: a turn point 359 - (0..9)
  // Held within 0-359, and an angle of 0 draws no random number.
  float top = 359, high = 400;
  prim::SweepAngles(top, high);
  EXPECT_EQ(top, 359);
  float zero = 0.5f, below = 0;
  SeedGameRand(3);
  // Peeks at the first number of seed 3, then seeds again. The last check gets this same number
  // only if the sweep in between has drawn none.
  const int next = GameRand();
  SeedGameRand(3);
  // 0.5 steps down to -0.5, is held at 0, and the turn point becomes 359 outright, without a
  // random part.
  prim::SweepAngles(zero, below);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(below, 359);
  EXPECT_EQ(GameRand(), next);
}

// The head's age limits how far the trail reaches, and the second argument is the opacity taken
// from part 1. Copies have to move from the last part to the first: the other way round, the
// head's values would run through the whole trail in one call.
TEST(PrimitiveStepsTest, FullTrailShiftMovesEveryCopyOnePlace) {
  PrimitivePart parts[4];
  for (int i = 0; i < 4; ++i) {
    parts[i].m_spin = int16_t(10 * (i + 1));
    parts[i].m_size = float(i + 1);
    parts[i].m_alpha = int16_t(200 - 10 * i);
    parts[i].m_pos = {float(i), 0, 0};
    parts[i].m_texSlot = uint8_t(i);
    parts[i].m_param[8] = float(100 + i);
    parts[i].m_heading = int16_t(i);  // not a trail field
  }
  // Age 2 reaches part 1 only.
  parts[0].m_age = 2;
  // The first shift works on a copy, so the age 4 case below still starts from the untouched
  // values.
  PrimitivePart young[4];
  std::copy(std::begin(parts), std::end(parts), young);
  prim::ShiftTrailFull(young, 150);
  EXPECT_EQ(young[1].m_spin, 10);
  EXPECT_EQ(young[1].m_alpha, 50);
  EXPECT_EQ(young[2].m_spin, 30);
  // Age 4: 3 <- 2, 2 <- 1, 1 <- 0, in that order.
  parts[0].m_age = 4;
  prim::ShiftTrailFull(parts, 100);
  EXPECT_EQ(parts[3].m_spin, 30);
  // Copies further back lose less: part 3 takes part 2's 180 less 25, while part 1 takes the
  // head's 200 less the full 100.
  EXPECT_EQ(parts[3].m_alpha, 155);
  EXPECT_EQ(parts[2].m_texSlot, 1);
  EXPECT_FLOAT_EQ(parts[2].m_param[8], 101);
  EXPECT_EQ(parts[1].m_alpha, 100);
  EXPECT_FLOAT_EQ(parts[1].m_pos.x, 0);
  EXPECT_EQ(parts[1].m_heading, 1);
  // Losses never go below 0.
  parts[0].m_alpha = 30;
  prim::ShiftTrailFull(parts, 150);
  EXPECT_EQ(parts[1].m_alpha, 0);
}

TEST(PrimitiveStepsTest, PositionTrailShiftsEveryThirdAge) {
  for (int32_t age : {3, 4, 0, -3}) {
    PrimitivePart parts[4];
    for (int i = 0; i < 4; ++i) {
      parts[i].m_pos = {float(i), 1, 2};
      parts[i].m_tilt = int16_t(i * 10);
      parts[i].m_alpha = int16_t(99 - i);
    }
    parts[0].m_age = age;
    prim::ShiftTrailPositions(parts);
    // The remainder of 0 and of -3 is 0 as well, so an age of zero or below shifts like any other
    // multiple of three; the step itself doesn't hold back for a delayed head.
    const bool shifts = age % 3 == 0;
    // Each copy moves one place: part 3 takes part 2's old values.
    EXPECT_FLOAT_EQ(parts[3].m_pos.x, shifts ? 2 : 3) << age;
    EXPECT_EQ(parts[3].m_tilt, shifts ? 20 : 30) << age;
    EXPECT_FLOAT_EQ(parts[1].m_pos.x, shifts ? 0 : 1) << age;
    EXPECT_EQ(parts[1].m_alpha, shifts ? 79 : 98) << age;  // 99 x 0.8 truncated
    EXPECT_EQ(parts[3].m_alpha, shifts ? 77 : 96) << age;  // 97 x 0.8
  }
}

class ParticleRenderTest : public qftest::PrimitiveFixture {
 protected:
  // A primitive whose part 0 is one camera-facing quad of radius 10, seen head-on (pitch 90).
  EffectPrimitive* Particle(uint8_t mode, uint8_t sub = 0) {
    EffectPrimitive* p = Spawn(PRIM_SPELL_RING);
    EXPECT_NE(p, nullptr);
    PrimitivePart& part = p->m_parts[0];
    part.m_active = 1;
    part.m_alpha = 120;
    part.m_size = 10;
    part.m_colorMode = mode;
    part.m_colorSub = sub;
    // The quad's yaw is read from part 0's m_angle and its pitch from part 1's, so part 1 matters
    // here even though it isn't live.
    p->m_parts[1].m_angle = 90;
    return p;
  }
  size_t Draw(EffectPrimitive* p) {
    // Emptying the lists first makes the result count this call alone. Each drawn quad adds two
    // entries.
    renderer->ResetLists();
    p->RenderParticleQuads(view);
    return Queued();
  }
};

TEST_F(ParticleRenderTest, PresetsChooseColourBlendAndMirroring) {
  struct Case {
    uint8_t mode, sub;
    bool drawn;
    uint32_t rgb;
    bool blended, mirrored;
  };
  // m_colorSub picks the colour within mode 9, where 1 to 6 draw and 0 and 7 don't. Modes 5, 6, 18
  // and 255 queue nothing at all.
  const Case cases[] = {
      {0, 0, true, 0xFFFFFF, true, false},  {1, 0, true, 0x9696FA, false, false},
      {2, 0, true, 0x8282FA, false, true},  {3, 0, true, 0xC8C864, false, true},
      {4, 0, true, 0xFFFFFF, true, true},   {5, 0, false, 0, false, false},
      {6, 0, false, 0, false, false},       {7, 0, true, 0xFFFFFF, false, true},
      {8, 0, true, 0x87FF87, true, true},   {9, 0, false, 0, false, false},
      {9, 1, true, 0xFF8787, true, true},   {9, 2, true, 0xFFCD87, true, true},
      {9, 3, true, 0xFFFF87, true, true},   {9, 4, true, 0xFFFFFF, true, true},
      {9, 5, true, 0x8787FF, true, true},   {9, 6, true, 0xFFFFFF, false, true},
      {9, 7, false, 0, false, false},       {10, 0, true, 0xFAFA96, false, true},
      {11, 0, true, 0xDCFADC, false, true}, {12, 0, true, 0xFCAB8F, true, true},
      {13, 0, true, 0xFA6464, false, true}, {14, 0, true, 0x5E0000, true, true},
      {15, 0, true, 0xFFC8FF, true, false}, {16, 0, true, 0x000000, true, true},
      {17, 0, true, 0xFFB4B4, true, true},  {18, 0, false, 0, false, false},
      {255, 0, false, 0, false, false},
  };
  // Corner 0 lies at (10, 0, 0) and corner 1, pitched up to face the camera, at (0, 10, 0).
  const TLVertex c0 = Project({10, 0, 0}), c1 = Project({0, 10, 0});
  for (const Case& c : cases) {
    EffectPrimitive* p = Particle(c.mode, c.sub);
    const std::string what = std::to_string(c.mode) + "/" + std::to_string(c.sub);
    ASSERT_EQ(Draw(p), c.drawn ? 2u : 0u) << what;
    if (!c.drawn) continue;
    const EffectFace& f = p->m_faces[0];
    // The part's alpha goes in the top byte and the preset's colour below it: mode 1 with alpha
    // 120 gives 0x789696FA.
    EXPECT_EQ(f.verts[0].diffuse, 120u << 24 | c.rgb) << what;
    EXPECT_EQ(f.destBlend, c.blended ? plat::gpu::kBlendInvSrcAlpha : plat::gpu::kBlendOne) << what;
    // Mirroring starts the face at corner 1 while the texture coordinates keep their order, which
    // flips the picture.
    const TLVertex& first = c.mirrored ? c1 : c0;
    EXPECT_NEAR(f.verts[0].x, first.x, 1e-3) << what;
    EXPECT_NEAR(f.verts[0].y, first.y, 1e-3) << what;
    // The whole texture, p0 at (0, 1).
    EXPECT_EQ(f.verts[0].u, 0);
    EXPECT_EQ(f.verts[0].v, 1);
    EXPECT_EQ(f.verts[2].u, 1);
    EXPECT_EQ(f.verts[2].v, 0);
  }
}

TEST_F(ParticleRenderTest, OnlyLivePartsAreDrawnAtTheirWorldPositions) {
  EffectPrimitive* p = Particle(0);
  p->m_pos = {50, 50, 50};  // not added: the corners are world positions
  PrimitivePart& part = p->m_parts[0];
  part.m_pos = {5, 0, 0};
  p->m_parts[3] = part;
  // Mode 5 draws nothing, so if each part's own mode were read this one would vanish and the count
  // would be 2, not 4.
  p->m_parts[3].m_colorMode = 5;  // read from part 0 only
  ASSERT_EQ(Draw(p), 4u);
  const TLVertex c0 = Project({15, 0, 0});
  EXPECT_NEAR(p->m_faces[0].verts[0].x, c0.x, 1e-3);
  EXPECT_NEAR(p->m_faces[0].verts[0].y, c0.y, 1e-3);
  const struct {
    uint8_t active;
    int16_t alpha;
  } off[] = {{2, 100}, {0, 100}, {1, 0}, {1, -5}};
  // m_active must be exactly 1, so 2 doesn't draw either, and alpha must be above 0. Since part is
  // a reference, these values change part 0 and leave the copy in part 3 live.
  for (const auto& o : off) {
    part.m_active = o.active;
    part.m_alpha = o.alpha;
    EXPECT_EQ(Draw(p), 2u) << int(o.active) << " " << o.alpha;  // part 3 alone
  }
}

// m_param[8] is valid from 0 up to but not including 360, and adds half its sine to the radius: at
// 90 that is 10 + 0.5 = 10.5. NaN needs care, since plain range comparisons are false for it.
// m_param[9] is a flag that must equal 10 exactly; it moves the corner by 4 along x, and 10.5 does
// nothing.
TEST_F(ParticleRenderTest, PulseAngleIsResetOutsideItsTurnAndShiftFlagMovesCorners) {
  const struct {
    float pulse, keptPulse, shift;
    vector3d corner0;
  } cases[] = {
      {360.0f, 0, 0, {10, 0, 0}},
      {-0.5f, 0, 0, {10, 0, 0}},
      {NAN, 0, 0, {10, 0, 0}},
      {90.0f, 90, 0, {10.5f, 0, 0}},
      {359.9f, 359.9f, 0, {10 - 0.5f * GetSin(1), 0, 0}},  // used as 359
      {0, 0, 10.0f, {14, 0, 0}},
      {0, 0, 10.5f, {10, 0, 0}},
  };
  for (const auto& c : cases) {
    EffectPrimitive* p = Particle(0);
    p->m_parts[0].m_param[8] = c.pulse;
    p->m_parts[0].m_param[9] = c.shift;
    ASSERT_EQ(Draw(p), 2u) << c.pulse;
    EXPECT_FLOAT_EQ(p->m_parts[0].m_param[8], c.keptPulse) << c.pulse;
    const TLVertex v = Project(c.corner0);
    EXPECT_NEAR(p->m_faces[0].verts[0].x, v.x, 1e-3) << c.pulse << " " << c.shift;
  }
}

// The range check has to come before the preset is chosen, or a mode that draws nothing would
// leave 400 in place.
TEST_F(ParticleRenderTest, SkippedPresetStillKeepsThePulseInRange) {
  EffectPrimitive* p = Particle(6);
  p->m_parts[0].m_param[8] = 400;
  EXPECT_EQ(Draw(p), 0u);
  EXPECT_EQ(p->m_parts[0].m_param[8], 0);
}

TEST_F(ParticleRenderTest, FaceCameraTakesTheViewAnglesAndFollowTheEffect) {
  const struct {
    bool view;
    float yaw, pitch;
    int16_t billboardYaw, billboardPitch;
  } cases[] = {{true, 30, -45, 330, 135}, {true, 0, -90, 0, 180}, {false, 99, 0, 0, 135}};
  // When the callbacks return false, the 99 and 0 they wrote are ignored and the result is that of
  // yaw 0 and pitch -45, hence 0 and 135.
  for (const auto& c : cases) {
    GetActorServices().cameraYaw = [&](float* y) {
      *y = c.yaw;
      return c.view;
    };
    GetEffectEnv().viewPitch = [&](float* pt) {
      *pt = c.pitch;
      return c.view;
    };
    EffectPrimitive* p = Spawn(PRIM_SPELL_RING);
    prim::FaceCamera(*p);
    EXPECT_EQ(p->m_parts[0].m_angle, c.billboardYaw);
    EXPECT_EQ(p->m_parts[1].m_angle, c.billboardPitch);
  }
  // Both callbacks hold references to the loop's case, which is gone by now, so they must be
  // cleared before anything calls them again.
  GetActorServices().cameraYaw = nullptr;
  GetEffectEnv().viewPitch = nullptr;
  EffectPrimitive* p = Spawn(PRIM_SPELL_RING);
  effect->m_pos = {1, 2, 3};
  prim::FollowEffect(*p);
  EXPECT_FLOAT_EQ(p->m_pos.z, 3);
  p->m_effect = nullptr;  // a gone effect leaves the position alone
  effect->m_pos = {9, 9, 9};
  prim::FollowEffect(*p);
  EXPECT_FLOAT_EQ(p->m_pos.z, 3);
  p->m_effect = effect;
}

// A float can't hold every id above 2^24. The exact id is taken when it rounds to the float copy,
// as 16777217 does to 16777216. When they disagree, as with 5, the copy is newer information and
// wins. A copy that is negative, NaN, below 1 or too large for 32 bits gives 0.
TEST_F(ParticleRenderTest, ExactActorIdsBesideTheirFloatCopies) {
  EffectPrimitive& p = *Spawn(PRIM_SPELL_RING);
  const struct {
    uint32_t exact;
    float copy;
    uint32_t gid;
  } cases[] = {
      {0, 1234.0f, 1234},  {16777217, 16777216.0f, 16777217},
      {16777217, 5.0f, 5}, {0, 16777217.0f, 16777216},
      {0, -3.0f, 0},       {0, NAN, 0},
      {0, 0.5f, 0},        {0, 1e20f, 0},
      {77, 77.0f, 77},
  };
  for (const auto& c : cases) {
    p.m_actorGid = c.exact;
    EXPECT_EQ(p.ActorGid(c.copy), c.gid) << c.exact << " " << c.copy;
  }
}

}  // namespace
