// The login pictures and preview sprites, drawn from code.
#include "datakit/login_ui_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "datakit/actor_sprite_kit.h"
#include "datakit/bitmap_writer.h"
#include "datakit/sprite_writer.h"

namespace datakit {

namespace {

// Rows of five dots, the highest bit the left one.
struct Glyph {
  char c;
  uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'+', {0, 4, 4, 31, 4, 4, 0}},       {'-', {0, 0, 0, 31, 0, 0, 0}},
    {'<', {2, 4, 8, 16, 8, 4, 2}},       {'>', {8, 4, 2, 1, 2, 4, 8}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {':', {0, 12, 12, 0, 12, 12, 0}},
    {'/', {1, 1, 2, 4, 8, 16, 16}},
};

const std::string kUi = "texture/유저인터페이스/";

// Panel colours: a dark blue body under a lighter title bar, a light edge.
constexpr uint32_t kPanelTop = 0x33466A, kPanelBottom = 0x1C2840, kPanelEdge = 0x9FB4DA;
constexpr uint32_t kTitleBar = 0x4A6AA0, kInk = 0xF2F2F2, kFieldFill = 0x0E1624;
constexpr uint32_t kKey = 0xFF00FF;  // the see-through colour of keyed pictures

struct Canvas {
  int w, h;
  std::vector<uint32_t> px;
  Canvas(int width, int height, uint32_t fill) : w(width), h(height), px(size_t(w) * h, fill) {}
  void Fill(int x, int y, int fw, int fh, uint32_t c) {
    for (int j = std::max(0, y); j < std::min(h, y + fh); ++j)
      for (int i = std::max(0, x); i < std::min(w, x + fw); ++i) px[size_t(j) * w + i] = c;
  }
  void Frame(int x, int y, int fw, int fh, uint32_t c) {
    Fill(x, y, fw, 1, c), Fill(x, y + fh - 1, fw, 1, c);
    Fill(x, y, 1, fh, c), Fill(x + fw - 1, y, 1, fh, c);
  }
  void Text(int x, int y, const std::string& t, uint32_t c, int scale = 1) {
    LoginUiWriter::DrawText(px, w, x, y, t, c, scale);
  }
  void CentredText(int y, const std::string& t, uint32_t c, int scale = 1) {
    Text((w - LoginUiWriter::TextWidth(t, scale)) / 2, y, t, c, scale);
  }
  std::vector<uint8_t> Bmp() const { return BitmapWriter::Bmp24(w, h, px); }
  std::vector<uint8_t> Tga() const { return BitmapWriter::Tga(w, h, px, 32, false); }
};

uint32_t Mix(uint32_t a, uint32_t b, int t, int n) {
  auto ch = [&](int s) {
    const int x = int(a >> s & 0xFF), y = int(b >> s & 0xFF);
    return uint32_t(x + (y - x) * t / std::max(n, 1)) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

// A window background: gradient body, title bar with its title, a light edge.
Canvas Panel(int w, int h, const std::string& title) {
  Canvas c(w, h, 0);
  for (int y = 0; y < h; ++y) c.Fill(0, y, w, 1, Mix(kPanelTop, kPanelBottom, y, h));
  c.Fill(0, 0, w, 17, kTitleBar);
  c.Fill(0, 17, w, 1, kPanelEdge);
  c.Frame(0, 0, w, h, kPanelEdge);
  c.Text(8, 5, title, kInk);
  return c;
}

// A labelled button face in one of its three states (normal, mouse over, pressed).
std::vector<uint8_t> Button(int w, int h, const std::string& label, int state) {
  const uint32_t fill[3] = {0x3C5C90, 0x5478B8, 0x243C64};
  const uint32_t edge[3] = {0xA8BCE0, 0xE0ECFF, 0x7890B8};
  Canvas c(w, h, fill[state]);
  c.Frame(0, 0, w, h, edge[state]);
  const int dy = state == 2 ? 1 : 0;
  c.Text((w - LoginUiWriter::TextWidth(label)) / 2 + dy, (h - 7) / 2 + dy, label, kInk);
  return c.Bmp();
}

void AddButton(std::vector<SampleFile>& f, const std::string& base, const std::string& label,
               int w = 42, int h = 20) {
  const char* suffix[3] = {".bmp", "_a.bmp", "_b.bmp"};
  for (int s = 0; s < 3; ++s) f.push_back({kUi + base + suffix[s], Button(w, h, label, s)});
}

// A small arrow button (the make window's statistic arrows): a triangle pointing away from the
// hexagon's centre, lit when `lit`.
std::vector<uint8_t> StatArrow(int dir, bool lit) {
  Canvas c(13, 13, kKey);
  const uint32_t ink = lit ? 0xFFE070 : 0xC0C8D8;
  for (int i = 0; i < 6; ++i) {
    for (int j = -i; j <= i; ++j) {
      int x = 6 + j, y = 3 + i;       // up
      if (dir == 1) y = 9 - i;        // down
      c.Fill(x, y, 1, 1, ink);
    }
  }
  return c.Bmp();
}

std::vector<uint8_t> CheckBox(bool on) {
  Canvas c(12, 12, kFieldFill);
  c.Frame(0, 0, 12, 12, kPanelEdge);
  if (on) c.Fill(3, 3, 6, 6, 0x70C0FF);
  return c.Bmp();
}

// The title's scene of 1024 x 768 pixels: sky, far hills, a lake and a meadow.
uint32_t TitleScene(int x, int y) {
  const int horizon = 430 + int(18.0 * std::sin(x / 90.0));
  if (y < horizon) {
    const int hill = 360 + int(40.0 * std::sin(x / 140.0 + 1.3) + 20.0 * std::sin(x / 47.0));
    if (y >= hill) return Mix(0x3E5A78, 0x2C4460, y - hill, horizon - hill + 1);
    return Mix(0x1E3C78, 0xE8B890, y, horizon);
  }
  if (x > 560 && x < 900 && y < 560 - (x - 730) * (x - 730) / 300) return Mix(0x5088B8, 0x30608C, y - horizon, 130);
  return Mix(0x4C7838, 0x233A1C, y - horizon, 768 - horizon);
}

// A palette image of w x h indices drawn by `dot(x, y)` (0 = see-through).
template <typename F>
SprPalImageDesc Image(int w, int h, F dot) {
  SprPalImageDesc img;
  img.width = w, img.height = h;
  img.indices.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.indices[size_t(y) * w + x] = uint8_t(dot(x, y));
  return img;
}

SprDesc Sprite(SprPalImageDesc image, const std::vector<uint32_t>& colours) {
  SprDesc d;
  d.palImages.push_back(std::move(image));
  for (size_t i = 0; i < colours.size() && i + 1 < 256; ++i)
    d.palette[i + 1] = {uint8_t(colours[i] >> 16), uint8_t(colours[i] >> 8), uint8_t(colours[i])};
  return d;
}

// Stand (8 directions, one frame), walk (8 x 4 frames, bobbing) and sit (8 x 1, lowered): one
// image placed at (left, top) and size (w, h), with an attach point when `attach`.
// The 13 action groups of a character part (eight directions each, as a player's states ask for
// them): 0 stand, 1 walk, 2 sit, 3 pick up, 4 battle stance, 5 a short bow, 6 hit, 7 held,
// 8 lying dead, 9 held, 10 and 11 the two attacks, 12 casting. Each frame moves the picture (and
// its attach point, so a head stays on its body) by a few pixels, so every motion shows.
ActDesc Standing(int left, int top, int w, int h, bool attach, int ax, int ay) {
  struct Motion {
    int frames;
    float delay;
    int dx[4], dy[4];
  };
  static const Motion kMotions[13] = {
      {1, 6.0f, {0}, {0}},                          // stand
      {4, 4.0f, {0, 0, 0, 0}, {0, 1, 0, 1}},        // walk
      {1, 6.0f, {0}, {8}},                          // sit
      {2, 4.0f, {0, 0}, {3, 6}},                    // pick up
      {2, 8.0f, {0, 0}, {0, 1}},                    // battle stance
      {2, 5.0f, {0, 0}, {1, 2}},                    // bow
      {2, 4.0f, {-2, -1}, {0, 0}},                  // hit
      {1, 6.0f, {0}, {0}},                          // held
      {1, 6.0f, {0}, {20}},                         // dead
      {1, 6.0f, {0}, {0}},                          // held
      {3, 3.0f, {0, 2, 4}, {0, -1, 0}},             // attack
      {3, 3.0f, {0, 3, 1}, {0, 0, -1}},             // second attack
      {2, 5.0f, {0, 0}, {0, -1}},                   // casting
  };
  ActDesc d;
  for (int group = 0; group < 13; ++group) {
    const Motion& m = kMotions[group];
    for (int dir = 0; dir < 8; ++dir) {
      std::vector<ActFrameDesc> frames(size_t(m.frames));
      const int side = dir >= 5 ? -1 : 1;  // mirrored directions lunge the other way
      for (size_t f = 0; f < frames.size(); ++f) {
        const int dx = m.dx[f] * side, dy = m.dy[f];
        frames[f].layers.push_back(KitLayer(left + dx, top + dy, w, h, 0, dir >= 5));
        if (attach) frames[f].attach.push_back({ax + dx, ay + dy, 0});
      }
      d.actions.push_back(std::move(frames));
      d.delays.push_back(m.delay);
    }
  }
  return d;
}

void AddSprite(std::vector<SampleFile>& f, const std::string& stem, const SprDesc& spr,
               const ActDesc& act) {
  f.push_back({"sprite/" + stem + ".spr", SpriteWriter::Spr(spr)});
  f.push_back({"sprite/" + stem + ".act", SpriteWriter::Act(act)});
}

}  // namespace

void LoginUiWriter::DrawText(std::vector<uint32_t>& px, int w, int x, int y,
                             const std::string& text, uint32_t color, int scale) {
  const int h = w > 0 ? int(px.size()) / w : 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = char(text[i] >= 'a' && text[i] <= 'z' ? text[i] - 32 : text[i]);
    const Glyph* g = nullptr;
    for (const Glyph& k : kGlyphs)
      if (k.c == c) g = &k;
    if (!g) continue;
    const int gx = x + int(i) * 6 * scale;
    for (int r = 0; r < 7; ++r)
      for (int b = 0; b < 5; ++b) {
        if (!(g->rows[r] >> (4 - b) & 1)) continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            const int X = gx + b * scale + sx, Y = y + r * scale + sy;
            if (X >= 0 && X < w && Y >= 0 && Y < h) px[size_t(Y) * w + X] = color;
          }
      }
  }
}

std::vector<SampleFile> LoginUiWriter::Pictures() {
  std::vector<SampleFile> f;
  auto add = [&](const std::string& name, std::vector<uint8_t> bytes) {
    f.push_back({kUi + name, std::move(bytes)});
  };
  const std::string li = "login_interface/";

  // The login window: account and password fields at (92, 30) and (92, 62), the save box at
  // (232, 33), the buttons along y = 96.
  {
    Canvas c = Panel(280, 120, "LOGIN");
    c.Text(20, 35, "ACCOUNT", kInk);
    c.Text(20, 67, "PASSWORD", kInk);
    c.Fill(89, 27, 106, 20, kFieldFill), c.Frame(89, 27, 106, 20, kPanelEdge);
    c.Fill(89, 59, 106, 20, kFieldFill), c.Frame(89, 59, 106, 20, kPanelEdge);
    c.Text(247, 36, "SAVE", kInk);
    add(li + "win_login.bmp", c.Bmp());
    for (const char* k : {"win_login_K1.bmp", "win_login_K2.bmp"}) add(li + k, c.Bmp());
  }
  {
    Canvas c = Panel(280, 200, "SELECT SERVER");
    add(li + "win_service.bmp", c.Bmp());
    add(li + "win_service_ph.bmp", c.Bmp());
  }
  // The select window: three slot places, the value labels under them.
  {
    Canvas c = Panel(576, 342, "SELECT CHARACTER");
    for (int i = 0; i < 3; ++i) {
      c.Fill(58 + 163 * i, 42, 132, 146, 0x223250);
      c.Fill(70 + 163 * i, 150, 108, 10, 0x18243C);  // the floor the character stands on
    }
    // The values are drawn in dark text: a light card under them.
    c.Fill(20, 200, 300, 104, 0xDCE4F0);
    c.Frame(20, 200, 300, 104, kPanelEdge);
    const char* left[6] = {"NAME", "JOB", "LV.", "EXP", "HP", "SP"};
    const char* right[6] = {"STR", "AGI", "VIT", "INT", "DEX", "LUK"};
    for (int k = 0; k < 6; ++k) {
      c.Text(30, 210 + 16 * k, left[k], 0x2A3A5C);
      c.Text(30 + 144, 210 + 16 * k, right[k], 0x2A3A5C);
    }
    c.Fill(0, 312, 576, 30, 0x14203A);
    add(li + "win_select.bmp", c.Bmp());
  }
  // The slot frame of the chosen slot: a light rim around a see-through middle.
  {
    Canvas c(136, 150, kKey);
    c.Frame(0, 0, 136, 150, 0xFFE070);
    c.Frame(1, 1, 134, 148, 0xC0A040);
    add(li + "box_select.bmp", c.Bmp());
  }
  // The make window: the name field at (62, 244), the hexagon's place around (288, 166), the
  // value column at x = 489, the preview at (95, 213).
  {
    Canvas c = Panel(576, 342, "MAKE CHARACTER");
    c.Fill(30, 60, 130, 170, 0x223250);
    c.Text(52, 110, "HAIR", 0xB8C8E8);
    c.Fill(59, 241, 106, 20, kFieldFill), c.Frame(59, 241, 106, 20, kPanelEdge);
    c.Text(24, 247, "NAME", kInk);
    const char* names[6] = {"STR", "AGI", "VIT", "INT", "DEX", "LUK"};
    c.Fill(445, 36, 110, 104, 0xDCE4F0);
    c.Frame(445, 36, 110, 104, kPanelEdge);
    for (int k = 0; k < 6; ++k) c.Text(455, 46 + 16 * k, names[k], 0x2A3A5C);
    c.Fill(0, 312, 576, 30, 0x14203A);
    add(li + "win_make.bmp", c.Bmp());
  }
  for (const char* stat : {"str", "agi", "vit", "int", "dex", "luk"}) {
    const bool down = std::strcmp(stat, "int") == 0 || std::strcmp(stat, "dex") == 0 ||
                      std::strcmp(stat, "luk") == 0;
    add(li + "arw-" + stat + "0.bmp", StatArrow(down ? 1 : 0, false));
    add(li + "arw-" + stat + "1.bmp", StatArrow(down ? 1 : 0, true));
  }
  {
    // The make window's name field, drawn under the typed (black) text.
    Canvas c(100, 16, 0xF0F2F6);
    c.Frame(0, 0, 100, 16, kPanelEdge);
    add(li + "name-edit.bmp", c.Bmp());
  }
  add(li + "chk_saveon.bmp", CheckBox(true));
  add(li + "chk_saveoff.bmp", CheckBox(false));
  {
    Canvas c = Panel(640, 480, "NOTICE");
    c.CentredText(220, "PLEASE READ THE TERMS BEFORE YOU PLAY", kInk, 2);
    add(li + "warning.bmp", c.Bmp());
  }
  {
    // The new name's field at (60, 44), its label to the left.
    Canvas c = Panel(184, 105, "RENAME");
    c.Text(20, 49, "NAME", kInk);
    c.Fill(57, 41, 106, 22, kFieldFill), c.Frame(57, 41, 106, 22, kPanelEdge);
    add(li + "change_name.bmp", c.Bmp());
  }
  for (const char* name : {"selCharForIntergration.bmp", "selCharForIntergration2.bmp"})
    add(li + name, Panel(540, 400, "KEEP CHARACTERS").Bmp());
  {
    Canvas c(140, 20, kKey);
    add(li + "win_transbtn.bmp", c.Bmp());
    add(li + "win_transbtn_a.bmp", c.Bmp());
    add(li + "win_transbtn_b.bmp", c.Bmp());
  }
  AddButton(f, li + "btn_connect", "LOGIN");
  AddButton(f, li + "btn_exit", "EXIT");
  AddButton(f, li + "btn_cancel", "BACK");
  AddButton(f, li + "btn_request", "JOIN");
  AddButton(f, li + "btn_intro", "INTRO");
  AddButton(f, li + "btn_change_name", "RENAME", 48);
  AddButton(f, "btn_make", "MAKE");
  AddButton(f, "btn_del", "DELETE");
  AddButton(f, "btn_charge", "TIME");
  AddButton(f, "btn_agree", "AGREE");
  AddButton(f, "btn_disagree", "NO", 42);
  AddButton(f, "btn_back", "BACK");
  AddButton(f, "btn_next", "NEXT");
  // The boxes' background (waiting, notices, questions): dark, under the skin's light text.
  add("win_msgbox.bmp", Panel(280, 120, "").Bmp());
  // Labelled faces of the standard OK and Cancel buttons.
  AddButton(f, "btn_ok", "OK");
  AddButton(f, "btn_cancel", "CANCEL");
  // Button bars and the notice window's edges.
  add("basic_interface/btnbar_left2.bmp", Canvas(21, 21, 0x2A3A5C).Bmp());
  add("basic_interface/btnbar_mid2.bmp", Canvas(21, 21, 0x2A3A5C).Bmp());
  add("basic_interface/btnbar_right2.bmp", Canvas(21, 21, 0x2A3A5C).Bmp());
  add("basic_interface/itemwin_mid.bmp", Canvas(8, 8, 0x2A3A5C).Bmp());
  add("basic_interface/titlebar_left.bmp", Canvas(12, 17, kTitleBar).Bmp());
  add("basic_interface/titlebar_mid.bmp", Canvas(12, 17, kTitleBar).Bmp());
  add("basic_interface/titlebar_right.bmp", Canvas(12, 17, kTitleBar).Bmp());
  add("basic_interface/itemwin_left.bmp", Canvas(8, 8, kPanelEdge).Bmp());
  add("basic_interface/itemwin_right.bmp", Canvas(8, 8, kPanelEdge).Bmp());
  // The mark every screenshot carries (texture\scr_logo.bmp, outside the interface folder).
  {
    Canvas c(52, 11, 0x14203A);
    c.Text(3, 2, "QUILLFEN", 0xFFFFFF);
    f.push_back({"texture/scr_logo.bmp", c.Bmp()});
  }

  // The title: twelve 256 x 256 tiles of one scene (both sets), the tape, the marks, the logo.
  for (const char* set : {"T_", "T2_"}) {
    for (int r = 1; r <= 3; ++r) {
      for (int col = 1; col <= 4; ++col) {
        Canvas c(256, 256, 0);
        for (int y = 0; y < 256; ++y)
          for (int x = 0; x < 256; ++x)
            c.px[size_t(y) * 256 + x] = TitleScene((col - 1) * 256 + x, (r - 1) * 256 + y);
        add(std::string(set) + "배경" + std::to_string(r) + "-" + std::to_string(col) + ".bmp",
            c.Bmp());
      }
    }
  }
  for (int n = 1; n <= 4; ++n) {
    Canvas c(256, 64, 0x90101828);
    c.Fill(0, 0, 256, 2, 0xC0C8A060);
    add("T_테입" + std::to_string(n) + ".tga", c.Tga());
  }
  {
    Canvas c(256, 256, 0);
    c.Fill(180, 200, 64, 40, 0xE0203040);
    c.Text(192, 214, "12+", 0xFFFFFFFF, 2);
    add("T_12세.tga", c.Tga());
    Canvas a(256, 128, 0);
    a.Text(40, 50, "DEMO DATA", 0xFFF0F0F0, 2);
    add("T_도르벤성인.tga", a.Tga());
  }
  {
    // The logo over four tiles: the name across the upper two, a line under it on the lower two.
    Canvas top(512, 256, 0), bottom(512, 128, 0);
    const std::string name = "QUILLFEN";
    const int scale = 8, x0 = (512 - TextWidth(name, scale)) / 2;
    top.Text(x0 + 4, 124, name, 0xC0101020, scale);  // the shadow
    top.Text(x0, 120, name, 0xFFF4E6B0, scale);
    bottom.Text((512 - TextWidth("A DEMO WORLD", 3)) / 2, 20, "A DEMO WORLD", 0xFFE8EEF8, 3);
    for (int part = 0; part < 2; ++part) {
      Canvas t(256, 256, 0), b(256, 128, 0);
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) t.px[size_t(y) * 256 + x] = top.px[size_t(y) * 512 + part * 256 + x];
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) b.px[size_t(y) * 256 + x] = bottom.px[size_t(y) * 512 + part * 256 + x];
      add("T_R" + std::to_string(1 + part) + ".tga", t.Tga());
      add("T_R" + std::to_string(3 + part) + ".tga", b.Tga());
    }
  }
  return f;
}

