// GameObject over kit action files on the fake clock: the animation modes and motions, frame
// sounds, view directions, headings, colours, actor positions and the resource references.
#include "actor/game_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "actor_fixture.h"
#include "core/math/trig_tables.h"
#include "datakit/actor_sprite_kit.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "support/message_box_script.h"

namespace {

using datakit::KitAct;
using datakit::KitActShape;

// Each test sets the public fields of a GameObject directly, makes one or more calls, and reads
// the fields back, so the fields serve as both input and output. SetUp writes small sprite and
// action files, and Start loads one and begins its motion at the current fake time. The
// ActorFixture stands in for the surroundings: clock, camera yaw, local player and a list of
// recorded sounds. The clock moves only when a test advances it, so elapsed times are exact to the
// millisecond.
class GameObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrigTables();
    // Four frames with a delay of 2 ticks. At 24 ms a tick, one frame lasts 48 ms and one pass 192
    // ms, the numbers the timing cases are built on.
    Write("t/four", {1, 4, 0, 0, 4, 4, 2.0f});
    // The delay of 0.5 lies below the minimum of 1.0 on purpose, so that SetAction has something
    // to raise.
    Write("t/one", {1, 1, 0, 0, 4, 4, 0.5f});
    Write("t/eight", {2, 8, 0, 0, 4, 4, 2.0f, true});
  }
  void Write(const std::string& stem, const KitActShape& shape) {
    kit.data.Write("sprite/" + stem + ".act", datakit::SpriteWriter::Act(KitAct(shape)));
    kit.data.Write("sprite/" + stem + ".spr", datakit::SpriteWriter::Spr(datakit::KitSprite({{4, 4}})));
  }
  // An object on action 0 of the named action file, started now.
  void Start(GameObject& o, const char* stem, int playMode) {
    o.SetActRes((std::string(stem) + ".act").c_str());
    // A failed ASSERT returns from this helper only. The calling test goes on with an object whose
    // motion was never started.
    ASSERT_NE(o.GetActRes(), nullptr);
    o.SetAction(0, 0, playMode);
    // The start time is set to now, so a test measures elapsed time from zero.
    o.m_motionStartTime = plat::TimeMs();
  }
  qftest::ActorFixture kit;
};

TEST_F(GameObjectTest, InitShowsTheDefaultNpcAndReplacingReleasesTheOldReference) {
  GameObject o;
  ASSERT_NE(o.GetSprRes(), nullptr);
  ASSERT_NE(o.GetActRes(), nullptr);
  EXPECT_NE(std::string(o.GetActName()).find("1_etc_01.act"), std::string::npos)
      << o.GetActName();
  CActRes* first = o.GetActRes();
  EXPECT_EQ(first->GetRefCount(), 1);
  o.SetActRes("t/four.act");
  // The old resource is read after its last reference has gone, so the test relies on a released
  // resource staying in memory.
  EXPECT_EQ(first->GetRefCount(), 0);
  EXPECT_EQ(o.GetActRes()->GetRefCount(), 1);
  {
    qftest::MessageBoxScript boxes;  // a missing file is reported, as for every resource
    // One failed load is expected to raise three boxes, so the script needs three entries.
    boxes.Expect("missing.act").Expect("missing.act").Expect("missing.act");
    o.SetActRes("t/missing.act");
  }
  // A failed load leaves the object with no action resource at all. It does not fall back to the
  // previous one.
  EXPECT_EQ(o.GetActRes(), nullptr);
  EXPECT_EQ(o.GetActName(), nullptr);
  EXPECT_FALSE(o.OnProcess());  // a plain game object lives one tick
}

TEST_F(GameObjectTest, SetActionClampsTheDelayAndSpendsTheSpeedFactor) {
  GameObject o;
  Start(o, "t/one", 0);
  EXPECT_FLOAT_EQ(o.m_motionSpeed, 1.0f);  // 0.5 counts as 1.0
  // The factor multiplies the delay after the minimum is applied: 0.5 becomes 1.0, times 2.0 gives
  // 2.0. It then returns to 1.0, so the next SetAction yields 1.0 again.
  o.m_speedFactor = 2.0f;
  o.SetAction(0, 0, 0);
  EXPECT_FLOAT_EQ(o.m_motionSpeed, 2.0f);
  EXPECT_FLOAT_EQ(o.m_speedFactor, 1.0f);
  o.SetAction(0, 0, 0);
  EXPECT_FLOAT_EQ(o.m_motionSpeed, 1.0f);
}

