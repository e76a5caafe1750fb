// Sprite drawing on the recording backend: where a layer lands, mirroring, the render flags of
// opaque, translucent and additive layers, overlay depths, the ring and flash effects, a layer at
// or behind the camera, shadows by class, and the mercenary's parts.
#include <gtest/gtest.h>

#include "actor/game_object.h"
#include "actor_fixture.h"
#include "core/math/trig_tables.h"
#include "datakit/actor_sprite_kit.h"
#include "engine/renderer.h"
#include "platform/clock.h"
#include "support/recording_device_fixture.h"
#include "session/session_fixture.h"
#include "world/view.h"

namespace {

using datakit::KitLayer;

// One drawn quad together with the flags of the list it was found in. Vertex 0 is the top left
// corner, 1 the top right and 2 a bottom one. The edges follow the vertex order, so for a mirrored
// layer left() is greater than right(). The face belongs to the renderer, and tests collect the
// faces anew after each ResetLists.
struct Queued {
  uint32_t flags;
  const CRenderFace* face;
  float left() const { return face->m_verts[0].x; }
  float right() const { return face->m_verts[1].x; }
  float top() const { return face->m_verts[0].y; }
  float bottom() const { return face->m_verts[2].y; }
  uint32_t color() const { return face->m_verts[0].diffuse; }
};

// An object that keeps what RenderSprite reports.
class Probe : public GameObject {
 public:
  // Keeps only the last box reported. picked also becomes true for an empty box, so it shows that
  // the call was made, not that something can be hit.
  void AddPickBox(const PickBox& box, int x, int y) override {
    picked = true;
    lastBox = box;
    pickX = x;
    pickY = y;
  }
  // Passes the position on to the base class first, so that the object behaves as usual, and only
  // then notes the call.
  void SetScreenPos(float x, float y) override {
    GameObject::SetScreenPos(x, y);
    placed = true;
  }
  bool picked = false, placed = false;
  PickBox lastBox;
  int pickX = 0, pickY = 0;
};

class SpriteDrawingTest : public qftest::RecordingDeviceTest {
 protected:
  plat::gpu::DeviceConfig Config() const override {
    plat::gpu::DeviceConfig c = RecordingDeviceTest::Config();
    c.displayWidth = c.clientWidth = 320;
    c.displayHeight = c.clientHeight = 240;
    return c;
  }
  // The base class comes first because the depth and the screen centre below are read from its
  // renderer. The two slopes are globals and are set to zero, so the whole sprite has one depth
  // unless a test chooses otherwise.
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    kit_ = std::make_unique<qftest::ActorFixture>();
    savedSlope_ = g_spriteSlope;
    savedFlat_ = g_spriteSlopeFlat;
    g_spriteSlope = g_spriteSlopeFlat = 0;
    // The object at the origin, at the depth where one image pixel is one screen pixel.
    depth_ = renderer_->m_xScale / 7.0f;
    view_ = g_identityMatrix;
    // Starting from the identity, only the shift along the view axis is set. The object therefore
    // projects onto the middle of the screen, and (sx_, sy_) is its foot point.
    view_.m43 = depth_;
    sx_ = float(renderer_->m_halfWidth);
    sy_ = float(renderer_->m_halfHeight);
  }
  void TearDown() override {
    g_spriteSlope = savedSlope_;
    g_spriteSlopeFlat = savedFlat_;
    // Taken down in the reverse order of SetUp: the actor fixture goes while the device it was
    // built on still exists.
    kit_.reset();
    RecordingDeviceTest::TearDown();
  }
  // A sprite "t/<stem>" of one frame holding the given layers over a 20x30 image.
  void WriteSprite(const std::string& stem, const std::vector<datakit::ActLayerDesc>& layers) {
    datakit::ActDesc act;
    datakit::ActFrameDesc frame;
    frame.layers = layers;
    // The same frame fills eight actions, so the result does not depend on which of these the
    // object's direction selects.
    act.actions.assign(8, {frame});
    kit_->data.Write("sprite/t/" + stem + ".act", datakit::SpriteWriter::Act(act));
    kit_->data.Write("sprite/t/" + stem + ".spr",
                     datakit::SpriteWriter::Spr(datakit::KitSprite({{20, 30}})));
  }
  void Use(GameObject& o, const std::string& stem) {
    o.SetSprRes(("t/" + stem + ".spr").c_str());
    o.SetActRes(("t/" + stem + ".act").c_str());
    // A failed ASSERT in a helper returns only from the helper. The calling test would go on, with
    // the failure already recorded.
    ASSERT_NE(o.GetActRes(), nullptr);
  }
  // Gathers the faces from three of the renderer's lists and labels each by its list: 257
  // translucent with depth writing, 1 translucent, 5 custom blending. The result is ordered by
  // list and not by drawing time, so an additive face comes after the others even if it was drawn
  // earlier.
  std::vector<Queued> Faces() const {
    std::vector<Queued> out;
    for (const auto& [k, f] : renderer_->m_transZWriteList) out.push_back({257, f});
    for (const auto& [k, f] : renderer_->m_transList) out.push_back({1, f});
    for (const CRenderFace* f : renderer_->m_customBlendList) out.push_back({5, f});
    return out;
  }
  std::unique_ptr<qftest::ActorFixture> kit_;
  matrix view_;
  float depth_ = 0, sx_ = 0, sy_ = 0;
  float savedSlope_ = 0, savedFlat_ = 0;
};

