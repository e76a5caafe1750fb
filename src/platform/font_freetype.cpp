// The FreeType backend of the font layer: faces found through an alias table and fontconfig (or
// the private table of embedded fonts), sized by the GDI height rules, glyphs rendered monochrome
// and cached per font, missing characters taken from fontconfig's fallback list.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
extern "C" {  // the converter's header declares C functions without saying so
#include <libeot/libeot.h>
}
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/font.h"

namespace plat::font {

namespace {

// Faces the client asks for by their Windows names, mapped to Debian families. A charset of 255
// matches every charset. "Installed" means the target family is found.
struct Alias {
  // Spelled as the client sends it, in UTF-8; SameName ignores letter case, so "ARIAL" also finds
  // the "Arial" row.
  const char* face;
  uint8_t charset;
  const char* family;
};
constexpr uint8_t kAnyCharset = 255;
// The first matching row wins, so a row for one charset must stand above the catch-all row of the
// same face: "Tahoma" with charset 222 gives Loma, with charset 0 it passes that row and gives
// DejaVu Sans.
constexpr Alias kAliases[] = {
    {"굴림", kAnyCharset, "NanumGothic"},
    {"Gulim", kAnyCharset, "NanumGothic"},
    {"Arial", kAnyCharset, "Liberation Sans"},
    {"Tahoma", kThaiCharset, "Loma"},
    {"Tahoma", kAnyCharset, "DejaVu Sans"},
    {"Verdana", kAnyCharset, "DejaVu Sans"},
    {"ＭＳ Ｐゴシック", kAnyCharset, "Noto Sans CJK JP"},
    {"MS Gothic", kAnyCharset, "Noto Sans CJK JP"},
    {"宋体", kAnyCharset, "Noto Serif CJK SC"},
    {"SimSun", kAnyCharset, "Noto Serif CJK SC"},
    {"細明體", kAnyCharset, "Noto Serif CJK TC"},
    {"MingLiU", kAnyCharset, "Noto Serif CJK TC"},
};

// Null means the charset says nothing about language, and Match then adds no language to its
// pattern.
const char* LangOfCharset(uint8_t charset) {
  switch (charset) {
    case kHangulCharset: return "ko";
    case kShiftJisCharset: return "ja";
    case kGb2312Charset: return "zh-cn";
    case kBig5Charset: return "zh-tw";
    case kThaiCharset: return "th";
    case kTurkishCharset: return "tr";
    case kRussianCharset: return "ru";
    case kVietnameseCharset: return "vi";
    case kArabicCharset: return "ar";
    case kEastEuropeCharset: return "pl";
    case kGreekCharset: return "el";
    case kHebrewCharset: return "he";
    case kBalticCharset: return "lt";
    case kAnsiCharset: return "en";
    default: return nullptr;
  }
}

// Lengths are compared first, so strncasecmp stays within both views and neither needs a
// terminator.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

const Alias* FindAlias(std::string_view face, uint8_t charset) {
  for (const Alias& a : kAliases)
    if (SameName(a.face, face) && (a.charset == kAnyCharset || a.charset == charset)) return &a;
  return nullptr;
}

// An opened face file (or embedded bytes) with the metrics the size rules need.
struct FaceFile {
  FT_Face face = nullptr;
  // FreeType does not copy memory passed to it, so these bytes must outlive the face. The
  // destructor body closes the face before this member is released.
  std::shared_ptr<const std::vector<uint8_t>> memory;  // embedded bytes FreeType reads from
  bool bold = false;                                    // the face itself is bold
  int unitsPerEm = 0;
  // Both are in font units and count away from the baseline, so the descent is normally positive.
  // FillMetrics makes sure their sum is above zero, because the size rules divide by it.
  int winAscent = 0;
  int winDescent = 0;
  ~FaceFile() {
    if (face) FT_Done_Face(face);
  }
};

// A rendered character in whole pixels: `left` runs from the pen to the first column, `top` from
// the baseline up to the first row. A default Glyph has no ink and no advance, and stands for a
// character that could not be rendered.
struct Glyph {
  int advance = 0;
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> ink;  // width x rows, 1 where set
};

class FtBackend;

// One logical font at one size. The constructor fixes the metrics; Extent and Draw both go through
// GlyphOf, which renders a character on first use and keeps it, so measured and drawn widths
// agree.
class FtFont final : public Font {
 public:
  FtFont(const LogFont& desc, FtBackend* owner, std::shared_ptr<FaceFile> main,
         std::vector<std::string> fallbackPaths);

