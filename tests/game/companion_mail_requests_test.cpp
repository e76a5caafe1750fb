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

class CompanionMailRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_clientInfo.m_serverType = SERVERTYPE_OMBREL;
    g_session.m_petIntimacy = 100;
    g_session.m_shortcutSlots[4] = ShortcutSlot{2, 0x01020304, 0x0506};
  }
  void TearDown() override {
    g_clientInfo.m_serverType = SERVERTYPE_OMBREL;
    g_session.m_petIntimacy = 100;
    g_session.ClearShortcutSlots();
    g_session.m_mailZeny = 0;
  }
  void Expect(const std::string& bytes, const std::string& label) {
    qftest::ExpectOneRequest(requests_, bytes, label);
  }

  plat::testing::FakeClock clock_{100000};
  RequestRecorder requests_;
  ChatLineRecorder chat_;
  GameMode mode_;
};

struct CompanionRow {
  const char* label;
  int32_t message;
  intptr_t a, b, c;
  std::string bytes;  // empty: not sent
};

const std::string kPet24(24, 'p'), kPet23(23, 'p'), kMap20 = "abcdefghijklmnopqrst";

std::vector<CompanionRow> CompanionRows() {
  const auto text = [](const std::string& s) { return reinterpret_cast<intptr_t>(s.c_str()); };
  static const std::string poring = "Poring", gm = "Admin", map = "prontera";
  return {
      {"pet rename, 24 bytes", MM_REQ_PET_RENAME, text(kPet24), 0, 0, "A5 01 70*23 00"},
      {"pet rename, 23 bytes", MM_REQ_PET_RENAME, text(kPet23), 0, 0, "A5 01 70*23 00"},
      {"pet rename", MM_REQ_PET_RENAME, text(poring), 0, 0, "A5 01 50 6F 72 69 6E 67 00*18"},
      {"homunculus rename", MM_REQ_HOMUN_RENAME, text(poring), 0, 0, "31 02 50 6F 72 69 6E 67 00*18"},
      {"pet command", MM_REQ_PET_COMMAND, 3, 0, 0, "A1 01 03"},
      {"homunculus command", MM_REQ_HOMUN_COMMAND, 1, 0, 0, "2D 02 00 00 01"},
      {"mercenary command", MM_REQ_MERC_COMMAND, 2, 0, 0, "9F 02 02"},
      {"pet emotion", MM_REQ_PET_EMOTION, 12, 0, 0, "A9 01 0C 00 00 00"},
      {"pet emotion -1", MM_REQ_PET_EMOTION, -1, 0, 0, ""},
      {"list 90 answer", MM_LISTSELECT90_ANSWER, 3, 0, 0, "A7 01 03 00"},
      {"request 1a8", MM_REQ_1A8, 3, 0, 0, "A8 01 03 00"},
      {"slot machine", MM_SLOT_MACHINE_RESULT, 1, 0, 0, "9F 01 01 00 00 00"},
      {"mailbox", MM_REQ_OPEN_MAILBOX, 0, 0, 0, "3F 02"},
      {"mail attachment reset", MM_REQ_MAIL_RESET_ATTACH, 1, 0, 0, "46 02 01 00"},
      {"read mail", MM_REQ_READ_MAIL, 9, 0, 0, "41 02 09 00 00 00"},
      {"attach", MM_REQ_MAIL_ATTACH, 0, 5000, 0, "47 02 00 00 88 13 00 00"},
      {"take the attachment", MM_REQ_MAIL_GET_ITEM, 9, 0, 0, "43 02 09 00 00 00"},
      {"delete mail", MM_REQ_DELETE_MAIL, 9, 0, 0, "44 02 09 00 00 00"},
      {"return mail", MM_REQ_MAIL_RETURN, 9, text(kPet24), 0, "73 02 09 00 00 00 70*23 00"},
      {"auction reset", MM_REQ_AUCTION_RESET, 1, 0, 0, "4B 02 01 00"},
      {"auction item", MM_REQ_AUCTION_ADD_ITEM, 2, 1, 0, "4C 02 02 00 01 00 00 00"},
      {"auction create", MM_REQ_AUCTION_CREATE, 100, 200, 24,
       "4D 02 64 00 00 00 C8 00 00 00 18 00"},
      {"auction cancel", MM_REQ_AUCTION_CANCEL, 7, 0, 0, "4E 02 07 00 00 00"},
      {"auction bid", MM_REQ_AUCTION_BID, 7, 300, 0, "4F 02 07 00 00 00 2C 01 00 00"},
      {"auction own list", MM_REQ_AUCTION_OWN_LIST, 1, 0, 0, "5C 02 01 00"},
      {"auction close", MM_REQ_AUCTION_CLOSE, 7, 0, 0, "5D 02 07 00 00 00"},
      {"manner -5", MM_GIVE_MANNER_POINT, 8, 0, -5, "49 01 08 00 00 00 00 00 00"},
      {"manner 40000", MM_GIVE_MANNER_POINT, 8, 1, 40000, "49 01 08 00 00 00 01 30 75"},
      {"manner 12", MM_GIVE_MANNER_POINT, 8, 1, 12, "49 01 08 00 00 00 01 0C 00"},
      {"disconnect one", MM_REQ_DISCONNECT_CHARACTER, 8, 0, 0, "CC 00 08 00 00 00"},
      {"disconnect all", MM_REQ_DISCONNECT_ALL, 0, 0, 0, "CE 00"},
      {"create", MM_GM_CREATE, text(gm), 0, 0, "3F 01 41 64 6D 69 6E 00*19"},
      {"create without a name", MM_GM_CREATE, 0, 0, 0, ""},
      {"map move", MM_GM_MAP_MOVE, text(map), 150, 160,
       "40 01 70 72 6F 6E 74 65 72 61 00*8 96 00 A0 00"},
      {"map move, long name", MM_GM_MAP_MOVE, text(kMap20), 1, 2,
       "40 01 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 01 00 02 00"},
      {"switch on", MM_GM_SWITCH, 1, 0, 0, "97 01 01 00"},
      {"switch 5", MM_GM_SWITCH, 5, 0, 0, "97 01 00 00"},
      {"set cell", MM_GM_SET_CELL, 3, 4, 9, "98 01 03 00 04 00 01 00"},
      {"hide", MM_GM_HIDE, 0x40, 0, 0, "9D 01 40 00 00 00"},
      {"by name", MM_GM_BY_NAME, text(gm), 0, 0, "BA 01 41 64 6D 69 6E 00*19"},
      {"by name 2", MM_GM_BY_NAME2, text(gm), 0, 0, "BB 01 41 64 6D 69 6E 00*19"},
      {"by name 3", MM_GM_BY_NAME3, text(gm), 0, 0, "BC 01 41 64 6D 69 6E 00*19"},
      {"by name 4, 24 bytes", MM_GM_BY_NAME4, text(kPet24), 0, 0, "BD 01 70*24"},
      {"by name 6", MM_GM_BY_NAME6, text(gm), 0, 0, "12 02 41 64 6D 69 6E 00*19"},
      {"billing", MM_REQ_BILLING_INFO, 0, 0, 0, "C0 01"},
      {"list 99 answer", MM_LISTSELECT99_ANSWER, 70000, 0, 0, "CE 01 70 11 01 00"},
      {"member name", MM_REQ_MEMBER_NAME, 9, 0, 0, "DF 01 09 00 00 00"},
      {"request 119 answer", MM_REQUEST119_ANSWER, 1, 0, 0, "54 02 01"},
      {"request 279", MM_REQ_279, 0, 0, 0, "79 02"},
      {"escape menu", MM_ESCAPE_MENU_REQUEST, 0, 0, 0, "92 02"},
      {"shortcut slot", MM_REQ_SHORTCUT_CHANGE, 4, 0, 0, "BA 02 04 00 02 04 03 02 01 06 05"},
      {"shortcut slot 27", MM_REQ_SHORTCUT_CHANGE, 27, 0, 0, ""},
  };
}

