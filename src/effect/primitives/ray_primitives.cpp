// The thin and flat kinds: shock-wave rays (two camera-facing wedges per ray), radial bursts
// (tilted wedges), a slash and a sliding light streak (flat rectangles), and the magic target
// laid over the 7 x 7 ground cells around the effect.
#include <climits>

#include "effect/effect_env.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"
#include "engine/texture_cache.h"

namespace {

constexpr const char* kMagicTargetTexture = "effect\\magic_target.tga";
constexpr uint32_t kTargetColour = 0xAA9999FFu;      // the first picture
constexpr uint32_t kTargetEchoColour = 0x559999FFu;  // the second, a little larger
// The cell offset of 3 in RenderType112 is half of this rounded down, and its margin of 8 keeps cx
// - 3 + c from overflowing, so a new count must change those too.
constexpr int kTargetCells = 7;

// The unit vector of a ground direction.
vector3d Dir(int64_t h) { return {prim::TableCos(h), 0, prim::TableSin(h)}; }
vector3d Along(const vector3d& a, const vector3d& d, float s) {
  return {a.x + d.x * s, a.y + d.y * s, a.z + d.z * s};
}

// The streak colours by m_texSlot; others are not drawn.
bool StreakColour(uint8_t slot, prim::Rgb* c) {
  // Slots come in three groups of three (0, 10 and 20 upward); within a group each next slot takes
  // 20 off two channels, as in 225, 205, 185.
  static constexpr struct {
    uint8_t slot;
    prim::Rgb rgb;
  } kColours[] = {{0, {225, 225, 255}},  {1, {205, 205, 255}},  {2, {185, 185, 255}},
                  {10, {255, 255, 225}}, {11, {255, 255, 205}}, {12, {255, 255, 185}},
                  {20, {225, 255, 225}}, {21, {205, 255, 205}}, {22, {185, 255, 185}}};
  for (const auto& k : kColours)
    if (k.slot == slot) {
      *c = k.rgb;
      return true;
    }
  // The colour is left unwritten here, so the caller must test the result before reading it.
  return false;
}

}  // namespace

void RegisterRayPrimitives(PrimitiveTable& t) {
  t.Register(PRIM_SHOCKWAVE, &EffectPrimitive::UpdateType54, &EffectPrimitive::RenderType54);
  t.Register(PRIM_SLASH, &EffectPrimitive::UpdateType55, &EffectPrimitive::RenderType55);
  t.Register(PRIM_LINE_STREAK, &EffectPrimitive::UpdateType56, &EffectPrimitive::RenderType56);
  t.Register(PRIM_RADIAL_BURST, &EffectPrimitive::UpdateType89, &EffectPrimitive::RenderType89);
  t.Register(PRIM_MAGIC_TARGET, &EffectPrimitive::UpdateType112, &EffectPrimitive::RenderType112);
}

// From age 0 and alpha 0, a ray gains 18 on each of ages 1 to 10 (180), holds to age 20, then
// loses 15 an update and reaches 0 at age 32. The part stays active after that; RenderType54 skips
// it by its alpha.
bool EffectPrimitive::UpdateType54() {
  prim::FaceCamera(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age < 11) prim::AddAlpha(p, 18);
    if (p.m_age > 20) prim::AddAlpha(p, -15, 0);
  }
  return true;
}

void EffectPrimitive::RenderType54(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const float r = p.m_size;
    // The inner white wedge at half the alpha, then the wider blue one.
    for (int w : {3, 5}) {
      // The first and last corners coincide, so WriteQuad's second face has no area and the first
      // is the wedge, 2w degrees wide: 6 for the inner one, 10 for the outer.
      vector3d c[4] = {{0, 0, 0},
                       Along({0, 0, 0}, Dir(int64_t(p.m_tilt) - w), r),
                       Along({0, 0, 0}, Dir(int64_t(p.m_tilt) + w), r),
                       {0, 0, 0}};
      // The angles come from parts 0 and 1 whichever part is drawn, because FaceCamera keeps one
      // yaw and pitch there for the whole primitive.
      RotateQuadX(c[0], c[1], c[2], c[3], m_parts[0].m_angle, m_parts[1].m_angle);
      const bool inner = w == 3;
      AddElementQuadFlat(&count, inner ? int(float(p.m_alpha) * 0.5f) : p.m_alpha, c[0], c[1], c[2],
                         c[3], view, 0, 0, 0, inner ? 255 : 130, inner ? 255 : 130, 255, 0.0f, 1.0f,
                         0.0f, 1.0f);
    }
  }
}

