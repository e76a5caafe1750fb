// The perimeter band (73): up to four short-lived arcs of leaning columns around the effect that
// flash up and fade within a few frames, and the band quad writer the ring kinds draw with.
#include <algorithm>

#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"

namespace {

// Colour presets of the band quads by the whole part of m_size.
struct BandPreset {
  int32_t id;
  uint8_t red, green, blue;
};
constexpr BandPreset kBandPresets[] = {
    {1, 255, 175, 175},  {2, 195, 195, 255},   {4, 100, 100, 255}, {6, 255, 100, 100},
    {7, 100, 255, 100},  {8, 255, 255, 170},   {9, 140, 210, 140}, {10, 255, 89, 182},
    {11, 170, 170, 255}, {12, 50, 50, 50},     {13, 255, 50, 255}, {14, 120, 120, 255},
    {15, 10, 255, 10},   {100, 250, 250, 255},
};
// Presets blended over the scene; the others are added to it.
constexpr int32_t kBandBlendedPresets[] = {0, 2, 3, 12, 13, 14, 100};
constexpr int32_t kBandFaintPreset = 3;    // white at alpha 80
constexpr int32_t kBandShortPreset = 100;  // its texture v reaches only 0.9

constexpr int kBandMaxColumns = 21;
constexpr int kBandPerimeterTriangles = 256;
constexpr int32_t kBandFlashAge = 8;

}  // namespace

void RegisterPerimeterPrimitive(PrimitiveTable& t) {
  t.Register(PRIM_PERIMETER, &EffectPrimitive::UpdateType73, &EffectPrimitive::RenderType73);
}

int EffectPrimitive::AddElementQuad(int* count, int segment, int alpha, const vector3d& p0,
                                    const vector3d& p1, const vector3d& p2, const vector3d& p3,
                                    const matrix& view) {
  if (!g_renderer || *count >= kFaceBound) return 0;
  EffectFace* f = AppendFaces(count, 2);
  if (!f) return 0;
  const int32_t preset = prim::Deg(m_size);
  uint32_t rgb = 0xFFFFFFu;
  for (const BandPreset& p : kBandPresets)
    if (p.id == preset) rgb = uint32_t(p.red) << 16 | uint32_t(p.green) << 8 | p.blue;
  if (preset == kBandFaintPreset) alpha = 80;
  const uint32_t color = uint32_t(std::clamp(alpha, 0, 255)) << 24 | rgb;
  bool blended = false;
  for (int32_t b : kBandBlendedPresets) blended |= b == preset;
  float u0 = float(segment) / 21, u1 = float(segment + 1) / 21;
  if (segment >= 100) {
    u0 = segment == 100 ? 0.35f : segment == 101 ? 0.45f : 0.55f;
    u1 = u0 + 0.1f;
  }
  const float foot = preset == kBandShortPreset ? 0.9f : 1.0f;
  // Feet p0, p1 and tops p2, p3: (p0, p1, p2) and (p2, p3, p0).
  const vector3d corners[4] = {prim::Add(p0, m_pos), prim::Add(p1, m_pos), prim::Add(p2, m_pos),
                               prim::Add(p3, m_pos)};
  const float uv[4][2] = {{u0, foot}, {u1, foot}, {u1, 0}, {u0, 0}};
  const int tris[2][3] = {{0, 1, 2}, {2, 3, 0}};
  CTexture* tex = TextureAt(0);
  for (int t = 0; t < 2; ++t) {
    EffectFace& face = f[t];
    for (int i = 0; i < 3; ++i) {
      const vector3d& c = corners[tris[t][i]];
      const float point[3] = {c.x, c.y, c.z};
      TLVertex& v = face.verts[i];
      g_renderer->ProjectVertex(point, &view.m11, &v);
      v.diffuse = color;
      v.specular = 0xFF000000u;
      v.u = uv[tris[t][i]][0];
      v.v = uv[tris[t][i]][1];
    }
    face.tex = tex;
    face.srcBlend = plat::gpu::kBlendSrcAlpha;
    face.destBlend = blended ? plat::gpu::kBlendInvSrcAlpha : plat::gpu::kBlendOne;
    QueueFace(&face, uint32_t(m_renderFlags) | RF_CUSTOMBLEND);
  }
  return 1;
}

bool EffectPrimitive::UpdateType73() {
  m_pos = m_effect->m_pos;
  for (PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    p.m_age = prim::AddSat(p.m_age, 1);
    if (p.m_tilt < 0) p.m_tilt = 0;
    if (p.m_heading >= 360) p.m_heading = int16_t(p.m_heading - 360);
    if (p.m_age > kBandFlashAge) {
      p.m_alpha = int16_t(std::max(p.m_alpha - 30, 0));
      if (p.m_alpha == 0) p.m_active = 0;
    } else if (p.m_angle != 0) {
      p.m_alpha = int16_t(std::min(p.m_alpha + 5, 40));  // a faint band
    } else {
      p.m_alpha = int16_t(std::min(p.m_alpha + 10, 80));
    }
  }
  return true;
}

void EffectPrimitive::RenderType73(const matrix& view) {
  int count = 0;
  for (const PrimitivePart& p : m_parts) {
    if (p.m_active != 1) continue;
    if (count >= kBandPerimeterTriangles) break;
    // A step of 0 (an arc below 20) still stops at 21 columns.
    const int step = p.m_spin / 20;
    vector3d feet[kBandMaxColumns], tops[kBandMaxColumns];
    int columns = 0;
    for (int k = 0; k < kBandMaxColumns && k * step <= p.m_spin; ++k) {
      int a = p.m_heading + k * step;
      if (a >= 360) a -= 360;
      if (p.m_spin == 360 && k == 20) a = p.m_heading;  // closes the ring
      const float c = GetCos(a), s = GetSin(a);
      const float lean = p.m_height * GetCos(p.m_tilt);
      feet[k] = {c * p.m_size, -3, s * p.m_size};
      tops[k] = {feet[k].x + c * lean, -(p.m_height * GetSin(p.m_tilt) + 3), feet[k].z + s * lean};
      columns = k + 1;
    }
    for (int k = 1; k < columns && p.m_alpha > 0; ++k)
      AddElementQuad(&count, k - 1, p.m_alpha, feet[k - 1], feet[k], tops[k], tops[k - 1], view);
  }
}
