// The afterimage and the map sound source on the fake clock: the afterimage's fade, facing and
// end; the sound source's first play, interval, reach limits, border point, hostile sizes and
// refused wave names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actor/actor_fixture.h"
#include "actor/actor_messages.h"
#include "core/math/trig_tables.h"
#include "datakit/actor_sprite_kit.h"
#include "effect/fading_sprite_object.h"
#include "effect/sound_source_object.h"
#include "engine/formats/act_res.h"
#include "engine/formats/rsw_res.h"
#include "primitive_fixture.h"

namespace {

class FadingSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitTrigTables();
    // Two groups of eight directions, five frames each.
    kit.data.Write("sprite/t/pose.act",
                   datakit::SpriteWriter::Act(datakit::KitAct({2, 5, 0, 0, 4, 4, 2.0f})));
    kit.data.Write("sprite/t/pose.spr", datakit::SpriteWriter::Spr(datakit::KitSprite({{4, 4}})));
  }
  qftest::ActorFixture kit;
};

TEST_F(FadingSpriteTest, FadesOverItsLifeOnTheMillisecondClock) {
  FadingSpriteObject o;
  o.SetActRes("t/pose.act");
  ASSERT_NE(o.GetActRes(), nullptr);
  o.m_color = 0xFF336699u;
  struct Case {
    uint32_t atMs;
    uint32_t alpha;
    bool lives;
  };
  const Case cases[] = {{0, 255, true},  {24, 254, true},  {3060, 127, true}, {6072, 2, true},
                        {6119, 0, true}, {6120, 0, false}, {60000, 0, false}};
  const uint32_t start = o.m_createTime;
  for (const Case& c : cases) {
    kit.clock.Set(start + c.atMs);
    EXPECT_EQ(o.Update(), c.lives) << c.atMs;
    EXPECT_EQ(o.m_color >> 24, c.alpha) << c.atMs;
    // Red, green and blue stay.
    EXPECT_EQ(o.m_color & 0xFFFFFFu, 0x336699u) << c.atMs;
  }
  EXPECT_EQ(o.m_isVisible, 1);
}

TEST_F(FadingSpriteTest, ShowsTheLastFrameFacingTheSameWayAsTheCameraTurns) {
  FadingSpriteObject o;
  o.SetActRes("t/pose.act");
  o.m_baseAction = 8;
  o.m_curFrame = 2;
  o.m_heading = 0;
  // The direction is the heading seen from the camera: -yaw - heading in eighths of a turn.
  const struct {
    float yaw;
    int action;
  } cases[] = {{0, 8}, {-50, 9}, {-100, 10}, {-359, 15}, {44, 15}, {720, 8}};
  for (const auto& c : cases) {
    kit.yaw = c.yaw;
    o.Update();
    EXPECT_EQ(o.m_curAction, c.action) << c.yaw;
    EXPECT_EQ(o.m_curFrame, 4) << c.yaw;
  }
  // Without a camera: direction 0. Without an action file: frame 0.
  kit.hasCamera = false;
  o.Update();
  EXPECT_EQ(o.m_curAction, 8);
  FadingSpriteObject bare;
  if (bare.m_actRes) bare.m_actRes->Release();
  bare.m_actRes = nullptr;
  bare.m_curFrame = 3;
  bare.Update();
  EXPECT_EQ(bare.m_curFrame, 0);
}

TEST_F(FadingSpriteTest, IgnoresMessagesAndLivesOnAfterTheClockWraps) {
  kit.clock.Set(0xFFFFFF00u);
  FadingSpriteObject o;
  EXPECT_EQ(o.SendMsg(nullptr, OM_PLACE, 1, 2, 3), 0);
  kit.clock.Set(0x100u);  // 512 ms later, across the wrap
  EXPECT_TRUE(o.Update());
  EXPECT_EQ(o.m_color >> 24, 233u);  // 255 - 512 / 24, truncated
}

// The afterimage drawn through the renderer on the recording device.
class FadingSpriteDrawTest : public qftest::PrimitiveFixture {};

