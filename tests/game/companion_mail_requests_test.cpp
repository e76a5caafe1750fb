// The pet, companion, mail, auction, manner-point, administrator and remaining requests as the game
// mode sends them: one table of messages with the bytes expected or "not sent", each sent request
// checked against its length rule; then the mail texts at their limits, the auction search kinds,
// the pet emotions by intimacy and the equipment-view switch that also reaches the base mode.
#include <gtest/gtest.h>

#include <string>

#include "core/client_info.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/request_recorder.h"

namespace {

using qftest::ChatLineRecorder;
using qftest::RequestRecorder;

// Puts each request message straight into the game mode and compares the recorded bytes with a hex
// pattern, where "70*23" stands for 23 bytes of 0x70 and an empty pattern for no request. Expect
// follows each SendMsg, so a request is judged before the next one can mix with it. The messages
// also read and write global session fields, which SetUp gives known values and TearDown puts
// back.
class CompanionMailRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_clientInfo.m_serverType = SERVERTYPE_OMBREL;
    g_session.m_petIntimacy = 100;
    // The bytes of the slot all differ, so the shortcut row of the table shows the place and byte
    // order of each field: 02, then 04 03 02 01, then 06 05.
    g_session.m_shortcutSlots[4] = ShortcutSlot{2, 0x01020304, 0x0506};
  }
  void TearDown() override {
    g_clientInfo.m_serverType = SERVERTYPE_OMBREL;
    g_session.m_petIntimacy = 100;
    g_session.ClearShortcutSlots();
    // The attach request leaves its amount here.
    g_session.m_mailZeny = 0;
  }
  void Expect(const std::string& bytes, const std::string& label) {
    qftest::ExpectOneRequest(requests_, bytes, label);
  }

  plat::testing::FakeClock clock_{100000};
  // The recorders are declared before the mode, so they are still in place while it is destroyed.
  RequestRecorder requests_;
  ChatLineRecorder chat_;
  GameMode mode_;
};

// One message with its three values. Values left out of a row are 0, which for a text value means
// a null pointer.
struct CompanionRow {
  const char* label;
  int32_t message;
  std::string bytes;  // empty: not sent
  intptr_t a = 0, b = 0, c = 0;
};

// Lengths at the edge of the fields: 24 bytes fill a name field with no room for the ending zero,
// 23 are the longest that keep it, and 20 letters overrun the 16-byte map field.
const std::string kPet24(24, 'p'), kPet23(23, 'p'), kMap20 = "abcdefghijklmnopqrst";

