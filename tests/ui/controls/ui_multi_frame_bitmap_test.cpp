/*
 * Tests a menu picture divided into cells, and two button classes that report clicks to their
 * parent. For the menu, SetBitmapBase fixes size, direction and cell count; mouse positions are
 * then turned into a cell, which is highlighted on a move and sent to a target window on a
 * release. Messages set the target, the menu id and per-cell flags, so they come after
 * SetBitmapBase and before the click. The button tests cover size fitting, hover colours, left and
 * right clicks and drops.
 */
#include "ui/controls/ui_multi_frame_bitmap.h"

#include "ui/controls/indicator_fixture.h"
#include "ui/controls/ui_control_util.h"

namespace uitest {
namespace {

using MultiFrameTest = IndicatorTest;

// Held without an extension, since the control is expected to add ".bmp" itself.
const std::string kMenuBase = uictl::UIName("basic_interface\\auction_menu");

TEST_F(MultiFrameTest, CellsOfAVerticalStrip) {
  UIMultiFrameBitmap m;
  // Arguments are width, height, direction (0 down, 1 across), cell count and picture name. The
  // control ends up 3 pixels larger each way than the size given.
  m.SetBitmapBase(81, 81, 0, 3, kMenuBase.c_str());
  EXPECT_EQ(m.m_w, 84);
  EXPECT_EQ(m.m_h, 84);
  EXPECT_EQ(m.m_pictureName, kMenuBase + ".bmp");
  // Each cell is 81 / 3 = 27 high, so y 26 is the last row of cell 0 and y 27 the first of cell 1.
  // The outermost positions 0 and 81 belong to no cell on either axis.
  const struct {
    int x, y, cell;
  } points[] = {{5, 1, 0},   {5, 26, 0}, {5, 27, 1}, {5, 53, 1},  {5, 54, 2}, {5, 80, 2},
                {5, 81, -1}, {5, 0, -1}, {0, 5, -1}, {81, 5, -1}, {80, 5, 0}, {5, -3, -1}};
  for (const auto& p : points) EXPECT_EQ(m.CellAt(p.x, p.y), p.cell) << p.x << "," << p.y;
  EXPECT_EQ(m.m_cellHeight, 27);

  // Horizontal: cells along x; the last takes the remainder.
  m.SetBitmapBase(100, 20, 1, 3, kMenuBase.c_str());
  EXPECT_EQ(m.CellAt(32, 5), 0);
  EXPECT_EQ(m.CellAt(33, 5), 1);
  // 99 / 33 would be 3, one past the last cell, so the result has to be held at 2.
  EXPECT_EQ(m.CellAt(99, 5), 2);
  EXPECT_EQ(m.m_cellWidth, 33);

  // No cells: nothing is hot, and nothing divides by zero.
  m.SetBitmapBase(100, 20, 1, 0, kMenuBase.c_str());
  EXPECT_EQ(m.CellAt(10, 10), -1);
  m.SendMsg(nullptr, UM_SETINFO, 0, 0, reinterpret_cast<intptr_t>(kMenuBase.c_str()), 0);
  m.OnMouseMove(10, 10);
  EXPECT_EQ(m.m_hotCell, -1);
}

TEST_F(MultiFrameTest, ChoiceGoesToTheTargetAndClosesTheMenu) {
  UIPlaceholderWnd* target = Placeholder(windowMgr.MakeWindow(120));  // the auction window
  ASSERT_NE(target, nullptr);
  UIWindow* menuWnd = windowMgr.MakeWindow(122);
  ASSERT_NE(menuWnd, nullptr);
  auto* menu = Child<UIMultiFrameBitmap>(menuWnd, 0, 0, 16, 16);
  menu->SetBitmapBase(55, 40, 0, 2, kMenuBase.c_str());
  menu->SendMsg(nullptr, UM_MENU_SETID, 4711, 0, 0, 0);

  // The default target 153 is no window GetWindow knows: the choice goes nowhere.
  const int before = target->m_messageCount;
  // Two cells in a height of 40 are 20 each, so y 25 falls in the second.
  menu->OnLBtnUp(10, 25);
  EXPECT_EQ(target->m_messageCount, before);
  EXPECT_EQ(windowMgr.WindowOf(122), nullptr) << "the menu closes all the same";

  // The first menu was closed by its choice, so both pointers are replaced before they are used
  // again.
  menuWnd = windowMgr.MakeWindow(122);
  menu = Child<UIMultiFrameBitmap>(menuWnd, 0, 0, 16, 16);
  menu->SetBitmapBase(55, 40, 0, 2, kMenuBase.c_str());
  menu->SendMsg(nullptr, UM_MENU_SETOWNER, 120, 0, 0, 0);
  menu->SendMsg(nullptr, UM_MENU_SETID, 4711, 0, 0, 0);
  // Cells are numbered from 1 in this message, so 2 is the second cell. The choice reported
  // further down counts from 0.
  menu->SendMsg(nullptr, UM_MENU_SETDISABLED, 2, 1, 0, 0);
  menu->OnLBtnUp(10, 25);  // the disabled second cell: nothing, the menu stays
  EXPECT_EQ(target->m_messageCount, before);
  EXPECT_EQ(windowMgr.WindowOf(122), menuWnd);
  menu->OnLBtnUp(10, 5);
  // Exactly one message more, which shows that the click on the disabled cell sent nothing.
  EXPECT_EQ(target->m_messageCount, before + 1);
  EXPECT_EQ(target->m_lastMessage, UM_MENU_CHOSEN);
  EXPECT_EQ(target->m_lastArgs[0], 0);
  EXPECT_EQ(target->m_lastArgs[1], 4711);
  EXPECT_EQ(windowMgr.WindowOf(122), nullptr);
}

TEST_F(MultiFrameTest, CellFlagsIgnoreNumbersOutsideTheCells) {
  UIMultiFrameBitmap m;
  m.SetBitmapBase(55, 40, 0, 2, kMenuBase.c_str());
  // With two cells only 1 and 2 are valid. The value 1 << 40 would turn into 0 if it were narrowed
  // to 32 bits before the check.
  for (intptr_t bad : {intptr_t(0), intptr_t(-1), intptr_t(3), intptr_t(1) << 40}) {
    m.SendMsg(nullptr, UM_MENU_SETOFFSET, bad, 1, 0, 0);
    m.SendMsg(nullptr, UM_MENU_SETDISABLED, bad, 1, 0, 0);
  }
  EXPECT_EQ(m.m_offsetFlags, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(m.m_disabledFlags, (std::vector<uint8_t>{0, 0}));
  m.SendMsg(nullptr, UM_MENU_SETOFFSET, 2, 5, 0, 0);
  // Cell 2 lands at index 1, and the argument 5 is stored as a plain 1.
  EXPECT_EQ(m.m_offsetFlags, (std::vector<uint8_t>{0, 1}));
}

TEST_F(MultiFrameTest, HotCellDrawsItsFrameUnlessDisabled) {
  UIMultiFrameBitmap m;
  m.SetBitmapBase(55, 40, 0, 2, kMenuBase.c_str());
  constexpr uint32_t kMenuFill = 0xE8ECF4, kFrame1 = 0xB0C8F0;
  m.OnMouseMove(10, 25);
  EXPECT_EQ(m.m_hotCell, 1);
  // Moving marks the hot cell but leaves the cursor alone; the cursor changes in OnMouseShape.
  EXPECT_EQ(mode.m_cursorAction, 0);
  m.OnMouseShape(10, 25);
  EXPECT_EQ(mode.m_cursorAction, 2);
  m.OnDraw();
  EXPECT_EQ(Rgb24(&m, 0, 0), RGB24(172, 168, 153));
  EXPECT_EQ(Rgb24(&m, 3, 3), kMenuFill);
  EXPECT_EQ(Rgb24(&m, 3, 23), kFrame1);  // frame 1 at y = 1 x 20 + 1
  // The frame's top moves from y 21 to 24, so y 22 shows the menu again while y 26 is still inside
  // the frame.
  m.SendMsg(nullptr, UM_MENU_SETOFFSET, 2, 1, 0, 0);
  m.OnDraw();
  EXPECT_EQ(Rgb24(&m, 3, 22), kMenuFill);  // 3 pixels further down
  EXPECT_EQ(Rgb24(&m, 3, 26), kFrame1);
  // No mouse move comes in between: the disabled flag alone keeps the frame from being drawn.
  m.SendMsg(nullptr, UM_MENU_SETDISABLED, 2, 1, 0, 0);
  m.OnDraw();
  EXPECT_EQ(Rgb24(&m, 3, 26), kMenuFill);
}

TEST_F(MultiFrameTest, TextButtonFitsItsCaption) {
  UIBitmapButtonEx b;
  b.SetText("Bid now", 0x0000FF, 0, 12, 0);
  // Seven characters at half the font height are 42 pixels, plus 2 for the border. The last
  // SetText argument raises that extra to 6.
  EXPECT_EQ(b.m_w, 12 * 7 / 2 + 2);
  EXPECT_EQ(b.m_h, 14);
  b.SetText("Bid now", 0x0000FF, 0, 12, 1);
  EXPECT_EQ(b.m_w, 12 * 7 / 2 + 6);

  const int natural = b.GetTextWidth("Bid now", 0, 0, 12, 0) + 2;
  b.FitWidth(200, 30);  // fits: the natural width, not the given one
  EXPECT_EQ(b.m_shownText, "Bid now");
  EXPECT_EQ(b.m_w, natural);
  EXPECT_EQ(b.m_h, 14);
  b.FitWidth(20, 30);
  EXPECT_EQ(b.m_w, 20);
  EXPECT_EQ(b.m_h, 30);
  // A shorter text would make size() - 3 wrap around and substr throw.
  ASSERT_GE(b.m_shownText.size(), 3u);
  EXPECT_EQ(b.m_shownText.substr(b.m_shownText.size() - 3), "...");
  // Only the shown text is shortened; the full caption stays available for a later fit.
  EXPECT_EQ(b.m_caption, "Bid now");

  UIBitmapButtonEx empty;
  empty.Create(5, 5);
  empty.FitWidth(20, 30);
  // Without a caption FitWidth leaves the size as it was.
  EXPECT_EQ(empty.m_w, 5);
}

TEST_F(MultiFrameTest, TextButtonClicksColoursAndRightPresses) {
  ArgsWnd* frame = ArgsParent();
  auto* b = new UIBitmapButtonEx;
  b->SetText("Buy", 0x111111, 0, 12, 0);
  b->Move(10, 10);
  frame->AddChild(b);
  b->m_hoverColor = 0x2222FF;
  b->m_value = 9;
  b->SetId(300);

  b->OnMouseMove(2, 2);
  EXPECT_EQ(b->m_curColor, 0x2222FFu);
  EXPECT_EQ(b->m_state, 1);
  // Set by hand so that the move outside finds no state change to react to.
  b->m_state = 0;
  b->OnMouseMove(-5, 2);  // already 0: the normal colour comes back all the same
  EXPECT_EQ(b->m_curColor, 0x111111u);

  b->OnRBtnDown(2, 2);  // no left press before: one message, on the press
  b->OnRBtnUp(2, 2);
  EXPECT_EQ(frame->got, std::vector<std::string>{"99:300,9,0"});

  frame->got.clear();
  b->OnLBtnDown(2, 2);
  b->OnLBtnUp(2, 2);
  EXPECT_EQ(frame->got, std::vector<std::string>{"98:300,9,0"});
  // The pointer is still inside after the release, so the button returns to its hover state.
  EXPECT_EQ(b->m_state, 1);

  frame->got.clear();
  b->m_disabled = 1;
  b->OnRBtnDown(2, 2);
  b->OnLBtnDown(2, 2);
  b->OnLBtnUp(2, 2);
  EXPECT_TRUE(frame->got.empty());
}

TEST_F(MultiFrameTest, RightButtonReportsAndPassesDrops) {
  ArgsWnd* frame = ArgsParent();
  auto* b = Child<UIRBitmapButton>(frame, 10, 10, 42, 20);
  b->SetId(301);
  b->OnLBtnDown(2, 2);
  b->OnLBtnUp(2, 2);
  b->OnRBtnDown(2, 2);
  b->OnLBtnDown(2, 2);
  b->OnRBtnUp(2, 2);
  b->OnLBtnDown(2, 2);
  b->OnLBtnUp(90, 2);  // released outside: no click
  // The right button's messages are numbered 101 and the left click's 100. The final press adds
  // nothing, as x 90 lies outside the 42-pixel width.
  EXPECT_EQ(frame->got, (std::vector<std::string>{"100:301,0,0", "101:301,0,0", "101:301,0,0"}));
  // The release outside must still give up the mouse capture.
  EXPECT_EQ(windowMgr.GetCapture(), nullptr);

  // Drops go to the parent unchanged, except while the exchange window is open.
  frame->got.clear();
  b->DragAndDrop(7, 8, nullptr);
  EXPECT_EQ(frame->got, std::vector<std::string>{"drop:7,8"});
  ASSERT_NE(windowMgr.MakeWindow(31), nullptr);  // the exchange window
  // Cleared after the window is made, so the count covers only what the drop sends.
  mode.sent.clear();
  b->DragAndDrop(7, 8, nullptr);
  // Still the entry from the first drop; the second one never reached the parent.
  EXPECT_EQ(frame->got.size(), 1u);
  EXPECT_EQ(mode.sent.size(), 1u) << "the drag is cancelled";
}

}  // namespace
}  // namespace uitest
