/*
 * Drives list box controls with messages, mouse calls and wheel turns, then reads the selection,
 * the first visible row, the scroll bar and the messages that reach the parent. The fixture
 * registers a 200 x 150 owner window with the window manager, and tests hang their lists under it
 * as children. Expected values come from row heights: a mouse y divided by the row height, plus
 * the first visible row, gives the row. Drawing tests swap in recording fonts, so text is checked
 * as runs with colour and position. Derived lists for message text, drop-downs and services are
 * tested where they behave differently.
 */
#include "ui/controls/ui_list_box.h"

#include <string>
#include <vector>

#include "engine/font_cache.h"
#include "platform/testing/recording_fonts.h"
#include "ui/controls/control_fixture.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_text_box.h"

namespace uitest {
namespace {

// A parent that keeps every message with both arguments.
class ListOwner : public UIFrameWnd {
 public:
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    // Recorded before the base class handles it, so the log keeps arrival order. The arguments are
    // narrowed to int, which suits ids and row numbers but not pointers.
    got.push_back({message, int(a1), int(a2)});
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  struct Got {
    int message, a1, a2;
    // Lets a test compare the whole log with an expected vector, so an extra message fails as
    // surely as a missing one.
    bool operator==(const Got&) const = default;
  };
  std::vector<Got> got;
};

class ListBoxTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    owner = new ListOwner;
    owner->Create(200, 150);
    windowMgr.AddWindow(owner);
  }
  // An opaque list of 100 x 64 (four rows of 16) with `rows` rows "r0", "r1", ...
  template <class List = UIListBox>
  List* MakeList(int rows) {
    // The template parameter lets a derived list go through the same setup, as the service list
    // test does.
    auto* list = new List;
    list->Create(10, 10, 100, 64, 0);
    owner->AddChild(list);
    // This id is what the owner sees as the first argument of the list's UM_COMMAND.
    list->SetId(321);
    for (int i = 0; i < rows; ++i) list->AddItem(("r" + std::to_string(i)).c_str());
    return list;
  }
  ListOwner* owner = nullptr;
};

// One input to the list. For kMsg, a is the message and b its first argument; for kWheel, a is the
// wheel delta; for the clicks, a and b are x and y inside the list.
struct Step {
  enum Kind { kMsg, kWheel, kClick, kDblClick } kind;
  int a = 0, b = 0;
};
// A row count, the steps to play and the state expected after the last one. A selected value of -1
// means no row, and first is the index of the topmost visible row.
struct SequenceCase {
  const char* name;
  int rows;
  std::vector<Step> steps;
  int selected, first, barShown;
};

