// The hit flashes (effects 0 to 6 and the first frame of 183): lens flares on the screen, thin
// light columns turned away from the viewer, sprays of sparks and two rings of blue light. All act
// on frame 0; the screen-space ones keep the owner's projected point up to date.
#include "core/math/trig_tables.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// A thin column at the facing, 10 above the owner, shrinking in speed over its life.
struct ColumnShape {
  float outer, inner, heightSpeed, heightAccel;
};

// Returns null when no primitive can be had; ColumnHit ignores the result, so a missing column
// never holds up the sparks.
EffectPrimitive* HitColumn(EffectObject& e, int32_t facing, int32_t duration, const ColumnShape& c,
                           EffectRes texture) {
  EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN);
  if (!p) return nullptr;
  p->m_duration = duration;
  p->m_angle = float(facing);
  p->m_pitch = -90;
  orientPitchYaw(*p);
  p->m_anchorOffset = {0, -10, 0};
  p->m_speed = 0.7f;
  // Needs the duration and speed set above. The column loses half its speed over its life: 0.7
  // over 15 frames gives about -0.023 a frame, which ends at 0.35.
  p->m_accel = -0.5f * p->m_speed / float(p->m_duration);
  p->m_outerRadius = c.outer;
  p->m_innerRadius = c.inner;
  p->m_heightSpeed = c.heightSpeed;
  p->m_heightAccel = c.heightAccel;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  setTexture(*p, texture);
  return p;
}

// A colour of the sparks: white unless given.
struct SparkColour {
  int32_t red = 255, green = 255, blue = 255;
};
// The fields left out of a SparkColour stay 255, so `{}` gives white and {20, 20, 20} gives the
// dark sparks.
void SetSparkColour(EffectPrimitive& p, const SparkColour& c) {
  p.m_red = c.red;
  p.m_green = c.green;
  p.m_blue = c.blue;
}

// A spark sprite thrown within 40 degrees of the facing (speed = (rand % mod + base) / 100);
// `shrinks`: it shrinks to nothing over its life.
void HitSpark(EffectObject& e, int32_t facing, int speedMod, int speedBase, bool shrinks,
              const SparkColour& colour = {}) {
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return;
  // Angle and pitch are drawn in separate statements because the order of two draws inside one
  // argument list would be unspecified.
  const float angle = float(facing + effectRand() % 80 - 40);
  const float pitch = float(effectRand() % 100 - 50);
  sparkPlacement(*p, angle, pitch);
  // With mod 120 and base 80 the speed runs from 0.80 to 1.99; with 90 and 60, from 0.60 to 1.49.
  p->m_speed = float(effectRand() % speedMod + speedBase) * 0.01f;
  // 6 to 29 frames, never zero, which the divisions by the duration below rely on.
  p->m_duration = effectRand() % 24 + 6;
  p->m_accel = -0.5f * p->m_speed / float(p->m_duration);
  p->m_size = float(effectRand() % 100 + 60) * 0.01f;
  // Must come after the size and duration draws: a size of 0.6 over 6 frames loses 0.1 a frame and
  // ends at zero.
  if (shrinks) p->m_sizeSpeed = -p->m_size / float(p->m_duration);
  p->m_fadeOutFrame = 0;
  SetSparkColour(*p, colour);
  setSprite(*p, EffectRes::kParticle1);
  p->m_elementCount = 3;
  p->InitElements();
}

// The column hits 2 and 3: their wave, columns and sparks.
struct ColumnHitRow {
  EffectRes wave;
  // ColumnHit uses this to index `shapes`, so it must not exceed 2.
  int columns;
  ColumnShape shapes[2];
  int sparks, speedMod, speedBase;
};
constexpr ColumnHitRow kHit3 = {
    EffectRes::kWaveHit3, 2, {{1.5f, 1.5f, 0.5f, 0.2f}, {4, 1.5f, 0.25f, 0.2f}}, 8, 120, 80};
// The empty second shape is never read, because the column count is 1.
constexpr ColumnHitRow kHit4 = {EffectRes::kWaveHit4, 1, {{4, 0.5f, 0.25f, 0.15f}, {}}, 5, 90, 60};

void ColumnHit(EffectObject& e, const ColumnHitRow& row) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, row.wave);
  // The facing is taken once and shared, so the columns and the spray of sparks point the same
  // way.
  const int32_t a = facing180(e);
  for (int i = 0; i < row.columns; ++i) HitColumn(e, a, 15, row.shapes[i], EffectRes::kLens2);
  for (int i = 0; i < row.sparks; ++i) HitSpark(e, a, row.speedMod, row.speedBase, true);
}

