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
  kMbCopyExit = 0x0F,  // the crash dialog's pair: "Copy" (kIdCopy) then "Exit" (kIdExit)
  kMbIconError = 0x10,
  kMbIconWarning = 0x30,
  kMbIconInformation = 0x40,
  kMbDefButton2 = 0x100,  // the second button answers the return key
};
// Answers.
enum : int { kIdOk = 1, kIdCancel = 2 };
// Answers of the Copy/Exit pair (the crash dialog's control ids).
enum : int { kIdCopy = 2, kIdExit = 7 };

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

// True when a box would be seen or answered by someone: a handler is installed, or the real box
// can be shown (not the headless profile).
bool CanShowMessageBox();
// True in the headless profile (QUILLFEN_HEADLESS set, or a video driver without a display).
bool HeadlessProfile();

// Replaces the real box (null restores it).
void SetMessageBoxHandler(MessageBoxHandler handler);

// The window that owns boxes (set by the window layer; null for none).
void SetMessageBoxOwner(void* nativeWindow);

// Writes one diagnostic line to stderr, its code-page bytes as UTF-8 (codepage::DiagnosticToUtf8):
// the one place the client writes diagnostics.
void WriteDiagnostic(std::string_view line);

// Converts the code-page bytes of box texts to UTF-8 for display (set by the text layer;
// without one, codepage::DiagnosticToUtf8 reads them).
void SetMessageBoxTextConverter(std::function<std::string(std::string_view)> toUtf8);

}  // namespace plat
