// The mail packets through the pump: the list only while the mailbox is open and only the
// records the packet holds, the opened mail with its five-blank title and bounded text, the
// answers to sending, taking out, attaching, deleting and returning, the new-mail notice and the
// mailbox window.
#include <gtest/gtest.h>

#include "game/notice_packet_fixture.h"
#include "game/requests/request_messages.h"

namespace qftest {
namespace {

// Feeds hand-built mail packets to the client and checks what they leave in g_session, in the chat
// lines and in the messages recorded for the mail windows. List and Content build the two
// variable-length packets, while the short fixed-size answers are written inline. Tests that open
// or delete mail feed a list first, because those packets change entries of the shared
// g_session.m_mailList. windows_ and notice_ keep adding up during a test, so a test either clears
// windows_ before a step or expects the whole sequence.
class MailPackets : public NoticePacketTest {
 protected:
  void SetUp() override {
    NoticePacketTest::SetUp();
    // g_session is global and outlives the test, so mails or items left by another test would
    // change the ids and counts compared here.
    g_session.m_mailList.clear();
    g_session.m_inventory.clear();
  }
  void TearDown() override {
    g_session.m_mailList.clear();
    g_session.m_inventory.clear();
    g_session.m_zeny = g_session.m_mailZeny = 0;
    NoticePacketTest::TearDown();
  }
  // A list of `count` claimed records, `records` of them present (mail id 100 + i, title "t<i>",
  // read flag i % 2, sender "s<i>").
  static std::vector<uint8_t> List(uint32_t count, int records, size_t trailing = 0) {
    PacketBuilder b = PacketBuilder::Variable(0x0240);
    b.U32(4, count);
    for (int i = 0; i < records; ++i) {
      // Records start after the 8-byte header and take 73 bytes each: id 4, title 40, read flag 1,
      // sender 24 and a last 4-byte value. Record 1 therefore starts at 81. The count in the
      // header is independent of this loop, so a test can claim more records than it supplies.
      const size_t at = 8 + 73 * size_t(i);
      b.U32(at, uint32_t(100 + i)).Text(at + 4, "t" + std::to_string(i), 40);
      b.U8(at + 44, uint8_t(i % 2)).Text(at + 45, "s" + std::to_string(i), 24).U32(at + 69, 7);
    }
    if (trailing) b.Append(std::string(trailing, '\x01'));
    return b.Build();
  }
  static std::vector<uint8_t> Content(uint32_t mailId, const std::string& title,
                                      const std::string& text) {
    PacketBuilder b = PacketBuilder::Variable(0x0242);
    b.U32(4, mailId).Text(8, title, 40).Text(48, "Ann", 24).U32(76, 500).U16(84, 1201);
    b.Raw(99, text.data(), text.size());
    return b.Build();
  }
  static std::vector<uint32_t> Ids() {
    std::vector<uint32_t> ids;
    for (const MailListEntry& m : g_session.m_mailList) ids.push_back(m.mailId);
    return ids;
  }
};

TEST_F(MailPackets, ListNeedsTheMailboxAndTakesOnlyTheRecordsThere) {
  Feed(List(2, 2));
  EXPECT_TRUE(g_session.m_mailList.empty()) << "the mailbox is closed";
  windowMgr.MakeWindow(WID_MAILWRITEWND);
  Feed(List(2, 2));
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{100, 101}));
  EXPECT_EQ(g_session.m_mailList[1].title, "t1");
  EXPECT_EQ(g_session.m_mailList[1].isRead, 1);
  EXPECT_EQ(g_session.m_mailList[1].sender, "s1");
  EXPECT_EQ(windows_.MessageIds(WID_MAILWRITEWND), (std::vector<int>{60}));

  // Hostile counts: 1000 claimed in a 100-byte packet, a partial record, a bare header.
  Feed(List(1000, 1, 100 - 81));
  // Header and one record take 81 bytes, and the 19 left over are fewer than the 73 a second
  // record needs. The single id also shows that a new list replaces the two earlier entries
  // instead of adding to them.
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{100}));
  Feed(List(3, 2, 72));
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{100, 101}));
  windows_.Clear();
  Feed(List(5, 0));
  EXPECT_TRUE(g_session.m_mailList.empty());
  EXPECT_TRUE(windows_.MessageIds(WID_MAILWRITEWND).empty()) << "a bare header refreshes nothing";
  // Again a bare header, but with a claimed count of 0: a truly empty mailbox does refresh the
  // window, unlike five claimed records that are not there.
  Feed(List(0, 0));
  EXPECT_EQ(windows_.MessageIds(WID_MAILWRITEWND), (std::vector<int>{60}));
}

