// Hunter traps and lightning balls (effects 93, 94, 99, 100, 115, 119, 452): two lightning balls
// flying to the target, a pulsing flash with a plasma ball, the flasher's flash and light rays,
// the spray of a removed trap, the blitz-beat strike with its rings, and the detection ring.
#include "actor/render_object.h"
#include "core/math/trig_tables.h"
#include "effect/primitives/primitive_math.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"
#include "engine/renderer.h"

using namespace fx;

namespace {

// A flat quad drawn additively over everything, 5 above the effect.
EffectPrimitive* Glow(EffectObject& e, int32_t duration, bool overlay) {
  EffectPrimitive* p = spawn(e, PRIM_FLAT_QUAD);
  if (!p) return nullptr;
  p->m_duration = duration;
  p->m_flags |= 0x40;
  p->m_renderFlags |= RF_ADDITIVE;
  if (overlay) p->m_renderFlags |= RF_OVERLAY;
  p->m_anchorOffset.y = -5;
  return p;
}

// One streak flying forward. Its yaw is the owner's heading, or the effect's own when there is no
// owner, and PlayHunterBlitzbeat makes ten on frame 0 that differ only in their random draws.
void BlitzStreak(EffectObject& e) {
  EffectPrimitive* p = spawn(e, PRIM_FLYING_QUAD);
  if (!p) return;
  p->m_duration = 20;
  p->m_renderFlags |= RF_OVERLAY;
  p->m_angle = e.m_owner ? e.m_owner->m_heading : e.m_heading;
  p->m_matrix.MakeYRotation(radians(p->m_angle));
  p->m_velocity = alongRow2(p->m_matrix, 15);
  prim::AddTo(p->m_offset, p->m_velocity);
  // A random spot on a circle of radius 3.5 at height -7: w = 0 gives {0, -7, -3.5} and w = 90
  // gives {3.5, -7, 0}.
  const int w = effectRand() % 360;
  p->m_anchorOffset = {3.5f * GetSin(w), -7, -3.5f * GetCos(w)};
  p->m_speed = -1.2f;
  p->m_accel = -0.1f;
  p->m_widthSize = float(effectRand() % 40 + 20) * 0.1f;
  p->m_heightSize = 0.2f;
  p->m_widthSpeed = 0.1f;
  p->m_widthAccel = -0.01f;
  p->m_alpha = 0;
  p->m_alphaMax = 250;
  p->m_alphaSpeed = 125;
  p->m_changeFrame = 10;
  p->m_pendSpeed = -0.3f;
  p->m_pendAccel = 0.001f;
  p->m_fadeOutFrame = 18;
  p->m_parts[0].m_active = 0;
  setTexture(*p, EffectRes::kAcCenter2);
}

void BlitzRing(EffectObject& e) {
  EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN);
  if (!p) return;
  p->m_duration = 12;
  p->m_angle = e.m_owner ? e.m_owner->m_heading : e.m_heading;
  // Pitch and yaw have to be set before orientPitchYaw, and the matrix it leaves is read just
  // below for the velocity.
  p->m_pitch = -90;
  orientPitchYaw(*p);
  const matrix& m = p->m_matrix;
  p->m_velocity =
      prim::Add(prim::Add(prim::Translation(m), prim::Scale(prim::Row1(m), -2)), prim::Row2(m));
  prim::AddTo(p->m_offset, p->m_velocity);
  // Whole-number division makes the spread uneven: draws 1 to 4 give 0, 5 to 9 give 1 and only 10
  // gives 2. The next line yields -12 to -2 the same way.
  const int ax = (effectRand() % 10 + 1) / 5;
  const int ay = (effectRand() % 20 + 1) / 2 - 12;
  p->m_anchorOffset = {float(ax), float(ay), 0};
  p->m_speed = 0.4f;
  // Takes off half the speed over the ring's life: 0.4 / 12 / 2 is about 0.0167 a step, or 0.2 in
  // 12 steps. The 0.4 and 12 repeat the speed and duration above, so change them together.
  p->m_accel = -0.4f / 12 / 2;
  p->m_outerRadius = 1.5f;
  p->m_innerRadius = 0.5f;
  p->m_heightSize = 3.5f;
  p->m_fadeOutFrame = 6;
  setTexture(*p, EffectRes::kMagicGreen);
}

}  // namespace

// Meant to be called on every update. A flash lasts 10 frames and a new one starts every 20, so
// flashes never overlap; the ball starts on frame 10, between two flashes, with its own life of
// 300.
void ScriptedEffects::PlayThunderPlasma(EffectObject& e, int32_t variant) {
  followOwner(e);
  const bool second = variant == 1;
  if (e.m_frame % 20 == 0) {
    if (EffectPrimitive* p = Glow(e, 10, true)) {
      p->m_widthSpeed = p->m_heightSpeed = 2.5f;
      p->m_changeFrame = 10;
      p->m_pendWidthSpeed = p->m_pendHeightSpeed = 0;
      p->m_pendWidthAccel = p->m_pendHeightAccel = 0;
      p->m_fadeOutFrame = 1;
      setTexture(*p, second ? EffectRes::kPokjukD : EffectRes::kThunderPang);
    }
  }
  if (e.m_frame == 10) {
    if (EffectPrimitive* p = Glow(e, 300, true)) {
      p->m_widthSize = p->m_heightSize = 7.5f;
      p->m_frameInterval = 1;
      using R = EffectRes;
      if (second)
        setTextureList(
            *p, {R::kTwirlSoft, R::kThunderBallB, R::kTwirlSoft, R::kThunderBallC, R::kTwirlSoft});
      else
        setTextureList(*p, {R::kPlazmaBlastA, R::kPlazmaBlastB, R::kThunderBallD, R::kThunderBallE,
                            R::kThunderBallF});
    }
  }
}

