// A map sound record end to end: the generated map's world file carries a type-3 record naming a
// wave the data kit wrote; entering the map on the OpenGL scene places a sound source, which
// stays silent while the player is far and plays its wave into the loopback mix once the player
// walks near.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <vector>

#include "actor/local_player.h"
#include "core/device_settings.h"
#include "core/option_services.h"
#include "datakit/wave_writer.h"
#include "effect/sound_source_object.h"
#include "engine/sound.h"
#include "game/game_mode.h"
#include "platform/audio.h"
#include "support/game_mode_scene.h"
#include "world/world.h"

namespace {

class MapSoundEndToEnd : public qftest::GameModeScene {
 protected:
  void TearDown() override {
    ShutdownSoundSystem();
    unsetenv("QUILLFEN_AUDIO");
    GetDeviceSettings() = savedDevice_;
    g_soundEnabled = savedEnabled_;
    g_isSoundOn = savedOn_;
    GameModeScene::TearDown();
  }
  // The loopback mixer in 3D mode, effects on.
  void StartSound() {
    setenv("QUILLFEN_AUDIO", "loopback", 1);
    savedDevice_ = GetDeviceSettings();
    savedEnabled_ = g_soundEnabled;
    savedOn_ = g_isSoundOn;
    GetDeviceSettings().numSampleType = 2;
    g_soundEnabled = 2;
    g_isSoundOn = 1;
    SetSoundVolume(100);
    Set3dSoundVolume(100);
    ASSERT_TRUE(InitSoundSystem());
  }
  // The mean absolute sample of the next frames of the mix.
  static double MixLevel(int frames = 2048) {
    std::vector<int16_t> mix(size_t(frames) * 2);
    EXPECT_TRUE(GetSoundDriver()->Render(mix.data(), frames));
    double sum = 0;
    for (int16_t s : mix) sum += std::abs(int(s));
    return sum / double(mix.size());
  }

  DeviceSettings savedDevice_;
  int32_t savedEnabled_ = 0, savedOn_ = 0;
};

TEST_F(MapSoundEndToEnd, ASoundRecordPlaysItsWaveOnceThePlayerIsNear) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 0;
  datakit::RswObjectDesc record;
  record.type = 3;
  record.name = "spring";
  record.fileName = "spring.wav";
  record.pos[0] = 60;
  record.pos[2] = 60;
  record.volume = 1;
  record.range = 20;
  record.cycle = 1;
  desc.extraObjects.push_back(record);
  if (!Start(desc, 160, 120)) GTEST_SKIP() << "no OpenGL device";
  data.Write("wav/spring.wav",
             datakit::WritePcmWave(22050, 1, 16, datakit::MakeTone(22050, 1, 22050, 440, 12000)));
  StartSound();
  GameMode mode;
  LocalPlayer* player = nullptr;
  mode.m_playerFactory = [&player] { return player = new LocalPlayer(); };
  Enter(mode);
  ASSERT_NE(player, nullptr);
  SoundSourceObject* source = nullptr;
  for (WorldObject* o : mode.m_world->m_objectList)
    if (auto* s = dynamic_cast<SoundSourceObject*>(o)) source = s;
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->m_waveName, "spring.wav");
  EXPECT_EQ(source->m_interval, 1000u);
  // Far away (more than 130 beyond the rectangle and its range): the mix stays silent.
  player->m_pos = {-60, 0, -60};
  Settle(mode, 10);
  EXPECT_LT(MixLevel(), 1.0);
  // Beside it: the tone sounds.
  player->m_pos = {50, 0, 50};
  Settle(mode, 5);
  EXPECT_GT(MixLevel(), 50.0);
  mode.OnExit();
}

}  // namespace
