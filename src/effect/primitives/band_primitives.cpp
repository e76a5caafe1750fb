// The ring and band kinds: up to four concentric bands around the effect, each a ring or arc of
// 20 (or 10) textured segments whose outer edge has its own length per edge line and leans from
// flat on the ground to upright. The updates turn the bands, breathe their edge lengths and fade
// them; RenderBand and RenderBand2 draw them through the band quad writer.
//
// Per part: m_active 1 = drawn, m_spin the arc in degrees, m_heading the start angle, m_tilt the
// lean, m_size the inner radius, m_height the width scale, m_param the 21 edge lengths,
// m_settled the per-edge "reached its length" flags (style codes for 60 and 110), m_angle the
// per-kind option.
#include <algorithm>
#include <climits>

#include "actor/actor_services.h"
#include "effect/effect_object.h"
#include "effect/primitives/arc_walk.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

constexpr int kEdges = 21;          // edge lines of a 20-segment band
constexpr float kLiftTwo = 6.001f;  // widths that also lift the band by 2 or 1 units
constexpr float kLiftOne = 24.001f;
constexpr uint8_t kCameraYawCode = 33;  // part 0's first style code: keep part 2's yaw

// sin(k * age) for any age (a script's negative age included).
float SinOfMultiple(int k, int32_t age) { return GetSin(int32_t(int64_t(k) * age % 360)); }

// A lean in whole degrees (saturated, NaN as 0).
int16_t WholeTilt(float degrees) {
  return int16_t(std::clamp<int32_t>(prim::Deg(degrees), INT16_MIN, INT16_MAX));
}

void Turn(PrimitivePart& p, int degrees) {
  p.m_heading = int16_t(prim::Wrap360(p.m_heading + degrees));
}
void FadeIn(PrimitivePart& p, int by, int cap) {
  p.m_alpha = int16_t(std::min(p.m_alpha + by, cap));
}
void FadeOut(PrimitivePart& p, int by) { p.m_alpha = int16_t(std::max(p.m_alpha - by, 0)); }

// Edges not settled take one length (at least 0).
void EvenEdges(PrimitivePart& p, float length) {
  for (int j = 0; j < kEdges; ++j)
    if (!p.m_settled[j]) p.m_param[j] = std::max(length, 0.0f);
}

// Parts 0-2 of the spin rings turn by 3, 4 and 5 degrees a frame; part 3 fades by its own
// rates. Only part 3 is processed under the faint preset.
template <typename Edges>
void StepSpinRing(EffectPrimitive& prim, int fadeOutLast, int fadeInCapLast, bool optionTest,
                  Edges edges) {
  for (int i = prim.m_size == 3.0f ? 3 : 0; i < 4; ++i) {
    PrimitivePart& p = prim.m_parts[i];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (i < 3) Turn(p, i + 3);
    if (p.m_age >= int64_t(prim.m_duration) - 40)
      FadeOut(p, i < 3 ? 5 : fadeOutLast);
    else if (p.m_age < 20 && !(optionTest && p.m_angle == 1))
      i < 3 ? FadeIn(p, 10, 180) : FadeIn(p, 8, fadeInCapLast);
    edges(i, p);
  }
}

// One band of edges every arc / `segments` degrees (arcs without a whole step draw nothing; an arc
// that is not a multiple of `segments` draws more segments, the extra ones with the last edge's
// length and texture range); every point is moved by `shift`.
void DrawBand(EffectPrimitive& prim, const PrimitivePart& p, int segments, const vector3d& shift,
              int* count, const matrix& view) {
  const float lean = GetCos(p.m_tilt), rise = GetSin(p.m_tilt);
  vector3d prevIn{}, prevOut{};
  prim::WalkArc(p.m_spin, segments, segments, p.m_heading, true, [&](int j, int a) {
    const float c = GetCos(a), s = GetSin(a), len = p.m_param[j];
    const vector3d in{c * p.m_size + shift.x, shift.y, s * p.m_size + shift.z};
    const vector3d out{in.x + c * lean * len, in.y - rise * len, in.z + s * lean * len};
    if (j > 0) prim.AddElementQuad(count, j - 1, p.m_alpha, prevIn, in, out, prevOut, view);
    prevIn = in;
    prevOut = out;
  });
}

}  // namespace

void RegisterBandPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_SPELL_RING, &EffectPrimitive::UpdateType23, &EffectPrimitive::RenderBand);
  t.Register(PRIM_BAND_24, &EffectPrimitive::UpdateType24, &EffectPrimitive::RenderBand);
  t.Register(PRIM_SPELL_RING_2, &EffectPrimitive::UpdateType25, &EffectPrimitive::RenderBand);
  t.Register(PRIM_PROVIDENCE_RING, &EffectPrimitive::UpdateType41, &EffectPrimitive::RenderBand);
  t.Register(PRIM_ABSORB_RING, &EffectPrimitive::UpdateType60_110, &EffectPrimitive::RenderBand);
  t.Register(PRIM_PORTAL_RING, &EffectPrimitive::UpdateType63, &EffectPrimitive::RenderBand);
  t.Register(PRIM_BAND_65, &EffectPrimitive::UpdateType65, &EffectPrimitive::RenderBand);
  t.Register(PRIM_BAND_107, &EffectPrimitive::UpdateType107, &EffectPrimitive::RenderBand);
  t.Register(PRIM_COMFORT_RING, &EffectPrimitive::UpdateType108, &EffectPrimitive::RenderBand);
  t.Register(PRIM_FIREWALL_RING, &EffectPrimitive::UpdateType118, &EffectPrimitive::RenderBand);
  t.Register(PRIM_BAND_110, &EffectPrimitive::UpdateType60_110, &EffectPrimitive::RenderBand2);
}

// ---- render ----

void EffectPrimitive::RenderBand(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const float lift = p.m_height == kLiftTwo ? 2.0f : p.m_height == kLiftOne ? 1.0f : 0.0f;
    DrawBand(*this, p, 20, {0, -lift, 0}, &count, view);
  }
}

void EffectPrimitive::RenderBand2(const matrix& view) {
  int count = 0;
  const int yaw = m_parts[2].m_angle;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    // A part marked so keeps a fixed offset relative to the camera.
    vector3d shift{0, 0, 0};
    if (p.m_pos.y == prim::kCameraOffsetMark)
      shift = {p.m_pos.x * GetCos(yaw) - p.m_pos.z * GetSin(yaw), 0,
               p.m_pos.x * GetSin(yaw) + p.m_pos.z * GetCos(yaw)};
    DrawBand(*this, p, 10, shift, &count, view);
  }
}

// ---- updates ----

bool EffectPrimitive::UpdateType23() {
  m_pos = m_effect->m_pos;
  StepSpinRing(*this, 2, 60, true, [](int, PrimitivePart& p) { prim::GrowColumns(p); });
  return true;
}

bool EffectPrimitive::UpdateType25() {
  m_pos = m_effect->m_pos;
  StepSpinRing(*this, 3, 100, false, [](int i, PrimitivePart& p) {
    if (i < 3) {
      prim::GrowColumns(p);
      return;
    }
    // Part 3 breathes once its edges have grown.
    for (int j = 0; j < kEdges; ++j) {
      const float full = p.m_height * prim::ColumnProfile(j);
      if (p.m_settled[j]) {
        p.m_param[j] = full * 0.55f + GetSin(p.m_age % 360) * full * 0.45f;
      } else if (p.m_age > 90) {
        p.m_settled[j] = 1;
      } else {
        p.m_param[j] = GetSin(p.m_age) * full;
        if (p.m_param[j] > full) p.m_settled[j] = 1;
      }
    }
  });
  return true;
}

