// Start-up: command line, login start state, single instance, window placement, device settings,
// the settings program loop, the self-update, and WinMain's order and failure exits.
#include "core/startup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/app_globals.h"
#include "core/device_settings.h"
#include "fake_app_services.h"
#include "login/login_mode.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/input.h"
#include "platform/testing/recording_process_runner.h"
#include "platform/window.h"
#include "support/message_box_script.h"
#include "core/mode.h"
#include "support/login_screen_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(CommandLine, SwitchesAndClientInfoName) {
  struct Case {
    std::string line, name;
    bool pc, edition;
  };
  const Case cases[] = {
      {"", "sclientinfo.xml", false, false},
      {"/account:mine.xml -x", "mine.xml", false, false},
      {"x /account:a.xml\tb", "a.xml", false, false},
      {"/account:", "", false, false},
      {"2qfn2", "sclientinfo.xml", false, true},
      {"-upc-", "sclientinfo.xml", true, false},
      {"/account:pcinfo.xml", "pcinfo.xml", true, false},  // "pc" anywhere counts
      {"/account:" + std::string(300, 'n'), std::string(255, 'n'), false, false},
  };
  for (const Case& c : cases) {
    CommandLineOptions o = ParseCommandLine(c.line);
    EXPECT_EQ(c.name, o.clientInfoName) << c.line;
    EXPECT_EQ(c.pc, o.pc) << c.line;
    EXPECT_EQ(c.edition, o.edition2) << c.line;
  }
}

TEST(LoginStartState, ByServiceAndServerType) {
  const int cases[][3] = {
      {0, 5, 0}, {4, 1, 1}, {8, 0, 1}, {9, 2, 1}, {12, 1, 1}, {6, 0, 1}, {6, 5, 2},
      {6, 3, 0}, {2, 1, 2}, {3, 4, 2}, {7, 0, 2}, {7, 5, 2},  {7, 1, 0}, {19, 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c[2], ChooseLoginStartState(c[0], c[1])) << c[0] << "/" << c[1];
}

TEST(SingleInstance, ServiceTypesThatTakeTheLock) {
  const bool takes[20] = {false, false, true,  false, true,  false, true, true, true,  true,
                          false, true,  false, true,  false, true,  true, true, false, true};
  for (int t = 0; t < 20; ++t) EXPECT_EQ(takes[t], ServiceTakesInstanceLock(t)) << t;
}

TEST(WindowPlacement, SavedPositionOrCentred) {
  struct Case {
    int64_t left, top;  // -1000000: not saved
    int x, y;
  };
  const int64_t kNone = -1000000;
  const Case cases[] = {
      {kNone, kNone, 192, 144},  // centred on 1024 x 768 for 640 x 480
      {5000, 10, 192, 10},       // past the right edge: centred again, not moved to 384
      {-20, -5, 0, 0},           // negative: 0
      {384, 288, 384, 288},      // exactly at the edge stays
      {385, 289, 192, 144},     {0xFFFF, 0x10064, 0, 100},  // read as signed 16-bit: -1 and 100
  };
  for (const Case& c : cases) {
    uint32_t l = static_cast<uint32_t>(c.left), t = static_cast<uint32_t>(c.top);
    WindowPosition p = ComputeWindowPosition(
        1024, 768, 640, 480, true, c.left == kNone ? nullptr : &l, c.top == kNone ? nullptr : &t);
    EXPECT_EQ(c.x, p.x) << c.left;
    EXPECT_EQ(c.y, p.y) << c.top;
  }
  // Without the option key the centred position stands, even off the screen's edge.
  WindowPosition p = ComputeWindowPosition(800, 600, 1024, 768, false, nullptr, nullptr);
  EXPECT_EQ(-112, p.x);
  EXPECT_EQ(-84, p.y);
  p = ComputeWindowPosition(800, 600, 1024, 768, true, nullptr, nullptr);
  EXPECT_EQ(0, p.x);
  EXPECT_EQ(0, p.y);
}

// Tests with an in-memory settings store.
class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qftest::ResetAppState();
    plat::UseSettingsStore(&store_);
  }
  void TearDown() override {
    plat::UseSettingsStore(nullptr);
    qftest::ResetAppState();
  }
  plat::SettingsKey Base() { return std::move(*plat::SettingsKey::Create(kRegistryBaseKey)); }
  void WriteTypicalSettings() {
    auto key = Base();
    key.SetDword("ISFULLSCREENMODE", 0);
    key.SetDword("WIDTH", 800);
    key.SetDword("HEIGHT", 600);
  }
  plat::SettingsStore store_;
};

