// Ivy, wings, pillars and arrow streaks: pulsing bands (magic reflect and two band effects),
// wings, ivy and blessing tendrils, a fire pillar of wandering lights, the double ring with
// rising sparks of 321 and the band pair of 487, the flicked finger and blue ivy that fly to a
// target, and the arrow streaks of the hit, sharp-shooting and arrow-volley effects.
#include <cmath>

#include "core/math/trig_tables.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// A pulsing band: parts at height and radius 8, an arc and a tilt of 45 degrees per part.
void PulseParts(EffectPrimitive& p, int parts, int16_t arc, float param0, float param1Step) {
  // All parts are switched off first, so those from index `parts` up stay inactive.
  partsOff(p);
  for (int i = 0; i < parts; ++i) {
    PrimitivePart& part = p.m_parts[i];
    part.m_active = 1;
    part.m_age = 0;
    part.m_height = 8;
    part.m_alpha = 0;
    part.m_size = 8;
    part.m_spin = arc;
    // A single band gets neither `param0` nor a tilt; those fields keep what the spawn left in
    // them.
    if (parts > 1) {
      part.m_param[0] = param0;
      part.m_tilt = int16_t(45 * i);
      // A step of 22 gives the four parts 0, 22, 44 and 66. A step of 0 leaves the field untouched
      // instead of clearing it.
      if (param1Step != 0) part.m_param[1] = param1Step * float(i);
    }
  }
}

// The leaning band pair of 321 and 487 (frames 1 and 2).
void BandPair(EffectObject& e, int32_t primitiveId, const char* texture, int32_t frame,
              float preset) {
  // Other frames do nothing, so a caller may pass its frame counter straight in.
  if (frame == 1) {
    if (EffectPrimitive* p = spawnPartPrimitive(e, primitiveId, texture, preset))
      fillBandParts(*p, {{360, 2.5f, 270, 0, 2.5f, 53},
                         {360, 5, 0, 0, 5, 60},
                         {360, 7.5f, 90, 0, 7.5f, 55},
                         {360, 10, 180, 0, 10, 50}});
  } else if (frame == 2) {
    // The second set nearly repeats the first, each row shifted a little: 2.5, 270 and 53 become
    // 2.7, 271 and 52. The two sets therefore lie close together without coinciding.
    if (EffectPrimitive* p = spawnPartPrimitive(e, primitiveId, texture, preset))
      fillBandParts(*p, {{360, 2.7f, 271, 0, 2.7f, 52},
                         {360, 5.2f, 1, 0, 5.2f, 59},
                         {360, 7.7f, 91, 0, 7.7f, 54},
                         {360, 10.2f, 181, 0, 10.2f, 49}});
  }
}

// A tendril ring of four parts, tilted 45 degrees apart from the base.
struct TendrilSpec {
  int32_t primitiveId;
  RandValue age, height;
  float size, param0;
  int16_t alpha;
};
// Fills the first four parts. The draws run per part in the order age, height, heading, spin, then
// m_param[1]; moving one changes which random number each later field gets.
void TendrilRing(EffectObject& e, const TendrilSpec& spec, const char* texture, int32_t tiltBase,
                 float preset) {
  EffectPrimitive* p = spawnPartPrimitive(e, spec.primitiveId, texture, preset);
  if (!p) return;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_age = int32_t(spec.age.Draw());
    part.m_height = spec.height.Draw();
    part.m_size = spec.size;
    part.m_param[0] = spec.param0;
    part.m_heading = int16_t(effectRand() % 360);
    // The base is cut to 16 bits before the steps are added. A base of 30 gives tilts of 30, 75,
    // 120 and 165, with no wrap at 360.
    part.m_tilt = int16_t(int16_t(tiltBase) + 45 * i);
    part.m_alpha = spec.alpha;
    // An arc of 180 to 270 degrees, so no tendril closes into a full circle.
    part.m_spin = int16_t(effectRand() % 91 + 180);
    part.m_param[1] = float(effectRand() % 4 + 3);
  }
}

