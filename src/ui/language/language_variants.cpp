// The language objects of the Chinese, Thai and Arabic services: the phonetic key display of the
// Chinese input method, the Thai lexicon loaded at construction, and the Arabic object's identity.
#include <algorithm>

#include "ui/language/language.h"
#include "ui/language/thai_lexicon.h"

namespace {

// The phonetic keyboard: the keys in layout order, their classes as digits (class + 1) and their
// symbols. The symbols are held as Unicode and converted to the service's code page, so the same
// table serves both Chinese code pages.
constexpr uint8_t kPhoneticKeys[41] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'A',
                                       'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L',
                                       'N', 'M', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W',
                                       'X', 'Y', 'Z', 189, 186, 188, 190, 191};
constexpr char kPhoneticClasses[] = "11441443331111111132331233111121111133333";
constexpr char16_t kPhoneticSymbols[41] = {
    u'\u3105', u'\u3109', u'\u02C7', u'\u02CB', u'\u3113', u'\u02CA', u'\u02D9',
    u'\u311A', u'\u311E', u'\u3122', u'\u3107', u'\u3116', u'\u310F', u'\u310E',
    u'\u310D', u'\u3111', u'\u3115', u'\u3118', u'\u311B', u'\u3128', u'\u311C',
    u'\u3120', u'\u3119', u'\u3129', u'\u311F', u'\u3123', u'\u3106', u'\u3110',
    u'\u310B', u'\u3114', u'\u4E00', u'\u3112', u'\u310A', u'\u310C', u'\u3117',
    u'\u3108', u'\u3126', u'\u3124', u'\u311D', u'\u3121', u'\u3125'};
constexpr char16_t kFullWidthSpace = u'\u3000';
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
  const std::string blank = Narrow(std::u16string(1, kFullWidthSpace), 2);
  std::string cells[4] = {blank, blank, blank, blank};
  for (uint8_t k : m_phoneticKeys) {
    const PhoneticKey& key = m_phoneticTable[k];
    if (key.kind < 4) {
      std::string symbol = Narrow(std::u16string(1, key.symbol), 2);
      if (symbol.size() == 2) cells[key.kind] = symbol;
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
  const std::string blank = Narrow(std::u16string(1, kFullWidthSpace), 2);
  if (m_compString.size() >= 3 && m_compString.size() >= blank.size() &&
      m_compString.compare(m_compString.size() - blank.size(), blank.size(), blank) == 0)
    m_compString.resize(m_compString.size() - blank.size());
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
