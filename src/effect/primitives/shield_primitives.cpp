// The shield, letter, stack, bubble, wheel and disc kinds: a curved shield of tiles in front of
// the owner (61), glowing letters with a halo that face the camera (68), a spinning stack of
// squares (103), a bubble (104), an upright wheel (105) and a disc that sweeps open (106) beside
// the owner. Each live part is one shape; every table angle is wrapped into 0-359.
//
// Per part: m_heading the shield heading, spin, start angle (104) or plane heading (105, 106);
// m_tilt the start angle of 105 and 106; m_height the shield radius, square size or the height of
// the shape's centre; m_size the letter size, shrink step or the shape's radius; m_spin the arc of
// 104-106; m_pos2 the side offset (104, 105) or direction (106); m_param and m_settled by kind.
#include <algorithm>

#include "effect/effect_object.h"
#include "effect/primitives/arc_walk.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

using prim::TableCos;
using prim::TableSin;

constexpr uint8_t kShieldSpins = 1, kShieldOrange = 2;
constexpr int kHaloLayers = 10;

// The owner's heading in whole degrees (0 without an owner).
int32_t OwnerHeading(const EffectPrimitive& p) {
  const RenderObject* owner = p.m_effect ? p.m_effect->GetOwner() : nullptr;
  return owner ? prim::Deg(owner->m_heading) : 0;
}

// The full texture, blended over the scene (ordinary) or added to it.
void FullQuad(EffectPrimitive& prim, int* count, int alpha, const vector3d (&c)[4],
              const matrix& view, bool additive, int8_t texture, const prim::Rgb& rgb) {
  prim.AddElementQuadFlat(count, alpha, c[0], c[1], c[2], c[3], view, additive ? 0 : 1, texture, 0,
                          rgb.red, rgb.green, rgb.blue, 0.0f, 1.0f, 0.0f, 1.0f);
}

// The side offset of the shapes beside the owner: `length` along heading + 90.
vector3d SideOffset(int64_t heading, float length) {
  return {TableCos(heading + 90) * length, 0, TableSin(heading + 90) * length};
}

}  // namespace

void RegisterShieldPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_KYRIE_GUARD, &EffectPrimitive::UpdateType61, &EffectPrimitive::RenderType61);
  t.Register(PRIM_LETTERS, &EffectPrimitive::UpdateType68, &EffectPrimitive::RenderType68);
  t.Register(PRIM_WHIRLWIND, &EffectPrimitive::UpdateType103, &EffectPrimitive::RenderType103);
  t.Register(PRIM_BAND_104, &EffectPrimitive::UpdateType104, &EffectPrimitive::RenderType104);
  t.Register(PRIM_BAND_105, &EffectPrimitive::UpdateType105, &EffectPrimitive::RenderType105);
  t.Register(PRIM_MAGIC_REFLECT, &EffectPrimitive::UpdateType106, &EffectPrimitive::RenderType106);
}

// ---- 61: the guard shield ----

bool EffectPrimitive::UpdateType61() {
  prim::FollowEffect(*this);
  const int32_t owner = OwnerHeading(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age == 1 || p.m_texSlot != kShieldSpins)
      p.m_heading = int16_t(prim::Wrap360(int64_t(owner) + 270));
    else
      prim::Turn(p.m_heading, 10);
    if (p.m_age < 10 && p.m_alpha < 100) prim::AddAlpha(p, 20);
    if (p.m_age > 26) {
      p.m_param[0] += 0.1f;
      prim::AddAlpha(p, -6, 0);
    }
  }
  return true;
}

void EffectPrimitive::RenderType61(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const bool orange = p.m_texSlot == kShieldOrange;
    const float r = p.m_height;
    struct Layer {
      float radius, centreY;
      prim::Rgb rgb;
      bool additive;
      int8_t texture;
    };
    const prim::Rgb kOrange{255, 155, 0};
    const Layer layers[3] = {
        {r, -(r + 2), orange ? kOrange : prim::Rgb{205, 255, 205}, true, 0},
        {r + 0.2f, -r, orange ? kOrange : prim::Rgb{155, 255, 155}, true, 0},
        {r + p.m_param[0] + 0.4f, -r, orange ? kOrange : prim::Rgb{225, 255, 225}, false, 1}};
    // 3 rows by 5 columns of tiles on the sphere, each lying in its tangent plane.
    for (int e : {-45, 0, 45}) {
      const float s = e == 0 ? 3.0f : 2.0f;
      for (int column = -2; column <= 2; ++column) {
        const int32_t a = prim::Wrap360(int64_t(p.m_heading) + 45 * column);
        const vector3d h{TableSin(a) * s, 0, -TableCos(a) * s};
        const vector3d m{TableCos(e + 90) * TableCos(a) * s, TableSin(e + 90) * s,
                         TableCos(e + 90) * TableSin(a) * s};
        for (const Layer& l : layers) {
          const vector3d c{l.radius * TableCos(e) * TableCos(a), l.radius * TableSin(e) + l.centreY,
                           l.radius * TableCos(e) * TableSin(a)};
          const vector3d q[4] = {{c.x + h.x + m.x, c.y + h.y + m.y, c.z + h.z + m.z},
                                 {c.x - h.x + m.x, c.y - h.y + m.y, c.z - h.z + m.z},
                                 {c.x - h.x - m.x, c.y - h.y - m.y, c.z - h.z - m.z},
                                 {c.x + h.x - m.x, c.y + h.y - m.y, c.z + h.z - m.z}};
          FullQuad(*this, &count, p.m_alpha, q, view, l.additive, l.texture, l.rgb);
        }
      }
    }
  }
}

