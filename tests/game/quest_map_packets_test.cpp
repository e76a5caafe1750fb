// The quest, map-property and small notice packets through the pump: the quest list and its
// changes with hostile hunt counts and end dates, the map properties with rows outside the table,
// MVP lines, the warp list, attack ranges, compass marks, picture names of every shape, manner and
// place notices, the quit answer, monster reports, the partner's name and the target prompts.
#include <gtest/gtest.h>

#include "actor/actor_messages.h"
#include "core/mode.h"
#include "game/game_mode_messages.h"
#include "game/notice_packet_fixture.h"
#include "support/named_item_tables.h"

namespace qftest {
namespace {

// The tests write to g_session, which outlives each of them, so the fixture keeps a copy of the
// map-information table and its current row for the whole test. A test may therefore fill or clear
// the table freely.
class QuestMapPackets : public NoticePacketTest {
 protected:
  // The base fixture is set up first. The quest list is then emptied so that the sizes the tests
  // check count just the quests they feed.
  void SetUp() override {
    NoticePacketTest::SetUp();
    g_session.m_questList.clear();
    savedMapInfo_ = g_session.m_mapInfo;
    savedIndex_ = g_session.m_mapInfoIndex;
  }
  // The table and index go back to their saved values, while the PK flags and the attack range are
  // reset to fixed ones. A test that changes other session fields has to reset those itself.
  void TearDown() override {
    g_session.m_questList.clear();
    g_session.m_mapInfo = savedMapInfo_;
    g_session.m_mapInfoIndex = savedIndex_;
    g_session.m_pkFlag = g_session.m_pkFlagDefault = 0;
    g_session.m_attackRange = 20;
    NoticePacketTest::TearDown();
  }
  // One quest's end time, hunt count and three hunts (mob 1001 + i, count 10 + i, "mob<i>"; the
  // first name fills its 24 bytes) at `at`.
  static void Missions(PacketBuilder& b, size_t at, uint32_t endTime, int16_t hunts) {
    // The block takes 96 bytes: end time at +0, hunt count at +4, then three hunts of 30 bytes
    // from +6. All three hunts are written whatever `hunts` says, so a count of 40 or -1
    // contradicts the data that follows it.
    b.U32(at, endTime).I16(at + 4, hunts);
    for (size_t i = 0; i < 3; ++i) {
      // With `at` 16 the hunts start at 22, 52 and 82, and the last one ends at 112. Within a hunt
      // the mob id is at +0, the count at +4 and the name at +6.
      const size_t h = at + 6 + 30 * i;
      b.U32(h, uint32_t(1001 + i)).I16(h + 4, int16_t(10 + i));
      b.Text(h + 6, i == 0 ? std::string(24, 'M') : "mob" + std::to_string(i), 24);
    }
  }
  // Builds the quest list packet: the number of quests at 4, then 5-byte records from 8, each an
  // id and an active flag.
  static std::vector<uint8_t> QuestList(std::initializer_list<std::pair<uint32_t, uint8_t>> q) {
    PacketBuilder b = PacketBuilder::Variable(0x02b1);
    b.U32(4, uint32_t(q.size()));
    size_t at = 8;
    for (const auto& [id, active] : q) {
      b.U32(at, id).U8(at + 4, active);
      at += 5;
    }
    // This byte lies beyond the records that the number at 4 announces. A reader that went by the
    // packet's length alone would meet a record with one of its five bytes.
    b.U8(at, 9);  // a partial record
    return b.Build();
  }
  // Returns a pointer into the session's own list, or nullptr for an unlisted id. Look the quest
  // up again after each Feed that may change the list, since an older pointer may no longer be
  // valid.
  static const QuestRecord* Quest(int32_t id) {
    for (const QuestRecord& q : g_session.m_questList)
      if (q.m_questId == id) return &q;
    return nullptr;
  }
  decltype(g_session.m_mapInfo) savedMapInfo_{};
  int32_t savedIndex_ = 0;
};

TEST_F(QuestMapPackets, QuestListAndMissions) {
  Feed(QuestList({{11, 1}, {12, 0}}));
  ASSERT_EQ(g_session.m_questList.size(), 2u);
  EXPECT_EQ(Quest(12)->m_isActive, 0);

  // Missions for quest 11 (ending 2026-03-14 00:00 UTC), for an unlisted quest and for quest 12
  // with hostile hunt counts.
  const struct {
    // `hunts` is the count sent and `kept` the number of missions expected. The packet holds three
    // hunts, so 40 is cut to 3 and -1 becomes 0.
    int16_t hunts;
    size_t kept;
  } counts[] = {{2, 2}, {40, 3}, {-1, 0}};
  for (const auto& c : counts) {
    PacketBuilder b = PacketBuilder::Variable(0x02b2);
    // Three records follow, each 104 bytes long, at 8, 112 and 216. The quest id comes first and
    // the Missions block starts 8 bytes into the record, so the blocks are at 16, 120 and 224.
    b.U32(4, 3);
    b.U32(8, 11);
    // The sum is the day's midnight plus 13 hours and 7 minutes, which the checks below expect as
    // hour 13 and minute 7. A conversion to local time would shift them.
    Missions(b, 16, 1773446400 + 3600 * 13 + 60 * 7, c.hunts);
    b.U32(112, 99);
    Missions(b, 120, 0, 3);
    b.U32(216, 12);
    Missions(b, 224, 0, 1);
    Feed(b.Build());
    const QuestRecord* q = Quest(11);
    // The same quest is fed on every pass, so the sizes 2, 3 and 0 also show that new missions
    // replace the old ones. Appending would give 5 on the second pass.
    ASSERT_EQ(q->m_missions.size(), c.kept) << c.hunts;
    EXPECT_EQ(q->m_year, 2026);
    EXPECT_EQ(q->m_month, 3);
    EXPECT_EQ(q->m_day, 14);
    EXPECT_EQ(q->m_hour, 13);
    EXPECT_EQ(q->m_minute, 7);
    // The pass with count -1 leaves no missions, so indexing them there would read outside the
    // container.
    if (c.kept >= 2) {
      EXPECT_EQ(q->m_missions[0].monsterId, 1001);
      EXPECT_EQ(q->m_missions[0].count, 10);
      // The sent name has no terminating zero within its 24 bytes. All 24 letters must survive and
      // the string must still end after them.
      EXPECT_EQ(std::string(q->m_missions[0].name), std::string(24, 'M'));
      EXPECT_EQ(std::string(q->m_missions[1].name), "mob1");
    }
    EXPECT_EQ(Quest(99), nullptr) << "missions of an unlisted quest are skipped";
    EXPECT_EQ(Quest(12)->m_hour, 0) << "an end time of 0 keeps hour and minute 0";
  }

  // An update of a listed hunt, of a mob not hunted, of an unlisted quest.
  PacketBuilder update = PacketBuilder::Variable(0x02b5);
  // An update carries its record count at 4 and 10-byte records from 6: quest id, mob id and new
  // count. They start at 6, 16 and 26 here. Quest 12 has one hunt, mob 1001, from the last pass
  // above, so the first record matches it.
  update.I16(4, 3).U32(6, 12).U32(10, 1001).I16(14, 77);
  update.U32(16, 12).U32(20, 5555).I16(24, 88).U32(26, 98).U32(30, 1001).I16(34, 1);
  Feed(update.Build());
  // The size is still 1, so the record for mob 5555 changed no hunt and added none.
  ASSERT_EQ(Quest(12)->m_missions.size(), 1u);
  EXPECT_EQ(Quest(12)->m_missions[0].count, 77);

  // The list gave quest 12 the flag 0, so the 1 can come only from this packet.
  Feed(PacketBuilder(0x02b7, 7).U32(2, 12).U8(6, 1).Build());
  EXPECT_EQ(Quest(12)->m_isActive, 1);
  Feed(PacketBuilder(0x02b4, 6).U32(2, 12).Build());
  EXPECT_EQ(Quest(12), nullptr);
  EXPECT_EQ(g_session.m_questList.size(), 1u);
}

// An added quest comes with its hunts; adding a listed one changes nothing, not even its flag.
TEST_F(QuestMapPackets, QuestAddKeepsAListedQuest) {
  Feed(QuestList({{11, 0}}));
  // The added quest has its id at 2, its flag at 6 and its Missions block at 11, which ends
  // exactly at the packet's 107 bytes.
  const auto add = [](uint32_t id, uint8_t active) {
    PacketBuilder b(0x02b3, 107);
    b.U32(2, id).U8(6, active);
    Missions(b, 11, 1773446400, 2);
    return b.Build();
  };
  // This differs from the listed quest in both flag and hunts, so a replaced or merged quest would
  // show in either check.
  Feed(add(11, 1));
  EXPECT_EQ(Quest(11)->m_isActive, 0);
  EXPECT_TRUE(Quest(11)->m_missions.empty());
  Feed(add(13, 1));
  ASSERT_NE(Quest(13), nullptr);
  EXPECT_EQ(Quest(13)->m_isActive, 1);
  EXPECT_EQ(Quest(13)->m_missions.size(), 2u);
  // The end time is exactly midnight, so a conversion to a zone west of UTC would give day 13.
  EXPECT_EQ(Quest(13)->m_day, 14);
}

// The map properties: the PK flag starts from its default, the types set the world's flags, the
// current row's values 9 and 15 add theirs; a type outside the table's rows changes nothing.
TEST_F(QuestMapPackets, MapProperties) {
  // Writes each world flag as one digit, then a slash and the PK flag, so "0100/1" means that the
  // second flag and the PK flag are 1. A single digit is enough as long as the values stay below
  // 10.
  const auto flags = [this] {
    std::string out;
    for (uint32_t f : world_.m_mapFlags) out += char('0' + f);
    return out + "/" + std::to_string(g_session.m_pkFlag);
  };
  // The service matters because 0x0199 clears the table outside the Korean one, as the end of this
  // test shows. The column values set for each case would be lost.
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  // In the 0x0199 cases the current row stays 4, while 0x01d6 makes its type the current row. With
  // type 12 and value 15 set, the index becomes 12 and the PK flag 1. Types 30 and -1 keep index 4
  // and the PK flag 5.
  const struct {
    uint16_t id;
    int16_t type;
    int32_t column9, column15;
    std::string flags;
    int32_t index;
  } cases[] = {
      {0x0199, 1, 0, 0, "1000/0", 4},   {0x0199, 5, 0, 0, "1000/0", 4},
      {0x0199, 2, 0, 0, "0001/0", 4},   {0x0199, 3, 0, 0, "0100/1", 4},
      {0x0199, 4, 0, 0, "0000/0", 4},   {0x0199, 7, 0, 1, "0000/1", 4},
      {0x01d6, 6, 1, 0, "1000/0", 6},   {0x01d6, 11, 1, 0, "0000/0", 11},
      {0x01d6, 7, 1, 0, "0100/1", 7},   {0x01d6, 8, 0, 0, "0100/1", 8},
      {0x01d6, 18, 0, 0, "0100/1", 18}, {0x01d6, 19, 0, 0, "1010/0", 19},
      {0x01d6, 12, 0, 1, "0000/1", 12}, {0x01d6, 30, 1, 1, "0000/5", 4},
      {0x01d6, -1, 1, 1, "0000/5", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.type);
    std::fill(std::begin(world_.m_mapFlags), std::end(world_.m_mapFlags), 0u);
    g_session.m_mapInfoIndex = 4;
    g_session.m_pkFlagDefault = 0;
    // The 5 differs from the default 0, so it tells an ignored packet, which leaves 5, from one
    // that started again from the default.
    g_session.m_pkFlag = 5;
    // Every row gets the same two values, so they apply whichever row the packet makes current.
    for (auto& row : g_session.m_mapInfo) {
      row[9] = c.column9;
      row[15] = c.column15;
    }
    notice_.chat.clear();
    Feed(PacketBuilder(c.id, 4).I16(2, c.type).Build());
    EXPECT_EQ(flags(), c.flags);
    EXPECT_EQ(g_session.m_mapInfoIndex, c.index);
    EXPECT_EQ(notice_.Lines(), c.id == 0x0199 && c.type == 4
                                   ? std::vector<std::string>{"m855/9b9bff"}
                                   : std::vector<std::string>{});
  }
  // Outside the Korean service the first notice clears the map-information table.
  g_session.m_mapInfo[3][2] = 9;
  // The 9 marks a cell that a cleared table would lose. It survives under the Korean service, and
  // the same packet sets it to 0 once the service is changed.
  Feed(PacketBuilder(0x0199, 4).I16(2, 0).Build());
  EXPECT_EQ(g_session.m_mapInfo[3][2], 9);
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  Feed(PacketBuilder(0x0199, 4).I16(2, 0).Build());
  EXPECT_EQ(g_session.m_mapInfo[3][2], 0);
}

// The server's row of the map-information table: the values it carries (at most 20, sign-
// extended) replace the row's first ones, the row becomes the current one and the switches follow
// it; a row outside the table changes nothing.
TEST_F(QuestMapPackets, MapInformationRowFromTheServer) {
  // The row index is at 4 and the values follow from 6, one byte each. A -1 travels as 0xFF and
  // must come back as -1, not 255.
  const auto row = [](int16_t index, const std::vector<int8_t>& values) {
    PacketBuilder b = PacketBuilder::Variable(0x02e7);
    b.I16(4, index);
    for (size_t i = 0; i < values.size(); ++i) b.U8(6 + i, uint8_t(values[i]));
    return b.Build();
  };
  // Filling the table with 5 makes cells the packet does not carry recognisable, and gives the
  // switches read from them a value other than 0.
  for (auto& r : g_session.m_mapInfo) r.fill(5);
  g_session.m_pkFlag = 1;
  std::fill(std::begin(world_.m_mapFlags), std::end(world_.m_mapFlags), 0u);
  Feed(row(3, {-1, 2, 127}));
  EXPECT_EQ(g_session.m_mapInfoIndex, 3);
  EXPECT_EQ(g_session.m_mapInfo[3][0], -1);
  EXPECT_EQ(g_session.m_mapInfo[3][2], 127);
  EXPECT_EQ(g_session.m_mapInfo[3][3], 5) << "the values not sent are kept";
  EXPECT_EQ(g_session.m_pkFlag, 1);
  EXPECT_EQ(g_session.m_mapFlagRanking, 1);
  EXPECT_EQ(world_.m_mapFlags[World::kMapFlagA], 1u);
  EXPECT_EQ(world_.m_mapFlags[World::kMapFlagB], 1u);

  // There are 25 values, five more than are used. The 9 at position 20 is the first surplus one,
  // and row 5's first cell is checked because an overrun of row 4 would show there.
  std::vector<int8_t> all(25, 0);
  all[20] = 9;
  Feed(row(4, all));
  EXPECT_EQ(g_session.m_mapInfoIndex, 4);
  EXPECT_EQ(g_session.m_pkFlag, 0) << "a zero in value 15 clears the PK flag";
  EXPECT_EQ(g_session.m_mapFlag16 + g_session.m_mapFlagRanking + g_session.m_mapFlag18, 0);
  EXPECT_EQ(g_session.m_mapInfo[5][0], 5) << "the values past 20 go nowhere";
  EXPECT_EQ(world_.m_mapFlags[World::kMapFlagA], 1u) << "the world's flags are never cleared here";

  for (int16_t outside : {30, -1}) {
    Feed(row(outside, {1, 1, 1}));
    EXPECT_EQ(g_session.m_mapInfoIndex, 4);
  }
  // TearDown does not touch these three switches, so the test resets them itself.
  g_session.m_mapFlag16 = g_session.m_mapFlagRanking = g_session.m_mapFlag18 = 0;
  // Nothing is checked for 0x0283 except that the handled count grows by exactly one.
  const uint64_t ignoredBefore = notice_.GetPacketStats().Total(PacketOutcome::kHandled);
  Feed(PacketBuilder(0x0283, 6).U32(2, 1).Build());
  EXPECT_EQ(notice_.GetPacketStats().Total(PacketOutcome::kHandled), ignoredBefore + 1);
}

TEST_F(QuestMapPackets, MvpNotices) {
  NamedItemTables names({{607, "Berry"}});
  Feed(PacketBuilder(0x010a, 4).U16(2, 607).Build());
  // The number is above 2147483647, the largest signed 32-bit value, so the line is right only if
  // it is printed as unsigned. As signed it would read -1294967296.
  Feed(PacketBuilder(0x010b, 6).U32(2, 3000000000u).Build());
  Feed(PacketBuilder(0x010d, 2).Build());
  EXPECT_TRUE(notice_.ShowedChat());
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{"m143Berrym144/ffff00",
                                                       "m1453000000000m146/ffff00", "m147/ff"}));
  RecordingActor* other = AddActor(3001);
  Feed(PacketBuilder(0x010c, 6).U32(2, kOwnId).Build());
  Feed(PacketBuilder(0x010c, 6).U32(2, 3001).Build());
  // No actor has the id 3999, so this notice must reach neither of the two actors checked below.
  Feed(PacketBuilder(0x010c, 6).U32(2, 3999).Build());
  EXPECT_EQ(player_->Of(OM_MVP).size(), 1u);
  EXPECT_EQ(other->Of(OM_MVP).size(), 1u);
}

