/*
 * Tests the chat log lists and the files they save. Text goes in through AddLine, AddText or
 * AddItem and ends up in three vectors that must stay in step: the row, its colour and the line
 * text a double click reports. LogOwner, the parent, records what the lists send up. Saves land
 * under the data folder's root, and the chatlog functions are tested alone for the key line and
 * for reading a log back. Several tests change global settings, such as the service type or the
 * file size limit, and put them back themselves.
 */
#include "ui/controls/ui_chat_log_list.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "engine/font_cache.h"
#include "platform/testing/recording_fonts.h"
#include "ui/controls/control_fixture.h"
#include "ui/controls/saved_chat_log.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/language/language.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

// A parent that sorts what it gets: the text of line commands goes to `commands`, the number of
// each other message to `others`.
class LogOwner : public UIFrameWnd {
 public:
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override {
    // The second argument is a pointer sent as an integer. It is copied into a string at once, so
    // the record does not depend on how long the sender keeps the text.
    if (message == UM_COMMAND && a1 == CHATLOG_CMD_LINE)
      commands.emplace_back(reinterpret_cast<const char*>(a2));
    else
      others.push_back(message);
    return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
  void OnRBtnUp(int x, int y) override { rbuttonUps.push_back({x, y}); }
  std::vector<std::string> commands;
  std::vector<int> others;
  std::vector<std::vector<int>> rbuttonUps;
};

class ChatLogTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Cleared before and after each test, so that nothing cached under one test's recording fonts
    // serves the next, whose `fonts` is another object.
    g_fontCache.Clear();
    owner = new LogOwner;
    owner->Create(300, 200);
    windowMgr.AddWindow(owner);
  }
  void TearDown() override {
    ControlTest::TearDown();
    g_fontCache.Clear();
  }
  // A list of 200 x 70: five rows of 14.
  template <class List = UIChatLogList>
  List* MakeLog() {
    auto* list = new List;
    list->Create(10, 10, 200, 70, 0);
    owner->AddChild(list);
    return list;
  }
  std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  plat::testing::RecordingFonts fonts;  // 6 pixels a character
  LogOwner* owner = nullptr;
};

TEST_F(ChatLogTest, The241stLineLeavesTheNewerHalfAndItself) {
  UIChatLogList* log = MakeLog();
  for (int i = 0; i <= 240; ++i)
    log->AddLine(("L" + std::to_string(i)).c_str(), uint32_t(i), ("t" + std::to_string(i)).c_str());
  // Lines L0 to L240 are 241, one over the limit of 240. The older 120 go, so L120 to L239 and the
  // new L240 remain, which makes 121.
  ASSERT_EQ(log->RowCount(), 121);
  ASSERT_EQ(log->m_lineColors.size(), 121u);
  ASSERT_EQ(log->m_lineTexts.size(), 121u);
  // First, middle and last row are compared in all three vectors: if one were trimmed differently,
  // a row would show another line's colour or text.
  for (int r : {0, 60, 120}) {
    EXPECT_EQ(log->m_items[size_t(r)], "L" + std::to_string(r + 120));
    EXPECT_EQ(log->m_lineColors[size_t(r)], uint32_t(r + 120));
    EXPECT_EQ(log->m_lineTexts[size_t(r)], "t" + std::to_string(r + 120));
  }
  EXPECT_EQ(log->m_vertViewOffset, 121 - 5);  // still following
}

TEST_F(ChatLogTest, FollowsTheNewestLineOnlyFromTheBottom) {
  UIChatLogList* log = MakeLog();
  for (int i = 0; i < 10; ++i) log->AddLine("x", 0, nullptr);
  // Ten lines with five rows visible put the last possible offset at 5.
  EXPECT_EQ(log->m_vertViewOffset, 5);
  // Three rows back gives offset 2. The eleventh line moves the bottom to 6, but the view must not
  // jump for someone reading older lines.
  log->SendMsg(nullptr, UM_SCROLL_V, -3, 0, 0, 0);
  log->AddLine("x", 0, nullptr);
  EXPECT_EQ(log->m_vertViewOffset, 2) << "scrolled back: stays";
  // A step far too large stops at the bottom, 11 - 5 = 6, and from there the list follows again.
  log->SendMsg(nullptr, UM_SCROLL_V, 100, 0, 0, 0);
  EXPECT_EQ(log->m_vertViewOffset, 6);
  log->AddLine("x", 0, nullptr);
  EXPECT_EQ(log->m_vertViewOffset, 7) << "at the bottom: follows";
  EXPECT_EQ(log->m_vertScrollBar->GetPos(), 7);
}