// ---- 68: glowing letters ----
// m_param[0] the letter's x shift, m_param[1..10] the alphas of halo layers 1-10 (10 is the
// letter itself), m_texSlot the letter's texture, m_variant the mode.

bool EffectPrimitive::UpdateType68() {
  prim::FaceCamera(*this);
  if (m_parts[0].m_variant == 1) prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    float* layer = p.m_param;  // layer[k] for k = 1..10
    const bool bright = p.m_variant == 2;
    if (p.m_age < 20) {
      for (int k = 1; k <= kHaloLayers; ++k)
        layer[k] = std::min(layer[k] + 13, bright ? 33.0f + 23 * (k - 1) : 70.0f + 20 * (k - 1));
    } else if (bright) {
      for (int k = 1; k <= 8; ++k) layer[k] -= 2;
      if (p.m_age > 100)
        for (int k = 9; k <= 10; ++k) {
          layer[k] -= 5;
          if (layer[k] > 0) p.m_size *= 1.005f;
        }
    } else {
      for (int k = 1; k <= 9; ++k) layer[k] -= 5;
      if (p.m_age > 140) {
        layer[10] -= 5;
        if (layer[10] > 0) p.m_size *= 1.01f;
      }
    }
    if (!bright && p.m_age < 50) p.m_size -= 0.1f;
    for (int k = 1; k <= kHaloLayers; ++k) layer[k] = std::max(layer[k], 0.0f);
  }
  return true;
}

void EffectPrimitive::RenderType68(const matrix& view) {
  int count = 0;
  const int16_t yaw = m_parts[0].m_angle, pitch = m_parts[1].m_angle;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const uint8_t mode = p.m_variant;
    const bool bright = mode == 2;
    const prim::Rgb rgb = mode == 0   ? prim::Rgb{0, 0, 0}
                          : mode == 3 ? prim::Rgb{10, 10, 10}
                                      : prim::Rgb{255, 255, 255};
    // The letter (layer 10, the smallest) first, then ever larger and fainter halo layers.
    for (int k = kHaloLayers; k >= 1; --k) {
      const float h = p.m_size + float(kHaloLayers - k) * (bright ? 1.0f : 3.0f);
      vector3d c[4];
      const int order[4] = {135, 45, 315, 225};
      for (int i = 0; i < 4; ++i)
        c[i] = {TableCos(order[i]) * h + p.m_param[0], 0, TableSin(order[i]) * h};
      RotateQuadX(c[0], c[1], c[2], c[3], yaw, pitch);
      for (vector3d& v : c) v.y -= bright ? 40.0f : 30.0f;
      const int alpha = prim::Deg(p.m_param[k]);
      if (alpha <= 0) continue;
      const int8_t texture = int8_t(p.m_texSlot);
      if (mode == 3 && k == kHaloLayers)
        FullQuad(*this, &count, alpha / 2, c, view, false, texture, rgb);
      FullQuad(*this, &count, alpha, c, view, false, texture, rgb);
    }
  }
}

// ---- 103: the square stack ----
// m_settled[0] the number of squares, m_param[0] the bottom square's height, m_param[1] the
// height step, m_variant the colour code.

bool EffectPrimitive::UpdateType103() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    prim::Turn(p.m_heading, 3 + prim::Rand(3));
    if (p.m_age > 60) prim::AddAlpha(p, -1, 0);
    if (p.m_age <= 40) prim::AddAlpha(p, 1, 0);
  }
  return true;
}

void EffectPrimitive::RenderType103(const matrix& view) {
  constexpr prim::Rgb kColours[8] = {{50, 50, 255},   {164, 136, 55}, {155, 255, 155},
                                     {130, 130, 255}, {255, 50, 50},  {5, 5, 5},
                                     {255, 255, 255}, {255, 125, 255}};
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p) || p.m_variant > 7) continue;
    float y = -p.m_param[0], r = p.m_height;
    for (int k = 0; k < p.m_texSlot; ++k) {
      if (k > 0) {
        y += p.m_param[1];
        r -= (2.2f - 0.2f * float(k)) * p.m_size;
      }
      const int64_t a = 45 * k + p.m_heading;
      const vector3d c[4] = {{TableCos(a) * r, y - 1, TableSin(a) * r},
                             {TableCos(a + 90) * r, y - 1, TableSin(a + 90) * r},
                             {TableCos(a + 180) * r, y, TableSin(a + 180) * r},
                             {TableCos(a + 270) * r, y, TableSin(a + 270) * r}};
      FullQuad(*this, &count, p.m_alpha, c, view, p.m_variant == 0, 0, kColours[p.m_variant]);
    }
  }
}

