// The language object's part of the main window procedure's services: every call goes to the
// active object, and does nothing before one is chosen.
#include "core/app_services.h"
#include "ui/language/language.h"

intptr_t DefaultAppServices::LanguageProcessMessage(plat::win::Window* window, uint32_t msg,
                                                    uintptr_t wParam, intptr_t lParam,
                                                    bool* handled) {
  *handled = false;
  return g_language ? g_language->ProcessMessage(window, msg, wParam, lParam, handled) : 0;
}

int DefaultAppServices::ImeCandidateCount() {
  return g_language ? g_language->m_candidateCount : 0;
}

int DefaultAppServices::ImeSelectedCandidate() {
  return g_language ? g_language->m_selectedCandidate : 0;
}

std::string DefaultAppServices::ImeCandidateNarrow(int index) {
  return g_language ? g_language->ToNarrow(index) : std::string();
}

int DefaultAppServices::ImeCompLength() { return g_language ? g_language->GetCompLength() : 0; }

// The desktop's input method withholds the keys it consumes, so no processed key is reported.
uint32_t DefaultAppServices::ImeVirtualKey(plat::win::Window*) { return 0; }

void DefaultAppServices::LanguageOnImeKey(uint32_t key) {
  if (g_language) g_language->OnImeKey(key);
}

void DefaultAppServices::LanguageOnKeyDown(uint32_t key, intptr_t lParam) {
  if (g_language) g_language->OnKeyDown(key, lParam);
}

void DefaultAppServices::LanguageOnChar(uint32_t c, intptr_t lParam) {
  if (g_language) g_language->OnChar(c, lParam);
}

