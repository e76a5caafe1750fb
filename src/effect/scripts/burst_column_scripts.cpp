// The sparkle bursts and lightning columns: short-lived sparkles scattered around a character
// (absorbing, healing and warming effects, thunder and comet balls), the band rings that go with
// the heal bursts, and one to five lightning columns.
#include <algorithm>
#include <cmath>

#include "effect/effect_dispatch.h"
#include "effect/scripts/part_rows.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// A sparkle burst: four sparkles scattered around a centre.
struct BurstSpec {
  // The second entry is read when textureCount is anything but 1, so a two-texture spec has to
  // fill both.
  EffectRes textures[2];
  int textureCount;
  RandValue size;
  int scatter;       // x and z each: rand % (2r + 1) - r
  float lift;        // m_pos.y from the centre's y
  RandValue param2;        // m_param[2]
  uint8_t state;     // 0 or 1
  uint8_t colorMode;
  // From here on the members have defaults, which lets a braced list stop at colorMode.
  // PlayEffect310 sets age and param1 afterwards, PlayThunderBall0001 sets atTarget, and the other
  // bursts leave all three alone.
  bool atTarget = false;  // centred on m_target, else on the effect
  RandValue age{};
  RandValue param1{};
};

// Writes every part of one new primitive from the spec. It has no frame test of its own, so each
// call adds another burst and the callers decide on which frames that happens.
void spawnSparkleBurst(EffectObject& e, const BurstSpec& spec) {
  EffectPrimitive* p = spawn(e, PRIM_STAR_BURST);
  if (!p) return;
  p->m_renderFlags = 5;
  p->m_duration = e.m_duration;
  if (spec.textureCount == 1)
    setTextures(*p, {EffectResName(spec.textures[0])});
  else
    setTextures(*p, {EffectResName(spec.textures[0]), EffectResName(spec.textures[1])});
  setColourPreset(*p, 0);
  // The primitive stays at the effect's own position even with atTarget set; only its parts are
  // placed around m_offset.
  p->m_pos = e.m_pos;
  const vector3d& centre = spec.atTarget ? e.m_offset : e.m_pos;
  // An odd span makes the scatter even on both sides: scatter 4 gives span 9, and the remainders 0
  // to 8 become whole offsets from -4 to 4.
  const int span = 2 * spec.scatter + 1;
  for (PrimitivePart& part : p->m_parts) {
    part.m_active = 1;
    part.m_age = int32_t(spec.age.Draw());
    part.m_size = spec.size.Draw();
    part.m_param[8] = 0;
    part.m_alpha = 0;
    part.m_pos.x = centre.x + float(effectRand() % span - spec.scatter);
    part.m_pos.z = centre.z + float(effectRand() % span - spec.scatter);
    part.m_pos.y = centre.y + spec.lift;
    part.m_heading = 0;
    part.m_param[1] = spec.param1.Draw();
    part.m_param[2] = spec.param2.Draw();
    part.m_spin = 0;
    part.m_texSlot = 0;
    part.m_state = spec.state;
    part.m_colorMode = spec.colorMode;
    part.m_param[7] = 0;
  }
}

constexpr EffectRes kPok[2] = {EffectRes::kPok1, EffectRes::kPok3};

// Fixes the texture pair and state 1 for the bursts that share them. The spec is returned by
// value, so a caller may change its copy before spawning, as PlayThunderBall0001 does.
BurstSpec PokBurst(RandValue size, int scatter, float lift, RandValue param2, uint8_t colorMode) {
  return {{kPok[0], kPok[1]}, 2, size, scatter, lift, param2, 1, colorMode};
}

}  // namespace

void ScriptedEffects::PlayEffect310(EffectObject& e) {
  // Comes before the frame test so that it runs on every call, not just on the one that spawns the
  // burst.
  followOwner(e);
  if (e.m_frame != 0) return;
  BurstSpec spec{{EffectRes::kThunderCenter}, 1, {16, 0.03f, 0.1f}, 4, 0, {40, 0.01f, 0.2f}, 0,
                 10};
  spec.age = {10, 1, -10};
  spec.param1 = {10, 0.01f, 0};
  spawnSparkleBurst(e, spec);
}

