// Movies on FFmpeg: libavformat finds the container by content, libavcodec decodes, libswscale
// converts into the surface's layout, libswresample turns the sound into 16-bit PCM for the audio
// layer's PCM queue.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/video.h"

namespace plat::video {

namespace {

// Bytes in memory read through a custom I/O context.
struct MemoryInput {
  // A copy, so the caller's memory may go away once OpenMemory returns.
  std::vector<uint8_t> bytes;
  int64_t pos = 0;
};

// With 100 bytes, position 90 and a request for 32, it gives 10 bytes, and the next call reports
// the end.
int ReadMemory(void* opaque, uint8_t* buf, int size) {
  MemoryInput* m = static_cast<MemoryInput*>(opaque);
  int64_t left = static_cast<int64_t>(m->bytes.size()) - m->pos;
  if (left <= 0) return AVERROR_EOF;
  int n = static_cast<int>(std::min<int64_t>(left, size));
  std::memcpy(buf, m->bytes.data() + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return n;
}

int64_t SeekMemory(void* opaque, int64_t offset, int whence) {
  MemoryInput* m = static_cast<MemoryInput*>(opaque);
  int64_t size = static_cast<int64_t>(m->bytes.size());
  // A question for the total size, answered without moving the position.
  if (whence == AVSEEK_SIZE) return size;
  // AVSEEK_FORCE can be combined with the origin, so it is masked out before comparing.
  int64_t base = (whence & ~AVSEEK_FORCE) == SEEK_CUR   ? m->pos
                 : (whence & ~AVSEEK_FORCE) == SEEK_END ? size
                                                        : 0;
  int64_t p = base + offset;
  // The exact end is allowed and the next read reports the end of data; a refused seek leaves the
  // position alone.
  if (p < 0 || p > size) return -1;
  m->pos = p;
  return p;
}

bool IsBinkAudio(AVCodecID id) {
  return id == AV_CODEC_ID_BINKAUDIO_RDFT || id == AV_CODEC_ID_BINKAUDIO_DCT;
}

// The largest movie side accepted (the game's movie is 512 x 347).
constexpr int kMaxSide = 2048;

// Any packet's sound is limited to one second at most, whatever its codec.
constexpr int64_t kMaxPacketSeconds = 1;

}  // namespace

// The open functions fill this step by step and drop it on failure, so the destructor must cope
// with members that are still null. In use, DoFrame decodes up to current, CopyTo shows frame, and
// Next or Goto move current; the clock fields say when that frame is due.
struct Movie::Impl {
  // The I/O context reads from this by pointer, so it has to outlive io and format; as a member it
  // goes after the destructor's body.
  std::unique_ptr<MemoryInput> memory;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoIndex = -1, audioIndex = -1;
  AVFrame* frame = nullptr;    // the last decoded video frame
  AVFrame* scratch = nullptr;  // decoding target
  AVFrame* audioFrame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  std::unique_ptr<audio::PcmQueue> pcm;
  int outChannels = 0;
  std::vector<int16_t> pcmBuffer;

  int width = 0, height = 0;
  uint32_t frameCount = 0;
  AVRational fps{0, 1};
  uint32_t current = 1;  // 1-based frame to show next
  uint32_t decoded = 0;  // 1-based number of the frame in `frame` (0: none)
  // Set once the demuxer has no more packets; the decoder may still hold frames. A seek clears it.
  bool eof = false;
  bool haveFrame = false;

  uint32_t startMs = 0;
  uint32_t pausedAt = 0;
  // The sum of finished pauses; a running pause is covered by pausedAt instead.
  uint32_t pausedTotal = 0;
  bool paused = false;

  uint64_t audioFrames = 0;
  bool audioCut = false;

