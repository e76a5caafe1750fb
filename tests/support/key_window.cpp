/*
 * Drives the client's main window procedure with synthetic keyboard input. Open creates a small
 * window bound to that procedure, and the typing methods post their input to it and then call
 * Pump, which translates and dispatches messages until none is left. Open must have succeeded
 * before anything is typed.
 */
#include "support/key_window.h"

#include "platform/testing/input.h"

// The main window procedure (its header's window ids clash with the window manager's own).
intptr_t MainWndProc(plat::win::Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

namespace qftest {

using plat::testing::Input;

bool KeyWindow::Open(const char* className) {
  // Reopening destroys the earlier window first, so the object owns at most one.
  Close();
  plat::win::WindowDesc desc;
  desc.className = className;
  desc.title = className;
  desc.clientWidth = 64;
  desc.clientHeight = 64;
  desc.proc = MainWndProc;
  window_ = plat::win::Window::Create(desc);
  return window_ != nullptr;
}

void KeyWindow::Close() {
  if (window_) window_->Destroy();
  window_ = nullptr;
}

void KeyWindow::Pump() {
  plat::win::Message m;
  while (plat::win::PeekMessage(m)) {
    plat::win::TranslateMessage(m);
    plat::win::DispatchMessage(m);
  }
}

void KeyWindow::Type(const char* text) {
  Input::PostText(window_, text);
  Pump();
}

void KeyWindow::TypeLine(const char* text) {
  Input::PostText(window_, text);
  Input::PostKey(window_, plat::win::kVkReturn, true);
  Input::PostKey(window_, plat::win::kVkReturn, false);
  Pump();
}

void KeyWindow::AltKey(uint32_t letter) {
  // Alt is released only after the letter, so both letter events fall while it is down.
  Input::PostKey(window_, plat::win::kVkLMenu, true);
  Input::PostKey(window_, letter, true);
  Input::PostKey(window_, letter, false);
  Input::PostKey(window_, plat::win::kVkLMenu, false);
  Pump();
}

}  // namespace qftest
