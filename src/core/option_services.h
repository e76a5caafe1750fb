// The option globals that the options file keeps outside the session, and the services of other
// subsystems that reading and writing the options use (the picture-quality settings come from
// the device settings, BattleMode from the application services). A subsystem that owns one of
// these services registers it at start-up; until then the options keep their own copy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

extern int32_t g_isSoundOn;      // sound effects on
extern int32_t g_streamVolume;   // music volume the fades aim at (0 to 127)
extern int32_t g_isFixedCamera;  // the camera keeps its angle
extern float g_outdoorViewLatitude;
extern float g_outdoorViewDistance;
extern float g_indoorViewLatitude;
extern float g_indoorViewDistance;
extern uint8_t g_isBrannoxID;

// The camera's limits, by which the options are clamped.
constexpr float kMinViewDistance = 230.0f;
constexpr float kMaxOutdoorViewDistance = 400.0f;
constexpr float kMaxIndoorViewDistance = 300.0f;

struct OptionServices {
  // Sound and music (clamped and applied by the sound module).
  std::function<void(int32_t)> setStreamVolume;
  std::function<void(int32_t)> setSoundVolume;
  std::function<void(int32_t)> set3dSoundVolume;
  std::function<int32_t()> getSoundVolume;
  // The interface skin's current name.
  std::function<std::string()> getCurSkinName;
  std::function<void(const std::string&)> setCurSkinName;
  // Left and top of the main window's rectangle; false when there is no window. Unset: the
  // main window's own rectangle.
  std::function<bool(int32_t* left, int32_t* top)> getWindowRect;
  // The game-mode option that the chat command of a command-list id switches.
  std::function<int32_t(int32_t msgId)> getCommandToggle;
  // Whether the window that command-list id 42 shows is open.
  std::function<bool()> isCommandWindowOpen;
  // The embedded-font service: loads `files` in order from the web root `root`.
  std::function<void(const std::string& root, const std::vector<std::string>& files)>
      loadEmbeddedFonts;
};

// The process's services (empty members: not registered).
OptionServices& GetOptionServices();

// Test seam: every value Session::SaveOptions writes is passed to `trace` in order, as
// "name=value" for the base key and "Option\name=value" for the Option key (null: none).
void SetOptionWriteTraceForTest(std::function<void(const std::string&)> trace);