TEST_F(SpriteDrawingTest, ALayerCoversItsImageAroundTheFootPoint) {
  WriteSprite("one", {KitLayer(-10, -20, 20, 30)});
  Probe o;
  Use(o, "one");
  o.m_collectPickBox = 1;
  o.RenderSprite(view_, false);
  const auto faces = Faces();
  ASSERT_EQ(faces.size(), 1u);
  const Queued& q = faces[0];
  EXPECT_EQ(q.flags, 257u);
  EXPECT_FLOAT_EQ(q.left(), sx_ - 10 + 0.5f);  // each corner moved by half a pixel
  // The right edge is -10 + 20 + 1 = 11 and the bottom edge -20 + 30 + 1 = 11: one pixel is added
  // to the far side of each axis, before the half pixel that applies to all corners.
  EXPECT_FLOAT_EQ(q.right(), sx_ + 11 + 0.5f);
  EXPECT_FLOAT_EQ(q.top(), sy_ - 20 + 0.5f);
  EXPECT_FLOAT_EQ(q.bottom(), sy_ + 11 + 0.5f);
  EXPECT_EQ(q.color(), 0xFFFFFFFFu);
  EXPECT_NEAR(o.m_pixelRatio, 1.0f / 1.34f, 1e-4);
  EXPECT_TRUE(o.picked);
  // The pick box uses whole pixels without the half pixel shift of the vertices.
  EXPECT_EQ(o.lastBox.left, int(sx_) - 10);
  EXPECT_EQ(o.lastBox.bottom, int(sy_) + 11);
  EXPECT_EQ(o.pickX, int(sx_));
  EXPECT_FLOAT_EQ(o.lastBox.depth, 1.0f / depth_) << "the box carries the drawing's 1/w";
  // Without collecting, the box stays empty but is still handed over.
  renderer_->ResetLists();
  o.m_collectPickBox = 0;
  o.RenderSprite(view_, false);
  // The box starts inverted, with the left edge at the screen width and the right edge at 0.
  // Nothing was added to it, so it contains no point.
  EXPECT_EQ(o.lastBox.left, renderer_->m_width);
  EXPECT_EQ(o.lastBox.right, 0);
}

