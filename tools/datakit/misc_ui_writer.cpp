// The dialogs' pictures and the tips, drawn and written from code.
#include "datakit/misc_ui_writer.h"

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

std::vector<SampleFile> MiscUiWriter::BookSprites() {
  SprDesc spr;
  spr.palImages = {{10, 8, std::vector<uint8_t>(80, 1)}};
  ActFrameDesc frame;
  frame.layers = {ActLayerDesc{}};
  ActDesc act;
  act.actions = {{frame}};
  std::vector<SampleFile> files;
  for (const char* name : {"책읽기", "책갈피", "책왼쪽", "책오른쪽", "책닫기"}) {
    files.push_back({std::string("sprite/book/") + name + ".spr", SpriteWriter::Spr(spr)});
    files.push_back({std::string("sprite/book/") + name + ".act", SpriteWriter::Act(act)});
  }
  return files;
}

}  // namespace datakit
