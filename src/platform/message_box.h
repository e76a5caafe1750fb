// Modal message boxes. Text and caption are bytes in the client's code page. Tests and headless
// runs replace the real box with a handler that records the call and answers it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Button sets and icons (the Windows values, which callers combine).
enum : unsigned {
  kMbOk = 0x00,
  kMbOkCancel = 0x01,
  kMbIconError = 0x10,
  kMbIconWarning = 0x30,
  kMbIconInformation = 0x40,
};
// Answers.
enum : int { kIdOk = 1, kIdCancel = 2 };

struct MessageBoxCall {
  std::string text;
  std::string caption;
  unsigned flags = 0;
  bool owned = false;  // shown over the main window
};

using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;

// Shows a modal box and returns the button pressed. Without a display (and in the headless
// profile) the text goes to stderr and the first button is the answer.
int MessageBox(std::string_view text, std::string_view caption, unsigned flags);

// Replaces the real box (null restores it).
void SetMessageBoxHandler(MessageBoxHandler handler);

// The window that owns boxes (set by the window layer; null for none).
void SetMessageBoxOwner(void* nativeWindow);

// Converts the code-page bytes of box texts to UTF-8 for display (set by the text layer;
// without one, bytes pass through).
void SetMessageBoxTextConverter(std::function<std::string(std::string_view)> toUtf8);

}  // namespace plat
