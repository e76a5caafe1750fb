// The login requests byte by byte, the client type, the crowd level and the billing line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/client_info.h"
#include "core/crypto/md5_context.h"
#include "core/crypto/password_cipher.h"
#include "login/character_info.h"
#include "login/login_requests.h"
#include "net/packet_length_table.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_host_identity.h"
#include "session/tables/msg_string_table.h"
#include "support/temp_game_root.h"
#include "datakit/table_writer.h"

namespace {

// Takes the length from the request, so zero bytes inside it are kept and a wrong size shows up as
// a difference.
std::string Wire(const LoginRequest& r) {
  return std::string(reinterpret_cast<const char*>(r.bytes), r.size);
}
// A field of `size` bytes: `text` then zeros.
std::string Field(const std::string& text, size_t size) {
  std::string f = text.substr(0, size);
  f.resize(size, '\0');
  return f;
}
// Little-endian, built from a character list so that zero bytes count as characters.
std::string U32(uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}
std::string U16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }

const char kLongAccount[] = "account-name-of-26-chars!!";  // cut to 24

// Builds each request and holds its size and id against the table the packet reader uses. A layout
// that gains or loses a byte fails here even where its contents aren't compared.
TEST(LoginRequests, EveryRequestMatchesThePacketLengthTable) {
  LoginRequest r;
  const uint8_t digest[16] = {};
  CharacterInfo info;
  const LoginCredentials login;
  // Each line below builds into the shared `r` and then checks it. The comma operator guarantees
  // that order.
  const auto check = [&](uint16_t id) {
    EXPECT_EQ(static_cast<int>(r.size), GetPacketLength(id)) << std::hex << id;
    EXPECT_EQ(r.bytes[0] | (r.bytes[1] << 8), id);
  };
  BuildLogin(login, r), check(PACKET_CA_LOGIN);
  BuildRequestLoginKey(r), check(PACKET_CA_REQ_LOGIN_KEY);
  // The service type picks the keyed layout: 0, 5 and 2 lead to three different packet ids.
  BuildLoginWithKey(0, login, digest, 0, r), check(PACKET_CA_LOGIN_WITH_KEY);
  BuildLoginWithKey(5, login, digest, 0, r), check(PACKET_CA_LOGIN_WITH_KEY2);
  BuildLoginWithKey(2, login, digest, 0, r), check(PACKET_CA_LOGIN_WITH_KEY3);
  BuildCharServerEnter(1, 2, 3, 1, r), check(PACKET_CR_ENTER);
  BuildSelectChar(1, r), check(PACKET_CR_SELECT_CHAR);
  BuildMakeChar(info, r), check(PACKET_CR_MAKE_CHAR);
  // Deleting also has two layouts: service 10 uses the one with the longer text field.
  BuildDeleteChar(0, 1, "", r), check(PACKET_CR_DELETE_CHAR);
  BuildDeleteChar(10, 1, "", r), check(PACKET_CR_DELETE_CHAR2);
  BuildPing(1, r), check(PACKET_CR_PING);
  BuildAnswerPaymentSwitch(r), check(PACKET_CA_ANSWER_PAYMENT_SWITCH);
  BuildConfirmChangeCharName(1, r), check(PACKET_CR_CONFIRM_CHANGE_CHARNAME);
  BuildMapEnter(1, 2, 3, 4, 0, r), check(PACKET_CZ_ENTER);
}

TEST(LoginRequests, PlainLoginCutsAndPadsItsTexts) {
  LoginRequest r;
  // The 26-character account fills its 24 bytes completely and has no closing zero, while "pw" is
  // followed by 22 zeros.
  BuildLogin({0x11223344, kLongAccount, "pw", 7}, r);
  EXPECT_EQ(Wire(r), U16(0x0064) + U32(0x11223344) + Field(kLongAccount, 24) + Field("pw", 24) +
                          "\x07");
}