void ScriptedEffects::PlayAbsorb2(EffectObject& e, const char*, int32_t kind) {
  followOwner(e);
  // Lets through frames 0, 4, 8, 12, 16 and 20, which makes six bursts.
  if (e.m_frame % 4 != 0 || e.m_frame > 20) return;
  // Only the low byte of kind counts, so 256 is treated like 0.
  const uint8_t k = uint8_t(kind);
  // The wave belongs to the first burst alone; without this test it would start again with each of
  // the six.
  if (e.m_frame == 0) {
    if (k != 0)
      effect_dispatch::PlayStepWave(e, EffectResName(EffectRes::kWaveAbsorb), -80, false);
    else
      effect_dispatch::PlayStepWave(e, EffectResName(EffectRes::kWaveHeal), -40, false);
  }
  spawnSparkleBurst(e, PokBurst({10, 0.1f, 1.5f}, 3, -6, {20, 0.01f, 0.2f}, k == 0 ? 11 : 1));
}

void ScriptedEffects::PlayTWarmMagic(EffectObject& e, const char*, int32_t kind) {
  followOwner(e);
  // Kind 2 runs the same schedule 40 frames later: frames 40 to 120 instead of 0 to 80. Both ends
  // are included, so either window holds 21 bursts, one every fourth frame.
  const int32_t from = kind == 2 ? 40 : 0;
  if (e.m_frame % 4 != 0 || e.m_frame < from || e.m_frame > from + 80) return;
  const uint8_t colour = kind == 0 ? 11 : kind == 3 ? 13 : 1;
  spawnSparkleBurst(e, PokBurst({10, 0.1f, 2}, 5, -6, {20, 0.01f, 0.1f}, colour));
}

// Placed around the target from the launch: it does not follow its owner.
void ScriptedEffects::PlayThunderBall0001(EffectObject& e, const char*, int32_t kind) {
  if (e.m_frame != 0) return;
  BurstSpec spec = PokBurst({10, 0.08f, 1.2f}, 4, -6, {20, 0.01f, 0.1f}, 11);
  // Kinds 1 and 2 swap the texture pair and colour mode but share size, scatter and lift; any
  // other kind keeps the pair from PokBurst and colour mode 11.
  if (kind == 1) {
    spec.textures[0] = EffectRes::kThunderBall2, spec.textures[1] = EffectRes::kThunderBall3;
    spec.colorMode = 1;
  } else if (kind == 2) {
    spec.textures[0] = EffectRes::kMeteoCometB, spec.textures[1] = EffectRes::kMeteoCometC;
    spec.colorMode = 7;
  }
  spec.atTarget = true;
  spawnSparkleBurst(e, spec);
}

void ScriptedEffects::PlayEffect312(EffectObject& e, const char* texture, int32_t kind) {
  followOwner(e);
  const int32_t f = e.m_frame;
  if (f == 0) {
    if (kind == 0) {
      spawnBandRing(e, texture, 9,
                    {{360, 40, kR, 0, 4.6f, 90, 60}, {360, 40, kR, 0, 4.8f, 90, 60}});
    } else if (EffectPrimitive* p = spawnPartPrimitive(e, PRIM_ABSORB_RING, texture, 5)) {
      // Height and size are drawn once for both bands, so the second is exactly 0.2 larger than
      // the first; only the starts differ at random. Height falls in 40 to 59 and size in 4.5 to
      // 4.995.
      const int16_t start0 = int16_t(effectRand() % 360);
      const float height = float(effectRand() % 20 + 40);
      const float size = 4.5f + float(effectRand() % 100) * 0.005f;
      const int16_t start1 = int16_t(effectRand() % 360);
      fillBandParts(*p, {{360, height, start0, 0, size, 90, 30},
                         {360, height, start1, 0, size + 0.2f, 90, 30}});
    }
    // Stands outside both branches, so the wave plays even when no ring could be made.
    playWaveAtEffect(e, EffectRes::kWaveHeal);
    // Frame 0 is also a multiple of 6, so without this return the first frame would add a burst to
    // the ring.
    return;
  }
  // Kind 0 bursts on frames 6 to 48, eight times; other kinds on frames 6 to 24, four times.
  if (f % 6 != 0 || f > (kind == 0 ? 50 : 25)) return;
  if (kind == 0)
    spawnSparkleBurst(
        e, {{EffectRes::kPok1}, 1, {10, 0.1f, 2}, 6, 0, {40, 0.01f, 0.3f}, 0, 11});
  else
    spawnSparkleBurst(e, PokBurst({10, 0.1f, 2}, 6, 0, {40, 0.01f, 0.4f}, 11));
}

