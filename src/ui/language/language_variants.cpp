// The language objects of the Chinese, Thai and Arabic services: the phonetic key display of the
// Chinese input method, the Thai lexicon loaded at construction, and the Arabic object's identity.
#include <algorithm>

#include "ui/language/language.h"
#include "ui/language/thai_lexicon.h"

namespace {

// The phonetic keyboard: the keys in layout order, their classes as digits (class + 1) and their
// symbols as code-page-950 double-byte characters (high byte first), which both Chinese services
// show as they are.
constexpr uint8_t kPhoneticKeys[41] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'A',
                                       'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
                                       'N', 'M', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W',
                                       'X', 'Y', 'Z', 189, 186, 188, 190, 191};
constexpr char kPhoneticClasses[] = "11441443331111111132331233111121111133333";
constexpr uint16_t kPhoneticSymbols[41] = {
    0xA374, 0xA378, 0xA3BE, 0xA3BF, 0xA3A4, 0xA3BD, 0xA3BB,
    0xA3AB, 0xA3AF, 0xA3B3, 0xA376, 0xA3A7, 0xA37E, 0xA37D,
    0xA37C, 0xA3A2, 0xA3A6, 0xA3A9, 0xA3AC, 0xA3B9, 0xA3AD,
    0xA3B1, 0xA3AA, 0xA3BA, 0xA3B0, 0xA3B4, 0xA375, 0xA3A1,
    0xA37A, 0xA3A5, 0xA440, 0xA3A3, 0xA379, 0xA37B, 0xA3A8,
    0xA377, 0xA3B7, 0xA3B5, 0xA3AE, 0xA3B2, 0xA3B6};
// The full-width space of code page 950.
constexpr char kBlankCell[] = "\xA1\x40";
constexpr uint8_t kNoClass = 4;

}  // namespace

CLanguageChinese::CLanguageChinese() {
  for (int i = 0; i < 41; ++i) {
    PhoneticKey& key = m_phoneticTable[kPhoneticKeys[i]];
    key.kind = static_cast<uint8_t>(kPhoneticClasses[i] - '1');
    key.symbol = kPhoneticSymbols[i];
  }
}

CLanguageChinese::~CLanguageChinese() = default;

void CLanguageChinese::OnImeKey(uint32_t vk) {
  if (vk == 8) {
    if (!m_phoneticKeys.empty()) m_phoneticKeys.pop_back();
    return;
  }
  const uint8_t key = static_cast<uint8_t>(vk);
  const uint8_t kind = m_phoneticTable[key].kind;
  auto same = std::find_if(m_phoneticKeys.begin(), m_phoneticKeys.end(),
                           [&](uint8_t k) { return m_phoneticTable[k].kind == kind; });
  if (same != m_phoneticKeys.end()) m_phoneticKeys.erase(same);
  m_phoneticKeys.push_back(key);
}

const char* CLanguageChinese::GetCompString() {
  // Four cells (initial, medial, final, tone), each a full-width space until a key fills it.
  std::string cells[4] = {kBlankCell, kBlankCell, kBlankCell, kBlankCell};
  for (uint8_t k : m_phoneticKeys) {
    const PhoneticKey& key = m_phoneticTable[k];
    if (key.kind < 4) {
      const char symbol[] = {static_cast<char>(key.symbol >> 8), static_cast<char>(key.symbol)};
      cells[key.kind].assign(symbol, 2);
    }
  }
  m_compDisplayText = cells[0] + cells[1] + cells[2] + cells[3];
  return m_compDisplayText.c_str();
}

int CLanguageChinese::GetCompLength() {
  if (m_phoneticKeys.size() == 1 && m_phoneticTable[m_phoneticKeys[0]].kind == kNoClass) return 0;
  return static_cast<int>(m_phoneticKeys.size());
}

void CLanguageChinese::UpdateCompString() {
  CLanguage::UpdateCompString();
  // The input method pads an unfinished syllable with a full-width space; it is not shown.
  if (m_compString.size() >= 3 && m_compString.compare(m_compString.size() - 2, 2, kBlankCell) == 0)
    m_compString.resize(m_compString.size() - 2);
}

void CLanguageChinese::OnCompositionChanged() {
  if (m_phoneticKeys.empty()) return;
  const uint8_t last = m_phoneticKeys.back();
  m_phoneticKeys.clear();
  if (m_phoneticTable[last].kind < kNoClass) m_phoneticKeys.push_back(last);
}

void CLanguageChinese::OnEndComposition() { m_phoneticKeys.clear(); }

CLanguageThai::CLanguageThai() { m_lexiconLoaded = g_thaiLexicon.Load() ? 1 : 0; }

CLanguageThai::~CLanguageThai() = default;

const char* CLanguageThai::CharNext(const char* p, const char* unused) {
  return CLanguage::CharNext(p, unused);
}

CLanguageArabic::~CLanguageArabic() = default;