TEST_F(FadingSpriteDrawTest, DrawsItsPoseAtTheFadedAlpha) {
  kit.data.Write("sprite/t/pose.act",
                 datakit::SpriteWriter::Act(datakit::KitAct({2, 5, -4, -8, 8, 8, 2.0f})));
  kit.data.Write("sprite/t/pose.spr", datakit::SpriteWriter::Spr(datakit::KitSprite({{8, 8}})));
  FadingSpriteObject o;
  o.SetSprRes("t/pose.spr");
  o.SetActRes("t/pose.act");
  ASSERT_NE(o.GetSprRes(), nullptr);
  const uint32_t start = o.m_createTime;
  for (const auto& [atMs, alpha] : {std::pair<uint32_t, uint32_t>{0, 255}, {3060, 127}}) {
    kit.clock.Set(start + atMs);
    ASSERT_TRUE(o.Update());
    renderer->ResetLists();
    o.Render(view);
    ASSERT_GT(Queued(), 0u) << atMs;
    // Opaque, it writes depth; faded, it is blended.
    const auto& list = alpha == 255 ? renderer->m_transZWriteList : renderer->m_transList;
    ASSERT_FALSE(list.empty()) << atMs;
    EXPECT_EQ(list.front().second->m_verts[0].diffuse >> 24, alpha) << atMs;
  }
  // Hidden: nothing.
  o.m_isVisible = 0;
  renderer->ResetLists();
  o.Render(view);
  EXPECT_EQ(Queued(), 0u);
}

class SoundSourceTest : public ::testing::Test {
 protected:
  struct Play {
    std::string name;
    float x, y, z;
    int maxDistance, minDistance;
    float volume;
  };
  void SetUp() override {
    GetActorServices().playWave = [this](const char* name, float x, float y, float z, int maxD,
                                         int minD, float volume) {
      plays.push_back({name, x, y, z, maxD, minD, volume});
    };
  }
  // A source placed by a record at (0, 0, 0) unless told otherwise.
  SoundSourceObject& Place(WorldSoundInfo record) {
    sources.emplace_back(std::make_unique<SoundSourceObject>());
    sources.back()->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(&record), 0, 0);
    return *sources.back();
  }
  static WorldSoundInfo Record(const char* wave = "water.wav", int width = 10, int height = 20,
                               float range = 30, float cycle = 2.0f) {
    WorldSoundInfo r;
    r.m_name = "spring";
    r.m_waveName = wave;
    r.m_pos = {0, -5, 0};
    r.m_volume = 0.8f;
    r.m_width = width;
    r.m_height = height;
    r.m_range = range;
    r.m_cycle = cycle;
    return r;
  }
  // One tick a little later (a tick is 1000/60 ms).
  void Tick(SoundSourceObject& s, uint32_t ms = 17) {
    kit.clock.Advance(ms);
    EXPECT_TRUE(s.Update());
  }

  qftest::ActorFixture kit;
  std::vector<std::unique_ptr<SoundSourceObject>> sources;
  std::vector<Play> plays;
};

TEST_F(SoundSourceTest, TheRecordSetsTheFieldsAndTheFirstPlayComesAtOnce) {
  SoundSourceObject fresh;
  EXPECT_FLOAT_EQ(fresh.m_diagonal, std::sqrt(18.0f));
  EXPECT_EQ(fresh.m_areaWidth, 3);
  EXPECT_FLOAT_EQ(fresh.m_volume, 100.0f);

  SoundSourceObject& s = Place(Record());
  EXPECT_EQ(s.m_waveName, "water.wav");
  EXPECT_FLOAT_EQ(s.m_pos.y, -5);
  EXPECT_FLOAT_EQ(s.m_diagonal, std::sqrt(500.0f));
  EXPECT_EQ(s.m_interval, 2000u);
  EXPECT_EQ(s.SendMsg(nullptr, 15, 0, 0, 0), 0);  // other messages change nothing
  kit.playerPos = {0, 0, 40};                     // 30 beyond the far side (z 10): within the range
  Tick(s);
  ASSERT_EQ(plays.size(), 1u);
  // From the border point (0, 10) relative to the player, range 30 and 30 / 6.
  EXPECT_EQ(plays[0].name, "water.wav");
  EXPECT_FLOAT_EQ(plays[0].x, 0);
  EXPECT_FLOAT_EQ(plays[0].y, 0);
  EXPECT_FLOAT_EQ(plays[0].z, -30);
  EXPECT_EQ(plays[0].maxDistance, 30);
  EXPECT_EQ(plays[0].minDistance, 5);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
  // Again only once the interval has passed.
  for (int i = 0; i < 117; ++i) Tick(s);  // 1989 ms
  EXPECT_EQ(plays.size(), 1u);
  Tick(s, 12);  // 2001 ms
  EXPECT_EQ(plays.size(), 2u);
}

TEST_F(SoundSourceTest, AnIntervalOfZeroPlaysOnEveryTick) {
  SoundSourceObject& s = Place(Record("water.wav", 10, 20, 30, 0));
  for (int i = 0; i < 5; ++i) Tick(s);
  EXPECT_EQ(plays.size(), 5u);
}

