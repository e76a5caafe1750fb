// The OpenAL Soft backends: a real device (or OpenAL's null output), and the loopback device that
// renders on demand. Distance attenuation is ours (rolloff 0); OpenAL only pans 3D voices.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_internal.h"
#include "platform/audio_probe.h"

namespace plat::audio {

namespace {

// One lock for every OpenAL call of the layer: the context is process-wide, and the stream
// thread, the music fades and the main thread all reach it.
std::recursive_mutex& AlLock() {
  // Allocated once and never deleted, so code that still holds OpenAL objects while statics are
  // being destroyed can take it. It is recursive because locked methods call one another:
  // SetPosition calls ApplyGain, and Run calls Lost.
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}
using Guard = std::lock_guard<std::recursive_mutex>;

// Applied to each pool on its own: 48 2D voices and another 48 3D voices.
constexpr int kMaxVoices = 48;
// Together these set how far a stream is decoded ahead: 4 x 4096 = 16384 frames, about 743 ms at
// 22050 Hz. The service thread must come round well within that time.
constexpr int kStreamBuffers = 4;
constexpr size_t kStreamBufferFrames = 4096;

// Any count but 2 maps to mono; SetImage and OpenPcmQueue admit only 1 and 2.
ALenum FormatOf(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// A source that plays at the listener, unattenuated (music and movie sound).
ALuint NewListenerSource(float gain) {
  ALuint source = 0;
  alGenSources(1, &source);
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcef(source, AL_GAIN, gain);
  return source;
}

// The order matters: a source must be stopped before its buffer can be changed, and setting buffer
// 0 also lets go of a whole queue. Only then can the caller delete the buffers, since OpenAL
// refuses to delete one still attached.
void DeleteSource(ALuint source) {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  alDeleteSources(1, &source);
}

class AlDriver;

// One voice: a source with a single buffer of its own. The driver generates the source, but the
// voice deletes it. Settings are kept here as well as in OpenAL because the gain is computed from
// several of them together.
class AlSample final : public Sample {
 public:
  AlSample(AlDriver* driver, ALuint source, bool is3d)
      : driver_(driver), source_(source), is3d_(is3d) {
    Guard g(AlLock());
    alGenBuffers(1, &buffer_);
    Init();
  }
  ~AlSample() override {
    Guard g(AlLock());
    DeleteSource(source_);
    alDeleteBuffers(1, &buffer_);
  }
  bool Finished() override {
    Guard g(AlLock());
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A source that has never played is in the initial state, so a fresh voice counts as finished;
    // a paused one does not.
    return state != AL_PLAYING && state != AL_PAUSED;
  }
  // Returns a voice to its defaults, both at construction and for reuse. Stopping comes first
  // because a playing source rejects a buffer change, and clearing loaded_ makes the next Start
  // upload again.
  void Init() override {
    Guard g(AlLock());
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    loaded_ = nullptr;
    image_.reset();
    volume_ = 127;
    x_ = y_ = z_ = 0;
    max_ = 250;
    min_ = 40;
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    // A 2D voice sits at the origin relative to the listener, so it is heard in place wherever the
    // listener turns; a 3D voice uses world coordinates.
    alSourcei(source_, AL_SOURCE_RELATIVE, is3d_ ? AL_FALSE : AL_TRUE);
    alSource3f(source_, AL_POSITION, 0, 0, 0);
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    ApplyGain();
  }
  bool SetImage(std::shared_ptr<const WaveImage> image) override {
    // A refused image leaves the previous one in place. An accepted one reaches OpenAL only at
    // Start.
    if (!image || image->Frames() == 0 || image->channels < 1 || image->channels > 2) return false;
    image_ = std::move(image);
    return true;
  }
  void SetVolume(int volume) override {
    volume_ = volume;
    ApplyGain();
  }
  void SetPosition(float x, float y, float z) override {
    x_ = x;
    y_ = y;
    z_ = z;
    // A 2D voice remembers the coordinates but must not hand them to its source, which would pan
    // it.
    if (!is3d_) return;
    Guard g(AlLock());
    alSource3f(source_, AL_POSITION, x, y, z);
    ApplyGain();
  }
  void SetOrientation(float fx, float fy, float fz, float, float, float) override {
    Guard g(AlLock());
    alSource3f(source_, AL_DIRECTION, fx, fy, fz);
  }
  // The larger distance comes first. OpenAL never sees either value; they only feed DistanceGain
  // through ApplyGain.
  void SetDistances(float maxDistance, float minDistance) override {
    max_ = maxDistance;
    min_ = minDistance;
    ApplyGain();
  }
  void SetEffectsLevel(float) override {}
  void Start() override {
    // Without an image the source is left untouched, so Finished keeps reporting true.
    if (!image_) return;
    Guard g(AlLock());
    if (loaded_ != image_.get()) {
      alSourcei(source_, AL_BUFFER, 0);
      alBufferData(buffer_, FormatOf(image_->channels), image_->pcm.data(),
                   static_cast<ALsizei>(image_->pcm.size() * sizeof(int16_t)), image_->rate);
      loaded_ = image_.get();
    }
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    ApplyGain();
    // Playing a source that is already playing starts it again from its beginning.
    alSourcePlay(source_);
  }
  void End() override {
    Guard g(AlLock());
    alSourceStop(source_);
  }

 private:
  // Volume and distance share the source's one gain value, so a change to either must recompute
  // the product: VolumeGain alone for 2D, times DistanceGain for 3D.
  void ApplyGain() {
    float gain = VolumeGain(volume_);
    if (is3d_) gain *= DistanceGain(x_, y_, z_, max_, min_);
    Guard g(AlLock());
    alSourcef(source_, AL_GAIN, gain);
  }
  AlDriver* driver_;
  ALuint source_;
  ALuint buffer_ = 0;
  bool is3d_;
  std::shared_ptr<const WaveImage> image_;
  const WaveImage* loaded_ = nullptr;  // the image the buffer holds
  int volume_ = 127;
  float x_ = 0, y_ = 0, z_ = 0, max_ = 250, min_ = 40;
};

// Serviced voices: streams refill from their decoder, PCM queues recycle played buffers.
class Serviced {
 public:
  virtual ~Serviced() = default;
  virtual void Service() = 0;  // under AlLock
};

// Plays a file through four circulating buffers: free_ gives one to Fill, it is queued on the
// source, and once played it is unqueued back to free_. Service turns this wheel, called from
// Start, the driver's thread or Render.
class AlStream final : public Stream, public Serviced {
 public:
  AlStream(AlDriver* driver, std::unique_ptr<FileDecoder> decoder);
  ~AlStream() override;
  void SetVolume(int volume) override {
    Guard g(AlLock());
    volume_ = volume;
    alSourcef(source_, AL_GAIN, VolumeGain(volume));
  }
  int Volume() override {
    Guard g(AlLock());
    return volume_;
  }
  void SetLoopCount(int count) override {
    Guard g(AlLock());
    loopsLeft_ = count;  // 0: for ever; n: n plays in all
  }
  void Start() override {
    Guard g(AlLock());
    // Set before Service, which returns at once while playing_ is false; Service then queues the
    // first buffers so that the source has something to play.
    playing_ = true;
    paused_ = false;
    Service();
    alSourcePlay(source_);
  }
  void Pause(bool pause) override {
    Guard g(AlLock());
    paused_ = pause;
    if (pause)
      alSourcePause(source_);
    else if (playing_)
      alSourcePlay(source_);
  }
  void Service() override {
    if (!playing_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Played buffers leave from the front of the queue, and only an unqueued buffer may be filled
    // again.
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source_, 1, &b);
      free_.push_back(b);
    }
    while (!free_.empty() && !ended_) {
      size_t got = Fill();
      // Nothing was decoded, so the buffer stays in free_; Fill has set ended_, and later calls
      // skip this loop.
      if (got == 0) break;
      ALuint b = free_.front();
      free_.pop_front();
      // The last piece of a file may be short, so the size comes from got: 4096 stereo frames are
      // 16384 bytes, 100 are 400. OpenAL copies the data, which lets one pcm_ serve all four
      // buffers.
      alBufferData(b, FormatOf(decoder_->channels), pcm_.data(),
                   static_cast<ALsizei>(got * decoder_->channels * sizeof(int16_t)),
                   decoder_->rate);
      alSourceQueueBuffers(source_, 1, &b);
    }
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (!paused_ && state != AL_PLAYING && queued > 0) alSourcePlay(source_);  // after an underrun
  }

 private:
  // Decodes the next piece, looping at the end while loops are left.
  size_t Fill() {
    // The second attempt reads after a rewind; if that also gives nothing, the stream ends instead
    // of spinning on an empty file. With a count of 2, the first end rewinds and leaves 1, and the
    // second end stops: two plays. A count of 0 is never decremented and never equals 1, so it
    // loops on.
    for (int attempt = 0; attempt < 2; ++attempt) {
      size_t got = decoder_->Read(pcm_.data(), kStreamBufferFrames);
      if (got > 0) return got;
      if (loopsLeft_ == 1 || !decoder_->Rewind()) break;
      if (loopsLeft_ > 1) --loopsLeft_;
    }
    ended_ = true;
    return 0;
  }
  AlDriver* driver_;
  std::unique_ptr<FileDecoder> decoder_;
  ALuint source_ = 0;
  // All the names, kept for deletion; free_ lists just those not queued on the source.
  ALuint buffers_[kStreamBuffers] = {};
  std::deque<ALuint> free_;
  std::vector<int16_t> pcm_;
  int volume_ = 127;
  int loopsLeft_ = 1;
  bool playing_ = false, paused_ = false, ended_ = false;
};

// Plays samples pushed by the caller. Unlike a stream it makes buffers as needed, and its Service
// only collects played ones; it is Push that starts the source.
class AlPcmQueue final : public PcmQueue, public Serviced {
 public:
  AlPcmQueue(AlDriver* driver, int rate, int channels);
  ~AlPcmQueue() override;
  void Push(const int16_t* samples, size_t frames) override {
    if (frames == 0) return;
    Guard g(AlLock());
    // Collecting played buffers first lets them be reused, so the pool grows only to the largest
    // number queued at once.
    Service();
    ALuint b = 0;
    if (!free_.empty()) {
      b = free_.front();
      free_.pop_front();
    } else {
      alGenBuffers(1, &b);
      if (alGetError() != AL_NO_ERROR) return;
      // Buffers move between free_ and the source's queue, so this list is what the destructor
      // deletes from.
      all_.push_back(b);
    }
    // OpenAL copies the samples, so the caller may reuse its memory once Push returns.
    alBufferData(b, FormatOf(channels_), samples,
                 static_cast<ALsizei>(frames * channels_ * sizeof(int16_t)), rate_);
    alSourceQueueBuffers(source_, 1, &b);
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A source that runs dry stops and does not resume when more is queued, so it must be played
    // again. While paused, pushes just pile up.
    if (!paused_ && state != AL_PLAYING) alSourcePlay(source_);
  }
  void Pause(bool pause) override {
    Guard g(AlLock());
    paused_ = pause;
    if (pause)
      alSourcePause(source_);
    else
      alSourcePlay(source_);
  }
  void Service() override {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source_, 1, &b);
      free_.push_back(b);
    }
  }

