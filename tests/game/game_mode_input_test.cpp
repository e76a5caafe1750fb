// World input and the frame on the recording device with a scripted mouse: the walk click for the
// cell under the cursor with its 225 ms spacing and 600 ms repeat, the camera drag and wheel with
// their limits, the ticks of a frame and the inactive full-screen frame.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "actor/ground_item.h"
#include "core/app_globals.h"
#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/frame_clock.h"
#include "core/math/trig_tables.h"
#include "datakit/actor_sprite_kit.h"
#include "engine/formats/gat_res.h"
#include "engine/mouse.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "platform/mouse.h"
#include "platform/settings.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/input.h"
#include "session/session.h"
#include "support/actor_kit_folder.h"
#include "support/mouse_read.h"
#include "support/recording_device_fixture.h"
#include "support/temp_data_folder.h"
#include "ui/controls/ui_name_tag.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "world/path_finder.h"
#include "world/pick_tree.h"
#include "world/view.h"
#include "world/world.h"

namespace {

using plat::testing::Input;

// A local player that records the actor messages it gets.
class RecordingPlayer : public LocalPlayer {
 public:
  struct Msg {
    int id;
    intptr_t a, b;
  };
  int SendMsg(WorldObject*, int message, intptr_t a, intptr_t b, intptr_t) override {
    got.push_back({message, a, b});
    return 0;
  }
  std::vector<Msg> Walks() const {
    std::vector<Msg> w;
    for (const Msg& m : got)
      if (m.id == OM_WALK_TO_CELL) w.push_back(m);
    return w;
  }
  std::vector<Msg> got;
};

class GameModeInput : public qftest::RecordingDeviceTest {
 protected:
  plat::gpu::DeviceConfig Config() const override {
    plat::gpu::DeviceConfig c = RecordingDeviceTest::Config();
    c.displayWidth = c.clientWidth = 640;
    c.displayHeight = c.clientHeight = 480;
    return c;
  }
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    Input::ResetMouse();
    Input::SetMouseOpenResult(plat::input::MouseOpenResult::kOk);
    g_mouse.SetScreenSize(renderer_->m_width, renderer_->m_height);
    ASSERT_TRUE(g_mouse.Init());
    savedActive_ = g_appActive;
    g_appActive = 1;
    // A flat open map of 40 x 40 cells of 10 units; the player in the middle.
    attr_.m_width = attr_.m_height = 40;
    attr_.m_cellSize = 10;
    attr_.m_cells.assign(40 * 40, AttrCell{});
    world_.m_attr = &attr_;
    GetPathFinder().SetGrid(&attr_);
    player_ = new RecordingPlayer();
    world_.m_player = player_;
    world_.m_objectList.push_back(player_);
    mode_.m_world = &world_;
    mode_.m_view = &view_;
    view_.m_world = &world_;
    view_.Reset();
    for (int i = 0; i < 3; ++i) view_.Update();
  }
  void TearDown() override {
    GetPathFinder().SetGrid(nullptr);
    world_.m_attr = nullptr;
    world_.ClearObjects();
    mode_.m_world = nullptr;
    mode_.m_view = nullptr;
    g_mouse.Release();
    Input::ResetMouse();
    g_appActive = savedActive_;
    RecordingDeviceTest::TearDown();
  }
  // One input pass at `time` with this mouse read.
  void PassAt(uint32_t time, int dx, int dy, bool left, bool right = false, int wheel = 0) {
    clock_.Set(time);
    qftest::InjectMouseRead(dx, dy, left, right, wheel);
    mode_.ProcessInput();
  }
  // Moves the cursor to (x, y) with the buttons up.
  void MoveTo(uint32_t time, int x, int y) {
    PassAt(time, x - g_mouse.GetXPos(), y - g_mouse.GetYPos(), false);
  }

  plat::testing::FakeClock clock_{100000};
  qftest::ActorKitFolder kit_;  // the sprites every actor starts with
  C3dAttr attr_;
  World world_;
  View view_;
  GameMode mode_;
  RecordingPlayer* player_ = nullptr;
  int32_t savedActive_ = 0;
};

TEST_F(GameModeInput, AGroundClickWalksToTheCellUnderTheCursor) {
  // Off the screen's centre lines, so the ray meets the flat ground inside a cell.
  MoveTo(100000, renderer_->m_width / 2 + 25, renderer_->m_height / 2 + 60);
  // Where the mouse ray meets the ground plane y = 0, worked out here from the same ray.
  const float eye[3] = {view_.m_eye.x, view_.m_eye.y, view_.m_eye.z};
  float o[3], d[3];
  renderer_->GetPickRay(float(g_mouse.GetXPos()), float(g_mouse.GetYPos()), eye,
                        &view_.m_invViewMatrix.m11, o, d);
  ASSERT_GT(d[1], 0);  // looking down (y grows downwards)
  const float t = -o[1] / d[1];
  int32_t ex = 0, ey = 0;
  ASSERT_TRUE(mode_.WorldToCell(o[0] + d[0] * t, o[2] + d[2] * t, &ex, &ey));
  EXPECT_NE(ex * 100 + ey, 20 * 100 + 20);  // not the player's own cell
  int32_t cx = 0, cy = 0;
  ASSERT_TRUE(mode_.FindCellUnderMouse(&cx, &cy));
  EXPECT_EQ(cx, ex);
  EXPECT_EQ(cy, ey);
  PassAt(100010, 0, 0, true);
  ASSERT_EQ(player_->Walks().size(), 1u);
  EXPECT_EQ(player_->Walks()[0].a, ex);
  EXPECT_EQ(player_->Walks()[0].b, ey);
}

