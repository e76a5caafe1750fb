// The map decorations (effects 44 to 48 and 165, started again and again by the map's emitters
// with their four parameters) and the snowfall around the local player (162, held by the weather
// manager).
#include "actor/actor_services.h"
#include "effect/primitives/primitive_math.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The snowfall adds no flakes in its last 160 frames, so the falling ones fade out.
constexpr int32_t kSnowFadeFrames = 160;

// Places one flake around e.m_pos, which must already be set for this frame, because both the base
// position and the terrain lookup read it. If the spawn gives nothing, the flake is simply
// dropped.
void SnowFlake(EffectObject& e) {
  EffectPrimitive* p = spawn(e, PRIM_SNOW);
  if (!p) return;
  p->m_basePos = e.m_pos;
  p->m_duration = 320;
  p->m_matrix.MakeYRotation(radians(float(effectRand() % 360)));
  const float along = float(effectRand() % 300 - 300);
  // Starting at 0 gives the height sum below a defined value even if the lookup writes nothing.
  float ground = 0;
  actor_link::AltitudeHeight(e.m_pos.x, e.m_pos.z, &ground);
  // This reads the yaw matrix, so it must run before the X rotation below replaces that matrix.
  p->m_anchorOffset =
      prim::Add(alongRow2(p->m_matrix, along), prim::Scale(prim::Row1(p->m_matrix), ground - 100));
  p->m_matrix.MakeXRotation(radians(90));
  p->m_speed = -0.5f;
  p->m_accel = 0;
  // A non-negative draw gives 25 to 39 before scaling, so sizes run from 0.5 to 0.78.
  p->m_size = float(effectRand() % 15 + 25) * 0.02f;
  p->m_rollSpeed = 0;
  p->m_alpha = 0;
  p->m_alphaSpeed = p->m_alphaMax * 0.1f;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 5);
  setSprite(*p, EffectRes::kSnowSprite);
  p->InitElements();
}

// The flat quads of the pond at the eight angles: the matrix that places them.
void PondPlacement(EffectPrimitive& p, int off, float distance) {
  // The cast drops the half degree: off 0 gives 22, 45 gives 67 and 315 gives 337.
  p.m_matrix.MakeYRotation(radians(float(int(float(off) + 22.5f))));
  p.m_anchorOffset = alongRow2(p.m_matrix, distance);
}

}  // namespace

// Builds the water from three layers timed by e.m_frame: eight long-lived quads at frame 0, eight
// short ones on every 10th frame and a ring on every 20th. Frame 0 starts all three. A failed
// spawn ends only its own loop, so the later layers still get their turn.
void ScriptedEffects::PlayPondWater(EffectObject& e) {
  if (e.m_frame == 0) {
    for (int off = 0; off < 360; off += 45) {
      EffectPrimitive* p = spawn(e, PRIM_FLAT_QUAD);
      if (!p) break;
      p->m_flags = 2;
      p->m_duration = 130;
      PondPlacement(*p, off, 12.2f);
      p->m_anchorOffset.y -= 2;
      p->m_drawMatrix.MakeYRotation(radians(float(int(float(off + 90) + 22.5f))));
      p->m_alpha = 120;
      p->m_widthSize = 5;
      p->m_heightSize = 2.7f;
      setTexture(*p, EffectRes::kPondWater);
    }
  }
  // Each set lasts 30 frames and a new one comes every 10, so about three sets, or 24 quads,
  // overlap.
  if (e.m_frame % 10 == 0) {
    for (int off = 0; off < 360; off += 45) {
      EffectPrimitive* p = spawn(e, PRIM_FLAT_QUAD);
      if (!p) break;
      p->m_duration = 30;
      PondPlacement(*p, off, 13.8f);
      // The Z rotation comes first and the Y rotation is appended to it; swapping them would give
      // another orientation.
      p->m_drawMatrix.MakeZRotation(radians(90));
      p->m_drawMatrix.AppendYRotation(radians(float(int(float(off + 90) + 22.5f))));
      p->m_alpha = 100;
      p->m_fadeOutFrame = 0;
      p->m_widthSize = 5.5f;
      p->m_heightSize = 1;
      setTexture(*p, EffectRes::kAlphaDown);
    }
  }
  // This leaves the method on other frames, so code added below runs only on every 20th frame.
  if (e.m_frame % 20 != 0) return;
  EffectPrimitive* p = spawn(e, PRIM_RING);
  if (!p) return;
  p->m_duration = 25;
  p->m_radius = 13;
  p->m_wedgeAngle = 10;
  p->m_size = 1.25f;
  p->m_pitch = 90;
  p->m_matrix.MakeXRotation(radians(p->m_pitch));
  p->m_radiusSpeed = 0.25f;
  // Spreads the loss of speed over the lifetime: -0.25 / 25 is -0.01 per step, so 25 steps bring
  // it to 0. Speed and a non-zero duration must be set first.
  p->m_radiusAccel = -p->m_radiusSpeed / float(p->m_duration);
  p->m_alpha = 100;
  p->m_fadeOutFrame = 0;
  p->InitElements();
  setTexture(*p, EffectRes::kAlphaCenter);
}

