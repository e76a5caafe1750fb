// The camera-facing glows and flame auras: four sparks that circle the character and sway as
// they rise (27), and the flickering flame aura drawn once (35) or in three growing, darker
// layers (99). Each live part carries four sparks or flames at its four corners; the quads face
// the camera by the billboard angles the updates write into parts 0 and 1.
//
// Per part: m_size the quad's half-diagonal; m_state (27) and m_variant (35, 99) the colour code.
// 27 keeps two swing pairs in m_param[0..3] and four spin angles in m_param[4..7]; 35 and 99 keep
// per flame f a timer, brightness, texture index and angle in m_param[4f..4f + 3].
#include <algorithm>

#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

using prim::TableCos;
using prim::TableSin;

constexpr int kFlames = 4;
constexpr int kFlameTextures = 5;

// The part's corners in the order the sparks and flames use them: flame (or spin angle) f sits
// at corner kCornerOf[f].
constexpr int kCornerOf[kFlames] = {2, 0, 3, 1};

vector3d& Corner(PrimitivePart& p, int i) {
  vector3d* c[4] = {&p.m_pos, &p.m_pos2, &p.m_offset, &p.m_goal};
  return *c[i];
}

// The camera-facing square of half-diagonal s, moved to `at`.
void FacingSquare(const EffectPrimitive& prim, float s, const vector3d& at, vector3d (&q)[4]) {
  for (int i = 0; i < 4; ++i) q[i] = {TableCos(45 + 90 * i) * s, 0, TableSin(45 + 90 * i) * s};
  EffectPrimitive::RotateQuadX(q[0], q[1], q[2], q[3], prim.m_parts[0].m_angle,
                               prim.m_parts[1].m_angle);
  for (vector3d& v : q) prim::AddTo(v, at);
}

}  // namespace

void RegisterAuraPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_MAGIC_CIRCLE_2, &EffectPrimitive::UpdateType27, &EffectPrimitive::RenderType27);
  t.Register(PRIM_SUPER_AURA, &EffectPrimitive::UpdateType35_99, &EffectPrimitive::RenderType35);
  t.Register(PRIM_SUPER_AURA_2, &EffectPrimitive::UpdateType35_99, &EffectPrimitive::RenderType99);
}

bool EffectPrimitive::UpdateType27() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::SweepAngles(p.m_param[0], p.m_param[1]);
    prim::SweepAngles(p.m_param[2], p.m_param[3]);
    for (int f = 0; f < kFlames; ++f) {
      float& w = p.m_param[4 + f];
      w -= 1;
      if (w < 0) w += 360;
      vector3d& c = Corner(p, kCornerOf[f]);
      c.x = TableSin(prim::Deg(w)) * 20;
      c.z = TableCos(prim::Deg(w)) * 20;
    }
    // Raised sparks sway, each its own way.
    const float s1 = TableSin(prim::Deg(p.m_param[0])) * 2.5f;
    const float s2 = TableSin(prim::Deg(p.m_param[2])) * 2.5f;
    constexpr float kSway[kFlames][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (int f = 0; f < kFlames; ++f) {
      vector3d& c = Corner(p, kCornerOf[f]);
      if (c.y >= 0) continue;
      c.x += kSway[f][0] * s1;
      c.z += kSway[f][1] * s2;
    }
  }
  return true;
}

void EffectPrimitive::RenderType27(const matrix& view) {
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const bool green = p.m_state == 2;
    for (int f = 0; f < kFlames; ++f) {
      vector3d q[4];
      FacingSquare(*this, p.m_size, Corner(p, kCornerOf[f]), q);
      const float y0 = q[0].y;
      // Below the ground plane: not drawn; rising sparks fade.
      if (!(y0 <= 0)) continue;
      int alpha = green ? 150 : 130;
      if (y0 < -1) alpha = std::max(prim::Deg((y0 + 1) * 4 + 130), 0);
      const prim::Rgb rgb = green ? prim::Rgb{155, 255, 155} : prim::Rgb{255, 255, 255};
      AddElementQuadFlat(&count, alpha, q[0], q[1], q[2], q[3], view, 0, 0, 0, rgb.red, rgb.green,
                         rgb.blue, 0.0f, 1.0f, 0.0f, 1.0f);
    }
  }
}