TEST(LoginRequests, CipherLoginCarriesTheHostFieldsOrTheirFallbacks) {
  uint8_t key[16], chain[16];
  for (int i = 0; i < 16; ++i) key[i] = static_cast<uint8_t>(i * 7), chain[i] = static_cast<uint8_t>(i);
  SetPasswordCipherSettings(key, chain);
  // The password is padded with zeros to 24 bytes before it is encrypted, so the whole field is
  // ciphertext and its length doesn't show.
  uint8_t plain[24] = {'s', 'e', 'c'};
  uint8_t cipher[24];
  // The expected bytes come from the same function the request uses. This test is therefore about
  // padding and position; it would not notice a change in the cipher itself.
  ASSERT_TRUE(EncryptPassword(plain, cipher, 24));
  const std::string head = U16(0x02b0) + U32(9) + Field("acc", 24) +
                           std::string(reinterpret_cast<char*>(cipher), 24) + "\x03";

  plat::testing::FakeHostIdentity host;
  LoginRequest r;
  host.ipv4 = "10.1.2.3";
  host.mac = std::array<uint8_t, 6>{0x00, 0x1A, 0x2b, 0xC3, 0xd4, 0xEF};
  ASSERT_TRUE(BuildLogin2({9, "acc", "sec", 3}, 1, r));
  // The hardware address goes out as 12 lower-case hex digits without separators, then a newline,
  // which fills 13 bytes. The final byte is the 1 passed to BuildLogin2.
  EXPECT_EQ(Wire(r), head + Field("10.1.2.3", 16) + "001a2bc3d4ef\n" + "\x01");

  // Both lookups now report nothing, which must not stop the login: fixed texts of ones take their
  // place.
  host.ipv4.reset();
  host.mac.reset();
  ASSERT_TRUE(BuildLogin2({9, "acc", "sec", 3}, 0, r));
  // Here the 13th address byte is a zero, not the newline of a real address. The closing zero is
  // written as a counted string because appending the literal "\0" would add nothing.
  EXPECT_EQ(Wire(r), head + Field("111.111.111.111", 16) + Field("111111111111", 13) +
                          std::string(1, '\0'));

  ClearPasswordCipherSettings();
  const char* error = nullptr;
  // A fresh request, since `r` still has the size of the last successful one.
  LoginRequest failed;
  EXPECT_FALSE(BuildLogin2({9, "acc", "sec", 3}, 0, failed, &error));
  EXPECT_EQ(failed.size, 0u) << "no request with an unfilled password field";
  EXPECT_NE(error, nullptr);
}

