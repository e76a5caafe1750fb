// The game screen windows' pictures, drawn from code.
#include "datakit/hud_ui_writer.h"

#include <algorithm>
#include <cstdint>

#include "datakit/actor_sprite_kit.h"
#include "datakit/bitmap_writer.h"
#include "datakit/icon_art.h"
#include "datakit/login_ui_writer.h"
#include "datakit/sprite_writer.h"

namespace datakit {

namespace {

const std::string kHudUi = "texture/유저인터페이스/";
constexpr uint32_t kHudKey = 0xFF00FF;
constexpr uint32_t kHudPaper = 0xF4F1E8, kHudInk = 0x202020, kHudEdge = 0x8090A8;
constexpr uint32_t kHudTitle = 0x4A6AA0, kHudLight = 0xF2F2F2;

struct HudCanvas {
  int w, h;
  std::vector<uint32_t> px;
  HudCanvas(int width, int height, uint32_t fill) : w(width), h(height), px(size_t(w) * h, fill) {}
  void Fill(int x, int y, int fw, int fh, uint32_t c) {
    for (int j = std::max(0, y); j < std::min(h, y + fh); ++j)
      for (int i = std::max(0, x); i < std::min(w, x + fw); ++i) px[size_t(j) * w + i] = c;
  }
  void Frame(int x, int y, int fw, int fh, uint32_t c) {
    Fill(x, y, fw, 1, c), Fill(x, y + fh - 1, fw, 1, c);
    Fill(x, y, 1, fh, c), Fill(x + fw - 1, y, 1, fh, c);
  }
  void Label(const std::string& text, uint32_t c) {
    LoginUiWriter::DrawText(px, w, (w - LoginUiWriter::TextWidth(text)) / 2, (h - 7) / 2, text, c);
  }
  void Text(int x, int y, const std::string& text, uint32_t c) {
    LoginUiWriter::DrawText(px, w, x, y, text, c);
  }
  std::vector<uint8_t> Bmp() const { return BitmapWriter::Bmp24(w, h, px); }
};

// A window body: paper with a title bar of `titleHeight` and an edge.
std::vector<uint8_t> Body(int w, int h, int titleHeight) {
  HudCanvas c(w, h, kHudPaper);
  c.Fill(0, 0, w, titleHeight, kHudTitle);
  c.Frame(0, 0, w, h, kHudEdge);
  return c.Bmp();
}

// A labelled button in one of three states (normal, lit, pressed).
std::vector<uint8_t> HudButton(int w, int h, const std::string& label, int state) {
  const uint32_t fill[3] = {0x3C5C90, 0x5478B8, 0x243C64};
  HudCanvas c(w, h, fill[state]);
  c.Frame(0, 0, w, h, state == 1 ? 0xE0ECFF : 0xA8BCE0);
  c.Label(label, kHudLight);
  return c.Bmp();
}

std::vector<uint8_t> Solid(int w, int h, uint32_t colour) { return HudCanvas(w, h, colour).Bmp(); }

// A small triangle pointing left or right on the see-through colour.
std::vector<uint8_t> SideArrow(bool right) {
  HudCanvas c(9, 11, kHudKey);
  for (int i = 0; i < 5; ++i) c.Fill(right ? 2 + i : 6 - i, 1 + i, 1, 9 - 2 * i, kHudInk);
  return c.Bmp();
}

}  // namespace

std::vector<SampleFile> HudUiWriter::Pictures(const std::vector<std::string>& skillIcons) {
  std::vector<SampleFile> f;
  auto add = [&f](const std::string& name, std::vector<uint8_t> bytes) {
    f.push_back({kHudUi + name, std::move(bytes)});
  };
  const std::string bi = "basic_interface/";
  // The basic information box, its eight menu buttons and the title-bar buttons.
  add(bi + "basewin_bg.bmp", Body(280, 120, 17));
  add(bi + "basewin_mini.bmp", Body(280, 34, 0));
  const char* menu[8][2] = {{"status", "ST"}, {"option", "OP"}, {"items", "IT"}, {"equip", "EQ"},
                            {"skill", "SK"},  {"map", "MAP"},   {"comm", "CH"},  {"friend", "FR"}};
  for (const auto& m : menu) {
    add(bi + "btn_" + m[0] + "_off.bmp", HudButton(34, 20, m[1], 0));
    add(bi + "btn_" + m[0] + "_on.bmp", HudButton(34, 20, m[1], 1));
  }
  const char* sys[3][2] = {{"base", "B"}, {"mini", "-"}, {"close", "X"}};
  for (const auto& s : sys) {
    add(bi + "sys_" + s[0] + "_off.bmp", HudButton(11, 11, s[1], 0));
    add(bi + "sys_" + s[0] + "_on.bmp", HudButton(11, 11, s[1], 1));
  }
  // The shortcut bar: nine cells and the page corner.
  {
    HudCanvas c(280, 34, kHudPaper);
    c.Frame(0, 0, 280, 34, kHudEdge);
    for (int k = 0; k < 9; ++k) c.Frame(4 + 29 * k, 4, 26, 26, kHudEdge);
    add(bi + "shortitem_bg.bmp", c.Bmp());
  }
  // The skill list's bars, raise button, arrows and empty cell, Apply and Reset, the grip.
  for (const char* bar : {"upbar", "botbar"}) {
    const int h = bar[0] == 'u' ? 20 : 32;
    add(bi + "skill_" + bar + "_left.bmp", Solid(12, h, kHudTitle));
    add(bi + "skill_" + bar + "_mid.bmp", Solid(5, h, kHudTitle));
    add(bi + "skill_" + bar + "_right.bmp", Solid(12, h, kHudTitle));
  }
  const char* raise[3] = {"skill_up_a.bmp", "skill_up_b.bmp", "skill_up_c.bmp"};
  for (int s = 0; s < 3; ++s) add(bi + raise[s], HudButton(24, 14, "UP", s));
  add(bi + "arw_left.bmp", SideArrow(false));
  add(bi + "arw_right.bmp", SideArrow(true));
  {
    HudCanvas c(24, 24, 0xD8D8D8);
    c.Frame(0, 0, 24, 24, kHudEdge);
    add(bi + "no_skill.bmp", c.Bmp());
  }
  const char* suffix[3] = {".bmp", "_a.bmp", "_b.bmp"};
  for (int s = 0; s < 3; ++s) {
    add(std::string("btn_apply") + suffix[s], HudButton(42, 20, "APPLY", s));
    add(std::string("btn_reset") + suffix[s], HudButton(42, 20, "RESET", s));
  }
  {
    HudCanvas c(16, 16, kHudKey);
    for (int i = 0; i < 3; ++i) c.Fill(4 + 4 * i, 13 - 4 * i, 3 * (i + 1), 2, kHudEdge);
    add("btn_resize.bmp", c.Bmp());
  }
  // The escape menus (the 280 x 120 background is the login pictures' message box).
  add("win_msgbox1.bmp", Body(280, 143, 17));
  const char* esc[5] = {"CHARACTER SELECT", "CANCEL", "EXIT", "RESTART", "USE ITEM"};
  const char* state[3] = {"a", "b", "c"};
  for (int e = 0; e < 5; ++e)
    for (int s = 0; s < 3; ++s)
      add("esc_0" + std::to_string(e + 1) + state[s] + ".bmp", HudButton(222, 20, esc[e], s));
  // The dungeon window's title bar.
  add(bi + "titlebar_left.bmp", Solid(12, 17, kHudTitle));
  add(bi + "titlebar_mid.bmp", Solid(12, 17, kHudTitle));
  add(bi + "titlebar_right.bmp", Solid(12, 17, kHudTitle));
  // The homunculus and mercenary windows' background: the labels of the eight combat values
  // (their numbers end at x 79), a rule beside them and a frame round the rest.
  {
    HudCanvas c(280, 180, kHudPaper);
    c.Fill(0, 0, 280, 17, kHudTitle);
    c.Frame(0, 0, 280, 180, kHudEdge);
    const char* combat[8] = {"ATK", "MATK", "HIT", "CRI", "DEF", "MDEF", "FLEE", "ASPD"};
    for (int k = 0; k < 8; ++k) c.Text(6, 27 + 18 * k, combat[k], kHudInk);
    c.Fill(90, 21, 1, 154, kHudEdge);
    add(bi + "homuninfo_bg.bmp", c.Bmp());
  }
  // The mini-map zoom and the corner icons.
  for (int s = 0; s < 2; ++s) {
    add("map/map_plus" + std::to_string(s) + ".bmp", HudButton(12, 12, "+", s));
    add("map/map_minus" + std::to_string(s) + ".bmp", HudButton(12, 12, "-", s));
  }
  add(bi + "lv_up_off.bmp", HudButton(43, 43, "LV", 0));
  add(bi + "lv_up_on.bmp", HudButton(43, 43, "LV", 2));
  add(bi + "quest_off.bmp", HudButton(43, 43, "Q", 0));
  add(bi + "quest_on.bmp", HudButton(43, 43, "Q", 2));
  // The skills' and the post items' icons, drawn for what each is.
  for (const std::string& name : skillIcons)
    add("item/" + name + ".bmp", BitmapWriter::Bmp24(24, 24, IconPicture(name).Keyed(kHudKey)));
  return f;
}

std::vector<SampleFile> HudUiWriter::SkillDragSprites(const std::vector<std::string>& skills) {
  std::vector<SampleFile> f;
  for (const std::string& name : skills)
    for (SampleFile& file : OneImageSprite(std::string("sprite/아이템/") + name, IconPicture(name)))
      f.push_back(std::move(file));
  return f;
}

}  // namespace datakit
