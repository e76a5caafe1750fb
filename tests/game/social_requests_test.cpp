// The party, guild, friend and chat-room requests as the game mode sends them: one table of
// messages with the bytes expected or "not sent" (with the line or box that tells why), each sent
// request checked against its length rule; then the chat-room settings and join guard, the
// charset-tag limits, the guild lists at the 2048-byte limit and the emblem queue.
#include <gtest/gtest.h>

#include <string>

#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "platform/testing/fake_clock.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/numbered_msg_table.h"
#include "support/request_recorder.h"
#include "support/temp_data_folder.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"

namespace {

using qftest::ChatLineRecorder;
using qftest::CheckRequestLength;
using qftest::MatchBytes;
using qftest::RequestRecorder;

// "41 42 ..." for a text.
std::string HexOf(const std::string& text) {
  std::string out;
  char buf[4];
  // Reading the bytes as unsigned keeps "\xA1" at A1. A signed char would widen to FFFFFFA1, and
  // snprintf would cut that to "FFF" in the four-byte buffer.
  for (unsigned char ch : text) {
    std::snprintf(buf, sizeof buf, "%02X ", ch);
    out += buf;
  }
  return out;
}

// Puts the session, guild and service globals into a state where the requests are allowed, so a
// test takes away one condition at a time to see a refusal. mode_ is declared last, so it is built
// after the fake clock and the recorders and destroyed before them.
class SocialRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qftest::LoadNumberedMsgTable(data_, {{485, "m485 %s"}, {486, "m486 %s"}}, SERVICE_KOREA);
    // The three ids differ so that each can be told apart in the expected bytes: a guild invite
    // ends in "11 00 00 00 22 00 00 00", account then character.
    g_session.m_accountId = 0x11;
    g_session.m_charId = 0x22;
    g_session.m_guildId = 0x33;
    g_session.m_isPartyLeader = 1;
    g_session.m_showGuildEmblems = 1;
    g_session.m_showFriendLogin = 1;
    // The expel request carries an account id as well as the name, and the 44 in its expected
    // bytes comes from this member. Having a member also counts as being in a party, which blocks
    // MM_MAKE_PARTY until the list is cleared.
    PartyFriendInfo member;
    member.m_accountId = 0x44;
    member.m_name = "Mate";
    g_session.AddPartyMember(member);
    g_guildInfo.Reset();
    g_guildInfo.m_guildName = "Order";
    g_guildInfo.m_canEditGuild = 1;
    g_clientInfo.m_serviceType = SERVICE_KOREA;
    // Puts the last join two seconds back, outside the one-second guard, so the first join of a
    // test is sent.
    mode_.m_lastChatRoomReqTime = clock_.TimeMs() - 2000;
  }
  // These globals outlive the fixture, so ids, flags, party and windows left here would reach the
  // tests that run next.
  void TearDown() override {
    qftest::DropNumberedMessages(data_);
    g_session.ClearPartyMembers();
    g_session.m_accountId = g_session.m_charId = g_session.m_guildId = 0;
    g_session.m_isPartyLeader = 0;
    g_guildInfo.Reset();
    g_clientInfo.m_serviceType = SERVICE_KOREA;
    windowMgr.RemoveAllWindows();
  }
  void Expect(const std::string& bytes, const std::string& label) {
    qftest::ExpectOneRequest(requests_, bytes, label);
  }

  qftest::TempDataFolder data_;
  plat::testing::FakeClock clock_{100000};
  RequestRecorder requests_;
  ChatLineRecorder chat_;
  qftest::BoxRecordingGameMode mode_;
};

// One message and its expected outcome. a, b and c go to SendMsg unchanged, and a text argument
// travels as the address of its characters.
struct SocialRow {
  const char* label;
  int32_t message;
  intptr_t a, b, c;
  std::string bytes;  // empty: not sent
  int32_t box;        // the box that tells why (0: none)
  const char* line;   // the chat line that tells why (null: none)
};

