// Input injection through SDL's own event queue.
#include "platform/testing/input.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/codepage.h"
#include "platform/ime.h"

namespace plat::testing {

void Input::PostKey(plat::win::Window* window, uint32_t vk, bool down, bool repeat) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  // Id 0 belongs to no SDL window, so an event posted with a null window names none. The other
  // Post methods that build SDL events do the same.
  e.key.windowID = window ? window->Id() : 0;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(plat::win::ScancodeForVk(vk));
  // The key symbol follows from the scancode through SDL's current keyboard layout, so scancode
  // and symbol agree as they do for a real key press.
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  SDL_PushEvent(&e);
}

void Input::PostText(plat::win::Window* window, std::string_view utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = window ? window->Id() : 0;
  // SDL's event holds the text in a fixed array. At most its size less one is copied, and the
  // zeroed event supplies the terminator: with 32 bytes, a text of 40 keeps its first 31. The cut
  // counts bytes, not characters.
  size_t n = utf8.size() < sizeof e.text.text - 1 ? utf8.size() : sizeof e.text.text - 1;
  std::memcpy(e.text.text, utf8.data(), n);
  SDL_PushEvent(&e);
}

void Input::PostComposition(plat::win::Window* window, std::string_view utf8, int cursor) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  e.edit.windowID = window ? window->Id() : 0;
  size_t n = utf8.size() < sizeof e.edit.text - 1 ? utf8.size() : sizeof e.edit.text - 1;
  std::memcpy(e.edit.text, utf8.data(), n);
  e.edit.start = cursor;
  e.edit.length = 0;
  SDL_PushEvent(&e);
}

void Input::PostCompositionEnd(plat::win::Window* window) { PostComposition(window, "", 0); }

void Input::PostCandidates(plat::win::Window* window, const std::vector<std::string>& list,
                           int selection) {
  // SDL's queue is bypassed here: the list goes straight into the window's input method context,
  // and a window message announces it. Without a context nothing is stored or posted.
  plat::ime::Context* ctx = plat::ime::Get(window);
  if (!ctx) return;
  ctx->candidates.clear();
  for (const std::string& c : list) {
    std::u16string wide;
    plat::codepage::ToUtf16(plat::codepage::kUtf8, c, &wide);
    ctx->candidates.push_back(std::move(wide));
  }
  ctx->selection = selection;
  // Posted after the list and selection are in place, so a handler that reads the context on this
  // message finds the new candidates.
  plat::win::PostMessage(
      window, plat::win::kWmImeNotify,
      list.empty() ? plat::ime::kImnCloseCandidate : plat::ime::kImnOpenCandidate, 0);
}

static void PostWindowEvent(plat::win::Window* window, uint8_t event, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window ? window->Id() : 0;
  e.window.event = event;
  e.window.data1 = a;
  e.window.data2 = b;
  SDL_PushEvent(&e);
}

