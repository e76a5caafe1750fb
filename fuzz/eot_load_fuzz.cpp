// libFuzzer target for embedded-font loading: the bytes as an EOT stream through the FreeType
// backend (header checks, the converter, FreeType's parser); a font that loads is drawn. Build
// and run with fuzz/run.sh eot_load_fuzz (its seed is made from a packaged font).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::font::Backend* ft = plat::font::FreeTypeBackend();
  if (!ft) return 0;
  size_t pos = 0;
  // Short reads of varying size, as a file stream may give them.
  const size_t step = size ? 1 + data[0] % 64 * 1024 : 1;
  int r = ft->LoadEmbeddedFont("FuzzFace", [&](void* buf, size_t n) {
    n = std::min({n, step, size - pos});
    std::copy_n(data + pos, n, static_cast<uint8_t*>(buf));
    pos += n;
    return n;
  });
  if (r == plat::font::kEmbedLoaded) {
    plat::font::LogFont lf;
    lf.face = "FuzzFace";
    lf.height = -13;
    auto font = ft->CreateFont(lf);
    std::vector<uint32_t> px(64 * 24);
    plat::font::Target t;
    t.bits = reinterpret_cast<uint8_t*>(px.data());
    t.pitch = 64 * 4;
    t.width = 64;
    t.height = 24;
    font->Draw(t, -3, 2, u"Ag\u00e9\uac00", 0xFFFFFF);
    (void)font->Extent(u"Ag");
  }
  return 0;
}
