// The bare peer of the frame benchmarks: one frame's draws recorded on the recording device, then
// handed to the platform test library's bare OpenGL program with the device's textures read back.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/3d_device.h"
#include "engine/renderer.h"
#include "platform/testing/bare_gl_replayer.h"
#include "platform/testing/recording_gpu.h"

namespace qfbench {

// Runs `frame` once with the renderer drawing to a recording device; the draws it recorded.
template <typename Frame>
std::vector<plat::testing::GpuDraw> RecordFrame(Frame frame) {
  plat::testing::RecordingGpu recorder;
  g_renderer->SetDevice(&recorder);
  frame();
  g_renderer->SetDevice(g_3dDevice.GetDevice());
  return std::move(recorder.draws);
}

// The bare program on `window` with every texture the draws use, as 32-bit ARGB, and the draws
// gathered into runs of equal states. Null when it cannot be made or nothing was drawn.
inline std::unique_ptr<plat::testing::BareGlReplayer> MakeBareReplay(
    void* window, int width, int height, const std::vector<plat::testing::GpuDraw>& draws) {
  auto bare = plat::testing::BareGlReplayer::Create(window, width, height);
  if (!bare || draws.empty()) return nullptr;
  std::map<uint64_t, bool> added;
  for (const auto& d : draws)
    for (int s = 0; s < 2; ++s) {
      plat::gpu::Surface* t = d.state.stages[s].texture;
      if (!t || added[t->Id()]) continue;
      added[t->Id()] = true;
      std::vector<uint32_t> argb(size_t(t->Width()) * t->Height());
      const int bpp = t->BytesPerPixel();
      for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x)
          argb[size_t(y) * t->Width() + x] = plat::gpu::UnpackArgb(
              t->Format(), plat::gpu::ReadPixelValue(
                               t->Pixels().data() + size_t(y) * t->Pitch() + x * bpp, bpp));
      bare->AddTexture(t->Id(), t->Width(), t->Height(), argb.data());
    }
  bare->PrepareBatches(draws);
  return bare;
}

}  // namespace qfbench