TEST_F(ChatLogTest, WrappedTextKeepsColourAndLineText) {
  UIChatLogList* log = MakeLog();
  const std::string text(70, 'w');  // 420 pixels into lines of 184
  log->AddText(text.c_str(), 0x123456, "whisper bob");
  // At 6 pixels a character 30 fit into 184, so the rows hold 30, 30 and 10 characters. Each must
  // carry the colour and line text of the whole.
  ASSERT_EQ(log->RowCount(), 3);
  std::string joined;
  for (int r = 0; r < 3; ++r) {
    joined += log->m_items[size_t(r)];
    EXPECT_EQ(log->m_lineColors[size_t(r)], 0x123456u);
    EXPECT_EQ(log->m_lineTexts[size_t(r)], "whisper bob");
  }
  EXPECT_EQ(joined, text);
  // Double clicks report the line text; a line without one sends nothing.
  log->AddLine("plain", 0, nullptr);
  // The press comes first, as with a real double click. The three wrapped rows are 0 to 2, so row
  // 3 is the plain line, added with a null line text.
  log->OnLBtnDown(5, 20);  // row 1
  log->OnLBtnDblClk(5, 20);
  log->OnLBtnDown(5, 45);  // row 3
  log->OnLBtnDblClk(5, 45);
  EXPECT_EQ(owner->commands, (std::vector<std::string>{"whisper bob"}));
}

TEST_F(ChatLogTest, LinesAreDrawnWithAShadowAndRightAlignedForRightToLeft) {
  UIChatLogList* log = MakeLog();
  log->AddLine("abc", 0x0000FF, nullptr);
  struct Case {
    int service, rtl;
    int shadowX, textX;
  } cases[] = {{SERVICE_KOREA, 1, 3, 2},
               {SERVICE_UAE, 0, 3, 2},
               {SERVICE_UAE, 1, 200 - 18 - 18, 200 - 18 - 19}};
  const int savedService = g_clientInfo.m_serviceType;
  // Only the service and the right-to-left flag together move the text to the right; either one
  // alone leaves it at 2. Three characters are 18 pixels wide, so the aligned text starts at 163
  // in the list of 200.
  for (const Case& c : cases) {
    g_clientInfo.m_serviceType = c.service;
    g_rightToLeft = c.rtl;
    fonts.runs.clear();
    log->OnDraw();
    // The shadow is drawn first, in black and one pixel right and down, so the text drawn second
    // covers it where they overlap.
    ASSERT_EQ(fonts.runs.size(), 2u);
    EXPECT_EQ((std::vector<int>{fonts.runs[0].x, fonts.runs[0].y, int(fonts.runs[0].colorRef)}),
              (std::vector<int>{c.shadowX, 4, 0}));
    EXPECT_EQ((std::vector<int>{fonts.runs[1].x, fonts.runs[1].y, int(fonts.runs[1].colorRef)}),
              (std::vector<int>{c.textX, 3, 0x0000FF}));
  }
  g_clientInfo.m_serviceType = savedService;
  g_rightToLeft = 0;
  EXPECT_TRUE(log->IsPassThrough());
}

TEST_F(ChatLogTest, ChatRoomListSelectsAndShowsCutRowsInABalloon) {
  auto* log = MakeLog<UIChatLogList3>();
  EXPECT_FALSE(log->IsPassThrough());
  log->AddLine("short", 0, nullptr);
  log->AddLine(std::string(40, 'z').c_str(), 0, nullptr);  // 240 pixels, wider than 200
  // Rows are 14 high, so y 16 is in row 1, the long line. The right button selects here as well.
  log->OnRBtnDown(5, 16);
  EXPECT_EQ(log->m_curItem, 1);
  log->OnDraw();
  EXPECT_EQ(PixelAt(log, 100, 14 + 1), 0x0032C8C8u);  // 0xC8C832 with red in the low byte
  log->OnRBtnUp(5, 16);
  // Comparing the whole vector also shows that nothing else but this one message was sent.
  EXPECT_EQ(owner->others, (std::vector<int>{UM_CHATLOG_RBUTTONUP}));
  // Whisper lists hand the right button to their parent at the parent's point.
  auto* whisper = MakeLog<UIChatLogList2>();
  // The list stands at (10, 10) in its parent, so its own point (4, 5) becomes (14, 15).
  whisper->OnRBtnUp(4, 5);
  EXPECT_EQ(owner->rbuttonUps, (std::vector<std::vector<int>>{{14, 15}}));
}

