// The model actor on the in-memory model backend: part names from the base name, actions to
// motions, the turn towards the heading, and the appearance that loads the base with the parts
// found and draws them all.
#include "actor/model_actor.h"

#include <gtest/gtest.h>

#include "datakit/actor_sprite_kit.h"
#include "engine/formats/granny_model_res.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/test_model_backend.h"
#include "session/session.h"
#include "support/data_texture_test.h"

namespace {

using plat::testing::TestModelBackend;

TEST(ModelActorNames, PartsFollowTheLettersAfterTheAtSign) {
  const struct {
    const char* letters;
    const char* name;
  } cases[] = {{"hr", "pc@hr_99.gr2"}, {"bd", "pc@bd_01.gr2"}, {"pt", "pc@pt_01.gr2"},
               {"le", "pc@le_01.gr2"}};
  for (const auto& c : cases) EXPECT_EQ(ModelActor::PartName("pc@hd_01.gr2", c.letters), c.name);
  // With no underscore to cut at, the rest of the name stays and the hair ending is added after
  // it: "pc@hr", then ".gr2", then "99.gr2".
  EXPECT_EQ(ModelActor::PartName("pc@hd.gr2", "hr"), "pc@hr.gr299.gr2") << "no \"_\": all kept";
}

// Each pair is the first action of a block of eight directions and its motion; 96 shares motion 0
// with action 0.
TEST(ModelActorMotions, GrannyMotionsAndSittingGivesSix) {
  const int cases[][2] = {{0, 0}, {8, 1}, {80, 2}, {64, 3}, {48, 4}, {16, 6}, {96, 0}};
  for (const auto& c : cases) EXPECT_EQ(ModelActor::MotionOfAction(c[0]), c[1]) << c[0];
}

// A heading that is near enough comes back unchanged, which ends the loop. From 180 the steps give
// 164, 148, 132, 116 and 100, and the 10 degrees left are less than one step.
TEST(ModelActorMotions, TurnsInSixteenDegreeStepsUntilWithinSixteen) {
  float display = 180;  // heading 0 at the first tick
  int steps = 0;
  for (;;) {
    const float next = ModelActor::TurnDisplayHeading(display, 90);
    if (next == display) break;
    EXPECT_FLOAT_EQ(display - next, 16);
    display = next;
    // The bound makes a turn that never settles fail here instead of looping for ever.
    ASSERT_LT(++steps, 40);
  }
  EXPECT_EQ(steps, 5);  // 180 -> 100: within 16 of 90
  EXPECT_FLOAT_EQ(display, 100);
}

class ModelActorTest : public qftest::DataTextureTest {
 protected:
  void SetUp() override {
    DataTextureTest::SetUp();
    g_session.FillClassNames();
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
  }
  void TearDown() override {
    // The cache is global and outlives the fixture, so it is emptied while the backend member
    // still exists.
    g_grannyAnimCache.Clear();
    DataTextureTest::TearDown();
  }
  size_t FacesQueued() const {
    return renderer_->m_opaqueList.size() + renderer_->m_transList.size();
  }
  TestModelBackend backend;
  plat::testing::FakeClock clock{50000};
};

TEST_F(ModelActorTest, AppearanceLoadsTheBaseAndTheFoundPartsAndDrawsThemAll) {
  ModelActor a;
  a.SetAction(8, 0, 0);  // no model yet: nothing happens
  EXPECT_EQ(a.m_motion, 0);
  const int32_t ten[10] = {1, 1, 2, 0, 0, 0, 0, 0, 0, 0};
  // This call finds no files and the same call below succeeds once they are written, so a failed
  // load must not be remembered.
  a.SetAppearance(ten);
  EXPECT_EQ(a.m_modelCount, 0) << "no base model: nothing loads";

  data.Write("model/3dmob/pc@hd_01.gr2", TestModelBackend::File("textures quad anim"));
  data.Write("model/3dmob/pc@hr_99.gr2", TestModelBackend::File("textures quad anim"));
  data.Write("model/3dmob/pc@bd_01.gr2", TestModelBackend::File("textures quad anim"));
  a.SetAppearance(ten);
  EXPECT_EQ(a.GetJob(), 1);
  EXPECT_EQ(a.m_sex, 1);
  EXPECT_EQ(a.m_head, 2);
  ASSERT_EQ(a.m_modelCount, 3);  // base, hair, body; no "pt" or "le"
  EXPECT_TRUE(a.m_hasHair);
  a.SetAction(8, 0, 0);
  EXPECT_EQ(a.m_motion, 1);
  a.m_pos = {0, 0, 300};
  for (int frame = 1; frame <= 3; ++frame) {
    // Emptying the lists makes the face count below belong to this frame alone; the drawn-frame
    // counter runs 1, 2 and back to 0.
    renderer_->ResetLists();
    a.Render(g_identityMatrix);
    EXPECT_GE(FacesQueued(), 3u) << "one face list per model at least";
    EXPECT_EQ(a.m_drawnFrames, frame % 3);
  }
}

}  // namespace
