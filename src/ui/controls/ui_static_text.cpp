#include "ui/controls/ui_static_text.h"

#include "ui/controls/ui_control_util.h"

using uictl::Rgb;

void UIStaticText::OnDraw() {
  ClearDC(m_opaque ? Rgb(m_bgR, m_bgG, m_bgB) : uictl::kKeyColor);
  const char* t = m_text.c_str();
  if (m_shadow) TextOutA(1, 1, t, 0, m_fontKind, m_fontHeight, Rgb(255, 255, 255));
  if (m_outline) {
    static const int kOffsets[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (const auto& o : kOffsets)
      TextOutA(o[0], o[1], t, 0, m_fontKind, m_fontHeight, Rgb(150, 150, 150));
  }
  TextOutA(0, 0, t, 0, m_fontKind, m_fontHeight, Rgb(m_textR, m_textG, m_textB));
}

void UIStaticText::SetText(const char* text, int outline) {
  m_text = m_fullText = text ? text : "";
  m_shortened = 0;
  m_outline = outline ? 1 : 0;
  Invalidate();
}

void UIStaticText::SetShortenText(const char* text) {
  m_fullText = text ? text : "";
  m_shortened = 0;
  m_text = m_fullText;
  if (m_surface && GetTextWidth(m_fullText.c_str(), 0, m_fontKind, m_fontHeight, 0) > m_w) {
    m_shortened = 1;
    std::string copy = m_fullText;
    while (GetTextWidth(m_text.c_str(), 0, m_fontKind, m_fontHeight, 0) > m_w) {
      if (copy.size() < 2) {
        m_text = copy + "...";
        break;
      }
      // A double-byte character of the code page has the high bit set in both bytes.
      const size_t n = copy.size();
      const bool wide = (uint8_t(copy[n - 1]) & 0x80) && (uint8_t(copy[n - 2]) & 0x80);
      copy.resize(n - (wide ? 2 : 1));
      m_text = copy + "...";
    }
  }
  Invalidate();
}

void UIStaticText::SetTextFit(const char* text) {
  m_text = m_fullText = text ? text : "";
  m_shortened = 0;
  Invalidate();
  if (!m_opaque && m_parent) m_parent->Invalidate();
  Resize(GetTextWidth(m_text.c_str(), 0, m_fontKind, m_fontHeight, 0) + 2, m_h);
}

void UIStaticText::SetTextColor(int r, int g, int b) {
  m_textR = r;
  m_textG = g;
  m_textB = b;
  Invalidate();
}

void UIStaticText::SetFont(int kind, int height) {
  m_fontKind = kind;
  m_fontHeight = height;
}

void UIStaticText::OnLBtnDown(int x, int y) {
  if (m_parent) m_parent->OnLBtnDown(x + m_x, y + m_y);
}
void UIStaticText::OnLBtnDblClk(int x, int y) {
  if (m_parent) m_parent->OnLBtnDblClk(x + m_x, y + m_y);
}
void UIStaticText::OnMouseMove(int x, int y) {
  OnMouseHover(x, y);
  if (m_parent) m_parent->OnMouseMove(x + m_x, y + m_y);
}
void UIStaticText::OnMouseHover(int, int) {
  if (m_shortened) uictl::ShowBalloon(this, -6, -4, m_fullText.c_str(), 0xFFFFFF);
}
void UIStaticText::OnMouseShape(int x, int y) {
  if (m_parent) m_parent->OnMouseShape(x + m_x, y + m_y);
}
void UIStaticText::OnLBtnUp(int x, int y) {
  if (m_parent) m_parent->OnLBtnUp(x + m_x, y + m_y);
}
void UIStaticText::OnRBtnDown(int x, int y) {
  if (m_parent) m_parent->OnRBtnDown(x + m_x, y + m_y);
}
void UIStaticText::OnRBtnUp(int x, int y) {
  if (m_parent) m_parent->OnRBtnUp(x + m_x, y + m_y);
}
void UIStaticText::OnWheel(int delta) {
  if (m_parent) m_parent->OnWheel(delta);
}
