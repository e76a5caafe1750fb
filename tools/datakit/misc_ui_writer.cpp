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

// One loop draws all four sides of the frame. The mark of a checked box is a 6 x 6 square over
// pixels 3 to 8, which leaves a two-pixel gap inside the frame.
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
  // The letter set has capitals only, so lower case would leave gaps. The cast matters because
  // toupper is undefined for negative values, which the bytes of a UTF-8 name can be where char is
  // signed.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (!upper.empty()) LoginUiWriter::DrawText(px, w, 3, 3, upper, edge);
  return BitmapWriter::Bmp24(w, h, px);
}

// A vertical strip of `tabs` equal tabs with tab `chosen` light and the others dark.
std::vector<uint8_t> TabStrip(int w, int h, int tabs, int chosen) {
  std::vector<uint32_t> px(size_t(w) * h, 0x6A7A9A);
  // Needs 1 <= tabs <= h, or one of the divisions here is by zero. A height of 94 with 3 tabs
  // gives 31 rows each and edges at rows 0, 31, 62 and 93, so the spare row closes the strip; 132
  // divides evenly into 44 and gets no bottom edge.
  const int tab = h / tabs;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool edge = y % tab == 0 || x == 0 || x == w - 1;
      px[size_t(y) * w + size_t(x)] = edge ? 0x2A3A5C : y / tab == chosen ? 0xDCE4F4 : 0x8A9ABA;
    }
  // The digits count from 1 while `chosen` counts from 0. The offsets centre a single 5 x 7 digit:
  // in a strip 20 wide it covers columns 8 to 12.
  for (int t = 0; t < tabs; ++t)
    LoginUiWriter::DrawText(px, w, w / 2 - 2, t * tab + tab / 2 - 3, std::to_string(t + 1),
                            0x2A3A5C);
  return BitmapWriter::Bmp24(w, h, px);
}

}  // namespace

// The colours repeat every four screens, so screen 5 looks like screen 1. The unsigned conversion
// keeps the index inside the table even for a negative n.
uint32_t MiscUiWriter::LoadingColour(int n) {
  static const uint32_t colours[] = {0x204060, 0x602040, 0x206040, 0x604020};
  return colours[size_t(n) % (sizeof colours / sizeof colours[0])];
}

std::vector<SampleFile> MiscUiWriter::Pictures(int loadingScreens) {
  std::vector<SampleFile> files;
  // The second argument is the file name's stem and the third only the text drawn on the face, so
  // the two may differ, as with btn_fired and FIRE below.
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
  // The bound is inclusive: 3 gives loading00 to loading03, four pictures, and 0 still gives one.
  // Numbers below 10 get a leading zero.
  for (int n = 0; n <= loadingScreens; ++n) {
    const std::vector<uint32_t> px(size_t(640) * 480, LoadingColour(n));
    const std::string name = std::string("loading") + (n < 10 ? "0" : "") + std::to_string(n);
    files.push_back({kMiscUi + name + ".jpg", BitmapWriter::Jpeg(640, 480, px)});
  }
  return files;
}