TEST_F(SoundSourceTest, SilentBeyondTheReachLimits) {
  // Rectangle 10 x 20 (diagonal 22.36), range 30.
  struct Case {
    vector3d player;
    bool plays;
  };
  const Case cases[] = {
      {{0, 0, 114.9f}, true},                          // border (0, 10): 104.9 - 30 = 74.9
      {{0, 0, 115.1f}, false},                         // 75.1 beyond the range
      {{109.9f, 0, 0}, true},                          // border (5, 0): 104.9 - 30
      {{110.1f, 0, 0}, false}, {{-60, 0, -70}, true},  // diagonally, through the left side
      {{0, 0, 0}, true},                               // on the centre
  };
  for (const Case& c : cases) {
    plays.clear();
    kit.playerPos = c.player;
    SoundSourceObject& s = Place(Record());
    Tick(s);
    EXPECT_EQ(plays.size(), c.plays ? 1u : 0u) << c.player.x << "," << c.player.z;
  }
  // No local player: nothing.
  plays.clear();
  kit.hasPlayer = false;
  Tick(Place(Record()));
  EXPECT_TRUE(plays.empty());
}

TEST_F(SoundSourceTest, TheBorderPointOnTheLineTowardsThePlayer) {
  // Rectangle 10 wide (x) and 20 deep (z): |dz/dx| up to 2 leaves through the left or right side.
  struct Case {
    vector3d player;
    float bx, bz;  // the border point
  };
  const Case cases[] = {
      {{40, 0, 10}, 5, 1.25f},                          // right side
      {{-40, 0, 10}, -5, 1.25f},                        // left side
      {{20, 0, 40}, 5, 10},                             // |e| = 2: still the side
      {{10, 0, 40}, 2.5f, 10},                          // far side
      {{-10, 0, -40}, -2.5f, -10},                      // near side
      {{0, 0, 40}, 0, 10},                              // on the centre's x line: as beside it
      {{0, 0, -40}, 0, -10},       {{40, 0, 0}, 5, 0},  // on the centre's z line
      {{0, 0, 0}, 0, 10},                               // on the centre
  };
  for (const Case& c : cases) {
    plays.clear();
    kit.playerPos = c.player;
    Tick(Place(Record()));
    ASSERT_EQ(plays.size(), 1u) << c.player.x << "," << c.player.z;
    EXPECT_NEAR(plays[0].x, c.bx - c.player.x, 1e-4) << c.player.x << "," << c.player.z;
    EXPECT_NEAR(plays[0].z, c.bz - c.player.z, 1e-4) << c.player.x << "," << c.player.z;
  }
}

TEST_F(SoundSourceTest, HostileRecordsNeitherDivideByZeroNorPlayOutsideTheData) {
  kit.playerPos = {1, 0, 4};
  // Sizes of 0 or less count as 1: a finite border point next to the centre.
  for (int size : {0, -7}) {
    plays.clear();
    Tick(Place(Record("water.wav", size, size, 30, 0)));
    ASSERT_EQ(plays.size(), 1u) << size;
    EXPECT_TRUE(std::isfinite(plays[0].x) && std::isfinite(plays[0].z)) << size;
    EXPECT_NEAR(plays[0].z, 0.5f - 4, 1e-4) << size;
  }
  // Names that could leave the data folder, and none at all, never play.
  for (const char* wave :
       {"..\\..\\secret.wav", "c:\\windows\\a.wav", "\\abs.wav", "", "a/../b.wav"}) {
    plays.clear();
    SoundSourceObject& s = Place(Record(wave, 10, 20, 30, 0));
    EXPECT_TRUE(s.m_waveName.empty()) << wave;
    Tick(s);
    EXPECT_TRUE(plays.empty()) << wave;
  }
  // A range or a player position that is not a number: silent.
  plays.clear();
  Tick(Place(Record("water.wav", 10, 20, NAN, 0)));
  kit.playerPos = {NAN, 0, 4};
  Tick(Place(Record("water.wav", 10, 20, 30, 0)));
  EXPECT_TRUE(plays.empty());
  // Absurd intervals: negative and NaN as 0, huge saturated.
  EXPECT_EQ(Place(Record("w.wav", 1, 1, 1, -3)).m_interval, 0u);
  EXPECT_EQ(Place(Record("w.wav", 1, 1, 1, NAN)).m_interval, 0u);
  EXPECT_EQ(Place(Record("w.wav", 1, 1, 1, 1e30f)).m_interval, UINT32_MAX);
  // A null record changes nothing.
  SoundSourceObject s;
  EXPECT_EQ(s.SendMsg(nullptr, OM_PLACE, 0, 0, 0), 0);
  EXPECT_EQ(s.m_areaWidth, 3);
}

}  // namespace
