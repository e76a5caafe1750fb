// Display and sound settings read at start-up from the settings base key, with their defaults and
// the values derived from them.
#pragma once

#include <cstdint>
#include <string>

// The settings base key, and the value names the settings program writes.
inline constexpr const char kRegistryBaseKey[] = "Software\\Brannox Soft\\Quillfen";
inline constexpr const char kRegistryOptionKey[] = "Software\\Brannox Soft\\Quillfen\\Option";

struct DeviceSettings {
  uint32_t fullScreen = 0;         // "ISFULLSCREENMODE": device flags 7 instead of 6
  uint32_t width = 0;              // "WIDTH"
  uint32_t height = 0;             // "HEIGHT"
  uint32_t bitsPerPixel = 0;       // "BITPERPIXEL"
  uint32_t isVoodoo = 0;           // "ISVOODOO"
  uint32_t showTipsAtStartup = 1;  // "SHOWTIPSATSTARTUP": 0 or 1
  uint32_t lightMap = 1;           // "ISLIGHTMAP" as stored
  uint8_t lightMapOn = 1;          // derived: light maps drawn
  uint32_t trilinearFilter = 0;    // "TRILINEARFILTER"
  uint32_t spriteMode = 2;         // "SPRITEMODE"
  uint32_t textureMode = 2;        // "TEXTUREMODE"
  uint8_t guidDevice[16] = {};     // "GUIDDEVICE"
  uint8_t guidDriver[16] = {};     // "GUIDDRIVER"
  uint32_t soundMode = 0;          // "SOUNDMODE"
  uint32_t speakerType = 0;        // "SPEAKERTYPE"
  uint32_t digitalRateType = 0;    // "DIGITALRATETYPE"
  uint32_t digitalBitsType = 0;    // "DIGITALBITSTYPE"
  uint32_t numSampleType = 2;      // "NUMSAMPLETYPE"
  std::string providerName;        // "PROVIDERNAME", at most 1024 bytes

  // Derived for the readers that use them (the device start copies the texture divisor, the
  // light-map setting and the trilinear flag into the renderer's globals).
  bool sprHalveWidth = false;
  bool sprHalveHeight = false;
  int textureDivisor = 1;
  bool voodooFlag = false;
  bool soundEnabled = false;

  // The client size of the main window: 640 x 480 until a windowed "WIDTH" x "HEIGHT" is read.
  int windowedWidth = 640;
  int windowedHeight = 480;
};

DeviceSettings& GetDeviceSettings();

// Reads the settings into GetDeviceSettings(). 1 when the base key exists (and, for service
// type 15, its "ISFULLSCREENMODE" value); 0 when the settings program has not run yet.
int ReadDeviceSettings(int serviceType);
