// CEmbeddedFontLoader: holds the embedded-font library for the program's lifetime; the loading
// operations (CreateEmbeddedFontLoader, LoadFont, LoadEmbeddedFontFile) are the engine's
// (engine/embedded_fonts.cpp). ReadEmbeddedFontStream is the reader the library calls back.
#pragma once

#include <cstdint>

namespace plat::font {
class Backend;
}

class CEmbeddedFontLoader {
 public:
  CEmbeddedFontLoader() = default;
  // Releases the library when one is held.
  virtual ~CEmbeddedFontLoader();
  CEmbeddedFontLoader(const CEmbeddedFontLoader&) = delete;
  CEmbeddedFontLoader& operator=(const CEmbeddedFontLoader&) = delete;

  // Loads the font file at `path` (null: `familyName` is the path) privately under `familyName`.
  // 1 loaded, 2 already loaded, -2 no library (nothing opened), other negatives refused;
  // `*fontRef` is the loaded font's reference (null unless loaded).
  int LoadFont(void** fontRef, const char* familyName, const char* path);

  // The library: the font layer's backend; null while none is loaded.
  plat::font::Backend* m_module = nullptr;
};

// The program's one loader (null until start-up creates it).
extern CEmbeddedFontLoader* g_embeddedFontLoader;

// Reads up to `count` bytes from `stream` (a FILE* opened "rb") at its position: the bytes read,
// fewer at the end or on an error, 0 for a count of 0.
uint32_t ReadEmbeddedFontStream(void* stream, void* buffer, uint32_t count);