bool EffectPrimitive::UpdateType35_99() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    for (int f = 0; f < kFlames; ++f) {
      float* flame = &p.m_param[4 * f];  // timer, brightness, texture, angle
      flame[0] += 1;
      if (flame[0] < 10) {
        flame[1] += 25;
      } else {
        flame[1] -= 12;
        if (flame[1] < 12) {
          // A new flame: brightens for 9 frames, dims, and restarts on the 18th dimming frame.
          flame[0] = flame[1] = 0;
          flame[3] = float(prim::Rand(360));
          flame[2] = float(prim::Rand(kFlameTextures));
          Corner(p, kCornerOf[f]).y = float(-3 - prim::Rand(8));
        }
      }
    }
    prim::AgePart(p);
  }
  return true;
}

void EffectPrimitive::DrawFlames(int* count, PrimitivePart& p, float sizeFactor,
                                 const prim::Rgb& rgb, bool ageCapsAlpha, const matrix& view) {
  // The camera's yaw from the billboard yaw (360 - yaw), in 0-359.
  const int32_t yaw = prim::Wrap360(360 - int64_t(m_parts[0].m_angle));
  for (int f = 0; f < kFlames; ++f) {
    const float* flame = &p.m_param[4 * f];
    const int32_t angle = prim::Deg(flame[3]);
    vector3d& at = Corner(p, kCornerOf[f]);
    at.x = TableCos(angle) * 4;
    at.z = TableSin(angle) * 4;
    vector3d q[4];
    FacingSquare(*this, sizeFactor * p.m_size, at, q);
    // The picture is mirrored on the side turned away from the camera.
    const int64_t d = int64_t(angle) - yaw;
    const bool faces = (d >= 70 || d <= -80) && d >= -270 && d <= 270;
    const int32_t texture = std::clamp(prim::Deg(flame[2]), -128, 127);
    const bool plain = faces != (texture == 0 || texture == 2);
    const int order[4] = {plain ? 0 : 1, plain ? 1 : 0, plain ? 2 : 3, plain ? 3 : 2};
    int alpha = prim::Deg(flame[1]);
    if (ageCapsAlpha) alpha = int(std::min<int64_t>(alpha, p.m_age));
    AddElementQuadFlat(count, alpha, q[order[0]], q[order[1]], q[order[2]], q[order[3]], view, 0,
                       int8_t(texture), 0, rgb.red, rgb.green, rgb.blue, 0.0f, 1.0f, 0.0f, 1.0f);
  }
}

void EffectPrimitive::RenderType35(const matrix& view) { RenderType35(view, 1.0f, 100, 100, 255); }

void EffectPrimitive::RenderType35(const matrix& view, float sizeFactor, int32_t red, int32_t green,
                                   int32_t blue) {
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const prim::Rgb rgb = p.m_variant == 1 ? prim::Rgb{255, 20, 20} : prim::Rgb{red, green, blue};
    DrawFlames(&count, p, sizeFactor, rgb, false, view);
  }
}

void EffectPrimitive::RenderType99(const matrix& view) {
  struct Pass {
    float size;
    prim::Rgb rgb;
  };
  constexpr Pass kPasses[3][3] = {
      {{1.0f, {100, 100, 255}}, {1.2f, {0, 0, 120}}, {2.0f, {0, 0, 120}}},
      {{1.0f, {90, 90, 80}}, {1.2f, {60, 60, 50}}, {2.0f, {30, 30, 20}}},
      {{1.0f, {255, 100, 100}}, {1.2f, {120, 0, 0}}, {2.0f, {120, 0, 0}}}};
  int count = 0;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const Pass(&passes)[3] = kPasses[std::min<int>(p.m_variant, 2)];
    // The alpha never exceeds the age: a fresh aura fades in.
    for (const Pass& pass : passes) DrawFlames(&count, p, pass.size, pass.rgb, true, view);
  }
}
