// The player's options in the settings store: Session::Init, Session::LoadOptions and
// Session::SaveOptions, the option globals and the services they call.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/client_info.h"
#include "core/device_settings.h"
#include "core/error_msg.h"
#include "core/game_random.h"
#include "core/option_services.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "session/session.h"

// Moves the player's options between the settings store and the globals and session fields the
// game runs on. Session::Init seeds the random generators, builds the tables and then calls
// LoadOptions, which replaces missing values with defaults and limits the camera view. Volumes and
// the skin name also go out through the optional callbacks of OptionServices, with copies here
// standing in for callbacks that are not set. SaveOptions collects the current values, asking
// those callbacks where it can, and writes them under the names LoadOptions reads. A callback
// registered after LoadOptions has run does not get the loaded values from here.
int32_t g_isSoundOn = 1;
int32_t g_streamVolume = 100;
int32_t g_isFixedCamera = 0;
// The starting values of the four view settings equal the fallbacks in LoadOptions, so they also
// hold when there is no option key to read.
float g_outdoorViewLatitude = -45.0f;
float g_outdoorViewDistance = 300.0f;
float g_indoorViewLatitude = -45.0f;
float g_indoorViewDistance = 300.0f;
uint8_t g_isBrannoxID = 0;

namespace {

const char* const kBaseKey = kRegistryBaseKey;
const char* const kOptionKey = kRegistryOptionKey;
constexpr size_t kSkinNameSize = 128;     // string field of "SKINNAME", terminator included
constexpr size_t kExcludedNameSize = 64;  // string field of each "EXNAME%d"
constexpr size_t kMaxExcluded = 20;       // the most each refusal list's count says

const char* const kEmbeddedFonts[] = {
    "RixSquirrel_10.eot", "RixLoveangel_10.eot", "RixNHCgogo_10.eot",
    "RixDiary_10.eot",    "RixMiniHeart_10.eot", "RixFreshman_10.eot",
    "RixKid_10.eot",      "RixMagic_10.eot",     "RixJJangu_10.eot"};

// Copies kept while the owning service is not registered.
int32_t g_soundVolumeCopy = 100;
// The same text LoadOptions falls back to, so a save before a load stores the default skin.
std::string g_skinNameCopy = "<Basic Skin>";

OptionServices& Services() { return GetOptionServices(); }

// Empty unless a test sets it; each write checks it before calling.
std::function<void(const std::string&)> g_writeTrace;

// Writes the values of one key, noting any failure and tracing each write for the tests.
struct OptionWriter {
  // Only borrowed: the writer must not be used after the key is closed.
  plat::SettingsKey& key;
  // Appears in the trace only; the stored name does not include it.
  const char* prefix;
  // Refers to the one flag of SaveOptions, so a failure under either key lasts to the end of the
  // save.
  bool& ok;
  // Takes 64 bits so that signed values and sizes both fit, then keeps the low 32. A -1 is stored
  // as 4294967295, and the cast to int32_t in LoadOptions makes it -1 again.
  void Dword(const char* name, int64_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    // The &= does not short-circuit: after a failure the remaining values are still written.
    ok &= key.SetDword(name, v);
    if (g_writeTrace) g_writeTrace(prefix + std::string(name) + "=" + std::to_string(v));
  }
  void String(const char* name, const std::string& value) {
    ok &= key.SetString(name, value);
    if (g_writeTrace) g_writeTrace(prefix + std::string(name) + "=\"" + value + "\"");
  }
};

// The global is set even without a service, because SaveOptions reads the stream volume from it.
void ApplyStreamVolume(int32_t v) {
  g_streamVolume = v;
  if (Services().setStreamVolume) Services().setStreamVolume(v);
}

// One option drives both the plain and the 3D sound volume; each setter is optional.
void ApplySoundVolume(int32_t v) {
  g_soundVolumeCopy = v;
  if (Services().setSoundVolume) Services().setSoundVolume(v);
  if (Services().set3dSoundVolume) Services().set3dSoundVolume(v);
}

// The service is asked first, so a volume changed there since loading is the one that gets saved.
int32_t CurrentSoundVolume() {
  return Services().getSoundVolume ? Services().getSoundVolume() : g_soundVolumeCopy;
}

std::string CurrentSkinName() {
  return Services().getCurSkinName ? Services().getCurSkinName() : g_skinNameCopy;
}

void SetSkinName(const std::string& name) {
  g_skinNameCopy = name;
  if (Services().setCurSkinName) Services().setCurSkinName(name);
}

// Gives 0 without a service, which the inverted entries of the command table turn into 1.
int32_t Toggle(int32_t msgId) {
  return Services().getCommandToggle ? Services().getCommandToggle(msgId) : 0;
}

// On false the outputs may be unset, so the caller must not use them. A registered callback
// decides alone, even if it fails; the main window is asked only when there is none.
bool SavedWindowPosition(int32_t* left, int32_t* top) {
  if (Services().getWindowRect) return Services().getWindowRect(left, top);
  plat::win::Window* window = GetMainWindow();
  if (!window) return false;
  const plat::win::Rect r = window->WindowRect();
  *left = r.left;
  *top = r.top;
  return true;
}

// Any stored value but 0 becomes 1, so a 5 in the store loads as 1.
int32_t Bool(uint32_t v) { return v != 0 ? 1 : 0; }

// The fallback covers a value that is missing or cannot be read as a 32-bit number.
uint32_t ReadDword(const plat::SettingsKey& key, const char* name, uint32_t fallback) {
  uint32_t v = 0;
  return key.QueryDword(name, v) ? v : fallback;
}

// Floats are kept as the 32 bits of the float in a 32-bit value.
float ReadFloat(const plat::SettingsKey& key, const char* name, float fallback) {
  uint32_t bits = 0;
  if (!key.QueryDword(name, bits)) return fallback;
  float v;
  // Copies the bits, not the number: 0x43960000 in the store is 300.0f.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The reverse of ReadFloat. Handing the float itself to Dword would convert its value and lose the
// fraction, storing 300.5 as 300.
uint32_t FloatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// A string value in a field of `size` bytes: at most size - 1 bytes of text.
std::string Field(const std::string& text, size_t size) { return text.substr(0, size - 1); }

}  // namespace

// Created on the first call, so other files can set callbacks on it at any time, even from the
// initialisers of their globals.
OptionServices& GetOptionServices() {
  static OptionServices services;
  return services;
}

// Callbacks that are to receive the loaded volumes and skin must be registered before this runs.
void Session::Init() {
  std::srand(plat::TimeMs());
  SeedGameRand(plat::TimeMs());
  InitTables();
  LoadOptions();
  // The fonts are requested only for the Korean service, and only if something can load them.
  if (GetServiceType() == SERVICE_KOREA && Services().loadEmbeddedFonts) {
    Services().loadEmbeddedFonts(
        g_deployment.m_webSite,
        std::vector<std::string>(std::begin(kEmbeddedFonts), std::end(kEmbeddedFonts)));
  }
}

void Session::LoadOptions() {
  // Without this key FOG is not touched here.
  if (auto base = plat::SettingsKey::Open(kBaseKey)) {
    FOG = Bool(ReadDword(*base, "FOG", 1));
    base->Close();
  }
  if (auto key = plat::SettingsKey::Open(kOptionKey)) {
    const plat::SettingsKey& k = *key;
    isEffectOn = Bool(ReadDword(k, "isEffectOn", 1));
    bgmIsPaused = Bool(ReadDword(k, "bgmIsPaused", 0));
    g_isSoundOn = Bool(ReadDword(k, "isSoundOn", 1));
    const int32_t streamVolume = static_cast<int32_t>(ReadDword(k, "streamVolume", 100));
    const int32_t soundVolume = static_cast<int32_t>(ReadDword(k, "soundVolume", 100));
    // Kept as the full number, not reduced to 0 or 1.
    m_bAutoOpenDetailWindowIfLowMemory =
        static_cast<int32_t>(ReadDword(k, "m_bAutoOpenDetailWindowIfLowMemory", 1));
    ApplyStreamVolume(streamVolume);
    ApplySoundVolume(soundVolume);
    m_monsterSnapOn_Skill = Bool(ReadDword(k, "m_monsterSnapOn_Skill", 1));
    m_monsterSnapOn_NoSkill = Bool(ReadDword(k, "m_monsterSnapOn_NoSkill", 0));
    // Not stored itself: it starts from the setting for snapping without a skill.
    m_isSnapOn = m_monsterSnapOn_NoSkill;
    m_isItemSnap = Bool(ReadDword(k, "m_isItemSnap", 0));
    m_isShowWhisperWnd = Bool(ReadDword(k, "m_isShowWhisperWnd", 1));
    m_isShowWhisperWnd_Friend = static_cast<int32_t>(ReadDword(k, "m_isShowWhisperWnd_Friend", 1));
    // The friend setting implies the general one: stored values of 0 for the general and 2 for the
    // friend setting load as 1 and 2.
    if (m_isShowWhisperWnd_Friend != 0) m_isShowWhisperWnd = 1;
    m_isPlayWhisperOpenSound = Bool(ReadDword(k, "m_isPlayWhisperOpenSound", 1));
    m_bMakeMissEffect = Bool(ReadDword(k, "m_bMakeMissEffect", 1));
    g_isFixedCamera = Bool(ReadDword(k, "g_isFixedCamera", 0));
    g_outdoorViewLatitude = ReadFloat(k, "g_outdoorViewLatitude", -45.0f);
    g_outdoorViewDistance = ReadFloat(k, "g_outdoorViewDistance", 300.0f);
    g_indoorViewLatitude = ReadFloat(k, "g_indoorViewLatitude", -45.0f);
    g_indoorViewDistance = ReadFloat(k, "g_indoorViewDistance", 300.0f);
    // std::clamp would pass a NaN through; these comparisons turn it into the lower limit.
    auto clamp = [](float v, float lo, float hi) { return !(v >= lo) ? lo : (v > hi ? hi : v); };
    // The store can hold any bits, so the limits apply after reading: -80 becomes -65, and so does
    // a NaN.
    g_outdoorViewLatitude = clamp(g_outdoorViewLatitude, -65.0f, -25.0f);
    g_outdoorViewDistance = clamp(g_outdoorViewDistance, kMinViewDistance, kMaxOutdoorViewDistance);
    // The indoor range is narrower: -60 is allowed outdoors but becomes -55 here.
    g_indoorViewLatitude = clamp(g_indoorViewLatitude, -55.0f, -35.0f);
    g_indoorViewDistance = clamp(g_indoorViewDistance, kMinViewDistance, kMaxIndoorViewDistance);
    // As large as the field SaveOptions cuts the name to, so a name saved there fits with its
    // terminator.
    char skin[kSkinNameSize];
    uint32_t size = sizeof skin;
    SetSkinName(k.QueryString("SKINNAME", skin, size) ? std::string(skin) : "<Basic Skin>");
    onHoUserAI = Bool(ReadDword(k, "onHoUserAI", 0));
    onMerUserAI = Bool(ReadDword(k, "onMerUserAI", 0));
    m_isNoCtrl = Bool(ReadDword(k, "m_isNoCtrl", 0));
    // Keeps the low byte as it is, without reducing it to 0 or 1.
    g_isBrannoxID = static_cast<uint8_t>(ReadDword(k, "g_isBrannoxID", 0));
    m_isSimpleSkillWnd = static_cast<uint8_t>(Bool(ReadDword(k, "m_isSimpleSkillWnd", 0)));
    m_bShowSkillDescript = static_cast<uint8_t>(Bool(ReadDword(k, "m_bShowSkillDescript", 0)));
    key->Close();
  } else {
    // Only these options are reset. The view, snap, whisper and skin settings keep the values they
    // had before the call.
    FOG = 1;
    isEffectOn = 1;
    bgmIsPaused = 0;
    ApplySoundVolume(100);
    g_isSoundOn = 1;
    ApplyStreamVolume(100);
    onHoUserAI = 0;
    onMerUserAI = 0;
  }

  // For commands whose listed state is the opposite of their toggle: 7, 113 and 147.
  auto inverted = [](int32_t toggle) { return toggle == 0 ? 1 : 0; };
  const int32_t battleMode = GetAppServices().BattleMode();
  // The callback is tested before the call, so without one the window counts as closed.
  const bool windowOpen = Services().isCommandWindowOpen && Services().isCommandWindowOpen();
  // Each pair is a state and its message id, the same number Toggle is asked for. The table is
  // built after both branches above so that entry 11 has the loaded sound setting. It is a
  // snapshot: a toggle changed later does not show in it until the next load.
  m_commandStates = {
      {inverted(Toggle(7)), 7},
      {Toggle(8), 8},
      {g_isSoundOn, 11},
      {battleMode, 134},
      {windowOpen ? 1 : 0, 42},
      {Toggle(135), 135},
      {Toggle(105), 105},
      {Toggle(108), 108},
      {Toggle(112), 112},
      {inverted(Toggle(113)), 113},
      {inverted(Toggle(147)), 147},
      {Toggle(106), 106},
      {Toggle(140), 140},
      {Toggle(53), 53},
      {0, 114},
      {0, 137},
      {Toggle(119), 119},
      {Toggle(120), 120},
      {0, 121},
      {static_cast<uint8_t>(Toggle(107)), 107},
      {Toggle(60), 60},
      {Toggle(164), 164},
      {Toggle(166), 166},
  };
}

// Carries on after a failure so that as many options as possible are kept, and returns true only
// if each step worked.
bool Session::SaveOptions() {
  bool ok = true;
  // Create, where LoadOptions uses Open: a first save has to make the key.
  if (auto base = plat::SettingsKey::Create(kBaseKey)) {
    OptionWriter w{*base, "", ok};
    // LoadOptions reads back only FOG from this key; the other three values come from the device
    // settings.
    const DeviceSettings& device = GetDeviceSettings();
    w.Dword("SPRITEMODE", device.spriteMode);
    w.Dword("TEXTUREMODE", device.textureMode);
    w.Dword("TRILINEARFILTER", device.trilinearFilter);
    w.Dword("FOG", FOG);
    base->Close();
  } else {
    ok = false;
  }
  if (auto key = plat::SettingsKey::Create(kOptionKey)) {
    OptionWriter w{*key, "Option\\", ok};
    w.Dword("isEffectOn", isEffectOn);
    w.Dword("bgmIsPaused", bgmIsPaused);
    w.Dword("isSoundOn", g_isSoundOn);
    w.Dword("streamVolume", g_streamVolume);
    w.Dword("soundVolume", CurrentSoundVolume());
    w.Dword("m_monsterSnapOn_Skill", m_monsterSnapOn_Skill);
    w.Dword("m_monsterSnapOn_NoSkill", m_monsterSnapOn_NoSkill);
    w.Dword("m_isItemSnap", m_isItemSnap);
    w.Dword("m_isShowWhisperWnd", m_isShowWhisperWnd);
    w.Dword("m_isShowWhisperWnd_Friend", m_isShowWhisperWnd_Friend);
    w.Dword("m_isPlayWhisperOpenSound", m_isPlayWhisperOpenSound);
    // Must go through FloatBits, since LoadOptions reads the four view values as bits.
    w.Dword("g_outdoorViewLatitude", FloatBits(g_outdoorViewLatitude));
    w.Dword("g_outdoorViewDistance", FloatBits(g_outdoorViewDistance));
    w.Dword("g_indoorViewLatitude", FloatBits(g_indoorViewLatitude));
    w.Dword("g_indoorViewDistance", FloatBits(g_indoorViewDistance));
    w.Dword("m_bMakeMissEffect", m_bMakeMissEffect);
    w.Dword("g_isFixedCamera", g_isFixedCamera);
    w.Dword("m_bAutoOpenDetailWindowIfLowMemory", m_bAutoOpenDetailWindowIfLowMemory);
    // Cut to 127 bytes, which leaves room for the terminator in the buffer LoadOptions reads into.
    w.String("SKINNAME", Field(CurrentSkinName(), kSkinNameSize));
    // The counts stop at 20, every entry is written (nothing reads the lists back).
    w.Dword("NUMEXNAME", static_cast<int64_t>(std::min(m_excludedNames.size(), kMaxExcluded)));
    // With 25 names the count says 20, but EXNAME0 to EXNAME24 are written. Nothing is deleted, so
    // entries from an earlier, longer list stay in the store.
    for (size_t i = 0; i < m_excludedNames.size(); ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "EXNAME%zu", i);
      // Each name is cut to 63 bytes.
      w.String(name, Field(m_excludedNames[i], kExcludedNameSize));
    }
    w.Dword("NUMEXAID", static_cast<int64_t>(std::min(m_ignoredIds.size(), kMaxExcluded)));
    for (size_t i = 0; i < m_ignoredIds.size(); ++i) {
      char name[24];
      std::snprintf(name, sizeof name, "EXAID%zu", i);
      w.Dword(name, m_ignoredIds[i]);
    }
    w.Dword("onHoUserAI", onHoUserAI);
    w.Dword("onMerUserAI", onMerUserAI);
    w.Dword("m_isNoCtrl", m_isNoCtrl);
    w.Dword("g_isBrannoxID", g_isBrannoxID);
    int32_t left = 0, top = 0;
    // Without a position nothing is written, and an earlier one in the store stays. A negative
    // left edge such as -8 is stored as 4294967288; ComputeWindowPosition takes the low 16 bits as
    // signed and gets -8 back.
    if (SavedWindowPosition(&left, &top)) {
      w.Dword("window_left", left);
      w.Dword("window_top", top);
    }
    w.Dword("m_isSimpleSkillWnd", m_isSimpleSkillWnd);
    w.Dword("m_bShowSkillDescript", m_bShowSkillDescript);
    key->Close();
  } else {
    ok = false;
  }
  // Runs even when a write has failed, so the values that were accepted still reach the file.
  ok &= plat::Settings().Flush();
  // One message stands for all failures of the save, however many there were.
  if (!ok) {
    const std::string text = "Cannot save the options to " + plat::Settings().FilePath();
    ShowErrorMsg(text.c_str());
  }
  return ok;
}

// Passing an empty function turns the trace off. A trace stays set until it is replaced, so
// whatever it captures must live as long.
void SetOptionWriteTraceForTest(std::function<void(const std::string&)> trace) {
  g_writeTrace = std::move(trace);
}
