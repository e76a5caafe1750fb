// C3dGrannyModelRes and C3dGrannyAnimCache on the in-memory skeletal-model backend: slots from
// file names, textures, mesh records, the deformed quad at a sampled pose, rigid meshes and the
// hair pivot, the animation table, the messages, the screen rectangle, and the null backend's
// quiet failures.
#include "engine/formats/granny_model_res.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/app_services.h"
#include "engine/texture.h"
#include "platform/testing/test_model_backend.h"
#include "session/session.h"
#include "support/data_texture_test.h"
#include "support/message_box_script.h"

namespace {

using plat::testing::TestModelBackend;

uint32_t TexelAt(CTexture* t, int x, int y) {
  plat::gpu::LockedRect lr;
  if (t->m_surface->Lock(nullptr, plat::gpu::kLockReadOnly, &lr) < 0) return 0xDEADBEEF;
  const int b = t->m_surface->BytesPerPixel();
  const uint32_t v = plat::gpu::ReadPixelValue(lr.bits + size_t(y) * lr.pitch + size_t(x) * b, b);
  t->m_surface->Unlock();
  return v;
}

class GrannyTest : public qftest::DataTextureTest {
 protected:
  void SetUp() override {
    DataTextureTest::SetUp();
    g_session.FillClassNames();
  }
  void TearDown() override {
    g_grannyAnimCache.Clear();
    DataTextureTest::TearDown();
  }
  void Write(const std::string& name, const std::string& words) {
    data.Write(name, TestModelBackend::File(words));
  }
  C3dGrannyModelRes* Get(const char* name) {
    return dynamic_cast<C3dGrannyModelRes*>(GetResourceManager()->GetRes(name));
  }
  TestModelBackend backend;
};

TEST_F(GrannyTest, SlotsComeFromTheFileName) {
  struct Case {
    const char* name;
    bool ok;
    int slot;
  } cases[] = {{"Dadarade90_0.gr2", true, 0},
               {"dragon_5.gr2", true, 5},
               {"box_12345.gr2", true, 1234},  // at most four digits
               {"nounderscore.gr2", false, 0}};
  for (const Case& c : cases) {
    Write(std::string("model/3dmob/") + c.name, "textures quad");
    C3dGrannyModelRes r;
    const int before = backend.Reads();
    EXPECT_EQ(r.Load((std::string("model\\3dmob\\") + c.name).c_str()), c.ok) << c.name;
    if (c.ok)
      EXPECT_EQ(r.m_animSlot, c.slot) << c.name;
    else
      EXPECT_EQ(backend.Reads(), before) << "no file is read without a slot";
  }
}

TEST_F(GrannyTest, TexturesAreConvertedOwnedAndFreed) {
  Write("model/3dmob/m_0.gr2", "textures cubemap quad rigid");
  qftest::MessageBoxScript boxes;
  boxes.Expect("This sample only works with single-image : ColorMapTextureType textures");
  const size_t cached = g_textureCache.GetCount();
  C3dGrannyModelRes* r = Get("m_0.gr2");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->m_textures.size(), 3u);
  EXPECT_EQ(r->m_textures[2].fileName, "sky.tga");
  EXPECT_EQ(r->m_textures[2].texture, nullptr);
  CTexture* skin = r->m_textures[0].texture;
  CTexture* leaf = r->m_textures[1].texture;
  ASSERT_TRUE(skin && leaf);
  // Red and blue exchanged from the R, G, B, A copy; no alpha: opaque.
  EXPECT_EQ(skin->m_format, TF_ARGB1555);
  EXPECT_EQ(TexelAt(skin, 0, 0), 0xFC00u);  // red
  EXPECT_EQ(TexelAt(skin, 0, 1), 0x801Fu);  // blue
  EXPECT_EQ(leaf->m_format, TF_ARGB4444);
  EXPECT_EQ(TexelAt(leaf, 0, 0), 0x8F00u);  // red at alpha 0x80
  EXPECT_FALSE(skin->m_colorKey);
  // The mesh records point at the model's texture entries of the same name.
  ASSERT_EQ(r->GetMeshCount(), 2);
  EXPECT_EQ(r->m_instance->meshes[0].materialTextures[0], &r->m_textures[0]);
  EXPECT_EQ(r->m_instance->meshes[1].materialTextures[0], &r->m_textures[1]);
  EXPECT_EQ(r->m_numModels, 1);
  EXPECT_EQ(r->m_maxBoneCount, 2);
  EXPECT_EQ(r->m_radius1, 10.0f);
  // The textures belong to the model, not to the texture cache.
  EXPECT_EQ(g_textureCache.GetCount(), cached);
  GetResourceManager()->Unload(r);
  EXPECT_EQ(backend.LiveFiles(), 0);
}

