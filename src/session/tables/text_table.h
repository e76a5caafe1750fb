// The loader of the '#'-separated text tables: TextBufferList owns the whole-file buffers that
// LoadTextTable cuts in place into items; the items are pointers into those buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TextBufferList {
 public:
  TextBufferList() = default;
  ~TextBufferList() { FreeAll(); }
  TextBufferList(const TextBufferList&) = delete;
  TextBufferList& operator=(const TextBufferList&) = delete;

  // Takes ownership of a buffer allocated with new[].
  void Add(char* buffer) { m_buffers.push_back(buffer); }
  // Deletes every buffer; every text taken from them is dangling afterwards.
  void FreeAll();
  size_t Count() const { return m_buffers.size(); }

 private:
  std::vector<char*> m_buffers;
};

enum TextTableMode : int {
  TEXTTABLE_FIELDS = 0,   // every '#'-ended field
  TEXTTABLE_LINES = 1,    // fields and the non-empty, non-"//" rest of each line
  TEXTTABLE_RECORDS = 2,  // as TEXTTABLE_LINES, with a null end mark after each '#'-ended field
};

// Reads `fileName` (through the language folder) and fills `items` with pointers into the
// buffer, which `buffers` then owns. False, with `items` empty and `buffers` untouched, when the
// file cannot be opened.
bool LoadTextTable(TextBufferList& buffers, std::vector<char*>& items, const char* fileName,
                   int mode);

// The decimal number at the start of a table text: leading blanks, an optional sign, digits up to
// the first other byte; 0 without digits. Values beyond 32 bits saturate.
int32_t TableDecimal(const char* text);
