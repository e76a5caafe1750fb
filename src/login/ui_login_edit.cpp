// The login windows' text fields.
#include "login/ui_login_edit.h"

#include "core/crypto/secure_wipe.h"
#include "session/tables/code_page_text.h"

void UILoginEdit::SetText(const char* text) {
  WipeText();
  const char* p = text ? text : "";
  // Whole characters only: a double-byte character is never cut in half.
  const char* end = p;
  while (*end) {
    const char* next = CharNextInCodePage(end, 0);
    if (next - p > m_limit) break;
    end = next;
  }
  m_text.assign(p, static_cast<size_t>(end - p));
  Invalidate();
}

void UILoginEdit::WipeText() {
  if (!m_text.empty()) SecureWipe(m_text.data(), m_text.size());
  m_text.clear();
  Invalidate();
}

void UILoginEdit::OnDraw() {
  ClearDC(0xFFFF00FF);
  const std::string shown = m_maskChar ? std::string(m_text.size(), char(m_maskChar)) : m_text;
  TextOutA(0, 2, shown.c_str(), 0, 0, 12, m_textColor);
}

int UILoginEdit::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                         intptr_t a4) {
  if (message == UM_ENTER && m_parent) return m_parent->SendMsg(this, UM_ENTER, 0, 0, 0, 0);
  return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
}
