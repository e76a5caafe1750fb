// The chat windows' pictures of the standard skin: the chat input bar and its buttons, the stick
// and option buttons, the secondary windows' switches (TGA), the option check marks, the title and
// button bars, the dialog background of the chat room dialogs and the drop-down buttons.
#include <string>

#include "datakit/bitmap_writer.h"
#include "datakit/login_ui_writer.h"
#include "datakit/skin_writer.h"

namespace datakit {

namespace {

std::vector<uint8_t> SocialPlain(int w, int h, uint32_t rgb) {
  return BitmapWriter::Bmp24(w, h, std::vector<uint32_t>(size_t(w) * h, rgb));
}

// A box with a one-pixel edge and, when `mark` is not 0, a filled centre square.
std::vector<uint32_t> SocialBoxed(int w, int h, uint32_t fill, uint32_t edge, uint32_t mark) {
  std::vector<uint32_t> px(size_t(w) * h, fill);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) px[size_t(y) * w + x] = edge;
      if (mark && x >= w / 3 && x < w - w / 3 && y >= h / 3 && y < h - h / 3)
        px[size_t(y) * w + x] = mark;
    }
  return px;
}

std::vector<uint8_t> SocialBoxedBmp(int w, int h, uint32_t fill, uint32_t edge, uint32_t mark = 0) {
  return BitmapWriter::Bmp24(w, h, SocialBoxed(w, h, fill, edge, mark));
}

// A 32 x 32 switch: a letter-like bar pattern, lit or dark.
std::vector<uint8_t> SocialSwitchTga(bool lit, bool battle) {
  const uint32_t fill = lit ? (battle ? 0xFFE05030 : 0xFF3080E0) : 0xFF404858;
  std::vector<uint32_t> px = SocialBoxed(32, 32, fill, 0xFF101820, lit ? 0xFFFFFFFF : 0xFF808890);
  for (uint32_t& p : px) p |= 0xFF000000u;
  return BitmapWriter::Tga(32, 32, px, 32, false);
}

// The chat room dialogs' background (drawn 17 pixels down, under the title bar): the names of
// the fields beside them, and dark fields under the two light choice texts (limit and type).
std::vector<uint8_t> ChatRoomDialogBmp() {
  constexpr int w = 280, h = 103, top = 17;
  std::vector<uint32_t> px = SocialBoxed(w, h, 0xF2F2F7, 0xB4C8E6, 0);
  for (const int left : {48, 187})
    for (int y = 49 - top; y < 63 - top; ++y)
      for (int x = left; x < left + 68; ++x) px[size_t(y) * w + size_t(x)] = 0x4A5A78;
  const struct {
    const char* text;
    int x, y;  // in the window
  } labels[] = {{"TITLE", 8, 28}, {"LIMIT", 8, 52}, {"TYPE", 152, 52}, {"PASS", 152, 73}};
  for (const auto& l : labels)
    LoginUiWriter::DrawText(px, w, l.x, l.y - top, l.text, 0x303848);
  return BitmapWriter::Bmp24(w, h, px);
}

}  // namespace

