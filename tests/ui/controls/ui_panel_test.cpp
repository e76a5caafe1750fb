/*
 * Checks a resizing grip, a coloured panel, a tab strip and a radio button by the messages their
 * parent receives and the pixels they draw. Input comes either through whole frames in screen
 * coordinates or through direct calls of the mouse handlers in the control's own coordinates. The
 * parent keeps what it is sent in `got`, written as the message number, a colon and three
 * arguments, so a list left over from an earlier step has to be cleared first. Drawing is read
 * back pixel by pixel after OnDraw.
 */
#include "ui/controls/ui_panel.h"

#include <set>

#include "ui/controls/indicator_fixture.h"
#include "ui/controls/ui_control_util.h"

namespace uitest {
namespace {

using PanelTest = IndicatorTest;

TEST_F(PanelTest, CornerGripAsksForTheStartSizePlusTheDrag) {
  ArgsWnd* frame = ArgsParent();
  auto* grip = new UIPanel;
  grip->SetBitmap(uictl::UIName("btn_resize.bmp").c_str());
  ASSERT_EQ(grip->m_w, 10);
  grip->Create(grip->m_w, grip->m_h);
  grip->Move(190, 140);  // screen (290..299, 240..249)
  grip->SetEdge(UIPanel::kBottomRight);
  frame->AddChild(grip);

  Frame(292, 242, BTN_PRESSED);
  EXPECT_EQ(windowMgr.GetCapture(), grip);
  EXPECT_EQ(mode.m_cursorAction, 2);
  // This point lies past the grip's last column, 299, so the move arrives only because the press
  // took the capture.
  Frame(302, 247, BTN_HELD);  // (+10, +5), outside the grip
  Frame(292, 242, BTN_HELD);  // back to the start
  // The press frame's own move asks for the start size.
  EXPECT_EQ(frame->got, (std::vector<std::string>{"14:7,200,150", "14:7,210,155", "14:7,200,150"}));
  const int moves = frame->moves;
  Frame(292, 242, BTN_RELEASED);
  EXPECT_EQ(frame->moves, moves + 1);
  EXPECT_EQ(windowMgr.GetCapture(), nullptr);
}

TEST_F(PanelTest, EveryEdgeMovesItsOwnSides) {
  ArgsWnd* frame = ArgsParent();
  auto* panel = Child<UIPanel>(frame, 50, 50, 20, 20);
  // The drag is (+10, +5) from a 200 x 150 parent. Edge 0 gives 200 - 10 = 190 and edge 1 gives
  // 210, both with the height untouched; edges 2 and 3 do the same to the height with 5. Edges 4
  // to 7 combine one of each.
  const struct {
    int edge, w, h;
  } cases[] = {{0, 190, 150}, {1, 210, 150}, {2, 200, 145}, {3, 200, 155},
               {4, 190, 145}, {5, 210, 145}, {6, 190, 155}, {7, 210, 155}};
  for (const auto& c : cases) {
    frame->got.clear();
    panel->SetEdge(c.edge);
    panel->OnLBtnDown(5, 5);
    panel->OnMouseMove(15, 10);
    panel->OnLBtnUp(15, 10);
    // One message for the whole gesture: neither the press nor the release may send a size of its
    // own.
    ASSERT_EQ(frame->got.size(), 1u) << c.edge;
    EXPECT_EQ(frame->got[0], "14:" + std::to_string(c.edge) + "," + std::to_string(c.w) + "," +
                                 std::to_string(c.h));
  }
  // Moves without the capture and a parentless panel send nothing.
  frame->got.clear();
  panel->OnMouseMove(30, 30);
  UIPanel alone;
  alone.Create(10, 10);
  alone.OnLBtnDown(1, 1);
  alone.OnMouseMove(8, 8);
  alone.OnLBtnUp(8, 8);
  EXPECT_TRUE(frame->got.empty()) << ::testing::PrintToString(frame->got);
}

TEST_F(PanelTest, ColouredPanelDrawsFillAndTopLine) {
  UIPanel panel;
  panel.Create(30, 10);
  panel.SetColors(uictl::Rgb(10, 20, 30), uictl::Rgb(200, 210, 220));
  panel.OnDraw();
  EXPECT_EQ(Rgb24(&panel, 0, 0), RGB24(10, 20, 30));
  EXPECT_EQ(Rgb24(&panel, 29, 1), RGB24(10, 20, 30));
  // The line sits in row 2, with the fill colour still above it in rows 0 and 1.
  EXPECT_EQ(Rgb24(&panel, 15, 2), RGB24(200, 210, 220));
  // A missing picture keeps the size.
  panel.SetBitmap(uictl::UIName("no_such.bmp").c_str());
  EXPECT_EQ(panel.m_w, 30);
}

TEST_F(PanelTest, TabStripMapsRowsAndIgnoresDegenerateStrips) {
  ArgsWnd* frame = ArgsParent();
  auto* tabs = Child<UITabCtrl>(frame, 0, 0, 20, 82);
  // Three tabs share a height of 82, so a row is 82 / 3 = 27 pixels. 81 / 27 = 3 is one past the
  // last tab and is held at 2, as is 200; a negative y gives tab 0.
  const struct {
    int y, tab;
  } rows[] = {{0, 0}, {26, 0}, {27, 1}, {53, 1}, {54, 2}, {81, 2}, {200, 2}, {-5, 0}};
  for (const auto& r : rows) {
    // Start from a tab other than the expected one, because a press on the selected tab sends
    // nothing.
    tabs->m_state = r.tab == 0 ? 1 : 0;
    frame->got.clear();
    tabs->OnLBtnDown(5, r.y);
    EXPECT_EQ(tabs->m_state, r.tab) << r.y;
    EXPECT_EQ(frame->got, std::vector<std::string>{"22:" + std::to_string(r.tab) + ",0,0"});
  }
  frame->got.clear();
  tabs->m_state = 2;
  tabs->OnLBtnDown(5, 60);  // the selected tab: nothing
  EXPECT_TRUE(frame->got.empty()) << ::testing::PrintToString(frame->got);

  // Message 13 selects silently; other messages are ignored.
  tabs->SendMsg(nullptr, UM_SETSTATE, 1, 0, 0, 0);
  tabs->SendMsg(nullptr, UM_COMMAND, 0, 0, 0, 0);
  EXPECT_EQ(tabs->m_state, 1);
  EXPECT_TRUE(frame->got.empty()) << ::testing::PrintToString(frame->got);

  // A height of 2 shared by three tabs gives rows of 0 pixels, and the next press has no tabs at
  // all. Both would divide by zero if the strip did not turn them away first.
  auto* flat = Child<UITabCtrl>(frame, 30, 0, 20, 2);
  flat->OnLBtnDown(5, 1);
  flat->m_tabCount = 0;
  flat->OnLBtnDown(5, 1);
  EXPECT_EQ(flat->m_state, 0);
  EXPECT_TRUE(frame->got.empty()) << ::testing::PrintToString(frame->got);
}

TEST_F(PanelTest, TabStripDrawsTheSelectedColumnAndIgnoresDoubleClicks) {
  ArgsWnd* frame = ArgsParent();
  auto* tabs = Child<UITabCtrl>(frame, 0, 0, 20, 82);  // screen (100..119, 100..181)
  Frame(105, 140, BTN_PRESSED);
  Frame(105, 140, BTN_RELEASED);
  EXPECT_EQ(tabs->m_state, 1);
  // y 170 is 70 in the strip, which is tab 2; a double click handled like a press would select it.
  Frame(105, 170, BTN_DBLCLICKED);
  Frame(105, 170, BTN_RELEASED);
  EXPECT_EQ(tabs->m_state, 1);
  EXPECT_EQ(frame->got, std::vector<std::string>{"22:1,0,0"});

  // Selected tab 1 of the command set: its band is light, the others are shaded.
  tabs->m_tabSet = UITabCtrl::kCommandTabs;
  tabs->OnDraw();
  EXPECT_EQ(Rgb24(tabs, 10, 40), 0xF4F6FAu);
  EXPECT_EQ(Rgb24(tabs, 10, 10), 0xB8C8A8u);
  tabs->m_tabSet = 3;  // no such set: nothing drawn
  // Cleared to 0 so that the light band from the draw before cannot be mistaken for new output.
  tabs->ClearDC(0);
  tabs->OnDraw();
  EXPECT_EQ(Rgb24(tabs, 10, 40), 0u);
}

TEST_F(PanelTest, RadioButtonReportsButWaitsForItsParent) {
  ArgsWnd* frame = ArgsParent();
  auto* radio = Child<UIRadioButton>(frame, 10, 10, 80, 12);
  radio->SetText("Option");
  EXPECT_EQ(radio->m_id, ID_RADIOBUTTON);
  // The press reports once and the double click adds nothing. The state stays 0 until the parent
  // answers with UM_SETSTATE, which lets the parent decide which button of a group is on.
  radio->OnLBtnDown(2, 2);
  radio->OnLBtnDblClk(2, 2);
  EXPECT_EQ(frame->got, std::vector<std::string>{"6:149,0,0"});
  EXPECT_EQ(radio->m_state, 0);
  radio->SendMsg(nullptr, UM_SETSTATE, 1, 0, 0, 0);
  EXPECT_EQ(radio->m_state, 1);

  // Selected: the "on" dot; the second look takes the other "on" picture.
  radio->OnDraw();
  EXPECT_EQ(Rgb24(radio, 5, 5), 0x2050C0u);
  radio->m_secondLook = 1;
  radio->OnDraw();
  EXPECT_EQ(Rgb24(radio, 5, 5), 0x20A040u);

  // Disabled: silent, and the caption is grey instead of black.
  auto captionColours = [radio] {
    // Gathers the colours from column 13 on, right of the dot, and skips the key colour, so what
    // remains belongs to the caption.
    std::set<uint32_t> found;
    for (int y = 0; y < radio->m_h; ++y)
      for (int x = 13; x < radio->m_w; ++x)
        if (PixelAt(radio, x, y) != uictl::kKeyColor) found.insert(Rgb24(radio, x, y));
    return found;
  };
  EXPECT_TRUE(captionColours().count(0));
  radio->m_enabled = 0;
  frame->got.clear();
  radio->OnLBtnDown(2, 2);
  EXPECT_TRUE(frame->got.empty()) << ::testing::PrintToString(frame->got);
  radio->OnDraw();
  const std::set<uint32_t> grey = captionColours();
  EXPECT_TRUE(grey.count(RGB24(181, 181, 181)));
  // The same surface held the black caption before, so this also shows that a redraw leaves
  // nothing of the old text.
  EXPECT_FALSE(grey.count(0));
}

}  // namespace
}  // namespace uitest
