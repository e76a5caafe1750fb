// The options in the settings store: defaults, 0/1 rules, clamps, the fall-back without the
// Option key, the save order as one golden list, round trips, the refusal lists, the command-state
// list, the embedded fonts of service 0 and a failed save.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/app_services.h"
#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/option_services.h"
#include "platform/settings.h"
#include "session/session.h"
#include "support/message_box_script.h"

namespace {

// FOG and the device values sit directly under the base key, the rest under its Option subkey. The
// two can exist apart, which the missing-key test relies on.
const char* const kBase = "Software\\Brannox Soft\\Quillfen";
const char* const kOption = "Software\\Brannox Soft\\Quillfen\\Option";

// The store has no float type, so camera values travel as the raw 32 bits in a dword. memcpy
// copies the bits without a numeric conversion: -30.0f becomes 0xC1F00000, which the save trace
// prints as 3253731328.
uint32_t BitsOf(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Load and save work on process-wide state as well as on the Session: the active store, the option
// services, the device settings and the g_ globals. The fixture puts these back around each test,
// so that no test depends on the order in which they run.
class SessionOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseSettingsStore(&store_);
    GetOptionServices() = OptionServices();
    ResetGlobals();
  }
  // The trace and the service callbacks capture locals of the test body by reference, so they must
  // be cleared before anything can call them again. The store is detached here because store_ is
  // destroyed with the fixture, after TearDown.
  void TearDown() override {
    SetOptionWriteTraceForTest(nullptr);
    GetOptionServices() = OptionServices();
    GetDeviceSettings() = DeviceSettings();
    plat::UseSettingsStore(nullptr);
    ResetGlobals();
    ResetClientInfo();
  }
  // These match the values that LoadOptions gives for an empty Option key. The round-trip test
  // also calls this between save and load, so that leftover globals cannot pass for values read
  // back.
  static void ResetGlobals() {
    g_isSoundOn = 1;
    g_streamVolume = 100;
    g_isFixedCamera = 0;
    g_outdoorViewLatitude = g_indoorViewLatitude = -45.0f;
    g_outdoorViewDistance = g_indoorViewDistance = 300.0f;
    g_isBrannoxID = 0;
  }
  // The key is created first, so a test can set a value without preparing the path. Writing under
  // kBase does not create the Option key.
  void SetDword(const char* key, const char* name, uint32_t v) {
    store_.CreateKey(plat::Hive::kLocalMachine, key);
    store_.Set(plat::Hive::kLocalMachine, key, name, plat::ValueType::kDword, &v, 4);
  }
  // The size passed is the text length without a terminating zero.
  void SetString(const char* key, const char* name, const std::string& v) {
    store_.CreateKey(plat::Hive::kLocalMachine, key);
    store_.Set(plat::Hive::kLocalMachine, key, name, plat::ValueType::kString, v.data(),
               static_cast<uint32_t>(v.size()));
  }
  // The size goes in as the capacity of v, 4 bytes. A value stored under another type counts as
  // not found, so a false result covers both a missing name and a wrong type.
  bool GetDword(const char* key, const char* name, uint32_t* v) {
    plat::ValueType type;
    uint32_t size = 4;
    return store_.Query(plat::Hive::kLocalMachine, key, name, &type, v, &size) &&
           type == plat::ValueType::kDword;
  }

  plat::SettingsStore store_;
};

