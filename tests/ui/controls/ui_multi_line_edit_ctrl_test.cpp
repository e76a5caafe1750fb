// The multi-line edit box: line breaks by Enter, caret moves between lines by pixel column, the
// keys that step over a line break as one, and the scroll bar.
#include "ui/controls/ui_multi_line_edit_ctrl.h"

#include <set>

#include "platform/window.h"
#include "ui/controls/control_fixture.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/language/language.h"

namespace uitest {
namespace {

std::set<uint32_t> g_multiHeld;
bool MultiKeyDown(uint32_t vk) { return g_multiHeld.count(vk) != 0; }

class MultiLineTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    saved = g_language;
    g_multiHeld.clear();
    lang.m_isKeyDown = MultiKeyDown;
    lang.m_codePage = 949;
    g_language = &lang;
    parent = Parent();
    box = new UIMultiLineEditCtrl;
    box->Create(180, 70);  // five lines of 14 pixels
    box->Move(5, 5);
    parent->AddChild(box);
    windowMgr.SetFocus(box);
  }
  void TearDown() override {
    windowMgr.SetFocus(nullptr);
    ControlTest::TearDown();
    g_language = saved;
  }
  int Key(uint32_t vk) { return box->SendMsg(nullptr, 256, vk, 0, 0, 0); }
  void Place(const std::string& text, int caret) {
    lang.CancelComposition();
    lang.InsertText(text);
    lang.SetSelection(caret, caret);
    box->Layout();
  }

  CLanguage lang;
  CLanguage* saved = nullptr;
  RecordingWnd* parent = nullptr;
  UIMultiLineEditCtrl* box = nullptr;
};

TEST_F(MultiLineTest, EnterInsertsABreakUnlessItGoesToTheParent) {
  lang.InsertText("ab");
  box->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_EQ(lang.m_text, "ab\r\n");
  box->m_enterToParent = 1;
  log.clear();
  box->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "frame:Msg0,0");
  g_multiHeld = {plat::win::kVkShift};
  lang.InsertText("c");
  box->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_EQ(lang.m_text, "c\r\n");  // Enter to the parent cleared the text; Shift+Enter breaks
}

TEST_F(MultiLineTest, UpAndDownKeepThePixelColumn) {
  // Lines "abcdef", "ab", "abcdefgh"; the caret after "abcd".
  Place("abcdef\r\nab\r\nabcdefgh", 4);
  EXPECT_EQ(box->m_caretLine, 0);
  box->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  EXPECT_EQ(lang.m_caret, 10);  // the end of "ab", never the line feed
  box->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  EXPECT_EQ(lang.m_caret, 16);  // the remembered distance brings back the column of "abcd"
  box->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);  // the last line: nothing
  EXPECT_EQ(lang.m_caret, 16);
  box->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0);
  EXPECT_EQ(lang.m_caret, 10);
  // A key forgets the distance: Up from "ab|" goes to the nearest boundary of line 0.
  EXPECT_EQ(Key(plat::win::kVkEnd), UIMultiLineEditCtrl::kKeyUsed);
  box->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0);
  EXPECT_EQ(lang.m_caret, 2);
  box->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0);  // the first line: nothing
  EXPECT_EQ(lang.m_caret, 2);
}

TEST_F(MultiLineTest, KeysStepOverALineBreakAsOne) {
  Place("ab\r\ncd", 4);  // the start of "cd"
  EXPECT_EQ(box->m_caretLine, 1);
  Key(plat::win::kVkLeft);
  EXPECT_EQ(lang.m_caret, 2);
  Key(plat::win::kVkRight);
  EXPECT_EQ(lang.m_caret, 4);
  Key(plat::win::kVkEnd);
  EXPECT_EQ(lang.m_caret, 6);
  Key(plat::win::kVkHome);
  EXPECT_EQ(lang.m_caret, 4);
  // Backspace at a line start: the key removes the line feed, the typed backspace the CR.
  Key(plat::win::kVkBack);
  lang.OnChar(8, 0);
  EXPECT_EQ(lang.m_text, "abcd");
  EXPECT_EQ(lang.m_caret, 2);
}

TEST_F(MultiLineTest, ScrollBarFollowsTheLineCount) {
  Place("1\r\n2\r\n3", 0);
  box->OnDraw();
  EXPECT_EQ(box->m_scrollBarShown, 0);
  Place("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", 0);
  box->OnDraw();
  EXPECT_EQ(box->m_lineCount, 8);
  EXPECT_EQ(box->m_scrollBarShown, 1);
  EXPECT_EQ(box->m_scrollBar->m_range, 3);
  // Wheel and page messages scroll within 0 .. line count - visible lines.
  box->OnWheel(-120);
  EXPECT_EQ(box->m_firstLine, 3);
  box->SendMsg(nullptr, 9, 0, 0, 0, 0);
  EXPECT_EQ(box->m_firstLine, 0);
  box->SendMsg(nullptr, 10, 0, 0, 0, 0);
  EXPECT_EQ(box->m_firstLine, 3);
  EXPECT_EQ(box->m_userScrolled, 1);
  Key('A');  // a key gives the view back to the caret
  EXPECT_EQ(box->m_userScrolled, 0);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Past the limit the language object is reloaded with the cut text, its own blanks kept and the
// caret at its end; the box's copy of that reading is padded to the limit.
TEST_F(MultiLineTest, ATextPastTheLimitIsReloadedCut) {
  box->m_limit = 5;
  const struct {
    const char* text;
    const char* language;
    const char* shown;
  } cases[] = {
      {"abc  de", "abc  ", "abc  "},
      {"abcd\xB0\xA1", "abcd", "abcd "},
  };
  for (const auto& c : cases) {
    Place(c.text, 1);
    EXPECT_EQ(box->m_text, c.shown) << c.text;
    EXPECT_EQ(lang.m_text, c.language) << c.text;
    int32_t anchor = -1, caret = -1;
    lang.GetSelection(&anchor, &caret);
    EXPECT_EQ(caret, int32_t(std::string(c.language).size())) << c.text;
  }
}

}  // namespace
}  // namespace uitest
