// libFuzzer target: the Thai lexicon reader over arbitrary file bytes, then matching and word
// breaking of text from the same input over whatever trie was read (a damaged trie may only fail
// to match).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/language/thai_lexicon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // First byte: flags; the next two: where the file bytes end and the text begins.
  const int flags = data[0] & 0x7;
  size_t split = 3 + ((size_t(data[1]) << 8 | data[2]) % (size - 2));
  if (split > size) split = size;
  static ThaiLexicon lexicon;
  static bool loaded = [] { return lexicon.Load(); }();
  (void)loaded;
  if (!lexicon.ReadBytes(data + 3, split - 3)) {
    // No trie from the file: a small built one, so breaking still runs.
    lexicon.Load();
    for (const char* w : {"\xA1\xD2", "\xA1\xD2\xC3", "ab"}) lexicon.AddWord(std::string(w));
    lexicon.Compile();
  }
  const std::string text(reinterpret_cast<const char*>(data + split), size - split);
  lexicon.Contains(text.c_str());
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t i = 0; i < text.size() && i < 64; ++i) lexicon.MatchLength(t + i, t + text.size());
  uint8_t out[64];
  lexicon.BreakWords(text.data(), text.size(), out, sizeof out, flags);
  uint8_t one[1];
  lexicon.BreakWords(text.data(), text.size(), one, 1, flags);
  return 0;
}
