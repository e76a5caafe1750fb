// The chat-ban log: adding writes through to ProhibitionLog.gd, lifting, counting per server and
// account, the account-name requests, the exit dump, and damaged log files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/testing/fake_clock.h"
#include "session_fixture.h"
#include "support/message_box_script.h"

namespace {

// Checks that chat bans survive the trip between a session's record list and the log on disk. Each
// test runs in its own temporary directory, set as the file layer's root, so what the session
// saves there can be read back as raw bytes. The helpers build log images field by field, which
// lets a test load a file the session never wrote, whole or damaged. Adding a ban writes the log
// at once, while lifting one changes only the list in memory until SaveChatBanLog runs.
class ChatBanLogTest : public SessionTest {
 protected:
  ChatBanLogTest() {
    root_ = std::filesystem::temp_directory_path() /
            ("qf-chatban-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root_);
    // The root is shared by the whole process, so the old one is kept for the destructor to put
    // back.
    oldRoot_ = plat::fs::Root();
    plat::fs::SetRoot(root_.string());
    // Actor ids map to account ids here. Actors 300 and 999 are absent, and the tests use them as
    // characters that are not in the world.
    services.actorAccounts = {{100, 2000100}, {200, 2000200}};
    services.actorNames = {{100, "Noisy"}, {200, "Loud"}};
    session->m_serverName = "Alpha";
  }
  ~ChatBanLogTest() override {
    // The session goes first, while the root still points at the temporary directory.
    session.reset();
    plat::fs::SetRoot(oldRoot_);
    std::error_code ec;
    // With an error code the removal reports failure instead of throwing, which inside a
    // destructor would end the process.
    std::filesystem::remove_all(root_, ec);
  }

  // A missing file gives an empty vector, so callers check the size or compare the whole content.
  std::vector<uint8_t> ReadFile(const char* name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const char* name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  bool Exists(const char* name) const { return std::filesystem::exists(root_ / name); }

  std::filesystem::path root_;
  std::string oldRoot_;
};

// Reads little-endian and needs four bytes from the offset on. The top byte is cast before its
// shift because 0x80 or more would not fit a signed int.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The stored length counts the closing zero byte, so "acc" is written with 4. A nonzero length
// replaces only that number, not the bytes after it, which is how a false length gets into a file.
void PutName(std::vector<uint8_t>& out, const std::string& s, uint32_t length = 0) {
  Put32(out, length ? length : static_cast<uint32_t>(s.size() + 1));
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
}

// The layout is the record count, three names (account, character, server), then five numbers. The
// last two pack three parts each as high half, second byte and low byte: 2026-12-16 and 17:05:09.
std::vector<uint8_t> OneRecordFile(const std::string& account, const std::string& server,
                                   int32_t target, int32_t targetAccount, int32_t minutes) {
  std::vector<uint8_t> f;
  Put32(f, 1);
  PutName(f, account);
  PutName(f, "Someone");
  PutName(f, server);
  Put32(f, static_cast<uint32_t>(target));
  Put32(f, static_cast<uint32_t>(targetAccount));
  Put32(f, static_cast<uint32_t>(minutes));
  Put32(f, 2026u << 16 | 12u << 8 | 16u);
  Put32(f, 17u << 16 | 5u << 8 | 9u);
  return f;
}

TEST_F(ChatBanLogTest, AddingWritesAFileEvenWhenNoneExisted) {
  session->AddChatBan(100, 30);
  ASSERT_EQ(session->m_chatBanRecords.size(), 1u);
  const ChatBanRecord& r = session->m_chatBanRecords[0];
  EXPECT_EQ(r.m_targetAccountId, 2000100);
  EXPECT_STREQ(r.m_accountName, "not Assigned AccountName");
  EXPECT_STREQ(r.m_charName, "Noisy");
  EXPECT_STREQ(r.m_serverName, "Alpha");
  const std::vector<uint8_t> f = ReadFile("ProhibitionLog.gd");
  ASSERT_GE(f.size(), 4u);
  EXPECT_EQ(Read32(f, 0), 1u);
  // Offset 4 is just past the count, so this is the length of the first record's account name.
  EXPECT_EQ(Read32(f, 4), 25u);  // "not Assigned AccountName" and its zero byte

  session->AddChatBan(200, 10);
  EXPECT_EQ(Read32(ReadFile("ProhibitionLog.gd"), 0), 2u);
  session->AddChatBan(300, 10);  // not in the world: nothing
  EXPECT_EQ(session->m_chatBanRecords.size(), 2u);

  // A new session reads both records back.
  auto again = std::make_unique<Session>();
  again->LoadChatBanLog();
  ASSERT_EQ(again->m_chatBanRecords.size(), 2u);
  EXPECT_STREQ(again->m_chatBanRecords[1].m_charName, "Loud");
  EXPECT_EQ(again->m_chatBanRecords[1].m_minutes, 10);
  again->m_chatBanRecords.clear();
}

TEST_F(ChatBanLogTest, LiftingRemovesTheLaterBanOnlyWhenLongEnough) {
  session->AddChatBan(100, 30);
  session->AddChatBan(100, 60);
  // The 59 minutes are measured against the later ban of 60 and refused; the earlier ban of 30,
  // which they would cover, is not tried instead.
  session->RemoveChatBan(100, 59);
  EXPECT_EQ(session->m_chatBanRecords.size(), 2u);
  session->RemoveChatBan(100, 60);
  ASSERT_EQ(session->m_chatBanRecords.size(), 1u);
  EXPECT_EQ(session->m_chatBanRecords[0].m_minutes, 30);
  session->RemoveChatBan(200, 60);
  // Each of the three calls reports one line, the successful one included.
  ASSERT_EQ(services.errors.size(), 3u);
  EXPECT_EQ(services.errors[0],
            K("채팅 로그 삭제 안함 : 마이너스 된 시간이 기존의 채팅 금지 시간보다 짧습니다."));
  EXPECT_EQ(services.errors[1], K("채팅 로그 삭제 성공"));
  EXPECT_EQ(services.errors[2], K("채팅 로그 삭제 실패 : 채팅 금지를 준 기록이 없습니다."));
  // The file is left as it was until exit.
  EXPECT_EQ(Read32(ReadFile("ProhibitionLog.gd"), 0), 2u);
}

TEST_F(ChatBanLogTest, EmptyLogAtExitLeavesTheFilesAlone) {
  WriteFile("ProhibitionLog.gd", OneRecordFile("acc", "Alpha", 100, 2000100, 5));
  session->LoadChatBanLog();
  session->RemoveChatBan(100, 5);
  EXPECT_TRUE(session->m_chatBanRecords.empty());
  session->SaveChatBanLog();
  // Saving an empty list returns without writing, so the lifted record is still on disk.
  EXPECT_EQ(Read32(ReadFile("ProhibitionLog.gd"), 0), 1u);
  EXPECT_FALSE(Exists("ProhibitionLog.txt"));
}

// The one session is destroyed during static destruction, after the file layer: its destructor
// must not write (the tear-down does).
TEST_F(ChatBanLogTest, TheSessionsDestructorWritesNothing) {
  const std::vector<uint8_t> file = OneRecordFile("acc", "Alpha", 100, 2000100, 5);
  WriteFile("ProhibitionLog.gd", file);
  session->LoadChatBanLog();
  // A loaded record matters here: an empty list would not be written anyway and the test would
  // prove nothing.
  ASSERT_EQ(session->m_chatBanRecords.size(), 1u);
  // With the file gone, any write by the destructor would show as its return.
  std::filesystem::remove(root_ / "ProhibitionLog.gd");
  session.reset();
  EXPECT_FALSE(Exists("ProhibitionLog.gd"));
  EXPECT_FALSE(Exists("ProhibitionLog.txt"));
}

TEST_F(ChatBanLogTest, CountingAsksForTheAccountNameOnce) {
  plat::testing::FakeClock clock(5000);
  // An actor without an account gives -1, which differs from 0, an account with no bans.
  EXPECT_EQ(session->CountChatBans(999), -1);
  session->AddChatBan(100, 30);
  session->AddChatBan(100, 40);
  EXPECT_EQ(session->CountChatBans(100), 2);
  EXPECT_EQ(session->m_lastBanCheckAccountId, 2000100);
  // The first count left a request pending, so this one sends no second message.
  EXPECT_EQ(session->CountChatBans(100), 2);
  ASSERT_EQ(services.modeMsgs.size(), 1u);
  EXPECT_EQ(services.modeMsgs[0].message, 180);
  EXPECT_EQ(services.modeMsgs[0].a, 100);
  ASSERT_EQ(session->m_accountNameRequests.size(), 1u);
  EXPECT_EQ(session->m_accountNameRequests[0].second, 5000u);
  session->ForgetAccountNameRequest(100);
  EXPECT_TRUE(session->m_accountNameRequests.empty());

  // Once a record of this server has a real account name, the server is not asked again.
  ChatBanRecord::SetField(session->m_chatBanRecords[0].m_accountName, "noisy01");
  // Actor 200 was never asked about, so no pending request can explain the missing message.
  EXPECT_EQ(session->CountChatBans(200), 0);
  EXPECT_EQ(services.modeMsgs.size(), 1u);

  session->m_serverName = "Beta";  // records of another server do not count
  EXPECT_EQ(session->CountChatBans(100), 0);
}

TEST_F(ChatBanLogTest, ExitDumpWritesBothFiles) {
  WriteFile("ProhibitionLog.gd", OneRecordFile("noisy01", "Alpha", 100, 2000100, 15));
  session->LoadChatBanLog();
  session->SaveChatBanLog();
  const std::vector<uint8_t> gd = ReadFile("ProhibitionLog.gd");
  // Loading and saving must give back the same bytes, date and time included.
  EXPECT_EQ(gd, OneRecordFile("noisy01", "Alpha", 100, 2000100, 15));
  const std::vector<uint8_t> txt = ReadFile("ProhibitionLog.txt");
  const char head[] = "noisy01\0 - Someone\0 - Alpha\0 - 100 - 2000100 - ";
  // The size is passed because the text holds zero bytes and would otherwise end after "noisy01";
  // the 1 taken off is the literal's own terminator.
  std::string want(head, sizeof head - 1);
  want += K("15분채금\t2026년 12월 16일\t17시 5분 9초\r\n");
  EXPECT_EQ(std::string(txt.begin(), txt.end()), want);
  session->m_chatBanRecords.clear();
}

TEST_F(ChatBanLogTest, DamagedFilesKeepTheRecordsReadSoFar) {
  struct Case {
    const char* what;
    std::vector<uint8_t> second;  // bytes of the second record
  };
  std::vector<uint8_t> lengthTooLong;
  // One more than a name field holds, which is 31 characters and the zero byte.
  PutName(lengthTooLong, "x", 33);
  std::vector<uint8_t> lengthZero;
  // Even an empty name has length 1 for its zero byte, so 0 is not a valid length.
  Put32(lengthZero, 0);
  std::vector<uint8_t> lengthPastEnd;
  // The length 20 is within the limit, but only one byte follows it.
  Put32(lengthPastEnd, 20);
  lengthPastEnd.push_back('a');
  std::vector<uint8_t> truncatedNumbers;
  PutName(truncatedNumbers, "a");
  PutName(truncatedNumbers, "b");
  PutName(truncatedNumbers, "c");
  // Only the first of the five numbers is there.
  Put32(truncatedNumbers, 1);
  Case cases[] = {{"length 33", lengthTooLong},
                  {"length 0", lengthZero},
                  {"name past the end", lengthPastEnd},
                  {"numbers cut off", truncatedNumbers}};
  for (const Case& c : cases) {
    std::vector<uint8_t> f = OneRecordFile("acc", "Alpha", 1, 2, 3);
    // Changes the low byte of the count, so the loader expects more records and has to stop at the
    // bad second one while keeping the first.
    f[0] = 3;  // claims three records
    f.insert(f.end(), c.second.begin(), c.second.end());
    WriteFile("ProhibitionLog.gd", f);
    Session s;
    s.LoadChatBanLog();
    EXPECT_EQ(s.m_chatBanRecords.size(), 1u) << c.what;
    s.m_chatBanRecords.clear();
  }
  // Two bytes are too short even for the count.
  WriteFile("ProhibitionLog.gd", {1, 0});
  Session s;
  s.LoadChatBanLog();
  EXPECT_TRUE(s.m_chatBanRecords.empty());
}

TEST_F(ChatBanLogTest, LongNamesAreCutToTheirField) {
  services.actorNames[100] = std::string(40, 'n');
  session->m_serverName = std::string(40, 's');
  session->AddChatBan(100, 1);
  EXPECT_EQ(std::strlen(session->m_chatBanRecords[0].m_charName), 31u);
  // The record holds 31 characters of the server name and the session all 40, yet the two must
  // still match.
  EXPECT_EQ(session->CountChatBans(100), 1);
  auto again = std::make_unique<Session>();
  again->LoadChatBanLog();
  ASSERT_EQ(again->m_chatBanRecords.size(), 1u);
  EXPECT_EQ(std::string(again->m_chatBanRecords[0].m_serverName), std::string(31, 's'));
  again->m_chatBanRecords.clear();
}

}  // namespace
