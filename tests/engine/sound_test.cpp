// The sound functions on the recording backend (volumes, distances, handle counts, listener,
// streams) and on the loopback backend (what the mix really holds).
#include "engine/sound.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/device_settings.h"
#include "core/math/trig_tables.h"
#include "datakit/wave_writer.h"
#include "platform/audio.h"
#include "support/temp_game_root.h"

namespace {

using plat::audio::PlayRecord;

std::shared_ptr<const plat::audio::WaveImage> Tone(int channels = 1, int frames = 22050) {
  auto image = std::make_shared<plat::audio::WaveImage>();
  image->rate = 22050;
  image->channels = channels;
  image->pcm = datakit::MakeTone(22050, channels, frames, 440.0, 12000);
  return image;
}

// Opens the sound system on a chosen backend and mode; restores everything afterwards.
class SoundTest : public ::testing::Test {
 protected:
  // The backend name, the mode and the device settings must be in place before InitSoundSystem
  // runs. The default numSampleType of 2 gives 16 handles, the number
  // VoicesAreReusedOnlyWhenFinished counts on.
  void Start(const char* backend, int mode, uint32_t numSampleType = 2) {
    setenv("QUILLFEN_AUDIO", backend, 1);
    DeviceSettings& ds = GetDeviceSettings();
    saved_ = ds;
    ds.numSampleType = numSampleType;
    ds.digitalRateType = 0;
    ds.digitalBitsType = 0;
    g_soundEnabled = mode;
    // Expected gains in the tests start from this volume of 100: at distance 80 with a minimum of
    // 40 it becomes 100 * 40 / 80 = 50, which the driver records as 50 / 127.
    SetSoundVolume(100);
    Set3dSoundVolume(100);
    SetStreamVolume(100);
    ASSERT_TRUE(InitSoundSystem());
    ASSERT_NE(nullptr, GetSoundDriver());
  }
  // ShutdownSoundSystem has to accept a second call, because HandleCountsFollowTheSampleSetting
  // has already shut the system down when this runs.
  void TearDown() override {
    ShutdownSoundSystem();
    unsetenv("QUILLFEN_AUDIO");
    GetDeviceSettings() = saved_;
    g_soundEnabled = 2;
  }
  // Copies the matching records in the driver's own order, so the result outlives a later
  // ClearRecords. The driver is dereferenced without a check, so Start must have succeeded first.
  std::vector<PlayRecord> Records(PlayRecord::Kind kind) {
    std::vector<PlayRecord> out;
    for (const PlayRecord& r : GetSoundDriver()->Records())
      if (r.kind == kind) out.push_back(r);
    return out;
  }
  DeviceSettings saved_;
};

// The kept range is 0 to 127 for the three volumes alike. 128 is the first value pulled down and
// 127 the last one stored as it is; -5 ends at 0.
TEST_F(SoundTest, VolumesClampToTheirRange) {
  Start("recording", 1);
  struct Case {
    int in, stored;
  } const kCases[] = {{200, 127}, {128, 127}, {127, 127}, {64, 64}, {0, 0}, {-5, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in);
    SetStreamVolume(c.in);
    SetSoundVolume(c.in);
    Set3dSoundVolume(c.in);
    EXPECT_EQ(c.stored, GetStreamVolume());
    EXPECT_EQ(c.stored, GetSoundVolume());
    EXPECT_EQ(c.stored, Get3dSoundVolume());
  }
}

// Settings 0, 1 and 2 give 48, 32 and 16 handles, and an unknown value such as 9 falls back to 16.
// Mode 1 puts them all on the 2D side, mode 2 all on the 3D side.
TEST_F(SoundTest, HandleCountsFollowTheSampleSetting) {
  struct Case {
    uint32_t setting;
    int mode;
    int count2d, count3d;
  } const kCases[] = {
      {0, 1, 48, 0}, {1, 1, 32, 0}, {2, 1, 16, 0},  // 2: the value when the setting is missing
      {9, 1, 16, 0}, {0, 2, 0, 48}, {2, 2, 0, 16},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "setting " << c.setting << " mode " << c.mode);
    Start("recording", c.mode, c.setting);
    EXPECT_EQ(c.count2d, SoundHandleCount2d());
    EXPECT_EQ(c.count3d, SoundHandleCount3d());
    // The shutdown inside the loop lets the next row build its handles from nothing; the zero
    // counts show that none carry over.
    ShutdownSoundSystem();
    EXPECT_EQ(0, SoundHandleCount2d());
    EXPECT_EQ(0, SoundHandleCount3d());
  }
}

