// The view: yaw glide through 0, the fixed camera, a timed shake on the fake clock with a scripted
// random source, the eye lifted out of a hill, the frustum sides, and a model in two bins drawn
// and animated once per frame.
#include "world/view.h"

#include <gtest/gtest.h>

#include "core/math/trig_tables.h"
#include "core/option_services.h"
#include "engine/formats/gat_res.h"
#include "effect/weather_manager.h"
#include "engine/renderer.h"
#include "world/ground.h"
#include "platform/testing/fake_clock.h"
#include "support/actor_kit_folder.h"
#include "support/recording_device_fixture.h"
#include "world/world.h"

namespace {

class ViewTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    view_.m_world = &world_;
    view_.Reset();
    world_.m_player = new LocalPlayer();
    world_.m_objectList.push_back(world_.m_player);
    savedFixed_ = g_isFixedCamera;
  }
  void TearDown() override {
    g_isFixedCamera = savedFixed_;
    world_.ClearObjects();
    RecordingDeviceTest::TearDown();
  }
  qftest::ActorKitFolder kit_;  // the sprites every actor starts with
  World world_;
  View view_;
  int32_t savedFixed_ = 0;
};

TEST_F(ViewTest, YawGlidesThroughZeroTheShortWay) {
  view_.m_yaw = 10;
  view_.m_targetYaw = 350;
  view_.Update();
  EXPECT_NEAR(view_.m_yaw, 8, 1e-4);
  view_.m_targetYaw = -10;  // brought into 0..360 first
  view_.Update();
  EXPECT_NEAR(view_.m_targetYaw, 350, 1e-4);
  EXPECT_NEAR(view_.m_yaw, 6.2f, 1e-3);
  view_.m_yaw = 350;
  view_.m_targetYaw = 10;
  view_.Update();
  EXPECT_NEAR(view_.m_yaw, 352, 1e-4);
  view_.m_targetYaw = 362;
  view_.m_yaw = 359;
  view_.Update();
  EXPECT_NEAR(view_.m_yaw, 359.3f, 1e-3);
}

TEST_F(ViewTest, FollowsThePlayerGlidingOrFixed) {
  world_.m_player->m_pos = {100, 0, -50};
  view_.Update();
  EXPECT_NEAR(view_.m_at.x, 10, 1e-4);
  EXPECT_NEAR(view_.m_at.z, -5, 1e-4);
  g_isFixedCamera = 1;
  view_.Update();
  EXPECT_EQ(view_.m_at.x, 100);
  EXPECT_EQ(view_.m_at.z, -50);
  // Without a player (a load that stopped) the view keeps its point.
  world_.ClearObjects();
  view_.Update();
  EXPECT_EQ(view_.m_at.x, 100);
}

TEST_F(ViewTest, ShakeSwingsThenEndsOnTheTargets) {
  plat::testing::FakeClock clock(1000);
  int next = 0;
  const int script[] = {4, 2, 0, 3};  // (r mod 5 - 2): +2, 0, -2, +1
  view_.m_random = [&] { return script[next++ % 4]; };
  view_.Update();
  const vector3d at = view_.m_at;
  const float distance = view_.m_distance, pitch = view_.m_pitch;
  view_.StartShake(true, 1, 1.0f, 2.0f, 3.0f);
  EXPECT_EQ(view_.m_shakeDuration, 200);
  view_.Update();  // no frame drawn since: no step
  EXPECT_EQ(view_.m_distance, distance);
  view_.Render();
  clock.Advance(100);
  view_.Update();
  // yaw 0: x += cos 0 * (0.2 + 1); z -= sin 0 * ...; distance += -0.2 + 2; pitch += 0.0667 + 3.
  EXPECT_NEAR(view_.m_at.x, at.x + 1.2f, 1e-4);
  EXPECT_NEAR(view_.m_distance, distance + 1.8f, 1e-4);
  EXPECT_NEAR(view_.m_pitch, pitch + 3.0666667f, 1e-4);
  EXPECT_EQ(view_.m_shakeSide, -1.0f);  // the next step swings the other way
  view_.Render();
  clock.Advance(100);  // 200 ms: over
  view_.Update();
  EXPECT_EQ(view_.m_isShaking, 0);
  EXPECT_EQ(view_.m_distance, view_.m_targetDistance);
  EXPECT_EQ(view_.m_pitch, view_.m_targetPitch);
  struct Case {
    int code;
    int ms;
  } codes[] = {{0, 650}, {1, 200}, {999, 999}};
  for (const Case& c : codes) {
    view_.StartShake(true, c.code, 0, 0, 0);
    EXPECT_EQ(view_.m_shakeDuration, c.ms);
  }
}

TEST_F(ViewTest, EyeUnderAHillIsLifted) {
  C3dAttr attr;
  attr.m_width = attr.m_height = 200;
  attr.m_cells.assign(200 * 200, AttrCell{{-500, -500, -500, -500}, 0});  // a high plateau
  world_.m_attr = &attr;
  view_.Update();
  EXPECT_FLOAT_EQ(view_.m_eye.y, -500);
  attr.m_cells.assign(200 * 200, AttrCell{{50, 50, 50, 50}, 0});  // low ground: eye stays
  view_.Update();
  EXPECT_LT(view_.m_eye.y, 0);
  world_.m_attr = nullptr;
}

