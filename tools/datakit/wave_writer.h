// Wave files for tests and the demo: PCM (8 or 16 bits, mono or stereo) and IMA ADPCM, and a
// tone generator to fill them.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit {

// Interleaved 16-bit samples: a sine of `hz` at `amplitude` (0..32767) in every channel.
std::vector<int16_t> MakeTone(int rate, int channels, int frames, double hz, int amplitude);

// A PCM wave of the interleaved samples; 8 bits stores each sample's high byte, offset by 128.
std::vector<uint8_t> WritePcmWave(int rate, int channels, int bits,
                                  const std::vector<int16_t>& pcm);

// An IMA ADPCM wave (format 0x11) with blocks of `blockAlign` bytes (a multiple of 4 x channels),
// with its "fact" chunk. The last block is padded with silence.
std::vector<uint8_t> WriteImaAdpcmWave(int rate, int channels, const std::vector<int16_t>& pcm,
                                       int blockAlign = 512);

}  // namespace datakit