  Size Extent(std::u16string_view text) override;
  void Draw(const Target& target, int x, int y, std::u16string_view text,
            uint32_t colorRef) override;

  int Ascent() override { return ascent_; }

 private:
  const Glyph& GlyphOf(char32_t c);
  bool Render(FaceFile& file, unsigned index, Glyph* out);
  void SetSize(FaceFile& file);
  template <typename F>
  void ForEachChar(std::u16string_view text, F&& f);

  // Not owned; needed after construction too, because fallback faces are opened on the first
  // missing character.
  FtBackend* owner_;
  // Never null, but its `face` is null when no font could be opened.
  std::shared_ptr<FaceFile> main_;
  std::vector<std::string> fallbackPaths_;  // fontconfig's sorted list, searched per character
  std::vector<std::shared_ptr<FaceFile>> fallbacks_;
  bool fallbacksOpened_ = false;
  double emPx_ = 12;
  int ascent_ = 0, descent_ = 0;
  bool syntheticBold_ = false;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// Owns the FreeType library and the tables shared by all fonts. The public Backend methods take
// mutex_ themselves; OpenPath, OpenMemory, HasFamily and Match expect it to be held already. The
// mutex is not recursive, so code under the lock must not call a method that locks.
class FtBackend final : public Backend {
 public:
  FtBackend() {
    if (FT_Init_FreeType(&lib_)) lib_ = nullptr;
    // fontconfig's own state is released at exit (it is rebuilt if asked for again); without it
    // the library's start-up leaves blocks that the sanitizer build reports as leaks.
    if (FcInit()) std::atexit([] { FcFini(); });
  }
  // Kept to the end of the process: cached fonts may be released after static destructors ran.
  ~FtBackend() override = default;

  bool ok() const { return lib_ != nullptr; }

  std::unique_ptr<Font> CreateFont(const LogFont& desc) override {
    std::lock_guard lock(mutex_);
    std::shared_ptr<FaceFile> main;
    std::vector<std::string> fallbacks;
    auto it = embedded_.find(Lower(desc.face));
    if (!desc.face.empty() && it != embedded_.end()) {
      main = OpenMemory(it->second);
    }
    // An alias counts only if its target is installed; otherwise the requested name is tried. If
    // neither is found the family stays empty and fontconfig chooses by language, weight and
    // slant.
    std::string family;
    if (const Alias* a = FindAlias(desc.face, desc.charset); a && HasFamily(a->family))
      family = a->family;
    else if (!desc.face.empty() && HasFamily(desc.face))
      family = desc.face;
    // With an embedded face already in `main`, Match fills only the fallback list; if that face
    // failed to open, the system's best match takes its place.
    Match(family, desc, main ? nullptr : &main, &fallbacks);
    if (!main) main = std::make_shared<FaceFile>();  // no font at all: measures and draws nothing
    return std::make_unique<FtFont>(desc, this, std::move(main), std::move(fallbacks));
  }

  bool FamilyInstalled(std::string_view face, uint8_t charset) override {
    std::lock_guard lock(mutex_);
    if (embedded_.count(Lower(face))) return true;
    if (const Alias* a = FindAlias(face, charset)) return HasFamily(a->family);
    return HasFamily(face);
  }

  int LoadEmbeddedFont(std::string_view family, const StreamReader& read) override {
    std::vector<uint8_t> eot;
    uint8_t chunk[65536];
    for (;;) {
      size_t n = read(chunk, sizeof chunk);
      if (n == 0) break;
      // Checked before the insert: a reader claiming more than the buffer holds would make it read
      // past `chunk`. A stream of exactly the maximum size is accepted, one byte more fails.
      if (n > sizeof chunk || eot.size() + n > kMaxEmbeddedFontBytes) return kEmbedFailed;
      eot.insert(eot.end(), chunk, chunk + n);
    }
    // Reading and converting touch no shared state, so the lock is taken only afterwards and a
    // slow stream does not hold up other callers.
    auto ttf = ConvertEot(eot);
    if (!ttf) return kEmbedFailed;
    std::lock_guard lock(mutex_);
    // A trial opening: the face is dropped at once, and only bytes that FreeType accepts as a
    // scalable font get registered.
    if (!OpenMemory(ttf)) return kEmbedFailed;
    // A second load under the same name replaces the first. Fonts already created keep the old
    // bytes alive through their FaceFile.
    embedded_[Lower(family)] = std::move(ttf);
    return kEmbedLoaded;
  }

