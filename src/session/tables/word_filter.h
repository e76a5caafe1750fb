// WordFilter: the forbidden words of manner.txt and the case-insensitive test of texts that the
// player writes for others to see.
#pragma once

#include <vector>

#include "session/tables/text_table.h"

class WordFilter {
 public:
  // Appends the words of `fileName` (one per line or '#'-ended field; blank-only items skipped).
  bool Load(const char* fileName);
  // Whether the text holds a listed word at any character start.
  bool HasBadWord(const char* text) const;
  bool IsClean(const char* text) const { return !HasBadWord(text); }
  size_t WordCount() const { return m_words.size(); }
  void Clear();

 private:
  std::vector<const char*> m_words;  // lower-cased, in file order
  TextBufferList m_buffers;
};

extern WordFilter g_wordFilter;
