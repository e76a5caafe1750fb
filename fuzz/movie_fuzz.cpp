// libFuzzer target: Movie::OpenMemory over arbitrary bytes (Bink and every other container FFmpeg
// finds by content), then every frame decoded and converted, with the sound going to the
// recording backend through the per-packet cap.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio.h"
#include "platform/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<plat::audio::Driver> driver = [] {
    setenv("QUILLFEN_AUDIO", "recording", 1);
    return plat::audio::Driver::Open(22050, 16, 2);
  }();
  auto movie = plat::video::Movie::OpenMemory(std::span<const uint8_t>(data, size), driver.get());
  if (!movie) return 0;
  static std::vector<uint8_t> surface(64 * 4 * 48);
  for (int i = 0; i < 64; ++i) {
    if (!movie->DoFrame()) break;
    movie->CopyTo(surface.data(), 64 * 4, 64, 48, plat::video::PixelLayout::kArgb8888);
    if (movie->FrameNumber() >= movie->FrameCount()) break;
    movie->Next();
  }
  movie->Goto(1500);
  movie->DoFrame();
  driver->ClearRecords();
  return 0;
}