// p x M for a row-vector 4x3 matrix.
void ExpectPoint(const float* p, float x, float y, float z) {
  EXPECT_NEAR(p[0], x, 1e-5f);
  EXPECT_NEAR(p[1], y, 1e-5f);
  EXPECT_NEAR(p[2], z, 1e-5f);
}

TEST_F(GrannyTest, TheDeformedQuadAtASampledPose) {
  Write("model/3dmob/quad_3.gr2", "textures quad anim");
  Write("model/3dmob_bone/3_attack.gr2", "quad anim");
  C3dGrannyModelRes* r = Get("quad_3.gr2");
  ASSERT_NE(r, nullptr);
  granny::ModelInstance* instance = granny::InstantiateModel(r->m_firstModel);
  granny::Control* control = r->PlayAnimation(GA_ATTACK, instance, nullptr, 1);
  ASSERT_NE(control, nullptr);
  // Half-way: "tip" has turned 45 degrees about z.
  granny::WorldPose* pose = r->UpdatePose(0.5f, instance);
  ASSERT_NE(pose, nullptr);
  EXPECT_NEAR(granny::GetControlDurationLeft(control), 0.5f, 1e-6f);

  std::vector<granny::PNT332Vertex> out(5);
  CTexture* texture;
  const uint16_t* indices;
  int triangles;
  matrix m;
  // A buffer smaller than the mesh is refused.
  r->SetDeformBuffer(out.data(), 4 * sizeof(granny::PNT332Vertex));
  EXPECT_EQ(r->GetMeshVertices(0, &texture, &indices, &triangles, &m), nullptr);
  r->SetDeformBuffer(out.data(), out.size() * sizeof(granny::PNT332Vertex));
  const granny::PNT332Vertex* v = r->GetMeshVertices(0, &texture, &indices, &triangles, &m);
  ASSERT_EQ(v, out.data());
  EXPECT_EQ(texture, r->m_textures[0].texture);
  EXPECT_EQ(triangles, 3);
  EXPECT_EQ(indices[5], 3);
  EXPECT_EQ(std::memcmp(&m, &g_identityMatrix, sizeof m), 0);
  // On "root": unmoved. On "tip": (x, y - 1) turned 45 degrees, then up by 1.
  const float h = std::sqrt(0.5f);
  ExpectPoint(v[0].position, -1, 0, 0);
  ExpectPoint(v[1].position, 1, 0, 0);
  ExpectPoint(v[2].position, -h - h, 1 - h + h, 0);  // (-1, 1) turned
  ExpectPoint(v[3].position, h - h, 1 + h + h, 0);   // (1, 1) turned
  // (1, 1): 0.2 of (1, 1) on "root" and 0.8 of (h, 1 + h) on "tip".
  ExpectPoint(v[4].position, 0.2f + 0.8f * h, 1 + 0.8f * h, 0);
  ExpectPoint(v[3].normal, 0, 0, -1);
  EXPECT_EQ(v[3].uv[0], 1.0f);

  // Another world pose can be given.
  granny::WorldPose* rest = granny::NewWorldPose(2);
  v = r->GetMeshVertices(0, &texture, &indices, &triangles, &m, rest);
  ExpectPoint(v[3].position, 1, 2, 0);
  granny::FreeWorldPose(rest);
  r->StopAnimation(control);
  granny::FreeModelInstance(instance);
  EXPECT_EQ(r->GetMeshVertices(2, &texture, &indices, &triangles, &m), nullptr);
}

