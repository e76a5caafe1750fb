#include "ui/controls/ui_grid_ctrl.h"

#include <string>
#include <vector>

#include "engine/font_cache.h"
#include "platform/testing/recording_fonts.h"
#include "ui/controls/control_fixture.h"

namespace uitest {
namespace {

using GridTest = ControlTest;

// The skill list's strip at (0, 6) of a listed frame at (100, 100).
UIGridCtrl* SkillListStrip(UIWindow* parent) {
  auto* grid = new UIGridCtrl;
  grid->Create(1, 1);
  grid->Move(0, 6);
  parent->AddChild(grid);
  grid->Setup(1, 90, 17, 0xC3C3C3, 0xC3C3C3, 0xFFFFFF, 0xC3C3C3);
  return grid;
}

TEST_F(GridTest, TabsGrowToTheirTextAndNeverShrink) {
  RecordingWnd* frame = Parent();
  UIGridCtrl* grid = SkillListStrip(frame);
  grid->AddItem("12345678901234");  // 14 bytes: 84 pixels fit in 90
  grid->AddItem("novice");
  EXPECT_EQ((std::vector<int>{grid->m_w, grid->m_h, grid->m_selected}),
            (std::vector<int>{18, 179, 0}));
  grid->m_selected = 1;
  grid->AddItem("123456789012345");  // 15 bytes need 96: every tab becomes 104
  EXPECT_EQ((std::vector<int>{grid->m_tabLength, grid->m_h, grid->m_selected}),
            (std::vector<int>{104, 103 * 3 + 1, 0}));
  grid->AddItem("ab");
  EXPECT_EQ(grid->m_tabLength, 104);

  UIGridCtrl* two = SkillListStrip(frame);
  two->AddItem("first job line");
  two->AddItem("1234567890123456");
  EXPECT_EQ((std::vector<int>{two->m_w, two->m_h}), (std::vector<int>{18, 207}));
}

TEST_F(GridTest, ClicksSelectOtherTabsOnly) {
  const struct {
    const char* name;
    int x, y;
    int selected;
    bool told;
  } cases[] = {
      {"on the outer edge", 0, 120, 0, false},
      {"on the inner line", 17, 120, 0, false},
      {"on the selected tab", 8, 40, 0, false},
      {"on the border the two tabs share", 8, 89, 0, false},
      {"on the second tab's first length", 8, 90, 1, true},
      {"inside the second tab", 8, 150, 1, true},
      {"in the last pixel of the last tab", 8, 178, 1, true},
      {"beyond the last tab", 8, 180, 0, false},
      {"at the strip's start", 8, 0, 0, false},
  };
  for (const auto& c : cases) {
    RecordingWnd* frame = Parent();
    UIGridCtrl* grid = SkillListStrip(frame);
    grid->AddItem("first");
    grid->AddItem("second");
    log.clear();
    grid->OnLBtnDown(c.x, c.y);
    EXPECT_EQ(grid->m_selected, c.selected) << c.name;
    EXPECT_EQ(log, c.told ? std::vector<std::string>{"frame:Msg22,1"} : std::vector<std::string>{})
        << c.name;
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(GridTest, ClicksOnManyTabsCountWholeTabLengths) {
  RecordingWnd* frame = Parent();
  UIGridCtrl* grid = SkillListStrip(frame);
  for (int i = 0; i < 12; ++i) grid->AddItem("t");
  // Tab 11 is drawn from 11 x 89 = 979, but a click there counts 980 / 90 = 10 lengths.
  grid->OnLBtnDown(8, 980);
  EXPECT_EQ(grid->m_selected, 10);
  grid->OnLBtnDown(8, 990);
  EXPECT_EQ(grid->m_selected, 11);
}

TEST_F(GridTest, DrawsOpenTabsAndTheGapBesideTheSelectedOne) {
  g_fontCache.Clear();
  plat::testing::RecordingFonts fonts;
  RecordingWnd* frame = Parent();
  UIGridCtrl* grid = SkillListStrip(frame);
  grid->AddItem("ab");
  grid->AddItem("cd");
  grid->OnDraw();
  constexpr uint32_t kLine = 0xC3C3C3, kFill = 0xFFFFFF, kKey = 0xFF00FF;
  auto at = [&](int x, int y) { return PixelAt(grid, x, y) & 0xFFFFFF; };
  EXPECT_EQ(at(0, 40), kLine);  // the selected tab's outline on the outer edge
  EXPECT_EQ(at(0, 120), kKey);  // the other tab is inset by one
  EXPECT_EQ(at(1, 120), kLine);
  EXPECT_EQ(at(17, 40), kFill);  // the inner line is open beside the selected tab
  EXPECT_EQ(at(17, 120), kLine);
  EXPECT_EQ(at(8, 89), kLine);  // the shared border
  // The selected text: a light shadow one pixel right and down, then black on top.
  ASSERT_GE(fonts.runs.size(), 6u);
  EXPECT_EQ((std::vector<int>{fonts.runs[0].x, int(fonts.runs[0].colorRef)}),
            (std::vector<int>{4 + 0, 0xE0E0E0}));
  EXPECT_EQ((std::vector<int>{fonts.runs[2].x, fonts.runs[2].y - fonts.runs[0].y,
                              int(fonts.runs[2].colorRef)}),
            (std::vector<int>{3, -1, 0}));
  EXPECT_EQ(fonts.runs[4].colorRef, kLine);
  g_fontCache.Clear();
}

}  // namespace
}  // namespace uitest
