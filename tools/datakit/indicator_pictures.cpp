// The indicator controls' pictures of the standard skin: tab strips, skinned gauges, radio
// buttons, the resize grip, the auction menu with its highlight frames and the battlefield mark.
#include <string>

#include "datakit/bitmap_writer.h"
#include "datakit/login_ui_writer.h"
#include "datakit/skin_writer.h"

namespace datakit {

namespace {

constexpr uint32_t kSeeThrough = 0xFF00FF;

std::vector<uint8_t> SolidPicture(int w, int h, uint32_t rgb) {
  return BitmapWriter::Bmp24(w, h, std::vector<uint32_t>(size_t(w) * h, rgb));
}

// A column of three tabs, 20 x 82: the selected one light with a dark edge, the others shaded;
// each tab carries its label (three letters), when the set has labels.
std::vector<uint8_t> TabColumn(int selected, uint32_t tint, const char* const* labels) {
  constexpr int w = 20, h = 82, band = 27;
  std::vector<uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const int tab = y / band > 2 ? 2 : y / band;
    const bool edge = y % band == 0 || y == h - 1;
    for (int x = 0; x < w; ++x) {
      uint32_t c = tab == selected ? 0xF4F6FA : tint;
      if (edge || x == 0 || (x == w - 1 && tab != selected)) c = 0x4A5A78;
      px[size_t(y) * w + x] = c;
    }
  }
  for (int tab = 0; labels && tab < 3; ++tab)
    LoginUiWriter::DrawText(px, w, 2, tab * band + (band - 7) / 2 + 1, labels[tab], 0x2A3A5C);
  return BitmapWriter::Bmp24(w, h, px);
}

// A round 10 x 10 radio picture on the see-through colour, with a dot when `dot` is not 0.
std::vector<uint8_t> RadioPicture(uint32_t dot) {
  std::vector<uint32_t> px(100, kSeeThrough);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const int dx = 2 * x - 9, dy = 2 * y - 9, d = dx * dx + dy * dy;
      if (d <= 81) px[size_t(y) * 10 + x] = d >= 49 ? 0x404040 : 0xFFFFFF;
      if (dot && d <= 17) px[size_t(y) * 10 + x] = dot;
    }
  }
  return BitmapWriter::Bmp24(10, 10, px);
}

// A gauge cap 4 x 9 whose outer corner pixels are see-through.
std::vector<uint8_t> GaugeCap(uint32_t rgb, bool left) {
  std::vector<uint32_t> px(36, rgb);
  const int corner = left ? 0 : 3;
  px[size_t(corner)] = px[size_t(8 * 4 + corner)] = kSeeThrough;
  return BitmapWriter::Bmp24(4, 9, px);
}

// The battlefield mark: a red diamond on the see-through colour, 24 x 24.
std::vector<uint8_t> EnemyMark() {
  std::vector<uint32_t> px(24 * 24, kSeeThrough);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const int d = (x < 12 ? 11 - x : x - 12) + (y < 12 ? 11 - y : y - 12);
      if (d <= 11) px[size_t(y) * 24 + x] = d >= 9 ? 0x600000 : 0xE02020;
    }
  }
  return BitmapWriter::Bmp24(24, 24, px);
}

}  // namespace

void SkinWriter::AddIndicatorPictures(std::vector<SampleFile>* files) {
  const std::string ui = "texture/유저인터페이스/";
  auto add = [&](const std::string& name, std::vector<uint8_t> bytes) {
    files->push_back({ui + name, std::move(bytes)});
  };
  // The inventory's tabs: what is used, what is worn, everything else.
  static const char* const kItemTabs[3] = {"USE", "EQP", "ETC"};
  const struct {
    const char* set;
    uint32_t tint;
    const char* const* labels;
  } tabSets[3] = {{"itm", 0xA8B4C8, kItemTabs}, {"cmd", 0xB8C8A8, nullptr},
                  {"que", 0xC8B0A8, nullptr}};
  for (const auto& t : tabSets) {
    for (int i = 0; i < 3; ++i) {
      add(std::string("basic_interface/tab_") + t.set + "_0" + char('1' + i) + ".bmp",
          TabColumn(i, t.tint, t.labels));
    }
  }
  add("basic_interface/gze_bg.bmp", SolidPicture(100, 9, 0x303030));
  add("basic_interface/gzered_left.bmp", GaugeCap(0xE03030, true));
  add("basic_interface/gzered_mid.bmp", SolidPicture(1, 9, 0xC02020));
  add("basic_interface/gzered_right.bmp", GaugeCap(0xE03030, false));
  add("basic_interface/gzeblue_left.bmp", GaugeCap(0x3060E0, true));
  add("basic_interface/gzeblue_mid.bmp", SolidPicture(1, 9, 0x2040C0));
  add("basic_interface/gzeblue_right.bmp", GaugeCap(0x3060E0, false));
  add("radiobtn_off.bmp", RadioPicture(0));
  add("radiobtn_on.bmp", RadioPicture(0x2050C0));
  add("radiobtn_on1.bmp", RadioPicture(0x20A040));
  add("btn_resize.bmp", SolidPicture(10, 10, 0x8090A8));
  AddAuctionMenuPictures(files);
  add("전장적표시.bmp", EnemyMark());
}

}  // namespace datakit
