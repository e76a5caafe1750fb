// The pictures of the equipment, status, exchange, storage, cart and vending windows: the fixed
// title bars and backgrounds, the slot highlight, the raise arrow, the release and cart-items
// buttons, the exchange and close buttons and the disabled forms (OK and cancel are among the
// standard files); each piece a flat colour of its own, so a drawn window shows which piece lies
// where, and each button labelled. The status window's first page names its values in the login pictures' letter set.
#include <string>

#include "datakit/bitmap_writer.h"
#include "datakit/login_ui_writer.h"
#include "datakit/skin_writer.h"

namespace datakit {

namespace {

std::vector<uint8_t> TradeFlatPiece(int w, int h, uint32_t rgb) {
  return BitmapWriter::Bmp24(w, h, std::vector<uint32_t>(size_t(w) * h, rgb));
}

// A disabled button: its label in grey on a grey face.
std::vector<uint8_t> DisabledButton(const std::string& label) {
  constexpr int kW = 42, kH = 20;
  std::vector<uint32_t> px(size_t(kW) * kH, 0xB4B4B4);
  for (int x = 0; x < kW; ++x) px[size_t(x)] = px[size_t(kH - 1) * kW + size_t(x)] = 0x909090;
  for (int y = 0; y < kH; ++y) px[size_t(y) * kW] = px[size_t(y) * kW + kW - 1] = 0x909090;
  LoginUiWriter::DrawText(px, kW, (kW - LoginUiWriter::TextWidth(label)) / 2, (kH - 7) / 2, label,
                          0x7C7C7C);
  return BitmapWriter::Bmp24(kW, kH, px);
}

// The status window's first page (280 x 103, drawn 17 below the window's top): the six stats'
// names down the left, the attack side's names and the points and guild down the middle, the
// defence side's down the right, each on the row its value is drawn on.
std::vector<uint8_t> StatusPageBackground() {
  constexpr int kW = 280, kH = 103, kTop = 17;
  constexpr uint32_t kPaper = 0xE6EAF2, kInk = 0x303850;
  std::vector<uint32_t> px(size_t(kW) * kH, kPaper);
  const struct {
    int x;
    const char* names[6];
  } columns[] = {{25, {"STR", "AGI", "VIT", "INT", "DEX", "LUK"}},
                 {118, {"ATK", "MATK", "HIT", "CRITICAL", "STATUS POINT", "GUILD"}},
                 {199, {"DEF", "MDEF", "FLEE", "ASPD", nullptr, nullptr}}};
  for (const auto& column : columns)
    for (int row = 0; row < 6; ++row)
      if (column.names[row])  // the rows' text starts 22 + 16 k down the window; 7 dots high
        LoginUiWriter::DrawText(px, kW, column.x, 22 + 16 * row - kTop + 3, column.names[row],
                                kInk);
  return BitmapWriter::Bmp24(kW, kH, px);
}

// The options window's page below its title: the paper with the names of its two volume rows
// (the sliders, their switches, the skin button and the snap boxes are the window's own).
std::vector<uint8_t> OptionPageBackground() {
  constexpr int kW = 280, kH = 103, kTop = 17;
  constexpr uint32_t kPaper = 0xE6EAF2, kInk = 0x303850;
  std::vector<uint32_t> px(size_t(kW) * kH, kPaper);
  // The sliders' rows start 21 and 40 down the window.
  LoginUiWriter::DrawText(px, kW, 14, 21 - kTop + 3, "BGM", kInk);
  LoginUiWriter::DrawText(px, kW, 14, 40 - kTop + 3, "SOUND", kInk);
  LoginUiWriter::DrawText(px, kW, 14, 68 - kTop + 3, "SKIN", kInk);
  return BitmapWriter::Bmp24(kW, kH, px);
}

}  // namespace

void SkinWriter::AddTradeWindowPictures(std::vector<SampleFile>* files) {
  auto add = [files](const std::string& name, std::vector<uint8_t> bytes) {
    files->push_back({"texture/유저인터페이스/" + name, std::move(bytes)});
  };
  const struct {
    const char* name;
    int w, h;
    uint32_t rgb;
  } pieces[] = {
      {"basic_interface/titlebar_fix.bmp", 280, 17, 0x46669E},
      {"basic_interface/titlebar_fix2.bmp", 560, 17, 0x40609A},
      {"basic_interface/equipwin_bg.bmp", 280, 130, 0xDCE2EC},
      {"basic_interface/equipwin_bg2.bmp", 280, 150, 0xE2E8F0},
      {"basic_interface/statwin2_bg.bmp", 280, 103, 0xEAE6F2},
      {"basic_interface/exchange_bg.bmp", 280, 103, 0xE4ECE4},
      {"basic_interface/exchange_bg2.bmp", 560, 360, 0xE0E8E0},
      {"basic_interface/item_invert.bmp", 28, 24, 0x70A0E0},
      {"basic_interface/arw_right.bmp", 11, 11, 0x5070B0},
      {"basic_interface/btn_off.bmp", 36, 16, 0xC0B090},
      {"basic_interface/btn_items_off.bmp", 28, 16, 0xB0C090},
      {"basic_interface/btn_items_on.bmp", 28, 16, 0xC8D8A8},
  };
  for (const auto& p : pieces) add(p.name, TradeFlatPiece(p.w, p.h, p.rgb));
  // The disabled OK and trade buttons show through where a button is out of sight: greyed
  // labels, so that the player sees which step is waiting.
  add("btn_ok_dis.bmp", DisabledButton("OK"));
  add("btn_exchange_dis.bmp", DisabledButton("TRADE"));
  add("basic_interface/statwin0_bg.bmp", StatusPageBackground());
  add("basic_interface/optwin0_bg.bmp", OptionPageBackground());
  const struct {
    const char* base;
    uint32_t normal, over, pressed;
  } buttons[] = {{"btn_close", 0xE4D8EC, 0xF4E8FC, 0xC8B8D8}};
  for (const auto& b : buttons) {
    add(std::string(b.base) + ".bmp", TradeFlatPiece(42, 20, b.normal));
    add(std::string(b.base) + "_a.bmp", TradeFlatPiece(42, 20, b.over));
    add(std::string(b.base) + "_b.bmp", TradeFlatPiece(42, 20, b.pressed));
  }
  // The trade's commit button: a blank face read as a missing picture.
  LoginUiWriter::AddButtonFaces(*files, "btn_exchange", "TRADE");
}

}  // namespace datakit