TEST_F(GameModeInput, TheWalkCellOptionMarksTheClickedCellByItsAttribute) {
  MoveTo(100000, renderer_->m_width / 2 + 25, renderer_->m_height / 2 + 60);
  int32_t cx = 0, cy = 0;
  ASSERT_TRUE(mode_.FindCellUnderMouse(&cx, &cy));
  struct Case {
    int32_t option, attr;
    bool shown, warning;
    uint32_t colour;
  } cases[] = {{1, 0, true, false, 0x6600FFAAu},
               {1, 1, true, true, 0xFEFF0000u},
               {1, 5, true, true, 0xFEFFFF00u},
               {0, 0, false, false, 0xFFFFFFFFu}};
  const int32_t saved = g_session.m_isCellCursor;
  uint32_t t = 100000;
  for (const Case& c : cases) {
    view_.m_showHighlight = false;
    view_.m_highlightWarning = false;
    view_.m_highlightColour = 0xFFFFFFFFu;
    g_session.m_isCellCursor = c.option;
    attr_.m_cells[size_t(cy) * 40 + size_t(cx)].attr = c.attr;
    PassAt(t += 300, 0, 0, true);
    PassAt(t += 1, 0, 0, false);
    EXPECT_EQ(view_.m_showHighlight, c.shown) << c.option << " " << c.attr;
    EXPECT_EQ(view_.m_highlightWarning, c.warning) << c.attr;
    EXPECT_EQ(view_.m_highlightColour, c.colour) << c.attr;
    if (c.shown) EXPECT_EQ(view_.m_highlightX * 100 + view_.m_highlightY, cx * 100 + cy);
  }
  g_session.m_isCellCursor = saved;
}

TEST_F(GameModeInput, ClickSpacingAndHeldRepeat) {
  MoveTo(100000, renderer_->m_width / 2, renderer_->m_height / 2 + 60);
  PassAt(100000, 0, 0, true);  // first press walks
  PassAt(100001, 0, 0, false);
  ASSERT_EQ(player_->Walks().size(), 1u);
  // Another press exactly 225 ms after the previous one does not walk; 226 ms does (every press
  // counts, also one that did not walk). The cursor moves a pixel so the presses are not taken
  // for a double click.
  PassAt(100225, 1, 0, true);
  EXPECT_EQ(player_->Walks().size(), 1u);
  PassAt(100226, 0, 0, false);
  PassAt(100451, 1, 0, true);
  EXPECT_EQ(player_->Walks().size(), 2u);
  // Held: repeats only after more than 600 ms since the last press.
  PassAt(101051, 0, 0, true);
  EXPECT_EQ(player_->Walks().size(), 2u);
  PassAt(101052, 0, 0, true);
  EXPECT_EQ(player_->Walks().size(), 3u);
  // Not after an attack click until the button was released once.
  mode_.m_buttonReleased = 0;
  PassAt(101800, 0, 0, true);
  EXPECT_EQ(player_->Walks().size(), 3u);
  // Nor while the player carries out an action of its own (walking up to a target).
  mode_.m_buttonReleased = 1;
  player_->m_pendingAction = LocalPlayer::PA_ATTACK;
  PassAt(102000, 0, 0, true);
  EXPECT_EQ(player_->Walks().size(), 3u);
  player_->m_pendingAction = LocalPlayer::PA_NONE;
  PassAt(102001, 0, 0, true);
  EXPECT_EQ(player_->Walks().size(), 4u);
}

// The own account made an administrator of one privilege kind while the scope lasts.
struct AdminAccountScope {
  AdminAccountScope(int32_t id, int kind) : saved(g_session.m_accountId) {
    plat::UseSettingsStore(&store);
    g_session.m_accountId = id;
    plat::SettingsKey::Create(kDeploymentKey)
        ->SetString("AdminAccountKinds", std::to_string(id) + ":" + std::to_string(kind));
  }
  ~AdminAccountScope() {
    g_session.m_accountId = saved;
    plat::UseSettingsStore(nullptr);
  }
  plat::SettingsStore store;
  int32_t saved;
};

