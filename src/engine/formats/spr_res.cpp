// The sprite reader, the zero-run coder and the load-time halving of sprite images.
#include "engine/formats/spr_res.h"

#include <cstring>
#include <string>

#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "engine/3d_device.h"
#include "engine/formats/asset_fields.h"
#include "engine/formats/zero_runs.h"

// Turns a sprite file into palette images kept as zero-run bytes and RGBA images kept as textures.
// Load checks the header and converts the palette, then passes one running offset through
// LoadPalImages and LoadRgbaImages, in that order, because the RGBA block begins where the palette
// block ends. The two halving flags are shared by all sprites and read during loading, so a change
// affects only later loads. Halving palette images means decoding, sampling and coding them again.
bool g_sprHalveWidth = false;
bool g_sprHalveHeight = false;

namespace {

CSprRes s_sprPrototype{CSprRes::PrototypeTag{}};

constexpr uint32_t kPaletteSize = 1024;
// Image sides are kept as signed 16-bit values.
constexpr int kMaxSide = 0x7FFF;

}  // namespace

void ApplySpriteMode(uint32_t spriteMode) {
  if (spriteMode == 0) {
    g_sprHalveWidth = g_sprHalveHeight = true;
  } else if (spriteMode == 1) {
    g_sprHalveHeight = true;
  } else {
    g_sprHalveWidth = g_sprHalveHeight = false;
  }
}

// The indices 5 0 0 0 7 become the bytes 5 0 3 7, and 300 zeros become 0 255 0 45. An image
// without pixels gives an empty stream.
std::vector<uint8_t> EncodeZeroRuns(const uint8_t* pixels, int width, int height) {
  std::vector<uint8_t> out;
  const size_t total = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
  int run = 0;  // count of the open run, 0 when none is open
  for (size_t i = 0; i < total; ++i) {
    const uint8_t v = pixels[i];
    if (v) {
      // The count has to follow its zero byte directly, so an open run is closed before the pixel
      // is written.
      if (run) out.push_back(uint8_t(run));
      run = 0;
      out.push_back(v);
    } else if (!run) {
      out.push_back(0);
      run = 1;
    } else if (++run == 255) {
      // A count must fit in one byte, so the run closes at 255 and the next zero opens a new one.
      out.push_back(255);
      run = 0;
    }
  }
  // A run that reaches the end of the image still needs its count, or the decoder would stop at a
  // lone zero byte.
  if (run) out.push_back(uint8_t(run));
  return out;
}

bool DecodeZeroRuns(const uint8_t* coded, size_t size, int width, int height,
                    std::vector<uint8_t>* out) {
  out->clear();
  // Checked before the allocation: 10 coded bytes cover at most 5 x 255 = 1275 pixels, so a larger
  // image is refused with `out` empty.
  if (!ZeroRunsCanCover(size, width, height)) return false;
  const size_t total = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
  out->assign(total, 0);
  size_t at = 0, p = 0;
  ZeroRun run;
  while (NextZeroRun(coded, size, &p, &run)) {
    // Comparing with the space left keeps the write below inside the image. An overlong run of
    // zeros loses nothing, as the pixels it would reach are already 0.
    if (run.count > total - at) return false;
    if (run.index) (*out)[at] = run.index;
    at += run.count;
  }
  // `p` falls short of `size` when the stream ends in a zero byte without its count.
  return p == size && at == total;
}

// Pixels are picked, not averaged, and an odd last column or row is dropped: a width of 5 gives 2
// columns, taken from source columns 0 and 2.
std::vector<uint8_t> HalveSprImage(const uint8_t* pixels, int width, int height, bool halveWidth,
                                   bool halveHeight) {
  const int w = halveWidth ? width / 2 : width, h = halveHeight ? height / 2 : height;
  std::vector<uint8_t> out(w > 0 && h > 0 ? size_t(w) * size_t(h) : 0);
  for (int row = 0; row < h; ++row) {
    // The row step stays the full source width even when the width is halved.
    const uint8_t* src = pixels + size_t(halveHeight ? 2 * row : row) * size_t(width);
    for (int col = 0; col < w; ++col) out[size_t(row) * w + col] = src[halveWidth ? 2 * col : col];
  }
  return out;
}

