// The one-line edit boxes: the limit, focus hand-over with the language object, Enter per class,
// the recent texts and the history, masked boxes, the caret's blinking and scrolling.
#include "ui/controls/ui_edit_ctrl.h"

#include "core/client_info.h"
#include "platform/codepage.h"
#include "platform/ime.h"
#include "platform/window.h"
#include "session/session.h"
#include "ui/controls/control_fixture.h"
#include "ui/language/language.h"

namespace uitest {
namespace {

bool NoKeysHeld(uint32_t) { return false; }

// A parent that reads the sender's text when Enter arrives, as the login windows do.
class ReadingParent : public UIFrameWnd {
 public:
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    if (message == UM_ENTER) {
      if (auto* edit = dynamic_cast<UIEditCtrl*>(sender)) read.push_back(edit->GetText());
    }
    if (message == UM_COMMAND) commands.push_back(static_cast<int>(a1));
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  std::vector<std::string> read;
  std::vector<int> commands;
};

class EditTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    saved = g_language;
    lang.m_isKeyDown = NoKeysHeld;
    lang.m_codePage = 949;
    g_language = &lang;
    parent = new ReadingParent;
    parent->Create(300, 200);
    windowMgr.AddWindow(parent);
  }
  void TearDown() override {
    windowMgr.SetFocus(nullptr);
    ControlTest::TearDown();
    g_language = saved;
  }
  template <class Box>
  Box* Add(int y = 10) {
    auto* box = new Box;
    box->Create(120, 18);
    box->Move(10, y);
    parent->AddChild(box);
    return box;
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) lang.OnChar(static_cast<uint8_t>(*p), 0);
  }
  void Enter(UIWindow* box) { box->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0); }
  // A chat line box inside the chat window (window 1).
  UIChatEditCtrl* ChatWindowLine() {
    UIWindow* chat = windowMgr.MakeWindow(WID_CHATWND);
    if (!chat) return nullptr;
    auto* line = new UIChatEditCtrl;
    line->Create(120, 18);
    chat->AddChild(line);
    return line;
  }

  CLanguage lang;
  CLanguage* saved = nullptr;
  ReadingParent* parent = nullptr;
};

TEST_F(EditTest, LimitCutsAtACharacterBoundaryAndPadsWithBlanks) {
  struct Case {
    const char* text;
    int limit;
    const char* expect;
  };
  const Case cases[] = {
      {"abcdefghijk", 10, "abcdefghij"},
      {"abcdefghi\xB0\xA1", 10, "abcdefghi "},  // the double-byte character becomes a blank
      {"abc", 10, "abc"},
      {"\xB0\xA1\xB0\xA1", 3, "\xB0\xA1 "},
      {"abc", 0, ""},
  };
  // The language object steps in its own code page even when the service's differs.
  const int32_t savedCp = g_codePage;
  g_codePage = 1252;
  auto* box = Add<UIEditCtrl>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    box->m_limit = c.limit;
    box->SetText(c.text);
    EXPECT_EQ(std::string(box->GetText()), c.expect);
  }
  // Focused: the language object keeps the whole text, the box returns the cut one.
  box->m_limit = 10;
  box->SetText("");
  windowMgr.SetFocus(box);
  Type("abcdefghi");
  lang.OnChar(0xA1B0, 0);
  EXPECT_EQ(lang.m_text, "abcdefghi\xB0\xA1");
  EXPECT_EQ(std::string(box->GetText()), "abcdefghi ");
  g_codePage = savedCp;
}

TEST_F(EditTest, FocusSelectsAllAndTypingReplaces) {
  auto* box = Add<UIEditCtrl>();
  box->SetText("hello");
  windowMgr.SetFocus(box);
  EXPECT_EQ(lang.m_text, "hello");
  EXPECT_EQ(lang.m_anchor, 0);
  EXPECT_EQ(lang.m_caret, 5);
  Type("x");
  EXPECT_STREQ(box->GetText(), "x");
  EXPECT_EQ(box->GetTextLength(), 1);
  // The box keeps its text after the focus moves on.
  auto* other = Add<UIEditCtrl>(40);
  windowMgr.SetFocus(other);
  EXPECT_STREQ(box->GetText(), "x");
  EXPECT_EQ(lang.m_text, "");
}

TEST_F(EditTest, ClickTakesTheFocus) {
  auto* box = Add<UIEditCtrl>();
  box->OnLBtnDown(5, 5);
  EXPECT_EQ(windowMgr.GetFocus(), box);
}