TEST_F(SettingsFixture, ReadDeviceSettingsDefaultsAndDerivedValues) {
  EXPECT_EQ(0, ReadDeviceSettings(0));  // no key: the settings program has not run
  Base();
  ASSERT_EQ(1, ReadDeviceSettings(0));
  DeviceSettings& s = GetDeviceSettings();
  EXPECT_EQ(640, s.windowedWidth);
  EXPECT_EQ(480, s.windowedHeight);
  EXPECT_EQ(1u, s.showTipsAtStartup);
  EXPECT_EQ(1u, s.lightMap);
  EXPECT_EQ(1, s.lightMapOn);
  EXPECT_EQ(2u, s.spriteMode);
  EXPECT_EQ(1, s.textureDivisor);
  EXPECT_EQ(2u, s.numSampleType);
  EXPECT_FALSE(s.soundEnabled);
  EXPECT_EQ(0, ReadDeviceSettings(15));  // service 15 needs "ISFULLSCREENMODE"

  struct Case {
    uint32_t spriteMode, textureMode, lightMap, tips;
    bool halveW, halveH;
    int divisor;
    uint8_t lightOn;
    uint32_t tipsOut;
  };
  const Case cases[] = {
      {0, 0, 1, 0, true, true, 4, 1, 0},
      {1, 1, 2, 5, false, true, 2, 0, 1},
      {3, 9, 0, 1, false, false, 1, 0, 1},
  };
  for (const Case& c : cases) {
    GetDeviceSettings() = DeviceSettings{};
    auto key = Base();
    key.SetDword("SPRITEMODE", c.spriteMode);
    key.SetDword("TEXTUREMODE", c.textureMode);
    key.SetDword("ISLIGHTMAP", c.lightMap);
    key.SetDword("SHOWTIPSATSTARTUP", c.tips);
    ASSERT_EQ(1, ReadDeviceSettings(0));
    EXPECT_EQ(c.halveW, s.sprHalveWidth) << c.spriteMode;
    EXPECT_EQ(c.halveH, s.sprHalveHeight) << c.spriteMode;
    EXPECT_EQ(c.divisor, s.textureDivisor) << c.textureMode;
    EXPECT_EQ(c.lightMap, s.lightMap);
    EXPECT_EQ(c.lightOn, s.lightMapOn) << c.lightMap;
    EXPECT_EQ(c.tipsOut, s.showTipsAtStartup) << c.tips;
  }

  // Windowed size from WIDTH x HEIGHT only when not full screen; GUIDs, sound values, provider.
  GetDeviceSettings() = DeviceSettings{};
  auto key = Base();
  key.SetDword("ISFULLSCREENMODE", 1);
  key.SetDword("WIDTH", 1024);
  key.SetDword("HEIGHT", 768);
  key.SetDword("SOUNDMODE", 1);
  key.SetDword("ISVOODOO", 3);
  const uint8_t guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  key.SetBinary("GUIDDEVICE", guid, 16);
  key.SetString("PROVIDERNAME", std::string(1023, 'p'));
  ASSERT_EQ(1, ReadDeviceSettings(15));
  EXPECT_EQ(640, s.windowedWidth);
  EXPECT_EQ(1024u, s.width);
  EXPECT_TRUE(s.soundEnabled);
  EXPECT_TRUE(s.voodooFlag);
  EXPECT_EQ(0, std::memcmp(guid, s.guidDevice, 16));
  EXPECT_EQ(std::string(1023, 'p'), s.providerName);
  // A provider name longer than its 1024-byte buffer is not read.
  GetDeviceSettings() = DeviceSettings{};
  key.SetString("PROVIDERNAME", std::string(1024, 'p'));
  key.SetDword("ISFULLSCREENMODE", 0);
  ASSERT_EQ(1, ReadDeviceSettings(0));
  EXPECT_EQ("", s.providerName);
  EXPECT_EQ(1024, s.windowedWidth);
  EXPECT_EQ(768, s.windowedHeight);
}

