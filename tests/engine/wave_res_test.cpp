// CWaveRes and PlayWave over data-kit waves in a temporary data folder, on the recording backend.
#include "engine/wave_res.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "core/device_settings.h"
#include "core/resource_manager.h"
#include "datakit/wave_writer.h"
#include "engine/sound.h"
#include "platform/audio.h"
#include "support/message_box_script.h"
#include "support/temp_game_root.h"

namespace {

using plat::audio::PlayRecord;

// Loads and plays generated waves through the global resource manager and reads from the recording
// driver what was started. SetUp selects that driver through the environment before
// InitSoundSystem, then writes the same tone as PCM and as ADPCM. PlayWave gets its sound by way
// of the manager's cache, so the tests compare the cached count, the resource and its image with
// the driver's records. Manager, switches and driver are global, so the cache is emptied before
// and after each test.
class WaveResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QUILLFEN_AUDIO", "recording", 1);
    g_readFolder = true;
    GetResourceManager()->UnloadAll();
    g_soundEnabled = 1;
    g_soundEffectsOn = 1;
    SetSoundVolume(100);
    ASSERT_TRUE(InitSoundSystem());
    tone_ = datakit::MakeTone(22050, 1, 2000, 440, 12000);
    root_.Write("data/wav/click.wav", datakit::WritePcmWave(22050, 1, 16, tone_));
    root_.Write("data/wav/skill.wav", datakit::WriteImaAdpcmWave(22050, 1, tone_));
  }
  void TearDown() override {
    ShutdownSoundSystem();
    GetResourceManager()->UnloadAll();
    unsetenv("QUILLFEN_AUDIO");
    g_soundEnabled = 2;
    g_soundEffectsOn = 1;
  }
  // Counts records of the two start kinds, so other kinds the driver may log do not disturb the
  // totals.
  size_t Starts() {
    size_t n = 0;
    for (const PlayRecord& r : GetSoundDriver()->Records())
      if (r.kind == PlayRecord::k2D || r.kind == PlayRecord::k3D) ++n;
    return n;
  }
  TempGameRoot root_;
  std::vector<int16_t> tone_;
};

TEST_F(WaveResTest, EffectsOffLoadsNothing) {
  g_soundEffectsOn = 0;
  EXPECT_FALSE(PlayWave("click.wav", 0, 0, 0, 250, 40, 1.0f));
  // The count shows that the refusal comes before the file is loaded, not just before it is
  // played.
  EXPECT_EQ(0u, GetResourceManager()->GetCachedCount());
  g_soundEffectsOn = 1;
  g_soundEnabled = 0;
  EXPECT_FALSE(PlayWave("click.wav", 0, 0, 0, 250, 40, 1.0f));
  EXPECT_EQ(0u, GetResourceManager()->GetCachedCount());
  g_soundEnabled = 1;
  EXPECT_TRUE(PlayWave("click.wav", 0, 0, 0, 250, 40, 1.0f));
  EXPECT_EQ(1u, GetResourceManager()->GetCachedCount());
}

TEST_F(WaveResTest, AdpcmIsDecodedOnceAndSharedByEveryPlay) {
  auto* res = dynamic_cast<CWaveRes*>(GetResourceManager()->GetRes("skill.wav"));
  ASSERT_NE(nullptr, res);
  ASSERT_NE(nullptr, res->GetImage());
  EXPECT_TRUE(res->IsDecompressed());
  // Kept as an address: finding the same one after two plays, one under an upper-case name, shows
  // the image was neither reloaded nor decoded again.
  const plat::audio::WaveImage* image = res->GetImage().get();
  EXPECT_EQ(2000u, image->Frames());
  EXPECT_TRUE(PlayWave("skill.wav", 10, 0, 0, 250, 40, 1.0f));
  EXPECT_TRUE(PlayWave("SKILL.WAV", 10, 0, 0, 250, 40, 1.0f));
  EXPECT_EQ(res, GetResourceManager()->GetRes("skill.wav"));
  EXPECT_EQ(image, res->GetImage().get());
  EXPECT_EQ(2u, Starts());
  // The plain PCM file is kept as decoded PCM too, not flagged as decompressed.
  auto* pcm = dynamic_cast<CWaveRes*>(GetResourceManager()->GetRes("click.wav"));
  ASSERT_NE(nullptr, pcm);
  EXPECT_FALSE(pcm->IsDecompressed());
  // PCM must come back sample for sample. ADPCM is lossy, so for that file the frame count is
  // checked instead.
  EXPECT_EQ(tone_, pcm->GetImage()->pcm);
}