 private:
  AlDriver* driver_;
  ALuint source_ = 0;
  int rate_, channels_;
  std::deque<ALuint> free_;
  std::vector<ALuint> all_;
  bool paused_ = false;
};

// Owns the device, the context and the voices. Streams and PCM queues belong to their callers:
// they register in serviced_ from their constructors and leave it in their destructors through
// driver_, so they must be destroyed before the driver.
class AlDriver final : public Driver {
 public:
  AlDriver(OpenAlMode mode, ALCdevice* device, ALCcontext* context)
      : mode_(mode), device_(device), context_(context) {
    // Only a real device is serviced by a thread; for the loopback device Render does it, which
    // keeps the output tied to the calls.
    if (mode_ == OpenAlMode::kReal) thread_ = std::thread([this] { Run(); });
  }
  ~AlDriver() override {
    stop_ = true;
    // Joined without holding the lock, because Run needs it to finish its turn and would otherwise
    // never end.
    if (thread_.joinable()) thread_.join();
    {
      Guard g(AlLock());
      // The voices' destructors call OpenAL, so they must run here, while the context is still
      // current, and not with the other members after it is gone.
      voices2d_.clear();
      voices3d_.clear();
    }
    Guard g(AlLock());
    // A context must not be current when it is destroyed, and the device can be closed only after
    // its contexts.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  Sample* AllocateSample() override { return Allocate(voices2d_, false); }
  void ReleaseSample(Sample* s) override { Release(voices2d_, s); }
  bool OpenProvider(std::string_view name) override {
    // An unknown name leaves an already open provider open.
    if (name != kProviderName) return false;
    providerOpen_ = true;
    return true;
  }
  void CloseProvider() override {
    Guard g(AlLock());
    // Destroys every 3D voice, so pointers from Allocate3DSample must not be used afterwards.
    voices3d_.clear();
    providerOpen_ = false;
  }
  bool OpenListener() override { return providerOpen_; }
  void CloseListener() override {}
  void SetListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz) override {
    Guard g(AlLock());
    // Forward vector first, then up: the order AL_ORIENTATION takes.
    const ALfloat v[6] = {fx, fy, fz, ux, uy, uz};
    alListenerfv(AL_ORIENTATION, v);
  }
  Sample* Allocate3DSample() override {
    if (!providerOpen_) return nullptr;
    return Allocate(voices3d_, true);
  }
  void Release3DSample(Sample* s) override { Release(voices3d_, s); }