// The crossed flares of hits 4 and 5.
struct CrossRow {
  EffectRes wave;
  // Each size is drawn as rand % mod + base, so no mod may be zero.
  int widthMod, widthBase, heightMod, heightBase;
  float heightSpeed;
};
// The first row draws widths of 20 to 24 and heights of 30 to 39, the second widths of 10 to 14
// and heights of 15 to 19.
constexpr CrossRow kCrossRows[2] = {{EffectRes::kWaveHit5, 5, 20, 10, 30, 2.5f},
                                    {EffectRes::kWaveHit6, 5, 10, 5, 15, 1.7f}};

void HitCross(EffectObject& e, const CrossRow& row) {
  // Stands before the frame test so that the projected point is renewed on every call, not just
  // when the flares are made.
  refreshScreenPos(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, row.wave);
  // One random roll serves both flares, so they cross at a right angle wherever the first one
  // lies.
  const int c = effectRand() % 360;
  for (int roll : {c, c + 90}) {
    EffectPrimitive* p = spawn(e, PRIM_SCREEN_QUAD);
    if (!p) return;
    p->m_roll = float(roll);
    p->m_duration = 17;
    p->m_anchorOffset.y = -20;
    p->m_rollSpeed = -5;
    // Takes two thirds off the spin without reversing it: about +0.196 a frame for 17 frames
    // brings -5 to about -1.67.
    p->m_rollAccel = -(2.0f / 3.0f) * p->m_rollSpeed / float(p->m_duration);
    p->m_widthSize = float(effectRand() % row.widthMod + row.widthBase);
    p->m_heightSize = float(effectRand() % row.heightMod + row.heightBase);
    // The width reaches zero on the last frame while the height keeps growing, so each flare thins
    // out to a line.
    p->m_widthSpeed = -p->m_widthSize / float(p->m_duration);
    p->m_heightSpeed = row.heightSpeed;
    p->m_heightAccel = 0.5f;
    p->m_fadeOutFrame = fadeAt(p->m_duration, 2);
    setTexture(*p, EffectRes::kLens2);
    p->m_parts[0].m_active = 0;
  }
}

// A blue ring facing away from the viewer, two sparks thrown forward and two bits thrown backward
// that bounce on the ground.
void RingSparkBurst(EffectObject& e, const SparkColour& colour) {
  if (e.m_frame != 0) return;
  const int32_t a = facing180(e);
  // A ring that cannot be spawned is skipped, and the sparks below still get their chance.
  if (EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN)) {
    p->m_duration = 10;
    p->m_angle = float(a);
    p->m_pitch = -90;
    orientPitchYaw(*p);
    p->m_anchorOffset = {0, -10, 0};
    p->m_speed = 0.7f;
    p->m_accel = -0.5f * p->m_speed / float(p->m_duration);
    p->m_outerRadius = 10;
    p->m_innerRadius = 5;
    p->m_heightSize = 3.5f;
    p->m_fadeOutFrame = fadeAt(p->m_duration, 2);
    setTexture(*p, EffectRes::kRingBlue);
  }
  // With minimal effects on, only the ring is shown.
  if (minimalEffects()) return;
  for (int i = 0; i < 2; ++i) HitSpark(e, a, 90, 60, false, colour);
  for (int i = 0; i < 2; ++i) {
    EffectPrimitive* p = spawn(e, PRIM_COIN);
    if (!p) return;
    // The angle runs from a + 140 to a + 219, the same 80 degree spread as the sparks but centred
    // on the opposite side.
    const float angle = float(a + effectRand() % 80 + 140);
    const float pitch = float(effectRand() % 100 - 50);
    sparkPlacement(*p, angle, pitch);
    // Makes the matrix a pure yaw rotation, so the drawn pitch does not tilt it. It has to follow
    // sparkPlacement.
    p->m_matrix.MakeYRotation(radians(p->m_angle));
    p->m_duration = effectRand() % 24 + 6;
    p->m_speed = float(effectRand() % 90 + 60) * 0.01f;
    p->m_accel = -0.5f * p->m_speed / float(p->m_duration);
    p->m_riseSpeed = float(effectRand() % 90 + 30) * -0.01f;
    // Twice the rise speed is taken back over the life, so the bit ends at the height it left:
    // -0.6 over 12 frames gains 0.1 a frame, stands still at frame 6 and falls at 0.6 by frame 12.
    p->m_riseAccel = -2 * p->m_riseSpeed / float(p->m_duration);
    p->m_size = float(effectRand() % 100 + 60) * 0.01f;
    p->m_fadeOutFrame = 0;
    SetSparkColour(*p, colour);
    setSprite(*p, EffectRes::kParticle1);
    p->m_elementCount = 3;
    p->InitElements();
  }
}

}  // namespace