// A 24-byte name field holds 23 characters and the closing zero, so k23 just fits and k24 is one
// too long. A1 A1 is the double-byte space of the Korean character set: refused at either end of a
// guild name, allowed in the middle. The letter after each escape must not be a hex digit, or the
// compiler would read it as part of the escape.
const std::string k23(23, 'n'), k24(24, 'n'), kA1Front = "\xA1\xA1Guild",
                  kA1Back = "Guild\xA1\xA1", kA1Middle = "Gu\xA1\xA1ld";

// Name fields are padded to their full width: "Mate" is 4 bytes and 20 zeros, "Order" in the
// disband request 5 bytes and 35 zeros. Some rows show a value changed on the way: an invitation
// answer of 5 goes out as 1, and a 24-byte name to expel from a chat room is cut to 23 instead of
// being refused with a box.
std::vector<SocialRow> Rows() {
  const auto text = [](const std::string& s) { return reinterpret_cast<intptr_t>(s.c_str()); };
  // Static because the rows keep bare addresses of these texts, which are read after this function
  // has returned.
  static const std::string mate = "Mate", order = "Order", other = "Other", hashed = "Or#der";
  return {
      {"leave party", MM_REQ_LEAVE_PARTY, 0, 0, 0, "00 01", 0, nullptr},
      {"party setting", MM_REQ_PARTY_SETTING, 1, 0, 0, "02 01 01 00 00 00", 0, nullptr},
      {"invite by name", MM_REQ_PARTY_INVITE_BY_NAME, text(mate), 0, 0,
       "C4 02 4D 61 74 65 00*20", 0, nullptr},
      {"invite a 23-byte name", MM_REQ_PARTY_INVITE_BY_NAME, text(k23), 0, 0,
       "C4 02 6E*23 00", 0, nullptr},
      {"invite a 24-byte name", MM_REQ_PARTY_INVITE_BY_NAME, text(k24), 0, 0, "", 531, nullptr},
      {"accept an invitation", MM_ANSWER_PARTY_INVITE, 9, 5, 0, "C7 02 09 00 00 00 01", 0, nullptr},
      {"refuse an invitation", MM_ANSWER_PARTY_INVITE, 9, 0, 0, "C7 02 09 00 00 00 00", 0, nullptr},
      {"expel from the party", MM_REQ_EXPEL_PARTY_MEMBER, text(mate), 0, 0,
       "03 01 44 00 00 00 4D 61 74 65 00*20", 0, nullptr},
      {"guild menu", MM_REQ_GUILD_MENU, 0, 0, 0, "4D 01", 0, nullptr},
      {"guild page", MM_REQ_GUILD_INFO, 2, 0, 0, "4F 01 02 00 00 00", 0, nullptr},
      {"guild member", MM_REQ_GUILD_MEMBER_INFO, 7, 0, 0, "57 01 07 00 00 00", 0, nullptr},
      {"create a guild", MM_REQ_CREATE_GUILD, text(kA1Middle), 0, 0,
       "65 01 22 00 00 00 " + HexOf(kA1Middle) + "00*18", 0, nullptr},
      {"guild name, space in front", MM_REQ_CREATE_GUILD, text(kA1Front), 0, 0, "", 0,
       "Can NOT use space in Guild Name !!"},
      {"guild name, space at the end", MM_REQ_CREATE_GUILD, text(kA1Back), 0, 0, "", 0,
       "Can NOT use space in Guild Name !!"},
      {"guild name of 24 bytes", MM_REQ_CREATE_GUILD, text(k24), 0, 0, "", 531, nullptr},
      {"guild invite", MM_REQ_GUILD_INVITE, 5, 0, 0, "68 01 05 00 00 00 11 00 00 00 22 00 00 00", 0,
       nullptr},
      {"guild invite answer", MM_ANSWER_GUILD_INVITE, 5, 1, 0, "6B 01 05 00 00 00 01 00 00 00", 0,
       nullptr},
      {"alliance", MM_REQ_GUILD_ALLY, 6, 0, 0, "70 01 06 00 00 00 11 00 00 00 22 00 00 00", 0,
       nullptr},
      {"alliance answer", MM_ANSWER_GUILD_ALLY, 6, 0, 0, "72 01 06 00 00 00 00 00 00 00", 0, nullptr},
      {"hostility", MM_REQ_GUILD_OPPOSITION, 6, 0, 0, "80 01 06 00 00 00", 0, nullptr},
      {"relation removed", MM_REQ_GUILD_ALLY_REMOVE, 8, 1, 0, "83 01 08 00 00 00 01 00 00 00", 0,
       nullptr},
      {"disband", MM_REQ_DISBAND_GUILD, text(order), 0, 0, "5D 01 4F 72 64 65 72 00*35", 0, nullptr},
      {"disband another name", MM_REQ_DISBAND_GUILD, text(other), 0, 0, "", 0, "366"},
      {"friend answer", MM_ANSWER_FRIEND_REQUEST, 1, 2, 1,
       "08 02 01 00 00 00 02 00 00 00 01 00 00 00", 0, nullptr},
      {"remove a friend", MM_REQ_REMOVE_FRIEND, 1, 2, 0, "03 02 01 00 00 00 02 00 00 00", 0, nullptr},
      {"chat-room role", MM_REQ_CHATROOM_ROLE, text(mate), 1, 0,
       "E0 00 01 00 00 00 4D 61 74 65 00*20", 0, nullptr},
      {"chat-room expel, 24 bytes", MM_REQ_CHATROOM_EXPEL, text(k24), 0, 0, "E2 00 6E*23 00", 0,
       nullptr},
      {"leave a chat room not joined", MM_REQ_LEAVE_CHATROOM, 0, 0, 0, "", 0, nullptr},
      {"party settings", MM_REQ_PARTY_SETTINGS, 0, 1, 0, "E8 01 ??*24 01 00", 0, nullptr},
  };
}

