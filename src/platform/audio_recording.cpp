// The recording audio backend: no mixer; voices keep their settings, and every start is logged
// with the gain the mixer would be given. A started voice counts as playing until End or Init.
#include <mutex>

#include "platform/audio.h"
#include "platform/audio_internal.h"

namespace plat::audio {

namespace {

// Stands in for a mixer by writing down what would have been played. A voice or stream gathers its
// settings, and its Start turns them into a PlayRecord that the driver appends to one list; a PCM
// queue gets its record when opened, and each Push adds frames to it. Listener orientations enter
// the same list, so the order of calls can be read back through Records. Voices, streams and
// queues all write through a plain pointer to the driver, which must outlive them.
class RecordingDriver;

class RecordingSample final : public Sample {
 public:
  RecordingSample(RecordingDriver* driver, bool is3d) : driver_(driver), is3d_(is3d) {}
  // No time passes here: a started voice never finishes by itself, whatever the length of its
  // image.
  bool Finished() override { return !playing_; }
  void Init() override {
    playing_ = false;
    image_.reset();
    volume_ = 127;
    x_ = y_ = z_ = 0;
    max_ = 250;
    min_ = 40;
  }
  bool SetImage(std::shared_ptr<const WaveImage> image) override {
    // A refused image leaves the earlier one set, so a later Start would record that one.
    if (!image || image->Frames() == 0) return false;
    image_ = std::move(image);
    return true;
  }
  void SetVolume(int volume) override { volume_ = volume; }
  void SetPosition(float x, float y, float z) override {
    x_ = x;
    y_ = y;
    z_ = z;
  }
  void SetOrientation(float, float, float, float, float, float) override {}
  void SetDistances(float maxDistance, float minDistance) override {
    max_ = maxDistance;
    min_ = minDistance;
  }
  void SetEffectsLevel(float) override {}
  void Start() override;
  void End() override { playing_ = false; }

 private:
  RecordingDriver* driver_;
  bool is3d_;
  bool playing_ = false;
  std::shared_ptr<const WaveImage> image_;
  int volume_ = 127;
  float x_ = 0, y_ = 0, z_ = 0, max_ = 250, min_ = 40;
};

// The volume has its own lock because it may be changed by one thread while another reads it.
// Start records the volume of that moment; later changes leave the record alone.
class RecordingStream final : public Stream {
 public:
  RecordingStream(RecordingDriver* driver, std::string file)
      : driver_(driver), file_(std::move(file)) {}
  void SetVolume(int volume) override {
    std::lock_guard<std::mutex> g(mutex_);
    volume_ = volume;
  }
  int Volume() override {
    std::lock_guard<std::mutex> g(mutex_);
    return volume_;
  }
  void SetLoopCount(int) override {}
  void Start() override;
  void Pause(bool) override {}

 private:
  RecordingDriver* driver_;
  std::string file_;
  std::mutex mutex_;
  int volume_ = 127;
};

// Holds the position of its record in the driver's list, fixed when the queue is opened.
class RecordingPcmQueue final : public PcmQueue {
 public:
  RecordingPcmQueue(RecordingDriver* driver, size_t index) : driver_(driver), index_(index) {}
  void Push(const int16_t*, size_t frames) override;
  void Pause(bool) override {}

