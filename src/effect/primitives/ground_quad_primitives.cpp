// Flat pictures on the ground (magic circles 26, sparkle discs 28, ground pictures 39,
// footprints 67, impact decals 88) and the small turning box 114. Each live part is one square
// around the primitive's position whose size pulses with the part's phase; the ground quads take
// their colour and blend from the primitive's m_size, read as a colour code.
#include <algorithm>

#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

// The colour codes of the ground quads (m_size compared exactly); any other code is white,
// additive, drawn once.
struct GroundColour {
  float code;
  int32_t red, green, blue;
  bool additive;
  int copies;  // two additive copies double the brightness
};
constexpr GroundColour kGroundColours[] = {
    {100.0f, 255, 255, 255, true, 2}, {101.0f, 255, 0, 0, true, 2},
    {102.0f, 255, 255, 0, true, 1},   {110.0f, 255, 255, 255, false, 1},
    {111.0f, 55, 55, 255, true, 1},   {112.0f, 105, 225, 105, true, 1},
    {15.0f, 35, 255, 35, true, 1},    {0.0f, 255, 255, 255, false, 1},
};
constexpr GroundColour kOtherGroundColour{-1.0f, 255, 255, 255, true, 1};

const GroundColour& GroundColourOf(float code) {
  for (const GroundColour& c : kGroundColours)
    if (c.code == code) return c;
  return kOtherGroundColour;
}

// The codes that turn the quad by the part's own rotation; the others lie at 23 x the part index.
bool OwnRotation(float code) { return code == 0.0f || code == 100.0f || code >= 110.0f; }

// The pulsing half-diagonal: 0.8 to 1.0 times the part's size as its phase turns.
float PulsedRadius(const PrimitivePart& p) {
  return p.m_size * 0.8f + p.m_size * 0.1f * (1 + prim::TableSin(p.m_tilt));
}

// Corners k = 0-3 at a + 90k, at height y, radius r; stored in the part as the angles a, a+90,
// a+180, a+270 go to its points 2, 0, 1, 3.
void GroundCorners(PrimitivePart& p, int64_t a, float r, float y, vector3d (&c)[4]) {
  constexpr int kStore[4] = {2, 0, 1, 3};
  for (int k = 0; k < 4; ++k) {
    const int64_t ak = a + 90 * k;
    c[k] = {r * prim::TableCos(ak), y, r * prim::TableSin(ak)};
    prim::Corner(p, kStore[k]) = c[k];
  }
}

// The decal grows for its normal life (the primitive's duration, at most this many ticks) and
// keeps the radius it reached after that, so a long life never reaches an infinite size.
constexpr int32_t kDecalGrowthTicks = 600;
constexpr float kDecalGrowth = 1.07f;

}  // namespace

void RegisterGroundQuadPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_MAGIC_CIRCLE, &EffectPrimitive::UpdateType26, &EffectPrimitive::RenderGroundQuad);
  t.Register(PRIM_SPARKLE_DISC, &EffectPrimitive::UpdateType28, &EffectPrimitive::RenderGroundQuad);
  t.Register(PRIM_GROUND_PICTURE, &EffectPrimitive::UpdateType39,
             &EffectPrimitive::RenderGroundQuad);
  t.Register(PRIM_FOOTPRINT, &EffectPrimitive::UpdateType67, &EffectPrimitive::RenderGroundQuad);
  t.Register(PRIM_IMPACT_DECAL, &EffectPrimitive::UpdateType88, &EffectPrimitive::RenderGroundQuad);
  t.Register(PRIM_BAND_114, &EffectPrimitive::UpdateType114, &EffectPrimitive::RenderType114);
}

bool EffectPrimitive::UpdateType26() {
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  prim::Turn(p.m_heading, p.m_param[4] == 14.0f ? -1 : 1);
  return true;
}

bool EffectPrimitive::UpdateType28() {
  prim::FollowEffect(*this);
  for (int k = 0; k < 2; ++k) prim::Turn(m_parts[k].m_tilt, 3);
  return true;
}

bool EffectPrimitive::UpdateType39() {
  prim::FollowEffect(*this);
  for (int k = 0; k < 2; ++k) prim::Turn(m_parts[k].m_tilt, m_parts[k].m_param[4] == 2.0f ? 1 : 3);
  return true;
}

bool EffectPrimitive::UpdateType67() {
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  prim::AgePart(p);
  if (p.m_age > 0) {
    if (p.m_age % 2 == 1) prim::AddAlpha(p, -1);
    if (p.m_alpha < 0) p.m_alpha = 0;
  }
  return true;
}

bool EffectPrimitive::UpdateType88() {
  prim::FollowEffect(*this);
  const int32_t growthTicks = std::clamp(m_duration, 0, kDecalGrowthTicks);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active == 0) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    if (p.m_age <= 10) prim::AddAlpha(p, 2);
    if (p.m_age <= growthTicks) p.m_size *= kDecalGrowth;
    if (p.m_age > 10) prim::AddAlpha(p, -1, 0);
  }
  return true;
}

bool EffectPrimitive::UpdateType114() {
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_alpha < 140) prim::AddAlpha(p, 2);
  prim::Turn(p.m_tilt, 1);
  prim::Turn(p.m_heading, 1);
  return true;
}

void EffectPrimitive::RenderGroundQuad(const matrix& view) {
  int count = 0;
  const GroundColour& colour = GroundColourOf(m_size);
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& p = m_parts[i];
    if (p.m_active != 1) continue;
    const int64_t a = OwnRotation(m_size) ? p.m_heading : 23 * i;
    vector3d c[4];
    GroundCorners(p, a, PulsedRadius(p), p.m_param[0], c);
    for (int n = 0; n < colour.copies; ++n)
      AddElementQuadFlat(&count, p.m_alpha, c[0], c[1], c[2], c[3], view, colour.additive ? 0 : 1,
                         0, 0, colour.red, colour.green, colour.blue, 0.0f, 1.0f, 0.0f, 1.0f);
  }
}

void EffectPrimitive::RenderType114(const matrix& view) {
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const int64_t a = p.m_heading;
    // The box bobs by 2 as it turns and stands m_size tall.
    const float base = p.m_param[0] + 2 * prim::TableSin(a);
    vector3d b[4], t[4];
    GroundCorners(p, a, PulsedRadius(p), base, b);
    for (int k = 0; k < 4; ++k) t[k] = {b[k].x, base - p.m_size, b[k].z};
    const int32_t rg = p.m_settled[0];
    auto face = [&](const vector3d& p0, const vector3d& p1, const vector3d& p2,
                    const vector3d& p3, int32_t blue) {
      AddElementQuadFlat(&count, p.m_alpha, p0, p1, p2, p3, view, 0, 0, 0, rg, rg, blue, 0.0f,
                         1.0f, 0.0f, 1.0f);
    };
    face(b[0], b[1], b[2], b[3], 250);
    // The four sides, each lit a little differently.
    constexpr int32_t kSideBlue[4] = {220, 190, 130, 160};
    for (int k = 0; k < 4; ++k) {
      const int n = (k + 1) % 4;
      face(b[k], b[n], t[n], t[k], kSideBlue[k]);
    }
    face(t[0], t[1], t[2], t[3], 250);
  }
}
