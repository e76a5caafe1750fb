// The input-method context of the main window: the composition the desktop's input method is
// building (UTF-16, as the window procedure reads it), its result, the candidate list when one is
// known, and the switches of text input. SDL delivers composition as editing events; the window
// layer turns them into the composition messages and fills this context before posting them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::win {
class Window;
}

namespace plat::ime {

// Composition message flags (lParam of the composition message).
enum : uint32_t {
  kGcsCompStr = 0x0008,
  kGcsCursorPos = 0x0080,
  kGcsResultStr = 0x0800,
};
// Notification codes (wParam of the notify message).
enum : uint32_t {
  kImnCloseCandidate = 0x0004,
  kImnChangeCandidate = 0x0003,
  kImnOpenCandidate = 0x0005,
};

struct Context {
  std::u16string comp;    // the composition being built
  std::u16string result;  // the last committed text
  int cursor = 0;         // the input method's cursor within the composition, in UTF-16 units
  bool composing = false;
  // The candidate list (SDL gives none; the test backend can post one).
  std::vector<std::u16string> candidates;
  int selection = 0;
  int pageSize = 9;
};

// The context of a window; null without a window (no input context).
Context* Get(plat::win::Window* window);
// Drops the composition under way (the desktop's input method is told to clear it).
void Cancel(plat::win::Window* window);
// The size in bytes of the candidate list in its wide form (0: none).
int CandidateListBytes(plat::win::Window* window);

// Text input on or off (off: no text and no composition reach the window, and the input method
// daemon sees nothing).
void SetTextInput(bool on);
bool TextInputOn();
// Where the desktop should place its own candidate window: a rectangle in window pixels.
void SetTextInputRect(int x, int y, int w, int h);

// The language id of the keyboard input and of the user: from the locale (LC_CTYPE, e.g.
// ko_KR.UTF-8 -> 0x0412); 0x0409 when the locale names no known language.
uint16_t InputLanguage();
uint16_t UserDefaultLanguage();
// The Windows language id of a locale name such as "ko_KR.UTF-8" or "de"; 0 when unknown.
uint16_t LanguageIdFromLocale(std::string_view locale);

}  // namespace plat::ime
