// ThaiLexicon: a dictionary of Thai words (code page 874) held as a compact trie, with the
// character class table, that cuts text into word segments by longest matching. It reads and
// writes the lexicon file and builds the trie from single words.
//
// File layout (little-endian): 256 reserved bytes; 255, 2, 2, 0; word count; node count; check
// (node count + 2 x word count); data size; the valid flag 1 and three zero bytes; then the trie.
// Trie: a level block is one 3-byte entry per sibling (0x80 when the path to the list is a word,
// plus the body's 22-bit offset), then a terminator (0x40, plus 0x80 for a word). A plain body is
// the node's byte and its children's level block, or 0xC0 for a leaf. A chain body is a count
// below 32, then each node's byte with the marker 2 where a word ends; a marker with bit 4 ends a
// chain whose last node has children, and their level block follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ThaiLexicon {
 public:
  // Class bits of a byte.
  enum : uint32_t {
    kThai = 0x1,
    kAlnum = 0x2,
    kFullStop = 0x4,
    kOpenBracket = 0x10,
    kCloseBracket = 0x20,
    kQuestion = 0x40,
    kNoWordStart = 0x100,
    kAbbreviation = 0x200,
    kPunctuation = 0x400,
    kLeadingVowel = 0x1000,
    kFollowingVowel = 0x2000,
    kSign = 0x4000,
    kToneMark = 0x8000,
    kDigit = 0x10000,
    kConsonant = 0x20000,
    kUpper = 0x100000,
    kLower = 0x200000,
    kSpace = 0x1000000,
    kNoChar = 0x2000000,
  };
  enum : int { kStrictLatin = 0x4 };  // BreakWords flag: stricter grouping of Latin text
  static constexpr size_t kHeaderSize = 280;
  static constexpr size_t kMaxData = size_t{1} << 22;  // offsets are 22 bits
  static constexpr int kAtEnd = 1000;                  // MatchLength at the terminator

  ThaiLexicon();
  ~ThaiLexicon();
  ThaiLexicon(const ThaiLexicon&) = delete;
  ThaiLexicon& operator=(const ThaiLexicon&) = delete;

  // Drops any trie, reads "..\\ftwrk.lex" through the file layer and copies the class table.
  // True once the empty lexicon exists, whether or not the file was read.
  bool Load();
  // Reads a lexicon file (a path of the file layer). False, with no data, for a missing, short
  // or inconsistent file.
  bool Read(const char* fileName);
  // The same from bytes in memory.
  bool ReadBytes(const uint8_t* data, size_t size);
  // Writes the header and the compiled data, replacing the file (a plain disk path).
  bool Write(const char* fileName) const;
  // The file image: header and compiled data.
  std::vector<uint8_t> Image() const;
  bool AddWord(const uint8_t* word, size_t length);
  bool AddWord(const std::string& word) {
    return AddWord(reinterpret_cast<const uint8_t*>(word.data()), word.size());
  }
  // Compiles the added words once; false when the trie would not fit 22-bit offsets.
  bool Compile();
  bool Contains(const char* text) const;
  // Length of the longest word at `p` (ending before `end` or the terminator); kAtEnd at the
  // terminator itself.
  int MatchLength(const uint8_t* p, const uint8_t* end) const;
  // Cuts `text` (length 0: zero-terminated) into segments, writing their lengths to `out` and a
  // closing 0, never more than `capacity` entries in all. Returns the number of segments.
  int BreakWords(const char* text, size_t length, uint8_t* out, size_t capacity, int flags);
  bool JoinsPrevious(uint8_t previous, uint8_t current, int flags) const;
  uint32_t GetClass(uint8_t c) const { return m_classes[c]; }
  bool HasClass(uint8_t c, uint32_t mask) const { return (m_classes[c] & mask) != 0; }

  bool HasData() const { return !m_data.empty(); }
  uint32_t WordCount() const { return m_wordCount; }
  uint32_t NodeCount() const { return m_nodeCount; }
  const std::vector<uint8_t>& Data() const { return m_data; }

 private:
  struct Node;
  void Clear();
  size_t WriteLevel(const Node* first, bool wordFlag, size_t pos);
  size_t MeasureLevel(const Node* first) const;

  std::unique_ptr<Node> m_root;  // the building tree
  uint32_t m_wordCount = 0;
  uint32_t m_nodeCount = 0;
  std::vector<uint8_t> m_data;  // compiled trie
  uint32_t m_classes[256];
};

// The lexicon of the Thai language object.
extern ThaiLexicon g_thaiLexicon;
