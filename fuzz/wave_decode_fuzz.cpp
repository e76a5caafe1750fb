// libFuzzer target: the sound file detector and the decoders behind it (our wave header reader and
// PCM conversion, libsndfile for ADPCM and the other wave formats, libmpg123 for MPEG audio).
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  plat::audio::Detect(bytes);
  std::string error;
  auto image = plat::audio::Decode(bytes, &error);
  if (image && image->channels > 0) {
    // The image must hold whole frames of a sane format.
    if (image->channels > 2 || image->pcm.size() % size_t(image->channels) != 0) __builtin_trap();
  }
  return 0;
}