  std::unique_ptr<Stream> OpenStream(const std::string& hostPath) override {
    std::unique_ptr<FileDecoder> decoder = OpenFileDecoder(hostPath);
    if (!decoder) return nullptr;
    return std::make_unique<AlStream>(this, std::move(decoder));
  }
  std::unique_ptr<PcmQueue> OpenPcmQueue(int rate, int channels) override {
    if (rate <= 0 || channels < 1 || channels > 2) return nullptr;
    return std::make_unique<AlPcmQueue>(this, rate, channels);
  }

  bool Lost() override {
    // A loss is final: once seen, the device is not asked again. Without the extension the device
    // never counts as lost, and connected starts at 1 so that an unanswered query is no loss
    // either.
    if (lost_) return true;
    Guard g(AlLock());
    if (alcIsExtensionPresent(device_, "ALC_EXT_disconnect")) {
      ALCint connected = 1;
      alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
      if (!connected) lost_ = true;
    }
    return lost_;
  }

  bool Render(int16_t* out, int frames) override {
    // The loopback mix is stereo 16-bit, so out needs room for 2 x frames samples: 2048 for 1024
    // frames.
    if (mode_ != OpenAlMode::kLoopback || frames <= 0) return false;
    Guard g(AlLock());
    // Streams are refilled once per call, so one call can draw at most their four buffers.
    ServiceAll();
    alcRenderSamplesSOFT(device_, out, frames);
    return true;
  }

