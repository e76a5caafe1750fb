// Thai word breaking: ThaiLexicon::BreakWords against libthai's th_brk_find_breaks (when found)
// on the same 1 MB of code page 874 text, both with the system's Thai dictionary's words.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "datakit/thai_lexicon_writer.h"
#include "platform/codepage.h"
#include "ui/language/thai_lexicon.h"

#if defined(QF_HAVE_LIBTHAI)
#include <thai/thbrk.h>
#endif

namespace {

// Lines of about 200 bytes of dictionary words (a space now and then), 1 MB in all.
const std::vector<std::string>& Lines() {
  // Built on the first call, which both benchmarks make before their timed loop, so the conversion
  // isn't measured and both read identical lines.
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> words;
    for (const std::string& w : datakit::ThaiLexiconWriter::SystemThaiWords()) {
      std::string b;
      // The 24-byte cap bounds the line length: a line still open has at most 199 bytes, so one
      // more word and a space give at most 199 + 24 + 1 = 224, which fits the 256-entry result
      // arrays of both benchmarks.
      if (plat::codepage::FromUtf8(874, w, &b) && b.size() <= 24) words.push_back(b);
    }
    std::vector<std::string> out;
    // Without words the modulo below would divide by zero; the empty list makes the callers skip.
    if (words.empty()) return out;
    uint32_t seed = 12345;
    size_t total = 0;
    std::string line;
    // The total grows only when a line is finished, so the loop ends right after a push and no
    // partial line is lost.
    while (total < (1u << 20)) {
      seed = seed * 1103515245u + 12345u;
      // The low bits of such a generator repeat after short periods, hence the shift before the
      // modulo.
      line += words[(seed >> 8) % words.size()];
      if ((seed >> 4) % 7 == 0) line += ' ';
      if (line.size() >= 200) {
        total += line.size();
        out.push_back(line);
        line.clear();
      }
    }
    return out;
  }();
  return lines;
}

ThaiLexicon& Lexicon() {
  static ThaiLexicon* lexicon = [] {
    auto* lex = new ThaiLexicon;
    lex->Load();
    datakit::ThaiLexiconWriter writer;
    // The lexicon takes the whole word list, including the words too long for the test lines.
    for (const std::string& w : datakit::ThaiLexiconWriter::SystemThaiWords())
      writer.AddUtf8Word(w);
    const std::vector<uint8_t> image = writer.Bytes();
    lex->ReadBytes(image.data(), image.size());
    return lex;
  }();
  return *lexicon;
}

size_t Bytes(const std::vector<std::string>& lines) {
  size_t n = 0;
  for (const std::string& l : lines) n += l.size();
  return n;
}

void BM_BreakWords(benchmark::State& state) {
  const auto& lines = Lines();
  if (lines.empty()) {
    state.SkipWithError("no system Thai dictionary");
    return;
  }
  ThaiLexicon& lex = Lexicon();
  uint8_t out[256];
  size_t segments = 0;
  for (auto _ : state) {
    for (const std::string& l : lines)
      segments += static_cast<size_t>(lex.BreakWords(l.c_str(), l.size(), out, sizeof out, 0));
    benchmark::DoNotOptimize(segments);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(lines)));
  // The sum covers all iterations; dividing gives the count for one pass over the text.
  state.counters["segments"] =
      static_cast<double>(segments) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BreakWords)->Unit(benchmark::kMillisecond);

#if defined(QF_HAVE_LIBTHAI)
void BM_LibThaiFindBreaks(benchmark::State& state) {
  const auto& lines = Lines();
  ThBrk* brk = th_brk_new(nullptr);
  if (lines.empty() || !brk) {
    state.SkipWithError("no system Thai dictionary");
    return;
  }
  int pos[256];
  size_t breaks = 0;
  for (auto _ : state) {
    for (const std::string& l : lines)
      breaks += static_cast<size_t>(
          th_brk_find_breaks(brk, reinterpret_cast<const thchar_t*>(l.c_str()), pos, 256));
    benchmark::DoNotOptimize(breaks);
  }
  th_brk_delete(brk);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(lines)));
  // Break positions per pass, as counted by libthai, under the same counter name so that the two
  // results line up.
  state.counters["segments"] =
      static_cast<double>(breaks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LibThaiFindBreaks)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
