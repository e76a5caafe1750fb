// The dialogs' pictures and the tips, drawn and written from code.
#include "datakit/misc_ui_writer.h"

#include <cctype>
#include <cstdlib>

#include "datakit/bitmap_writer.h"
#include "datakit/login_ui_writer.h"
#include "datakit/sprite_writer.h"

namespace datakit {

namespace {

const std::string kMiscUi = "texture/유저인터페이스/";

std::vector<uint8_t> FlatCheckBox(bool checked) {
  std::vector<uint32_t> px(12 * 12, 0xE8ECF4);
  for (int i = 0; i < 12; ++i) {
    px[size_t(i)] = px[size_t(11 * 12 + i)] = px[size_t(i * 12)] = px[size_t(i * 12 + 11)] =
        0x2A3A5C;
  }
  if (checked)
    for (int y = 3; y < 9; ++y)
      for (int x = 3; x < 9; ++x) px[size_t(y * 12 + x)] = 0x2A3A5C;
  return BitmapWriter::Bmp24(12, 12, px);
}

std::vector<uint8_t> MiscFlat(int w, int h, uint32_t rgb) {
  return BitmapWriter::Bmp24(w, h, std::vector<uint32_t>(size_t(w) * h, rgb));
}

// A w x h picture of `fill` in a one-pixel `edge` frame, with `label` near its top left.
std::vector<uint8_t> MiscFramed(int w, int h, uint32_t fill, uint32_t edge, const std::string& label) {
  std::vector<uint32_t> px(size_t(w) * h, fill);
  for (int x = 0; x < w; ++x) px[size_t(x)] = px[size_t(h - 1) * w + size_t(x)] = edge;
  for (int y = 0; y < h; ++y) px[size_t(y) * w] = px[size_t(y) * w + size_t(w - 1)] = edge;
  std::string upper = label;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (!upper.empty()) LoginUiWriter::DrawText(px, w, 3, 3, upper, edge);
  return BitmapWriter::Bmp24(w, h, px);
}

// A vertical strip of `tabs` equal tabs with tab `chosen` light and the others dark.
std::vector<uint8_t> TabStrip(int w, int h, int tabs, int chosen) {
  std::vector<uint32_t> px(size_t(w) * h, 0x6A7A9A);
  const int tab = h / tabs;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = y % tab == 0 || x == 0 || x == w - 1;
      px[size_t(y) * w + size_t(x)] = edge ? 0x2A3A5C : y / tab == chosen ? 0xDCE4F4 : 0x8A9ABA;
    }
  for (int t = 0; t < tabs; ++t)
    LoginUiWriter::DrawText(px, w, w / 2 - 2, t * tab + tab / 2 - 3, std::to_string(t + 1),
                            0x2A3A5C);
  return BitmapWriter::Bmp24(w, h, px);
}

}  // namespace

uint32_t MiscUiWriter::LoadingColour(int n) {
  static const uint32_t colours[] = {0x204060, 0x602040, 0x206040, 0x604020};
  return colours[size_t(n) % (sizeof colours / sizeof colours[0])];
}

std::vector<SampleFile> MiscUiWriter::Pictures(int loadingScreens) {
  std::vector<SampleFile> files;
  LoginUiWriter::AddButtonFaces(files, "btn_buy", "BUY");
  LoginUiWriter::AddButtonFaces(files, "btn_sell", "SELL");
  LoginUiWriter::AddButtonFaces(files, "btn_close", "CLOSE");
  // The companion windows' buttons.
  LoginUiWriter::AddButtonFaces(files, "btn_rewrite", "NAME");
  LoginUiWriter::AddButtonFaces(files, "btn_use", "USE");
  LoginUiWriter::AddButtonFaces(files, "btn_skill", "SKILL");
  LoginUiWriter::AddButtonFaces(files, "btn_del", "DEL");
  LoginUiWriter::AddButtonFaces(files, "btn_feed", "FEED");
  LoginUiWriter::AddButtonFaces(files, "btn_fired", "FIRE");
  files.push_back({kMiscUi + "checkbox_1.bmp", FlatCheckBox(true)});
  files.push_back({kMiscUi + "checkbox_0.bmp", FlatCheckBox(false)});
  for (int n = 0; n <= loadingScreens; ++n) {
    const std::vector<uint32_t> px(size_t(640) * 480, LoadingColour(n));
    const std::string name = std::string("loading") + (n < 10 ? "0" : "") + std::to_string(n);
    files.push_back({kMiscUi + name + ".jpg", BitmapWriter::Jpeg(640, 480, px)});
  }
  return files;
}

