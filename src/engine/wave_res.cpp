// The wave resource and PlayWave.
#include "engine/wave_res.h"

#include <string>

#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "engine/sound.h"
#include "platform/audio.h"

namespace {
CWaveRes s_prototype{CWaveRes::PrototypeTag{}};
}  // namespace

CWaveRes::CWaveRes(PrototypeTag) { GetResourceManager()->RegisterType("wav", "wav\\", this); }

bool CWaveRes::Load(const char* path) {
  File f;
  if (!f.Open(path, File::kModeRead)) {
    std::string text = "Wave :: Cannot find File : ";
    text += path ? path : "";
    ShowErrorMsg(text.c_str());
    return false;
  }
  Reset();
  std::span<const uint8_t> bytes(f.GetBuf(), f.GetSize());
  const plat::audio::FileType type = plat::audio::Detect(bytes);
  // Every type is decoded here (PCM too), so a play never decodes again; a file the decoder
  // refuses leaves no image.
  m_image = plat::audio::Decode(bytes);
  m_decompressed = m_image && type != plat::audio::FileType::kPcmWav;
  f.Close();
  return true;
}

void CWaveRes::Reset() {
  m_image.reset();
  m_decompressed = false;
}

bool PlayWave(const char* fileName, float x, float y, float z, int maxDistance, int minDistance,
              float volumeFactor) {
  if (g_soundEnabled == 0 || g_soundEffectsOn == 0 || !fileName) return false;
  // Names come from data files and packets: none may climb out of the data folder.
  if (!IsSafeDataName(fileName)) return false;
  CWaveRes* res = dynamic_cast<CWaveRes*>(GetResourceManager()->GetRes(fileName));
  if (!res) return false;
  if (g_soundEnabled == 1)
    return PlayDigital(res->GetImage(), x, y, z, maxDistance, minDistance, volumeFactor);
  if (g_soundEnabled == 2)
    return PlayDigital3d(res->GetImage(), x, y, z, maxDistance, minDistance, volumeFactor);
  return false;
}