std::vector<CompanionRow> CompanionRows() {
  const auto text = [](const std::string& s) { return reinterpret_cast<intptr_t>(s.c_str()); };
  // The rows keep bare pointers to these characters, so the strings are static and outlive the
  // returned table.
  static const std::string poring = "Poring", gm = "Admin", map = "prontera";
  // The 24-byte name fields of "Admin", "Poring" and 23 'p's.
  const std::string adminField = "41 64 6D 69 6E 00*19", poringField = "50 6F 72 69 6E 67 00*18",
                    pet23Field = "70*23 00";
  // Some rows pin a limit, not just a layout. The rename requests cut a 24-byte name to 23 and a
  // zero, while "by name 4" sends all 24. A long map name keeps 16 letters and no ending zero.
  // Manner points are held between 0 and 30000, so -5 goes out as 0 and 40000 as 30 75. The switch
  // sends 0 for 5, and the cell value 9 goes out as 1. Emotion -1, a missing name and shortcut
  // slot 27 send nothing.
  return {
      {"pet rename, 24 bytes", MM_REQ_PET_RENAME, "A5 01 " + pet23Field, text(kPet24)},
      {"pet rename, 23 bytes", MM_REQ_PET_RENAME, "A5 01 " + pet23Field, text(kPet23)},
      {"pet rename", MM_REQ_PET_RENAME, "A5 01 " + poringField, text(poring)},
      {"homunculus rename", MM_REQ_HOMUN_RENAME, "31 02 " + poringField, text(poring)},
      {"pet command", MM_REQ_PET_COMMAND, "A1 01 03", 3},
      {"homunculus command", MM_REQ_HOMUN_COMMAND, "2D 02 00 00 01", 1},
      {"mercenary command", MM_REQ_MERC_COMMAND, "9F 02 02", 2},
      {"pet emotion", MM_REQ_PET_EMOTION, "A9 01 0C 00 00 00", 12},
      {"pet emotion -1", MM_REQ_PET_EMOTION, "", -1},
      {"list 90 answer", MM_LISTSELECT90_ANSWER, "A7 01 03 00", 3},
      {"request 1a8", MM_REQ_1A8, "A8 01 03 00", 3},
      {"slot machine", MM_SLOT_MACHINE_RESULT, "9F 01 01 00 00 00", 1},
      {"mailbox", MM_REQ_OPEN_MAILBOX, "3F 02"},
      {"mail attachment reset", MM_REQ_MAIL_RESET_ATTACH, "46 02 01 00", 1},
      {"read mail", MM_REQ_READ_MAIL, "41 02 09 00 00 00", 9},
      {"attach", MM_REQ_MAIL_ATTACH, "47 02 00 00 88 13 00 00", 0, 5000},
      {"delete mail", MM_REQ_DELETE_MAIL, "43 02 09 00 00 00", 9},
      {"take the attachment", MM_REQ_MAIL_GET_ITEM, "44 02 09 00 00 00", 9},
      {"return mail", MM_REQ_MAIL_RETURN, "73 02 09 00 00 00 " + pet23Field, 9, text(kPet24)},
      {"auction reset", MM_REQ_AUCTION_RESET, "4B 02 01 00", 1},
      {"auction item", MM_REQ_AUCTION_ADD_ITEM, "4C 02 02 00 01 00 00 00", 2, 1},
      {"auction create", MM_REQ_AUCTION_CREATE,
       "4D 02 64 00 00 00 C8 00 00 00 18 00", 100, 200, 24},
      {"auction cancel", MM_REQ_AUCTION_CANCEL, "4E 02 07 00 00 00", 7},
      {"auction bid", MM_REQ_AUCTION_BID, "4F 02 07 00 00 00 2C 01 00 00", 7, 300},
      {"auction own list", MM_REQ_AUCTION_OWN_LIST, "5C 02 01 00", 1},
      {"auction close", MM_REQ_AUCTION_CLOSE, "5D 02 07 00 00 00", 7},
      {"manner -5", MM_GIVE_MANNER_POINT, "49 01 08 00 00 00 00 00 00", 8, 0, -5},
      {"manner 40000", MM_GIVE_MANNER_POINT, "49 01 08 00 00 00 01 30 75", 8, 1, 40000},
      {"manner 12", MM_GIVE_MANNER_POINT, "49 01 08 00 00 00 01 0C 00", 8, 1, 12},
      {"disconnect one", MM_REQ_DISCONNECT_CHARACTER, "CC 00 08 00 00 00", 8},
      {"disconnect all", MM_REQ_DISCONNECT_ALL, "CE 00"},
      {"create", MM_GM_CREATE, "3F 01 " + adminField, text(gm)},
      {"create without a name", MM_GM_CREATE, ""},
      {"map move", MM_GM_MAP_MOVE,
       "40 01 70 72 6F 6E 74 65 72 61 00*8 96 00 A0 00", text(map), 150, 160},
      {"map move, long name", MM_GM_MAP_MOVE,
       "40 01 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 01 00 02 00", text(kMap20), 1, 2},
      {"switch on", MM_GM_SWITCH, "97 01 01 00", 1},
      {"switch 5", MM_GM_SWITCH, "97 01 00 00", 5},
      {"set cell", MM_GM_SET_CELL, "98 01 03 00 04 00 01 00", 3, 4, 9},
      {"hide", MM_GM_HIDE, "9D 01 40 00 00 00", 0x40},
      {"by name", MM_GM_BY_NAME, "BA 01 " + adminField, text(gm)},
      {"by name 2", MM_GM_BY_NAME2, "BB 01 " + adminField, text(gm)},
      {"by name 3", MM_GM_BY_NAME3, "BC 01 " + adminField, text(gm)},
      {"by name 4, 24 bytes", MM_GM_BY_NAME4, "BD 01 70*24", text(kPet24)},
      {"by name 6", MM_GM_BY_NAME6, "12 02 " + adminField, text(gm)},
      {"billing", MM_REQ_BILLING_INFO, "C0 01"},
      {"list 99 answer", MM_LISTSELECT99_ANSWER, "CE 01 70 11 01 00", 70000},
      {"member name", MM_REQ_MEMBER_NAME, "DF 01 09 00 00 00", 9},
      {"request 119 answer", MM_REQUEST119_ANSWER, "54 02 01", 1},
      {"request 279", MM_REQ_279, "79 02"},
      {"escape menu", MM_ESCAPE_MENU_REQUEST, "92 02"},
      {"shortcut slot", MM_REQ_SHORTCUT_CHANGE, "BA 02 04 00 02 04 03 02 01 06 05", 4},
      {"shortcut slot 27", MM_REQ_SHORTCUT_CHANGE, "", 27},
  };
}

TEST_F(CompanionMailRequestsTest, EachMessageSendsItsBytesOrIsRefused) {
  for (const CompanionRow& row : CompanionRows()) {
    // SendMsg returns 0 for refused requests too, so only the recorder can tell the two apart.
    EXPECT_EQ(mode_.SendMsg(row.message, row.a, row.b, row.c), 0) << row.label;
    Expect(row.bytes, row.label);
  }
  // Left by the attach row, which sends 5000 as 88 13 00 00. No later row changes it.
  EXPECT_EQ(g_session.m_mailZeny, 5000);
}

TEST_F(CompanionMailRequestsTest, PetEmotionsOfIntimacy) {
  struct Case {
    int32_t intimacy;
    bool sent;
  } cases[] = {{890, false}, {899, false}, {900, true}, {1000, true}};
  // Emotion 50000 (50 C3 00 00) needs an intimacy of 900, and 899 is still refused. The table
  // above sends emotion 12 at an intimacy of 100, so the limit does not hold for every emotion.
  for (const Case& c : cases) {
    g_session.m_petIntimacy = c.intimacy;
    mode_.SendMsg(MM_REQ_PET_EMOTION, 50000, 0, 0);
    Expect(c.sent ? "A9 01 50 C3 00 00" : "", std::to_string(c.intimacy));
  }
}