namespace {

// The book buttons' pictures, drawn in four palette colours on a clear ground: an open book (read),
// a ribbon (bookmark), two arrows (pages) and a cross (close).
enum BookInk : uint8_t { kBookClear, kBookCover, kBookPage, kBookLine, kBookRibbon };

SprPalImageDesc BookPicture(const std::string& name) {
  const bool read = name == "책읽기";
  SprPalImageDesc img;
  img.width = read ? 24 : 16;
  img.height = 16;
  img.indices.assign(size_t(img.width) * img.height, kBookClear);
  auto put = [&img](int x, int y, uint8_t ink) {
    if (x >= 0 && y >= 0 && x < img.width && y < img.height)
      img.indices[size_t(y) * size_t(img.width) + size_t(x)] = ink;
  };
  if (read) {
    for (int y = 2; y < 15; ++y)
      for (int x = 1; x < 23; ++x) put(x, y, y == 14 || x == 1 || x == 22 ? kBookCover : kBookPage);
    for (int y = 2; y < 15; ++y) put(11, y, kBookCover), put(12, y, kBookCover);
    for (int y = 5; y < 13; y += 3)
      for (int x = 3; x < 21; ++x)
        if (x < 10 || x > 13) put(x, y, kBookLine);
  } else if (name == "책갈피") {
    for (int y = 0; y < 16; ++y)
      for (int x = 4; x < 12; ++x)
        if (y < 11 || std::abs(x * 2 - 15) > (15 - y) * 2 - 1) put(x, y, kBookRibbon);
  } else if (name == "책닫기") {
    for (int i = 2; i < 14; ++i)
      for (int d = 0; d < 2; ++d) put(i + d, i, kBookLine), put(15 - i - d, i, kBookLine);
  } else {
    const bool right = name == "책오른쪽";
    for (int x = 0; x < 10; ++x)
      for (int y = 8 - x / 2 - 1; y <= 8 + x / 2; ++y) put(right ? 12 - x : 3 + x, y, kBookLine);
  }
  return img;
}

}  // namespace

std::vector<SampleFile> MiscUiWriter::BookSprites() {
  std::vector<SampleFile> files;
  for (const char* name : {"책읽기", "책갈피", "책왼쪽", "책오른쪽", "책닫기"}) {
    SprDesc spr;
    spr.palImages = {BookPicture(name)};
    spr.palette[kBookCover] = {120, 72, 36};
    spr.palette[kBookPage] = {246, 238, 214};
    spr.palette[kBookLine] = {70, 60, 52};
    spr.palette[kBookRibbon] = {196, 40, 48};
    ActFrameDesc frame;
    frame.layers = {ActLayerDesc{}};
    ActDesc act;
    act.actions = {{frame}};
    files.push_back({std::string("sprite/book/") + name + ".spr", SpriteWriter::Spr(spr)});
    files.push_back({std::string("sprite/book/") + name + ".act", SpriteWriter::Act(act)});
  }
  return files;
}

std::vector<SampleFile> MiscUiWriter::InfoWindowPictures(
    const std::vector<std::string>& collections, const std::vector<std::string>& cardIllusts,
    const std::vector<std::string>& questIcons) {
  std::vector<SampleFile> files;
  auto add = [&files](const std::string& name, std::vector<uint8_t> bytes) {
    files.push_back({kMiscUi + name, std::move(bytes)});
  };
  // The item window: a cream page with the picture's box on the left.
  {
    std::vector<uint32_t> px(size_t(280) * 120, 0xF4EEDC);
    for (int y = 8; y < 112; ++y)
      for (int x = 8; x < 86; ++x) px[size_t(y) * 280 + size_t(x)] = 0xD8CCB0;
    add("basic_interface/collection_bg.bmp", BitmapWriter::Bmp24(280, 120, px));
  }
  add("empty_card_slot.bmp", MiscFramed(22, 22, 0xC8C8C8, 0x787878, ""));
  LoginUiWriter::AddButtonFaces(files, "btn_view", "VIEW");
  for (const std::string& name : collections)
    add("collection/" + name + ".bmp", MiscFramed(75, 100, 0xB4D2E6, 0x28507A, name.substr(0, 10)));
  for (const std::string& name : cardIllusts)
    add("cardBmp/" + name + ".bmp", MiscFramed(300, 400, 0xE6D2B4, 0x7A5028, name.substr(0, 40)));
  for (int t = 0; t < 3; ++t) {
    const std::string n = std::string("0") + char('1' + t);
    add("basic_interface/tab_que_" + n + ".bmp", TabStrip(20, 94, 3, t));
    add("basic_interface/tab_cmd_" + n + ".bmp", TabStrip(20, 132, 3, t));
  }
  add("basic_interface/grp_online.bmp", MiscFramed(10, 10, 0x40C040, 0x206020, ""));
  add("basic_interface/grp_offline.bmp", MiscFramed(10, 10, 0xA0A0A0, 0x505050, ""));
  add("basic_interface/quest_window.bmp", MiscFramed(350, 375, 0xF0E8D8, 0x5A4A3A, "QUEST"));
  add("basic_interface/que_close_off.bmp", MiscFlat(11, 11, 0xC89080));
  add("basic_interface/que_close_on.bmp", MiscFlat(11, 11, 0xE8B0A0));
  add("basic_interface/que_btn_a.bmp", MiscFlat(14, 14, 0x9AAAC8));
  add("basic_interface/que_btn_b.bmp", MiscFlat(14, 14, 0xBACAE8));
  add("basic_interface/que_btn_c.bmp", MiscFlat(14, 14, 0x7A8AA8));
  for (const std::string& name : questIcons)
    add("item/" + name + ".bmp", MiscFramed(32, 32, 0xE0C060, 0x806020, ""));
  return files;
}

}  // namespace datakit