TEST_F(EditTest, MaskedBoxKeepsTheInputMethodOutAndCopiesAsterisks) {
  auto* name = Add<UIEditCtrl>();
  auto* password = Add<UIEditCtrl>(40);
  password->m_maskChar = '*';
  windowMgr.SetFocus(name);
  EXPECT_TRUE(plat::ime::TextInputOn());
  windowMgr.SetFocus(password);
  EXPECT_FALSE(plat::ime::TextInputOn());
  EXPECT_EQ(lang.m_passwordMode, 1);
  windowMgr.SetFocus(name);
  EXPECT_TRUE(plat::ime::TextInputOn());
  EXPECT_EQ(lang.m_passwordMode, 0);
  windowMgr.SetFocus(nullptr);
  EXPECT_FALSE(plat::ime::TextInputOn());
  plat::ime::SetTextInput(true);
}

TEST_F(EditTest, EnterPerClass) {
  // A plain box: the parent reads the text, then the box is empty.
  auto* plain = Add<UIEditCtrl>();
  windowMgr.SetFocus(plain);
  Type("hi");
  Enter(plain);
  EXPECT_EQ(parent->read, std::vector<std::string>{"hi"});
  EXPECT_STREQ(plain->GetText(), "");

  // UIEditCtrlEx: the text stays, the focus moves on and wraps to the first box.
  windowMgr.RemoveAllWindows();
  parent = new ReadingParent;
  parent->Create(300, 200);
  windowMgr.AddWindow(parent);
  auto* first = Add<UIEditCtrlEx>(10);
  auto* second = Add<UIEditCtrlEx>(40);
  windowMgr.SetFocus(first);
  Type("id");
  Enter(first);
  EXPECT_EQ(windowMgr.GetFocus(), second);
  EXPECT_STREQ(first->GetText(), "id");
  Type("pw");
  Enter(second);
  EXPECT_EQ(windowMgr.GetFocus(), first);
  EXPECT_STREQ(second->GetText(), "pw");
  EXPECT_EQ(parent->read, (std::vector<std::string>{"id", "pw"}));

  // UIGuildEditCtrl: Enter and leaving the box both report its id.
  auto* guild = Add<UIGuildEditCtrl>(70);
  guild->SetId(7);
  parent->commands.clear();
  windowMgr.SetFocus(guild);
  Enter(guild);
  windowMgr.SetFocus(first);
  EXPECT_EQ(parent->commands, (std::vector<int>{7, 7}));
}

TEST_F(EditTest, HistoryBrowsesSentLinesAndKeepsThePendingText) {
  auto* box = Add<UIHistoryEditCtrl>();
  windowMgr.SetFocus(box);
  for (const char* line : {"a", "b", "c"}) {
    Type(line);
    box->AddHistory(box->GetText());
    Enter(box);
  }
  Type("typing");
  const auto up = [&] { box->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0); };
  const auto down = [&] { box->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0); };
  up();
  EXPECT_STREQ(box->GetText(), "c");
  up();
  EXPECT_STREQ(box->GetText(), "b");
  down();
  EXPECT_STREQ(box->GetText(), "c");
  down();
  EXPECT_STREQ(box->GetText(), "typing");
  EXPECT_EQ(lang.m_text, "typing");  // reloaded into the language object

  // Sending while browsing b replaces b and shows c.
  up();
  up();
  box->AddHistory("B");
  EXPECT_EQ(box->m_history, (std::vector<std::string>{"a", "B", "c"}));
  EXPECT_STREQ(box->GetText(), "c");

  // The 31st line drops the oldest.
  box->m_browse = static_cast<int32_t>(box->m_history.size());
  for (int i = 0; i < 28; ++i) box->AddHistory(("l" + std::to_string(i)).c_str());
  EXPECT_EQ(box->m_history.size(), 30u);
  EXPECT_EQ(box->m_history.front(), "B");
  EXPECT_EQ(box->m_browse, 30);
}