  // Returns the shared face for this file and index, opening it at most once while it succeeds.
  // Failures give null and are not remembered. The caller must hold Mutex(), since files_ is read
  // and changed here.
  std::shared_ptr<FaceFile> OpenPath(const std::string& path, int index) {
    auto key = path + "#" + std::to_string(index);
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    auto f = std::make_shared<FaceFile>();
    if (FT_New_Face(lib_, path.c_str(), index, &f->face)) {
      f->face = nullptr;
      return nullptr;
    }
    FillMetrics(*f);
    files_[key] = f;
    return f;
  }

  std::mutex& Mutex() { return mutex_; }

 private:
  // Makes the keys of embedded_ and families_. Only A-Z change; the bytes of multi-byte UTF-8
  // characters are all 0x80 or above and pass through untouched.
  static std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
  }

  static void FillMetrics(FaceFile& f) {
    // Faces without outlines may report 0 units, and this value is used as a divisor later.
    f.unitsPerEm = f.face->units_per_EM ? f.face->units_per_EM : 2048;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF; such a face uses its general
    // ascender and descender instead.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      f.winAscent = os2->usWinAscent;
      f.winDescent = os2->usWinDescent;
    } else {
      f.winAscent = f.face->ascender;
      // FreeType's descender is negative below the baseline, hence the sign change.
      f.winDescent = -f.face->descender;
    }
    // Last resort that keeps the cell height above zero: 2048 units per em give 1638 + 409 = 2047.
    if (f.winAscent + f.winDescent <= 0) {
      f.winAscent = f.unitsPerEm * 4 / 5;
      f.winDescent = f.unitsPerEm / 5;
    }
    f.bold = (f.face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  }

  std::shared_ptr<FaceFile> OpenMemory(const std::shared_ptr<const std::vector<uint8_t>>& bytes) {
    auto f = std::make_shared<FaceFile>();
    f->memory = bytes;
    if (FT_New_Memory_Face(lib_, bytes->data(), FT_Long(bytes->size()), 0, &f->face)) {
      f->face = nullptr;
      return nullptr;
    }
    // Sizes are computed as arbitrary em heights, which needs outlines. Returning here drops `f`,
    // whose destructor closes the face.
    if (!(f->face->face_flags & FT_FACE_FLAG_SCALABLE)) return nullptr;
    FillMetrics(*f);
    return f;
  }

  static std::shared_ptr<const std::vector<uint8_t>> ConvertEot(const std::vector<uint8_t>& eot) {
    // The header's own sizes must lie within what was read before the converter looks at it.
    if (eot.size() < 82) return nullptr;
    // Reads a little-endian number byte by byte, so alignment and host byte order do not matter:
    // 00 10 00 00 gives 4096. The caller must keep `at` + 3 inside the buffer.
    auto u32 = [&](size_t at) {
      return uint32_t(eot[at]) | uint32_t(eot[at + 1]) << 8 | uint32_t(eot[at + 2]) << 16 |
             uint32_t(eot[at + 3]) << 24;
    };
    const uint32_t total = u32(0), fontData = u32(4);
    if (total > eot.size() || fontData > total) return nullptr;
    EOTMetadata meta{};
    uint8_t* out = nullptr;
    unsigned outSize = 0;
    EOTError err = EOT2ttf_buffer(eot.data(), unsigned(eot.size()), &meta, &out, &outSize);
    EOTfreeMetadata(&meta);
    std::shared_ptr<const std::vector<uint8_t>> result;
    // Codes from EOT_WARN upward are warnings that still come with a usable font. The bytes are
    // copied because the converter's buffer is released below with its own function.
    if ((err == EOT_SUCCESS || err >= EOT_WARN) && out && outSize > 0)
      result = std::make_shared<const std::vector<uint8_t>>(out, out + outSize);
    if (out) EOTfreeBuffer(out);
    return result;
  }

  bool HasFamily(std::string_view family) {
    std::string key = Lower(family);
    if (auto it = families_.find(key); it != families_.end()) return it->second;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, p, os);
    bool found = set && set->nfont > 0;
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(p);
    families_[key] = found;
    return found;
  }

