// The point, premium, boss, rental, party-loot, damaged-equipment and book notices through the
// pump: their lines and values, the balloon of the premium notice by service, the boss mark by
// kind, the one-minute rental warning, the loot and damage notices only about party members, and
// the book window or its missing-book line.
#include <gtest/gtest.h>

#include "game/notice_packet_fixture.h"
#include "session/tables/code_page_text.h"
#include "support/named_item_tables.h"
#include "ui/language/language.h"

namespace qftest {
namespace {

class PointBossBookPackets : public NoticePacketTest {
 protected:
  void SetUp() override {
    NoticePacketTest::SetUp();
    LoadNumberedMsgTable(kit_,
                         {{853, "%d-%d-%d"},
                          {1271, "rates %d %d %d"},
                          {1224, "%s in %d:%d"},
                          {1225, "%s here"},
                          {1256, "%s %d min"},
                          {1257, "%s soon"},
                          {1258, "%s gone"},
                          {1261, "%s in a minute"},
                          {1270, "%s %d s"},
                          {1276, "%s took %s"},
                          {1300, "own %s"},
                          {1301, "%s lost %s"}},
                         SERVICE_KOREA + 1);
    g_session.m_partyMembers.clear();
    g_session.ClearEquipSlots();
  }
  void TearDown() override {
    g_session.m_partyMembers.clear();
    g_session.ClearEquipSlots();
    NoticePacketTest::TearDown();
  }
  static void AddMember(int32_t accountId, const std::string& name) {
    PartyFriendInfo m;
    m.m_isValid = 1;
    m.m_accountId = accountId;
    m.m_name = name;
    g_session.m_partyMembers.push_back(m);
  }
  // The lines of both kinds, in order, as "1:text/colour" and "2:text/colour".
  std::vector<std::string> BothKinds() const {
    std::vector<std::string> out;
    for (const ChatMsg& m : notice_.chat) {
      if (m.message == UIMGR_CHATLINE) out.push_back("1:" + m.text + "/" + DealMode::Hex(m.colour));
      if (m.message == UIMGR_CHATLINE2)
        out.push_back("2:" + m.text + "/" + DealMode::Hex(m.colour));
    }
    return out;
  }
};

TEST_F(PointBossBookPackets, PvpAndSlayerPoints) {
  Feed(PacketBuilder(0x0210, 22).U32(2, 1).U32(6, 2).I32(10, 3).I32(14, -4).I32(18, 5).Build());
  EXPECT_TRUE(notice_.ShowedChat());
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{"3--4-5/ffff00"}));
  notice_.chat.clear();
  Feed(PacketBuilder(0x0236, 10).U32(2, 7).U32(6, 9).Build());
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{"m953/cdcdcd"}));
}

// The premium notice: its rates in the balloon (the Korean service also in the chat), Vietnam's
// and Brazil's messages as they stand; an empty message restarts the balloon's time only.
TEST_F(PointBossBookPackets, PremiumNoticeByService) {
  const struct {
    int32_t service, exp;
    std::string text;
    bool chat;
  } cases[] = {
      {SERVICE_KOREA, 10, "rates 10 20 30", true},  {SERVICE_AMERICA, 10, "rates 10 20 30", false},
      {SERVICE_VIETNAM, -50, "m1124", false},       {SERVICE_VIETNAM, -100, "m1125", false},
      {SERVICE_VIETNAM, 5, "rates 5 20 30", false}, {SERVICE_BRAZIL, 5, "m1125", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.service << " " << c.exp);
    g_clientInfo.m_serviceType = c.service;
    notice_.chat.clear();
    Feed(PacketBuilder(0x027b, 14).I32(2, c.exp).I32(6, 20).I32(10, 30).Build());
    EXPECT_EQ(notice_.BalloonText(), c.text);
    EXPECT_EQ(notice_.Balloon()->m_textColor, 0x62B0FFu);
    EXPECT_EQ(notice_.Balloon()->m_shadowColor, 0u);
    EXPECT_EQ(notice_.Lines(),
              c.chat ? std::vector<std::string>{c.text + "/62b0ff"} : std::vector<std::string>{});
  }
  LoadNumberedMsgTable(kit_, {{1271, ""}}, SERVICE_KOREA + 1);
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  clock_.Advance(5000);
  notice_.chat.clear();
  Feed(PacketBuilder(0x027b, 14).Build());
  EXPECT_EQ(notice_.m_noticeBalloonTime, clock_.TimeMs());
  EXPECT_EQ(notice_.BalloonText(), "m1125") << "an empty text shows nothing new";
  EXPECT_TRUE(notice_.chat.empty());
}

