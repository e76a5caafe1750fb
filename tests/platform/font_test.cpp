// The FreeType font backend with the packaged Debian fonts: text pixels are the text colour and lie
// within the measured extent, the baseline sits at y + ascent, drawing is clipped at every edge,
// the GDI height rules hold, unknown faces fall back, and data-kit EOT files load (plain, XOR)
// while damaged ones are refused.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "datakit/eot_writer.h"
#include "platform/codepage.h"

namespace {

using namespace plat::font;

constexpr uint32_t kKey = 0xFFFF00FFu;

struct Canvas {
  int width, height;
  std::vector<uint32_t> px;
  Canvas(int w, int h) : width(w), height(h), px(size_t(w) * h, kKey) {}
  Target target() {
    Target t;
    t.bits = reinterpret_cast<uint8_t*>(px.data());
    t.pitch = width * 4;
    t.width = width;
    t.height = height;
    return t;
  }
  uint32_t at(int x, int y) const { return px[size_t(y) * width + x]; }
};

struct Ink {
  int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool foreign = false;  // a changed pixel that is not the text colour
};
Ink InkOf(const Canvas& c, uint32_t value) {
  Ink ink;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      uint32_t v = c.at(x, y);
      if (v == kKey) continue;
      if (v != value) ink.foreign = true;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

std::u16string FromCp949(const char* utf8) {
  std::string bytes = plat::codepage::Utf8ToCp(utf8, 949);
  std::u16string wide;
  EXPECT_TRUE(plat::codepage::ToUtf16(949, bytes, &wide));
  return wide;
}

std::unique_ptr<Font> Make(const char* face, int height, uint8_t charset = kHangulCharset,
                           int weight = kWeightNormal) {
  LogFont lf;
  lf.face = face;
  lf.height = height;
  lf.charset = charset;
  lf.weight = weight;
  lf.quality = 3;
  return CreateFont(lf);
}

class FreeTypeFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(FreeTypeBackend(), nullptr);
    ASSERT_EQ(&GetBackend(), FreeTypeBackend());
  }
};

TEST_F(FreeTypeFontTest, KoreanAndLatinDrawOnlyTextColourWithinTheExtent) {
  auto font = Make("굴림", 16);
  const std::u16string text = FromCp949("굴림 abc");
  const Size size = font->Extent(text);
  EXPECT_EQ(size.cy, 16);  // a positive height is the cell height
  EXPECT_GT(size.cx, 40);
  Canvas c(120, 40);
  font->Draw(c.target(), 10, 8, text, 0x00336699);  // GDI order: red 0x99, blue 0x33
  const Ink ink = InkOf(c, 0x00996633u);
  EXPECT_FALSE(ink.foreign);
  EXPECT_GT(ink.count, 60);
  EXPECT_GE(ink.left, 10);
  EXPECT_LT(ink.right, 10 + size.cx + 1);
  EXPECT_GE(ink.top, 8);
  EXPECT_LT(ink.bottom, 8 + size.cy);
}

TEST_F(FreeTypeFontTest, BaselineIsAtTopPlusAscent) {
  for (const char* face : {"굴림", "Arial", "Verdana"}) {
    auto font = Make(face, -14, kAnsiCharset);
    Canvas c(100, 40);
    font->Draw(c.target(), 4, 6, u"xz", 0);  // no descenders: ink ends on the baseline
    const Ink ink = InkOf(c, 0);
    ASSERT_GT(ink.count, 0) << face;
    // The last row above the baseline, or the one below it where hinting leaves an overshoot.
    EXPECT_GE(ink.bottom, 6 + font->Ascent() - 1) << face;
    EXPECT_LE(ink.bottom, 6 + font->Ascent()) << face;
    EXPECT_GT(font->Ascent(), 8) << face;
  }
}

TEST_F(FreeTypeFontTest, DrawingIsClippedAtEveryEdge) {
  auto font = Make("Arial", 16, kAnsiCharset);
  const std::u16string text = u"Wg|Mj";
  Canvas whole(80, 40);
  font->Draw(whole.target(), 20, 10, text, 0x0000FF);
  struct Case {
    int x, y;
  } cases[] = {{-7, 10}, {20, -6}, {38, 10}, {20, 12}, {-7, -6}, {38, 12}};
  for (const Case& k : cases) {
    // A 40x20 target inside a larger buffer: the guard pixels around it must stay untouched.
    Canvas buf(60, 30);
    Target t = buf.target();
    t.bits += (5 * buf.width + 5) * 4;
    t.width = 40;
    t.height = 20;
    font->Draw(t, k.x, k.y, text, 0x0000FF);
    for (int y = 0; y < buf.height; ++y)
      for (int x = 0; x < buf.width; ++x) {
        const int tx = x - 5, ty = y - 5;
        const bool inside = tx >= 0 && tx < 40 && ty >= 0 && ty < 20;
        uint32_t expected = kKey;
        if (inside) {
          const int wx = tx - k.x + 20, wy = ty - k.y + 10;  // same point of the whole drawing
          if (wx >= 0 && wx < whole.width && wy >= 0 && wy < whole.height)
            expected = whole.at(wx, wy);
        }
        ASSERT_EQ(buf.at(x, y), expected) << k.x << "," << k.y << " at " << x << "," << y;
      }
  }
}