TEST_F(SessionOptionsTest, DefaultsWhenTheOptionKeyIsEmpty) {
  // The key exists but holds no values, so each option falls back on its own. A missing key takes
  // a different path, with fewer members reset, as a later test shows.
  store_.CreateKey(plat::Hive::kLocalMachine, kOption);
  std::vector<int32_t> volumes;
  GetOptionServices().setStreamVolume = [&](int32_t v) { volumes.push_back(v); };
  std::string skin;
  GetOptionServices().setCurSkinName = [&](const std::string& s) { skin = s; };
  Session s;
  // Start from the opposite of the expected defaults, so that a 1 afterwards can only come from
  // LoadOptions and not from the Session constructor.
  s.m_isShowWhisperWnd = s.m_isPlayWhisperOpenSound = 0;
  s.m_monsterSnapOn_Skill = 0;
  s.isEffectOn = 0;
  s.LoadOptions();
  EXPECT_EQ(s.isEffectOn, 1);
  EXPECT_EQ(s.bgmIsPaused, 0);
  EXPECT_EQ(s.m_isShowWhisperWnd, 1);
  EXPECT_EQ(s.m_isPlayWhisperOpenSound, 1);
  EXPECT_EQ(s.m_monsterSnapOn_Skill, 1);
  EXPECT_EQ(s.m_monsterSnapOn_NoSkill, 0);
  EXPECT_EQ(s.m_isSnapOn, 0);
  EXPECT_EQ(s.m_bAutoOpenDetailWindowIfLowMemory, 1);
  EXPECT_EQ(s.m_bMakeMissEffect, 1);
  EXPECT_EQ(g_outdoorViewLatitude, -45.0f);
  EXPECT_EQ(g_indoorViewDistance, 300.0f);
  // The vector compares the number of calls as well as the value: the stream volume is applied
  // exactly once, at 100.
  EXPECT_EQ(volumes, std::vector<int32_t>{100});
  EXPECT_EQ(skin, "<Basic Skin>");
}

TEST_F(SessionOptionsTest, ValuesAreReadWithTheirRules) {
  SetDword(kBase, "FOG", 7);
  SetDword(kOption, "isEffectOn", 5);
  SetDword(kOption, "bgmIsPaused", 2);
  SetDword(kOption, "m_isShowWhisperWnd", 0);
  // Two rules meet here: the friend option keeps its stored 3 instead of being reduced to 1, and
  // being non-zero it overrides the 0 stored for m_isShowWhisperWnd.
  SetDword(kOption, "m_isShowWhisperWnd_Friend", 3);
  SetDword(kOption, "m_monsterSnapOn_NoSkill", 9);
  SetDword(kOption, "m_bAutoOpenDetailWindowIfLowMemory", 4);
  // Only the low byte of this one survives, so 0x1FF reads back as 0xFF.
  SetDword(kOption, "g_isBrannoxID", 0x1FF);
  // The low byte of 0x100 is zero, yet the expected result is 1: the whole dword has to be tested
  // for non-zero before it is narrowed.
  SetDword(kOption, "m_isSimpleSkillWnd", 0x100);
  SetDword(kOption, "g_isFixedCamera", 8);
  SetString(kOption, "SKINNAME", "Dark");
  std::string skin;
  GetOptionServices().setCurSkinName = [&](const std::string& s) { skin = s; };
  Session s;
  s.LoadOptions();
  EXPECT_EQ(s.FOG, 1);
  EXPECT_EQ(s.isEffectOn, 1);
  EXPECT_EQ(s.bgmIsPaused, 1);
  EXPECT_EQ(s.m_isShowWhisperWnd, 1);  // the friend option turns it on
  EXPECT_EQ(s.m_isShowWhisperWnd_Friend, 3);
  EXPECT_EQ(s.m_monsterSnapOn_NoSkill, 1);
  // No value is stored for m_isSnapOn itself. It was 0 in the defaults test with Skill 1 and
  // NoSkill 0, and turns 1 here where NoSkill is on too.
  EXPECT_EQ(s.m_isSnapOn, 1);
  EXPECT_EQ(s.m_bAutoOpenDetailWindowIfLowMemory, 4);
  EXPECT_EQ(g_isBrannoxID, 0xFF);
  EXPECT_EQ(s.m_isSimpleSkillWnd, 1);
  EXPECT_EQ(g_isFixedCamera, 1);
  EXPECT_EQ(skin, "Dark");
}

