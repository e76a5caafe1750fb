// The three quad writers every textured primitive draws with: the general quad, the band quad of
// a ring segment (colour preset by m_size) and the strip quad whose texture runs along v. Each
// writes two faces through the bounded face appender and queues them with the render flags.
#include "effect/primitives/effect_primitive.h"
#include "effect/primitives/primitive_math.h"
#include "engine/texture.h"

namespace {

// Colour presets of the band quads by the whole part of m_size; the others are white.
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
constexpr int32_t kBandFaintPreset = 3;  // white at alpha 80
constexpr int kBandFaintAlpha = 80;
constexpr int32_t kBandShortPreset = 100;  // its texture v reaches only 0.9

// One twenty-first of the texture per segment.
constexpr float kSegmentWidth = 0.0476190485f;

// The texture range of segment s: s/21 to (s+1)/21, segment 0 starting at exactly 0.
void SegmentRange(int segment, float* from, float* to) {
  *from = segment == 0 ? 0.0f : float(segment) * kSegmentWidth;
  *to = float(segment + 1) * kSegmentWidth;
}

// Alpha, red, green and blue each from the low byte of their value.
uint32_t PackDiffuse(int alpha, int32_t red, int32_t green, int32_t blue) {
  return (uint32_t(alpha) & 0xFF) << 24 | (uint32_t(red) & 0xFF) << 16 |
         (uint32_t(green) & 0xFF) << 8 | (uint32_t(blue) & 0xFF);
}

}  // namespace

int EffectPrimitive::WriteQuad(int* count, const vector3d (&p)[4], const float (&uv)[4][2],
                               uint32_t color, CTexture* texture, bool additive,
                               const matrix& view) {
  if (!g_renderer || *count >= kFaceBound) return 0;
  EffectFace* f = AppendFaces(count, 2);
  if (!f) return 0;
  // (P0, P1, P2) and (P3, P2, P0).
  constexpr int kCorners[2][3] = {{0, 1, 2}, {3, 2, 0}};
  for (int t = 0; t < 2; ++t) {
    EffectFace& face = f[t];
    for (int i = 0; i < 3; ++i) {
      const int c = kCorners[t][i];
      const float point[3] = {p[c].x, p[c].y, p[c].z};
      TLVertex& v = face.verts[i];
      g_renderer->ProjectVertex(point, &view.m11, &v);
      v.diffuse = color;
      v.specular = 0xFF000000u;
      v.u = uv[c][0];
      v.v = uv[c][1];
    }
    face.tex = texture;
    face.srcBlend = plat::gpu::kBlendSrcAlpha;
    face.destBlend = additive ? plat::gpu::kBlendOne : plat::gpu::kBlendInvSrcAlpha;
    QueueFace(&face, uint32_t(m_renderFlags) | RF_CUSTOMBLEND);
  }
  return 1;
}

int EffectPrimitive::AddElementQuadFlat(int* count, int alpha, const vector3d& p0,
                                        const vector3d& p1, const vector3d& p2, const vector3d& p3,
                                        const matrix& view, int blend, int8_t texture,
                                        uint8_t absolute, int32_t red, int32_t green, int32_t blue,
                                        float vBottom, float vTop, float u0, float u1) {
  const vector3d base = absolute ? vector3d{0, 0, 0} : m_pos;
  const vector3d corners[4] = {prim::Add(p0, base), prim::Add(p1, base), prim::Add(p2, base),
                               prim::Add(p3, base)};
  const float uv[4][2] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
  // An index outside the textures draws the blank texture.
  CTexture* tex = texture >= 0 && size_t(texture) < m_textures.size() ? m_textures[size_t(texture)]
                                                                      : &g_blankTexture;
  return WriteQuad(count, corners, uv, PackDiffuse(alpha, red, green, blue), tex, blend == 0, view);
}

int EffectPrimitive::AddElementQuad(int* count, int segment, int alpha, const vector3d& p0,
                                    const vector3d& p1, const vector3d& p2, const vector3d& p3,
                                    const matrix& view) {
  const int32_t preset = prim::Deg(m_size);
  int32_t red = 255, green = 255, blue = 255;
  for (const BandPreset& b : kBandPresets)
    if (b.id == preset) red = b.red, green = b.green, blue = b.blue;
  if (preset == kBandFaintPreset) alpha = kBandFaintAlpha;
  bool blended = false;
  for (int32_t b : kBandBlendedPresets) blended |= b == preset;
  float ua, ub;
  if (segment < 100) {
    SegmentRange(segment, &ua, &ub);
  } else {
    ua = segment == 100 ? 0.35f : segment == 101 ? 0.45f : 0.55f;
    ub = segment == 100 ? 0.45f : segment == 101 ? 0.55f : 0.65f;
  }
  const float vTop = preset == kBandShortPreset ? 0.9f : 1.0f;
  const vector3d corners[4] = {prim::Add(p0, m_pos), prim::Add(p1, m_pos), prim::Add(p2, m_pos),
                               prim::Add(p3, m_pos)};
  const float uv[4][2] = {{ua, vTop}, {ub, vTop}, {ub, 0}, {ua, 0}};
  return WriteQuad(count, corners, uv, PackDiffuse(alpha, red, green, blue), TextureAt(0), !blended,
                   view);
}

int EffectPrimitive::AddStripQuad(int* count, int segment, int alpha, const vector3d& p0,
                                  const vector3d& p1, const vector3d& p2, const vector3d& p3,
                                  const matrix& view, uint8_t blend, int32_t red, int32_t green,
                                  int32_t blue) {
  float va, vb;
  SegmentRange(segment, &va, &vb);
  const vector3d corners[4] = {prim::Add(p0, m_pos), prim::Add(p1, m_pos), prim::Add(p2, m_pos),
                               prim::Add(p3, m_pos)};
  const float uv[4][2] = {{1, va}, {1, vb}, {0, vb}, {0, va}};
  return WriteQuad(count, corners, uv, PackDiffuse(alpha, red, green, blue), TextureAt(0),
                   blend == 0, view);
}