TEST_F(MailPackets, OpenedMailKeepsItsRecordAndMarksTheListEntryRead) {
  windowMgr.MakeWindow(WID_MAILWRITEWND);
  Feed(List(2, 2));
  windows_.Clear();
  Feed(Content(100, "", "hello"));
  // This is a reference, so the checks after each later Feed read the current record. The record
  // begins at byte 4 of the packet: the title moves from 8 to 4, the sender from 48 to 44 and the
  // 500 from 76 to 72.
  const auto& record = g_session.m_openedMail;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[4]), 6), std::string("     \0", 6))
      << "an empty title shows five blanks";
  EXPECT_EQ(record[0], 100);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[44]), 3), "Ann");
  EXPECT_EQ(record[72], 500 & 0xff);
  ASSERT_EQ(windows_.MessageIds(WID_MAILREADWND), (std::vector<int>{60}));
  EXPECT_EQ(windows_.Of(WID_MAILREADWND)[0].data, "hello");
  // Entry 0 was listed with read flag 0, so the 1 comes from opening mail 100.
  EXPECT_EQ(g_session.m_mailList[0].isRead, 1);
  EXPECT_EQ(windows_.MessageIds(WID_MAILWRITEWND), (std::vector<int>{60}));

  Feed(Content(101, "Title", std::string("ab\0cd", 5)));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[4])), "Title");
  EXPECT_EQ(windows_.Of(WID_MAILREADWND).back().data, "ab");

  // 98 bytes: shorter than the header, dropped.
  std::vector<uint8_t> cut = Content(102, "Cut", "");
  cut.resize(98);
  // The length field is lowered together with the vector, so the packet agrees with itself and is
  // refused only for ending one byte before offset 99, where the text starts.
  cut[2] = 98;
  windows_.Clear();
  Feed(cut);
  EXPECT_TRUE(windows_.Of(WID_MAILREADWND).empty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[4])), "Title");
}

TEST_F(MailPackets, AnswerLines) {
  windowMgr.MakeWindow(WID_MAILWRITEWND);
  windowMgr.MakeWindow(WID_MAILREADWND);
  Feed(PacketBuilder(0x0245, 3).U8(2, 0).Build());
  Feed(PacketBuilder(0x0245, 3).U8(2, 1).Build());
  Feed(PacketBuilder(0x0245, 3).U8(2, 2).Build());
  EXPECT_EQ(windows_.MessageIds(WID_MAILREADWND), (std::vector<int>{UM_REFRESHITEM, UM_COMMAND}));
  EXPECT_EQ(windows_.Of(WID_MAILREADWND)[1].a[0], 119);

  // These are set beforehand so that the cleared values below must come from the answer. Result 1
  // clears them but keeps the read window; result 0 closes that window.
  g_session.m_mailSent = g_session.m_auctionState = 1;
  g_session.m_mailAttachItem.SetItemName(1201);
  Feed(PacketBuilder(0x0249, 3).U8(2, 1).Build());
  EXPECT_EQ(g_session.m_mailSent, 0);
  EXPECT_EQ(g_session.m_auctionState, 0);
  EXPECT_TRUE(g_session.m_mailAttachItem.m_itemName.empty());
  EXPECT_NE(windowMgr.WindowOf(WID_MAILREADWND), nullptr);
  Feed(PacketBuilder(0x0249, 3).U8(2, 0).Build());
  EXPECT_EQ(windowMgr.WindowOf(WID_MAILREADWND), nullptr);
  EXPECT_EQ(windows_.MessageIds(WID_MAILWRITEWND), (std::vector<int>{105, 60}));
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{"m1029/ffffff", "m1030/ff", "m1127/ff",
                                                       "m1032/ff", "m1031/ffffff"}));
}

