// The drawing device: surfaces in CPU memory (the master copy) with GPU copies made on demand,
// pre-transformed vertices, the fixed-function render and texture-stage states the engine uses,
// clear, present and read-back. Backends: OpenGL 3.3 core (gpu_gl.cpp) and, for tests, a
// recording device (platform/testing/recording_gpu.h). Numeric values of states, blend factors,
// primitive types and vertex formats are the classic fixed-function numbers the engine stores.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat::gpu {

// Result codes (negative as int32: failure).
constexpr int32_t kOk = 0;
constexpr int32_t kErrFail = int32_t(0x80004005u);
constexpr int32_t kErrInvalidArg = int32_t(0x80070057u);
constexpr int32_t kErrOutOfMemory = int32_t(0x8007000Eu);
constexpr int32_t kErrOutOfVideoMemory = int32_t(0x8876017Cu);
constexpr int32_t kErrSurfaceLost = int32_t(0x887601C2u);

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Pixel format flags.
enum : uint32_t { kPfAlphaPixels = 0x1, kPfRgb = 0x40, kPfZBuffer = 0x400, kPfStencil = 0x4000 };
struct PixelFormat {
  uint32_t flags = 0;
  uint32_t bits = 0;  // bits per pixel (z-buffers: depth bits)
  uint32_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const PixelFormat&) const = default;
};
PixelFormat Format565();
PixelFormat Format1555();
PixelFormat Format4444();
PixelFormat FormatArgb8888();
PixelFormat FormatXrgb8888();
PixelFormat FormatZ(uint32_t bits, bool stencil = false);

// Surface capabilities.
enum : uint32_t {
  kCapsPrimary = 0x1,
  kCaps3dDevice = 0x2,
  kCapsFlip = 0x4,  // primary with one attached back buffer (full screen)
  kCapsOffscreen = 0x8,
  kCapsSystemMemory = 0x10,
  kCapsVideoMemory = 0x20,
  kCapsZBuffer = 0x40,
  kCapsTexture = 0x80,
  kCapsMipmap = 0x100,
  kCapsBackBuffer = 0x200,
};

struct SurfaceDesc {
  int width = 0, height = 0;
  uint32_t caps = 0;
  PixelFormat format;  // bits 0: the screen's format
  int mipCount = 1;    // levels when kCapsMipmap is set
  bool hasSrcKey = false;
  uint32_t srcKey = 0;  // colour key, in the surface's format
};

enum : uint32_t { kLockWait = 0x1, kLockReadOnly = 0x10, kLockWriteOnly = 0x20 };
enum : uint32_t {
  kBltAsync = 0x200,
  kBltColorFill = 0x400,
  kBltKeySrc = 0x8000,
  kBltWait = 0x1000000
};
enum : uint32_t { kBltFastSrcColorKey = 0x1, kBltFastWait = 0x10 };

struct LockedRect {
  uint8_t* bits = nullptr;  // first pixel of the locked rectangle
  int pitch = 0;            // bytes from one row to the next
};

class DeviceCore;

// A surface: CPU pixels in its own format and pitch. Thread-safe for lock and CPU blits; GPU
// copies are refreshed on the main thread when the surface is next used by the device.
class Surface {
 public:
  int Width() const { return desc_.width; }
  int Height() const { return desc_.height; }
  uint32_t Caps() const { return desc_.caps; }
  const PixelFormat& Format() const { return desc_.format; }
  const SurfaceDesc& Desc() const { return desc_; }
  int BytesPerPixel() const { return int(desc_.format.bits / 8); }
  int Pitch() const { return pitch_; }
  bool HasSrcKey() const { return desc_.hasSrcKey; }
  uint32_t SrcKey() const { return desc_.srcKey; }
  uint64_t Id() const { return id_; }

  int32_t Lock(const Rect* rect, uint32_t flags, LockedRect* out);
  int32_t Unlock();
  // Stretching blit of src (or a colour fill with kBltColorFill and `fill` in this format).
  int32_t Blt(const Rect* dst, Surface* src, const Rect* srcRect, uint32_t flags,
              uint32_t fill = 0);
  int32_t BltFast(int x, int y, Surface* src, const Rect* srcRect, uint32_t flags);
  // Attached level `level` (1 = the next smaller) of a mip chain, or null.
  Surface* MipLevel(int level);
  int32_t IsLost() const;

