// The CPU side shared by every drawing backend: surfaces with their pixels, locks, software blits
// and fills, pixel-format conversion, format enumeration and the fixed-function state block.
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gpu.h"

namespace plat::gpu {

// The fields are the flags, the bits per pixel and then the red, green, blue and alpha masks. The
// alpha mask is 0 here, so PackArgb drops alpha and UnpackArgb reports every pixel as opaque.
PixelFormat Format565() { return {kPfRgb, 16, 0xF800, 0x07E0, 0x001F, 0}; }
PixelFormat Format1555() { return {kPfRgb | kPfAlphaPixels, 16, 0x7C00, 0x03E0, 0x001F, 0x8000}; }
PixelFormat Format4444() { return {kPfRgb | kPfAlphaPixels, 16, 0x0F00, 0x00F0, 0x000F, 0xF000}; }
PixelFormat FormatArgb8888() {
  return {kPfRgb | kPfAlphaPixels, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
}
// Same colour masks as FormatArgb8888 but no alpha mask, so the top byte carries no meaning and
// CpuBlit leaves it out of colour-key tests.
PixelFormat FormatXrgb8888() { return {kPfRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0}; }
PixelFormat FormatZ(uint32_t bits, bool stencil) {
  PixelFormat f;
  f.flags = kPfZBuffer | (stencil ? uint32_t(kPfStencil) : 0u);
  f.bits = bits;
  // Depth formats keep their depth mask in `r`: 16 bits give 0xFFFF. 32 bits is handled apart
  // because shifting a 32-bit value by 32 is undefined.
  f.r = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
  return f;
}

namespace {
// Scales an 8-bit channel down by dropping its low bits, then moves it to the mask's place. For
// the red mask 0xF800 (5 bits, shift 11), 255 becomes 255 >> 3 = 31 and then 0xF800. A zero mask
// must return early, since countr_zero would give a shift of 32.
uint32_t PackChannel(uint32_t c, uint32_t mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  int n = std::popcount(mask);
  return ((c >> (8 - std::min(n, 8))) << shift) & mask;
}
// The reverse of PackChannel. The low bits lost in packing come back as zeros, not as copies of
// the high bits, so a full 5-bit channel of 31 reads back as 31 << 3 = 248 and a set 1-bit alpha
// as 128.
uint32_t UnpackChannel(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  int n = std::popcount(mask);
  return (((v & mask) >> shift) << (8 - std::min(n, 8))) & 0xFF;
}
}  // namespace

uint32_t PackArgb(const PixelFormat& f, uint32_t argb) {
  return PackChannel((argb >> 16) & 0xFF, f.r) | PackChannel((argb >> 8) & 0xFF, f.g) |
         PackChannel(argb & 0xFF, f.b) | PackChannel(argb >> 24, f.a);
}

// A format without an alpha mask yields alpha 0xFF, so pixels copied from it into a format with
// alpha arrive opaque. White in 565 (0xFFFF) unpacks to 0xFFF8FCF8.
uint32_t UnpackArgb(const PixelFormat& f, uint32_t v) {
  uint32_t a = f.a ? UnpackChannel(v, f.a) : 0xFF;
  return (a << 24) | (UnpackChannel(v, f.r) << 16) | (UnpackChannel(v, f.g) << 8) |
         UnpackChannel(v, f.b);
}

// Builds the value byte by byte, lowest byte first, so `p` needs no alignment and the result does
// not depend on the host's byte order. Sizes other than 2, 3 and 4 read a single byte.
uint32_t ReadPixelValue(const uint8_t* p, int bytes) {
  switch (bytes) {
    case 2:
      return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    case 4:
      return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    case 3:
      return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    default:
      return p[0];
  }
}

// Mirrors ReadPixelValue: lowest byte first, with any bits of `v` above `bytes` bytes dropped.
void WritePixelValue(uint8_t* p, int bytes, uint32_t v) {
  for (int i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}

// ---- Surface ----

Surface::Surface(DeviceCore* core, const SurfaceDesc& desc, int pitchPadding)
    : core_(core), desc_(desc) {
  int bpp = std::max(1, BytesPerPixel());
  // Rows are rounded up to 4 bytes, and so is the extra padding. A width of 5 at 2 bytes per pixel
  // needs 10 bytes and gets 12; a padding of 1 adds 4 more, making 16. Code that walks rows must
  // therefore use Pitch(), not the width.
  pitch_ = ((desc.width * bpp + 3) & ~3) + ((pitchPadding + 3) & ~3);
  id_ = core->nextId_++;
  // Depth surfaces get no CPU pixels. Lock and Blt test for the empty vector and refuse them.
  if (!(desc.caps & kCapsZBuffer)) pixels_.assign(size_t(pitch_) * desc.height, 0);
}

// Mip levels and the back buffer are owned here and go with the surface. The back buffer can be
// the current render target, so the device has to forget it before it is deleted; this needs
// `core_` to be still alive, which Release sees to.
Surface::~Surface() {
  for (Surface* m : mips_) delete m;
  if (backBuffer_) {
    core_->SurfaceDestroyed(backBuffer_);
    delete backBuffer_;
  }
}

// On success the surface's mutex stays held until Unlock, so blits and locks from other threads
// wait, and Unlock must come from the thread that locked. The failing returns come before the
// mutex is taken and need no Unlock. Unlike Blt, an empty rectangle inside the surface is
// accepted.
int32_t Surface::Lock(const Rect* rect, uint32_t flags, LockedRect* out) {
  if (!out) return kErrInvalidArg;
  if (core_->lost_) return kErrSurfaceLost;
  Rect r = rect ? *rect : Rect{0, 0, Width(), Height()};
  if (r.left < 0 || r.top < 0 || r.right > Width() || r.bottom > Height() || r.left > r.right ||
      r.top > r.bottom || pixels_.empty())
    return kErrInvalidArg;
  mutex_.lock();
  // The GPU may hold newer pixels than the CPU copy. They are fetched even for a write-only lock,
  // because Unlock hands the whole rectangle back and pixels the caller left alone must be
  // current.
  if (isRenderTarget) core_->ReadTarget(this);
  locked_ = true;
  lockReadOnly_ = (flags & kLockReadOnly) != 0;
  lockRect_ = r;
  out->bits = Row(r.top) + size_t(r.left) * BytesPerPixel();
  out->pitch = pitch_;
  return kOk;
}

// Only a lock taken without kLockReadOnly marks the GPU copy stale and passes the rectangle to
// WriteTarget. A read-only lock leaves the GPU side untouched, so writing through one would not
// reach the screen.
int32_t Surface::Unlock() {
  if (!locked_) return kErrFail;
  locked_ = false;
  if (!lockReadOnly_) {
    gpuDirty = true;
    // A change to a mip level also marks the top surface of its chain.
    if (parent_) parent_->gpuDirty = true;
    if (isRenderTarget) core_->WriteTarget(this, lockRect_);
  }
  mutex_.unlock();
  return kOk;
}

namespace {
// Empty rectangles fail too, which keeps the divisions by the destination size in CpuBlit away
// from zero.
bool InBounds(const Rect& r, int w, int h) {
  return r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h && r.left < r.right &&
         r.top < r.bottom;
}
}  // namespace

// Does no clipping and takes no lock: `r` must lie inside the surface, and `value` must already be
// in its format.
void CpuFill(Surface* s, const Rect& r, uint32_t value) {
  int bpp = s->BytesPerPixel();
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* p = s->Pixels().data() + size_t(y) * s->Pitch() + size_t(r.left) * bpp;
    for (int x = r.left; x < r.right; ++x, p += bpp) WritePixelValue(p, bpp, value);
  }
  s->gpuDirty = true;
}

// Expects rectangles already checked against both surfaces and, where threads share them, mutexes
// already held; Blt does both. Equal formats and sizes without a key take the row copy, everything
// else goes pixel by pixel.
void CpuBlit(Surface* dst, const Rect& d, Surface* src, const Rect& s, bool colorKey) {
  int db = dst->BytesPerPixel(), sb = src->BytesPerPixel();
  bool same = dst->Format() == src->Format();
  bool key = colorKey && src->HasSrcKey();
  // Keys compare the colour bits only (a 32-bit screen pixel's unused byte may hold anything).
  const PixelFormat& sf = src->Format();
  // Both sides of the key test are masked. With XRGB pixels the mask is 0xFFFFFF, so a key of
  // 0x00FF00FF matches a pixel stored as 0xFFFF00FF.
  uint32_t keyMask = sf.r | sf.g | sf.b | sf.a, keyValue = src->SrcKey() & keyMask;
  int dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();
  // Within one surface, rows (and pixels) go in the order that reads each before it is written.
  bool backRows = dst == src && d.top > s.top, backPixels = dst == src && d.left > s.left;
  if (same && !key && dw == sw && dh == sh) {  // a plain copy, row by row
    for (int k = 0; k < dh; ++k) {
      // Moving 10 rows down by 2 within one surface starts with row 9, written to row 11, so no
      // source row is overwritten before it is read. Sideways overlap inside a row is left to
      // memmove.
      int y = backRows ? dh - 1 - k : k;
      std::memmove(dst->Pixels().data() + size_t(d.top + y) * dst->Pitch() + size_t(d.left) * db,
                   src->Pixels().data() + size_t(s.top + y) * src->Pitch() + size_t(s.left) * sb,
                   size_t(dw) * db);
    }
    dst->gpuDirty = true;
    return;
  }
  for (int k = 0; k < dh; ++k) {
    int y = backRows ? dh - 1 - k : k;
    // Picks the nearest source row by rounding down. Stretching 2 rows to 4 reads rows 0, 0, 1, 1;
    // shrinking 4 to 2 reads rows 0 and 2. The result stays below `sh` because `y` is below `dh`.
    // Columns work the same way.
    int sy = s.top + int(int64_t(y) * sh / dh);
    const uint8_t* srow = src->Pixels().data() + size_t(sy) * src->Pitch();
    uint8_t* drow = dst->Pixels().data() + size_t(d.top + y) * dst->Pitch();
    for (int j = 0; j < dw; ++j) {
      int x = backPixels ? dw - 1 - j : j;
      int sx = s.left + int(int64_t(x) * sw / dw);
      uint32_t v = ReadPixelValue(srow + size_t(sx) * sb, sb);
      if (key && (v & keyMask) == keyValue) continue;
      // Equal formats copy the raw value, which keeps all its bits. Others pass through
      // 0xAARRGGBB, where a narrower channel loses its low bits.
      if (!same) v = PackArgb(dst->Format(), UnpackArgb(src->Format(), v));
      WritePixelValue(drow + size_t(d.left + x) * db, db, v);
    }
  }
  dst->gpuDirty = true;
}

int32_t Surface::Blt(const Rect* dst, Surface* src, const Rect* srcRect, uint32_t flags,
                     uint32_t fill) {
  // Checks the destination, then the fill, then the source, so a colour fill works with a null
  // `src`. Rectangles that reach outside a surface are refused, not clipped. The render target
  // goes through the device hooks so that a backend can do the work on the GPU; other surfaces are
  // handled on the CPU.
  if (core_->lost_) return kErrSurfaceLost;
  Rect d = dst ? *dst : Rect{0, 0, Width(), Height()};
  if (!InBounds(d, Width(), Height()) || pixels_.empty()) return kErrInvalidArg;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (flags & kBltColorFill) {
    if (isRenderTarget)
      core_->FillTarget(this, d, fill);
    else
      CpuFill(this, d, fill);
    if (parent_) parent_->gpuDirty = true;
    return kOk;
  }
  if (!src || src->pixels_.empty()) return kErrInvalidArg;
  Rect s = srcRect ? *srcRect : Rect{0, 0, src->Width(), src->Height()};
  if (!InBounds(s, src->Width(), src->Height())) return kErrInvalidArg;
  std::unique_lock<std::recursive_mutex> srcLock(src->mutex_, std::defer_lock);
  if (src != this) srcLock.lock();
  // When the source is the render target, its CPU pixels are refreshed first, since the copy reads
  // from them.
  if (src->isRenderTarget) core_->ReadTarget(src);
  bool key = (flags & kBltKeySrc) != 0;
  if (isRenderTarget)
    core_->BlitToTarget(this, d, src, s, key);
  else
    CpuBlit(this, d, src, s, key);
  if (parent_) parent_->gpuDirty = true;
  return kOk;
}

int32_t Surface::BltFast(int x, int y, Surface* src, const Rect* srcRect, uint32_t flags) {
  if (!src) return kErrInvalidArg;
  Rect s = srcRect ? *srcRect : Rect{0, 0, src->Width(), src->Height()};
  // The destination takes the source rectangle's size, so nothing is stretched. A position that
  // pushes it over an edge makes Blt return kErrInvalidArg.
  Rect d{x, y, x + s.Width(), y + s.Height()};
  return Blt(&d, src, &s, (flags & kBltFastSrcColorKey) ? uint32_t(kBltKeySrc) : 0u);
}

Surface* Surface::MipLevel(int level) {
  // Level 0 is the surface itself and is not in `mips_`, so level 1 is entry 0. The pointer is
  // borrowed: the chain's top surface owns it and no reference is added.
  if (level < 1 || level > int(mips_.size())) return nullptr;
  return mips_[level - 1];
}

int32_t Surface::IsLost() const { return core_->lost_ ? kErrSurfaceLost : kOk; }

int Surface::AddRef() { return ++refs_; }

int Surface::Release() {
  int left = --refs_;
  if (left == 0) {
    // Kept in a local because `core_` is gone after `delete this`. The device must outlive the
    // surface, whose destructor still calls it, so the device is deleted last.
    DeviceCore* core = core_;
    core->SurfaceDestroyed(this);
    bool last;
    {
      std::lock_guard<std::mutex> lock(core->liveMutex_);
      // The count and the orphan flag are read under the mutex that Orphan also takes, so either
      // Orphan finds no surfaces left or the last Release finds the flag, and the device is
      // deleted once. The block ends the lock before the mutex is destroyed with the device.
      last = --core->live_ == 0 && core->orphaned_;
    }
    delete this;
    if (last) delete core;
  }
  return left;
}

// ---- DeviceCore ----

DeviceCore::DeviceCore(const DeviceConfig& config) : config_(config) {
  displayW_ = config.displayWidth;
  displayH_ = config.displayHeight;
  displayBits_ = config.displayBits;
  // States not set here stay 0, so alpha blending, alpha test, fog and colour keying start
  // switched off.
  uint32_t* r = state_.render;
  r[uint32_t(RenderState::kTexturePerspective)] = 1;
  r[uint32_t(RenderState::kZEnable)] = 1;
  r[uint32_t(RenderState::kZWriteEnable)] = 1;
  r[uint32_t(RenderState::kSrcBlend)] = kBlendOne;
  r[uint32_t(RenderState::kDestBlend)] = kBlendZero;
  r[uint32_t(RenderState::kCullMode)] = kCullCcw;
  r[uint32_t(RenderState::kZFunc)] = kCmpLessEqual;
  r[uint32_t(RenderState::kAlphaFunc)] = kCmpAlways;
  for (int s = 0; s < kStageCount; ++s) {
    uint32_t* v = state_.stages[s].values;
    // Only stage 0 starts active: texture times current colour, with alpha from the texture. The
    // later stages are disabled until the engine sets them.
    v[uint32_t(StageState::kColorOp)] = s == 0 ? kTopModulate : kTopDisable;
    v[uint32_t(StageState::kColorArg1)] = kTaTexture;
    v[uint32_t(StageState::kColorArg2)] = kTaCurrent;
    v[uint32_t(StageState::kAlphaOp)] = s == 0 ? kTopSelectArg1 : kTopDisable;
    v[uint32_t(StageState::kAlphaArg1)] = kTaTexture;
    v[uint32_t(StageState::kAlphaArg2)] = kTaCurrent;
    v[uint32_t(StageState::kTexCoordIndex)] = uint32_t(s);
    v[uint32_t(StageState::kAddress)] = kAddressWrap;
    v[uint32_t(StageState::kAddressU)] = kAddressWrap;
    v[uint32_t(StageState::kAddressV)] = kAddressWrap;
    v[uint32_t(StageState::kMagFilter)] = kFilterPoint;
    v[uint32_t(StageState::kMinFilter)] = kFilterPoint;
    v[uint32_t(StageState::kMipFilter)] = kMipNone;
  }
}

DeviceCore::~DeviceCore() = default;

int32_t DeviceCore::SetCooperativeLevel(bool fullscreen, uint32_t) {
  fullscreen_ = fullscreen;
  return kOk;
}

// Only records the mode. Existing surfaces keep their size and format; later CreateSurface calls
// use the new values for a full-screen primary and for surfaces that give no format.
int32_t DeviceCore::SetDisplayMode(int width, int height, int bits, int) {
  if (width <= 0 || height <= 0 || (bits != 16 && bits != 32)) return kErrInvalidArg;
  displayW_ = width;
  displayH_ = height;
  displayBits_ = bits;
  return kOk;
}

void DeviceCore::GetDisplayMode(int* width, int* height, int* bits) const {
  if (width) *width = displayW_;
  if (height) *height = displayH_;
  if (bits) *bits = displayBits_;
}

void DeviceCore::GetClientSize(int* width, int* height) {
  *width = config_.clientWidth ? config_.clientWidth : displayW_;
  *height = config_.clientHeight ? config_.clientHeight : displayH_;
}

// On success the caller holds the one reference and ends it with Release. `out` is cleared before
// the checks, so a refused request leaves null there.
int32_t DeviceCore::CreateSurface(const SurfaceDesc& in, Surface** out) {
  if (!out) return kErrInvalidArg;
  *out = nullptr;
  SurfaceDesc desc = in;
  // A primary surface ignores the requested size: it takes the display mode in full screen and the
  // client area in a window.
  if (desc.caps & kCapsPrimary) {
    if (fullscreen_) {
      desc.width = displayW_;
      desc.height = displayH_;
    } else {
      GetClientSize(&desc.width, &desc.height);
    }
  }
  if (desc.width <= 0 || desc.height <= 0 || desc.width > 16384 || desc.height > 16384)
    return kErrInvalidArg;
  if (desc.format.bits == 0)
    desc.format = displayBits_ == 16 ? config_.screenFormat16 : config_.screenFormat32;
  // Colour surfaces must be 16 or 32 bits, while depth surfaces may have other depths, such as 24.
  if (desc.format.bits != 16 && desc.format.bits != 32 && !(desc.caps & kCapsZBuffer))
    return kErrInvalidArg;
  int levels = (desc.caps & kCapsMipmap) ? std::max(1, desc.mipCount) : 1;
  desc.mipCount = levels;
  auto* s = new Surface(this, desc, config_.pitchPadding);
  // Mip levels and the back buffer are not counted, as they live and die with this surface.
  // Release takes off one for the whole group, so the two must stay in step.
  int made = 1;
  for (int i = 1; i < levels; ++i) {
    SurfaceDesc md = desc;
    // Each level halves the size but never goes below 1: level 5 of a 64 by 16 texture is 2 by 1.
    md.width = std::max(1, desc.width >> i);
    md.height = std::max(1, desc.height >> i);
    md.mipCount = 1;
    auto* m = new Surface(this, md, config_.pitchPadding);
    m->parent_ = s;
    s->mips_.push_back(m);
  }
  if (desc.caps & kCapsFlip) {
    SurfaceDesc bd = desc;
    // The back buffer copies size and format but not the primary's flags.
    bd.caps = kCapsBackBuffer | kCaps3dDevice;
    s->backBuffer_ = new Surface(this, bd, config_.pitchPadding);
  }
  {
    std::lock_guard<std::mutex> lock(liveMutex_);
    live_ += made;
  }
  *out = s;
  return kOk;
}

int32_t DeviceCore::GetBackBuffer(Surface* primary, Surface** out) {
  if (!primary || !out || !primary->backBuffer_) return kErrInvalidArg;
  *out = primary->backBuffer_;
  return kOk;
}

int32_t DeviceCore::CreateClipper() { return kOk; }

int32_t DeviceCore::CreateDevice3d(Surface* target) { return SetRenderTarget(target); }

int32_t DeviceCore::SetViewport(int, int, int width, int height) {
  return width > 0 && height > 0 ? kOk : kErrInvalidArg;
}

// The callback returns false to stop the enumeration early. Formats come in the order of the
// config.
void DeviceCore::EnumZBufferFormats(const std::function<bool(const PixelFormat&)>& each) const {
  for (const PixelFormat& f : config_.zFormats)
    if (!each(f)) return;
}

void DeviceCore::EnumTextureFormats(const std::function<bool(const PixelFormat&)>& each) const {
  for (const PixelFormat& f : config_.textureFormats)
    if (!each(f)) return;
}

int32_t DeviceCore::AttachDepth(Surface* target, Surface* z) {
  if (!target || !z || !(z->Caps() & kCapsZBuffer)) return kErrInvalidArg;
  // Stored without a reference; SurfaceDestroyed clears it when the surface goes.
  depth_ = z;
  return kOk;
}

int32_t DeviceCore::SetRenderTarget(Surface* target) {
  if (!target) return kErrInvalidArg;
  // The flag decides whether Lock and Blt go through the device hooks, so the old target must lose
  // it before the new one gains it. No reference is taken on either.
  if (target_ && target_ != target) target_->isRenderTarget = false;
  target_ = target;
  target->isRenderTarget = true;
  return kOk;
}

int32_t DeviceCore::SetRenderState(RenderState state, uint32_t value) {
  uint32_t i = uint32_t(state);
  // The table has 141 entries, so the highest state number accepted is 140, kFogVertexMode.
  if (i >= std::size(state_.render)) return kErrInvalidArg;
  state_.render[i] = value;
  return kOk;
}

int32_t DeviceCore::SetTextureStageState(int stage, StageState state, uint32_t value) {
  uint32_t i = uint32_t(state);
  if (stage < 0 || stage >= 8 || i >= 19) return kErrInvalidArg;
  // Stages 3 to 7 are valid and report success, but their values are not kept. SetTexture treats
  // them the same way.
  if (stage >= kStageCount) return kOk;
  uint32_t* v = state_.stages[stage].values;
  v[i] = value;
  // kAddress is shorthand for both directions, so a later kAddressU or kAddressV overrides just
  // its own one.
  if (state == StageState::kAddress) {
    v[uint32_t(StageState::kAddressU)] = value;
    v[uint32_t(StageState::kAddressV)] = value;
  }
  return kOk;
}

int32_t DeviceCore::SetTexture(int stage, Surface* texture) {
  if (stage < 0 || stage >= 8) return kErrInvalidArg;
  if (stage < kStageCount) state_.stages[stage].texture = texture;
  return kOk;
}

int32_t DeviceCore::SetTransform(Transform, const float*) { return kOk; }
int32_t DeviceCore::SetLight(int, const Light&) { return kOk; }
int32_t DeviceCore::LightEnable(int, bool) { return kOk; }
int32_t DeviceCore::BeginScene() { return lost_ ? kErrSurfaceLost : kOk; }
int32_t DeviceCore::EndScene() { return kOk; }

// Unlike Blt, the rectangle is clipped to the target, and one wholly outside it succeeds without
// drawing. The base class clears colour only and ignores `z` and kClearZBuffer.
int32_t DeviceCore::Clear(const Rect* rect, uint32_t flags, uint32_t argb, float) {
  if (!target_) return kErrFail;
  if (lost_) return kErrSurfaceLost;
  if (flags & kClearTarget) {
    Rect r = rect ? *rect : Rect{0, 0, target_->Width(), target_->Height()};
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, target_->Width());
    r.bottom = std::min(r.bottom, target_->Height());
    if (r.left < r.right && r.top < r.bottom)
      FillTarget(target_, r, PackArgb(target_->Format(), argb));
  }
  return kOk;
}

int32_t DeviceCore::RestoreAllSurfaces() {
  // The CPU pixels were never dropped, so ending the lost state is all the base class has to do.
  lost_ = false;
  return kOk;
}

void DeviceCore::EvictManagedTextures() {}

int DeviceCore::LiveSurfaces() const {
  std::lock_guard<std::mutex> lock(liveMutex_);
  return live_;
}

// May delete the device at once, so it must have been made with new, no smart pointer may still
// own it, and the caller must not touch it afterwards. The lock sits in its own block because the
// mutex is a member and must be free before `delete this`.
void DeviceCore::Orphan() {
  {
    std::lock_guard<std::mutex> lock(liveMutex_);
    if (live_ > 0) {
      orphaned_ = true;
      return;
    }
  }
  delete this;
}

// The base hooks draw straight into the CPU pixels, so there is no other copy to read back or
// update. A backend that draws on the GPU overrides them.
void DeviceCore::ReadTarget(Surface*) {}
void DeviceCore::WriteTarget(Surface*, const Rect&) {}
void DeviceCore::BlitToTarget(Surface* target, const Rect& dst, Surface* src, const Rect& srcRect,
                              bool colorKey) {
  CpuBlit(target, dst, src, srcRect, colorKey);
}
void DeviceCore::FillTarget(Surface* target, const Rect& area, uint32_t value) {
  CpuFill(target, area, value);
}
// The device holds plain pointers to its target, depth buffer and textures. This clears each that
// names the dying surface, so none is left dangling; an override has to keep that effect.
void DeviceCore::SurfaceDestroyed(Surface* surface) {
  if (surface == target_) target_ = nullptr;
  if (surface == depth_) depth_ = nullptr;
  for (auto& st : state_.stages)
    if (st.texture == surface) st.texture = nullptr;
}

// ---- factory ----

namespace {
DeviceFactory& Factory() {
  // A local static is built on first use, so a factory can be installed even while other globals
  // are still being initialised.
  static DeviceFactory factory;
  return factory;
}
}  // namespace

std::unique_ptr<DeviceCore> CreateDevice(void* nativeWindow, const DeviceConfig& config) {
  // An empty std::function tests false, which is how setting an empty factory brings the OpenGL
  // device back. Devices already made are not affected by a change.
  if (Factory()) return Factory()(nativeWindow, config);
  return CreateGlDevice(nativeWindow, config);
}

void SetDeviceFactory(DeviceFactory factory) { Factory() = std::move(factory); }

}  // namespace plat::gpu
