// CRsxRes on data-kit files: the header of each version, frames of vertices with shared or
// per-frame texture vertices, faces, markers, linking, damaged and lying files, and the texture
// references a model holds.
#include "engine/formats/rsx_res.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "datakit/bitmap_writer.h"
#include "datakit/model_writer.h"
#include "engine/texture.h"
#include "support/data_texture_test.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"
#include "support/truncations.h"

namespace {

using datakit::ModelWriter;
using datakit::RsmFaceDesc;
using datakit::RsxDesc;
using datakit::RsxNodeDesc;

// 3 frames of 4 vertices (frame f moves every vertex by f in x), 2 texture vertices, 2 faces.
RsxNodeDesc Node(const std::string& name, const std::string& parent, bool shared) {
  RsxNodeDesc n;
  n.name = name;
  n.parent = parent;
  // Node textures are indexes into the model's texture list, and a face's slot is in turn an index
  // into this list.
  n.textures = {0};
  // The fourth vertex stays at (0, 0, 9) while the other three move, so its z can be checked with
  // one value in all frames.
  for (int f = 0; f < 3; ++f)
    n.frames.push_back({{float(f), 0, 0}, {float(f) + 1, 0, 0}, {float(f), 1, 0}, {0, 0, 9}});
  n.shared = shared;
  // The u of the first texture vertex marks its set: 0, 0.5 and 1.0 for the three frames, so a set
  // stored in the wrong frame is noticed.
  for (int s = 0; s < (shared ? 1 : 3); ++s)
    n.texVertices.push_back({{0xFF0000FF, 0.5f * float(s), 0}, {0xFF00FF00, 1, 1}});
  RsmFaceDesc a, b;
  // Corner 3 and texture vertex 1 are the highest indexes allowed with 4 vertices and 2 texture
  // vertices, so this face tests the upper limit from the valid side.
  b.v[2] = 3;
  b.t[1] = 1;
  b.group = 4;
  n.faces = {a, b};
  return n;
}

// frameCount must match the three frames that Node builds, or the file no longer holds what its
// header says. "arm" is put before its parent "body" so that linking can't depend on the parent
// being read first.
RsxDesc RsxModel(bool shared = true) {
  RsxDesc d;
  d.frameCount = 3;
  d.textures = {"skin.bmp"};
  d.mainNode = "body";
  d.nodes = {Node("arm", "body", shared), Node("body", "", shared)};
  return d;
}

class RsxResTest : public ::testing::Test {
 protected:
  // The model names this texture, so it is written before a test loads the model.
  RsxResTest() { data.Write("texture/skin.bmp", datakit::BitmapWriter::Bmp24(1, 1, {0xFF000000})); }
  // Replaces m.rsx on each call, so a test can load several variants in turn, also into the same
  // object.
  bool Load(CRsxRes& r, const RsxDesc& d) {
    data.Write("model/m.rsx", ModelWriter::Rsx(d));
    return r.Load("model\\m.rsx");
  }
  qftest::TempDataFolder data;
};

TEST_F(RsxResTest, HeaderByVersion) {
  // The float and the vector are read from 1.2 on and the third value from 1.3, but only with
  // major 1: 2.3 and 0.2 get the defaults 1.0, 0 and 255. The values 1.5, 3 and 7 are the
  // descriptor's own, as the test doesn't set them.
  struct Case {
    uint8_t major, minor;
    float headerFloat, vectorZ;
    int32_t value3;
  } cases[] = {{1, 0, 1.0f, 0, 255}, {1, 1, 1.0f, 0, 255}, {1, 2, 1.5f, 3, 255},
               {1, 3, 1.5f, 3, 7},   {2, 3, 1.0f, 0, 255}, {0, 2, 1.0f, 0, 255}};
  for (const Case& c : cases) {
    RsxDesc d = RsxModel();
    d.major = c.major;
    d.minor = c.minor;
    d.headerValue1 = 11;
    d.headerValue2 = 22;
    std::copy("ABCD", "ABCD" + 4, d.magic);  // any magic is read past
    CRsxRes r;
    ASSERT_TRUE(Load(r, d)) << int(c.major) << "." << int(c.minor);
    EXPECT_EQ(r.m_headerFloat, c.headerFloat);
    EXPECT_EQ(r.m_headerVector.z, c.vectorZ);
    EXPECT_EQ(r.m_headerValue3, c.value3);
    EXPECT_EQ(r.m_headerValue1, 11);
    EXPECT_EQ(r.m_frameCnt, 3);
    EXPECT_EQ(r.m_headerValue2, 22);
    // Two nodes can only be found if the header was read to its right length in this version.
    EXPECT_EQ(r.m_nodes.size(), 2u);
  }
}

TEST_F(RsxResTest, FramesOfVerticesWithSharedOrPerFrameTextureVertices) {
  for (bool shared : {true, false}) {
    SCOPED_TRACE(shared);
    CRsxRes r;
    ASSERT_TRUE(Load(r, RsxModel(shared)));
    // Node 0 is "arm", the child.
    const RsxNode& n = *r.m_nodes[0];
    EXPECT_EQ(n.m_numVert, 4);
    EXPECT_EQ(n.m_numTVert, 2);
    EXPECT_EQ(n.m_shared, shared ? 1 : 0);
    ASSERT_EQ(n.m_frames.size(), 3u);
    for (size_t f = 0; f < 3; ++f) {
      ASSERT_EQ(n.m_frames[f].verts.size(), 4u);  // 48 bytes per frame
      EXPECT_EQ(n.m_frames[f].verts[1].x, float(f) + 1);
      EXPECT_EQ(n.m_frames[f].verts[3].z, 9.0f);
      // One set of 24 bytes in the first frame when shared, else one per frame.
      const size_t want = (shared && f > 0) ? 0u : 2u;
      ASSERT_EQ(n.m_frames[f].tverts.size(), want);
      if (want) {
        EXPECT_EQ(n.m_frames[f].tverts[0].u, 0.5f * float(f));
        EXPECT_EQ(n.m_frames[f].tverts[1].color, 0xFF00FF00u);
      }
    }
    ASSERT_EQ(n.m_numFace, 2);
    EXPECT_EQ(n.m_faces[1].vertidx[2], 3);
    EXPECT_EQ(n.m_faces[1].smoothGroup, 4);
    // Two faces of three corners give six colours, which are zero after loading.
    EXPECT_EQ(n.m_cornerColors, std::vector<uint32_t>(6, 0));
    // Linked after reading: "arm" comes before its parent.
    EXPECT_EQ(n.m_parent, r.m_nodes[1].get());
    // The link is kept on both sides: the child points to its parent, and the parent lists the
    // child.
    EXPECT_EQ(r.m_nodes[1]->m_children, std::vector<RsxNode*>{r.m_nodes[0].get()});
    EXPECT_EQ(r.m_mainNodeNames, std::vector<std::string>{"body"});
  }
}

TEST_F(RsxResTest, NoNodesAndSkippedFaces) {
  RsxDesc d = RsxModel();
  d.nodes.clear();
  CRsxRes r;
  ASSERT_TRUE(Load(r, d));
  EXPECT_TRUE(r.m_nodes.empty());

  d = RsxModel();
  RsmFaceDesc bad[3];
  // Each bad face is one past the end in a single index: vertex 4 of 4, texture vertex 2 of 2,
  // slot 1 of 1. Such faces are left out and the load still succeeds, so the count remains 2.
  bad[0].v[0] = 4;
  bad[1].t[2] = 2;
  bad[2].slot = 1;
  for (const RsmFaceDesc& f : bad) d.nodes[0].faces.push_back(f);
  d.nodes[1].parent = "nobody";
  ASSERT_TRUE(Load(r, d));
  EXPECT_EQ(r.m_nodes[0]->m_numFace, 2);
  // A parent name that matches no node leaves the pointer null and isn't an error.
  EXPECT_EQ(r.m_nodes[1]->m_parent, nullptr);
}

TEST_F(RsxResTest, DamagedMarkersStopTheLoadWithDataCorrupt) {
  struct Case {
    bool trailing;
    // A bad trailing marker is met after the second node has been read, so both stay; a bad
    // leading marker is met before it, so only the first does.
    size_t kept;  // nodes that stay
  } cases[] = {{true, 2}, {false, 1}};
  for (const Case& c : cases) {
    RsxDesc d = RsxModel();
    (c.trailing ? d.nodes[1].trailingMarker : d.nodes[1].leadingMarker) = 0x12345679;
    qftest::MessageBoxScript boxes;
    boxes.Expect("data corrupt");
    CRsxRes r;
    EXPECT_FALSE(Load(r, d));
    EXPECT_EQ(r.m_nodes.size(), c.kept);
  }
}

TEST_F(RsxResTest, TruncatedAndLyingFilesFailAsDamaged) {
  struct Case {
    const char* what;
    // Each edit changes a declared count or flag while the data stays as it was. 0x40000000
    // vertices of 12 bytes would wrap to 0 in 32-bit arithmetic and seem to fit. With shared
    // switched off, three sets are expected where one is stored.
    void (*edit)(RsxDesc&);
  } cases[] = {
      {"frames x vertices", [](RsxDesc& d) { d.frameCount = 100000; }},
      {"negative frames", [](RsxDesc& d) { d.frameCount = -3; }},
      {"vertices", [](RsxDesc& d) { d.nodes[0].vertexCount = 0x40000000; }},
      {"negative vertices", [](RsxDesc& d) { d.nodes[0].vertexCount = -1; }},
      {"texture vertices", [](RsxDesc& d) { d.nodes[1].texVertexCount = 0x7FFFFFFF; }},
      {"per-frame texture vertices", [](RsxDesc& d) { d.nodes[1].shared = false; }},
      {"faces", [](RsxDesc& d) { d.nodes[0].faceCount = 1000; }},
      {"textures", [](RsxDesc& d) { d.textureCount = 0x7FFFFFF0; }},
      {"nodes", [](RsxDesc& d) { d.nodeCount = 3; }},
      {"negative nodes", [](RsxDesc& d) { d.nodeCount = -1; }},
  };
  for (const Case& c : cases) {
    RsxDesc d = RsxModel();
    c.edit(d);
    qftest::MessageBoxScript boxes;
    boxes.Expect("Damaged file: model\\m.rsx");
    CRsxRes r;
    EXPECT_FALSE(Load(r, d)) << c.what;
    // Unlike after a bad marker, no nodes are kept from a damaged file, not even those read before
    // the fault.
    EXPECT_TRUE(r.m_nodes.empty()) << c.what;
  }
  const auto full = ModelWriter::Rsx(RsxModel());
  // The full file is cut at several lengths; whichever field the end falls in, the result must be
  // the same message and an empty model.
  for (size_t size : qftest::TruncationSizes(full.size())) {
    data.Write("model/t.rsx", std::vector<uint8_t>(full.begin(), full.begin() + long(size)));
    qftest::MessageBoxScript boxes;
    boxes.Expect("Damaged file");
    CRsxRes r;
    EXPECT_FALSE(r.Load("model\\t.rsx")) << size;
    EXPECT_TRUE(r.m_nodes.empty());
  }
}

TEST_F(RsxResTest, HugeFrameCountsOverEmptyNodesAllocateNothing) {
  RsxDesc d = RsxModel();
  // This many frames of zero vertices take zero bytes, so comparing sizes with the file can't
  // refuse the count. The loader must not create an entry per frame before it knows that there is
  // data for it.
  d.frameCount = 0x30000000;
  for (RsxNodeDesc& n : d.nodes) {
    n.frames.clear();
    n.texVertices.clear();
    n.faces.clear();
  }
  CRsxRes r;
  ASSERT_TRUE(Load(r, d));
  EXPECT_TRUE(r.m_nodes[0]->m_frames.empty());
  // Shared texture vertices without vertices: one record, in the first frame.
  d.nodes[0].texVertices = {{{0xFF00FF00, 1, 1}}};
  ASSERT_TRUE(Load(r, d));
  // The shared set needs a place, so one frame is made for it and not the 0x30000000 the header
  // names.
  ASSERT_EQ(r.m_nodes[0]->m_frames.size(), 1u);
  EXPECT_EQ(r.m_nodes[0]->m_frames[0].tverts.size(), 1u);

  // The fuzzer's file: the load ends however the file says, within the memory it holds.
  std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "fuzz" /
                       "rsx_empty_frames.rsx",
                   std::ios::binary);
  // The path is built from __FILE__, so the source tree must be present where the test runs.
  ASSERT_TRUE(in);
  data.Write("model/fuzz.rsx", std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  qftest::MessageBoxScript boxes;
  boxes.Expect("");
  // The result is ignored on purpose: success and failure are both fine, as long as the nodes left
  // behind hold no more than one frame.
  r.Load("model\\fuzz.rsx");
  for (const auto& node : r.m_nodes) EXPECT_LE(node->m_frames.size(), 1u);
}

using RsxTextureTest = qftest::DataTextureTest;

TEST_F(RsxTextureTest, NodesHoldTheirTexturesUntilUnloaded) {
  const std::vector<uint32_t> px(4, 0xFF204080);
  data.Write("texture/skin.bmp", datakit::BitmapWriter::Bmp24(2, 2, px));
  data.Write("texture/eye.bmp", datakit::BitmapWriter::Bmp24(2, 2, px));
  RsxDesc d = RsxModel();
  d.textures = {"skin.bmp", "eye.bmp", "..\\up.bmp"};
  // Index 0 is "skin.bmp", 2 is the name that leads out of the texture folder, and 3 lies past the
  // list of three. The last two must give the blank texture and not a failed load.
  d.nodes[0].textures = {0, 2, 3};
  d.nodes[1].textures = {0};
  data.Write("model/m.rsx", ModelWriter::Rsx(d));
  auto* r = dynamic_cast<CRsxRes*>(GetResourceManager()->GetRes("m.rsx"));
  ASSERT_NE(r, nullptr);
  CTexture* skin = r->m_nodes[0]->m_textures[0];
  // Has to hold before the counts mean anything, because the blank texture is a shared global.
  ASSERT_NE(skin, &g_blankTexture);
  // One reference for each of the two nodes; the cache's own entry isn't counted, as the 0 for
  // "eye.bmp" below confirms.
  EXPECT_EQ(skin->RefCount(), 2);
  EXPECT_EQ(r->m_nodes[0]->m_textures[1], &g_blankTexture);
  EXPECT_EQ(r->m_nodes[0]->m_textures[2], &g_blankTexture);
  // Every name was taken once into the cache; "eye.bmp" is cached but held by no node.
  CTexture* eye = g_textureCache.GetTexture("eye.bmp", true);
  EXPECT_EQ(eye->RefCount(), 0);
  const size_t cached = g_textureCache.GetCount();
  // Drops both node references, which frees the texture, so skin must not be used after this. The
  // cache size was taken just before for comparison.
  GetResourceManager()->Unload(r);
  EXPECT_EQ(g_textureCache.GetCount(), cached - 1);  // "skin.bmp" was freed with the model
  // Getting the same pointer back shows that the unused texture stayed in the cache.
  EXPECT_EQ(g_textureCache.GetTexture("eye.bmp", true), eye);
}

}  // namespace
