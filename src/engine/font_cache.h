// CFontCache: the fonts of the interface, made on first use by face kind, height, charset and
// boldness and kept to the end of the program; one instance, g_fontCache.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/font.h"

using FontHandle = plat::font::Font*;

// Face kinds 20 to 28: the embedded fonts, made at one size whatever is asked.
constexpr int kFirstEmbeddedFaceKind = 20;
constexpr int kLastEmbeddedFaceKind = 28;
constexpr int kEmbeddedFontHeight = -13;

struct FaceKindInfo {
  const char* firstFace;   // native name (UTF-8), tried first
  const char* secondFace;  // Latin name, tried when the first is not installed
  uint8_t charset;
};
// Face kinds 0 to 11 (a kind outside gives kind 0's entry).
const FaceKindInfo& GetFaceKindInfo(int kind);
// The charset of a face kind: the table's for 0 to 11; Hangul (129) for any other kind.
uint8_t GetFaceKindCharset(int kind);
// The face (the font file's name) of an embedded kind; kind 22's for any kind not in the table.
const char* GetEmbeddedFaceName(int kind);

class CFontCache {
 public:
  CFontCache() = default;
  CFontCache(const CFontCache&) = delete;
  CFontCache& operator=(const CFontCache&) = delete;

  // The font of (kind, height, charset, bold), created on first use; never null.
  FontHandle GetFont(int kind, int height, int charset, bool bold);
  // The embedded font of a face kind 20 to 28: height -13, proof quality, default charset.
  static std::unique_ptr<plat::font::Font> CreateEmbeddedFont(int kind);

  // Deletes every font (the end of the program; tests between backends).
  void Clear() { m_entries.clear(); }
  size_t GetCount() const { return m_entries.size(); }

  struct Entry {
    int kind;
    int height;
    int charset;
    bool bold;
    std::unique_ptr<plat::font::Font> font;
  };
  // Sorted by kind, height and charset (bold takes no part in the order).
  const std::vector<Entry>& GetEntries() const { return m_entries; }

 private:
  std::vector<Entry> m_entries;
};

extern CFontCache g_fontCache;
