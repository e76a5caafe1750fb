// Waterfall sheets (79: a column of five textured sheets whose picture slides down 40 units a
// cycle), the seven-band rainbow that fades in and out while it sweeps (93) and thin spark rays
// from a centre to points that pulse outward and back (81).
#include <algorithm>
#include <utility>

#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

// The waterfall's colour and scroll codes (m_settled[1]); other codes are white and blended.
constexpr uint8_t kBlueFall = 1, kPinkFall = 10;
constexpr int kSheets = 5;
constexpr float kCycleDrop = 40;  // units the picture slides per cycle

// a mod n taken as 0 to n-1 (n at least 1).
int64_t PosMod(int64_t a, int64_t n) {
  const int64_t m = a % n;
  return m < 0 ? m + n : m;
}

constexpr prim::Rgb kRainbow[7] = {{255, 0, 0},   {255, 126, 0}, {255, 255, 0},  {0, 255, 0},
                                   {0, 0, 255},   {115, 50, 200}, {255, 0, 255}};
constexpr int kLastSegment = 20;

}  // namespace

void RegisterWaterfallPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_WATERFALL, &EffectPrimitive::UpdateType79, &EffectPrimitive::RenderType79);
  t.Register(PRIM_BLUE_SPARKS, &EffectPrimitive::UpdateType81, &EffectPrimitive::RenderType81);
  t.Register(PRIM_BAND_93, &EffectPrimitive::UpdateType93, &EffectPrimitive::RenderType93);
}

bool EffectPrimitive::UpdateType79() {
  for (PrimitivePart& p : m_parts)
    if (p.m_active != 0) prim::AgePart(p);
  return true;
}

void EffectPrimitive::RenderType79(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const int64_t n = prim::Deg(p.m_height);
    const uint8_t code = p.m_settled[1];
    const bool reversed = code == kBlueFall || code == kPinkFall;
    // A cycle of n frames; under 1 frame the picture stands at the end of its drop.
    float b = kCycleDrop;
    int64_t q = 0;
    int sheets = 1;
    if (n >= 1) {
      b = float(PosMod(p.m_age, n)) * kCycleDrop / float(n);
      q = PosMod(p.m_age, 3 * n) / n;
      if (n > 1) sheets = kSheets;
    }
    if (reversed) b = kCycleDrop - b;
    const float f = b * 0.025f;
    const float half = p.m_size / 2, z = p.m_pos.z;
    const bool swapAxes = p.m_settled[0] == 1;
    prim::Rgb colour{255, 255, 255};
    if (code == kBlueFall) colour = {55, 55, 255};
    if (code == kPinkFall) colour = {255, 55, 255};
    for (int k = 0; k < sheets; ++k) {
      float lower = b - p.m_param[k], upper = b - p.m_param[k + 1];
      float vLower = 0, vUpper = 1;
      // The lowest sheet is cut at its lower edge and the highest at its upper one, so the column
      // keeps its height while the picture slides.
      if (k == 0) {
        lower -= (lower - upper) * f;
        vLower = f;
      }
      if (k == kSheets - 1) {
        upper += (lower - upper) * (1 - f);
        vUpper = f;
      }
      vector3d c[4] = {{-half, upper, z}, {half, upper, z}, {half, lower, z}, {-half, lower, z}};
      if (swapAxes)
        for (vector3d& corner : c) std::swap(corner.x, corner.z);
      // Codes 1 and 10 run the three pictures the other way round.
      const int64_t texture = reversed ? PosMod(k % 3 - q, 3) : PosMod(k % 3 + q, 3);
      AddElementQuadFlat(&count, p.m_alpha, c[0], c[1], c[2], c[3], view, reversed ? 0 : 1,
                         int8_t(texture), 0, colour.red, colour.green, colour.blue, vLower, vUpper,
                         0.0f, 1.0f);
    }
  }
}

bool EffectPrimitive::UpdateType93() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active == 0) continue;
    prim::AgePart(p);
    if (p.m_age <= 180) {
      prim::AddAlpha(p, 1);
      prim::Turn(p.m_heading, 1);
    } else if (p.m_age <= 360) {
      prim::AddAlpha(p, -1);
      prim::Turn(p.m_heading, 1);
    }
    p.m_alpha = int16_t(std::clamp<int>(p.m_alpha, 0, 250));
    prim::Turn(p.m_tilt, 0);
  }
  return true;
}

void EffectPrimitive::RenderType93(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    // Arcs under 20 degrees (step 0) and negative ones draw nothing.
    const int step = p.m_spin / 20;
    if (step <= 0) continue;
    const float radius = p.m_size;
    const float ct = prim::TableCos(p.m_tilt), st = prim::TableSin(p.m_tilt);
    // A point of the arc: the arc stands in the vertical plane facing the tilt, twice as tall as
    // it is wide.
    auto point = [&](int32_t a, float k) {
      const float rk = radius * k, ca = prim::TableCos(a);
      return vector3d{rk * ca * ct, 2 * rk * prim::TableSin(a), rk * ca * st};
    };
    for (int band = 0; band < 7; ++band) {
      const float outer = 1 - 0.05f * float(band), inner = 1 - 0.05f * float(band + 1);
      const prim::Rgb& c = kRainbow[band];
      for (int d = 0, j = 0; d <= p.m_spin; d += step, j = std::min(j + 1, kLastSegment)) {
        const int32_t a1 = prim::Wrap360(int64_t(p.m_heading) + d);
        const int32_t a2 = prim::Wrap360(int64_t(a1) + step);
        AddStripQuad(&count, j, p.m_alpha, point(a2, outer), point(a2, inner), point(a1, inner),
                     point(a1, outer), view, 0, c.red, c.green, c.blue);
      }
    }
  }
}

bool EffectPrimitive::UpdateType81() {
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active == 0) continue;
    prim::AgePart(p);
    if (p.m_size < 10) p.m_size *= 1.02f;
    if (p.m_age > 500 && p.m_alpha > 0) prim::AddAlpha(p, -1);
    p.m_spin = int16_t(prim::Wrap360(prim::Deg(float(p.m_spin) + p.m_height)));
  }
  return true;
}

void EffectPrimitive::RenderType81(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    // The end pulses from the base out to twice the base distance as the spin turns.
    const float d = p.m_size * (1 + prim::TableSin(p.m_spin));
    const float ce = prim::TableCos(p.m_tilt);
    const float h = p.m_param[3];
    const vector3d end{d * ce * prim::TableCos(p.m_heading), d * prim::TableSin(p.m_tilt) - h,
                       d * ce * prim::TableSin(p.m_heading)};
    auto channel = [&p](int i) { return std::clamp(prim::Deg(p.m_param[i]), 0, 255); };
    const int32_t red = channel(0), green = channel(1), blue = channel(2);
    AddElementQuadFlat(&count, p.m_alpha, {0.5f, -h, 0}, end, end, {-0.5f, -h, 0}, view, 0, 0, 0,
                       red, green, blue, 0.0f, 1.0f, 0.0f, 1.0f);
    AddElementQuadFlat(&count, p.m_alpha, {0, -h, 0.5f}, end, end, {0, -h, -0.5f}, view, 0, 0, 0,
                       red, green, blue, 0.0f, 1.0f, 0.0f, 1.0f);
  }
}