// From age 0 and alpha 0, alpha climbs by 4 to 80 at age 20, holds through age 50, then falls by 2
// an update to 0 at age 90.
bool EffectPrimitive::UpdateType55() {
  prim::FaceCamera(*this);
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    if (p.m_age < 21) prim::AddAlpha(p, 4);
    if (p.m_age > 50) prim::AddAlpha(p, -2, 0);
  }
  return true;
}

// Each slash is a rectangle lying flat at the primitive's height. With tilt 0, m_param[0] 2,
// m_height 5 and m_size 1, the middle is at z -2, the ends at z -7 and 3, and x runs from -1 to 1.
void EffectPrimitive::RenderType55(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const int64_t h = p.m_tilt;
    const vector3d d = Dir(h), across = Dir(h - 90);
    const vector3d mid = Along({0, 0, 0}, across, p.m_param[0]);
    const vector3d a = Along(mid, across, p.m_height), b = Along(mid, Dir(h + 90), p.m_height);
    const float w = p.m_size;
    AddElementQuadFlat(&count, p.m_alpha, Along(b, d, w), Along(b, d, -w), Along(a, d, -w),
                       Along(a, d, w), view, 1, 0, 0, 255, 255, 255, 0.0f, 1.0f, 0.0f, 1.0f);
  }
}

bool EffectPrimitive::UpdateType56() {
  prim::FaceCamera(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    // Slots 10 and above, the 20s included, brighten faster (200 by age 10 against 120), fade more
    // slowly and gain speed with each update.
    const bool warm = p.m_texSlot >= 10;
    if (p.m_age < 11) prim::AddAlpha(p, warm ? 20 : 12);
    if (warm) p.m_param[3] += 0.05f;
    p.m_param[1] += p.m_param[3];
    // One subtraction is enough only while the step m_param[3] is at most 200; a position of 199
    // moved by 3 becomes 2.
    if (p.m_param[1] >= 200) p.m_param[1] -= 200;
    if (p.m_age > 20) prim::AddAlpha(p, warm ? -2 : -4, 0);
  }
  return true;
}

void EffectPrimitive::RenderType56(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    prim::Rgb rgb;
    // The order of the tests matters: rgb has no value unless StreakColour has returned true.
    if (!prim::Drawn(p) || !StreakColour(p.m_texSlot, &rgb)) continue;
    const int64_t h = p.m_tilt;
    const vector3d d = Dir(h), across = Dir(h - 90), low{0, -6.0f, 0};
    const vector3d a = Along(low, across, p.m_param[0] + p.m_height);
    const vector3d b = Along(low, across, p.m_param[0] - p.m_height);
    // m_param[2] is the streak's length and m_size shifts its path back: position 50, size 100 and
    // length 30 cover -50 to -20 along the heading.
    const float s0 = p.m_param[1] - p.m_size, s1 = p.m_param[1] + p.m_param[2] - p.m_size;
    AddElementQuadFlat(&count, p.m_alpha, Along(b, d, s1), Along(b, d, s0), Along(a, d, s0),
                       Along(a, d, s1), view, 1, 0, 0, rgb.red, rgb.green, rgb.blue, 0.0f, 1.0f,
                       0.0f, 1.0f);
  }
}

// Three fades by m_param[4], each counted from alpha 0: kind 2 peaks at 100 and is gone at age 45,
// kind 3 peaks at 60 and is gone at age 71, the others peak at 200 and are gone at age 26.
bool EffectPrimitive::UpdateType89() {
  prim::FollowEffect(*this);
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::AgePart(p);
    // A part given a negative age waits here, neither growing nor changing alpha until its age
    // reaches 1.
    if (p.m_age <= 0) continue;
    const float kind = p.m_param[4];
    if (kind == 2.0f) {
      if (p.m_age < 11) prim::AddAlpha(p, 10);
      if (p.m_age >= 12) prim::AddAlpha(p, -3, 0);
      p.m_size += 3.0f;
    } else if (kind == 3.0f) {
      if (p.m_age <= 10) prim::AddAlpha(p, 6);
      if (p.m_age >= 12) prim::AddAlpha(p, -1, 0);
      p.m_size += 3.0f;
    } else {
      if (p.m_age < 11) prim::AddAlpha(p, 20);
      if (p.m_age >= 13) prim::AddAlpha(p, -15, 0);
      // Growth is by ratio, about fourfold in ten updates, so a part that starts at size 0 stays
      // at 0.
      p.m_size *= 1.15f;
    }
  }
  return true;
}