  // Fills `main` (when asked) with the best match and `fallbacks` with fontconfig's sorted list.
  void Match(const std::string& family, const LogFont& desc, std::shared_ptr<FaceFile>* main,
             std::vector<std::string>* fallbacks) {
    FcPattern* p = FcPatternCreate();
    if (!family.empty())
      FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (const char* lang = LangOfCharset(desc.charset))
      FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // The same 600 limit decides in FtFont whether to embolden a face that is not bold itself.
    FcPatternAddInteger(p, FC_WEIGHT, desc.weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, desc.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // fontconfig requires both substitutions before a pattern is sorted.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcFontSet* sorted = FcFontSort(nullptr, p, FcFalse, nullptr, &result);
    if (sorted) {
      for (int i = 0; i < sorted->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
        std::string path = reinterpret_cast<const char*>(file);
        // The first file that opens becomes the main face; later ones are tried only while none
        // has opened.
        if (main && !*main) *main = OpenPath(path, index);
        // The main face's own file is listed too; GlyphOf skips it by comparing pointers, which
        // works because OpenPath returns the same object for the same key.
        fallbacks->push_back(path + "#" + std::to_string(index));
        if (fallbacks->size() >= 24) break;
      }
      FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(p);
  }

  FT_Library lib_ = nullptr;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> embedded_;
  std::map<std::string, std::shared_ptr<FaceFile>> files_;
  std::map<std::string, bool> families_;
};

FtFont::FtFont(const LogFont& desc, FtBackend* owner, std::shared_ptr<FaceFile> main,
               std::vector<std::string> fallbackPaths)
    : Font(desc), owner_(owner), main_(std::move(main)),
      fallbackPaths_(std::move(fallbackPaths)) {
  // Without a face the metrics stay 0, so Extent reports an empty size and Draw leaves the pixels
  // alone.
  if (!main_->face) return;
  const FaceFile& f = *main_;
  const int cell = f.winAscent + f.winDescent;
  int height = desc.height ? desc.height : 12;
  // With height 16, 2048 units per em, ascent 1854 and descent 434, the cell is 2288 units: the em
  // becomes about 14.32 pixels, the ascent 13 and the descent 3.
  if (height > 0) {
    // Cell height: the face's Windows ascent and descent fill it.
    emPx_ = double(height) * f.unitsPerEm / cell;
    ascent_ = int(std::lround(double(height) * f.winAscent / cell));
    // Taken as the remainder rather than rounded separately, so the two always add up to the
    // requested height.
    descent_ = height - ascent_;
  } else {
    // Here the cell may exceed the request: -16 with the same face gives an em of 16, ascent 14
    // and descent 3, so 17 rows.
    emPx_ = -double(height);
    ascent_ = int(std::lround(emPx_ * f.winAscent / f.unitsPerEm));
    descent_ = int(std::lround(emPx_ * f.winDescent / f.unitsPerEm));
  }
  syntheticBold_ = desc.weight >= 600 && !f.bold;
}

void FtFont::SetSize(FaceFile& file) {
  // The size is in 1/64 point, and at 72 dpi a point is a pixel: 14.32 pixels become 917. The
  // width 0 means the same as the height.
  FT_Set_Char_Size(file.face, 0, FT_F26Dot6(std::lround(emPx_ * 64)), 72, 72);
}

bool FtFont::Render(FaceFile& file, unsigned index, Glyph* out) {
  // Set before every load, because faces from files_ are shared and another font may have left its
  // own size in this one.
  SetSize(file);
  if (FT_Load_Glyph(file.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
    return false;
  FT_GlyphSlot slot = file.face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // Rounds 1/64 pixels to whole ones: 543 gives 8, 544 gives 9. Emboldened glyphs are a pixel
  // wider because Draw paints them twice.
  out->advance = int((slot->advance.x + 32) >> 6) + (syntheticBold_ ? 1 : 0);
  out->left = slot->bitmap_left;
  out->top = slot->bitmap_top;
  out->width = int(bm.width);
  out->rows = int(bm.rows);
  out->ink.assign(size_t(out->width) * out->rows, 0);
  for (int r = 0; r < out->rows; ++r) {
    const uint8_t* row = bm.buffer + ptrdiff_t(r) * bm.pitch;
    for (int c = 0; c < out->width; ++c) {
      // Monochrome rows hold eight pixels a byte, leftmost in the top bit: column 10 is byte 1
      // shifted right by 5. Other bitmaps have a byte per pixel and are cut at half intensity.
      bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c >> 3] >> (7 - (c & 7))) & 1
                                                     : row[c] >= 128;
      out->ink[size_t(r) * out->width + c] = on;
    }
  }
  return true;
}

const Glyph& FtFont::GlyphOf(char32_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  bool done = false;
  if (main_->face) {
    // Index 0 is FreeType's answer for a character the face does not have.
    if (unsigned index = FT_Get_Char_Index(main_->face, c)) {
      done = Render(*main_, index, &g);
    } else {
      // The character comes from the first font of fontconfig's list that has it.
      if (!fallbacksOpened_) {
        // Set before the loop, so the list is gone through once even if no file in it opens.
        fallbacksOpened_ = true;
        std::lock_guard lock(owner_->Mutex());
        for (const std::string& key : fallbackPaths_) {
          // The last '#' is the separator, as a path may contain others: "/a#b.ttf#2" is face 2 of
          // "/a#b.ttf".
          size_t hash = key.rfind('#');
          auto f = owner_->OpenPath(key.substr(0, hash), std::atoi(key.c_str() + hash + 1));
          if (f && f != main_) fallbacks_.push_back(std::move(f));
        }
      }
      for (auto& f : fallbacks_)
        if (unsigned index = FT_Get_Char_Index(f->face, c)) {
          done = Render(*f, index, &g);
          break;
        }
      if (!done) done = Render(*main_, 0, &g);  // the face's missing-glyph box
    }
  }
  // A failed character is cached as blank too, so it is not tried again on each draw.
  if (!done) g = Glyph{};
  // The reference stays good as more characters are added, since unordered_map does not move its
  // elements when it grows.
  return glyphs_.emplace(c, std::move(g)).first->second;
}

template <typename F>
void FtFont::ForEachChar(std::u16string_view text, F&& f) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Joins a surrogate pair: D83D DE00 becomes 0xF400 + 0x200 + 0x10000 = 0x1F600. A surrogate
    // without its partner is passed on as it is.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    f(c);
  }
}

Size FtFont::Extent(std::u16string_view text) {
  // Empty text still has the full cell height, with width 0.
  Size s{0, ascent_ + descent_};
  ForEachChar(text, [&](char32_t c) { s.cx += GlyphOf(c).advance; });
  return s;
}

void FtFont::Draw(const Target& t, int x, int y, std::u16string_view text, uint32_t colorRef) {
  if (!t.bits || t.width <= 0 || t.height <= 0) return;
  const uint32_t value = PixelFromColorRef(t, colorRef);
  const int baseline = y + ascent_;
  const int passes = syntheticBold_ ? 2 : 1;  // emboldened: drawn again one pixel right
  int pen = x;
  ForEachChar(text, [&](char32_t c) {
    const Glyph& g = GlyphOf(c);
    for (int pass = 0; pass < passes; ++pass) {
      const int gx = pen + g.left + pass, gy = baseline - g.top;
      // Clips to the target before any pixel is addressed: a glyph 8 wide at gx = -3 starts at
      // column 3. One wholly outside gets an end not above its start, and the loops do nothing.
      const int r0 = std::max(0, -gy), r1 = std::min(g.rows, t.height - gy);
      const int c0 = std::max(0, -gx), c1 = std::min(g.width, t.width - gx);
      for (int r = r0; r < r1; ++r) {
        const uint8_t* ink = g.ink.data() + size_t(r) * g.width;
        uint8_t* row = t.bits + ptrdiff_t(gy + r) * t.pitch;
        for (int col = c0; col < c1; ++col) {
          // Unset pixels are skipped, which leaves the background showing through.
          if (!ink[col]) continue;
          uint8_t* p = row + ptrdiff_t(gx + col) * t.bytesPerPixel;
          if (t.bytesPerPixel == 4) {
            // Stored low byte first, so a 0x00RRGGBB value lies in memory as blue, green, red, 0.
            p[0] = uint8_t(value);
            p[1] = uint8_t(value >> 8);
            p[2] = uint8_t(value >> 16);
            p[3] = uint8_t(value >> 24);
          } else {
            p[0] = uint8_t(value);
            p[1] = uint8_t(value >> 8);
          }
        }
      }
    }
    // Moves on even when the glyph was clipped away, so later characters keep their places.
    pen += g.advance;
  });
}

}  // namespace

Backend* FreeTypeBackend() {
  // Never destroyed: fonts in static caches may be released after this would have been.
  static FtBackend* backend = [] {
    auto* b = new FtBackend;
    // A failed start is remembered as null: the initializer runs once, and later calls do not try
    // again.
    if (!b->ok()) {
      delete b;
      return static_cast<FtBackend*>(nullptr);
    }
    return b;
  }();
  return backend;
}

}  // namespace plat::font