std::vector<SampleFile> MiscUiWriter::BookSprites() {
  // Each button a small raised face with its sign: the book to read, the bookmark's ribbon, the
  // page back and on, and the cross that closes. Palette: 1 ink, 2 ribbon, 3 face, 4 edge.
  constexpr int kW = 14, kH = 12;
  enum Sign { kRead, kMark, kLeft, kRight, kClose };
  // Returns palette indices, not colours, row by row. Each pixel starts as face, the border turns
  // to edge, and the sign is drawn last; every sign stays within columns 3 to 10 and rows 2 to 9,
  // so the border survives.
  const auto face = [](Sign sign) {
    std::vector<uint8_t> px(size_t(kW) * kH, 3);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint8_t& p = px[size_t(y) * kW + size_t(x)];
        if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1) p = 4;
        const int cx = x - kW / 2, cy = y - kH / 2;
        switch (sign) {
          case kRead:  // two pages open about the spine
            if (y >= 3 && y <= 8 && x >= 3 && x <= 10 && (x == 6 || x == 7 || y == 3 || y == 8))
              p = 1;
            break;
          case kMark:  // a ribbon with a notch at its foot
            if (x >= 5 && x <= 8 && y >= 2 && y <= 9 && !(y >= 8 && (x == 6 || x == 7))) p = 2;
            break;
          case kLeft:
          case kRight: {  // a triangle pointing the way
            // Counts columns from the tip, at x = 4 for left and x = 9 for right. The shape widens
            // by one row each way per column until it reaches three rows either side of the
            // middle.
            const int along = sign == kLeft ? x - 4 : 9 - x;
            if (along >= 0 && along <= 5 && std::abs(cy) <= along / 1 && std::abs(cy) <= 3) p = 1;
            break;
          }
          case kClose:  // a cross
            // The cx + 1 tests repeat both strokes one column to the left. That makes them two
            // pixels thick and centres the cross on the even width, between columns 6 and 7.
            if ((cx == cy || cx == -cy || cx + 1 == cy || cx + 1 == -cy) && std::abs(cy) <= 3)
              p = 1;
            break;
        }
      }
    return px;
  };
  std::vector<SampleFile> files;
  const struct {
    const char* name;
    Sign sign;
  } buttons[] = {{"책읽기", kRead}, {"책갈피", kMark}, {"책왼쪽", kLeft},
                 {"책오른쪽", kRight}, {"책닫기", kClose}};
  // Each button becomes a sprite and an action file with the same stem. The sprite holds one
  // picture, and the action file one action of one frame with a single layer left at its defaults.
  for (const auto& b : buttons) {
    SprDesc spr;
    spr.palImages = {{kW, kH, face(b.sign)}};
    spr.palette[1] = {0x4A, 0x3A, 0x2A};
    spr.palette[2] = {0xC0, 0x30, 0x30};
    spr.palette[3] = {0xF4, 0xEA, 0xD4};
    spr.palette[4] = {0x8A, 0x7A, 0x60};
    ActFrameDesc frame;
    frame.layers = {ActLayerDesc{}};
    ActDesc act;
    act.actions = {{frame}};
    files.push_back({std::string("sprite/book/") + b.name + ".spr", SpriteWriter::Spr(spr)});
    files.push_back({std::string("sprite/book/") + b.name + ".act", SpriteWriter::Act(act)});
  }
  return files;
}

// The names go into the paths as given, so they must come without folder or extension. An empty
// list adds no files of its kind, while a repeated name adds a second entry with the same path.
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
    // The box is 78 x 104 pixels, large enough for the 75 x 100 collection pictures made below.
    for (int y = 8; y < 112; ++y)
      for (int x = 8; x < 86; ++x) px[size_t(y) * 280 + size_t(x)] = 0xD8CCB0;
    add("basic_interface/collection_bg.bmp", BitmapWriter::Bmp24(280, 120, px));
  }
  add("empty_card_slot.bmp", MiscFramed(22, 22, 0xC8C8C8, 0x787878, ""));
  LoginUiWriter::AddButtonFaces(files, "btn_view", "VIEW");
  // Cutting the name at 10 bytes keeps the label inside the frame: 10 letters take 59 pixels from
  // x = 3, of 75. The card pictures allow 40, which take 239 of 300.
  for (const std::string& name : collections)
    add("collection/" + name + ".bmp", MiscFramed(75, 100, 0xB4D2E6, 0x28507A, name.substr(0, 10)));
  for (const std::string& name : cardIllusts)
    add("cardBmp/" + name + ".bmp", MiscFramed(300, 400, 0xE6D2B4, 0x7A5028, name.substr(0, 40)));
  // Picture t shows the same three tabs with tab t light, so choosing a tab means swapping the
  // whole strip. The names run from 01 to 03.
  for (int t = 0; t < 3; ++t) {
    const std::string n = std::string("0") + char('1' + t);
    add("basic_interface/tab_que_" + n + ".bmp", TabStrip(20, 94, 3, t));
    add("basic_interface/tab_cmd_" + n + ".bmp", TabStrip(20, 132, 3, t));
  }
  add("basic_interface/grp_online.bmp", MiscFramed(10, 10, 0x40C040, 0x206020, ""));
  add("basic_interface/grp_offline.bmp", MiscFramed(10, 10, 0xA0A0A0, 0x505050, ""));
  add("basic_interface/quest_window.bmp", MiscFramed(350, 375, 0xF0E8D8, 0x5A4A3A, "QUEST"));
  // The close mark and the small buttons are plain fills without frame or sign, so their states
  // differ in colour alone.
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
