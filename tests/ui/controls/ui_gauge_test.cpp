/*
 * Draws bar controls into their own pictures and reads single pixels back to check fill length,
 * colour and edges. Values reach a bar in three ways: set directly, read from the global session
 * at draw time, or followed through pointers to the owner's integers. A changed value shows up in
 * the pixels after the next OnDraw, so the checks set, draw and then read. Several checks rely on
 * the picture surviving between draws, because bad input must leave the old one standing.
 */
#include "ui/controls/ui_gauge.h"

#include <array>

#include "datakit/skin_writer.h"
#include "session/session.h"
#include "ui/controls/indicator_fixture.h"
#include "ui/controls/ui_control_util.h"

namespace uitest {
namespace {

// Puts the player's HP and SP fields of the global session back after each test, so values set
// here don't leak into later ones. The companion blocks aren't covered; a test that changes them
// must restore them itself.
class GaugeTest : public IndicatorTest {
 protected:
  void SetUp() override {
    IndicatorTest::SetUp();
    saved = {g_session.m_hp, g_session.m_maxHp, g_session.m_sp, g_session.m_maxSp};
  }
  void TearDown() override {
    g_session.m_hp = saved[0], g_session.m_maxHp = saved[1];
    g_session.m_sp = saved[2], g_session.m_maxSp = saved[3];
    IndicatorTest::TearDown();
  }
  // Order is HP, maximum HP, SP, maximum SP; SetUp fills it and TearDown reads it back by
  // position.
  std::array<int32_t, 4> saved{};
};

// The data kit's gauge: background 0x303030, red middle 0xC02020, blue middle 0x2040C0.
constexpr uint32_t kBg = 0x303030, kRed = 0xC02020, kBlue = 0x2040C0;

// Columns of row 4 of a 100-pixel gauge: 'b' background, 'r' red, 'B' blue, '?' other.
std::string GaugeRow(UIWindow* g) {
  std::string row;
  for (int x = 0; x < g->m_w; ++x) {
    const uint32_t c = Rgb24(g, x, 4);
    row += c == kBg ? 'b' : c == kRed ? 'r' : c == kBlue ? 'B' : '?';
  }
  return row;
}

// The percentage is cut to a whole number before the length is worked out: 24.9 counts as 24, and
// 92 x 24 / 100 = 22.08 gives 22 pixels. The colour changes at exactly 25.
TEST_F(GaugeTest, SkinnedGaugeColourAndLengthFollowThePercentage) {
  UIGauge gauge;
  gauge.Create(100, 9);
  const struct {
    float percent;
    char color;
    int middle;  // pixels of the middle slice: (100 - 8) x whole percent / 100
  } cases[] = {{24.9f, 'r', 22}, {25.f, 'B', 23}, {50.f, 'B', 46}, {100.f, 'B', 92}};
  for (const auto& c : cases) {
    gauge.SetValue(c.percent);
    gauge.ClearDC(0);
    gauge.OnDraw();
    const std::string row = GaugeRow(&gauge);
    // Caps at 0..3 and at middle + 4 .. + 7 are drawn in the cap colour ('?').
    EXPECT_EQ(row.substr(4, size_t(c.middle)), std::string(size_t(c.middle), c.color)) << row;
    EXPECT_EQ(row.substr(0, 4), "????") << row;
    // At 100 percent the middle is 92 and the caps take the other 8 columns, so no background is
    // left to check. At 22 the right cap starts at column 26 and background fills the 70 columns
    // from 30.
    if (c.middle + 8 < 100) {
      EXPECT_EQ(row[size_t(c.middle + 4)], '?') << row;
      EXPECT_EQ(row.substr(size_t(c.middle + 8)), std::string(size_t(92 - c.middle), 'b')) << row;
    }
  }
  // The full blue bar from the last case is still in the picture, so this draw has to paint
  // background over all of it, caps included.
  gauge.SetValue(0);
  gauge.OnDraw();
  EXPECT_EQ(GaugeRow(&gauge), std::string(100, 'b'));
}

TEST_F(GaugeTest, SourceGaugesReadTheSessionAndKeepTheirPictureOnBadValues) {
  UIColorGauge hp;
  hp.Create(100, 9);
  UIColorGauge2 sp;
  sp.Create(100, 9);
  // 100000000 x 100 doesn't fit in 32 bits. Computed correctly it is 50 percent: 46 blue columns
  // from 4, the cap at 50 to 53, background from 54.
  g_session.m_hp = 100000000, g_session.m_maxHp = 200000000;  // past the 32-bit product
  g_session.m_sp = 10, g_session.m_maxSp = 100;
  hp.OnDraw();
  sp.OnDraw();
  EXPECT_EQ(GaugeRow(&hp).substr(4, 46), std::string(46, 'B'));
  EXPECT_EQ(GaugeRow(&hp)[54], 'b');
  EXPECT_EQ(GaugeRow(&sp).substr(4, 9), std::string(9, 'r'));

  // Current above maximum: nothing drawn, the last picture stays.
  g_session.m_hp = 300;
  g_session.m_maxHp = 200;
  hp.OnDraw();
  EXPECT_EQ(GaugeRow(&hp).substr(4, 46), std::string(46, 'B'));
  // Maximum 0: the background alone.
  g_session.m_hp = g_session.m_maxHp = 0;
  hp.OnDraw();
  EXPECT_EQ(GaugeRow(&hp), std::string(100, 'b'));
  // An unknown source is 0 of 0.
  hp.m_source = 7;
  // The picture is already plain background from the step before; without clearing it, a draw that
  // did nothing would pass too.
  hp.ClearDC(0);
  hp.OnDraw();
  EXPECT_EQ(GaugeRow(&hp), std::string(100, 'b'));
}

TEST_F(GaugeTest, CompanionSourcesReadTheirBlocks) {
  Session& s = g_session;
  auto homun = s.m_homun.status, merc = s.m_merc.status;
  // The two blocks differ in layout: HP and its maximum sit at 10 and 11 here but at 8 and 9 for
  // the mercenary, while SP is at 12 and 13 in both.
  s.m_homun.status[10] = 30, s.m_homun.status[11] = 60;
  s.m_homun.status[12] = 5, s.m_homun.status[13] = 50;
  s.m_merc.status[8] = 7, s.m_merc.status[9] = 70;
  s.m_merc.status[12] = 1, s.m_merc.status[13] = 2;
  const GaugeValues h = ReadGaugeSource(kGaugeHomunculus);
  const GaugeValues m = ReadGaugeSource(kGaugeMercenary);
  // Restored before the checks, as the results are already held in h and m.
  s.m_homun.status = homun, s.m_merc.status = merc;
  EXPECT_EQ((std::vector<int>{h.hp, h.maxHp, h.sp, h.maxSp}), (std::vector<int>{30, 60, 5, 50}));
  EXPECT_EQ((std::vector<int>{m.hp, m.maxHp, m.sp, m.maxSp}), (std::vector<int>{7, 70, 1, 2}));
  const GaugeValues none = ReadGaugeSource(-1);
  EXPECT_EQ(none.maxHp, 0);
  EXPECT_EQ(none.maxSp, 0);
}

TEST_F(GaugeTest, PercentGaugeBothOrientations) {
  UIPercentGauge g;
  g.Create(52, 20);
  g.SetValue(50);
  g.OnDraw();
  EXPECT_EQ(Rgb24(&g, 0, 0), RGB24(0, 255, 255));
  EXPECT_EQ(Rgb24(&g, 1, 18), RGB24(42, 75, 143));
  EXPECT_EQ(Rgb24(&g, 25, 18), RGB24(42, 75, 143));  // (52 - 2) x 0.5 = 25 wide, from x 1
  EXPECT_EQ(Rgb24(&g, 26, 18), RGB24(142, 142, 142));
  // Upright, the fill grows from the bottom over the full height, 20 x 0.25 = 5 rows, and the
  // corner shows the background colour instead of the border.
  g.m_vertical = 1;
  g.SetValue(25);
  g.OnDraw();
  EXPECT_EQ(Rgb24(&g, 10, 14), RGB24(142, 142, 142));
  EXPECT_EQ(Rgb24(&g, 10, 15), RGB24(42, 75, 143));  // the bottom 5 rows of 20
  EXPECT_EQ(Rgb24(&g, 0, 0), RGB24(142, 142, 142));
}

TEST_F(GaugeTest, ValueGaugeFollowsItsReferences) {
  const auto chip = datakit::SkinWriter::DefaultChipColors();
  const uint32_t border = chip[6], inside = chip[7], bar = chip[8];
  UIValueGauge g;
  g.Create(102, 6);
  int32_t cur = 10, max = 100;
  // The gauge keeps the two addresses, so later assignments to cur and max show without another
  // call. Both variables must outlive its use of them.
  g.SetValues(&cur, &max);
  g.OnDraw();
  EXPECT_EQ(Rgb24(&g, 0, 0), border);
  EXPECT_EQ(Rgb24(&g, 1, 1), RGB24(255, 0, 0));  // below 25 percent
  EXPECT_EQ(Rgb24(&g, 10, 1), RGB24(255, 0, 0));
  EXPECT_EQ(Rgb24(&g, 11, 1), inside);
  // With this flag the bar keeps its skin colour even below 25 percent.
  g.m_keepChipColor = 1;
  g.OnDraw();
  EXPECT_EQ(Rgb24(&g, 1, 1), bar);

  g.OnMouseHover(5, 3);
  ASSERT_EQ(balloon, "10.0 %");
  cur = 1, max = 3;
  balloon.clear();
  g.OnMouseHover(5, 3);
  EXPECT_EQ(balloon, "33.3 %");

  // Maximum 0: background and border only, and no balloon.
  max = 0, cur = 0;
  balloon.clear();
  g.OnDraw();
  g.OnMouseHover(5, 3);
  EXPECT_EQ(Rgb24(&g, 1, 1), inside);
  EXPECT_TRUE(balloon.empty());

  // The owner lets go of its values: nothing is drawn (the half bar stays), no balloon.
  cur = 50, max = 100;
  g.m_keepChipColor = 1;
  g.OnDraw();
  g.SetValues(nullptr, nullptr);
  g.OnDraw();
  g.OnMouseHover(5, 3);
  // Half of the 100 inner pixels ends at x 50, so x 60 had the inside colour before the values
  // were let go.
  EXPECT_EQ(Rgb24(&g, 1, 1), bar);
  EXPECT_EQ(Rgb24(&g, 60, 1), inside);
  EXPECT_TRUE(balloon.empty());
}

TEST_F(GaugeTest, HpSpBarsWholePercentAndLowHpColour) {
  const uint32_t border = RGB24(20, 25, 155), back = RGB24(68, 68, 68);
  const uint32_t green = RGB24(22, 234, 37), low = RGB24(234, 22, 22), blue = RGB24(29, 101, 219);
  UIHpSpBar2 bar;
  bar.Create(60, 5);
  EXPECT_FALSE(bar.IsHitTarget());
  const struct {
    int hp, max;
    uint32_t color;
    // For 24 of 100 this is 14.4 - 2, cut to 12. 1 of 1000 is 0 whole percent, so the result is
    // negative and no bar is drawn.
    int width;  // whole percent x 60 x 0.01 - 2
  } rows[] = {{24, 100, low, 12},
              {25, 100, green, 13},
              {1, 1000, back, 0},
              {100000000, 200000000, green, 28},
              {100, 100, green, 58}};
  for (const auto& r : rows) {
    bar.SetHp(r.hp, r.max);
    bar.OnDraw();
    EXPECT_EQ(Rgb24(&bar, 0, 0), border);
    EXPECT_EQ(Rgb24(&bar, 1, 2), r.width ? r.color : back) << r.hp << "/" << r.max;
    if (r.width) {
      EXPECT_EQ(Rgb24(&bar, r.width, 2), r.color) << r.hp;
    }
    // The bar starts at x 1, so x = width is its last pixel and the next one is empty track, or
    // the right border at x 59 when the bar is full.
    EXPECT_EQ(Rgb24(&bar, r.width + 1, 2), r.width + 1 < 59 ? back : border) << r.hp;
  }

  // Two rows of (10 - 3) / 2 = 3 pixels at y 1 and y 6.
  bar.Create(60, 10);
  bar.m_twoRows = 1;
  bar.SetHp(50, 100);
  bar.SetSp(80, 100);
  bar.OnDraw();
  EXPECT_EQ(Rgb24(&bar, 1, 1), green);
  EXPECT_EQ(Rgb24(&bar, 1, 3), green);
  EXPECT_EQ(Rgb24(&bar, 1, 4), border);
  EXPECT_EQ(Rgb24(&bar, 1, 6), blue);
  // 80 percent of 60 is 48, less 2 is 46, the last blue column.
  EXPECT_EQ(Rgb24(&bar, 46, 6), blue);
  EXPECT_EQ(Rgb24(&bar, 47, 6), back);
  bar.SetSp(0, 0);  // maximum SP 0: both rows empty
  bar.OnDraw();
  EXPECT_EQ(Rgb24(&bar, 1, 1), back);
  EXPECT_EQ(Rgb24(&bar, 1, 6), back);

  UIHpSpBar one;
  one.Create(60, 5);
  one.SetHp(10, 100);  // no low colour in the plain bar
  one.OnDraw();
  EXPECT_EQ(Rgb24(&one, 1, 2), green);
}

TEST_F(GaugeTest, StateBarReadsItsSourceWithMaximumsOfAtLeastOne) {
  UIHpSpBar3 bar;
  bar.Create(60, 10);
  EXPECT_TRUE(bar.IsStateWindow());
  g_session.m_hp = 10, g_session.m_maxHp = 100;
  // Raising the maximum to 1 keeps the HP row visible; in UIHpSpBar2 a maximum SP of 0 empties
  // both rows.
  g_session.m_sp = 0, g_session.m_maxSp = 0;  // counts as 0 of 1
  bar.OnDraw();
  EXPECT_EQ(Rgb24(&bar, 1, 1), RGB24(234, 22, 22));
  EXPECT_EQ(Rgb24(&bar, 1, 6), RGB24(68, 68, 68));
  bar.m_source = 9;  // unknown: 0 of 1 in both rows
  bar.OnDraw();
  EXPECT_EQ(Rgb24(&bar, 1, 1), RGB24(68, 68, 68));
}

}  // namespace
}  // namespace uitest
