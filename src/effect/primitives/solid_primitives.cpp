// Small solids built of quads: the open light box of the grand cross (37), a fan of three light
// sheets on the ground (75), a pentagonal tube between two points (69) and the columns of the
// cloud and pillar effects (66 five-sided, 129 a ten-sided cone). The box and fan stand around
// the primitive; the tube and columns are placed in world coordinates.
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

constexpr uint8_t kFadingColumn = 11;  // m_settled[0]: the column fades in and out

// One quad over the whole first texture.
void SolidQuad(EffectPrimitive& prim, int* count, int alpha, const vector3d& p0, const vector3d& p1,
          const vector3d& p2, const vector3d& p3, const matrix& view, bool additive,
          bool absolute, int32_t red, int32_t green, int32_t blue) {
  prim.AddElementQuadFlat(count, alpha, p0, p1, p2, p3, view, additive ? 0 : 1, 0,
                          absolute ? 1 : 0, red, green, blue, 0.0f, 1.0f, 0.0f, 1.0f);
}

// The column of the part: n faces between a bottom ring `widen` times the radius around
// m_pos2 and a top ring around m_goal.
void Column(EffectPrimitive& prim, int n, float widen, const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : prim.m_parts) {
    if (!prim::Drawn(p)) continue;
    const float r = p.m_height;
    vector3d prevBottom{}, prevTop{};
    for (int i = 0; i <= n; ++i) {
      const int64_t a = int64_t(p.m_heading) + i * (360 / n);
      const float ca = prim::TableCos(a), sa = prim::TableSin(a);
      const vector3d bottom = prim::Add(p.m_pos2, {widen * r * ca, 0, widen * r * sa});
      const vector3d top = prim::Add(p.m_goal, {r * ca, 0, r * sa});
      if (i > 0)
        SolidQuad(prim, &count, p.m_alpha, prevBottom, bottom, top, prevTop, view, true, true, 230,
             255, 230);
      prevBottom = bottom;
      prevTop = top;
    }
  }
}

// The column update: the age, the start angle held below 360, the fade of the fading kind.
void AgeColumn(PrimitivePart& p) {
  prim::AgePart(p);
  if (p.m_heading >= 360) p.m_heading = int16_t(p.m_heading - 360);
  if (p.m_settled[0] != kFadingColumn) return;
  if (p.m_age <= 40)
    prim::AddAlpha(p, 1);
  else if (p.m_age > 140)
    prim::AddAlpha(p, -1);
  if (p.m_alpha <= 0) p.m_alpha = 0;
}

}  // namespace

namespace prim {

void LightBox(PrimitivePart& p, vector3d (&base)[4], vector3d (&top)[4]) {
  const float w = p.m_param[0], l = p.m_param[1], height = p.m_param[2];
  const float ca = TableCos(p.m_heading), sa = TableSin(p.m_heading);
  constexpr float kCorners[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  constexpr int kStore[4] = {2, 0, 1, 3};
  for (int k = 0; k < 4; ++k) {
    const float x = kCorners[k][0] * w, z = kCorners[k][1] * l;
    base[k] = {x * ca - z * sa, -1, x * sa + z * ca};
    top[k] = {base[k].x, -1 - height, base[k].z};
    Corner(p, kStore[k]) = base[k];
  }
}

}  // namespace prim

void RegisterColumnPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_CLOUD_PUFFS, &EffectPrimitive::UpdateType66, &EffectPrimitive::RenderType66);
  t.Register(PRIM_BAND_129, &EffectPrimitive::UpdateType129, &EffectPrimitive::RenderType129);
}

void EffectPrimitive::RenderType37(const matrix& view) {
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    vector3d b[4], t[4];
    prim::LightBox(p, b, t);
    for (int k = 0; k < 4; ++k) {
      const int n = (k + 1) % 4;
      SolidQuad(*this, &count, p.m_alpha, b[k], b[n], t[n], t[k], view, false, false, 255, 255, 255);
    }
    // The floor from both sides, no lid.
    const int half = p.m_alpha / 2;
    SolidQuad(*this, &count, half, b[0], b[1], b[2], b[3], view, true, false, 255, 255, 255);
    SolidQuad(*this, &count, half, b[3], b[2], b[1], b[0], view, true, false, 255, 255, 255);
  }
}

void EffectPrimitive::RenderType75(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const float r1 = p.m_param[0], r2 = r1 + p.m_size, h = p.m_height;
    for (int s = 0; s < 3; ++s) {
      // The middle sheet is the tall bright one.
      const bool middle = s == 1;
      const float k1 = middle ? 0.2f : 0.1f, k2 = middle ? 1.0f : 0.4f;
      const int64_t a = int64_t(p.m_heading) + s - 1;
      const float ca = prim::TableCos(a), sa = prim::TableSin(a);
      SolidQuad(*this, &count, middle ? p.m_alpha : p.m_alpha / 3, {r1 * ca, 0, r1 * sa},
           {r2 * ca, 0, r2 * sa}, {r2 * ca, -k2 * h, r2 * sa}, {r1 * ca, -k1 * h, r1 * sa}, view,
           true, false, 255, 255, 255);
    }
  }
}

void EffectPrimitive::RenderType69(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const float kind = p.m_param[4], lift = p.m_param[0];
    const int64_t t = int64_t(p.m_heading) + 90;
    const float ct = prim::TableCos(t), st = prim::TableSin(t);
    prim::Rgb inner{255, 255, 55}, outer{255, 255, 200};
    if (kind == 2.0f)
      inner = outer = {255, 255, 255};
    else if (kind == 3.0f)
      inner = outer = {255, 89, 182};
    for (int layer = 0; layer < 2; ++layer) {
      const float rho = layer == 0 ? p.m_height : kind == 3.0f ? 2 * p.m_height : p.m_height + 0.25f;
      const prim::Rgb& c = layer == 0 ? inner : outer;
      vector3d prevStart{}, prevEnd{};
      for (int theta = 0; theta <= 360; theta += 72) {
        const float along = rho * prim::TableCos(theta), up = rho * prim::TableSin(theta);
        const vector3d ring{along * ct, up - lift, along * st};
        const vector3d start = prim::Add(p.m_pos, ring), end = prim::Add(p.m_pos2, ring);
        if (theta > 0)
          SolidQuad(*this, &count, p.m_alpha, prevStart, start, end, prevEnd, view, layer == 1, true,
               c.red, c.green, c.blue);
        prevStart = start;
        prevEnd = end;
      }
    }
  }
}

bool EffectPrimitive::UpdateType66() {
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& p = m_parts[k];
    if (p.m_active == 0) continue;
    AgeColumn(p);
    // Parts 1 and 3 breathe over 720 ticks; 0 and 2 keep their radius.
    if (k % 2 == 1) p.m_height = p.m_param[0] + 0.5f * prim::TableSin((p.m_age % 720) / 2);
  }
  return true;
}

bool EffectPrimitive::UpdateType129() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active == 0) continue;
    AgeColumn(p);
    p.m_height = p.m_param[0] + 0.1f * prim::TableSin(p.m_age % 360);
  }
  return true;
}

void EffectPrimitive::RenderType66(const matrix& view) { Column(*this, 5, 1.0f, view); }

void EffectPrimitive::RenderType129(const matrix& view) { Column(*this, 10, 4.0f, view); }
