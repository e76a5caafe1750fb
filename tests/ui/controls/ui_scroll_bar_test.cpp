/*
 * Exercises the scroll bar's arithmetic and its messages to the parent. The bar reports steps as
 * message 7 and page presses as message 10, and the parent's log is compared with what a press or
 * drag should yield. A bar without a range passes its mouse input on instead.
 */
#include "ui/controls/ui_scroll_bar.h"

#include "ui/controls/control_fixture.h"

namespace uitest {
namespace {

using ScrollBarTest = ControlTest;

// A vertical bar of length 100 at (180, 10) in the frame: screen x 280..292, y 110..209.
UIScrollBar* AddBar(UIWindow* parent, int length = 100) {
  auto* bar = new UIScrollBar;
  bar->Create(180, 10, 1, length);
  parent->AddChild(bar);
  return bar;
}

TEST_F(ScrollBarTest, ThumbSizes) {
  UIScrollBar bar;
  bar.Create(0, 0, 1, 100);
  EXPECT_EQ(bar.m_w, 13);
  EXPECT_EQ(bar.m_h, 100);
  // The arrows take 26 of the 100 pixels and leave a track of 74. 74 x 10 / 40 = 18; 1 of 1000
  // would come to 0 and is raised to the minimum of 8; an empty range fills the track.
  const struct {
    int visible, total, thumb;
  } cases[] = {{10, 40, 18}, {1, 1000, 8}, {0, 0, 74}};
  for (const auto& c : cases) {
    bar.SetRange(c.total - c.visible, c.visible, c.total);
    EXPECT_EQ(bar.GetThumbSize(), c.thumb) << c.visible << "/" << c.total;
  }
  bar.SetPos(30);
  // Shrinking the range pulls the position in with it, from 30 to 5.
  bar.SetRange(5, 10, 15);
  EXPECT_EQ(bar.GetPos(), 5);
}

TEST_F(ScrollBarTest, InactiveBarForwardsEverythingToItsParent) {
  RecordingWnd* frame = Parent();
  // No SetRange here: without a range the bar has nothing to scroll.
  AddBar(frame);
  Frame(285, 150, BTN_PRESSED);
  Frame(285, 150, BTN_RELEASED, BTN_UP, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"frame:LDown(185,50)", "frame:Move(185,50)",
                                           "frame:Wheel120", "frame:LUp(185,50)"}))
      << ::testing::PrintToString(log);
}

TEST_F(ScrollBarTest, ArrowsPagesAndThumbDrag) {
  RecordingWnd* frame = Parent();
  UIScrollBar* bar = AddBar(frame);
  bar->SetRange(30, 10, 40);  // thumb 18 at offset 0: y 13..30 of the bar
  // In turn the upper arrow, the lower arrow and the track below the thumb.
  bar->OnLBtnDown(5, 3);
  bar->OnLBtnDown(5, 95);
  bar->OnLBtnDown(5, 60);
  EXPECT_EQ(log, (std::vector<std::string>{"frame:Msg7,-1", "frame:Msg7,1", "frame:Msg10,0"}));
  log.clear();

  Frame(285, 125, BTN_PRESSED);  // the thumb (bar y 15)
  EXPECT_EQ(windowMgr.GetCapture(), bar);
  Frame(285, 138, BTN_HELD);
  Frame(285, 151, BTN_HELD);  // 26 pixels: 26 x 31 / 56 = 14 steps in all
  Frame(285, 151, BTN_RELEASED);
  int sum = 0;
  for (const std::string& entry : log) {
    ASSERT_EQ(entry.rfind("frame:Msg7,", 0), 0u) << entry;
    // Skips the 11 characters of the prefix. Only the sum counts, however the steps are split over
    // the moves.
    sum += std::stoi(entry.substr(11));
  }
  EXPECT_EQ(sum, 14);
  EXPECT_EQ(windowMgr.GetCapture(), nullptr);
}

TEST_F(ScrollBarTest, BarShorterThanItsArrowsDragsNothing) {
  RecordingWnd* frame = Parent();
  // 20 pixels are fewer than the 26 both arrows need, so the track length would be negative.
  UIScrollBar* bar = AddBar(frame, 20);
  bar->SetRange(30, 10, 40);
  bar->SetPos(30);
  bar->OnDraw();
  for (int y = 0; y < 20; ++y) bar->OnLBtnDown(5, y);
  for (const std::string& entry : log) {
    EXPECT_TRUE(entry == "frame:Msg7,-1" || entry == "frame:Msg7,1") << entry;
  }
  log.clear();
  // Capture is set by hand to imitate a drag, since no press above could grab a thumb.
  windowMgr.SetCapture(bar);
  bar->OnMouseMove(5, 19);
  EXPECT_TRUE(log.empty());
}

TEST_F(ScrollBarTest, DrawsWithTheSkinPictures) {
  for (int orientation : {0, 1}) {
    UIScrollBar bar;
    bar.Create(0, 0, orientation, 120);
    bar.SetRange(10, 5, 15);
    bar.SetPos(4);
    bar.OnDraw();
    EXPECT_NE(PixelAt(&bar, 5, 5), 0xFFFF00FFu);
    UIDialogScrollBar dial;
    dial.Create(0, 0, 1, 80);
    dial.SetRange(3, 1, 4);
    dial.OnDraw();
    UIDialogScrollBar2 dial2;
    dial2.Create(0, 0, 1, 15);
    dial2.SetRange(3, 1, 4);
    dial2.OnDraw();
  }
}

}  // namespace
}  // namespace uitest