TEST(LoginRequests, DigestOrders) {
  // MD5("abc"), whichever way it is split.
  const uint8_t abc[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                           0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  uint8_t digest[16];
  // "ab" followed by "c" gives "abc". The other order would hash "cab", so a swapped flag can't
  // pass.
  ComputeLoginDigest("ab", reinterpret_cast<const uint8_t*>("c"), 1, true, digest);
  EXPECT_EQ(std::memcmp(digest, abc, 16), 0) << "passwordencrypt2: password, then key";
  // Password and key are split the other way round here, so putting the key first again gives
  // "abc".
  ComputeLoginDigest("c", reinterpret_cast<const uint8_t*>("ab"), 2, false, digest);
  EXPECT_EQ(std::memcmp(digest, abc, 16), 0) << "passwordencrypt: key, then password";
}

TEST(LoginRequests, KeyedLoginByServiceType) {
  uint8_t digest[16];
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<uint8_t>(0xA0 + i);
  const std::string digestText(reinterpret_cast<char*>(digest), 16);
  // The password text here must not appear in the packets; the digest takes its place.
  const LoginCredentials login{5, "me", "unused", 4};
  const std::string body = U32(5) + Field("me", 24) + digestText + "\x04";
  LoginRequest r;
  // This layout has no connection byte, so the 99 must leave no trace.
  BuildLoginWithKey(0, login, digest, 99, r);
  EXPECT_EQ(Wire(r), U16(0x01dd) + body);
  // The server index counts from 0, so 2 is the third server, and the flag turns it into 12.
  BuildLoginWithKey(5, login, digest, ConnectionByte(2, true), r);
  EXPECT_EQ(Wire(r), U16(0x01fa) + body + "\x0c") << "\"pc\" on the third server sends 12";
  // 13 zero bytes follow the common part, and the 99 is ignored here too.
  BuildLoginWithKey(2, login, digest, 99, r);
  EXPECT_EQ(Wire(r), U16(0x027c) + body + std::string(13, '\0'));
  // The result is a single byte: 0x103 keeps its low part, 3, and without the flag nothing is
  // added.
  EXPECT_EQ(ConnectionByte(0x103, false), 3);
}

TEST(LoginRequests, CharacterServerRequests) {
  LoginRequest r;
  // Each byte of the three numbers is different, so swapped fields or a wrong byte order change
  // the result.
  BuildCharServerEnter(0x01020304, 0x0A0B0C0D, 0x11121314, 1, r);
  EXPECT_EQ(Wire(r), U16(0x0065) + U32(0x01020304) + U32(0x0A0B0C0D) + U32(0x11121314) +
                          std::string(2, '\0') + "\x01");
  BuildSelectChar(4, r);
  EXPECT_EQ(Wire(r), U16(0x0066) + "\x04");
  BuildPing(0x55667788, r);
  EXPECT_EQ(Wire(r), U16(0x0187) + U32(0x55667788));
  BuildAnswerPaymentSwitch(r);
  EXPECT_EQ(Wire(r), U16(0x01bf) + "\x01");
  BuildConfirmChangeCharName(0x99, r);
  EXPECT_EQ(Wire(r), U16(0x028f) + U32(0x99));

  CharacterInfo info;
  info.SetName("Newbie");
  // The six stats have different values, which fixes their order on the wire: strength, agility,
  // vitality, intelligence, dexterity, luck. The slot follows them, and then the head palette
  // stands before the head.
  info.m_str = 1, info.m_agi = 2, info.m_vit = 3, info.m_int = 4, info.m_dex = 5, info.m_luk = 6;
  info.m_charNum = 2;
  info.m_headPalette = 0x0102;
  info.m_head = 0x0304;
  BuildMakeChar(info, r);
  EXPECT_EQ(Wire(r), U16(0x0067) + Field("Newbie", 24) + "\x01\x02\x03\x04\x05\x06\x02" +
                          U16(0x0102) + U16(0x0304));
}

TEST(LoginRequests, DeleteTextByServiceType) {
  // `field` is the complete text field after padding, so it also fixes the width: 40 bytes for
  // services 0 and 1, 50 for services 10 and 12.
  struct Case {
    int32_t service;
    const char* text;
    uint16_t id;
    std::string field;
  };
  // At 60 characters it is longer than both fields, so the cut to 39 or 49 characters is tested.
  const std::string longText(60, 'x');
  const Case cases[] = {
      {0, "abc", 0x0068, Field("", 40)},  // service 0: under 4 characters goes empty
      {0, "abcd", 0x0068, Field("abcd", 40)},
      {1, "abc", 0x0068, Field("abc", 40)},
      {1, longText.c_str(), 0x0068, Field(std::string(39, 'x'), 40)},  // last byte always zero
      {10, longText.c_str(), 0x01fb, Field(std::string(49, 'x'), 50)},
      {12, "mail@x", 0x01fb, Field("mail@x", 50)},
  };
  for (const Case& c : cases) {
    LoginRequest r;
    BuildDeleteChar(c.service, 0x01020304, c.text, r);
    EXPECT_EQ(Wire(r), U16(c.id) + U32(0x01020304) + c.field) << c.service << " " << c.text;
  }
}

TEST(LoginRequests, MapEnterFillersComeFromTheClock) {
  // Holds the clock still, because the filler digits depend on it and would otherwise change from
  // run to run.
  plat::testing::FakeClock clock(0xA000);
  LoginRequest r;
  // Each number repeats one byte, so a value in the wrong field is easy to see.
  BuildMapEnter(0x11111111, 0x22222222, 0x33333333, 0x44444444, 1, r);
  // Fillers: 2 bytes "<digit>\0", 1 byte "\0", 4 bytes three digits and a zero.
  EXPECT_EQ(Wire(r), U16(0x009b) + "0" + std::string(1, '\0') + U32(0x11111111) +
                          std::string(1, '\0') + U32(0x22222222) + std::string("00a\0", 4) +
                          U32(0x33333333) + U32(0x44444444) + "\x01");
}

TEST(ClientTypeByte, EveryCell) {
  // Per service type: test server type (1), pk server type (5), any other (0, 2, 3).
  const uint8_t expected[20][3] = {{2, 0, 0},    {14, 0, 1},   {9, 28, 3},   {4, 0, 4},
                                   {5, 0, 5},    {10, 29, 7},  {13, 34, 12}, {18, 27, 15},
                                   {16, 0, 16},  {17, 0, 17},  {20, 0, 20},  {21, 0, 21},
                                   {22, 0, 22},  {23, 0, 23},  {2, 0, 25},   {33, 32, 26},
                                   {2, 0, 0},    {2, 0, 30},   {2, 0, 31},   {2, 0, 35}};
  for (int service = 0; service < 20; ++service) {
    SCOPED_TRACE(service);
    EXPECT_EQ(ClientTypeByte(service, 1), expected[service][0]);
    EXPECT_EQ(ClientTypeByte(service, 5), expected[service][1]);
    // Server types other than 1 and 5 share the third column, so several of them are tried.
    for (int other : {0, 2, 3}) EXPECT_EQ(ClientTypeByte(service, other), expected[service][2]);
  }
  // The service type indexes a table of 20 rows; values just outside either end must give 0
  // instead of reading past it.
  EXPECT_EQ(ClientTypeByte(-1, 0), 0);
  EXPECT_EQ(ClientTypeByte(20, 0), 0);
}

TEST(CrowdLevel, Boundaries) {
  // Each band includes its upper limit: 1000 still gives 825 and 1001 gives 826. The last value is
  // the largest the 16-bit count can hold.
  const std::pair<uint16_t, int32_t> cases[] = {{0, 825},     {1000, 825},  {1001, 826},
                                                {3000, 826},  {3001, 827},  {6000, 827},
                                                {6001, 828},  {10000, 828}, {10001, 829},
                                                {65535, 829}};
  for (const auto& [count, id] : cases) EXPECT_EQ(CrowdLevelMsgId(count), id) << count;
}

// Gives the billing tests a small message table of their own, so the expected lines don't depend
// on game data.
class BillingText : public ::testing::Test {
 protected:
  void SetUp() override {
    // A row's position is its message id, so 542 rows are needed to reach id 541. The rows left
    // empty aren't used by these tests.
    std::vector<std::string> fields(542, "");
    fields[100] = "other";
    fields[533] = "%d min";
    fields[534] = "%d:%d:%d left";
    fields[535] = "flat";
    fields[536] = "%d:%d:%d span";
    fields[537] = "%d:%d:%d A";
    fields[538] = "%d:%d:%d B %s 100%%";
    for (int id = 539; id <= 541; ++id) fields[id] = "m" + std::to_string(id);
    root_.Write("data/msgStringTable.txt", datakit::TextTableText({fields}));
    // The file is written and the service type set before the load, and the old table is dropped
    // first. Loading earlier would leave the tests with other texts.
    ResetMsgStringTable();
    g_clientInfo.m_serviceType = SERVICE_AMERICA;
    LoadMsgStringTable();
  }
  // The table and the service type are global, so both are put back for the tests that follow.
  void TearDown() override {
    ResetMsgStringTable();
    g_clientInfo.m_serviceType = SERVICE_KOREA;
  }
  TempGameRoot root_;
};

TEST_F(BillingText, LinePerType) {
  struct Case {
    uint32_t type, a, b;
    const char* text;
  };
  // Times are in seconds. For type 100, 150 s is cut to 2 whole minutes, and for type 200, 3723 s
  // splits into 1:2:3. Type 400 shows the span between its values: 3823 - 100 is 3723 again. Type
  // 500 shows `a` while it isn't zero, so 61 gives 0:1:1, and otherwise `b`, where 7200 gives
  // 2:0:0. The unknown type 900 falls back to message 100.
  const Case cases[] = {
      {100, 150, 0, "2 min"},
      {200, 3723, 0, "1:2:3 left"},
      {300, 1, 1, "flat"},
      {400, 100, 3823, "1:2:3 span"},
      {500, 61, 7200, "0:1:1 A"},
      {500, 0, 7200, "2:0:0 B %s 100%"},  // only %d and %% are filled
      {600, 0, 0, "m539"},
      {700, 0, 0, "m540"},
      {800, 0, 0, "m541"},
      {900, 0, 0, "other"},
  };
  // The leading :: is needed because the fixture class has the same name and would be found first
  // inside its own test.
  for (const Case& c : cases) EXPECT_EQ(::BillingText(c.type, c.a, c.b), c.text) << c.type;
}

}  // namespace