// The tendril that flies from the effect to its target: part 0 the head, parts 1 to 3 its
// trail. At no distance it flies level.
void FlyingTendril(EffectObject& e, int32_t primitiveId) {
  // Only the head is filled by hand; the remaining parts are left to trailParts, which is called
  // once the head is complete.
  EffectPrimitive* p = spawnPartPrimitive(e, primitiveId, EffectRes::kBlueIvy, 0);
  if (!p) return;
  p->m_offset = e.m_offset;
  const float d = groundDistanceToTarget(e);
  PrimitivePart& head = p->m_parts[0];
  head.m_active = 1;
  head.m_age = -15;
  head.m_height = d;
  // Grows with the effect's level: level 5 gives 4, level 10 gives 6.
  head.m_size = float(e.m_level) * 0.4f + 2;
  head.m_param[8] = 0;
  head.m_alpha = 5;
  head.m_pos = {e.m_pos.x, e.m_pos.y - 8, e.m_pos.z};
  head.m_heading = 0;
  head.m_param[1] = 2.0f;
  // Scales the climb to the forward step of 2, so both finish together: at distance 40 with a
  // target 10 lower, 2 / 40 * 10 = 0.5 a step, which makes 10 over 20 steps. The difference is
  // measured from the effect's own height, so the head keeps its lift of 8 on arrival. The test
  // avoids a division by zero.
  head.m_param[2] = d > 0 ? head.m_param[1] / d * (e.m_offset.y - e.m_pos.y) : 0;
  head.m_spin = 0;
  head.m_texSlot = 0;
  head.m_state = 0;
  head.m_colorMode = 1;
  head.m_param[7] = 0;
  trailParts(*p);
}

// The arrow streaks: one primitive on each frame of the window, four streaks aimed along the
// ground vector to the target.
struct StreakSpec {
  // The last frame counts too: 1 gives two primitives, 3 gives four and 8 gives nine.
  int32_t lastFrame;
  EffectRes texture;
  RandValue age, scatter, height, param0, size;
  // When set, the ground distance to the target is added to the drawn size, so the streaks
  // lengthen with the range.
  bool sizeAddsDistance;
  float param4;
};
constexpr StreakSpec kHit22{1,         EffectRes::kCloud11, {20, -1, 0},     {100, 0.06f, -3},
                            {0, 0, 0.25f}, {100, 0.04f, 8},  {100, 0.2f, 20}, false, 0};
constexpr StreakSpec kSharpShooting{3,
                                    EffectRes::kAlphaCenter,
                                    {20, -1, -45},
                                    {100, 0.08f, -4},
                                    {0, 0, 0.05f},
                                    {100, 0.04f, 8},
                                    {100, 0.6f, 0},
                                    true,
                                    2};
constexpr StreakSpec kArrowVulcan{8,
                                  EffectRes::kAlphaCenter,
                                  {110, -1, -30},
                                  {100, 0.08f, -4},
                                  {11, 0.008f, 0.02f},
                                  {100, 0.06f, 4},
                                  {100, 0.3f, 0},
                                  true,
                                  3};

void ArrowStreaks(EffectObject& e, const StreakSpec& spec) {
  followOwner(e);
  // The owner is followed before this test, so the effect keeps moving with it after the last
  // streak has been made.
  if (e.m_frame < 0 || e.m_frame > spec.lastFrame) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_ARROW_HIT, spec.texture, 0);
  if (!p) return;
  p->m_offset = e.m_offset;
  // Heading and distance are taken once per primitive, so its streaks run parallel; a later frame
  // of the window measures them afresh.
  const int16_t heading = headingToTarget(e);
  const float d = groundDistanceToTarget(e);
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_age = int32_t(spec.age.Draw());
    part.m_heading = heading;
    part.m_alpha = 0;
    // x and z each make their own scatter draw; sharing one value would line the streaks up on a
    // diagonal.
    part.m_pos.x = e.m_pos.x + spec.scatter.Draw();
    part.m_pos.z = e.m_pos.z + spec.scatter.Draw();
    part.m_pos.y = e.m_pos.y;
    // Moves the start back by 0 to 14.85 against the flight, so the streaks do not set off level
    // with one another. Heading 0 points along +x: a pull of 3 lowers x by 3 and leaves z alone.
    part.m_param[1] = float(effectRand() % 100) * 0.15f;
    part.m_pos.x -= GetCos(heading) * part.m_param[1];
    part.m_pos.z -= GetSin(heading) * part.m_param[1];
    // Keeps a copy of the start point, and so must come after both the scatter and the pull back.
    part.m_pos2 = {part.m_pos.x, e.m_pos.y, part.m_pos.z};
    part.m_height = spec.height.Draw();
    part.m_param[0] = spec.param0.Draw();
    part.m_size = spec.size.Draw() + (spec.sizeAddsDistance ? d : 0);
    part.m_param[4] = spec.param4;
  }
}

}  // namespace

