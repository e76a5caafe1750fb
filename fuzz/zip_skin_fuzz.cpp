// libFuzzer target for the zip skin unpacker: arbitrary bytes as a skin's .zip file, unpacked in a
// private temporary game root. Nothing may appear outside the root's "skin" and "_tmpskin_"
// folders, and a failed unpack leaves no destination folder. Build and run with
// fuzz/run.sh zip_skin_fuzz.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/folder.h"
#include "platform/fs.h"
#include "ui/zip_skin.h"

namespace fs = std::filesystem;

namespace {
const fs::path& Base() {
  static const fs::path base = [] {
    fs::path p = fs::temp_directory_path() / ("qf-zipfuzz-" + std::to_string(getpid()));
    fs::create_directories(p / "root" / "skin");
    plat::fs::SetRoot((p / "root").string());
    return p;
  }();
  return base;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& base = Base();
  {
    std::ofstream out(base / "root" / "skin" / "f.zip", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  ZipSkinLimits limits;
  limits.maxTotalBytes = 8u << 20;
  const ZipSkinReport report = UnpackZipSkinFile("skin\\f.zip", "_tmpskin_", limits);
  if (report.result != ZipSkinResult::kOk && fs::exists(base / "root" / "_tmpskin_"))
    __builtin_trap();
  for (const auto& e : fs::directory_iterator(base)) {
    if (e.path().filename() != "root") __builtin_trap();
  }
  for (const auto& e : fs::directory_iterator(base / "root")) {
    const std::string name = e.path().filename().string();
    if (name != "skin" && name != "_tmpskin_") __builtin_trap();
  }
  plat::fs::RemoveTree("_tmpskin_");
  return 0;
}