  int AddRef();
  int Release();  // deletes at 0; returns the remaining count

  // Backend data (GPU copy).
  uint32_t gpuHandle = 0;
  bool gpuDirty = true;
  bool isRenderTarget = false;
  std::vector<uint8_t>& Pixels() { return pixels_; }
  std::recursive_mutex& Mutex() { return mutex_; }

 private:
  friend class DeviceCore;
  Surface(DeviceCore* core, const SurfaceDesc& desc, int pitchPadding);
  ~Surface();
  uint8_t* Row(int y) { return pixels_.data() + size_t(y) * pitch_; }

  DeviceCore* core_;
  SurfaceDesc desc_;
  int pitch_;
  uint64_t id_;
  int refs_ = 1;
  bool locked_ = false;
  bool lockReadOnly_ = false;
  Rect lockRect_;
  Surface* backBuffer_ = nullptr;  // owned: the back buffer of a flipping primary
  std::vector<uint8_t> pixels_;
  std::vector<Surface*> mips_;  // owned levels 1..n-1
  Surface* parent_ = nullptr;
  std::recursive_mutex mutex_;
};

// Render states (their classic numbers).
enum class RenderState : uint32_t {
  kTexturePerspective = 4,
  kZEnable = 7,
  kZWriteEnable = 14,
  kAlphaTestEnable = 15,
  kSrcBlend = 19,
  kDestBlend = 20,
  kCullMode = 22,
  kZFunc = 23,
  kAlphaRef = 24,
  kAlphaFunc = 25,
  kAlphaBlendEnable = 27,
  kFogEnable = 28,
  kFogColor = 34,
  kFogTableMode = 35,
  kFogStart = 36,  // float bits
  kFogEnd = 37,    // float bits
  kFogDensity = 38,
  kColorKeyEnable = 41,
  kRangeFogEnable = 48,
  kAmbient = 139,
  kFogVertexMode = 140,
};
enum class StageState : uint32_t {
  kColorOp = 1,
  kColorArg1 = 2,
  kColorArg2 = 3,
  kAlphaOp = 4,
  kAlphaArg1 = 5,
  kAlphaArg2 = 6,
  kTexCoordIndex = 11,
  kAddress = 12,
  kAddressU = 13,
  kAddressV = 14,
  kBorderColor = 15,
  kMagFilter = 16,
  kMinFilter = 17,
  kMipFilter = 18,
};
enum : uint32_t {
  kTopDisable = 1,
  kTopSelectArg1 = 2,
  kTopSelectArg2 = 3,
  kTopModulate = 4,
  kTopModulate2x = 5,
  kTopModulate4x = 6,
  kTopAdd = 7,
  kTopAddSigned = 8,
  kTopBlendDiffuseAlpha = 12,
  kTopBlendTextureAlpha = 13,
  kTopModulateAlphaAddColor = 18,
};
enum : uint32_t {
  kTaDiffuse = 0,
  kTaCurrent = 1,
  kTaTexture = 2,
  kTaComplement = 0x10,
  kTaAlphaReplicate = 0x20
};
enum : uint32_t { kCullNone = 1, kCullCw = 2, kCullCcw = 3 };
enum : uint32_t {
  kCmpNever = 1,
  kCmpLess,
  kCmpEqual,
  kCmpLessEqual,
  kCmpGreater,
  kCmpNotEqual,
  kCmpGreaterEqual,
  kCmpAlways
};
enum : uint32_t { kAddressWrap = 1, kAddressMirror = 2, kAddressClamp = 3, kAddressBorder = 4 };
enum : uint32_t { kFilterPoint = 1, kFilterLinear = 2 };          // min/mag
enum : uint32_t { kMipNone = 1, kMipPoint = 2, kMipLinear = 3 };  // mip filter
enum : uint32_t { kFogNone = 0, kFogExp = 1, kFogExp2 = 2, kFogLinear = 3 };
enum : uint32_t {
  kBlendZero = 1,
  kBlendOne,
  kBlendSrcColor,
  kBlendInvSrcColor,
  kBlendSrcAlpha,
  kBlendInvSrcAlpha,
  kBlendDestAlpha,
  kBlendInvDestAlpha,
  kBlendDestColor,
  kBlendInvDestColor,
  kBlendSrcAlphaSat,
  kBlendBothSrcAlpha,
  kBlendBothInvSrcAlpha
};
enum : uint32_t { kPrimTriangleList = 4, kPrimTriangleStrip = 5 };
enum : uint32_t { kFvfTl1 = 0x1C4, kFvfTl2 = 0x2C4 };
enum : uint32_t { kClearTarget = 1, kClearZBuffer = 2 };
enum class Transform : uint32_t { kWorld = 1, kView = 2, kProjection = 3 };
constexpr int kStageCount = 3;  // stages whose states are kept (0-2)

