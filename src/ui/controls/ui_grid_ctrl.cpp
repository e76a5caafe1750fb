/*
 * Sizes, paints and clicks a strip of text tabs with one set of code for both directions:
 * positions are reckoned along and across the strip, and DrawStripBox turns them into x and y.
 * Setup must come before the first AddItem, which reads the direction, tab length and thickness to
 * size the window. OnDraw and OnLBtnDown then work from the same tab length and m_selected.
 */
#include "ui/controls/ui_grid_ctrl.h"

#include <cstring>

#include "ui/controls/ui_control_util.h"

namespace {
constexpr uint32_t kGridTextShadow = 0xE0E0E0;
}  // namespace

void UIGridCtrl::Setup(int vertical, int tabLength, int thickness, uint32_t selectedColor,
                       uint32_t normalColor, uint32_t fillColor, uint32_t lineColor) {
  m_vertical = uint8_t(vertical != 0);
  m_tabLength = tabLength;
  m_thickness = thickness;
  m_selectedColor = selectedColor;
  m_normalColor = normalColor;
  m_fillColor = fillColor;
  m_lineColor = lineColor;
}

void UIGridCtrl::AddItem(const char* text) {
  if (!text) text = "";
  // m_count moves in step with m_texts, because OnDraw indexes the texts by it.
  m_texts.emplace_back(text);
  ++m_count;
  // Each added tab moves the selection back to the first without telling the parent.
  m_selected = 0;
  const int bytes = int(std::strlen(text));
  // Vertical text stands one character under the other: 12 pixels for each two bytes.
  const int needed = m_vertical ? (bytes / 2 + bytes % 2) * 12 : GetTextWidth(text, 0, 0, 12, 0);
  // Growth leaves 8 pixels to spare: 5 bytes of vertical text need 36, so a tab length of 30
  // becomes 44. Three such tabs, sharing their borders, take 43 * 3 + 1 = 130.
  if (m_tabLength < needed) m_tabLength = needed + 8;
  const int length = (m_tabLength - 1) * m_count + 1;
  if (m_vertical)
    Resize(m_thickness + 1, length);
  else
    Resize(length, m_thickness + 1);
}

void UIGridCtrl::DrawStripBox(int along, int across, int alongSize, int acrossSize,
                              uint32_t color) {
  if (m_vertical)
    DrawBox(across, along, acrossSize, alongSize, color);
  else
    DrawBox(along, across, alongSize, acrossSize, color);
}

void UIGridCtrl::DrawOutline(int along, int across, int alongSize, int acrossSize, uint32_t color) {
  DrawStripBox(along, across, alongSize, 1, color);
  DrawStripBox(along, across + acrossSize - 1, alongSize, 1, color);
  DrawStripBox(along, across, 1, acrossSize, color);
  DrawStripBox(along + alongSize - 1, across, 1, acrossSize, color);
}

void UIGridCtrl::OnDraw() {
  ClearDC(uictl::kKeyColor);
  const int textAcross = (m_thickness - 12) / 2 + 1;
  for (int i = 0; i < m_count; ++i) {
    const bool selected = i == m_selected;
    const int off = i * (m_tabLength - 1);
    // An unselected tab starts one pixel further in, so the selected one stands out.
    const int inset = selected ? 0 : 1;
    const uint32_t outline = selected ? m_selectedColor : m_normalColor;
    DrawStripBox(off + 1, inset + 1, m_tabLength - 2, m_thickness - inset, m_fillColor);
    // Five pixels past the inner edge: the tab stays open towards the window.
    DrawOutline(off, inset, m_tabLength, m_thickness - inset + 5, outline);
    const char* text = m_texts[size_t(i)].c_str();
    if (m_vertical) {
      const int along = off + (m_tabLength - GetVerticalTextHeight(text, 0, 0, 12, 0)) / 2;
      if (selected) {
        DrawVerticalText(textAcross + 1, along + 1, text, 0, 0, 12, kGridTextShadow);
        DrawVerticalText(textAcross, along, text, 0, 0, 12, 0);
      } else {
        DrawVerticalText(textAcross, along, text, 0, 0, 12, m_normalColor);
      }
    } else {
      const int along = off + (m_tabLength - GetTextWidth(text, 0, 0, 12, 0)) / 2;
      if (selected) {
        TextOutWithShadow(along, textAcross, text, 0, outline, kGridTextShadow, 0, 12);
      } else {
        uint32_t color = m_normalColor;
        TextOutWithColorCode(along, textAcross, text, 0, &color, 0, 12);
      }
    }
  }
  // The inner line, open beside the selected tab.
  const int stripLength = m_vertical ? m_h : m_w;
  // This has to follow the loop, since the fill of each tab also covers this line of pixels.
  DrawStripBox(0, m_thickness, stripLength, 1, m_lineColor);
  if (m_selected >= 0)
    DrawStripBox((m_tabLength - 1) * m_selected + 1, m_thickness, m_tabLength - 2, 1, m_fillColor);
}

void UIGridCtrl::OnLBtnDown(int x, int y) {
  const int along = m_vertical ? y : x;
  const int across = m_vertical ? x : y;
  // A tab length of 0 would divide by zero below.
  if (across <= 0 || across >= m_thickness || m_tabLength <= 0) return;
  if (along <= 0) return;
  // The tabs share their border pixel, but a click is counted in whole tab lengths.
  const int index = along / m_tabLength;
  if (index >= m_count || index == m_selected) return;
  // Set before the message, so that a parent reading m_selected already finds the new tab.
  m_selected = index;
  uictl::SendToParent(this, UM_GRIDCTRL_SELECT, index, 0);
  Invalidate();
}