// Between the minimum and maximum distance the volume is 100 * minD / distance. The row (0, 48,
// 64) has distance sqrt(2304 + 4096) = 80 and so matches the row with x = 80.
TEST_F(SoundTest, TwoDimensionalEffectsFallOffWithDistance) {
  Start("recording", 1);
  struct Case {
    float x, y, z;
    int maxD, minD;
    // The clamp works on the resulting volume, not on the factor: 100 * 2 = 200 is cut to 127,
    // while a factor held to 1 would leave 100. A negative factor still starts the sound, at
    // volume 0.
    float factor;
    bool plays;
    int volume;  // of 127
  } const kCases[] = {
      {300, 0, 0, 250, 40, 1.0f, false, 0},  // beyond the maximum
      {250, 0, 0, 250, 40, 1.0f, false, 0},  // at the maximum
      {80, 0, 0, 250, 40, 1.0f, true, 50},   // 40 * 100 / 80
      {0, 48, 64, 250, 40, 1.0f, true, 50},  // distance 80 through y and z
      {30, 0, 0, 250, 40, 1.0f, true, 100},  // within the minimum
      {30, 0, 0, 250, 40, 2.0f, true, 127},  // factor above 1: clamped
      {30, 0, 0, 250, 40, -1.0f, true, 0},   // negative factor: clamped
      {30, 0, 0, 250, 40, NAN, false, 0},    // not a number: nothing plays
      {INFINITY, 0, 0, 250, 40, 1.0f, false, 0},
  };
  auto image = Tone();
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z << " factor " << c.factor);
    // Without these two calls the records of earlier rows would be counted again and their voices
    // would stay occupied.
    GetSoundDriver()->ClearRecords();
    StopAllSounds();
    EXPECT_EQ(c.plays, PlayDigital(image, c.x, c.y, c.z, c.maxD, c.minD, c.factor));
    auto played = Records(PlayRecord::k2D);
    // A mismatch has to end the test here, since played[0] is read next and does not exist in an
    // empty list.
    ASSERT_EQ(c.plays ? 1u : 0u, played.size());
    if (c.plays) {
      EXPECT_FLOAT_EQ(c.volume / 127.0f, played[0].gain);
    }
  }
}

// With all 16 voices taken, the 17th call is refused; no running sound is cut off to make room.
// Distance 0 lies within the minimum, so it needs no division by the distance.
TEST_F(SoundTest, VoicesAreReusedOnlyWhenFinished) {
  Start("recording", 1);
  auto image = Tone();
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(PlayDigital(image, 0, 0, 0, 250, 40, 1.0f));
  EXPECT_FALSE(PlayDigital(image, 0, 0, 0, 250, 40, 1.0f));  // every voice busy
  StopAllSounds();
  EXPECT_TRUE(PlayDigital(image, 0, 0, 0, 250, 40, 1.0f));
  // An image that decoded to nothing never starts.
  EXPECT_FALSE(PlayDigital(std::make_shared<plat::audio::WaveImage>(), 0, 0, 0, 250, 40, 1.0f));
  EXPECT_FALSE(PlayDigital(nullptr, 0, 0, 0, 250, 40, 1.0f));
}

// Unlike the 2D call, a source beyond the maximum distance still starts and returns true, with
// gain 0. For the first source the distance gives 100 * 40 / 80 = 50, and the factor 0.5 then
// halves 50 / 127.
TEST_F(SoundTest, ThreeDimensionalEffectsCarryPositionAndGain) {
  Start("recording", 2);
  auto image = Tone();
  Set3dSoundVolume(100);
  ASSERT_TRUE(PlayDigital3d(image, 80, 0, 0, 250, 40, 0.5f));
  ASSERT_TRUE(PlayDigital3d(image, 0, 0, -300, 250, 40, 1.0f));
  auto played = Records(PlayRecord::k3D);
  ASSERT_EQ(2u, played.size());
  EXPECT_FLOAT_EQ(80.0f, played[0].x);
  EXPECT_FLOAT_EQ(50 / 127.0f * 0.5f, played[0].gain);  // volume 50, distance 80 of min 40
  EXPECT_FLOAT_EQ(0.0f, played[1].gain);                // beyond the maximum: silent
  EXPECT_TRUE(Records(PlayRecord::k2D).empty());
}

