// Thai lexicon files for tests and the demo data: words (UTF-8 or code page 874) built into the
// client's trie and written as the lexicon file the Thai language object reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

class ThaiLexiconWriter {
 public:
  // A word in code page 874 bytes; duplicates and empty words are ignored.
  void AddWord(const std::string& cp874);
  // A word in UTF-8, converted to code page 874; false when it has no form there.
  bool AddUtf8Word(const std::string& utf8);
  size_t WordCount() const { return words_.size(); }
  // The file image: header and compiled trie. Empty when the trie does not fit the format.
  std::vector<uint8_t> Bytes() const;
  // Writes the image to a disk path.
  bool Write(const std::string& path) const;

  // The word list of the system's Thai break dictionary (libthai-data, read with trietool of
  // libdatrie1-bin), in UTF-8; empty when either is missing. Never committed: made at test time.
  static std::vector<std::string> SystemThaiWords();

 private:
  std::vector<std::string> words_;
};

}  // namespace datakit
