// WorldModel over data-kit models on the recording device: the centring offset and boxes, the
// model matrix order, mirroring and two-sided faces, lighting with the ground light, animation
// steps, and texture runs.
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/device_settings.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/model_writer.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "support/recording_device_fixture.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::ModelWriter;
using datakit::RsmDesc;
using datakit::RsmNodeDesc;

// One node, one triangle in the x-y plane facing the camera of CameraView() (or away when `flip`).
RsmDesc Triangle(bool flip = false, int twoSided = 0) {
  RsmDesc d;
  d.textures = {"wall.bmp"};
  d.mainNode = "root";
  RsmNodeDesc n;
  n.name = "root";
  n.textures = {0};
  n.vertices = {{-5, 0, 0}, {15, 0, 0}, {-5, -20, 0}};
  n.texVertices = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  datakit::RsmFaceDesc f;
  f.v[0] = 0, f.v[1] = flip ? 2 : 1, f.v[2] = flip ? 1 : 2;
  f.t[0] = 0, f.t[1] = 1, f.t[2] = 2;
  f.twoSided = twoSided;
  n.faces = {f};
  d.nodes = {n};
  return d;
}

// Looking along +z from z = -100: screen x grows with x, screen y grows with y.
matrix CameraView() {
  matrix v = g_identityMatrix;
  v.m43 = 100;
  return v;
}

class WorldModelTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    data_.Write("texture/wall.bmp", datakit::BitmapWriter::Bmp24(2, 2, std::vector<uint32_t>(4)));
  }
  void TearDown() override {
    res_.Reset();
    // Resources first: they give their textures back to the cache.
    GetResourceManager()->UnloadAll();
    g_textureCache.DestroyAll();
    RecordingDeviceTest::TearDown();
  }
  const CRsmRes* Load(const RsmDesc& d) {
    res_.Reset();
    data_.Write("model/m.rsm", ModelWriter::Rsm(d));
    EXPECT_TRUE(res_.Load("model\\m.rsm"));
    return &res_;
  }
  size_t FacesDrawn() {
    size_t n = 0;
    for (const CRenderFace* f : renderer_->m_opaqueList) n += size_t(f->m_numVerts / 3);
    for (const auto& f : renderer_->m_transList) n += size_t(f.second->m_numVerts / 3);
    return n;
  }

  qftest::TempDataFolder data_;
  CRsmRes res_;
};

TEST_F(WorldModelTest, OffsetCentresTheModelOnItsLowestPoint) {
  // Lowest vertex (largest y) at local y = 20, x from -5 to 15.
  RsmDesc d = Triangle();
  for (auto& v : d.nodes[0].vertices) v[1] += 20;
  WorldModel m;
  m.Build(Load(d));
  EXPECT_FLOAT_EQ(m.m_offset.x, -5);
  EXPECT_FLOAT_EQ(m.m_offset.y, -20);
  EXPECT_FLOAT_EQ(m.m_offset.z, 0);
  EXPECT_FLOAT_EQ(m.m_halfSize.x, 10);
  EXPECT_FLOAT_EQ(m.m_halfSize.y, 10);
  // At the origin the box runs x -10..10, y -20..0 (the lowest point on the placement).
  EXPECT_FLOAT_EQ(m.m_boxMin.x, -10);
  EXPECT_FLOAT_EQ(m.m_boxMax.x, 10);
  EXPECT_FLOAT_EQ(m.m_boxMin.y, -20);
  EXPECT_FLOAT_EQ(m.m_boxMax.y, 0);
  EXPECT_EQ(m.m_matrixDirty, 1);
}

TEST_F(WorldModelTest, MatrixOrderIsOffsetScaleRotationsPosition) {
  WorldModel m;
  m.Build(Load(Triangle()));
  m.m_scale = {2, 1, 1};
  m.m_rotation = {0, 90, 0};
  m.m_position = {100, 0, 50};
  m.m_matrixDirty = 1;
  m.UpdateMatrix();
  // Local (15, 0, 0): offset -5 gives (10, 0, 0), scale (20, 0, 0), 90 degrees about y turns x
  // into -z (row vectors), then the position.
  const vector3d p{15, 0, 0};
  const matrix& w = m.m_matrix;
  const float x = p.x * w.m11 + p.y * w.m21 + p.z * w.m31 + w.m41;
  const float z = p.x * w.m13 + p.y * w.m23 + p.z * w.m33 + w.m43;
  matrix ry;
  ry.MakeYRotation(90 * 3.141592f * 0.0055555557f);
  EXPECT_NEAR(x, 20 * ry.m11 + 100, 1e-3);
  EXPECT_NEAR(z, 20 * ry.m13 + 50, 1e-3);
  // The inverse takes it back.
  const float bx = x * m.m_invMatrix.m11 + z * m.m_invMatrix.m31 + m.m_invMatrix.m41;
  EXPECT_NEAR(bx, 15, 1e-3);
  EXPECT_EQ(m.m_matrixDirty, 0);
}

