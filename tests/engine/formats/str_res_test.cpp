// CStrRes on data-kit files: the layer walk and key decoding, refused versions, limits, cut-off
// files, and the lazy texture slots with their references in the texture cache.
#include "engine/formats/str_res.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/str_writer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "support/message_box_script.h"
#include "support/data_texture_test.h"
#include "support/temp_data_folder.h"
#include "support/truncations.h"

namespace {

using datakit::StrDesc;
using datakit::StrKeyDesc;
using datakit::StrLayerDesc;
using datakit::StrWriter;

StrKeyDesc Key(int32_t frame) {
  StrKeyDesc k;
  k.frame = frame;
  k.type = frame ? 1 : 0;
  k.pos[1] = 2.5f;
  k.uv[2] = 0.5f;
  k.uv2[3] = 7;
  k.x[3] = 33;
  k.y[0] = -44;
  k.aniFrame = 1.75f;
  k.aniType = 3;
  k.aniDelta = 0.25f;
  k.angle = 256;
  k.color[2] = 128;
  k.srcBlend = 2;
  k.destBlend = 6;
  k.mtPreset = 9;
  return k;
}

// Two layers with 2 and 0 textures and 3 and 1 keys.
StrDesc Effect() {
  StrDesc d;
  StrLayerDesc a;
  a.textures = {"spark", "ring.tga"};
  a.keys = {Key(0), Key(5), Key(10)};
  StrLayerDesc b;
  b.keys = {Key(3)};
  d.layers = {a, b};
  return d;
}

class StrResTest : public ::testing::Test {
 protected:
  bool Load(CStrRes& s, const StrDesc& d) {
    data.Write("texture/effect/e.str", StrWriter::Str(d));
    return s.LoadAniClip("texture\\effect\\e.str");
  }
  qftest::TempDataFolder data;
};

TEST_F(StrResTest, LayersNamesAndKeys) {
  const auto bytes = StrWriter::Str(Effect());
  int32_t second;
  std::memcpy(&second, &bytes[672], 4);  // 36 + 4 + 256 + 4 + 372
  EXPECT_EQ(second, 0);
  CStrRes s;
  ASSERT_TRUE(Load(s, Effect()));
  EXPECT_EQ(s.m_headerValue[0], 30);
  EXPECT_EQ(s.m_headerValue[1], 60);
  ASSERT_EQ(s.m_layerCnt, 2);
  const StrLayer& a = s.m_layers[0];
  EXPECT_EQ(a.m_texCnt, 2);
  EXPECT_EQ(a.m_texName[0], "spark");
  EXPECT_EQ(a.m_texName[1], "ring.tga");
  ASSERT_EQ(a.m_keyCnt, 3);
  EXPECT_EQ(a.m_keys[2].frame, 10);
  const StrKey& k = a.m_keys[1];
  EXPECT_EQ(k.type, 1);
  EXPECT_EQ(k.pos[1], 2.5f);
  EXPECT_EQ(k.uv[2], 0.5f);
  EXPECT_EQ(k.uv2[3], 7.0f);
  EXPECT_EQ(k.x[3], 33.0f);
  EXPECT_EQ(k.y[0], -44.0f);
  EXPECT_EQ(k.aniFrame, 1.75f);
  EXPECT_EQ(k.aniType, 3);
  EXPECT_EQ(k.aniDelta, 0.25f);
  EXPECT_EQ(k.angle, 256.0f);
  EXPECT_EQ(k.color[2], 128.0f);
  EXPECT_EQ(k.color[3], 255.0f);
  EXPECT_EQ(k.srcBlend, 2);
  EXPECT_EQ(k.destBlend, 6);
  EXPECT_EQ(k.mtPreset, 9);
  const StrLayer& b = s.m_layers[1];
  EXPECT_EQ(b.m_texCnt, 0);
  ASSERT_EQ(b.m_keyCnt, 1);
  EXPECT_EQ(b.m_keys[0].frame, 3);
  EXPECT_EQ(s.m_layers[2].m_keys, nullptr);

  s.Reset();
  EXPECT_EQ(s.m_layerCnt, 0);
  EXPECT_EQ(s.m_layers[0].m_keyCnt, 0);
  EXPECT_EQ(s.m_layers[0].m_keys, nullptr);
}

TEST_F(StrResTest, NonFiniteTextureFramesCountAsZero) {
  StrDesc d = Effect();
  d.layers[0].keys[0].aniFrame = std::numeric_limits<float>::quiet_NaN();
  d.layers[0].keys[1].aniFrame = std::numeric_limits<float>::infinity();
  CStrRes s;
  ASSERT_TRUE(Load(s, d));
  EXPECT_EQ(s.m_layers[0].m_keys[0].aniFrame, 0.0f);
  EXPECT_EQ(s.m_layers[0].m_keys[1].aniFrame, 0.0f);
}

TEST_F(StrResTest, MissingFilesAndOtherVersionsAreRefused) {
  for (int32_t version : {147, 149}) {
    StrDesc d = Effect();
    d.version = version;
    qftest::MessageBoxScript boxes;
    boxes.Expect("LoadAniClip: Version is incorrect");
    CStrRes s;
    EXPECT_FALSE(Load(s, d)) << version;
    EXPECT_EQ(s.m_layerCnt, 0);
  }
  qftest::MessageBoxScript boxes;
  boxes.Expect("Str::Cannot find File : texture\\effect\\none.str");
  CStrRes s;
  EXPECT_FALSE(s.LoadAniClip("texture\\effect\\none.str"));
}

TEST_F(StrResTest, LimitsAndNegativeCountsFailAsDamaged) {
  struct Case {
    const char* what;
    void (*edit)(StrDesc&);
  } cases[] = {
      {"61 layers", [](StrDesc& d) { d.layers.resize(61); }},
      {"negative layers", [](StrDesc& d) { d.layerCount = -1; }},
      {"111 textures", [](StrDesc& d) { d.layers[1].textures.assign(111, "a"); }},
      {"negative textures", [](StrDesc& d) { d.layers[0].textureCount = -2; }},
      {"negative keys", [](StrDesc& d) { d.layers[1].keyCount = INT32_MIN; }},
  };
  for (const Case& c : cases) {
    StrDesc d = Effect();
    c.edit(d);
    qftest::MessageBoxScript boxes;
    boxes.Expect("Damaged file: texture\\effect\\e.str");
    CStrRes s;
    EXPECT_FALSE(Load(s, d)) << c.what;
    EXPECT_EQ(s.m_layerCnt, 0) << c.what;
  }
  // 60 layers and 110 textures are within the limits.
  StrDesc d = Effect();
  d.layers.resize(60);
  d.layers[59].textures.assign(110, "a");
  CStrRes s;
  EXPECT_TRUE(Load(s, d));
}

// A cut-off file keeps the layers, names and keys it holds whole; counts past the end are cut to
// what is there, and the layers after the cut are empty.
TEST_F(StrResTest, CutOffFilesLoadWhatTheyHold) {
  struct Case {
    const char* what;
    void (*edit)(StrDesc&);
    int32_t layers, tex0, keys0, tex1, keys1;
  } cases[] = {
      {"layers past the end", [](StrDesc& d) { d.layerCount = 3; }, 3, 2, 3, 0, 1},
      // The 128 bytes of the second layer's key hold one name; its keys are then cut off.
      {"names past the end", [](StrDesc& d) { d.layers[1].textureCount = 50; }, 2, 2, 3, 1, 0},
      {"keys past the end", [](StrDesc& d) { d.layers[0].keyCount = 0x01000000; }, 2, 2, 4, 0, 0},
  };
  for (const Case& c : cases) {
    StrDesc d = Effect();
    c.edit(d);
    CStrRes s;
    ASSERT_TRUE(Load(s, d)) << c.what;
    EXPECT_EQ(s.m_layerCnt, c.layers) << c.what;
    EXPECT_EQ(s.m_layers[0].m_texCnt, c.tex0) << c.what;
    EXPECT_EQ(s.m_layers[0].m_keyCnt, c.keys0) << c.what;
    EXPECT_EQ(s.m_layers[1].m_texCnt, c.tex1) << c.what;
    EXPECT_EQ(s.m_layers[1].m_keyCnt, c.keys1) << c.what;
    EXPECT_EQ(s.m_layers[2].m_keyCnt, 0) << c.what;
  }

  // Cut inside the first layer's third key: two keys and both names stay, the second layer is
  // empty.
  const auto full = StrWriter::Str(Effect());
  const size_t thirdKey = 36 + 4 + 256 + 4 + 2 * 124;
  data.Write("texture/effect/t.str", std::vector<uint8_t>(full.begin(), full.begin() + thirdKey + 60));
  CStrRes s;
  ASSERT_TRUE(s.LoadAniClip("texture\\effect\\t.str"));
  EXPECT_EQ(s.m_layerCnt, 2);
  EXPECT_EQ(s.m_layers[0].m_texName[1], "ring.tga");
  ASSERT_EQ(s.m_layers[0].m_keyCnt, 2);
  EXPECT_EQ(s.m_layers[0].m_keys[1].frame, 5);
  EXPECT_EQ(s.m_layers[1].m_keyCnt, 0);

  // Every cut loads, with no box, except one too short for the version.
  for (size_t size : qftest::TruncationSizes(full.size())) {
    data.Write("texture/effect/t.str",
               std::vector<uint8_t>(full.begin(), full.begin() + long(size)));
    qftest::MessageBoxScript boxes;
    if (size < 8) boxes.Expect("LoadAniClip: Version is incorrect");
    EXPECT_EQ(s.LoadAniClip("texture\\effect\\t.str"), size >= 8) << size;
    EXPECT_TRUE(boxes.AllSeen()) << size;
  }
}

using StrTextureTest = qftest::DataTextureTest;

TEST_F(StrTextureTest, SlotsLoadOnceAndAreGivenBack) {
  const std::vector<uint32_t> px(4, 0xFF000000);
  data.Write("texture/effect/spark.bmp", datakit::BitmapWriter::Bmp24(2, 2, px));
  data.Write("texture/effect/ring.tga", datakit::BitmapWriter::Tga(2, 2, px, 32, false));
  StrDesc d = Effect();
  d.layers[0].textures.push_back("..\\..\\..\\outside");
  data.Write("texture/effect/e.str", StrWriter::Str(d));
  const size_t before = g_textureCache.GetCount();

  auto* s = dynamic_cast<CStrRes*>(GetResourceManager()->GetRes("e.str"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(g_textureCache.GetCount(), before);  // nothing loaded before a layer draws

  // Out of range: slot 5 of 3, a negative slot, the texture-less layer, a layer past the count.
  for (auto [layer, slot] : {std::pair{0, 5}, {0, -1}, {1, 0}, {1, 3}, {2, 0}, {-1, 0}})
    EXPECT_EQ(s->GetTexture(layer, slot), &g_blankTexture) << layer << " " << slot;
  EXPECT_EQ(g_textureCache.GetCount(), before);

  CTexture* spark = s->GetTexture(0, 0);
  ASSERT_NE(spark, &g_blankTexture);
  EXPECT_EQ(spark->m_name, "effect\\spark.bmp");  // ".bmp" added to a name without a dot
  EXPECT_TRUE(spark->m_colorKey);
  EXPECT_EQ(s->GetTexture(0, 0), spark);
  EXPECT_EQ(spark->RefCount(), 1);
  EXPECT_EQ(s->GetTexture(0, 1)->m_name, "effect\\ring.tga");
  EXPECT_EQ(s->GetTexture(0, 2), &g_blankTexture);  // leaves the game folder
  EXPECT_EQ(g_textureCache.GetCount(), before + 2);

  GetResourceManager()->Unload(s);
  EXPECT_EQ(g_textureCache.GetCount(), before);
}

}  // namespace
