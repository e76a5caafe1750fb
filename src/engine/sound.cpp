// The sound state: driver, voice pools, provider and listener, the music stream and the volumes.
#include "engine/sound.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "core/device_settings.h"
#include "core/math/matrix.h"
#include "core/math/trig_tables.h"
#include "core/option_services.h"
#include "platform/audio.h"
#include "platform/fs.h"

// Plays effects from a fixed pool of voices and music from a single stream, all on one audio
// driver. InitSoundSystem opens the driver and fills either the 2D or the 3D pool; the play
// functions then take the first voice that has finished and return false when none has. The music
// has its own state and mutex, while the effect state has no lock. Volumes are stored apart from
// the driver, so they can be set before it is opened and outlive a restart.
int32_t g_soundEnabled = 2;

namespace {

// Size of both voice arrays, so no handleLimit chosen in InitSoundSystem may exceed it; the
// largest there is 48.
constexpr int kMaxHandles = 48;
constexpr size_t kMaxStreamName = 255;

// Only the first count2d and count3d entries of the arrays are valid voices. They belong to the
// driver and must be released before it is destroyed. provider decides whether PlayDigital3d uses
// the 3D pool or falls back to 2D.
struct SoundState {
  std::unique_ptr<plat::audio::Driver> driver;
  plat::audio::Sample* handles2d[kMaxHandles] = {};
  plat::audio::Sample* handles3d[kMaxHandles] = {};
  int count2d = 0, count3d = 0;  // handles allocated
  int handleLimit = 16;          // from NUMSAMPLETYPE
  bool provider = false, listener = false;
  bool roomsSupported = false;
  bool roomEffects = false;  // nothing sets it
  int defaultMax = 250, defaultMin = 40;
  int rate = 22050, bits = 16, channels = 2;
  int soundVolume = 100, sound3dVolume = 100;
};

SoundState& Sound() {
  // Created on first use, so static initialisers may call in, and never deleted, so calls made
  // late during exit still find it.
  static SoundState* s = new SoundState;
  return *s;
}

// The music: the fades step it from their own threads while the main thread may replace it.
struct MusicState {
  std::mutex mutex;
  std::unique_ptr<plat::audio::Stream> stream;
  std::string name;
  int volume = 100;
};

MusicState& Music() {
  static MusicState* m = new MusicState;
  return *m;
}

int Clamp127(int v) { return v < 0 ? 0 : v > 127 ? 127 : v; }

// No driver, or a device that went away: every call does nothing.
bool Usable() { return Sound().driver && !Sound().driver->Lost(); }

// The caller must hold m.mutex. Clearing the name is what lets PlayStream start the same file
// again.
void CloseStreamLocked(MusicState& m) {
  m.name.clear();
  m.stream.reset();
}

// The options read at start-up and written at exit go through the sound state's volumes.
const bool kOptionsRegistered = [] {
  OptionServices& o = GetOptionServices();
  o.setStreamVolume = [](int32_t v) { SetStreamVolume(v); };
  o.setSoundVolume = [](int32_t v) { SetSoundVolume(v); };
  o.set3dSoundVolume = [](int32_t v) { Set3dSoundVolume(v); };
  o.getSoundVolume = [] { return static_cast<int32_t>(GetSoundVolume()); };
  return true;
}();

}  // namespace