TEST_F(GrannyTest, RigidMeshesAndTheHairPivot) {
  Write("model/3dmob/hair_0.gr2", "textures quad rigid");
  C3dGrannyModelRes* r = Get("hair_0.gr2");
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->FindHairPivot());  // no record set
  GrannyHairPivot pivot;
  r->SetHairPivot(&pivot);
  ASSERT_TRUE(r->FindHairPivot());
  EXPECT_EQ(pivot.meshIndex, 1);
  EXPECT_EQ(r->GetRigidVertices(0), nullptr);
  ASSERT_NE(r->GetRigidVertices(1), nullptr);
  EXPECT_EQ(r->GetRigidVertices(1)[1].position[0], 1.0f);
  EXPECT_EQ(r->GetTriangleCount(1), 1);
  EXPECT_EQ(r->GetTriangleCount(9), 0);

  granny::ModelInstance* instance = granny::InstantiateModel(r->m_firstModel);
  r->UpdatePose(0, instance);
  CTexture* texture;
  const uint16_t* indices;
  int triangles;
  matrix m;
  const granny::PNT332Vertex* v = r->GetMeshVertices(1, &texture, &indices, &triangles, &m);
  EXPECT_EQ(v, r->GetRigidVertices(1));
  EXPECT_EQ(texture, r->m_textures[1].texture);
  // The rest pose's composite of "tip" is the identity; the matrix is kept in the record.
  EXPECT_NEAR(m.m11, 1, 1e-6f);
  EXPECT_NEAR(m.m42, 0, 1e-6f);
  EXPECT_EQ(std::memcmp(&pivot.lastMatrix, &m, sizeof m), 0);
  granny::FreeModelInstance(instance);

  // Rebinding to another model's skeleton keeps every mesh bound.
  Write("model/3dmob/other_1.gr2", "quad");
  C3dGrannyModelRes* other = Get("other_1.gr2");
  ASSERT_NE(other, nullptr);
  r->RebindMeshes(other);
  EXPECT_EQ(granny::GetMeshBindingToBoneIndices(r->m_instance->meshes[1].binding)[0], 1);
}

TEST_F(GrannyTest, LoadMessages) {
  struct Case {
    const char* words;
    const char* message;  // null: the load fails only through the resource manager's box
    bool ok;
  } cases[] = {
      {"quad oddverts", "Granny didn't find a matching deformer", true},
      {"quad big", "too many vertex granny model!", true},
      {"quad nonsense", "Unable to load file .gr2 (C3dGrannyModelRes :: Load)", false},
  };
  for (const Case& c : cases) {
    Write("model/3dmob/x_0.gr2", c.words);
    qftest::MessageBoxScript boxes;
    boxes.Expect(c.message);
    C3dGrannyModelRes r;
    EXPECT_EQ(r.Load("model\\3dmob\\x_0.gr2"), c.ok) << c.words;
    EXPECT_TRUE(boxes.AllSeen()) << c.words;
  }
  qftest::MessageBoxScript boxes;
  boxes.Expect("Cannot find File : model\\3dmob\\none_0.gr2");
  C3dGrannyModelRes r;
  EXPECT_FALSE(r.Load("model\\3dmob\\none_0.gr2"));
}

TEST_F(GrannyTest, TheAnimationTable) {
  // Slot 3's model is job 1000's file; its "attack" file is read once and then answered from
  // the table.
  Write("model/3dmob_bone/3_attack.gr2", "quad anim");
  const granny::Animation* attack = g_grannyAnimCache.GetAnimation(3, GA_ATTACK);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->name, "wave");
  const int reads = backend.Reads();
  EXPECT_EQ(g_grannyAnimCache.GetAnimation(3, GA_ATTACK), attack);
  EXPECT_EQ(backend.Reads(), reads);
  EXPECT_EQ(g_grannyAnimCache.m_name, "model\\3dmob_bone\\3_attack.gr2");

  // Slot 0 motion 0 is the slot's model file itself.
  Write("model/3dmob/Dadarade90_0.gr2", "quad anim");
  EXPECT_NE(g_grannyAnimCache.GetAnimation(0, GA_STAND), nullptr);

  // Out of the used range, missing files, and slot 1: null without reading.
  Write("model/3dmob/Guildflag90_1.gr2", "quad anim");
  Write("model/3dmob_bone/1_move.gr2", "quad anim");
  for (auto [slot, motion] :
       {std::pair{10, 0}, {3, 5}, {-1, 0}, {3, -1}, {4, GA_DEAD}, {1, 0}, {1, GA_MOVE}})
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(slot, motion), nullptr) << slot << " " << motion;
  EXPECT_EQ(backend.Reads(), reads + 1);

  // Two animations: the message, an empty entry, and another try on the next request.
  Write("model/3dmob_bone/7_dead.gr2", "quad anim anim2");
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("This sample only supports single-animation files");
    EXPECT_EQ(g_grannyAnimCache.GetAnimation(7, GA_DEAD), nullptr);
  }
  Write("model/3dmob_bone/7_dead.gr2", "quad anim2");
  ASSERT_NE(g_grannyAnimCache.GetAnimation(7, GA_DEAD), nullptr);
  EXPECT_EQ(g_grannyAnimCache.GetAnimation(7, GA_DEAD)->name, "nod");
  EXPECT_FALSE(g_grannyAnimCache.LoadAnimation("model\\3dmob_bone\\3_attack.gr2", 100, 0));
  EXPECT_FALSE(g_grannyAnimCache.LoadAnimation("model\\3dmob_bone\\none.gr2", 3, 1));
}

