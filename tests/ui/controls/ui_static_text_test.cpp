/*
 * Covers a label that shortens its text to its width, passes the mouse to its parent and can size
 * itself to its text. The tests read the label's stored text, size and pixels directly, and use
 * the parent's log for the mouse.
 */
#include "ui/controls/ui_static_text.h"

#include "session/tables/code_page_text.h"
#include "ui/controls/control_fixture.h"

namespace uitest {
namespace {

using StaticTextTest = ControlTest;

TEST_F(StaticTextTest, ShortensByWholeDoubleByteCharacters) {
  UIStaticText label;
  const std::string text = Korean("가나다라마바사아자차카타파하");
  label.SetShortenText(text.c_str());  // not created: kept whole
  EXPECT_EQ(label.m_text, text);
  EXPECT_EQ(label.m_shortened, 0);

  label.Create(30, 15);
  label.SetShortenText(text.c_str());
  EXPECT_EQ(label.m_shortened, 1);
  // The whole text is kept beside the shortened one.
  EXPECT_EQ(label.m_fullText, text);
  // Must stop the test here: with fewer than 3 bytes the subtraction below would wrap around.
  ASSERT_GE(label.m_text.size(), 3u);
  const std::string kept = label.m_text.substr(0, label.m_text.size() - 3);
  EXPECT_EQ(label.m_text.substr(kept.size()), "...");
  // Each of these characters takes two bytes, so an odd length would mean half a character before
  // the dots.
  EXPECT_EQ(kept.size() % 2, 0u) << "cut inside a character";
  EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
  EXPECT_LE(label.GetTextWidth(label.m_text.c_str(), 0, 0, 12, 0), 30);

  // Too narrow for even one character: a copy shorter than 2 bytes followed by "...".
  UIStaticText tiny;
  tiny.Create(1, 15);
  tiny.SetShortenText("abc");
  EXPECT_EQ(tiny.m_text, "a...");

  UIStaticText wide;
  wide.Create(300, 15);
  wide.SetShortenText("fits");
  EXPECT_EQ(wide.m_text, "fits");
  EXPECT_EQ(wide.m_shortened, 0);
}

TEST_F(StaticTextTest, MouseGoesToTheParentAtTheSameScreenPoint) {
  RecordingWnd* frame = Parent();
  auto* label = new UIStaticText;
  label->Create(80, 15);
  label->Move(20, 30);
  label->SetText("label", 0);
  frame->AddChild(label);
  // Screen (125, 135) is (5, 5) in the label, and the parent must see it as (25, 35).
  Frame(125, 135, BTN_PRESSED);
  Frame(125, 135, BTN_RELEASED);
  EXPECT_EQ(log, (std::vector<std::string>{"frame:LDown(25,35)", "frame:Shape(25,35)",
                                           "frame:Move(25,35)", "frame:Shape(25,35)",
                                           "frame:LUp(25,35)"}))
      << ::testing::PrintToString(log);
}

TEST_F(StaticTextTest, FitSizesToTheTextAndDrawsOnlyText) {
  UIStaticText label;
  label.Create(200, 15);
  label.SetTextFit("abc");
  EXPECT_EQ(label.m_w, label.GetTextWidth("abc", 0, 0, 12, 0) + 2);
  EXPECT_EQ(label.m_h, 15);
  label.OnDraw();
  // The text ends before the last column, so its top and bottom pixels must both be plain
  // background.
  EXPECT_EQ(PixelAt(&label, label.m_w - 1, 14), PixelAt(&label, label.m_w - 1, 0));
  label.m_opaque = 1;
  // With no text to draw, a changed pixel can only come from the opaque background.
  label.SetText("", 0);
  label.OnDraw();
  EXPECT_NE(PixelAt(&label, 0, 0), 0xFFFF00FFu);
}

}  // namespace
}  // namespace uitest