TEST_F(SoundTest, ListenerFollowsTheCameraYaw) {
  Start("recording", 2);
  // The expected values below come from GetSin and GetCos, so the tables must be filled before the
  // loop.
  InitTrigTables();
  struct Case {
    float yaw;
    // Truncation comes after the subtraction: 180 - 45.7 = 134.3 gives 134, whereas cutting the
    // yaw to 45 first would give 135.
    int a;  // 180 - yaw, truncated
  } const kCases[] = {{180.0f, 0}, {90.0f, 90}, {0.0f, 180}, {45.7f, 134}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.yaw);
    GetSoundDriver()->ClearRecords();
    SetListenerYaw(c.yaw);
    auto l = Records(PlayRecord::kListener);
    ASSERT_EQ(1u, l.size());
    // The direction is (sin a, 0, -cos a): yaw 180 faces -z, yaw 90 faces +x and yaw 0 faces +z.
    // The up vector keeps y = 1 throughout.
    EXPECT_FLOAT_EQ(GetSin(c.a), l[0].x);
    EXPECT_FLOAT_EQ(0.0f, l[0].y);
    EXPECT_FLOAT_EQ(-GetCos(c.a), l[0].z);
    EXPECT_FLOAT_EQ(1.0f, l[0].uy);
  }
}

TEST_F(SoundTest, StreamsStartOnceAndRefuseBadNames) {
  TempGameRoot root;
  auto wave = datakit::WritePcmWave(22050, 2, 16, datakit::MakeTone(22050, 2, 4410, 220, 8000));
  root.Write("bgm/01.wav", wave);
  root.Write("bgm/02.wav", wave);
  Start("recording", 1);
  PlayStream("bgm\\01.wav");
  PlayStream("bgm\\01.wav");  // already playing: not restarted
  EXPECT_EQ(1u, Records(PlayRecord::kStream).size());
  EXPECT_STREQ("bgm\\01.wav", PlayingStreamName());
  PlayStream("BGM\\02.WAV");  // another file replaces it (found whatever the letter case)
  auto streams = Records(PlayRecord::kStream);
  ASSERT_EQ(2u, streams.size());
  EXPECT_NE(std::string::npos, streams[1].file.find("02.wav"));
  SetStreamVolume(40);
  // While a stream is playing, PauseStream returns the stream volume, here the 40 set just above;
  // without a stream it returns 0.
  EXPECT_EQ(40, PauseStream(1));
  StopStream();
  EXPECT_STREQ("", PlayingStreamName());
  EXPECT_EQ(0, PauseStream(0));  // no stream

  // The prefix has 4 bytes, so 4 + 252 = 256, a length that is refused.
  const std::string tooLong = "bgm\\" + std::string(252, 'a');  // 256 bytes
  for (const std::string& bad :
       {std::string("..\\outside.wav"), tooLong, std::string("bgm\\missing.mp3")}) {
    SCOPED_TRACE(bad.substr(0, 20));
    GetSoundDriver()->ClearRecords();
    PlayStream(bad.c_str());
    EXPECT_TRUE(Records(PlayRecord::kStream).empty());
  }
  // The switch is cleared after a successful start, so PlayStream has to look at it on each call
  // and not just at initialization.
  g_soundEnabled = 0;
  StopStream();
  PlayStream("bgm\\01.wav");  // sound off: nothing
  EXPECT_STREQ("", PlayingStreamName());
}

// The wave file really exists, so the missing stream record is due to the lost device and not to a
// failed file lookup.
TEST_F(SoundTest, ALostDeviceTurnsEveryCallIntoANoOp) {
  TempGameRoot root;
  root.Write("bgm/01.wav",
             datakit::WritePcmWave(22050, 1, 16, datakit::MakeTone(22050, 1, 100, 440, 100)));
  Start("recording", 2);
  InitTrigTables();
  GetSoundDriver()->SimulateLost();
  EXPECT_FALSE(PlayDigital3d(Tone(), 10, 0, 0, 250, 40, 1.0f));
  EXPECT_FALSE(PlayDigital(Tone(), 10, 0, 0, 250, 40, 1.0f));
  PlayStream("bgm\\01.wav");
  SetListenerYaw(90);
  StopAllSounds();
  SetStreamVolume(20);
  EXPECT_EQ(0, PauseStream(1));
  EXPECT_TRUE(GetSoundDriver()->Records().empty());
  EXPECT_EQ(20, GetStreamVolume());  // the volumes are still kept for the options
}

