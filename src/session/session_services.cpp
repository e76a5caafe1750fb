// The session's service registry and its do-nothing-when-unset wrappers.
#include "session/session_services.h"

#include "core/mode_manager.h"
#include "game/game_mode.h"

// Holds one process-wide set of callbacks and wraps each in a function that can be called whether
// or not it has been registered. Wrappers without a result then do nothing, and the others answer
// false, except that the mode and name queries ask the mode manager instead. Session code thus
// needs no checks of its own.
SessionServices& GetSessionServices() {
  // Built on the first call, so a subsystem can register during static initialisation without
  // depending on its order.
  static SessionServices services;
  return services;
}

namespace session_link {

// False can mean an unset service as well as a missing window.
bool SendToWindow(int32_t windowId, int32_t message) {
  auto& s = GetSessionServices();
  return s.sendToWindow ? s.sendToWindow(windowId, message) : false;
}

void InvalidateStateWindows() {
  if (auto& f = GetSessionServices().invalidateStateWindows) f();
}

void RefreshItemWindows() {
  if (auto& f = GetSessionServices().refreshItemWindows) f();
}

void InvalidateWindow(int32_t windowId) {
  if (auto& f = GetSessionServices().invalidateWindow) f(windowId);
}

void AddChatLine(const std::string& text, uint32_t colour, int32_t kind) {
  if (auto& f = GetSessionServices().addChatLine) f(text, colour, kind);
}

void ErrorMsg(const std::string& text) {
  if (auto& f = GetSessionServices().errorMsg) f(text);
}

// Unset mode services fall back to the mode runner's current mode.
bool IsGameModeRunning() {
  auto& f = GetSessionServices().isGameModeRunning;
  return f ? f() : g_modeMgr.GetGameMode() != nullptr;
}

int32_t SendModeMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) {
  // A registered service replaces the fallback entirely: its answer is returned even when it is 0.
  if (auto& f = GetSessionServices().sendModeMsg) return f(message, a, b, c);
  Mode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, a, b, c) : 0;
}

std::string CharNameById(uint32_t charId) {
  if (auto& f = GetSessionServices().charNameById) return f(charId);
  GameMode* game = g_modeMgr.GetGameMode();
  return game ? game->GetCharNameById(charId) : std::string();
}

std::string ActorName(int32_t actorId) {
  if (auto& f = GetSessionServices().actorName) return f(actorId);
  // Null when the game mode isn't current, which gives an empty name.
  GameMode* game = g_modeMgr.GetGameMode();
  return game ? game->GetActorName(static_cast<uint32_t>(actorId)).texts[0] : std::string();
}

// With no service set, facts is left unwritten, so read it only after a true result.
bool FindActor(int32_t actorId, SessionActorFacts* facts) {
  auto& f = GetSessionServices().findActor;
  return f ? f(actorId, facts) : false;
}

bool FindLocalPlayer(SessionActorFacts* facts) {
  auto& f = GetSessionServices().findLocalPlayer;
  return f ? f(facts) : false;
}

bool MapFlagA() {
  auto& f = GetSessionServices().mapFlagA;
  return f ? f() : false;
}

bool IsPvpMap() {
  auto& f = GetSessionServices().isPvpMap;
  return f ? f() : false;
}

void RefreshAccountViews() {
  if (auto& f = GetSessionServices().refreshAccountViews) f();
}

void RelayoutBasicInfoWindow() {
  if (auto& f = GetSessionServices().relayoutBasicInfoWindow) f();
}

void SetWhisperText(const std::string& text) {
  if (auto& f = GetSessionServices().setWhisperText) f(text);
}

void RefreshGuildWindows() {
  if (auto& f = GetSessionServices().refreshGuildWindows) f();
}

}  // namespace session_link
