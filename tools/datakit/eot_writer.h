// EOT writer: wraps a TrueType font (read from a packaged font at run time, never committed) as an
// embedded-font file, plain or with its font data XOR-obscured.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

struct EotOptions {
  std::u16string familyName = u"Quillfen Test";
  bool xorData = false;  // font data XORed with 0x50
  uint8_t charset = 1;
  uint32_t weight = 400;
};

// The EOT file (version 0x00020001, uncompressed) around `ttf`.
std::vector<uint8_t> WriteEot(const std::vector<uint8_t>& ttf, const EotOptions& options = {});

// Reads a whole file; empty when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// A packaged TrueType font usable as embedded-font content (DejaVu Sans, else NanumGothic); empty
// path when neither is installed.
std::string PackagedTtfPath();

// The nine embedded-font files of the Korean service, in load order.
extern const char* const kEmbeddedFontFiles[9];

// Writes the nine files into `dataDir` as EOTs of the packaged font; false when none is installed
// or a file cannot be written.
bool WriteEmbeddedFontFiles(const std::string& dataDir);

}  // namespace datakit