TEST_F(GameModeInput, WheelZoomsInStepsWithinTheLimits) {
  struct Case {
    bool outdoor;
    float start;
    int wheel;
    float expected;
  };
  const Case cases[] = {
      {true, 300, 1, 324.3f}, {true, 300, -1, 275.7f}, {true, 390, 1, 400},
      {true, 240, -1, 230},   {false, 290, 1, 300},    {false, 300, -1, 275.7f},
  };
  uint32_t t = 100000;
  for (const Case& c : cases) {
    mode_.m_isOutdoor = c.outdoor;
    view_.m_targetDistance = c.start;
    PassAt(t += 10, 0, 0, false, false, c.wheel);
    EXPECT_FLOAT_EQ(view_.m_targetDistance, c.expected) << c.start << " " << c.wheel;
  }
  // An account of privilege kind 5 zooms past the limits.
  {
    const AdminAccountScope admin(2000005, 5);
    mode_.m_isOutdoor = 1;
    view_.m_targetDistance = 390;
    PassAt(t += 10, 0, 0, false, false, 1);
    EXPECT_FLOAT_EQ(view_.m_targetDistance, 414.3f);
    view_.m_targetDistance = 240;
    PassAt(t += 10, 0, 0, false, false, -1);
    EXPECT_FLOAT_EQ(view_.m_targetDistance, 215.7f);
  }
}

TEST_F(GameModeInput, RightDragTurnsTheCameraFreelyOutdoorsAndWithinLimitsIndoors) {
  MoveTo(100000, 300, 200);
  mode_.m_isOutdoor = 1;
  view_.m_targetYaw = 10;
  // The press closes an open context menu.
  windowMgr.MakeWindow(WID_POPUPMENUWND);
  ASSERT_NE(windowMgr.WindowOf(WID_POPUPMENUWND), nullptr);
  PassAt(100010, 0, 0, false, true);  // press
  EXPECT_EQ(windowMgr.WindowOf(WID_POPUPMENUWND), nullptr);
  PassAt(100020, 50, 0, false, true);  // held, 50 pixels right
  EXPECT_FLOAT_EQ(view_.m_targetYaw, 60);
  PassAt(100030, 0, 0, false, false);
  mode_.m_isOutdoor = 0;
  mode_.m_indoorYaw = 45;
  view_.m_targetYaw = 45;
  PassAt(100040, 0, 0, false, true);
  PassAt(100050, 80, 0, false, true);
  EXPECT_FLOAT_EQ(view_.m_targetYaw, 65);  // at most 20 degrees off the indoor yaw
  PassAt(100060, 0, 0, false, false);
  // An account of privilege kind 6 turns freely indoors too.
  {
    const AdminAccountScope admin(2000006, 6);
    view_.m_targetYaw = 45;
    PassAt(100070, 0, 0, false, true);
    PassAt(100080, 80, 0, false, true);
    EXPECT_FLOAT_EQ(view_.m_targetYaw, 125);
    PassAt(100090, 0, 0, false, false);
  }
  EXPECT_TRUE(player_->Walks().empty());
}

}  // namespace

