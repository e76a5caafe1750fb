// Wizard bursts and thrown sprites (effects 62, 80, 116, 117, 118, 216, 217): the sight
// trasher's rings of fire sprites and their shadows, the rapid fire bolts, the water ball and the
// coloured trails arcing to the target, and the water and fire-ivy columns.
#include "actor/actor_messages.h"
#include "actor/render_object.h"
#include "core/math/trig_tables.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"
#include "engine/renderer.h"

using namespace fx;

namespace {

// Scripts that turn an effect's frame counter into spawned primitives and sounds. Each Play method
// reads m_frame and does its work only on chosen frames; the primitives then move and fade by the
// values given at spawn. The sight trasher and the fire bolts spread their spawns over several
// frames, so they need to see every one of those frames, while the arcs and columns do everything
// on frame 0. The two columns and the two coloured arcs share one helper each and differ only in
// the arguments.
constexpr int32_t kSightEffect = 22;

// One wave of the sight trasher: eight sprites on a circle moving out, the later waves smaller,
// fainter and shorter-lived; the shadows lie on the ground under them.
void SightRing(EffectObject& e, int32_t f, bool shadow) {
  // Integer halves: the waves of frames 0, 5, 10 and 15 start at radii 5, 7, 10 and 12.
  const int r = f / 2 + 5;
  for (int i = 0; i < 8; ++i) {
    const int a = -45 * i;
    const float s = GetSin(a), c = GetCos(a);
    EffectPrimitive* p = spawn(e, PRIM_SPRITE);
    if (!p) return;
    // The times shrink by the wave's start frame, so all waves turn, fade and end together at
    // effect frames 35, 65 and 85.
    p->m_duration = 85 - f;
    p->m_flags |= 0x400;
    p->m_anchorOffset = {float(r) * s, shadow ? 0.0f : float(f / 3 - 20), -float(r) * c};
    p->m_velocity = {s, 0, -c};
    p->m_frameInterval = shadow ? 3 : 3 + effectRand() % 2;
    // Sprites measure 2.5, 2, 1.5 and 1 over the four waves; a shadow starts at 1 and is down to
    // 0.5 at frame 15.
    p->m_size = shadow ? 1 - float(f) / 30 : 2.5f - 0.1f * float(f);
    p->m_alpha = float(2 * (75 - f));
    p->m_acceleration = {0, 0, 0};
    p->m_pendVelocity = {0.5f * s, 0, -0.5f * c};
    p->m_changeFrame = 35 - f;
    p->m_pendAcceleration = {-0.004f, 0, 0.004f};
    p->m_fadeOutFrame = 65 - f;
    setSprite(*p, shadow ? EffectRes::kShadow : EffectRes::kSightSprite);
    p->InitElements();
  }
}

// A picture rising 25 units in place over the effect's life.
void RisingColumn(EffectObject& e, EffectRes wave, std::initializer_list<EffectRes> textures) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, wave);
  EffectPrimitive* p = spawn(e, PRIM_FLAT_QUAD);
  if (!p) return;
  const int32_t d = e.m_duration;
  p->m_duration = d;
  p->m_flags = 0x140;
  p->m_renderFlags |= RF_ADDITIVE;
  p->m_widthSize = p->m_heightSize = 3.5f;
  // Negative y is up. Dividing by the duration spreads the 25 units over the whole life, and a
  // duration of 0 leaves the picture still instead of dividing by zero.
  p->m_velocity.y = d > 0 ? -25.0f / float(d) : 0;
  p->m_anchorOffset.y = -5;
  p->m_frameInterval = 5;
  setTextureList(*p, textures);
}

void ColouredArcs(EffectObject& e, int32_t red, int32_t blue) {
  if (e.m_frame != 0) return;
  for (float roll : {-90.0f, 0.0f, 90.0f})
    orbitArc(e, {60, 2, 2, roll, 1.7f, 7, EffectRes::kParticle1, red, 100, blue});
}

}  // namespace

void ScriptedEffects::PlayWizardSightrasher(EffectObject& e) {
  refreshScreenPos(e);
  const int32_t f = e.m_frame;
  if (f == 0) {
    // The owner is told to end its effect 22 before the rings appear; an effect without an owner
    // skips this.
    if (e.m_owner) e.m_owner->SendMsg(nullptr, OM_STOP_EFFECT, kSightEffect, 0, 0);
    playWaveAtEffect(e, EffectRes::kWaveSightrasher);
  }
  if (f % 5 == 0 && f < 20) {
    SightRing(e, f, false);
    SightRing(e, f, true);
  }
  if (f == 10) {
    EffectPrimitive* p = spawn(e, PRIM_RING);
    if (!p) return;
    p->m_duration = 30;
    p->m_pitch = 90;
    p->m_radiusSpeed = 2.5f;
    // Over 30 frames the speed loses two thirds, from 2.5 to about 0.83, so the ring slows without
    // ever turning back.
    p->m_radiusAccel = 2.5f / 30 * (-2.0f / 3.0f);
    p->m_innerRadius = -10;
    p->m_alpha = 150;
    p->m_fadeOutFrame = 20;
    p->InitElements();
    setTexture(*p, EffectRes::kRingYellow);
  }
}

void ScriptedEffects::PlayFireball2(EffectObject& e) {
  const int32_t f = e.m_frame;
  // Four bolts, four frames apart, each with its own sound; the later ones are fainter, like a
  // trail behind the first.
  if (f != 0 && f != 4 && f != 8 && f != 12) return;
  playWaveAtEffect(e, EffectRes::kWaveFireBall);
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return;
  p->m_duration = 15;
  p->m_flags |= 0x120;
  p->m_anchorOffset = {0, -15, 0};
  aimAtTarget(*p, e, p->m_duration);
  p->m_size = 1;
  p->m_frameInterval = 1;
  p->m_alpha = f == 0 ? 254.0f : f == 4 ? 180.0f : f == 8 ? 130.0f : 80.0f;
  setSprite(*p, EffectRes::kSpearSprite);
  p->InitElements();
}

void ScriptedEffects::PlayWizardWaterballChulung2(EffectObject& e) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveWaterball);
  orbitArc(e, {40, 1, 3.5f, 0, 0.75f, 12, EffectRes::kWaterballSprite});
}

void ScriptedEffects::PlayEffect216(EffectObject& e) { ColouredArcs(e, 250, 100); }
void ScriptedEffects::PlayEffect217(EffectObject& e) { ColouredArcs(e, 100, 250); }

void ScriptedEffects::PlayWizardWaterballChulung(EffectObject& e) {
  RisingColumn(e, EffectRes::kWaveWaterball,
               {EffectRes::kWaterOutA, EffectRes::kWaterOutB, EffectRes::kWaterOutC});
}

void ScriptedEffects::PlayWizardFireIvy(EffectObject& e) {
  RisingColumn(e, EffectRes::kWaveFireIvy, {EffectRes::kFireIvy});
}
