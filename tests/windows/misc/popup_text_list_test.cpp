// The popup menu (rows, choice, target, placement, size, drawing) and the drop-down text list
// (messages through to its list box, Enter and release to the owner, window 26 closed).
#include <gtest/gtest.h>

#include "engine/font_cache.h"
#include "platform/testing/recording_fonts.h"
#include "ui/controls/ui_list_box.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/misc/ui_text_list_wnd.h"

namespace misctest {
namespace {

// Drives the popup menu and the drop-down list by messages and mouse calls, then checks who is
// told of the choice. Popup() adds the items and fits the size, after which a test releases the
// button at a height that picks a row. Without a target the choice goes to the game mode and lands
// in mode.sent; with a target window it lands in the log of a recording owner. That log is reached
// through g_ownerLog, which has to be set before an owner is made.
constexpr int kOwnerId = 28;  // a window id the manager finds for choices
std::vector<std::string>* g_ownerLog = nullptr;

// A window factory is a plain function with no access to the fixture, so the log comes from the
// global pointer.
UIWindow* MakeOwner(int32_t) { return new uitest::RecordingWnd("owner", g_ownerLog); }

class PopupTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    RegisterMiscWindows();
    g_fontCache.Clear();  // measured and drawn through the recording fonts
    g_ownerLog = &log;
    SetWindowFactory(kOwnerId, &MakeOwner);
  }
  // The factories are taken back and the log pointer cleared after the base teardown, so a later
  // test cannot make an owner that writes to a dead log.
  void TearDown() override {
    MiscBoxTest::TearDown();
    g_fontCache.Clear();
    for (int id : {kOwnerId, int(WID_POPUPMENUWND), int(WID_TEXTLISTWND)})
      SetWindowFactory(id, nullptr);
    g_ownerLog = nullptr;
  }
  // A null item stands for a separator. The fit comes last because the size depends on all rows
  // added. EXPECT is used since ASSERT cannot return from a function that has a result.
  UIPopupMenuWnd* Popup(std::initializer_list<const char*> items) {
    auto* menu = dynamic_cast<UIPopupMenuWnd*>(windowMgr.MakeWindow(WID_POPUPMENUWND));
    EXPECT_NE(menu, nullptr);
    for (const char* item : items) {
      if (item)
        menu->SendMsg(nullptr, UM_ADD_STRING, reinterpret_cast<intptr_t>(item), 0, 0, 0);
      else
        menu->SendMsg(nullptr, UM_ADD_SEPARATOR, 0, 0, 0, 0);
    }
    menu->SendMsg(nullptr, UM_FIT_SIZE, 0, 0, 0, 0);
    return menu;
  }
  std::vector<std::string> OwnerMessages() {
    std::vector<std::string> out;
    // A match of rfind at position 0 is a prefix test. The comma in "Msg53," keeps longer numbers
    // that begin with 53 from being dropped too.
    for (const std::string& line : log)
      if (line.rfind("owner:Msg", 0) == 0 && line.rfind("owner:Msg53,", 0) != 0)
        out.push_back(line);
    return out;
  }
  plat::testing::RecordingFonts fonts;
};

TEST_F(PopupTest, ReleaseReportsTheItemOfEitherRowAndSkipsSeparators) {
  struct Case {
    int y;
    int item;  // -1: nothing reported, the popup stays
  };
  // Rows are 7 pixels high; an item takes two, a separator one. Height 27 is row 3, item 1; 28 to
  // 34 is row 4, the separator; 35 is row 5, which reports item 2 because separators are not
  // counted.
  const Case cases[] = {{0, 0}, {13, 0}, {14, 1}, {27, 1}, {28, -1}, {34, -1}, {35, 2}, {48, 2}};
  for (const Case& c : cases) {
    UIPopupMenuWnd* menu = Popup({"first", "second", nullptr, "third"});
    ASSERT_EQ(menu->RowCount(), 7);
    ASSERT_EQ(menu->m_h, 49);
    menu->OnLBtnUp(5, c.y);
    if (c.item < 0) {
      EXPECT_TRUE(mode.sent.empty()) << c.y;
      EXPECT_TRUE(Open(WID_POPUPMENUWND)) << c.y;
    } else {
      // No target set: the game mode's choice.
      EXPECT_EQ(mode.sent, (std::vector<SentMsg>{{MM_POPUP_SELECTED, c.item}})) << c.y;
      EXPECT_FALSE(Open(WID_POPUPMENUWND)) << c.y;
    }
    mode.sent.clear();
    windowMgr.DeleteWindow(WID_POPUPMENUWND);
    NextInputPass();
  }
}

TEST_F(PopupTest, ItemsNamedLikeSeparatorsOrTheirNeighboursStayItems) {
  UIPopupMenuWnd* menu = Popup({"-", "same", "same"});
  EXPECT_EQ(menu->RowCount(), 6);
  // Neither a dash as text nor two equal neighbours may be taken for a separator or a second row
  // of one item: rows 4 and 5 belong to item 2.
  for (int row = 0; row < 6; ++row) EXPECT_EQ(menu->ItemOfRow(row), row / 2) << row;
  fonts.runs.clear();
  menu->OnDraw();
  // Each item draws its text once, at its own place.
  std::vector<int> ys;
  for (const auto& run : fonts.runs) ys.push_back(run.y);
  EXPECT_EQ(ys, (std::vector<int>{1, 15, 29}));
  menu->OnLBtnUp(5, 30);
  EXPECT_EQ(mode.sent, (std::vector<SentMsg>{{MM_POPUP_SELECTED, 2}}));
}