namespace {

// An object that counts its ticks.
class TickCounter : public WorldObject {
 public:
  bool OnProcess() override {
    ++ticks;
    return true;
  }
  int ticks = 0;
};

// The frame: the world and the view tick once per elapsed step, once without any, and an
// inactive full-screen window draws nothing.
TEST_F(GameModeInput, FramesTickTheWorldAndDrawUnlessInactiveInFullScreen) {
  qftest::TempDataFolder data;  // the cursor the frame draws
  for (const auto& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
  auto* counter = new TickCounter();
  world_.m_objectList.push_back(counter);
  // Right after the clock's reset no step has elapsed: one world update all the same.
  ResetFrameTimer();
  int before = counter->ticks;
  mode_.OnUpdate();
  EXPECT_EQ(g_ticksThisFrame, 0);
  EXPECT_EQ(counter->ticks - before, 1);
  // Three steps later (and whatever the drawing waited): one world update per step.
  clock_.Advance(GetFrameStep() * 3);
  before = counter->ticks;
  mode_.OnUpdate();
  EXPECT_GE(g_ticksThisFrame, 3);
  EXPECT_EQ(counter->ticks - before, g_ticksThisFrame);
  // Drawn while active, and while inactive in a window (beside another client's window);
  // nothing reaches the device while inactive in full screen.
  dev_->ClearLog();
  mode_.OnUpdate();
  EXPECT_FALSE(dev_->draws.empty() && dev_->log.empty());
  g_appActive = 0;
  dev_->ClearLog();
  mode_.OnUpdate();
  EXPECT_TRUE(std::find(dev_->log.begin(), dev_->log.end(), "PRESENT 0") != dev_->log.end());
  const uint32_t savedFull = GetDeviceSettings().fullScreen;
  GetDeviceSettings().fullScreen = 1;
  g_appActive = 0;
  dev_->ClearLog();
  before = counter->ticks;
  mode_.OnUpdate();
  EXPECT_TRUE(dev_->log.empty());
  EXPECT_EQ(counter->ticks - before, 1);  // the world still ticks
  GetDeviceSettings().fullScreen = savedFull;
  g_appActive = 1;
}

}  // namespace

namespace {

// Stat points queued with the + buttons are sent after the frame is drawn, and not at all while
// the full-screen game is in the background; a device that lost its surfaces on a task switch
// gets them back in the next frame.
TEST_F(GameModeInput, QueuedStatUpWaitsForTheActiveFrameAndLostSurfacesComeBack) {
  qftest::TempDataFolder data;  // the cursor the frame draws
  for (const auto& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
  const uint32_t savedFull = GetDeviceSettings().fullScreen;
  GetDeviceSettings().fullScreen = 1;
  g_appActive = 0;
  mode_.m_pendingStatUp[2] = 1;
  mode_.OnUpdate();
  EXPECT_EQ(mode_.m_pendingStatUp[2], 1);
  g_appActive = 1;
  mode_.OnUpdate();
  EXPECT_EQ(mode_.m_pendingStatUp[2], 0);

  dev_->SimulateLost();
  g_needRestore = 1;
  mode_.OnUpdate();
  EXPECT_EQ(g_needRestore, 0);
  EXPECT_FALSE(dev_->Lost());
  GetDeviceSettings().fullScreen = savedFull;
}

}  // namespace

namespace {

// Another actor in the world: the game actor's tick alone.
struct OtherActor : GameActor {
  bool OnProcess() override { return ProcessState(); }
};

// An actor standing at the centre of a cell, in the world's lists.
template <typename Actor>
Actor* PlaceActor(World& world, const GameMode& mode, uint32_t gid, int32_t x, int32_t y) {
  auto* actor = new Actor();
  actor->m_gid = gid;
  float wx, wz;
  mode.CellToWorld(x, y, &wx, &wz);
  actor->m_pos = {wx, 0, wz};
  world.m_actorList.push_back(actor);
  world.m_objectList.push_back(actor);
  return actor;
}
OtherActor* PlaceOther(World& world, const GameMode& mode, uint32_t gid, int32_t x, int32_t y) {
  return PlaceActor<OtherActor>(world, mode, gid, x, y);
}

// Following: a step at most every second while the actor is seen, kept 9 s after it went out of
// sight, ended after 10 s, and ended at once by a left click.
TEST_F(GameModeInput, FollowStepsAfterTheActorAndEnds) {
  PlaceOther(world_, mode_, 777, 25, 20);
  g_followActorId = 777;
  g_followStepTime = g_followLostTime = 0;
  clock_.Set(200000);
  mode_.UpdateFollow();
  ASSERT_EQ(player_->Walks().size(), 1u);
  EXPECT_EQ(player_->Walks()[0].a, 25);
  clock_.Set(201000);  // within the second: no step
  mode_.UpdateFollow();
  EXPECT_EQ(player_->Walks().size(), 1u);
  clock_.Set(201001);
  mode_.UpdateFollow();
  EXPECT_EQ(player_->Walks().size(), 2u);
  // Out of sight: kept for 10 s, then ended.
  world_.RemoveActor(777);
  clock_.Set(210000);
  mode_.UpdateFollow();
  clock_.Set(219000);
  mode_.UpdateFollow();
  EXPECT_EQ(g_followActorId, 777);
  clock_.Set(220001);
  mode_.UpdateFollow();
  EXPECT_EQ(g_followActorId, 0);
  // A left click ends following at once.
  g_followActorId = 777;
  PassAt(230000, 0, 0, true);
  mode_.UpdateFollow();
  EXPECT_EQ(g_followActorId, 0);
}

// While the own character sits, following only turns it toward the actor, once a second.
TEST_F(GameModeInput, SittingFollowOnlyTurns) {
  PlaceOther(world_, mode_, 778, 22, 24);
  player_->m_state = AS_SIT;
  g_followActorId = 778;
  g_followStepTime = g_followLostTime = 0;
  for (uint32_t t : {300000u, 300500u, 301001u}) {
    clock_.Set(t);
    mode_.UpdateFollow();
  }
  int turns = 0;
  for (const auto& m : player_->got)
    if (m.id == OM_TURN_TO_CELL) {
      ++turns;
      EXPECT_EQ(m.a, 22);
      EXPECT_EQ(m.b, 24);
    }
  EXPECT_EQ(turns, 2);
  EXPECT_TRUE(player_->Walks().empty());
  g_followActorId = 0;
}

}  // namespace

namespace {

// At 90 % of the weight limit attacks and skills are refused, the monster capture never; a limit
// under 2 counts as 1.
TEST_F(GameModeInput, WeightRuleRefusesAttacksAndSkillsButTheCapture) {
  struct Case {
    int32_t weight, limit, skillMode, skillId;
    bool sent;
  };
  const Case cases[] = {
      {89, 100, 0, 0, true}, {90, 100, 0, 0, false},    {8, 9, 0, 0, true},
      {9, 10, 2, 28, false}, {95, 100, 2, 10000, true}, {0, 0, 0, 0, true},
      {1, 1, 0, 0, false},   {88, 100, 4, 28, true},
  };
  const int32_t savedW = g_session.m_weight, savedL = g_session.m_maxWeight;
  for (const Case& c : cases) {
    g_session.m_weight = c.weight;
    g_session.m_maxWeight = c.limit;
    mode_.m_skillUseMode = c.skillMode;
    mode_.m_skillUseId = c.skillId;
    mode_.m_skillUseLevel = 5;
    player_->got.clear();
    mode_.AttackOrUseSkill(777, 1);
    EXPECT_EQ(!player_->got.empty(), c.sent)
        << c.weight << "/" << c.limit << " skill " << c.skillId;
    if (c.sent && c.skillMode == 0) {
      ASSERT_EQ(player_->got.size(), 1u);
      EXPECT_EQ(player_->got[0].id, OM_REQ_ATTACK);
    }
    if (c.sent && c.skillMode != 0) {
      ASSERT_EQ(player_->got.size(), 2u);
      EXPECT_EQ(player_->got[0].id, OM_USE_SKILL_ON_ACTOR);
      EXPECT_EQ(player_->got[1].id, OM_SET_SKILL_LEVEL);
      EXPECT_EQ(player_->got[1].a, 5);
    }
  }
  g_session.m_weight = savedW;
  g_session.m_maxWeight = savedL;
}

// The lock a lost connection sets keeps ground clicks out until a left press more than 5000 ms
// later releases it; that press is still held back, the next one walks.
TEST_F(GameModeInput, ActionLockHoldsClicksForFiveSeconds) {
  MoveTo(100000, renderer_->m_width / 2 + 25, renderer_->m_height / 2 + 60);
  mode_.m_actionLock = 1;
  mode_.m_actionLockTime = 100000;
  PassAt(105000, 0, 0, true);  // exactly 5000 ms: still locked
  PassAt(105001, 1, 0, false);
  EXPECT_TRUE(player_->Walks().empty());
  EXPECT_EQ(mode_.m_actionLock, 1);
  PassAt(105300, 1, 0, true);  // releases the lock, walks not yet
  PassAt(105301, 1, 0, false);
  EXPECT_EQ(mode_.m_actionLock, 0);
  EXPECT_TRUE(player_->Walks().empty());
  PassAt(105600, 1, 0, true);  // more than 225 ms after the previous press
  EXPECT_EQ(player_->Walks().size(), 1u);
}

}  // namespace

namespace {

// The ground pointer the target pointer messages reach.
class PointerRecorder : public WorldObject {
 public:
  int SendMsg(WorldObject*, int message, intptr_t a, intptr_t, intptr_t) override {
    last = message;
    if (message == 1 && a) {
      x = reinterpret_cast<const float*>(a)[0];
      z = reinterpret_cast<const float*>(a)[1];
    }
    return 0;
  }
  int last = 0;
  float x = 0, z = 0;
};

TEST_F(GameModeInput, TargetPointerFollowsTheFollowedOrAttackedActor) {
  auto* pointer = new PointerRecorder();
  world_.m_objectList.push_back(pointer);
  mode_.m_mousePointer = pointer;
  auto* other = new OtherActor();
  other->m_gid = 55;
  other->m_pos = {12.5f, 0, -30.25f};
  world_.m_actorList.push_back(other);
  world_.m_objectList.push_back(other);
  g_followActorId = 0;
  mode_.ShowTargetPointer();
  EXPECT_EQ(pointer->last, 2);  // nobody: hidden
  mode_.m_attackTargetId = 55;
  mode_.ShowTargetPointer();
  EXPECT_EQ(pointer->last, 2);  // the attack flag is not set
  mode_.SendMsg(MM_SET_ATTACK_FLAG, 1, 0, 0);
  mode_.ShowTargetPointer();
  EXPECT_EQ(pointer->last, 1);
  EXPECT_FLOAT_EQ(pointer->x, 12.5f);  // the fraction survives the message
  EXPECT_FLOAT_EQ(pointer->z, -30.25f);
  mode_.m_mousePointer = nullptr;
}

TEST_F(GameModeInput, NameBalloonsTakeTheirFormAndStandBesideTheObject) {
  UIWindow* balloon = nullptr;
  mode_.m_nameBalloonPos = 2;
  mode_.CreateNameBalloon(&balloon);
  ASSERT_NE(dynamic_cast<UIVerticalNameTag*>(balloon), nullptr);
  UIWindow* kept = balloon;
  mode_.m_nameBalloonPos = 1;
  mode_.CreateNameBalloon(&balloon);  // a balloon keeps its form
  EXPECT_EQ(balloon, kept);
  UIWindow* other = nullptr;
  mode_.CreateNameBalloon(&other);
  ASSERT_NE(dynamic_cast<UINameTag*>(other), nullptr);
  EXPECT_EQ(dynamic_cast<UIVerticalNameTag*>(other), nullptr);
  mode_.PlaceNameBalloon(other, 300, 200, 1.0f, true);
  int32_t x = 0, y = 0;
  GameMode::NameBalloonPosition(1, true, 640, 480, other->m_w, other->m_h, 1.0f, 300, 200, &x, &y);
  EXPECT_EQ(other->m_x, x);
  EXPECT_EQ(other->m_y, y);
  EXPECT_EQ(y, 100);  // above: -100 * 480 / 480
  windowMgr.RemoveWindow(balloon);
  windowMgr.RemoveWindow(other);
}

}  // namespace

namespace {

// A companion or monster actor whose AI slot may be filled.
struct ClickActor : GameActor {
  bool OnProcess() override { return true; }
};

// World clicks on the rectangles under the mouse, with the key state given by the test.
class GameModeClicks : public GameModeInput {
 protected:
  void SetUp() override {
    GameModeInput::SetUp();
    GetHotKeyServices().keyDown = [this](uint32_t vk) { return keys_.count(vk) != 0; };
    g_pickTree.Build(1, 0, 0, renderer_->m_width, renderer_->m_height);
    MoveTo(100000, 400, 300);
    g_session.m_homun = CompanionBlock{};
    g_session.m_merc = CompanionBlock{};
    g_session.m_accountId = 2000001;
  }
  void TearDown() override {
    GetHotKeyServices().keyDown = nullptr;
    g_pickTree.Clear();
    g_session.m_homun = CompanionBlock{};
    g_session.m_merc = CompanionBlock{};
    GameModeInput::TearDown();
  }
  // A rectangle of the pick tree around the cursor.
  void PickUnderMouse(int32_t id, int32_t job, int32_t kind, int32_t pk = 0) {
    g_pickTree.Clear();
    g_pickTree.Build(1, 0, 0, renderer_->m_width, renderer_->m_height);
    AddPick(400, 300, id, job, kind, pk);
  }
  // One more rectangle of the pick tree, 40 x 40 around (x, y).
  void AddPick(int x, int y, int32_t id, int32_t job, int32_t kind, int32_t pk = 0) {
    auto* r = new PickRect();
    r->m_left = float(x - 20);
    r->m_top = float(y - 20);
    r->m_right = float(x + 20);
    r->m_bottom = float(y + 20);
    r->m_priorityA = 1;
    r->m_id = id;
    r->m_kind = job;
    r->m_type = kind;
    r->m_extra = pk;
    g_pickTree.Insert(r);
  }
  ClickActor* AddActor(uint32_t gid, int32_t job, int32_t x, int32_t y) {
    ClickActor* a = PlaceActor<ClickActor>(world_, mode_, gid, x, y);
    a->m_job = job;
    return a;
  }
  // A press and release of a button (0 left, 1 right) at the cursor.
  void Click(uint32_t t, bool right) {
    PassAt(t, 0, 0, !right, right);
    PassAt(t + 5, 0, 0, false, false);
  }
  std::vector<RecordingPlayer::Msg> Sent(int id) const {
    std::vector<RecordingPlayer::Msg> out;
    for (const auto& m : player_->got)
      if (m.id == id) out.push_back(m);
    return out;
  }
  std::set<uint32_t> keys_;
};

// With the homunculus in sight, a first Alt + right press on a monster remembers it (cursor 11),
// a second one commands the attack; the ground click of those passes does nothing. Alt + Shift
// writes the second record at once.
TEST_F(GameModeClicks, AltRightTwiceOnAMonsterCommandsTheHomunculus) {
  ClickActor* homun = AddActor(9001, 6001, 18, 18);
  int ai = 0;
  homun->m_aiControllers[0] = reinterpret_cast<CompanionAiController*>(&ai);
  g_session.m_homun.actorId = 9001;
  g_session.m_homun.inSight = 1;
  AddActor(5001, 1002, 22, 22);
  PickUnderMouse(5001, 1002, PICK_ACTOR);
  keys_ = {plat::win::kVkMenu};
  PassAt(100100, 0, 0, false, true);
  EXPECT_EQ(mode_.m_cursorAction, 11);
  EXPECT_EQ(homun->GetAiMsg(0)->type, 0);
  EXPECT_EQ(g_session.m_homun.command[0], 5001);  // remembered
  PassAt(100105, 0, 0, false, false);
  PassAt(101500, 0, 0, false, true);  // not within the double-click time
  EXPECT_EQ(homun->GetAiMsg(0)->type, 3);
  EXPECT_EQ(homun->GetAiMsg(0)->targetId, 5001);
  PassAt(101505, 0, 0, false, false);
  keys_ = {plat::win::kVkMenu, plat::win::kVkShift};
  PassAt(103000, 0, 0, false, true);
  EXPECT_EQ(homun->GetAiResMsg(0)->type, 3);
  EXPECT_EQ(homun->GetAiResMsg(0)->targetId, 5001);
  EXPECT_TRUE(player_->Walks().empty());
  EXPECT_TRUE(Sent(OM_REQ_ATTACK).empty());
  homun->m_aiControllers[0] = nullptr;
}

// A left press: a monster is attacked once (continuously with Ctrl), a ground item picked up, an
// NPC faced; a player only with Shift.
TEST_F(GameModeClicks, APressActsOnWhatIsUnderTheMouse) {
  AddActor(5001, 1002, 22, 22);
  AddActor(7001, 100, 24, 20);
  AddActor(3001, 4, 20, 24);
  struct Case {
    const char* what;
    int32_t id, job, kind;
    std::set<uint32_t> keys;
    int message;  // the order the local player gets, -1 none
    intptr_t a, b;
  };
  const Case cases[] = {
      {"monster", 5001, 1002, PICK_ACTOR, {}, OM_REQ_ATTACK, 5001, 1},
      {"monster with Ctrl",
       5001,
       1002,
       PICK_ACTOR,
       {plat::win::kVkControl},
       OM_REQ_ATTACK,
       5001,
       0},
      {"ground item", 8001, 25018, PICK_GROUND_ITEM, {}, OM_PICKUP_ITEM, 8001, 0},
      {"NPC", 7001, 100, PICK_ACTOR, {}, OM_TURN_TO_CELL, 24, 20},
      {"player", 3001, 4, PICK_ACTOR, {}, -1, 0, 0},
      {"player with Shift", 3001, 4, PICK_ACTOR, {plat::win::kVkShift}, OM_REQ_ATTACK, 3001, 1},
  };
  uint32_t t = 100000;
  for (const Case& c : cases) {
    mode_.SendMsg(MM_SET_ATTACK_FLAG, 0, 0, 0);
    mode_.m_isContinuousAttack = 0;
    mode_.m_buttonReleased = 1;
    player_->got.clear();
    PickUnderMouse(c.id, c.job, c.kind);
    keys_ = c.keys;
    Click(t += 1000, false);
    std::vector<RecordingPlayer::Msg> orders;
    for (const auto& m : player_->got)
      if (m.id == OM_REQ_ATTACK || m.id == OM_PICKUP_ITEM || m.id == OM_TURN_TO_CELL)
        orders.push_back(m);
    if (c.message < 0) {
      EXPECT_TRUE(orders.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(orders.size(), 1u) << c.what;
    EXPECT_EQ(orders[0].id, c.message) << c.what;
    EXPECT_EQ(orders[0].a, c.a) << c.what;
    EXPECT_EQ(orders[0].b, c.b) << c.what;
  }
}

// The cursor jumps between two polls (a slow frame, an absolute pointer) from a hovered monster
// onto another one, or onto the ground, and presses there at once: the press acts on what is
// under the cursor now, not on the monster hovered before.
TEST_F(GameModeClicks, APressRightAfterAJumpActsOnWhatIsUnderTheCursorNow) {
  AddActor(5001, 1002, 22, 22);
  AddActor(5002, 1002, 12, 12);
  struct Case {
    const char* what;
    bool ontoTheOther;  // else onto the ground
  };
  uint32_t t = 100000;
  for (const Case c : {Case{"onto another monster", true}, Case{"onto the ground", false}}) {
    SCOPED_TRACE(c.what);
    mode_.SendMsg(MM_SET_ATTACK_FLAG, 0, 0, 0);
    mode_.m_isContinuousAttack = 0;
    mode_.m_buttonReleased = 1;
    MoveTo(t += 1000, 400, 300);
    PickUnderMouse(5001, 1002, PICK_ACTOR);  // hovered: held
    if (c.ontoTheOther) AddPick(100, 100, 5002, 1002, PICK_ACTOR);
    PassAt(t += 100, 0, 0, false);
    player_->got.clear();
    PassAt(t += 100, 100 - 400, 100 - 300, true);  // the jump and the press in one poll
    PassAt(t += 5, 0, 0, false);
    const std::vector<RecordingPlayer::Msg> attacks = Sent(OM_REQ_ATTACK);
    if (c.ontoTheOther) {
      ASSERT_EQ(attacks.size(), 1u);
      EXPECT_EQ(attacks[0].a, 5002);
    } else {
      EXPECT_TRUE(attacks.empty());
      EXPECT_EQ(player_->Walks().size(), 1u);
    }
  }
}

// A right click on a player with a known name opens the menu with the entries that apply; not
// after a camera drag.
TEST_F(GameModeClicks, TheContextMenuOfAPlayer) {
  AddActor(3001, 4, 20, 24);
  mode_.m_actorNameCache[3001].texts[0] = "Someone";
  PickUnderMouse(3001, 4, PICK_ACTOR);
  PassAt(100100, 0, 0, false, true);
  PassAt(100105, 0, 0, false, false);
  // View equipment, trade, party invite, a line, a one-to-one talk, add friend, a line,
  // refuse whispers.
  EXPECT_EQ(mode_.m_popupMenuIds, (std::vector<int32_t>{42, 4, 5, 20, 10, 12}));
  EXPECT_EQ(mode_.m_popupMenuTargetId, 3001);
  // Whispers from the name already refused: the entry that allows them again.
  g_session.m_excludedNames = {"Someone"};
  PassAt(100200, 0, 0, false, true);
  PassAt(100205, 0, 0, false, false);
  EXPECT_EQ(mode_.m_popupMenuIds.back(), 13);
  g_session.m_excludedNames.clear();
  // A drag: the mouse left where the button went down.
  mode_.m_popupMenuIds.clear();
  PassAt(100300, 0, 0, false, true);
  PassAt(100305, 30, 0, false, true);
  PassAt(100310, -30, 5, false, false);
  EXPECT_TRUE(mode_.m_popupMenuIds.empty());
  // A party member of a first job: no party invite; a parent of level 70 with the adoption
  // skill may ask to adopt; on service type 3 no friend entry.
  PartyFriendInfo member;
  member.m_isValid = 1;
  member.m_accountId = 3001;
  member.m_name = "Someone";
  g_session.AddPartyMember(member);
  const auto savedLevel = g_session.m_baseLevel;
  const auto savedJob = g_session.m_job;
  const auto savedService = g_clientInfo.m_serviceType;
  g_session.m_baseLevel = 70;
  g_session.m_job = 7;
  g_session.m_canAdopt = 1;
  PassAt(100400, 0, 0, false, true);
  PassAt(100405, 0, 0, false, false);
  EXPECT_EQ(mode_.m_popupMenuIds, (std::vector<int32_t>{42, 4, 36, 20, 10, 12}));
  g_session.m_baseLevel = 69;
  g_clientInfo.m_serviceType = 3;
  PassAt(100500, 0, 0, false, true);
  PassAt(100505, 0, 0, false, false);
  EXPECT_EQ(mode_.m_popupMenuIds, (std::vector<int32_t>{42, 4, 20, 12}));
  g_clientInfo.m_serviceType = savedService;
  g_session.m_baseLevel = savedLevel;
  g_session.m_job = savedJob;
  g_session.m_canAdopt = 0;
  g_session.ClearPartyMembers();
}

// A ground skill takes the clicked cell; sitting, a ground click only turns.
TEST_F(GameModeClicks, GroundSkillCellAndTheSittingTurn) {
  MoveTo(100000, renderer_->m_width / 2 + 25, renderer_->m_height / 2 + 60);
  mode_.m_skillUseMode = 1;
  mode_.m_skillUseId = 12;
  mode_.m_skillUseLevel = 3;
  PassAt(100100, 0, 0, true);
  const auto cast = Sent(OM_USE_SKILL_ON_CELL);
  ASSERT_EQ(cast.size(), 1u);
  EXPECT_EQ(cast[0].a, 12);
  ASSERT_EQ(Sent(OM_SET_SKILL_LEVEL).size(), 1u);
  EXPECT_EQ(Sent(OM_SET_SKILL_LEVEL)[0].a, 3);
  EXPECT_TRUE(player_->Walks().empty());
  EXPECT_EQ(mode_.m_skillUseMode, 0);  // the press ended the targeting
  PassAt(100105, 0, 0, false);
  player_->m_state = AS_SIT;
  PassAt(100500, 1, 0, true);
  EXPECT_EQ(Sent(OM_TURN_TO_CELL).size(), 1u);
  EXPECT_TRUE(player_->Walks().empty());
}

// The hover balloon lives one pass unless the object under the mouse renews it.
TEST_F(GameModeClicks, TheHoverBalloonLivesWhileRenewed) {
  AddActor(5001, 1002, 22, 22);
  PickUnderMouse(5001, 1002, PICK_ACTOR);
  PassAt(100100, 0, 0, false);
  ASSERT_NE(mode_.m_nameBalloon, nullptr);
  EXPECT_EQ(mode_.m_hoverId, 5001);
  PassAt(100110, 0, 0, false);
  EXPECT_NE(mode_.m_nameBalloon, nullptr);
  g_pickTree.Clear();
  g_pickTree.Build(1, 0, 0, renderer_->m_width, renderer_->m_height);
  PassAt(100120, 0, 0, false);
  PassAt(100130, 0, 0, false);
  EXPECT_EQ(mode_.m_nameBalloon, nullptr);
}

// The hover balloon's colour by account (the yellow list first) and job, and the guild's
// emblem while emblems are shown.
TEST_F(GameModeClicks, TheNameBalloonColourAndTheGuildEmblem) {
  ClickActor* actor = AddActor(3001, 4, 22, 22);
  actor->m_guildId = 77;
  actor->m_emblemVersion = 3;
  PickUnderMouse(3001, 4, PICK_ACTOR);
  PassAt(100100, 0, 0, false);
  auto* tag = dynamic_cast<UINameTag*>(mode_.m_nameBalloon);
  ASSERT_NE(tag, nullptr);
  std::string emblem;
  g_session.GetEmblemFileName(&emblem, 77, 3);
  EXPECT_FALSE(emblem.empty());
  EXPECT_EQ(tag->m_emblemName, emblem);
  EXPECT_EQ(tag->m_textColor, 0xFFFFFFu);
  const auto savedYellow = g_clientInfo.m_yellowAids;
  g_clientInfo.m_yellowAids = {3001};
  g_session.m_showGuildEmblems = 0;
  PassAt(100110, 0, 0, false);
  EXPECT_EQ(tag->m_textColor, 0xFFFFu);
  EXPECT_EQ(tag->m_emblemName, "");
  g_session.m_showGuildEmblems = 1;
  g_clientInfo.m_yellowAids = savedYellow;
}

// An item on the ground under the mouse shows its label in the item colour, as the hover
// balloon, and keeps the balloon's size.
TEST_F(GameModeClicks, AGroundItemUnderTheMouseShowsItsLabel) {
  auto* item = new GroundItem();
  item->m_itemId = 7001;
  item->m_name = "Apple: 3";
  world_.m_itemList.push_back(item);
  world_.m_objectList.push_back(item);
  PickUnderMouse(7001, 25018, PICK_GROUND_ITEM);
  PassAt(100100, 0, 0, false);
  auto* tag = dynamic_cast<UINameTag*>(mode_.m_nameBalloon);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(mode_.m_hoverId, 7001);
  EXPECT_EQ(tag->m_textColor, 0x95EFFFu);
  EXPECT_EQ(mode_.m_nameBalloonW, tag->m_w);
  EXPECT_EQ(mode_.m_nameBalloonH, tag->m_h);
  g_pickTree.Clear();
  g_pickTree.Build(1, 0, 0, renderer_->m_width, renderer_->m_height);
  PassAt(100110, 0, 0, false);
  PassAt(100120, 0, 0, false);
  EXPECT_EQ(mode_.m_nameBalloon, nullptr);
}

}  // namespace