void ScriptedEffects::PlayEffect436(EffectObject& e, const char* texture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BAND_104, texture, 0);
  if (!p) return;
  // Set after the spawn, so it replaces any render flags given there.
  p->m_renderFlags = 513;
  // One half circle. With a single part the last two arguments have no effect.
  PulseParts(*p, 1, 180, 0, 0);
}

void ScriptedEffects::PlayEffect437(EffectObject& e, const char* texture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_BAND_105, texture, 100);
  if (!p) return;
  p->m_renderFlags = 513;
  // Four full circles tilted 0, 45, 90 and 135 degrees; the zero step leaves m_param[1] alone.
  PulseParts(*p, 4, 360, 20, 0);
}

void ScriptedEffects::PlayTMagicReflect(EffectObject& e, const char* texture) {
  followOwner(e);
  // The same four bands are made twice, the second set four frames behind the first.
  if (e.m_frame != 0 && e.m_frame != 4) return;
  if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_MAGIC_REFLECT, texture, 4))
    PulseParts(*p, 4, 360, 10, 22);
}

void ScriptedEffects::PlayWing003(EffectObject& e, const char* texture) {
  followOwner(e);
  if (e.m_frame != 0) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_WING, texture, 4);
  if (!p) return;
  partsOff(*p);
  // Both wings get identical values, so only the part index tells one from the other.
  for (int i = 0; i < 2; ++i) {
    PrimitivePart& part = p->m_parts[i];
    part.m_active = 1;
    part.m_age = 0;
    part.m_height = 10;
    part.m_size = 2;
    part.m_param[0] = -8;
    part.m_heading = 0;
    part.m_spin = 0;
    part.m_alpha = 200;
    part.m_tilt = 0;
  }
}

void ScriptedEffects::SpawnIvyRing(EffectObject& e, const char* texture, int32_t tiltBase,
                                   int32_t variant) {
  followOwner(e);
  if (e.m_frame != 0) return;
  // Only the low byte of the variant is compared, so 257 counts as 1. It selects just the colour
  // preset; the ring itself is built the same way.
  TendrilRing(e, {PRIM_IVY, {}, {11, 0.2f, 4}, 14, -14, 100}, texture, tiltBase,
              uint8_t(variant) == 1 ? 10.0f : 4.0f);
}

void ScriptedEffects::PlayBlessing2(EffectObject& e, const char* texture, int32_t tiltBase,
                                    int32_t) {
  followOwner(e);
  if (e.m_frame != 0) return;
  // Unlike the ivy ring, these tendrils start at alpha 0 and draw an age for each part.
  TendrilRing(e, {PRIM_BLESSING_RING, {20, -1, 0}, {11, 0.2f, 2}, 5, -10, 0}, texture, tiltBase,
              10);
}

void ScriptedEffects::PlayWizardFirePillarB(EffectObject& e, const char* texture, int32_t) {
  followOwner(e);
  // Nothing is made before frame 30, though the owner is followed from the start.
  if (e.m_frame != 30) return;
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_FIRE_PILLAR, texture, 0);
  if (!p) return;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_height = 1.0f;
    part.m_size = float(effectRand() % 6) * 0.1f + 2.5f;
    part.m_age = 0;
    // Three wandering lights, each a point, two angles and a height.
    for (int k = 0; k < 3; ++k) {
      partPoint(part, k) = {0, 0, 0};
      // Light k uses slots k * 4 and k * 4 + 2 for its angles and 12 + k for its height. A fourth
      // light would have its first angle in slot 12, on top of light 0's height.
      part.m_param[k * 4] = float(effectRand() % 360);
      part.m_param[k * 4 + 2] = float(effectRand() % 180);
      part.m_param[12 + k] = 230;
    }
    part.m_param[15] = float(effectRand() % 3 + 1);
  }
}

