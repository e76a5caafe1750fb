// The guild tabs' pictures: the second button bar, the raise buttons, the level arrows and the
// buttons of the interface folder itself.
#include <string>

#include "datakit/bitmap_writer.h"
#include "datakit/skin_writer.h"

namespace datakit {

namespace {

// A w x h box of `fill` with a one-pixel `edge` and, when `mark` is not 0, a centre bar.
std::vector<uint8_t> GuildBox(int w, int h, uint32_t fill, uint32_t edge, uint32_t mark = 0) {
  std::vector<uint32_t> px(size_t(w) * h, fill);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
        px[size_t(y) * w + x] = edge;
      else if (mark && y >= h / 3 && y < h - h / 3 && x >= w / 4 && x < w - w / 4)
        px[size_t(y) * w + x] = mark;
    }
  return BitmapWriter::Bmp24(w, h, px);
}

}  // namespace

void SkinWriter::AddGuildTabPictures(std::vector<SampleFile>* files) {
  auto add = [files](const std::string& name, std::vector<uint8_t> bytes) {
    files->push_back({"texture/유저인터페이스/" + name, std::move(bytes)});
  };
  const std::string bi = "basic_interface/";
  add(bi + "btnbar_left2.bmp", GuildBox(21, 24, 0xB4C8E6, 0x8898B8));
  add(bi + "btnbar_mid2.bmp", GuildBox(21, 24, 0xC8D8EE, 0xC8D8EE));
  add(bi + "btnbar_right2.bmp", GuildBox(21, 24, 0xB4C8E6, 0x8898B8));
  add(bi + "skill_up_a.bmp", GuildBox(24, 11, 0xE0E4EC, 0x4A5A78, 0x20A040));
  add(bi + "skill_up_b.bmp", GuildBox(24, 11, 0xF4F8FF, 0x2050C0, 0x20C050));
  add(bi + "skill_up_c.bmp", GuildBox(24, 11, 0xA8B8D8, 0x203050, 0x108030));
  add(bi + "arw_left.bmp", GuildBox(9, 9, 0xE0E4EC, 0x4A5A78, 0x303848));
  add(bi + "arw_right.bmp", GuildBox(9, 9, 0xE0E4EC, 0x4A5A78, 0x303848));
  const uint32_t marks[4] = {0xE0A020, 0x20A040, 0xC04040, 0x2060C0};
  int k = 0;
  for (const char* base : {"btn_edit", "btn_use", "btn_close", "btn_send"}) {
    const uint32_t mark = marks[k++];
    add(std::string(base) + ".bmp", GuildBox(42, 20, 0xDCE4F4, 0x4A5A78, mark));
    add(std::string(base) + "_a.bmp", GuildBox(42, 20, 0xF4F8FF, 0x2050C0, mark));
    add(std::string(base) + "_b.bmp", GuildBox(42, 20, 0xA8B8D8, 0x203050, mark));
  }
}

}  // namespace datakit