TEST_F(GameObjectTest, LoopOnceAndLoopLimitFollowTheClock) {
  struct Case {
    const char* stem;
    int playMode;
    float loopLimit;
    int32_t elapsedMs;  // negative: the start lies in the future
    int frame;
    bool finished;
  };
  // "four": 4 frames of 2 ticks (48 ms); "one": 1 frame of 1 tick.
  const Case cases[] = {
      {"t/four", 0, 1, 0, 0, false},       {"t/four", 0, 1, 47, 0, false},
      {"t/four", 0, 1, 48, 1, false},      {"t/four", 0, 1, 192, 0, false},
      {"t/four", 0, 1, 240, 1, false},     {"t/four", 1, 1, 144, 3, false},
      {"t/four", 1, 1, 191, 3, false},     {"t/four", 1, 1, 192, 3, true},
      {"t/four", 1, 2, 200, 3, false},     {"t/four", 1, 2, 383, 3, false},
      {"t/four", 1, 2, 384, 3, true},      {"t/one", 0, 1, 5000, 0, false},
      {"t/one", 1, 1, 23, 0, false},       {"t/one", 1, 1, 24, 0, true},
      {"t/four", 1, 1, -1000, 0, false},   {"t/four", 1, 1, -2000000000, 0, false},
  };
  // Mode 0 wraps: 240 ms is five frames of 48 ms, and 5 mod 4 shows frame 1. Mode 1 stays on the
  // last frame instead, and m_loopLimit only moves the finish: a limit of 2 delays it from 192 to
  // 384 ms, with no second pass shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stem) + " mode " + std::to_string(c.playMode) + " at " +
                 std::to_string(c.elapsedMs));
    GameObject o;
    Start(o, c.stem, c.playMode);
    o.m_loopLimit = c.loopLimit;
    // The unsigned subtraction wraps, so -1000 puts the start one second ahead. Elapsed time must
    // be read as signed there; as unsigned it would be huge and the motion would finish at once.
    o.m_motionStartTime = plat::TimeMs() - static_cast<uint32_t>(c.elapsedMs);
    o.ProcessAnimation();
    EXPECT_EQ(o.m_curFrame, c.frame);
    EXPECT_EQ(o.m_isMotionFinished != 0, c.finished);
  }
}

TEST_F(GameObjectTest, AFinishedOrFrozenMotionHoldsWithinTheAction) {
  GameObject o;
  Start(o, "t/four", 0);
  // Frame 9 does not exist in a four-frame action. Even a frozen motion must be brought back to
  // the last valid frame, 3.
  o.m_curFrame = 9;
  o.m_isMotionFrozen = 1;
  kit.clock.Advance(48);
  o.ProcessAnimation();
  EXPECT_EQ(o.m_curFrame, 3);
}

TEST_F(GameObjectTest, ViewDirectionsOfRelativeAngles) {
  struct Case {
    float angle;
    int direction, rounded;
  };
  // The plain direction cuts the angle into sectors of 45 degrees, and the rounded one first adds
  // half a sector. So 22.5 gives 0 and 1, while 337.5 gives 7 and, after wrapping at 360, 0.
  const Case cases[] = {{0.0f, 0, 0},    {22.4f, 0, 0},  {22.5f, 0, 1},  {44.9f, 0, 1},
                        {45.0f, 1, 1},   {180.0f, 4, 4}, {337.4f, 7, 7}, {337.5f, 7, 0},
                        {359.9f, 7, 0}};
  GameObject o;
  for (float yaw : {0.0f, 90.0f}) {
    kit.yaw = yaw;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.angle);
      const float heading = -yaw - c.angle;  // relative angle = -yaw - heading
      EXPECT_EQ(o.GetViewDirection(heading), c.direction);
      EXPECT_EQ(o.GetViewDirectionRounded(heading, true), c.rounded);
      EXPECT_EQ(o.GetViewDirectionRounded(heading, false), c.direction);
    }
  }
  kit.yaw = 10;
  // -10 - 20 is -30, which is brought into the range from 0 to 360 as 330.
  EXPECT_EQ(o.GetRelativeAngle(20.0f), 330);
  kit.hasCamera = false;
  // With the camera's yaw of 10 this heading would give 190 degrees, direction 4. Without a camera
  // the result is 0.
  EXPECT_EQ(o.GetViewDirection(-200.0f), 0);
  EXPECT_EQ(o.GetViewDirectionRounded(-200.0f, true), 0);
  EXPECT_EQ(o.GetRelativeAngle(20.0f), 0);
}

