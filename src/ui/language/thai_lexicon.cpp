// ThaiLexicon: reading, writing, building and matching the word trie, and word breaking by
// longest matching. Every read of the trie is bounds-checked: a damaged file can only make
// words fail to match.
#include "ui/language/thai_lexicon.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/file.h"

// Keeps a word trie in two forms and cuts text with it. AddWord grows a tree of nodes, siblings
// linked by `next` in ascending byte order, and Compile flattens that tree into m_data, which
// ReadBytes can also fill directly. Contains, MatchLength and BreakWords step through m_data with
// TrieReader and TrieWalk and do not look at the tree. Words added one by one therefore need
// Compile before they can be matched or written out; BreakWords on empty data calls Load, which
// drops the tree.
struct ThaiLexicon::Node {
  uint8_t byte = 0;
  uint8_t wordEnd = 0;
  std::unique_ptr<Node> next;
  std::unique_ptr<Node> child;
};

ThaiLexicon g_thaiLexicon;

namespace {

constexpr const char* kLexiconFile = "..\\ftwrk.lex";
// Markers and chain counts lie below 32 and word bytes are expected at 32 or above, so a reader
// tells them apart by value alone.
constexpr uint8_t kChainMarkerWord = 2;
constexpr uint8_t kChainMarkerLevel = 4;
constexpr size_t kMaxChain = 31;  // the count byte stays below 32
constexpr uint8_t kLevelWordFlag = 0x80;
constexpr uint8_t kTerminator = 0x40;
constexpr size_t kNone = static_cast<size_t>(-1);

struct ClassRange {
  uint8_t first, last;
  uint32_t bits;
};

// The character classes of TIS-620 / code page 874 bytes; bytes not listed are 0.
constexpr ClassRange kClassRanges[] = {
    {0x20, 0x20, 0x1000000}, {0x21, 0x27, 0x400},   {0x28, 0x28, 0x10},     {0x29, 0x29, 0x20},
    {0x2A, 0x2D, 0x400},     {0x2E, 0x2E, 0x404},   {0x2F, 0x2F, 0x400},    {0x30, 0x39, 0x10002},
    {0x3A, 0x3B, 0x400},     {0x3C, 0x3C, 0x10},    {0x3D, 0x3D, 0x400},    {0x3E, 0x3E, 0x20},
    {0x3F, 0x3F, 0x40},      {0x40, 0x40, 0x400},   {0x41, 0x5A, 0x100002}, {0x5B, 0x5B, 0x10},
    {0x5C, 0x5C, 0x400},     {0x5D, 0x5D, 0x20},    {0x5E, 0x60, 0x400},    {0x61, 0x7A, 0x200002},
    {0x7B, 0x7B, 0x10},      {0x7C, 0x7C, 0x400},   {0x7D, 0x7D, 0x20},     {0x7E, 0x7E, 0x400},
    {0x80, 0x80, 0x20001},   {0x81, 0x84, 0x101},   {0x85, 0x85, 0x400},    {0x86, 0x89, 0x8101},
    {0x8A, 0x8A, 0x4101},    {0x8B, 0x8E, 0x8101},  {0x8F, 0x8F, 0x4101},   {0x90, 0x90, 0x20001},
    {0x91, 0x91, 0x414},     {0x92, 0x92, 0x424},   {0x93, 0x93, 0x414},    {0x94, 0x94, 0x424},
    {0x95, 0x97, 0x400},     {0x98, 0x9A, 0x4101},  {0x9B, 0x9E, 0x8101},   {0x9F, 0x9F, 0x4101},
    {0xA0, 0xA0, 0x1000000}, {0xA1, 0xCE, 0x20001}, {0xCF, 0xCF, 0x201},    {0xD0, 0xD0, 0x2001},
    {0xD1, 0xD1, 0x4101},    {0xD2, 0xD3, 0x2001},  {0xD4, 0xD9, 0x101},    {0xDA, 0xDA, 0x4101},
    {0xDB, 0xDB, 0x2000000}, {0xDC, 0xDC, 0x400},   {0xDF, 0xDF, 0x400},    {0xE0, 0xE4, 0x1001},
    {0xE5, 0xE5, 0x2001},    {0xE6, 0xE6, 0x1},     {0xE7, 0xE7, 0x4101},   {0xE8, 0xEB, 0x8101},
    {0xEC, 0xEE, 0x4101},    {0xEF, 0xEF, 0x400},   {0xF0, 0xF8, 0x10001},  {0xF9, 0xFA, 0x400},
    {0xFB, 0xFD, 0x101},
};

// Each byte is widened to unsigned before the shift, so a high byte of 0x80 or more does not
// overflow a signed int.
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A position in the compiled trie while a text is matched byte by byte.
struct TrieWalk {
  enum Mode { kLevel, kChain, kDead } mode = kLevel;
  size_t pos = 0;   // the level block, or the next chain byte
  size_t left = 0;  // chain bytes still to match
};

// Holds only a reference to the trie bytes, so they must outlive the reader and stay unchanged
// while a walk is in progress.
class TrieReader {
 public:
  explicit TrieReader(const std::vector<uint8_t>& data) : d_(data) {}