// ---- 104: the bubble ----

bool EffectPrimitive::UpdateType104() {
  prim::FollowEffect(*this);
  const int32_t owner = OwnerHeading(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    p.m_heading = int16_t(prim::Wrap360(int64_t(owner) + 180));
    p.m_pos2 = SideOffset(p.m_heading, 5);
    if (p.m_age <= 50 && p.m_alpha < 120) prim::AddAlpha(p, 5);
  }
  return true;
}

void EffectPrimitive::RenderType104(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const float rb = p.m_size, height = p.m_height;
    const vector3d& o = p.m_pos2;
    auto point = [&](int t, int a) {
      return vector3d{rb * TableSin(t) * TableCos(a) + o.x, rb * TableCos(t) - height,
                      rb * TableSin(t) * TableSin(a) + o.z};
    };
    // Ten rings of latitude, each cut into the arc's slices.
    for (int t = 0; t < 180; t += 18) {
      int prev = 0;
      prim::WalkArc(p.m_spin, 10, 10, p.m_heading, true, [&](int j, int a) {
        if (j > 0) {
          const vector3d c[4] = {point(t, prev), point(t, a), point(t + 18, a),
                                 point(t + 18, prev)};
          FullQuad(*this, &count, p.m_alpha, c, view, false, 0, {250, 250, 255});
        }
        prev = a;
      });
    }
  }
}

// ---- 105: the side wheel ----
// m_param[0] the tread width factor.

bool EffectPrimitive::UpdateType105() {
  prim::FollowEffect(*this);
  const int32_t owner = OwnerHeading(*this);
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& p = m_parts[i];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    if (i < 2) prim::Turn(p.m_tilt, 1);
    p.m_heading = int16_t(prim::Wrap360(int64_t(owner) + 180));
    p.m_pos2 = SideOffset(p.m_heading, 5);
    if (p.m_alpha < 40) prim::AddAlpha(p, 5);
  }
  return true;
}

void EffectPrimitive::RenderType105(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const float cp = TableCos(p.m_heading), sp = TableSin(p.m_heading);
    const float r = p.m_size, w = p.m_param[0], r2 = r + w * r * 0.1f, height = p.m_height;
    const vector3d& o = p.m_pos2;
    vector3d prevIn{}, prevOut{};
    prim::WalkArc(p.m_spin, 20, 20, p.m_tilt, true, [&](int j, int a) {
      const float sa = TableSin(a), ca = TableCos(a);
      const vector3d in{r * sa * cp + o.x, r * ca - height, r * sa * sp + o.z};
      const vector3d out{r2 * sa * cp - w * o.x, r2 * ca - height, r2 * sa * sp - w * o.z};
      if (j > 0) AddElementQuad(&count, j - 1, p.m_alpha, prevIn, in, out, prevOut, view);
      prevIn = in;
      prevOut = out;
    });
  }
}

// ---- 106: the sweeping disc ----
// m_param[1] the sweep angle 0-90.

bool EffectPrimitive::UpdateType106() {
  prim::FollowEffect(*this);
  const int32_t owner = OwnerHeading(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    float& sweep = p.m_param[1];
    if (sweep < 90) {
      sweep += 1;
      p.m_alpha = int16_t(std::min(p.m_alpha + 10, 60));
    } else {
      p.m_alpha = 10;
      sweep = 0;
    }
    // Gone at age 45.
    if (p.m_age > 30)
      p.m_alpha =
          int16_t(std::max<int64_t>(std::min<int64_t>((45 - int64_t(p.m_age)) * 4, p.m_alpha), 0));
    prim::Turn(p.m_tilt, 1);
    p.m_heading = int16_t(prim::Wrap360(int64_t(owner) + 180));
    p.m_pos2 = SideOffset(p.m_heading, 1);
  }
  return true;
}

void EffectPrimitive::RenderType106(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const float cp = TableCos(p.m_heading), sp = TableSin(p.m_heading);
    const float r = p.m_size, height = p.m_height;
    const int32_t e = std::clamp(prim::Deg(p.m_param[1]), -360, 360), e2 = std::min(e + 10, 90);
    auto point = [&](int32_t x, int32_t a) {
      const float side = 3 + height * TableCos(x);
      return vector3d{r * TableSin(x) * TableSin(a) * cp + side * p.m_pos2.x,
                      r * TableSin(x) * TableCos(a) - height,
                      r * TableSin(x) * TableSin(a) * sp + side * p.m_pos2.z};
    };
    vector3d prevIn{}, prevOut{};
    prim::WalkArc(p.m_spin, 20, 20, p.m_tilt, true, [&](int j, int a) {
      const vector3d in = point(e, a), out = point(e2, a);
      // Queued twice: twice as bright.
      if (j > 0)
        for (int twice = 0; twice < 2; ++twice)
          AddElementQuad(&count, j - 1, p.m_alpha, prevIn, in, out, prevOut, view);
      prevIn = in;
      prevOut = out;
    });
  }
}
