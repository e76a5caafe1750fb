// The 3D device: owns the drawing device of the platform layer, the primary surface, back buffer,
// z-buffer and saved-screen surface; measures the screen format and texture limits, makes the
// renderer and calibrates the sub-texel offsets of 2D drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu.h"

class CDibDrawSurface;
class CRenderer;
class CSurface;
struct DeviceSettings;
namespace plat::win {
class Window;
}

// Result codes (negative as int32: failure).
constexpr int32_t DEVERR_INIT = int32_t(0x82000000u);
constexpr int32_t DEVERR_DDRAW = int32_t(0x82000001u);
constexpr int32_t DEVERR_COOPLEVEL = int32_t(0x82000002u);
constexpr int32_t DEVERR_D3D = int32_t(0x82000003u);
constexpr int32_t DEVERR_DEVICE = int32_t(0x82000004u);
constexpr int32_t DEVERR_ZBUFFER = int32_t(0x82000005u);
constexpr int32_t DEVERR_VIEWPORT = int32_t(0x82000006u);
constexpr int32_t DEVERR_PRIMARY = int32_t(0x82000007u);
constexpr int32_t DEVERR_CLIPPER = int32_t(0x82000008u);
constexpr int32_t DEVERR_DISPLAYMODE = int32_t(0x82000009u);
constexpr int32_t DEVERR_BACKBUFFER = int32_t(0x8200000au);
constexpr int32_t DEVERR_REFERENCED = int32_t(0x8200000bu);
constexpr int32_t DEVERR_NOSURFACE = int32_t(0x8200000eu);

// Init flags.
enum : uint32_t {
  DEVF_FULLSCREEN = 0x1,
  DEVF_BACKBUFFER = 0x2,
  DEVF_STENCIL = 0x8,
  DEVF_KEEP_FPU = 0x10,
};

// Identifies a driver or a device kind (the settings store keeps them as 16 bytes).
struct DeviceGuid {
  uint8_t bytes[16];
};
extern const DeviceGuid IID_IDirect3DHALDevice;
extern const DeviceGuid IID_IDirect3DTnLHalDevice;
extern const DeviceGuid IID_IDirect3DRGBDevice;

// The display mode asked for.
struct DisplayModeDesc {
  int width = 0, height = 0, bitCount = 0, refreshRate = 0;
};

// The screen's pixel format: masks and, per channel (red, green, blue, alpha), the position of
// the mask's lowest bit and 8 minus its bit count.
struct ScreenFormat {
  uint32_t bitCount = 0;
  uint32_t mask[4] = {};
  int pos[4] = {};
  int loss[4] = {};
  void Set(const plat::gpu::PixelFormat& f);
  uint32_t FromRgb(uint32_t r, uint32_t g, uint32_t b) const;
  uint32_t FromArgb(uint32_t argb) const;
  // Channel c (0 red, 1 green, 2 blue) of a screen pixel, expanded to 8 bits.
  uint32_t Channel(uint32_t value, int c) const;
};

// Shared values set here.
extern bool g_canMultiTextureLightmap;
extern uint32_t g_mipmapSurfaceFlags;
extern uint32_t g_mipmapSurfaceCaps;
extern float g_texelOffsetU;
extern float g_texelOffsetV;
// Device settings read at start-up from the settings store (the light-map setting and the
// trilinear flag); the renderer and texture creation read them.
extern int g_isLightMap;
extern int g_trilinearFilter;

// Takes the settings read at start-up (light-map setting, trilinear flag, texture divisor,
// sprite mode) into the globals above, g_textureDivisor and the sprite halving flags.
void ApplyDeviceSettings(const DeviceSettings& settings);

constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;

class C3dDevice {
 public:
  C3dDevice();
  ~C3dDevice();

