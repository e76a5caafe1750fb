// The services of other subsystems that the session calls: the window manager's relays, the
// current game mode's messages and name caches, and the world's actor lookups. A subsystem that
// owns one of these registers it at start-up; an unset service does nothing (a missing window or
// mode is never an error).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the session needs to know of an actor of the current world.
struct SessionActorFacts {
  int32_t accountId = 0;
  int32_t screenX = 0, screenY = 0;  // the projected point of the actor
  float scale = 1.0f;                // its display scale
};

struct SessionServices {
  // --- window manager ---
  // Sends `message` (no sender, zero arguments) to the window `windowId` when it exists; false
  // when there is no such window.
  std::function<bool(int32_t windowId, int32_t message)> sendToWindow;
  // Redraws every window that shows the character's state.
  std::function<void()> invalidateStateWindows;
  // Tells the item windows to read their lists again.
  std::function<void()> refreshItemWindows;
  // Invalidates a window and its children when it exists.
  std::function<void(int32_t windowId)> invalidateWindow;
  // Changes the basic information window's layout to its current mode again.
  std::function<void()> relayoutBasicInfoWindow;
  // Adds a chat line (window-manager message 1): text, colour, line kind.
  std::function<void(const std::string& text, uint32_t colour, int32_t kind)> addChatLine;
  // The modal message box with one OK button.
  std::function<void(const std::string& text)> errorMsg;
  // Sends window message 60 to the guild windows.
  std::function<void()> refreshGuildWindows;
  // The outgoing whisper text the next whisper message sends.
  std::function<void(const std::string& text)> setWhisperText;

  // --- current mode ---
  // True while the game mode is the current mode.
  std::function<bool()> isGameModeRunning;
  // Sends a message to the current mode; 0 when there is none.
  std::function<int32_t(int32_t message, intptr_t a, intptr_t b, intptr_t c)> sendModeMsg;
  // The game mode's name cache: an actor's character name ("" while unknown).
  std::function<std::string(int32_t actorId)> actorName;
  // The game mode's character-name cache ("" while unknown; asks the server).
  std::function<std::string(uint32_t charId)> charNameById;
  // Lets the game mode refresh its account views.
  std::function<void()> refreshAccountViews;

  // --- world ---
  // Finds an actor of the current world; false when there is none.
  std::function<bool(int32_t actorId, SessionActorFacts* facts)> findActor;
  // The game mode's local player, as findActor answers for other actors.
  std::function<bool(SessionActorFacts* facts)> findLocalPlayer;
  // Whether either of the current world's two player-versus-player map flags is set.
  std::function<bool()> isPvpMap;
  // The current world's flag A (guild emblems are shown over characters).
  std::function<bool()> mapFlagA;
};

// The process's services (empty members: not registered).
SessionServices& GetSessionServices();

// The window message that has a window reload its item or skill list, and the windows that more
// than one part of the session refreshes.
constexpr int32_t kUmRefreshItem = 23;
constexpr int32_t kShortcutWnd = 36;
constexpr int32_t kSkillListWnd = 37;

// Wrappers that do nothing (or answer "none") while a service is unset.
namespace session_link {
bool SendToWindow(int32_t windowId, int32_t message);
void InvalidateStateWindows();
void RefreshItemWindows();
void InvalidateWindow(int32_t windowId);
void AddChatLine(const std::string& text, uint32_t colour, int32_t kind);
void ErrorMsg(const std::string& text);
bool IsGameModeRunning();
int32_t SendModeMsg(int32_t message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
std::string CharNameById(uint32_t charId);
std::string ActorName(int32_t actorId);
bool FindActor(int32_t actorId, SessionActorFacts* facts);
bool FindLocalPlayer(SessionActorFacts* facts);
bool IsPvpMap();
bool MapFlagA();
void RefreshAccountViews();
void RelayoutBasicInfoWindow();
void SetWhisperText(const std::string& text);
void RefreshGuildWindows();
}  // namespace session_link
