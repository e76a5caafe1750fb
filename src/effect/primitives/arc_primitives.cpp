// The arc, wing, petal and tube kinds: an opening, spinning arc band (62), the twisted blade ring
// (34, drawn here), wings on the local player (76), upright rings turning about their axis (77,
// 91), falling and flipping petals (78), and glowing three-sided tubes along a path of samples: a
// bouncing trail (70), an arcing trail (100) and two electric bolts (101, 102).
//
// Per part: m_spin the arc (or the petal's restart count), m_heading the start angle, m_tilt the
// lean, flap phase, flip angle or path direction, m_size the band radius or path length,
// m_height the band height, tube radius or square size, m_param the edge lengths or the path
// phases (newest first), m_settled the hop counts of 70, m_pos the tube's start point or the
// petal's position, m_pos2 the path's sample count (y) and height factor (x).
#include <algorithm>
#include <cmath>

#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "effect/effect_object.h"
#include "effect/primitives/arc_walk.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

using prim::TableCos;
using prim::TableSin;

constexpr int kSamples = 21;
constexpr int kSampleShift = 20;

// The sample count kept in a float slot, held within 0-21.
int SampleCount(float slot) { return std::clamp(prim::Deg(slot), 0, kSamples); }

// Newest phase in slot 0: the older samples take the place of the ones before them.
void ShiftSamples(PrimitivePart& p, int n, bool hops) {
  for (int k = std::min(n, kSamples) - 1; k > 0; --k) {
    p.m_param[k] = p.m_param[k - 1];
    if (hops) p.m_settled[k] = p.m_settled[k - 1];
  }
}

// A point of an arcing path: `distance` along the part's direction from its start, at `height`.
vector3d PathPoint(const PrimitivePart& p, float distance, float height) {
  return {p.m_pos.x + TableCos(p.m_tilt) * distance, p.m_pos.y + height,
          p.m_pos.z + TableSin(p.m_tilt) * distance};
}

// Up to 0.1 * spread away on each axis, in steps of 0.1.
void Jitter(vector3d& v, int spread) {
  v.x += float(prim::Rand(2 * spread + 1) - spread) * 0.1f;
  v.y += float(prim::Rand(2 * spread + 1) - spread) * 0.1f;
  v.z += float(prim::Rand(2 * spread + 1) - spread) * 0.1f;
}

// The three-sided tube of radius r along samples[0..n-1], in world points: segment k runs from
// sample k to k + 1; its alpha and colour come from `look` (alpha 0 or less: not drawn). A
// segment whose samples coincide in the ground plane has no heading and is skipped.
template <typename Look>
void DrawTube(EffectPrimitive& prim, int* count, const vector3d* samples, int n, int firstSegment,
              int lastSegment, float r, float lift, const matrix& view, Look&& look) {
  for (int k = std::max(firstSegment, 0); k <= lastSegment && k + 1 < n; ++k) {
    const vector3d& a = samples[k];
    const vector3d& b = samples[k + 1];
    const float dx = a.x - b.x, dz = a.z - b.z;
    if (!(std::sqrt(dx * dx + dz * dz) > 0)) continue;
    int alpha = 0;
    prim::Rgb rgb{};
    if (!look(k, &alpha, &rgb) || alpha <= 0) continue;
    const int64_t g = prim::HeadingTo(dx, dz);
    const float cg = TableCos(g + 90), sg = TableSin(g + 90);
    auto offset = [&](const vector3d& at, int c) {
      return vector3d{at.x + TableCos(c) * r * cg, at.y + TableSin(c) * r + lift,
                      at.z + TableCos(c) * r * sg};
    };
    for (int c = 120; c <= 360; c += 120)
      prim.AddElementQuadFlat(count, alpha, offset(a, c - 120), offset(a, c), offset(b, c),
                              offset(b, c - 120), view, 0, 0, 1, rgb.red, rgb.green, rgb.blue, 0.0f,
                              1.0f, 0.0f, 1.0f);
  }
}

}  // namespace

void RegisterArcPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_WIND_CLOUD, &EffectPrimitive::UpdateType62, &EffectPrimitive::RenderType62);
  t.Register(PRIM_GRAND_CROSS_RING, &EffectPrimitive::UpdateType34, &EffectPrimitive::RenderType34);
  t.Register(PRIM_WING, &EffectPrimitive::UpdateType76, &EffectPrimitive::RenderType76);
  t.Register(PRIM_IVY, &EffectPrimitive::UpdateType77, &EffectPrimitive::RenderType77_91);
  t.Register(PRIM_BLESSING_RING, &EffectPrimitive::UpdateType91, &EffectPrimitive::RenderType77_91);
  t.Register(PRIM_WEDDING, &EffectPrimitive::UpdateType78, &EffectPrimitive::RenderType78);
  t.Register(PRIM_WHITE_FLASH, &EffectPrimitive::UpdateType70, &EffectPrimitive::RenderType70);
  t.Register(PRIM_WHITE_PULSE, &EffectPrimitive::UpdateType100, &EffectPrimitive::RenderType100);
  t.Register(PRIM_ELECTRIC, &EffectPrimitive::UpdateType101, &EffectPrimitive::RenderType101);
  t.Register(PRIM_ELECTRIC_2, &EffectPrimitive::UpdateType102, &EffectPrimitive::RenderType102);
}

// ---- bands ----

bool EffectPrimitive::UpdateType62() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    const int16_t option = p.m_angle;
    prim::Turn(p.m_heading, 5);
    p.m_spin = int16_t(std::min(p.m_spin + 3, option == 2 ? 180 : 120));
    if (option == 1 && p.m_age > 20) {
      prim::AddAlpha(p, -2, 0);
      p.m_size += 0.1f;
    }
    if (option == 2) {
      if (p.m_age > 50) prim::AddAlpha(p, -1, 0);
      if (p.m_age > 12) p.m_size += 0.1f;
    }
    if (p.m_age > 1400 && option != 3) prim::AddAlpha(p, -3, 0);
    if (p.m_age < 12) option == 2 ? prim::AddAlpha(p, 1) : prim::AddAlpha(p, 10, INT16_MIN, 250);
    if (p.m_alpha < 0) p.m_alpha = 0;
  }
  return true;
}

void EffectPrimitive::RenderType62(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const float lean = TableCos(p.m_tilt), rise = TableSin(p.m_tilt);
    vector3d prevIn{}, prevOut{};
    prim::WalkArc(p.m_spin, 21, 20, p.m_heading, false, [&](int j, int a) {
      const float c = TableCos(a), s = TableSin(a), len = p.m_param[j];
      const vector3d in{c * p.m_size, -p.m_height, s * p.m_size};
      const vector3d out{in.x + c * lean * len, in.y - rise * len, in.z + s * lean * len};
      if (j > 0) AddElementQuad(&count, j - 1, p.m_alpha, prevIn, in, out, prevOut, view);
      prevIn = in;
      prevOut = out;
    });
  }
}

void EffectPrimitive::RenderType34(const matrix& view) {
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    const PrimitivePart& p = m_parts[i];
    if (p.m_active != 1) continue;
    const float lean = TableCos(p.m_tilt), rise = TableSin(p.m_tilt);
    // The part's first two bytes, signed, move the whole ring.
    const float sx = float(int8_t(p.m_settled[0])), sz = float(int8_t(p.m_settled[1]));
    vector3d prevIn{}, prevOut{};
    prim::WalkArc(p.m_spin, 9, 20, p.m_heading, false, [&](int j, int a) {
      // The blades lean sideways, one way for parts 0 and 2, the other for 1 and 3.
      const int32_t b = prim::Wrap360((i % 2 ? 270 : 90) - a);
      const float len = p.m_param[j];
      const vector3d in{TableCos(a) * p.m_size + sx, 0, TableSin(a) * p.m_size + sz};
      const vector3d out{in.x + TableCos(b) * lean * len, in.y - rise * len,
                         in.z + TableSin(b) * lean * len};
      if (j > 0) AddElementQuad(&count, j - 1, p.m_alpha, prevIn, in, out, prevOut, view);
      prevIn = in;
      prevOut = out;
    });
  }
}