  // The byte at `i`, or -1 past the data.
  int At(size_t i) const { return i < d_.size() ? d_[i] : -1; }

  // The body of the entry for `c` in the level block at `pos`, or kNone.
  size_t Find(size_t pos, uint8_t c) const {
    // The guard bounds the number of entries tried by the data size, and every offset goes through
    // At, so bad offsets end in kNone.
    for (size_t guard = 0; guard < d_.size(); ++guard, pos += 3) {
      const int b0 = At(pos);
      if (b0 < 0 || (b0 & kTerminator)) return kNone;
      const int b1 = At(pos + 1), b2 = At(pos + 2);
      if (b1 < 0 || b2 < 0) return kNone;
      // The low 6 bits of the first byte and the two bytes after it make the 22-bit offset; the
      // top two bits are the word flag and the terminator mark.
      const size_t body = size_t(b0 & 0x3F) << 16 | size_t(b1) << 8 | size_t(b2);
      const int first = At(body);
      if (first < 0) return kNone;
      // A value below 32 is a chain count, so the node's own byte comes one position later.
      const int ch = first < 32 ? At(body + 1) : first;
      if (ch == c) return body;
      if (ch > c) return kNone;  // entries are in ascending order
    }
    return kNone;
  }

  // Moves the walk over `c`; false when no word continues with it. `wordEnd` tells whether a
  // word ends after it.
  bool Step(TrieWalk& w, uint8_t c, bool* wordEnd) const {
    *wordEnd = false;
    size_t p = 0;
    switch (w.mode) {
      case TrieWalk::kDead:
        return false;
      case TrieWalk::kLevel: {
        const size_t body = Find(w.pos, c);
        if (body == kNone) return false;
        const int first = At(body);
        // Whether a word ends here is stored in the flag of the block that follows. At gives -1
        // past the data, which has the 0x80 bit set too, hence the extra test for a negative
        // value.
        if (first >= 32) {  // a plain body: its children's level block follows the byte
          *wordEnd = (At(body + 1) & kLevelWordFlag) != 0 && At(body + 1) >= 0;
          w.pos = body + 1;
          return true;
        }
        if (first == 0) return false;
        w.left = static_cast<size_t>(first);
        p = body + 1;
        break;
      }
      case TrieWalk::kChain:
        p = w.pos;
        break;
    }
    // On entry from a level block Find has already matched this byte; inside a chain this is the
    // actual comparison.
    if (At(p) != c) return false;
    ++p;
    --w.left;
    const int marker = At(p);
    // A chain that runs out is dead unless its last marker says that a level block follows; the
    // marker test below then switches the walk back to kLevel.
    w.mode = w.left > 0 ? TrieWalk::kChain : TrieWalk::kDead;
    if (marker >= 0 && marker < 32) {
      ++p;
      if (marker & kChainMarkerWord) *wordEnd = true;
      if (marker & kChainMarkerLevel) w.mode = TrieWalk::kLevel;
    }
    w.pos = p;
    return true;
  }