std::vector<SampleFile> LoginUiWriter::PreviewSprites() {
  std::vector<SampleFile> f;
  // Palette: 1 clothes, 2 outline, 3 skin, 4 trousers or hair shade.
  auto body = [](uint32_t clothes) {
    return Sprite(Image(36, 64,
                        [](int x, int y) {
                          if (y < 8) return x >= 15 && x < 21 ? 3 : 0;           // neck
                          if (y < 40) {
                            if (x < 2 || x >= 34) return 0;
                            if (x < 6 || x >= 30) return y < 36 ? 3 : 0;        // arms
                            return x == 6 || x == 29 || y == 8 ? 2 : 1;          // torso
                          }
                          return (x >= 9 && x < 17) || (x >= 19 && x < 27) ? 4 : 0;  // legs
                        }),
                  {clothes, 0x202020, 0xF0C8A0, 0x40384C});
  };
  auto head = [](uint32_t hair, bool longHair) {
    return Sprite(Image(26, 26,
                        [longHair](int x, int y) {
                          const int dx = x - 13, dy = y - 14;
                          const bool face = dx * dx + dy * dy <= 100;
                          const int hy = y - 11;
                          const bool top = dx * dx + hy * hy <= 144 && y < 11;
                          const bool sides = longHair && (x < 5 || x > 20) && y < 24 && y > 6;
                          if (top || sides) return 1;
                          if (face) return (y == 15 && (x == 9 || x == 17)) ? 2 : 3;
                          return 0;
                        }),
                  {hair, 0x202020, 0xF0C8A0});
  };
  const ActDesc bodyAct = Standing(-18, -64, 36, 64, true, 0, -62);
  const ActDesc headAct = Standing(-13, -24, 26, 26, true, 0, 0);
  struct Job {
    const char* folder;
    uint32_t male, female;
  };
  for (const Job& job : {Job{"초보자", 0xA07040, 0xB08858}, Job{"검사", 0x6080B0, 0x7890C8}}) {
    AddSprite(f, std::string("인간족/몸통/남/") + job.folder + "_남", body(job.male), bodyAct);
    AddSprite(f, std::string("인간족/몸통/여/") + job.folder + "_여", body(job.female), bodyAct);
    // The layer order of every frame: the body first, then the head.
    for (const char* suffix : {"_남", "_여"})
      f.push_back({std::string("imf/") + job.folder + suffix + ".imf",
                   SpriteWriter::Imf(KitImf(4))});
  }
  // Every hair number the make window steps through (kHairStyles): 1, 2 and 4 are the first styles
  // of both sexes, 13 and 14 the make window's first choices; the others take their shade from a
  // ring of hair colours and are long every third number.
  struct Hair {
    uint32_t colour;
    bool longHair;
  };
  const std::map<int, Hair> named = {{1, {0x302018, false}},
                                     {2, {0x5A3A20, false}},
                                     {4, {0x803020, true}},
                                     {13, {0xE0C060, true}},
                                     {14, {0x404870, false}}};
  const uint32_t shades[] = {0x201810, 0x6A4A2A, 0xA05028, 0xC8A050, 0x707070,
                             0x503060, 0x2A4A6A, 0x8A2A2A, 0xD8D0C0};
  for (const char* sex : {"남", "여"}) {
    for (int number = 1; number <= kHairStyles; ++number) {
      const auto it = named.find(number);
      const Hair hair = it != named.end() ? it->second
                                          : Hair{shades[number % 9], number % 3 == 0};
      AddSprite(f, std::string("인간족/머리통/") + sex + "/" + std::to_string(number) + "_" + sex,
                head(hair.colour, hair.longHair), headAct);
    }
    // View id 5: a flowered hairband over the head.
    SprDesc band = Sprite(Image(28, 10,
                                [](int x, int y) {
                                  if (y < 3 || y > 6) return (x % 7 == 3 && y < 9) ? 3 : 0;
                                  return 1;
                                }),
                          {0xC03050, 0x202020, 0xFFF080});
    AddSprite(f, std::string("악세사리/") + sex + "/" + sex + "_꽃머리띠", band,
              Standing(-14, -28, 28, 10, true, 0, 0));
  }
  return f;
}

