// Thai lexicon files built with the client's own trie builder.
#include "datakit/thai_lexicon_writer.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/codepage.h"
#include "ui/language/thai_lexicon.h"

namespace datakit {

// Collects words as code page 874 bytes and turns them into a lexicon file. Both add methods fill
// words_, Bytes compiles those words into an image, and Write stores that image, an empty one
// meaning failure. SystemThaiWords is separate: it returns a list and adds nothing, so a caller
// passes the words on itself.
void ThaiLexiconWriter::AddWord(const std::string& cp874) {
  if (!cp874.empty()) words_.push_back(cp874);
}

bool ThaiLexiconWriter::AddUtf8Word(const std::string& utf8) {
  std::string bytes;
  if (!plat::codepage::FromUtf8(874, utf8, &bytes) || bytes.empty()) return false;
  words_.push_back(bytes);
  return true;
}

// Starts from a fresh lexicon on each call, so words added since the last call are included.
std::vector<uint8_t> ThaiLexiconWriter::Bytes() const {
  ThaiLexicon lexicon;
  for (const std::string& w : words_) lexicon.AddWord(w);
  if (!lexicon.Compile()) return {};
  return lexicon.Image();
}

bool ThaiLexiconWriter::Write(const std::string& path) const {
  const std::vector<uint8_t> bytes = Bytes();
  // Leaving before the stream opens keeps an existing file from being truncated when there is no
  // image.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open shows here too, since the write then sets the stream's error state.
  return static_cast<bool>(out);
}

std::vector<std::string> ThaiLexiconWriter::SystemThaiWords() {
  std::vector<std::string> words;
  const std::filesystem::path trie = "/usr/share/libthai/thbrk.tri";
  std::error_code ec;
  if (!std::filesystem::exists(trie, ec) || !std::filesystem::exists("/usr/bin/trietool", ec))
    return words;
  // trietool opens <name>.tri in the working folder: a copy in a private temporary folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qf-thbrk-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir, ec);
  std::filesystem::copy_file(trie, dir / "thbrk.tri",
                             std::filesystem::copy_options::overwrite_existing, ec);
  // Also catches a folder that could not be created, because the copy into it then fails.
  if (ec) return words;
  const std::string command = "cd '" + dir.string() + "' && /usr/bin/trietool thbrk list";
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
      std::string word(line);
      // Drops the line end that fgets keeps and whatever follows the word after a tab.
      const size_t tab = word.find_first_of("\t\r\n");
      if (tab != std::string::npos) word.resize(tab);
      if (!word.empty()) words.push_back(word);
    }
    ::pclose(pipe);
  }
  std::filesystem::remove_all(dir, ec);
  return words;
}

}  // namespace datakit
