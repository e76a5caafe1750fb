// CEmbeddedFontLoader's lifetime and the font stream reader.
#include "ui/embedded_font_loader.h"

#include <cstdio>

// Defines the global loader pointer, null at first, and a stream reader that returns fread's byte
// count, or 0 without a stream.
CEmbeddedFontLoader* g_embeddedFontLoader = nullptr;

CEmbeddedFontLoader::~CEmbeddedFontLoader() { m_module = nullptr; }

uint32_t ReadEmbeddedFontStream(void* stream, void* buffer, uint32_t count) {
  if (!stream || count == 0) return 0;
  return static_cast<uint32_t>(std::fread(buffer, 1, count, static_cast<FILE*>(stream)));
}