  ~Impl() {
    pcm.reset();
    sws_freeContext(sws);
    swr_free(&swr);
    av_frame_free(&frame);
    av_frame_free(&scratch);
    av_frame_free(&audioFrame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
    // Closing the format leaves a custom I/O context alone. Its buffer may have been replaced by
    // libavformat, so it is freed through io, and before io itself.
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  // Milliseconds from the movie's start to frame n (1-based).
  uint32_t DueMs(uint32_t n) const {
    if (fps.num <= 0) return 0;
    // At 15 fps frame 16 is due at 15 * 1000 / 15 = 1000 ms and frame 1 at 0. The 64-bit product
    // avoids overflow; n must be at least 1.
    return static_cast<uint32_t>(int64_t(n - 1) * 1000 * fps.den / fps.num);
  }
  uint32_t ElapsedMs() const {
    // Time stands still at pausedAt during a pause. Start 1000, a pause from 3000 to 5000 and now
    // 6000 give 6000 - 1000 - 2000 = 3000. Unsigned subtraction stays right when the millisecond
    // counter wraps.
    uint32_t now = paused ? pausedAt : plat::TimeMs();
    return now - startMs - pausedTotal;
  }
  // The 1-based frame number of a decoded frame from its time stamp, or `fallback`.
  uint32_t FrameIndexOf(const AVFrame* f, uint32_t fallback) const {
    int64_t pts = f->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE || fps.num <= 0) return fallback;
    AVRational tb = format->streams[videoIndex]->time_base;
    int64_t startPts = format->streams[videoIndex]->start_time;
    if (startPts != AV_NOPTS_VALUE) pts -= startPts;
    double idx = double(pts) * av_q2d(tb) * av_q2d(fps);
    // Written as a negation so that NaN is caught too; the upper bound keeps the conversion to 32
    // bits in range.
    if (!(idx >= 0) || idx > 1e9) return fallback;
    // Rounding absorbs a coarse time base: at 15 fps a stamp of 133 ms gives 1.995, which becomes
    // 2 and so frame 3.
    return static_cast<uint32_t>(std::lround(idx)) + 1;
  }

  // Only these demuxers may claim the file (and no protocol but files is needed).
  bool Restrict(const char* formats) {
    // The format context frees these strings itself, so they must come from FFmpeg's allocator.
    // They take effect when the input is opened, hence the call before it.
    format->format_whitelist = av_strdup(formats ? formats : kMovieFormats);
    format->protocol_whitelist = av_strdup("file");
    return format->format_whitelist && format->protocol_whitelist;
  }

  // Prepares the decoders, the frame count and the clock for an opened format. On false the object
  // is left half filled, and its owner destroys it.
  bool OpenStreams(audio::Driver* driver) {
    // The header's picture size decides what the decoder allocates when it opens (a 5162 x 4096
    // claim in a 67-byte file asked for 200 MB): refused before any decoder sees it.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      const AVCodecParameters* p = format->streams[i]->codecpar;
      if (p->codec_type == AVMEDIA_TYPE_VIDEO && (p->width > kMaxSide || p->height > kMaxSide))
        return false;
    }
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (videoIndex < 0 || !codec) return false;
    AVStream* vs = format->streams[videoIndex];
    video = avcodec_alloc_context3(codec);
    if (!video || avcodec_parameters_to_context(video, vs->codecpar) < 0) return false;
    video->thread_count = 1;
    if (avcodec_open2(video, codec, nullptr) < 0) return false;
    width = vs->codecpar->width;
    height = vs->codecpar->height;
    // Checked again because probing the stream may have changed the size from the header's.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    fps = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    // The last resort is one frame per tick of the time base: 1/15 gives 15 fps.
    if (fps.num <= 0 || fps.den <= 0) fps = av_inv_q(vs->time_base);
    if (vs->nb_frames > 0)
      frameCount = static_cast<uint32_t>(std::min<int64_t>(vs->nb_frames, UINT32_MAX));
    else if (vs->duration != AV_NOPTS_VALUE && vs->duration > 0)
      frameCount = static_cast<uint32_t>(
          std::lround(double(vs->duration) * av_q2d(vs->time_base) * av_q2d(fps)));
    if (frameCount == 0) frameCount = static_cast<uint32_t>(avformat_index_get_entries_count(vs));
    // Without a stored count, the number of packets replaces the estimates made above.
    if (vs->nb_frames <= 0 && !CountVideoPackets()) return false;
    if (frameCount == 0) return false;
    frame = av_frame_alloc();
    scratch = av_frame_alloc();
    audioFrame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!frame || !scratch || !audioFrame || !packet) return false;
    // Failure here is not fatal: the sound members are reset and the movie plays silent.
    if (driver) OpenAudio(driver);
    // Taken last, so the time spent on probing and counting does not make the first frames late.
    startMs = plat::TimeMs();
    return true;
  }

