// CRsmRes on data-kit files: the forms of every version, refused versions, face order and
// filtering, normals, boxes, tree linking (unmatched and cyclic parents), node matrices, cut-off
// files and lying counts, and the texture references a model holds in the texture cache.
#include "engine/formats/rsm_res.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <thread>

#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/model_samples.h"
#include "datakit/model_writer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "session/tables/code_page_text.h"
#include "support/data_texture_test.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"
#include "support/truncations.h"

namespace {

using datakit::ModelWriter;
using datakit::RsmDesc;
using datakit::RsmFaceDesc;
using datakit::RsmNodeDesc;

RsmNodeDesc Triangle(const std::string& name, const std::string& parent = "") {
  RsmNodeDesc n;
  n.name = name;
  n.parent = parent;
  n.textures = {0};
  n.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  n.texVertices = {{0x80112233, 0.25f, 0.5f}, {0x80112233, 1, 1}};
  RsmFaceDesc f;
  f.t[2] = 1;
  f.twoSided = 1;
  f.group = 3;
  n.faces = {f};
  n.posKeys = {{0, 1, 2, 3}};
  n.rotKeys = {{0, 0, 0, 0, 1}};
  return n;
}

RsmDesc RsmModel(uint8_t minor) {
  RsmDesc d;
  d.minor = minor;
  d.animLength = 100;
  d.shadeType = 1;
  d.alpha = 128;
  d.textures = {"wall.bmp"};
  d.mainNode = "root";
  d.nodes = {Triangle("root"), Triangle("child", "root")};
  d.mainPosKeys = {{0, 7, 8, 9}, {10, 0, 0, 0}};
  d.boxes = {{{1, 2, 3}, {4, 5, 6}, {0, 0, 0}, 0}, {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, 1}};
  return d;
}

class RsmResTest : public ::testing::Test {
 protected:
  RsmResTest() { data.Write("texture/wall.bmp", datakit::BitmapWriter::Bmp24(1, 1, {0xFF000000})); }
  bool Load(CRsmRes& r, const RsmDesc& d) {
    data.Write("model/m.rsm", ModelWriter::Rsm(d));
    return r.Load("model\\m.rsm");
  }
  qftest::TempDataFolder data;
};

TEST_F(RsmResTest, FormsOfEveryVersion) {
  struct Case {
    uint8_t minor;
    uint32_t color;
    int32_t group;
    bool nodeTracks;  // position tracks per node, else one for the main node
    size_t boxes;
    uint8_t alpha;
    float boxSizeX;  // of the first box, flag 0
  } cases[] = {
      {0, 0x80112233, 3, false, 0, 255, 0},    {1, 0xFFFFFFFF, 0, false, 0, 255, 0},
      {2, 0x80112233, 3, false, 2, 255, 1.0f}, {3, 0x80112233, 3, false, 2, 255, 4.0f},
      {4, 0x80112233, 3, false, 2, 128, 4.0f}, {5, 0x80112233, 3, true, 2, 128, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.minor));
    CRsmRes r;
    ASSERT_TRUE(Load(r, RsmModel(c.minor)));
    EXPECT_EQ(r.m_animLen, 100);
    EXPECT_EQ(r.m_shadeType, 1);
    EXPECT_EQ(r.m_alpha, c.alpha);
    ASSERT_EQ(r.m_nodes.size(), 2u);
    const CRsmNode& root = *r.m_nodes[0];
    EXPECT_EQ(root.m_alpha, c.alpha);
    const CRsmMesh& mesh = *root.m_mesh;
    ASSERT_EQ(mesh.m_numTVert, 2);
    EXPECT_EQ(mesh.m_tvert[0].color, c.color);
    EXPECT_EQ(mesh.m_tvert[0].u, 0.25f);
    EXPECT_EQ(mesh.m_tvert[0].v, 0.5f);
    ASSERT_EQ(mesh.m_numFace, 1);
    EXPECT_EQ(mesh.m_face[0].smoothGroup, c.group);
    EXPECT_EQ(mesh.m_face[0].twoSide, 1);
    EXPECT_EQ(mesh.m_face[0].tvertidx[2], 1);
    EXPECT_EQ(mesh.m_smoothGroup[c.group].size(), 1u);
    EXPECT_EQ(r.m_nodes[1]->m_posKeys.m_keys.size(), c.nodeTracks ? 1u : 0u);
    ASSERT_EQ(root.m_posKeys.m_keys.size(), c.nodeTracks ? 1u : 2u);
    EXPECT_EQ(root.m_posKeys.m_keys[0].x, c.nodeTracks ? 1.0f : 7.0f);
    EXPECT_EQ(root.m_rotKeys.m_keys.size(), 1u);
    ASSERT_EQ(r.m_volumeBoxes.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(r.m_volumeBoxes[0].size.x, c.boxSizeX);
      EXPECT_EQ(r.m_volumeBoxes[0].size.y, 2.0f);
      EXPECT_EQ(r.m_volumeBoxes[0].size.z, c.boxSizeX + 2.0f);
      EXPECT_EQ(r.m_volumeBoxes[0].pos.z, 6.0f);
      // Flag 1 keeps its size; version 1.2 boxes have flag 0 and no change.
      EXPECT_EQ(r.m_volumeBoxes[1].size.x, 1.0f);
      EXPECT_EQ(r.m_volumeBoxes[1].flag, c.minor >= 3 ? 1 : 0);
    }
    EXPECT_EQ(r.m_mainNodeNames, std::vector<std::string>{"root"});
    EXPECT_EQ(r.m_fileName, "model\\m.rsm");
  }
}