 private:
  const std::vector<uint8_t>& d_;
};

}  // namespace

ThaiLexicon::ThaiLexicon() : m_classes{} {}
// Defined here because destroying m_root needs the complete Node type, which the header only
// declares.
ThaiLexicon::~ThaiLexicon() = default;

void ThaiLexicon::Clear() {
  m_root.reset();
  m_data.clear();
  m_data.shrink_to_fit();
  m_wordCount = m_nodeCount = 0;
}

// The result of Read is ignored: the class table is filled in either case, so callers must ask
// HasData whether there are words.
bool ThaiLexicon::Load() {
  Clear();
  Read(kLexiconFile);
  std::fill(std::begin(m_classes), std::end(m_classes), 0u);
  for (const ClassRange& r : kClassRanges)
    for (int b = r.first; b <= r.last; ++b) m_classes[b] = r.bits;
  return true;
}

bool ThaiLexicon::Read(const char* fileName) {
  File file;
  if (!file.Open(fileName, File::kModeRead)) {
    m_data.clear();
    return false;
  }
  return ReadBytes(static_cast<const uint8_t*>(file.GetBuf()), file.GetSize());
}

bool ThaiLexicon::ReadBytes(const uint8_t* data, size_t size) {
  m_data.clear();
  if (!data || size < kHeaderSize) return false;
  const uint32_t words = ReadU32(data + 260);
  const uint32_t nodes = ReadU32(data + 264);
  const uint32_t check = ReadU32(data + 268);
  const uint32_t dataSize = ReadU32(data + 272);
  // The counts must agree with each other, for example 2 words and 3 nodes with a check of 3 + 2 *
  // 2 = 7.
  if (check != nodes + 2 * words) return false;
  // Offsets are 22 bits; anything larger is not a lexicon.
  if (dataSize == 0 || dataSize >= kMaxData || dataSize > size - kHeaderSize) return false;
  m_data.assign(data + kHeaderSize, data + kHeaderSize + dataSize);
  m_wordCount = words;
  m_nodeCount = nodes;
  return true;
}

// Only compiled data goes into the image. Without it the data size is 0, which ReadBytes refuses.
std::vector<uint8_t> ThaiLexicon::Image() const {
  std::vector<uint8_t> image(kHeaderSize, 0);
  image[256] = 255;
  image[257] = 2;
  image[258] = 2;
  PutU32(&image[260], m_wordCount);
  PutU32(&image[264], m_nodeCount);
  PutU32(&image[268], m_nodeCount + 2 * m_wordCount);
  PutU32(&image[272], static_cast<uint32_t>(m_data.size()));
  image[276] = 1;
  image.insert(image.end(), m_data.begin(), m_data.end());
  return image;
}

bool ThaiLexicon::Write(const char* fileName) const {
  // A rewrite replaces the file (appending would leave the old header in front).
  std::FILE* f = std::fopen(fileName, "wb");
  if (!f) return false;
  const std::vector<uint8_t> image = Image();
  const bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
  // The file is closed even after a short write, and the close must succeed too, since buffered
  // bytes may only reach the disk then.
  return std::fclose(f) == 0 && ok;
}

