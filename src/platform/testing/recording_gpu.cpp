// The recording drawing device used by tests.
#include "platform/testing/recording_gpu.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace plat::testing {

using namespace plat::gpu;

// Logs drawing-device calls as text lines and keeps a copy of what each recorded draw was given,
// so tests can compare both afterwards. The overrides pass their line to Add, which drops it when
// it comes from a foreign thread or while recording is off; several then call DeviceCore, whose
// state_ Draw copies, so state has to be set before the draw it should show in. F and U read the
// copied vertices back by index and 4-byte field. ScopedRecordingGpu registers a factory that
// hands out such devices for as long as it lives.
float GpuDraw::F(uint32_t i, int field) const {
  float f = 0;
  // Must match the stride Draw copied with, 40 bytes for kFvfTl2 and 32 otherwise, or fields come
  // from the wrong vertex.
  size_t stride = fvf == kFvfTl2 ? 40 : 32;
  std::memcpy(&f, vertices.data() + i * stride + size_t(field) * 4, 4);
  return f;
}

// Addresses like F but keeps the raw bits, as packed colours need: field 4 of vertex 2 at stride
// 32 lies at byte 2 * 32 + 16 = 80. The index must be below vertexCount, since nothing checks it
// here.
uint32_t GpuDraw::U(uint32_t i, int field) const {
  uint32_t u = 0;
  size_t stride = fvf == kFvfTl2 ? 40 : 32;
  std::memcpy(&u, vertices.data() + i * stride + size_t(field) * 4, 4);
  return u;
}

const char* RenderStateName(RenderState s) {
  switch (s) {
    case RenderState::kTexturePerspective:
      return "TEXTUREPERSPECTIVE";
    case RenderState::kZEnable:
      return "ZENABLE";
    case RenderState::kZWriteEnable:
      return "ZWRITEENABLE";
    case RenderState::kAlphaTestEnable:
      return "ALPHATESTENABLE";
    case RenderState::kSrcBlend:
      return "SRCBLEND";
    case RenderState::kDestBlend:
      return "DESTBLEND";
    case RenderState::kCullMode:
      return "CULLMODE";
    case RenderState::kZFunc:
      return "ZFUNC";
    case RenderState::kAlphaRef:
      return "ALPHAREF";
    case RenderState::kAlphaFunc:
      return "ALPHAFUNC";
    case RenderState::kAlphaBlendEnable:
      return "ALPHABLENDENABLE";
    case RenderState::kFogEnable:
      return "FOGENABLE";
    case RenderState::kFogColor:
      return "FOGCOLOR";
    case RenderState::kFogTableMode:
      return "FOGTABLEMODE";
    case RenderState::kFogStart:
      return "FOGSTART";
    case RenderState::kFogEnd:
      return "FOGEND";
    case RenderState::kFogDensity:
      return "FOGDENSITY";
    case RenderState::kColorKeyEnable:
      return "COLORKEYENABLE";
    case RenderState::kRangeFogEnable:
      return "RANGEFOGENABLE";
    case RenderState::kAmbient:
      return "AMBIENT";
    case RenderState::kFogVertexMode:
      return "FOGVERTEXMODE";
  }
  // Reached for a value without a case above; the call is still logged, with "?" as its name.
  return "?";
}

const char* StageStateName(StageState s) {
  switch (s) {
    case StageState::kColorOp:
      return "COLOROP";
    case StageState::kColorArg1:
      return "COLORARG1";
    case StageState::kColorArg2:
      return "COLORARG2";
    case StageState::kAlphaOp:
      return "ALPHAOP";
    case StageState::kAlphaArg1:
      return "ALPHAARG1";
    case StageState::kAlphaArg2:
      return "ALPHAARG2";
    case StageState::kTexCoordIndex:
      return "TEXCOORDINDEX";
    case StageState::kAddress:
      return "ADDRESS";
    case StageState::kAddressU:
      return "ADDRESSU";
    case StageState::kAddressV:
      return "ADDRESSV";
    case StageState::kBorderColor:
      return "BORDERCOLOR";
    case StageState::kMagFilter:
      return "MAGFILTER";
    case StageState::kMinFilter:
      return "MINFILTER";
    case StageState::kMipFilter:
      return "MIPFILTER";
  }
  return "?";
}

namespace {
std::string Line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf cuts the text at 255 characters plus the terminator, so a longer line is shortened,
// not written past the buffer.
std::string Line(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}
// These states carry the bits of a float in their integer value: 1.0 printed with %u would read
// 1065353216.
bool IsFloatState(RenderState s) {
  return s == RenderState::kFogStart || s == RenderState::kFogEnd || s == RenderState::kFogDensity;
}
}  // namespace

RecordingGpu::RecordingGpu(const DeviceConfig& config) : DeviceCore(config) {}

// The thread check comes first because log and recording have no lock. A foreign call touches just
// the atomic counter, and is counted even while recording is off.
void RecordingGpu::Add(std::string line) {
  if (std::this_thread::get_id() != owner_) {
    offThreadCalls.fetch_add(1, std::memory_order_relaxed);
    return;  // the log is the main thread's
  }
  if (recording) log.push_back(std::move(line));
}

// rfind with position 0 tests for a prefix. A start at or past the end of the log gives an empty
// list.
std::vector<std::string> RecordingGpu::StateLog(size_t from) const {
  std::vector<std::string> out;
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].rfind("RS ", 0) == 0 || log[i].rfind("TSS ", 0) == 0) out.push_back(log[i]);
  return out;
}