  void AddServiced(Serviced* s) {
    Guard g(AlLock());
    serviced_.push_back(s);
  }
  void RemoveServiced(Serviced* s) {
    Guard g(AlLock());
    std::erase(serviced_, s);
  }

 private:
  Sample* Allocate(std::vector<std::unique_ptr<AlSample>>& pool, bool is3d) {
    Guard g(AlLock());
    if (pool.size() >= kMaxVoices) return nullptr;
    // Clears an older error, so the check below speaks only for alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    pool.push_back(std::make_unique<AlSample>(this, source, is3d));
    return pool.back().get();
  }
  void Release(std::vector<std::unique_ptr<AlSample>>& pool, Sample* s) {
    Guard g(AlLock());
    // Matches by address and destroys the voice; null or a voice from the other pool removes
    // nothing.
    std::erase_if(pool, [s](const std::unique_ptr<AlSample>& p) { return p.get() == s; });
  }
  void ServiceAll() {
    for (Serviced* s : serviced_) s->Service();
  }
  void Run() {
    while (!stop_) {
      {
        Guard g(AlLock());
        if (!Lost()) ServiceAll();
      }
      // Sleeps outside the lock so other threads can take it; stopping the driver waits for at
      // most about one such turn.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  OpenAlMode mode_;
  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<std::unique_ptr<AlSample>> voices2d_, voices3d_;
  std::vector<Serviced*> serviced_;
  bool providerOpen_ = false;
  std::atomic<bool> lost_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

AlStream::AlStream(AlDriver* driver, std::unique_ptr<FileDecoder> decoder)
    : driver_(driver), decoder_(std::move(decoder)) {
  Guard g(AlLock());
  pcm_.resize(kStreamBufferFrames * static_cast<size_t>(decoder_->channels));
  source_ = NewListenerSource(VolumeGain(volume_));
  alGenBuffers(kStreamBuffers, buffers_);
  for (ALuint b : buffers_) free_.push_back(b);
  driver_->AddServiced(this);
}

AlStream::~AlStream() {
  Guard g(AlLock());
  // Leaving the list first keeps Service from meeting a deleted source; the buffers go last, once
  // the source has let go of them.
  driver_->RemoveServiced(this);
  DeleteSource(source_);
  alDeleteBuffers(kStreamBuffers, buffers_);
}

AlPcmQueue::AlPcmQueue(AlDriver* driver, int rate, int channels)
    : driver_(driver), rate_(rate), channels_(channels) {
  Guard g(AlLock());
  source_ = NewListenerSource(1.0f);
  driver_->AddServiced(this);
}

AlPcmQueue::~AlPcmQueue() {
  Guard g(AlLock());
  driver_->RemoveServiced(this);
  DeleteSource(source_);
  if (!all_.empty()) alDeleteBuffers(static_cast<ALsizei>(all_.size()), all_.data());
}

}  // namespace

std::unique_ptr<Driver> OpenOpenAlDriver(OpenAlMode mode, int rate, int bits, int channels) {
  (void)bits;  // the voices' formats follow their images; the mix is the device's
  QuietSoundLibrary();  // before the library's first use, which reads its settings
  Guard g(AlLock());
  ALCdevice* device = nullptr;
  std::vector<ALCint> attrs = {ALC_FREQUENCY, rate};
  if (mode == OpenAlMode::kLoopback) {
    device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return nullptr;
    // Tests read a stereo mix whatever the driver's channel count.
    attrs.insert(attrs.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT, ALC_HRTF_SOFT, ALC_FALSE});
    (void)channels;
  } else {
    // OpenAL Soft reads this variable when it starts up, so it must be set before the device is
    // opened. It changes the environment of the whole process.
    if (mode == OpenAlMode::kNull) setenv("ALSOFT_DRIVERS", "null", 1);
    device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
  }
  // The attribute list is read up to a zero.
  attrs.push_back(0);
  ALCcontext* context = alcCreateContext(device, attrs.data());
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  alDistanceModel(AL_NONE);
  return std::make_unique<AlDriver>(mode, device, context);
}

}  // namespace plat::audio