void ScriptedEffects::PlayShockwaveTrap(EffectObject& e, int32_t) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveShockwaveTrap);
  // Both balls share start, target and life, so they fly as one: a plain centre and a larger
  // animated ball around it. The 20 given to aimAtTarget matches the duration given to Glow; keep
  // them equal.
  for (int ball = 0; ball < 2; ++ball) {
    EffectPrimitive* p = Glow(e, 20, false);
    if (!p) return;
    p->m_flags |= 0x400;
    aimAtTarget(*p, e, 20);
    using R = EffectRes;
    if (ball == 0) {
      p->m_widthSize = p->m_heightSize = 3.5f;
      p->m_alpha = 170;
      setTexture(*p, R::kThunderCenter);
    } else {
      p->m_widthSize = p->m_heightSize = 4.5f;
      p->m_frameInterval = 1;
      setTextureList(*p, {R::kThunderBallA, R::kThunderBallB, R::kThunderBallC, R::kThunderBallD,
                          R::kThunderBallE, R::kThunderBallF});
    }
  }
}

void ScriptedEffects::PlayHunterFlasher(EffectObject& e) {
  refreshScreenPos(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveFlasher);
  if (EffectPrimitive* p = spawn(e, PRIM_FLAT_QUAD)) {
    p->m_duration = 70;
    // Assigned, not added: this replaces whatever flags spawn left, unlike the render flags on the
    // next line.
    p->m_flags = 0x41;
    p->m_renderFlags |= RF_ADDITIVE;
    p->m_anchorOffset.y = -10;
    p->m_widthSize = p->m_heightSize = 20;
    p->m_alpha = 0;
    p->m_alphaSpeed = 200.0f / 6;
    p->m_alphaMax = 200;
    p->m_useAlphaKeys = 1;
    p->m_keyFrames = {40, 100};
    p->m_keyValues = {120, 0};
    p->m_keyLimits = {200, 80};
    p->m_fadeOutFrame = 60;
    setTexture(*p, EffectRes::kThunderCenter);
  }
  for (int i = 0; i < 20; ++i) {
    EffectPrimitive* p = lightWedge(e, 70, 5, EffectRes::kAlphaCenterUpper);
    if (!p) return;
    p->m_heightSize = float(effectRand() % 40 + 20);
    p->m_heightSpeed = float(effectRand() % 30 + 50) * 0.1f;
    p->m_alpha = 0;
    p->m_alphaSpeed = 20;
    p->m_alphaMax = 200;
    p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  }
}

void ScriptedEffects::PlayHunterRemovetrap(EffectObject& e) {
  const int32_t f = e.m_frame;
  if (f == 0) playWaveAtEffect(e, EffectRes::kWaveRemoveTrap);
  // Two bursts of twelve, on frames 0 and 7; the sound goes with the first only.
  if (f != 0 && f != 7) return;
  for (int i = 0; i < 12; ++i) {
    EffectPrimitive* p = spawn(e, PRIM_PARTICLE_SPRITE);
    if (!p) return;
    p->m_duration = 50;
    p->m_radiusSpeed = 0.2f;
    p->m_riseSpeed = -2;
    // Works against the rise of -2: at 0.08 the upward motion is used up after 25 of the 50 steps,
    // at 0.089 after about 22, and then the particle sinks.
    p->m_riseAccel = float(effectRand() % 10) * 0.001f + 0.08f;
    p->m_angle = float(effectRand() % 360);
    p->m_size = 0.8f;
    p->m_matrix.MakeYRotation(radians(p->m_angle));
    p->m_fadeOutFrame = 35;
    setSprite(*p, EffectRes::kParticle1);
    p->InitElements();
  }
}

void ScriptedEffects::PlayHunterBlitzbeat(EffectObject& e) {
  const int32_t f = e.m_frame;
  if (f == 5) playWaveAtEffect(e, EffectRes::kWaveBlitzBeatFirst);
  if (f == 30) playWaveAtEffect(e, EffectRes::kWaveBlitzBeat);
  followOwner(e);
  // The rings are counted by each blitz beat for itself, so that overlapping beats keep theirs.
  if (f == 0) {
    e.m_counter = 0;
    for (int i = 0; i < 10; ++i) BlitzStreak(e);
  }
  // One ring every third frame from 36 until there are as many as the effect's level: level 5
  // gives frames 36, 39, 42, 45 and 48. The effect has to live that long for all of them to show,
  // and level 0 gives none.
  if (f >= 36 && f % 3 == 0 && e.m_counter < e.m_level) {
    BlitzRing(e);
    ++e.m_counter;
  }
}

void ScriptedEffects::PlayHunterDetecting(EffectObject& e) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveDetecting);
  EffectPrimitive* p = spawn(e, PRIM_FLAT_QUAD);
  if (!p) return;
  p->m_duration = 57;
  p->m_widthSpeed = p->m_heightSpeed = 1.5f;
  // Adds 1.5 over 14 steps, so the growth has doubled to 3.0 by step 14, before it drops to 0.1 at
  // the change frame, 17.
  p->m_widthAccel = p->m_heightAccel = 1.5f / 14;
  p->m_velocity.y = -0.5f;
  p->m_roll = 90;
  p->m_changeFrame = 17;
  p->m_pendWidthSpeed = p->m_pendHeightSpeed = 0.1f;
  p->m_pendWidthAccel = p->m_pendHeightAccel = 0.1f / 30;
  p->m_fadeOutFrame = 40;
  p->m_anchorOffset.y = -5;
  setTexture(*p, EffectRes::kFashasha);
}
