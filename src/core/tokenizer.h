// CTokenizer: splits a line of a text asset or a typed chat command into words, with quoted
// phrases and "//" comments. Bytes of 0x80 and above start a double-byte character whose trail
// byte always stays with it.
#pragma once

#include <istream>
#include <string>
#include <vector>

class CTokenizer {
 public:
  // Longest token kept; the rest of a longer word is dropped.
  static constexpr size_t kMaxTokenLength = 1023;
  // Line field of ReadLine, terminator included.
  static constexpr size_t kLineFieldSize = 1024;

  CTokenizer() = default;
  ~CTokenizer() { Clear(); }

  // Empties the list and splits `line` into tokens.
  void Tokenize(const char* line);
  void Tokenize(const std::string& line) { Tokenize(line.c_str()); }
  // Reads the next line (at most 1023 bytes; a longer line is cut and fails the stream) and
  // tokenizes it. Callers test the stream.
  void ReadLine(std::istream& in);
  // The token at `index`; a bad index shows the error and every token, then yields "".
  const std::string& operator[](int index) const;
  int NumTokens() const { return static_cast<int>(m_tokens.size()); }
  void Clear() { m_tokens.clear(); }

 private:
  std::vector<std::string> m_tokens;
};
