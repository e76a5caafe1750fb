// The login windows' wiping edit box.
#include "login/ui_login_edit.h"

#include "core/crypto/secure_wipe.h"
#include "ui/language/language.h"

// Overwrites the characters before emptying the box, including the language object's text while
// this box has the focus.
void UILoginEdit::WipeText() {
  if (HasFocus() && g_language && !g_language->m_text.empty())
    SecureWipe(g_language->m_text.data(), g_language->m_text.size());
  if (!m_text.empty()) SecureWipe(m_text.data(), m_text.size());
  SetText("");
}