std::vector<uint32_t> DecodeSprRgba(const uint8_t* stored, int width, int height) {
  std::vector<uint32_t> out(width > 0 && height > 0 ? size_t(width) * size_t(height) : 0);
  for (int row = 0; row < height; ++row) {
    // The rows are stored bottom up, so with a height of 3 output row 0 comes from stored row 2.
    const uint8_t* s = stored + size_t(height - 1 - row) * size_t(width) * 4;
    uint32_t* d = out.data() + size_t(row) * size_t(width);
    // The stored bytes 0x80 0x10 0x20 0x30 (alpha, blue, green, red) become 0x80302010.
    for (int col = 0; col < width; ++col, s += 4)
      d[col] = uint32_t(s[0]) << 24 | uint32_t(s[3]) << 16 | uint32_t(s[2]) << 8 | s[1];
  }
  return out;
}

void ConvertSprPalette(const uint8_t* entries, uint32_t* out) {
  // The converter writes 16-bit values while `out` holds 32-bit ones, so they pass through this
  // array and are widened.
  uint16_t converted[256];
  C3dDevice::ConvertPalette(converted, entries, 256);
  for (int i = 0; i < 256; ++i) out[i] = converted[i];
}

CSprRes::CSprRes(PrototypeTag) { GetResourceManager()->RegisterType("spr", "sprite\\", this); }

CSprRes::~CSprRes() { Reset(); }

void CSprRes::Reset() {
  for (auto& list : m_images) {
    // SprImg has no destructor that frees its texture, so it is deleted here before the list goes;
    // for palette images the pointer is null and the delete does nothing.
    for (auto& img : list) delete img->texture;
    list.clear();
  }
}

// The image still belongs to the sprite, and the pointer dangles after a Reset or a new successful
// Load.
const SprImg* CSprRes::GetImage(int kind, int index) const {
  if (kind < 0 || kind > 1 || index < 0 || size_t(index) >= m_images[kind].size()) return nullptr;
  return m_images[kind][size_t(index)].get();
}

size_t CSprRes::GetImageCount(int kind) const {
  return kind < 0 || kind > 1 ? 0 : m_images[kind].size();
}

bool CSprRes::Load(const char* path) {
  File f;
  if (!f.Open(path, File::kModeRead)) {
    ShowErrorMsg((std::string("Spr :: Cannot find File : ") + (path ? path : "")).c_str());
    return false;
  }
  const uint8_t* p = f.GetBuf();
  const uint32_t size = f.GetSize();
  // The size is tested first so that the magic and the version can be read inside the buffer.
  if (size < 4 || asset::U16(p) != kMagic) {
    ShowErrorMsg("Illegal File Format");
    ShowErrorMsg(path);
    return false;
  }
  const int version = asset::U16(p + 2);
  if (version > kNewestVersion) {
    ShowErrorMsg("Unsupported Version. Content may be corrupted");
    return false;
  }
  // Images must end before the trailing palette.
  const uint32_t header = version >= 0x200 ? 8 : 6;
  // For a file shorter than the palette this subtraction wraps around, but the next test returns
  // before `end` is used.
  const uint32_t end = version >= 0x101 ? size - kPaletteSize : size;
  if (size < header || (version >= 0x101 && size < header + kPaletteSize)) {
    asset::ReportDamagedFile(path);
    return false;
  }
  // Old images are dropped only once the header is accepted, so a file refused above leaves an
  // earlier load in place.
  Reset();
  m_count = asset::U16(p + 4);
  // `end` is also where the palette starts. Files older than 0x101 leave m_pal as it was.
  if (version >= 0x101) ConvertSprPalette(p + end, m_pal);
  const int rgbaCount = version >= 0x200 ? asset::U16(p + 6) : 0;
  uint32_t at = header;
  if (!LoadPalImages(p, end, &at, version, m_count) || !LoadRgbaImages(p, end, &at, rgbaCount)) {
    Reset();
    asset::ReportDamagedFile(path);
    return false;
  }
  return true;
}