// The rows run in order on one mode and one session, so a row must not use up what a later one
// needs: the leave request comes first, yet the expel row still has to find "Mate" in the party.
TEST_F(SocialRequestsTest, EachMessageSendsItsBytesOrIsRefused) {
  for (const SocialRow& row : Rows()) {
    // Emptied for each row, so a box or line from the row before cannot be counted for this one.
    mode_.boxes.clear();
    ChatLineRecorder::Lines().clear();
    EXPECT_EQ(mode_.SendMsg(row.message, row.a, row.b, row.c), 0) << row.label;
    Expect(row.bytes, row.label);
    EXPECT_EQ(mode_.boxes, row.box ? std::vector<int32_t>{row.box} : std::vector<int32_t>{})
        << row.label;
    const auto& lines = ChatLineRecorder::Lines();
    if (!row.line) {
      EXPECT_TRUE(lines.empty()) << row.label;
    } else {
      ASSERT_EQ(lines.size(), 1u) << row.label;
      // "366" in a row is a message number, looked up in the loaded table; the other rows give the
      // text of the line itself.
      const std::string want =
          std::string(row.line) == "366" ? std::string(GetMsgStr(366)) : std::string(row.line);
      EXPECT_EQ(lines[0].text, want) << row.label;
    }
  }
}

// Each refused request is otherwise valid, with the right guild name or a member who is in the
// party, so the missing flag is what stops it.
TEST_F(SocialRequestsTest, GuildRequestsNeedTheirPositionFlags) {
  g_guildInfo.m_canEditGuild = 0;
  const int32_t ids[3] = {1, 2, 3};
  mode_.SendMsg(MM_REQ_DISBAND_GUILD, reinterpret_cast<intptr_t>("Order"), 0, 0);
  Expect("", "disband without the flag");
  mode_.SendMsg(MM_REQ_EXPEL_GUILD_MEMBER, reinterpret_cast<intptr_t>(ids),
                reinterpret_cast<intptr_t>("bye"), 0);
  Expect("", "expel without either flag");
  // m_canPunish is enough to expel while m_canEditGuild is still 0. The request holds the three
  // ids in array order, then the reason in 40 bytes: "bye" and 37 zeros.
  g_guildInfo.m_canPunish = 1;
  mode_.SendMsg(MM_REQ_EXPEL_GUILD_MEMBER, reinterpret_cast<intptr_t>(ids),
                reinterpret_cast<intptr_t>("bye"), 0);
  Expect("5B 01 01 00 00 00 02 00 00 00 03 00 00 00 62 79 65 00*37", "expel with flag 2");
  g_session.m_isPartyLeader = 0;
  mode_.SendMsg(MM_REQ_EXPEL_PARTY_MEMBER, reinterpret_cast<intptr_t>("Mate"), 0, 0);
  Expect("", "party expel without the party flag");
}