bool InitSoundSystem() {
  SoundState& s = Sound();
  const DeviceSettings& ds = GetDeviceSettings();
  // Must come before the new driver replaces the old one: it releases the old voices through the
  // driver that made them and sets the counts to 0, from which the loops below refill the pools.
  ShutdownSoundSystem();
  s.handleLimit = ds.numSampleType == 0 ? 48 : ds.numSampleType == 1 ? 32 : 16;
  s.defaultMax = 250;
  s.defaultMin = 40;
  s.channels = g_soundEnabled == 1 ? 1 : 2;
  s.rate = ds.digitalRateType == 0 ? 22050 : ds.digitalRateType == 1 ? 11025 : 8000;
  s.bits = ds.digitalBitsType == 0 ? 16 : 8;
  s.driver = plat::audio::Driver::Open(s.rate, s.bits, s.channels);
  // With no driver Usable() is false, so the play calls do nothing, but the volumes can still be
  // set.
  if (!s.driver) return false;
  {
    std::lock_guard<std::mutex> g(Music().mutex);
    CloseStreamLocked(Music());
  }
  // Mode 2 without the provider plays every effect as 2D, so the 2D pool is needed then too
  // (the original allocated none in mode 2, and nothing was heard).
  bool want2d = g_soundEnabled == 1;
  if (g_soundEnabled == 2) {
    for (const std::string& name : s.driver->Providers()) {
      if (name != plat::audio::Driver::kProviderName) continue;
      // On this failure the driver stays open with both pools empty, so effects are refused until
      // the next successful start.
      if (!s.driver->OpenProvider(name)) return false;
      s.provider = true;
      break;
    }
    if (s.provider) {
      if (s.driver->SpeakerType() != -1) (void)ds.speakerType;  // speaker types unsupported
      if (!s.driver->OpenListener()) return false;
      s.listener = true;
      // Fewer voices than the limit are accepted: the pool ends where the driver returns null.
      while (s.count3d < s.handleLimit) {
        plat::audio::Sample* h = s.driver->Allocate3DSample();
        if (!h) break;
        s.handles3d[s.count3d++] = h;
      }
    } else {
      want2d = true;
    }
  }
  if (want2d) {
    while (s.count2d < s.handleLimit) {
      plat::audio::Sample* h = s.driver->AllocateSample();
      if (!h) break;
      s.handles2d[s.count2d++] = h;
    }
  }
  return true;
}

// Releases in reverse order of dependence: 3D voices, listener, provider, stream, 2D voices and
// last the driver that made them all. A second call returns at once, as the driver is null by
// then.
void ShutdownSoundSystem() {
  SoundState& s = Sound();
  if (!s.driver) return;
  if (s.provider) {
    for (int i = 0; i < s.count3d; ++i) s.driver->Release3DSample(s.handles3d[i]);
    s.count3d = 0;
    if (s.listener) s.driver->CloseListener();
    s.driver->CloseProvider();
    s.provider = s.listener = false;
  }
  {
    std::lock_guard<std::mutex> g(Music().mutex);
    CloseStreamLocked(Music());
  }
  for (int i = 0; i < s.count2d; ++i) s.driver->ReleaseSample(s.handles2d[i]);
  s.count2d = 0;
  s.driver.reset();
}

void PlayStream(const char* fileName) {
  if (g_soundEnabled == 0 || !fileName) return;
  MusicState& m = Music();
  std::lock_guard<std::mutex> g(m.mutex);
  // Asking for the current music again lets it play on instead of restarting it.
  if (m.name == fileName) return;
  // The old music stops before the new name is checked, so a refused name leaves silence.
  CloseStreamLocked(m);
  // Names come from data and packets: over-long ones and ones that leave the game folder are
  // refused, not cut.
  if (std::strlen(fileName) > kMaxStreamName) return;
  if (!Usable()) return;
  std::optional<std::string> host = plat::fs::HostPath(fileName);
  if (!host) return;
  m.name = fileName;
  m.stream = Sound().driver->OpenStream(*host);
  if (!m.stream) return;  // nothing plays; the name stays, so it is not retried every frame
  // Set before Start, so the music begins at the stored volume.
  m.stream->SetVolume(m.volume);
  m.stream->SetLoopCount(0);
  m.stream->Start();
}

void StopStream() {
  std::lock_guard<std::mutex> g(Music().mutex);
  CloseStreamLocked(Music());
}

int PauseStream(int pause) {
  MusicState& m = Music();
  std::lock_guard<std::mutex> g(m.mutex);
  // 0 also stands for no music or no usable device, so it does not always mean a muted stream.
  if (!m.stream || !Usable()) return 0;
  m.stream->Pause(pause != 0);
  return m.stream->Volume();
}

int GetStreamVolume() {
  std::lock_guard<std::mutex> g(Music().mutex);
  return Music().volume;
}
int GetSoundVolume() { return Sound().soundVolume; }
int Get3dSoundVolume() { return Sound().sound3dVolume; }

void SetStreamVolume(int volume) {
  MusicState& m = Music();
  std::lock_guard<std::mutex> g(m.mutex);
  // Stored even when nothing plays; the next PlayStream applies it.
  m.volume = Clamp127(volume);
  if (m.stream && Usable()) m.stream->SetVolume(m.volume);
}
void SetSoundVolume(int volume) { Sound().soundVolume = Clamp127(volume); }
void Set3dSoundVolume(int volume) { Sound().sound3dVolume = Clamp127(volume); }

