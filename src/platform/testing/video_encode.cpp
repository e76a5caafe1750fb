// Encodes and muxes into a dynamic memory buffer.
#include "platform/testing/video_encode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::testing {

namespace {

// Makes a short movie with sound in memory, and counts the video frames that such bytes decode to.
// EncodeClip opens a raw video and a PCM encoder, gives each a stream, writes the header,
// alternates one picture with its share of sound, then flushes both and writes the trailer; ok
// carries a failure down to one shared cleanup. An Encoder frees its codec context, while its
// stream belongs to the muxer's context. DecodeAllFramesBare runs the other way, with ReadInput
// feeding the bytes to libavformat.
struct Encoder {
  AVCodecContext* ctx = nullptr;
  AVStream* stream = nullptr;
  ~Encoder() { avcodec_free_context(&ctx); }
};

// Moves the packets that are ready from the encoder to the muxer. An encoder that wants more input
// ends the loop with true; a failed write gives false.
bool Drain(AVFormatContext* oc, Encoder& e, AVPacket* pkt) {
  while (avcodec_receive_packet(e.ctx, pkt) == 0) {
    // The encoder counts in frames or samples, but the muxer may choose another time base when it
    // writes the header: at 25 fps, time 50 becomes 2000 in milliseconds.
    av_packet_rescale_ts(pkt, e.ctx->time_base, e.stream->time_base);
    pkt->stream_index = e.stream->index;
    if (av_interleaved_write_frame(oc, pkt) < 0) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeClip(int width, int height, int frames, int fps, int rate,
                                int channels) {
  AVFormatContext* oc = nullptr;
  if (avformat_alloc_output_context2(&oc, nullptr, "nut", nullptr) < 0) return {};
  std::vector<uint8_t> out;
  Encoder v, a;
  AVFrame* vf = av_frame_alloc();
  AVFrame* af = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  bool ok = vf && af && pkt;

  const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
  const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
  ok = ok && vc && ac;
  if (ok) {
    v.ctx = avcodec_alloc_context3(vc);
    v.ctx->width = width;
    v.ctx->height = height;
    v.ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    v.ctx->time_base = AVRational{1, fps};
    v.ctx->framerate = AVRational{fps, 1};
    a.ctx = avcodec_alloc_context3(ac);
    a.ctx->sample_rate = rate;
    a.ctx->sample_fmt = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&a.ctx->ch_layout, channels);
    a.ctx->time_base = AVRational{1, rate};
    // Such containers keep codec headers in the file header, and the encoders must know this
    // before they are opened.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) {
      v.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
      a.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    ok = avcodec_open2(v.ctx, vc, nullptr) >= 0 && avcodec_open2(a.ctx, ac, nullptr) >= 0;
  }
  if (ok) {
    v.stream = avformat_new_stream(oc, nullptr);
    a.stream = avformat_new_stream(oc, nullptr);
    ok = v.stream && a.stream && avcodec_parameters_from_context(v.stream->codecpar, v.ctx) >= 0 &&
         avcodec_parameters_from_context(a.stream->codecpar, a.ctx) >= 0;
  }
  if (ok) {
    v.stream->time_base = v.ctx->time_base;
    v.stream->avg_frame_rate = AVRational{fps, 1};
    a.stream->time_base = a.ctx->time_base;
    // The memory buffer has to exist first, because the header is already written into it.
    ok = avio_open_dyn_buf(&oc->pb) >= 0 && avformat_write_header(oc, nullptr) >= 0;
  }
  // Whole samples per picture: 22050 / 15 = 1470. A rate that fps does not divide loses the rest,
  // so 44100 at 24 gives 1837.
  const int perFrame = rate / fps;
  for (int f = 0; ok && f < frames; ++f) {
    // av_frame_unref at the end of the pass resets these fields, so they are set again for each
    // picture.
    vf->format = AV_PIX_FMT_YUV420P;
    vf->width = width;
    vf->height = height;
    ok = av_frame_get_buffer(vf, 0) >= 0;
    if (!ok) break;
    // A bright column one pixel wide stands at x = f and moves right by one per frame; from f =
    // width on it is out of the picture. Rows are stepped by linesize, which can exceed the width.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) vf->data[0][y * vf->linesize[0] + x] = x == f ? 235 : 128;
    for (int p = 1; p < 3; ++p)
      for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x) vf->data[p][y * vf->linesize[p] + x] = 128;
    vf->pts = f;
    ok = avcodec_send_frame(v.ctx, vf) >= 0 && Drain(oc, v, pkt);
    av_frame_unref(vf);
    if (!ok) break;
    af->format = AV_SAMPLE_FMT_S16;
    af->sample_rate = rate;
    af->nb_samples = perFrame;
    av_channel_layout_default(&af->ch_layout, channels);
    ok = av_frame_get_buffer(af, 0) >= 0;
    if (!ok) break;
    int16_t* s = reinterpret_cast<int16_t*>(af->data[0]);
    for (int i = 0; i < perFrame; ++i) {
      // The sample number runs on from the clip's start, so the tone has no jump between frames.
      int16_t value =
          static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * (f * perFrame + i) / rate));
      for (int c = 0; c < channels; ++c) s[i * channels + c] = value;
    }
    // The audio time base is 1 / rate, so time is counted in samples; the 64-bit product keeps
    // long clips from overflowing.
    af->pts = int64_t(f) * perFrame;
    ok = avcodec_send_frame(a.ctx, af) >= 0 && Drain(oc, a, pkt);
    av_frame_unref(af);
  }
  if (ok) {
    // A null frame tells an encoder that the input has ended, so that Drain can fetch what it
    // still holds before the trailer.
    avcodec_send_frame(v.ctx, nullptr);
    avcodec_send_frame(a.ctx, nullptr);
    ok = Drain(oc, v, pkt) && Drain(oc, a, pkt) && av_write_trailer(oc) >= 0;
  }
  if (oc->pb) {
    uint8_t* buf = nullptr;
    // Closing hands the buffer over, so it is freed here after a failure as well; the bytes are
    // returned just when all steps succeeded.
    int size = avio_close_dyn_buf(oc->pb, &buf);
    oc->pb = nullptr;
    if (ok && size > 0) out.assign(buf, buf + size);
    av_free(buf);
  }
  av_frame_free(&vf);
  av_frame_free(&af);
  av_packet_free(&pkt);
  avformat_free_context(oc);
  return out;
}

}  // namespace plat::testing