TEST_F(ListBoxTest, MessageSequencesMoveSelectionAndView) {
  // With 10 rows and 4 visible the view can start at 10 - 4 = 6 at most, so three wheel turns of 3
  // rows end at 6, not 9. A click at y 20 hits row 20 / 16 = 1; y 50 gives 3, which a list of 3
  // rows lacks, so the selection is cleared. UM_LIST_SELECT clamps its row but moves the view by a
  // single row: selecting 99 picks row 9 while rows 1 to 4 are showing.
  const SequenceCase cases[] = {
      {"wheel ignored with the bar hidden", 3, {{Step::kWheel, -120}}, -1, 0, 0},
      {"wheel scrolls three rows, stops at the end",
       10,
       {{Step::kWheel, -120}, {Step::kWheel, -120}, {Step::kWheel, -120}},
       -1,
       6,
       1},
      {"wheel up from the end", 10, {{Step::kMsg, UM_SCROLL_V, 6}, {Step::kWheel, 120}}, -1, 3, 1},
      {"page down by the visible rows less one", 10, {{Step::kMsg, UM_PAGE_DOWN}}, -1, 3, 1},
      {"click on a row", 10, {{Step::kClick, 5, 20}}, 1, 0, 1},
      {"click below the last row", 3, {{Step::kClick, 5, 20}, {Step::kClick, 5, 50}}, -1, 0, 0},
      {"40 with -5", 10, {{Step::kMsg, UM_LIST_SELECT, -5}}, 0, 0, 1},
      {"40 past the end scrolls one row", 10, {{Step::kMsg, UM_LIST_SELECT, 99}}, 9, 1, 1},
      {"40 above the view scrolls one row up",
       10,
       {{Step::kMsg, UM_SCROLL_V, 6}, {Step::kMsg, UM_LIST_SELECT, 2}},
       2,
       5,
       1},
      {"up on the first row",
       10,
       {{Step::kMsg, UM_LIST_SELECT, 0}, {Step::kMsg, UM_ARROW_UP}},
       0,
       0,
       1},
      {"down on the last row",
       3,
       {{Step::kMsg, UM_LIST_SELECT, 2}, {Step::kMsg, UM_ARROW_DOWN}},
       2,
       0,
       0},
      {"down past the view scrolls",
       10,
       {{Step::kMsg, UM_LIST_SELECT, 3}, {Step::kMsg, UM_ARROW_DOWN}},
       4,
       1,
       1},
      {"empty list keeps no selection",
       0,
       {{Step::kMsg, UM_ARROW_UP}, {Step::kMsg, UM_ARROW_DOWN}, {Step::kMsg, UM_LIST_SELECT, 3}},
       -1,
       0,
       0},
  };
  for (const auto& c : cases) {
    // A fresh list per case, deleted at the end of the loop body, so neither selection nor view
    // offset leaks into the next case.
    UIListBox* list = MakeList(c.rows);
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::kMsg:
          list->SendMsg(nullptr, s.a, s.b, 0, 0, 0);
          break;
        case Step::kWheel:
          list->OnWheel(s.a);
          break;
        case Step::kClick:
          list->OnLBtnDown(s.a, s.b);
          break;
        case Step::kDblClick:
          list->OnLBtnDblClk(s.a, s.b);
          break;
      }
    }
    EXPECT_EQ(list->m_curItem, c.selected) << c.name;
    EXPECT_EQ(list->m_vertViewOffset, c.first) << c.name;
    EXPECT_EQ(list->m_isVertScrEnabled, c.barShown) << c.name;
    // The bar's own position must agree with the view offset, even in the cases where the bar is
    // hidden.
    EXPECT_EQ(list->m_vertScrollBar->GetPos(), c.first) << c.name;
    owner->DeleteChild(list);
  }
}

TEST_F(ListBoxTest, ScrollMessagesAnswerTheChangeAndRespectTheBottomMargin) {
  UIListBox* list = MakeList(10);
  EXPECT_EQ(list->SendMsg(nullptr, UM_SCROLL_V, 4, 0, 0, 0), 4);
  EXPECT_EQ(list->SendMsg(nullptr, UM_SCROLL_V, 4, 0, 0, 0), 2);  // stops at 10 - 4
  // A page is the 4 visible rows less one, so the view goes from 6 back to 3 and the answer is
  // negative.
  EXPECT_EQ(list->SendMsg(nullptr, UM_PAGE_UP, 0, 0, 0, 0), -3);
  // Written straight into the field, so UpdateScrollBars has to run before the new range of 10 + 2
  // - 4 = 8 shows up in the bar.
  list->m_bottomMargin = 2;
  list->UpdateScrollBars();
  EXPECT_EQ(list->m_vertScrollBar->m_range, 8);
  EXPECT_EQ(list->SendMsg(nullptr, UM_SCROLL_V, 10, 0, 0, 0), 5);  // up to 10 + 2 - 4
  // Horizontal: 15-pixel steps within the widest row + 16 - width.
  list->AddItem("a row that is far wider than the list itself");
  const int widest = list->m_maxTextWidth;
  // A text wider than the list leaves a scroll range above 16 pixels, so the 15-pixel step below
  // is not cut short.
  ASSERT_GT(widest, 100);
  EXPECT_EQ(list->SendMsg(nullptr, UM_PAGE_RIGHT, 0, 0, 0, 0), 15);
  // The view already stands at 15, so the answer is the remaining distance. A widest row of 200
  // would give 200 + 16 - 100 - 15 = 101.
  EXPECT_EQ(list->SendMsg(nullptr, UM_SCROLL_H, 10000, 0, 0, 0), widest + 16 - 100 - 15);
  EXPECT_EQ(list->SendMsg(nullptr, UM_PAGE_LEFT, 0, 0, 0, 0), -15);
  list->ClearItems();
  EXPECT_EQ((std::vector<int>{list->m_curItem, list->m_vertViewOffset, list->m_horzViewOffset,
                              list->m_maxTextWidth, list->m_bottomMargin, list->RowCount()}),
            (std::vector<int>{-1, 0, 0, 0, 0, 0}));
}

