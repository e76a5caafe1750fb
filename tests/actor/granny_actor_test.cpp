// Granny actors on the in-memory model backend with a fake clock: actions to motions, the attack
// that returns to standing once its control has run out (faster with a quick attack speed), the
// turn towards the heading, and the corpse's fade.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "actor/granny_actor.h"
#include "datakit/actor_sprite_kit.h"
#include "engine/formats/granny_model_res.h"
#include "engine/texture.h"
#include "core/mode_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/emblem_writer.h"
#include "game/game_mode.h"
#include "platform/testing/fake_clock.h"
#include "world/pick_tree.h"
#include "platform/testing/test_model_backend.h"
#include "session/session.h"
#include "support/data_texture_test.h"

namespace {

using plat::testing::TestModelBackend;

TEST(GrannyMotions, ActionsToMotions) {
  const int cases[][2] = {{0, 0},  {8, 1},   {80, 2},  {88, 2},  {64, 3}, {48, 4},
                          {24, 5}, {32, 11}, {40, 12}, {16, 0},  {96, 0}};
  for (const auto& c : cases) EXPECT_EQ(GrannyActor::MotionOfAction(c[0]), c[1]) << c[0];
}

TEST(GrannyMotions, TurnsInSixDegreeStepsUntilWithinTwelve) {
  float display = 180;  // heading 0 at the first tick
  std::vector<float> seen;
  for (int i = 0; i < 40; ++i) {
    const float next = GrannyActor::TurnDisplayHeading(display, 90);
    if (next == display) break;
    EXPECT_FLOAT_EQ(display - next, 6);
    display = next;
  }
  EXPECT_FLOAT_EQ(display, 102);
  // The other way round: the shorter side is taken.
  EXPECT_FLOAT_EQ(GrannyActor::TurnDisplayHeading(0, 90), 6);
}

class GrannyActorTest : public qftest::DataTextureTest {
 protected:
  void SetUp() override {
    DataTextureTest::SetUp();
    g_session.FillClassNames();
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
    data.Write("model/3dmob/quad_3.gr2", TestModelBackend::File("textures quad anim"));
    data.Write("model/3dmob_bone/3_attack.gr2", TestModelBackend::File("quad anim"));
    data.Write("model/3dmob_bone/3_stand.gr2", TestModelBackend::File("quad anim"));
  }
  void TearDown() override {
    g_grannyAnimCache.Clear();
    DataTextureTest::TearDown();
  }
  TestModelBackend backend;
  plat::testing::FakeClock clock{50000};
};

TEST_F(GrannyActorTest, AttackPlaysOnceThenStandsLooping) {
  GrannyActor a("quad_3.gr2");
  a.SetJobAndSex(1002, 0);
  ASSERT_NE(a.m_modelRes, nullptr);
  ASSERT_NE(a.m_model.Instance(), nullptr);
  a.SetAction(80, 0, 1);
  EXPECT_EQ(a.m_motion, 2);
  ASSERT_NE(a.m_model.m_controls[2], nullptr);
  const matrix view = g_identityMatrix;
  clock.Advance(400);  // 0.8 s of the 1 s attack at twice the speed
  a.Render(view);
  EXPECT_EQ(a.m_motion, 2);
  clock.Advance(200);
  a.Render(view);
  EXPECT_EQ(a.m_motion, 0);
  EXPECT_EQ(a.m_model.m_controls[2], nullptr);
  // A second set-up replaces the model and its controls.
  a.SetJobAndSex(1002, 0);
  EXPECT_EQ(a.m_model.m_controls[0], nullptr);
}

TEST_F(GrannyActorTest, QuickAttacksRunFasterOnTicks) {
  GrannyActor a("quad_3.gr2");
  a.SetJobAndSex(1002, 0);
  a.SetAction(80, 0, 1);
  a.m_state = AS_ATTACK;
  a.m_attackSpeedFactor = 0.5f;
  clock.Advance(200);  // 0.2 s x 4 = 0.8 s
  a.ProcessAnimation();
  EXPECT_EQ(a.m_motion, 2);
  EXPECT_FALSE(a.m_isMotionFinished);
  clock.Advance(60);
  a.ProcessAnimation();
  EXPECT_EQ(a.m_motion, 0);
  EXPECT_FLOAT_EQ(a.m_attackSpeedFactor, 1.0f);
}

TEST_F(GrannyActorTest, CorpseFadesOverItsLastTicks) {
  GrannyObject corpse("quad_3.gr2");
  for (int tick = 1; tick <= 602; ++tick) {
    const bool alive = corpse.OnProcess();
    if (tick == 356) EXPECT_EQ(corpse.m_alpha, 255);
    if (tick == 357) EXPECT_EQ(corpse.m_alpha, 244);
    if (tick == 601) {
      EXPECT_EQ(corpse.m_alpha, 0);
      EXPECT_TRUE(alive);
    }
    if (tick == 602) EXPECT_FALSE(alive);
  }
}

// A game mode that records what the actors send it.
class EmblemModeLog : public GameMode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t, intptr_t) override {
    sent.push_back({message, a});
    return 0;
  }
  std::vector<std::pair<int32_t, intptr_t>> sent;
};