TEST_F(QuestMapPackets, WarpListMemoAndAttackRange) {
  PacketBuilder warp(0x011c, 68);
  // The names take 16 bytes each, starting at 4. The slots at 20 and 52 are left blank and get no
  // entry, and the name at 36 fills its slot without a terminating zero.
  warp.U16(2, 27).Text(4, "prontera.gat", 16).Text(36, std::string(16, 'w'), 16);
  Feed(warp.Build());
  Feed(warp.Build());
  EXPECT_EQ(windows_.MadeCount(WID_WARPLISTWND), 2) << "the list is made anew";
  std::vector<std::string> entries;
  // Message 59 carries a number and the others carry text. In "59:27" the 27 is the packet's
  // value, while in "27:cancel" it is the window message.
  for (const WindowMsg& m : windows_.Of(WID_WARPLISTWND))
    entries.push_back(std::to_string(m.message) + ":" +
                      (m.message == 59 ? std::to_string(m.a[0]) : m.data));
  EXPECT_EQ(entries, (std::vector<std::string>{
                         "59:27", "27:prontera.gat", "27:" + std::string(16, 'w'), "27:cancel",
                         "59:27", "27:prontera.gat", "27:" + std::string(16, 'w'), "27:cancel"}));

  // Four answers give three lines, so one of them is silent. The lines go to both kinds of chat
  // line.
  for (uint8_t r : {0, 1, 2, 3}) Feed(PacketBuilder(0x011e, 3).U8(2, r).Build());
  EXPECT_EQ(notice_.LinesOf(UIMGR_CHATLINE),
            (std::vector<std::string>{"m217/ffff00", "m214/ff", "m216/ff"}));
  EXPECT_EQ(notice_.LinesOf(UIMGR_CHATLINE2).size(), 3u);

  RecordingActor* target = AddActor(3001);
  // After the target's id come the target's cell (5, 6), the player's cell (7, 8) and the range 9.
  // Both actors are put on their cells and the player is told to approach the target.
  Feed(PacketBuilder(0x0139, 16)
           .U32(2, 3001)
           .I16(6, 5)
           .I16(8, 6)
           .I16(10, 7)
           .I16(12, 8)
           .I16(14, 9)
           .Build());
  EXPECT_EQ(g_session.m_attackRange, 9);
  ASSERT_EQ(target->Of(OM_SET_CELL).size(), 1u);
  EXPECT_EQ(target->Of(OM_SET_CELL)[0].a, 5);
  ASSERT_EQ(player_->Of(OM_SET_CELL).size(), 1u);
  EXPECT_EQ(player_->Of(OM_SET_CELL)[0].b, 8);
  ASSERT_EQ(player_->Of(OM_APPROACH_TARGET).size(), 1u);
  EXPECT_EQ(player_->Of(OM_APPROACH_TARGET)[0].a, 3001);
  Feed(PacketBuilder(0x013a, 4).I16(2, 14).Build());
  EXPECT_EQ(g_session.m_attackRange, 14);
}

