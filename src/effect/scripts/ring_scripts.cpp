// Rings, sparks and smoke (effects 61, 71, 72, 73, 81, 140): a glow with pulsing blue rings and
// circling sparks, swirls of rising sparks, rings pushed out behind a character and a slowly
// turning ring.
#include "actor/render_object.h"
#include "effect/primitives/primitive_math.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

constexpr int32_t kPulseCycle = 145;

// A ring standing behind the owner (yaw 180 minus its heading), pushed out along its facing.
EffectPrimitive* RingBehind(EffectObject& e, int32_t duration, float outer, float inner,
                            float height, EffectRes texture) {
  EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN);
  if (!p) return nullptr;
  p->m_duration = duration;
  p->m_angle = float(facing180(e));
  p->m_pitch = -90;
  orientPitchYaw(*p);
  p->m_anchorOffset = {0, -10, 0};
  // The acceleration removes half the speed over the duration, whatever its length: for 15 frames
  // it is about -0.023, leaving 0.35 of 0.7. The duration must not be 0.
  p->m_speed = 0.7f;
  p->m_accel = 0.7f / float(duration) * -0.5f;
  p->m_outerRadius = outer;
  p->m_innerRadius = inner;
  p->m_heightSize = height;
  setTexture(*p, texture);
  return p;
}

// A spark of the swirls, 30 above the effect, circling out as it rises.
EffectPrimitive* SwirlSpark(EffectObject& e, float radiusSpeed, float riseSpeed, float angleSpeed) {
  // Leaves InitElements to the caller, which first sets the fields that differ between the swirls.
  EffectPrimitive* p = spawn(e, PRIM_PARTICLE_SPRITE);
  if (!p) return nullptr;
  p->m_duration = 300;
  p->m_radius = 0.1f;
  p->m_radiusSpeed = radiusSpeed;
  p->m_riseSpeed = riseSpeed;
  p->m_angle = 2;
  p->m_angleSpeed = angleSpeed;
  p->m_angleAccel = -0.01f;
  p->m_size = 1.2f;
  p->m_matrix.MakeYRotation(radians(p->m_angle));
  // The start is 0.1 out along the turned third row, plus -30 along Row1. The matrix must already
  // hold the rotation by m_angle.
  p->m_anchorOffset =
      prim::Add(alongRow2(p->m_matrix, p->m_radius), prim::Scale(prim::Row1(p->m_matrix), -30));
  setSprite(*p, EffectRes::kParticle1);
  return p;
}

}  // namespace

void ScriptedEffects::PlayEffect61(EffectObject& e) {
  // The reset comes before the frame is read, so frame 145 runs as frame 0 and spawns a new glow.
  // The old glow lasts 158 frames and starts fading at 148, so the two overlap and the light does
  // not break off between cycles.
  if (e.m_frame == kPulseCycle) e.m_frame = 0;
  const int32_t f = e.m_frame;
  if (f == 0) {
    if (EffectPrimitive* p = spawn(e, PRIM_RING)) {
      p->m_duration = 158;
      p->m_flags |= 1;
      p->m_radius = 15;
      p->m_anchorOffset.y -= 1;
      p->m_pitch = 90;
      p->m_alpha = 0;
      p->m_alphaMax = 128;
      p->m_alphaSpeed = p->m_alphaMax * 0.1f;
      p->m_fadeOutFrame = 148;
      p->InitElements();
      setTexture(*p, EffectRes::kAlphaDown);
    }
  }
  // Gives a ring on frames 0, 28, 56, 84 and 112. The bound keeps out frame 140, just before the
  // restart.
  if (f % 28 == 0 && f < 117) {
    if (EffectPrimitive* p = spawn(e, PRIM_RING)) {
      p->m_duration = 80;
      p->m_innerRadius = 4;
      p->m_pitch = 90;
      p->m_matrix.MakeXRotation(radians(p->m_pitch));
      p->m_anchorOffset.y -= 1;
      p->m_radius = 14;
      p->m_radiusSpeed = -0.15f;
      p->m_alpha = 5;
      p->m_alphaSpeed = 10;
      p->m_alphaMax = 200;
      // Frame and value are appended as a pair, so the two lists must stay in step.
      p->m_keyFrames.push_back(20);
      p->m_keyValues.push_back(0);
      // The fade starts at 80 - 80 / 5 = 64.
      p->m_fadeOutFrame = fadeAt(p->m_duration, 5);
      p->InitElements();
      setTexture(*p, EffectRes::kRingBlue);
    }
  }
  if (f % 10 == 0) {
    EffectPrimitive* p = spawn(e, PRIM_PARTICLE_SPRITE);
    if (!p) return;
    // The whole-number division gives 0 or 1, so the radius is either 5 or 5.75 and nothing
    // between.
    p->m_radius = 5 + 0.75f * float((effectRand() % 200) / 100);
    p->m_radiusSpeed = 0.0005f;
    p->m_duration = 130;
    p->m_angle = float(effectRand() % 360);
    p->m_angleSpeed = 2;
    p->m_riseSpeed = -0.2f;
    // The two minus signs make this positive, about 0.001. Over 130 frames it takes two thirds off
    // the rise speed, from -0.2 to about -0.067.
    p->m_riseAccel = -0.2f / 130 * (-2.0f / 3.0f);
    p->m_matrix.MakeYRotation(radians(p->m_angle));
    p->m_anchorOffset = alongRow2(p->m_matrix, p->m_radius);
    p->m_size = 0.7f;
    // Whole-number division again: 130 - 43 = 87.
    p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
    setSprite(*p, EffectRes::kParticle1);
    p->InitElements();
  }
}