// The ranges are -65 to -25 and 230 to 400 outdoors, -55 to -35 and 230 to 300 indoors. Values
// inside come back unchanged, and NaN, which fails every ordered comparison, has to land on the
// lower bound of 230.
TEST_F(SessionOptionsTest, CameraValuesAreClamped) {
  struct Case {
    const char* name;
    float stored, expected;
    float* global;
  } cases[] = {
      {"g_outdoorViewLatitude", -80.0f, -65.0f, &g_outdoorViewLatitude},
      {"g_outdoorViewLatitude", -10.0f, -25.0f, &g_outdoorViewLatitude},
      {"g_outdoorViewLatitude", -30.5f, -30.5f, &g_outdoorViewLatitude},
      {"g_outdoorViewDistance", 500.0f, 400.0f, &g_outdoorViewDistance},
      {"g_outdoorViewDistance", 100.0f, 230.0f, &g_outdoorViewDistance},
      {"g_indoorViewLatitude", -60.0f, -55.0f, &g_indoorViewLatitude},
      {"g_indoorViewLatitude", -20.0f, -35.0f, &g_indoorViewLatitude},
      {"g_indoorViewDistance", 350.0f, 300.0f, &g_indoorViewDistance},
      {"g_indoorViewDistance", 231.25f, 231.25f, &g_indoorViewDistance},
      {"g_indoorViewDistance", std::numeric_limits<float>::quiet_NaN(), 230.0f,
       &g_indoorViewDistance},
  };
  // The store is shared by all the cases, so values from earlier rows stay in it. Each row
  // overwrites its own name and checks only its own global.
  for (const Case& c : cases) {
    SetDword(kOption, c.name, BitsOf(c.stored));
    Session s;
    s.LoadOptions();
    EXPECT_EQ(*c.global, c.expected) << c.name << " " << c.stored;
  }
}

TEST_F(SessionOptionsTest, MissingOptionKeyGivesTheStartValuesAndFullVolumes) {
  // This creates the base key but not Option. The stored 0 must be ignored: FOG is expected to be
  // 1 below, so without the Option key even the base value does not count.
  SetDword(kBase, "FOG", 0);
  std::vector<std::string> calls;
  OptionServices& services = GetOptionServices();
  services.setStreamVolume = [&](int32_t v) { calls.push_back("stream" + std::to_string(v)); };
  services.setSoundVolume = [&](int32_t v) { calls.push_back("sound" + std::to_string(v)); };
  services.set3dSoundVolume = [&](int32_t v) { calls.push_back("3d" + std::to_string(v)); };
  g_isSoundOn = 0;
  g_streamVolume = 20;
  Session s;
  // Each member starts away from its usual value. The effect, music and AI flags must be reset,
  // while the whisper, skill snap and item snap members must keep what is set here, because this
  // path leaves them alone.
  s.isEffectOn = 0;
  s.bgmIsPaused = 1;
  s.onHoUserAI = s.onMerUserAI = 1;
  s.m_isShowWhisperWnd = 0;
  s.m_monsterSnapOn_Skill = 0;
  s.m_isItemSnap = 1;
  s.LoadOptions();
  EXPECT_EQ(s.FOG, 1);
  EXPECT_EQ(s.isEffectOn, 1);
  EXPECT_EQ(s.bgmIsPaused, 0);
  EXPECT_EQ(s.onHoUserAI, 0);
  EXPECT_EQ(s.onMerUserAI, 0);
  EXPECT_EQ(g_isSoundOn, 1);
  EXPECT_EQ(g_streamVolume, 100);
  // One shared list for the three callbacks also fixes their order: sound, 3D sound, then stream,
  // each at full volume despite the 20 set before.
  EXPECT_EQ(calls, (std::vector<std::string>{"sound100", "3d100", "stream100"}));
  EXPECT_EQ(s.m_isShowWhisperWnd, 0);
  EXPECT_EQ(s.m_monsterSnapOn_Skill, 0);
  EXPECT_EQ(s.m_isItemSnap, 1);
}

