// Tests of the crash report: its text from synthetic snapshots, and its Copy/Exit dialog.
#include "core/crash_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "session/session.h"
#include "support/message_box_script.h"

namespace {

using plat::crash::Snapshot;

// Made-up addresses. The report only prints and compares them, and the stack bytes come from the
// snapshot, so nothing has to be mapped there.
constexpr uint64_t kProgramBase = 0x555555554000;
constexpr uint64_t kLibBase = 0x7f0000010000;
constexpr uint64_t kStackPointer = 0x7ffc00001000;

// Holds a hand-made snapshot that a test alters before it formats the report. The report also
// draws on state outside the snapshot (launch history, session, the switch for showing bytes),
// which is therefore reset around each test.
class CrashReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = std::make_unique<Snapshot>();
    Snapshot& s = *s_;
    s.code = 0xC0000005;
    s.stackWalk = true;
    std::snprintf(s.programName, sizeof s.programName, "/opt/quillfen/quillfen");
    s.timeStamp = 0;
    // A module is given as name, base address and size.
    s.modules[0] = {s.programName, kProgramBase, 0x1000};
    s.modules[1] = {"/lib/libc.so.6", kLibBase, 0x2000};
    s.moduleCount = 2;
    s.registers = {1, 2, 3, 4, 5, 6, 0x7ffc00001100, kStackPointer, kProgramBase + 0x10};
    // Byte i holds the low eight bits of i, so a dumped line shows its own offset: the line at
    // offset 0x10 begins with 10 11 12 13.
    for (int i = 0; i < plat::crash::kStackBytes; ++i) s.stack[i] = static_cast<uint8_t>(i);
    s.stackReadable = plat::crash::kStackBytes;
    // One address inside the program, one exactly at the end of the library and one in no module,
    // which covers the three kinds of walk line.
    SetAddresses({kProgramBase + 0x10, kLibBase + 0x2000, 0x1234});
    SetCrashStackBytesShown(false);
    for (int i = 0; i < kLaunchHistorySize; ++i) GetLaunchHistory()[i] = 0;
    g_session.m_job = 0;
    g_session.m_classNames.clear();
  }
  void TearDown() override {
    SetCrashStackBytesShown(false);
    for (int i = 0; i < kLaunchHistorySize; ++i) GetLaunchHistory()[i] = 0;
    g_session.m_classNames.clear();
  }

  // The caller must stay within the snapshot's address array; the tests use up to 600 entries.
  // Entries past the new count keep their old values and are ruled out by the count alone.
  void SetAddresses(const std::vector<uint64_t>& addresses) {
    s_->addressCount = static_cast<int>(addresses.size());
    for (size_t i = 0; i < addresses.size(); ++i) s_->addresses[i] = addresses[i];
  }

  std::string Report() {
    FormatCrashReport(*s_);
    // The text is copied because the next report is written over the same buffer; this lets a test
    // compare two reports. Taking the length, not the first zero byte, would also reveal a zero
    // inside the text.
    return std::string(CrashReportText(), CrashReportLength());
  }

  // The lines of the stack walk (between the exception type and the registers).
  std::vector<std::string> WalkLines() {
    std::string r = Report();
    size_t at = r.find("Exception Type: 0xc0000005\r\n\r\n");
    EXPECT_NE(at, std::string::npos);
    // The length of the marker just found: 26 characters and two CR LF pairs. It puts "at" on the
    // first line of the walk.
    at += 30;
    std::vector<std::string> lines;
    for (;;) {
      size_t end = r.find("\r\n", at);
      // An empty line, where the next CR LF starts at once, closes the walk.
      if (end == std::string::npos || end == at) break;
      lines.push_back(r.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  std::unique_ptr<Snapshot> s_;
};

TEST_F(CrashReportTest, WritesEverySectionInOrder) {
  SetCrashStackBytesShown(true);
  // Launch entries are printed with at least four hex digits and are not cut when longer: 0012,
  // FFFFFFFF, ABCDE. Entry 31 is the last one on the fourth line of eight.
  GetLaunchHistory()[0] = 0x12;
  GetLaunchHistory()[1] = -1;
  GetLaunchHistory()[31] = 0xABCDE;
  g_session.m_classNames = {"Novice", "Swordman"};
  // The job number is an index into the class names, so 1 gives Swordman.
  g_session.m_job = 1;

  std::string expected =
      "Module Name: /opt/quillfen/quillfen\r\n"
      "Time Stamp: 0x00000000 - Thu Jan  1 00:00:00 1970\n\r\n\r\n"
      "Exception Type: 0xc0000005\r\n\r\n"
      "0x555555554010\t/opt/quillfen/quillfen\r\n"
      "0x7f0000012000\t/lib/libc.so.6\r\n"
      "0x00001234\t\r\n"
      "\r\n"
      "eax: 0x0000000000000001\tebx: 0x0000000000000002\r\n"
      "ecx: 0x0000000000000003\tedx: 0x0000000000000004\r\n"
      "esi: 0x0000000000000005\tedi: 0x0000000000000006\r\n"
      "ebp: 0x00007ffc00001100\tesp: 0x00007ffc00001000\r\n"
      "\r\n"
      "stack 7ffc00001000 - 7ffc00001400\r\n";
  for (int line = 0; line < 16; ++line) {
    // The address part fits exactly: twelve digits, three characters for the colon with its
    // blanks, and the closing zero make 16. A longer stack address needs a larger buffer.
    char text[16];
    std::snprintf(text, sizeof text,
                  "%08llX : ", static_cast<unsigned long long>(kStackPointer + line * 16));
    expected += text;
    for (int i = 0; i < 16; ++i) {
      std::snprintf(text, sizeof text, "%02X ", line * 16 + i);
      expected += text;
    }
    expected += "\r\n";
  }
  expected +=
      "\r\nLaunch Info \r\n"
      "0012 FFFFFFFF 0000 0000 0000 0000 0000 0000 \r\n"
      "0000 0000 0000 0000 0000 0000 0000 0000 \r\n"
      "0000 0000 0000 0000 0000 0000 0000 0000 \r\n"
      "0000 0000 0000 0000 0000 0000 0000 ABCDE \r\n"
      "\r\nJob : Swordman\r\n";
  EXPECT_EQ(Report(), expected);
}

// The text follows ctime, with its own line feed before the CR LF and a blank in front of a
// one-digit day. The stamp counts as unsigned: 0xFFFFFFFF is a moment in 2106, not one second
// before 1970.
TEST_F(CrashReportTest, TimeStampAsCtimeText) {
  const struct {
    uint32_t stamp;
    const char* line;
  } cases[] = {
      {951782400, "Time Stamp: 0x38bb0c00 - Tue Feb 29 00:00:00 2000\n\r\n"},
      {1781621682, "Time Stamp: 0x6a3163b2 - Tue Jun 16 14:54:42 2026\n\r\n"},
      {0xFFFFFFFF, "Time Stamp: 0xffffffff - Sun Feb  7 06:28:15 2106\n\r\n"},
  };
  for (const auto& c : cases) {
    s_->timeStamp = c.stamp;
    EXPECT_NE(Report().find(c.line), std::string::npos) << c.line;
  }
}

TEST_F(CrashReportTest, StackWalkListsAtMost512FramesAndStopsAtZero) {
  std::vector<uint64_t> deep;
  for (uint64_t i = 0; i < 600; ++i) deep.push_back(0x1000 + i);  // short lines, all fit
  SetAddresses(deep);
  std::vector<std::string> lines = WalkLines();
  // 600 addresses go in and 512 lines come out; the last is 0x1000 + 511 = 0x11ff.
  ASSERT_EQ(lines.size(), 512u);
  EXPECT_EQ(lines[511], "0x000011ff\t");

  // A zero address ends the walk even though the count says three, so the library address after it
  // is not listed.
  SetAddresses({kLibBase, 0, kLibBase + 4});
  EXPECT_EQ(WalkLines(), std::vector<std::string>{"0x7f0000010000\t/lib/libc.so.6"});
}

TEST_F(CrashReportTest, ModuleNameOnlyForAddressesInsideAModule) {
  const struct {
    uint64_t address;
    const char* line;
  } cases[] = {
      {kLibBase - 1, "0x7f000000ffff\t"},
      {kLibBase, "0x7f0000010000\t/lib/libc.so.6"},
      {kLibBase + 0x2000, "0x7f0000012000\t/lib/libc.so.6"},  // base + size is inside
      {kLibBase + 0x2001, "0x7f0000012001\t"},
      {0xFFFFFFFFFFFFFFF0ull, "0xfffffffffffffff0\t"},
  };
  for (const auto& c : cases) {
    SetAddresses({c.address});
    EXPECT_EQ(WalkLines(), std::vector<std::string>{c.line});
  }
  // The module entries are still filled in, but a count of zero must keep them from being used:
  // the program's own base gets no name.
  s_->moduleCount = 0;
  SetAddresses({kProgramBase});
  EXPECT_EQ(WalkLines(), std::vector<std::string>{"0x555555554000\t"});
}

TEST_F(CrashReportTest, StackDumpIsMaskedUnlessShownAndMarksUnreadableBytes) {
  // 20 readable bytes cover the first line of 16 and four bytes of the second. The other twelve
  // there, and the lines below, have to show question marks.
  s_->stackReadable = 20;
  std::string masked = Report();
  std::string shown;
  SetCrashStackBytesShown(true);
  shown = Report();
  for (const std::string* r : {&masked, &shown}) {
    size_t at = r->find("stack 7ffc00001000 - 7ffc00001400\r\n");
    ASSERT_NE(at, std::string::npos);
    // The match begins at the blank line before the heading, so the dump keeps the line end of its
    // last line and the count of line ends equals the count of lines.
    size_t end = r->find("\r\nLaunch Info");
    std::string dump = r->substr(at, end - at);
    int lines = 0;
    for (size_t p = dump.find("\r\n"); p != std::string::npos; p = dump.find("\r\n", p + 2))
      ++lines;
    EXPECT_EQ(lines, 17);  // the heading and 16 lines
  }
  EXPECT_NE(masked.find("7FFC00001000 : -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- \r\n"),
            std::string::npos);
  EXPECT_NE(masked.find("7FFC00001010 : -- -- -- -- ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? \r\n"),
            std::string::npos);
  // Offsets 10 and 11 of the test pattern; finding them would mean that real stack bytes got into
  // the masked report.
  EXPECT_EQ(masked.find("0A 0B"), std::string::npos);
  EXPECT_NE(shown.find("7FFC00001010 : 10 11 12 13 ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? \r\n"),
            std::string::npos);
  EXPECT_NE(shown.find("7FFC000010F0 : ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? \r\n"),
            std::string::npos);
}

TEST_F(CrashReportTest, GeneralRegistersAreMaskedUnlessShown) {
  // The first register gets a value that is easy to search for in the whole text, so a copy of it
  // in any other section would be noticed too.
  s_->registers = {0x64726f7773736170, 2, 3, 4, 5, 6, 7, kStackPointer, kProgramBase + 0x10};
  const std::string masked = Report();
  const char* dashes = "0x----------------";
  for (const char* name : {"eax", "ebx", "ecx", "edx", "esi", "edi", "ebp"}) {
    EXPECT_NE(masked.find(std::string(name) + ": " + dashes), std::string::npos) << name;
  }
  EXPECT_EQ(masked.find("64726f7773736170"), std::string::npos);
  // The stack pointer and the walk addresses stay readable in a masked report; the seven registers
  // above do not.
  EXPECT_NE(masked.find("esp: 0x00007ffc00001000\r\n"), std::string::npos);
  EXPECT_NE(masked.find("0x555555554010\t/opt/quillfen/quillfen\r\n"), std::string::npos);
  SetCrashStackBytesShown(true);
  EXPECT_NE(Report().find("eax: 0x64726f7773736170\tebx: 0x0000000000000002\r\n"),
            std::string::npos);
}

TEST_F(CrashReportTest, DeploymentSettingShowsTheStackBytes) {
  plat::SettingsStore store;
  plat::UseSettingsStore(&store);
  ASSERT_TRUE(store.CreateKey(plat::Hive::kLocalMachine, kDeploymentKey));
  const char* firstLine = "7FFC00001000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \r\n";
  // 1 comes first and 0 second, so the second pass shows that installing the filter reads the
  // setting again and switches the bytes off.
  for (uint32_t value : {1u, 0u}) {
    store.Set(plat::Hive::kLocalMachine, kDeploymentKey, "CrashStackBytes", plat::ValueType::kDword,
              &value, sizeof value);
    InstallErrorHandlerFilter();
    EXPECT_EQ(Report().find(firstLine) != std::string::npos, value == 1) << value;
    EXPECT_EQ(Report().find("eax: 0x0000000000000001") != std::string::npos, value == 1) << value;
  }
  // The store is a local variable, so it must be detached before the test returns.
  plat::UseSettingsStore(nullptr);
}

TEST_F(CrashReportTest, LongReportIsCutAtTheBufferEnd) {
  std::string longName(200, 'm');
  s_->modules[0] = {longName.c_str(), kProgramBase, 0x1000};
  // Each walk line takes 217 bytes (15 for address and tab, 200 for the name, 2 for the line end),
  // so 512 of them need 111104 bytes and the text ends within the walk.
  SetAddresses(std::vector<uint64_t>(600, kProgramBase + 8));
  std::string cut = Report();
  EXPECT_EQ(cut.size(), kCrashReportSize - 1);
  EXPECT_EQ(CrashReportText()[kCrashReportSize - 1], '\0');
  EXPECT_EQ(cut.rfind("Module Name: ", 0), 0u);
  // The cut text is the start of the whole report: a shorter run gives the same start.
  SetAddresses(std::vector<uint64_t>(10, kProgramBase + 8));
  std::string whole = Report();
  ASSERT_LT(whole.size(), cut.size());
  // The two texts agree only up to here: after ten walk lines the short report goes on with the
  // registers, the cut one with more walk lines.
  size_t walkEnd = whole.find("\r\n\r\neax");
  EXPECT_EQ(cut.substr(0, walkEnd), whole.substr(0, walkEnd));
  EXPECT_EQ(cut.find("eax:"), std::string::npos);
}

TEST_F(CrashReportTest, WithoutStackWalkOnlyTheOneLine) {
  s_->stackWalk = false;
  EXPECT_EQ(Report(), "Can't find DbgHelp.DLL !!!");
}

TEST_F(CrashReportTest, JobNameOutsideTheTableIsEmpty) {
  g_session.m_classNames = {"Novice"};
  g_session.m_job = 4001;
  std::string r = Report();
  // The job line closes the report, and its ten last characters are this line with the line end
  // before it. Job 4001 is far outside a table of one name, so the name stays empty.
  EXPECT_EQ(r.substr(r.size() - 10), "\r\nJob : \r\n");
}

TEST_F(CrashReportTest, CopyPutsTheReportOnTheClipboardEachTimeThenExit) {
  std::vector<plat::MessageBoxCall> calls;
  std::vector<std::string> clipboardSeen;
  // One answer for each box in turn. The dialog has to close at the third, as there is no fourth
  // answer to give.
  const int answers[] = {plat::kIdCopy, plat::kIdCopy, plat::kIdExit};
  plat::clip::SetText("");
  plat::SetMessageBoxHandler([&](const plat::MessageBoxCall& call) {
    // Read before the clipboard is cleared, so each entry shows what the previous answer left:
    // nothing at first, then the report after each Copy.
    clipboardSeen.push_back(plat::clip::GetText().value_or("?"));
    plat::clip::SetText("");  // so the second Copy must put it there again
    calls.push_back(call);
    return answers[calls.size() - 1];
  });
  EXPECT_EQ(ErrorHandlerFilter(*s_), 1);
  // The handler above refers to locals of this test, so it is replaced before they go away.
  qftest::InstallUnexpectedMessageBoxHandler();

  const std::string report(CrashReportText(), CrashReportLength());
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(clipboardSeen, (std::vector<std::string>{"", report, report}));
  EXPECT_EQ(plat::clip::GetText().value_or("?"), "");  // Exit copies nothing
  EXPECT_EQ(calls[0].caption, "Brannox(tm) Error Handler");
  EXPECT_EQ(calls[0].text.rfind("Unexpected program error occured !!!\n", 0), 0u);
  EXPECT_NE(calls[0].text.find("Exception Type: 0xc0000005\n"), std::string::npos);
  // The low four bits of the flags hold the set of buttons; the default button is a separate bit,
  // checked on its own below.
  EXPECT_EQ(calls[0].flags & 0x0F, unsigned{plat::kMbCopyExit});
  EXPECT_EQ(calls[0].flags & plat::kMbDefButton2, 0u);
  EXPECT_NE(calls[1].flags & plat::kMbDefButton2, 0u);  // the focus moved to Exit
}

}  // namespace