// Walks down the tree one byte per level, adding the nodes that are missing. A word that is
// already present returns false and changes nothing. After "abc", adding "ab" creates no node and
// only marks the "b".
bool ThaiLexicon::AddWord(const uint8_t* word, size_t length) {
  if (!word || length == 0) return false;
  std::unique_ptr<Node>* slot = &m_root;
  for (size_t i = 0;; ++i) {
    // `slot` is the link itself, not the node, so a new node can be put in front of a larger
    // sibling. This keeps the ascending order on which the early exit in Find depends.
    const uint8_t b = word[i];
    while (*slot && (*slot)->byte < b) slot = &(*slot)->next;
    if (!*slot || (*slot)->byte != b) {
      auto node = std::make_unique<Node>();
      node->byte = b;
      node->next = std::move(*slot);
      *slot = std::move(node);
      ++m_nodeCount;
    }
    Node* node = slot->get();
    if (i + 1 == length) {
      if (node->wordEnd) return false;
      node->wordEnd = 1;
      ++m_wordCount;
      m_data.clear();  // compiled again with the new word
      return true;
    }
    slot = &node->child;
  }
}

// Writes one sibling list at `pos`, followed by the bodies and everything below them, and returns
// the first free offset, or kNone when an offset would not fit. `wordFlag` says that the path to
// this list is itself a word. With the words "ab" and "abc" the bytes are 00 00 04, 40, 03, 'a',
// 'b', 02, 'c', 02: one entry pointing to offset 4, the terminator, then a chain of three with a
// marker after 'b' and 'c'.
size_t ThaiLexicon::WriteLevel(const Node* first, bool wordFlag, size_t pos) {
  size_t n = 0;
  for (const Node* s = first; s; s = s->next.get()) ++n;
  // The entries and the terminator are reserved first: two siblings at 0 take bytes 0 to 5, the
  // terminator byte 6, and the first body starts at 7.
  size_t body = pos + 3 * n + 1;
  size_t entry = pos;
  for (const Node* s = first; s; s = s->next.get(), entry += 3) {
    if (body >= kMaxData) return kNone;
    m_data.resize(std::max(m_data.size(), body + 2));
    m_data[entry] = static_cast<uint8_t>((wordFlag ? kLevelWordFlag : 0) | ((body >> 16) & 0x3F));
    m_data[entry + 1] = static_cast<uint8_t>(body >> 8);
    m_data[entry + 2] = static_cast<uint8_t>(body);
    // The run of only children below this node.
    size_t run = 0;
    const Node* last = s;
    // Only the last sibling of a list may start a chain; the others get a plain body. A run stops
    // at a node with several children or none, or at 31 nodes.
    if (!s->next) {
      run = 1;
      while (last->child && !last->child->next && run < kMaxChain) {
        last = last->child.get();
        ++run;
      }
    }
    if (run >= 2) {
      m_data.resize(std::max(m_data.size(), body + 1 + 2 * run + 1));
      m_data[body++] = static_cast<uint8_t>(run);
      const Node* c = s;
      for (size_t k = 0; k < run; ++k, c = c->child.get()) {
        m_data.resize(std::max(m_data.size(), body + 3));
        m_data[body++] = c->byte;
        if (c->wordEnd) m_data[body++] = kChainMarkerWord;
      }
      // When the last node of the chain ends a word, its marker has just been written and is
      // replaced by the combined one; otherwise a marker of its own is added.
      if (last->child) {
        if (last->wordEnd)
          m_data[body - 1] = kChainMarkerWord | kChainMarkerLevel;
        else
          m_data[body++] = kChainMarkerLevel;
        body = WriteLevel(last->child.get(), last->wordEnd != 0, body);
      }
    } else {
      m_data[body++] = s->byte;
      if (s->child) {
        body = WriteLevel(s->child.get(), s->wordEnd != 0, body);
      } else {
        // A leaf is followed by a lone terminator with the word flag, which Step reads as a word
        // end and Find as an empty list.
        m_data.resize(std::max(m_data.size(), body + 1));
        m_data[body++] = kLevelWordFlag | kTerminator;
      }
    }
    if (body == kNone) return kNone;
  }
  // `entry` now stands just past the last entry, on the byte reserved for the terminator. The
  // terminator carries the flag too, so an empty list can still mark a word.
  m_data.resize(std::max(m_data.size(), entry + 1));
  m_data[entry] = static_cast<uint8_t>(kTerminator | (wordFlag ? kLevelWordFlag : 0));
  return body;
}