TEST_F(QuestMapPackets, CompassMarks) {
  // The type at 6 chooses between setting a mark (1) and erasing it (2), and the byte at 18 is the
  // key in the mark table.
  const auto compass = [](uint32_t type, uint8_t mark) {
    return PacketBuilder(0x0144, 23)
        .U32(2, 50)
        .U32(6, type)
        .U32(10, 11)
        .U32(14, 22)
        .U8(18, mark)
        .U32(19, 0x00123456)
        .Build();
  };
  Feed(compass(1, 4));
  ASSERT_EQ(notice_.m_miniMapMarks.count(4), 1u);
  // This reference points into the table, so it must not be used after the mark is erased further
  // down.
  const MiniMapMark& m = notice_.m_miniMapMarks[4];
  EXPECT_EQ(m.x, 11);
  EXPECT_EQ(m.y, 22);
  EXPECT_EQ(m.type, 1);
  // The packet's colour has 0 in its top byte, and the stored one has it set to FF.
  EXPECT_EQ(m.colour, 0xFF123456u);
  EXPECT_EQ(m.time, clock_.TimeMs());
  Feed(compass(2, 9));
  EXPECT_EQ(notice_.m_miniMapMarks.size(), 1u) << "erasing a missing mark removes nothing";
  Feed(compass(2, 4));
  EXPECT_TRUE(notice_.m_miniMapMarks.empty());
}