TEST_F(SessionOptionsTest, SaveOrderIsTheGoldenList) {
  std::vector<std::string> written;
  // The trace receives one text per written value, in write order, with the name relative to the
  // base key. This checks the order, which reading the store back could not show.
  SetOptionWriteTraceForTest([&](const std::string& w) { written.push_back(w); });
  OptionServices& services = GetOptionServices();
  GetDeviceSettings().spriteMode = 1;
  GetDeviceSettings().textureMode = 0;
  GetDeviceSettings().trilinearFilter = 1;
  services.getSoundVolume = [] { return 77; };
  services.getCurSkinName = [] { return std::string("Blue"); };
  // Dwords are unsigned, so a left edge of -4 is written as 2^32 - 4 = 4294967292 in the list
  // below.
  services.getWindowRect = [](int32_t* left, int32_t* top) {
    *left = -4;
    *top = 30;
    return true;
  };
  Session s;
  s.FOG = 0;
  s.m_excludedNames = {"alice", "bob"};
  s.m_ignoredIds = {2000001};
  g_streamVolume = 64;
  g_outdoorViewLatitude = -30.0f;
  g_isBrannoxID = 1;
  ASSERT_TRUE(s.SaveOptions());
  // Adding, removing or moving a write in SaveOptions means changing this list too. Strings appear
  // in quotes, camera floats as the decimal value of their bits, and each refusal list writes its
  // count before its entries.
  const std::vector<std::string> golden = {
      "SPRITEMODE=1",
      "TEXTUREMODE=0",
      "TRILINEARFILTER=1",
      "FOG=0",
      "Option\\isEffectOn=1",
      "Option\\bgmIsPaused=0",
      "Option\\isSoundOn=1",
      "Option\\streamVolume=64",
      "Option\\soundVolume=77",
      "Option\\m_monsterSnapOn_Skill=1",
      "Option\\m_monsterSnapOn_NoSkill=0",
      "Option\\m_isItemSnap=0",
      "Option\\m_isShowWhisperWnd=1",
      "Option\\m_isShowWhisperWnd_Friend=1",
      "Option\\m_isPlayWhisperOpenSound=1",
      "Option\\g_outdoorViewLatitude=" + std::to_string(BitsOf(-30.0f)),
      "Option\\g_outdoorViewDistance=" + std::to_string(BitsOf(300.0f)),
      "Option\\g_indoorViewLatitude=" + std::to_string(BitsOf(-45.0f)),
      "Option\\g_indoorViewDistance=" + std::to_string(BitsOf(300.0f)),
      "Option\\m_bMakeMissEffect=1",
      "Option\\g_isFixedCamera=0",
      "Option\\m_bAutoOpenDetailWindowIfLowMemory=1",
      "Option\\SKINNAME=\"Blue\"",
      "Option\\NUMEXNAME=2",
      "Option\\EXNAME0=\"alice\"",
      "Option\\EXNAME1=\"bob\"",
      "Option\\NUMEXAID=1",
      "Option\\EXAID0=2000001",
      "Option\\onHoUserAI=0",
      "Option\\onMerUserAI=0",
      "Option\\m_isNoCtrl=0",
      "Option\\g_isBrannoxID=1",
      "Option\\window_left=4294967292",
      "Option\\window_top=30",
      "Option\\m_isSimpleSkillWnd=0",
      "Option\\m_bShowSkillDescript=0",
  };
  EXPECT_EQ(written, golden);
}

