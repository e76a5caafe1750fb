// The recording font backend.
#include "platform/testing/recording_fonts.h"

#include <cstdlib>
#include <strings.h>

#include "platform/codepage.h"

namespace plat::testing {

namespace {

// Keeps a plain pointer to the backend that created it and appends to its runs, so that backend
// must outlive any drawing with the font.
class RecordingFont final : public font::Font {
 public:
  RecordingFont(const font::LogFont& desc, RecordingFonts* owner) : Font(desc), owner_(owner) {}

  font::Size Extent(std::u16string_view text) override {
    font::Size s;
    // Counted per UTF-16 unit: "A" followed by one Hangul syllable gives 6 + 12 = 18, and a
    // surrogate pair gives 24.
    for (char16_t c : text) s.cx += RecordingFonts::Advance(c);
    s.cy = Desc().height ? std::abs(Desc().height) : 12;
    return s;
  }

  // Four fifths of the same height that Extent reports, rounded down: 12 gives 9, and -20 gives
  // 16.
  int Ascent() override { return (Desc().height ? std::abs(Desc().height) : 12) * 4 / 5; }

  void Draw(const font::Target&, int x, int y, std::u16string_view text,
            uint32_t colorRef) override {
    RecordingFonts::Run run;
    run.face = Desc().face;
    run.height = Desc().height;
    run.weight = Desc().weight;
    run.charset = Desc().charset;
    run.x = x;
    run.y = y;
    run.text = std::u16string(text);
    run.colorRef = colorRef;
    owner_->runs.push_back(std::move(run));
  }

 private:
  RecordingFonts* owner_;
};

}  // namespace

std::string RecordingFonts::Run::Utf8() const {
  std::string out;
  codepage::FromUtf16(codepage::kUtf8, text, &out);
  return out;
}

RecordingFonts::RecordingFonts(bool install)
    : installed{"굴림", "Arial", "Verdana", "Tahoma"}, installed_(install) {
  if (install) font::SetBackend(this);
}

RecordingFonts::~RecordingFonts() {
  if (installed_) font::SetBackend(nullptr);
}

std::unique_ptr<font::Font> RecordingFonts::CreateFont(const font::LogFont& desc) {
  created.push_back(desc);
  return std::make_unique<RecordingFont>(desc, this);
}

bool RecordingFonts::FamilyInstalled(std::string_view face, uint8_t) {
  // Lengths are compared first because a string_view need not end in a terminator, and so that
  // "Arial" does not match "Arial Black". The charset plays no part.
  for (const std::string& f : installed)
    if (f.size() == face.size() && strncasecmp(f.data(), face.data(), f.size()) == 0) return true;
  return false;
}

int RecordingFonts::LoadEmbeddedFont(std::string_view family, const font::StreamReader& read) {
  Embedded e{std::string(family), 0};
  char buf[4096];
  // Reads until the reader returns 0 and keeps only the total; the font data itself is discarded.
  for (size_t n; (n = read(buf, sizeof buf)) > 0;) e.bytes += n;
  embedded.push_back(e);
  // With any other embedResult the attempt is still recorded, but the family does not become
  // installed.
  if (embedResult == font::kEmbedLoaded) installed.insert(e.family);
  return embedResult;
}

}  // namespace plat::testing
