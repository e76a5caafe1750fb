// WinMain: start-up, the mode runner and the tear-down; the main window and the message pump.
#include "core/startup.h"

#include <cstdio>
#include <optional>

#include "core/app_globals.h"
#include "core/app_services.h"
#include "core/device_settings.h"
#include "core/error_msg.h"
#include "core/event_timer.h"
#include "core/frame_clock.h"
#include "core/main_wnd_proc.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "core/option_services.h"
#include "login/login_mode.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace {

constexpr int kServiceKorea = 0;
constexpr int kServiceBrazil = 12;
constexpr int kServerTypePk = 5;
constexpr int kSettingsProgramTries = 3;

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

}  // namespace

CommandLineOptions ParseCommandLine(std::string_view commandLine) {
  CommandLineOptions o;
  o.edition2 = Contains(commandLine, "2qfn2");
  o.pc = Contains(commandLine, "pc");
  size_t at = commandLine.find("/account:");
  if (at != std::string_view::npos) {
    std::string_view rest = commandLine.substr(at + 9);
    size_t end = rest.find_first_of("\t ");
    if (end != std::string_view::npos) rest = rest.substr(0, end);
    if (rest.size() > 255) rest = rest.substr(0, 255);
    o.clientInfoName = std::string(rest);
  }
  return o;
}

int32_t ChooseLoginStartState(int serviceType, int serverType) {
  switch (serviceType) {
    case 0:
      return LOGINSTATE_WARNING;
    case 4:
    case 8:
    case 9:
    case 12:
      return LOGINSTATE_LICENSE;
    case 6:
      if (serverType == 0) return LOGINSTATE_LICENSE;
      if (serverType == kServerTypePk) return LOGINSTATE_SELECT_SERVICE;
      return LOGINSTATE_WARNING;
    case 2:
    case 3:
      return LOGINSTATE_SELECT_SERVICE;
    default:
      return (serverType == 0 || serverType == kServerTypePk) ? LOGINSTATE_SELECT_SERVICE
                                                              : LOGINSTATE_WARNING;
  }
}

bool ServiceTakesInstanceLock(int serviceType) {
  switch (serviceType) {
    case 0:
    case 1:
    case 3:
    case 5:
    case 10:
    case 12:
    case 14:
    case 18:
      return false;
    default:
      return true;
  }
}

