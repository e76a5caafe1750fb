// Audio output probe over SDL's audio subsystem.
#include "platform/audio_probe.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace plat {

bool AudioOutputAvailable() {
  // The headless profile plays through no device.
  if (const char* h = std::getenv("QUILLFEN_HEADLESS"); h && *h && std::strcmp(h, "0") != 0)
    return false;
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
