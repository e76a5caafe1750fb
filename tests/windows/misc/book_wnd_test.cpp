// The book reader over book files of a private data folder: paging and its bounds, the page
// colour header (also cut short), bad opener texts and a missing book, the bookmark kept per
// character in an in-memory settings store, and reading aloud on the fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/device_settings.h"
#include "platform/settings.h"
#include "session/session.h"
#include "support/named_item_tables.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/controls/ui_text_box.h"
#include "windows/misc/info_windows_fixture.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_book_wnd.h"

namespace misctest {
namespace {

constexpr int kChatLineMsg = 37;

// The chat window's stand-in: the lines it is given.
std::vector<std::string> g_chatLines;
class ChatLineRecorder : public UIFrameWnd {
 public:
  int SendMsg(UIWindow*, int message, intptr_t a1, intptr_t a2, intptr_t, intptr_t) override {
    if (message == kChatLineMsg) {
      g_chatLines.push_back(reinterpret_cast<const char*>(a1));
      EXPECT_EQ(uint32_t(a2), UIBookWnd::kReadColour);
    }
    return 0;
  }
};
UIWindow* MakeChatRecorder(int32_t) { return new ChatLineRecorder; }

// Lines "L1" .. "Ln" with CRLF breaks (short enough never to wrap).
std::string NumberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "L" + std::to_string(i) + (i < n ? "\r\n" : "");
  return text;
}

class BookWndTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    RegisterMiscWindows();
    SetWindowFactory(WID_CHATWND, &MakeChatRecorder);
    windowMgr.MakeWindow(WID_CHATWND);
    plat::UseSettingsStore(&store);
    g_session.m_serverName = "Vale";
    g_session.SetCharName("Rook");
    g_chatLines.clear();
    WriteBookSprites(data);
  }
  void TearDown() override {
    MiscBoxTest::TearDown();
    plat::UseSettingsStore(nullptr);
    SetWindowFactory(WID_BOOKWND, nullptr);
    SetWindowFactory(WID_CHATWND, nullptr);
    g_session.m_serverName.clear();
  }
  UIBookWnd* Book() const { return dynamic_cast<UIBookWnd*>(windowMgr.WindowOf(WID_BOOKWND)); }
  UIBookWnd* Open(const char* id, int32_t button, int32_t page) {
    auto* w = dynamic_cast<UIBookWnd*>(windowMgr.MakeWindow(WID_BOOKWND));
    if (w) w->SendMsg(nullptr, UM_OPEN_BOOK, reinterpret_cast<intptr_t>(id), button, page, 0);
    return w;
  }
  std::vector<std::string> PageLines() const { return Book()->m_pageList->m_items; }
  bool CaptionListed(UIWindow* caption) const {
    const auto& listed = windowMgr.GetWindows();
    return std::find(listed.begin(), listed.end(), caption) != listed.end();
  }

  plat::SettingsStore store;
  qftest::NamedItemTables names{{{7, "Tale"}, {8, "Saga"}, {9, "Blank"}}};
};

TEST_F(BookWndTest, PagesHoldNineteenLinesAndTurningStopsAtBothEnds) {
  data.Write("book/7.txt", NumberedLines(40));
  UIBookWnd* w = Open("7", UIBookWnd::kIdRead, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(600, 420));
  EXPECT_EQ(w->m_bookName, "Tale");
  EXPECT_EQ(w->m_lineCount, 40);
  EXPECT_EQ(w->m_pageCount, 3);
  ASSERT_EQ(PageLines().size(), 19u);
  EXPECT_EQ(PageLines().front(), "L1");
  // The buttons take their sprite's frame size, the close button at the bottom right.
  ASSERT_NE(w->m_buttons[3], nullptr);
  EXPECT_EQ(std::make_pair(w->m_buttons[3]->m_w, w->m_buttons[3]->m_h), std::make_pair(14, 12));
  EXPECT_EQ(std::make_pair(w->m_buttons[3]->m_x - w->m_x, w->m_buttons[3]->m_y - w->m_y),
            std::make_pair(575, 395));

  struct Step {
    int message;  // a key or a button press
    int32_t page;
    std::string first;
    size_t lines;
  };
  const Step steps[] = {
      {UM_ARROW_LEFT, 1, "L1", 19},  // page 1 stays
      {UM_ARROW_RIGHT, 2, "L20", 19},
      {UIBookWnd::kIdNextPage, 3, "L39", 2},  // the last page's two
      {UM_ARROW_RIGHT, 3, "L39", 2},          // the last page stays
      {UIBookWnd::kIdPrevPage, 2, "L20", 19},
  };
  for (const Step& s : steps) {
    if (s.message == UM_ARROW_LEFT || s.message == UM_ARROW_RIGHT)
      w->SendMsg(nullptr, s.message, 0, 0, 0, 0);
    else
      w->SendMsg(nullptr, UM_COMMAND, s.message, 0, 0, 0);
    EXPECT_EQ(w->m_page, s.page) << s.message;
    ASSERT_EQ(PageLines().size(), s.lines) << s.message;
    EXPECT_EQ(PageLines().front(), s.first) << s.message;
  }
}

