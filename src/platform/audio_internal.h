// Inside the audio layer: the wave header reader, the file decoders of the music streams and the
// backend factories.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio.h"

namespace plat::audio {

struct WaveInfo {
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  uint32_t samplesPerBlock = 0;  // IMA ADPCM
  uint32_t factFrames = 0;
  bool haveFact = false;
  size_t dataOffset = 0, dataSize = 0;
};
// Reads and checks a wave file's header (every size against the file).
bool ReadWaveInfo(std::span<const uint8_t> bytes, WaveInfo& info, std::string* error);

// Decodes a music file from disk in pieces, at its own rate and channel count (1 or 2).
class FileDecoder {
 public:
  virtual ~FileDecoder() = default;
  virtual size_t Read(int16_t* out, size_t frames) = 0;  // 0 at the end
  virtual bool Rewind() = 0;
  int rate = 0;
  int channels = 0;
};
std::unique_ptr<FileDecoder> OpenFileDecoder(const std::string& path);

enum class OpenAlMode { kReal, kLoopback, kNull };
std::unique_ptr<Driver> OpenOpenAlDriver(OpenAlMode mode, int rate, int bits, int channels);
std::unique_ptr<Driver> OpenRecordingDriver(int rate, int bits, int channels);

// The gain of a voice: volume / 127, and for a 3D voice the distance rule.
float VolumeGain(int volume);
float DistanceGain(float x, float y, float z, float maxDistance, float minDistance);

}  // namespace plat::audio
