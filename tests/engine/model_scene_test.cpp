// The sample house (a 3D model tree from the data kit) and a frame of the sample spark effect,
// loaded through the resource manager and drawn through CRenderer on the OpenGL device (Mesa's
// software renderer in CI); the read-back frame is compared with a small committed image.
// QUILLFEN_UPDATE_GOLDEN=1 rewrites the image (look at it before committing it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/device_settings.h"
#include "core/resource_manager.h"
#include "datakit/model_samples.h"
#include "engine/3d_device.h"
#include "engine/formats/rsm_res.h"
#include "engine/formats/str_res.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "support/gl_scene.h"
#include "support/golden_image.h"
#include "support/temp_data_folder.h"

namespace {

constexpr int kSceneW = 128, kSceneH = 96;

std::filesystem::path ModelSceneGolden() {
  return std::filesystem::path(__FILE__).parent_path() / "data" / "model_scene.ppm";
}

vector3d Times(const vector3d& p, const matrix& m, bool point = true) {
  const float t = point ? 1.0f : 0.0f;
  return {p.x * m.m11 + p.y * m.m21 + p.z * m.m31 + t * m.m41,
          p.x * m.m12 + p.y * m.m22 + p.z * m.m32 + t * m.m42,
          p.x * m.m13 + p.y * m.m23 + p.z * m.m33 + t * m.m43};
}

uint32_t Shade(const vector3d& normal) {
  // Light falling down (+y) and away from the viewer; 40% ambient.
  const vector3d light = {-0.37f, 0.74f, 0.56f};
  const float lit = std::fmax(0.0f, -DotProduct(normal, light));
  const uint32_t c = uint32_t(255.0f * std::fmin(1.0f, 0.4f + 0.6f * lit));
  return 0xFF000000u | c << 16 | c << 8 | c;
}

// Every face of the model that faces the viewer, lit by its corner normals, with its texture.
void DrawModel(CRenderer* r, const CRsmRes& model, const matrix& view) {
  float m[12];
  for (const auto& node : model.m_nodes) {
    matrix world, toView;
    node->GetWorldMatrix(0, world);
    MatrixMultiply(toView, world, view);
    std::memcpy(m, &toView, sizeof m);
    const CRsmMesh& mesh = *node->m_mesh;
    for (size_t i = 0; i < mesh.m_face.size(); ++i) {
      const RsmFace& face = mesh.m_face[i];
      // The reader's normals of faces wound as the world draws them point into the model.
      if (Times(mesh.m_faceNormal[i], toView, false).z <= 0) continue;  // faces away
      CRenderFace* f = r->NewFace();
      f->m_verts = f->m_inlineVerts;
      f->m_numVerts = 3;
      f->m_numIndices = 0;
      f->m_primType = plat::gpu::kPrimTriangleList;
      f->m_tex = node->m_textures[face.texid];
      for (int k = 0; k < 3; ++k) {
        TLVertex& v = f->m_inlineVerts[k];
        const vector3d& p = mesh.m_vert[face.vertidx[k]];
        r->ProjectVertex(&p.x, m, &v);
        const vector3d n = Times(mesh.m_vertNormal[i][size_t(k)], world, false);
        v.diffuse = Shade({-n.x, -n.y, -n.z});
        v.specular = 0xFF000000u;
        v.u = mesh.m_tvert[face.tvertidx[k]].u;
        v.v = mesh.m_tvert[face.tvertidx[k]].v;
      }
      // Kept counter-clockwise on screen.
      const TLVertex* v = f->m_inlineVerts;
      if ((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x) > 0)
        std::swap(f->m_inlineVerts[1], f->m_inlineVerts[2]);
      r->AddFace(f, 0);
    }
  }
}

// Layer 0 of the effect at `frame`, blended between its two keys, additive, around an anchor.
void DrawEffectFrame(CRenderer* r, CStrRes& effect, float frame, float ax, float ay) {
  const StrLayer& layer = effect.m_layers[0];
  const StrKey& a = layer.m_keys[0];
  const StrKey& b = layer.m_keys[1];
  const float t = (frame - float(a.frame)) / float(b.frame - a.frame);
  auto mix = [t](float p, float q) { return p + (q - p) * t; };
  const float angle = mix(a.angle, b.angle) * 2.0f * float(M_PI) / 1024.0f;
  const float scale = r->m_screenXFactor;
  uint32_t color = 0;
  for (int c = 0; c < 4; ++c) {
    const uint32_t v = uint32_t(mix(a.color[c], b.color[c]));
    color |= v << (c == 3 ? 24 : 16 - 8 * c);
  }
  CRenderFace* f = r->NewFace();
  f->m_verts = f->m_inlineVerts;
  f->m_numVerts = 4;
  f->m_numIndices = 0;
  f->m_primType = plat::gpu::kPrimTriangleStrip;
  f->m_tex = effect.GetTexture(0, int(a.aniFrame));
  for (int k = 0; k < 4; ++k) {
    TLVertex& v = f->m_inlineVerts[k];
    const float x = mix(a.x[k], b.x[k]) * scale, y = mix(a.y[k], b.y[k]) * scale;
    v.x = ax + x * std::cos(angle) - y * std::sin(angle);
    v.y = ay + x * std::sin(angle) + y * std::cos(angle);
    v.rhw = 1.0f / 10.0f;
    v.z = 0.1f;
    v.diffuse = color;
    v.specular = 0xFF000000u;
    v.u = (k & 1) ? 1.0f : 0.0f;
    v.v = (k & 2) ? 1.0f : 0.0f;
  }
  r->AddFace(f, RF_TRANSPARENT | RF_ADDITIVE);
}

TEST(ModelScene, HouseAndSparkMatchTheCommittedImage) {
  qftest::TempDataFolder data;
  ASSERT_TRUE(datakit::ModelSamples::Write((data.Root() / "data").string(),
                                           datakit::ModelSamples::Files()));
  qftest::GlScene scene(kSceneW, kSceneH);
  CRenderer* renderer = scene.renderer();
  ASSERT_NE(renderer, nullptr);
  {
    auto* house = dynamic_cast<CRsmRes*>(GetResourceManager()->GetRes("sample\\house.rsm"));
    auto* spark = dynamic_cast<CStrRes*>(GetResourceManager()->GetRes("spark.str"));
    ASSERT_TRUE(house && spark);
    ASSERT_EQ(house->m_nodes.size(), 2u);
    ASSERT_EQ(house->m_nodes[1]->m_parent, house->m_nodes[0].get());

    // Turned 30 degrees, seen from a little above, 20 units away (the near plane is at 10); y
    // grows downwards in the model as on the screen.
    matrix view, step, turn, tilt, back;
    turn.MakeYRotation(0.52f);
    tilt.MakeXRotation(0.35f);
    back.MakeTranslate(0, 1.5f, 20);
    MatrixMultiply(step, turn, tilt);
    MatrixMultiply(view, step, back);

    renderer->m_backgroundColor = 0xFF203040u;
    renderer->ClearBackground();
    DrawModel(renderer, *house, view);
    DrawEffectFrame(renderer, *spark, 10.0f, 100.0f, 24.0f);
    ASSERT_TRUE(renderer->DrawScene());
    std::vector<uint8_t> rgb = qftest::ReadBackRgb(kSceneW, kSceneH);
    ASSERT_EQ(rgb.size(), size_t(kSceneW) * kSceneH * 3);
    renderer->ShowFrame(false);

    auto at = [&](int x, int y) {
      const uint8_t* p = &rgb[(size_t(y) * kSceneW + size_t(x)) * 3];
      return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    EXPECT_EQ(at(2, 2), 0x203040u);            // background
    EXPECT_NE(at(kSceneW / 2, kSceneH / 2), 0x203040u);  // the house covers the centre
    qftest::ExpectMatchesGolden(ModelSceneGolden(), kSceneW, kSceneH, rgb);
  }
}

}  // namespace
