// Bink writer. Container (little-endian): "BIKi", u32 file size - 8, u32 frame count, u32 largest
// frame, u32 frame count, u32 width, u32 height, u32 fps numerator, u32 fps denominator, u32 video
// flags, u32 audio track count; per track a u32 largest decoded size, then per track u16 sample
// rate and u16 flags (0x2000 stereo, 0x1000 DCT), then per track a u32 id; then frame count + 1
// u32 offsets (bit 0 marks a key frame; the last is the file size), then the frames: per track a
// u32 packet size and the packet, then the video packet.
//
// A video frame is an LSB-first bit stream: a 32-bit skip word, then the planes Y, V, U (this
// revision swaps the chroma planes), each starting on a 32-bit boundary: 23 four-bit tree
// selectors (0: plain 4-bit symbols) for the bundles, then per row of 8x8 blocks the bundle
// counts: block types ("all the same" FILL), colours (one per block, high then low nibble), and in
// the first row a zero count for every other bundle, which ends it for the plane.
#include "datakit/bink_writer.h"

#include <algorithm>
#include <cmath>

#include "datakit/byte_sink.h"

namespace datakit {

namespace {

class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (pos_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1) bytes_.back() |= static_cast<uint8_t>(1u << (pos_ % 8));
      ++pos_;
    }
  }
  void Align32() {
    while (pos_ % 32) Put(0, 1);
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
};

int Log2(uint32_t v) {
  int n = 0;
  while (v >>= 1) ++n;
  return n;
}

constexpr int kFillBlock = 6;
constexpr int kTreeCount = 23;
constexpr int kOtherBundles = 7;  // sub-block types, pattern, x, y, intra DC, inter DC, runs

// One plane: `plane` 0 Y, 1 U, 2 V.
void WritePlane(BitWriter& w, const BinkMovieDesc& d, int frame, int plane) {
  const bool chroma = plane != 0;
  const int planeWidth = chroma ? d.width >> 1 : d.width;
  const int bw = chroma ? (d.width + 15) >> 4 : (d.width + 7) >> 3;
  const int bh = chroma ? (d.height + 15) >> 4 : (d.height + 7) >> 3;
  const int width = (std::max(planeWidth, 8) + 7) & ~7;
  const int typeBits = Log2(static_cast<uint32_t>((width >> 3) + 511)) + 1;
  const int subTypeBits = Log2(static_cast<uint32_t>((width >> 4) + 511)) + 1;
  const int colorBits = Log2(static_cast<uint32_t>(bw * 64 + 511)) + 1;
  const int patternBits = Log2(static_cast<uint32_t>((bw << 3) + 511)) + 1;
  const int runBits = Log2(static_cast<uint32_t>(bw * 48 + 511)) + 1;
  for (int i = 0; i < kTreeCount; ++i) w.Put(0, 4);
  const int otherBits[kOtherBundles] = {subTypeBits, patternBits, typeBits, typeBits,
                                        typeBits,    typeBits,    runBits};
  for (int by = 0; by < bh; ++by) {
    w.Put(static_cast<uint32_t>(bw), typeBits);  // block types: bw of them, all FILL
    w.Put(1, 1);
    w.Put(kFillBlock, 4);
    if (by == 0) w.Put(0, subTypeBits);
    w.Put(static_cast<uint32_t>(bw), colorBits);  // colours, one per block
    w.Put(0, 1);
    for (int bx = 0; bx < bw; ++bx) {
      const int lx = chroma ? bx * 2 : bx, ly = chroma ? by * 2 : by;
      uint8_t yuv[3];
      RgbToYuv(d.color ? d.color(frame, lx, ly) : 0, &yuv[0], &yuv[1], &yuv[2]);
      w.Put(yuv[plane] >> 4, 4);
      w.Put(yuv[plane] & 15, 4);
    }
    if (by == 0)
      for (int i = 1; i < kOtherBundles; ++i) w.Put(0, otherBits[i]);
  }
  w.Align32();
}

}  // namespace

void RgbToYuv(uint32_t rgb, uint8_t* y, uint8_t* u, uint8_t* v) {
  const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  auto clamp = [](double x) { return static_cast<uint8_t>(std::clamp(std::lround(x), 0L, 255L)); };
  *y = clamp(16 + 0.257 * r + 0.504 * g + 0.098 * b);
  *u = clamp(128 - 0.148 * r - 0.291 * g + 0.439 * b);
  *v = clamp(128 + 0.439 * r - 0.368 * g - 0.071 * b);
}

std::vector<uint8_t> WriteBinkMovie(const BinkMovieDesc& d) {
  std::vector<std::vector<uint8_t>> frames;
  size_t largest = 0;
  for (int f = 0; f < d.frames; ++f) {
    BitWriter w;
    w.Put(0, 32);
    for (int plane : {0, 2, 1}) WritePlane(w, d, f, plane);
    frames.push_back(std::move(w.bytes()));
    largest = std::max(largest, frames.back().size());
  }
  const bool audio = d.audioRate > 0;
  std::vector<uint8_t> audioPacket;
  if (audio) {
    ByteSink a;
    a.U32(d.audioDeclaredBytes);
    while (a.bytes().size() < size_t(std::max(d.audioPacketBytes, 4))) a.U8(0);
    audioPacket = a.bytes();
  }
  const uint32_t perFrameAudio = audio ? 4 + static_cast<uint32_t>(audioPacket.size()) : 0;
  const uint32_t headerSize = 44 + (audio ? 12 : 0) + 4 * static_cast<uint32_t>(d.frames + 1);
  uint32_t size = headerSize;
  for (const auto& f : frames) size += perFrameAudio + static_cast<uint32_t>(f.size());
  largest += perFrameAudio;
  ByteSink s;
  s.Text("BIKi");
  s.U32(size - 8);
  s.U32(static_cast<uint32_t>(d.frames));
  s.U32(static_cast<uint32_t>(largest));
  s.U32(static_cast<uint32_t>(d.frames));
  s.U32(static_cast<uint32_t>(d.width));
  s.U32(static_cast<uint32_t>(d.height));
  s.U32(d.fpsNum);
  s.U32(d.fpsDen);
  s.U32(0);  // video flags
  s.U32(audio ? 1 : 0);
  if (audio) {
    s.U32(d.audioDeclaredBytes);
    s.U16(static_cast<uint16_t>(d.audioRate));
    s.U16(static_cast<uint16_t>((d.audioStereo ? 0x2000 : 0) | (d.audioDct ? 0x1000 : 0)));
    s.U32(0);
  }
  uint32_t offset = headerSize;
  for (int f = 0; f < d.frames; ++f) {
    s.U32(offset | (f == 0 ? 1u : 0u));
    offset += perFrameAudio + static_cast<uint32_t>(frames[static_cast<size_t>(f)].size());
  }
  s.U32(offset);
  for (const auto& f : frames) {
    if (audio) {
      s.U32(static_cast<uint32_t>(audioPacket.size()));
      s.Bytes(audioPacket.data(), audioPacket.size());
    }
    s.Bytes(f.data(), f.size());
  }
  return s.bytes();
}

}  // namespace datakit