TEST_F(SessionOptionsTest, SavedOptionsReadBackTheSame) {
  Session out;
  out.isEffectOn = 0;
  out.bgmIsPaused = 1;
  out.m_monsterSnapOn_Skill = 0;
  out.m_monsterSnapOn_NoSkill = 1;
  out.m_isItemSnap = 1;
  out.m_isShowWhisperWnd = 0;
  // The friend option must be off as well: loading a non-zero one would turn m_isShowWhisperWnd
  // back on and break the check for 0 below.
  out.m_isShowWhisperWnd_Friend = 0;
  out.m_isPlayWhisperOpenSound = 0;
  out.m_bMakeMissEffect = 0;
  out.m_bAutoOpenDetailWindowIfLowMemory = 0;
  out.onHoUserAI = out.onMerUserAI = out.m_isNoCtrl = 1;
  out.m_isSimpleSkillWnd = out.m_bShowSkillDescript = 1;
  g_isSoundOn = 0;
  g_streamVolume = 33;
  g_isFixedCamera = 1;
  g_outdoorViewLatitude = -61.125f;
  g_outdoorViewDistance = 399.5f;
  g_indoorViewLatitude = -36.0f;
  g_indoorViewDistance = 250.75f;
  g_isBrannoxID = 1;
  ASSERT_TRUE(out.SaveOptions());
  ResetGlobals();
  Session in;
  in.LoadOptions();
  EXPECT_EQ(in.isEffectOn, 0);
  EXPECT_EQ(in.bgmIsPaused, 1);
  EXPECT_EQ(in.m_monsterSnapOn_Skill, 0);
  EXPECT_EQ(in.m_monsterSnapOn_NoSkill, 1);
  EXPECT_EQ(in.m_isItemSnap, 1);
  EXPECT_EQ(in.m_isShowWhisperWnd, 0);
  EXPECT_EQ(in.m_isPlayWhisperOpenSound, 0);
  EXPECT_EQ(in.m_bMakeMissEffect, 0);
  EXPECT_EQ(in.m_bAutoOpenDetailWindowIfLowMemory, 0);
  EXPECT_EQ(in.onHoUserAI + in.onMerUserAI + in.m_isNoCtrl, 3);
  EXPECT_EQ(in.m_isSimpleSkillWnd + in.m_bShowSkillDescript, 2);
  EXPECT_EQ(g_isSoundOn, 0);
  EXPECT_EQ(g_streamVolume, 33);
  EXPECT_EQ(g_isFixedCamera, 1);
  // Comparing bits shows that the floats come back exactly. All four lie inside their clamp
  // ranges, so loading does not alter them.
  EXPECT_EQ(BitsOf(g_outdoorViewLatitude), BitsOf(-61.125f));
  EXPECT_EQ(BitsOf(g_outdoorViewDistance), BitsOf(399.5f));
  EXPECT_EQ(BitsOf(g_indoorViewLatitude), BitsOf(-36.0f));
  EXPECT_EQ(BitsOf(g_indoorViewDistance), BitsOf(250.75f));
  EXPECT_EQ(g_isBrannoxID, 1);
  uint32_t volume = 0;
  ASSERT_TRUE(GetDword(kOption, "soundVolume", &volume));
  EXPECT_EQ(volume, 100u);  // without a sound module the last applied volume is kept
}

// Thirty entries go into each list, past the count limit of 20, and two strings are made longer
// than their fields.
TEST_F(SessionOptionsTest, RefusalListsCountAtMost20AndNamesAreCutToTheirFields) {
  Session s;
  for (int i = 0; i < 30; ++i) {
    s.m_excludedNames.push_back("name" + std::to_string(i));
    s.m_ignoredIds.push_back(static_cast<uint32_t>(1000 + i));
  }
  s.m_excludedNames[0] = std::string(100, 'n');
  GetOptionServices().getCurSkinName = [] { return std::string(300, 's'); };
  ASSERT_TRUE(s.SaveOptions());
  uint32_t v = 0;
  ASSERT_TRUE(GetDword(kOption, "NUMEXNAME", &v));
  EXPECT_EQ(v, 20u);
  ASSERT_TRUE(GetDword(kOption, "NUMEXAID", &v));
  EXPECT_EQ(v, 20u);
  // The counts stop at 20; every entry is written.
  ASSERT_TRUE(GetDword(kOption, "EXAID29", &v));
  EXPECT_EQ(v, 1029u);
  EXPECT_FALSE(GetDword(kOption, "EXAID30", &v));
  // This opens the key through the platform layer, which works on the store installed in SetUp, to
  // read strings, for which the fixture has no helper.
  auto key = plat::SettingsKey::Open(kOption);
  ASSERT_TRUE(key.has_value());
  std::string text;
  ASSERT_TRUE(key->QueryString("EXNAME0", text));
  // The 100-character name is cut to 63 characters, and the 300-character skin name below to 127.
  EXPECT_EQ(text, std::string(63, 'n'));
  ASSERT_TRUE(key->QueryString("EXNAME29", text));
  EXPECT_EQ(text, "name29");
  EXPECT_FALSE(key->QueryString("EXNAME30", text));
  ASSERT_TRUE(key->QueryString("SKINNAME", text));
  EXPECT_EQ(text, std::string(127, 's'));
}