WindowPosition ComputeWindowPosition(int screenWidth, int screenHeight, int windowWidth,
                                     int windowHeight, bool optionKeyOpened,
                                     const uint32_t* savedLeft, const uint32_t* savedTop) {
  int centredX = (screenWidth - windowWidth) / 2;
  int centredY = (screenHeight - windowHeight) / 2;
  if (!optionKeyOpened) return WindowPosition{centredX, centredY};
  int x = savedLeft ? static_cast<int16_t>(*savedLeft) : static_cast<int16_t>(centredX);
  int y = savedTop ? static_cast<int16_t>(*savedTop) : static_cast<int16_t>(centredY);
  if (x > screenWidth - windowWidth) x = centredX;
  if (x < 0) x = 0;
  if (y > screenHeight - windowHeight) y = centredY;
  if (y < 0) y = 0;
  return WindowPosition{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

SelfUpdateResult RunSelfUpdate(const std::string& folder, const std::string& launcherName,
                               const std::string& updateName, int serviceType) {
  // Both files are looked for in the program's own folder, never where the current folder is.
  std::string update = folder + "/" + updateName;
  std::string launcher = folder + "/" + launcherName;
  if (!plat::proc::ProgramFileExists(update)) return SelfUpdateResult::kNoUpdate;
  char text[512];
  std::snprintf(text, sizeof text,
                serviceType == kServiceBrazil ? "%s foi modificada. Clique em Ok para continuar."
                                              : "%s is changed. Press ok to restart",
                launcherName.c_str());
  if (plat::MessageBox(text, "Alert", plat::kMbOkCancel | plat::kMbIconInformation) != plat::kIdOk)
    return SelfUpdateResult::kDeclined;
  // One atomic rename: the old launcher stays until the new one has taken its place. When it
  // fails the start goes on, as after Cancel.
  if (!plat::proc::ReplaceProgramFile(update, launcher)) return SelfUpdateResult::kReplaceFailed;
  plat::proc::Run(launcher, {}, false);
  return SelfUpdateResult::kRestarted;
}

bool ObtainDeviceSettings(const std::string& settingsProgram, int serviceType) {
  char text[1200];
  for (int tries = 0; !ReadDeviceSettings(serviceType); ++tries) {
    if (tries == kSettingsProgramTries) {
      std::snprintf(text, sizeof text,
                    "The display and sound settings are still missing after running %s.",
                    settingsProgram.c_str());
      ShowErrorMsg(text);
      return false;
    }
    int exitCode = 0;
    if (!plat::proc::Run(settingsProgram, {}, true, &exitCode)) {
      std::snprintf(text, sizeof text, "The settings program %s could not be started.",
                    settingsProgram.c_str());
      ShowErrorMsg(text);
      return false;
    }
  }
  return true;
}

int CreateMainWindow(int showCommand) {
  (void)showCommand;  // the window is shown with SW_SHOW, as the original does
  g_otherWindowFound = plat::win::FindWindow(kMainWindowName, kMainWindowName) ? 1 : 0;
  DeviceSettings& ds = GetDeviceSettings();
  // The client area is the windowed size; the frame is the window manager's.
  plat::win::Point screen = plat::win::ScreenSize();
  uint32_t left = 0, top = 0;
  bool haveLeft = false, haveTop = false;
  auto optionKey = plat::SettingsKey::Open(kRegistryOptionKey);
  if (optionKey) {
    haveLeft = optionKey->QueryDword("window_left", left);
    haveTop = optionKey->QueryDword("window_top", top);
    optionKey->Close();
  }
  WindowPosition pos = ComputeWindowPosition(screen.x, screen.y, ds.windowedWidth,
                                             ds.windowedHeight, optionKey.has_value(),
                                             haveLeft ? &left : nullptr, haveTop ? &top : nullptr);
  plat::win::WindowDesc desc;
  desc.className = kMainWindowName;
  desc.title = kMainWindowName;
  desc.x = pos.x;
  desc.y = pos.y;
  desc.clientWidth = ds.windowedWidth;
  desc.clientHeight = ds.windowedHeight;
  desc.proc = MainWndProc;
  plat::win::Window* window = plat::win::Window::Create(desc);
  if (!window) {
    plat::MessageBox("Window Creation Failed", "ERROR", plat::kMbOk);
    return 0;
  }
  SetMainWindow(window);
  plat::SetMessageBoxOwner(window->NativeHandle());
  // The options keep the window's position.
  GetOptionServices().getWindowRect = [](int32_t* left, int32_t* top) {
    plat::win::Window* w = GetMainWindow();
    if (!w) return false;
    plat::win::Rect r = w->WindowRect();
    *left = r.left;
    *top = r.top;
    return true;
  };
  window->Show(plat::win::kSwShow);
  g_workingDir = plat::proc::CurrentDirectory();
  return 1;
}

int PumpMessages() {
  AppServices& services = GetAppServices();
  plat::win::Message m;
  while (plat::win::PeekMessage(m)) {
    if (m.msg == plat::win::kWmQuit) {
      g_quitRequested = 1;
      continue;
    }
    if (m.msg == plat::win::kWmKeyDown && m.wParam == plat::win::kVkProcessKey)
      services.LanguageOnImeKey(services.ImeVirtualKey(m.window));
    plat::win::TranslateMessage(m);
    plat::win::DispatchMessage(m);
  }
  return 0;
}

int WinMain(const std::string& commandLine, int showCommand) {
  AppServices& services = GetAppServices();
  // Crash report.
  services.InstallCrashFilter();
  // Command-line switches.
  CommandLineOptions options = ParseCommandLine(commandLine);
  if (options.edition2) g_editionValue = 2;
  if (options.pc) g_pcOption = 1;
  // The main archive (a missing one shows up later as missing files).
  services.OpenMainArchive("sdata.bxf");
  // Client information.
  services.LoadClientInfo(options.clientInfoName.c_str());
  const int serviceType = services.ServiceType();
  const std::string programFolder = plat::proc::ExecutableDirectory();
  // The launcher's self-update.
  if (RunSelfUpdate(programFolder, services.LauncherName(), services.UpdateName(), serviceType) ==
      SelfUpdateResult::kRestarted)
    return 0;
  // Session start-up state.
  services.SessionInitState();
  // From here the session holds the chat-ban log it read: a failed start writes it back through
  // the tear-down's step (never the session's destructor, which runs during static destruction,
  // after the file layer's converters are gone).
  auto failedStart = [&services] {
    services.SaveChatBanLog();
    return 1;
  };
  // Device settings, from the settings program when they are missing.
  if (!ObtainDeviceSettings(programFolder + "/" + kSettingsProgramName, serviceType))
    return failedStart();
  // The 24-bit FPU precision has no meaning here: float arithmetic is single precision already.
  // Timer resolution: the millisecond clock is always exact to 1 ms, the period asked for.
  g_timerPeriod = 1;
  // Frame timer (COM has no counterpart).
  ResetFrameTimer();
  // Single instance.
  std::optional<plat::proc::InstanceLock> instanceLock;
  if (ServiceTakesInstanceLock(serviceType)) {
    char name[64];
    std::snprintf(name, sizeof name, "Global\\%s", "Surface");
    instanceLock = plat::proc::InstanceLock::TryAcquire(name);
    if (!instanceLock) return failedStart();
  }
  // Session: tables and options. Resource name aliases.
  services.SessionInit();
  services.LoadNameTable();
  // Main window.
  if (!CreateMainWindow(showCommand)) return failedStart();
  plat::win::Window* window = GetMainWindow();
  DeviceSettings& ds = GetDeviceSettings();
  // Sound: when it is asked for and does not start, the start fails (the settings program turns
  // sound off on a machine without a sound device).
  if (ds.soundMode != 0 && !services.InitSoundSystem()) {
    ShowErrorMsg("Audio System Init Failed");
    services.ClearSoundEnabled();
    return failedStart();
  }
  // 3D device and renderer.
  if (services.DeviceInit(window, ds, ds.fullScreen ? 7u : 6u) < 0) {
    ShowErrorMsg("Cannot init d3d OR bxf file has problem.");
    return failedStart();
  }
  services.CreateRenderer();
  // Network (it shows its own message).
  if (!services.InitNetwork()) return failedStart();
  // World step.
  SetFrameRate(60);
  // Focus; the game draws its own cursor in full screen.
  window->SetFocus();
  if (services.DeviceIsFullScreen()) plat::win::SetSystemCursorVisible(false);
  // Mouse. Window manager. Model animation. Skins, degree tables.
  services.MouseInit();
  services.SetScreenSize(services.RendererWidth(), services.RendererHeight());
  services.LoadUIRectInfo();
  services.PreloadAnimation();
  services.LoadSkinList();
  services.InitTrigTables();
  // Where the login mode starts.
  g_loginStartState = ChooseLoginStartState(serviceType, services.ServerType());
  // Intro movie. The modes.
  services.PlayIntro();
  g_modeMgr.Run(MT_LOGIN, "login.rsw");
  // Tear-down.
  // The music fades call the sound module: they end before it does.
  StopMusicFades();
  services.ShutdownSoundSystem();
  services.ReleaseBackBitmap();
  services.CloseConnection();
  services.ShutdownNetwork();
  services.RemoveAllWindows();
  services.SaveUIRectInfo();
  services.SaveOptions();
  services.SaveChatBanLog();
  services.UnloadAllResources();
  services.DestroyTextures();
  services.DestroyRenderer();
  services.ReleaseDevice();
  services.MouseRelease();
  PumpMessages();
  plat::SetMessageBoxOwner(nullptr);
  window->Destroy();
  SetMainWindow(nullptr);
  GetEventTimer()->Clear();
  g_timerPeriod = 0;
  plat::Settings().Flush();
  return 0;
}