  // Containers that do not store the frame count (and whose duration is only an estimate): the
  // video packets are counted once, then the movie is rewound.
  bool CountVideoPackets() {
    AVPacket* p = av_packet_alloc();
    if (!p) return false;
    uint32_t count = 0;
    while (av_read_frame(format, p) >= 0) {
      if (p->stream_index == videoIndex) ++count;
      av_packet_unref(p);
    }
    av_packet_free(&p);
    // The count has read to the end of the data, so a movie that cannot be rewound is refused. No
    // packet has gone to the decoder yet, which therefore needs no flush.
    if (avformat_seek_file(format, -1, INT64_MIN, 0, 0, 0) < 0) return false;
    frameCount = count;
    return true;
  }

  // Either all of audio, swr and pcm are set on return, or the steps already done are undone and
  // audioIndex is -1.
  void OpenAudio(audio::Driver* driver) {
    const AVCodec* codec = nullptr;
    audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, &codec, 0);
    if (audioIndex < 0 || !codec) {
      // The search reports failure as some negative code; -1 is what the rest of the class uses
      // for no sound.
      audioIndex = -1;
      return;
    }
    AVStream* as = format->streams[audioIndex];
    audio = avcodec_alloc_context3(codec);
    if (!audio || avcodec_parameters_to_context(audio, as->codecpar) < 0 ||
        avcodec_open2(audio, codec, nullptr) < 0 || audio->sample_rate <= 0 ||
        audio->ch_layout.nb_channels <= 0) {
      avcodec_free_context(&audio);
      audioIndex = -1;
      return;
    }
    // Mono stays mono, and more than two channels are mixed down to stereo by the resampler. The
    // sample rate is the same on both sides.
    outChannels = std::min(audio->ch_layout.nb_channels, 2);
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, outChannels);
    if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, audio->sample_rate,
                            &audio->ch_layout, audio->sample_fmt, audio->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(swr) < 0) {
      swr_free(&swr);
      avcodec_free_context(&audio);
      audioIndex = -1;
      return;
    }
    pcm = driver->OpenPcmQueue(audio->sample_rate, outChannels);
    if (!pcm) {
      swr_free(&swr);
      avcodec_free_context(&audio);
      audioIndex = -1;
    }
  }

  void StopAudio() {
    // The queue and the resampler stay until the destructor, so sound already pushed is not
    // withdrawn. The null context and the index -1 make later sound packets pass unused.
    audioCut = true;
    avcodec_free_context(&audio);
    audioIndex = -1;
  }

  // Decodes one sound packet and queues it, within the cap: at most the packet's declared sample
  // count and two frame durations for Bink sound (FFmpeg's decoder can run away on bad packets),
  // a second for any other. Past the cap the movie goes on silent.
  void DecodeAudio(const AVPacket* p) {
    if (!audio) return;
    int64_t cap = int64_t(audio->sample_rate) * kMaxPacketSeconds;
    if (IsBinkAudio(audio->codec_id)) {
      // At 44100 Hz and 15 fps this is 2 * 44100 / 15 = 5880 samples, below the general cap of
      // 44100; a packet that declares 2000 lowers it to 2000.
      int64_t frameCap = fps.num > 0 ? 2 * int64_t(audio->sample_rate) * fps.den / fps.num : cap;
      cap = std::min(cap, std::max<int64_t>(frameCap, 1));
      if (p->duration > 0) cap = std::min<int64_t>(cap, p->duration);
    }
    if (avcodec_send_packet(audio, p) < 0) return;
    int64_t produced = 0;
    while (avcodec_receive_frame(audio, audioFrame) == 0) {
      produced += audioFrame->nb_samples;
      // Tested before conversion, so the frame that crosses the cap is not queued, while earlier
      // ones from the same packet already are.
      if (produced > cap) {
        av_frame_unref(audioFrame);
        StopAudio();
        return;
      }
      // An upper bound that includes samples held inside the resampler; the buffer is sized by it,
      // and swr_convert returns the true count.
      int outSamples = swr_get_out_samples(swr, audioFrame->nb_samples);
      if (outSamples <= 0) {
        av_frame_unref(audioFrame);
        continue;
      }
      pcmBuffer.resize(static_cast<size_t>(outSamples) * outChannels);
      // 16-bit output is interleaved, so a single plane pointer is enough for both channels.
      uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pcmBuffer.data())};
      int got =
          swr_convert(swr, out, outSamples, const_cast<const uint8_t**>(audioFrame->extended_data),
                      audioFrame->nb_samples);
      av_frame_unref(audioFrame);
      if (got > 0 && pcm) {
        pcm->Push(pcmBuffer.data(), static_cast<size_t>(got));
        audioFrames += static_cast<uint64_t>(got);
      }
    }
  }

  // The next decoded video frame into `scratch`; false at the end.
  bool NextVideoFrame() {
    // The decoder is asked for a frame first and fed only when it wants input. Sound packets met
    // on the way are decoded at once, which is how the audio queue gets filled.
    for (;;) {
      int r = avcodec_receive_frame(video, scratch);
      if (r == 0) return true;
      if (r != AVERROR(EAGAIN)) return false;  // end of stream or a decoding error
      // The drain packet was already sent, so asking for more input now means there is nothing
      // left; without this the loop would not end.
      if (eof) return false;
      r = av_read_frame(format, packet);
      if (r < 0) {
        eof = true;
        avcodec_send_packet(video, nullptr);  // drain
        continue;
      }
      if (packet->stream_index == videoIndex)
        avcodec_send_packet(video, packet);
      else if (packet->stream_index == audioIndex)
        DecodeAudio(packet);
      av_packet_unref(packet);
    }
  }

  bool DoFrame() {
    // A repeated call for the same frame succeeds without reading on.
    if (haveFrame && decoded == current) return true;
    while (NextVideoFrame()) {
      uint32_t idx = FrameIndexOf(scratch, decoded + 1);
      // Moving a reference overwrites the target without releasing it, so the old picture has to
      // be let go first.
      av_frame_unref(frame);
      av_frame_move_ref(frame, scratch);
      haveFrame = true;
      decoded = idx;
      if (decoded >= current) {
        // When the stamps skip a number, the later picture stands in: with current 5 and a decoded
        // 6, it is recorded as 5, so a repeated call finds it.
        decoded = current;
        return true;
      }
    }
    return false;  // the data ended before this frame (the last decoded frame stays)
  }

  void Goto(uint32_t n) {
    if (frameCount > 0 && n > frameCount) n = frameCount;
    if (n < 1) n = 1;
    if (n == current) return;
    AVStream* vs = format->streams[videoIndex];
    // Frame 31 at 15 fps with a time base of 1/15 gives stamp 30. The stream's start time is added
    // next, the reverse of what FrameIndexOf subtracts.
    int64_t ts = av_rescale_q(int64_t(n - 1), av_inv_q(fps), vs->time_base);
    if (vs->start_time != AV_NOPTS_VALUE) ts += vs->start_time;
    // Going forward to the frame right after the last decoded one needs no seek; DoFrame simply
    // reads on.
    if (n < current || n > decoded + 1) {
      // Seeking backward lands on a key frame at or before the target, from which DoFrame decodes
      // up to n.
      if (av_seek_frame(format, videoIndex, ts, AVSEEK_FLAG_BACKWARD) >= 0) {
        // Drops pictures and references from the old position, and also lets a decoder that was
        // already drained take packets again.
        avcodec_flush_buffers(video);
        if (audio) avcodec_flush_buffers(audio);
        eof = false;
        decoded = 0;
        // CopyTo then draws nothing until the next DoFrame, so no picture from the old position is
        // shown as the new one.
        haveFrame = false;
      }
    }
    current = n;
    // The clock jumps with the movie: frame n is due now.
    uint32_t now = paused ? pausedAt : plat::TimeMs();
    // Chosen so that ElapsedMs equals DueMs(n): at time 10000 without pauses, frame 31 at 15 fps
    // is due at 2000, so the start becomes 8000.
    startMs = now - pausedTotal - DueMs(n);
  }

  void CopyTo(void* bits, int pitch, int w, int h, PixelLayout layout) {
    if (!haveFrame || !bits || w <= 0 || h <= 0) return;
    // The picture is cropped and never scaled: source and target get the same size.
    const int cw = std::min(w, frame->width), ch = std::min(h, frame->height);
    if (cw <= 0 || ch <= 0) return;
    // A little-endian ARGB word lies in memory as B, G, R, A, hence the BGRA format.
    AVPixelFormat dst = layout == PixelLayout::kRgb565   ? AV_PIX_FMT_RGB565LE
                        : layout == PixelLayout::kRgb555 ? AV_PIX_FMT_RGB555LE
                                                         : AV_PIX_FMT_BGRA;
    // Returns the old context when nothing changed and replaces it otherwise, so frames of one
    // size and layout share it.
    sws = sws_getCachedContext(sws, cw, ch, static_cast<AVPixelFormat>(frame->format), cw, ch, dst,
                               SWS_POINT, nullptr, nullptr, nullptr);
    if (!sws) return;
    uint8_t* dstData[4] = {static_cast<uint8_t*>(bits), nullptr, nullptr, nullptr};
    int dstStride[4] = {pitch, 0, 0, 0};
    sws_scale(sws, frame->data, frame->linesize, 0, ch, dstData, dstStride);
  }

  void Pause(bool on) {
    // A second Pause(true) would move pausedAt forward and count the paused time before it as
    // played.
    if (on == paused) return;
    if (on) {
      pausedAt = plat::TimeMs();
    } else {
      pausedTotal += plat::TimeMs() - pausedAt;
    }
    paused = on;
    if (pcm) pcm->Pause(on);
  }
};