TEST_F(SessionOptionsTest, CommandStateListInItsOrder) {
  store_.CreateKey(plat::Hive::kLocalMachine, kOption);
  SetDword(kOption, "isSoundOn", 0);
  OptionServices& services = GetOptionServices();
  // Other ids answer with their parity, so an entry that breaks it, such as 7 with 0 or 134 with
  // 1, must take its value from elsewhere. Id 107 answers 0x101 and must be listed as 1, not 257.
  services.getCommandToggle = [](int32_t id) { return id == 107 ? 0x101 : id % 2; };
  struct BattleOn : DefaultAppServices {
    int BattleMode() override { return 1; }
  } battleOn;
  SetAppServices(&battleOn);
  services.isCommandWindowOpen = [] { return true; };
  Session s;
  s.LoadOptions();
  // battleOn is a local object, so it is taken out of use right after the load, before the checks
  // and before it goes out of scope.
  SetAppServices(nullptr);
  std::vector<std::pair<int32_t, int32_t>> got;
  for (const CommandState& c : s.m_commandStates) got.emplace_back(c.msgId, c.value);
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {7, 0},   {8, 0},   {11, 0},  {134, 1}, {42, 1},  {135, 1}, {105, 1}, {108, 0},
      {112, 0}, {113, 0}, {147, 0}, {106, 0}, {140, 0}, {53, 1},  {114, 0}, {137, 0},
      {119, 1}, {120, 0}, {121, 0}, {107, 1}, {60, 0},  {164, 0}, {166, 0}};
  EXPECT_EQ(got, expected);
}

TEST_F(SessionOptionsTest, EmbeddedFontsOnlyForTheKoreanService) {
  store_.CreateKey(plat::Hive::kLocalMachine, kDeploymentKey);
  SetString(kDeploymentKey, "WebSite", "http://fonts.example/");
  // The value must be in the store before this call, which picks up the site address that Init
  // later hands to the font loader as root.
  LoadDeploymentSettings();
  std::string root;
  std::vector<std::string> files;
  GetOptionServices().loadEmbeddedFonts = [&](const std::string& r,
                                              const std::vector<std::string>& f) {
    root = r;
    files = f;
  };
  // The service without fonts goes first: files keeps its content once the callback has run, so
  // the empty check would mean nothing after the other one.
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  Session().Init();
  EXPECT_TRUE(files.empty());
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  Session().Init();
  EXPECT_EQ(root, "http://fonts.example/");
  EXPECT_EQ(files, (std::vector<std::string>{
                       "RixSquirrel_10.eot", "RixLoveangel_10.eot", "RixNHCgogo_10.eot",
                       "RixDiary_10.eot", "RixMiniHeart_10.eot", "RixFreshman_10.eot",
                       "RixKid_10.eot", "RixMagic_10.eot", "RixJJangu_10.eot"}));
}

TEST_F(SessionOptionsTest, FailedSaveIsReported) {
  namespace fs = std::filesystem;
  // A regular file stands where the store needs a folder, so settings.reg can be neither read nor
  // created beneath it.
  const fs::path blocker = fs::temp_directory_path() / "qf-options-blocker";
  { std::ofstream(blocker) << "not a folder"; }
  plat::SettingsStore fileStore((blocker / "settings.reg").string());
  plat::UseSettingsStore(&fileStore);
  qftest::MessageBoxScript boxes;
  // The store reports once that it cannot use the file; the save then reports its own failure.
  boxes.Expect("could not be read").Expect("Cannot save the options");
  Session s;
  // The checks from here on do not end the test when they fail, so the store is still switched
  // back and the blocker removed.
  EXPECT_FALSE(s.SaveOptions());
  EXPECT_TRUE(boxes.AllSeen());
  EXPECT_NE(boxes.Calls().back().text.find("settings.reg"), std::string::npos);
  // fileStore is a local, so the fixture's store has to be active again before it is destroyed.
  plat::UseSettingsStore(&store_);
  fs::remove(blocker);
}

}  // namespace
