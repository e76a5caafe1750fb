// The scream and joke files of the data kit.
#include "datakit/chat_file_writer.h"

#include "game/chat_messages.h"

namespace datakit {

std::string ChatFileText(const std::vector<std::string>& lines, bool scrambled) {
  std::string out;
  for (const std::string& line : lines) {
    std::string text = line;
    if (scrambled) UnscrambleText(text.data());  // the substitution is its own inverse
    out += text;
    out += "\r\n";
  }
  return out;
}

namespace {

std::vector<std::string> Numbered(const char* title, const char* stem, int count) {
  std::vector<std::string> lines{title};
  for (int i = 1; i <= count; ++i) lines.push_back(std::string(stem) + " " + std::to_string(i));
  return lines;
}

}  // namespace

std::vector<std::string> DemoScreamLines() { return Numbered("screams", "Aaargh number", 114); }

std::vector<std::string> DemoJokeLines() { return Numbered("jokes", "A frosty joke, take", 117); }

}  // namespace datakit
