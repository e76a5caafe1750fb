// Sound effects and music: one process-wide sound state over the platform audio driver. Effects
// play on a pool of 2D voices (sound mode 1) or 3D voices placed around the listener (mode 2);
// music is one looping stream from a file. Main thread, except the stream functions, which the
// music fades call from their own threads (they are thread-safe).
#pragma once

#include <cstdint>
#include <memory>

namespace plat::audio {
class Driver;
struct WaveImage;
}  // namespace plat::audio

// 0 no sound, 1 2D effects, 2 3D effects. 2 at program start, then "SOUNDMODE".
extern int32_t g_soundEnabled;

bool InitSoundSystem();
void ShutdownSoundSystem();

void PlayStream(const char* fileName);
void StopStream();
// Pauses (non-zero) or resumes the music; returns its volume.
int PauseStream(int pause);
int GetStreamVolume();
int GetSoundVolume();
int Get3dSoundVolume();
// Each clamps to 0..127 and stores; the music volume also applies to the playing stream.
void SetStreamVolume(int volume);
void SetSoundVolume(int volume);
void Set3dSoundVolume(int volume);
void StopAllSounds();

using WaveImagePtr = std::shared_ptr<const plat::audio::WaveImage>;
// Effects at (x, y, z) relative to the listener; true when a voice started.
bool PlayDigital(const WaveImagePtr& image, float x, float y, float z, int maxDistance,
                 int minDistance, float volumeFactor);
bool PlayDigital3d(const WaveImagePtr& image, float x, float y, float z, int maxDistance,
                   int minDistance, float volumeFactor);
void SetSoundRoomType(int roomType);
// Turns the listener to the camera's yaw (degrees).
void SetListenerYaw(float angle);

// The driver while the sound system is up (null otherwise): the movie's sound plays on it, and
// tests render or read it.
plat::audio::Driver* GetSoundDriver();
// The number of 2D and 3D voices allocated, and the name of the playing stream (tests).
int SoundHandleCount2d();
int SoundHandleCount3d();
const char* PlayingStreamName();
