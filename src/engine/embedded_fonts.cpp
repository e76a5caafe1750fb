// Embedded fonts: the loader's creation and loads, the missing-file rule and the start-up join.
#include "engine/embedded_fonts.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "core/app_globals.h"
#include "core/error_msg.h"
#include "core/option_services.h"
#include "platform/codepage.h"
#include "platform/font.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "session/tables/code_page_text.h"
#include "ui/embedded_font_loader.h"

namespace {

bool g_libraryMissing = false;
int g_loadedCount = 0;  // references handed out for loaded fonts

// The host path of data\<name>: through the game folder's case-insensitive lookup, else as
// written under the working folder.
std::string DataPath(const char* name) {
  const std::string game = std::string("data\\") + name;
  if (std::optional<std::string> host = plat::fs::HostPath(game)) return *host;
  return g_workingDir + "/data/" + name;
}

}  // namespace

void SetEmbeddedFontLibraryMissingForTest(bool missing) { g_libraryMissing = missing; }

void CreateEmbeddedFontLoader() {
  if (!g_embeddedFontLoader) g_embeddedFontLoader = new CEmbeddedFontLoader;
  if (!g_embeddedFontLoader->m_module && !g_libraryMissing)
    g_embeddedFontLoader->m_module = &plat::font::GetBackend();
}

int CEmbeddedFontLoader::LoadFont(void** fontRef, const char* familyName, const char* path) {
  if (!m_module) return -2;
  *fontRef = nullptr;
  FILE* stream = std::fopen(path ? path : familyName, "rb");
  if (!stream) return -1;
  // The family is the name as given (bytes of the ANSI code page), UTF-8 for the font layer.
  std::string family;
  if (!plat::codepage::ToUtf8(plat::codepage::kAnsi, familyName, &family)) family = familyName;
  const int result =
      m_module->LoadEmbeddedFont(family, [stream](void* buffer, size_t size) -> size_t {
        return ReadEmbeddedFontStream(stream, buffer,
                                      static_cast<uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size));
      });
  std::fclose(stream);
  if (result == plat::font::kEmbedLoaded)
    *fontRef = reinterpret_cast<void*>(static_cast<intptr_t>(++g_loadedCount));
  return result;
}

int LoadEmbeddedFontFile(void** fontRef, const char* name) {
  const std::string path = DataPath(name);
  FILE* probe = std::fopen(path.c_str(), "rb");
  if (!probe) {
    char text[1024];
    std::snprintf(text, sizeof text, Korean("%s 파일 없음!"),
                  plat::codepage::Utf8ToCp(path).c_str());
    ShowErrorMsg(text);
    // A missing font is a failed start: exit code 1 (not 0, which reads as a normal end).
    plat::proc::ExitProcess(1);
    return -1;
  }
  std::fclose(probe);
  if (!g_embeddedFontLoader) return 0;
  return g_embeddedFontLoader->LoadFont(fontRef, name, path.c_str());
}

void LoadEmbeddedFonts(const std::vector<std::string>& files) {
  CreateEmbeddedFontLoader();
  void* ref = nullptr;
  for (const std::string& f : files) LoadEmbeddedFontFile(&ref, f.c_str());
}

void RegisterEmbeddedFontService() {
  // The files come from the game folder's data folder; the web-site root is not a path.
  GetOptionServices().loadEmbeddedFonts = [](const std::string&,
                                             const std::vector<std::string>& files) {
    LoadEmbeddedFonts(files);
  };
}