void Input::PostFocus(plat::win::Window* window, bool gained) {
  PostWindowEvent(window, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void Input::PostMove(plat::win::Window* window, int x, int y) {
  PostWindowEvent(window, SDL_WINDOWEVENT_MOVED, x, y);
}

namespace {

// The pointer that the posted motion moves, in the client area.
struct TestPointer {
  int x = 0, y = 0;
};
// One pointer serves all windows and keeps its position between calls. ResetMouse does not move it
// back, so a test that depends on the starting point sets it with PostMouseMove first.
TestPointer& Pointer() {
  static TestPointer p;
  return p;
}

}  // namespace

void Input::PostMouseMove(plat::win::Window* window, int x, int y) {
  // Later relative motion starts from this point. The event's own relative fields stay 0, so code
  // that reads only those sees no movement.
  Pointer() = TestPointer{x, y};
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window ? window->Id() : 0;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void Input::PostClose(plat::win::Window* window) { PostWindowEvent(window, SDL_WINDOWEVENT_CLOSE); }

void Input::PostMouseMotion(plat::win::Window* window, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window ? window->Id() : 0;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  // These bounds apply when there is no native window to ask for its size.
  int w = 640, h = 480;
  if (window && window->NativeHandle())
    SDL_GetWindowSize(static_cast<SDL_Window*>(window->NativeHandle()), &w, &h);
  TestPointer& p = Pointer();
  // The position stops at the client edge while the event's relative fields keep the full
  // movement: in a window 640 wide, x 630 with dx 20 gives x 639 and xrel 20. The inner max keeps
  // the upper bound from falling below 0 for an empty window, since std::clamp needs its bounds in
  // order.
  p.x = std::clamp(p.x + dx, 0, std::max(w - 1, 0));
  p.y = std::clamp(p.y + dy, 0, std::max(h - 1, 0));
  e.motion.x = p.x;
  e.motion.y = p.y;
  SDL_PushEvent(&e);
}

void Input::PostMouseButton(plat::win::Window* window, int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window ? window->Id() : 0;
  // Any number other than 0 is sent as the right button.
  e.button.button = button == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  SDL_PushEvent(&e);
}

void Input::PostMouseWheel(plat::win::Window* window, int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = window ? window->Id() : 0;
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

namespace {

// State shared by the Input methods that write the script and the two hooks that play it back. The
// hooks hold the mutex while they use the queue, the last state and the open result.
struct MouseScript {
  std::mutex mutex;
  std::deque<std::optional<plat::input::MouseState>> reads;  // nullopt: a failed read
  plat::input::MouseState last;
  plat::input::MouseOpenResult openResult = plat::input::MouseOpenResult::kOk;
  bool installed = false;
};

MouseScript& Script() {
  // Allocated once and not destroyed, so a hook that runs during static destruction at exit still
  // finds a valid script.
  static MouseScript* s = new MouseScript;
  return *s;
}

void Install() {
  MouseScript& s = Script();
  // The hooks stay set until ResetMouse clears this flag, so repeated injections only add to the
  // queue.
  if (s.installed) return;
  s.installed = true;
  plat::input::SetMouseReadHookForTest([](plat::input::MouseState& out) {
    MouseScript& m = Script();
    std::lock_guard<std::mutex> g(m.mutex);
    // Held buttons outlast the queue: after a scripted state with button 0 down, each further read
    // still reports it down, until another queued state releases it or ResetMouse clears it.
    if (m.reads.empty()) {
      out = plat::input::MouseState{};
      out.buttons[0] = m.last.buttons[0];
      out.buttons[1] = m.last.buttons[1];
      return true;
    }
    std::optional<plat::input::MouseState> next = m.reads.front();
    m.reads.pop_front();
    // A failure uses up its entry but leaves the last state alone, so the buttons held before it
    // are still reported afterwards.
    if (!next) return false;
    m.last = *next;
    out = *next;
    return true;
  });
  plat::input::SetMouseOpenHookForTest([] {
    MouseScript& m = Script();
    std::lock_guard<std::mutex> g(m.mutex);
    return m.openResult;
  });
}

}  // namespace

void Input::InjectMouse(const plat::input::MouseState& state) {
  Install();
  std::lock_guard<std::mutex> g(Script().mutex);
  Script().reads.push_back(state);
}

void Input::FailMouseReads(int count) {
  Install();
  std::lock_guard<std::mutex> g(Script().mutex);
  // Failures queue behind states already injected and are met in that order. A count of 0 adds
  // none, yet the hooks are installed and reads come from the script.
  for (int i = 0; i < count; ++i) Script().reads.push_back(std::nullopt);
}

void Input::SetMouseOpenResult(plat::input::MouseOpenResult result) {
  Install();
  std::lock_guard<std::mutex> g(Script().mutex);
  // Not used up by an open: the value holds for all later opens until it is set again or reset.
  Script().openResult = result;
}

void Input::ResetMouse() {
  MouseScript& s = Script();
  {
    std::lock_guard<std::mutex> g(s.mutex);
    s.reads.clear();
    s.last = plat::input::MouseState{};
    s.openResult = plat::input::MouseOpenResult::kOk;
    // Lets the next injection set the hooks again, after they are removed below.
    s.installed = false;
  }
  plat::input::SetMouseReadHookForTest(nullptr);
  plat::input::SetMouseOpenHookForTest(nullptr);
}

}  // namespace plat::testing