// 77 and 91: m_size the ring radius, m_height the band's half width, m_param[0] the height
// offset, m_param[1] the turn speed in degrees a frame.
namespace {
void TurnBySpeed(PrimitivePart& p) {
  p.m_heading = int16_t(prim::Wrap360(prim::Deg(float(p.m_heading) + p.m_param[1])));
}
}  // namespace

bool EffectPrimitive::UpdateType77() {
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    TurnBySpeed(p);
  }
  return true;
}

bool EffectPrimitive::UpdateType91() {
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    if (p.m_age <= 25) prim::AddAlpha(p, 2);
    if (p.m_age > 70) prim::AddAlpha(p, -2, 0);
    p.m_size *= 1.01f;
    prim::Turn(p.m_tilt, prim::Rand(2) == 0 ? 2 : 1);
    TurnBySpeed(p);
  }
  return true;
}

void EffectPrimitive::RenderType77_91(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const float ct = TableCos(p.m_tilt), st = TableSin(p.m_tilt);
    const float r = p.m_size, w = p.m_height, y = p.m_param[0];
    vector3d prevIn{}, prevOut{};
    prim::WalkArc(p.m_spin, 20, 20, p.m_heading, true, [&](int j, int a) {
      const vector3d c{r * ct * TableCos(a), r * st * TableCos(a) + y, r * TableSin(a)};
      const vector3d in{c.x - st * w, c.y + ct * w, c.z};
      const vector3d out{c.x + st * w, c.y - ct * w, c.z};
      if (j > 0) AddElementQuad(&count, j - 1, p.m_alpha, prevIn, in, out, prevOut, view);
      prevIn = in;
      prevOut = out;
    });
  }
}

// ---- 76: wings ----
// m_size the wing's base width, m_height the feather reach, m_param[0] the base height,
// m_spin the flap opening (0-40), m_tilt the flap phase.

bool EffectPrimitive::UpdateType76() {
  prim::FollowEffect(*this);
  const GameActor* player = actor_link::LocalPlayer();
  const int32_t heading = player ? prim::Deg(player->m_heading) : 0;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& p = m_parts[i];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    prim::Turn(p.m_tilt, 1);
    p.m_param[0] = -9 - float(m_parts[1].m_angle - 115) * 0.17f;
    p.m_spin = int16_t((TableSin(p.m_tilt) + 1) * 20);
    p.m_heading = int16_t(prim::Wrap360(int64_t(heading) + (i % 2 ? 45 : 135)));
  }
  return true;
}

void EffectPrimitive::RenderType76(const matrix& view) {
  int count = 0;
  for (int i = 0; i < 2; ++i) {
    const PrimitivePart& p = m_parts[i];
    if (p.m_active != 1) continue;
    const int64_t h = p.m_heading;
    const float w = p.m_size, y = p.m_param[0];
    const vector3d left{TableCos(h - 65) * w, y, TableSin(h - 65) * w};
    const vector3d right{TableCos(h + 65) * w, y, TableSin(h + 65) * w};
    for (int k = 0; k < 10; ++k) {
      const int j = k % 5;
      const float reach = k < 5 ? p.m_height : p.m_height + 0.5f + 0.5f * TableSin(p.m_tilt);
      const int64_t theta = 9 * k - 6 * j + (k < 5 ? p.m_spin : 0);
      const vector3d tip{TableCos(h) * reach * TableCos(theta), -reach * TableSin(theta),
                         TableSin(h) * reach * TableCos(theta)};
      const vector3d leftTip = prim::Add(left, tip), rightTip = prim::Add(right, tip);
      const vector3d c[4] = {i == 1 ? left : right, i == 1 ? leftTip : rightTip,
                             i == 1 ? rightTip : leftTip, i == 1 ? right : left};
      // Feathers 0-3 fade by 0.7 per step away from the last, which is drawn opaque.
      int alpha = p.m_alpha;
      for (int step = 0; step < 4 - j; ++step) alpha = int(float(alpha) * 0.7f);
      const bool tipFeather = j == 4;
      const prim::Rgb rgb = tipFeather ? prim::Rgb{205, 205, 255} : prim::Rgb{105, 105, 255};
      AddElementQuadFlat(&count, alpha, c[0], c[1], c[2], c[3], view, tipFeather ? 1 : 0, 0, 0,
                         rgb.red, rgb.green, rgb.blue, 0.0f, 1.0f, 0.0f, 1.0f);
    }
  }
}

