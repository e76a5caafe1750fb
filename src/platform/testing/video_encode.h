// A small movie with sound encoded in process by libavcodec (raw 4:2:0 video and 16-bit PCM in a
// NUT file), to test the movie layer's sound path without any downloaded media.
#pragma once

#include <cstdint>
#include <vector>

namespace plat::testing {

// `frames` frames of width x height at `fps`, grey with a moving bar, and a 440 Hz tone at `rate`
// with `channels` channels for the same duration. Empty when an encoder or the muxer is missing.
std::vector<uint8_t> EncodeClip(int width, int height, int frames, int fps, int rate, int channels);

}  // namespace plat::testing

namespace plat::testing {

// The reference a movie benchmark compares with: every video frame of `bytes` read and decoded by
// libavformat and libavcodec alone, nothing converted. The number of frames decoded.
int DecodeAllFramesBare(const std::vector<uint8_t>& bytes);

}  // namespace plat::testing