void ScriptedEffects::PlayHealBurst(EffectObject& e, const char* texture, int32_t kind) {
  followOwner(e);
  const int32_t f = e.m_frame;
  if (f == 0) {
    const int16_t angle = kind == 0 ? 60 : 40;
    const float low = kind == 0 ? 12.0f : 18.0f;
    spawnBandRing(e, texture, kind == 2 ? 4 : 9,
                  {{360, 60, 0, 0, 4.6f, 90, angle},
                   {360, 60, 180, 0, 5.0f, 90, angle},
                   {360, low, kR, 0, 5.0f, 50, angle},
                   {360, low, kR, 0, 5.2f, 48, angle}});
    if (kind == 0 || kind == 1) playWaveAtEffect(e, EffectRes::kWaveHeal);
  }
  // Kinds other than 0 and 1 consist of the four opening bands alone.
  if (kind != 0 && kind != 1) return;
  // The lower bound keeps frame 0 out, since 0 % 6 is 0 too. Eight bursts follow, on frames 6 to
  // 48.
  if (f >= 6 && f <= 48 && f % 6 == 0)
    spawnSparkleBurst(
        e, PokBurst({10, 0.1f, 2}, 6, 0, {40, 0.01f, kind == 0 ? 0.4f : 0.6f}, 11));
  if (kind != 1) return;
  if (f == 1)
    spawnBandRing(e, EffectRes::kAlphaDown, 9,
                  {{360, 90, 0, 0, 4.2f, 90, 40},
                   {360, 90, 90, 0, 4.3f, 90, 40},
                   {360, 10, kR, 0, 5.3f, 46, 30},
                   {360, 10, kR, 0, 5.4f, 44, 30}});
  // Matches frames 2, 11, 20, 29, 38 and 47. None is a multiple of 6, so this second series never
  // shares a frame with the one above.
  if (f <= 50 && f % 9 == 2)
    spawnSparkleBurst(e, PokBurst({10, 0.1f, 2.4f}, 6, 0, {40, 0.01f, 0.4f}, 11));
}

// The launcher passes the number of columns in the target's x (at most five); a value that is
// not a number, infinite or below 1 makes none.
void ScriptedEffects::SpawnLightningColumn(EffectObject& e, int32_t kind) {
  followOwner(e);
  if (e.m_frame != 0) return;
  const float x = e.m_offset.x;
  // Written as !(x >= 1) so that a NaN would fail it as well. The value must be finite before it
  // is turned into a column count.
  if (!std::isfinite(x) || !(x >= 1)) return;
  // The cap comes before the cast, so a huge x cannot overflow the int. A fraction is dropped: 3.7
  // makes three columns.
  const int n = int(std::min(x, 5.0f));
  for (int i = 0; i < n; ++i) {
    EffectPrimitive* p = spawn(e, PRIM_THUNDER_CENTER);
    // Columns made before a failed spawn stay; the rest are given up.
    if (!p) return;
    p->m_renderFlags = 5;
    p->m_duration = e.m_duration;
    PrimitivePart& part = p->m_parts[0];
    part.m_active = 1;
    randomAngles(part.m_param, 6);
    if (kind == 1) {
      part.m_param[6] = float(72 * i);
      part.m_param[7] = -14.0f;
      part.m_size = 1.3f;
      part.m_param[10] = 1.0f;
      part.m_texSlot = 0;
    } else if (kind == 3) {
      // Up to five, the columns share the full circle: x = 3 puts them at 0, 120 and 240. Above
      // five the count is capped, so the step is fixed at 72, a fifth of the circle.
      part.m_param[6] = x > 5 ? float(72 * i) : 360.0f * float(i) / x;
      part.m_param[7] = -15.0f;
      // Each unit of x beyond five doubles the size of one column, from the first on. With x = 8,
      // i = 0, 1 and 2 leave 8, 7 and 6 and get 2.0, while i = 3 and 4 get 1.0; from x = 10 all
      // five are doubled.
      part.m_size = x > 5 && x - float(i) >= 6 ? 2.0f : 1.0f;
      part.m_param[10] = 0;
      part.m_texSlot = 1;
    } else {
      part.m_param[6] = float(72 * i);
      part.m_param[7] = -15.0f;
      part.m_size = 2.0f;
      part.m_param[10] = 0;
      part.m_texSlot = 0;
    }
    part.m_param[8] = float(effectRand() % 360);
    part.m_alpha = 0;
    part.m_age = 0;
    setTexture(*p, EffectRes::kThunderCenter);
  }
}
