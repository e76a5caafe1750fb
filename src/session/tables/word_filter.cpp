// The word filter: loading manner.txt and the substring test at character starts.
#include "session/tables/word_filter.h"

#include <cstring>
#include <string>

#include "core/client_info.h"
#include "session/tables/code_page_text.h"

WordFilter g_wordFilter;

bool WordFilter::Load(const char* fileName) {
  std::vector<char*> items;
  if (!LoadTextTable(m_buffers, items, fileName, TEXTTABLE_LINES)) return false;
  for (char* item : items) {
    if (item[std::strspn(item, " \t")] == 0) continue;
    LowerCaseByChars(item);
    m_words.push_back(item);
  }
  return true;
}

bool WordFilter::HasBadWord(const char* text) const {
  if (m_words.empty()) return false;
  // The whole text is tested, however long the edit box that held it.
  std::string copy = text;
  LowerCaseByChars(copy.data());
  const char* const end = copy.c_str() + copy.size();
  for (const char* p = copy.c_str(); p < end; p = CharNextInCodePage(p, g_codePage)) {
    const size_t left = static_cast<size_t>(end - p);
    for (const char* word : m_words) {
      const size_t length = std::strlen(word);
      if (length <= left && std::memcmp(p, word, length) == 0) return true;
    }
  }
  return false;
}

void WordFilter::Clear() {
  m_words.clear();
  m_buffers.FreeAll();
}
