// Row helpers for the part records of the ring, band and particle kinds.
#include "effect/scripts/part_rows.h"

#include <cmath>

#include "actor/actor_services.h"
#include "effect/scripts/script_helpers.h"
#include "engine/texture_cache.h"

namespace fx {

// Builds primitives whose look lives in four part records, and gives scripts the random draws and
// headings to fill them. Creation is layered: a band ring goes through the preset step, which goes
// through the plain spawn, and a null from the spawn passes up unchanged, so callers must test the
// result. The EffectRes overloads only resolve the name and forward.
EffectPrimitive* spawnParts(EffectObject& e, int32_t primitiveId, const char* texture) {
  EffectPrimitive* p = spawn(e, primitiveId);
  if (!p) return nullptr;
  p->m_renderFlags = 5;
  p->m_duration = e.m_duration;
  setTextures(*p, {texture});
  return p;
}

EffectPrimitive* spawnPartPrimitive(EffectObject& e, int32_t primitiveId, const char* texture,
                                    float preset) {
  EffectPrimitive* p = spawnParts(e, primitiveId, texture);
  if (p) setColourPreset(*p, preset);
  return p;
}

EffectPrimitive* spawnPartPrimitive(EffectObject& e, int32_t primitiveId, EffectRes texture,
                                    float preset) {
  return spawnPartPrimitive(e, primitiveId, EffectResName(texture), preset);
}

// One index runs through both loops: rows beyond the fourth are dropped, and slots left without a
// row are switched off, so an empty list turns all four off.
void fillBandParts(EffectPrimitive& p, std::initializer_list<BandPartSpec> rows) {
  int i = 0;
  for (const BandPartSpec& row : rows) {
    if (i >= 4) break;
    PrimitivePart& part = p.m_parts[i++];
    part.m_active = 1;
    part.m_spin = row.arc;
    part.m_height = row.height;
    // Only rows marked kRandomStart use up a random number, so reordering rows changes which part
    // gets which draw.
    part.m_heading = row.start == kRandomStart ? int16_t(effectRand() % 360) : row.start;
    part.m_alpha = row.alpha;
    part.m_size = row.radius;
    part.m_tilt = row.tilt;
    part.m_angle = row.angle;
    part.m_age = row.age;
    part.m_pos.y = row.posY;
    for (float& v : part.m_param) v = row.param;
    for (uint8_t& b : part.m_settled) b = row.settled;
  }
  for (; i < 4; ++i) p.m_parts[i].m_active = 0;
}

EffectPrimitive* spawnBandRing(EffectObject& e, const char* texture, float preset,
                               std::initializer_list<BandPartSpec> rows) {
  EffectPrimitive* p = spawnPartPrimitive(e, PRIM_ABSORB_RING, texture, preset);
  if (p) fillBandParts(*p, rows);
  return p;
}

EffectPrimitive* spawnBandRing(EffectObject& e, EffectRes texture, float preset,
                               std::initializer_list<BandPartSpec> rows) {
  return spawnBandRing(e, EffectResName(texture), preset, rows);
}

float RandValue::Draw() const {
  // The test also keeps a zero mod out of the remainder. With mod 5, scale 2 and base 1 the
  // results are 1, 3, 5, 7 or 9.
  return mod > 0 ? float(effectRand() % mod) * scale + base : base;
}

void trailParts(EffectPrimitive& p) {
  for (int i = 1; i < 4; ++i) {
    p.m_parts[i].m_active = 1;
    p.m_parts[i].m_alpha = 0;
  }
}

void partsOff(EffectPrimitive& p) {
  for (PrimitivePart& part : p.m_parts) part.m_active = 0;
}

vector3d& partPoint(PrimitivePart& part, int i) {
  // The mask wraps the index, so 4 gives point 0 again.
  switch (i & 3) {
    case 0:
      return part.m_offset;
    case 1:
      return part.m_pos;
    case 2:
      return part.m_goal;
    default:
      return part.m_pos2;
  }
}

void randomAngles(float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = float(effectRand() % 360);
}

int16_t headingToTarget(const EffectObject& e) {
  return prim::HeadingTo(e.m_offset.x - e.m_pos.x, e.m_offset.z - e.m_pos.z);
}

float groundDistanceToTarget(const EffectObject& e) {
  const float dx = e.m_offset.x - e.m_pos.x, dz = e.m_offset.z - e.m_pos.z;
  return std::sqrt(dx * dx + dz * dz);
}

int32_t headingInView(float dx, float dz) {
  float yaw = 0;
  if (!actor_link::CameraYaw(&yaw) || !std::isfinite(yaw)) yaw = 0;
  // Kept within a turn before the cut, so that any yaw gives a whole degree.
  return prim::Wrap360(int64_t(prim::HeadingTo(dx, dz)) + int64_t(std::fmod(yaw, 360.0f)));
}

int32_t actionByQuarter(int32_t direction, const int8_t (&actions)[4]) {
  // Wrapping first keeps the index within 0 to 3: direction -90 becomes 270 and picks entry 3.
  return actions[prim::Wrap360(direction) / 90];
}

}  // namespace fx
