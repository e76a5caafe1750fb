// The process: start-up in its fixed order, the mode runner, the tear-down; the main window and
// the message pump; and the decisions start-up takes (each testable on its own).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The client's entry: returns the process exit code (0 normal, after the self-update restart or
// when the program must not run; 1 when a start-up step fails).
int WinMain(const std::string& commandLine, int showCommand);

// The settings program beside the client, started while the display settings are missing.
inline constexpr const char kSettingsProgramName[] = "quillfen-setup";
// Class name and title of the main window.
inline constexpr const char kMainWindowName[] = "Quillfen";

struct CommandLineOptions {
  bool edition2 = false;  // "2qfn2"
  bool pc = false;        // "pc" anywhere
  std::string clientInfoName = "sclientinfo.xml";
};
CommandLineOptions ParseCommandLine(std::string_view commandLine);

// The login sub-state the first login mode starts in.
int32_t ChooseLoginStartState(int serviceType, int serverType);
// Whether the service type runs as a single instance.
bool ServiceTakesInstanceLock(int serviceType);

// The main window's position: centred; when the option key opened, the saved values (read as
// signed 16-bit, null when a read failed: centred) with a position past the right or bottom edge
// re-centred and a negative one made 0.
struct WindowPosition {
  int x, y;
};
WindowPosition ComputeWindowPosition(int screenWidth, int screenHeight, int windowWidth,
                                     int windowHeight, bool optionKeyOpened,
                                     const uint32_t* savedLeft, const uint32_t* savedTop);

enum class SelfUpdateResult { kNoUpdate, kDeclined, kRestarted, kReplaceFailed };
// The launcher's self-update in `folder`: asks the player, replaces the launcher with the update
// file atomically and starts it.
SelfUpdateResult RunSelfUpdate(const std::string& folder, const std::string& launcherName,
                               const std::string& updateName, int serviceType);

// Reads the device settings, running the settings program while they are missing (three tries at
// most). False (the player was told) when they could not be obtained.
bool ObtainDeviceSettings(const std::string& settingsProgram, int serviceType);

// Creates, places and shows the main window. 1 on success, 0 after "Window Creation Failed".
int CreateMainWindow(int showCommand);
// Handles every waiting message without waiting. WM_QUIT ends the program like a close.
int PumpMessages();