Movie::Movie(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because deleting the unique_ptr needs the complete Impl type.
Movie::~Movie() = default;

std::unique_ptr<Movie> Movie::Open(const std::string& hostPath, audio::Driver* driver,
                                   const char* formats) {
  // This level holds for the whole process, not just for this movie.
  av_log_set_level(AV_LOG_QUIET);
  auto impl = std::make_unique<Impl>();
  impl->format = avformat_alloc_context();
  if (!impl->format || !impl->Restrict(formats)) return nullptr;
  // On failure FFmpeg frees the context and sets the pointer to null, so the destructor does not
  // free it twice.
  if (avformat_open_input(&impl->format, hostPath.c_str(), nullptr, nullptr) < 0) return nullptr;
  if (!impl->OpenStreams(driver)) return nullptr;
  return std::unique_ptr<Movie>(new Movie(std::move(impl)));
}

std::unique_ptr<Movie> Movie::OpenMemory(std::span<const uint8_t> bytes, audio::Driver* driver,
                                         const char* formats) {
  av_log_set_level(AV_LOG_QUIET);
  auto impl = std::make_unique<Impl>();
  impl->memory = std::make_unique<MemoryInput>();
  impl->memory->bytes.assign(bytes.begin(), bytes.end());
  constexpr int kBufferSize = 32768;
  uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
  if (!buffer) return nullptr;
  impl->io = avio_alloc_context(buffer, kBufferSize, 0, impl->memory.get(), ReadMemory, nullptr,
                                SeekMemory);
  if (!impl->io) {
    // The buffer passes to the I/O context only when that was created; until then it is freed by
    // hand.
    av_free(buffer);
    return nullptr;
  }
  impl->format = avformat_alloc_context();
  if (!impl->format || !impl->Restrict(formats)) return nullptr;
  impl->format->pb = impl->io;
  // Tells libavformat that the I/O context belongs to the caller, so the destructor frees it.
  impl->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (avformat_open_input(&impl->format, nullptr, nullptr, nullptr) < 0) return nullptr;
  if (!impl->OpenStreams(driver)) return nullptr;
  return std::unique_ptr<Movie>(new Movie(std::move(impl)));
}

int Movie::Width() const { return impl_->width; }
int Movie::Height() const { return impl_->height; }
uint32_t Movie::FrameCount() const { return impl_->frameCount; }
uint32_t Movie::FrameNumber() const { return impl_->current; }
double Movie::FramesPerSecond() const { return av_q2d(impl_->fps); }
// Returns at once and does not sleep, so the caller polls it. A paused movie waits without end.
bool Movie::Wait() { return impl_->paused || impl_->ElapsedMs() < impl_->DueMs(impl_->current); }
bool Movie::DoFrame() { return impl_->DoFrame(); }
void Movie::CopyTo(void* bits, int pitch, int width, int height, PixelLayout layout) {
  impl_->CopyTo(bits, pitch, width, height, layout);
}
void Movie::Next() {
  // Stays on the last frame, where DoFrame keeps succeeding once that frame is decoded.
  if (impl_->frameCount == 0 || impl_->current < impl_->frameCount) ++impl_->current;
}
void Movie::Goto(uint32_t frame) { impl_->Goto(frame); }
void Movie::Pause(bool pause) { impl_->Pause(pause); }
bool Movie::Paused() const { return impl_->paused; }
uint64_t Movie::AudioFramesQueued() const { return impl_->audioFrames; }
bool Movie::AudioCut() const { return impl_->audioCut; }

bool BinkSupported() {
  // A build of FFmpeg can hold one without the other, so both are looked up.
  return av_find_input_format("bink") != nullptr &&
         avcodec_find_decoder(AV_CODEC_ID_BINKVIDEO) != nullptr;
}

}  // namespace plat::video