TEST_F(WorldModelTest, MirroringAndTwoSidedFaces) {
  struct Case {
    const char* name;
    bool flip;
    int twoSided;
    vector3d scale;
    size_t drawn;
  } cases[] = {
      {"front", false, 0, {1, 1, 1}, 1},
      {"back", true, 0, {1, 1, 1}, 0},
      {"back, two-sided", true, 1, {1, 1, 1}, 1},
      // Mirroring reverses the screen winding; the mirrored flag keeps the faces that face the
      // camera and drops the others.
      {"front, mirrored", false, 0, {-1, 1, 1}, 1},
      {"back, mirrored", true, 0, {-1, 1, 1}, 0},
      {"back, mirrored, two-sided", true, 1, {-1, 1, 1}, 1},
      {"back, two axes negative (a turn)", true, 0, {-1, -1, 1}, 0},
      {"front, two axes negative (a turn)", false, 0, {-1, -1, 1}, 1},
  };
  for (const Case& c : cases) {
    WorldModel m;
    m.Build(Load(Triangle(c.flip, c.twoSided)));
    m.m_scale = c.scale;
    m.m_matrixDirty = 1;
    renderer_->ResetLists();
    m.Render(CameraView(), false);
    EXPECT_EQ(FacesDrawn(), c.drawn) << c.name;
  }
}

TEST_F(WorldModelTest, AnimationSteps) {
  struct Case {
    const char* name;
    int type, length;
    float speed;
    std::vector<int> frames;  // after each step
  } cases[] = {
      {"loop, one frame a step", 2, 3, 0.01f, {1, 2, 0, 1}},
      {"loop, length 0", 2, 0, 0.01f, {0, 0}},
      {"once stops below the length", 1, 5, 0.02f, {2, 4, 4, 4}},
      {"still", 0, 5, 0.01f, {0, 0}},
  };
  for (const Case& c : cases) {
    WorldModel m;
    m.Build(Load(Triangle()));
    m.m_animType = c.type;
    m.m_animLength = c.length;
    m.m_animSpeed = c.speed;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      m.Animate();
      EXPECT_EQ(m.m_animFrame, c.frames[i]) << c.name << " step " << i;
    }
  }
  // The world's speed of 0.03 becomes one frame a step.
  WorldModel w;
  w.Build(Load(Triangle()));
  w.m_animLength = 10;
  w.m_animSpeed = 0.03f * 0.33333334f;
  w.Animate();
  EXPECT_EQ(w.m_animFrame, 1);
}

TEST_F(WorldModelTest, RotationKeysPoseTheNodes) {
  RsmDesc d = Triangle();
  // Half a turn about z at frame 10.
  d.nodes[0].rotKeys = {{0, 0, 0, 0, 1}, {10, 0, 0, 1, 0}};
  d.animLength = 10;
  WorldModel m;
  m.Build(Load(d));
  m.SetAnimFrame(10);
  EXPECT_NEAR(m.m_root->m_animMatrix.m11, -1, 1e-5);
  m.SetAnimFrame(0);
  EXPECT_NEAR(m.m_root->m_animMatrix.m11, 1, 1e-5);
}

TEST_F(WorldModelTest, LightingShadeKindsAndGroundLight) {
  struct Case {
    int shade;
    uint32_t texColour;
    uint32_t colour;
  } cases[] = {
      {0, 0, 0xFFFFFFFF},
      // Face normal +z (the reader's winding); light along +z: d = 1, diffuse 0.5, ambient 0.25.
      {1, 0, 0xFFBFBFBF},
      {2, 0, 0xFFBFBFBF},
      {1, 0xFF00FF00, 0xFF606060},  // a coloured texture vertex lights at 128
  };
  for (const Case& c : cases) {
    RsmDesc d = Triangle();
    d.shadeType = c.shade;
    for (auto& t : d.nodes[0].texVertices) t.color = c.texColour;
    WorldModel m;
    m.Build(Load(d));
    const vector3d dir{0, 0, 1}, dif{0.5f, 0.5f, 0.5f}, amb{0.25f, 0.25f, 0.25f};
    m.CalcLighting(&dir, &dif, &amb, nullptr);
    const ModelNode& n = *m.m_root;
    EXPECT_EQ(n.m_faceShades[0].colour[0], c.colour) << c.shade;
    // No ground: 255 added, every channel saturates.
    EXPECT_EQ(n.m_groundLight[0], 255);
    // Texture coordinates keep the image-to-surface ratio (2 x 2: 1).
    EXPECT_FLOAT_EQ(n.m_faceShades[0].uv[1][0], 1);
  }
}

