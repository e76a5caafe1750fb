// quillfen-demo-data: writes the demo game folder's files made by the data kit into a folder
// (by default the current one): the nine embedded-font files and the message-string file of
// data/, the sample house model and spark effect with their textures, the standard interface
// pictures with a sample skin as a folder and as a .zip in skin/, and the intro movie.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "datakit/bink_writer.h"
#include "datakit/eot_writer.h"
#include "datakit/model_samples.h"
#include "datakit/msg_string_writer.h"
#include "datakit/skin_writer.h"

int main(int argc, char** argv) {
  if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("usage: quillfen-demo-data [game folder]\n");
    return 0;
  }
  const std::filesystem::path game = argc > 1 ? argv[1] : ".";
  std::error_code ec;
  std::filesystem::create_directories(game / "data", ec);
  if (!datakit::WriteEmbeddedFontFiles((game / "data").string())) {
    std::fprintf(stderr,
                 "quillfen-demo-data: cannot write the embedded fonts into %s (is "
                 "fonts-dejavu-core installed?)\n",
                 (game / "data").c_str());
    return 1;
  }
  if (!datakit::WriteDemoMsgStringTable((game / "data").string())) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write %s\n",
                 (game / "data" / "msgStringTable.txt").c_str());
    return 1;
  }
  if (!datakit::ModelSamples::Write((game / "data").string(), datakit::ModelSamples::Files())) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write the sample models into %s\n",
                 (game / "data").c_str());
    return 1;
  }
  using datakit::SkinWriter;
  if (!SkinWriter::WriteFolder((game / "data").string(), SkinWriter::StandardFiles()) ||
      !SkinWriter::WriteFolder((game / "skin" / "Sample").string(),
                               SkinWriter::SampleSkinFiles()) ||
      !SkinWriter::WriteZip((game / "skin" / "SampleZip.zip").string(),
                            SkinWriter::SampleSkinFiles())) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write the interface pictures into %s\n",
                 game.c_str());
    return 1;
  }
  // The intro movie: three seconds of colour bands sweeping across the screen (any key skips it).
  datakit::BinkMovieDesc movie;
  movie.width = 640;
  movie.height = 480;
  movie.frames = 30;
  movie.fpsNum = 10;
  movie.color = [](int frame, int bx, int by) {
    const int band = (bx + by + frame * 2) / 8 % 3;
    const uint32_t shade = static_cast<uint32_t>(64 + (frame * 6) % 192);
    return band == 0 ? shade << 16 : band == 1 ? shade << 8 : shade;
  };
  const std::vector<uint8_t> bytes = datakit::WriteBinkMovie(movie);
  std::ofstream out(game / "openning.bik", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "quillfen-demo-data: cannot write the intro movie into %s\n",
                 game.c_str());
    return 1;
  }
  return 0;
}