// Starts over when its counter reaches 99999998: a new ring and band pair each cycle.
void ScriptedEffects::PlayEffect321(EffectObject& e, const char* texture) {
  // Runs before the counter is copied to `f`, so that a restarted effect is handled as frame 0 in
  // the same call.
  restartIfEndless(e);
  const int32_t f = e.m_frame;
  if (f == 0) {
    if (EffectPrimitive* p = spawn(e, PRIM_RING)) {
      p->m_duration = 99999999;
      p->m_flags |= 1;
      p->m_radius = 15;
      p->m_anchorOffset.y -= 1.5f;
      p->m_pitch = 90;
      p->m_alpha = 0;
      p->m_alphaMax = 128;
      // A tenth of the maximum each frame: 12.8 a frame reaches 128 after ten.
      p->m_alphaSpeed = p->m_alphaMax * 0.1f;
      p->m_fadeOutFrame = p->m_duration - 10;
      p->InitElements();
      setTexture(*p, EffectRes::kAlphaDown);
    }
  } else if (f == 1 || f == 2) {
    followOwner(e);
    BandPair(e, PRIM_BAND_65, texture, f, f == 1 ? 11 : 4);
  }
  // Frame 0 passes as well, so each cycle opens with the ring and a spark together.
  if (f % 10 != 0) return;
  EffectPrimitive* p = spawn(e, PRIM_PARTICLE_SPRITE);
  if (!p) return;
  // The division is between integers and yields 0 or 1, so the radius is either 4.5 or 5.25 and
  // nothing between.
  p->m_radius = float(effectRand() % 200 / 100) * 0.75f + 4.5f;
  p->m_radiusSpeed = 0.0005f;
  p->m_duration = 70;
  p->m_angle = float(effectRand() % 360);
  // Picks the direction of the turn; either way the rate is 1.5 to 2.5, so no spark stands still.
  if (effectRand() % 2 == 0)
    p->m_angleSpeed = 2.5f - float(effectRand() % 11) * 0.1f;
  else
    p->m_angleSpeed = float(effectRand() % 11) * 0.1f - 2.5f;
  p->m_riseSpeed = -0.3f;
  // Two thirds of the rise is lost over the life: -0.3 slows to -0.1 by frame 70, so the spark is
  // still climbing when it ends.
  p->m_riseAccel = p->m_riseSpeed / float(p->m_duration) * (-2.0f / 3.0f);
  p->m_matrix.MakeYRotation(radians(p->m_angle));
  // Reads the rotation made on the line before, which in turn needs the drawn angle.
  p->m_anchorOffset = alongRow2(p->m_matrix, p->m_radius);
  // Taking this draw out would shift every random value drawn after it.
  effectRand();  // drawn and not used
  p->m_size = 0.7f;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  setSprite(*p, EffectRes::kParticle1);
  p->InitElements();
}

void ScriptedEffects::PlayEffect487(EffectObject& e, const char* texture) {
  followOwner(e);
  BandPair(e, PRIM_BAND_107, texture, e.m_frame, 12);
}

void ScriptedEffects::PlayMonFingerFlick(EffectObject& e) {
  followOwner(e);
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveFingerFlick);
  FlyingTendril(e, PRIM_BOOMERANG);
}

void ScriptedEffects::PlayBlueIvy2(EffectObject& e) {
  followOwner(e);
  if (e.m_frame == 0) FlyingTendril(e, PRIM_BLUE_IVY);
}

void ScriptedEffects::PlayHit22(EffectObject& e) {
  ArrowStreaks(e, kHit22);
  // These sounds fall well after the streaks, which are made only on frames 0 and 1, so they need
  // the effect to live on to frame 30.
  if (e.m_frame == 10 || e.m_frame == 30) playWaveAtEffect(e, EffectRes::kWaveHit2);
  if (e.m_frame == 20) playWaveAtEffect(e, EffectRes::kWaveHit4);
}

void ScriptedEffects::PlaySharpShooting(EffectObject& e) { ArrowStreaks(e, kSharpShooting); }

void ScriptedEffects::PlayArrowVulcan(EffectObject& e) { ArrowStreaks(e, kArrowVulcan); }
