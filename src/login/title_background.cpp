// The title background: the hit test and drag are a pure function of the mouse and the offsets;
// the drawing turns the quads into textured rectangles.
#include "login/title_background.h"

#include <cstdio>

#include "core/client_info.h"
#include "core/mode.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "platform/clock.h"
#include "session/tables/code_page_text.h"
#include "ui/ui_window_mgr.h"

namespace {

// Runs the draggable title picture: the mouse moves a few offsets, and the offsets place the
// textured rectangles. Each frame DrawTitleBackground calls UpdateTitleDrag, which changes the
// offsets and the grabbed element kept in the window manager, then draws what TitleBackgroundQuads
// builds from those same offsets. Both functions measure in a quarter of the screen width and a
// third of its height, so a picture and its hit box have to be changed together. The enum indexes
// TitleOffsets and has no kX4, because the tape band moves only vertically.
enum : size_t { kX1, kY1, kX2, kY2, kX3, kY3, kY4, kX5, kY5, kX6, kY6 };

bool Inside(double v, double low, double high) { return low < v && v < high; }

// The second picture set of the other services' variant 0.
bool UsesSecondSet(int32_t serviceType, int32_t variant) {
  return serviceType != SERVICE_KOREA && variant == 0;
}

}  // namespace

void UpdateTitleDrag(const TitleMouse& m, int screenWidth, int screenHeight, int32_t serviceType,
                     int32_t variant, TitleOffsets& o, uint8_t& grabbed) {
  // The units are whole pixels held as doubles, so the fractions below keep their precision: a
  // 1024 x 768 screen gives u = 256 and h = 256.
  const double u = static_cast<int16_t>(screenWidth / 4);
  const double h = static_cast<int16_t>(screenHeight / 3);
  const double x = m.x, y = m.y;
  if (m.button == BTN_PRESSED) {
    // Each press starts from nothing grabbed, so a press on empty background ends the earlier
    // grab.
    grabbed = kTitleNone;
    // With zero offsets at 1024 x 768 this box spans x 870.4 to 998.4 and y 51.2 to 153.6, bounds
    // excluded.
    if (Inside(x, o[kX3] + 3.4 * u, o[kX3] + 3.9 * u) && Inside(y, o[kY3] + 0.2 * h, o[kY3] + 0.6 * h))
      grabbed = kTitleAgeMark;
    if (Inside(x, o[kX2] + 3.3 * u, o[kX2] + 3.9 * u) && Inside(y, o[kY2] + 2.4 * h, o[kY2] + 2.8 * h))
      grabbed = kTitleAdultsMark;
    if (Inside(x, o[kX1] + 0.1 * u, o[kX1] + 1.8 * u) && Inside(y, o[kY1] + 0.3 * h, o[kY1] + 1.2 * h))
      grabbed = kTitleLogo;
    if (serviceType != SERVICE_KOREA && variant > 0 &&
        Inside(x, o[kX5] + 2.2 * u, o[kX5] + 3.5 * u) && Inside(y, o[kY5], o[kY5] + 3 * h))
      grabbed = kTitleElement5;
    // The tests are separate ifs, so the last match wins. The tape tests only y and takes a press
    // from the adults mark where the two overlap, from 2.7 h to 2.8 h at zero offsets.
    if (Inside(y, o[kY4] + 2.7 * h, o[kY4] + 3.0 * h)) grabbed = kTitleTape;
    return;
  }
  if (m.button != BTN_HELD) return;
  const auto add = [](int16_t& v, int d) { v = static_cast<int16_t>(v + d); };
  switch (grabbed) {
    case kTitleLogo: add(o[kX1], m.dx), add(o[kY1], m.dy); break;
    case kTitleAdultsMark: add(o[kX2], m.dx), add(o[kY2], m.dy); break;
    case kTitleAgeMark: add(o[kX3], m.dx), add(o[kY3], m.dy); break;
    case kTitleElement6: add(o[kX6], m.dx), add(o[kY6], m.dy); break;
    case kTitleTape:
      // A step that would lift the band above its resting place is dropped whole, not clamped:
      // offset 3 with dy -5 stays 3.
      if (o[kY4] + m.dy >= 0) add(o[kY4], m.dy);
      break;
    case kTitleElement5:
      if (serviceType != SERVICE_KOREA || o[kX5] + m.dx >= 0) add(o[kX5], m.dx);
      break;
    default: break;
  }
}