namespace plat::testing {

namespace {
struct Input {
  const std::vector<uint8_t>* bytes;
  int64_t pos = 0;
};
// Gives at most what is left and reports the end as AVERROR_EOF, the code FFmpeg expects there
// instead of 0.
int ReadInput(void* opaque, uint8_t* buf, int size) {
  Input* in = static_cast<Input*>(opaque);
  int64_t left = int64_t(in->bytes->size()) - in->pos;
  if (left <= 0) return AVERROR_EOF;
  int n = int(std::min<int64_t>(left, size));
  std::memcpy(buf, in->bytes->data() + in->pos, size_t(n));
  in->pos += n;
  return n;
}
}  // namespace

int DecodeAllFramesBare(const std::vector<uint8_t>& bytes) {
  Input in{&bytes};
  uint8_t* buffer = static_cast<uint8_t*>(av_malloc(32768));
  // Without a seek callback the input can only be read forwards.
  AVIOContext* io = avio_alloc_context(buffer, 32768, 0, &in, ReadInput, nullptr, nullptr);
  AVFormatContext* fmt = avformat_alloc_context();
  fmt->pb = io;
  int frames = 0;
  AVCodecContext* ctx = nullptr;
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // A failed open frees the context and sets fmt to null, which the cleanup below accepts.
  if (avformat_open_input(&fmt, nullptr, nullptr, nullptr) >= 0 &&
      avformat_find_stream_info(fmt, nullptr) >= 0) {
    const AVCodec* codec = nullptr;
    int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index >= 0 && codec) {
      ctx = avcodec_alloc_context3(codec);
      avcodec_parameters_to_context(ctx, fmt->streams[index]->codecpar);
      // One thread, as the movie player uses, so the two can be compared.
      ctx->thread_count = 1;
      if (avcodec_open2(ctx, codec, nullptr) >= 0) {
        while (av_read_frame(fmt, pkt) >= 0) {
          if (pkt->stream_index == index && avcodec_send_packet(ctx, pkt) >= 0)
            while (avcodec_receive_frame(ctx, frame) == 0) ++frames;
          av_packet_unref(pkt);
        }
        // A null packet makes the decoder give out the frames it still holds.
        avcodec_send_packet(ctx, nullptr);
        while (avcodec_receive_frame(ctx, frame) == 0) ++frames;
      }
    }
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
  // libavformat may have replaced the buffer, so it is freed through io and not through the first
  // pointer.
  av_freep(&io->buffer);
  avio_context_free(&io);
  return frames;
}

}  // namespace plat::testing
