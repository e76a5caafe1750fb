// libFuzzer target for the emblem upload: arbitrary bytes as the file the player chose, through
// the size cap, the bitmap decoder, the 24 x 24 check and the compression; whatever is accepted
// must inflate back to the file. Build and run with fuzz/run.sh guild_emblem_fuzz.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/message_box.h"
#include "windows/social/guild/guild_emblem_upload.h"

namespace {

void CheckInflates(const std::vector<uint8_t>& packed, const uint8_t* data, size_t size) {
  std::vector<uint8_t> back(size + 1);
  uLongf length = uLongf(back.size());
  if (uncompress(back.data(), &length, packed.data(), uLong(packed.size())) != Z_OK ||
      length != size || (size && std::memcmp(back.data(), data, size) != 0))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kIdOk; });
    char folder[] = "/tmp/qf-emblem-fuzz-XXXXXX";
    std::string made = mkdtemp(folder) ? folder : "/tmp";
    plat::fs::SetRoot(made);
    std::system(("mkdir -p '" + made + "/emblem'").c_str());
    return made;
  }();
  std::vector<uint8_t> packed;
  if (guild::CompressEmblem(data, size, &packed))
    CheckInflates(packed, data, size);
  else if (!packed.empty())
    std::abort();

  // The same bytes as a file of the folder, read through the cap.
  const std::string path = root + "/emblem/e.bmp";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  std::vector<uint8_t> fromFile;
  const bool loaded = guild::LoadEmblemUpload("e.bmp", &fromFile);
  if (loaded != !packed.empty() || (loaded && fromFile != packed)) std::abort();
  return 0;
}