std::vector<SampleFile> LoginUiWriter::MapSprites() {
  std::vector<SampleFile> f;
  // The guide: a long robe with a hood, a staff at the side. Palette: 1 robe, 2 outline, 3 skin,
  // 4 hood and trim, 5 staff.
  SprDesc guide = Sprite(Image(34, 70,
                               [](int x, int y) {
                                 if (x >= 29 && x < 31 && y >= 4) return 5;  // staff
                                 const int dx = x - 15, dy = y - 11;
                                 if (y < 22) {
                                   if (dx * dx + dy * dy <= 36) return y == 11 && (x == 13 || x == 17) ? 2 : 3;
                                   return dx * dx + dy * dy <= 81 ? 4 : 0;  // the hood
                                 }
                                 const int half = 7 + (y - 22) / 4;  // the robe widens
                                 if (x < 15 - half || x > 15 + half) return 0;
                                 if (x == 15 - half || x == 15 + half || y == 69) return 2;
                                 return y % 12 == 0 ? 4 : 1;
                               }),
                         {0x3A5C8C, 0x182030, 0xE8C4A0, 0xD0B060, 0x7A5030});
  AddSprite(f, "NPC/1_M_01", guide, Standing(-17, -70, 34, 70, false, 0, 0));

  // The hornet: a striped round body, two wings and a sting. Palette: 1 yellow, 2 black, 3 wing,
  // 4 eye.
  auto hornet = [](int wingLift) {
    return Image(40, 36, [wingLift](int x, int y) {
      const int bx = x - 20, by = y - 22;
      const int w1x = x - 12, w1y = y - 8 + wingLift, w2x = x - 28, w2y = y - 8 + wingLift;
      if (bx * bx * 4 + by * by * 9 <= 900) {  // the body, 15 x 10
        if (bx * bx * 4 + by * by * 9 >= 760) return 2;
        if (x >= 30 && x <= 32 && y >= 20 && y <= 22) return 4;
        return (x / 5) % 2 ? 2 : 1;
      }
      if (x >= 3 && x < 6 && y >= 21 && y <= 23) return 2;  // the sting
      if (w1x * w1x + w1y * w1y * 4 <= 64 || w2x * w2x + w2y * w2y * 4 <= 64) return 3;
      return 0;
    });
  };
  SprDesc bee;
  bee.palImages = {hornet(0), hornet(3)};
  for (const auto& [i, c] : std::vector<std::pair<int, uint32_t>>{
           {1, 0xF0C020}, {2, 0x201808}, {3, 0xC8E0F0}, {4, 0xE02020}})
    bee.palette[size_t(i)] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
  ActDesc beeAct;
  // Stand, move, attack, hit and fallen: eight directions each, hovering 30 pixels up.
  for (int group = 0; group < 5; ++group)
    for (int dir = 0; dir < 8; ++dir) {
      const int frames = group == 1 ? 4 : group == 2 ? 3 : 1;
      std::vector<ActFrameDesc> fr(static_cast<size_t>(frames));
      for (int k = 0; k < frames; ++k) {
        const int lift = group == 4 ? 0 : 30, lunge = group == 2 ? k * 3 : group == 3 ? -4 : 0;
        fr[size_t(k)].layers.push_back(
            KitLayer(-20 + lunge, -36 - lift, 40, 36, group == 1 ? k % 2 : 0, dir >= 5));
      }
      beeAct.actions.push_back(std::move(fr));
      beeAct.delays.push_back(group == 1 ? 2.0f : 4.0f);
    }
  AddSprite(f, "몬스터/hornet", bee, beeAct);

  // The creature of a monster class the tables do not name ("1_ETC_01", the class names'
  // default, so that such a monster is seen and can be clicked): a round grey-green blob with two
  // eyes; the same groups as the hornet, on the ground.
  // Palette: 1 body, 2 outline, 3 eye, 4 shine.
  auto blob = [](int squash) {
    return Image(32, 28, [squash](int x, int y) {
      const int dx = x - 16, dy = y - 16 - squash / 2;
      const int rx = 15 + squash, ry = 11 - squash;
      const int d = dx * dx * ry * ry + dy * dy * rx * rx, r = rx * rx * ry * ry;
      if (d > r) return 0;
      if (d * 10 > r * 8) return 2;
      if ((x == 11 || x == 20) && y >= 12 && y <= 14) return 3;
      return x >= 8 && x <= 11 && y >= 8 && y <= 9 ? 4 : 1;
    });
  };
  SprDesc etc;
  etc.palImages = {blob(0), blob(2)};
  for (const auto& [i, c] : std::vector<std::pair<int, uint32_t>>{
           {1, 0x7A9A78}, {2, 0x24342A}, {3, 0x101010}, {4, 0xE0F0E0}})
    etc.palette[size_t(i)] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
  ActDesc etcAct;
  for (int group = 0; group < 5; ++group)
    for (int dir = 0; dir < 8; ++dir) {
      const int frames = group == 1 ? 4 : group == 2 ? 3 : 1;
      std::vector<ActFrameDesc> fr(static_cast<size_t>(frames));
      for (int k = 0; k < frames; ++k)
        fr[size_t(k)].layers.push_back(KitLayer(-16, -28 + (group == 4 ? 6 : 0), 32, 28,
                                                group == 1 ? k % 2 : 0, dir >= 5));
      etcAct.actions.push_back(std::move(fr));
      etcAct.delays.push_back(group == 1 ? 3.0f : 4.0f);
    }
  AddSprite(f, "몬스터/1_ETC_01", etc, etcAct);
  // The NPC of that class is the hidden one: the sprite every object starts with until its own
  // is set (effect parts, markers) and the NPCs meant to be unseen; a clear picture of an NPC's
  // size, so nothing of it shows.
  SprDesc hidden = Sprite(Image(20, 30, [](int, int) { return 0; }), {0x000000});
  AddSprite(f, "NPC/1_ETC_01", hidden, Standing(-10, -30, 20, 30, false, 0, 0));

  // The herb: three leaves on a stem. Palette: 1 leaf, 2 dark leaf, 3 stem.
  SprDesc herb = Sprite(Image(20, 20,
                              [](int x, int y) {
                                if (x >= 9 && x <= 10 && y >= 8) return 3;
                                auto leaf = [&](int cx, int cy) {
                                  const int dx = x - cx, dy = y - cy;
                                  return dx * dx + dy * dy * 3 <= 20;
                                };
                                if (leaf(10, 5)) return x < 10 ? 2 : 1;
                                if (leaf(5, 10) || leaf(15, 10)) return y < 10 ? 1 : 2;
                                return 0;
                              }),
                        {0x50C040, 0x2E7A28, 0x6A4A20});
  ActDesc herbAct;
  herbAct.actions.push_back({ActFrameDesc{}});
  herbAct.actions[0][0].layers.push_back(KitLayer(-10, -20, 20, 20));
  AddSprite(f, "아이템/herb", herb, herbAct);

  // The pathfinder (job 66): a broad-brimmed hat, a green cloak and a lit lantern held out at
  // the side. Palette: 1 cloak, 2 outline, 3 skin, 4 hat, 5 lantern glass, 6 lantern frame.
  SprDesc pathfinder = Sprite(Image(36, 66,
                                    [](int x, int y) {
                                      if (x >= 29 && x <= 33 && y >= 34 && y <= 41)
                                        return x == 29 || x == 33 || y == 34 || y == 41 ? 6 : 5;
                                      if (x == 31 && y >= 28 && y < 34) return 6;  // the handle
                                      if (y < 8) return x >= 8 && x < 24 && y >= 3 ? 4 : 0;
                                      if (y < 10) return x >= 2 && x < 30 ? 4 : 0;  // the brim
                                      const int dx = x - 16, dy = y - 15;
                                      if (y < 21) {
                                        if (dx * dx + dy * dy > 30) return 0;
                                        return y == 14 && (x == 14 || x == 18) ? 2 : 3;
                                      }
                                      const int half = 6 + (y - 21) / 5;  // the cloak widens
                                      if (x < 16 - half || x > 16 + half) return 0;
                                      if (x == 16 - half || x == 16 + half || y == 65) return 2;
                                      return x == 16 && y < 40 ? 2 : 1;
                                    }),
                              {0x3C7A44, 0x14241A, 0xE8C4A0, 0x6A4424, 0xF8E070, 0x403020});
  AddSprite(f, "NPC/1_F_01", pathfinder, Standing(-18, -66, 36, 66, false, 0, 0));
  return f;
}

void LoginUiWriter::AddButtonFaces(std::vector<SampleFile>& files, const std::string& base,
                                   const std::string& label, int w, int h) {
  AddButton(files, base, label, w, h);
}

}  // namespace datakit
