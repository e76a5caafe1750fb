// Row helpers for the scripts that fill the four part records (PrimitivePart) of the ring, band
// and particle kinds: the part primitive itself, band parts from a table of rows, the trail
// parts behind a head, the four points of a part and the ground-vector heading.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_part.h"
#include "effect/scripts/effect_names.h"

namespace fx {

// The ring and band renders read the primitive's m_size as their colour preset.
inline void setColourPreset(EffectPrimitive& p, float preset) { p.m_size = preset; }
inline float colourPreset(const EffectPrimitive& p) { return p.m_size; }

// A new part primitive in g_lastPrimitive: m_renderFlags 5 (transparent, custom blend), the
// effect's duration, one texture (a code-page name) and the colour preset. Null when none could
// be made.
EffectPrimitive* spawnPartPrimitive(EffectObject& e, int32_t primitiveId, const char* texture,
                                    float preset);
EffectPrimitive* spawnPartPrimitive(EffectObject& e, int32_t primitiveId, EffectRes texture,
                                    float preset);

// The same without a colour preset: m_size keeps the primitive's own value.
EffectPrimitive* spawnParts(EffectObject& e, int32_t primitiveId, const char* texture);

// A start angle drawn as rand % 360 when its part is filled (in part order).
inline constexpr int16_t kRandomStart = INT16_MIN;
inline constexpr int16_t kR = kRandomStart;  // the short form the ring tables use

// One live band part: m_spin (the arc), m_height, m_heading (the start angle), m_alpha, m_size
// (the radius), m_tilt, m_angle, m_age, m_pos.y, and the value of all 21 m_param entries and all
// 21 m_settled bytes.
struct BandPartSpec {
  int16_t arc = 360;
  float height = 0;
  int16_t start = 0;
  int16_t alpha = 0;
  float radius = 0;
  int16_t tilt = 0;
  int16_t angle = 0;
  int32_t age = 0;
  float posY = 0;
  float param = 0;
  uint8_t settled = 0;
};

// Parts 0, 1, ... from the rows, in order, each live; the parts after the last row off.
void fillBandParts(EffectPrimitive& p, std::initializer_list<BandPartSpec> rows);
// A band ring (PRIM_ABSORB_RING) of one picture with its parts from the rows.
EffectPrimitive* spawnBandRing(EffectObject& e, const char* texture, float preset,
                               std::initializer_list<BandPartSpec> rows);
EffectPrimitive* spawnBandRing(EffectObject& e, EffectRes texture, float preset,
                               std::initializer_list<BandPartSpec> rows);

// A random value (rand % mod) * scale + base; a mod of 0 draws nothing and gives the base.
struct RandValue {
  int mod = 0;
  float scale = 0, base = 0;
  float Draw() const;
};

// Parts 1 to 3 live at alpha 0: the trail copies behind a head in part 0.
void trailParts(EffectPrimitive& p);
// Every part off.
void partsOff(EffectPrimitive& p);

// Point i (0 to 3) of a part: m_offset, m_pos, m_goal, m_pos2.
vector3d& partPoint(PrimitivePart& part, int i);
// n random angles (rand % 360) into consecutive entries.
void randomAngles(float* out, int n);

// The whole-degree heading of the ground vector from the effect to its target (m_target less
// m_pos); 0 when they stand on one point.
int16_t headingToTarget(const EffectObject& e);
// The ground distance from the effect to its target.
float groundDistanceToTarget(const EffectObject& e);
// The direction of a ground vector as the camera sees it: its whole-degree heading plus the
// view's yaw cut toward zero, in 0 to 359 (yaw 0 while no camera runs).
int32_t headingInView(float dx, float dz);
// The action of a direction seen in the view: actions[q] for the quarter q (0-89, 90-179,
// 180-269, 270-359).
int32_t actionByQuarter(int32_t direction, const int8_t (&actions)[4]);

}  // namespace fx
