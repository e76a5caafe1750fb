// Wave writers: the RIFF layout with "fmt ", "fact" and "data" chunks, and an IMA ADPCM encoder.
#include "datakit/wave_writer.h"

#include <algorithm>
#include <cmath>

#include "datakit/byte_sink.h"

namespace datakit {

namespace {

// Makes test tones and wraps interleaved 16-bit samples into complete wave files, as PCM or as IMA
// ADPCM. The ADPCM writer cuts the input into blocks, starts an ImaState per channel from each
// block's first sample and packs the 4-bit codes that Encode returns, the two tables here steering
// the step size. Chunk sizes stand ahead of their data, so both writers work them out before they
// write the header.
const int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Codes 0 to 3 shrink the step slowly and 4 to 7 enlarge it quickly; the second half repeats the
// first because bit 8 is just the sign.
const int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// One channel's state. The predictor is the value a decoder will have rebuilt, not the true
// sample, so each difference also corrects the error left by earlier ones.
struct ImaState {
  int predictor = 0;
  int index = 0;
  // Encodes one sample and steps the state as the decoder will.
  uint8_t Encode(int sample) {
    int step = kStepTable[index];
    int diff = sample - predictor;
    uint8_t code = 0;
    if (diff < 0) {
      code = 8;
      diff = -diff;
    }
    // From predictor 0 and index 0 the step is 7: sample 10 sets bit 4 (3 left), then bit 2 at
    // step 3 (0 left). Delta is 0 + 7 + 3, so the code is 6, the predictor 10 and the index 6.
    int delta = step >> 3;
    if (diff >= step) {
      code |= 4;
      diff -= step;
      delta += step;
    }
    step >>= 1;
    if (diff >= step) {
      code |= 2;
      diff -= step;
      delta += step;
    }
    step >>= 1;
    if (diff >= step) {
      code |= 1;
      delta += step;
    }
    predictor += (code & 8) ? -delta : delta;
    predictor = std::clamp(predictor, -32768, 32767);
    index = std::clamp(index + kIndexTable[code], 0, 88);
    return code;
  }
};

// The size counts what follows it, including the four bytes of "WAVE" and any pad byte.
void Header(ByteSink& s, uint32_t riffBodySize) {
  s.Text("RIFF");
  s.U32(riffBodySize);
  s.Text("WAVE");
}

}  // namespace

std::vector<int16_t> MakeTone(int rate, int channels, int frames, double hz, int amplitude) {
  std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    int16_t v = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c) pcm[static_cast<size_t>(i) * channels + c] = v;
  }
  return pcm;
}

std::vector<uint8_t> WritePcmWave(int rate, int channels, int bits,
                                  const std::vector<int16_t>& pcm) {
  const uint32_t dataSize = static_cast<uint32_t>(pcm.size() * (bits / 8));
  ByteSink s;
  // "WAVE", the format chunk with its 8-byte head, and the data chunk's head. Odd data gets a pad
  // byte that counts here but not in dataSize: 3 data bytes give 40.
  Header(s, 4 + 24 + 8 + dataSize + (dataSize & 1));
  s.Text("fmt ");
  s.U32(16);
  s.U16(1);
  s.U16(static_cast<uint16_t>(channels));
  s.U32(static_cast<uint32_t>(rate));
  s.U32(static_cast<uint32_t>(rate * channels * (bits / 8)));
  s.U16(static_cast<uint16_t>(channels * (bits / 8)));
  s.U16(static_cast<uint16_t>(bits));
  s.Text("data");
  s.U32(dataSize);
  for (int16_t v : pcm) {
    // 8-bit samples are unsigned around 128: -32768 becomes 0, 0 becomes 128 and 32767 becomes
    // 255.
    if (bits == 8)
      s.U8(static_cast<uint8_t>((v >> 8) + 128));
    else
      s.U16(static_cast<uint16_t>(v));
  }
  if (dataSize & 1) s.U8(0);
  return s.bytes();
}

std::vector<uint8_t> WriteImaAdpcmWave(int rate, int channels, const std::vector<int16_t>& pcm,
                                       int blockAlign) {
  // Each channel's 4-byte block header carries one sample and the remaining bytes two each: mono
  // with 256 bytes gives 252 * 2 + 1 = 505. blockAlign must be a multiple of 4 * channels for the
  // groups to fill the block.
  const int perBlock = (blockAlign - 4 * channels) * 8 / (4 * channels) + 1;
  const size_t frames = pcm.size() / channels;
  // Rounded up; the zeros that sample returns past the end fill the last block.
  const size_t blocks = (frames + perBlock - 1) / perBlock;
  auto sample = [&](size_t frame, int c) -> int {
    return frame < frames ? pcm[frame * channels + c] : 0;
  };
  ByteSink data;
  for (size_t b = 0; b < blocks; ++b) {
    const size_t first = b * perBlock;
    // Room for at most two channels. A new state per block lets each block be decoded on its own.
    ImaState st[2];
    for (int c = 0; c < channels; ++c) {
      st[c].predictor = sample(first, c);
      data.U16(static_cast<uint16_t>(static_cast<int16_t>(st[c].predictor)));
      data.U8(static_cast<uint8_t>(st[c].index));
      data.U8(0);
    }
    // Then groups of 8 samples per channel, 4 bytes each, channels interleaved by group.
    for (int g = 0; g < (perBlock - 1) / 8; ++g) {
      for (int c = 0; c < channels; ++c) {
        for (int k = 0; k < 8; k += 2) {
          uint8_t lo = st[c].Encode(sample(first + 1 + g * 8 + k, c));
          uint8_t hi = st[c].Encode(sample(first + 1 + g * 8 + k + 1, c));
          // The earlier sample takes the low four bits.
          data.U8(static_cast<uint8_t>(lo | hi << 4));
        }
      }
    }
  }
  const uint32_t dataSize = static_cast<uint32_t>(data.bytes().size());
  ByteSink s;
  Header(s, 4 + 28 + 12 + 8 + dataSize + (dataSize & 1));
  s.Text("fmt ");
  s.U32(20);
  s.U16(0x11);
  s.U16(static_cast<uint16_t>(channels));
  s.U32(static_cast<uint32_t>(rate));
  // Average bytes per second, widened to 64 bits so that the product cannot overflow.
  s.U32(static_cast<uint32_t>(static_cast<uint64_t>(rate) * blockAlign / perBlock));
  s.U16(static_cast<uint16_t>(blockAlign));
  s.U16(4);
  // Two extra format bytes follow, holding the samples per block.
  s.U16(2);
  s.U16(static_cast<uint16_t>(perBlock));
  s.Text("fact");
  s.U32(4);
  // The true length, without the last block's padding.
  s.U32(static_cast<uint32_t>(frames));
  s.Text("data");
  s.U32(dataSize);
  s.Bytes(data.bytes().data(), dataSize);
  if (dataSize & 1) s.U8(0);
  return s.bytes();
}

}  // namespace datakit
