// .str playback: synthetic clips from the data kit stepped key by key and drawn into the recording
// renderer (timelines, set and adding keys, the texture animation modes, mirrored corners, the
// anchor) and clips that would index past what they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "actor/actor_fixture.h"
#include "actor/render_object.h"
#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/str_writer.h"
#include "effect/effect_env.h"
#include "effect/effect_object.h"
#include "engine/formats/str_res.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "platform/message_box.h"
#include "support/message_box_script.h"
#include "support/recording_device_fixture.h"

namespace {

using datakit::StrDesc;
using datakit::StrKeyDesc;
using datakit::StrLayerDesc;

// A key whose quad is the square (-10, -10) to (10, 10), corners clockwise from the top left.
StrKeyDesc Key(int32_t frame, int32_t type) {
  StrKeyDesc k;
  k.frame = frame;
  k.type = type;
  const float x[4] = {-10, 10, 10, -10}, y[4] = {-10, -10, 10, 10};
  std::copy(x, x + 4, k.x);
  std::copy(y, y + 4, k.y);
  return k;
}

// An adding key that changes nothing but the texture index.
StrKeyDesc TexKey(int32_t frame, int32_t mode, float speed, float delta = 0) {
  StrKeyDesc k = Key(frame, 1);
  k.pos[0] = k.pos[1] = 0;
  for (float& v : k.uv) v = 0;
  for (float& v : k.x) v = 0;
  for (float& v : k.y) v = 0;
  for (float& v : k.color) v = 0;
  k.aniType = mode;
  k.aniDelta = speed;
  k.aniFrame = delta;
  return k;
}

class EffectStrTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    const std::vector<uint32_t> px = {0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    kit.data.Write("texture/effect/spark.bmp", datakit::BitmapWriter::Bmp24(2, 2, px));
    GetEffectEnv() = EffectEnv();
    GetEffectEnv().viewMatrix = [](matrix* m) {
      *m = g_identityMatrix;
      return true;
    };
    plat::SetMessageBoxHandler([this](const plat::MessageBoxCall& call) {
      boxes.push_back(call.text);
      return plat::kIdOk;
    });
    savedTicks = g_ticksThisFrame;
    g_ticksThisFrame = 1;
    owner = new RenderObject();
    owner->m_pos = {0, 0, 100};  // 1/w = 0.01 under the identity view
    kit.objects.push_back(owner);
  }
  void TearDown() override {
    for (WorldObject* o : kit.objects) delete o;
    kit.objects.clear();
    // The clips' textures go before the device does.
    GetResourceManager()->UnloadAll();
    g_textureCache.DestroyAll();
    GetEffectEnv() = EffectEnv();
    qftest::InstallUnexpectedMessageBoxHandler();
    g_ticksThisFrame = savedTicks;
    RecordingDeviceTest::TearDown();
  }

  // An effect with the clip loaded (effect 7 has no animation of its own).
  EffectObject* WithClip(const StrDesc& d, const char* name = "test.str") {
    kit.data.Write(std::string("texture/effect/") + name, datakit::StrWriter::Str(d));
    EffectObject* e = owner->LaunchEffect(7, {0, 0, 0}, 0);
    e->LoadStr(name);
    return e;
  }
  // One step at effect frame `frame` with the usual offsets.
  bool StepAt(EffectObject* e, int32_t frame) {
    e->m_frame = frame;
    return e->StepStr(0, -80, 0);
  }
  std::vector<CRenderFace*> Drawn(EffectObject* e) {
    renderer_->ResetLists();
    e->Render(g_identityMatrix);
    return renderer_->m_customBlendList;
  }
  float Scale() const { return renderer_->GetPixelScale(0.01f); }

  qftest::ActorFixture kit;
  RenderObject* owner = nullptr;
  std::vector<std::string> boxes;
  int32_t savedTicks = 0;
};

// Layer 0 without keys; layer 1: set at 10, add from 10, last key at 30.
StrDesc Timeline() {
  StrDesc d;
  StrLayerDesc empty, layer;
  empty.textures = {"spark.bmp"};
  layer.textures = {"spark.bmp"};
  StrKeyDesc set = Key(10, 0);
  set.pos[0] = 320;
  set.pos[1] = 240;
  StrKeyDesc add = Key(10, 1);
  add.pos[0] = 2;
  add.pos[1] = 0;
  for (float& v : add.uv) v = 0;
  for (float& v : add.x) v = 0;
  for (float& v : add.y) v = 0;
  for (float& v : add.color) v = 0;
  add.angle = 0;
  StrKeyDesc last = Key(30, 0);
  last.pos[0] = 100;
  layer.keys = {set, add, last};
  d.layers = {empty, layer};
  return d;
}

