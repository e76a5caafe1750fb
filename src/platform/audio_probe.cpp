// Audio output probe over SDL's audio subsystem.
#include "platform/audio_probe.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// The sound library's error hook: its own signature, declared here rather than taken from its
// header, since the library is only looked for at run time (SDL and OpenAL load it the same way).
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibrary() {
  static const bool done = [] {
    // The OpenAL library's own error lines too, unless someone asked for them.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Kept loaded: the backends open the same library later and find the hook set.
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return true;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(lib, "snd_lib_error_set_handler")))
      set(&IgnoreSoundLibraryError);
    return true;
  }();
  (void)done;
}

bool AudioOutputAvailable() {
  // The headless profile plays through no device.
  if (const char* h = std::getenv("QUILLFEN_HEADLESS"); h && *h && std::strcmp(h, "0") != 0)
    return false;
  QuietSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  bool ok = false;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "disk") != 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev != 0) {
      ok = true;
      SDL_CloseAudioDevice(dev);
    }
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return ok;
}

}  // namespace plat
