// Bink movies for tests and the demo: revision 'i' files, usually with no audio, every 8x8 block of every
// plane coded as a FILL block, so each frame shows known solid colours (one per frame, or one per
// 8x8 luma block through a callback).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace datakit {

struct BinkMovieDesc {
  int width = 32, height = 24;
  int frames = 3;
  uint32_t fpsNum = 10, fpsDen = 1;
  // The colour (0xRRGGBB) of frame f's 8x8 block at (bx, by), in luma blocks; chroma takes the
  // colour of the luma block at its top-left.
  std::function<uint32_t(int frame, int bx, int by)> color;
  // One sound track (0 Hz: none). Its packets are `audioPacketBytes` bytes: a u32 of the decoded
  // byte count it declares, then zeros (not real sound: such packets test the decoder's limits).
  int audioRate = 0;
  bool audioStereo = false;
  bool audioDct = false;
  int audioPacketBytes = 0;
  uint32_t audioDeclaredBytes = 0;
};

std::vector<uint8_t> WriteBinkMovie(const BinkMovieDesc& desc);

// The limited-range BT.601 Y, U, V of an RGB colour, as the movie stores it.
void RgbToYuv(uint32_t rgb, uint8_t* y, uint8_t* u, uint8_t* v);

}  // namespace datakit
