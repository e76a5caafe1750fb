// A recording stand-in for the services start-up, the window procedure and the modes call: every
// call is logged by name, results are set by the test, and each frame can run a test step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/device_settings.h"
#include "core/event_timer.h"
#include "core/frame_clock.h"
#include "core/mode_manager.h"

namespace qftest {

// Puts the process-wide state of start-up, the window and the modes back to its start values.
inline void ResetAppState() {
  // These variables outlive a test, so a value left by one test would carry over into the next.
  // Fixtures call this before the test and again after it, and start-up state here means active,
  // no quit or restore pending, and frame skipping on.
  g_appActive = 1;
  g_quitRequested = 0;
  g_needRestore = 0;
  g_otherWindowFound = 0;
  g_pcOption = 0;
  g_editionValue = 0;
  g_loginStartState = 0;
  g_frameSkip = 1;
  g_modeMgr = ModeManager{};
  GetDeviceSettings() = DeviceSettings{};
  // The event timer is shared by the whole process. An entry left by an earlier test would still
  // be due later and would run its callback in the middle of another test.
  GetEventTimer()->Clear();
}

// Calls that are not overridden here fall through to DefaultAppServices. Methods that return
// something answer from the public fields, so a test sets the fields first, sends its message and
// then compares the log, which keeps the calls in the order they were made.
class FakeAppServices : public DefaultAppServices {
 public:
  // The object installs itself for its lifetime, so one instance should be alive at a time.
  // Destroying a second one, even a temporary, passes null to SetAppServices while the first still
  // exists, and the first must then be installed again.
  FakeAppServices() { SetAppServices(this); }
  ~FakeAppServices() override { SetAppServices(nullptr); }

  // An entry is the call name, followed by a space and the arguments if there are any, as in
  // "DeviceInit 3". Only() depends on this format.
  std::vector<std::string> log;
  int serviceType = 0;
  int serverType = 1;
  bool soundOk = true;
  int deviceResult = 0;
  bool networkOk = true;
  bool fullScreen = false;
  // Window procedure inputs.
  bool languageHandles = false;
  // Zero means the movie took the key and handling stops there; the default 1 lets the key go on
  // to the hot keys.
  int videoKeyResult = 1;
  bool videoPlaying = false;
  bool hotKeyTaken = false;
  bool chatFocused = false;
  bool shortcutTaken = false;
  bool hasFocusWindow = false;
  // Handed out only while hasFocusWindow is set. In the key tests 3 means the focused window keeps
  // the key, and 0 passes it on.
  int focusResult = 0;
  int battleMode = 0, battleChatOpen = 0, battleChatJustOpened = 0;
  int candidateCount = 0, selectedCandidate = 0, compLength = 0;
  std::vector<std::string> candidateList;
  int candidateInfo[5] = {};
  bool modal = false;
  // Runs at every frame's present (the number of frames so far is passed).
  std::function<void(int)> onFrame;
  // Raised before onFrame runs, so the callback gets 1 for the first frame.
  int frames = 0;
  int idleFrames = 0;  // frames that presented nothing (inactive full screen)