// ---- 78: flipping petals ----
// m_size the fall speed, m_spin the restart count, m_height the petal's size, m_param[0..2] its
// colour.

bool EffectPrimitive::UpdateType78() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    prim::Turn(p.m_tilt, 2);
    p.m_pos.y += p.m_size;
    if (p.m_pos.y > -10) {
      p.m_alpha = int16_t(p.m_alpha - 10);
      if (p.m_alpha < 0) {
        p.m_alpha = 0;
        if (p.m_spin < INT16_MAX) ++p.m_spin;
        // Two restarts from above, then it keeps falling unseen.
        if (p.m_spin < 3) {
          p.m_pos = {float(prim::Rand(101) - 50), float(-110 - prim::Rand(50)),
                     float(prim::Rand(101) - 50)};
          p.m_age = 0;
        }
      }
    }
    if (p.m_age < 60) prim::AddAlpha(p, 5, INT16_MIN, 250);
  }
  return true;
}

void EffectPrimitive::RenderType78(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const float s = p.m_height, ct = TableCos(p.m_tilt), st = TableSin(p.m_tilt);
    vector3d c[4];
    for (int i = 0; i < 4; ++i) {
      const int64_t a = int64_t(p.m_heading) + 90 * i;
      c[i] = {TableCos(a) * s + p.m_pos.x, TableSin(a) * s * ct + p.m_pos.y,
              TableSin(a) * s * st + p.m_pos.z};
    }
    AddElementQuadFlat(&count, p.m_alpha, c[0], c[1], c[2], c[3], view, 0, 0, 0,
                       prim::Deg(p.m_param[0]), prim::Deg(p.m_param[1]), prim::Deg(p.m_param[2]),
                       0.0f, 1.0f, 0.0f, 1.0f);
  }
}

// ---- tubes ----

bool EffectPrimitive::UpdateType70() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1 || p.m_age <= 0) continue;
    prim::AgePart(p);
    if (p.m_age > 35) prim::AddAlpha(p, -5);
    p.m_param[0] += 8;
    if (p.m_param[0] > 180) {
      p.m_param[0] -= 180;
      if (p.m_settled[0] < 255) ++p.m_settled[0];
    }
    ShiftSamples(p, kSamples, true);
  }
  return true;
}

void EffectPrimitive::RenderType70(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const float l = p.m_size;
    // A ball that hops away, each hop 0.7 times as long and high as the one before.
    vector3d samples[kSamples];
    for (int k = 0; k < kSamples; ++k) {
      const float phase = p.m_param[k];
      float d = 0, scale = 1;
      for (int n = 0; n < p.m_settled[k]; ++n, scale *= 0.7f) d += 2 * l * scale;
      if (phase > 0) d += phase / 90 * l * scale;
      samples[k] = PathPoint(p, d, -1.5f * l * prim::TableSin(prim::Deg(phase)) * scale);
    }
    const bool pale = p.m_angle == 2;
    DrawTube(
        *this, &count, samples, kSamples, 0, kSamples - 2, p.m_height, 0, view,
        [&](int k, int* alpha, prim::Rgb* rgb) {
          *alpha = p.m_alpha - 5 * k;
          *rgb = pale ? prim::Rgb{255, 60 + 7 * k, 60 + 7 * k} : prim::Rgb{255, 200, 10 + 7 * k};
          return true;
        });
  }
}

bool EffectPrimitive::UpdateType100() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age > 35) prim::AddAlpha(p, -5, 0);
    p.m_param[0] = std::min(p.m_param[0] + 6, 180.0f);
    ShiftSamples(p, SampleCount(p.m_pos2.y), false);
    if (m_effect) p.m_pos = m_effect->m_pos;
  }
  return true;
}