// The length in bytes 3 and 4 is 15 fixed bytes plus the title, which has no closing zero: 15 + 4
// = 0x13 for "Room", 0x0F for an empty title. The password takes exactly 8 bytes, so "password10"
// is cut to "password" with no zero after it, and a null password becomes eight zeros.
TEST_F(SocialRequestsTest, ChatRoomSettingsAndTitle) {
  struct Case {
    const char* title;
    const char* password;
    std::string bytes;
  } cases[] = {
      {"Room", "pw", "D5 00 13 00 14 00 01 70 77 00*6 52 6F 6F 6D"},
      {"Room", "password10", "D5 00 13 00 14 00 01 70 61 73 73 77 6F 72 64 52 6F 6F 6D"},
      {"", nullptr, "D5 00 0F 00 14 00 01 00*8"},
  };
  for (const Case& c : cases) {
    const ChatRoomSettingsRecord r{c.title, c.password, 1, 0, 20, 0};
    mode_.SendMsg(MM_REQ_CREATE_CHATROOM, reinterpret_cast<intptr_t>(&r), 0, 0);
    Expect(c.bytes, c.title);
  }
  // The mode also keeps the settings it sent for its own room state; here the limit of the last
  // case.
  EXPECT_EQ(mode_.m_chatRoomInfo.m_chatRoomLimit, 20);
  // A long title is bounded to its 60 bytes.
  const std::string longTitle(100, 't');
  // 15 + 60 = 75 gives the length 4B. The title kept by the mode is cut to the same 60 characters,
  // not just the one sent.
  const ChatRoomSettingsRecord r{longTitle.c_str(), "", 0, 0, 2, 0};
  mode_.SendMsg(MM_REQ_CREATE_CHATROOM, reinterpret_cast<intptr_t>(&r), 0, 0);
  Expect("D5 00 4B 00 02 00 00 00*8 74*60", "long title");
  EXPECT_EQ(mode_.m_chatRoomInfo.m_chatRoomTitle, std::string(60, 't'));
  // A change only from inside the room.
  mode_.SendMsg(MM_REQ_CHANGE_CHATROOM, reinterpret_cast<intptr_t>(&r), 0, 0);
  Expect("", "change outside a room");
  // The open chat-room window is what counts as being in a room: the same kind of change refused
  // just above is now sent, and so is the leave request.
  windowMgr.MakeWindow(WID_CHATROOMWND);
  const ChatRoomSettingsRecord small{"A", "", 1, 0, 3, 0};
  mode_.SendMsg(MM_REQ_CHANGE_CHATROOM, reinterpret_cast<intptr_t>(&small), 0, 0);
  Expect("DE 00 10 00 03 00 01 00*8 41", "change inside");
  mode_.SendMsg(MM_REQ_LEAVE_CHATROOM, 0, 0, 0);
  Expect("E3 00", "leave");
}

// The clock stands at 100000 for the first join. The try at 100500 is held back and must not
// restart the wait: the one at 101100 is 1100 ms after the first join but only 600 ms after the
// refused one, and it is sent.
TEST_F(SocialRequestsTest, JoinWaitsForTheAnswerOrASecond) {
  mode_.SendMsg(MM_REQ_JOIN_CHATROOM, 7, reinterpret_cast<intptr_t>("secret!!x"), 0);
  Expect("D9 00 07 00 00 00 73 65 63 72 65 74 21 21", "first join, password cut to 8");
  clock_.Advance(500);
  mode_.SendMsg(MM_REQ_JOIN_CHATROOM, 7, 0, 0);
  Expect("", "500 ms later");
  clock_.Advance(600);
  mode_.SendMsg(MM_REQ_JOIN_CHATROOM, 7, 0, 0);
  Expect("D9 00 07 00 00 00 00*8", "1100 ms later, no password");
  // Clearing the pending flag takes the one-second wait out of play, so the open room window alone
  // accounts for the refusal.
  mode_.m_isChatRoomReqPending = 0;
  windowMgr.MakeWindow(WID_CHATROOMWND);
  mode_.SendMsg(MM_REQ_JOIN_CHATROOM, 8, 0, 0);
  Expect("", "already in a room");
}

