// A font backend that records every run drawn and measures with fixed advances, so text layout is
// tested without a rasteriser. Install it with plat::font::SetBackend (the constructor does).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/font.h"

namespace plat::testing {

class RecordingFonts final : public font::Backend {
 public:
  struct Run {
    std::string face;  // UTF-8, as the font was created
    int height = 0;
    int weight = 0;
    uint8_t charset = 0;
    int x = 0, y = 0;
    std::u16string text;
    uint32_t colorRef = 0;
    std::string Utf8() const;  // the text as UTF-8
  };

  // Every unit below 0x80 advances `narrow` pixels, every other one `wide`; the height of a
  // run is |height| (a font of height 0 measures 12).
  static constexpr int kNarrow = 6;
  static constexpr int kWide = 12;

  explicit RecordingFonts(bool install = true);
  ~RecordingFonts() override;
  RecordingFonts(const RecordingFonts&) = delete;
  RecordingFonts& operator=(const RecordingFonts&) = delete;

  std::unique_ptr<font::Font> CreateFont(const font::LogFont& desc) override;
  bool FamilyInstalled(std::string_view face, uint8_t charset) override;
  int LoadEmbeddedFont(std::string_view family, const font::StreamReader& read) override;

  // Families that FamilyInstalled reports (UTF-8, compared without regard to ASCII case).
  // Starts with the Latin faces and the Korean one.
  std::set<std::string> installed;
  std::vector<font::LogFont> created;  // every CreateFont, in order
  std::vector<Run> runs;               // every Draw, in order
  struct Embedded {
    std::string family;
    size_t bytes = 0;
  };
  std::vector<Embedded> embedded;  // every LoadEmbeddedFont, with the bytes it read
  int embedResult = font::kEmbedLoaded;

  static int Advance(char16_t c) { return c < 0x80 ? kNarrow : kWide; }

 private:
  bool installed_;
};

}  // namespace plat::testing
