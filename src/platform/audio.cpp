// The audio layer's backend choice and the gain rules shared by every backend.
#include "platform/audio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audio_internal.h"

namespace plat::audio {

float VolumeGain(int volume) {
  if (volume <= 0) return 0.0f;
  if (volume >= 127) return 1.0f;
  return static_cast<float>(volume) / 127.0f;
}

float DistanceGain(float x, float y, float z, float maxDistance, float minDistance) {
  float d = std::sqrt(x * x + y * y + z * z);
  if (!std::isfinite(d)) return 0.0f;
  if (d <= minDistance) return 1.0f;
  if (d >= maxDistance) return 0.0f;
  return minDistance / d;
}

std::unique_ptr<Driver> Driver::Open(int rate, int bits, int channels) {
  const char* env = std::getenv("QUILLFEN_AUDIO");
  std::string mode = env ? env : "real";
  if (mode == "none") return nullptr;
  if (mode == "recording") return OpenRecordingDriver(rate, bits, channels);
  if (mode == "loopback") return OpenOpenAlDriver(OpenAlMode::kLoopback, rate, bits, channels);
  if (mode == "null") return OpenOpenAlDriver(OpenAlMode::kNull, rate, bits, channels);
  std::unique_ptr<Driver> driver = OpenOpenAlDriver(OpenAlMode::kReal, rate, bits, channels);
  // One line instead of the sound library's own: the game goes on without sound.
  static bool told = false;
  if (!driver && !told) {
    told = true;
    std::fprintf(stderr, "audio: no sound device could be opened; the client runs silent\n");
  }
  return driver;
}

}  // namespace plat::audio
