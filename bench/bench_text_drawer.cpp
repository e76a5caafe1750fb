// Text drawing cost: 1000 mixed Korean and Latin lines of 40 characters (code page 949) drawn
// through CTextDrawer with the FreeType backend into a CDibDrawSurface, side by side with the
// limit: the same glyphs, rendered once, blitted straight into the pixels with no conversion,
// lookup or measuring. Run by hand: build/bench/bench_text_drawer
// Where the ratio (about 4x) comes from: the FreeType backend blends each glyph's coverage into
// the surface pixel by pixel (about two thirds of the time) after converting and looking up every
// character; the limit copies glyphs rendered beforehand.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "engine/dib_draw_surface.h"
#include "engine/text_drawer.h"
#include "platform/codepage.h"

namespace {

constexpr int kLines = 1000, kChars = 40, kW = 512, kH = 32, kHeight = 12;

// Lines of 40 characters: runs of Hangul syllables and of Latin letters and digits.
const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    uint32_t seed = 12345;
    for (int i = 0; i < kLines; ++i) {
      std::u16string line;
      while (line.size() < kChars) {
        seed = seed * 1664525u + 1013904223u;
        const bool hangul = (seed >> 28) & 1;
        const int run = 1 + (seed >> 24) % 6;
        for (int k = 0; k < run && line.size() < kChars; ++k) {
          seed = seed * 1664525u + 1013904223u;
          line += hangul ? char16_t(0xAC00 + (seed >> 16) % 400 * 7)
                         : char16_t(" abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123456789"[(seed >> 16) % 47]);
        }
      }
      std::string bytes;
      plat::codepage::FromUtf16(949, line, &bytes);
      out.push_back(bytes);
    }
    return out;
  }();
  return lines;
}

void BM_TextDrawer(benchmark::State& state) {
  g_languageKind = 0;
  g_multiLanguage = 0;
  CDibDrawSurface surface(kW, kH);
  for (auto _ : state) {
    for (const std::string& line : Lines()) {
      CTextDrawer drawer(&surface);
      drawer.SetFont(0, kHeight, 0);
      drawer.SetTextColor(0xFFFFFF);
      drawer.DrawText(0, 0, line.c_str(), int(line.size()));
    }
    benchmark::DoNotOptimize(surface.GetBits());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TextDrawer)->Unit(benchmark::kMillisecond);

// The limit: each glyph's ink and advance taken once from the same font, then copied.
struct Glyph {
  int advance = 0;
  std::vector<std::pair<int, int>> ink;  // (x, y) of set pixels in the cell
};

void BM_BlitCachedGlyphs(benchmark::State& state) {
  FontHandle font = g_fontCache.GetFont(0, kHeight, 129, false);
  std::map<char16_t, Glyph> glyphs;
  std::vector<std::u16string> wide;
  for (const std::string& line : Lines()) {
    std::u16string w;
    plat::codepage::ToUtf16(949, line, &w);
    for (char16_t c : w) {
      if (glyphs.count(c)) continue;
      std::vector<uint32_t> cell(32 * 32, 0xFFFF00FFu);
      plat::font::Target t{reinterpret_cast<uint8_t*>(cell.data()), 32 * 4, 32, 32};
      font->Draw(t, 0, 0, std::u16string_view(&c, 1), 0xFFFFFF);
      Glyph g;
      g.advance = font->Extent(std::u16string_view(&c, 1)).cx;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          if (cell[size_t(y) * 32 + x] != 0xFFFF00FFu) g.ink.emplace_back(x, y);
      glyphs.emplace(c, std::move(g));
    }
    wide.push_back(std::move(w));
  }
  // Flat table for the loop (no map lookup per character).
  std::vector<const Glyph*> table(65536, nullptr);
  for (auto& [c, g] : glyphs) table[c] = &g;
  CDibDrawSurface surface(kW, kH);
  uint32_t* bits = surface.GetBits();
  for (auto _ : state) {
    for (const std::u16string& w : wide) {
      int pen = 0;
      for (char16_t c : w) {
        const Glyph& g = *table[c];
        for (auto [x, y] : g.ink)
          if (pen + x < kW) bits[size_t(y) * kW + pen + x] = 0x00FFFFFFu;
        pen += g.advance;
      }
    }
    benchmark::DoNotOptimize(bits);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BlitCachedGlyphs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