int32_t RecordingGpu::SetRenderState(RenderState state, uint32_t value) {
  if (IsFloatState(state)) {
    float f;
    // Copies the bits, where a cast would convert the number: 0x3F000000 is logged as 0.5.
    std::memcpy(&f, &value, 4);
    Add(Line("RS %s %g", RenderStateName(state), double(f)));
  } else if (state == RenderState::kFogColor || state == RenderState::kAmbient) {
    Add(Line("RS %s 0x%08x", RenderStateName(state), value));
  } else {
    Add(Line("RS %s %u", RenderStateName(state), value));
  }
  return DeviceCore::SetRenderState(state, value);
}

int32_t RecordingGpu::SetTextureStageState(int stage, StageState state, uint32_t value) {
  // Logged before the base class is called, so a call it refuses still shows up.
  Add(Line("TSS %d %s %u", stage, StageStateName(state), value));
  return DeviceCore::SetTextureStageState(stage, state, value);
}

int32_t RecordingGpu::SetTexture(int stage, Surface* texture) {
  if (texture)
    Add(Line("TEX %d #%llu", stage, (unsigned long long)texture->Id()));
  else
    Add(Line("TEX %d -", stage));
  return DeviceCore::SetTexture(stage, texture);
}

// Logs three diagonal elements and m[14], so matrices that differ elsewhere give the same line.
// The base class is not called.
int32_t RecordingGpu::SetTransform(Transform which, const float m[16]) {
  Add(Line("TRANSFORM %u %g %g %g %g", uint32_t(which), double(m[0]), double(m[5]), double(m[10]),
           double(m[14])));
  return kOk;
}

int32_t RecordingGpu::SetLight(int index, const Light& l) {
  Add(Line("LIGHT %d %g %g %g", index, double(l.direction[0]), double(l.direction[1]),
           double(l.direction[2])));
  return kOk;
}

int32_t RecordingGpu::LightEnable(int index, bool on) {
  Add(Line("LIGHTENABLE %d %d", index, on ? 1 : 0));
  return kOk;
}

int32_t RecordingGpu::BeginScene() {
  Add("BEGIN");
  // "BEGIN" is already in the log at this point, so a forced failure leaves its line too.
  if (failBeginScene) return kErrSurfaceLost;
  return DeviceCore::BeginScene();
}

int32_t RecordingGpu::EndScene() {
  Add("END");
  return kOk;
}

int32_t RecordingGpu::Clear(const Rect* rect, uint32_t flags, uint32_t argb, float z) {
  // The rectangle is not logged. Flags 3, opaque black and z 1 give "CLEAR 3 0xff000000 1".
  Add(Line("CLEAR %u 0x%08x %g", flags, argb, double(z)));
  return DeviceCore::Clear(rect, flags, argb, z);
}

int32_t RecordingGpu::Draw(uint32_t primitive, uint32_t fvf, const void* vertices,
                           uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) {
  Add(Line("DRAW %u 0x%x %u %u", primitive, fvf, vertexCount, indexCount));
  if (!recording) return kOk;
  GpuDraw d;
  d.primitive = primitive;
  d.fvf = fvf;
  d.vertexCount = vertexCount;
  d.indexCount = indexCount;
  size_t stride = fvf == kFvfTl2 ? 40 : 32;
  // Four 32-byte vertices copy 128 bytes. A null pointer leaves the list empty while vertexCount
  // keeps its number, so F and U must not be used on such a draw.
  if (vertices) {
    auto* p = static_cast<const uint8_t*>(vertices);
    d.vertices.assign(p, p + stride * vertexCount);
  }
  if (indices) d.indices.assign(indices, indices + indexCount);
  for (int i = 0; i < 2; ++i)
    d.texture[i] = state_.stages[i].texture ? state_.stages[i].texture->Id() : 0;
  // A copy by value, so later state calls do not change a draw already recorded.
  d.state = state_;
  draws.push_back(std::move(d));
  return kOk;
}

int32_t RecordingGpu::Present(const Rect*, bool wait) {
  Add(Line("PRESENT %d", wait ? 1 : 0));
  // The forced failure wins; otherwise the result follows the device's own lost_ flag.
  if (failPresent) return kErrSurfaceLost;
  return lost_ ? kErrSurfaceLost : kOk;
}

void RecordingGpu::EvictManagedTextures() {
  Add("EVICT");
  ++evictions;
}

ScopedRecordingGpu::ScopedRecordingGpu(const DeviceConfig& config) : config_(config) {
  // The lambda captures this, so the object must stay in place until its destructor removes the
  // factory.
  SetDeviceFactory([this](void*, const DeviceConfig& requested) {
    // Read at each creation, so edits made through Config() reach the next device; the requested
    // configuration is ignored.
    DeviceConfig c = config_;
    (void)requested;
    auto d = std::make_unique<RecordingGpu>(c);
    // Taken before the move empties d. It does not own the device and is not reset when the owner
    // destroys it.
    last_ = d.get();
    return std::unique_ptr<DeviceCore>(std::move(d));
  });
}

// Clears the factory and restores no earlier one, so scopes do not stack.
ScopedRecordingGpu::~ScopedRecordingGpu() { SetDeviceFactory(nullptr); }

}  // namespace plat::testing
