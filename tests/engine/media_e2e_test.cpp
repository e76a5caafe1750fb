// Media end to end on the real backends: the intro movie through SDL's offscreen window, the
// OpenGL device (Mesa's software renderer) and FFmpeg, stopped by a key that arrives as an SDL
// event; and an effect played through OpenAL Soft's wave-file output.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/device_settings.h"
#include "core/main_wnd_proc.h"
#include "datakit/bink_writer.h"
#include "datakit/wave_writer.h"
#include "engine/3d_device.h"
#include "engine/sound.h"
#include "engine/video_player.h"
#include "engine/wave_res.h"
#include "platform/gpu.h"
#include "platform/settings.h"
#include "platform/testing/input.h"
#include "platform/window.h"
#include "support/temp_game_root.h"

namespace {

TEST(MediaEndToEnd, IntroMovieOnTheRealDeviceStopsOnR) {
  TempGameRoot root;
  datakit::BinkMovieDesc d;
  d.width = 64;
  d.height = 48;
  d.frames = 20;
  d.fpsNum = 10;
  d.color = [](int f, int, int) { return f == 0 ? 0x00FF00u : 0xFF0000u; };  // green, then red
  root.Write(CVideoPlayer::kMovieName, datakit::WriteBinkMovie(d));
  SetAppServices(nullptr);
  if (auto key = plat::SettingsKey::Create(kRegistryBaseKey)) key->SetDword("BINKMODE", 1);

  plat::win::WindowDesc desc;
  desc.className = "QuillfenIntroE2E";
  desc.title = "IntroE2E";
  desc.clientWidth = 64;
  desc.clientHeight = 48;
  desc.proc = MainWndProc;
  plat::win::Window* window = plat::win::Window::Create(desc);
  ASSERT_NE(nullptr, window);
  SetMainWindow(window);
  DeviceSettings ds;
  ds.width = 64;
  ds.height = 48;
  ds.bitsPerPixel = 32;
  ASSERT_GE(InitDeviceFromSettings(window, ds, DEVF_BACKBUFFER | 4), 0);
  plat::win::Message m;
  while (plat::win::PeekMessage(m)) plat::win::DispatchMessage(m);

  plat::testing::Input::PostKey(window, 'R', true);  // read by the movie's own message loop
  g_videoPlayer.PlayIntro(0);
  EXPECT_FALSE(g_videoPlayer.IsPlaying());
  uint32_t seen = 9;
  if (auto key = plat::SettingsKey::Open(kRegistryBaseKey)) key->QueryDword("BINKMODE", seen);
  EXPECT_EQ(0u, seen);

  // The frame read back from the GPU: the first (green) frame, shown before the key took effect.
  plat::gpu::Surface* back = g_3dDevice.GetBackBuffer();
  ASSERT_NE(nullptr, back);
  plat::gpu::LockedRect lr;
  ASSERT_GE(back->Lock(nullptr, plat::gpu::kLockReadOnly, &lr), 0);
  uint32_t argb = plat::gpu::UnpackArgb(
      back->Format(), plat::gpu::ReadPixelValue(lr.bits + 20 * lr.pitch + 30 * 4, 4));
  back->Unlock();
  EXPECT_LT(int((argb >> 16) & 0xFF), 40);
  EXPECT_GT(int((argb >> 8) & 0xFF), 200);

  g_3dDevice.Release();
  SetMainWindow(nullptr);
  window->Destroy();
  while (plat::win::PeekMessage(m)) {
  }
}

// Runs in a fresh process (OpenAL Soft reads its drivers once per process): the device is the
// wave-file writer, so the mix the effect made can be read back.
void PlayAnEffectIntoAWaveFile(const std::string& mixPath) {
  TempGameRoot root;
  root.Write("data/wav/beep.wav",
             datakit::WritePcmWave(22050, 1, 16, datakit::MakeTone(22050, 1, 11025, 440, 16000)));
  g_readFolder = true;
  g_soundEnabled = 1;
  g_soundEffectsOn = 1;
  SetSoundVolume(127);
  if (!InitSoundSystem()) exit(2);
  if (!PlayWave("beep.wav", 0, 0, 0, 250, 40, 1.0f)) exit(3);
  // The device mixes in real time on its own thread: the writer's file (float32 samples after a
  // 44-byte or longer header) is read until the sound is in it, for as long as a loaded machine
  // may take.
  const auto peakOfMix = [&mixPath](size_t* size) {
    std::ifstream in(mixPath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    *size = bytes.size();
    float peak = 0;
    for (size_t i = 64; i + 4 <= bytes.size(); i += 4) {
      float v;
      std::memcpy(&v, bytes.data() + i, 4);
      if (std::isfinite(v)) peak = std::max(peak, std::fabs(v));
    }
    return peak;
  };
  size_t size = 0;
  float peak = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((peak = peakOfMix(&size)) <= 0.05f && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ShutdownSoundSystem();
  if (size < 1000) exit(4);
  exit(peak > 0.05f ? 0 : 5);
}

TEST(MediaEndToEnd, PlayedEffectReachesTheMix) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto dir =
      std::filesystem::temp_directory_path() / ("qf-mix-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string mix = (dir / "mix.wav").string();
  const std::string conf = (dir / "alsoft.conf").string();
  std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << mix << "\n";
  // Inherited by the child process that the death test starts.
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  const std::string savedDrivers = getenv("ALSOFT_DRIVERS") ? getenv("ALSOFT_DRIVERS") : "";
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("QUILLFEN_AUDIO", "real", 1);
  EXPECT_EXIT(PlayAnEffectIntoAWaveFile(mix), ::testing::ExitedWithCode(0), "");
  unsetenv("QUILLFEN_AUDIO");
  unsetenv("ALSOFT_CONF");
  setenv("ALSOFT_DRIVERS", savedDrivers.c_str(), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
