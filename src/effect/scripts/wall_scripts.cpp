// The walls, portals and bursts (effects 10, 13, 34, 35, 36, 39, 50, 51): the safety wall's box of
// panels, the thrown coins, the teleport column, the portal rings, the holy-water sprite, a
// spinning ring of fire and a burst of ice shards with smoke. The safety wall and the coins also
// step their .str animation and say whether the effect goes on.
#include "effect/primitives/primitive_math.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// One upright panel of the safety wall.
void WallPanel(EffectObject& e, const vector3d& at, int32_t angle, float width) {
  EffectPrimitive* p = spawn(e, PRIM_FLAT_QUAD);
  if (!p) return;
  p->m_duration = e.m_duration;
  p->m_flags = 40;
  p->m_flipPeriod = 50;
  p->m_heightSize = 40;
  p->m_heightSpeed = 0.25f;
  p->m_alpha = 0;
  p->m_alphaMax = 180;
  // Full after six steps of 30, matching the six frames of fading before the end. The fade frame
  // comes from the effect's duration, which therefore has to be longer than 6.
  p->m_alphaSpeed = p->m_alphaMax / 6;
  p->m_fadeOutFrame = p->m_duration - 6;
  setTexture(*p, EffectRes::kRingBlue);
  p->m_anchorOffset = at;
  p->m_angle = float(angle);
  p->m_widthSize = width;
}

// A ring lying flat that widens and fades within 30 frames. Both callers make one every 14 frames,
// so up to three are out at once: on frame 28 those of frames 0 and 14 are still there.
void PortalRing(EffectObject& e) {
  EffectPrimitive* p = spawn(e, PRIM_RING);
  if (!p) return;
  p->m_duration = 30;
  p->m_anchorOffset.y = -1;
  p->m_innerRadius = 8;
  p->m_pitch = 90;
  p->m_matrix.MakeXRotation(radians(p->m_pitch));
  p->m_radiusSpeed = 1;
  p->m_radiusAccel = -0.5f * p->m_radiusSpeed / float(p->m_duration);
  p->m_fadeOutFrame = fadeAt(p->m_duration, 2);
  p->InitElements();
  setTexture(*p, EffectRes::kRingBlue);
}

}  // namespace

bool ScriptedEffects::PlaySafetywall(EffectObject& e) {
  if (e.m_frame == 0) {
    playWaveAtEffect(e, EffectRes::kWaveGlassWall);
    const int32_t a = facing180(e);
    matrix m;
    m.MakeYRotation(radians(float(a)));
    // A box of 5.2 by 6 around the owner.
    for (float b : {1.0f, -1.0f}) {
      // The numbers cross over: the pair 2.6 away has width 3, the pair 3 away has width 2.6.
      // Resizing the box means changing both numbers in both calls.
      WallPanel(e, alongRow2(m, b * 2.6f), a + 90, 3);
      WallPanel(e, prim::Add(prim::Scale(prim::Row0(m), b * 3), prim::Translation(m)), a, 2.6f);
    }
  }
  // Stepped on every update, but its result is not used: only the frame count ends the wall, in
  // the update where it equals the duration.
  e.StepStr(0, -80, 0);
  // Kept until removed, even once its animation has played out.
  return e.m_frame != e.m_duration;
}

bool ScriptedEffects::PlayMaemor(EffectObject& e) {
  // Minimal effects leave out the coins only; the animation and the life of 100 frames stay the
  // same.
  if (!minimalEffects() && e.m_frame == 20) {
    for (int i = 0; i < 5; ++i) {
      EffectPrimitive* p = spawn(e, PRIM_COIN);
      // Leaves the loop rather than the method, as the animation below must still be stepped.
      if (!p) break;
      p->m_duration = effectRand() % 30 + 40;
      p->m_angle = float((effectRand() % 12) * 30);
      p->m_matrix.MakeYRotation(radians(p->m_angle));
      const float d = float(effectRand() % 2 + 2);
      p->m_anchorOffset = prim::Add(alongRow2(p->m_matrix, d), {0, -10, 0});
      p->m_matrix.MakeYRotation(radians(p->m_angle));
      p->m_speed = float(effectRand() % 50 + 50) * 0.01f;
      p->m_accel = -(2.0f / 7.0f) * p->m_speed / float(p->m_duration);
      p->m_riseSpeed = float(effectRand() % 100 + 50) * -0.04f;
      // Turns the rise round after a quarter of the life: a rise of -4 over 40 frames gets 0.4 a
      // step, stands still after 10 and falls for the remaining 30.
      p->m_riseAccel = -4 * p->m_riseSpeed / float(p->m_duration);
      p->m_size = 2;
      p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
      p->m_bounceSound = 1;
      p->m_frameInterval = 1;
      setSprite(*p, EffectRes::kCoinSprite);
      p->m_elementCount = 2;
      p->InitElements();
    }
  }
  e.StepStr(0, -80, 0);
  return e.m_frame < 100;
}

void ScriptedEffects::PlayTeleportation(EffectObject& e) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveTeleportation);
  EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN);
  if (!p) return;
  p->m_duration = 60;
  p->m_flags |= 1;
  p->m_outerRadius = p->m_innerRadius = 4;
  p->m_heightSpeed = 5;
  p->m_heightAccel = 0.25f;
  p->m_angleSpeed = 2;
  p->m_fadeOutFrame = 0;
  setTexture(*p, EffectRes::kRingBlue);
}

