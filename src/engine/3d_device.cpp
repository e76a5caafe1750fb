// The 3D device: creation of the drawing objects, fixed states, present, the texture limits and
// the texel-offset calibration.
#include "engine/3d_device.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/device_settings.h"
#include "core/error_msg.h"
#include "engine/dib_draw_surface.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "engine/surface.h"
#include "engine/texture.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/window.h"

using namespace plat::gpu;

// Owns the path from a window to a drawable 3D device. Init builds the surfaces, the depth buffer
// and the fixed states, and undoes everything when a step fails. CreateRenderer must come after
// it: it reads the pixel format and the device's limits, then runs the texel-offset calibration,
// which draws test cells, reads them back and publishes the best offsets in g_texelOffsetU and
// g_texelOffsetV. ScreenFormat converts between 8-bit channels and the target's packed pixels, for
// the calibration too. ShowFrame presents each frame, and Release gives the surfaces back before
// the device.
C3dDevice g_3dDevice;
bool g_canMultiTextureLightmap = false;
uint32_t g_mipmapSurfaceFlags = 0;
uint32_t g_mipmapSurfaceCaps = 0;
float g_texelOffsetU = 0.5f;
float g_texelOffsetV = 0.5f;
int g_isLightMap = 1;
int g_trilinearFilter = 0;

const DeviceGuid IID_IDirect3DHALDevice = {{'Q', 'F', 'H', 'A', 'L', 0}};
const DeviceGuid IID_IDirect3DTnLHalDevice = {{'Q', 'F', 'T', 'N', 'L', 0}};
const DeviceGuid IID_IDirect3DRGBDevice = {{'Q', 'F', 'R', 'G', 'B', 0}};

namespace {
bool SameGuid(const DeviceGuid* a, const DeviceGuid& b) {
  return a && std::memcmp(a->bytes, b.bytes, 16) == 0;
}
void ReleaseSurface(Surface*& s) {
  if (s) s->Release();
  s = nullptr;
}
}  // namespace

void ScreenFormat::Set(const PixelFormat& f) {
  bitCount = f.bits;
  mask[0] = f.r;
  mask[1] = f.g;
  mask[2] = f.b;
  mask[3] = f.a;
  // For a red mask of 0xF800 the position is 11 and the loss 3, as five bits are left of eight. An
  // empty mask gets position 0, because counting its trailing zeros would give 32, a shift too
  // wide for the value.
  for (int c = 0; c < 4; ++c) {
    pos[c] = mask[c] ? std::countr_zero(mask[c]) : 0;
    loss[c] = 8 - std::popcount(mask[c]);
  }
}

uint32_t ScreenFormat::FromRgb(uint32_t r, uint32_t g, uint32_t b) const {
  // A channel wider than 8 bits has a negative loss and is shifted up instead. In a 565 format red
  // 255 becomes 31 and lands at 0xF800.
  auto one = [&](uint32_t v, int c) {
    return loss[c] >= 0 ? (v >> loss[c]) << pos[c] : (v << -loss[c]) << pos[c];
  };
  return one(r, 0) | one(g, 1) | one(b, 2);
}

