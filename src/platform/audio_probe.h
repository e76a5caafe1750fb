// Whether this machine can play sound: an audio output device that opens.
#pragma once

namespace plat {

// True when a real audio output device can be opened now (the dummy and disk drivers of the
// headless profile do not count).
bool AudioOutputAvailable();

}  // namespace plat