// Device capabilities (the classic bit values).
enum : uint32_t { kRasterFogVertex = 0x80, kRasterZBufferlessHsr = 0x8000 };
enum : uint32_t { kFilterCapsLinearMipLinear = 0x20 };
enum : uint32_t { kTexOpCapsModulateAlphaAddColor = 0x20000 };
struct Caps {
  uint32_t rasterCaps = kRasterFogVertex;
  uint32_t textureFilterCaps = kFilterCapsLinearMipLinear;
  uint32_t textureOpCaps = kTexOpCapsModulateAlphaAddColor;
  int maxTextureBlendStages = 8;
  int minTextureWidth = 1, minTextureHeight = 1;
  int maxTextureWidth = 2048, maxTextureHeight = 2048;
  int maxTextureAspectRatio = 0;
};

struct Light {
  float direction[3] = {0, 0, 1};
  float diffuse[4] = {1, 1, 1, 1};
  float ambient[4] = {0, 0, 0, 1};
};

// The full fixed-function state the backends draw with.
struct StageSetup {
  uint32_t values[19] = {};  // indexed by StageState
  Surface* texture = nullptr;
};
struct StateBlock {
  uint32_t render[141] = {};  // indexed by RenderState
  StageSetup stages[kStageCount];
};

// Options a backend starts with (tests change them to reach every path of the device code).
struct DeviceConfig {
  int displayWidth = 1024, displayHeight = 768, displayBits = 32;
  int clientWidth = 0, clientHeight = 0;  // 0: the window's size
  PixelFormat screenFormat32 = FormatXrgb8888();
  PixelFormat screenFormat16 = Format565();
  Caps caps;
  std::vector<PixelFormat> zFormats = {FormatZ(16), FormatZ(24), FormatZ(32)};
  std::vector<PixelFormat> textureFormats = {Format1555(), Format4444(), Format565(),
                                             FormatArgb8888()};
  int pitchPadding = 0;  // extra bytes per row, so code that assumes pitch = width fails
  // Consecutive draws of one state go to the GPU as one draw (false: one each, for tests that
  // compare the two).
  bool batchDraws = true;
};

// Shared CPU side of every backend: surfaces, formats, enumerations, the state block. Backends
// override the drawing operations and the hooks for surfaces that live on the GPU.
class DeviceCore {
 public:
  explicit DeviceCore(const DeviceConfig& config);
  virtual ~DeviceCore();

  const DeviceConfig& Config() const { return config_; }
  DeviceConfig& MutableConfig() { return config_; }

  virtual int32_t SetCooperativeLevel(bool fullscreen, uint32_t flags);
  virtual int32_t SetDisplayMode(int width, int height, int bits, int refresh);
  void GetDisplayMode(int* width, int* height, int* bits) const;
  virtual void GetClientSize(int* width, int* height);
  int32_t CreateSurface(const SurfaceDesc& desc, Surface** out);
  // The back buffer of a flipping primary (owned by the primary: no reference is taken).
  int32_t GetBackBuffer(Surface* primary, Surface** out);
  virtual int32_t CreateClipper();
  virtual int32_t CreateDevice3d(Surface* target);
  virtual int32_t SetViewport(int x, int y, int width, int height);
  const Caps& GetCaps() const { return config_.caps; }
  void EnumZBufferFormats(const std::function<bool(const PixelFormat&)>& each) const;
  void EnumTextureFormats(const std::function<bool(const PixelFormat&)>& each) const;
  virtual int32_t AttachDepth(Surface* target, Surface* z);
  virtual int32_t SetRenderTarget(Surface* target);
  Surface* RenderTarget() const { return target_; }