TEST_F(SpriteDrawingTest, MirroringAndTheFlagsOfAlphaAndAdditiveLayers) {
  WriteSprite("three", {KitLayer(-10, -20, 20, 30, 0, true), KitLayer(-10, -20, 20, 30, 0, false, 200)});
  GameObject o;
  Use(o, "three");
  o.RenderSprite(view_, false);
  auto faces = Faces();
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[0].flags, 257u);
  // Mirroring swaps the sides about the foot point, so the edges become 10 and -10. The extra
  // pixel is still added to the right edge afterwards, which makes it -9.
  EXPECT_FLOAT_EQ(faces[0].left(), sx_ + 10 + 0.5f);  // left lies to the right
  EXPECT_FLOAT_EQ(faces[0].right(), sx_ - 9 + 0.5f);
  EXPECT_EQ(faces[1].flags, 1u);
  EXPECT_EQ(faces[1].color() >> 24, 200u);
  renderer_->ResetLists();
  // The additive effect applies to the whole object. Both layers move to the custom blend list,
  // including the one that was opaque before.
  o.m_sprEffects = SE_ADDITIVE;
  o.RenderSprite(view_, false);
  faces = Faces();
  ASSERT_EQ(faces.size(), 2u);
  for (const Queued& q : faces) {
    EXPECT_EQ(q.flags, 5u);
    EXPECT_EQ(q.face->m_destBlend, uint32_t(plat::gpu::kBlendOne));
  }
}

TEST_F(SpriteDrawingTest, OverlaysSitAtAFixedDepthByLayerAndBias) {
  WriteSprite("two", {KitLayer(-10, -20, 20, 30), KitLayer(-10, -20, 20, 30)});
  GameObject o;
  Use(o, "two");
  o.m_isOverlay = 1;
  o.m_depthBias = 2;
  o.RenderSprite(view_, false);
  const auto faces = Faces();
  ASSERT_EQ(faces.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // The depth ignores the view and depends only on layer and bias. With bias 2 the first layer
    // gets 0.1 - 18 * 0.000009 = 0.099838 and the second 0.099847. The larger value is nearer, so
    // later layers lie on top. Vertices 0 and 3 agree because an overlay does not slope.
    const float expected = 0.1f + float(i - 20 + 2) * 0.000009f;
    EXPECT_FLOAT_EQ(faces[size_t(i)].face->m_verts[0].rhw, expected);
    EXPECT_FLOAT_EQ(faces[size_t(i)].face->m_verts[3].rhw, expected);
  }
}

TEST_F(SpriteDrawingTest, UprightDepthsSlopeAndALayerBehindTheCameraIsSkipped) {
  WriteSprite("one", {KitLayer(-10, -20, 20, 30)});
  Probe o;
  Use(o, "one");
  g_spriteSlope = 0.5f;
  o.RenderSprite(view_, false);
  auto faces = Faces();
  ASSERT_EQ(faces.size(), 1u);
  // Two small amounts are added to 1/w: k is fixed for this layer, and e grows with the pixel
  // ratio that the draw just computed. For that reason e can only be worked out after
  // RenderSprite.
  const float k = 3 * 0.000009f, e = 0.000036f * o.m_pixelRatio;
  // The slope changes the depth by half a unit per pixel of height. The top edge, 20 above the
  // foot point, comes 10 nearer, while the bottom edge, 11 below it, moves 5.5 away.
  EXPECT_NEAR(faces[0].face->m_verts[0].rhw, 1 / (depth_ - 20 * 0.5f) + k + e, 1e-6);
  EXPECT_NEAR(faces[0].face->m_verts[2].rhw, 1 / (depth_ + 11 * 0.5f) + k + e, 1e-6);
  // A slope that puts the top edge at or behind the eye: nothing drawn, only the position set.
  renderer_->ResetLists();
  // With this slope the top edge has the depth depth_ - 20 * depth_ / 20 = 0. Its reciprocal would
  // be infinite, so the layer has to be left out before the division.
  g_spriteSlope = depth_ / 20.0f;
  o.RenderSprite(view_, false);
  EXPECT_TRUE(Faces().empty());
  EXPECT_TRUE(o.placed);
}