TEST_F(EffectStrTest, LayerTimelineSetAddLastKey) {
  EffectObject* e = WithClip(Timeline());
  ASSERT_NE(e->m_strRes, nullptr);
  EXPECT_EQ(e->m_strLayersToFinish, 1);  // layer 0 has no keys
  for (int f = 0; f < 10; ++f) {
    ASSERT_TRUE(StepAt(e, f));
    EXPECT_EQ(e->m_strLayerVisible[1], 0) << f;
  }
  ASSERT_TRUE(StepAt(e, 10));
  EXPECT_EQ(e->m_strLayerVisible[1], 1);
  EXPECT_FLOAT_EQ(e->m_strLayerState[1].x, 320);
  for (int f = 11; f < 30; ++f) ASSERT_TRUE(StepAt(e, f));
  EXPECT_FLOAT_EQ(e->m_strLayerState[1].x, 320 + 2 * 19);
  ASSERT_TRUE(StepAt(e, 30));
  EXPECT_EQ(e->m_strLayerVisible[1], 1);
  EXPECT_FLOAT_EQ(e->m_strLayerState[1].x, 100);
  EXPECT_EQ(e->m_strKeyIndex[1], -1);
  EXPECT_EQ(e->m_strLayersDone, 1);
  EXPECT_FALSE(StepAt(e, 31));
  e->RewindStr();
  EXPECT_EQ(e->m_strLayersDone, 0);
  EXPECT_EQ(e->m_frame, 0);
  EXPECT_TRUE(StepAt(e, 0));
}

TEST_F(EffectStrTest, DrawsAQuadAboveTheOwner) {
  EffectObject* e = WithClip(Timeline());
  EXPECT_TRUE(Drawn(e).empty());
  ASSERT_TRUE(StepAt(e, 10));
  EXPECT_FLOAT_EQ(e->m_strAnchor[0], float(renderer_->m_halfWidth));
  EXPECT_FLOAT_EQ(e->m_strAnchor[1], float(renderer_->m_halfHeight) - 80);
  const auto faces = Drawn(e);
  ASSERT_EQ(faces.size(), 1u);
  const CRenderFace* f = faces[0];
  ASSERT_EQ(f->m_numVerts, 4);
  const float s = Scale(), ax = e->m_strAnchor[0], ay = e->m_strAnchor[1];
  ASSERT_NE(f->m_tex, nullptr);
  const float fu = f->m_tex->m_width ? float(f->m_tex->m_usedWidth) / f->m_tex->m_width : 1;
  const float fv = f->m_tex->m_height ? float(f->m_tex->m_usedHeight) / f->m_tex->m_height : 1;
  // Corners (-10,-10) (10,-10) (10,10) (-10,10) as K, L, M, N = 3, 0, 2, 1 in design space.
  const float expected[4][4] = {// x, y, u, v
                                {-10 * s + ax, 10 * s + ay, 0, 1},
                                {-10 * s + ax, -10 * s + ay, 0, 0},
                                {10 * s + ax, 10 * s + ay, 1, 1},
                                {10 * s + ax, -10 * s + ay, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(f->m_verts[i].x, expected[i][0], 1e-3);
    EXPECT_NEAR(f->m_verts[i].y, expected[i][1], 1e-3);
    EXPECT_NEAR(f->m_verts[i].u, expected[i][2] * fu, 1e-5);
    EXPECT_NEAR(f->m_verts[i].v, expected[i][3] * fv, 1e-5);
    EXPECT_FLOAT_EQ(f->m_verts[i].z, 3.10212e-5f);
    EXPECT_FLOAT_EQ(f->m_verts[i].rhw, 0.01f);
    EXPECT_EQ(f->m_verts[i].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(f->m_verts[i].specular, 0xFFFFFFFFu);
  }
  EXPECT_EQ(f->m_srcBlend, 5u);
  EXPECT_EQ(f->m_destBlend, 2u);
}

TEST_F(EffectStrTest, MirroredCornersMirrorTheTexture) {
  StrDesc d = Timeline();
  StrKeyDesc& set = d.layers[1].keys[0];
  std::swap(set.x[0], set.x[1]);  // c0 = 10 > c1 = -10
  std::swap(set.x[2], set.x[3]);
  EffectObject* e = WithClip(d);
  ASSERT_TRUE(StepAt(e, 10));
  const auto faces = Drawn(e);
  ASSERT_EQ(faces.size(), 1u);
  // L: the left corner now carries the right edge of the texture.
  EXPECT_LT(faces[0]->m_verts[1].x, faces[0]->m_verts[3].x);
  EXPECT_GT(faces[0]->m_verts[1].u, 0);
  EXPECT_FLOAT_EQ(faces[0]->m_verts[3].u, 0);
}

TEST_F(EffectStrTest, TextureAnimationModes) {
  struct Case {
    int32_t mode;
    float start, speed, delta;
    int textures;
    float expected;  // after the frame-1 step
  };
  const Case cases[] = {
      {2, 2.7f, 0.5f, 0, 3, 2.0f},                                    // play once: stops at n - 1
      {2, 1.0f, 0.5f, 0, 3, 1.5f},      {3, 2.7f, 0.5f, 0, 3, 0.2f},  // loop
      {4, 0.2f, 0.5f, 0, 3, 2.7f},                                    // reverse loop
      {5, 2.7f, 0.5f, 0, 3, 1.0f},                                    // ping-pong: t 3, m 2, q 1
      {5, 2.7f, 0.5f, 0, 1, 0.0f},                                    // fewer than two textures
      {1, 1.0f, 0.0f, 0.25f, 3, 1.25f}, {7, 1.0f, 0.5f, 0, 3, 1.0f},  // unknown mode: unchanged
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.start));
    // A name of its own: the resource manager keeps what it loaded.
    const std::string name = "mode" + std::to_string(n++) + ".str";
    StrDesc d;
    StrLayerDesc layer;
    for (int i = 0; i < c.textures; ++i) layer.textures.push_back("spark.bmp");
    StrKeyDesc set = Key(0, 0);
    set.aniFrame = c.start;
    layer.keys = {set, TexKey(0, c.mode, c.speed, c.delta), Key(100, 0)};
    d.layers = {layer};
    EffectObject* e = WithClip(d, name.c_str());
    ASSERT_TRUE(StepAt(e, 0));
    ASSERT_TRUE(StepAt(e, 1));
    EXPECT_NEAR(e->m_strLayerState[0].texIndex, c.expected, 1e-4);
  }
}

