/*
 * Turns values into bars: skin pictures for the gauges with a source, plain filled boxes for the
 * others. Setters store numbers and call Invalidate; the arithmetic waits until OnDraw. A gauge
 * with a source keeps no values of its own but asks ReadGaugeSource at every draw, so a changed
 * session value shows at the next redraw. Percentages are cut, not rounded.
 */
#include "ui/controls/ui_gauge.h"

#include <cstdio>

#include "engine/formats/bitmap_res.h"
#include "session/companion_values.h"
#include "session/session.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_skin_mgr.h"

using uictl::Rgb;

namespace {

uint32_t ChipColor(int x, int y) { return g_skinMgr.GetChipColorRef(x, y); }

const CBitmapRes* GaugePicture(const char* rest) { return uictl::SkinBitmap(uictl::UIName(rest)); }

void DrawGaugeBackground(UIWindow* w) {
  w->DrawBitmap(0, 0, GaugePicture("basic_interface\\gze_bg.bmp"), false);
}

// The red (below 25 percent) or blue bar of a skinned gauge over its background: the left cap, a
// one-pixel middle slice repeated, the right cap.
void DrawGaugeBar(UIWindow* w, double percent) {
  // An exact 0 leaves the background bare, while a percentage between 0 and 1 still shows both
  // caps, as n is then 0.
  if (percent == 0) return;
  const char* color = percent < 25 ? "red" : "blue";
  // The caps take 4 pixels each, so only the width less 8 grows with the value. At a width of 108
  // and 50 percent n is 50: the slices stand at x 4 to 53 and the right cap at 54; at 100 percent
  // the cap starts at 104.
  const int64_t n = int64_t(w->m_w - 8) * int64_t(percent) / 100;
  char name[64];
  std::snprintf(name, sizeof name, "basic_interface\\gze%s_left.bmp", color);
  w->DrawBitmap(0, 0, GaugePicture(name), true);
  std::snprintf(name, sizeof name, "basic_interface\\gze%s_mid.bmp", color);
  if (const CBitmapRes* mid = GaugePicture(name)) {
    for (int64_t x = 4; x <= n + 3 && x < w->m_w; ++x) w->DrawBitmap(int(x), 0, mid, true);
  }
  std::snprintf(name, sizeof name, "basic_interface\\gze%s_right.bmp", color);
  if (n + 4 < w->m_w) w->DrawBitmap(int(n + 4), 0, GaugePicture(name), true);
}

// A source gauge: nothing while current exceeds maximum (the old picture stays), the background
// alone for a maximum of 0.
void DrawSourceGauge(UIWindow* w, int64_t current, int64_t maximum) {
  if (current > maximum) return;
  DrawGaugeBackground(w);
  if (maximum == 0) return;
  DrawGaugeBar(w, double(current) * 100.0 / double(maximum));
}

}  // namespace

GaugeValues ReadGaugeSource(int32_t source) {
  GaugeValues v;
  switch (source) {
    case kGaugeCharacter:
      v = {g_session.m_hp, g_session.m_maxHp, g_session.m_sp, g_session.m_maxSp};
      break;
    case kGaugeHomunculus: {
      const auto& s = g_session.m_homun.status;
      v = {s[kHomunHp], s[kHomunMaxHp], s[kHomunSp], s[kHomunMaxSp]};
      break;
    }
    case kGaugeMercenary: {
      const auto& s = g_session.m_merc.status;
      v = {s[kMercHp], s[kMercMaxHp], s[kMercSp], s[kMercMaxSp]};
      break;
    }
    // An unknown source keeps the zeros of v, which the skinned gauges show as a bare background.
    default:
      break;
  }
  return v;
}

// ---- skinned gauges ----

void UIGauge::SetValue(float percent) {
  m_value = percent;
  Invalidate();
}

void UIGauge::OnDraw() {
  DrawGaugeBackground(this);
  DrawGaugeBar(this, m_value);
}

void UIColorGauge::OnDraw() {
  const GaugeValues v = ReadGaugeSource(m_source);
  DrawSourceGauge(this, v.hp, v.maxHp);
}

void UIColorGauge2::OnDraw() {
  const GaugeValues v = ReadGaugeSource(m_source);
  DrawSourceGauge(this, v.sp, v.maxSp);
}

UIPercentGauge::UIPercentGauge() : m_backColor(Rgb(142, 142, 142)), m_barColor(Rgb(42, 75, 143)) {}

void UIPercentGauge::OnDraw() {
  if (m_vertical) {
    ClearDC(m_backColor);
    if (m_value != 0) {
      // The bar grows up from the bottom edge: 25 percent of a height of 60 gives 15 pixels,
      // starting at y 45.
      const int h = int(double(m_h) * m_value * 0.01);
      DrawBox(0, m_h - h, m_w, h, m_barColor);
    }
    return;
  }
  ClearDC(Rgb(0, 255, 255));
  DrawBox(1, 1, m_w - 2, m_h - 2, m_backColor);
  if (m_value != 0) DrawBox(1, 1, int(double(m_w - 2) * m_value * 0.01), m_h - 2, m_barColor);
  char text[32];
  std::snprintf(text, sizeof text, "%3ld%%", long(m_value));
  TextOutA(m_w / 2 - 20, m_h / 2 - 7, text, 0, 1, 16, Rgb(255, 255, 0));
}

// ---- value gauge ----

