// Clipboard text over SDL, with an in-process store where SDL has no clipboard.
#include "platform/clipboard.h"

#include <SDL.h>

#include <mutex>

#include "platform/codepage.h"
#include "platform/message_box.h"

namespace plat::clip {
namespace {

// Moves text to and from SDL's clipboard, converting between a code page and UTF-8, or keeps the
// unconverted bytes in a string under this mutex when there is no desktop. Which of the two
// applies is decided anew at each call. The calls without a code page pass on the default one.
std::mutex g_mutex;
std::optional<std::string> g_local;  // the in-process clipboard

bool DesktopClipboard() { return !HeadlessProfile() && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool SetText(std::string_view cpBytes) { return SetText(cpBytes, codepage::DefaultCodePage()); }

std::optional<std::string> GetText() { return GetText(codepage::DefaultCodePage()); }

bool SetText(std::string_view cpBytes, uint32_t codePage) {
  if (DesktopClipboard()) {
    std::string utf8 = codepage::CpToUtf8(cpBytes, codePage);
    // A refusal by SDL falls through to the in-process copy.
    if (SDL_SetClipboardText(utf8.c_str()) == 0) return true;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_local = std::string(cpBytes);
  return true;
}

std::optional<std::string> GetText(uint32_t codePage) {
  if (DesktopClipboard() && SDL_HasClipboardText()) {
    char* utf8 = SDL_GetClipboardText();
    std::string bytes = codepage::Utf8ToCp(utf8 ? utf8 : "", codePage);
    // SDL allocated this string, so SDL must free it.
    SDL_free(utf8);
    return bytes;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_local;
}

}  // namespace plat::clip