  void Log(std::string s) { log.push_back(std::move(s)); }

// Builds an override that does nothing but log its own name. Stringising the name keeps the log
// text equal to the method name, and override makes the build fail if the base class signature
// changes.
#define QF_LOG(name) \
  void name() override { Log(#name); }
  QF_LOG(InstallCrashFilter)
  QF_LOG(SessionInitState)
  QF_LOG(SessionInit)
  QF_LOG(LoadNameTable)
  QF_LOG(ClearSoundEnabled)
  QF_LOG(CreateRenderer)
  QF_LOG(MouseInit)
  QF_LOG(LoadUIRectInfo)
  QF_LOG(PreloadAnimation)
  QF_LOG(LoadSkinList)
  QF_LOG(InitTrigTables)
  QF_LOG(PlayIntro)
  QF_LOG(ShutdownSoundSystem)
  QF_LOG(ReleaseBackBitmap)
  QF_LOG(CloseConnection)
  QF_LOG(ShutdownNetwork)
  QF_LOG(RemoveAllWindows)
  QF_LOG(SaveUIRectInfo)
  QF_LOG(UnloadAllResources)
  QF_LOG(DestroyTextures)
  QF_LOG(DestroyRenderer)
  QF_LOG(ReleaseDevice)
  QF_LOG(MouseRelease)
  QF_LOG(DeviceShowFrame)
  QF_LOG(ResetChatInput)
  QF_LOG(ClearBattleChatJustOpened)
  QF_LOG(OpenServicePage)
#undef QF_LOG
  void SaveOptions() override {
    // The default version still runs after the entry is logged, so the test sees both the call and
    // its real effect.
    Log("SaveOptions");
    DefaultAppServices::SaveOptions();
  }
  void SaveChatBanLog() override {
    Log("SaveChatBanLog");
    DefaultAppServices::SaveChatBanLog();
  }
  void OpenMainArchive(const char* name) override { Log(std::string("OpenMainArchive ") + name); }
  void LoadClientInfo(const char* name) override { Log(std::string("LoadClientInfo ") + name); }
  int ServiceType() override { return serviceType; }
  int ServerType() override { return serverType; }
  bool InitSoundSystem() override {
    // Logged before the result is returned, so a call that is set to fail still shows up in the
    // log.
    Log("InitSoundSystem");
    return soundOk;
  }
  int DeviceInit(plat::win::Window*, const DeviceSettings&, uint32_t flags) override {
    Log("DeviceInit " + std::to_string(flags));
    return deviceResult;
  }
  bool InitNetwork() override {
    Log("InitNetwork");
    return networkOk;
  }
  void SetScreenSize(int w, int h) override {
    Log("SetScreenSize " + std::to_string(w) + "x" + std::to_string(h));
  }
  bool DeviceIsFullScreen() override { return fullScreen; }
  // The entry is shorter than the method name: tests look for "MouseAcquire 1", not
  // "SetMouseAcquire 1". SetMousePosition is shortened in the same way.
  void SetMouseAcquire(bool on) override { Log(on ? "MouseAcquire 1" : "MouseAcquire 0"); }
  void SetMousePosition(int x, int y) override {
    Log("MousePosition " + std::to_string(x) + "," + std::to_string(y));
  }
  bool VideoIsPlaying() override { return videoPlaying; }
  void VideoPause(int p) override { Log("VideoPause " + std::to_string(p)); }
  int VideoOnKey(uint32_t key) override {
    Log("VideoOnKey " + std::to_string(key));
    return videoKeyResult;
  }
  intptr_t LanguageProcessMessage(plat::win::Window*, uint32_t, uintptr_t, intptr_t,
                                  bool* handled) override {
    *handled = languageHandles;
    // The 77 gives tests a result they can recognise when the window procedure returns the
    // language object's answer unchanged.
    return languageHandles ? 77 : 0;
  }
  int ImeCandidateCount() override { return candidateCount; }
  int ImeSelectedCandidate() override { return selectedCandidate; }
  std::string ImeCandidateNarrow(int i) override { return "c" + std::to_string(i); }
  int ImeCompLength() override { return compLength; }
  void LanguageOnKeyDown(uint32_t key, intptr_t) override {
    Log("LanguageOnKeyDown " + std::to_string(key));
  }
  void LanguageOnChar(uint32_t c, intptr_t) override { Log("LanguageOnChar " + std::to_string(c)); }
  void ShowCandidateList(const std::vector<std::string>& nine, const int info[5]) override {
    Log("ShowCandidateList");
    // Both arguments are copied so that a test can inspect them after the window procedure has
    // returned.
    candidateList = nine;
    for (int i = 0; i < 5; ++i) candidateInfo[i] = info[i];
  }
  void DeleteUiWindow(int id) override { Log("DeleteUiWindow " + std::to_string(id)); }
  void InvalidateUiWindow(int id) override { Log("InvalidateUiWindow " + std::to_string(id)); }
  bool ProcessHotKey(uint32_t key, int first) override {
    Log("ProcessHotKey " + std::to_string(key) + " " + std::to_string(first));
    return hotKeyTaken;
  }
  bool IsChatInputFocused() override { return chatFocused; }
  bool ProcessShortcutKey(uint32_t key, intptr_t) override {
    Log("ProcessShortcutKey " + std::to_string(key));
    return shortcutTaken;
  }
  bool SendKeyToFocus(uint32_t key, intptr_t, int* result) override {
    // Without a focused window nothing is logged and *result is left untouched, so callers may
    // read it only after a true return.
    if (!hasFocusWindow) return false;
    Log("SendKeyToFocus " + std::to_string(key));
    *result = focusResult;
    return true;
  }
  bool HasModalWindow() override { return modal; }
  int BattleMode() override { return battleMode; }
  int BattleChatOpen() override { return battleChatOpen; }
  int BattleChatJustOpened() override { return battleChatJustOpened; }
  void PresentFrame() override {
    ++frames;
    if (onFrame) onFrame(frames);
  }
  void IdleFrame() override { ++idleFrames; }
  void FadeOut(bool) override { Log("FadeOut"); }

  // The entries of the log for the call `name` (with or without arguments).
  std::vector<std::string> Only(const std::string& name) const {
    // Matches the whole entry or the name followed by a space. "MouseAcquire" finds "MouseAcquire
    // 1", while "SessionInit" does not pick up "SessionInitState".
    std::vector<std::string> out;
    for (const std::string& s : log)
      if (s == name || s.rfind(name + " ", 0) == 0) out.push_back(s);
    return out;
  }
};

}  // namespace qftest
