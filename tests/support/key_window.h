// KeyWindow: a small platform window whose messages go through the client's main window
// procedure, so that keys and text posted to it through the platform's test input take the
// client's own path (hot keys, the focused edit box).
#pragma once

#include <cstdint>

namespace plat::win {
class Window;
}

namespace qftest {

class KeyWindow {
 public:
  explicit KeyWindow(const char* className);
  ~KeyWindow();
  KeyWindow(const KeyWindow&) = delete;
  KeyWindow& operator=(const KeyWindow&) = delete;

  // False when the window could not be made.
  bool Open() const { return window_ != nullptr; }
  // Dispatches every posted message.
  void Pump();
  // The text typed into the focused box.
  void Type(const char* text);
  // The text typed, then Enter.
  void TypeLine(const char* text);
  // Alt held while the letter is pressed and released.
  void AltKey(uint32_t letter);

 private:
  plat::win::Window* window_ = nullptr;
};

}  // namespace qftest