// Does nothing when data is already there; AddWord clears it to force a new run. An empty tree
// compiles to the single byte 0x40, which is valid data that matches nothing.
bool ThaiLexicon::Compile() {
  if (!m_data.empty()) return true;
  m_data.reserve(size_t{10} * m_nodeCount + 1);
  const size_t end = WriteLevel(m_root.get(), false, 0);
  if (end == kNone || end >= kMaxData) {
    m_data.clear();
    return false;
  }
  // WriteLevel grows the array ahead of what it writes, so the surplus is cut off here.
  m_data.resize(end);
  return true;
}

bool ThaiLexicon::Contains(const char* text) const {
  if (!text || !*text || m_data.empty()) return false;
  TrieReader reader(m_data);
  TrieWalk walk;
  bool wordEnd = false;
  for (const char* p = text; *p; ++p)
    if (!reader.Step(walk, static_cast<uint8_t>(*p), &wordEnd)) return false;
  // Holds the answer for the last byte only, so a mere prefix of a word gives false.
  return wordEnd;
}

// Remembers the last length at which a word ended and returns it once the walk fails, or 0 if
// there was none. The large kAtEnd makes BreakWords prefer a cut that reaches the end of the text.
int ThaiLexicon::MatchLength(const uint8_t* p, const uint8_t* end) const {
  if (!p || p >= end || *p == 0) return kAtEnd;
  if (m_data.empty()) return 0;
  TrieReader reader(m_data);
  TrieWalk walk;
  int count = 0, best = 0;
  bool wordEnd = false;
  for (; p < end && *p; ++p) {
    if (!reader.Step(walk, *p, &wordEnd)) break;
    ++count;
    if (wordEnd) best = count;
  }
  return best;
}

// Decides from the two bytes at a boundary whether they belong in one entry; the tests are
// ordered, and the first that applies wins. Without kStrictLatin, "(" followed by "a" joins, while
// "a" followed by "(" does not.
bool ThaiLexicon::JoinsPrevious(uint8_t previous, uint8_t current, int flags) const {
  const uint32_t kp = m_classes[previous], kc = m_classes[current];
  if (previous == 0xDD) return true;
  if (((kp & kThai) && (kc & (kNoWordStart | kFollowingVowel))) || current == ' ') return true;
  if (previous == ' ') return false;
  if (flags & kStrictLatin) {
    // 0x470 covers both brackets, the question mark and punctuation. In strict mode these do not
    // join with anything outside that group.
    const bool pb = (kp & 0x470) != 0, cb = (kc & 0x470) != 0;
    if (pb != cb) return false;
    return ((kp & kLeadingVowel) && (kc & kThai)) || (pb && cb) || ((kp & kAlnum) && (kc & kAlnum));
  }
  if ((kc & kOpenBracket) && !(kp & kOpenBracket)) return false;
  if (kc & 0x60) return true;
  return (kp & kOpenBracket) || ((kp & kLeadingVowel) && (kc & kThai)) ||
         ((kp & kPunctuation) && (kc & 0x10002)) || (kc & kPunctuation);
}