// Runs without the fixture, so it sets and clears the environment variable itself. The calls after
// the failed start run with a null driver, including the shutdown.
TEST(SoundInit, NoDeviceFailsFast) {
  setenv("QUILLFEN_AUDIO", "none", 1);
  g_soundEnabled = 2;
  EXPECT_FALSE(InitSoundSystem());
  EXPECT_EQ(nullptr, GetSoundDriver());
  // Every call is then harmless.
  EXPECT_FALSE(PlayDigital3d(Tone(), 0, 0, 0, 250, 40, 1.0f));
  PlayStream("bgm\\01.mp3");
  SetListenerYaw(10);
  StopAllSounds();
  ShutdownSoundSystem();
  unsetenv("QUILLFEN_AUDIO");
}

// ---- the loopback backend: the rendered mix ----

struct Levels {
  double left = 0, right = 0;  // mean absolute sample
  int peak = 0;
};
// Renders interleaved stereo, left at even and right at odd indexes. Successive calls continue the
// same mix, so a test can render and discard frames to let time pass. frames must be above 0
// because the sums are divided by it.
Levels Render(int frames) {
  std::vector<int16_t> mix(static_cast<size_t>(frames) * 2);
  EXPECT_TRUE(GetSoundDriver()->Render(mix.data(), frames));
  Levels l;
  for (int i = 0; i < frames; ++i) {
    l.left += std::abs(mix[2 * i]);
    l.right += std::abs(mix[2 * i + 1]);
    // Widening to int before abs lets -32768 become 32768, which int16_t can't hold.
    l.peak = std::max({l.peak, std::abs(int{mix[2 * i]}), std::abs(int{mix[2 * i + 1]})});
  }
  l.left /= frames;
  l.right /= frames;
  return l;
}

TEST_F(SoundTest, LoopbackPansAThreeDimensionalSourceToItsSide) {
  Start("loopback", 2);
  ASSERT_TRUE(PlayDigital3d(Tone(), 100, 0, 0, 250, 40, 1.0f));  // to the right (+x)
  Levels l = Render(2048);
  // The absolute floor rules out near silence, which the ratio check alone could let through.
  EXPECT_GT(l.right, 100.0);
  EXPECT_GT(l.right, 2 * l.left);
  // The first source must be gone, or its right-hand sound would mix into the second measurement.
  StopAllSounds();
  ASSERT_TRUE(PlayDigital3d(Tone(), -100, 0, 0, 250, 40, 1.0f));
  l = Render(2048);
  EXPECT_GT(l.left, 2 * l.right);
}

TEST_F(SoundTest, LoopbackStreamFadesAndPauses) {
  TempGameRoot root;
  root.Write("bgm/loop.wav",
             datakit::WritePcmWave(22050, 2, 16, datakit::MakeTone(22050, 2, 2205, 441, 10000)));
  Start("loopback", 1);
  PlayStream("bgm\\loop.wav");
  Levels loud = Render(4096);  // longer than the file: it loops
  EXPECT_GT(loud.left, 1000.0);
  Levels stillLoud = Render(4096);
  EXPECT_GT(stillLoud.left, 1000.0);
  SetStreamVolume(25);
  Render(512);  // the gain change settles
  Levels quiet = Render(4096);
  // Volume 25 against the earlier 100 is a quarter for a linear gain; the bound of 0.4 leaves some
  // margin.
  EXPECT_LT(quiet.left, loud.left * 0.4);
  EXPECT_GT(quiet.left, 0.0);
  PauseStream(1);
  Render(4096);  // the mixer's filters ring out
  Levels paused = Render(4096);
  EXPECT_LE(paused.peak, 1);  // silence, up to the mixer's dither of one step
  PauseStream(0);
  Levels resumed = Render(4096);
  // Only sound above zero is required, as the volume is still 25 after the pause.
  EXPECT_GT(resumed.left, 0.0);
}

}  // namespace