void EffectPrimitive::RenderType89(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (!prim::Drawn(p)) continue;
    const float kind = p.m_param[4], r = p.m_size, y0 = p.m_param[0];
    const float ce = prim::TableCos(p.m_heading), se = prim::TableSin(p.m_heading);
    // A ground point at the angle, tilted by the heading about the z axis.
    auto corner = [&](int64_t angle) {
      // The x share is split between x and height: with heading 90, angle 0 and radius 10 the
      // point is 10 from the root along y, while z is never tilted.
      const float x = r * prim::TableCos(angle);
      return vector3d{ce * x, y0 + se * x, r * prim::TableSin(angle)};
    };
    const vector3d root{0, y0, 0};
    const bool two = kind == 2.0f;
    struct Pass {
      int w;
      bool blended;
      prim::Rgb rgb;
    };
    // For kinds other than 3, 4 and 5 both passes are additive and their colours complement each
    // other, such as 0, 250, 250 with 250, 0, 0, so the overlap tends to white.
    const Pass inner{two ? 1 : 2, false,
                     two || kind == 4.0f ? prim::Rgb{0, 0, 250}
                     : kind == 3.0f      ? prim::Rgb{250, 250, 250}
                     : kind == 5.0f      ? prim::Rgb{50, 50, 50}
                                         : prim::Rgb{0, 250, 250}};
    const Pass outer{two ? 2 : 5, kind == 3.0f || kind == 4.0f || kind == 5.0f,
                     two || kind == 4.0f            ? prim::Rgb{250, 250, 0}
                     : kind == 3.0f || kind == 5.0f ? prim::Rgb{250, 250, 250}
                                                    : prim::Rgb{250, 0, 0}};
    for (const Pass& pass : {inner, outer}) {
      const int64_t a = p.m_tilt;
      // The root is passed twice to close the quad into a wedge, with texture v 0 at the root and
      // 1 at the outer edge.
      AddElementQuadFlat(&count, p.m_alpha, corner(a - pass.w), corner(a + pass.w), root, root,
                         view, pass.blended ? 1 : 0, 0, 0, pass.rgb.red, pass.rgb.green,
                         pass.rgb.blue, 0.0f, 1.0f, 0.0f, 1.0f);
    }
  }
}

bool EffectPrimitive::UpdateType112() {
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    prim::Turn(p.m_heading, 1);
    p.m_height = prim::TableSin(p.m_heading) * 0.5f + 1.5f;
  }
  return true;
}

void EffectPrimitive::RenderType112(const matrix& view) {
  int cx = 0, cy = 0;
  // A cell at the edge of the whole numbers has no 7 x 7 neighbourhood.
  if (!effect_link::WorldToCell(m_pos.x, m_pos.z, &cx, &cy) || cx < INT_MIN + 8 ||
      cx > INT_MAX - 8 || cy < INT_MIN + 8 || cy > INT_MAX - 8)
    return;
  CTexture* texture = g_textureCache.GetTexture(kMagicTargetTexture, false);
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    const float sn = prim::TableSin(p.m_heading), cs = prim::TableCos(p.m_heading);
    constexpr float kHalf = kTargetCells / 2.0f;
    for (int r = 0; r < kTargetCells; ++r) {
      for (int c = 0; c < kTargetCells; ++c) {
        // The picture over the whole 7 x 7 cells, turned by the heading and scaled around its
        // centre; drawn twice, the second a little larger and fainter.
        const int corners[4][2] = {{c, r}, {c + 1, r}, {c, r + 1}, {c + 1, r + 1}};
        for (int pass = 0; pass < 2; ++pass) {
          // k multiplies the distance from the centre in texture space, so a larger k shrinks the
          // picture: 1.0 spreads it over 7 cells, 2.0 over 3.5. The extra 0.1 thus draws the
          // second pass slightly smaller.
          const float k = pass == 0 ? p.m_height : p.m_height + 0.1f;
          float uv[4][2];
          for (int q = 0; q < 4; ++q) {
            const float i = float(corners[q][0]) - kHalf, j = float(corners[q][1]) - kHalf;
            // With heading 0 and k 1, grid corner (0, 0) gives -3.5 + 3.5 = 0 and corner (7, 7)
            // gives 7 / 7 = 1; with k 2 the first becomes -0.5, outside the picture. The centre
            // stays at 0.5 for any heading or k.
            uv[q][0] = ((j * sn + i * cs) * k + kHalf) / kTargetCells;
            uv[q][1] = ((j * cs - i * sn) * k + kHalf) / kTargetCells;
          }
          // Column and row 3 fall on the effect's own cell, so the grid runs from cx - 3 to cx + 3
          // and likewise for cy.
          effect_link::DrawCell(view, cx - 3 + c, cy - 3 + r,
                                pass == 0 ? kTargetColour : kTargetEchoColour, texture, uv);
        }
      }
    }
  }
}