// Every boss notice first clears the mark; kind 1 sets it silently, kind 2 names the boss, kind
// 3 tells the time until it comes.
TEST_F(PointBossBookPackets, BossNoticeByKind) {
  const struct {
    uint8_t kind;
    uint16_t hours, minutes;
    int32_t markX;
    std::string line;
  } cases[] = {
      {1, 0, 0, 12, ""},
      {0, 0, 0, -1, "m1223"},
      {2, 0, 0, 12, "Boss%s here"},
      {3, 2, 30, -1, "Boss%s in 2:30"},
      {3, 0, 1, -1, "Boss%s in a minute"},
      {3, 0, 5, -1, "Boss%s in 0:5"},
      {4, 0, 0, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    notice_.chat.clear();
    notice_.m_bossX = notice_.m_bossY = 3;
    Feed(PacketBuilder(0x0293, 70)
             .U8(2, c.kind)
             .U32(3, 12)
             .U32(7, 34)
             .U16(11, c.hours)
             .U16(13, c.minutes)
             .Text(19, "Boss%s", 51)
             .Build());
    EXPECT_EQ(notice_.m_bossX, c.markX);
    EXPECT_EQ(notice_.m_bossY, c.markX < 0 ? -1 : 34);
    const std::vector<std::string> expected =
        c.line.empty()
            ? std::vector<std::string>{}
            : std::vector<std::string>{"1:" + c.line + "/ffffff", "2:" + c.line + "/ffffff"};
    EXPECT_EQ(BothKinds(), expected);
    EXPECT_EQ(notice_.ShowedChat(), !c.line.empty());
  }
}

// A rental item about to expire: minutes when there is one, else seconds; exactly one minute adds
// the warning. An expired one leaves the inventory.
TEST_F(PointBossBookPackets, RentalItemNotices) {
  NamedItemTables names({{1201, "Knife"}});
  const struct {
    uint32_t seconds;
    std::vector<std::string> lines;
  } cases[] = {
      {90, {"1:Knife 1 min/ffff", "2:Knife 1 min/ffff", "1:Knife soon/ffff", "2:Knife soon/ffff"}},
      {45, {"1:Knife 45 s/ffff", "2:Knife 45 s/ffff"}},
      {150, {"1:Knife 2 min/ffff", "2:Knife 2 min/ffff"}},
  };
  for (const auto& c : cases) {
    notice_.chat.clear();
    Feed(PacketBuilder(0x0298, 8).U16(2, 1201).U32(4, c.seconds).Build());
    EXPECT_EQ(BothKinds(), c.lines) << c.seconds;
    EXPECT_TRUE(notice_.ShowedChat());
  }

  g_session.m_inventory.clear();
  g_session.AddInventoryItem(IdentifiedItem(5, 1201, 2));
  notice_.chat.clear();
  Feed(PacketBuilder(0x0299, 6).I16(2, 5).U16(4, 1201).Build());
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 1);
  EXPECT_TRUE(notice_.ShowedChat());
  EXPECT_EQ(BothKinds(), (std::vector<std::string>{"1:Knife gone/ffff", "2:Knife gone/ffff"}));
  g_session.m_inventory.clear();
}