TEST_F(CompanionMailRequestsTest, MannerPointsAreNotSentOnAGuildServer) {
  g_clientInfo.m_serverType = SERVERTYPE_GUILD;
  mode_.SendMsg(MM_GIVE_MANNER_POINT, 8, 0, 5);
  Expect("", "guild server");
}

TEST_F(CompanionMailRequestsTest, RequestAnswersCarryTheRequester) {
  // The answers take both ids from the mode, not from the message. Only the second value travels,
  // as the last four bytes: 1 for the first answer and 0 for the second.
  mode_.m_requesterAccountId = 0x0A;
  mode_.m_requesterCharId = 0x0B;
  mode_.SendMsg(MM_REQUEST104_ANSWER, 0, 1, 0);
  Expect("E3 01 0A 00 00 00 0B 00 00 00 01 00 00 00", "104");
  mode_.SendMsg(MM_REQUEST105_ANSWER, 0, 0, 0);
  Expect("F7 01 0A 00 00 00 0B 00 00 00 00 00 00 00", "105");
}

TEST_F(CompanionMailRequestsTest, MailTextsAreCutToTheirFields) {
  // A mail without a body is 69 bytes: 4 for id and length, 24 for the receiver, 40 for the title
  // and one zero. A body of 2048 - 69 = 1979 bytes therefore makes a packet of exactly 2048, whose
  // length field reads 00 08. Receiver and title are cut to 23 and 39 bytes plus a zero, but a
  // body of 5000 bytes stops the whole mail.
  const std::string receiver(30, 'r'), title(50, 't'), body2k(2048 - 69, 'b'),
      body5000(5000, 'b');
  struct Case {
    const char* label;
    const std::string* receiver;
    const std::string* title;
    const std::string* body;
    std::string bytes;
  } cases[] = {
      {"empty", nullptr, nullptr, nullptr, "48 02 45 00 00*24 00*40 00"},
      {"long names", &receiver, &title, nullptr, "48 02 45 00 72*23 00 74*39 00 00"},
      {"a body to 2048 bytes", nullptr, nullptr, &body2k,
       "48 02 00 08 00*24 00*40 62*" + std::to_string(body2k.size()) + " 00"},
      {"a body of 5000 bytes", nullptr, nullptr, &body5000, ""},
  };
  // A null entry is passed on as 0, and its field is then expected to be all zeros.
  const auto p = [](const std::string* s) { return s ? reinterpret_cast<intptr_t>(s->c_str()) : 0; };
  for (const Case& c : cases) {
    mode_.SendMsg(MM_REQ_SEND_MAIL, p(c.receiver), p(c.title), p(c.body));
    Expect(c.bytes, c.label);
  }
}

TEST_F(CompanionMailRequestsTest, AuctionSearchKinds) {
  const std::string shortName = "Axe";
  // The kind decides which field carries the value: kind 4 fills the 24-byte name, kind 5 the
  // four-byte number, and kind 1 leaves both zero. A name of 24 bytes takes the whole field
  // without an ending zero. The last two bytes are the third value, 2 in each case.
  struct Case {
    int32_t kind;
    intptr_t value;
    std::string bytes;
  } cases[] = {
      {4, reinterpret_cast<intptr_t>(shortName.c_str()), "51 02 04 00 00*4 41 78 65 00*21 02 00"},
      {4, reinterpret_cast<intptr_t>(kPet24.c_str()), "51 02 04 00 00*4 70*24 02 00"},
      {5, 0x01020304, "51 02 05 00 04 03 02 01 00*24 02 00"},
      {1, 0x01020304, "51 02 01 00 00*4 00*24 02 00"},
  };
  for (const Case& c : cases) {
    mode_.SendMsg(MM_REQ_AUCTION_SEARCH, c.kind, c.value, 2);
    Expect(c.bytes, std::to_string(c.kind));
  }
}

TEST_F(CompanionMailRequestsTest, EquipmentViewSwitchAlsoReachesTheBase) {
  mode_.SendMsg(MM_REQ_EQUIP_OPEN, 1, 0, 0);
  // Four zero bytes stand between the id and the switch value.
  Expect("D8 02 00 00 00 00 01 00 00 00", "open");
}

TEST_F(CompanionMailRequestsTest, NameLookupsShowTheName) {
  // Tested apart from the table because this request also writes a chat line, the name in
  // brackets.
  mode_.SendMsg(MM_GM_BY_NAME5, reinterpret_cast<intptr_t>("Admin"), 0, 0);
  Expect("13 02 41 64 6D 69 6E 00*19", "by name 5");
  const auto& lines = ChatLineRecorder::Lines();
  // Stops the test here if no line was written, since the checks below read the first one.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "[ Admin ]");
  EXPECT_EQ(lines[0].colour, 0x6EFA9Bu);
}

}  // namespace
