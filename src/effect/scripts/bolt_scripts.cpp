// The bolts and missiles (effects 15, 24, 26, 27, 28, 31, 32, 33, 451): arrows of fire and ice
// falling one per level, soul-strike spirits arcing to the target, fire balls, the running line
// of ice and its ice block, napalm blasts and a ring of circling sparks.
#include <algorithm>
#include <cmath>

#include "actor/game_object.h"
#include "effect/scripts/script_helpers.h"
#include "effect/scripts/scripted_effects.h"

using namespace fx;

namespace {

// The falling arrows of the fire and ice bolts.
struct ArrowRow {
  EffectRes waves;
  float width, height;
  EffectRes texture;  // the frames of the fire arrow, or the one ice texture
  int frames;
  bool sparks;
  EffectRes ring;
};
constexpr ArrowRow kFireArrow = {EffectRes::kWaveFireArrowVariants,
                                 14,
                                 3.5f,
                                 EffectRes::kFireArrowFrames,
                                 6,
                                 true,
                                 EffectRes::kRingYellow};
constexpr ArrowRow kIceArrow = {EffectRes::kWaveIceArrowVariants,
                                11.5f,
                                3.8f,
                                EffectRes::kIceArrow,
                                1,
                                false,
                                EffectRes::kRingBlue};

constexpr int32_t kFirstArrowFrame = 12;
// The arrows fall on the ground (0x4) and drag the effect's target point along (0x10).
constexpr uint32_t kArrowFlags = 20;

void SpawnArrow(EffectObject& e, const ArrowRow& row) {
  EffectPrimitive* p = spawn(e, PRIM_FLYING_QUAD);
  if (!p) return;
  p->m_duration = 70;
  p->m_flags = kArrowFlags;
  const int r1 = effectRand(), r2 = effectRand();
  p->m_anchorOffset = {float(r2 % 10 + 25), -60, float(r1 % 10 + 15)};
  const int ez = effectRand() % 4 - 2, gx = effectRand() % 4 - 2;
  const vector3d& a = p->m_anchorOffset;
  p->m_angle = -CalcHeading(a.x, a.z, float(gx), float(ez));
  e.m_heading = p->m_angle;
  const float d = std::sqrt(a.x * a.x + a.z * a.z);
  p->m_pitch = CalcHeading(-std::fabs(a.y), d, 0, 0);
  e.m_pitch = p->m_pitch;
  orientPitchYaw(*p);
  p->m_speed = -2.75f;
  p->m_widthSize = row.width;
  p->m_heightSize = row.height;
  p->m_fadeOutFrame = p->m_duration - 20;
  if (row.frames > 1) {
    setTextureFrames(*p, row.texture, row.frames);
    p->m_frameInterval = 1;
  } else {
    setTexture(*p, row.texture);
  }
  p->m_parts[0].m_active = 0;
}

void ArrowSpark(EffectObject& e) {
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return;
  p->m_duration = effectRand() % 24 + 6;
  p->m_angle = e.m_heading - 20 + float(effectRand() % 40);
  p->m_pitch = e.m_pitch - 10 + float(effectRand() % 20);
  orientPitchYaw(*p);
  p->m_anchorOffset = e.m_offset;
  p->m_speed = float(effectRand() % 90 + 60) * 0.01f;
  p->m_accel = -(2.0f / 3.0f) * p->m_speed / float(p->m_duration);
  p->m_size = float(effectRand() % 30 + 20) * 0.01f;
  p->m_sizeSpeed = -p->m_size / float(p->m_duration);
  p->m_fadeOutFrame = 0;
  setSprite(*p, EffectRes::kParticle4);
  p->InitElements();
}

void ImpactRing(EffectObject& e, EffectRes texture) {
  EffectPrimitive* p = spawn(e, PRIM_RING);
  if (!p) return;
  p->m_duration = 30;
  p->m_pitch = 90;
  p->m_radiusSpeed = 1.2f;
  p->m_radiusAccel = -2 * p->m_radiusSpeed / float(p->m_duration + 40);
  p->m_innerRadius = 10;
  p->m_alpha = 0;
  p->m_alphaSpeed = p->m_alphaMax * 0.1f;
  p->m_fadeOutFrame = p->m_duration - 10;
  p->InitElements();
  setTexture(*p, texture);
}

void ArrowBolt(EffectObject& e, const ArrowRow& row) {
  followOwner(e);
  const int32_t f = e.m_frame;
  if (f == kFirstArrowFrame) {
    playWaveVariant(e, row.waves);
    e.m_level = std::max(e.m_level, 0) * 10;  // a negative level drops no arrow either way
  }
  if (f >= kFirstArrowFrame && (f - kFirstArrowFrame) % 10 == 0 && f - kFirstArrowFrame < e.m_level)
    SpawnArrow(e, row);
  if (row.sparks && f > 0 && f % 4 == 0) ArrowSpark(e);
  // One ring however many arrows landed since the last update: the mark is a single flag.
  if (e.m_counter) {
    e.m_counter = 0;
    ImpactRing(e, row.ring);
  }
}

// The spirits of the soul strike: how many, and the roll of spirit i (1 up).
int SpiritCount(int32_t level) { return std::clamp(level, 1, 5); }
float SpiritRoll(int32_t level, int i) {
  switch (SpiritCount(level)) {
    case 1:
      return 1;
    case 2:
      return float(180 * i - 90);
    case 3:
      return float(90 * i - 90);
    case 4:
      return float(60 * i - 90);
    default:
      return float(45 * i - 90);
  }
}

}  // namespace