TEST_F(SettingsFixture, SettingsProgramRunsUntilSettingsExistBounded) {
  plat::testing::RecordingProcessRunner runner;
  // Present already: nothing runs.
  WriteTypicalSettings();
  EXPECT_TRUE(ObtainDeviceSettings("/opt/q/quillfen-setup", 0));
  EXPECT_TRUE(runner.calls.empty());

  // Missing: the program runs (and is waited for), then the settings are read again.
  plat::SettingsStore empty;
  plat::UseSettingsStore(&empty);
  runner.onRun = [&](const plat::testing::RecordingProcessRunner::Call&) {
    WriteTypicalSettings();
  };
  EXPECT_TRUE(ObtainDeviceSettings("/opt/q/quillfen-setup", 0));
  ASSERT_EQ(1u, runner.calls.size());
  EXPECT_EQ("/opt/q/quillfen-setup", runner.calls[0].program);
  EXPECT_TRUE(runner.calls[0].wait);
  EXPECT_EQ(800, GetDeviceSettings().windowedWidth);

  // A program that writes nothing is tried three times, then the player is told.
  plat::SettingsStore empty2;
  plat::UseSettingsStore(&empty2);
  runner.onRun = nullptr;
  runner.calls.clear();
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("still missing");
    EXPECT_FALSE(ObtainDeviceSettings("/opt/q/quillfen-setup", 0));
    EXPECT_TRUE(boxes.AllSeen());
  }
  EXPECT_EQ(3u, runner.calls.size());

  // One that cannot start ends at once.
  runner.startSucceeds = false;
  runner.calls.clear();
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("could not be started");
    EXPECT_FALSE(ObtainDeviceSettings("/opt/q/quillfen-setup", 0));
  }
  EXPECT_EQ(1u, runner.calls.size());
  plat::UseSettingsStore(&store_);
}

class SelfUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qf-update-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& name) { return fs::exists(dir_ + "/" + name); }
  std::string dir_;
  plat::testing::RecordingProcessRunner runner_;
};

TEST_F(SelfUpdateTest, OkReplacesAndRestartsCancelKeepsBoth) {
  EXPECT_EQ(SelfUpdateResult::kNoUpdate, RunSelfUpdate(dir_, "Quillfen.exe", "Zedazav.exe", 0));
  Write("Quillfen.exe", "old");
  Write("Zedazav.exe", "new");
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("Quillfen.exe is changed. Press ok to restart", plat::kIdCancel);
    EXPECT_EQ(SelfUpdateResult::kDeclined, RunSelfUpdate(dir_, "Quillfen.exe", "Zedazav.exe", 0));
    ASSERT_EQ(1u, boxes.Calls().size());
    EXPECT_EQ("Alert", boxes.Calls()[0].caption);
    EXPECT_EQ(plat::kMbOkCancel | plat::kMbIconInformation, boxes.Calls()[0].flags);
  }
  EXPECT_EQ("old", Read("Quillfen.exe"));
  EXPECT_TRUE(Exists("Zedazav.exe"));
  EXPECT_TRUE(runner_.calls.empty());
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("foi modificada", plat::kIdOk);
    EXPECT_EQ(SelfUpdateResult::kRestarted, RunSelfUpdate(dir_, "Quillfen.exe", "Zedazav.exe", 12));
  }
  EXPECT_EQ("new", Read("Quillfen.exe"));
  EXPECT_FALSE(Exists("Zedazav.exe"));
  ASSERT_EQ(1u, runner_.calls.size());
  EXPECT_EQ(dir_ + "/Quillfen.exe", runner_.calls[0].program);
  EXPECT_FALSE(runner_.calls[0].wait);
}