TEST_F(SpriteDrawingTest, RingsDrawTheLayerTranslucentWhiteAndTheFlashFollowsItsStep) {
  WriteSprite("one", {KitLayer(-10, -20, 20, 30)});
  GameObject o;
  Use(o, "one");
  o.m_sprEffects = SE_RINGS;
  o.RenderSprite(view_, false);
  auto faces = Faces();
  ASSERT_EQ(faces.size(), 5u);  // four rings, then the layer
  EXPECT_EQ(faces.back().color(), 0x96FFFFFFu);
  // Stops before the last face, which is the layer itself. The alpha of the rings is masked out,
  // and only their white colour is checked.
  for (size_t i = 0; i + 1 < faces.size(); ++i) EXPECT_EQ(faces[i].color() & 0xFFFFFF, 0xFFFFFFu);
  struct Case {
    int step;
    size_t extra;
    uint32_t alpha;
  };
  // The flash depends on the effect step: full alpha at 7, weaker at 3 and 10, and no extra face
  // at all at 12.
  for (const Case& c : {Case{7, 1, 255}, Case{3, 1, 150}, Case{10, 1, 95}, Case{12, 0, 0}}) {
    SCOPED_TRACE(c.step);
    renderer_->ResetLists();
    o.m_sprEffects = SE_FLASH;
    o.m_effectStep = int16_t(c.step);
    o.RenderSprite(view_, false);
    faces = Faces();
    ASSERT_EQ(faces.size(), 1 + c.extra);
    if (c.extra) {
      // The flash is the last entry because Faces lists custom blended faces after the others; the
      // normal layer stays in front of it in the vector.
      EXPECT_EQ(faces.back().flags, 5u);
      EXPECT_EQ(faces.back().color(), c.alpha << 24 | 0xFFFFFF);
    }
  }
}

TEST_F(SpriteDrawingTest, ShadowsFollowTheClassScale) {
  g_session.FillShadowScales();
  GameObject o;
  o.m_hasShadow = 1;
  o.m_shadowZoom = g_session.GetShadowScale(1030);
  o.RenderShadow(view_, 1.0f);
  // The flag alone does not produce a shadow. The scale that the session gives for class 1030
  // leaves nothing to draw.
  EXPECT_TRUE(Faces().empty());
  o.m_shadowZoom = g_session.GetShadowScale(1040);
  o.RenderShadow(view_, 1.0f);
  auto faces = Faces();
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].flags, 257u);
  // The kit shadow is 24x12 at (-12, -6), here twice its size.
  EXPECT_FLOAT_EQ(faces[0].left(), sx_ - 24 + 0.5f);
  // Doubled, the shadow runs from -24 over 48 pixels to 24, and the usual extra pixel is added
  // after scaling.
  EXPECT_FLOAT_EQ(faces[0].right(), sx_ + 24 + 1 + 0.5f);
  EXPECT_EQ(faces[0].color() >> 24, 128u);
  renderer_->ResetLists();
  // The scale of class 1040 is still set, so only the flag can be what suppresses the shadow here.
  o.m_hasShadow = 0;
  o.RenderShadow(view_, 1.0f);
  EXPECT_TRUE(Faces().empty());
}

