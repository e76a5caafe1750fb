// libFuzzer target for text drawing: random bytes drawn and measured through CTextDrawer with the
// real FreeType backend into a memory surface, with charset codes on or off and the drawer's face
// kind, height and language kind taken from the input (so every code page's conversion runs).
// Build and run with fuzz/run.sh text_drawer_fuzz.
#include <cstddef>
#include <cstdint>

#include "core/client_info.h"
#include "engine/dib_draw_surface.h"
#include "engine/text_drawer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static CDibDrawSurface surface(96, 32);
  g_multiLanguage = data[0] & 1;
  g_languageKind = (data[0] >> 1) % 12;
  const int kind = data[1] % 30;  // 12-19 and 29 are outside the tables
  const int height = int(int8_t(data[2])) % 40;
  const int charset = data[3];
  const char* text = reinterpret_cast<const char*>(data + 4);
  const int length = int(size - 4);
  {
    CTextDrawer drawer(&surface);
    drawer.SetFont(kind, height, data[0] & 2);
    drawer.SetTextColor(0x00FFFFFF);
    drawer.DrawText(int(int8_t(data[1])) / 2, int(int8_t(data[2])) / 4, text, length);
    drawer.DrawTextRun(0, 0, text, length, charset);
    TextSize size2;
    drawer.GetTextExtent(text, length, &size2);
    drawer.GetTextRunExtent(text, length, &size2, charset);
  }
  // The cache grows by one font per new key: keep it bounded across runs.
  if (g_fontCache.GetCount() > 256) g_fontCache.Clear();
  return 0;
}
