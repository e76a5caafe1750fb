// The chat room packets through the pump into the real chat room window: creation answers, the
// sign and entering a room with hostile member records, arrivals, departures, roles, settings
// and the room's end.
#include <gtest/gtest.h>

#include "game/packet_handler_fixture.h"
#include "session/tables/msg_string_table.h"
#include "support/numbered_msg_table.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_static_text.h"
#include "windows/social/social_windows.h"
#include "windows/social/ui_chat_room_wnd.h"
#include "windows/social/ui_chat_wnd.h"

namespace {

using qftest::PacketBuilder;

// Packets built byte by byte go through the pump, and the tests then read the chat log, the mode's
// room records and the real room window. A room window opens in two ways: from a creation answer
// of 0, using the room info the mode already holds, or from a member list 0x00db for a room whose
// sign 0x00d7 came first. Tests that enter a room therefore send the sign before the list. Later
// packets change that window or close it, so the tests look it up again through Room() instead of
// keeping a pointer.
class ChatRoomPacketTest : public qftest::PacketHandlerTest {
 protected:
  // The base setup comes first because the message table is loaded with its kit_, and the
  // factories are registered before MakeWindow asks for the chat window.
  void SetUp() override {
    PacketHandlerTest::SetUp();
    qftest::LoadNumberedMsgTable(kit_, {}, SERVICE_KOREA + 1);
    windowMgr.SetScreenSize(640, 480);
    RegisterSocialWindows();
    g_session.SetCharName("Me");
    chat_ = dynamic_cast<UIChatWnd*>(windowMgr.MakeWindow(WID_CHATWND));
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    PacketHandlerTest::TearDown();
  }
  // Null when no room window is open, which the tests use as the sign that a room was refused or
  // has ended.
  UIChatRoomWnd* Room() {
    return dynamic_cast<UIChatRoomWnd*>(windowMgr.WindowOf(WID_CHATROOMWND));
  }
  std::string LastChatLine() {
    const auto& rows = chat_->NormalLog()->m_items;
    return rows.empty() ? "" : rows.back();
  }
  // Signs 0x00d7 and changes 0x00df share this layout: fixed fields up to the flag in byte 16,
  // then the title, whose length sets the packet's length.
  static std::vector<uint8_t> Sign(uint16_t id, uint32_t owner, uint32_t room, uint16_t limit,
                                   uint16_t count, uint8_t isPublic, const std::string& title) {
    return PacketBuilder::Variable(id)
        .U32(4, owner)
        .U32(8, room)
        .U16(12, limit)
        .U16(14, count)
        .U8(16, isPublic)
        .Append(title)
        .Build();
  }
  UIChatWnd* chat_ = nullptr;
};

TEST_F(ChatRoomPacketTest, CreationAnswers) {
  Pump(PacketBuilder(0x00d6, 3).U8(2, 1).Build());
  EXPECT_EQ(LastChatLine(), GetMsgStr(65));
  Pump(PacketBuilder(0x00d6, 3).U8(2, 2).Build());
  EXPECT_EQ(LastChatLine(), GetMsgStr(66));
  EXPECT_EQ(Room(), nullptr);
  // The answer is three bytes long and carries no title or limit, so the window can get them only
  // from the mode; they must be set before the answer arrives.
  mode_.m_chatRoomInfo.m_chatRoomTitle = "Mine";
  mode_.m_chatRoomInfo.m_chatRoomLimit = 5;
  mode_.m_chatRoomInfo.m_chatRoomPublic = 1;
  Pump(PacketBuilder(0x00d6, 3).U8(2, 0).Build());
  EXPECT_EQ(LastChatLine(), GetMsgStr(64));
  ASSERT_NE(Room(), nullptr);
  EXPECT_EQ(Room()->MemberRows(), (std::vector<std::string>{"Me"}));
  EXPECT_EQ(Room()->m_members["Me"], 0);
  EXPECT_EQ(Room()->m_titleLabel->m_fullText, std::string(GetMsgStr(90)) + "Mine (1/5)");
}

TEST_F(ChatRoomPacketTest, EnteringARoomWithHostileMembers) {
  const std::string longTitle(80, 't');
  // The sign claims 30 people in a room limited to 20, and its title is longer than the 60
  // characters kept.
  Pump(Sign(0x00d7, 4444, 77, 20, 30, 0, longTitle));
  EXPECT_EQ(mode_.m_chatRoomSigns[77], 4444u);
  const std::string unterminated(24, 'u');
  auto members = PacketBuilder::Variable(0x00db).U32(4, 77);
  const struct {
    uint32_t role;
    std::string name;
  } records[] = {{1, "Zed"}, {0, "Boss"}, {5, unterminated}, {1, "Zed"}, {1, "Me"}};
  // Records start at byte 8 and take 28 bytes, 4 for the role and 24 for the name, so the fifth
  // starts at 8 + 4 * 28 = 120.
  size_t at = 8;
  for (const auto& r : records) {
    members.U32(at, r.role).Text(at + 4, r.name, 24);
    at += 28;
  }
  // Rows go in as Zed, Boss, the long name; the second Zed re-sorts them to Boss, Zed, the long
  // name; Me comes after that and stays last.
  Pump(members.Build());
  ASSERT_NE(Room(), nullptr);
  // The duplicate is not listed twice; it rebuilds the list in name order.
  EXPECT_EQ(Room()->MemberRows(), (std::vector<std::string>{"Boss", "Zed", unterminated, "Me"}));
  EXPECT_EQ(Room()->m_members["Boss"], 0);
  // A role of 5 in the packet ends up as 1.
  EXPECT_EQ(Room()->m_members[unterminated], 1);
  EXPECT_EQ(Room()->m_roomInfo.m_chatRoomTitle, std::string(60, 't'));
  // The five records count here, the repeated Zed included, not the four listed names or the
  // sign's 30.
  EXPECT_EQ(Room()->m_roomInfo.m_chatRoomValue2, 5);
  EXPECT_EQ(Room()->m_titleLabel->m_fullText.find("(5/20)") != std::string::npos, true);
}

TEST_F(ChatRoomPacketTest, AnEmptyMemberListAndAnUnknownRoom) {
  Pump(PacketBuilder::Variable(0x00db).U32(4, 9).Build());
  EXPECT_EQ(Room(), nullptr) << "no sign: the room is unknown";
  Pump(Sign(0x00d7, 1, 9, 2, 0, 1, "Empty"));
  Pump(PacketBuilder::Variable(0x00db).U32(4, 9).Build());
  ASSERT_NE(Room(), nullptr);
  EXPECT_TRUE(Room()->MemberRows().empty());
}

TEST_F(ChatRoomPacketTest, ArrivalsDeparturesRolesAndTheEnd) {
  Pump(Sign(0x00d7, 4444, 77, 20, 1, 1, "Tea"));
  Pump(PacketBuilder::Variable(0x00db).U32(4, 77).U32(8, 0).Text(12, "Boss", 24).Build());
  ASSERT_NE(Room(), nullptr);
  // Bytes 2 and 3 give the head count after the arrival, which replaces the window's count.
  Pump(PacketBuilder(0x00dc, 28).U16(2, 2).Text(4, "Ann", 24).Build());
  EXPECT_EQ(Room()->MemberRows(), (std::vector<std::string>{"Boss", "Ann"}));
  EXPECT_EQ(Room()->m_roomInfo.m_chatRoomValue2, 2);
  ASSERT_FALSE(Room()->m_log->m_items.empty());
  EXPECT_EQ(Room()->m_log->m_lineColors.back(), 0x808000u);
  Pump(PacketBuilder(0x00e1, 30).U32(2, 0).Text(6, "Ann", 24).Build());
  // A role change for a name that is not in the room must not add a member.
  Pump(PacketBuilder(0x00e1, 30).U32(2, 0).Text(6, "Nobody", 24).Build());
  EXPECT_EQ(Room()->m_members["Ann"], 0);
  // Looked up with count, since operator[] would itself insert the missing name.
  EXPECT_EQ(Room()->m_members.count("Nobody"), 0u);
  Pump(PacketBuilder(0x00dd, 29).U16(2, 1).Text(4, "Ann", 24).U8(28, 1).Build());
  EXPECT_EQ(Room()->MemberRows(), (std::vector<std::string>{"Boss"}));
  EXPECT_EQ(Room()->m_log->m_lineColors.back(), 0x80u);
  Pump(Sign(0x00df, 4444, 77, 3, 1, 0, "Coffee"));
  EXPECT_EQ(Room()->m_roomInfo.m_chatRoomTitle, "Coffee");
  EXPECT_EQ(Room()->m_roomInfo.m_chatRoomLimit, 3);
  // The player leaving closes the window.
  Pump(PacketBuilder(0x00dd, 29).U16(2, 0).Text(4, "Me", 24).U8(28, 0).Build());
  // One more round without a packet runs before the window is looked up.
  Pump({});
  EXPECT_EQ(Room(), nullptr);
  // A room's end closes its window.
  Pump(Sign(0x00d7, 4444, 77, 20, 1, 1, "Tea"));
  // A list without records is enough to open the window, so the room's end has something to close.
  Pump(PacketBuilder::Variable(0x00db).U32(4, 77).Build());
  ASSERT_NE(Room(), nullptr);
  Pump(PacketBuilder(0x00d8, 6).U32(2, 78).Build());
  EXPECT_NE(Room(), nullptr) << "another room";
  Pump(PacketBuilder(0x00d8, 6).U32(2, 77).Build());
  EXPECT_EQ(Room(), nullptr);
}

TEST_F(ChatRoomPacketTest, SignsOverOwnersAndClosedRoomsLeaveNothingBehind) {
  qftest::RecordingActor* owner = PlaceActor(4444, 1);
  // No actor with id 5555 is placed, so there is nobody to show the sign over.
  Pump(Sign(0x00d7, 5555, 9, 2, 1, 1, "Away"));
  EXPECT_EQ(mode_.m_chatRoomSigns[9], 5555u) << "an absent owner is only recorded";
  Pump(Sign(0x00d7, 4444, 77, 20, 3, 1, std::string(80, 't')));
  ASSERT_EQ(owner->Of(OM_CHATROOM_SIGN_ON).size(), 1u);
  // A room never signed adds no entry; a closed room takes its sign and entries away.
  Pump(PacketBuilder(0x00d8, 6).U32(2, 12345).Build());
  EXPECT_EQ(mode_.m_chatRoomSigns.count(12345), 0u);
  Pump(PacketBuilder(0x00d8, 6).U32(2, 77).Build());
  EXPECT_EQ(owner->Of(OM_CHATROOM_SIGN_OFF).size(), 1u);
  EXPECT_EQ(mode_.m_chatRoomSigns.count(77), 0u);
  EXPECT_EQ(mode_.m_chatRoomSignInfo.count(77), 0u);
  // Ending the same room twice must not send the owner a second sign-off; the count stays at one.
  Pump(PacketBuilder(0x00d8, 6).U32(2, 77).Build());
  EXPECT_EQ(owner->Of(OM_CHATROOM_SIGN_OFF).size(), 1u);
}

TEST_F(ChatRoomPacketTest, MemberNamesAreNeverAFormat) {
  // Replaces the setup's table so that the arrival and departure lines have a %s for the name. A
  // name used as a format in its turn would read arguments that were not passed.
  qftest::LoadNumberedMsgTable(kit_, {{179, "in:%s"}, {180, "out:%s"}}, SERVICE_KOREA + 1);
  Pump(Sign(0x00d7, 4444, 77, 20, 1, 1, "Tea"));
  Pump(PacketBuilder::Variable(0x00db).U32(4, 77).U32(8, 0).Text(12, "Boss", 24).Build());
  ASSERT_NE(Room(), nullptr);
  Pump(PacketBuilder(0x00dc, 28).U16(2, 2).Text(4, "%s%n%d", 24).Build());
  Pump(PacketBuilder(0x00dd, 29).U16(2, 1).Text(4, "%s%n%d", 24).U8(28, 0).Build());
  const auto& rows = Room()->m_log->m_items;
  // Stops the test before rows.size() - 2 can wrap round on a shorter log.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], "in:%s%n%d");
  EXPECT_EQ(rows.back(), "out:%s%n%d");
}

TEST_F(ChatRoomPacketTest, JoinRefusals) {
  const struct {
    uint8_t result;
    int msg;
  } cases[] = {{0, 67}, {1, 7}, {2, 68}, {4, 55}, {5, 432}, {6, 433}, {7, 434}};
  for (const auto& c : cases) {
    // Set again for each case, so the check below shows that this answer cleared it.
    mode_.m_isChatRoomReqPending = 1;
    Pump(PacketBuilder(0x00da, 3).U8(2, c.result).Build());
    EXPECT_EQ(LastChatLine(), GetMsgStr(c.msg)) << int(c.result);
    EXPECT_EQ(mode_.m_isChatRoomReqPending, 0);
  }
  // Taken after the listed answers; 3 and 200 must add no line to it.
  const size_t rows = chat_->NormalLog()->m_items.size();
  Pump(PacketBuilder(0x00da, 3).U8(2, 3).Build());
  Pump(PacketBuilder(0x00da, 3).U8(2, 200).Build());
  EXPECT_EQ(chat_->NormalLog()->m_items.size(), rows);
}

}  // namespace
