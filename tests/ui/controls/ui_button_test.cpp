/*
 * Drives buttons, check boxes and picture controls, partly with mouse input through the window
 * manager and partly by calling their handlers. Frame takes a screen position and a button state
 * for one step of input; the parent stands at (100, 100), so a child's own position is added to
 * that. Controls report to their parent, whose messages land in `log`, while a button without a
 * parent reports to the current mode and shows up in `mode.sent`. Both records grow through a
 * test, so the order of the steps matters.
 */
#include "ui/controls/ui_button.h"

#include "datakit/bitmap_writer.h"
#include "ui/controls/control_fixture.h"
#include "ui/controls/ui_control_util.h"

namespace uitest {
namespace {

using ButtonTest = ControlTest;

// A button child of the frame at (10, 10), 42 x 20: screen (110..151, 110..129).
template <typename T>
T* AddControl(UIWindow* parent, int x, int y, int w, int h) {
  auto* c = new T;
  c->Create(w, h);
  c->Move(x, y);
  parent->AddChild(c);
  return c;
}

TEST_F(ButtonTest, ReleaseReportsOnlyInsideTheButton) {
  RecordingWnd* frame = Parent();
  auto* button = AddControl<UIButton>(frame, 10, 10, 42, 20);
  button->SetId(ID_OK);

  Frame(120, 115, BTN_PRESSED);
  // Seen from these tests, state 2 is a button held down, 1 one with the mouse over it and 0 one
  // at rest.
  EXPECT_EQ(button->m_state, 2);
  // The capture is what lets the button follow the mouse outside its area, so it must be held from
  // the press until the release.
  EXPECT_EQ(windowMgr.GetCapture(), button);
  Frame(300, 300, BTN_HELD);  // dragged out
  EXPECT_EQ(button->m_state, 0);
  Frame(300, 301, BTN_RELEASED);
  EXPECT_EQ(button->m_state, 0);
  EXPECT_EQ(windowMgr.GetCapture(), nullptr);
  EXPECT_TRUE(log.empty()) << log[0];

  Frame(120, 115, BTN_PRESSED);
  Frame(300, 300, BTN_HELD);
  Frame(125, 118, BTN_HELD);  // back in: pressed again
  EXPECT_EQ(button->m_state, 2);
  Frame(125, 119, BTN_RELEASED);
  EXPECT_EQ(button->m_state, 1);
  // Two presses leave one entry: the first was released outside and must not report.
  EXPECT_EQ(log, std::vector<std::string>{"frame:Msg6,118"});
  EXPECT_EQ(frame->m_lastSender, button);
}

TEST_F(ButtonTest, HoverAndDisabledAndParentlessButtons) {
  RecordingWnd* frame = Parent();
  auto* button = AddControl<UIButton>(frame, 10, 10, 42, 20);
  Frame(120, 115);
  EXPECT_EQ(button->m_state, 1);
  EXPECT_EQ(mode.m_cursorAction, 2);
  Frame(250, 200);  // onto the frame: the manager's move outside resets the button
  EXPECT_EQ(button->m_state, 0);

  button->m_disabled = 1;
  Frame(120, 115, BTN_PRESSED);
  Frame(120, 116, BTN_RELEASED);
  EXPECT_EQ(button->m_state, 0);
  EXPECT_EQ(windowMgr.GetCapture(), nullptr);
  // The log may hold entries of other kinds, so only messages are ruled out, not each entry.
  for (const std::string& entry : log) EXPECT_EQ(entry.find("Msg"), std::string::npos) << entry;

  // Without a parent the click goes to the current mode as its command message.
  auto* alone = new UIButton;
  alone->Create(30, 20);
  alone->Move(400, 10);
  alone->SetId(77);
  windowMgr.AddWindow(alone);
  // The point lies inside the button's 400..429 by 10..29, and press and release share it, so this
  // is a full click. The mode records the message number and the first argument, here 0 and the id
  // 77.
  Frame(405, 15, BTN_PRESSED);
  Frame(405, 15, BTN_RELEASED);
  EXPECT_EQ(mode.sent, std::vector<std::string>{"0,77"});
}

TEST_F(ButtonTest, CheckBoxTogglesReportsAndIgnoresWhileDisabled) {
  RecordingWnd* frame = Parent();
  auto* box = AddControl<UICheckBox>(frame, 20, 40, 10, 10);
  box->SetBitmaps(uictl::UIName("checkbox_1.bmp").c_str(), uictl::UIName("checkbox_0.bmp").c_str());
  EXPECT_EQ(box->m_id, ID_CHECKBOX);

  // The point is (5, 5) inside the box. The press toggles and reports, not the release: two
  // presses and one release give two entries.
  Frame(125, 145, BTN_PRESSED);
  EXPECT_EQ(box->GetCheck(), 1);
  Frame(125, 145, BTN_RELEASED);
  Frame(125, 145, BTN_PRESSED);
  EXPECT_EQ(box->GetCheck(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"frame:Msg6,147", "frame:Msg6,147"}));