// Samples along an arcing path: phase p at p / 90 * length (0 while p <= 0) along the direction,
// at the height `rise` gives for the phase.
namespace {
template <typename Rise>
int ArcSamples(const PrimitivePart& p, vector3d (&out)[kSamples], Rise&& rise) {
  const int n = SampleCount(p.m_pos2.y);
  for (int k = 0; k < n; ++k) {
    const float phase = p.m_param[k];
    out[k] = PathPoint(p, phase > 0 ? phase / 90 * p.m_size : 0, rise(phase));
  }
  return n;
}
}  // namespace

void EffectPrimitive::RenderType100(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1 || p.m_angle < 0) continue;
    const float h = p.m_pos2.x, l = p.m_size;
    vector3d samples[kSamples];
    const int n = ArcSamples(
        p, samples, [&](float phase) { return -(prim::TableSin(prim::Deg(phase)) * h * l); });
    const int option = p.m_angle;
    DrawTube(*this, &count, samples, n, 0, kSampleShift, p.m_height, -5, view,
             [&](int k, int* alpha, prim::Rgb* rgb) {
               *alpha = p.m_alpha - 10 * k;
               *rgb = option == 0   ? prim::Rgb{255, 200, 30 * k}
                      : option == 1 ? prim::Rgb{22 * k + 10, 22 * k + 10, 255}
                      : option == 2 ? prim::Rgb{255, 200, 50 * k}
                                    : prim::Rgb{30 * k + 105, 30 * k + 105, 30 * k + 105};
               return true;
             });
    if (option == 3)
      DrawTube(*this, &count, samples, n, 0, kSampleShift, 4 * p.m_height, -5, view,
               [&](int k, int* alpha, prim::Rgb* rgb) {
                 *alpha = p.m_alpha - 10 * k;
                 *rgb = {0, 0, 255};
                 return true;
               });
  }
}

bool EffectPrimitive::UpdateType101() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    p.m_size += 0.4f;
    if (p.m_size > 15) prim::AddAlpha(p, -2, 0);
    if (p.m_age <= 25) prim::AddAlpha(p, 5 + prim::Rand(4));
    if (p.m_age == 1)
      for (int k = 0; k < kSamples; ++k) p.m_param[k] = float(std::min(9 * k, 180));
  }
  return true;
}

void EffectPrimitive::RenderType101(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const float h = p.m_pos2.x, l = p.m_size;
    vector3d samples[kSamples];
    const int n = ArcSamples(
        p, samples, [&](float phase) { return -(prim::TableSin(prim::Deg(phase)) * h * l) - 2; });
    // Redrawn jitter every frame: the bolt flickers.
    for (int k = 0; k < n; ++k) Jitter(samples[k], 3);
    DrawTube(*this, &count, samples, n, 1, 18, p.m_height, 0, view,
             [&](int k, int* alpha, prim::Rgb* rgb) {
               *alpha = p.m_alpha - 5 * k;
               *rgb = {6 * k, 6 * k, 255};
               return true;
             });
  }
}

bool EffectPrimitive::UpdateType102() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    p.m_size += 0.6f;
    if (p.m_age <= 10) prim::AddAlpha(p, 15 + prim::Rand(6));
    if (p.m_age > 20) prim::AddAlpha(p, -5, 0);
    if (p.m_age == 1) {
      for (int k = 0; k < kSamples; ++k) p.m_param[k] = float(18 * k % 360);
    } else {
      for (float& phase : p.m_param) {
        phase += 8;
        if (phase >= 360) phase -= 360;
      }
    }
  }
  return true;
}

void EffectPrimitive::RenderType102(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const float h = p.m_pos2.x, l = p.m_size;
    const int n = SampleCount(p.m_pos2.y);
    vector3d samples[kSamples];
    for (int k = 0; k < n; ++k) {
      samples[k] =
          PathPoint(p, 0.2f * float(k) * l, prim::TableSin(prim::Deg(p.m_param[k])) * h * -15 - 8);
      Jitter(samples[k], 5);
    }
    DrawTube(*this, &count, samples, n, 0, kSampleShift, p.m_height, 0, view,
             [&](int k, int* alpha, prim::Rgb* rgb) {
               *alpha = k < 10 ? p.m_alpha - 15 * (9 - k) : p.m_alpha - 15 * (k - 10);
               *rgb = {prim::Rand(121), prim::Rand(121), 255};
               return true;
             });
  }
}