 private:
  RecordingDriver* driver_;
  size_t index_;
};

class RecordingDriver final : public Driver {
 public:
  Sample* AllocateSample() override { return Allocate(voices2d_, false); }
  void ReleaseSample(Sample* s) override { Release(voices2d_, s); }
  bool OpenProvider(std::string_view name) override {
    // A wrong name also closes a provider that was open, though existing 3D voices stay until
    // CloseProvider.
    providerOpen_ = name == kProviderName;
    return providerOpen_;
  }
  void CloseProvider() override {
    // Pointers handed out by Allocate3DSample end here.
    voices3d_.clear();
    providerOpen_ = false;
  }
  bool OpenListener() override { return providerOpen_; }
  void CloseListener() override {}
  void SetListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz) override {
    PlayRecord r;
    r.kind = PlayRecord::kListener;
    r.x = fx;
    r.y = fy;
    r.z = fz;
    r.ux = ux;
    r.uy = uy;
    r.uz = uz;
    Add(r);
  }
  Sample* Allocate3DSample() override {
    return providerOpen_ ? Allocate(voices3d_, true) : nullptr;
  }
  void Release3DSample(Sample* s) override { Release(voices3d_, s); }
  std::unique_ptr<Stream> OpenStream(const std::string& hostPath) override {
    // The decoder is opened only to learn whether the file can be played, and is dropped at once.
    if (!OpenFileDecoder(hostPath)) return nullptr;
    return std::make_unique<RecordingStream>(this, hostPath);
  }
  std::unique_ptr<PcmQueue> OpenPcmQueue(int rate, int channels) override {
    if (rate <= 0 || channels < 1 || channels > 2) return nullptr;
    PlayRecord r;
    r.kind = PlayRecord::kPcm;
    // The record is added with no pushes yet, so an opened queue shows up even if nothing is ever
    // pushed.
    size_t index = Add(r);
    return std::make_unique<RecordingPcmQueue>(this, index);
  }
  bool Lost() override { return lost_; }
  void SimulateLost() override { lost_ = true; }
  std::vector<PlayRecord> Records() override {
    std::lock_guard<std::mutex> g(mutex_);
    // Returns a copy made under the lock, so the caller can walk it while new records arrive.
    return records_;
  }
  void ClearRecords() override {
    std::lock_guard<std::mutex> g(mutex_);
    records_.clear();
  }

  size_t Add(const PlayRecord& r) {
    std::lock_guard<std::mutex> g(mutex_);
    records_.push_back(r);
    // The index is taken under the same lock as the append, so another thread's record cannot slip
    // between them.
    return records_.size() - 1;
  }
  void AddFrames(size_t index, size_t frames) {
    std::lock_guard<std::mutex> g(mutex_);
    // An index past the end, as after ClearRecords, is ignored. Frames add up: pushes of 512 and
    // 256 leave 768.
    if (index < records_.size()) records_[index].frames += frames;
  }

 private:
  Sample* Allocate(std::vector<std::unique_ptr<RecordingSample>>& pool, bool is3d) {
    if (pool.size() >= 48) return nullptr;
    pool.push_back(std::make_unique<RecordingSample>(this, is3d));
    // The pool may move its pointers as it grows, but each voice is allocated separately, so this
    // address holds until Release.
    return pool.back().get();
  }
  void Release(std::vector<std::unique_ptr<RecordingSample>>& pool, Sample* s) {
    std::erase_if(pool, [s](const std::unique_ptr<RecordingSample>& p) { return p.get() == s; });
  }
  std::vector<std::unique_ptr<RecordingSample>> voices2d_, voices3d_;
  bool providerOpen_ = false;
  bool lost_ = false;
  // Guards records_ only, not the voice pools or the flags.
  std::mutex mutex_;
  std::vector<PlayRecord> records_;
};

void RecordingSample::Start() {
  if (!image_) return;
  playing_ = true;
  PlayRecord r;
  r.kind = is3d_ ? PlayRecord::k3D : PlayRecord::k2D;
  // The same product the OpenAL voice sets on its source; a 2D voice takes a factor of 1 in place
  // of the distance.
  r.gain = VolumeGain(volume_) * (is3d_ ? DistanceGain(x_, y_, z_, max_, min_) : 1.0f);
  r.x = x_;
  r.y = y_;
  r.z = z_;
  r.frames = image_->Frames();
  driver_->Add(r);
}

void RecordingStream::Start() {
  PlayRecord r;
  r.kind = PlayRecord::kStream;
  // Volume locks and unlocks the stream's mutex before Add takes the driver's, so the two are
  // never held together.
  r.gain = VolumeGain(Volume());
  r.file = file_;
  driver_->Add(r);
}

void RecordingPcmQueue::Push(const int16_t*, size_t frames) { driver_->AddFrames(index_, frames); }

}  // namespace

std::unique_ptr<Driver> OpenRecordingDriver(int, int, int) {
  return std::make_unique<RecordingDriver>();
}

}  // namespace plat::audio