int ThaiLexicon::BreakWords(const char* text, size_t length, uint8_t* out, size_t capacity,
                            int flags) {
  if (!text || !out || capacity == 0) return 0;
  // Up to here nothing has been written to `out`, so after these early returns its contents must
  // not be read.
  if (m_data.empty()) {
    Load();
    if (m_data.empty()) return 0;
  }
  const uint8_t* const begin = reinterpret_cast<const uint8_t*>(text);
  const uint8_t* const end = begin + (length ? length : std::strlen(text));
  const uint32_t groupMask = (flags & kStrictLatin) ? kAlnum : kAlnum | kPunctuation;
  const uint32_t bracketMask = (flags & kStrictLatin) ? 0x470u : 0x70u;
  TrieReader reader(m_data);

  // Entries: out[cur] is the one being filled; the last slot is kept for the closing 0, and
  // entries are 8-bit, so a longer run is split.
  size_t cur = 0;
  out[0] = 0;
  bool full = false;
  // Starts a new entry of `n` bytes, split at 255: 300 becomes 255 and 45. With a capacity of 3,
  // two lengths fit and the third sets `full`, because the last slot belongs to the closing 0.
  const auto open = [&](size_t n) {
    while (n > 0 && !full) {
      if (out[cur] != 0) {
        if (cur + 2 >= capacity) {
          full = true;
          return;
        }
        ++cur;
      } else if (cur + 1 >= capacity) {
        full = true;
        return;
      }
      const size_t part = std::min<size_t>(n, 255);
      out[cur] = static_cast<uint8_t>(part);
      n -= part;
    }
  };
  // Adds to the current entry while the sum fits 8 bits: 250 + 5 stays one entry, 250 + 6 opens
  // another.
  const auto join = [&](size_t n) {
    size_t target = (out[cur] == 0 && cur > 0) ? cur - 1 : cur;
    if (out[target] + n <= 255)
      out[target] = static_cast<uint8_t>(out[target] + n);
    else
      open(n);
  };
  // Past the end the class is 0, so a word that ends with the text passes the kNoWordStart test.
  const auto cls = [&](const uint8_t* q) { return q < end ? m_classes[*q] : 0u; };
  const auto skipSpaces = [&](const uint8_t* q) {
    while (q < end && *q && (m_classes[*q] & kSpace)) ++q;
    return q;
  };

  const uint8_t* pos = begin;
  while (pos < end && *pos && !full) {
    const uint8_t* start = pos;
    const uint8_t* p = start;
    size_t count = 0;
    std::vector<size_t> candidates;
    TrieWalk walk;
    bool decided = false;
    // Leaves with `decided` set when the character classes alone fix the length in `count`;
    // otherwise the trie or the text ran out and the length is picked from `candidates`.
    while (!decided) {
      if (p >= end || *p == 0) break;
      const uint8_t c = *p;
      const uint32_t k = m_classes[c];
      // A full stop right after a byte of 0x80 or more is also offered to the trie, so words
      // containing one can match.
      const bool thai = (k & kThai) || ((k & kFullStop) && count > 0 && p > begin && p[-1] >= 0x80);
      if (thai) {
        bool wordEnd = false;
        if (!reader.Step(walk, c, &wordEnd)) break;
        ++p;
        ++count;
        // A word end does not count when the next byte cannot start a word, such as a tone mark,
        // since a cut there would separate it from its letter.
        if (wordEnd && !(cls(p) & kNoWordStart)) candidates.push_back(count);
        continue;
      }
      if ((k & groupMask) || (k & bracketMask) || (k & kOpenBracket)) {
        // Text already passed ends here and is kept whole, even if no word ends at this point; the
        // Latin run or bracket is handled as the next segment.
        if (count > 0) {
          decided = true;
          break;
        }
        if (k & groupMask) {
          while (p < end && (m_classes[*p] & groupMask)) ++p;
        } else if (k & kOpenBracket) {
          while (p < end && (m_classes[*p] & kOpenBracket)) ++p;
          count = static_cast<size_t>(p - start);
          continue;  // the text after opening brackets joins them
        } else {
          while (p < end && (m_classes[*p] & k & bracketMask)) ++p;
        }
        p = skipSpaces(p);
        count = static_cast<size_t>(p - start);
        decided = true;
      } else if (k & kCloseBracket) {
        while (p < end && (m_classes[*p] & kCloseBracket)) ++p;
        p = skipSpaces(p);
        count = static_cast<size_t>(p - start);
        decided = true;
      } else if (k & kSpace) {
        const bool thaiBefore = p > begin && (m_classes[p[-1]] & kThai);
        ++p;
        // A 0xE6 that follows Thai text and one space stays in the same segment, along with the
        // spaces after it.
        if (p < end && *p == 0xE6 && thaiBefore) ++p;
        p = skipSpaces(p);
        count = static_cast<size_t>(p - start);
        decided = true;
      } else if (c == 0xE6) {
        p = skipSpaces(p + 1);
        count = static_cast<size_t>(p - start);
        decided = true;
      } else if (c >= 32) {
        // Bytes without a useful class are counted but do not move the trie walk.
        ++p;
        ++count;
      } else {
        // A control character ends the segment before it, or forms its own when nothing precedes
        // it; CR LF counts as one segment of 2.
        if (count == 0) count = (c == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        decided = true;
      }
    }

    size_t len = count;
    if (!decided) {
      // Chosen from the lengths at which words end.
      if (candidates.empty()) {
        len = 1;
      } else if (candidates.size() == 1 && MatchLength(start + candidates[0], end) == 0) {
        len = candidates[0];
        // No word starts after the only candidate, so an earlier cut is tried whose following word
        // reaches further. With a candidate of 5 and a match of 4 at offset 3, 3 + 4 = 7 is more
        // than 5 and the length becomes 3.
        for (size_t j = 1; j < candidates[0]; ++j)
          if (j + static_cast<size_t>(MatchLength(start + j, end)) > candidates[0]) {
            len = j;
            break;
          }
      } else {
        size_t bestSum = 0, bestPart = 0;
        len = candidates.back();
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
          const size_t e = *it;
          const size_t f = static_cast<size_t>(MatchLength(start + e, end));
          // Tries the longest word first and prefers the greatest reach of this word plus the
          // next, then the more even split. Take candidates 5 and 3, followed by matches of 0 and
          // 3: 5 sets the sum to 5 + 1 = 6, then 3 + 3 equals 6 with a smaller larger part, so 3
          // wins.
          if (e + f > bestSum || (e + f == bestSum && std::max(e, f) <= bestPart)) {
            len = e;
            bestPart = std::max(e, f);
            bestSum = e + std::max<size_t>(f, 1);
          }
        }
      }
      if (len == 1 && (m_classes[*start] & kThai)) {
        // Keeps the vowels and signs that follow an unmatched Thai letter with it, stopping at
        // 0xEC.
        while (start + len < end && start[len] && start[len] != 0xEC &&
               (m_classes[start[len]] & (kNoWordStart | kFollowingVowel)))
          ++len;
      }
      if (*start == '\r' && start + 1 < end && start[1] == '\n') len = 2;
    }
    // Every pass must advance by at least one byte, or the outer loop would not end.
    if (len == 0) len = 1;
    len = std::min(len, static_cast<size_t>(end - start));

    // Attach the segment to the entries.
    if (start == begin) {
      open(len);
    } else {
      const uint8_t prev = start[-1], first = *start;
      const uint32_t kp = m_classes[prev], kc = m_classes[first];
      if (JoinsPrevious(prev, first, flags)) {
        join(len);
      } else if (!(kp & kc)) {
        open(len);
      } else {
        // Both sides share a class here. A single byte is added to the entry before it, and an
        // entry of length 1 absorbs the longer segment that follows; an opening bracket or a
        // leading vowel before Thai starts its own entry instead.
        const size_t current = (out[cur] == 0 && cur > 0) ? out[cur - 1] : out[cur];
        const bool leadingBeforeThai = (kc & kLeadingVowel) && (cls(start + 1) & kThai);
        if (len == 1 && !(kc & kOpenBracket) && !leadingBeforeThai)
          join(len);
        else if (len > 1 && current == 1)
          join(len);
        else
          open(len);
      }
    }
    pos = start + len;
  }
  // `open` has kept this slot free. If `full` was set, the lengths cover only the beginning of the
  // text.
  if (out[cur] != 0) ++cur;
  out[cur] = 0;
  return static_cast<int>(cur);
}
