/*
 * Checks how name tags turn an actor's name, party, guild and title into lines, size themselves
 * around them and place an emblem. SetName or SetNameInfo builds the lines, SetEmblem makes room
 * for the picture, and OnDraw paints both, so pixels are read only after a draw. The line format
 * depends on global client settings, which tests change before they fill a tag. Expected widths
 * are measured with the tag's own text functions. The vertical tag uses the same lines but sets
 * them side by side as columns.
 */
#include "ui/controls/ui_name_tag.h"

#include "core/client_info.h"
#include "game/game_mode.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/indicator_fixture.h"
#include "ui/controls/ui_control_util.h"

namespace uitest {
namespace {

// Saves the global client settings and code page and puts them back afterwards, so the changes a
// test makes do not reach other tests.
class NameTagTest : public IndicatorTest {
 protected:
  void SetUp() override {
    IndicatorTest::SetUp();
    saved = g_clientInfo;
    savedCodePage = g_codePage;
    g_codePage = 949;
    g_clientInfo.m_serviceType = 1;  // not 0: round and square brackets
    g_clientInfo.m_nameFontHeight = 12;
    g_clientInfo.m_nameFontFlagA = 0;
    g_clientInfo.m_nameFontFlagB = 0;
  }
  void TearDown() override {
    g_clientInfo = saved;
    g_codePage = savedCodePage;
    IndicatorTest::TearDown();
  }
  static ActorNameInfo Info(const char* name, const char* party, const char* guild,
                            const char* title) {
    ActorNameInfo info;
    info.texts = {name, party, guild, title};
    return info;
  }
  // Measures at height 12, the name font height set above, so the result matches what the tag
  // itself computes.
  int Width(UIWindow& w, const std::string& s) { return w.GetTextWidth(s.c_str(), 0, 0, 12, 0); }
  // The first column (from the left) that holds anything but the key colour.
  static int FirstInkColumn(UIWindow& w) {
    for (int x = 0; x < w.m_w; ++x)
      for (int y = 0; y < w.m_h; ++y)
        if (PixelAt(&w, x, y) != uictl::kKeyColor) return x;
    // Nothing but key colour: the tag is blank.
    return -1;
  }
  ClientInfo saved;
  int32_t savedCodePage = 0;
};

TEST_F(NameTagTest, SameNameTwiceChangesNothing) {
  UINameTag tag;
  tag.Create(8, 8);
  tag.SetName("Aria");
  // Text plus 8 pixels, but no narrower than 32. The height is one line of 14 plus 6.
  EXPECT_EQ(tag.m_w, std::max(32, Width(tag, "Aria") + 8));
  EXPECT_EQ(tag.m_h, 20);
  CDrawSurface* surface = tag.m_surface;
  // Cleared by hand, so a needless repaint request from the second SetName would show.
  tag.m_isDirty = 0;
  tag.SetName("Aria");
  EXPECT_EQ(tag.m_isDirty, 0);
  EXPECT_EQ(tag.m_surface, surface) << "resized again";
  tag.SetName("A much longer name here");
  EXPECT_EQ(tag.m_isDirty, 1);
  EXPECT_EQ(tag.m_w, Width(tag, "A much longer name here") + 8);
  EXPECT_FALSE(tag.IsHitTarget());
}

TEST_F(NameTagTest, LinesOfARecord) {
  const std::string corners = Korean("%s『%s』");
  char korean[128];
  std::snprintf(korean, sizeof korean, corners.c_str(), "Guild", "Master");
  // The name is cut at '#' only when asked. Party goes in brackets after the name, while guild and
  // title form a second line. With the title first, party and guild are left out, and an empty
  // title leaves the name alone.
  const struct {
    int service, titleFirst;
    bool cut;
    ActorNameInfo info;
    std::vector<std::string> lines;
  } cases[] = {
      {1, 0, true, Info("Bo#b", "", "", ""), {"Bo"}},
      {1, 0, false, Info("Bo#b", "", "", ""), {"Bo#b"}},
      {1, 0, false, Info("Bob", "Crew", "", ""), {"Bob (Crew)"}},
      {1, 0, false, Info("Bob", "", "Guild", "Master"), {"Bob", "Guild [Master]"}},
      {0, 0, false, Info("Bob", "", "Guild", "Master"), {"Bob", korean}},
      {1, 1, false, Info("Bob", "Crew", "Guild", "Master"), {"Master", "Bob"}},
      {1, 1, true, Info("Bob#x", "Crew", "Guild", ""), {"Bob"}},
  };
  for (const auto& c : cases) {
    // The settings are read from the global, so they are set before the tag gets its record.
    g_clientInfo.m_serviceType = c.service;
    g_clientInfo.m_nameFontFlagB = c.titleFirst;
    UINameTag tag;
    tag.Create(8, 8);
    tag.SetNameInfo(c.info, c.cut);
    EXPECT_EQ(tag.m_lines, c.lines) << c.info.texts[0] << " " << c.service;
    EXPECT_EQ(tag.m_h, int(c.lines.size()) * 14 + 6);
  }
  // Title first: a lone name may be narrower than 32; a title raises the width to 32.
  g_clientInfo.m_nameFontFlagB = 1;
  UINameTag tag;
  tag.Create(8, 8);
  tag.SetNameInfo(Info("i", "", "", ""), false);
  EXPECT_EQ(tag.m_w, Width(tag, "i") + 8);
  // Makes sure the name is narrow enough for the rise to 32 below to mean something.
  EXPECT_LT(tag.m_w, 32);
  tag.SetNameInfo(Info("i", "", "", "j"), false);
  EXPECT_EQ(tag.m_w, 32);
}

TEST_F(NameTagTest, FormattedLinesStopAt255Bytes) {
  UINameTag tag;
  tag.Create(8, 8);
  const std::string longName(300, 'n');
  tag.SetNameInfo(Info(longName.c_str(), "party", "g", std::string(400, 't').c_str()), false);
  ASSERT_EQ(tag.m_lines.size(), 2u);
  EXPECT_EQ(tag.m_lines[0].size(), 255u);
  // "g [" takes 3 bytes, leaving 252 of the 255 for the title, so the closing bracket is lost.
  EXPECT_EQ(tag.m_lines[1], "g [" + std::string(252, 't'));
  // A double-byte character across the limit is left out whole.
  const std::string wide = std::string(250, 'a') + Korean("가나다라");
  tag.SetNameInfo(Info(wide.c_str(), "p", "", ""), false);
  // 250 bytes plus two characters of 2 bytes make 254. A third would end at 256, past the limit,
  // so the line stops one byte short.
  EXPECT_EQ(tag.m_lines[0], std::string(250, 'a') + Korean("가나"));
}

TEST_F(NameTagTest, EmblemPlacesTheTextAndAMissingFileKeepsItAtFour) {
  WriteEmblem("srv_5_1.ebm", 0x00C000);
  UINameTag tag;
  tag.Create(8, 8);
  tag.m_textColor = 0xFFFFFF;
  tag.SetNameInfo(Info("Bob", "", "", ""), false);
  const int plain = tag.m_w;
  tag.SetEmblem("srv_5_1.ebm");
  // 24 pixels of emblem and 1 more. The height grows from 20 to 24 to hold the picture.
  EXPECT_EQ(tag.m_w, plain + 25);
  EXPECT_EQ(tag.m_h, 24);
  tag.OnDraw();
  // This pixel and the next one checked are opposite corners of the 24 x 24 emblem, which starts
  // at x 4.
  EXPECT_EQ(Rgb24(&tag, 4, 0), 0x00C000u);
  EXPECT_EQ(Rgb24(&tag, 27, 23), 0x00C000u);
  EXPECT_EQ(PixelAt(&tag, 29, 12), uictl::kKeyColor);

  tag.SetEmblem("srv_5_9.ebm");  // no such file: widened, the text stays at 4
  tag.OnDraw();
  EXPECT_EQ(tag.m_w, plain + 25);
  const int ink = FirstInkColumn(tag);
  // A range rather than one value, since a glyph's first inked column need not be exactly where
  // its text starts.
  EXPECT_GE(ink, 3);
  EXPECT_LE(ink, 6);

  tag.SetEmblem(nullptr);  // no effect
  EXPECT_EQ(tag.m_emblemName, "srv_5_9.ebm");
  // An empty name removes the emblem, whereas a null pointer leaves the current one in place.
  tag.SetEmblem("");
  EXPECT_TRUE(tag.m_emblemName.empty());
}

TEST_F(NameTagTest, VerticalTagStacksColumnsAndClearsItsEmblem) {
  WriteEmblem("srv_7_2.ebm", 0x0000C0);
  UIVerticalNameTag tag;
  tag.Create(8, 8);
  tag.SetNameInfo(Info("Bob", "Crew", "Guild", "Master"), false);
  ASSERT_EQ(tag.m_lines, (std::vector<std::string>{"Bob (Crew)", "Guild [Master]"}));
  // The longer line decides the height. Each line adds a column of 14, so two columns plus 6 make
  // the width 34.
  const int column = tag.GetVerticalTextHeight("Guild [Master]", 0, 0, 12, 0) + 8;
  EXPECT_EQ(tag.m_w, 2 * 14 + 6);
  EXPECT_EQ(tag.m_h, column);
  tag.SetEmblem("srv_7_2.ebm");
  EXPECT_EQ(tag.m_h, column + 25);
  tag.OnDraw();
  // The emblem is centred across the tag, here at (34 - 24) / 2 = 5, and sits at the top above the
  // text.
  EXPECT_EQ(Rgb24(&tag, (tag.m_w - 24) / 2, 0), 0x0000C0u);

  // The next actor has no guild: its tag must not keep the last emblem.
  tag.SetNameInfo(Info("Solo", "", "", ""), false);
  tag.SetEmblem("");
  tag.OnDraw();
  EXPECT_TRUE(tag.m_emblemName.empty());
  // Scans the top rows, where the old emblem would still be visible had it been kept.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < tag.m_w; ++x) ASSERT_NE(Rgb24(&tag, x, y), 0x0000C0u) << x << "," << y;

  UIVerticalNameTag one;
  one.Create(8, 8);
  one.SetName("ab");
  // One column: 14 + 6. The minimum of 32 applies to the height here, not the width.
  EXPECT_EQ(one.m_w, 20);
  EXPECT_EQ(one.m_h, std::max(32, one.GetVerticalTextHeight("ab", 0, 0, 12, 0) + 8));
  one.m_isDirty = 0;
  one.SetName("ab");
  EXPECT_EQ(one.m_isDirty, 0);
}

}  // namespace
}  // namespace uitest
