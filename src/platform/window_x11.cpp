// no-unity: the X11 headers define macros (None, Bool, Status, ButtonPress ...) meant for no other file
// The X server's own time of a button event, read from SDL's window-system messages.
#include "platform/window_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace plat::win::x11 {

bool ButtonEvent(const void* systemMessage, XButton* out) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const auto* msg = static_cast<const SDL_SysWMmsg*>(systemMessage);
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& e = msg->msg.x11.event;
  if (e.type != ButtonPress && e.type != ButtonRelease) return false;
  out->button = static_cast<int>(e.xbutton.button);
  out->down = e.type == ButtonPress;
  out->serverTime = static_cast<uint32_t>(e.xbutton.time);
  return true;
#else
  (void)systemMessage;
  (void)out;
  return false;
#endif
}

}  // namespace plat::win::x11