TEST_F(CompanionMailRequestsTest, EachMessageSendsItsBytesOrIsRefused) {
  for (const CompanionRow& row : CompanionRows()) {
    EXPECT_EQ(mode_.SendMsg(row.message, row.a, row.b, row.c), 0) << row.label;
    Expect(row.bytes, row.label);
  }
  EXPECT_EQ(g_session.m_mailZeny, 5000);
}

TEST_F(CompanionMailRequestsTest, PetEmotionsOfIntimacy) {
  struct Case {
    int32_t intimacy;
    bool sent;
  } cases[] = {{890, false}, {899, false}, {900, true}, {1000, true}};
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
  mode_.m_requesterAccountId = 0x0A;
  mode_.m_requesterCharId = 0x0B;
  mode_.SendMsg(MM_REQUEST104_ANSWER, 0, 1, 0);
  Expect("E3 01 0A 00 00 00 0B 00 00 00 01 00 00 00", "104");
  mode_.SendMsg(MM_REQUEST105_ANSWER, 0, 0, 0);
  Expect("F7 01 0A 00 00 00 0B 00 00 00 00 00 00 00", "105");
}

TEST_F(CompanionMailRequestsTest, MailTextsAreCutToTheirFields) {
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
  const auto p = [](const std::string* s) { return s ? reinterpret_cast<intptr_t>(s->c_str()) : 0; };
  for (const Case& c : cases) {
    mode_.SendMsg(MM_REQ_SEND_MAIL, p(c.receiver), p(c.title), p(c.body));
    Expect(c.bytes, c.label);
  }
}

TEST_F(CompanionMailRequestsTest, AuctionSearchKinds) {
  const std::string shortName = "Axe";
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
  Expect("D8 02 00 00 00 00 01 00 00 00", "open");
}

TEST_F(CompanionMailRequestsTest, NameLookupsShowTheName) {
  mode_.SendMsg(MM_GM_BY_NAME5, reinterpret_cast<intptr_t>("Admin"), 0, 0);
  Expect("13 02 41 64 6D 69 6E 00*19", "by name 5");
  const auto& lines = ChatLineRecorder::Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "[ Admin ]");
  EXPECT_EQ(lines[0].colour, 0x6EFA9Bu);
}

}  // namespace