TEST_F(ChatLogTest, MailListPrefixesEveryPieceAndDropsLineEnds) {
  auto* mail = MakeLog<UIMailTextList>();
  mail->AddItem("first\r\nsecond", 0x00FF00, "> ");
  ASSERT_EQ(mail->RowCount(), 2);
  EXPECT_EQ(mail->m_items[0], "> first");
  EXPECT_EQ(mail->m_items[1], "> second");
  EXPECT_EQ(mail->m_lineColors[1], 0x00FF00u);
  // The prefix becomes part of the row and not its line text. That stays empty, which is why the
  // double click below sends no command.
  EXPECT_EQ(mail->m_lineTexts[1], "");
  mail->OnLBtnDown(5, 5);
  mail->OnLBtnDblClk(5, 5);
  EXPECT_TRUE(owner->commands.empty());
}

TEST(SavedChatLogTest, Base36GroupsAndKeys) {
  const struct {
    uint32_t value;
    const char* digits;
  } cases[] = {{0, "0000000"}, {35, "Z000000"}, {36, "0100000"}, {0xFFFFFFFFu, "3Z141Z1"}};
  // The lowest digit comes first and short values are filled up with zeros: 36 is 0 + 1 * 36 and
  // reads 01 and five zeros. Seven digits are needed for 32 bits, since 36 to the sixth is only
  // 2176782336.
  for (const auto& c : cases) EXPECT_EQ(chatlog::Base36Group(c.value), c.digits) << c.value;
  // The key is 28 digits, four groups of seven, and no line end follows it.
  EXPECT_EQ(chatlog::KeyedLogBytes({"a", "b"}), "a\r\nb\r\nKey value:5HN29X0VK83FU19KI7GV17XU9UQ0");
  // No lines: only the key line, over no bytes at all.
  EXPECT_EQ(chatlog::KeyedLogBytes({}), "Key value:4GP0DO17QEWA10XQMN661GVW61Z0");
}

TEST(SavedChatLogTest, ReaderSplitsLinesAndChecksTheKey) {
  const std::string keyed = chatlog::KeyedLogBytes({"hello", "", "bye"});
  std::string changed = keyed;
  // "hello" becomes "hallo": the lines and the key line are still well formed, so reading succeeds
  // and only the match fails.
  changed[1] = 'a';
  // `ok` tells whether the bytes are well formed, apart from whether a key is present or fits.
  // Empty input is a valid log without lines. A failed read still holds the lines before the bad
  // part, hence the 1. The bad keys are one digit short, in lower case, or have a first group of
  // 36 to the seventh less 1, which exceeds 4294967295.
  const struct {
    std::string bytes;
    bool ok, hasKey, matches;
    size_t lines;
  } cases[] = {
      {keyed, true, true, true, 3},
      {changed, true, true, false, 3},
      {chatlog::PlainLogBytes({"a", "b"}), true, false, false, 2},
      {"", true, false, false, 0},
      {"a\r\nno line end", false, false, false, 1},
      {"a\r\nKey value:" + std::string(27, '0'), false, false, false, 1},
      {"a\r\nKey value:" + std::string(27, '0') + "a", false, false, false, 1},   // lower case
      {"a\r\nKey value:ZZZZZZZ" + std::string(21, '0'), false, false, false, 1},  // > 32 bits
  };
  for (const auto& c : cases) {
    chatlog::SavedLog log;
    EXPECT_EQ(chatlog::ReadSavedLog(c.bytes, &log), c.ok) << c.bytes;
    EXPECT_EQ(log.hasKey, c.hasKey) << c.bytes;
    EXPECT_EQ(log.keyMatches, c.matches) << c.bytes;
    EXPECT_EQ(log.lines.size(), c.lines) << c.bytes;
  }
}