std::vector<TitleQuad> TitleBackgroundQuads(const TitleOffsets& o, int screenWidth,
                                            int screenHeight, int32_t serviceType,
                                            int32_t variant) {
  const int u = static_cast<int16_t>(screenWidth / 4);
  const int h = static_cast<int16_t>(screenHeight / 3);
  std::vector<TitleQuad> quads;
  char name[64];
  const char* tileFormat = UsesSecondSet(serviceType, variant) ? "T2_배경%d-%d.bmp" : "T_배경%d-%d.bmp";
  for (int c = 1; c <= 4; ++c) {
    for (int r = 1; r <= 3; ++r) {
      // The row comes before the column in the name: r = 3, c = 2 is tile 3-2, drawn at left u,
      // top 2 h.
      std::snprintf(name, sizeof name, tileFormat, r, c);
      quads.push_back({name, (c - 1) * u, (r - 1) * h, c * u, r * h});
    }
  }
  for (int n = 1; n <= 4; ++n) {
    std::snprintf(name, sizeof name, "T_테입%d.tga", n);
    quads.push_back({name, (n - 1) * u, static_cast<int>(o[kY4] + 2.5 * h), n * u,
                     static_cast<int>(o[kY4] + 3.0 * h)});
  }
  const int ageLeft = static_cast<int>(o[kX3] + 3.0 * u);
  quads.push_back({"T_12세.tga", ageLeft, o[kY3], ageLeft + u, o[kY3] + h});
  const int adultsLeft = static_cast<int>(o[kX2] + 3.1 * u);
  const int adultsTop = static_cast<int>(o[kY2] + 2.4 * h);
  quads.push_back({"T_도르벤성인.tga", adultsLeft, adultsTop, adultsLeft + u,
                   static_cast<int>(o[kY2] + 2.4 * h + 0.5 * h)});
  int row = 0;
  // Exactly two rows: y is 0.1 h, then 1.1 h, and 2.1 h ends the loop. The second row is half as
  // high, and the pictures number 1, 2 above and 3, 4 below.
  for (double y = o[kY1] + 0.1 * h; y < o[kY1] + 2.0 * h; y += h, ++row) {
    for (int column = 0; column < 2; ++column) {
      const int left = static_cast<int>(o[kX1] + column * u + 0.2 * u);
      std::snprintf(name, sizeof name, "T_R%d.tga", 2 * row + column + 1);
      const double bottom = row == 0 ? y + h : y + 0.5 * h;
      quads.push_back({name, left, static_cast<int>(y), left + u, static_cast<int>(bottom)});
    }
  }
  return quads;
}

int32_t TitleVariant() {
  // The static is set on the first call, so the hit test and the drawing see one variant for the
  // whole run; second 47 gives 3.
  static const int32_t variant = plat::GetLocalTime().second % 4;
  return variant;
}

void DrawTitleBackground() {
  if (!g_renderer) return;
  const int w = windowMgr.ScreenWidth(), h = windowMgr.ScreenHeight();
  const int32_t service = GetServiceType();
  int button = g_mouse.IsSwapped() ? g_mouse.GetRBtn() : g_mouse.GetLBtn();
  // The drag runs before the quads are built, so a dragged picture follows the mouse within the
  // same frame.
  UpdateTitleDrag({g_mouse.GetXPos(), g_mouse.GetYPos(), g_mouse.GetXDelta(), g_mouse.GetYDelta(),
                   button},
                  w, h, service, TitleVariant(), windowMgr.m_titleValues, windowMgr.m_titleByte);
  for (const TitleQuad& q :
       TitleBackgroundQuads(windowMgr.m_titleValues, w, h, service, TitleVariant())) {
    const std::string path = std::string("유저인터페이스\\") + q.picture;
    CTexture* texture = g_textureCache.GetTexture(Korean(path.c_str()), false);
    Mode::DrawTexture(q.left, q.top, q.right, q.bottom, 0, 0.0999f, 0xFFFFFFFF, texture, 0, 0, 1,
                      1);
  }
}
