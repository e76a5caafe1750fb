// The item windows' pictures of the standard skin: title bar, side frames, slot cell, both button
// bars, the system buttons and the buy and sell buttons; each piece a flat colour of its own, so
// a drawn frame shows which piece lies where.
#include <string>

#include "datakit/bitmap_writer.h"
#include "datakit/login_ui_writer.h"
#include "datakit/skin_writer.h"

namespace datakit {

namespace {

std::vector<uint8_t> FlatPiece(int w, int h, uint32_t rgb) {
  return BitmapWriter::Bmp24(w, h, std::vector<uint32_t>(size_t(w) * h, rgb));
}

// A slot cell: a light inside in a darker one-pixel frame.
std::vector<uint8_t> SlotCell() {
  std::vector<uint32_t> px(32 * 32, 0xE8ECF4);
  for (int i = 0; i < 32; ++i) px[size_t(i)] = px[31 * 32 + size_t(i)] = px[size_t(i) * 32] =
      px[size_t(i) * 32 + 31] = 0x9AA6BC;
  return BitmapWriter::Bmp24(32, 32, px);
}

// A flat piece with `label` centred on it in dark letters (none when it does not fit).
std::vector<uint8_t> LabelledPiece(int w, int h, uint32_t rgb, const std::string& label) {
  std::vector<uint32_t> px(size_t(w) * h, rgb);
  const int width = LoginUiWriter::TextWidth(label);
  if (width <= w - 2 && h >= 9)
    LoginUiWriter::DrawText(px, w, (w - width) / 2, (h - 7) / 2, label, 0x303030);
  return BitmapWriter::Bmp24(w, h, px);
}

// The mail box's background: the two tabs on its left edge (the list from y 17, the writing part
// from y 77, 60 pixels each, their names written downwards), the open one in the page's colour.
std::vector<uint8_t> MailBackground(uint32_t page, uint32_t tab, int open) {
  constexpr int w = 300, h = 400;
  std::vector<uint32_t> px(size_t(w) * h, page);
  const char* names[2] = {"LIST", "WRITE"};
  for (int t = 0; t < 2; ++t) {
    const int top = 17 + 60 * t;
    for (int y = top; y < top + 59; ++y)
      for (int x = 0; x < 20; ++x) px[size_t(y) * w + size_t(x)] = t == open ? page : tab;
    const std::string name = names[t];
    for (size_t k = 0; k < name.size(); ++k)
      LoginUiWriter::DrawText(px, w, 7, top + 6 + 9 * int(k), name.substr(k, 1), 0x604840);
  }
  return BitmapWriter::Bmp24(w, h, px);
}

}  // namespace

void SkinWriter::AddItemWindowPictures(std::vector<SampleFile>* files) {
  auto add = [files](const std::string& name, std::vector<uint8_t> bytes) {
    files->push_back({"texture/유저인터페이스/" + name, std::move(bytes)});
  };
  add("basic_interface/titlebar_left.bmp", FlatPiece(12, 17, 0x3C5A96));
  add("basic_interface/titlebar_mid.bmp", FlatPiece(12, 17, 0x4A6AA8));
  add("basic_interface/titlebar_right.bmp", FlatPiece(12, 17, 0x34508A));
  add("basic_interface/itemwin_left.bmp", FlatPiece(20, 8, 0xB8C4DA));
  add("basic_interface/itemwin_right.bmp", FlatPiece(4, 8, 0xA8B4CC));
  add("basic_interface/itemwin_mid.bmp", SlotCell());
  for (const bool second : {false, true}) {
    const std::string n = second ? "2" : "";
    add("basic_interface/btnbar_left" + n + ".bmp", FlatPiece(21, 21, second ? 0x8C9CBC : 0x9CACCC));
    add("basic_interface/btnbar_mid" + n + ".bmp", FlatPiece(21, 21, second ? 0x94A4C4 : 0xA4B4D4));
    add("basic_interface/btnbar_right" + n + ".bmp", FlatPiece(21, 21, second ? 0x8494B4 : 0x94A4C4));
  }
  const struct {
    const char* name;
    uint32_t off, on;
  } sys[] = {{"base", 0xD0D8E8, 0xF0F4FC}, {"mini", 0xC8E0C8, 0xE8FCE8}, {"close", 0xE8C8C8, 0xFCE8E8}};
  for (const auto& s : sys) {
    add(std::string("basic_interface/sys_") + s.name + "_off.bmp", FlatPiece(11, 11, s.off));
    add(std::string("basic_interface/sys_") + s.name + "_on.bmp", FlatPiece(11, 11, s.on));
  }
  const struct {
    const char* base;
    uint32_t normal, over, pressed;
  } buttons[] = {{"btn_buy", 0xD8ECD8, 0xE8FCE8, 0xB8D0B8}, {"btn_sell", 0xECD8D8, 0xFCE8E8, 0xD0B8B8}};
  for (const auto& b : buttons) {
    add(std::string(b.base) + ".bmp", FlatPiece(42, 20, b.normal));
    add(std::string(b.base) + "_a.bmp", FlatPiece(42, 20, b.over));
    add(std::string(b.base) + "_b.bmp", FlatPiece(42, 20, b.pressed));
  }
  AddMailPictures(files);
  AddAuctionPictures(files);
}

void SkinWriter::AddMailPictures(std::vector<SampleFile>* files) {
  auto add = [files](const std::string& name, std::vector<uint8_t> bytes) {
    files->push_back({"texture/유저인터페이스/basic_interface/" + name, std::move(bytes)});
  };
  add("maillist1_bg.bmp", MailBackground(0xE8D8CC, 0xC8B4A4, 0));
  add("maillist2_bg.bmp", MailBackground(0xE0CCC0, 0xC8B4A4, 1));
  add("maillist3_bg.bmp", FlatPiece(300, 400, 0xD8C8BC));
  // The unread envelope on the key colour, so that only the envelope shows.
  std::vector<uint32_t> envelope(26 * 18, 0xFF00FF);
  for (int y = 2; y < 16; ++y)
    for (int x = 1; x < 25; ++x) envelope[size_t(y) * 26 + size_t(x)] = 0xF8F0D8;
  add("envelop.bmp", BitmapWriter::Bmp24(26, 18, envelope));
  const struct {
    const char* name;
    int w, h;
    uint32_t normal, over;
    const char* label;
  } buttons[] = {{"inputzeny", 52, 20, 0xC8B8A8, 0xE0D0C0, "ZENY"},
                 {"setzeny", 44, 20, 0xB8C8A8, 0xD0E0C0, "SET"},
                 {"send", 44, 20, 0xA8B8C8, 0xC0D0E0, "SEND"},
                 {"cancel2", 44, 20, 0xC8A8A8, 0xE0C0C0, "BACK"},
                 {"close2", 9, 9, 0xB89890, 0xD8B8B0, ""},
                 {"return", 44, 20, 0xB0A8C8, 0xC8C0E0, "RETURN"},
                 {"remail", 44, 20, 0xA8C8B8, 0xC0E0D0, "REPLY"},
                 {"del", 44, 20, 0xC8C0A8, 0xE0D8C0, "DEL"}};
  for (const auto& b : buttons) {
    add(std::string(b.name) + ".bmp", LabelledPiece(b.w, b.h, b.normal, b.label));
    add(std::string(b.name) + "_a.bmp", LabelledPiece(b.w, b.h, b.over, b.label));
  }
}

void SkinWriter::AddAuctionMenuPictures(std::vector<SampleFile>* files) {
  // Two entries of 20 pixels, bid and buy now, as the menu's control lays them out; an entry's
  // highlight is drawn over its own cell, so it carries that entry's name too.
  const char* names[2] = {"BID", "BUY NOW"};
  auto picture = [&names](int first, int count, uint32_t fill) {
    constexpr int w = 55;
    const int h = 20 * count;
    std::vector<uint32_t> px(size_t(w) * h, fill);
    for (int e = 0; e < count; ++e) {
      const std::string name = names[first + e];
      LoginUiWriter::DrawText(px, w, (w - LoginUiWriter::TextWidth(name)) / 2, 20 * e + 7, name,
                              0x303030);
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (x == 0 || x == w - 1 || y % 20 == 0 || y == h - 1)
          px[size_t(y) * w + size_t(x)] = 0x4A5A78;
    return BitmapWriter::Bmp24(w, h, px);
  };
  const std::string folder = "texture/유저인터페이스/basic_interface/";
  files->push_back({folder + "auction_menu.bmp", picture(0, 2, 0xE8ECF4)});
  files->push_back({folder + "auction_menu_0.bmp", picture(0, 1, 0xB0C8F0)});
  files->push_back({folder + "auction_menu_1.bmp", picture(1, 1, 0xB0C8F0)});
}

void SkinWriter::AddAuctionPictures(std::vector<SampleFile>* files) {
  auto add = [files](const std::string& name, std::vector<uint8_t> bytes) {
    files->push_back({"texture/유저인터페이스/basic_interface/" + name, std::move(bytes)});
  };
  add("auction_bg_0.bmp", FlatPiece(550, 300, 0xF0ECE0));
  add("auction_bg_1.bmp", FlatPiece(550, 300, 0xECE8E0));
  add("auction_bg_2.bmp", FlatPiece(550, 300, 0xE8E4E0));
  add("auction_msg.bmp", FlatPiece(236, 161, 0xF4F0E4));
  AddAuctionMenuPictures(files);
  const struct {
    const char* name;
    int w, h;
    uint32_t normal, over;
    const char* label;
  } buttons[] = {{"auction_view", 70, 20, 0xC8D0E0, 0xE0E8F8, "BROWSE"},
                 {"auction_add", 70, 20, 0xC8E0D0, 0xE0F8E8, "REGISTER"},
                 {"auction_sell", 70, 20, 0xE0D0C8, 0xF8E8E0, "SALES"},
                 {"auction_buy", 70, 20, 0xE0C8D8, 0xF8E0F0, "BIDS"},
                 {"close", 11, 11, 0xE8C8C8, 0xFCE8E8, ""},
                 {"search", 30, 18, 0xD0D0D0, 0xD0D0D0, "GO"},
                 {"add", 52, 20, 0xC0D8C0, 0xD8F0D8, "ADD"},
                 {"cancel", 52, 20, 0xD8C0C0, 0xF0D8D8, "CANCEL"},
                 {"finish", 52, 20, 0xD8D0C0, 0xF0E8D8, "END"},
                 {"buy", 52, 20, 0xC0C8D8, 0xD8E0F0, "BUY"},
                 {"ok", 52, 20, 0xC0D8D8, 0xD8F0F0, "OK"}};
  for (const auto& b : buttons) {
    add(std::string(b.name) + ".bmp", LabelledPiece(b.w, b.h, b.normal, b.label));
    add(std::string(b.name) + "_a.bmp", LabelledPiece(b.w, b.h, b.over, b.label));
  }
}

}  // namespace datakit