void ScriptedEffects::PlayFireArrows(EffectObject& e) { ArrowBolt(e, kFireArrow); }
void ScriptedEffects::PlayIcearrow(EffectObject& e) { ArrowBolt(e, kIceArrow); }

void ScriptedEffects::PlaySoulstrike(EffectObject& e, int32_t variant) {
  const int32_t k = e.m_frame + 5;
  const int i = k / 11;
  // A level outside 1 to 5 (none given: 0) sends the nearest count of spirits.
  if (k % 11 != 0 || i < 1 || i > SpiritCount(e.m_level)) return;
  playWaveAtEffect(e, EffectRes::kWaveSoulStrike);
  orbitArc(e, {40, 1, 3.5f, SpiritRoll(e.m_level, i), 2.75f, 12,
               variant == 1 ? EffectRes::kParticle5 : EffectRes::kParticle1});
}

void ScriptedEffects::PlayFireBall(EffectObject& e) {
  const int32_t f = e.m_frame;
  if (f != 20 && f != 24 && f != 28 && f != 32) return;
  playWaveAtEffect(e, EffectRes::kWaveFireBall);
  EffectPrimitive* p = spawn(e, PRIM_SPRITE);
  if (!p) return;
  p->m_duration = 20;
  p->m_flags |= 0x120;
  p->m_anchorOffset = {0, -15, 0};
  aimAtTarget(*p, e, p->m_duration);
  p->m_size = 1.3f;
  p->m_frameInterval = 1;
  // The first ball keeps its colour; the three after it are tinted and fainter.
  if (f != 20) {
    p->m_red = 246;
    p->m_green = 199;
    p->m_blue = 76;
    p->m_alpha = f == 24 ? 180.0f : f == 28 ? 130.0f : 80.0f;
  }
  setSprite(*p, EffectRes::kFireBallSprite);
  p->InitElements();
}

void ScriptedEffects::PlayEffect27(EffectObject& e) {
  if (minimalEffects()) return;
  if (e.m_frame == 0) startTravelLine(e, 5, 2);
  if (e.m_counter) return;
  // The last spike stands where the line reached its target.
  if (travelToward(e, 2.5f)) e.m_counter = 1;
  static constexpr SpikeSpec kLine = {10, 5, 40, 60, 30, 150, 30, 75, -1};
  spawnSpike(e, kLine, e.m_auxVector);
  advanceTravelLine(e);
}

void ScriptedEffects::PlayFrostdiver2(EffectObject& e) {
  if (e.m_frame != 0) return;
  playWaveAtEffect(e, EffectRes::kWaveFrostDiver2);
  static constexpr SpikeSpec kBlock = {4, 1, 250, 100, 100, 200, 20, 80, 200};
  for (int i = 0; i < 8; ++i) spawnSpike(e, kBlock, {0, 0, 0});
}

void ScriptedEffects::PlayNapalmbeat(EffectObject& e) {
  refreshScreenPos(e);
  if (e.m_frame > 14) return;
  if (e.m_frame == 0) playWaveAtEffect(e, EffectRes::kWaveNapalmBeat);
  EffectPrimitive* p = spawn(e, PRIM_SCREEN_QUAD);
  if (!p) return;
  p->m_duration = 30;
  const float r = float(effectRand() % 50 + 10);
  const int a = effectRand() % 360;
  p->m_anchorOffset.x = GetSin(a) * r;
  p->m_anchorOffset.y = -GetCos(a) * r - 20;
  p->m_heightSize = float(effectRand() % 40 + 20);
  p->m_widthSize = p->m_heightSize;
  p->m_alpha = 0;
  p->m_alphaSpeed = p->m_alphaMax * 0.1f;
  p->m_fadeOutFrame = fadeAt(p->m_duration, 3);
  p->m_loop = 0;
  p->m_frameInterval = 2;
  setTextureFrames(*p, EffectRes::kExplosionFrames, 8);
  p->m_parts[0].m_active = 0;
}

void ScriptedEffects::PlayEffect33(EffectObject& e) {
  followOwner(e);
  if (e.m_frame % 3 != 0) return;
  const int32_t a = int32_t(float(e.m_frame) * (10.0f / 13.0f) * -5.0f);
  static constexpr OrbitSprite kSpark = {
      EffectRes::kParticle2, 25, -10, -1, 3, -0.1f, 250, -3, 6, 0};
  static constexpr OrbitSprite kShadow = {
      EffectRes::kShadow, 25, 0, 2, 1.5f, -0.06f, 150, -2.5f, 6, 0};
  orbitPair(e, a, kSpark, &kShadow);
}
