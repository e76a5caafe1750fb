// quillfen-demo-data: writes the demo game folder's files made by the data kit into a folder
// (by default the current one): for now the nine embedded-font files and the message-string file
// of data/.
#include <cstdio>
#include <filesystem>
#include <string>

#include "datakit/eot_writer.h"
#include "datakit/msg_string_writer.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("usage: quillfen-demo-data [game folder]\n");
    return 0;
  }
  const std::filesystem::path game = argc > 1 ? argv[1] : ".";
  std::error_code ec;
  std::filesystem::create_directories(game / "data", ec);
  if (!datakit::WriteEmbeddedFontFiles((game / "data").string())) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write the embedded fonts into %s (is "
                         "fonts-dejavu-core installed?)\n",
                 (game / "data").c_str());
    return 1;
  }
  if (!datakit::WriteDemoMsgStringTable((game / "data").string())) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write %s\n",
                 (game / "data" / "msgStringTable.txt").c_str());
    return 1;
  }
  return 0;
}
