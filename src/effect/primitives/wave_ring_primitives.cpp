// The ring and band kinds whose updates shape the columns: a casting ring that rises and starts
// over (30), waving arches (31, 50), a spinning ring of 11 columns (36), the teleport band that
// rises and falls (57), and two rings whose columns grow once and stay (113, 121). The rings are
// drawn by the band renders; the updates set radius, lean, alpha and the 21 column heights.
#include <algorithm>

#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

constexpr int kWaveColumns = 21;
// m_angle of a casting ring that fades in at half speed and restarts steeper.
constexpr int16_t kSlowCastingRing = 22;
// m_accel of a slow waving arch.
constexpr float kSlowArch = 99.0f;

// The wave time of part k: 90k + age for parts 0 and 1; for parts 2 and 3 (45k + age) x 2, or
// (30k + age) x 3 in the teleport band.
int64_t WaveTime(int k, int32_t age, bool teleport) {
  if (k < 2) return 90 * k + int64_t(age);
  return teleport ? (30 * k + int64_t(age)) * 3 : (45 * k + int64_t(age)) * 2;
}

// Columns waving around the base height m: m + sin t x s_j x m x f.
void WavingColumns(PrimitivePart& p, int64_t t, float f) {
  const float m = p.m_height, w = prim::TableSin(t);
  for (int j = 0; j < kWaveColumns; ++j) p.m_param[j] = m + w * prim::ColumnProfile(j) * m * f;
}

// A sine arch that waves: s_j x m + sin t x s_j x m x f.
void WavingArch(PrimitivePart& p, int64_t t, float f) {
  const float m = p.m_height, w = prim::TableSin(t);
  for (int j = 0; j < kWaveColumns; ++j) {
    const float s = prim::ColumnProfile(j);
    p.m_param[j] = s * m + w * s * m * f;
  }
}

// A lean reduced by 1, held at `floor`.
void LeanIn(PrimitivePart& p, int floor) {
  p.m_tilt = int16_t(p.m_tilt - 1 < floor ? floor : p.m_tilt - 1);
}

}  // namespace

void RegisterWaveRingPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_BEGINSPELL_RING, &EffectPrimitive::UpdateType30, &EffectPrimitive::RenderBand);
  t.Register(PRIM_BAND_31, &EffectPrimitive::UpdateType31, &EffectPrimitive::RenderBand);
  t.Register(PRIM_SPINNING_RING, &EffectPrimitive::UpdateType36, &EffectPrimitive::RenderBand2);
  t.Register(PRIM_TWIRL_RING, &EffectPrimitive::UpdateType50, &EffectPrimitive::RenderBand);
  t.Register(PRIM_TELEPORT_RING, &EffectPrimitive::UpdateType57, &EffectPrimitive::RenderBand);
  t.Register(PRIM_BAND_113, &EffectPrimitive::UpdateType113, &EffectPrimitive::RenderBand);
  t.Register(PRIM_TRAIL_121, &EffectPrimitive::UpdateType121, &EffectPrimitive::RenderType121);
}

bool EffectPrimitive::UpdateType30() {
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& p = m_parts[k];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age <= 0) continue;
    const bool slow = p.m_angle == kSlowCastingRing;
    p.m_size += 0.07f;
    if (p.m_tilt - 1 < 10) {
      p.m_tilt = 10;
      p.m_alpha = 0;
    } else {
      --p.m_tilt;
    }
    if (p.m_size < 4.0f) {
      prim::AddAlpha(p, slow ? 5 : 10);
    } else {
      prim::AddAlpha(p, -3);
      if (p.m_alpha < 1) {
        p.m_alpha = 0;
        if (int64_t(m_frame) < int64_t(m_duration) - 30) {
          p.m_size = 3.37f;
          p.m_tilt = slow ? 64 : 74;
        }
      }
    }
    WavingColumns(p, WaveTime(k, p.m_age, false), 0.3f);
  }
  return true;
}

