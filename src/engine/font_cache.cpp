// CFontCache: face choice by kind and the cached font list.
#include "engine/font_cache.h"

#include <algorithm>
#include <tuple>

namespace {

// Native names are UTF-8 here; the platform takes faces in UTF-8.
constexpr FaceKindInfo kFaceKinds[12] = {
    {"굴림", "Gulim", 129},
    {"Arial", "Arial", 0},
    {"ＭＳ Ｐゴシック", "MS Gothic", 128},
    {"宋体", "SimSun", 134},
    {"細明體", "MingLiU", 136},
    {"Tahoma", "Tahoma", 222},
    {"Arial", "Arial", 162},
    {"Verdana", "Verdana", 0},
    {"Verdana", "Verdana", 0},
    {"Arial", "Arial", 204},
    {"Arial", "Arial", 163},
    {"Tahoma", "Tahoma", 178},
};

}  // namespace

CFontCache g_fontCache;

// A kind outside 0 to 11 is read as kind 0, so the reference always points into the table, which
// lives as long as the program.
const FaceKindInfo& GetFaceKindInfo(int kind) {
  return kFaceKinds[kind >= 0 && kind < 12 ? kind : 0];
}

uint8_t GetFaceKindCharset(int kind) {
  // Kinds past the table (the embedded ones) take the Hangul charset rather than reading past it.
  return kind >= 0 && kind < 12 ? kFaceKinds[kind].charset : uint8_t{plat::font::kHangulCharset};
}

const char* GetEmbeddedFaceName(int kind) {
  switch (kind) {
    case 20: return "RixSquirrel_10.eot";
    case 21: return "RixLoveangel_10.eot";
    case 23: return "RixDiary_10.eot";
    case 24: return "RixMiniHeart_10.eot";
    case 25: return "RixFreshman_10.eot";
    case 26: return "RixKid_10.eot";
    case 27: return "RixMagic_10.eot";
    case 28: return "RixJJangu_10.eot";
    default: return "RixNHCgogo_10.eot";
  }
}

std::unique_ptr<plat::font::Font> CFontCache::CreateEmbeddedFont(int kind) {
  plat::font::LogFont lf;
  lf.height = kEmbeddedFontHeight;  // 13 points at 72 dots per inch, whatever was asked
  lf.weight = plat::font::kWeightNormal;
  lf.charset = plat::font::kDefaultCharset;
  lf.outPrecision = 6;  // raster
  lf.quality = 2;       // proof
  // The face is the file name because LoadEmbeddedFontFile hands that same name to LoadFont as the
  // family. The names here must agree with those of the files loaded at start-up.
  lf.face = GetEmbeddedFaceName(kind);
  return plat::font::CreateFont(lf);
}

FontHandle CFontCache::GetFont(int kind, int height, int charset, bool bold) {
  for (const Entry& e : m_entries)
    if (e.kind == kind && e.height == height && e.charset == charset && e.bold == bold)
      return e.font.get();

  std::unique_ptr<plat::font::Font> font;
  // Height, charset and bold do not reach an embedded font but still belong to the key: kind 20
  // asked at heights 12 and 14 gives two entries with equal fonts.
  if (kind >= kFirstEmbeddedFaceKind && kind <= kLastEmbeddedFaceKind) {
    font = CreateEmbeddedFont(kind);
  } else {
    const FaceKindInfo& info = GetFaceKindInfo(kind);
    const uint8_t cs = static_cast<uint8_t>(charset);
    plat::font::LogFont lf;
    // Both names are tried with the charset the caller asked for, not the table's own. When
    // neither is installed, the face keeps LogFont's default.
    if (plat::font::FamilyInstalled(info.firstFace, cs))
      lf.face = info.firstFace;
    else if (plat::font::FamilyInstalled(info.secondFace, cs))
      lf.face = info.secondFace;
    lf.height = height;
    lf.weight = bold ? plat::font::kWeightBold : plat::font::kWeightNormal;
    lf.charset = cs;
    lf.quality = 3;  // non-antialiased
    font = plat::font::CreateFont(lf);
  }
  // The pointer is taken before the move. Entries change place when the vector grows or is sorted,
  // but the font each one owns stays put, so a handle holds until Clear.
  FontHandle handle = font.get();
  m_entries.push_back(Entry{kind, height, charset, bold, std::move(font)});
  std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.kind, a.height, a.charset) < std::tie(b.kind, b.height, b.charset);
  });
  return handle;
}
