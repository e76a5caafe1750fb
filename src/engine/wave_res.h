// CWaveRes: a sound effect file ("wav\" folder) decoded once, when loaded, into a PCM image that
// every play shares; and PlayWave, through which every effect of the game is played.
#pragma once

#include <cstdint>
#include <memory>

#include "core/option_services.h"
#include "core/resource.h"

namespace plat::audio {
struct WaveImage;
}

// The option that turns effects on: one switch with the options' "isSoundOn".
inline int32_t& g_soundEffectsOn = g_isSoundOn;

class CWaveRes : public Resource {
 public:
  CWaveRes() = default;
  struct PrototypeTag {};
  explicit CWaveRes(PrototypeTag);

  Resource* Clone() override { return new CWaveRes(); }
  // Reads the file and decodes it. True when the file was read, also when it holds no sound the
  // decoder accepts (the image is then empty and plays nothing).
  bool Load(const char* path) override;
  void Reset() override;

  const std::shared_ptr<const plat::audio::WaveImage>& GetImage() const { return m_image; }
  // True when the image was decoded from a compressed file (ADPCM, MPEG) rather than PCM.
  bool IsDecompressed() const { return m_decompressed; }

 private:
  std::shared_ptr<const plat::audio::WaveImage> m_image;
  bool m_decompressed = false;
};

// Plays the named wave at (x, y, z) relative to the listener; true when a voice started.
bool PlayWave(const char* fileName, float x, float y, float z, int maxDistance, int minDistance,
              float volumeFactor);
