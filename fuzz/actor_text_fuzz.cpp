// Fuzzes the texts the actors take from outside: a text board's server text laid out on its
// picture (every letter must stay inside the picture's width, with a known glyph and advance),
// and a ground item's label built from a message-table text and an item name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "actor/ground_item.h"
#include "actor/text_board_actor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    for (const BoardGlyph& g : TextBoardActor::LayOut(text)) {
      if (g.glyph < 0 || g.glyph > 63) std::abort();
      if (g.width != 16 && g.width != 32) std::abort();
      if (g.x < 0 || g.x + g.width > TextBoardActor::kSize) std::abort();
    }
    float uv[4][2];
    TextBoardActor::CellUv(data[0] % 18, int(size % 18), float(size), uv);
  } else {
    const size_t cut = text.find('\0');
    const std::string format = text.substr(0, cut);
    const std::string name = cut == std::string::npos ? "" : text.substr(cut + 1);
    const std::string label = GroundItem::FormatLabel(format.c_str(), name.c_str(), int32_t(size));
    if (label.size() > 255) std::abort();
  }
  return 0;
}