TEST_F(GameObjectTest, HeadingsAndDistances) {
  // Heading 0 points along negative z and grows towards positive x.
  EXPECT_FLOAT_EQ(CalcHeading(0, 0, 0, -1), 0.0f);
  EXPECT_NEAR(CalcHeading(0, 0, 1, 0), 90.0f, 1e-4);
  EXPECT_NEAR(CalcHeading(0, 0, 0, 1), 180.0f, 1e-4);
  EXPECT_NEAR(CalcHeading(0, 0, -1, 0), 270.0f, 1e-4);
  GameObject o;
  // The flat distance ignores y: 3 and 4 give 5. With the height of 12 it becomes 13.
  o.m_pos = {3, 12, 4};
  EXPECT_FLOAT_EQ(o.DistanceTo(0, 0), 5.0f);
  EXPECT_FLOAT_EQ(o.Distance3dTo(0, 0, 0), 13.0f);
  o.FaceTo(4, 4);
  EXPECT_NEAR(o.m_heading, 90.0f, 1e-4);
}

TEST_F(GameObjectTest, ColoursClampAndKeepUnsetChannels) {
  GameObject o;
  // The arguments are alpha, red, green, blue. Alpha is capped at 255 and red drops from 255 to
  // 235, which is 0xEB.
  o.AddColor(300, -20, 0, 0);
  EXPECT_EQ(o.m_color, 0xFFEBFFFFu);
  o.AddColor(-300, 0, 40, -300);
  EXPECT_EQ(o.m_color, 0x00EBFF00u);
  o.m_isColorLocked = 1;
  o.AddColor(100, 100, 100, 100);
  EXPECT_EQ(o.m_color, 0x00EBFF00u);
  o.m_color = 0x80FFFFFF;
  // -1 leaves a channel alone, so alpha keeps its 0x80 while the other three are replaced.
  o.SetColor(-1, 255, 0, 0);
  EXPECT_EQ(o.m_color, 0x80FF0000u);
}

TEST_F(GameObjectTest, FrameSoundsPlayEveryPassedFrameAroundAWrap) {
  GameObject o;
  Start(o, "t/eight", 0);
  o.m_pos = {30, 0, -20};
  kit.playerPos = {10, 5, 10};
  struct Step {
    int baseAction, frame;
    std::vector<std::string> played;
  };
  const Step steps[] = {
      {0, 0, {}},
      {0, 2, {"frame1.wav", "frame2.wav"}},
      {0, 5, {"frame3.wav", "frame4.wav", "frame5.wav"}},
      {0, 6, {"frame6.wav"}},
      {0, 1, {"frame7.wav", "frame0.wav", "frame1.wav"}},
      {0, 1, {}},
      {8, 0, {}},  // a new action at frame 0 plays nothing yet
      {8, 1, {"frame1.wav"}},
  };
  // The steps share one object because each result depends on the frame before it. Going from 2 to
  // 5 plays 3, 4 and 5 without repeating 2, and going from 6 to 1 passes the end and plays 7, 0
  // and 1.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.baseAction) + "/" + std::to_string(s.frame));
    kit.sounds.clear();
    o.m_baseAction = o.m_curAction = s.baseAction;
    o.m_curFrame = s.frame;
    o.PlayFrameSounds();
    EXPECT_EQ(kit.SoundNames(), s.played);
  }
  // The list is cleared at every step, so these positions belong to the last step's single sound:
  // 30 - 10 is 20 and -20 - 10 is -30.
  ASSERT_FALSE(kit.sounds.empty());
  EXPECT_FLOAT_EQ(kit.sounds[0].x, 20.0f);  // relative to the local player, at height 0
  EXPECT_FLOAT_EQ(kit.sounds[0].y, 0.0f);
  EXPECT_FLOAT_EQ(kit.sounds[0].z, -30.0f);
}

TEST_F(GameObjectTest, SteppedLoopRunsForwardThenBackOverTheFirstFrames) {
  GameObject o;
  Start(o, "t/eight", 0);
  o.m_frameStepMode = 1;
  o.m_seqRunning = 1;
  o.m_seqLoop = 1;
  o.m_seqAction = 8;
  o.m_seqStep = 0;
  o.m_seqFrame = 0;
  o.m_seqLast = 3;
  o.m_seqTickDiv = 1;
  o.m_seqEndTime = plat::TimeMs() + 100000;
  std::vector<int> frames;
  // The clock stands still here, so the frame moves once per call. After frame 3 the way back is
  // 1, 0, skipping 2, which makes a cycle of five calls.
  for (int i = 0; i < 11; ++i) {
    o.ProcessAnimation();
    frames.push_back(o.m_curFrame);
    EXPECT_EQ(o.m_baseAction, 8);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 1, 0, 1, 2, 3, 1, 0}));
  kit.clock.Advance(100000);
  o.ProcessAnimation();
  EXPECT_EQ(o.m_isMotionFinished, 1);
  EXPECT_EQ(o.m_frameStepMode, 0);
  EXPECT_EQ(o.m_playMode, 1);
}

