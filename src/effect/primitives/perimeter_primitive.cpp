// The perimeter band (73): up to four short-lived arcs of leaning columns around the effect that
// flash up and fade within a few frames.
#include <algorithm>

#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

constexpr int kBandMaxColumns = 21;
constexpr int kBandPerimeterTriangles = 256;
constexpr int32_t kBandFlashAge = 8;

}  // namespace

void RegisterPerimeterPrimitive(PrimitiveTable& t) {
  t.Register(PRIM_PERIMETER, &EffectPrimitive::UpdateType73, &EffectPrimitive::RenderType73);
}

bool EffectPrimitive::UpdateType73() {
  m_pos = m_effect->m_pos;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    p.m_age = prim::AddSat(p.m_age, 1);
    if (p.m_tilt < 0) p.m_tilt = 0;
    if (p.m_heading >= 360) p.m_heading = int16_t(p.m_heading - 360);
    if (p.m_age > kBandFlashAge) {
      p.m_alpha = int16_t(std::max(p.m_alpha - 30, 0));
      if (p.m_alpha == 0) p.m_active = 0;
    } else if (p.m_angle != 0) {
      p.m_alpha = int16_t(std::min(p.m_alpha + 5, 40));  // a faint band
    } else {
      p.m_alpha = int16_t(std::min(p.m_alpha + 10, 80));
    }
  }
  return true;
}

void EffectPrimitive::RenderType73(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    if (count >= kBandPerimeterTriangles) break;
    // A step of 0 (an arc below 20) still stops at 21 columns.
    const int step = p.m_spin / 20;
    vector3d feet[kBandMaxColumns], tops[kBandMaxColumns];
    int columns = 0;
    for (int k = 0; k < kBandMaxColumns && k * step <= p.m_spin; ++k) {
      int a = p.m_heading + k * step;
      if (a >= 360) a -= 360;
      if (p.m_spin == 360 && k == 20) a = p.m_heading;  // closes the ring
      const float c = GetCos(a), s = GetSin(a);
      const float lean = p.m_height * GetCos(p.m_tilt);
      feet[k] = {c * p.m_size, -3, s * p.m_size};
      tops[k] = {feet[k].x + c * lean, -(p.m_height * GetSin(p.m_tilt) + 3), feet[k].z + s * lean};
      columns = k + 1;
    }
    for (int k = 1; k < columns && p.m_alpha > 0; ++k)
      AddElementQuad(&count, k - 1, p.m_alpha, feet[k - 1], feet[k], tops[k], tops[k - 1], view);
  }
}
