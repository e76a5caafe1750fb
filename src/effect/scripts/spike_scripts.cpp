// Ice and stone spikes (effects 74, 79, 89, 123, 132, 142, 619): the earth spike in stone or ice,
// the field of earth spikes, the ice wall, the frost diver's running line, three fixed stone
// spikes and the storm gust's ice spikes.
#include "core/math/trig_tables.h"
#include "effect/effect_env.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The spike's orientation: tilted by `pitch`, turned by `angle`; drawn as it stands.
void Stand(EffectPrimitive& p, float angle, float pitch) {
  // The angles are stored first because orientPitchYaw is handed only p, and the draw matrix is
  // copied last because it takes the orientation just built. A later change to m_angle or m_pitch
  // alone would not reach m_drawMatrix.
  p.m_angle = angle;
  p.m_pitch = pitch;
  orientPitchYaw(p);
  p.m_drawMatrix = p.m_matrix;
}

// Returns null when no primitive can be spawned, so each caller tests the result before filling in
// size, tilt and motion. The flags are added to those spawn set, not put in their place.
EffectPrimitive* Spike(EffectObject& e, int32_t duration, uint32_t flags, EffectRes texture) {
  EffectPrimitive* p = spawn(e, PRIM_ICE_SPIKE);
  if (!p) return nullptr;
  p->m_duration = duration;
  p->m_flags |= flags;
  setTexture(*p, texture);
  return p;
}

// An upright ice spike at distance r in a random direction around the effect (earth spike and
// storm gust).
void RingSpike(EffectPrimitive& p, float r, int32_t angle, float alpha, int32_t period) {
  // The direction w places the spike and is drawn apart from `angle`, which only turns it. With r
  // = 3.5 and w = 90 the offset is (3.5, 20, 0). Size comes out between 4.00 and 4.99.
  const int w = effectRand() % 360;
  p.m_anchorOffset = {r * GetSin(w), 20, -r * GetCos(w)};
  p.m_size = float(effectRand() % 100 + 400) * 0.01f;
  p.m_heightSize = 20;
  Stand(p, float(angle), 100);
  p.m_speed = 1.5f;
  p.m_accel = 0;
  p.m_alpha = alpha;
  p.m_period = period;
}

}  // namespace

void ScriptedEffects::PlayEarthSpike(EffectObject& e, int32_t kind) {
  if (e.m_frame != 0) return;
  const bool ice = kind == 2;
  if (ice)
    playWaveVariant(e, EffectRes::kWaveIceArrowVariants);
  else
    playWaveAtEffect(e, EffectRes::kWaveEarthSpike);
  const EffectRes texture = ice ? EffectRes::kIce : EffectRes::kStone;
  // The view shakes before any spawn is tried, so it does so even when no spike appears.
  effect_link::Shake(1);
  effect_link::SetShake(1.0f, 0.24f, 0.2f);
  // The central spike. If it can't be spawned the ring below is still tried. Flags are 3 here and
  // 1 in the ring, and only the spikes with 3 are given an m_changeFrame and pending motion.
  if (EffectPrimitive* p = Spike(e, 240, 3, texture)) {
    p->m_anchorOffset = {0, 10, 0};
    p->m_size = float(effectRand() % 50 + 300) * 0.01f;
    p->m_heightSize = 18;
    // The turn is drawn into a local before the tilt because C++ does not fix the order in which
    // call arguments are evaluated. Two draws inside the call could swap. The tilt lies between 80
    // and 99.
    const float angle = float(effectRand() % 360);
    Stand(*p, angle, float(effectRand() % 20 + 80));
    p->m_speed = 1.0f;
    p->m_accel = 0.01f;
    p->m_alpha = 250;
    p->m_period = 15;
    // From frame 12 the spike sinks back.
    p->m_changeFrame = 12;
    p->m_pendSpeed = -1.2f;
    p->m_pendAccel = 0;
    p->m_fadeOutFrame = p->m_duration - 10;
  }
  for (int s = 60; s <= 360; s += 60) {
    // The turn's range widens with s: s = 60 gives 0 to 59, s = 120 gives 60 to 179. From s = 240
    // on it can pass 360 and is capped, so a draw of 200 there makes 380 and then 360.
    int t = s + effectRand() % s - 60;
    if (t > 360) t = 360;
    EffectPrimitive* p = Spike(e, 240, 1, texture);
    if (!p) return;
    RingSpike(*p, 3.5f, t, 250, 2);
    p->m_fadeOutFrame = 230;
  }
}

void ScriptedEffects::PlayWizardEarthspike2(EffectObject& e) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveEarthSpike);
  effect_link::Shake(0);
  // Lengthened before the loop because every spike's lifetime is taken from it. An effect of 100
  // frames becomes 150, and its spikes last 140 to 169.
  e.m_duration += 50;
  // A 5 by 5 grid, 25 spikes set 5 apart and centred on the effect. One failed spawn gives up the
  // rest of the field.
  for (int z = -10; z <= 10; z += 5) {
    for (int x = -10; x <= 10; x += 5) {
      EffectPrimitive* p = Spike(e, e.m_duration + effectRand() % 30 - 10, 3, EffectRes::kStone);
      if (!p) return;
      p->m_anchorOffset = {float(x), 10, float(z)};
      p->m_size = float(effectRand() % 50 + 300) * 0.01f;
      // Between 9.1 and 15.0, which makes the field uneven.
      p->m_heightSize = float(effectRand() % 60 + 1) * 0.1f + 9;
      const float angle = float(effectRand() % 360);
      Stand(*p, angle, float(effectRand() % 20 + 80));
      p->m_speed = 1.0f;
      p->m_accel = 0.01f;
      p->m_changeFrame = 11;
      p->m_pendSpeed = -1.2f;
      p->m_pendAccel = 0;
      p->m_pendVelocity.y = -1;
      p->m_pendAcceleration.y = -0.01f;
      p->m_period = 14;
    }
  }
}