// The tag takes its room from the text, not from the field. With 3 tag bytes the 40-byte reason
// holds 36 characters instead of 39, the 60-byte subject 56 instead of 59 and the 120-byte notice
// 116 instead of 119, each followed by a zero.
TEST_F(SocialRequestsTest, TaggedTextsKeepTheirLimits) {
  // Each text is longer than its field, so all three are cut in both passes.
  const std::string reason(50, 'r'), subject(70, 's'), notice(130, 'm');
  const int32_t savedMulti = g_multiLanguage;
  CLanguage language;
  CLanguage* savedLanguage = g_language;
  // The global points at a local object, so the saved pointer has to be put back before the
  // function ends.
  g_language = &language;
  for (bool tagged : {false, true}) {
    g_multiLanguage = tagged ? 1 : 0;
    const std::string tag = tagged ? g_language->GetCharsetTag(0) : "";
    ASSERT_EQ(tag.size(), tagged ? 3u : 0u);
    const size_t t = tag.size();
    mode_.SendMsg(MM_REQ_LEAVE_GUILD, reinterpret_cast<intptr_t>(reason.c_str()), 0, 0);
    std::string want = "59 01 33 00 00 00 11 00 00 00 22 00 00 00 " + HexOf(tag) + "72*" +
                       std::to_string(39 - t) + " 00";
    Expect(want, tagged ? "leave, tagged" : "leave");
    mode_.SendMsg(MM_REQ_GUILD_NOTICE, 0x33, reinterpret_cast<intptr_t>(subject.c_str()),
                  reinterpret_cast<intptr_t>(notice.c_str()));
    want = "6E 01 33 00 00 00 " + HexOf(tag) + "73*" + std::to_string(59 - t) + " 00 " + HexOf(tag) +
           "6D*" + std::to_string(119 - t) + " 00";
    Expect(want, tagged ? "notice, tagged" : "notice");
  }
  g_multiLanguage = savedMulti;
  g_language = savedLanguage;
}

TEST_F(SocialRequestsTest, TaggedTextsAreCutOnACharacterBoundary) {
  // A double-byte character across the limit is left out whole; one that ends on it is kept.
  struct Row {
    const char* name;
    size_t lead;  // single bytes before the characters
    const char* want;
  };
  const int32_t savedCodePage = g_codePage;
  // Under code page 949 the byte B0 leads a two-byte character, so B0 A1 must be kept or dropped
  // as a pair.
  g_codePage = 949;
  const auto text = [](size_t lead, size_t pairs) {
    std::string t(lead, 'm');
    for (size_t i = 0; i < pairs; ++i) t += "\xB0\xA1";
    return t;
  };
  for (const Row& row : std::vector<Row>{
           {"across the body's limit", 2, "00*2"},
           {"ending on the body's limit", 1, "00"},
       }) {
    const std::string notice = text(row.lead, 540);
    mode_.SendMsg(MM_REQ_GUILD_NOTICE, 0x33, reinterpret_cast<intptr_t>("S"),
                  reinterpret_cast<intptr_t>(notice.c_str()));
    // The body has room for 119 bytes and a zero. After 2 single bytes 58 pairs fit, making 118,
    // and the next pair would cross the limit, so two zeros follow. After 1 single byte 59 pairs
    // end exactly on 119 and one zero follows.
    Expect("6E 01 33 00 00 00 53 00*59 " + HexOf(text(row.lead, (119 - row.lead) / 2)) + row.want,
           row.name);
  }
  g_codePage = savedCodePage;
}