TEST_F(FreeTypeFontTest, HeightWeightAndPixelFormatRules) {
  const std::u16string text = u"Hello";
  auto em = Make("Arial", -13, kAnsiCharset);
  EXPECT_GT(em->Extent(text).cy, 13);  // a negative height is the em: the cell is larger
  auto normal = Make("Arial", 16, kAnsiCharset);
  auto bold = Make("Arial", 16, kAnsiCharset, kWeightBold);
  EXPECT_GT(bold->Extent(text).cx, normal->Extent(text).cx);
  EXPECT_EQ(bold->Extent(text).cy, 16);

  // A 16-bit 565 target gets the colour packed in its format.
  std::vector<uint16_t> px(40 * 20, 0x1234);
  Target t;
  t.bits = reinterpret_cast<uint8_t*>(px.data());
  t.pitch = 80;
  t.width = 40;
  t.height = 20;
  t.bytesPerPixel = 2;
  t.redMask = 0xF800;
  t.greenMask = 0x07E0;
  t.blueMask = 0x001F;
  normal->Draw(t, 0, 0, u"H", 0x0000FF);  // red
  int red = 0, other = 0;
  for (uint16_t v : px) v == 0xF800 ? ++red : v != 0x1234 ? ++other : 0;
  EXPECT_GT(red, 10);
  EXPECT_EQ(other, 0);
}

TEST_F(FreeTypeFontTest, InstalledFamiliesGoThroughTheAliasTableAndUnknownFacesFallBack) {
  EXPECT_TRUE(FamilyInstalled("굴림", kHangulCharset));
  EXPECT_TRUE(FamilyInstalled("gulim", kHangulCharset));
  EXPECT_TRUE(FamilyInstalled("Arial", kAnsiCharset));
  EXPECT_TRUE(FamilyInstalled("Verdana", kAnsiCharset));
  EXPECT_TRUE(FamilyInstalled("Tahoma", kArabicCharset));
  EXPECT_FALSE(FamilyInstalled("No Such Face 7", kAnsiCharset));

  auto unknown = Make("No Such Face 7", 12, kAnsiCharset);
  EXPECT_GT(unknown->Extent(u"abc").cx, 0);
  Canvas c(60, 20);
  unknown->Draw(c.target(), 0, 0, u"abc", 0);
  EXPECT_GT(InkOf(c, 0).count, 0);
  // Characters the face lacks come from another installed face.
  auto latin = Make("Arial", 14, kHangulCharset);
  Canvas k(60, 20);
  latin->Draw(k.target(), 0, 0, FromCp949("한"), 0);
  EXPECT_GT(InkOf(k, 0).count, 10);
}

class EmbeddedFontTest : public FreeTypeFontTest {
 protected:
  static std::vector<uint8_t> Ttf() {
    static const std::vector<uint8_t> ttf = datakit::ReadWholeFile(datakit::PackagedTtfPath());
    return ttf;
  }
  static int Load(const std::string& family, const std::vector<uint8_t>& bytes) {
    size_t pos = 0;
    return LoadEmbeddedFont(family, [&](void* buf, size_t n) {
      n = std::min(n, bytes.size() - pos);
      std::copy_n(bytes.data() + pos, n, static_cast<uint8_t*>(buf));
      pos += n;
      return n;
    });
  }
};

TEST_F(EmbeddedFontTest, PlainAndXorFilesLoadUnderTheirFamilyAndDraw) {
  ASSERT_FALSE(Ttf().empty());
  for (bool xorData : {false, true}) {
    const std::string family = xorData ? "EmbedXor_10.eot" : "EmbedPlain_10.eot";
    datakit::EotOptions o;
    o.xorData = xorData;
    EXPECT_FALSE(FamilyInstalled(family, kDefaultCharset));
    EXPECT_EQ(Load(family, datakit::WriteEot(Ttf(), o)), kEmbedLoaded) << family;
    EXPECT_TRUE(FamilyInstalled(family, kHangulCharset));
    auto font = Make(family.c_str(), -13, kDefaultCharset);
    Canvas c(80, 24);
    font->Draw(c.target(), 2, 2, u"Abc", 0x00FF00);
    const Ink ink = InkOf(c, 0x0000FF00);
    EXPECT_GT(ink.count, 20);
    EXPECT_FALSE(ink.foreign);
  }
}

TEST_F(EmbeddedFontTest, DamagedFilesAreRefusedAndTheFaceFallsBack) {
  const std::vector<uint8_t> good = datakit::WriteEot(Ttf());
  struct Case {
    const char* family;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"Trunc_10.eot", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"Header_10.eot", std::vector<uint8_t>(good.begin(), good.begin() + 60)},
      {"Empty_10.eot", {}},
      {"Junk_10.eot", std::vector<uint8_t>(4096, 0xA5)},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Load(k.family, k.bytes), kEmbedFailed) << k.family;
    EXPECT_FALSE(FamilyInstalled(k.family, kDefaultCharset)) << k.family;
    auto font = Make(k.family, -13, kDefaultCharset);
    EXPECT_GT(font->Extent(u"Abc").cx, 0) << k.family;  // the substitute face
  }
  // A stream longer than the limit is refused without being read to its end.
  size_t served = 0;
  int r = LoadEmbeddedFont("Huge_10.eot", [&](void* buf, size_t n) {
    std::fill_n(static_cast<uint8_t*>(buf), n, 0);
    served += n;
    return n;
  });
  EXPECT_EQ(r, kEmbedFailed);
  EXPECT_LE(served, kMaxEmbeddedFontBytes + 65536);
}

}  // namespace
