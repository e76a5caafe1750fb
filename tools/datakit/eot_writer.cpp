// EOT writer: the fixed header, the five names, then the font data.
#include "eot_writer.h"

#include <fstream>
#include <iterator>

#include "byte_sink.h"

namespace datakit {

const char* const kEmbeddedFontFiles[9] = {
    "RixSquirrel_10.eot", "RixLoveangel_10.eot", "RixNHCgogo_10.eot",
    "RixDiary_10.eot",    "RixMiniHeart_10.eot", "RixFreshman_10.eot",
    "RixKid_10.eot",      "RixMagic_10.eot",     "RixJJangu_10.eot",
};

namespace {

// The length field counts bytes, not characters: u"Regular" has 7 units and writes 14. An empty
// name still writes its padding and a zero length.
void Name(ByteSink& out, std::u16string_view name) {
  out.U16(0);  // padding
  out.U16(uint16_t(name.size() * 2));
  for (char16_t c : name) out.U16(uint16_t(c));
}

}  // namespace

std::vector<uint8_t> WriteEot(const std::vector<uint8_t>& ttf, const EotOptions& options) {
  ByteSink h;
  h.U32(0);  // EOTSize, patched below
  // XOR changes no lengths, so this size holds for both forms of the font data.
  h.U32(uint32_t(ttf.size()));
  h.U32(0x00020001);
  h.U32(options.xorData ? 0x10000000u : 0u);
  for (int i = 0; i < 10; ++i) h.U8(0);  // PANOSE
  h.U8(options.charset);
  h.U8(0);  // italic
  h.U32(options.weight);
  h.U16(0);       // fsType: installable
  h.U16(0x504C);  // magic
  for (int i = 0; i < 4; ++i) h.U32(i == 0 ? 1u : 0u);  // Unicode ranges: Basic Latin
  h.U32(1);                                            // code page ranges: Latin 1
  h.U32(0);
  h.U32(0);  // checksum adjustment
  for (int i = 0; i < 4; ++i) h.U32(0);
  // Family, style, version, full name, root string (each after a 16-bit padding).
  h.U16(0);
  h.U16(uint16_t(options.familyName.size() * 2));
  for (char16_t c : options.familyName) h.U16(uint16_t(c));
  Name(h, u"Regular");
  Name(h, u"Version 1.0");
  Name(h, options.familyName);
  Name(h, u"");
  // A reference to the sink's own buffer: the font lands right behind the header, and the patch
  // below reaches the first four bytes.
  std::vector<uint8_t>& bytes = h.bytes();
  // Only the font bytes are XORed, the header stays plain; a second XOR with 0x50 restores them.
  for (uint8_t b : ttf) bytes.push_back(options.xorData ? uint8_t(b ^ 0x50) : b);
  // The total is known only once the font is appended. It goes in low byte first: 0x00012345
  // becomes 45 23 01 00.
  const uint32_t total = uint32_t(bytes.size());
  for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(total >> (8 * i));
  return bytes;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string PackagedTtfPath() {
  // The order is the preference: the first path that opens wins, and its content is not looked at.
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"}) {
    std::ifstream in(p, std::ios::binary);
    if (in) return p;
  }
  return {};
}

bool WriteEmbeddedFontFiles(const std::string& dataDir) {
  const std::string path = PackagedTtfPath();
  if (path.empty()) return false;
  const std::vector<uint8_t> ttf = ReadWholeFile(path);
  if (ttf.empty()) return false;
  for (int i = 0; i < 9; ++i) {
    EotOptions o;
    std::string name = kEmbeddedFontFiles[i];
    // The names are plain ASCII, so widening each char gives valid UTF-16; the family name keeps
    // the ".eot" ending.
    o.familyName.assign(name.begin(), name.end());
    // Indices 1, 3, 5 and 7 are XORed, the other five stay plain.
    o.xorData = i % 2 == 1;  // both forms in every data folder
    const std::vector<uint8_t> eot = WriteEot(ttf, o);
    std::ofstream out(dataDir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(eot.data()), std::streamsize(eot.size()));
    // A missing folder also ends here, as the stream never opens; files written in earlier rounds
    // stay on disk.
    if (!out) return false;
  }
  return true;
}

}  // namespace datakit
