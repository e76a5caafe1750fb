// Whether this machine can play sound: an audio output device that opens.
#pragma once

namespace plat {

// True when a real audio output device can be opened now (SDL's dummy and disk drivers do not
// count); always false in the headless profile (QUILLFEN_HEADLESS).
bool AudioOutputAvailable();

}  // namespace plat

namespace plat {

// Keeps the system sound library's own error reports (a missing sound card is several lines of
// them) off stderr; called before any backend opens a device. Safe to call more than once.
void QuietSoundLibrary();

}  // namespace plat