TEST_F(PopupTest, ChoiceGoesToTheTargetWindowOrIsDroppedWhenItIsGone) {
  UIWindow* owner = windowMgr.MakeWindow(kOwnerId);
  ASSERT_NE(owner, nullptr);
  UIPopupMenuWnd* menu = Popup({"a", "b"});
  menu->SendMsg(nullptr, UM_SET_TARGET_WND, kOwnerId, 0, 0, 0);
  // Height 20 is row 2, so item 1 is reported, to the owner and not to the game mode as well.
  menu->OnLBtnUp(3, 20);
  EXPECT_EQ(OwnerMessages(), (std::vector<std::string>{"owner:Msg48,1"}));
  EXPECT_TRUE(mode.sent.empty());
  NextInputPass();

  windowMgr.DeleteWindow(kOwnerId);
  NextInputPass();
  log.clear();
  menu = Popup({"a", "b"});
  // The target id now names no open window. The choice must not fall back to the game mode, yet
  // the popup still closes.
  menu->SendMsg(nullptr, UM_SET_TARGET_WND, kOwnerId, 0, 0, 0);
  menu->OnLBtnUp(3, 2);
  EXPECT_TRUE(OwnerMessages().empty());
  EXPECT_TRUE(mode.sent.empty());
  EXPECT_FALSE(Open(WID_POPUPMENUWND));
}

TEST_F(PopupTest, FitSizeAndHoverRows) {
  UIPopupMenuWnd* menu = Popup({});
  // An empty menu keeps a width of 26 but has no height.
  EXPECT_EQ(std::make_pair(menu->m_w, menu->m_h), std::make_pair(26, 0));
  menu->SendMsg(nullptr, UM_ADD_STRING, reinterpret_cast<intptr_t>("abcdefgh"), 0, 0, 0);
  menu->SendMsg(nullptr, UM_FIT_SIZE, 0, 0, 0, 0);
  EXPECT_EQ(std::make_pair(menu->m_w, menu->m_h), std::make_pair(8 * 6 + 6, 14));
  // Height 8 is in row 1. Height 14 is the first below the menu and x 54 the first right of it, so
  // both clear the hover row.
  menu->OnMouseMove(10, 8);
  EXPECT_EQ(menu->m_hoverRow, 1);
  menu->OnMouseHover(10, 14);
  EXPECT_EQ(menu->m_hoverRow, -1);
  menu->OnMouseMove(-1, 3);
  EXPECT_EQ(menu->m_hoverRow, -1);
  menu->OnMouseMove(54, 3);
  EXPECT_EQ(menu->m_hoverRow, -1);
}

TEST_F(PopupTest, OpensLeftOfOrAboveTheCursorNearTheEdges) {
  UIPopupMenuWnd* menu = Popup({"abcdefgh", "x"});  // 54 x 28
  struct Case {
    int x, y, wantX, wantY;
  };
  // A menu that just fits stays: 586 + 54 is 640. At 635 it would stick out, so it opens its width
  // plus 2 further left, at 579; at 475 it goes up by 28 + 2 to 445. Negative positions are left
  // alone.
  const Case cases[] = {{100, 100, 100, 100},
                        {640 - 54, 100, 586, 100},
                        {640 - 5, 100, 640 - 5 - 56, 100},
                        {100, 480 - 5, 100, 480 - 5 - 30},
                        {-10, -10, -10, -10}};
  for (const Case& c : cases) {
    menu->Move(c.x, c.y);
    EXPECT_EQ(std::make_pair(menu->m_x, menu->m_y), std::make_pair(c.wantX, c.wantY)) << c.x;
  }
}

TEST_F(PopupTest, TextListPassesItsMessagesToTheListAndReportsToTheOwner) {
  for (bool enter : {true, false}) {
    windowMgr.MakeWindow(kOwnerId);
    // Drops what the owner logged while it was made, so only the list's report is compared.
    log.clear();
    auto* list = dynamic_cast<UITextListWnd*>(windowMgr.MakeWindow(WID_TEXTLISTWND));
    ASSERT_NE(list, nullptr);
    for (const char* line : {"one", "two", "three"})
      list->SendMsg(nullptr, UM_ADD_STRING, reinterpret_cast<intptr_t>(line), 0, 0, 0);
    // Index 9 is past the three lines and is held to the last one, 2, which Enter then reports.
    list->SendMsg(nullptr, UM_LIST_SELECT, 9, 0, 0, 0);
    list->SendMsg(nullptr, UM_SET_TARGET_WND, kOwnerId, 0, 0, 0);
    list->Resize(100, 48);
    ASSERT_NE(list->m_listBox, nullptr);
    EXPECT_EQ(std::make_pair(list->m_listBox->m_w, list->m_listBox->m_h), std::make_pair(100, 48));
    EXPECT_EQ(list->m_listBox->m_curItem, 2);  // clamped
    if (enter) {
      list->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
      EXPECT_EQ(OwnerMessages(), (std::vector<std::string>{"owner:Msg39,2"}));
    } else {
      // Height 67 is outside the 48 pixel list; the owner gets -1 instead of the selected line,
      // and the list closes all the same.
      list->m_listBox->OnLBtnUp(5, 47 + 20);  // below the lines
      EXPECT_EQ(OwnerMessages(), (std::vector<std::string>{"owner:Msg39,-1"}));
    }
    EXPECT_FALSE(Open(WID_TEXTLISTWND)) << enter;
    NextInputPass();
    windowMgr.DeleteWindow(kOwnerId);
    NextInputPass();
  }
}

}  // namespace
}  // namespace misctest