void StopAllSounds() {
  SoundState& s = Sound();
  if (!Usable()) return;
  for (int i = 0; i < s.count2d; ++i) s.handles2d[i]->End();
  if (s.provider)
    for (int i = 0; i < s.count3d; ++i) s.handles3d[i]->End();
}

bool PlayDigital(const WaveImagePtr& image, float x, float y, float z, int maxDistance,
                 int minDistance, float volumeFactor) {
  SoundState& s = Sound();
  if (!image || image->Frames() == 0 || !Usable()) return false;
  // The inner root, squared again, is x * x + z * z, so this is the straight distance from the
  // listener: (3, 12, 4) gives 13.
  const float distance = FloatSqrt(y * y + FloatSqrt(x * x + z * z) * FloatSqrt(x * x + z * z));
  if (!std::isfinite(distance) || !std::isfinite(volumeFactor)) return false;
  // A sound exactly at maxDistance is already refused.
  if (!(distance < static_cast<float>(maxDistance))) return false;
  // Full volume up to minDistance, then falling in proportion to it: with volume 100 and
  // minDistance 40, a distance of 80 gives 50, and a volumeFactor of 0.5 makes that 25.
  int volume = distance <= static_cast<float>(minDistance)
                   ? s.soundVolume
                   : static_cast<int>(static_cast<float>(minDistance) *
                                      static_cast<float>(s.soundVolume) / distance);
  volume = Clamp127(static_cast<int>(std::trunc(volumeFactor * static_cast<float>(volume))));
  for (int i = 0; i < s.count2d; ++i) {
    plat::audio::Sample* h = s.handles2d[i];
    // Voices still playing are skipped, so a new effect never cuts one off.
    if (!h->Finished()) continue;
    h->Init();
    if (!h->SetImage(image)) return false;
    h->SetVolume(volume);
    h->Start();
    return true;
  }
  return false;  // "Failed PlayDigital(BYTE *fileImage)": every voice is busy
}

bool PlayDigital3d(const WaveImagePtr& image, float x, float y, float z, int maxDistance,
                   int minDistance, float volumeFactor) {
  SoundState& s = Sound();
  // The fallback passes fixed distances and factor, not the caller's.
  if (!s.provider) return PlayDigital(image, x, y, z, 250, 40, 1.0f);
  if (!image || image->Frames() == 0 || !Usable()) return false;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(volumeFactor))
    return false;
  // There is no distance test here, unlike in 2D: the position and both distances are handed to
  // the voice.
  for (int i = 0; i < s.count3d; ++i) {
    plat::audio::Sample* h = s.handles3d[i];
    if (!h->Finished()) continue;
    if (!h->SetImage(image)) return false;
    h->SetEffectsLevel(0.0f);  // room effects are off
    h->SetPosition(x, y, z);
    // The front vector points from the source back to the listener at the origin, with y as up.
    h->SetOrientation(-x, -y, -z, 0.0f, 1.0f, 0.0f);
    h->SetVolume(
        Clamp127(static_cast<int>(std::trunc(static_cast<float>(s.sound3dVolume) * volumeFactor))));
    h->SetDistances(static_cast<float>(maxDistance), static_cast<float>(minDistance));
    h->Start();
    return true;
  }
  return false;
}

void SetSoundRoomType(int roomType) {
  SoundState& s = Sound();
  if (!s.provider || !Usable()) return;
  s.roomsSupported = s.driver->RoomType() != -1;
  (void)roomType;  // rooms are never supported by this driver
}

void SetListenerYaw(float angle) {
  SoundState& s = Sound();
  // Turns the yaw into a front vector on the ground plane: 0 gives a = 180 and faces +z, 90 gives
  // a = 90 and faces +x.
  const int a = static_cast<int>(180.0f - angle);
  if (!s.listener || !Usable()) return;
  s.driver->SetListenerOrientation(GetSin(a), 0.0f, -GetCos(a), 0.0f, 1.0f, 0.0f);
}

// The state keeps ownership, and the pointer dies with ShutdownSoundSystem, which InitSoundSystem
// also calls.
plat::audio::Driver* GetSoundDriver() { return Sound().driver.get(); }
int SoundHandleCount2d() { return Sound().count2d; }
int SoundHandleCount3d() { return Sound().count3d; }
const char* PlayingStreamName() { return Music().name.c_str(); }