bool EffectPrimitive::UpdateType31() {
  prim::FollowEffect(*this);
  const bool slow = m_accel == kSlowArch;
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& p = m_parts[k];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    prim::Turn(p.m_heading, slow ? 3 : 5);
    p.m_size += slow ? 0.1f : 0.3f;
    LeanIn(p, slow ? 30 : 40);
    if (p.m_age < 11) {
      prim::AddAlpha(p, p.m_angle == 1 ? 10 : 20);
    } else {
      prim::AddAlpha(p, p.m_angle == 2 ? -8 : -2);
      if (p.m_alpha < 1) p.m_alpha = 0;
    }
    WavingArch(p, 90 * k + int64_t(p.m_age), 0.15f);
  }
  return true;
}

bool EffectPrimitive::UpdateType36() {
  prim::FollowEffect(*this);
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& p = m_parts[k];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    p.m_size += 0.04f;
    if (p.m_tilt - 1 < 10) {
      p.m_tilt = 10;
      p.m_alpha = 0;
    } else {
      --p.m_tilt;
    }
    if (p.m_size < 2.5f) {
      prim::AddAlpha(p, 20);
    } else {
      prim::AddAlpha(p, -2);
      if (p.m_alpha <= 0) {
        p.m_alpha = 0;
        p.m_size = 2.14f;
        p.m_tilt = 74;
      }
    }
    WavingColumns(p, WaveTime(k, p.m_age, false), 0.3f);
  }
  return true;
}

bool EffectPrimitive::UpdateType50() {
  prim::FollowEffect(*this);
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& p = m_parts[k];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    prim::Turn(p.m_angle, 1);
    p.m_size = prim::TableSin(p.m_angle) + 3.0f;
    prim::Turn(p.m_heading, 3);
    WavingArch(p, WaveTime(k, p.m_age, false), 0.3f);
  }
  return true;
}

bool EffectPrimitive::UpdateType57() {
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& p = m_parts[k];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    prim::Turn(p.m_heading, 5 - k);
    if (p.m_age > 0) {
      // The phase byte is the first column flag; m_state holds the full height.
      uint8_t& phase = p.m_settled[0];
      if (phase == 0) {
        const int64_t twice = int64_t(p.m_age) * 2;
        if (twice < 180) {
          if (twice > 134) prim::AddAlpha(p, -1, 0);
        } else {
          phase = 1;
        }
        p.m_height = float(p.m_state) * prim::TableSin(twice);
      } else {
        prim::AddAlpha(p, -10, 0);
      }
    }
    WavingColumns(p, WaveTime(k, p.m_age, true), 0.3f);
  }
  return true;
}

bool EffectPrimitive::UpdateType113() {
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    prim::Turn(p.m_heading, 4);
    if (p.m_age < 31) prim::AddAlpha(p, 8, INT16_MIN, 160);
    p.m_size -= 0.2f;
    prim::GrowColumns(p);
  }
  return true;
}

bool EffectPrimitive::UpdateType121() {
  for (int k = 0; k < 4; ++k) {
    PrimitivePart& p = m_parts[k];
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    prim::Turn(p.m_heading, 3 + k);
    if (int64_t(p.m_age) < int64_t(m_duration) - 40) {
      if (p.m_age < 40) prim::AddAlpha(p, 5, INT16_MIN, 180);
    } else {
      prim::AddAlpha(p, -5, 0);
    }
    if (m_anchorOffset.x > 50) {
      const float limit = 200 - (m_anchorOffset.x - 50) * 5;
      // The limit lies below 200; one below 0 leaves the alpha at 0.
      if (float(p.m_alpha) > limit) p.m_alpha = int16_t(std::max(prim::Deg(limit), 0));
      if (p.m_alpha < 0) p.m_alpha = 0;
    }
    prim::GrowColumns(p);
  }
  return true;
}