TEST_F(RsmResTest, WrongMagicAndVersionsAreRefusedWithTheirMessages) {
  struct Case {
    uint8_t major, minor;
  } cases[] = {{1, 6}, {2, 0}, {0, 5}};
  for (const Case& c : cases) {
    RsmDesc d = RsmModel(5);
    d.major = c.major;
    d.minor = c.minor;
    qftest::MessageBoxScript boxes;
    boxes.Expect(Korean("지원되지 않는 버젼입니다"));
    CRsmRes r;
    EXPECT_FALSE(Load(r, d)) << int(c.major) << "." << int(c.minor);
    EXPECT_TRUE(r.m_nodes.empty());
  }
  auto bytes = ModelWriter::Rsm(RsmModel(5));
  bytes[0] = 'G';
  data.Write("model/magic.rsm", bytes);
  qftest::MessageBoxScript boxes;
  boxes.Expect(Korean("잘못된 포맷의 모델파일임."));
  CRsmRes r;
  EXPECT_FALSE(r.Load("model\\magic.rsm"));
  // A missing file fails without a message.
  EXPECT_FALSE(r.Load("model\\missing.rsm"));
  EXPECT_EQ(boxes.Calls().size(), 1u);
}

TEST_F(RsmResTest, FacesAreSortedBySlotAndOutOfRangeFacesSkipped) {
  RsmDesc d = RsmModel(5);
  RsmNodeDesc& n = d.nodes[0];
  n.textures = {0, 0, 0};
  n.faces.clear();
  for (uint16_t slot : {2, 0, 1}) {
    RsmFaceDesc f;
    f.slot = slot;
    f.twoSided = 10 + slot;
    n.faces.push_back(f);
  }
  // Each names something the node lacks: a vertex, a texture vertex, a slot, a smoothing group.
  RsmFaceDesc bad[4];
  bad[0].v[1] = 3;
  bad[1].t[0] = 2;
  bad[2].slot = 3;
  bad[3].group = 32;
  RsmFaceDesc negative;
  negative.group = -1;
  for (const RsmFaceDesc& f : bad) n.faces.push_back(f);
  n.faces.push_back(negative);
  CRsmRes r;
  ASSERT_TRUE(Load(r, d));
  const CRsmMesh& mesh = *r.m_nodes[0]->m_mesh;
  ASSERT_EQ(mesh.m_numFace, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mesh.m_face[size_t(i)].texid, i);
    EXPECT_EQ(mesh.m_face[size_t(i)].twoSide, 10 + i);
  }
  EXPECT_EQ(mesh.m_smoothGroup[0].size(), 3u);
}

