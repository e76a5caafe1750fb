// The command list window: each tab's own scroll range, the hit test of the drawn cells, the help
// balloons and what a click runs (a command through the mode, a window's Alt hot key).
#include <gtest/gtest.h>

#include "session/session.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_hot_keys.h"
#include "windows/misc/info_windows_fixture.h"
#include "windows/misc/ui_command_list_wnd.h"

namespace misctest {
namespace {

// The basic information window's stand-in: the buttons the Alt hot keys press.
std::vector<intptr_t>& PressedButtons() {
  static std::vector<intptr_t> pressed;
  return pressed;
}
class ButtonRecorder : public UIFrameWnd {
 public:
  int SendMsg(UIWindow*, int message, intptr_t a1, intptr_t, intptr_t, intptr_t) override {
    if (message == UM_COMMAND) PressedButtons().push_back(a1);
    return 0;
  }
};

class CommandListWndTest : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    g_session.BuildChatCommandTable();
    SetWindowFactory(WID_BASICINFOWND, [](int32_t) -> UIWindow* { return new ButtonRecorder; });
    PressedButtons().clear();
    w = dynamic_cast<UICommandListWnd*>(windowMgr.MakeWindow(WID_COMMANDLISTWND));
    ASSERT_NE(w, nullptr);
  }
  void TearDown() override {
    SetWindowFactory(WID_BASICINFOWND, nullptr);
    InfoWindowTest::TearDown();
  }
  void ChooseTab(int tab) {
    w->m_tabCtrl->SendMsg(nullptr, UM_SETSTATE, tab, 0, 0, 0);
    w->SendMsg(w->m_tabCtrl, UM_TAB_CHANGED, tab, 0, 0, 0);
  }
  // The window point in the middle of the cell of an entry shown at (column, row).
  static int CellX(int column) { return 25 + 105 * column + 50; }
  static int CellY(int row) { return 19 + 20 * row + 8; }

  UICommandListWnd* w = nullptr;
};

TEST_F(CommandListWndTest, EachTabScrollsByItsOwnEntries) {
  ASSERT_EQ(w->m_visibleRows, 8);
  struct Case {
    int tab;
    size_t entries;
    int range;
  };
  const Case cases[] = {{0, 23, 4}, {1, 21, 3}, {2, 17, 1}};
  for (const Case& c : cases) {
    ChooseTab(c.tab);
    EXPECT_EQ(UICommandListWnd::Entries(c.tab).size(), c.entries);
    EXPECT_EQ(w->m_scrollBar->m_range, c.range) << c.tab;
    EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_V, 10, 0, 0, 0), c.range) << c.tab;
    EXPECT_EQ(w->m_firstRow, c.range);
    w->SendMsg(nullptr, UM_SCROLL_V, -10, 0, 0, 0);
  }
  // A wheel turn scrolls three rows; a shorter tab keeps the first row within its range.
  ChooseTab(0);
  w->OnWheel(-120);
  EXPECT_EQ(w->m_firstRow, 3);
  w->OnWheel(-120);
  EXPECT_EQ(w->m_firstRow, 4);
  ChooseTab(2);
  EXPECT_EQ(w->m_firstRow, 1);
}

TEST_F(CommandListWndTest, HitTestFollowsTheDrawnCellsOfTheShownTab) {
  struct Case {
    int tab, firstRow, x, y, entry;
  };
  const Case cases[] = {
      {0, 0, 27, 25, 0},    {0, 0, 127, 25, 0},  // left of the middle, still the first cell
      {0, 0, 131, 25, 1},   {0, 0, 10, 25, -1},  // the tab strip is no cell
      {0, 0, 240, 25, -1},                       // past the second cell: the scroll bar
      {0, 0, 60, 16, -1},   {0, 0, 60, 177, -1}, {0, 0, 60, 176, 14},
      {0, 4, 60, 25, 8},    {0, 4, 131, 145, 21}, {0, 4, 131, 165, -1},  // 23 entries
      {2, 1, 131, 145, 15}, {2, 1, 60, 165, 16}, {2, 1, 131, 165, -1},
  };
  for (const Case& c : cases) {
    ChooseTab(c.tab);
    w->m_firstRow = c.firstRow;
    EXPECT_EQ(w->EntryAt(c.x, c.y), c.entry) << c.tab << " " << c.x << "," << c.y;
  }
}

TEST_F(CommandListWndTest, HoverShowsTheEntrysHelp) {
  struct Case {
    int tab, column, row;
    int32_t missOption;
    const char* balloon;  // null: none
  };
  const Case cases[] = {
      {1, 0, 0, 0, nullptr},                   // "/taekwon" has no help
      {1, 0, 3, 0, "m132"},                    // "/sit"
      {0, 1, 5, 1, "m318"},                    // "/miss" while misses show
      {0, 1, 5, 0, "m317"},
      {0, 1, 6, 0, "/set2 : /set1 + /q3"},     // "/set2" for this service
      {2, 0, 3, 0, "Alt + S"},                 // "Skill"
  };
  for (const Case& c : cases) {
    ChooseTab(c.tab);
    g_session.m_bMakeMissEffect = c.missOption;
    balloons.clear();
    w->OnMouseHover(CellX(c.column), CellY(c.row));
    EXPECT_EQ(w->m_hoverIndex, c.column + 2 * c.row);
    if (c.balloon)
      EXPECT_EQ(balloons, std::vector<std::string>{c.balloon}) << c.tab << " " << c.row;
    else
      EXPECT_TRUE(balloons.empty()) << c.tab << " " << c.row;
  }
  w->OnMouseHover(10, 100);
  EXPECT_EQ(w->m_hoverIndex, -1);
  w->OnDraw();
}

TEST_F(CommandListWndTest, ClickRunsTheCommandOrTheWindowsHotKey) {
  windowMgr.MakeWindow(WID_BASICINFOWND);
  // The commands sent (the hot keys also ask the mode about skill aiming).
  auto commands = [this] {
    std::vector<SentMsg> out;
    for (const SentMsg& m : mode.sent)
      if (m.message == MM_PROCESS_COMMAND) out.push_back(m);
    return out;
  };
  ChooseTab(0);
  w->OnLBtnDown(CellX(1), CellY(1));  // "/noctrl"
  ChooseTab(1);
  w->OnLBtnDown(CellX(1), CellY(0));  // "/hi" carries three empty words
  ASSERT_EQ(mode.sent.size(), 2u);
  EXPECT_EQ(mode.sent[0], SentMsg(MM_PROCESS_COMMAND, 108, 0, 0));
  EXPECT_EQ(mode.sent[1].message, MM_PROCESS_COMMAND);
  EXPECT_EQ(mode.sent[1].a1, 150);
  const auto* words = reinterpret_cast<const char* const*>(mode.sent[1].a2);
  ASSERT_NE(words, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(words[i], "");

  ChooseTab(2);
  w->OnLBtnDown(CellX(0), CellY(3));  // "Skill": Alt + S presses the skill button
  EXPECT_EQ(PressedButtons(), std::vector<intptr_t>{130});
  EXPECT_EQ(commands().size(), 2u);
  // Below the entries and on the title bar nothing runs.
  w->OnLBtnDown(CellX(1), CellY(7));
  w->OnLBtnDown(CellX(0), 10);
  EXPECT_EQ(commands().size(), 2u);
  EXPECT_EQ(PressedButtons().size(), 1u);
}

}  // namespace
}  // namespace misctest