TEST_F(SocialRequestsTest, GuildListsStopAt2048Bytes) {
  // Member positions: 170 records make 2044 bytes; 171 would make 2056 and are kept.
  for (int n : {171, 170}) {
    g_guildInfo.m_pendingMemberPositions.clear();
    for (int i = 0; i < n; ++i) g_guildInfo.m_pendingMemberPositions[i] = {100 + i, i, 2};
    mode_.SendMsg(MM_REQ_CHANGE_MEMBER_POSITIONS, 0, 0, 0);
    if (n == 171) {
      Expect("", "171 records");
      EXPECT_EQ(g_guildInfo.m_pendingMemberPositions.size(), 171u);
    } else {
      ASSERT_EQ(requests_.sent.size(), 1u);
      EXPECT_EQ(requests_.sent[0].size(), 2044u);
      EXPECT_EQ(CheckRequestLength(requests_.sent[0]), "");
      EXPECT_TRUE(g_guildInfo.m_pendingMemberPositions.empty());
      // The request was read straight from the recorder here, so it is removed by hand before the
      // next Expect looks for a single one.
      requests_.sent.clear();
    }
  }
  // Position rules: 51 records make 2044 bytes; 52 are kept. The name ends within its field.
  std::array<uint8_t, 40> record{};
  // All 40 bytes are filled, leaving no zero to end the name; the request must still carry 39 of
  // them and a zero. Its length 2C is 4 + 40.
  record.fill('x');
  g_guildInfo.m_pendingPositionEdits[1] = record;
  mode_.SendMsg(MM_REQ_CHANGE_POSITION_INFO, 0, 0, 0);
  Expect("61 01 2C 00 78*39 00", "one rule");
  for (int i = 0; i < 52; ++i) g_guildInfo.m_pendingPositionEdits[i] = record;
  mode_.SendMsg(MM_REQ_CHANGE_POSITION_INFO, 0, 0, 0);
  Expect("", "52 rules");
  // Taking one rule away leaves 51, which also shows that the refused request had kept its 52.
  g_guildInfo.m_pendingPositionEdits.erase(0);
  mode_.SendMsg(MM_REQ_CHANGE_POSITION_INFO, 0, 0, 0);
  ASSERT_EQ(requests_.sent.size(), 1u);
  EXPECT_EQ(requests_.sent[0].size(), 4u + 40u * 51u);
  requests_.sent.clear();
  // The emblem upload: at most 2044 bytes of emblem.
  const std::vector<uint8_t> emblem(2045, 0xEE);
  // The header adds 4 bytes, so 2045 makes 2049, one over the limit. The 3-byte emblem below gives
  // the length 07.
  mode_.SendMsg(MM_REQ_UPLOAD_EMBLEM, reinterpret_cast<intptr_t>(emblem.data()), 2045, 0);
  Expect("", "2049 bytes");
  mode_.SendMsg(MM_REQ_UPLOAD_EMBLEM, reinterpret_cast<intptr_t>(emblem.data()), 3, 0);
  Expect("53 01 07 00 EE EE EE", "3 bytes");
}

// A request takes its guild out of the queue even when the emblem display is off and nothing is
// sent: guild 5 goes that way and 6 stays. Guild 0 is not sent and leaves both entries in place.
TEST_F(SocialRequestsTest, EmblemRequestsLeaveTheQueue) {
  mode_.SendMsg(MM_QUEUE_GUILD_EMBLEM, 5, 0, 0);
  mode_.SendMsg(MM_QUEUE_GUILD_EMBLEM, 6, 0, 0);
  mode_.SendMsg(MM_REQ_GUILD_EMBLEM, 0, 0, 0);
  Expect("", "guild 0");
  g_session.m_showGuildEmblems = 0;
  mode_.SendMsg(MM_REQ_GUILD_EMBLEM, 5, 0, 0);
  Expect("", "emblems off");
  EXPECT_EQ(mode_.m_emblemRequestQueue, (std::set<int32_t>{6}));
  g_session.m_showGuildEmblems = 1;
  mode_.SendMsg(MM_REQ_GUILD_EMBLEM, 6, 0, 0);
  Expect("51 01 06 00 00 00", "emblems on");
  EXPECT_TRUE(mode_.m_emblemRequestQueue.empty());
}