void SkinWriter::AddSocialPictures(std::vector<SampleFile>* files) {
  auto add = [files](const std::string& name, std::vector<uint8_t> bytes) {
    files->push_back({"texture/유저인터페이스/" + name, std::move(bytes)});
  };
  const std::string bi = "basic_interface/";
  add(bi + "dialog_mid.bmp", SocialPlain(594, 24, 0x20283A));
  add(bi + "dialog_bg.bmp", SocialBoxedBmp(600, 24, 0x283248, 0x101820));
  add(bi + "dialog_bg2.bmp", SocialBoxedBmp(600, 24, 0x482828, 0x201010));
  add(bi + "dialog_btn0.bmp", SocialBoxedBmp(12, 16, 0x8090A8, 0x303848));
  add(bi + "dialog_btn1.bmp", SocialBoxedBmp(12, 16, 0xA0B0C8, 0x303848));
  add(bi + "dialog_btn2.bmp", SocialBoxedBmp(12, 16, 0x607088, 0x303848));
  for (const char* base : {"sys_base", "sys_close"}) {
    add(bi + base + "_off.bmp", SocialBoxedBmp(11, 11, 0xD0D8E8, 0x404860, 0x404860));
    add(bi + base + "_on.bmp", SocialBoxedBmp(11, 11, 0xF0F4FC, 0x2050C0, 0x2050C0));
  }
  for (const char* base : {"stickoff", "stickon", "battle_option", "wnd_mini"}) {
    add(bi + base + "_a.bmp", SocialBoxedBmp(11, 11, 0xE0E4EC, 0x303848, 0x303848));
    if (std::string(base) != "battle_option" && std::string(base) != "wnd_mini")
      add(bi + base + "_b.bmp", SocialBoxedBmp(11, 11, 0xB0C0D8, 0x303848, 0x2050C0));
  }
  add(bi + "st_a.tga", SocialSwitchTga(true, false));
  add(bi + "st_b.tga", SocialSwitchTga(false, false));
  add(bi + "bt_a.tga", SocialSwitchTga(true, true));
  add(bi + "bt_b.tga", SocialSwitchTga(false, true));
  add(bi + "grp_online.bmp", SocialBoxedBmp(12, 12, 0xFFFFFF, 0x404040, 0x20A040));
  add(bi + "grp_offline.bmp", SocialBoxedBmp(12, 12, 0xFFFFFF, 0x404040));
  add(bi + "grp_leader.bmp", SocialBoxedBmp(12, 12, 0xFFFFFF, 0x404040, 0xE0A020));
  // The messenger's five buttons (mail, whisper, information, settings, remove), each labelled in
  // its own colour, and the bar behind them.
  const uint32_t kMessengerMarks[5] = {0xC06020, 0x2080C0, 0x808080, 0x40A040, 0xC03030};
  const char* const kMessengerLabels[5] = {"MSG", "1:1", "INF", "SET", "DEL"};
  const auto labelled = [&](int i, uint32_t fill, uint32_t edge) {
    std::vector<uint32_t> px = SocialBoxed(24, 18, fill, edge, 0);
    LoginUiWriter::DrawText(px, 24, 4, 6, kMessengerLabels[i], kMessengerMarks[i]);
    return BitmapWriter::Bmp24(24, 18, px);
  };
  for (int i = 0; i < 5; ++i) {
    const std::string base = bi + "mesbtn_0" + std::to_string(i + 1);
    add(base + ".bmp", labelled(i, 0xE0E4EC, 0x4A5A78));
    add(base + "_a.bmp", labelled(i, 0xF4F8FF, 0x2050C0));
    add(base + "_b.bmp", labelled(i, 0xA8B8D8, 0x203050));
  }
  add(bi + "mesbtn_left.bmp", SocialPlain(7, 19, 0xC8D2DC));
  add(bi + "mesbtn_mid.bmp", SocialPlain(7, 19, 0xD4DEE8));
  add(bi + "mesbtn_right.bmp", SocialPlain(7, 19, 0xC8D2DC));
  add(bi + "titlebar_left.bmp", SocialPlain(12, 17, 0x4A5A78));
  add(bi + "titlebar_mid.bmp", SocialPlain(12, 17, 0x5A6A88));
  add(bi + "titlebar_right.bmp", SocialPlain(12, 17, 0x4A5A78));
  add(bi + "titlebar_fix.bmp", SocialPlain(280, 17, 0x5A6A88));
  add(bi + "btnbar_left.bmp", SocialPlain(21, 21, 0xC8D2DC));
  add(bi + "btnbar_mid.bmp", SocialPlain(21, 21, 0xDCE6F0));
  add(bi + "btnbar_right.bmp", SocialPlain(21, 21, 0xC8D2DC));
  add(bi + "itemwin_left.bmp", SocialPlain(8, 8, 0xB4C8E6));
  add(bi + "itemwin_right.bmp", SocialPlain(8, 8, 0xB4C8E6));
  add(bi + "chatwin0_bg.bmp", ChatRoomDialogBmp());
  add(bi + "txtbox_btn_a.bmp", SocialBoxedBmp(16, 16, 0xE0E4EC, 0x4A5A78, 0x4A5A78));
  add(bi + "txtbox_btn_b.bmp", SocialBoxedBmp(16, 16, 0xF4F8FF, 0x2050C0, 0x2050C0));
  // The chat macro window's button that shows the emotion list (in the interface folder).
  add("btn_view.bmp", SocialBoxedBmp(42, 20, 0xDCE6F0, 0x4A5A78, 0x4A5A78));
  add("btn_view_a.bmp", SocialBoxedBmp(42, 20, 0xF4F8FF, 0x2050C0, 0x2050C0));
  add("btn_view_b.bmp", SocialBoxedBmp(42, 20, 0xA8B8D8, 0x203050, 0x203050));
  add(bi + "txtbox_btn_c.bmp", SocialBoxedBmp(16, 16, 0xA8B8D8, 0x203050, 0x203050));
}

}  // namespace datakit