TEST_F(EffectStrTest, ClipsThatWouldIndexPastWhatTheyHold) {
  // 200 layers: the reader refuses it, and the effect draws nothing.
  StrDesc big;
  for (int i = 0; i < 200; ++i) {
    StrLayerDesc l;
    l.textures = {"spark.bmp"};
    l.keys = {Key(0, 0), Key(5, 0)};
    big.layers.push_back(l);
  }
  EffectObject* e = WithClip(big, "big.str");
  EXPECT_EQ(e->m_strRes, nullptr);
  EXPECT_FALSE(StepAt(e, 0));
  EXPECT_TRUE(Drawn(e).empty());
  EXPECT_FALSE(boxes.empty());

  // The most the reader takes: every layer but 0 drawn.
  StrDesc wide;
  wide.layers.assign(60, big.layers[0]);
  EffectObject* w = WithClip(wide, "wide.str");
  ASSERT_NE(w->m_strRes, nullptr);
  ASSERT_TRUE(StepAt(w, 0));
  EXPECT_EQ(Drawn(w).size(), 59u);

  // Zero textures: a looping layer is skipped, a set layer has nothing to draw; a non-finite
  // value counts as 0 and a texture index past the count takes the last texture.
  StrDesc bare;
  StrLayerDesc none0, none1, none2, far;
  none1.keys = {Key(0, 0), TexKey(0, 3, 0.5f), Key(50, 0)};
  none2.keys = {Key(0, 0), Key(50, 0)};
  StrKeyDesc odd = Key(0, 0);
  odd.pos[0] = std::numeric_limits<float>::quiet_NaN();
  odd.aniFrame = 1e30f;
  far.textures = {"spark.bmp", "spark.bmp"};
  far.keys = {odd, Key(50, 0)};
  none0.keys = {Key(0, 0), Key(50, 0)};
  bare.layers = {none0, none1, none2, far};
  EffectObject* b = WithClip(bare, "bare.str");
  ASSERT_NE(b->m_strRes, nullptr);
  ASSERT_TRUE(StepAt(b, 0));
  ASSERT_TRUE(StepAt(b, 1));
  EXPECT_EQ(b->m_strLayerVisible[1], 0);
  EXPECT_FLOAT_EQ(b->m_strLayerState[3].x, 0);
  const auto faces = Drawn(b);
  ASSERT_EQ(faces.size(), 1u);  // only the layer with textures
  EXPECT_TRUE(std::isfinite(faces[0]->m_verts[0].x));
}

}  // namespace
