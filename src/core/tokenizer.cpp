// CTokenizer: a three-state walk over one line (token, quote, gap).
#include "core/tokenizer.h"

#include "core/error_msg.h"

namespace {

bool IsBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Appends one character (one or two bytes) to the token, within the length limit.
void Gather(std::string& token, const char* p, size_t len) {
  if (token.size() + len <= CTokenizer::kMaxTokenLength) token.append(p, len);
}

}  // namespace

void CTokenizer::Tokenize(const char* line) {
  Clear();
  if (!line || !*line) return;
  enum State { kToken, kQuote, kGap } state = kToken;
  std::string gathered;
  const char* p = line;
  while (*p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // A lead byte takes its trail byte with it, so a trail byte that looks like a blank, a
    // quote or a slash never acts as one.
    const size_t len = (c >= 0x80 && p[1]) ? 2 : 1;
    if (state == kGap) {
      if (len == 1 && IsBlank(c)) {
        ++p;
        continue;
      }
      state = kToken;
    }
    if (state == kToken) {
      if (c == '/' && p[1] == '/') return;  // comment: the gathered text is dropped
      if (len == 1 && IsBlank(c)) {
        if (p != line) m_tokens.push_back(gathered);
        gathered.clear();
        state = kGap;
      } else if (c == '"') {
        gathered.clear();
        state = kQuote;
      } else {
        Gather(gathered, p, len);
      }
    } else {  // kQuote
      if (c == '"') {
        m_tokens.push_back(gathered);
        gathered.clear();
        state = kGap;
      } else {
        Gather(gathered, p, len);
      }
    }
    p += len;
  }
  if (state != kGap) m_tokens.push_back(gathered);
}

void CTokenizer::ReadLine(std::istream& in) {
  char field[kLineFieldSize];
  field[0] = '\0';
  in.getline(field, sizeof field);
  Tokenize(field);
}

const std::string& CTokenizer::operator[](int index) const {
  static const std::string kEmpty;
  if (index < 0 || index >= NumTokens()) {
    ShowErrorMsg("Error in CTokenizer :: operator []");
    for (const std::string& token : m_tokens) ShowErrorMsg(token.c_str());
    return kEmpty;
  }
  return m_tokens[static_cast<size_t>(index)];
}
