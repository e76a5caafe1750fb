// libFuzzer target for CTokenizer and the text helpers: arbitrary bytes as one line, as a
// stream of lines, and through lower-casing, hexadecimal and amount parsing.
// Build and run with fuzz/run.sh tokenizer_fuzz.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/text_util.h"
#include "core/tokenizer.h"

// The tokenizer reports a bad index through the error box; the fuzzer never asks for one.
void ShowErrorMsg(const char*) { __builtin_trap(); }
// The service's code page (client information sets it); 0 is the default, code page 949.
int32_t g_codePage = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CTokenizer t;
  t.Tokenize(input.c_str());
  for (int i = 0; i < t.NumTokens(); ++i) {
    if (t[i].size() > CTokenizer::kMaxTokenLength) __builtin_trap();
  }
  std::istringstream in(input);
  for (int lines = 0; in && lines < 1000; ++lines) t.ReadLine(in);
  std::string lowered = input;
  StrToLower(lowered.data());
  HexToInt(input.c_str());
  ParseNumberWithCommas(input.c_str());
  FindLastChar(input.c_str(), '\\');
  return 0;
}
