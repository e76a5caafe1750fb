// Shared set-up of the model and effect reader fuzz targets: a private game root to write each
// input into, silent message boxes, and stand-ins for the texture cache and the code-page text
// so the readers link without the device.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/formats/model_textures.h"
#include "platform/fs.h"
#include "platform/message_box.h"

namespace fuzz_support {

// Writes the input as data\<name> under a private root (made on first use).
inline void WriteInput(const char* name, const uint8_t* data, size_t size) {
  static const std::string root = [] {
    std::string r = "/tmp/qf-fuzz-" + std::to_string(getpid());
    std::string d = r + "/data";
    mkdir(r.c_str(), 0700);
    mkdir(d.c_str(), 0700);
    plat::fs::SetRoot(r);
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall&) { return plat::kIdOk; });
    return r;
  }();
  std::FILE* f = std::fopen((root + "/data/" + name).c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Counted stand-ins: each taken texture must be given back once.
inline int g_texturesHeld = 0;
inline char g_fakeTexture;

}  // namespace fuzz_support

CTexture* TakeModelTexture(const char*, bool) {
  ++fuzz_support::g_texturesHeld;
  return reinterpret_cast<CTexture*>(&fuzz_support::g_fakeTexture);
}
void PreloadModelTexture(const char*, bool) {}
void GiveBackModelTexture(CTexture* texture) {
  if (texture) --fuzz_support::g_texturesHeld;
}
CTexture* BlankModelTexture() { return reinterpret_cast<CTexture*>(&fuzz_support::g_fakeTexture); }
const char* Korean(const char* utf8) { return utf8; }