// A party member's loot and damaged equipment are told only about party members (and the own
// damaged equipment only when something is worn there).
TEST_F(PointBossBookPackets, PartyLootAndDamagedEquipment) {
  NamedItemTables names({{1201, "Knife"}, {2301, "Shirt"}});
  AddMember(7001, "Ann");
  const auto loot = [](uint32_t account) {
    return PacketBuilder(0x02b8, 22)
        .U32(2, account)
        .U16(6, 1201)
        .U8(8, 1)
        .U16(19, 2)
        .U8(21, 4)
        .Build();
  };
  Feed(loot(kOwnId));
  Feed(loot(7002));
  EXPECT_TRUE(notice_.chat.empty());
  Feed(loot(7001));
  ASSERT_EQ(notice_.chat.size(), 1u);
  EXPECT_EQ(notice_.chat[0].text, "Ann took Knife");
  EXPECT_EQ(notice_.chat[0].colour, 0xFFFF00u);
  EXPECT_EQ(notice_.chat[0].kind, 8);

  const auto damaged = [](uint16_t location, uint32_t account) {
    return PacketBuilder(0x02bb, 8).U16(2, location).U32(4, account).Build();
  };
  const struct {
    uint16_t location;
    uint32_t account;
    std::string line;
  } cases[] = {
      {0, 7001, ""},
      {16, kOwnId, ""},
      {2, 7002, ""},
      {2, 7001, "Ann lost m1302"},
      {32, 7001, "Ann lost m1302"},
      {16, 7001, "Ann lost m1303"},
      {4, 7001, "Ann lost "},
  };
  for (const auto& c : cases) {
    notice_.chat.clear();
    Feed(damaged(c.location, c.account));
    EXPECT_EQ(notice_.Lines(), c.line.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.line + "/ff"})
        << c.location << " " << c.account;
  }
  ItemInfo shirt = IdentifiedItem(9, 2301, 1, 5);
  shirt.m_location = 16;
  g_session.m_equipSlots[4] = shirt;
  notice_.chat.clear();
  Feed(damaged(16, kOwnId));
  ASSERT_EQ(notice_.chat.size(), 2u);
  EXPECT_EQ(notice_.chat[1].text, "own Shirt");
  EXPECT_EQ(notice_.chat[1].kind, 12);
}

// A book opens its window with the id text and the page when its file is there (Germany's in
// the language folder); otherwise a line says there is no such book.
TEST_F(PointBossBookPackets, BookOpensItsWindowOrSaysItIsMissing) {
  kit_.Write("book/7.txt", "page one");
  kit_.Write("german/book/8.txt", "seite");
  Feed(PacketBuilder(0x0294, 10).U32(2, 7).U32(6, 3).Build());
  ASSERT_EQ(windows_.MessageIds(WID_BOOKWND), (std::vector<int>{94}));
  EXPECT_EQ(windows_.Of(WID_BOOKWND)[0].data, "7");
  EXPECT_EQ(windows_.Of(WID_BOOKWND)[0].a[1], 221);
  EXPECT_EQ(windows_.Of(WID_BOOKWND)[0].a[2], 3);
  EXPECT_TRUE(notice_.chat.empty());

  Feed(PacketBuilder(0x0294, 10).U32(2, 8).U32(6, 1).Build());
  EXPECT_EQ(windows_.Of(WID_BOOKWND).size(), 1u);
  EXPECT_TRUE(notice_.ShowedChat());
  EXPECT_EQ(notice_.Lines(),
            (std::vector<std::string>{"There is no such book./ff"}));

  CLanguage german;
  german.m_languageFolder = "german\\";
  CLanguage* const saved = g_language;
  g_language = &german;
  g_clientInfo.m_serviceType = SERVICE_GERMANY;
  Feed(PacketBuilder(0x0294, 10).U32(2, 8).U32(6, 1).Build());
  EXPECT_EQ(windows_.Of(WID_BOOKWND).size(), 2u);
  Feed(PacketBuilder(0x0294, 10).U32(2, 7).U32(6, 1).Build());
  EXPECT_EQ(windows_.Of(WID_BOOKWND).size(), 2u) << "Germany reads the language folder only";
  g_language = saved;
}

}  // namespace
}  // namespace qftest