void ScriptedEffects::PlayEffect0(EffectObject& e) { RingSparkBurst(e, {}); }
// The same burst with dark sparks.
void ScriptedEffects::PlayEffect180(EffectObject& e) { RingSparkBurst(e, {20, 20, 20}); }

void ScriptedEffects::PlayHit2(EffectObject& e, int32_t tint) {
  refreshScreenPos(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveHit2);
  for (int i = 0; i < 8; ++i) {
    const int b = i * 45;
    EffectPrimitive* p = spawn(e, PRIM_SCREEN_QUAD);
    if (!p) return;
    p->m_flags = 1;
    p->m_duration = effectRand() % 20 + 10;
    // Each flare strays from its 45 degree step by -15 to +14, so neighbours stay at least 16
    // degrees apart and keep their order.
    p->m_roll = float(b - 15 + effectRand() % 30);
    // The flare's angle is its own roll, stray included, while the anchor offset below uses the
    // exact step `b`.
    p->m_angle = p->m_roll;
    p->m_speed = float(effectRand() % 45 + 5) * 0.1f;
    p->m_accel = -0.5f * p->m_speed / float(p->m_duration);
    p->m_widthSize = float(effectRand() % 15 + 5);
    p->m_heightSize = float(effectRand() % 20 + 20);
    p->m_widthSpeed = -p->m_widthSize / float(p->m_duration);
    p->m_heightSpeed = 1.5f;
    p->m_heightAccel = 0.25f;
    const float r = float(effectRand() % 5);
    p->m_anchorOffset.x = GetSin(b) * r;
    // Puts the start 0 to 4 units out from a point 20 above the anchor: b = 0 lies straight up, b
    // = 90 to the right.
    p->m_anchorOffset.y = -GetCos(b) * r - 20;
    // Any nonzero tint lowers red and green only; blue keeps the value it had from spawn.
    if (tint) {
      p->m_red = 120;
      p->m_green = 120;
    }
    p->m_alpha = 0;
    // The alpha climbs from 0 to its maximum in 8 frames; the maximum is the one spawn left, as it
    // is not set here.
    p->m_alphaSpeed = p->m_alphaMax / 8;
    p->m_parts[0].m_active = 0;
    setTexture(*p, i % 2 == 0 ? EffectRes::kLens1 : EffectRes::kLens2);
  }
}

void ScriptedEffects::PlayHit3(EffectObject& e) { ColumnHit(e, kHit3); }

void ScriptedEffects::PlayHit4(EffectObject& e) {
  // Has to run here on each call, since ColumnHit does nothing after frame 0 and does not refresh
  // the point itself.
  refreshScreenPos(e);
  ColumnHit(e, kHit4);
}

void ScriptedEffects::PlayHit5(EffectObject& e) { HitCross(e, kCrossRows[0]); }
void ScriptedEffects::PlayHit6(EffectObject& e) { HitCross(e, kCrossRows[1]); }

void ScriptedEffects::PlayRingBlue(EffectObject& e) {
  if (e.m_frame != 0) return;
  // This ring widens from 6 to about 10.4 over its 55 frames while its height drops from 6.5 to
  // about 1. The second ring turns the other way at the same rate.
  if (EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN)) {
    p->m_duration = 55;
    p->m_accel = -0.00007f;
    p->m_angleSpeed = -10;
    p->m_outerRadius = 6;
    p->m_outerRadiusSpeed = 0.08f;
    p->m_innerRadius = 5;
    p->m_heightSize = 6.5f;
    p->m_heightSpeed = -0.1f;
    p->m_alpha = 5;
    p->m_alphaMax = 245;
    p->m_alphaSpeed = 10;
    p->m_fadeOutFrame = fadeAt(p->m_duration, 5);
    setTexture(*p, EffectRes::kRingBlue);
  }
  if (EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN)) {
    p->m_duration = 55;
    p->m_wedgeAngle = 45;
    p->m_angleSpeed = 10;
    p->m_outerRadius = 4.5f;
    p->m_innerRadius = 4.5f;
    p->m_heightSpeed = 2.5f;
    // The height grows, stops halfway and returns to where it began: 2.5 a frame falls to zero
    // after 27.5 frames and reaches -2.5 at frame 55.
    p->m_heightAccel = -2 * p->m_heightSpeed / float(p->m_duration);
    p->m_alpha = 160;
    p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
    setTexture(*p, EffectRes::kRingBlue);
  }
}