TEST_F(ListBoxTest, DoubleClickReportsOnlyASelectedRow) {
  UIListBox* list = MakeList(3);
  list->OnLBtnDown(5, 40);  // row 2
  list->OnLBtnDblClk(5, 40);
  // 60 / 16 = 3 is past the last row, so this press drops the selection of row 2 and the double
  // click after it has nothing to report.
  list->OnLBtnDown(5, 60);  // below the last row
  list->OnLBtnDblClk(5, 60);
  EXPECT_EQ(owner->got, (std::vector<ListOwner::Got>{{UM_COMMAND, 321, 2}}));
}

TEST_F(ListBoxTest, RowsAreDrawnWithTheSelectionBoxAndCarriedColours) {
  // The font cache is global, so it is emptied before the recorder is used and again while the
  // recorder is still alive.
  g_fontCache.Clear();
  plat::testing::RecordingFonts fonts;
  UIListBox* list = MakeList(0);
  list->AddItem("^0000FFblue");
  list->AddItem("still");
  list->AddItem("^00FF00green");
  list->SendMsg(nullptr, UM_LIST_SELECT, 1, 0, 0, 0);
  list->OnDraw();
  ASSERT_EQ(fonts.runs.size(), 3u);
  EXPECT_EQ(fonts.runs[1].Utf8(), "still");
  // The text code is written red first, while colorRef holds blue in its high byte: 0000FF becomes
  // 0xFF0000. Row 1 has no code of its own and keeps the colour of row 0.
  EXPECT_EQ(fonts.runs[1].colorRef, 0xFF0000u);  // blue carried on, GDI order
  EXPECT_EQ((std::vector<int>{fonts.runs[1].x, fonts.runs[1].y}), (std::vector<int>{3, 16}));
  EXPECT_EQ(fonts.runs[2].colorRef, 0x00FF00u);
  // The selection box covers row 1 less its last pixel row, red in the low byte.
  EXPECT_EQ(PixelAt(list, 50, 16 + 14), 0x00CADFFBu);
  EXPECT_EQ(PixelAt(list, 50, 16 + 15), 0x00FFFFFFu);
  g_fontCache.Clear();
}

TEST_F(ListBoxTest, MessageTextCarriesTheColourOfRowsScrolledAway) {
  g_fontCache.Clear();
  plat::testing::RecordingFonts fonts;
  auto* list = new UIMessageTextList;
  list->Create(10, 10, 100, 54, 0);  // three rows of 18
  owner->AddChild(list);
  for (const char* text : {"one ^FF0000red", "two", "three", "four", "five"})
    list->SendMsg(nullptr, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(text), 0, 0, 0);
  ASSERT_EQ(list->RowCount(), 5);
  // In this list the arrows move the view. Offset 2 is also the furthest it can go, with 5 rows
  // and 3 visible.
  list->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  list->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  ASSERT_EQ(list->m_vertViewOffset, 2);
  list->OnDraw();
  ASSERT_FALSE(fonts.runs.empty());
  EXPECT_EQ(fonts.runs[0].Utf8(), "three");
  EXPECT_EQ(fonts.runs[0].colorRef, 0x0000FFu);  // red, in force since row 0
  EXPECT_EQ((std::vector<int>{fonts.runs[0].x, fonts.runs[0].y}), (std::vector<int>{3, 4}));

  // Mode 138: cut at 38 bytes, drawn white with a black outline (five runs per row).
  list->ClearItems();
  // Drops the runs of the first draw, so the count below covers only the outlined text.
  fonts.runs.clear();
  const std::string longText(50, 'x');
  list->SendMsg(nullptr, UM_SETMESSAGETEXT, reinterpret_cast<intptr_t>(longText.c_str()), 138, 0,
                0);
  EXPECT_EQ(list->RowCount(), 2);
  list->OnDraw();
  // 50 bytes cut at 38 make rows of 38 and 12, and 2 rows x 5 runs = 10. The white run comes last
  // of its five, on top of the black ones.
  ASSERT_EQ(fonts.runs.size(), 10u);
  EXPECT_EQ(fonts.runs[4].colorRef, 0xFFFFFFu);
  EXPECT_EQ(fonts.runs[0].colorRef, 0u);
  g_fontCache.Clear();
}