void ScriptedEffects::PlayEffect71(EffectObject& e) {
  // A spark starts on frame 0 and again on frame 130, and the duration of 200 set below leaves
  // room for both.
  if (e.m_frame % 130 != 0) return;
  e.m_duration = 200;
  if (EffectPrimitive* p = SwirlSpark(e, 0.2f, 0.1f, 15)) {
    p->m_riseAccel = 0.005f;
    p->InitElements();
  }
}

void ScriptedEffects::PlayEffect72(EffectObject& e) {
  followOwner(e);
  const int32_t f = e.m_frame;
  // The duration is rewritten on each tenth frame and shrinks as the frame grows: 500 at frame 0,
  // 260 at frame 240 and 250 at frame 250, where the two meet.
  if (f % 10 != 0) return;
  // Ends at frame 250 whatever the table says.
  e.m_duration = 500 - f;
  if (EffectPrimitive* p = SwirlSpark(e, 0.15f, 0.15f, 8)) {
    p->m_useRadiusKeys = 1;
    p->m_keyIndex = 0;
    // One key at frame 95, whose value is the opposite of the radius speed of 0.15 given above.
    // The three key lists hold one entry each and belong together.
    p->m_keyFrames = {95};
    p->m_keyValues = {-0.15f};
    p->m_keyLimits = {p->m_radiusAccel};
    p->InitElements();
  }
}

void ScriptedEffects::PlayEffect73(EffectObject& e) {
  const int32_t f = e.m_frame;
  if (f == 0 || f == 5) {
    if (EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN)) {
      // The second column starts 5 frames later and lives 5 frames less, so both end at frame 20.
      // It is turned a further 100 degrees and starts at alpha 205 instead of 240.
      p->m_duration = 20 - f;
      p->m_angle = float(facing180(e) + 20 * f);
      orientPitchYaw(*p);
      p->m_outerRadius = 8;
      p->m_innerRadius = 3;
      // Both radii get the same speed and acceleration, so the band keeps its width of 5 while it
      // spreads.
      p->m_outerRadiusSpeed = p->m_innerRadiusSpeed = 0.5f;
      p->m_outerRadiusAccel = p->m_innerRadiusAccel = -0.03f;
      p->m_heightSize = 3.5f;
      p->m_alpha = float(240 - 7 * f);
      p->m_fadeOutFrame = fadeAt(p->m_duration, 2);
      setTexture(*p, EffectRes::kRingBlue);
    }
  }
  if (f != 0) return;
  EffectPrimitive* p = spawn(e, PRIM_RING);
  if (!p) return;
  p->m_duration = 50;
  p->m_renderFlags |= RF_OVERLAY;
  p->m_pitch = 90;
  p->m_radius = 8;
  p->m_radiusSpeed = 0.7f;
  // Sized to use up the radius speed of 0.7 in 30 updates.
  p->m_radiusAccel = -0.7f / 30;
  p->m_innerRadius = 5;
  p->m_changeFrame = 20;
  p->m_pendSpeed = 0.08f;
  p->m_pendAccel = 0;
  p->m_alpha = 45;
  p->m_fadeOutFrame = 35;
  p->InitElements();
  setTexture(*p, EffectRes::kRingYellow);
}

void ScriptedEffects::PlayEffect81(EffectObject& e) {
  if (e.m_frame != 0) return;
  if (EffectPrimitive* p = RingBehind(e, 15, 11, 6, 2.5f, EffectRes::kRingYellow))
    p->m_fadeOutFrame = 8;
}

void ScriptedEffects::PlayEffect140(EffectObject& e) {
  const int32_t f = e.m_frame;
  if (f % 25 != 0) return;
  EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN);
  if (!p) return;
  p->m_angleSpeed = 1.5f;
  p->m_angleAccel = 0.03f;
  p->m_heightSize = 7.5f;
  p->m_innerRadius = 7.5f;
  p->m_alpha = 240;
  // The ring of frame 0 lasts as long as the effect and keeps its radii. Those spawned every 25
  // frames after it live 60 frames and shrink inward.
  if (f == 0) {
    p->m_duration = e.m_duration;
    p->m_outerRadius = 11;
    p->m_fadeOutFrame = fadeAt(p->m_duration, 10);
  } else {
    p->m_duration = 60;
    p->m_outerRadius = 10.5f;
    // The shrinking slows to a stop after 40 updates (0.003 x 40 = 0.12), by which time the fade
    // that starts at 30 is under way. Equal rates keep the band 3 wide.
    p->m_innerRadiusSpeed = p->m_outerRadiusSpeed = -0.12f;
    p->m_innerRadiusAccel = p->m_outerRadiusAccel = 0.003f;
    p->m_fadeOutFrame = 30;
  }
  setTexture(*p, EffectRes::kRingYellow);
}