namespace {

// A puff of chimney smoke drifting up from the offset for the effect's whole life.
void SmokePuff(EffectObject& e, const vector3d& offset) {
  EffectPrimitive* p = spawn(e, PRIM_SPRITE, offset);
  if (!p) return;
  p->m_duration = e.m_duration;
  const int tilt = effectRand() % 30 + 75;
  const int turn = effectRand() % 360;
  // Non-negative draws tilt the puff by 75 to 104 degrees, and the appended turn swings that
  // direction around Y.
  p->m_matrix.MakeXRotation(radians(float(tilt)));
  p->m_matrix.AppendYRotation(radians(float(turn)));
  p->m_anchorOffset.y = -9;
  p->m_rollSpeed = 0.75f;
  p->m_speed = float(effectRand() % 3 + 3) * 0.1f;
  p->m_size = 1.5f;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  setSprite(*p, EffectRes::kChimneySmokeSprite);
  p->InitElements();
}

}  // namespace

// Follows the owner on each call but creates its one to four puffs only at frame 0. They share a
// zero offset and differ by their random tilt, turn and speed.
void ScriptedEffects::PlayChimneySmoke(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  const int puffs = effectRand() % 4 + 1;
  for (int i = 0; i < puffs; ++i) SmokePuff(e, {0, 0, 0});
}

// One puff at the launch vector.
void ScriptedEffects::PlayChimneySmoke2(EffectObject& e) {
  followOwner(e);
  if (e.m_frame == 0) SmokePuff(e, e.m_offset);
}

void ScriptedEffects::PlayEffect45(EffectObject& e) {
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return;
  p->m_flags |= 4 | 0x80;
  p->m_duration = 140;
  // Overrides the effect's own duration so that it matches its single particle.
  e.m_duration = 140;
  p->m_speed = float(effectRand() % 35 + 15) * 0.01f;
  p->m_angle = float(effectRand() % 360);
  p->m_pitch = float(effectRand() % 360);
  orientYawPitch(*p);
  const float d = float(effectRand() % 13 + 2);
  p->m_anchorOffset = prim::Add(alongRow2(p->m_matrix, d), {0, -10, 0});
  p->m_period = effectRand() % 25 + 5;
  p->m_size = float(effectRand() % 70 + 30) * 0.01f;
  p->m_alpha = 0;
  p->m_alphaMax = 80;
  // Derived from the maximum set just above: two thirds of 80 is about 53.3.
  p->m_alphaSpeed = (2.0f / 3.0f) * p->m_alphaMax;
  p->m_useAlphaKeys = 1;
  p->m_keyIndex = 0;
  p->m_keyFrames = {40, 100};
  p->m_keyValues = {120, 0};
  p->m_keyLimits = {200, 80};
  setSprite(*p, EffectRes::kParticle1);
  p->InitElements();
}

void ScriptedEffects::PlaySand1(EffectObject& e) {
  refreshScreenPos(e);
  // Frames 0, 2 and so on up to 58 pass, giving at most 30 quads.
  if (e.m_frame % 2 != 0 || e.m_frame >= 60) return;
  EffectPrimitive* p = spawn(e, PRIM_SCREEN_QUAD);
  if (!p) return;
  p->m_flags = 8;
  p->m_duration = e.m_duration - effectRand() % 100;
  p->m_speed = float(effectRand() % 300 + 260) * 0.01f;
  p->m_angle = float(effectRand() % 15 + 130);
  p->m_widthSize = p->m_heightSize = 30;
  p->m_anchorOffset.x = float(effectRand() % 640 - 500);
  p->m_anchorOffset.y = float(effectRand() % 50 - 240);
  p->m_period = effectRand() % 10 + 10;
  p->m_alpha = 128;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  setTexture(*p, EffectRes::kSand1);
  p->m_parts[0].m_active = 0;
}

void ScriptedEffects::PlayTorch01(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return;
  p->m_flags |= 0x200;
  p->m_duration = e.m_duration;
  p->m_anchorOffset.y = -10;
  // Must stay ahead of the parameter reads below.
  RepairEmitterParams(e);
  p->m_size = e.m_param[0];
  p->m_frameInterval = int32_t(e.m_param[1]);
  setSprite(*p, EffectRes::kTorchSprite);
  p->InitElements();
}

void ScriptedEffects::PlayChristmas(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return;
  p->m_flags |= 0x200;
  p->m_duration = 125;
  p->m_anchorOffset.y = -10;
  RepairEmitterParams(e);
  p->m_frameInterval = int32_t(e.m_param[1]);
  setSprite(*p, EffectRes::kChristmasSprite);
  // One draw sets both size and action, so they are linked: a last digit of 7 gives size 0.01 and
  // action 3, while 8 gives size 1 and action 4.
  const int v = effectRand();
  // Three of the ten values (1, 4, 7) hide the sprite.
  p->m_size = (v % 10) % 3 == 1 ? 0.01f : 1.0f;
  p->SetAction(v % 10 / 2, 1, 1);
  p->InitElements();
}

void ScriptedEffects::SpawnSnow(EffectObject& e) {
  // Between maps there is no local player to snow around: the update waits.
  vector3d player;
  if (!actor_link::LocalPlayerPos(&player)) return;
  e.m_pos = player;
  // With a duration of 1000, frame 839 leaves 161 and still adds two flakes, while frame 840
  // leaves 160 and adds none. The position keeps following the player in this tail because it is
  // updated first.
  if (e.m_duration - e.m_frame <= kSnowFadeFrames) return;
  SnowFlake(e);
  SnowFlake(e);
}