TEST_F(ViewTest, FrustumSides) {
  view_.Update();
  FrustumCuller& f = view_.m_culler;
  f.Build(view_.m_viewMatrix, renderer_->GetScreenXFactor(), renderer_->GetScreenYFactor());
  const vector3d at = view_.m_at;
  EXPECT_EQ(f.TestBox(at, {1, 1, 1}), FrustumCuller::kInside);
  EXPECT_EQ(f.TestBox({at.x + 5000, at.y, at.z}, {1, 1, 1}), FrustumCuller::kOutside);
  EXPECT_EQ(f.TestBox(at, {5000, 1, 5000}), FrustumCuller::kPartly);
  EXPECT_EQ(f.TestBox(view_.m_eye, {1, 1, 1}), FrustumCuller::kOutside);  // before the near plane
}

// A model in several bins is drawn once a frame; it animates one step a frame when it is met in a
// partly-inside bin, and not at all when every bin holding it is fully inside the view.
TEST_F(ViewTest, AModelInSeveralBinsIsDrawnOnceAndAnimatesOnlyFromPartlyInsideBins) {
  view_.Update();
  struct Case {
    float half;    // the model's half size: a small one lies in bins fully in view only
    int animated;  // steps per frame
  } cases[] = {{3, 0}, {4000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.half);
    world_.m_modelTree.m_min = {-5000, 0, -5000};
    world_.m_modelTree.m_max = {4999, 0, 4999};
    world_.m_modelTree.Subdivide(0);
    auto model = std::make_unique<WorldModel>();
    model->m_centre = {0, 0, 0};
    model->m_halfSize = {c.half, 3, c.half};
    model->m_animType = 2;
    model->m_animLength = 100;
    model->m_animSpeed = 0.01f;
    for (auto& child : world_.m_modelTree.m_children) child->Insert(model.get(), 1);
    // Tight heights so the bins near the look-at point are in view.
    world_.m_modelTree.UpdateHeights(0);
    for (int frame = 1; frame <= 2; ++frame) {
      renderer_->m_frameCount = uint32_t(frame + 10 * int(c.half));
      view_.Render();
      EXPECT_EQ(model->m_drawnFrame, int32_t(renderer_->m_frameCount));
      EXPECT_EQ(model->m_animFrame, frame * c.animated);
    }
    world_.m_modelTree.DeleteChildren();
  }
}

// The weather's colours, the ground-light switch and the player's blindness reach the ground, the
// water and every model drawn in the frame.
TEST_F(ViewTest, WeatherAndBlindnessReachGroundAndModels) {
  float savedLight[3], savedAmbient[3];
  std::copy(g_weather.m_lightColor, g_weather.m_lightColor + 3, savedLight);
  std::copy(g_weather.m_ambient, g_weather.m_ambient + 3, savedAmbient);
  const float scene[3] = {0.5f, 0.6f, 0.7f}, base[3] = {0.2f, 0.3f, 0.4f};
  std::copy(scene, scene + 3, g_weather.m_lightColor);
  std::copy(base, base + 3, g_weather.m_ambient);
  g_weather.m_modelGroundLight = false;
  world_.m_ground = std::make_unique<Ground>();
  world_.m_ground->m_playerBlind = true;
  view_.Update();
  view_.Render();
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(world_.m_ground->m_sceneColour[c], scene[c]);
    EXPECT_FLOAT_EQ(world_.m_ground->m_baseColour[c], base[c]);
  }
  const ModelShading s = view_.CurrentShading();
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(s.scene[c], scene[c]);
    EXPECT_FLOAT_EQ(s.base[c], base[c]);
  }
  EXPECT_FALSE(s.groundLight);
  EXPECT_TRUE(s.playerBlind);
  world_.m_ground.reset();
  std::copy(savedLight, savedLight + 3, g_weather.m_lightColor);
  std::copy(savedAmbient, savedAmbient + 3, g_weather.m_ambient);
  g_weather.m_modelGroundLight = true;
}

// Each frame hands the renderer the unit direction from the eye to the look-at point (y grows
// downwards, so a camera looking down has a positive y).
TEST_F(ViewTest, RenderHandsTheViewDirectionToTheRenderer) {
  struct Case {
    float pitch, yaw;
    float x, y, z;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 1}, {-45, 0, 0, 0.70710677f, 0.70710677f}, {-45, 180, 0, 0.70710677f, -0.70710677f},
      {-90, 0, 0, 1, 0}};
  for (const Case& c : cases) {
    view_.m_pitch = view_.m_targetPitch = c.pitch;
    view_.m_yaw = view_.m_targetYaw = c.yaw;
    view_.Update();
    renderer_->SetViewVector(9, 9, 9);
    view_.Render();
    const float* v = renderer_->m_viewVector;
    EXPECT_NEAR(v[0], c.x, 1e-3f) << c.pitch << " " << c.yaw;
    EXPECT_NEAR(v[1], c.y, 1e-3f) << c.pitch << " " << c.yaw;
    EXPECT_NEAR(v[2], c.z, 1e-3f) << c.pitch << " " << c.yaw;
  }
}

}  // namespace
