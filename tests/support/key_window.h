// KeyWindow: a platform window whose messages go through the client's main window procedure, so
// that keys posted through the platform's test input take the client's own path (hot keys, typed
// text into the focused box).
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace qftest {

class KeyWindow {
 public:
  KeyWindow() = default;
  KeyWindow(const KeyWindow&) = delete;
  KeyWindow& operator=(const KeyWindow&) = delete;
  ~KeyWindow() { Close(); }

  // False when the window could not be made.
  bool Open(const char* className);
  void Close();
  plat::win::Window* window() const { return window_; }

  // Every posted message dispatched.
  void Pump();
  // The text typed, without Enter.
  void Type(const char* text);
  // The text typed into the focused box, then Enter.
  void TypeLine(const char* text);
  // Alt held while the letter is pressed and released.
  void AltKey(uint32_t letter);

 private:
  plat::win::Window* window_ = nullptr;
};

}  // namespace qftest