// A picture name is a bare data name: folders, drives and parent parts show nothing; 255 asks for
// the default position.
TEST_F(QuestMapPackets, PictureNames) {
  // An empty `shown` with position -7 marks a refused name. For the others ".bmp" is added unless
  // the name already has it.
  const struct {
    uint16_t id;
    std::string name;
    uint8_t position;
    std::string shown;
    int32_t pos;
  } cases[] = {
      {0x0145, "npc01", 2, "npc01.bmp", 2},
      {0x01b3, "npc02.bmp", 255, "npc02.bmp", -1},
      {0x01b3, std::string(64, 'p'), 1, std::string(64, 'p') + ".bmp", 1},
      {0x0145, std::string(16, 'q'), 1, std::string(16, 'q') + ".bmp", 1},
      {0x0145, "..\\a", 1, "", -7},
      {0x01b3, "c:x", 1, "", -7},
      {0x01b3, "pics/a", 1, "", -7},
      {0x0145, "pics\\a", 1, "", -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    notice_.m_npcImageName.clear();
    // No accepted case gives -7, so finding it afterwards shows that a refused packet left the
    // position alone.
    notice_.m_npcImagePos = -7;
    // The name field is 16 bytes for 0x0145 and 64 for 0x01b3, with the position byte right behind
    // it at 18 or 66. The packets are thus 19 and 67 bytes long.
    const size_t bytes = c.id == 0x0145 ? 16 : 64;
    Feed(PacketBuilder(c.id, bytes + 3).Text(2, c.name, bytes).U8(2 + bytes, c.position).Build());
    EXPECT_EQ(notice_.m_npcImageName, c.shown);
    EXPECT_EQ(notice_.m_npcImagePos, c.pos);
  }
}

TEST_F(QuestMapPackets, MannerPlaceAdoptionAndQuitAnswers) {
  LoadNumberedMsgTable(kit_, {{387, "from %s"}}, SERVICE_KOREA + 1);
  for (uint32_t r : {0u, 1u, 3u, 4u}) Feed(PacketBuilder(0x014a, 6).U32(2, r).Build());
  // The name contains "%s" on purpose. It must appear unchanged, which holds only while it is an
  // argument of message 387 and not part of the format.
  Feed(PacketBuilder(0x014b, 27).U8(2, 0).Text(3, "Ann%s", 24).Build());
  Feed(PacketBuilder(0x014b, 27).U8(2, 1).Text(3, "Bob", 24).Build());
  for (uint32_t r : {0u, 1u, 2u, 3u}) Feed(PacketBuilder(0x0216, 6).U32(2, r).Build());
  EXPECT_EQ(notice_.Lines(),
            (std::vector<std::string>{"m854/ffff00", "m830/ffff", "m833/ffff", "from Ann%s/ffff00",
                                      "m899/9b9bff", "m900/9b9bff", "m916/9b9bff"}));
  notice_.chat.clear();

  // The flag is set beforehand so that the 0 after the five answers shows it was cleared.
  notice_.m_isUseItemPending = 1;
  for (int16_t k : {0, 1, 2, 3, 4}) Feed(PacketBuilder(0x0189, 4).I16(2, k).Build());
  EXPECT_EQ(notice_.LinesOf(UIMGR_CHATLINE2),
            (std::vector<std::string>{"m500/ff", "m501/ffff00", "m1334/ffff00", "m1335/ffff00"}));
  EXPECT_EQ(notice_.m_isUseItemPending, 0);
  notice_.chat.clear();

  // The running flag is saved before the quit answers and put back afterwards, as g_modeMgr
  // outlives the test. Answer 1 shows a line and sends no MM_QUIT, while answer 0 sends it.
  const int32_t running = g_modeMgr.m_running;
  Feed(PacketBuilder(0x018b, 4).I16(2, 1).Build());
  EXPECT_EQ(notice_.Lines(), (std::vector<std::string>{"m502/ff"}));
  EXPECT_EQ(notice_.Sent(MM_QUIT), 0);
  Feed(PacketBuilder(0x018b, 4).I16(2, 0).Build());
  EXPECT_EQ(notice_.Sent(MM_QUIT), 1);
  g_modeMgr.m_running = running;
}

// A monster report opens its window with a copy of the packet, except for the classes without a
// report; the partner's name ends within its 24 bytes; the prompts arm their skill ids.
TEST_F(QuestMapPackets, MonsterReportPartnerAndTargetPrompts) {
  PacketBuilder report(0x018c, 29);
  // The 0x5a in the last of the 29 bytes shows that the copy reaches the packet's end.
  report.U16(2, 1002).I16(4, 12).U8(28, 0x5a);
  Feed(report.Build());
  // The builder is reused with just the class changed. Class 1285 has no report, so the window
  // count stays at one.
  report.U16(2, 1285);
  Feed(report.Build());
  ASSERT_EQ(windows_.Of(WID_MONSTERINFOWND).size(), 1u);
  const std::vector<uint8_t> sent =
      PacketBuilder(0x018c, 29).U16(2, 1002).I16(4, 12).U8(28, 0x5a).Build();
  // The packet contains zero bytes, so the string is built from its whole range; building it from
  // a character pointer would stop at the first zero.
  EXPECT_EQ(windows_.Of(WID_MONSTERINFOWND)[0].data, std::string(sent.begin(), sent.end()));

  Feed(PacketBuilder(0x01e6, 26).Text(2, std::string(24, 'P'), 24).Build());
  // The 24th letter gives way to the terminating zero, unlike the mission names, which keep all
  // 24.
  EXPECT_EQ(std::string(notice_.m_partnerName), std::string(23, 'P'));

  Feed(PacketBuilder(0x01e4, 2).Build());
  EXPECT_EQ(notice_.m_skillUseMode, 2);
  EXPECT_EQ(notice_.m_skillUseId, 20000);
  EXPECT_EQ(notice_.m_skillUseAux, 5);
  Feed(PacketBuilder(0x01f8, 2).Build());
  EXPECT_EQ(notice_.m_skillUseId, 20001);
  notice_.m_skillUseMode = notice_.m_skillUseId = notice_.m_skillUseAux = 0;
}

}  // namespace
}  // namespace qftest
