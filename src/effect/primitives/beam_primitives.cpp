// Renders of the shape kinds whose updates grow and fade them: the marked box (64, the light box
// with coloured walls), square wall frames with a wall segment running around them (90),
// squares orbiting a point (43), a swinging blade (44) and the beam tube shot from the effect to
// a linked actor (38).
#include <algorithm>
#include <cmath>

#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

void MarkQuad(EffectPrimitive& prim, int* count, int alpha, const vector3d& p0, const vector3d& p1,
          const vector3d& p2, const vector3d& p3, const matrix& view, bool additive,
          bool absolute, const prim::Rgb& c) {
  prim.AddElementQuadFlat(count, alpha, p0, p1, p2, p3, view, additive ? 0 : 1, 0,
                          absolute ? 1 : 0, c.red, c.green, c.blue, 0.0f, 1.0f, 0.0f, 1.0f);
}

// An upright wall from ground point a to b, from height -1 up to -1 - height.
void MarkWall(EffectPrimitive& prim, int* count, int alpha, float ax, float az, float bx, float bz,
          float height, const prim::Rgb& c, const matrix& view) {
  const float top = -1 - height;
  MarkQuad(prim, count, alpha, {ax, -1, az}, {bx, -1, bz}, {bx, top, bz}, {ax, top, az}, view, true,
       false, c);
}

// The running segment of length s at perimeter position p on the frame of half-sizes w, l:
// its main piece on the side it is on, and the piece beyond the corner it has passed.
void RunningSegment(EffectPrimitive& prim, int* count, const PrimitivePart& part,
                    const matrix& view) {
  const float w = part.m_param[0], l = part.m_param[1], height = part.m_param[2];
  const float s = part.m_param[3], pos = part.m_size;
  constexpr prim::Rgb kColour{150, 250, 150};
  auto wall = [&](float ax, float az, float bx, float bz) {
    MarkWall(prim, count, part.m_alpha, ax, az, bx, bz, height, kColour, view);
  };
  if (pos < 2 * w) {
    const float from = l - pos, to = from - s;
    wall(w, from, w, std::max(to, -l));
    if (-l - to > 0) wall(w, -l, w - (-l - to), -l);
  } else if (pos < 4 * w) {
    const float from = w - (pos - 2 * w), to = from - s;
    wall(from, -l, std::max(to, -w), -l);
    if (-w - to > 0) wall(-w, -l, -w, -l + (-w - to));
  } else if (pos < 6 * w) {
    const float from = pos - 4 * w - l, to = from + s;
    wall(-w, from, -w, std::min(to, l));
    if (to - l > 0) wall(-w, l, -w + (to - l), l);
  } else {
    const float from = pos - 7 * w, to = from + s;
    wall(from, l, std::min(to, w), l);
    if (to - w > 0) wall(w, l, w, l - (to - w));
  }
}

// The heading of a ground direction (the primitives' whole-degree heading); 180 for no
// direction at all, when the beam's ends coincide.
int32_t BeamHeading(float dx, float dz) {
  const float length = std::sqrt(dx * dx + dz * dz);
  if (!(length > 0) || !std::isfinite(length)) return 180;
  return prim::HeadingTo(dx, dz);
}

}  // namespace

void EffectPrimitive::RenderType64(const matrix& view) {
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const float code = p.m_param[3];
    prim::Rgb colour{255, 255, 255};
    bool additive = true;
    if (code == 1.0f) {
      colour = {235, 255, 235};
      additive = false;
    } else if (code == 2.0f) {
      colour = {80, 80, 80};
      additive = false;
    } else if (code != 0.0f) {
      continue;  // no script uses another code
    }
    vector3d b[4], t[4];
    prim::LightBox(p, b, t);
    for (int k = 0; k < 4; ++k) {
      const int n = (k + 1) % 4;
      MarkQuad(*this, &count, p.m_alpha, b[k], b[n], t[n], t[k], view, additive, false, colour);
    }
    if (code == 2.0f) {
      // The dark mark adds its two diagonal planes at twice the alpha.
      const int alpha = std::min(2 * int(p.m_alpha), 255);
      MarkQuad(*this, &count, alpha, b[0], b[2], t[2], t[0], view, false, false, colour);
      MarkQuad(*this, &count, alpha, b[1], b[3], t[3], t[1], view, false, false, colour);
    }
  }
}

void EffectPrimitive::RenderType90(const matrix& view) {
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& p = m_parts[i];
    if (!prim::Drawn(p)) continue;
    if (i >= 2) {
      RunningSegment(*this, &count, p, view);
      continue;
    }
    const float w = p.m_param[0], l = p.m_param[1];
    const vector3d c[4] = {{w, -1, l}, {w, -1, -l}, {-w, -1, -l}, {-w, -1, l}};
    constexpr int kStore[4] = {2, 0, 1, 3};
    for (int k = 0; k < 4; ++k) prim::Corner(p, kStore[k]) = c[k];
    for (int k = 0; k < 4; ++k) {
      const int n = (k + 1) % 4;
      MarkWall(*this, &count, p.m_alpha, c[k].x, c[k].z, c[n].x, c[n].z, p.m_param[2],
           {200, 250, 200}, view);
    }
  }
}

