// Message boxes over SDL, with the replaceable handler used by tests and headless runs.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

// Shows modal text boxes through SDL or hands them to an installed handler, and answers with the
// id of the button chosen. Process-wide state (handler, owner window, text converter) is replaced
// by the setters under one mutex. A call copies what it needs under that lock, then runs the
// handler or the SDL path unlocked. The SDL path converts the strings first and falls back to
// stderr when headless or when SDL fails.
std::mutex g_mutex;
MessageBoxHandler g_handler;
void* g_owner = nullptr;
std::function<std::string(std::string_view)> g_toUtf8;

// The box's text on stderr, one line per box: texts that end in a line break of their own ("...
// Can't find file %s\n") would leave an empty line after each.
void PrintBox(const std::string& caption, std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Text goes through %s, so a percent sign in a message is printed and not read as a format.
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

int ShowReal(const MessageBoxCall& call,
             const std::function<std::string(std::string_view)>& toUtf8) {
  // Converted before the headless test, so stderr receives the same UTF-8 as the box would.
  std::string text = toUtf8 ? toUtf8(call.text) : call.text;
  std::string caption = toUtf8 ? toUtf8(call.caption) : call.caption;
  if (HeadlessProfile()) {
    PrintBox(caption, text);
    return kIdOk;
  }
  // The first button answers the return key unless the second is asked for; the last one
  // answers escape.
  const bool copyExit = (call.flags & 0x0F) == kMbCopyExit;
  // The low four bits pick the buttons, the next four the icon, and 0x100 the default button.
  // Flags 0x111 give OK and Cancel, the error icon, and Cancel on the return key.
  const bool secondDefault = (call.flags & kMbDefButton2) != 0;
  const Uint32 returnKey = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  SDL_MessageBoxButtonData buttons[2] = {
      {secondDefault ? 0u : returnKey, copyExit ? int{kIdCopy} : int{kIdOk},
       copyExit ? "Copy" : "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | (secondDefault ? returnKey : 0u),
       copyExit ? int{kIdExit} : int{kIdCancel}, copyExit ? "Exit" : "Cancel"},
  };
  Uint32 sdlFlags = SDL_MESSAGEBOX_INFORMATION;
  unsigned icon = call.flags & 0xF0;
  if (icon == kMbIconError) sdlFlags = SDL_MESSAGEBOX_ERROR;
  if (icon == kMbIconWarning) sdlFlags = SDL_MESSAGEBOX_WARNING;
  SDL_MessageBoxData data{};
  data.flags = sdlFlags;
  data.window = call.owned ? static_cast<SDL_Window*>(g_owner) : nullptr;
  // SDL gets bare pointers here, so the two local strings must live until SDL_ShowMessageBox
  // returns.
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = ((call.flags & 0x0F) == kMbOkCancel || copyExit) ? 2 : 1;
  data.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) {
    PrintBox(caption, text);
    return kIdOk;
  }
  // The button ids handed to SDL are already the kId answers, so no mapping is needed.
  return pressed;
}

}  // namespace

bool HeadlessProfile() {
  // An empty value or "0" does not force a windowed run: it only moves the decision to the video
  // driver, so "0" with the "dummy" driver is still headless.
  if (const char* h = std::getenv("QUILLFEN_HEADLESS"); h && *h && std::strcmp(h, "0") != 0)
    return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool CanShowMessageBox() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_handler) return true;
  }
  return !HeadlessProfile();
}

int MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
  MessageBoxCall call{std::string(text), std::string(caption), flags, false};
  MessageBoxHandler handler;
  std::function<std::string(std::string_view)> toUtf8;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    handler = g_handler;
    toUtf8 = g_toUtf8;
    call.owned = g_owner != nullptr;
  }
  // Called on the copy with the mutex released: std::mutex is not recursive, so a handler that
  // shows another box or replaces itself would otherwise deadlock.
  if (handler) return handler(call);
  return ShowReal(call, toUtf8);
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_handler = std::move(handler);
}

void SetMessageBoxOwner(void* nativeWindow) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_owner = nativeWindow;
}

void SetMessageBoxTextConverter(std::function<std::string(std::string_view)> toUtf8) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_toUtf8 = std::move(toUtf8);
}

}  // namespace plat
