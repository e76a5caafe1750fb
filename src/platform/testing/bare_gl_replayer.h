// A plain OpenGL program that submits recorded draws with the fewest state changes and one small
// fixed shader: the reference the drawing backend's frame cost is measured against, either one GL
// draw per recorded draw or one per run of draws that share their states (the real limit).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/testing/recording_gpu.h"

namespace plat::testing {

class BareGlReplayer {
 public:
  // Makes its own context on `window` and a width x height target. Null on failure.
  static std::unique_ptr<BareGlReplayer> Create(void* window, int width, int height);
  virtual ~BareGlReplayer() = default;
  // A texture for the recorded surface id, from 32-bit ARGB pixels.
  virtual void AddTexture(uint64_t surfaceId, int width, int height, const uint32_t* argb) = 0;
  // A texture for the surface, in its own pixel format (1555, 4444 and 565 stay 16-bit texels, as
  // a plain program would upload them); any other format as 32-bit ARGB.
  virtual void AddTexture(const gpu::Surface& surface) = 0;
  // Clears and draws the recorded draws with their blending, depth, alpha-test, fog and
  // light-map states, then waits for the result.
  virtual void Frame(const std::vector<GpuDraw>& draws) = 0;
  // Gathers `draws` into runs of equal states (their triangles as one indexed list each) for
  // FrameBatched, which clears and draws each run with one GL draw, then waits for the result.
  virtual void PrepareBatches(const std::vector<GpuDraw>& draws) = 0;
  virtual void FrameBatched() = 0;
  // GL draws of the last FrameBatched.
  virtual size_t BatchCount() const = 0;
};

// Starts SDL's video, makes a hidden width x height window with an OpenGL 3.3 context, presents
// one cleared frame and closes them: what a bare SDL + OpenGL program does before its first frame.
bool BareGlFirstFrame(int width, int height);

}  // namespace plat::testing