TEST_F(GrannyTest, PlayAnimationReusesAControlOrAsksTheCache) {
  Write("model/3dmob/quad_3.gr2", "quad");
  C3dGrannyModelRes* r = Get("quad_3.gr2");
  ASSERT_NE(r, nullptr);
  granny::ModelInstance* instance = granny::InstantiateModel(r->m_firstModel);
  EXPECT_EQ(r->PlayAnimation(GA_MOVE, instance, nullptr, 0), nullptr);  // no file for it
  Write("model/3dmob_bone/3_move.gr2", "quad anim");
  granny::Control* c = r->PlayAnimation(GA_MOVE, instance, nullptr, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_GT(granny::GetControlDurationLeft(c), 1e6f);  // loops for ever
  granny::SetControlActive(c, false);
  EXPECT_EQ(r->PlayAnimation(GA_DEAD, instance, c, 1), c);
  r->StopAnimation(c);
  r->StopAnimation(nullptr);
  granny::FreeModelInstance(instance);
}

TEST_F(GrannyTest, ScreenRect) {
  Write("model/3dmob/quad_3.gr2", "quad");
  C3dGrannyModelRes* r = Get("quad_3.gr2");
  ASSERT_NE(r, nullptr);
  matrix a = g_identityMatrix, b;
  b.MakeTranslate(0, 0, 100);
  GrannyScreenRect rect;
  ASSERT_TRUE(r->GetScreenRect(&rect, a, b, {0, 0, 0}));
  // Seen level: s = 0, r = r2; both halves sqrt(10^2 / 2) at depth 100.
  const float half = std::sqrt(50.0f) / 100.0f;
  EXPECT_NEAR(rect.left, -half * renderer_->m_xScale + float(renderer_->m_halfWidth), 1e-3f);
  EXPECT_NEAR(rect.bottom, half * renderer_->m_yScale + float(renderer_->m_halfHeight), 1e-3f);
  EXPECT_FLOAT_EQ(rect.oow, 0.01f);
  // From straight above: s = 1, the height follows r1.
  r->m_radius1 = 4;
  ASSERT_TRUE(r->GetScreenRect(&rect, a, b, {0, 100, 100}));
  EXPECT_NEAR(rect.bottom - rect.top, 2 * std::sqrt(8.0f) / 100 * renderer_->m_yScale, 1e-3f);
  // Wholly left of and above the screen (negative coordinates count as beyond it): false; left
  // only: still true.
  b.MakeTranslate(-1000, -1000, 100);
  EXPECT_FALSE(r->GetScreenRect(&rect, a, b, {0, 0, 0}));
  b.MakeTranslate(-1000, 0, 100);
  EXPECT_TRUE(r->GetScreenRect(&rect, a, b, {0, 0, 0}));
}

class GrannyNullBackendTest : public qftest::DataTextureTest {};

TEST_F(GrannyNullBackendTest, FilesFailQuietlyAndThePreloadRaisesNoBox) {
  data.Write("model/3dmob/guildflag90_1.gr2", std::vector<uint8_t>{1, 2, 3, 4});
  data.Write("model/3dmob/dragon_5.gr2", std::vector<uint8_t>{1, 2, 3, 4});
  qftest::MessageBoxScript boxes;  // any box fails the test
  DefaultAppServices services;
  services.PreloadAnimation();
  EXPECT_EQ(g_grannyAnimCache.GetAnimation(5, GA_STAND), nullptr);
  EXPECT_EQ(GetResourceManager()->GetRes("dragon_5.gr2"), nullptr);
  EXPECT_TRUE(boxes.Calls().empty());
  g_grannyAnimCache.Clear();
}

}  // namespace