// `*at` must not exceed `end` on entry. Each step checks `end - *at` before advancing, which keeps
// that true and the unsigned difference from wrapping.
bool CSprRes::LoadPalImages(const uint8_t* p, uint32_t end, uint32_t* at, int version, int count) {
  const bool halve = g_sprHalveWidth || g_sprHalveHeight;
  for (int i = 0; i < count; ++i) {
    if (end - *at < 4) return false;
    const int w = asset::U16(p + *at), h = asset::U16(p + *at + 2);
    *at += 4;
    // This limit keeps the int16_t casts in range and the pixel count within 32 bits: 32767 x
    // 32767 is 1073676289.
    if (w > kMaxSide || h > kMaxSide) return false;
    const uint32_t pixels = uint32_t(w) * uint32_t(h);
    auto img = std::make_unique<SprImg>();
    img->width = int16_t(w);
    img->height = int16_t(h);
    std::vector<uint8_t> raw;
    if (version >= 0x201) {
      if (end - *at < 2) return false;
      const uint32_t codedSize = asset::U16(p + *at);
      *at += 2;
      if (end - *at < codedSize) return false;
      // An image larger than its stream could ever cover is damage (and would be allocated for
      // nothing). A stream that covers it inexactly draws what it holds, coded again so that
      // the drawers and the texture upload can rely on an exact stream.
      if (!ZeroRunsCanCover(codedSize, w, h)) return false;
      // Decoding is needed even when the coded bytes are kept, as it shows whether they are exact;
      // its pixels also feed the halving.
      const bool exact = DecodeZeroRuns(p + *at, codedSize, w, h, &raw);
      if (!halve && exact) img->coded.assign(p + *at, p + *at + codedSize);
      if (!halve && !exact) img->coded = EncodeZeroRuns(raw.data(), w, h);
      *at += codedSize;
    } else {
      if (end - *at < pixels) return false;
      raw.assign(p + *at, p + *at + pixels);
      *at += pixels;
      if (!halve) img->coded = EncodeZeroRuns(raw.data(), w, h);
    }
    // Runs cross row ends, so the coded bytes cannot be halved directly; the work is done on the
    // decoded indices.
    if (halve) {
      std::vector<uint8_t> half =
          HalveSprImage(raw.data(), w, h, g_sprHalveWidth, g_sprHalveHeight);
      // These sizes must match the ones HalveSprImage works out, or the encoder would read the
      // wrong number of pixels.
      img->coded =
          EncodeZeroRuns(half.data(), g_sprHalveWidth ? w / 2 : w, g_sprHalveHeight ? h / 2 : h);
      // A width of 1 becomes 0, which leaves an image with no coded bytes.
      if (g_sprHalveWidth) img->width = int16_t(w / 2), img->isHalfWidth = 1;
      if (g_sprHalveHeight) img->height = int16_t(h / 2), img->isHalfHeight = 1;
    }
    m_images[kPalImage].push_back(std::move(img));
  }
  return true;
}

bool CSprRes::LoadRgbaImages(const uint8_t* p, uint32_t end, uint32_t* at, int count) {
  for (int i = 0; i < count; ++i) {
    if (end - *at < 4) return false;
    const int w = asset::U16(p + *at), h = asset::U16(p + *at + 2);
    *at += 4;
    if (w > kMaxSide || h > kMaxSide) return false;
    const uint64_t bytes = uint64_t(w) * uint64_t(h) * 4;
    if (end - *at < bytes) return false;
    std::vector<uint32_t> pixels = DecodeSprRgba(p + *at, w, h);
    *at += uint32_t(bytes);
    auto img = std::make_unique<SprImg>();
    const int tw = g_sprHalveWidth ? w / 2 : w, th = g_sprHalveHeight ? h / 2 : h;
    img->texture = CreateTexture(tw, th, TF_ARGB4444, nullptr);
    // `pixels` still has the full w x h size although the texture was created at tw x th. If no
    // texture could be created the image is added anyway, so later indices stay right and users
    // must expect a null texture.
    if (img->texture) img->texture->UpdateRect(0, 0, w, h, pixels.data(), false, 0);
    img->width = int16_t(tw);
    img->height = int16_t(th);
    img->isHalfWidth = g_sprHalveWidth ? 1 : 0;
    img->isHalfHeight = g_sprHalveHeight ? 1 : 0;
    m_images[kRgbaImage].push_back(std::move(img));
  }
  return true;
}