// Pages from the server or the store outside the book open page 1; 0 is the bookmark.
TEST_F(BookWndTest, PagesOutsideTheBookOpenTheFirst) {
  data.Write("book/7.txt", NumberedLines(40));
  for (int32_t page : {-3, 99, 4, 1}) {
    UIBookWnd* w = Open("7", UIBookWnd::kIdRead, 2);
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, UM_SHOW_PAGE, page, 0, 0, 0);
    EXPECT_EQ(w->m_page, 1) << page;
    EXPECT_EQ(PageLines().front(), "L1") << page;
  }
}

TEST_F(BookWndTest, HeaderSetsThePageColourAndIsNotShown) {
  struct Case {
    const char* text;
    int r, g, b;
    int32_t lines;
  };
  const Case cases[] = {
      {"%FFE0C0\r\nfirst\r\nsecond", 0xFF, 0xE0, 0xC0, 2},
      {"%ffe0c0\r\nfirst", 0xFF, 0xE0, 0xC0, 1},
      {"%FFzz01\r\nfirst", 0xFF, 0x00, 0x01, 1},  // a non-digit counts as 0
      {"%F", 0xF0, 0x00, 0x00, 0},                // cut short: nothing read past the end
      {"%", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    UIBookWnd w;
    w.Create(600, 420);
    w.LoadText(c.text, std::strlen(c.text));
    EXPECT_EQ(std::vector<int>({w.m_bgRed, w.m_bgGreen, w.m_bgBlue}),
              std::vector<int>({c.r, c.g, c.b}))
        << c.text;
    EXPECT_EQ(w.m_lineCount, c.lines) << c.text;
    // The page list is drawn on that colour.
    w.OnDraw();
    EXPECT_EQ(std::vector<int>({w.m_pageList->m_textBgR, w.m_pageList->m_textBgG,
                                w.m_pageList->m_textBgB}),
              std::vector<int>({c.r, c.g, c.b}))
        << c.text;
  }
  // The header's line is dropped from the lines, and a zero byte ends the text.
  UIBookWnd w;
  w.Create(600, 420);
  const char bytes[] = "%102030\r\nshown\r\n\0hidden";
  w.LoadText(bytes, sizeof bytes - 1);
  EXPECT_EQ(w.m_lines, std::vector<std::string>{"shown"});
}

TEST_F(BookWndTest, BadOpenerTextsAndMissingBooksLeaveTheWindowAsItWas) {
  data.Write("book/7.txt", NumberedLines(3));
  data.Write("book/..txt", "not a book");
  UIBookWnd* w = Open("7", UIBookWnd::kIdRead, 1);
  ASSERT_NE(w, nullptr);
  for (const char* id : {"", "8", "7x", "-7", "../7", "99999999999", "."}) {
    w->SendMsg(nullptr, UM_OPEN_BOOK, reinterpret_cast<intptr_t>(id), UIBookWnd::kIdRead, 1, 0);
    EXPECT_EQ(w->m_lineCount, 3) << id;
    EXPECT_EQ(w->m_bookName, "Tale") << id;
    EXPECT_EQ(PageLines().size(), 3u) << id;
  }
  w->SendMsg(nullptr, UM_OPEN_BOOK, 0, UIBookWnd::kIdRead, 1, 0);
  EXPECT_EQ(w->m_lineCount, 3);
}

TEST_F(BookWndTest, AnEmptyBookHasNoPages) {
  data.Write("book/9.txt", "");
  UIBookWnd* w = Open("9", UIBookWnd::kIdRead, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_pageCount, 0);
  EXPECT_EQ(w->m_page, 1);
  EXPECT_TRUE(PageLines().empty());
  w->SendMsg(nullptr, UM_ARROW_RIGHT, 0, 0, 0, 0);
  EXPECT_EQ(w->m_page, 1);
  w->SendMsg(nullptr, UM_READ_ALOUD, 0, 0, 0, 0);
  w->OnProcess();
  NextInputPass();
  EXPECT_EQ(Book(), nullptr);
  EXPECT_TRUE(g_chatLines.empty());
}

TEST_F(BookWndTest, BookmarkKeepsOnlyTheLastBookMarked) {
  data.Write("book/7.txt", NumberedLines(100));
  data.Write("book/8.txt", NumberedLines(60));
  UIBookWnd* w = Open("7", UIBookWnd::kIdRead, 4);
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kIdBookmark, 0, 0, 0);
  EXPECT_EQ(UIBookWnd::LoadBookmark("Tale"), 4);
  Open("8", UIBookWnd::kIdRead, 2);
  w->SendMsg(nullptr, UM_COMMAND, UIBookWnd::kIdClose, 0, 0, 0);  // closing marks too
  NextInputPass();
  EXPECT_EQ(Book(), nullptr);
  EXPECT_EQ(UIBookWnd::LoadBookmark("Saga"), 2);
  EXPECT_EQ(UIBookWnd::LoadBookmark("Tale"), 1);
  EXPECT_EQ(Open("8", UIBookWnd::kIdRead, 0)->m_page, 2);
  NextInputPass();
  EXPECT_EQ(Open("7", UIBookWnd::kIdRead, 0)->m_page, 1);

  // Another character keeps its own mark.
  g_session.SetCharName("Wren");
  EXPECT_EQ(UIBookWnd::LoadBookmark("Saga"), 1);
}