void UIValueGauge::OnDraw() {
  // Without both values, or with the value above the maximum, the old picture stays.
  if (!m_current || !m_maximum || *m_maximum < *m_current) return;
  ClearDC(ChipColor(26, 2));
  DrawBox(1, 1, m_w - 2, m_h - 2, ChipColor(30, 2));
  if (*m_maximum == 0) return;
  const double f = double(*m_current) / double(*m_maximum);
  if (f == 0) return;
  // The warning red replaces the chip colour below 25 percent unless m_keepChipColor is set.
  const uint32_t color = !m_keepChipColor && f * 100 < 25 ? Rgb(255, 0, 0) : ChipColor(2, 6);
  DrawBox(1, 1, int(f * (m_w - 2)), m_h - 2, color);
}

// Shows the percentage with one decimal, the rest cut off: 2 of 3 reads 66.6 %. A maximum of 0 is
// refused before the division.
void UIValueGauge::OnMouseHover(int, int) {
  if (!m_current || !m_maximum || *m_maximum < *m_current || *m_maximum == 0) return;
  const double x = double(*m_current) / double(*m_maximum) * 100;
  const int whole = int(x);
  char text[48];
  std::snprintf(text, sizeof text, "%d.%d %%", whole, int((x - whole) * 10));
  uictl::ShowBalloon(this, 0, -16, text, Rgb(255, 255, 255));
}

// ---- HP/SP bars ----

UIHpSpBarBase::UIHpSpBarBase()
    : m_borderColor(Rgb(20, 25, 155)),
      m_row1Color(Rgb(68, 68, 68)),
      m_hpColor(Rgb(22, 234, 37)),
      m_row2Color(Rgb(68, 68, 68)),
      m_spColor(Rgb(29, 101, 219)) {}

// Multiplying before dividing keeps small shares from vanishing; the result is still cut, so 1 of
// 200 is 0 and draws no bar.
int64_t UIHpSpBarBase::Percent(int64_t current, int64_t maximum) {
  return maximum != 0 ? current * 100 / maximum : 0;
}

// Two pixels come off for the border on both sides: at a width of 60, 100 percent gives 58 and 50
// percent 28. At 3 percent, 1.8 less 2 is negative and nothing is drawn.
void UIHpSpBarBase::DrawBar(int64_t percent, int y, int h, uint32_t color) {
  const int width = int(double(percent) * m_w * 0.01 - 2);
  if (width > 0) DrawBox(1, y, width, h, color);
}

void UIHpSpBarBase::DrawTwoRows(int64_t hp, int64_t maxHp, int64_t sp, int64_t maxSp,
                                uint32_t lowHpColor) {
  ClearDC(m_borderColor);
  // Three border lines come off the height before it is halved. A height of 9 gives rows of 3 at y
  // 1 and 5, with the border showing at y 0, 4 and 8.
  const int rowH = (m_h - 3) / 2, row2Y = m_h / 2 + 1;
  DrawBox(1, 1, m_w - 2, rowH, m_row1Color);
  DrawBox(1, row2Y, m_w - 2, rowH, m_row2Color);
  if (maxHp == 0 || maxSp == 0) return;
  const int64_t qh = Percent(hp, maxHp), qs = Percent(sp, maxSp);
  if (qh != 0) DrawBar(qh, 1, rowH, qh < 25 ? lowHpColor : m_hpColor);
  if (qs != 0) DrawBar(qs, row2Y, rowH, m_spColor);
}

void UIHpSpBar::SetHp(int32_t current, int32_t maximum) {
  m_hp = current;
  m_maxHp = maximum;
  Invalidate();
}

void UIHpSpBar::OnDraw() {
  ClearDC(m_borderColor);
  DrawBox(1, 1, m_w - 2, m_h - 2, m_row1Color);
  const int64_t q = Percent(m_hp, m_maxHp);
  if (m_maxHp != 0 && q != 0) DrawBar(q, 1, m_h - 2, m_hpColor);
}

UIHpSpBar2::UIHpSpBar2() : m_lowHpColor(Rgb(234, 22, 22)) {}

void UIHpSpBar2::SetHp(int32_t current, int32_t maximum) {
  m_hp = current;
  m_maxHp = maximum;
  Invalidate();
}

void UIHpSpBar2::SetSp(int32_t current, int32_t maximum) {
  m_sp = current;
  m_maxSp = maximum;
  Invalidate();
}

void UIHpSpBar2::OnDraw() {
  if (m_twoRows) {
    DrawTwoRows(m_hp, m_maxHp, m_sp, m_maxSp, m_lowHpColor);
    return;
  }
  ClearDC(m_borderColor);
  DrawBox(1, 1, m_w - 2, m_h - 2, m_row1Color);
  const int64_t q = Percent(m_hp, m_maxHp);
  if (m_maxHp != 0 && q != 0) DrawBar(q, 1, m_h - 2, q < 25 ? m_lowHpColor : m_hpColor);
}

UIHpSpBar3::UIHpSpBar3() : m_lowHpColor(Rgb(234, 22, 22)) {}

void UIHpSpBar3::OnDraw() {
  const GaugeValues v = ReadGaugeSource(m_source);
  // DrawTwoRows drops both bars when either maximum is 0, so a maximum below 1 is raised to 1
  // here: a source without SP still shows its HP bar.
  DrawTwoRows(v.hp, v.maxHp < 1 ? 1 : v.maxHp, v.sp, v.maxSp < 1 ? 1 : v.maxSp, m_lowHpColor);
}