void ScriptedEffects::PlayReadyportal(EffectObject& e) {
  // Frame 0 counts too, so the first ring comes at once. The sound repeats with each ring, while
  // PlayEffect36 makes the same rings silently.
  if (e.m_frame % 14 != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveReadyPortal);
  PortalRing(e);
}

void ScriptedEffects::PlayEffect36(EffectObject& e) {
  if (e.m_frame == 0) {
    // Read by the same index: the inner column has radius 3.5, spin 4 and height 40, the outer one
    // 4, 5 and 50.
    const float radius[2] = {3.5f, 4}, spin[2] = {4, 5}, height[2] = {40, 50};
    for (int i = 0; i < 2; ++i) {
      EffectPrimitive* p = spawn(e, PRIM_LIGHT_COLUMN);
      // Break, not return: the ring of frame 0 is made after this block.
      if (!p) break;
      p->m_duration = e.m_duration;
      p->m_wedgeAngle = 36;
      p->m_alpha = 0;
      p->m_alphaMax = 128;
      p->m_alphaSpeed = p->m_alphaMax / 6;
      p->m_fadeOutFrame = p->m_duration - 6;
      setTexture(*p, EffectRes::kRingBlue);
      p->m_outerRadius = p->m_innerRadius = radius[i];
      p->m_angleSpeed = spin[i];
      p->m_heightSize = height[i];
    }
  }
  if (e.m_frame % 14 == 0) PortalRing(e);
}

void ScriptedEffects::PlayAqua(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveAqua);
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return;
  p->m_duration = e.m_duration;
  p->m_anchorOffset.y = -20;
  p->m_frameInterval = 2;
  p->m_loop = 0;
  setSprite(*p, EffectRes::kAquaSprite);
  p->InitElements();
}

void ScriptedEffects::PlayFirering(EffectObject& e) {
  refreshScreenPos(e);
  // Drawn in every update although only frame 0 uses it.
  const int r = effectRand() % 360;
  // The draw stays above this test: moving it below would change how often effectRand is called.
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawn(e, PRIM_SCREEN_QUAD);
  if (!p) return;
  p->m_duration = 30;
  p->m_anchorOffset.y = -20;
  p->m_widthSize = p->m_heightSize = 10;
  p->m_widthSpeed = p->m_heightSpeed = 5.7f;
  p->m_roll = float(r);
  p->m_rollSpeed = -18;
  // Opposes the spin and takes off 40 percent of it: 0.4 * 18 / 30 = 0.24 a step, from -18 to
  // -10.8 after 30.
  p->m_rollAccel = -0.4f * p->m_rollSpeed / float(p->m_duration);
  p->m_fadeOutFrame = fadeAt(p->m_duration, 2);
  setTexture(*p, EffectRes::kFireRing);
  p->m_parts[0].m_active = 0;
}

void ScriptedEffects::PlayEffect51(EffectObject& e) {
  if (e.m_frame == 0) {
    for (int n = 0; n < 9; ++n) {
      const int b = n * 40;
      EffectPrimitive* p = spawn(e, PRIM_SCREEN_DIAMOND);
      if (!p) break;
      p->m_duration = 15;
      // Shards sit 40 degrees apart, each turned by -15 to 44 from its place, so neighbours can
      // cross.
      p->m_roll = float(b - 15 + effectRand() % 60);
      p->m_angle = p->m_roll;
      // Every third shard is long and fast; whole-number division before the base.
      if (n % 3 == 0) {
        p->m_heightSize = float(effectRand() % 10 + 100);
        p->m_widthSize = 10;
        // The division drops the tenths: 0 to 44 becomes 0 to 4, so speeds are 12.8 to 16.8 here
        // and 4.8 to 8.8 below.
        p->m_speed = float((effectRand() % 45) / 10) + 12.8f;
      } else {
        p->m_heightSize = float(effectRand() % 5 + 45);
        p->m_widthSize = 4;
        p->m_speed = float((effectRand() % 45) / 10) + 4.8f;
      }
      p->m_accel = -(2.0f / 3.0f) * p->m_speed / float(p->m_duration);
      const float r = float(effectRand() % 5);
      p->m_anchorOffset.x = GetSin(b) * r;
      p->m_anchorOffset.y = -GetCos(b) * r - 20;
      orientPitchYaw(*p);
      p->m_drawMatrix = p->m_matrix;
      p->m_period = 20;
      p->m_alpha = 200;
      p->m_fadeOutFrame = p->m_duration - 10;
      setTexture(*p, EffectRes::kIce);
    }
  }
  refreshScreenPos(e);
  // Two puffs of smoke, on frames 0 and 7; the first comes together with the shards.
  if (e.m_frame != 0 && e.m_frame != 7) return;
  EffectPrimitive* p = spawn(e, PRIM_SCREEN_QUAD);
  if (!p) return;
  p->m_duration = 25;
  p->m_speed = 0.85f;
  p->m_angle = float(effectRand() % 40 - 20);
  p->m_widthSize = p->m_heightSize = 1;
  p->m_pendWidthSpeed = p->m_pendHeightSpeed = 0.5f;
  // Each puff swells fast, then slowly: 6 a step until frame 10, then 0.5.
  p->m_heightSpeed = p->m_widthSpeed = 6;
  p->m_changeFrame = 10;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  setTexture(*p, EffectRes::kSmoke);
  p->m_parts[0].m_active = 0;
}