TEST_F(ListBoxTest, DropDownChoosesForItsOwnerAndClosesWindow26) {
  for (bool ownerThere : {true, false}) {
    UIWindow* textList = windowMgr.MakeWindow(WID_TEXTLISTWND);
    ASSERT_NE(textList, nullptr);
    UIWindow* chat = ownerThere ? windowMgr.MakeWindow(WID_CHATWND) : nullptr;
    auto* drop = new UISysListBox;
    drop->Create(0, 0, 100, 48, 0);
    textList->AddChild(drop);
    // The owner is given as a window id, not a pointer, so the second pass can name a window that
    // does not exist.
    drop->SendMsg(nullptr, UM_LIST_SETOWNER, WID_CHATWND, 0, 0, 0);
    for (const char* name : {"alice", "bob", "carol"})
      drop->SendMsg(nullptr, UM_LIST_ADDITEM, reinterpret_cast<intptr_t>(name), 0, 0, 0);
    drop->OnMouseMove(5, 20);  // hovering selects
    EXPECT_EQ(drop->m_curItem, 1);
    // The release picks the row under the pointer, 36 / 16 = 2, not row 1 that hovering had
    // selected. It also closes the parent window, so drop is not used after this.
    drop->OnLBtnUp(5, 36);
    if (ownerThere) {
      auto* placeholder = Placeholder(chat);
      ASSERT_NE(placeholder, nullptr);
      EXPECT_EQ(placeholder->m_lastMessage, UM_COMBOBOX_SELECTED);
      EXPECT_EQ(placeholder->m_lastArgs[0], 2);
      // Removed here so that the second pass really runs without an owner.
      windowMgr.DeleteWindow(WID_CHATWND);
    }
    EXPECT_EQ(windowMgr.WindowOf(WID_TEXTLISTWND), nullptr) << ownerThere;
    Frame(600, 470);  // the deletion pass
  }
}

TEST_F(ListBoxTest, DropDownKeysKeepTheSelectionInView) {
  auto* drop = new UISysListBox;
  drop->Create(0, 0, 100, 32, 0);  // two rows
  owner->AddChild(drop);
  for (int i = 0; i < 5; ++i) drop->AddItem("x");
  // Unlike the plain list, this one brings the chosen row fully into view: rows 3 and 4 are
  // showing.
  drop->SendMsg(nullptr, UM_LIST_SELECT, 4, 0, 0, 0);
  EXPECT_EQ(drop->m_vertViewOffset, 3);
  drop->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0);
  // The first step up reaches row 3, still visible; the second reaches row 2 and pulls the view
  // along.
  drop->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0);
  EXPECT_EQ(drop->m_curItem, 2);
  EXPECT_EQ(drop->m_vertViewOffset, 2);
  // Resizing sends the view back to the top even when the size stays the same.
  drop->Resize(100, 32);
  EXPECT_EQ(drop->m_vertViewOffset, 0);
}

TEST_F(ListBoxTest, ServiceListTipFollowsTheRowsWithHelp) {
  auto* list = MakeList<UIServiceList>(3);
  // Matched to the rows by index; an empty string means the row has no help.
  list->m_helpTexts = {"first help", "", "third help"};
  list->OnMouseHover(5, 4);
  UITipTextBox* tip = list->m_tip;
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ((std::vector<int>{tip->m_x, tip->m_y}), (std::vector<int>{10 + 80, 10 + 4 - 6}));
  ASSERT_FALSE(tip->m_lines.empty());
  EXPECT_EQ(tip->m_lines[0], "first help");
  // The tip is dropped here, so the local pointer must not be read again; the checks below fetch
  // m_tip anew.
  list->OnMouseHover(5, 20);  // a row without help
  EXPECT_EQ(list->m_tip, nullptr);
  list->OnMouseHover(5, 36);
  ASSERT_NE(list->m_tip, nullptr);
  EXPECT_EQ(list->m_tip->m_lines[0], "third help");
}

}  // namespace
}  // namespace uitest