// Refusing empties the party name that the invitation had stored and opens no messenger window;
// accepting keeps the name and opens the window.
TEST_F(SocialRequestsTest, ARefusedInvitationForgetsThePartysName) {
  struct Case {
    int32_t answer;
    const char* name;  // left in the session
    bool messenger;
  } cases[] = {{0, "", false}, {1, "Invitors", true}};
  for (const Case& c : cases) {
    // A messenger window left from an earlier case would otherwise pass for one opened by this
    // answer.
    windowMgr.RemoveAllWindows();
    g_session.m_partyName = "Invitors";  // as the invitation left it
    mode_.SendMsg(MM_ANSWER_PARTY_INVITE, 9, c.answer, 0);
    EXPECT_EQ(g_session.m_partyName, c.name) << c.answer;
    EXPECT_EQ(windowMgr.WindowOf(WID_MESSENGERGROUPWND) != nullptr, c.messenger) << c.answer;
  }
  g_session.m_partyName.clear();
}

// Takes the refusals one by one, each cleared before the next: already in a party, a map that
// forbids it, a name too long. Then a party is made and its settings are sent.
TEST_F(SocialRequestsTest, PartyCreationAndMemberNotices) {
  mode_.SendMsg(MM_MAKE_PARTY, reinterpret_cast<intptr_t>("Team"), 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_PARTYSETTINGWND), nullptr);  // already in a party
  g_session.ClearPartyMembers();
  g_session.m_mapFlag18 = 1;  // a map that forbids parties refuses with a line
  mode_.SendMsg(MM_MAKE_PARTY, reinterpret_cast<intptr_t>("Team"), 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_PARTYSETTINGWND), nullptr);
  ASSERT_EQ(ChatLineRecorder::Lines().size(), 1u);
  EXPECT_EQ(ChatLineRecorder::Lines()[0].text, GetMsgStr(1387));
  EXPECT_EQ(ChatLineRecorder::Lines()[0].colour, 0x6E96FFu);
  // The notices at the end of the test expect exactly one line, so the map's refusal must not stay
  // in the record.
  ChatLineRecorder::Lines().clear();
  g_session.m_mapFlag18 = 0;
  mode_.SendMsg(MM_MAKE_PARTY, reinterpret_cast<intptr_t>(k24.c_str()), 0, 0);
  // The exact match also shows that the two refusals before this one raised no box.
  EXPECT_EQ(mode_.boxes, std::vector<int32_t>{531});
  mode_.SendMsg(MM_MAKE_PARTY, reinterpret_cast<intptr_t>("Team"), 0, 0);
  EXPECT_NE(windowMgr.WindowOf(WID_PARTYSETTINGWND), nullptr);
  // The name is not among the arguments: the mode has kept "Team" from MM_MAKE_PARTY and sends it
  // here in its 24-byte field.
  mode_.SendMsg(MM_REQ_PARTY_SETTINGS, 0, 1, 0);
  Expect("E8 01 54 65 61 6D 00*20 01 00", "the party made");

  mode_.SendMsg(MM_GUILD_MEMBER_STATUS, reinterpret_cast<intptr_t>("Ally"), 1, 0);
  mode_.SendMsg(MM_GUILD_MEMBER_STATUS, reinterpret_cast<intptr_t>("Ally"), 2, 0);
  // With the login display off, the last notice must add nothing, so the three notices together
  // leave a single line.
  g_session.m_showFriendLogin = 0;
  mode_.SendMsg(MM_GUILD_MEMBER_STATUS, reinterpret_cast<intptr_t>("Ally"), 0, 0);
  const auto& lines = ChatLineRecorder::Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The expected line is built from the table's own text, "m485 %s" becoming "m485 Ally", which
  // tells it apart from one made with message 486.
  std::string want = GetMsgStr(485);
  ASSERT_NE(want.find("%s"), std::string::npos);
  want.replace(want.find("%s"), 2, "Ally");
  EXPECT_EQ(lines[0].text, want);
  EXPECT_EQ(lines[0].colour, 0xFFFF00u);
}

}  // namespace
