// A drawing device for tests: surfaces live in CPU memory only, and every state change, texture
// binding, draw, clear and present is recorded (draws with a copy of their vertices and the full
// state they ran under), so device and renderer code can be checked without a GPU.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/gpu.h"

namespace plat::testing {

struct GpuDraw {
  uint32_t primitive = 0, fvf = 0, vertexCount = 0, indexCount = 0;
  std::vector<uint8_t> vertices;
  std::vector<uint16_t> indices;
  uint64_t texture[2] = {};  // surface ids bound to stages 0 and 1 (0: none)
  gpu::StateBlock state;
  // Vertex i's field (0 x, 1 y, 2 z, 3 rhw as floats; 4 diffuse, 5 specular as bits).
  float F(uint32_t i, int field) const;
  uint32_t U(uint32_t i, int field) const;
};

class RecordingGpu : public gpu::DeviceCore {
 public:
  explicit RecordingGpu(const gpu::DeviceConfig& config = {});

  // One line per call, e.g. "RS ALPHAREF 207", "TSS 0 COLOROP 4", "TEX 1 -", "TEX 0 #12",
  // "DRAW 5 0x1c4 4 0", "BEGIN", "END", "CLEAR 3 0xff000000", "PRESENT 0".
  std::vector<std::string> log;
  std::vector<GpuDraw> draws;
  bool recording = true;  // false: calls run but nothing is recorded
  bool failBeginScene = false;
  bool failPresent = false;

  // The log lines from `from` on, without texture bindings and draws (state changes only).
  std::vector<std::string> StateLog(size_t from = 0) const;
  void ClearLog() {
    log.clear();
    draws.clear();
  }

  int32_t SetRenderState(gpu::RenderState state, uint32_t value) override;
  int32_t SetTextureStageState(int stage, gpu::StageState state, uint32_t value) override;
  int32_t SetTexture(int stage, gpu::Surface* texture) override;
  int32_t SetTransform(gpu::Transform which, const float m[16]) override;
  int32_t SetLight(int index, const gpu::Light& light) override;
  int32_t LightEnable(int index, bool on) override;
  int32_t BeginScene() override;
  int32_t EndScene() override;
  int32_t Clear(const gpu::Rect* rect, uint32_t flags, uint32_t argb, float z) override;
  int32_t Draw(uint32_t primitive, uint32_t fvf, const void* vertices, uint32_t vertexCount,
               const uint16_t* indices, uint32_t indexCount) override;
  int32_t Present(const gpu::Rect* src, bool wait) override;
  void EvictManagedTextures() override;

  int evictions = 0;
  // Calls that came from a thread other than the one that made the device: the GPU belongs to
  // the main thread, so any count above 0 is a fault of the caller.
  std::atomic<int> offThreadCalls{0};

 private:
  std::thread::id owner_ = std::this_thread::get_id();
  void Add(std::string line);
};

const char* RenderStateName(gpu::RenderState state);
const char* StageStateName(gpu::StageState state);

// Makes every device created through gpu::CreateDevice a RecordingGpu while it lives.
class ScopedRecordingGpu {
 public:
  explicit ScopedRecordingGpu(const gpu::DeviceConfig& config = {});
  ~ScopedRecordingGpu();
  gpu::DeviceConfig& Config() { return config_; }
  // The device made last (owned by whoever created it), or null.
  RecordingGpu* Device() const { return last_; }

 private:
  gpu::DeviceConfig config_;
  RecordingGpu* last_ = nullptr;
};

}  // namespace plat::testing
