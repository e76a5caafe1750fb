// ReadDeviceSettings: three passes over the settings base key.
#include "core/device_settings.h"

#include <cstring>

#include "core/client_info.h"
#include "engine/sound.h"
#include "platform/settings.h"

// Fills one process-wide DeviceSettings from the settings store and works out the fields derived
// from the stored values. The object is made on the first call and handed out by reference, so a
// later read changes what earlier callers see. When the base key is missing, ReadDeviceSettings
// returns 0 before touching it.
DeviceSettings& GetDeviceSettings() {
  static DeviceSettings settings;
  return settings;
}

int ReadDeviceSettings(int serviceType) {
  DeviceSettings& s = GetDeviceSettings();
  // The key's existence says whether the settings program has run.
  if (!plat::SettingsKey::Open(kRegistryBaseKey)) return 0;

  if (auto key = plat::SettingsKey::Open(kRegistryBaseKey)) {
    // Only SERVICE_VIETNAM insists on this value; other service types carry on without it.
    // Returning here skips the remaining display values, the sound settings and the derived
    // fields.
    if (!key->QueryDword("ISFULLSCREENMODE", s.fullScreen) && serviceType == SERVICE_VIETNAM)
      return 0;
    key->QueryDword("WIDTH", s.width);
    key->QueryDword("HEIGHT", s.height);
    // A missing or zero size keeps the 640 x 480 window rather than making an empty one.
    if (s.fullScreen == 0 && s.width != 0 && s.height != 0) {
      s.windowedWidth = static_cast<int>(s.width);
      s.windowedHeight = static_cast<int>(s.height);
    }
    key->QueryDword("BITPERPIXEL", s.bitsPerPixel);
    key->QueryDword("ISVOODOO", s.isVoodoo);
    key->QueryDword("SHOWTIPSATSTARTUP", s.showTipsAtStartup);
    if (s.showTipsAtStartup != 0 && s.showTipsAtStartup != 1) s.showTipsAtStartup = 1;
    uint32_t lightMap = 0;
    if (key->QueryDword("ISLIGHTMAP", lightMap)) {
      s.lightMap = lightMap;
      // Only 1 turns light maps on: a stored 2 is kept in lightMap but gives lightMapOn 0. A
      // missing value counts as 1.
      s.lightMapOn = lightMap == 1 ? 1 : 0;
    } else {
      s.lightMap = 1;
      s.lightMapOn = 1;
    }
    key->QueryDword("TRILINEARFILTER", s.trilinearFilter);
    key->QueryDword("SPRITEMODE", s.spriteMode);
    if (s.spriteMode == 0) {
      s.sprHalveWidth = true;
      s.sprHalveHeight = true;
    } else if (s.spriteMode == 1) {
      s.sprHalveHeight = true;  // the width flag keeps its value
    } else {
      s.sprHalveWidth = false;
      s.sprHalveHeight = false;
    }
    key->QueryDword("TEXTUREMODE", s.textureMode);
    s.textureDivisor = s.textureMode == 0 ? 4 : s.textureMode == 1 ? 2 : 1;
    uint32_t size = 16;
    key->QueryBinary("GUIDDEVICE", s.guidDevice, size);
    size = 16;
    key->QueryBinary("GUIDDRIVER", s.guidDriver, size);
  }
  s.voodooFlag = s.isVoodoo != 0;

  if (auto key = plat::SettingsKey::Open(kRegistryBaseKey)) {
    key->QueryDword("SOUNDMODE", s.soundMode);
    key->QueryDword("SPEAKERTYPE", s.speakerType);
    key->QueryDword("DIGITALRATETYPE", s.digitalRateType);
    key->QueryDword("DIGITALBITSTYPE", s.digitalBitsType);
    key->QueryDword("NUMSAMPLETYPE", s.numSampleType);
    char name[1024];
    uint32_t size = sizeof name;
    // Relies on size counting the terminating zero after the call: a size of 4 yields a
    // three-character name.
    if (key->QueryString("PROVIDERNAME", name, size)) s.providerName.assign(name, size - 1);
  }
  s.soundEnabled = s.soundMode != 0;
  // The global takes the raw mode, not the flag: mode 2 gives soundEnabled true and g_soundEnabled
  // 2.
  g_soundEnabled = static_cast<int32_t>(s.soundMode);
  return 1;
}
