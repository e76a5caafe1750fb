// Light bursts on the caster (effects 40, 82, 98, 121, 128, 215): fans of spinning light wedges
// over a glow or a shrinking ring of light, a ring on the ground, a few sparks, and a puff of
// smoke on the owner.
#include "actor/actor_messages.h"
#include "actor/render_object.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// A glow or ring of light around the screen point (PRIM_SCREEN_RING).
EffectPrimitive* ScreenGlow(EffectObject& e, int32_t duration, float lift, EffectRes texture) {
  // Null on failure, so callers must test the result before setting more fields.
  EffectPrimitive* p = spawn(e, PRIM_SCREEN_RING);
  if (!p) return nullptr;
  p->m_duration = duration;
  p->m_anchorOffset.y = lift;
  setTexture(*p, texture);
  return p;
}

// The fade-in lasts max / speed frames: 15 and 150 take 10 frames, 130 / 6 and 130 take 6.
void FadeIn(EffectPrimitive& p, float speed, float max) {
  p.m_alpha = 0;
  p.m_alphaSpeed = speed;
  p.m_alphaMax = max;
}

// The widening ring of light of stone curse and overthrust.
void WideningRing(EffectObject& e, int32_t duration, float accelSpan) {
  EffectPrimitive* p = ScreenGlow(e, duration, -20, EffectRes::kAlphaCenter);
  if (!p) return;
  p->m_fadeOutFrame = 0;
  p->m_wedgeAngle = 10;
  p->m_innerRadius = 10;
  p->m_radiusSpeed = 7;
  // The widening stops after half of `accelSpan`, which must not be zero. A span of 80 gives
  // -0.175 a frame, so a speed of 7 is used up at frame 40.
  p->m_radiusAccel = 7 / accelSpan * -2;
}

}  // namespace

void ScriptedEffects::PlayBash2(EffectObject& e) {
  refreshScreenPos(e);
  const int32_t f = e.m_frame;
  if (f == 0) {
    if (EffectPrimitive* p = ScreenGlow(e, 20, -40, EffectRes::kAlphaDown)) {
      p->m_radius = 370;
      // Loses a twentieth of the radius each frame, 18.5, and so closes to nothing exactly at the
      // end of its 20 frames.
      p->m_radiusSpeed = 370 * -0.05f;
      p->m_flags |= 1;
      FadeIn(*p, 130.0f / 6, 130);
      p->m_fadeOutFrame = 10;
    }
    for (int i = 0; i < 5; ++i) {
      EffectPrimitive* p = lightWedge(e, 20, 5, EffectRes::kAlphaCenterUpper);
      // Leaves only the loop, so followOwner below still runs on this frame.
      if (!p) break;
      p->m_period = -1;
      if (e.m_owner) {
        // The velocity field carries the owner's ground position here: its y holds the owner's z,
        // not a height. Without an owner it is left as it was.
        p->m_velocity.x = e.m_owner->m_pos.x;
        p->m_velocity.y = e.m_owner->m_pos.z;
      }
      p->m_heightSize = float(effectRand() % 30 + 350);
      p->m_heightSpeed = float(effectRand() % 30 + 150) * -0.1f;
      FadeIn(*p, 15, 150);
      p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
    }
  }
  if (f == 37) playWaveAtEffect(e, EffectRes::kWaveBash);
  followOwner(e);
  if (f == 50) {
    EffectPrimitive* p = spawn(e, PRIM_FLAT_QUAD);
    if (!p) return;
    p->m_duration = 30;
    p->m_roll = 90;
    p->m_widthSpeed = p->m_heightSpeed = 1.5f;
    p->m_widthAccel = p->m_heightAccel = 0.15f;
    p->m_anchorOffset.y = -7;
    p->m_alpha = 150;
    p->m_fadeOutFrame = 20;
    // The ring speeds up from 1.5 to 3.75 by frame 15, then the pending values take over: 0.5 less
    // 1/30 a frame comes to rest at frame 30, when the ring ends.
    p->m_changeFrame = 15;
    p->m_pendWidthSpeed = p->m_pendHeightSpeed = 0.5f;
    p->m_pendWidthAccel = p->m_pendHeightAccel = -1.0f / 30;
    p->InitElements();
    setTexture(*p, EffectRes::kRingLiner);
  }
}

