// The picture billboards: one large camera-facing picture held at a height above the effect, as a
// square or one of two rhombi, fading and turning by a variant byte (82), flashing in and out
// (95), or stepping through a sequence of pictures (128, dust clouds and torch flames).
#include <iterator>

#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

using prim::QuadPreset;
constexpr QuadPreset kHidden = prim::kPresetHidden;
constexpr QuadPreset kBillboardPresets[] = {
    {true, 255, 255, 255, true, false},  // 0
    kHidden,                             // 1
    {true, 130, 130, 250, false, true},  // 2
    {true, 255, 255, 255, true, false},  // 3: corners shifted
    {true, 255, 255, 255, false, true},  // 4
    {true, 125, 255, 125, false, true},  // 5
    kHidden,                             // 6
    kHidden,                             // 7
    kHidden,                             // 8
    kHidden,                             // 9
    {true, 150, 150, 150, false, true},  // 10
    kHidden,                             // 11
    {true, 50, 50, 50, false, true},     // 12
    kHidden,                             // 13
    kHidden,                             // 14
    {true, 51, 153, 153, false, true},   // 15
};
constexpr uint8_t kShiftedPreset = 3;

// The steps between the four corners of each quad shape (0.0 square, 1.0 and 2.0 rhombi).
constexpr int kShapeSteps[3][3] = {{90, 90, 90}, {60, 120, 60}, {130, 50, 130}};

// Variant bytes of the picture billboard.
constexpr uint8_t kGrowingVariant = 2;
constexpr int32_t kHoldAge = 300;

// The texture step of a dust cloud: every 8th frame, or every 6th with a variant.
int CloudFrameStep(uint8_t variant) { return variant == 0 ? 8 : 6; }

void ClampAlpha(PrimitivePart& p) { prim::AddAlpha(p, 0, 0, 255); }

}  // namespace

void RegisterPictureBillboardPrimitives(PrimitiveTable& t) {
  const auto render = &EffectPrimitive::RenderType82_95_128;
  t.Register(PRIM_PICTURE_BILLBOARD, &EffectPrimitive::UpdateType82, render);
  t.Register(PRIM_PICTURE_BILLBOARD_2, &EffectPrimitive::UpdateType95, render);
  t.Register(PRIM_DUST_CLOUD, &EffectPrimitive::UpdateType128, render);
}

void EffectPrimitive::RenderType82_95_128(const matrix& view) {
  int count = 0;
  const uint8_t mode = m_parts[0].m_colorMode;
  const QuadPreset& preset = mode < std::size(kBillboardPresets) ? kBillboardPresets[mode] : kHidden;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1 || p.m_alpha <= 0) continue;
    // A slot past the pictures (a cloud stepped past its count) has nothing to show.
    if (p.m_texSlot >= m_textures.size()) continue;
    const float r = p.m_size + p.m_size * 0.05f * prim::TableSin(prim::Deg(p.m_param[8]));
    const float shape = p.m_param[10];
    const int* steps = shape == 0.0f   ? kShapeSteps[0]
                       : shape == 1.0f ? kShapeSteps[1]
                       : shape == 2.0f ? kShapeSteps[2]
                                       : nullptr;
    vector3d c[4];
    int64_t a = p.m_spin;
    for (int k = 0; k < 4; ++k) {
      if (k > 0 && steps) a -= steps[k - 1];
      c[k] = {r * prim::TableCos(a), 0, r * prim::TableSin(a)};
      if (mode == kShiftedPreset) {
        c[k].x += 3.1f;
        c[k].z += 6.0f;
      }
    }
    AddFacingQuad(&count, p, c, preset, view);
  }
}

bool EffectPrimitive::UpdateType82() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_active != 1) return true;
  prim::AgePart(p);
  const uint8_t v = p.m_variant;
  if (p.m_age < kHoldAge) {
    if (v == 1 || v == 3) {
      if (p.m_age < 200)
        prim::AddAlpha(p, 10, INT16_MIN, 220);
      else
        prim::AddAlpha(p, -5, 0);
    } else if (v == 0) {
      prim::AddAlpha(p, 1);
    } else if (v >= 10 && v <= 12) {
      p.m_alpha = 150;
    } else if (v == 14) {
      p.m_alpha = 50;
    } else if (v >= 16 && v <= 18) {
      p.m_alpha = 100;
    } else if (v == 13 || v == 15 || v >= 19) {
      p.m_alpha = 250;
    }
  }
  if (v == kGrowingVariant && p.m_age > 40) {
    prim::AddAlpha(p, p.m_age < 62 ? 8 : -8);
    if (p.m_alpha > 0) p.m_size += 0.7f;
  }
  if (v <= 9) {
    if (p.m_age > kHoldAge && p.m_alpha > 0) prim::AddAlpha(p, -1);
  } else if (p.m_age % 2 == 0) {
    if (v == 10 || v == 13 || v == 14 || v == 15 || v >= 19)
      prim::Turn(p.m_spin, 1);
    else if (v != 18)
      prim::Turn(p.m_spin, -1);
  }
  ClampAlpha(p);
  prim::StepPulse(p.m_param[8], 2);
  p.m_pos = {m_pos.x, p.m_offset.y, m_pos.z};
  return true;
}

bool EffectPrimitive::UpdateType95() {
  prim::FaceCamera(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_active != 1) return true;
  prim::AgePart(p);
  if (p.m_param[8] >= 360) p.m_param[8] -= 360;
  if (p.m_age < 31)
    prim::AddAlpha(p, 10, INT16_MIN, 255);
  else
    prim::AddAlpha(p, -3, 0);
  p.m_pos.y = p.m_offset.y;
  return true;
}

bool EffectPrimitive::UpdateType128() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  PrimitivePart& p = m_parts[0];
  if (p.m_active != 1) return true;
  prim::AgePart(p);
  if (p.m_age % CloudFrameStep(p.m_variant) == 0) {
    ++p.m_texSlot;
    if (p.m_texSlot >= m_texFrameCount) p.m_texSlot = 0;
  }
  ClampAlpha(p);
  p.m_pos = {m_pos.x, p.m_offset.y, m_pos.z};
  return true;
}