TEST_F(EditTest, ChatLineRemembersDistinctTexts) {
  auto* chat = Add<UIChatEditCtrl>();
  auto* other = Add<UIEditCtrl>(40);
  for (const char* line : {"one", "two", "one"}) {
    windowMgr.SetFocus(chat);
    chat->SetText(line);
    windowMgr.SetFocus(other);  // losing the focus remembers the text
  }
  EXPECT_EQ(chat->m_recent, (std::vector<std::string>{"one", "two"}));
  windowMgr.SetFocus(chat);
  chat->SetText("");
  chat->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0);
  EXPECT_STREQ(chat->GetText(), "two");
  chat->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0);
  EXPECT_STREQ(chat->GetText(), "one");
  chat->SendMsg(nullptr, UM_ARROW_UP, 0, 0, 0, 0);  // not before the first
  EXPECT_STREQ(chat->GetText(), "one");
  chat->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  chat->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  EXPECT_STREQ(chat->GetText(), "");
  // At 30 texts the oldest goes.
  for (int i = 0; i < 40; ++i) {
    windowMgr.SetFocus(chat);
    chat->SetText(("t" + std::to_string(i)).c_str());
    windowMgr.SetFocus(other);
  }
  EXPECT_EQ(chat->m_recent.size(), 30u);
  EXPECT_EQ(chat->m_recent.front(), "t10");
}

// Pixels in the box's first columns that differ from its background (the caret of an empty box).
int CaretColumnInk(UIEditCtrl* box) {
  int ink = 0;
  for (int y = 0; y < box->m_h; ++y)
    for (int x = 0; x < 8; ++x) ink += PixelAt(box, x, y) != PixelAt(box, box->m_w - 1, 0);
  return ink;
}

TEST_F(EditTest, CaretBlinksEvery500Milliseconds) {
  auto* box = Add<UIEditCtrl>();
  windowMgr.SetFocus(box);
  const auto caretColumnInk = [&] { return CaretColumnInk(box); };
  clock.Set(1000);  // 1000 / 500 is even: shown
  box->OnDraw();
  const int shown = caretColumnInk();
  clock.Set(1500);
  box->OnDraw();
  EXPECT_EQ(caretColumnInk(), 0);
  clock.Set(1999);
  box->OnDraw();
  EXPECT_EQ(caretColumnInk(), 0);
  clock.Set(2000);
  box->OnDraw();
  EXPECT_EQ(caretColumnInk(), shown);
  EXPECT_GT(shown, 0);
}

// The chat line's caret is hidden while battle mode keeps the chat input closed, and only there.
TEST_F(EditTest, NoCaretInTheClosedBattleModeChatLine) {
  UIChatEditCtrl* line = ChatWindowLine();
  ASSERT_NE(line, nullptr);
  auto* other = Add<UIEditCtrl>();
  clock.Set(1000);
  const struct {
    int battle, typing;
    UIEditCtrl* box;
    bool caret;
  } cases[] = {
      {1, 0, line, false}, {1, 1, line, true}, {0, 0, line, true}, {1, 0, other, true},
  };
  for (const auto& c : cases) {
    g_session.m_isBattleMode = c.battle;
    g_session.m_isChatTyping = c.typing;
    windowMgr.SetFocus(c.box);
    c.box->OnDraw();
    EXPECT_EQ(CaretColumnInk(c.box) > 0, c.caret) << c.battle << c.typing << (c.box == line);
  }
  g_session.m_isBattleMode = 0;
  g_session.m_isChatTyping = 0;
}

TEST_F(EditTest, ScrollingKeepsTheCaretVisible) {
  auto* box = Add<UIEditCtrl>();
  windowMgr.SetFocus(box);
  for (int i = 0; i < 60; ++i) {
    Type("w");
    box->OnDraw();
  }
  EXPECT_GT(box->m_scrollStart, 0);
  // The text from the scroll start to the caret fits the visible width.
  const std::string text = box->GetText();
  EXPECT_LE(box->GetTextWidth(text.c_str() + box->m_scrollStart,
                              static_cast<int>(text.size()) - box->m_scrollStart, 0, 12, 0),
            box->m_w - 12);
  lang.OnKeyDown(plat::win::kVkHome, 0);
  box->OnDraw();
  EXPECT_EQ(box->m_scrollStart, 0);
}

}  // namespace
}  // namespace uitest

#include "core/app_services.h"

namespace uitest {
namespace {

TEST_F(EditTest, ChatInputFocusedOnlyInTheChatWindowsBoxes) {
  DefaultAppServices services;
  UIChatEditCtrl* line = ChatWindowLine();
  ASSERT_NE(line, nullptr);
  auto* elsewhere = Add<UIEditCtrl>();
  EXPECT_FALSE(services.IsChatInputFocused());
  windowMgr.SetFocus(line);
  EXPECT_TRUE(services.IsChatInputFocused());
  windowMgr.SetFocus(elsewhere);
  EXPECT_FALSE(services.IsChatInputFocused());
  windowMgr.SetFocus(line->m_parent);
  EXPECT_FALSE(services.IsChatInputFocused());
}

}  // namespace
}  // namespace uitest