// Attaching: a refusal drops the attachment; an accepted item or zeny leaves the inventory or the
// purse by the amount asked for.
TEST_F(MailPackets, AttachAnswers) {
  windowMgr.MakeWindow(WID_MAILWRITEWND);
  g_session.AddInventoryItem(IdentifiedItem(5, 1201, 10));
  // m_mailZeny holds the amount asked for in both cases. With item index 5 it counts pieces, 10 -
  // 4 = 6, and with index 0 further down it is zeny, 1000 - 300 = 700.
  g_session.m_mailZeny = 4;
  Feed(PacketBuilder(0x0255, 5).I16(2, 5).U8(4, 0).Build());
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 6);
  g_session.m_zeny = 1000;
  g_session.m_mailZeny = 300;
  Feed(PacketBuilder(0x0255, 5).I16(2, 0).U8(4, 0).Build());
  EXPECT_EQ(g_session.m_zeny, 700);
  Feed(PacketBuilder(0x0255, 5).I16(2, 5).U8(4, 2).Build());
  EXPECT_TRUE(notice_.chat.empty());
  Feed(PacketBuilder(0x0255, 5).I16(2, 5).U8(4, 1).Build());
  EXPECT_TRUE(notice_.ShowedChat());
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{"m1126/ff"}));
  EXPECT_EQ(windows_.MessageIds(WID_MAILWRITEWND), (std::vector<int>{104}));
}

TEST_F(MailPackets, DeleteReturnNewMailAndTheMailbox) {
  windowMgr.MakeWindow(WID_MAILWRITEWND);
  Feed(List(2, 2));
  windowMgr.MakeWindow(WID_MAILREADWND);
  windows_.Clear();
  // The non-zero result at offset 6 is a refusal, so both entries stay. The two zero results after
  // it remove 101 and then 100.
  Feed(PacketBuilder(0x0257, 8).U32(2, 101).I16(6, 1).Build());
  EXPECT_EQ(Ids().size(), 2u);
  Feed(PacketBuilder(0x0257, 8).U32(2, 101).I16(6, 0).Build());
  Feed(PacketBuilder(0x0257, 8).U32(2, 100).I16(6, 0).Build());
  EXPECT_TRUE(g_session.m_mailList.empty()) << "deleting the last mail leaves an empty list";
  EXPECT_EQ(windowMgr.WindowOf(WID_MAILREADWND), nullptr);
  EXPECT_EQ(windows_.MessageIds(WID_MAILWRITEWND), (std::vector<int>{60, 60}));

  const size_t sentBefore = notice_.messages.size();
  Feed(PacketBuilder(0x0274, 8).U32(2, 1).I16(6, 3).Build());
  Feed(PacketBuilder(0x0274, 8).U32(2, 1).I16(6, 0).Build());
  // A notice with mail id 0 tells the player nothing: the expected lines hold a single m1101 for
  // the two notices.
  Feed(PacketBuilder(0x024a, 70).U32(2, 0).Text(6, "ignored", 40).Build());
  // Forty letters fill the title field and leave no room for a terminator, so the title has to end
  // with the field and not run on into the sender.
  Feed(PacketBuilder(0x024a, 70)
           .U32(2, 55)
           .Text(6, std::string(40, 'T'), 40)
           .Text(46, "Bo", 24)
           .Build());
  EXPECT_EQ(g_session.m_newMail.mailId, 55u);
  EXPECT_EQ(g_session.m_newMail.title, std::string(40, 'T'));
  EXPECT_EQ(g_session.m_newMail.sender, "Bo");
  EXPECT_EQ(notice_.Sent(MM_REQ_OPEN_MAILBOX), 2);
  EXPECT_EQ(notice_.messages.size(), sentBefore + 2);
  EXPECT_EQ(notice_.Lines(),
            (std::vector<std::string>{"m1039/ff", "m1038/ffffff", "m1038/ffffff", "m1177/ff",
                                      "m1176/ffffff", "m1101/4fc6fe"}));

  Feed(PacketBuilder(0x0260, 6).U32(2, 1).Build());
  EXPECT_EQ(windowMgr.WindowOf(WID_MAILWRITEWND), nullptr);
  // A value other than 0 and 1 opens nothing. The 0 that follows opens the window and asks for the
  // mailbox, which takes the count from 2 to 3.
  Feed(PacketBuilder(0x0260, 6).U32(2, 7).Build());
  EXPECT_EQ(windowMgr.WindowOf(WID_MAILWRITEWND), nullptr);
  Feed(PacketBuilder(0x0260, 6).U32(2, 0).Build());
  EXPECT_NE(windowMgr.WindowOf(WID_MAILWRITEWND), nullptr);
  EXPECT_EQ(notice_.Sent(MM_REQ_OPEN_MAILBOX), 3);
}

}  // namespace
}  // namespace qftest