void ScriptedEffects::PlayBlackAdrenalinerush(EffectObject& e) {
  refreshScreenPos(e);
  const int32_t f = e.m_frame;
  if (f == 30) playWaveAtEffect(e, EffectRes::kWaveAdrenalineRushB);
  if (f != 0) return;
  e.m_duration = 300;
  playWaveAtEffect(e, EffectRes::kWaveAdrenalineRushA);
  for (int i = 0; i < 20; ++i) {
    EffectPrimitive* p = lightWedge(e, 80, 5, EffectRes::kAlphaCenterUpper);
    // Returns rather than breaks, so a failed wedge also drops the four sprites below.
    if (!p) return;
    p->m_heightSize = 0;
    // Grows by about 3.8 to 5.3 a frame until frame 40, when the pending height speed of 0 stops
    // it and the pending speed of 1.5 to 2.4 sets in.
    p->m_heightSpeed = float(effectRand() % 20 + 50) / 13;
    p->m_changeFrame = 40;
    p->m_pendSpeed = float(effectRand() % 10 + 15) * 0.1f;
    p->m_pendAccel = 0;
    p->m_pendHeightSpeed = 0;
  }
  for (int yaw = 0; yaw < 360; yaw += 90) {
    EffectPrimitive* p = spawn(e, PRIM_PARTICLE_SPRITE);
    if (!p) return;
    p->m_duration = 100;
    p->m_radius = 7;
    p->m_riseSpeed = -0.1f;
    p->m_riseAccel = -0.002f;
    p->m_angle = float(yaw);
    p->m_angleAccel = 0.2f;
    p->m_angleSpeed = 0.3f;
    p->m_size = 1.2f;
    // Uses the angle set above; the four sprites start a quarter turn apart.
    p->m_matrix.MakeYRotation(radians(p->m_angle));
    p->m_fadeOutFrame = 90;
    setSprite(*p, EffectRes::kParticle1);
    p->InitElements();
  }
}

void ScriptedEffects::PlayStonecurse2(EffectObject& e) {
  refreshScreenPos(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveStoneCurseHit);
  // The span is 40 longer than the life, so a long ring turns back before it ends: at 60 frames
  // the widening stops at frame 50 and the last ten shrink it.
  WideningRing(e, e.m_duration, float(e.m_duration) + 40);
}

void ScriptedEffects::PlayBlackOverthrust(EffectObject& e) {
  refreshScreenPos(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveOverthrust);
  // The effect is kept going far longer than its ring, which lasts only 40 frames.
  e.m_duration = 9999;
  playWaveAtEffect(e, EffectRes::kWaveStoneCurseHit);
  WideningRing(e, 40, 80);
}

void ScriptedEffects::PlayEffect215(EffectObject& e) {
  refreshScreenPos(e);
  if (e.m_frame == 0) lightWedgeFan(e, 20, EffectRes::kAlphaCenterUpper);
  // No smoke for an owner that has gone meanwhile.
  if (e.m_frame == 35 && e.m_owner) e.m_owner->SendMsg(nullptr, OM_SMOKE_PUFF, 0, 0, 0);
}

bool ScriptedEffects::PlayCross(EffectObject& e) {
  refreshScreenPos(e);
  if (e.m_frame == 30) {
    playWaveAtEffect(e, EffectRes::kWaveSignum);
    playWaveAtEffect(e, EffectRes::kWaveBash);
    if (EffectPrimitive* p = ScreenGlow(e, 40, -40, EffectRes::kAlphaDown)) {
      p->m_flags |= 1;
      p->m_radius = 100;
      FadeIn(*p, 170.0f / 6, 170);
      p->m_fadeOutFrame = 27;
    }
    for (int i = 0; i < 20; ++i) {
      EffectPrimitive* p = lightWedge(e, 35, 15, EffectRes::kAlphaCenterUpper);
      // A break, not a return, because the StepStr call at the end must run on this frame too and
      // supplies the result.
      if (!p) break;
      p->m_heightSize = float(effectRand() % 60 + 30);
      p->m_heightSpeed = float(effectRand() % 35 + 95) * 0.1f;
      FadeIn(*p, 20, 200);
    }
  }
  return e.StepStr(0, -80, 0);
}