  virtual int32_t SetRenderState(RenderState state, uint32_t value);
  virtual int32_t SetTextureStageState(int stage, StageState state, uint32_t value);
  virtual int32_t SetTexture(int stage, Surface* texture);
  virtual int32_t SetTransform(Transform which, const float m[16]);
  virtual int32_t SetLight(int index, const Light& light);
  virtual int32_t LightEnable(int index, bool on);
  virtual int32_t BeginScene();
  virtual int32_t EndScene();
  virtual int32_t Clear(const Rect* rect, uint32_t flags, uint32_t argb, float z);
  virtual int32_t Draw(uint32_t primitive, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                       const uint16_t* indices, uint32_t indexCount) = 0;
  // Shows the render target in the window (`src` of the target; null: all).
  virtual int32_t Present(const Rect* src, bool wait) = 0;
  // Waits until every command given so far has run (benchmarks).
  virtual void Finish() {}
  // Draw commands given to the GPU so far (batches; 0 where there is no GPU).
  virtual uint64_t SubmittedDraws() const { return 0; }
  // Presented frames that repeated the one before and were shown without being drawn again.
  virtual uint64_t RepeatedFrames() const { return 0; }
  // The driver that draws, with its version (empty where there is none: test devices).
  virtual std::string DriverName() const { return {}; }
  virtual int32_t RestoreAllSurfaces();
  virtual void EvictManagedTextures();
  // Makes every surface report itself lost until RestoreAllSurfaces (a test seam).
  void SimulateLost() { lost_ = true; }
  bool Lost() const { return lost_; }
  int LiveSurfaces() const;
  // Gives the device up while surfaces still live: it deletes itself with the last of them.
  void Orphan();
  const StateBlock& State() const { return state_; }

  // Hooks for surfaces bound to the GPU (the render target and textures).
  virtual void ReadTarget(Surface* target);                     // refresh its CPU pixels
  virtual void WriteTarget(Surface* target, const Rect& area);  // CPU pixels changed there
  virtual void BlitToTarget(Surface* target, const Rect& dst, Surface* src, const Rect& srcRect,
                            bool colorKey);
  virtual void FillTarget(Surface* target, const Rect& area, uint32_t value);
  virtual void SurfaceDestroyed(Surface* surface);

 protected:
  friend class Surface;
  DeviceConfig config_;
  StateBlock state_;
  bool fullscreen_ = false;
  bool lost_ = false;
  int displayW_, displayH_, displayBits_;
  Surface* target_ = nullptr;
  Surface* depth_ = nullptr;
  int live_ = 0;
  bool orphaned_ = false;
  std::atomic<uint64_t> nextId_{1};
  mutable std::mutex liveMutex_;
};

// CPU helpers shared by the backends and the engine's tests.
// Converts an 0xAARRGGBB pixel into a surface format value and back.
uint32_t PackArgb(const PixelFormat& f, uint32_t argb);
uint32_t UnpackArgb(const PixelFormat& f, uint32_t value);
uint32_t ReadPixelValue(const uint8_t* p, int bytes);
// Software fill and nearest-texel stretch blit between CPU pixels (formats converted).
void CpuFill(Surface* s, const Rect& r, uint32_t value);
void CpuBlit(Surface* dst, const Rect& d, Surface* src, const Rect& s, bool colorKey);
void WritePixelValue(uint8_t* p, int bytes, uint32_t v);

// Creates the OpenGL device on a native window (SDL_Window* of the window layer, or one from
// OpenOffscreenWindow). Null when no GL 3.3 context can be made. Tests install a factory that
// makes recording devices instead.
using DeviceFactory =
    std::function<std::unique_ptr<DeviceCore>(void* nativeWindow, const DeviceConfig&)>;
std::unique_ptr<DeviceCore> CreateDevice(void* nativeWindow, const DeviceConfig& config = {});
void SetDeviceFactory(DeviceFactory factory);  // empty restores OpenGL
std::unique_ptr<DeviceCore> CreateGlDevice(void* nativeWindow, const DeviceConfig& config);

// A hidden window with an OpenGL surface, for tests and tools that have no main window
// (under SDL's offscreen driver it needs no display). Null on failure.
void* OpenOffscreenWindow(int width, int height, bool visible = false);
void CloseOffscreenWindow(void* window);
// Pumps the window system's events; false once the user asked to close a visible window.
bool PumpWindowEvents();

}  // namespace plat::gpu