uint32_t ScreenFormat::FromArgb(uint32_t argb) const {
  return FromRgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// The reverse of FromRgb for one channel, except that the dropped low bits come back as zeros: a
// full 5-bit channel reads 248, not 255. The calibration's thresholds have to allow for that.
uint32_t ScreenFormat::Channel(uint32_t value, int c) const {
  uint32_t v = (value & mask[c]) >> pos[c];
  return loss[c] >= 0 ? v << loss[c] : v >> -loss[c];
}

C3dDevice::C3dDevice() = default;
C3dDevice::~C3dDevice() = default;

int32_t C3dDevice::Init(void* window, const DeviceGuid* driver, const DeviceGuid* device,
                        const DisplayModeDesc* mode, uint32_t flags) {
  m_hWnd = window;
  // A mode is required only for full screen, where CreateObjects reads its size without a further
  // test.
  if (!window || !device || ((flags & DEVF_FULLSCREEN) && !mode)) return kErrInvalidArg;
  m_fullscreen = (flags & DEVF_FULLSCREEN) != 0;
  int32_t r = CreateObjects(driver, device, mode, flags);
  // CreateObjects returns at the first failing step and leaves what it has made so far in the
  // members; Release clears that up, so a failed Init holds no surfaces.
  if (r < 0) {
    Release();
    return r == kErrFail ? DEVERR_INIT : r;
  }
  SetFixedStates();
  return r;
}

int32_t C3dDevice::CreateObjects(const DeviceGuid*, const DeviceGuid* device,
                                 const DisplayModeDesc* mode, uint32_t flags) {
  m_zMemory =
      (SameGuid(device, IID_IDirect3DHALDevice) || SameGuid(device, IID_IDirect3DTnLHalDevice))
          ? kCapsVideoMemory
          : kCapsSystemMemory;
  DeviceConfig config;
  // Applies to windowed devices as well: a mode passed along with a window still chooses the
  // colour depth.
  if (mode && mode->bitCount) config.displayBits = mode->bitCount;
  m_device = CreateDevice(m_hWnd, config);
  if (!m_device) return DEVERR_DDRAW;
  CTexture::ResetFormatTable();
  int32_t r = m_device->SetCooperativeLevel(m_fullscreen, 0);
  if (r < 0) return DEVERR_COOPLEVEL;

  bool back = (flags & DEVF_BACKBUFFER) != 0;
  SurfaceDesc pd;
  if (m_fullscreen) {
    m_width = mode->width;
    m_height = mode->height;
    m_srcRect = m_dstRect = Rect{0, 0, m_width, m_height};
    if (m_device->SetDisplayMode(mode->width, mode->height, mode->bitCount, mode->refreshRate) < 0)
      return DEVERR_DISPLAYMODE;
    // The back buffer of a full-screen device belongs to the primary's flip chain and is fetched
    // from it; a windowed one is created below as a surface of its own. Release depends on this
    // difference.
    pd.caps = kCapsPrimary | kCaps3dDevice | (back ? kCapsFlip : 0u);
    r = m_device->CreateSurface(pd, &m_primary);
    if (r < 0) return r == kErrOutOfVideoMemory ? r : DEVERR_PRIMARY;
    if (back && m_device->GetBackBuffer(m_primary, &m_backBuffer) < 0) return DEVERR_BACKBUFFER;
  } else {
    m_device->GetClientSize(&m_width, &m_height);
    m_srcRect = m_dstRect = Rect{0, 0, m_width, m_height};
    pd.caps = back ? kCapsPrimary : (kCapsPrimary | kCaps3dDevice);
    r = m_device->CreateSurface(pd, &m_primary);
    if (r < 0) return r == kErrOutOfVideoMemory ? r : DEVERR_PRIMARY;
    if (m_device->CreateClipper() < 0) return DEVERR_CLIPPER;
    if (back) {
      SurfaceDesc bd;
      bd.width = m_width;
      bd.height = m_height;
      bd.caps = kCapsOffscreen | kCaps3dDevice;
      r = m_device->CreateSurface(bd, &m_backBuffer);
      if (r < 0) return r == kErrOutOfVideoMemory ? r : DEVERR_BACKBUFFER;
    }
  }
  m_screenFormat.Set(m_primary->Format());
  m_renderTarget = back ? m_backBuffer : m_primary;
  // The render target is a second pointer to the primary or the back buffer, so it takes its own
  // reference, which Release gives back separately.
  m_renderTarget->AddRef();

  SurfaceDesc sd;
  sd.width = m_width;
  sd.height = m_height;
  sd.caps = kCapsOffscreen | kCapsSystemMemory;
  if (m_device->CreateSurface(sd, &m_savedScreen) < 0) return kErrOutOfMemory;

  m_d3dReady = true;
  if (m_device->CreateDevice3d(m_renderTarget) < 0) return DEVERR_DEVICE;
  if (m_device->SetViewport(0, 0, m_width, m_height) < 0) return DEVERR_VIEWPORT;

  // A 16-bit match wins; otherwise the last exact match stands.
  uint32_t wanted = kPfZBuffer | ((flags & DEVF_STENCIL) ? uint32_t(kPfStencil) : 0u);
  bool found = false;
  m_zFormat = PixelFormat{};
  m_device->EnumZBufferFormats([&](const PixelFormat& f) {
    // The flags must match exactly, so a format with stencil bits is passed over when no stencil
    // was asked for. Returning true asks for the next format.
    if (f.flags != wanted) return true;
    m_zFormat = f;
    found = true;
    return f.bits != 16;
  });
  if (!found) return DEVERR_ZBUFFER;

  m_caps = m_device->GetCaps();
  // Hardware that removes hidden surfaces without a depth buffer gets none, so m_zBuffer stays
  // null on a successful Init.
  if (m_caps.rasterCaps & kRasterZBufferlessHsr) return kOk;
  SurfaceDesc zd;
  zd.width = m_width;
  zd.height = m_height;
  zd.caps = kCapsZBuffer | m_zMemory;
  zd.format = m_zFormat;
  r = m_device->CreateSurface(zd, &m_zBuffer);
  if (r < 0) return r == kErrOutOfVideoMemory ? r : DEVERR_ZBUFFER;
  if (m_device->AttachDepth(m_renderTarget, m_zBuffer) < 0) return DEVERR_ZBUFFER;
  // The target is set once more now that it has a depth surface, since the device was created on
  // it before one was attached.
  if (m_device->SetRenderTarget(m_renderTarget) < 0) return DEVERR_ZBUFFER;
  return kOk;
}

void C3dDevice::SetFixedStates() {
  DeviceCore* d = m_device.get();
  d->SetRenderState(RenderState::kCullMode, kCullNone);
  d->SetRenderState(RenderState::kZFunc, kCmpLessEqual);
  d->SetRenderState(RenderState::kTexturePerspective, 1);
  d->SetRenderState(RenderState::kAlphaFunc, kCmpGreaterEqual);
  // While alpha testing is on, a pixel needs an alpha of at least 240 to be drawn; 239 is dropped.
  d->SetRenderState(RenderState::kAlphaRef, 240);
  d->SetRenderState(RenderState::kColorKeyEnable, 1);
  d->SetRenderState(RenderState::kZEnable, 1);
  d->SetRenderState(RenderState::kZWriteEnable, 1);
  d->SetRenderState(RenderState::kSrcBlend, kBlendSrcAlpha);
  d->SetRenderState(RenderState::kDestBlend, kBlendInvSrcAlpha);
  d->SetTextureStageState(0, StageState::kTexCoordIndex, 0);
  d->SetTextureStageState(0, StageState::kColorOp, kTopModulate);
  d->SetTextureStageState(0, StageState::kColorArg1, kTaTexture);
  d->SetTextureStageState(0, StageState::kColorArg2, kTaDiffuse);
  d->SetTextureStageState(0, StageState::kAlphaOp, kTopModulate);
  d->SetTextureStageState(0, StageState::kAlphaArg1, kTaTexture);
  d->SetTextureStageState(0, StageState::kAlphaArg2, kTaDiffuse);
  d->SetTextureStageState(1, StageState::kTexCoordIndex, 1);
  d->SetTextureStageState(1, StageState::kColorArg1, kTaTexture);
  // Adds the second texture's colour to the first stage's result scaled by the second texture's
  // alpha. CreateRenderer checks the device for this operation before it sets
  // g_canMultiTextureLightmap.
  d->SetTextureStageState(1, StageState::kColorOp, kTopModulateAlphaAddColor);
  d->SetTextureStageState(1, StageState::kColorArg2, kTaCurrent);
  d->SetTextureStageState(1, StageState::kAlphaOp, kTopDisable);
  d->SetTextureStageState(2, StageState::kColorOp, kTopDisable);
  d->SetTextureStageState(2, StageState::kAlphaOp, kTopDisable);
  d->SetTextureStageState(0, StageState::kAddressV, kAddressWrap);
  d->SetTextureStageState(0, StageState::kMinFilter, kFilterLinear);
  d->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
  d->SetTextureStageState(1, StageState::kMinFilter, kFilterLinear);
  d->SetTextureStageState(1, StageState::kMagFilter, kFilterLinear);
  d->SetTextureStageState(0, StageState::kAddress, kAddressClamp);
  d->SetTextureStageState(1, StageState::kAddress, kAddressBorder);
  // Opaque black is neutral for the stage's operation: outside the second texture it adds 0 and
  // multiplies by 1, which leaves the first stage's colour as it was.
  d->SetTextureStageState(1, StageState::kBorderColor, 0xFF000000u);
}

int32_t C3dDevice::Release() {
  m_d3dReady = false;
  // Only a windowed back buffer was created on its own and is released here; the full-screen
  // pointer is just dropped.
  if (!m_fullscreen) ReleaseSurface(m_backBuffer);
  m_backBuffer = nullptr;
  ReleaseSurface(m_zBuffer);
  ReleaseSurface(m_renderTarget);
  ReleaseSurface(m_primary);
  ReleaseSurface(m_savedScreen);
  int left = 0;
  if (m_device) {
    m_device->SetCooperativeLevel(false, 0);
    // Counted after the device's own surfaces have gone, so whatever is left is held elsewhere. In
    // that case the device pointer is given up rather than deleted, and the caller gets
    // DEVERR_REFERENCED.
    left = m_device->LiveSurfaces();
    if (left) {
      char text[96];
      snprintf(text, sizeof text, " : DDraw object is still referenced %d times", left);
      ShowErrorMsg(text);
      // Surfaces still alive point at the device: it goes with the last of them.
      m_device.release()->Orphan();
    }
    m_device.reset();
  }
  return left ? DEVERR_REFERENCED : 0;
}

void C3dDevice::SetTextureLimits(int minW, int minH, int maxW, int maxH, int maxAspect) {
  m_minTexWidth = minW;
  m_minTexHeight = minH;
  m_maxTexWidth = maxW;
  m_maxTexHeight = maxH;
  m_maxTexAspect = maxAspect;
}

void C3dDevice::UpdateMipmapFlags() {
  // Needs both the user's setting and the device's support, so ApplyDeviceSettings has to run
  // before CreateRenderer for the setting to count.
  bool on = g_trilinearFilter && m_device &&
            (m_device->GetCaps().textureFilterCaps & kFilterCapsLinearMipLinear);
  g_mipmapSurfaceFlags = on ? DDSD_MIPMAPCOUNT : 0;
  g_mipmapSurfaceCaps = on ? uint32_t(kCapsMipmap) : 0;
}

CRenderer* C3dDevice::CreateRenderer() {
  const PixelFormat& pf = m_primary ? m_primary->Format() : PixelFormat{};
  int kind;
  // The red mask tells the 16-bit layouts apart: 0xF800 is 565 and 0x7C00 is 555. An unknown
  // format is reported but still gets a renderer, with kind -1.
  if (pf.r == 0xF800) {
    kind = 2;
  } else if (pf.r == 0x7C00) {
    kind = 3;
  } else if (pf.r == 0x001F) {
    ShowErrorMsg("BGR 565 MODE. NOT SUPPORTED");
    kind = 2;
  } else if (pf.bits == 32) {
    kind = 4;
  } else {
    ShowErrorMsg("NOT SUPPORTED MODE");
    kind = -1;
  }
  if (m_device) {
    m_caps = m_device->GetCaps();
    SetTextureLimits(m_caps.minTextureWidth, m_caps.minTextureHeight, m_caps.maxTextureWidth,
                     m_caps.maxTextureHeight, m_caps.maxTextureAspectRatio);
    g_canMultiTextureLightmap = m_caps.maxTextureBlendStages >= 2 &&
                                (m_caps.textureOpCaps & kTexOpCapsModulateAlphaAddColor);
    UpdateMipmapFlags();
  }
  auto* renderer = new CRenderer();
  renderer->SetPixelFormat(kind);
  renderer->SetDevice(m_device.get());
  renderer->SetViewport(m_width, m_height);
  renderer->SetClipExtents(-640, m_width + 640, -480, m_height + 480);
  // The first renderer becomes the global one; later ones are only returned. DestroyRenderer
  // clears the global pointer only for that same renderer.
  if (!g_renderer) g_renderer = renderer;
  CalibrateTexelOffsets();
  return renderer;
}

void C3dDevice::DestroyRenderer(CRenderer* renderer) {
  if (g_renderer == renderer) g_renderer = nullptr;
  delete renderer;
}

// Reads one pass of 4 by 4 pixel cells, where cell i shows candidate first + i. It sums the
// brightness of the pixels that should be white and of those that should be black, and updates
// best and bestDiff, which carry over from pass to pass.
void C3dDevice::ScoreCalibrationPass(const uint8_t* bits, int pitch, int columns, int first,
                                     int count, const ScreenFormat& format, int* best,
                                     int* bestDiff) {
  int bytes = int(format.bitCount / 8);
  for (int i = 0; i < count; ++i) {
    int cx = (i % columns) * 4, cy = (i / columns) * 4;
    int white = 0, black = 0;
    for (int py = 0; py < 4; ++py) {
      const uint8_t* row = bits + size_t(cy + py) * pitch;
      for (int px = 0; px < 4; ++px) {
        uint32_t v = ReadPixelValue(row + size_t(cx + px) * bytes, bytes);
        int sum = int(format.Channel(v, 0) + format.Channel(v, 1) + format.Channel(v, 2));
        // True for the top right and bottom left quarters, the same test that builds the texture's
        // pattern.
        if ((py < 2) == (px >= 2))
          white += sum;
        else
          black += sum;
      }
    }
    // Eight white pixels give at most 8 * 765 = 6120, and 5984 on a 565 target, so the bar of 5759
    // is within reach of 16-bit formats yet fails a cell with one dark pixel. On a tie the earlier
    // candidate stays.
    if (white > 5759 && black <= 384 && white - black > *bestDiff) {
      *bestDiff = white - black;
      *best = first + i;
    }
  }
}

namespace {

// The remembered calibration: "<key>|<best candidate>|<score>".
constexpr char kCalibrationValue[] = "TEXELOFFSETCALIBRATION";
constexpr int kQualifyingScore = 5759 - 384;  // the least winning difference (white - black)

}  // namespace

// Everything the offsets depend on: the drawing driver with its version (the rasteriser's rules),
// the target's size and pixel format, full screen. Empty where the device has no driver name (test
// devices), which is never remembered.
std::string C3dDevice::CalibrationKey() const {
  std::string driver = m_device ? m_device->DriverName() : std::string();
  if (driver.empty()) return {};
  char mode[160];
  const plat::gpu::PixelFormat& f = m_renderTarget->Format();
  snprintf(mode, sizeof mode, "|%dx%d|%u:%x:%x:%x:%x|%d|1", m_width, m_height, f.bits, f.r, f.g,
           f.b, f.a, m_fullscreen ? 1 : 0);
  std::string key = driver + mode;
  // Line breaks in a driver name become blanks, so the remembered value stays on one line.
  for (char& c : key)
    if (c == '\n' || c == '\r') c = ' ';
  return key;
}

bool C3dDevice::RecallCalibration(const std::string& key) {
  if (key.empty()) return false;
  auto settings = plat::SettingsKey::Open(kRegistryBaseKey);
  std::string value;
  if (!settings || !settings->QueryString(kCalibrationValue, value)) return false;
  // Split from the right, because the key contains bars of its own. The text before the last two
  // fields must equal the whole key, so a change of driver, size, format or screen mode calls for
  // a new calibration.
  size_t scoreAt = value.rfind('|');
  if (scoreAt == std::string::npos || scoreAt == 0) return false;
  size_t bestAt = value.rfind('|', scoreAt - 1);
  if (bestAt == std::string::npos || value.compare(0, bestAt, key) != 0 || bestAt != key.size())
    return false;
  char* end = nullptr;
  long best = std::strtol(value.c_str() + bestAt + 1, &end, 10);
  if (end != value.c_str() + scoreAt || best < 0 || best > 0xFFFF) return false;
  long score = std::strtol(value.c_str() + scoreAt + 1, &end, 10);
  // Trailing text is refused, as is a score below the qualifying one or above 12240, the sum of 16
  // pixels with three channels of 255.
  if (*end || score < kQualifyingScore || score > 4 * 4 * 3 * 255) return false;
  m_calibrationScore = int(score);
  // The low byte is the u offset and the high byte the v offset, in 256ths of a texel: 0x8080
  // gives 0.5 for both.
  g_texelOffsetU = float(best % 256) / 256.f;
  g_texelOffsetV = float(best / 256) / 256.f;
  return true;
}

void C3dDevice::CalibrateTexelOffsets() {
  // CalibrationKey reads the render target without a test of its own, and less than 4 pixels
  // either way would leave no cell to draw.
  if (!m_device || !m_renderTarget || m_width < 4 || m_height < 4) return;
  const std::string key = CalibrationKey();
  DeviceCore* d = m_device.get();
  // The calibration's states (with its texture); a remembered result leaves the same, untextured.
  auto setStates = [d](Surface* texture) {
    // With alpha testing and blending off, the pattern's texels of zero alpha reach the target as
    // plain black instead of being skipped or mixed.
    d->SetRenderState(RenderState::kAlphaTestEnable, 0);
    d->SetRenderState(RenderState::kAlphaBlendEnable, 0);
    d->SetRenderState(RenderState::kZEnable, 0);
    d->SetTextureStageState(0, StageState::kMinFilter, kFilterLinear);
    d->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
    d->SetTexture(0, texture);
  };
  if (RecallCalibration(key)) {
    setStates(nullptr);
    return;
  }
  auto* readback = new CSurface(m_width, m_height);
  auto* texture = new CTexture(4, 4, TF_ARGB1555);
  uint32_t pattern[16];
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pattern[y * 4 + x] = ((y < 2) == (x >= 2)) ? 0xFFFFFFFFu : 0;
  texture->UpdateRect(0, 0, 4, 4, pattern, false, 0);
  setStates(texture->m_surface);

  // At 1024 by 768 a pass holds 256 * 192 = 49152 cells, so the 65536 candidates take two passes,
  // the second with 16384.
  int columns = m_width / 4, rows = m_height / 4, cells = columns * rows;
  // 0x8080 is the usual half texel and stands if no candidate qualifies; a score of -1024 then
  // shows that none did.
  int best = 0x8080, bestDiff = -1024;
  bool complete = true;
  for (int first = 0; first < 65536 && complete; first += cells) {
    int count = std::min(cells, 65536 - first);
    d->Clear(nullptr, kClearTarget, 0xFF000000u, 1.f);
    if (d->BeginScene() < 0) {
      // A scene that cannot begin ends the search, and the offsets in force before are kept.
      complete = false;
      break;
    }
    for (int i = 0; i < count; ++i) {
      int m = first + i;
      float u = float(m % 256) / 256.f, v = float(m / 256) / 256.f;
      float x = float((i % columns) * 4), y = float((i / columns) * 4);
      TLVertex q[4];
      for (int k = 0; k < 4; ++k) {
        q[k].x = x + ((k & 1) ? 4.f : 0.f);
        q[k].y = y + ((k & 2) ? 4.f : 0.f);
        q[k].z = 0.00001f;
        q[k].rhw = 0.99999f;
        q[k].diffuse = 0xFFFFFFFFu;
        q[k].specular = 0xFFFFFFFFu;
        // The quad spans the four texels exactly, moved by the candidate's fraction of a texel.
        // Candidate 0x8080 runs from 0.5 / 4 = 0.125 to 1.125.
        q[k].u = ((k & 1) ? u + 4.f : u) / 4.f;
        q[k].v = ((k & 2) ? v + 4.f : v) / 4.f;
      }
      d->Draw(kPrimTriangleStrip, kFvfTl1, q, 4, nullptr, 0);
    }
    d->EndScene();
    Surface* rb = readback->m_surface;
    if (!rb || rb->Blt(nullptr, m_renderTarget, nullptr, kBltWait) < 0) continue;
    LockedRect lr;
    if (rb->Lock(nullptr, kLockWait | kLockReadOnly, &lr) < 0) continue;
    ScoreCalibrationPass(lr.bits, lr.pitch, columns, first, count, m_screenFormat, &best,
                         &bestDiff);
    rb->Unlock();
  }
  m_calibrationScore = bestDiff;
  if (complete) {
    g_texelOffsetU = float(best % 256) / 256.f;
    g_texelOffsetV = float(best / 256) / 256.f;
    // A result below the bar is used for this run but not remembered, so the next start measures
    // again.
    if (!key.empty() && bestDiff >= kQualifyingScore) {
      if (auto settings = plat::SettingsKey::Create(kRegistryBaseKey))
        settings->SetString(kCalibrationValue,
                            key + "|" + std::to_string(best) + "|" + std::to_string(bestDiff));
    }
  }
  d->SetTextureStageState(0, StageState::kMinFilter, kFilterLinear);
  d->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
  d->SetTexture(0, nullptr);
  // The renderer has to let go of the texture before the delete, or it could be left with a
  // pointer to freed memory.
  if (g_renderer) g_renderer->ForgetTexture(texture);
  delete texture;
  delete readback;
}

void C3dDevice::AdjustTextureSize(int* width, int* height) const {
  // Rounds up to a power of two, then applies the limits: 300 becomes 512, or 256 where that is
  // the maximum. A maximum of 0 means no upper limit.
  auto round = [](int v, int lo, int hi) {
    int p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    if (p < lo) p = lo;
    if (hi > 0 && p > hi) p = hi;
    return p;
  };
  int w = round(*width, m_minTexWidth, m_maxTexWidth);
  int h = round(*height, m_minTexHeight, m_maxTexHeight);
  // The shorter side grows until the ratio fits: 1024 by 16 with a limit of 8 becomes 1024 by 128.
  // A limit of 0 switches this off.
  if (m_maxTexAspect) {
    if (w / h > m_maxTexAspect) h = w / m_maxTexAspect;
    if (h / w > m_maxTexAspect) w = h / m_maxTexAspect;
  }
  *width = w;
  *height = h;
}

namespace {
constexpr uint32_t kRefreshMs = 17;  // a 60 Hz display's blank, rounded up
}  // namespace

int32_t C3dDevice::ShowFrame(bool wait) {
  if (!m_primary) return DEVERR_NOSURFACE;
  // Without a back buffer the drawing went straight to the primary, so there is nothing to present
  // and only its lost state is reported.
  if (!m_backBuffer) return m_primary->IsLost();
  if (!m_fullscreen) {
    int w = 0, h = 0;
    m_device->GetClientSize(&w, &h);
    m_dstRect = Rect{0, 0, w, h};
    if (wait) {
      // A window waits for the next blank of a 60 Hz display by the clock: a present that waits
      // for the display's own blank takes a second or more while the window is covered, and
      // would stall the whole frame loop of a client behind another window.
      const uint32_t now = plat::TimeMs();
      // Sleeps to the next multiple of 17 ms: at 1000 the remainder is 14 and the wait 3 ms.
      // Exactly on a multiple it waits the full 17.
      plat::SleepMs(kRefreshMs - now % kRefreshMs);
      wait = false;
    }
  }
  return m_device->Present(&m_srcRect, wait);
}

void C3dDevice::Clear(uint32_t color) {
  if (!m_device) return;
  Rect r{0, 0, m_width, m_height};
  // Depth 1 is the far end, so under the less-or-equal test the first thing drawn at a pixel
  // passes.
  m_device->Clear(&r, kClearTarget | kClearZBuffer, color, 1.f);
}

void C3dDevice::ClearZBuffer() {
  if (!m_device) return;
  Rect r{0, 0, m_width, m_height};
  m_device->Clear(&r, kClearZBuffer, 0, 1.f);
}

int32_t C3dDevice::RestoreSurfaces() { return m_device ? m_device->RestoreAllSurfaces() : kOk; }

void C3dDevice::SaveBackBuffer() {
  if (!m_savedScreen || !m_renderTarget) return;
  // Tries a copy that does not wait; if that fails for whatever reason, it is repeated as one that
  // does.
  if (m_savedScreen->Blt(nullptr, m_renderTarget, nullptr, kBltAsync) < 0)
    m_savedScreen->Blt(nullptr, m_renderTarget, nullptr, kBltWait);
}

void C3dDevice::RestoreBackBuffer() {
  if (!m_savedScreen || !m_renderTarget) return;
  if (m_renderTarget->Blt(nullptr, m_savedScreen, nullptr, kBltAsync) < 0)
    m_renderTarget->Blt(nullptr, m_savedScreen, nullptr, kBltWait);
}

CSurface* C3dDevice::CreateSurface(int width, int height) {
  if (width <= m_maxTexWidth && height <= m_maxTexHeight)
    return new CTexture(width, height, TF_ARGB1555);
  return new COffscreenSurface(m_width, m_height);
}

CDibDrawSurface* C3dDevice::CreateDibSurface(int width, int height) {
  auto* s = new CDibDrawSurface(width, height);
  s->Fill(nullptr, CDrawSurface::kKeyColor);
  return s;
}

void C3dDevice::ConvertPalette(uint16_t* out, const uint8_t* palette, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t r = palette[i * 4], g = palette[i * 4 + 1], b = palette[i * 4 + 2];
    // Magenta, with a little tolerance, is the transparent colour. Its result has the top bit
    // clear, which is alpha 0 in 1555, while other colours get that bit set: 255, 128, 0 becomes
    // 0xFE00. The fourth byte of each entry is not read.
    if (r >= 254 && g <= 3 && b >= 254)
      out[i] = 0x0421;
    else
      out[i] = uint16_t(0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  }
}

void ShowGdiSurface() {}

void ApplyDeviceSettings(const DeviceSettings& s) {
  g_isLightMap = int(s.lightMap);
  g_trilinearFilter = int(s.trilinearFilter);
  g_textureDivisor = s.textureDivisor;
  ApplySpriteMode(s.spriteMode);
}

int32_t InitDeviceFromSettings(plat::win::Window* window, const DeviceSettings& s, uint32_t flags) {
  ApplyDeviceSettings(s);
  DeviceGuid device, driver;
  std::memcpy(device.bytes, s.guidDevice, 16);
  std::memcpy(driver.bytes, s.guidDriver, 16);
  static const uint8_t zero[16] = {};
  bool defaultDriver = std::memcmp(driver.bytes, zero, 16) == 0;
  DisplayModeDesc mode{int(s.width), int(s.height), int(s.bitsPerPixel), 0};
  // Full screen: the window covers the display, shown maximised.
  if (window && (flags & DEVF_FULLSCREEN)) {
    window->SetFullscreen(true);
    window->Show(plat::win::kSwShowMaximized);
  }
  // A null window arrives in Init as a null handle and comes back as kErrInvalidArg; the settings
  // have been applied by then all the same.
  return g_3dDevice.Init(window ? window->NativeHandle() : nullptr,
                         defaultDriver ? nullptr : &driver, &device, &mode, flags);
}
