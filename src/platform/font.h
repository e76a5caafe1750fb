// Fonts and text runs: create a font from a logical description (height, weight, charset, face),
// ask whether a family is installed, measure and draw UTF-16 runs into 32-bit or 16-bit pixels,
// and load embedded (.eot) fonts privately to the process. The real backend is FreeType with
// fontconfig; tests install a recording backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat::font {

// GDI charset numbers that the font code branches on.
enum : uint8_t {
  kAnsiCharset = 0,
  kDefaultCharset = 1,
  kShiftJisCharset = 128,
  kHangulCharset = 129,
  kGb2312Charset = 134,
  kBig5Charset = 136,
  kGreekCharset = 161,
  kTurkishCharset = 162,
  kVietnameseCharset = 163,
  kHebrewCharset = 177,
  kArabicCharset = 178,
  kBalticCharset = 186,
  kRussianCharset = 204,
  kThaiCharset = 222,
  kEastEuropeCharset = 238,
};

enum : int { kWeightNormal = 400, kWeightBold = 700 };

// A logical font. `height` > 0 is the cell height (ascent + descent), < 0 the em height, 0 a
// default size. `face` is UTF-8; empty leaves the choice to the system.
struct LogFont {
  int height = 0;
  int width = 0;
  int weight = kWeightNormal;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint8_t charset = kDefaultCharset;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitch = 0;
  std::string face;
};

struct Size {
  int cx = 0;
  int cy = 0;
};

// Pixels a run is drawn into: rows `pitch` bytes apart, 4 bytes (0x00RRGGBB) or 2 bytes per pixel
// with the channel masks of the format. Drawing is clipped to width x height.
struct Target {
  uint8_t* bits = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 4;
  uint32_t redMask = 0x00FF0000u;
  uint32_t greenMask = 0x0000FF00u;
  uint32_t blueMask = 0x000000FFu;
};

// The value a GDI colour (0x00BBGGRR) has in a target's pixel format; 32-bit targets get the top
// byte 0, as text leaves it in a 32-bit DIB.
uint32_t PixelFromColorRef(const Target& target, uint32_t colorRef);

class Font {
 public:
  explicit Font(LogFont desc) : desc_(std::move(desc)) {}
  virtual ~Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const LogFont& Desc() const { return desc_; }
  // Width = sum of the advances (no kerning); height = ascent + descent.
  virtual Size Extent(std::u16string_view text) = 0;
  // Pixels from the top of the cell to the baseline.
  virtual int Ascent() = 0;
  // Draws with the top of the cell at y (baseline at y + ascent), transparent background, the
  // glyphs monochrome in the text colour (0x00BBGGRR).
  virtual void Draw(const Target& target, int x, int y, std::u16string_view text,
                    uint32_t colorRef) = 0;

 private:
  LogFont desc_;
};

// Reads up to `size` bytes of a font stream into `buffer`; returns how many (0 at the end).
using StreamReader = std::function<size_t(void* buffer, size_t size)>;

// Results of LoadEmbeddedFont.
enum : int { kEmbedLoaded = 1, kEmbedFailed = -1, kEmbedNoLibrary = -2 };
// Largest embedded-font stream read.
constexpr size_t kMaxEmbeddedFontBytes = size_t(32) << 20;

class Backend {
 public:
  virtual ~Backend() = default;
  // Never null: an unknown face gets the system's substitute.
  virtual std::unique_ptr<Font> CreateFont(const LogFont& desc) = 0;
  // Whether a family of that (UTF-8) name is known for the charset: an embedded font, an alias
  // whose target is found, or a family fontconfig has.
  virtual bool FamilyInstalled(std::string_view face, uint8_t charset) = 0;
  // Reads the whole stream (at most kMaxEmbeddedFontBytes), converts it and registers it under
  // `family`, searched before the system's fonts. kEmbedLoaded or kEmbedFailed.
  virtual int LoadEmbeddedFont(std::string_view family, const StreamReader& read) = 0;
};

// The active backend: FreeType when the program was built with it, else one that measures and
// draws nothing.
Backend& GetBackend();
// Replaces it (null restores the default). Not owned.
void SetBackend(Backend* backend);

// Shorthands for the active backend.
inline std::unique_ptr<Font> CreateFont(const LogFont& desc) {
  return GetBackend().CreateFont(desc);
}
inline bool FamilyInstalled(std::string_view face, uint8_t charset) {
  return GetBackend().FamilyInstalled(face, charset);
}
inline int LoadEmbeddedFont(std::string_view family, const StreamReader& read) {
  return GetBackend().LoadEmbeddedFont(family, read);
}

// The FreeType backend (one per process; null when the program was built without it).
Backend* FreeTypeBackend();

}  // namespace plat::font