TEST_F(WaveResTest, ModesAndDistances) {
  EXPECT_FALSE(PlayWave("click.wav", 300, 0, 0, 250, 40, 1.0f));  // mode 1, beyond the maximum
  EXPECT_EQ(0u, Starts());
  // The mode is changed while the system is down, so the new start-up already runs in mode 2.
  ShutdownSoundSystem();
  g_soundEnabled = 2;
  ASSERT_TRUE(InitSoundSystem());
  EXPECT_TRUE(PlayWave("click.wav", 300, 0, 0, 250, 40, 1.0f));  // 3D: started, silent
  auto records = GetSoundDriver()->Records();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(PlayRecord::k3D, records[0].kind);
  EXPECT_EQ(0.0f, records[0].gain);
  g_soundEnabled = 3;
  EXPECT_FALSE(PlayWave("click.wav", 0, 0, 0, 250, 40, 1.0f));
}

TEST_F(WaveResTest, DamagedFilesLoadWithoutSound) {
  auto good = datakit::WriteImaAdpcmWave(22050, 1, tone_);
  auto truncated = good;
  truncated.resize(good.size() / 2);
  auto lying = good;
  // With this low byte the size leaves a remainder of 2 when divided by 4, whatever the high byte
  // is: 254 is 63 groups and 2 bytes.
  lying[32] = 0xFE;  // block align no longer a whole number of 4-byte groups
  root_.Write("data/wav/truncated.wav", truncated);
  root_.Write("data/wav/lying.wav", lying);
  root_.Write("data/wav/text.wav", std::string("not a sound"));
  for (const char* name : {"truncated.wav", "lying.wav", "text.wav"}) {
    SCOPED_TRACE(name);
    auto* res = dynamic_cast<CWaveRes*>(GetResourceManager()->GetRes(name));
    ASSERT_NE(nullptr, res);  // the file was read: no box, cached like any other
    EXPECT_EQ(nullptr, res->GetImage());
    EXPECT_FALSE(PlayWave(name, 0, 0, 0, 250, 40, 1.0f));
  }
  EXPECT_EQ(0u, Starts());
}

TEST_F(WaveResTest, MissingFileShowsItsBox) {
  qftest::MessageBoxScript boxes;
  // The doubled backslash is a single one in the box text, so what follows is the letter n and not
  // a line break.
  boxes.Expect("Wave :: Cannot find File : wav\\nothere.wav")
      .Expect("Wave :: Cannot find File : wav\\nothere.wav")
      .Expect("Can't find file");
  EXPECT_FALSE(PlayWave("nothere.wav", 0, 0, 0, 250, 40, 1.0f));
  EXPECT_TRUE(boxes.AllSeen());
  // A name that climbs out of the data folder is refused before any look-up, even when the
  // file exists there.
  root_.Write("outside.wav", datakit::WritePcmWave(22050, 1, 16, tone_));
  // Wave names are looked up under data/wav, so two steps up lead to the root, where outside.wav
  // was just written. The refusal is therefore not a failed search.
  EXPECT_FALSE(PlayWave("..\\..\\outside.wav", 0, 0, 0, 250, 40, 1.0f));
  EXPECT_FALSE(PlayWave("c:\\outside.wav", 0, 0, 0, 250, 40, 1.0f));
  EXPECT_EQ(0u, Starts());
}

}  // namespace