bool EffectPrimitive::UpdateType24() {
  m_pos = m_effect->m_pos;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& p = m_parts[i];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    Turn(p, i % 2 ? 2 : 1);
    if (p.m_age >= int64_t(m_duration) - 20)
      FadeOut(p, 5);
    else if (p.m_age < 100)
      FadeIn(p, 1, 80);
    const int64_t age = p.m_age;
    const int64_t phase[4] = {age, 90 + age, (90 + age) * 2, (135 + age) * 2};
    const float swell = 1 + 0.3f * GetSin(int32_t(phase[i] % 360));
    for (int j = 0; j < kEdges; ++j) p.m_param[j] = prim::ColumnProfile(j) * p.m_height * swell;
  }
  return true;
}

bool EffectPrimitive::UpdateType108() {
  m_pos = m_effect->m_pos;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    Turn(p, 0);
    p.m_height = p.m_pos2.y + 2.5f * GetSin(4 * (p.m_age % 90));
    p.m_tilt = int16_t(prim::Wrap360(p.m_tilt));
    if (p.m_age > 110)
      FadeOut(p, 1);
    else if (p.m_age < 20)
      FadeIn(p, 5, 180);
    for (int j = 0; j < kEdges; ++j) {
      if (p.m_settled[j]) continue;
      const float full = prim::ColumnProfile(j) * p.m_height;
      float& len = p.m_param[j];
      len = p.m_age <= 90 ? GetSin(p.m_age) * full : full;
      if (len > full) {
        len = full;
        p.m_settled[j] = 1;
      }
      if (len < 0) len = 0;
    }
  }
  return true;
}

bool EffectPrimitive::UpdateType65() {
  m_pos = m_effect->m_pos;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    // A funnel that narrows and stands up as it shrinks, then starts again.
    p.m_size -= 0.05f;
    if (p.m_size <= 0) {
      p.m_size = 10;
      p.m_alpha = 0;
    }
    p.m_tilt = WholeTilt(90 - p.m_size * 9);
    p.m_height = p.m_size;
    if (p.m_age >= int64_t(m_duration) - 40)
      FadeOut(p, 3);
    else if (p.m_alpha < 70)
      ++p.m_alpha;
    EvenEdges(p, p.m_height);
  }
  return true;
}

bool EffectPrimitive::UpdateType107() {
  m_pos = m_effect->m_pos;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    p.m_size += 0.1f;
    if (p.m_size >= 13) {
      p.m_size = 3;
      p.m_alpha = 0;
      if (p.m_age > 50) {
        p.m_active = 0;
        continue;
      }
    }
    const float t = p.m_size - 3;
    if (t <= 5) {
      p.m_height = t;
      FadeIn(p, 2, 255);
    } else {
      p.m_height = 10 - t;
      if (p.m_alpha > 0) FadeOut(p, 2);
    }
    p.m_height *= 2;
    p.m_tilt = WholeTilt(90 - (p.m_size - 3) * 5);
    EvenEdges(p, p.m_height);
  }
  return true;
}

bool EffectPrimitive::UpdateType60_110() {
  m_pos = m_effect->m_pos;
  if (m_parts[0].m_settled[0] == kCameraYawCode) {
    float yaw = 0;
    actor_link::CameraYaw(&yaw);
    m_parts[2].m_angle = int16_t(prim::Wrap360(360 - prim::Deg(yaw) % 360));
  }
  constexpr int kWaveSpeed[4] = {4, 3, 2, 2};
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& p = m_parts[i];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    const uint8_t style = p.m_settled[0];
    if (style == 1)
      Turn(p, i + 8);
    else if (style == 2)
      Turn(p, i < 2 ? i + 4 : i + 2);
    else if (style == 3)
      Turn(p, i + 6);
    if (p.m_age >= p.m_angle && p.m_angle >= 0)
      FadeOut(p, 2);
    else if (p.m_age < 16)
      FadeIn(p, style == 2 ? 3 : style == 3 ? 2 : 5, 180);
    const float r = p.m_height;
    for (int j = 0; j < kEdges; ++j) {
      float& len = p.m_param[j];
      switch (p.m_settled[j]) {
        case 0:
        case kCameraYawCode: {  // a wavy rim
          const int64_t wave = (34 * j + int64_t(kWaveSpeed[i]) * p.m_age) % 360;
          len = r * 0.75f + r * 0.25f * GetSin(int32_t(wave));
          if (p.m_age <= 90) len *= GetSin(p.m_age);
          len = std::max(len, 0.0f);
          break;
        }
        case 1:
        case 3:
          len = p.m_age <= 90 ? r * GetSin(p.m_age) : r;
          break;
        case 2:  // a flash
          len = p.m_age <= 45 ? r * SinOfMultiple(4, p.m_age) : 0;
          break;
        default:
          break;
      }
    }
  }
  return true;
}