void EffectPrimitive::RenderType43(const matrix& view) {
  int count = 0;
  constexpr prim::Rgb kModeColours[3] = {{100, 150, 255}, {250, 250, 155}, {250, 100, 100}};
  constexpr uint8_t kFacingMode = 2;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const uint8_t mode = p.m_settled[0];
    if (mode > kFacingMode) continue;
    const float ce = prim::TableCos(p.m_spin);
    const vector3d centre =
        prim::Add(p.m_pos, prim::Scale({ce * prim::TableCos(p.m_tilt), prim::TableSin(p.m_spin),
                                        ce * prim::TableSin(p.m_tilt)},
                                       p.m_size));
    const float h = p.m_param[1];
    const int32_t g = prim::Deg(p.m_param[2]);
    vector3d c[4];
    for (int k = 0; k < 4; ++k) {
      const int64_t r = int64_t(p.m_heading) + 90 * k;
      const float cr = h * prim::TableCos(r), sr = h * prim::TableSin(r);
      c[k] = mode == kFacingMode ? vector3d{cr, 0, sr}
                                 : vector3d{cr * prim::TableCos(g), sr, cr * prim::TableSin(g)};
    }
    if (mode == kFacingMode)
      RotateQuadX(c[0], c[1], c[2], c[3], m_parts[0].m_angle, m_parts[1].m_angle);
    for (vector3d& corner : c) prim::AddTo(corner, centre);
    MarkQuad(*this, &count, p.m_alpha, c[0], c[1], c[2], c[3], view, true, true, kModeColours[mode]);
  }
}

void EffectPrimitive::RenderType44(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const float b = p.m_size, nl = float(int8_t(p.m_settled[1])) * p.m_param[1];
    const float l = p.m_param[1];
    const float ce = prim::TableCos(p.m_spin), se = prim::TableSin(p.m_spin);
    const float ca = prim::TableCos(p.m_tilt), sa = prim::TableSin(p.m_tilt);
    // A blade point (u along its length, v across) tilted in its plane, the plane turned to the
    // heading.
    auto point = [&](float u, float v) {
      const float x = u * ce - v * se, y = u * se + v * ce;
      return vector3d{x * ca, y, x * sa};
    };
    const uint8_t code = p.m_settled[0];
    const prim::Rgb colour = code == 0   ? prim::Rgb{225, 225, 80}
                             : code == 1 ? prim::Rgb{255, 255, 255}
                                         : prim::Rgb{200, 200, 255};
    MarkQuad(*this, &count, p.m_alpha, point(b + nl, -l), point(b + nl, l), point(b - nl, l),
         point(b - nl, -l), view, code <= 1, false, colour);
  }
}

void EffectPrimitive::RenderType38(const matrix& view) {
  PrimitivePart& p = m_parts[0];
  if (!prim::Drawn(p)) return;
  const vector3d& start = p.m_pos2;
  const vector3d& end = p.m_goal;
  const int64_t t = int64_t(BeamHeading(start.x - end.x, start.z - end.z)) + 90;
  const float ct = prim::TableCos(t), st = prim::TableSin(t);
  // The front shoots out over 15 ticks.
  vector3d front = end;
  if (p.m_age < 15) {
    const float k = prim::TableSin(6 * int64_t(p.m_age));
    front = {start.x + (end.x - start.x) * k, start.y + (end.y - start.y) * k,
             start.z + (end.z - start.z) * k};
  }
  const float kind = p.m_param[4];
  const prim::Rgb inner = kind == 2.0f   ? prim::Rgb{0, 100, 150}
                          : kind == 3.0f ? prim::Rgb{255, 89, 182}
                                         : prim::Rgb{255, 255, 0};
  const prim::Rgb outer = kind == 2.0f   ? prim::Rgb{255, 50, 0}
                          : kind == 3.0f ? prim::Rgb{255, 89, 182}
                                         : prim::Rgb{0, 0, 255};
  int count = 0;
  for (int layer = 0; layer < 2; ++layer) {
    const float rho = layer == 0 ? p.m_height : 2 * p.m_height;
    vector3d prevStart{}, prevFront{};
    for (int theta = 0; theta <= 360; theta += 36) {
      const float across = rho * prim::TableCos(theta);
      const vector3d ring{across * ct, rho * prim::TableSin(theta), across * st};
      const vector3d atStart = prim::Add(start, ring), atFront = prim::Add(front, ring);
      if (theta > 0)
        MarkQuad(*this, &count, p.m_alpha, prevStart, atStart, atFront, prevFront, view, true, true,
             layer == 0 ? inner : outer);
      prevStart = atStart;
      prevFront = atFront;
    }
  }
}
