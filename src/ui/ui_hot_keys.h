// The window manager's keyboard services: the mode messages the hot keys send, and what they need
// of the game mode, the world and the chat window while those are built elsewhere (unset services
// do nothing or answer "none").
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class UIWindow;

// Mode messages of the hot keys (the game mode answers them; the login mode ignores them).
enum : int32_t {
  MM_SEND_CHAT = 6,
  MM_REQ_EMOTION = 33,
  MM_TOGGLE_HPSP_BAR = 46,
  MM_PROCESS_COMMAND = 47,
  MM_PARTY_CHAT = 72,
  MM_WHEEL_UP = 106,
  MM_WHEEL_DOWN = 107,
  MM_GET_SKILL_AIM_STATE = 108,
  MM_GET_SKILL_AIM_LEVEL = 110,
  MM_GUILD_CHAT = 142,
};

// The first-press flag value with which the command list window sends a hot key: a first press
// with Alt held.
constexpr int kHotKeyFromCommandList = 10000;

// A chat command split by the game mode's tokenizer.
struct ChatCommand {
  int32_t id = 0;
  std::array<std::string, 3> args;
  int32_t restOffset = -1;  // where the text after the command starts, -1 for none
};

struct HotKeyServices {
  // Whether a key (virtual-key code) is held; unset: the platform's key state.
  std::function<bool(uint32_t vk)> keyDown;
  // The game mode's dead flag of the own character and its special-item test.
  std::function<bool()> isPlayerDead;
  std::function<bool()> checkSpecialItem;
  // Session::IsAdminAccount (kind); unset: no account holds a permission.
  std::function<bool(int32_t kind)> isAdminAccount;
  // Stores a companion's command record in its actor when it exists and has a loaded AI script.
  std::function<void(int32_t actorId, int32_t index, const std::array<int32_t, 6>& record)>
      setCompanionRecord;
  // The game mode's chat-command tokenizer; false when the line is no command.
  std::function<bool(const std::string& line, ChatCommand* out)> processChatCommand;
  // Clears the flag of the chat command that shows window 116.
  std::function<void()> clearOkWnd116Flag;
};
HotKeyServices& GetHotKeyServices();

// What the manager needs of the chat window's two edit boxes (the chat line and the whisper
// name); the chat window implements it.
class UIChatInputBoxes {
 public:
  virtual ~UIChatInputBoxes() = default;
  virtual UIWindow* ChatLineBox() = 0;
  virtual UIWindow* WhisperNameBox() = 0;
  virtual std::string GetBoxText(UIWindow* box) = 0;
  virtual void SetBoxText(UIWindow* box, const std::string& text) = 0;
};