bool EffectPrimitive::UpdateType63() {
  m_pos = m_effect->m_pos;
  const int16_t mode = m_parts[3].m_angle;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& p = m_parts[i];
    if (p.m_active != 1) continue;
    // Part 3's age is the shared frame counter, counted by part 0.
    if (i == 0) prim::AgePart(m_parts[3]);
    if (i != 3) prim::AgePart(p);
    const int32_t shared = m_parts[3].m_age;
    if (mode == 3) {  // inward
      p.m_size = std::max(p.m_size - 0.25f, 0.0f);
      if (p.m_size < 7) {
        p.m_alpha = int16_t(p.m_alpha - 7);
        if (p.m_alpha < 0) {
          p.m_alpha = 0;
          if (shared > 1400) {
            p.m_active = 0;
            continue;
          }
          p.m_age = 0;
          p.m_size = 14;
        }
      }
    } else {  // outward
      p.m_size += 0.5f;
      if (p.m_size > 7) {
        p.m_alpha = int16_t(p.m_alpha - 15);
        if (p.m_alpha < 0) {
          p.m_alpha = 0;
          if ((mode == 1 && shared > 120) || shared > 1400) {
            p.m_active = 0;
            continue;
          }
          p.m_age = 0;
          p.m_size = 0;
        }
      }
    }
    if (mode == 3 && p.m_age < 20)
      FadeIn(p, 12, 240);
    else if (mode != 3 && p.m_age < 10)
      FadeIn(p, 24, 240);
    const float len = p.m_age <= 10 ? p.m_height * SinOfMultiple(9, p.m_age) : p.m_height;
    for (float& l : p.m_param) l = len;
  }
  return true;
}

bool EffectPrimitive::UpdateType41() {
  m_pos = m_effect->m_pos;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    Turn(p, 1);
    if (p.m_angle == 1 && p.m_age > 250) FadeOut(p, 1);
    if (p.m_age >= 800) p.m_height = std::max(p.m_height - 1, 0.0f);
    // Visible 200 frames late.
    const float len = p.m_age < 200    ? 0
                      : p.m_age <= 290 ? GetSin(p.m_age - 200) * p.m_height
                                       : p.m_height;
    for (float& l : p.m_param) l = std::max(len, 0.0f);
  }
  return true;
}

bool EffectPrimitive::UpdateType118() {
  m_pos = m_effect->m_pos;
  for (int i = 0; i < 4; ++i) {
    PrimitivePart& p = m_parts[i];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    Turn(p, i == 3 ? 2 + prim::Rand(2) : 4 + prim::Rand(3));
    if (p.m_age >= 40)
      FadeOut(p, 15);
    else if (p.m_age < 20)
      FadeIn(p, 5, 80);
    p.m_height *= i == 3 ? 1.025f : 1.005f;
    if (p.m_age <= 90)
      for (int j = 0; j < kEdges; ++j)
        p.m_param[j] = GetSin(p.m_age) * p.m_height * prim::ColumnProfile(j);
  }
  return true;
}