  log.clear();
  box->m_disabled = 1;
  // The button is still down from the step before, so it is released first to make the next press
  // a new one. SetCheck is refused as well while the box is disabled.
  Frame(125, 145, BTN_RELEASED);
  Frame(125, 145, BTN_PRESSED);
  box->SetCheck(1);
  EXPECT_EQ(box->GetCheck(), 0);
  EXPECT_TRUE(log.empty());

  // Without both pictures nothing is drawn, but clicks still toggle and report.
  auto* bare = AddControl<UICheckBox>(frame, 60, 40, 10, 10);
  bare->OnLBtnDown(1, 1);
  EXPECT_EQ(bare->GetCheck(), 1);
  bare->OnDraw();
  // The surface still holds the key colour, so the draw put no picture there.
  EXPECT_EQ(PixelAt(bare, 5, 5), uictl::kKeyColor);
}

TEST_F(ButtonTest, BitmapButtonTakesTheLargestOfItsPictures) {
  data.Write("texture/유저인터페이스/big_a.bmp",
             datakit::BitmapWriter::Bmp24(50, 12, std::vector<uint32_t>(600, 0xFF0000)));
  data.Write("texture/유저인터페이스/big_b.bmp",
             datakit::BitmapWriter::Bmp24(30, 26, std::vector<uint32_t>(780, 0x0000FF)));
  UIBitmapButton button;
  EXPECT_TRUE(button.SetBitmapName(uictl::UIName("btn_ok.bmp").c_str(), 0));
  EXPECT_TRUE(button.SetBitmapName(uictl::UIName("big_a.bmp").c_str(), 1));
  EXPECT_TRUE(button.SetBitmapName(uictl::UIName("big_b.bmp").c_str(), 2));
  // Width and height are taken separately: 50 comes from big_a and 26 from big_b, though no single
  // picture measures 50 x 26.
  EXPECT_EQ(button.m_bitmapMaxWidth, 50);
  EXPECT_EQ(button.m_bitmapMaxHeight, 26);
  EXPECT_FALSE(button.SetBitmapName(uictl::UIName("missing.bmp").c_str(), 1));
  // A picture that cannot be loaded leaves the earlier name in its slot.
  EXPECT_EQ(button.m_mouseonBitmapName, uictl::UIName("big_a.bmp"));

  // The surface stays 42 x 20 while the pictures are larger: drawing clips to it.
  button.Create(42, 20);
  for (int state : {0, 1, 2}) {
    button.m_state = state;
    button.OnDraw();
  }
}

TEST_F(ButtonTest, BitmapSizesToItsPictureAndClickBitmapReports) {
  RecordingWnd* frame = Parent();
  // The control starts at 4 x 4 and takes over the picture's size in SetBitmap, so its size fields
  // then exceed the surface made by Create.
  auto* pic = new UIClickBitmap(5);
  pic->Create(4, 4);
  pic->SetBitmap(uictl::UIName("sml_button_up.bmp").c_str());
  EXPECT_EQ(pic->m_w, 42);
  EXPECT_EQ(pic->m_h, 20);
  pic->OnDraw();  // the 4 x 4 surface is smaller than the new size
  // The handlers are called only once the control has a parent, because the parent is what records
  // their messages.
  frame->AddChild(pic);
  pic->OnLBtnDown(0, 0);
  pic->OnLBtnDblClk(0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"frame:Msg13,5", "frame:Msg6,117", "frame:Msg6,118"}));
  // The message's first argument becomes the state. In state 1 the draw leaves the key colour at
  // (1, 1), a point inside the 4 x 4 surface.
  pic->SendMsg(nullptr, UM_CLICKBITMAP, 1, 0, 0, 0);
  EXPECT_EQ(pic->m_state, 1);
  pic->OnDraw();
  EXPECT_EQ(PixelAt(pic, 1, 1), uictl::kKeyColor);
}

}  // namespace
}  // namespace uitest