// A guild flag asks the game mode for its emblem only when the emblem file is not here, and
// shows the emblem's pixels on its flag texture (zeros without one).
TEST_F(GrannyActorTest, GuildFlagFetchesAMissingEmblemAndShowsAPresentOne) {
  EmblemModeLog mode;
  Mode* savedMode = g_modeMgr.m_curMode;
  const ModeType savedType = g_modeMgr.m_curModeType;
  g_modeMgr.m_curMode = &mode;
  g_modeMgr.m_curModeType = MT_GAME;
  g_session.m_serverName = "Alpha";
  std::string present;
  g_session.GetEmblemFileName(&present, 7, 2);
  ASSERT_EQ(present, "Alpha_7_2.ebm");
  std::vector<uint32_t> px(24 * 24, 0x00FF0000);
  const std::vector<uint8_t> ebm =
      datakit::EmblemWriter::Ebm(datakit::BitmapWriter::Bmp24(24, 24, px));
  std::filesystem::create_directories(data.Root() / "_tmpEmblem");
  std::ofstream(data.Root() / "_tmpEmblem" / "Alpha_7_2.ebm", std::ios::binary)
      .write(reinterpret_cast<const char*>(ebm.data()), std::streamsize(ebm.size()));
  struct Case {
    int32_t version;
    size_t asked;
  } cases[] = {{2, 0}, {3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    mode.sent.clear();
    GrannyActor flag("quad_3.gr2");
    flag.m_guildId = 7;
    flag.m_emblemVersion = c.version;
    flag.SetJobAndSex(722, 0);
    size_t asked = 0;
    for (const auto& [message, a] : mode.sent) asked += message == 121 && a == 7;
    EXPECT_EQ(asked, c.asked);
    CTexture* t = flag.MakeEmblemTexture();
    ASSERT_NE(t->m_surface, nullptr);
    EXPECT_EQ(qftest::PixelAt(t->m_surface, 5, 5) & 0xFFFFFF, c.asked ? 0u : 0xFF0000u);
    delete t;
  }
  g_modeMgr.m_curMode = savedMode;
  g_modeMgr.m_curModeType = savedType;
}

// A model actor on the screen draws its deformed meshes and registers its screen rectangle for
// the mouse, at its depth.
TEST_F(GrannyActorTest, AModelOnTheScreenCanBePicked) {
  GrannyActor a("quad_3.gr2");
  a.m_gid = 4321;
  a.SetJobAndSex(1284, 0);
  a.m_pos = {2, 0, 300};
  g_pickTree.Clear();
  g_pickTree.Build(0, 0, 0, renderer_->m_width, renderer_->m_height);
  renderer_->ResetLists();
  a.Render(g_identityMatrix);
  EXPECT_EQ(renderer_->m_opaqueList.size(), 1u) << "the deformed quad is drawn";
  ASSERT_EQ(g_pickTree.m_rects.size(), 1u);
  EXPECT_EQ(g_pickTree.m_rects[0]->m_id, 4321);
  EXPECT_GT(g_pickTree.m_rects[0]->m_priorityA, 0.0f);
  g_pickTree.Clear();
}

}  // namespace
