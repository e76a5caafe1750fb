// Sound clips for tests encoded in process by the sound library's encoders (MPEG layer III and
// MS ADPCM), so that no media file is ever downloaded.
#pragma once

#include <cstdint>
#include <vector>

namespace plat::testing {

// An MPEG layer III file (no tag) of the interleaved samples; empty when the encoder is missing.
std::vector<uint8_t> EncodeMp3(int rate, int channels, const std::vector<int16_t>& pcm);
// A wave file of MS ADPCM (format 2); empty when the encoder is missing.
std::vector<uint8_t> EncodeMsAdpcmWave(int rate, int channels, const std::vector<int16_t>& pcm);

}  // namespace plat::testing
