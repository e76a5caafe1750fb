// UIWindow drawing: boxes clipped to the surface, the cut-corner frame, the scan-line triangle,
// colour-code runs and malformed codes, shortening, and wrapping by characters with breaks and
// characters wider than the line. Text checks use measured widths, not a particular font.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "ui/ui_window.h"
#include "ui_fixture.h"

namespace {

using uitest::PixelAt;
constexpr uint32_t kKey = 0xFFFF00FFu;

std::unique_ptr<UIWindow> Canvas(int w, int h) {
  auto wnd = std::make_unique<UIWindow>();
  wnd->Create(w, h);
  return wnd;
}

// The rows of the surface as strings: '#' where the pixel is `color`, '.' elsewhere.
std::vector<std::string> Mask(UIWindow* w, uint32_t color) {
  std::vector<std::string> rows;
  for (int y = 0; y < w->m_h; ++y) {
    std::string row;
    for (int x = 0; x < w->m_w; ++x) row += PixelAt(w, x, y) == color ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// The colours found in the columns [x0, x1) of the surface, key colour left out.
std::set<uint32_t> ColoursIn(UIWindow* w, int x0, int x1) {
  std::set<uint32_t> found;
  for (int y = 0; y < w->m_h; ++y)
    for (int x = x0; x < x1 && x < w->m_w; ++x)
      if (PixelAt(w, x, y) != kKey) found.insert(PixelAt(w, x, y));
  return found;
}

TEST(UIWindowBoxes, FillsAreClippedToTheSurfaceAndSwapRedAndBlue) {
  auto w = Canvas(8, 3);
  w->DrawBox(-5, 0, 10, 1, 0x80332211);  // columns 0 to 4 of row 0
  EXPECT_EQ(Mask(w.get(), 0x80112233)[0], "#####...");
  // A control that grew m_w past its surface still draws within the surface.
  w->m_w = 100;
  w->m_h = 100;
  w->DrawBox(6, 2, 50, 50, 0x000000FF);
  w->m_w = 8;
  w->m_h = 3;
  EXPECT_EQ(Mask(w.get(), 0x00FF0000)[2], "......##");
  w->DrawBox(3, 1, 0, 5, 0x00FFFFFF);  // empty: nothing
  EXPECT_EQ(Mask(w.get(), 0x00FFFFFF)[1], "........");
  // A window narrower than its surface fills only its own width and height.
  w->m_w = 4;
  w->m_h = 2;
  w->DrawBox(0, 0, 8, 3, 0x0000FF00);
  w->m_w = 8;
  w->m_h = 3;
  EXPECT_EQ(Mask(w.get(), 0x0000FF00),
            (std::vector<std::string>{"####....", "####....", "........"}));
}

TEST(UIWindowColourCodes, ColourTextWidthTakesBackTheCodesOfAnyColour) {
  UIWindow w;
  const int reset = w.GetTextWidth("^000000", 0, 0, 12, 0);
  const struct {
    const char* text;
    bool takenBack;
  } cases[] = {
      {"^FF0000abc^000000", true},
      {"^000000abc^00FF00", true},  // the coloured code need not come first
      {"^000000abc^000000", false},
      {"abc", false},
  };
  for (const auto& c : cases) {
    const int measured = w.GetTextWidth(c.text, 0, 0, 12, 0);
    EXPECT_EQ(w.GetColorTextWidth(c.text, 0, 0, 12, 0),
              c.takenBack ? measured - 2 * reset + 6 : measured)
        << c.text;
  }
}

TEST(UIWindowBoxes, FrameHasOneDiagonalPixelAtEachCorner) {
  auto w = Canvas(7, 6);
  w->DrawBoxFrame(0, 0, 7, 6, 0x00FFFFFF);
  const std::vector<std::string> expected = {
      "..###..",  //
      ".#...#.",  //
      "#.....#",  //
      "#.....#",  //
      ".#...#.",  //
      "..###..",
  };
  EXPECT_EQ(Mask(w.get(), 0x00FFFFFF), expected);
}

TEST(UIWindowTriangle, PixelCentresWithTheTopLeftConventionInEitherWinding) {
  const std::vector<std::string> expected = {
      "###...",  //
      "##....",  //
      "#.....",  //
      "......",  //
  };
  for (bool reversed : {false, true}) {
    auto w = Canvas(6, 4);
    if (reversed)
      w->DrawTriangle(0, 4, 4, 0, 0, 0, 0x0000FF00);
    else
      w->DrawTriangle(0, 0, 4, 0, 0, 4, 0x0000FF00);
    EXPECT_EQ(Mask(w.get(), 0x0000FF00), expected) << reversed;
  }
  // Two triangles sharing an edge cover a square once, with no gap and no overlap.
  auto w = Canvas(5, 5);
  w->DrawTriangle(0, 0, 4, 0, 4, 4, 0x000000FF);
  w->DrawTriangle(0, 0, 4, 4, 0, 4, 0x000000FF);
  const std::vector<std::string> square = Mask(w.get(), 0x00FF0000);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(square[size_t(row)], "####.") << row;
  // Degenerate and off-surface triangles are safe.
  w->DrawTriangle(0, 0, 2, 2, 4, 4, 0x00FFFFFF);
  EXPECT_EQ(Mask(w.get(), 0x00FFFFFF)[2], ".....");
  w->DrawTriangle(-50, -50, 500, -40, 10, 900, 0x00FFFFFF);
  EXPECT_EQ(Mask(w.get(), 0x00FFFFFF)[0], "#####");
}

TEST(UIWindowColourCodes, RunsTakeTheirColoursAndTheLastIsCarriedOut) {
  auto w = Canvas(120, 14);
  uint32_t colour = 0xFFFFFF;
  w->TextOutWithColorCode(0, 0, "^FF0000abc^000000def", 0, &colour, 0, 12);
  EXPECT_EQ(colour, 0u) << "black is left in the variable";
  const int abc = w->GetTextWidth("abc", 0, 0, 12, 0);
  const int def = w->GetTextWidth("def", 0, 0, 12, 0);
  EXPECT_EQ(ColoursIn(w.get(), 0, abc), std::set<uint32_t>{0x00FF0000});
  EXPECT_EQ(ColoursIn(w.get(), abc, abc + def), std::set<uint32_t>{0x00000000});
  EXPECT_TRUE(ColoursIn(w.get(), abc + def, 120).empty()) << "codes take no room";

  // The next line starts in the carried colour.
  auto next = Canvas(60, 14);
  colour = 0x00FF00;
  next->TextOutWithColorCode(0, 0, "xy", 0, &colour, 0, 12);
  EXPECT_EQ(ColoursIn(next.get(), 0, 60), std::set<uint32_t>{0x0000FF00});
}

TEST(UIWindowColourCodes, MalformedCodesAreOrdinaryText) {
  struct Case {
    const char* text;
    bool isCode;
  } cases[] = {
      {"^FF0000", true}, {"^abcdef", true},  {"^ab", false},
      {"^1234", false},  {"^12345G", false}, {"x^000000", false},
  };
  for (const Case& c : cases) {
    uint32_t colour = 7;
    const char* after = UIWindow::ParseColorCode(c.text, &colour);
    EXPECT_EQ(after != c.text, c.isCode) << c.text;
    const char* end = c.text + std::strlen(c.text);
    const char* found = UIWindow::FindColorCode(c.text, end);
    EXPECT_EQ(found == c.text, c.isCode) << c.text;
  }
  EXPECT_EQ(UIWindow::ParseColorCode(nullptr, nullptr), nullptr);
  const char* text = "ab^0000FFcd";
  EXPECT_EQ(UIWindow::FindColorCode(text, text + 11), text + 2);
  EXPECT_EQ(UIWindow::FindColorCode(text, text + 8), text + 8) << "a code must end before end";

  // Drawn as text in the incoming colour, all of it.
  for (const char* s : {"^ab", "xy^1234"}) {
    auto w = Canvas(80, 14);
    uint32_t colour = 0x0000FF;
    w->TextOutWithColorCode(0, 0, s, 0, &colour, 0, 12);
    EXPECT_EQ(colour, 0x0000FFu);
    const int width = w->GetTextWidth(s, 0, 0, 12, 0);
    EXPECT_EQ(ColoursIn(w.get(), width - 6, width), std::set<uint32_t>{0x00FF0000}) << s;
  }
}

TEST(UIWindowShorten, CutsWholeCharactersAndAddsDots) {
  UIWindow w;
  const char* text = "abcdefghijkl";
  const int full = w.GetTextWidth(text, 0, 0, 12, 0);
  EXPECT_EQ(w.GetShortenText(text, full, 0, 12, 0), text);
  EXPECT_EQ(w.GetShortenText(nullptr, 10, 0, 12, 0), "");
  for (int limit : {full - 1, full / 2, 25}) {
    const std::string cut = w.GetShortenText(text, limit, 0, 12, 0);
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LE(w.GetTextWidth(cut.c_str(), 0, 0, 12, 0), limit);
    const std::string longer = std::string(text, cut.size() - 2) + "...";
    EXPECT_GT(w.GetTextWidth(longer.c_str(), 0, 0, 12, 0), limit) << "the longest that fits";
  }
  EXPECT_EQ(w.GetShortenText(text, 2, 0, 12, 0), text) << "nothing fits: the text itself";

  const int32_t saved = g_codePage;
  g_codePage = 949;
  const char* korean =
      "\xB0\xA1\xB3\xAA"
      "a";  // two double-byte characters and a letter
  EXPECT_EQ(w.GetShortenTextByBytes(korean, 5), korean);
  EXPECT_EQ(w.GetShortenTextByBytes(korean, 3), "\xB0\xA1");
  EXPECT_EQ(w.GetShortenTextByBytes(korean, 1), korean) << "not even one character fits";
  g_codePage = saved;
}

TEST(UIWindowWrap, LinesBreaksAndCharactersWiderThanTheLine) {
  UIWindow w;
  const int three = w.GetTextWidth("aaa", 0, 0, 12, 0);
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\n\r\nb", 100, {"a", " ", "b"}},
      {"aaaaaaa", three, {"aaa", "aaa", "a"}},  // the overflowing character starts a line
      {"ab", 1, {"a", "b"}},                    // wider than the line: one per line, and done
      {"^000000aaa", three, {"^000000aaa"}},    // a colour code costs no room
      {"", 100, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    w.WrapText(c.text, &lines, c.width);
    EXPECT_EQ(lines, c.lines) << c.text;
  }

  std::vector<std::string> lines;
  std::vector<int> breaks;
  w.WrapTextWithBreaks("a\r\nb", &lines, &breaks, 100);
  EXPECT_EQ(lines, (std::vector<std::string>{"a\r\n", "b"}));
  EXPECT_EQ(breaks, (std::vector<int>{1, 0}));
  lines.clear();
  breaks.clear();
  w.WrapTextWithBreaks("^000000a", &lines, &breaks, w.GetTextWidth("^000000", 0, 0, 12, 0));
  EXPECT_EQ(lines.size(), 2u) << "colour codes are measured here";
  lines.clear();
  w.WrapText(nullptr, &lines, 10);
  EXPECT_TRUE(lines.empty());

  const int32_t saved = g_codePage;
  g_codePage = 949;
  lines.clear();
  const char* korean = "\xB0\xA1\xB3\xAA";
  w.WrapText(korean, &lines, w.GetTextWidth("\xB0\xA1", 0, 0, 12, 0));
  EXPECT_EQ(lines, (std::vector<std::string>{"\xB0\xA1", "\xB3\xAA"}))
      << "never inside a character";
  g_codePage = saved;
}

TEST(UIWindowText, NoSurfaceDrawsNothingAndNullTextsMeasureZero) {
  UIWindow w;  // never created: no surface
  uint32_t colour = 1;
  w.TextOutA(0, 0, "abc", 0, 0, 12, 0);
  w.TextOutWithColorCode(0, 0, "^FF0000a", 0, &colour, 0, 12);
  w.DrawTriangle(0, 0, 5, 0, 0, 5, 0);
  w.DrawBox(0, 0, 5, 5, 0);
  EXPECT_EQ(colour, 1u);
  EXPECT_EQ(w.GetTextWidth(nullptr, 0, 0, 12, 0), 0);
  EXPECT_EQ(w.GetTextWidth("", 0, 0, 12, 0), 0);
  EXPECT_EQ(w.GetTextHeight(nullptr, 0, 0, 12, 0), 0);
  EXPECT_GT(w.GetTextWidth("ab", 0, 0, 12, 0), w.GetTextWidth("a", 0, 0, 12, 0));
  EXPECT_EQ(w.GetTextWidth("abcd", 2, 0, 12, 0), w.GetTextWidth("ab", 0, 0, 12, 0));
}

}  // namespace