TEST_F(SpriteDrawingTest, AMercenaryDrawsItsPartsWithHeadAndHeadgearAttached) {
  EXPECT_EQ(MercenaryPartName(6031, 1), K("인간족\\머리통\\남\\6_남"));
  EXPECT_EQ(MercenaryPartName(6017, 1), K("인간족\\머리통\\여\\15_여"));
  // An empty name means that the class has no such part. This also covers a class outside the
  // mercenaries, such as 7000 below.
  EXPECT_EQ(MercenaryPartName(6017, 3), "");
  EXPECT_EQ(MercenaryPartName(6031, 4), K("악세사리\\남\\남_귀찮은너구리"));
  EXPECT_EQ(MercenaryPartName(6031, 5), "");
  EXPECT_EQ(MercenaryPartName(6046, 7), K("악세사리\\남\\남_사이클롭스아이"));
  EXPECT_EQ(MercenaryPartName(7000, 1), "");
  GameObject o;
  o.SetSprRes(K("인간족\\몸통\\남\\초보자_남.spr").c_str());
  o.SetActRes(K("인간족\\몸통\\남\\초보자_남.act").c_str());
  ASSERT_NE(o.GetActRes(), nullptr);
  o.RenderMercenary(view_, 6031);
  const auto faces = Faces();
  // Body, head, weapon and glow opaque; the headgear translucent.
  ASSERT_EQ(faces.size(), 5u);
  size_t translucent = 0;
  // The comparison is evaluated first and adds 1 for each face found in the translucent list.
  for (const Queued& q : faces) translucent += q.flags == 1;
  EXPECT_EQ(translucent, 1u);
  // The head's attach point (0, -2) meets the body's (0, -36): the head moves up by 34.
  std::vector<float> tops;
  for (const Queued& q : faces) tops.push_back(q.top());
  // The head's own top is at -16. It moves by the difference of the attach points, -36 - (-2) =
  // -34, so that both points coincide. All tops are searched because Faces does not keep the
  // drawing order of the parts.
  EXPECT_NE(std::find(tops.begin(), tops.end(), sy_ - 16 - 34 + 0.5f), tops.end());
}

}  // namespace

namespace {

// While the local player has status 260, a monster is drawn with one of three monster looks,
// chosen by the day of the month; other objects keep their own sprite.
TEST_F(SpriteDrawingTest, StatusTwoSixtyGivesMonstersTheLookOfTheDay) {
  WriteSprite("own", {KitLayer(-10, -20, 20, 30)});
  struct Case {
    // The three days leave the remainders 0, 1 and 2 when divided by 3, and each row names the job
    // whose look is expected on that day.
    int day, job;
    const char* name;
  } cases[] = {{3, 1312, "LOOK_A"}, {4, 1389, "LOOK_B"}, {8, 1272, "LOOK_C"}};
  std::vector<const char*> savedNames = g_session.m_classNames;
  // The highest job used is 1389, so the table needs at least that many entries plus one before it
  // is written. The old table was copied first and is put back at the end.
  if (g_session.m_classNames.size() < 1400) g_session.m_classNames.resize(1400, "");
  for (const Case& c : cases) g_session.m_classNames[size_t(c.job)] = c.name;
  for (const Case& c : cases) {
    const std::string stem = std::string("몬스터/") + c.name;
    datakit::ActDesc act;
    datakit::ActFrameDesc frame;
    // The height tells the looks apart: 7, 8 and 12 pixels for the days 3, 4 and 8. With the extra
    // row the pick boxes become 8, 9 and 13 high, against 31 for the object's own sprite.
    frame.layers = {KitLayer(-2, -4, 4, 4 + c.day)};  // a look of its own height
    act.actions.assign(8, {frame});
    kit_->data.Write("sprite/" + stem + ".act", datakit::SpriteWriter::Act(act));
    kit_->data.Write("sprite/" + stem + ".spr",
                     datakit::SpriteWriter::Spr(datakit::KitSprite({{4, 4 + c.day}})));
  }
  g_session.m_bossInfoShown = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    // The lambda refers to the current row of cases. It is replaced on each pass and removed after
    // the loop, before the array goes out of scope.
    plat::SetLocalTimeSource([&c] {
      plat::LocalTime t;
      t.year = 2026, t.month = 12, t.day = c.day;
      return t;
    });
    // The same object setup is drawn both ways on each day, so the monster argument is the only
    // difference between getting the look of the day and keeping the own sprite.
    for (bool monster : {true, false}) {
      Probe o;
      Use(o, "own");
      o.m_collectPickBox = 1;
      renderer_->ResetLists();
      o.RenderSprite(view_, monster);
      ASSERT_TRUE(o.picked);
      EXPECT_EQ(o.lastBox.bottom - o.lastBox.top, monster ? 5 + c.day : 31) << monster;  // + 1 row
    }
  }
  plat::SetLocalTimeSource({});
  g_session.m_bossInfoShown = 0;
  g_session.m_classNames = savedNames;
}

}  // namespace