TEST_F(WorldModelTest, FrameColoursFollowTheShading) {
  RsmDesc d = Triangle();
  d.shadeType = 0;
  WorldModel m;
  m.Build(Load(d));
  const vector3d dir{0, 0, -1}, dif{1, 1, 1}, amb{0, 0, 0};
  m.CalcLighting(&dir, &dif, &amb, nullptr);
  m.m_root->m_groundLight.assign(9, 200);
  struct Case {
    const char* name;
    bool groundLight, blind;
    uint32_t colour;
  } cases[] = {
      {"ground light", true, false, 0xFF640000 | 0x6400 | 0x64},  // 0.5 x 200
      {"baked colour", false, false, 0xFF7F7F7F},                   // 0.5 x 255
      {"blind: base colour", true, true, 0xFF3F3F3F},               // 0.25 x 255
  };
  for (const Case& c : cases) {
    ModelShading sh;
    for (float& s : sh.scene) s = 0.5f;
    for (float& b : sh.base) b = 0.25f;
    sh.groundLight = c.groundLight;
    sh.playerBlind = c.blind;
    renderer_->ResetLists();
    m.Render(CameraView(), false, sh);
    ASSERT_EQ(renderer_->m_opaqueList.size(), 1u) << c.name;
    EXPECT_EQ(renderer_->m_opaqueList[0]->m_verts[0].diffuse, c.colour) << c.name;
  }
}

TEST_F(WorldModelTest, FacesGoOutInTextureRunsAndClipping) {
  RsmDesc d = Triangle();
  d.textures = {"wall.bmp", "glass.tga"};
  data_.Write("texture/glass.tga",
              datakit::BitmapWriter::Tga(2, 2, std::vector<uint32_t>(4, 0x80FFFFFF), 32, true));
  d.nodes[0].textures = {0, 1};
  datakit::RsmFaceDesc f = d.nodes[0].faces[0];
  d.nodes[0].faces = {f, f, f};
  d.nodes[0].faces[1].slot = 1;  // sorted by slot: runs 0, 0 | 1
  WorldModel m;
  m.Build(Load(d));
  renderer_->ResetLists();
  m.Render(CameraView(), false);
  ASSERT_EQ(renderer_->m_opaqueList.size(), 1u);
  EXPECT_EQ(renderer_->m_opaqueList[0]->m_numVerts, 6);
  ASSERT_EQ(renderer_->m_transList.size(), 1u);  // the alpha texture
  EXPECT_EQ(renderer_->m_transList[0].second->m_numVerts, 3);
  // Far off screen with clipping on: nothing.
  m.m_position = {100000, 0, 0};
  m.m_matrixDirty = 1;
  renderer_->ResetLists();
  m.Render(CameraView(), true);
  EXPECT_EQ(FacesDrawn(), 0u);
}

// With the guard-band setting on, clipped drawing also drops faces that leave the renderer's guard
// band, however much of them is on screen; unclipped drawing and the setting off keep them.
TEST_F(WorldModelTest, GuardBandSettingDropsFacesPastTheBand) {
  struct Case {
    float scale;  // 1: a face well inside the band; 60: one reaching thousands of pixels out
    bool guardBand, clip;
    size_t faces;
  };
  const Case cases[] = {
      {1, true, true, 1}, {60, true, true, 0}, {60, false, true, 1}, {60, true, false, 1}};
  ASSERT_EQ(renderer_->m_clipLeft, -640);  // the band the device set: 640 and 480 past the edges
  WorldModel m;
  m.Build(Load(Triangle()));
  for (const Case& c : cases) {
    GetDeviceSettings().voodooFlag = c.guardBand;
    m.m_scale = {c.scale, c.scale, c.scale};
    m.m_matrixDirty = 1;
    renderer_->ResetLists();
    m.Render(CameraView(), c.clip);
    EXPECT_EQ(FacesDrawn(), c.faces) << "scale " << c.scale << " band " << c.guardBand << " clip "
                                     << c.clip;
  }
  GetDeviceSettings().voodooFlag = false;
}

}  // namespace