  // `window` is the platform window handle (the window layer's, or an offscreen one).
  int32_t Init(void* window, const DeviceGuid* driver, const DeviceGuid* device,
               const DisplayModeDesc* mode, uint32_t flags);
  int32_t Release();
  CRenderer* CreateRenderer();
  void DestroyRenderer(CRenderer* renderer);
  int32_t ShowFrame(bool wait);
  void Clear(uint32_t color);
  void ClearZBuffer();
  int32_t RestoreSurfaces();
  void SaveBackBuffer();
  void RestoreBackBuffer();
  CSurface* CreateSurface(int width, int height);
  // A memory drawing surface filled with the key colour (the caller owns it).
  CDibDrawSurface* CreateDibSurface(int width, int height);
  static void ConvertPalette(uint16_t* out, const uint8_t* palette, int count);
  void AdjustTextureSize(int* width, int* height) const;
  void UpdateMipmapFlags();

  // The calibration's scoring of one pass: for `count` cells of 4x4 pixels in row-major order
  // over a read-back image, the candidate numbered `first` + cell; updates *best and *bestDiff.
  static void ScoreCalibrationPass(const uint8_t* bits, int pitch, int columns, int first,
                                   int count, const ScreenFormat& format, int* best, int* bestDiff);

  plat::gpu::DeviceCore* GetDevice() const { return m_device.get(); }
  plat::gpu::Surface* GetRenderTarget() const { return m_renderTarget; }
  plat::gpu::Surface* GetPrimary() const { return m_primary; }
  plat::gpu::Surface* GetBackBuffer() const { return m_backBuffer; }
  plat::gpu::Surface* GetZBuffer() const { return m_zBuffer; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool IsFullscreen() const { return m_fullscreen; }
  const ScreenFormat& GetScreenFormat() const { return m_screenFormat; }
  const plat::gpu::PixelFormat& GetZFormat() const { return m_zFormat; }
  // The winning difference of the last calibration (-1024: nothing qualified).
  int GetCalibrationScore() const { return m_calibrationScore; }
  int MaxTextureWidth() const { return m_maxTexWidth; }
  int MaxTextureHeight() const { return m_maxTexHeight; }
  // Texture limits (set from the capabilities by CreateRenderer; tests set them directly).
  void SetTextureLimits(int minW, int minH, int maxW, int maxH, int maxAspect);

 private:
  int32_t CreateObjects(const DeviceGuid* driver, const DeviceGuid* device,
                        const DisplayModeDesc* mode, uint32_t flags);
  void SetFixedStates();
  // Finds the sub-texel offsets that map texels onto pixels on this device, or takes them from
  // the settings when this driver and mode were calibrated before.
  void CalibrateTexelOffsets();
  std::string CalibrationKey() const;
  bool RecallCalibration(const std::string& key);

  void* m_hWnd = nullptr;
  int m_width = 0, m_height = 0;
  plat::gpu::Rect m_dstRect, m_srcRect;
  plat::gpu::Surface* m_primary = nullptr;
  plat::gpu::Surface* m_backBuffer = nullptr;
  plat::gpu::Surface* m_renderTarget = nullptr;
  plat::gpu::Surface* m_zBuffer = nullptr;
  std::unique_ptr<plat::gpu::DeviceCore>
      m_device;  // stands for DirectDraw, Direct3D and the device
  bool m_d3dReady = false;
  plat::gpu::Caps m_caps;
  uint32_t m_zMemory = 0;
  plat::gpu::PixelFormat m_zFormat;
  ScreenFormat m_screenFormat;
  bool m_fullscreen = false;
  plat::gpu::Surface* m_savedScreen = nullptr;
  int m_minTexWidth = 1, m_minTexHeight = 1, m_maxTexWidth = 0, m_maxTexHeight = 0;
  int m_maxTexAspect = 0;
  int m_calibrationScore = -1024;
};

extern C3dDevice g_3dDevice;

// Start-up's device step: applies the settings, then C3dDevice::Init on the main window with the
// settings' display mode and GUIDs (an all-zero driver GUID means the primary driver).
int32_t InitDeviceFromSettings(plat::win::Window* window, const DeviceSettings& settings,
                               uint32_t flags);

// Called before a modal message box: on OpenGL the window system shows the box over the window
// by itself and no surface is held locked, so there is nothing to flip.
void ShowGdiSurface();