TEST_F(GameObjectTest, SequenceWalksItsStepsAndHoldsTheLast) {
  GameObject o;
  Start(o, "t/eight", 0);
  kit.yaw = 0;
  // The view direction is added to each step's action, so action 8 is shown as 10.
  o.m_heading = -90;  // direction 2
  o.m_seqMode = 1;
  o.m_seqRunning = 1;
  const uint8_t actions[5] = {8, 16, 24, 32, 40}, frames[5] = {0, 1, 2, 3, 4};
  std::copy(actions, actions + 5, o.m_seqActions);
  std::copy(frames, frames + 5, o.m_seqFrames);
  // This is the index of the last step, not the number of steps.
  o.m_seqLast = 4;
  o.m_seqTickDiv = 1;
  o.m_seqEndTime = plat::TimeMs() + 1000;
  std::vector<std::pair<int, int>> seen;
  for (int i = 0; i < 6; ++i) {
    o.ProcessAnimation();
    seen.emplace_back(o.m_curAction, o.m_curFrame);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                      {10, 0}, {18, 1}, {26, 2}, {34, 3}, {42, 4}, {42, 4}}));
  EXPECT_EQ(o.m_seqHold, 1);
  EXPECT_EQ(o.m_seqMode, 1);  // held until the end time
  kit.clock.Advance(1000);
  // Leaving takes two calls: this one reports the finish while the sequence mode stays set, and
  // the next one clears it.
  o.ProcessAnimation();
  EXPECT_EQ(o.m_isMotionFinished, 1);
  o.ProcessAnimation();  // held with no end time left: back to the plain action
  EXPECT_EQ(o.m_seqMode, 0);
}

TEST_F(GameObjectTest, TimedMotionRunsTwoPassesAtDoubleSpeedThenHoldsTheEndFrame) {
  GameObject o;
  Start(o, "t/four", 0);  // 2 ticks a frame, so one frame a tick at double speed
  o.m_timedFrameMode = 1;
  o.m_seqRunning = 1;
  o.m_seqAction = 8;
  o.m_seqLast = 3;
  o.m_motionStyle = 2;
  o.m_seqEndAction = 16;
  o.m_seqEndFrame = 2;
  o.m_seqEndTime = plat::TimeMs() + 100000;
  std::vector<int> shown;
  // The first two calls both show 0, calls 2 to 9 cover the two passes, and the tenth shows the
  // end frame. Only 240 ms pass, far short of the end time, so it is the passes that end the
  // motion.
  for (int i = 0; i < 10; ++i) {
    o.ProcessAnimation();
    shown.push_back(o.m_curFrame);
    kit.clock.Advance(24);
  }
  // The frame computed in one tick is shown in the next.
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 2, 3, 0, 1, 2, 3, 2}));
  EXPECT_EQ(o.m_baseAction, 16);
  EXPECT_EQ(o.m_seqHold, 1);
}

TEST_F(GameObjectTest, ActorPositionsByIdOrMirroredAwayFromThePlayer) {
  GameObject o;
  o.m_pos = {20, 0, 0};
  kit.playerId = 5;
  kit.playerPos = {10, 2, 10};
  vector3d out;
  EXPECT_TRUE(o.GetActorPosById(5, &out));
  EXPECT_FLOAT_EQ(out.x, 10.0f);
  EXPECT_FLOAT_EQ(out.z, 10.0f);
  // An unknown id returns false but still fills the output with the player's position mirrored
  // through the object: 2 * 20 - 10 = 30, 0 - 2 = -2 and 0 - 10 = -10.
  EXPECT_FALSE(o.GetActorPosById(6, &out));
  EXPECT_FLOAT_EQ(out.x, 30.0f);
  EXPECT_FLOAT_EQ(out.y, -2.0f);
  EXPECT_FLOAT_EQ(out.z, -10.0f);
}

// A point next to the camera plane projects far off the screen (found by the player entry fuzz
// target: -2.9e10): the screen position saturates instead of overflowing, NaN gives 0.
TEST_F(GameObjectTest, ScreenPositionsSaturateFarOffTheScreen) {
  struct Case {
    float x, y;
    int32_t sx, sy;
  } cases[] = {{100.7f, -3.9f, 100, -3},
               {-2.91676e10f, 3e10f, INT32_MIN, INT32_MAX},
               {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                INT32_MAX, INT32_MIN},
               {std::nanf(""), 2147483520.0f, 0, 2147483520}};
  GameObject o;
  for (const Case& c : cases) {
    // Values in range are cut towards zero, so -3.9 gives -3. 2147483520 is the largest float
    // below 2^31 and must pass unchanged, not saturate.
    o.SetScreenPos(c.x, c.y);
    EXPECT_EQ(o.m_screenX, c.sx) << c.x;
    EXPECT_EQ(o.m_screenY, c.sy) << c.y;
  }
}

}  // namespace
