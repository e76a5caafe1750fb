// Font backend selection, the colour conversion shared by the backends, and the inert backend used
// when no rasteriser is available.
#include "platform/font.h"

#include <bit>

namespace plat::font {

namespace {

// Scales an 8-bit value to the width of the mask by dropping its low bits: 0x80 with mask 0x07E0
// (6 bits, shift 5) gives 32 << 5 = 0x0400. The mask must be one run of at most 8 bits.
uint32_t Channel(uint32_t value8, uint32_t mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  return ((value8 >> (8 - bits)) << shift) & mask;
}

class NullFont final : public Font {
 public:
  using Font::Font;
  Size Extent(std::u16string_view) override { return {}; }
  int Ascent() override { return 0; }
  void Draw(const Target&, int, int, std::u16string_view, uint32_t) override {}
};

class NullBackend final : public Backend {
 public:
  // Returns a real object rather than null, so text calls on it simply measure and draw nothing.
  std::unique_ptr<Font> CreateFont(const LogFont& desc) override {
    return std::make_unique<NullFont>(desc);
  }
  bool FamilyInstalled(std::string_view, uint8_t) override { return false; }
  int LoadEmbeddedFont(std::string_view, const StreamReader&) override { return kEmbedFailed; }
};

Backend* g_override = nullptr;

}  // namespace

// A colorRef holds red in its low byte; four-byte targets ignore the masks, so 0x00FF8040 becomes
// 0x004080FF.
uint32_t PixelFromColorRef(const Target& target, uint32_t colorRef) {
  uint32_t r = colorRef & 0xFF, g = (colorRef >> 8) & 0xFF, b = (colorRef >> 16) & 0xFF;
  if (target.bytesPerPixel == 4) return r << 16 | g << 8 | b;
  return Channel(r, target.redMask) | Channel(g, target.greenMask) | Channel(b, target.blueMask);
}

Backend& GetBackend() {
  if (g_override) return *g_override;
  if (Backend* ft = FreeTypeBackend()) return *ft;
  static NullBackend null;
  return null;
}

// The pointer is kept, not owned, so the backend must outlive its use; null restores the normal
// choice.
void SetBackend(Backend* backend) { g_override = backend; }

}  // namespace plat::font