void ExpectVec(const vector3d& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-6f);
  EXPECT_NEAR(v.y, y, 1e-6f);
  EXPECT_NEAR(v.z, z, 1e-6f);
}

TEST_F(RsmResTest, NormalsAgainstHandComputedValues) {
  RsmDesc d = RsmModel(5);
  RsmNodeDesc& n = d.nodes[0];
  n.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  auto face = [](uint16_t a, uint16_t b, uint16_t c, int32_t group) {
    RsmFaceDesc f;
    f.v[0] = a;
    f.v[1] = b;
    f.v[2] = c;
    f.group = group;
    return f;
  };
  // Two faces of group 0 sharing vertices 0 and 2, a degenerate face in group 0 at vertex 1, and
  // one face alone in group 5.
  n.faces = {face(0, 1, 2, 0), face(0, 2, 3, 0), face(1, 1, 1, 0), face(0, 1, 3, 5)};
  CRsmRes r;
  ASSERT_TRUE(Load(r, d));
  const CRsmMesh& m = *r.m_nodes[0]->m_mesh;
  ASSERT_EQ(m.m_numFace, 4);
  // (p2 - p1) x (p2 - p0), normalised.
  ExpectVec(m.m_faceNormal[0], 0, 0, -1);
  ExpectVec(m.m_faceNormal[1], -1, 0, 0);
  ExpectVec(m.m_faceNormal[2], 0, 0, 0);
  ExpectVec(m.m_faceNormal[3], 0, 1, 0);
  const float h = std::sqrt(0.5f);
  ExpectVec(m.m_vertNormal[0][0], -h, 0, -h);  // vertex 0: faces 0 and 1
  ExpectVec(m.m_vertNormal[0][1], 0, 0, -1);   // vertex 1: face 0 and the degenerate face
  ExpectVec(m.m_vertNormal[0][2], -h, 0, -h);  // vertex 2: faces 0 and 1
  ExpectVec(m.m_vertNormal[1][2], -1, 0, 0);   // vertex 3: face 1 only
  ExpectVec(m.m_vertNormal[2][0], 0, 0, -1);
  for (int k = 0; k < 3; ++k) ExpectVec(m.m_vertNormal[3][k], 0, 1, 0);
  EXPECT_EQ(m.m_smoothGroup[0], (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(m.m_smoothGroup[5], (std::vector<int32_t>{3}));

  // A group whose only face is degenerate keeps zero vertex normals.
  n.faces = {face(2, 2, 2, 7)};
  ASSERT_TRUE(Load(r, d));
  for (int k = 0; k < 3; ++k) ExpectVec(r.m_nodes[0]->m_mesh->m_vertNormal[0][k], 0, 0, 0);
}

TEST_F(RsmResTest, VerticesAreTransformedByTheMeshMatrix) {
  RsmDesc d = RsmModel(5);
  // Rows: x -> y, y -> -x, z -> 2z; translation (10, 20, 30).
  const float m[12] = {0, 1, 0, -1, 0, 0, 0, 0, 2, 10, 20, 30};
  std::copy(m, m + 12, d.nodes[0].meshMatrix);
  d.nodes[0].vertices = {{1, 2, 3}, {0, 0, 0}, {0, 0, 1}};
  CRsmRes r;
  ASSERT_TRUE(Load(r, d));
  const CRsmMesh& mesh = *r.m_nodes[0]->m_mesh;
  ExpectVec(mesh.m_vert[0], 8, 21, 36);
  ExpectVec(mesh.m_vert[1], 10, 20, 30);
  EXPECT_EQ(r.FindMesh("root"), &mesh);
}

TEST_F(RsmResTest, LinkingAfterReadingWithUnmatchedAndCyclicParents) {
  RsmDesc d = RsmModel(5);
  // Children before parents; "lost" names no node; "a" and "b" name each other.
  d.nodes = {Triangle("leaf", "mid"),    Triangle("mid", "root"), Triangle("root"),
             Triangle("lost", "nobody"), Triangle("a", "b"),      Triangle("b", "a"),
             Triangle("self", "self"),   Triangle("mid", "leaf")};
  CRsmRes r;
  ASSERT_TRUE(Load(r, d));
  auto& n = r.m_nodes;
  EXPECT_EQ(n[0]->m_parent, n[1].get());
  EXPECT_EQ(n[1]->m_parent, n[2].get());
  EXPECT_EQ(n[2]->m_parent, nullptr);
  EXPECT_EQ(n[2]->m_children, std::vector<CRsmNode*>{n[1].get()});
  EXPECT_EQ(n[1]->m_children, std::vector<CRsmNode*>{n[0].get()});
  EXPECT_EQ(n[3]->m_parent, nullptr);
  // "a" links first; "b" would close the cycle and stays a root.
  EXPECT_EQ(n[4]->m_parent, n[5].get());
  EXPECT_EQ(n[5]->m_parent, nullptr);
  EXPECT_EQ(n[6]->m_parent, nullptr);
  // The second "mid" finds the first node named "leaf": a child of it, no cycle.
  EXPECT_EQ(n[7]->m_parent, n[0].get());
  // FindNode takes the first of a name, the mesh index the last.
  EXPECT_EQ(r.FindNode("mid"), n[1].get());
  EXPECT_EQ(r.FindMesh("mid"), n[7]->m_mesh);
  EXPECT_EQ(r.FindNode("MID"), nullptr);
  matrix w;
  n[5]->GetWorldMatrix(0, w);  // terminates
}

TEST_F(RsmResTest, NodeMatricesComposeScaleRotationTranslationUpTheTree) {
  RsmDesc d = RsmModel(5);
  RsmNodeDesc parent = Triangle("p");
  parent.posKeys = {};
  parent.rotKeys = {};
  parent.pos = {100, 0, 0};
  parent.rotAxis = {0, 0, 1};
  parent.rotAngle = float(M_PI / 2);  // x -> y
  RsmNodeDesc child = Triangle("c", "p");
  child.scale = {2, 3, 4};
  child.posKeys = {{0, 0, 0, 0}, {10, 10, 0, 0}};
  child.rotKeys = {{0, 0, 0, 0, 1}};
  d.nodes = {parent, child};
  CRsmRes r;
  ASSERT_TRUE(Load(r, d));
  matrix w;
  r.m_nodes[1]->GetWorldMatrix(5, w);
  // (1, 1, 1) scaled to (2, 3, 4), moved by (5, 0, 0), turned to (-3, 7, 4), moved by (100, 0, 0).
  const float x = 1 * w.m11 + 1 * w.m21 + 1 * w.m31 + w.m41;
  const float y = 1 * w.m12 + 1 * w.m22 + 1 * w.m32 + w.m42;
  const float z = 1 * w.m13 + 1 * w.m23 + 1 * w.m33 + w.m43;
  EXPECT_NEAR(x, 97, 1e-4);
  EXPECT_NEAR(y, 7, 1e-4);
  EXPECT_NEAR(z, 4, 1e-4);
}

TEST_F(RsmResTest, ResetKeepsTheHeaderValues) {
  CRsmRes r;
  ASSERT_TRUE(Load(r, RsmModel(5)));
  r.Reset();
  EXPECT_TRUE(r.m_nodes.empty() && r.m_mainNodeNames.empty() && r.m_volumeBoxes.empty());
  EXPECT_EQ(r.FindMesh("root"), nullptr);
  EXPECT_EQ(r.m_animLen, 100);
  EXPECT_EQ(r.m_alpha, 128);
  EXPECT_EQ(r.m_fileName, "model\\m.rsm");
}

// A cut-off model loads what it holds, with no box: the records held whole, the rest of its
// fields as they were. Only a file too short for its magic or major version is refused (a missing
// minor is 0).
TEST_F(RsmResTest, CutOffFilesLoadWhatTheyHold) {
  for (uint8_t minor : {1, 2, 5}) {
    const auto full = ModelWriter::Rsm(RsmModel(minor));
    for (size_t size : qftest::TruncationSizes(full.size())) {
      data.Write("model/t.rsm", std::vector<uint8_t>(full.begin(), full.begin() + long(size)));
      qftest::MessageBoxScript boxes;
      if (size < 4) boxes.Expect(Korean("잘못된 포맷"));
      if (size == 4) boxes.Expect(Korean("지원되지 않는 버젼"));
      CRsmRes r;
      EXPECT_EQ(r.Load("model\\t.rsm"), size >= 5) << int(minor) << " " << size;
      EXPECT_TRUE(boxes.AllSeen()) << int(minor) << " " << size;
    }
  }

  // Version 1.5: the header takes 119 bytes and each node 316, so 639 bytes end inside the
  // second node's third vertex.
  const auto full = ModelWriter::Rsm(RsmModel(5));
  data.Write("model/t.rsm", std::vector<uint8_t>(full.begin(), full.begin() + 639));
  CRsmRes r;
  ASSERT_TRUE(r.Load("model\\t.rsm"));
  ASSERT_EQ(r.m_nodes.size(), 2u);
  const CRsmNode& child = *r.m_nodes[1];
  EXPECT_EQ(child.m_parent, r.m_nodes[0].get());
  ASSERT_EQ(child.m_mesh->m_vert.size(), 2u);
  EXPECT_EQ(child.m_mesh->m_vert[1].x, 1.0f);
  EXPECT_TRUE(child.m_mesh->m_tvert.empty() && child.m_mesh->m_face.empty());
  EXPECT_TRUE(child.m_rotKeys.m_keys.empty());
  EXPECT_EQ(r.m_nodes[0]->m_mesh->m_face.size(), 1u);
  EXPECT_EQ(r.m_mainNodeNames, std::vector<std::string>{"root"});
  EXPECT_TRUE(r.m_volumeBoxes.empty());

  // Cut inside the second box: the first stays, with its flag-0 growth.
  data.Write("model/t.rsm", std::vector<uint8_t>(full.begin(), full.end() - 1));
  ASSERT_TRUE(r.Load("model\\t.rsm"));
  ASSERT_EQ(r.m_volumeBoxes.size(), 1u);
  EXPECT_EQ(r.m_volumeBoxes[0].size.x, 4.0f);
}

TEST_F(RsmResTest, CountsPastTheEndKeepWhatIsHeldAndNegativeOnesAreDamage) {
  struct Case {
    const char* what;
    void (*edit)(RsmDesc&);
    bool ok;
    size_t nodes, boxes;
  } cases[] = {
      {"textures", [](RsmDesc& d) { d.textureCount = 0x10000000; }, true, 0, 0},
      {"negative textures", [](RsmDesc& d) { d.textureCount = -1; }, false, 0, 0},
      // The boxes' bytes make a third node, cut short.
      {"nodes", [](RsmDesc& d) { d.nodeCount = 0x7FFFFFFF; }, true, 3, 0},
      {"negative nodes", [](RsmDesc& d) { d.nodeCount = -5; }, false, 0, 0},
      {"vertices", [](RsmDesc& d) { d.nodes[1].vertexCount = 0x20000000; }, true, 2, 0},
      {"texture vertices", [](RsmDesc& d) { d.nodes[0].texVertexCount = 1000; }, true, 1, 0},
      {"faces", [](RsmDesc& d) { d.nodes[0].faceCount = -1; }, false, 0, 0},
      {"boxes", [](RsmDesc& d) { d.boxCount = 3; }, true, 2, 2},
      {"negative boxes", [](RsmDesc& d) { d.boxCount = INT32_MIN; }, false, 0, 0},
  };
  for (const Case& c : cases) {
    RsmDesc d = RsmModel(5);
    c.edit(d);
    qftest::MessageBoxScript boxes;
    if (!c.ok) boxes.Expect("Damaged file");
    CRsmRes r;
    EXPECT_EQ(Load(r, d), c.ok) << c.what;
    EXPECT_TRUE(boxes.AllSeen()) << c.what;
    EXPECT_EQ(r.m_nodes.size(), c.nodes) << c.what;
    EXPECT_EQ(r.m_volumeBoxes.size(), c.boxes) << c.what;
  }
}

using RsmTextureTest = qftest::DataTextureTest;

TEST_F(RsmTextureTest, ModelsHoldTheirTexturesUntilUnloaded) {
  const std::vector<uint32_t> px(4, 0xFF336699);
  data.Write("texture/wall.bmp", datakit::BitmapWriter::Bmp24(2, 2, px));
  data.Write("texture/roof.bmp", datakit::BitmapWriter::Bmp24(2, 2, px));
  CTexture* other = g_textureCache.GetTexture("roof.bmp", true);
  other->AddRef();
  const size_t before = g_textureCache.GetCount();

  RsmDesc d = RsmModel(5);
  d.textures = {"wall.bmp", "roof.bmp", "..\\..\\secret.bmp", ""};
  // Slot numbers: both textures, one that leaves the game folder, an empty name, one past the
  // list and a negative one.
  d.nodes[0].textures = {0, 1, 2, 3, 4, -1};
  d.nodes[1].textures = {0, 0};
  data.Write("model/house.rsm", ModelWriter::Rsm(d));
  auto* r = dynamic_cast<CRsmRes*>(GetResourceManager()->GetRes("house.rsm"));
  ASSERT_NE(r, nullptr);
  const auto& slots = r->m_nodes[0]->m_textures;
  ASSERT_EQ(slots.size(), 6u);
  CTexture* wall = slots[0];
  ASSERT_NE(wall, &g_blankTexture);
  EXPECT_EQ(wall->m_name, "wall.bmp");
  EXPECT_TRUE(wall->m_colorKey);
  EXPECT_EQ(wall->RefCount(), 3);
  EXPECT_EQ(slots[1], other);
  EXPECT_EQ(other->RefCount(), 2);
  for (size_t s = 2; s < 6; ++s) EXPECT_EQ(slots[s], &g_blankTexture) << s;
  EXPECT_EQ(g_textureCache.GetCount(), before + 1);

  GetResourceManager()->Unload(r);
  EXPECT_EQ(g_textureCache.GetCount(), before);
  EXPECT_EQ(other->RefCount(), 1);
  other->Release();
}

TEST_F(RsmTextureTest, ModelsLoadOnAWorkerThreadWhileTexturesAreTaken) {
  auto files = datakit::ModelSamples::Files();
  auto map = datakit::ModelSamples::GeneratedMap(40);
  files.insert(files.end(), map.begin(), map.end());
  ASSERT_TRUE(datakit::ModelSamples::Write((data.Root() / "data").string(), files));
  std::vector<CRsmRes*> loaded;
  std::thread worker([&] {
    for (int i = 0; i < 40; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "bench\\m%03d.rsm", i);
      loaded.push_back(dynamic_cast<CRsmRes*>(GetResourceManager()->GetRes(name)));
    }
  });
  // The main thread asks for the same textures meanwhile, as drawing does.
  size_t asked = 0;
  for (int i = 0; i < 2000; ++i)
    asked += g_textureCache.GetTexture(i % 2 ? "sample\\wall.bmp" : "sample\\roof.bmp", true)
                 ->m_name.size();
  worker.join();
  EXPECT_GT(asked, 0u);
  int slots = 0;
  for (CRsmRes* r : loaded) {
    ASSERT_NE(r, nullptr);
    for (const auto& node : r->m_nodes) slots += int(node->m_textures.size()) / 2;
  }
  CTexture* wall = g_textureCache.GetTexture("sample\\wall.bmp", true);
  EXPECT_EQ(wall->RefCount(), slots);
  const size_t cached = g_textureCache.GetCount();
  for (CRsmRes* r : loaded) GetResourceManager()->Unload(r);
  EXPECT_EQ(g_textureCache.GetCount(), cached - 2);  // both freed with the last model
}

}  // namespace
