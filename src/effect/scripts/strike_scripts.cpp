// The strikes, sight and storm (effects 16, 17, 18, 22, 601, 622): the bash's flash and light
// wedges, the magnum break's rings and blast, the thrown coins of a steal, the fire that circles
// a character while sight is on, and one storm sprite.
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The rings of the magnum break: overlaid, growing ever slower, fading in over 15 frames.
void BreakRing(EffectObject& e, int32_t duration) {
  EffectPrimitive* p = spawn(e, PRIM_RING);
  if (!p) return;
  p->m_duration = duration;
  p->m_renderFlags |= RF_OVERLAY;
  p->m_pitch = 90;
  p->m_radiusSpeed = 1.75f;
  // Over its lifetime the ring loses half its speed, from 1.75 to 0.875. For 30 frames that is
  // about -0.029 a frame. The duration is a divisor, so it must be set already and not be zero.
  p->m_radiusAccel = -0.5f * p->m_radiusSpeed / float(p->m_duration);
  p->m_innerRadius = 12;
  p->m_alpha = 0;
  p->m_alphaSpeed = p->m_alphaMax / 15;
  // In the 30-frame ring this is frame 15, just as the fade-in completes, so it begins to fade at
  // once.
  p->m_fadeOutFrame = p->m_duration - 15;
  p->InitElements();
  setTexture(*p, EffectRes::kRingYellow);
}

constexpr OrbitSprite kSightFire = {
    EffectRes::kSightSprite, 20, -20, 3, 2.5f, -0.1f, 150, -3, -1, 0.1f};
constexpr OrbitSprite kSightShadow = {EffectRes::kShadow, 20, 0, 2, 1.5f, -0.06f, 120, -1, -1, 0};

}  // namespace

void ScriptedEffects::PlayBash(EffectObject& e) {
  // Leaves before the wave as well, so with minimal effects the bash is silent too.
  if (minimalEffects()) return;
  // Refreshed on every update and therefore ahead of the frame test. What follows happens once.
  refreshScreenPos(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveBash);
  if (EffectPrimitive* p = spawn(e, PRIM_SCREEN_RING)) {
    p->m_duration = 40;
    p->m_flags |= 1;
    p->m_anchorOffset.y = -40;
    p->m_radius = 100;
    p->m_alpha = 0;
    p->m_alphaMax = 170;
    // Derived from the maximum set just above, so the order matters: 170 / 6 is about 28 a frame,
    // full after six frames.
    p->m_alphaSpeed = p->m_alphaMax / 6;
    p->m_fadeOutFrame = p->m_duration - 10;
    setTexture(*p, EffectRes::kAlphaDown);
  }
  lightWedgeFan(e, 20, EffectRes::kAlphaCenterUpper);
}

void ScriptedEffects::PlayMagnumbreak(EffectObject& e) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveMagnumBreak);
  // One ring lasts as long as the effect, and a second of 30 frames is added after the blast.
  BreakRing(e, e.m_duration);
  if (EffectPrimitive* p = spawn(e, PRIM_BIG_EXPLOSION)) {
    p->m_duration = e.m_duration;
    p->m_radiusSpeed = 1.15f;
    // The same slowing as in BreakRing: the speed falls from 1.15 to 0.575 by the end.
    p->m_radiusAccel = -0.5f * p->m_radiusSpeed / float(p->m_duration);
    p->m_angleSpeed = 3;
    p->m_alpha = 0;
    p->m_alphaSpeed = p->m_alphaMax / 15;
    p->m_fadeOutFrame = p->m_duration - 15;
    setTexture(*p, EffectRes::kBigExplosion);
  }
  BreakRing(e, 30);
}

void ScriptedEffects::PlaySteal(EffectObject& e) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveSteal);
  for (int i = 0; i < 10; ++i) {
    EffectPrimitive* p = spawn(e, PRIM_COIN);
    if (!p) return;
    const float angle = float(effectRand() % 360);
    const float pitch = float(effectRand() % 100 - 50);
    sparkPlacement(*p, angle, pitch);
    // Reads m_angle back from the primitive, so it has to follow sparkPlacement.
    p->m_matrix.MakeYRotation(radians(p->m_angle));
    p->m_duration = e.m_duration;
    p->m_speed = float(effectRand() % 50 + 50) * 0.01f;
    p->m_accel = -0.5f * p->m_speed / float(p->m_duration);
    p->m_riseSpeed = float(effectRand() % 90 + 60) * -0.01f;
    // Turns the rise into an arc. With a rise speed of -1 and 50 frames the change is 0.04 a
    // frame: the coin climbs, stops at frame 25 and is falling at speed 1 by the end.
    p->m_riseAccel = -2 * p->m_riseSpeed / float(p->m_duration);
    p->m_size = float(effectRand() % 100 + 100) * 0.01f;
    // Brings the size to zero exactly at the end of the lifetime: 1.5 over 50 frames shrinks by
    // 0.03 a frame.
    p->m_sizeSpeed = -p->m_size / float(p->m_duration);
    p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
    setSprite(*p, EffectRes::kParticle7);
    p->InitElements();
  }
}

void ScriptedEffects::PlaySight(EffectObject& e) {
  followOwner(e);
  refreshScreenPos(e);
  // A new pair on every second frame, each 10 degrees on from the last, so a full circle takes 72
  // frames.
  if (e.m_frame % 2 == 0) orbitPair(e, e.m_frame * -5, kSightFire, &kSightShadow);
}

void ScriptedEffects::PlaySight2(EffectObject& e) {
  followOwner(e);
  refreshScreenPos(e);
  if (e.m_frame % 2 != 0) return;
  // The shared fire settings are constant, so a copy is changed. Only alpha differs, and the null
  // stands in the place of the shadow.
  OrbitSprite faint = kSightFire;
  faint.alpha = 50;
  orbitPair(e, e.m_frame * -5, faint, nullptr);
}

void ScriptedEffects::PlayThunderstorm2(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveThunderStorm);
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return;
  p->m_duration = e.m_duration;
  p->m_renderFlags |= RF_OVERLAY;
  p->m_flags |= 0x200;
  p->m_anchorOffset.y = -4.5f;
  p->m_frameInterval = 2;
  p->m_size = 2.5f;
  setSprite(*p, EffectRes::kThunderStormSprite);
  // Comes last so that the elements take the size, interval and sprite set above.
  p->InitElements();
}