TEST_F(ChatLogTest, SavesWriteTheExactBytesIntoTheirFolder) {
  UIChatLogList* log = MakeLog();
  log->AddLine("a", 0x0000FF, nullptr);
  log->AddLine("b", 0, nullptr);
  // The backslash separates folders here too, and the test makes no Chat folder of its own before
  // saving.
  ASSERT_EQ(log->SaveText("Chat\\Chat001.txt"), 1);
  EXPECT_EQ(ReadFile(data.Root() / "Chat/Chat001.txt"), "a\r\nb\r\n");
  ASSERT_EQ(log->SaveTextWithKey("Report\\bob.txt"), 1);
  const std::string keyed = ReadFile(data.Root() / "Report/bob.txt");
  EXPECT_EQ(keyed, "a\r\nb\r\nKey value:5HN29X0VK83FU19KI7GV17XU9UQ0");
  // A second save replaces the file whole and leaves no temporary file beside it.
  log->ClearItems();
  ASSERT_EQ(log->SaveTextWithKey("Report\\bob.txt"), 1);
  // The new content is shorter than the old, so a write over the old bytes without cutting the
  // file would leave a tail and fail here.
  EXPECT_EQ(ReadFile(data.Root() / "Report/bob.txt"), "Key value:4GP0DO17QEWA10XQMN661GVW61Z0");
  int entries = 0;
  for (const auto& e : fs::directory_iterator(data.Root() / "Report")) entries += e.exists();
  EXPECT_EQ(entries, 1);
}

TEST_F(ChatLogTest, SaveNamesStayInsideTheGameFolder) {
  UIChatLogList* log = MakeLog();
  log->AddLine("secret", 0, nullptr);
  // The folder stands beside the game root, and its path begins with the root's whole path plus
  // "-out". A check that only compared the leading text would take abs.txt for a file inside.
  const fs::path outside = data.Root().parent_path() / (data.Root().filename().string() + "-out");
  fs::create_directories(outside);
  for (const std::string& name :
       {std::string("..\\escape.txt"), std::string("Chat\\..\\..\\escape.txt"),
        (outside / "abs.txt").string(), std::string("C:\\Chat\\x.txt"), std::string("\\x.txt")}) {
    EXPECT_EQ(log->SaveText(name.c_str()), 0) << name;
  }
  // A folder that is a link to a place outside is never written through.
  fs::create_directory_symlink(outside, data.Root() / "Chat_BM");
  EXPECT_EQ(log->SaveText("Chat_BM\\log.txt"), 0);
  // Must come before the removal below: it shows that neither the absolute name nor the link let a
  // file through.
  EXPECT_TRUE(fs::is_empty(outside));
  fs::remove_all(outside);
  // Control bytes become '_'.
  ASSERT_EQ(log->SaveText("Report\\a\x01\x1b\x7f.txt"), 1);
  EXPECT_TRUE(fs::exists(data.Root() / "Report/a___.txt"));
  // ".." that stays inside is allowed.
  EXPECT_EQ(log->SaveText("Chat\\..\\Report\\b.txt"), 1);
  EXPECT_TRUE(fs::exists(data.Root() / "Report/b.txt"));
}

TEST_F(ChatLogTest, FailedSaveAnswersZeroAndKeepsTheOldFile) {
  UIChatLogList* log = MakeLog();
  log->AddLine("a fairly long new line that will not fit", 0, nullptr);
  fs::create_directories(data.Root() / "Chat");
  {
    std::ofstream old(data.Root() / "Chat/Chat.txt", std::ios::binary);
    old << "old";
  }
  // Writes beyond 8 bytes fail (this holds for root too, unlike a read-only folder).
  std::signal(SIGXFSZ, SIG_IGN);
  // Going over the limit raises SIGXFSZ, which would end the test process by default. With the
  // signal ignored, the write returns an error that SaveText can answer.
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard one stays, so any user may raise it again. The line
  // takes 42 bytes with its line end, far more than 8.
  small.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &small);
  const int result = log->SaveText("Chat\\Chat.txt");
  // The limit holds for the whole process, so it is lifted before any check can write output or
  // read the files. That is why the result is kept in a variable first.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(data.Root() / "Chat/Chat.txt"), "old");
  int entries = 0;
  for (const auto& e : fs::directory_iterator(data.Root() / "Chat")) entries += e.exists();
  // The old file is the only entry, so the temporary file of the failed save is gone.
  EXPECT_EQ(entries, 1);

  if (geteuid() != 0) {  // a read-only folder stops everyone but root
    // Without write permission on the folder no new file can be created in it or renamed into
    // place, even though the old file itself could be written.
    fs::permissions(data.Root() / "Chat", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(log->SaveText("Chat\\Chat.txt"), 0);
    // The rights come back before the test ends, since the files in the folder cannot be deleted
    // without them.
    fs::permissions(data.Root() / "Chat", fs::perms::owner_all);
    EXPECT_EQ(ReadFile(data.Root() / "Chat/Chat.txt"), "old");
  }
}

}  // namespace
}  // namespace uitest