TEST_F(SelfUpdateTest, FailedReplaceKeepsTheLauncherAndGoesOn) {
  // A launcher that cannot be replaced (a folder with content stands in its place).
  fs::create_directories(dir_ + "/ombrel.exe/inside");
  Write("Duzor.exe", "new");
  qftest::MessageBoxScript boxes;
  boxes.Expect("is changed", plat::kIdOk);
  EXPECT_EQ(SelfUpdateResult::kReplaceFailed, RunSelfUpdate(dir_, "ombrel.exe", "Duzor.exe", 0));
  EXPECT_EQ(1u, boxes.Calls().size());  // the start goes on without a further box
  EXPECT_TRUE(fs::is_directory(dir_ + "/ombrel.exe/inside"));
  EXPECT_EQ("new", Read("Duzor.exe"));
  EXPECT_TRUE(runner_.calls.empty());
  EXPECT_TRUE(boxes.AllSeen());
}

// WinMain against recording services, an in-memory store and a real (offscreen) window.
class WinMainTest : public SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    WriteTypicalSettings();
    // Close the window from the first frame, as the player would.
    services_.onFrame = [](int frame) {
      if (frame == 1) plat::testing::Input::PostClose(GetMainWindow());
    };
  }
  void TearDown() override {
    StopMusicFades();  // the login frames start the music's fade-in
    SettingsFixture::TearDown();
  }
  plat::testing::FakeClock clock_{5000};
  qftest::FakeAppServices services_;
  qftest::LoginScreenFolder data_;  // what the login frames draw
};

TEST_F(WinMainTest, StartsInOrderRunsTheLoginModeAndTearsDownInOrder) {
  services_.serverType = 5;
  services_.serviceType = 7;
  EXPECT_EQ(0, WinMain("/account:other.xml 2qfn2", plat::win::kSwShowNormal));
  const std::vector<std::string> want = {
      "InstallCrashFilter",
      "OpenMainArchive sdata.bxf",
      "LoadClientInfo other.xml",
      "SessionInitState",
      "SessionInit",
      "LoadNameTable",
      "DeviceInit 6",
      "CreateRenderer",
      "InitNetwork",
      "MouseInit",
      "SetScreenSize 800x600",
      "LoadUIRectInfo",
      "PreloadAnimation",
      "LoadSkinList",
      "InitTrigTables",
      "PlayIntro",
      "FadeOut",
      "ShutdownSoundSystem",
      "ReleaseBackBitmap",
      "CloseConnection",
      "ShutdownNetwork",
      "RemoveAllWindows",
      "SaveUIRectInfo",
      "SaveOptions",
      "SaveChatBanLog",
      "UnloadAllResources",
      "DestroyTextures",
      "DestroyRenderer",
      "ReleaseDevice",
      "MouseRelease",
  };
  std::vector<std::string> got;
  for (const std::string& s : services_.log)
    if (s.rfind("Mouse", 0) != 0 || s == "MouseInit" || s == "MouseRelease") got.push_back(s);
  EXPECT_EQ(want, got);
  EXPECT_EQ(2, g_editionValue);
  EXPECT_EQ(0, g_pcOption);
  EXPECT_EQ(LOGINSTATE_LOGIN, g_loginStartState);  // the login mode ran from state 2
  EXPECT_EQ(plat::proc::CurrentDirectory(), g_workingDir);
  EXPECT_EQ(nullptr, GetMainWindow());
  EXPECT_EQ(2, services_.frames);  // the close arrives at the next frame's message pump
  // The window position was kept (by the options until they are built).
  auto option = plat::SettingsKey::Open(kRegistryOptionKey);
  ASSERT_TRUE(option);
  uint32_t left = 1;
  EXPECT_TRUE(option->QueryDword("window_left", left));
}