void ScriptedEffects::PlayWizardIcewall(EffectObject& e) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveIceWall);
  e.m_duration = 9999;
  // Three spikes, for i = -2, 0 and 2. The middle one has no offset along z, and the outer two lie
  // at most 2 from the centre.
  for (int i = -2; i <= 2; i += 2) {
    EffectPrimitive* p = Spike(e, 9999, 1, EffectRes::kIce);
    if (!p) return;
    const int a = effectRand() % 360;
    p->m_anchorOffset = {0, 30, -float(i) * GetCos(a)};
    p->m_size = 2.5f;
    p->m_heightSize = float(effectRand() % 100 + 300) * 0.1f;
    const float angle = float(effectRand() % 360);
    Stand(*p, angle, float(effectRand() % 6 + 87));
    p->m_period = 20;
    p->m_alpha = 200;
    // Losing 0.15 a frame, a speed of 3 is used up in 20 frames, the same number as m_period.
    p->m_speed = 3;
    p->m_accel = -0.15f;
    p->m_fadeOutFrame = 9989;
  }
}

void ScriptedEffects::PlayFrostdiver(EffectObject& e) {
  if (e.m_frame == 0) {
    playWaveAtEffect(e, EffectRes::kWaveFrostDiver);
    startTravelLine(e, 2, 2);
  }
  // m_counter is the latch that ends the run: once set, no spike is spawned and the line is no
  // longer advanced. The update that sets it still finishes its own spike below.
  if (e.m_counter) return;
  // Frame 0 passes this test too, so the first spike comes in the same update that starts the
  // line.
  if (e.m_frame % 3 == 0) {
    // The spike that reaches the target is the last.
    if (travelToward(e, 2.5f)) e.m_counter = 1;
    if (EffectPrimitive* p = Spike(e, 40, 1, EffectRes::kStone)) {
      // The spike takes the line's present point, so this must follow travelToward and come before
      // advanceTravelLine.
      p->m_anchorOffset = {e.m_auxVector.x, e.m_auxVector.y + 20, e.m_auxVector.z};
      p->m_size = float(effectRand() % 40 + 60) * 0.01f;
      p->m_heightSize = 10;
      const float angle = float(effectRand() % 360);
      Stand(*p, angle, float(effectRand() % 30 + 75));
      p->m_speed = 3;
      p->m_accel = -0.15f;
      p->m_period = 6;
      p->m_fadeOutFrame = 30;
    }
  }
  advanceTravelLine(e);
}

void ScriptedEffects::PlayEffect132(EffectObject& e) {
  if (e.m_frame != 0) return;
  e.m_duration = 1000;
  static constexpr vector3d kAt[3] = {{0, 40, -12}, {12, 40, 6}, {-12, 40, 6}};
  for (int i = 0; i < 3; ++i) {
    EffectPrimitive* p = Spike(e, 1000, 1 | 0x200, EffectRes::kStone);
    if (!p) return;
    p->m_anchorOffset = kAt[i];
    p->m_size = 0.9f;
    p->m_heightSize = 25;
    // Turns of 720, 600 and 480, which are 0, 240 and 120 degrees: the three spikes face evenly
    // apart.
    Stand(*p, float(720 - 120 * i), 75);
    p->m_speed = 3.5f;
    p->m_accel = 0.001f;
    p->m_period = 10;
    p->m_fadeOutFrame = 990;
  }
}

bool ScriptedEffects::PlayStormgust(EffectObject& e) {
  const int32_t f = e.m_frame;
  if (f == 0) playWaveAtEffect(e, EffectRes::kWaveStormGust);
  // Passes on frames 58, 87, 116 and 145, two spikes each time. Frame 29 is shut out by f > 30.
  if (!minimalEffects() && f > 30 && f <= 150 && f % 29 == 0) {
    for (int k = 0; k < 2; ++k) {
      const int angle = effectRand() % 360;
      const float r = float(effectRand() % 25 + 3);
      // The lifetime shrinks as f grows so that all the spikes end together at frame 215: 157
      // frames for those of frame 58, 70 for those of frame 145.
      EffectPrimitive* p = Spike(e, 215 - f, 1, EffectRes::kIce);
      // Leaves only the loop, since the animation below must still take its step in this update.
      if (!p) break;
      RingSpike(*p, r, angle, 250, 3);
      p->m_fadeOutFrame = p->m_duration - 10;
    }
  }
  // The animation alone decides how long the effect lives, whether or not spikes were spawned.
  return e.StepStr(0, -80, 0);
}
