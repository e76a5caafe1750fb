// Input injection through SDL's own event queue.
#include "platform/testing/input.h"

#include <SDL.h>

#include <cstring>

namespace plat::testing {

void Input::PostKey(plat::win::Window* window, uint32_t vk, bool down, bool repeat) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window ? window->Id() : 0;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(plat::win::ScancodeForVk(vk));
  SDL_PushEvent(&e);
}

void Input::PostText(plat::win::Window* window, std::string_view utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = window ? window->Id() : 0;
  size_t n = utf8.size() < sizeof e.text.text - 1 ? utf8.size() : sizeof e.text.text - 1;
  std::memcpy(e.text.text, utf8.data(), n);
  SDL_PushEvent(&e);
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

void Input::PostMouseMove(plat::win::Window* window, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window ? window->Id() : 0;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void Input::PostClose(plat::win::Window* window) { PostWindowEvent(window, SDL_WINDOWEVENT_CLOSE); }

}  // namespace plat::testing