TEST_F(WinMainTest, FailingStepsEndWithOne) {
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("Audio System Init Failed");
    Base().SetDword("SOUNDMODE", 1);
    services_.soundOk = false;
    EXPECT_EQ(1, WinMain("", plat::win::kSwShowNormal));
    // Sound asked for but not started: the box, sound off, and the start ends before the device.
    EXPECT_EQ(std::vector<std::string>{"ClearSoundEnabled"}, services_.Only("ClearSoundEnabled"));
    // The start failed after the session's state was loaded: the failed start saves the chat-ban
    // log itself.
    EXPECT_EQ(std::vector<std::string>{"SaveChatBanLog"}, services_.Only("SaveChatBanLog"));
    EXPECT_TRUE(services_.Only("DeviceInit").empty());
    EXPECT_TRUE(boxes.AllSeen());
    EXPECT_EQ(1u, boxes.Calls().size());
  }
  GetMainWindow()->Destroy();  // an exit during start-up releases nothing
  SetMainWindow(nullptr);
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("Cannot init d3d OR bxf file has problem.");
    services_.soundOk = true;
    services_.deviceResult = -1;
    services_.log.clear();
    EXPECT_EQ(1, WinMain("", plat::win::kSwShowNormal));
    EXPECT_TRUE(services_.Only("CreateRenderer").empty());
    EXPECT_EQ(1u, services_.Only("SaveChatBanLog").size());
  }
  GetMainWindow()->Destroy();
  SetMainWindow(nullptr);
  services_.deviceResult = 0;
  services_.networkOk = false;
  services_.log.clear();
  EXPECT_EQ(1, WinMain("", plat::win::kSwShowNormal));  // the network shows its own message
  EXPECT_TRUE(services_.Only("MouseInit").empty());
  EXPECT_EQ(1u, services_.Only("SaveChatBanLog").size());
  GetMainWindow()->Destroy();
  SetMainWindow(nullptr);
}

TEST_F(WinMainTest, SingleInstancePerServiceType) {
  auto held = plat::proc::InstanceLock::TryAcquire("Global\\Surface");
  ASSERT_TRUE(held);
  services_.serviceType = 2;
  EXPECT_EQ(1, WinMain("", plat::win::kSwShowNormal));
  EXPECT_TRUE(services_.Only("SessionInit").empty());
  EXPECT_EQ(1u, services_.Only("SaveChatBanLog").size());  // the state was loaded
  EXPECT_EQ(nullptr, GetMainWindow());
  // Service type 0 never takes the lock: a second copy starts.
  services_.serviceType = 0;
  EXPECT_EQ(0, WinMain("", plat::win::kSwShowNormal));
  EXPECT_EQ(1u, services_.Only("SessionInit").size());
}

TEST_F(WinMainTest, MissingSettingsProgramEndsWithItsMessage) {
  plat::SettingsStore empty;
  plat::UseSettingsStore(&empty);
  qftest::MessageBoxScript boxes;
  boxes.Expect("could not be started");
  // The real runner: no settings program sits beside the test program.
  EXPECT_EQ(1, WinMain("", plat::win::kSwShowNormal));
  EXPECT_TRUE(boxes.AllSeen());
  EXPECT_TRUE(services_.Only("SessionInit").empty());
  EXPECT_EQ(1u, services_.Only("SaveChatBanLog").size());
  plat::UseSettingsStore(&store_);
}

}  // namespace
