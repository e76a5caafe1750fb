// Sound output and decoding: a driver with pooled 2D and 3D voices, a listener and looping music
// streams, and the decoders that turn wave and MPEG files into one PCM image shared by every play.
//
// Backends (QUILLFEN_AUDIO): "real" (default: OpenAL Soft's own device choice, which honours
// ALSOFT_DRIVERS), "loopback" (OpenAL Soft rendering on demand into the caller's buffer: tests
// read the mix), "null" (a loopback device nobody renders: everything is accepted, nothing is
// heard), "recording" (no OpenAL: every start is logged with its gains), "none" (no device opens).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::audio {

// File types, numbered as the sound library numbered them (the wave resource branches on 2, 13).
enum class FileType : int {
  kUnknown = 0,
  kPcmWav = 1,
  kAdpcmWav = 2,  // IMA ADPCM (format 0x11)
  kOtherWav = 3,  // any other wave format (MS ADPCM, float, ...)
  kMpeg = 13,     // MPEG audio: frame sync, an ID3 tag, or a wave of format 0x55
};
FileType Detect(std::span<const uint8_t> bytes);

// Decoded sound: interleaved 16-bit samples.
struct WaveImage {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> pcm;
  size_t Frames() const { return channels > 0 ? pcm.size() / static_cast<size_t>(channels) : 0; }
};

// The largest decoded image (bytes of PCM); longer sounds are refused.
constexpr size_t kMaxDecodedBytes = 64u << 20;

// Decodes a whole file image. Null with a reason when the file is not a sound this layer reads,
// when a wave's header disagrees with the file (chunk sizes, block align, channels, sample
// count), or when the output would exceed kMaxDecodedBytes. An image may decode to no frames.
std::shared_ptr<const WaveImage> Decode(std::span<const uint8_t> bytes,
                                        std::string* error = nullptr);

// A voice of the pool. 2D voices play at the origin of the listener (no panning); 3D voices are
// placed relative to the listener and panned; in both, the gain is computed here:
// volume / 127, times for 3D (d <= min ? 1 : d >= max ? 0 : min / d).
class Sample {
 public:
  virtual ~Sample() = default;
  // True when nothing plays on it (never started, ended, or played out): the handle is free.
  virtual bool Finished() = 0;
  virtual void Init() = 0;  // back to defaults: no image, volume 127
  virtual bool SetImage(std::shared_ptr<const WaveImage> image) = 0;
  virtual void SetVolume(int volume) = 0;  // 0..127
  virtual void SetPosition(float x, float y, float z) = 0;
  virtual void SetOrientation(float fx, float fy, float fz, float ux, float uy, float uz) = 0;
  virtual void SetDistances(float maxDistance, float minDistance) = 0;
  virtual void SetEffectsLevel(float level) = 0;
  virtual void Start() = 0;
  virtual void End() = 0;
};

// A looping music stream read from a file. Thread-safe (the music fades call it from their
// own threads).
class Stream {
 public:
  virtual ~Stream() = default;
  virtual void SetVolume(int volume) = 0;  // 0..127
  virtual int Volume() = 0;
  virtual void SetLoopCount(int count) = 0;  // 0: for ever
  virtual void Start() = 0;
  virtual void Pause(bool pause) = 0;
};

// A voice fed in pieces (see Driver::OpenPcmQueue).
class PcmQueue {
 public:
  virtual ~PcmQueue() = default;
  virtual void Push(const int16_t* samples, size_t frames) = 0;
  virtual void Pause(bool pause) = 0;
};

// What the recording backend logs.
struct PlayRecord {
  enum Kind { k2D, k3D, kStream, kPcm, kListener } kind = k2D;
  float gain = 0;                // the gain handed to the mixer
  float x = 0, y = 0, z = 0;     // 3D position; for kListener the face vector
  float ux = 0, uy = 0, uz = 0;  // kListener: the up vector
  size_t frames = 0;             // frames of the image; for kPcm, every frame pushed so far
  std::string file;              // stream file
};

class Driver {
 public:
  // Opens the backend chosen by QUILLFEN_AUDIO at this format; null when no device opens.
  static std::unique_ptr<Driver> Open(int rate, int bits, int channels);
  virtual ~Driver() = default;

  virtual Sample* AllocateSample() = 0;  // a 2D voice; null when no more
  virtual void ReleaseSample(Sample* sample) = 0;

  // The one 3D provider, and its objects.
  std::vector<std::string> Providers() const { return {kProviderName}; }
  static constexpr const char* kProviderName = "Miles Fast 2D Positional Audio";
  virtual bool OpenProvider(std::string_view name) = 0;
  virtual void CloseProvider() = 0;
  virtual int SpeakerType() { return -1; }  // speaker types are not supported
  virtual int RoomType() { return -1; }     // nor rooms
  virtual bool OpenListener() = 0;
  virtual void CloseListener() = 0;
  virtual void SetListenerOrientation(float fx, float fy, float fz, float ux, float uy,
                                      float uz) = 0;
  virtual Sample* Allocate3DSample() = 0;
  virtual void Release3DSample(Sample* sample) = 0;

  // Opens a music file (an MPEG or wave file on disk, by host path); null when it cannot be read.
  virtual std::unique_ptr<Stream> OpenStream(const std::string& hostPath) = 0;

  // A voice fed by a producer (the movie's sound): interleaved 16-bit PCM at `rate` with 1 or 2
  // channels, played in the order pushed. Null when it cannot be made.
  virtual std::unique_ptr<PcmQueue> OpenPcmQueue(int rate, int channels) = 0;

  // True after the device went away: every call is then a no-op.
  virtual bool Lost() = 0;
  // Recording backend: behaves as a device that went away (a test seam; elsewhere nothing).
  virtual void SimulateLost() {}

  // Loopback backend: renders `frames` stereo frames of 16-bit samples synchronously (the
  // streams are refilled first). False on the other backends.
  virtual bool Render(int16_t* out, int frames) {
    (void)out;
    (void)frames;
    return false;
  }
  // Recording backend: the log of starts (empty elsewhere).
  virtual std::vector<PlayRecord> Records() { return {}; }
  virtual void ClearRecords() {}
};

}  // namespace plat::audio
