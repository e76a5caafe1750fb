// The shared steps of the effect scripts: creating and filling primitives, orientations and
// placements, fades, angles, waves, following the owner, the projected point, travelling points,
// ice spikes, and the one random source.
//
// The scripts' names for the effect's fields, as EffectObject holds them:
//   m_target -> m_offset (message 14's first point), m_step -> m_targetOffset (its second),
//   m_travel -> m_auxVector, m_arrived -> m_counter, m_savedYaw -> m_heading,
//   m_savedPitch -> m_pitch, m_screenX / m_screenY -> m_strAnchor[0] / [1],
//   m_emitterParam -> m_param.
// Every new primitive goes into g_lastPrimitive before it is filled; a script that could not get
// one (no world, or effects torn down) skips the rest of that primitive's filling.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/game_random.h"
#include "core/math/matrix.h"
#include "core/math/vector3d.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/scripts/effect_names.h"

namespace fx {

// The scripts' random source: 0 to 32767, seeded with SeedGameRand.
inline int effectRand() { return GameRand(); }

// Whether the current map asks for reduced effects.
bool minimalEffects();

// A new primitive of the kind at the effect's position plus the offset, kept in g_lastPrimitive;
// null when none could be made.
EffectPrimitive* spawn(EffectObject& e, int32_t primitiveId, const vector3d& offset = {0, 0, 0});

// m_texFrameCount textures of the cache by name (code-page names).
void setTextures(EffectPrimitive& p, std::initializer_list<const char*> names);
void setTexture(EffectPrimitive& p, EffectRes name);
// The textures of a list of names, cycled in that order.
void setTextureList(EffectPrimitive& p, std::initializer_list<EffectRes> names);
// Textures 1 to n of a numbered pattern.
void setTextureFrames(EffectPrimitive& p, EffectRes pattern, int n);
// The .spr and .act pair of a sprite name.
void setSprite(EffectPrimitive& p, EffectRes sprite);

// Angles are cut to whole degrees toward zero before the radian table.
float radians(float degrees);
// m_matrix = X rotation by m_pitch, then Y rotation by m_angle.
void orientPitchYaw(EffectPrimitive& p);
// m_matrix = Y rotation by m_angle, then X rotation by m_pitch.
void orientYawPitch(EffectPrimitive& p);
// d * (third row of m) + m's translation.
vector3d alongRow2(const matrix& m, float d);

// duration - duration / k (whole-number division).
inline int32_t fadeAt(int32_t duration, int32_t k) { return duration - duration / k; }
// Degrees cut toward zero and wrapped into 0 to 359.
int32_t wrapDeg(float degrees);
// 180 - the owner's heading, cut toward zero, wrapped into 0 to 359: the facing of sparks.
int32_t facing180(const EffectObject& e);

// A wave at the effect's position relative to the local player (250, 40, 1.0).
void playWaveAtEffect(const EffectObject& e, EffectRes wave);
// One of the numbered variants 1 to 3 of a pattern (rand % 3 + 1).
void playWaveVariant(const EffectObject& e, EffectRes pattern);

// The effect at its owner's position.
void followOwner(EffectObject& e);
// The owner's position projected with the camera's view into the effect's screen point.
void refreshScreenPos(EffectObject& e);

// One step of a point travelling from the effect toward its target: true once the travelled
// point (m_pos + m_travel) is within `reach` of the target on the ground plane.
bool travelToward(EffectObject& e, float reach);
// A line of spikes running from the effect toward its target: the effect faces the target, the
// travelling point starts `first` back from the effect, and each advance moves it `step` on.
void startTravelLine(EffectObject& e, float first, float step);
void advanceTravelLine(EffectObject& e);

// A primitive sent from the effect to its target in `frames` updates: it faces the target,
// m_angle = minus its heading, its heading turned to 180 minus itself (0 to 360), m_speed =
// -(ground distance) / frames and m_matrix the Y rotation by m_angle.
void aimAtTarget(EffectPrimitive& p, const EffectObject& e, int32_t frames);

// A sprite on an arc from the effect to its target (PRIM_ORBIT_SPRITE), 10 above the ground:
// it covers speedFactor x the distance in `duration` updates, rising at first and falling back.
struct OrbitArc {
  int32_t duration;
  float speedFactor, riseSpeed, roll, size;
  int32_t elements;
  EffectRes sprite;
  int32_t red = 255, green = 255, blue = 255;
};
EffectPrimitive* orbitArc(EffectObject& e, const OrbitArc& arc);
// The arc's motion, colour and sprite for a primitive already placed (m_duration, m_anchorOffset
// and m_radius set): it faces `facing` and sets out.
void orbitArcMotion(EffectPrimitive& p, const OrbitArc& arc, const vector3d& facing);

// A streak of 50 frames (PRIM_FLYING_QUAD) at a random point around the owner: Y-turned by a
// random angle and placed rand % mod + 2 along it.
EffectPrimitive* placedStreak(EffectObject& e, int placeMod);

// A spark: m_angle and m_pitch given, Y then X orientation, d = rand % 4 + 4 along the third row
// into m_wobble, and m_anchorOffset = m_wobble 10 above.
void sparkPlacement(EffectPrimitive& p, float angle, float pitch);
// Y orientation by m_angle, m_anchorOffset at radius r along the third row.
void ringPlacement(EffectPrimitive& p, float r);

// A sprite and its shadow on a circle of radius 15 around the effect at angle `a` (whole
// degrees): the sprite `lift` above the ground.
struct OrbitSprite {
  EffectRes sprite;
  int32_t duration;
  float lift;
  int32_t frameInterval;  // negative: left as it is
  float size, sizeSpeed, alpha, alphaSpeed;
  int32_t fadeFromEnd;  // m_fadeOutFrame = duration - this; negative: not set
  float riseAccel;      // m_acceleration.y
};
EffectPrimitive* orbitPair(EffectObject& e, int32_t a, const OrbitSprite& sprite,
                           const OrbitSprite* shadow);

// One light wedge (PRIM_LIGHT_WEDGE) of a fan around the screen point, 40 above it, spinning at
// random and slowing by two thirds over its life; its random draws are the angle, the spin and
// the opening ((rand % 25 + wedgeBase) x 0.1), in that order. The length and alpha are the
// caller's.
EffectPrimitive* lightWedge(EffectObject& e, int32_t duration, int wedgeBase, EffectRes texture);
// `count` light wedges of 40 updates, lengths rand % 40 + 20 growing by (rand % 30 + 20) x 0.1,
// fading in to 200.
void lightWedgeFan(EffectObject& e, int count, EffectRes texture);

// A sprite rising straight up (rolling, fading in), slowing to half its speed at its end: the
// poison bubbles and rising sparks. Its random draws are the direction and the distance out (when
// `spread`: 2 to 7), the speed and the size, in that order.
struct RisingSprite {
  int32_t duration;
  bool spread;
  int speedMod, speedBase;
  float speedUnit;        // speed = (rand % speedMod + speedBase) x speedUnit
  int sizeMod, sizeBase;  // size = (rand % sizeMod + sizeBase) x 0.01; sizeMod 0: fixedSize
  float fixedSize;
  float alpha;  // the starting alpha
  EffectRes sprite;
};
EffectPrimitive* spawnRisingSprite(EffectObject& e, const RisingSprite& spec);

// An ice spike standing at a random point around `centre`: its random draws are the angle, the
// spread, the size, the height, the yaw and the pitch, in that order.
struct SpikeSpec {
  int spreadMod, spreadBase;  // spread = (rand % mod + base) * 0.1
  int sizeMod, sizeBase;      // size = (rand % mod + base) * 0.01
  int heightMod, heightBase;  // height = (rand % mod + base) * 0.1
  int pitchMod, pitchBase;    // pitch = rand % mod + base
  float alpha;                // < 0: left as it is
};
EffectPrimitive* spawnSpike(EffectObject& e, const SpikeSpec& spec, const vector3d& centre);

// An endless effect whose frame reached 99999998 starts over from frame 0.
void restartIfEndless(EffectObject& e);

// The emitter parameters made usable: a non-finite value becomes 1, the size ([0]) 1 unless it
// is above 0 and at most 1000, the frames per sprite frame ([1]) held to 1 to 1000.
void RepairEmitterParams(EffectObject& e);
// The emitter's size ([0]) when it is above 0 and at most the bound RepairEmitterParams keeps,
// else the fallback; the parameters are left as they are.
float emitterSize(const EffectObject& e, float fallback);

}  // namespace fx