// Names from the server list, the character and the item table stay one key below BookMark.
TEST_F(BookWndTest, BookmarkKeyNamesCannotLeaveTheirKey) {
  g_session.m_serverName = "..\\Option/x" + std::string(80, 'c');
  g_session.SetCharName("a/b");
  const std::string path = UIBookWnd::BookmarkKeyPath();
  const std::string base = std::string(kRegistryBaseKey) + "\\BookMark\\";
  ASSERT_EQ(path.compare(0, base.size(), base), 0) << path;
  EXPECT_EQ(path.substr(base.size()), "___Option_x" + std::string(53, 'c') + "\\a_b");
  UIBookWnd::SaveBookmark("a\\b", 3);
  EXPECT_EQ(UIBookWnd::LoadBookmark("a\\b"), 3);
  EXPECT_TRUE(store.KeyExists(plat::Hive::kLocalMachine, path));
}

TEST_F(BookWndTest, ReadingAloudStepsEveryFourSecondsAndCloses) {
  data.Write("book/7.txt", "^FF0000one^00FF00 red\r\n\r\ntwo\r\n\r\n\r\nthree");
  UIBookWnd* w = Open("7", UIBookWnd::kIdReadAloud, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_show, 0) << "hidden while reading";
  w->OnProcess();
  ASSERT_EQ(g_chatLines, std::vector<std::string>{"one red"}) << "the first line comes at once";
  UIAlignedTextBox* caption = w->m_captionBox;
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(CaptionListed(caption));
  EXPECT_EQ(caption->m_textColor, UIBookWnd::kReadColour);
  EXPECT_EQ(caption->m_y, 81);

  clock.Advance(3999);
  w->OnProcess();
  EXPECT_EQ(g_chatLines.size(), 1u);
  clock.Advance(1);
  w->OnProcess();
  EXPECT_EQ(g_chatLines.back(), "two") << "one blank line is passed over";
  for (int i = 0; i < 2; ++i) {
    clock.Advance(4000);
    w->OnProcess();
  }
  // The second of two blank lines is read (as the wrap keeps it: one space).
  EXPECT_EQ(g_chatLines, (std::vector<std::string>{"one red", "two", " ", "three"}));
  EXPECT_NE(Book(), nullptr);
  clock.Advance(4000);
  w->OnProcess();
  NextInputPass();
  EXPECT_EQ(Book(), nullptr);
  EXPECT_FALSE(CaptionListed(caption));
}

TEST_F(BookWndTest, ReadAloudAgainStopsAndReadingTheShownBookChangesNothing) {
  data.Write("book/7.txt", NumberedLines(40));
  UIBookWnd* w = Open("7", UIBookWnd::kIdRead, 2);
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UM_OPEN_BOOK, reinterpret_cast<intptr_t>("7"), UIBookWnd::kIdRead, 3, 0);
  EXPECT_EQ(w->m_page, 2);
  EXPECT_EQ(w->m_show, 1);
  // Read aloud starts from the shown page, whatever page the opener asks for.
  w->SendMsg(nullptr, UM_OPEN_BOOK, reinterpret_cast<intptr_t>("7"), UIBookWnd::kIdReadAloud, 3, 0);
  w->OnProcess();
  EXPECT_EQ(g_chatLines, std::vector<std::string>{"L20"});
  w->SendMsg(nullptr, UM_ARROW_RIGHT, 0, 0, 0, 0);
  EXPECT_EQ(w->m_page, 2) << "no paging while reading";
  w->SendMsg(nullptr, UM_READ_ALOUD, 0, 0, 0, 0);
  NextInputPass();
  EXPECT_EQ(Book(), nullptr);
}

TEST(BookSpokenLine, DropsColourCodesAndRepeatsTheCharsetTag) {
  EXPECT_EQ(UIBookWnd::SpokenLine("^ff0000a^00ff00b^12345"), "ab^12345");
  const int32_t saved = g_multiLanguage;
  g_multiLanguage = 1;
  EXPECT_EQ(UIBookWnd::SpokenLine("|81a^ff0000b"), "|81a|81b");
  EXPECT_EQ(UIBookWnd::SpokenLine("|8"), "|8");
  g_multiLanguage = saved;
}

}  // namespace
}  // namespace misctest
