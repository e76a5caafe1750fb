// Clock, walks, stops, turns, placement and map changes through the pump: the time replies, the
// own and other walks (off the grid ignored), unknown ids ignored, the same-name and other-name
// map change, unsafe map names refused, and the map-server move against a loopback listener with
// its enter request byte for byte, and its failure.
#include <gtest/gtest.h>

#include <cstring>

#include "core/byte_order.h"
#include "core/mode.h"
#include "game/game_mode_messages.h"
#include "game/packet_handler_fixture.h"
#include "support/packet_builder.h"
#include "support/scripted_server.h"

namespace qftest {
namespace {

// Pumps clock, walk, stop, turn and map-change packets into the game mode and checks the messages
// the actors record, the session and the next mode asked of g_modeMgr. A walk goes in as the bytes
// of PackedMove and comes out as the move record kept by the addressed actor. Map changes are
// judged against g_loginMapName, which SetUp sets to "prontera": the same name remakes the world
// in place, another name asks for a new game mode. Tests that check for such a change empty
// g_modeMgr.m_nextMapName first, because it is global.
class MovementPackets : public PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    std::snprintf(g_loginMapName, sizeof g_loginMapName, "%s", "prontera");
  }
  // Actor 5001 standing at 10, 10.
  RecordingActor* PlaceActor(uint32_t id = 5001) {
    // The actor is entered in both lists of the world, and the packets then reach it through its
    // id.
    auto* a = new RecordingActor();
    a->m_gid = id;
    world_.m_objectList.push_back(a);
    world_.m_actorList.push_back(a);
    return a;
  }
};

// The 6 packed bytes of a move.
std::string PackedMove(int sx, int sy, int dx, int dy, int subX, int subY) {
  // Four 10-bit coordinates and two 4-bit offsets fill 48 bits, highest bits first. A walk from
  // 10,10 to 15,12 with offsets 8 and 4 becomes 02 80 A0 3C 0C 84: the first byte is 10 >> 2, the
  // second holds the two low bits of x above the high bits of y, and so on. Values above 1023 do
  // not fit.
  const char m[6] = {char(sx >> 2), char(((sx & 3) << 6) | (sy >> 4)),
                     char(((sy & 15) << 4) | (dx >> 6)), char(((dx & 0x3f) << 2) | (dy >> 8)),
                     char(dy), char((subX << 4) | subY)};
  // The length is given because packed bytes may be zero, and a plain C string would end at the
  // first of them.
  return std::string(m, 6);
}

TEST_F(MovementPackets, TimeRepliesSetTheBaseFirstThenAverageThreeRoundTrips) {
  mode_.m_pingCount = 0;
  const uint32_t rtts[] = {40, 10, 20, 30};
  for (uint32_t rtt : rtts) {
    // The request time is set by hand just before the clock advances, so each reply measures
    // exactly rtt as its round trip.
    mode_.m_lastTimeReq = plat::TimeMs();
    clock_.Advance(rtt);
    Pump(PacketBuilder(0x007f, 6).U32(2, 5000).Build());
  }
  EXPECT_EQ(mode_.m_pingCount, 4);
  EXPECT_EQ(mode_.m_isTimeReqForced, 1);
  EXPECT_EQ(g_session.m_averagePing, 20u);  // the last three: 10, 20, 30
  // The first reply set the base outright: the server's tick 5000 at the clock of that reply.
}

TEST_F(MovementPackets, FirstTimeReplySetsTheClockOutright) {
  mode_.m_pingCount = 0;
  Pump(PacketBuilder(0x007f, 6).U32(2, 5000).Build());
  const uint32_t first = g_session.GetServerTime();
  mode_.m_pingCount = 0;
  // The clock has not moved since the first reply, so the difference between the two server times
  // is exactly 9000 - 5000.
  Pump(PacketBuilder(0x007f, 6).U32(2, 9000).Build());
  EXPECT_EQ(g_session.GetServerTime(), first + 4000) << "set outright again while uncounted";
  // Counted replies only adjust: a tick a little behind the estimate leaves the clock alone.
  clock_.Advance(100);
  // The estimate now stands at 9000 plus the 100 ms that passed, and 9050 is 50 behind it. The
  // expected first + 4100 shows that the clock is not turned back.
  Pump(PacketBuilder(0x007f, 6).U32(2, 9050).Build());
  EXPECT_EQ(g_session.GetServerTime(), first + 4100);
}

TEST_F(MovementPackets, WalksReachTheirActorsOnlyOnTheGrid) {
  RecordingActor* other = PlaceActor(5001);
  struct Case {
    bool own;
    int sx, sy, dx, dy;
    bool moves;
  };
  // The grid here ends at cell 39: 39,39 is accepted and 40 is not. A start off the grid is
  // refused just like a destination, and 1023 is the largest value the packed form can carry.
  const Case cases[] = {
      {true, 10, 10, 15, 12, true},  {false, 10, 10, 3, 30, true},
      {true, 10, 10, 39, 39, true},  {true, 10, 10, 40, 12, false},  // x past the last cell
      {false, 50, 10, 5, 5, false},  {false, 10, 10, 5, 1023, false},
  };
  for (const Case& c : cases) {
    player_->msgs.clear();
    other->msgs.clear();
    const std::string m = PackedMove(c.sx, c.sy, c.dx, c.dy, 8, 4);
    if (c.own)
      Pump(PacketBuilder(0x0087, 12).U32(2, 1234).Raw(6, m.data(), 6).Build());
    else
      Pump(PacketBuilder(0x0086, 16).U32(2, 5001).Raw(6, m.data(), 6).U32(12, 1234).Build());
    RecordingActor* a = c.own ? player_ : other;
    const auto moves = a->Of(OM_MOVE);
    ASSERT_EQ(moves.size(), c.moves ? 1u : 0u) << c.dx << "," << c.dy;
    if (!c.moves) continue;
    const ActorMoveRecord& r = moves[0].move;
    EXPECT_EQ(r.serverTick, 1234);
    EXPECT_EQ(r.startX, c.sx);
    EXPECT_EQ(r.startY, c.sy);
    EXPECT_EQ(r.destX, c.dx);
    EXPECT_EQ(r.destY, c.dy);
    EXPECT_EQ(r.subX, 8);
    EXPECT_EQ(r.subY, 4);
  }
  // Another actor's walk for an id not in sight: nothing, and nothing breaks.
  Pump(PacketBuilder(0x0086, 16).U32(2, 999).Raw(6, PackedMove(1, 1, 2, 2, 0, 0).data(), 6).Build());
}

TEST_F(MovementPackets, OwnWalkRepliesAreCountedUpToTen) {
  mode_.m_moveReplyCount = 0;
  const std::string m = PackedMove(10, 10, 12, 10, 8, 8);
  for (int reply = 1; reply <= 12; ++reply) {
    Pump(PacketBuilder(0x0087, 12).U32(2, 1234).Raw(6, m.data(), 6).Build());
    // The count goes back to 0 on the tenth reply, so replies 11 and 12 leave 1 and 2.
    EXPECT_EQ(mode_.m_moveReplyCount, reply % 10) << reply;
  }
}

TEST_F(MovementPackets, StopsTurnsAndPlacements) {
  RecordingActor* other = PlaceActor(5001);
  // All five packets arrive in one piece, so the stop for the unknown id 4242 must also leave the
  // packets behind it readable.
  Pump(Concat({PacketBuilder(0x0088, 10).U32(2, 5001).I16(6, 7).I16(8, 9).Build(),
               PacketBuilder(0x0088, 10).U32(2, 4242).I16(6, 7).I16(8, 9).Build(),  // unknown
               PacketBuilder(0x009c, 9).U32(2, kOwnId).I16(6, 1).U8(8, 2).Build(),
               PacketBuilder(0x009c, 9).U32(2, 5001).I16(6, 2).U8(8, 0).Build(),
               PacketBuilder(0x01ff, 10).U32(2, 5001).I16(6, 20).I16(8, 20).Build()}));
  ASSERT_EQ(other->Of(OM_SLIDE_TO).size(), 1u);
  EXPECT_EQ(other->Of(OM_SLIDE_TO)[0].a, 7);
  EXPECT_EQ(other->Of(OM_SLIDE_TO)[0].b, 9);
  EXPECT_FLOAT_EQ(player_->m_heading, 270.0f);  // 2 * 45 + 180
  ASSERT_EQ(player_->Of(OM_SET_HEAD_DIR).size(), 1u);
  EXPECT_EQ(player_->Of(OM_SET_HEAD_DIR)[0].a, 1);
  EXPECT_FLOAT_EQ(other->m_heading, 180.0f);
  float wx = 0, wz = 0;
  // The expected position comes from the mode's own conversion, so the check does not depend on
  // the size of a cell.
  mode_.CellToWorld(20, 20, &wx, &wz);
  EXPECT_FLOAT_EQ(other->m_pos.x, wx);
  EXPECT_FLOAT_EQ(other->m_pos.z, wz);
}

Bytes ChangeMap(uint16_t id, const std::string& name, int16_t x, int16_t y) {
  return PacketBuilder(id, id == 0x0091 ? 22 : 28).Text(2, name, 16).I16(18, x).I16(20, y).Build();
}

TEST_F(MovementPackets, MapChangeToAnotherMapChangesTheMode) {
  g_modeMgr.m_nextMapName[0] = '\0';
  Pump(ChangeMap(0x0091, "geffen.gat", 33, 44));
  EXPECT_STREQ(g_loginMapName, "geffen");
  EXPECT_EQ(g_modeMgr.m_nextModeType, MT_GAME);
  EXPECT_STREQ(g_modeMgr.m_nextMapName, "geffen.rsw");
  EXPECT_EQ(g_session.m_startX, 33);
  EXPECT_EQ(g_session.m_startY, 44);
}

TEST_F(MovementPackets, MapChangeWithinTheMapRemakesTheWorld) {
  g_modeMgr.m_nextMapName[0] = '\0';
  RecordingActor* before = player_;
  PlaceActor(5001);
  Pump(ChangeMap(0x0091, "prontera.gat", 5, 6));
  EXPECT_STREQ(g_modeMgr.m_nextMapName, "");  // same mode
  EXPECT_EQ(world_.FindActor(5001), nullptr);
  (void)before;
  EXPECT_NE(mode_.m_mousePointer, nullptr);  // made again with the world's objects
  EXPECT_NE(world_.m_player, nullptr);
  // The world was remade, so the fixture must not go on using its pointer to the player from
  // before.
  player_ = nullptr;
  StopMusicFades();  // the fade-out started one
}

TEST_F(MovementPackets, UnsafeOrShortMapNamesAreRefused) {
  const char* names[] = {"../../etc.gat", "a\\b.gat", "c:x.gat", ".gat", "ab", "",
                         "0123456789abcdef"};  // the last one: 16 bytes, unterminated
  for (const char* name : names) {
    g_modeMgr.m_nextMapName[0] = '\0';
    Pump(ChangeMap(0x0091, name, 1, 1));
    // The last four characters are cut as the extension without being compared: the 16-byte name
    // loses "cdef" and is accepted as "0123456789ab". The other names leave the map as it was.
    EXPECT_STREQ(g_loginMapName, std::strlen(name) == 16 ? "0123456789ab" : "prontera") << name;
    // The 16-byte name does change the map, so the starting name is put back before the next
    // round.
    std::snprintf(g_loginMapName, sizeof g_loginMapName, "%s", "prontera");
  }
}

TEST_F(MovementPackets, MapServerMoveSendsTheEnterRequestToTheNewServer) {
  ScriptedServer server;
  ASSERT_TRUE(server.IsListening());
  g_session.m_charId = 0x01020304;
  g_session.m_loginKey1 = 0xA1B2C3D4;
  g_session.SetSex(1);
  const uint16_t port = server.Port();
  g_session.m_activeStatuses = {12, 107};
  Pump(PacketBuilder(0x0092, 28)
           .Text(2, "izlude.gat", 16)
           .I16(18, 70)
           .I16(20, 80)
           .U8(22, 127).U8(23, 0).U8(24, 0).U8(25, 1)
           .U16(26, port)
           .Build());
  EXPECT_STREQ(g_loginMapName, "izlude");
  EXPECT_TRUE(g_session.m_activeStatuses.empty()) << "the statuses of the old server";
  EXPECT_STREQ(g_mapServerAddress.ip, "127.0.0.1");
  EXPECT_EQ(g_mapServerAddress.port, int32_t(port));
  EXPECT_TRUE(mode_.m_serverMoveConnected);
  EXPECT_EQ(mode_.m_actionLock, 1);
  EXPECT_TRUE(connection_.IsHolding());
  ASSERT_EQ(static_cast<LocalPlayer*>(player_), world_.m_player);
  EXPECT_EQ(player_->Of(OM_STAND).size(), 1u);
  // Read before the clock moves on, because the request carries the time of the server move and
  // not the time it is finally sent, 1001 ms later.
  const uint32_t sentAt = plat::TimeMs();

  ASSERT_TRUE(server.Accept());
  // Nothing goes out in the first second; then the request.
  connection_.Poll();
  EXPECT_FALSE(server.WaitForBytes(1, 50));
  clock_.Advance(1001);
  // The bytes cross a real socket, so they may not be there after one poll. The loop ends once 26
  // bytes have come or after 100 rounds, so a failure cannot hang the test.
  for (int i = 0; i < 100 && server.Drain() < 26; ++i) {
    connection_.Poll();
    server.WaitForBytes(26, 20);
  }
  const Bytes got = server.Received();
  ASSERT_EQ(got.size(), 26u);
  Bytes want(26, 0);
  WriteU16(want.data(), 0x009b);
  WriteU32(want.data() + 4, uint32_t(kOwnId));
  WriteU32(want.data() + 9, 0x01020304);
  WriteU32(want.data() + 17, 0xA1B2C3D4);
  WriteU32(want.data() + 21, sentAt);
  want[25] = 1;
  Bytes masked = got;
  for (size_t i : {2, 3, 8, 13, 14, 15, 16}) masked[i] = 0;  // filler from the clock
  EXPECT_EQ(masked, want);
  connection_.Close();
}

TEST_F(MovementPackets, MapServerMoveThatCannotConnectReturnsToLogin) {
  g_modeMgr.m_nextMapName[0] = '\0';
  g_loginStartState = 0;
  g_modeMgr.m_curMode = nullptr;  // the message box is answered at once
  // The broadcast address refuses a stream connection at once.
  Pump(PacketBuilder(0x0092, 28)
           .Text(2, "izlude.gat", 16)
           .U8(22, 255).U8(23, 255).U8(24, 255).U8(25, 255)
           .U16(26, 40000)
           .Build());
  if (mode_.m_serverMoveConnected) GTEST_SKIP() << "this network accepts the attempt";
  EXPECT_FALSE(connection_.IsOpen());
  EXPECT_EQ(g_modeMgr.m_nextModeType, MT_LOGIN);
  EXPECT_STREQ(g_modeMgr.m_nextMapName, "login.rsw");
  // Read as a signed 16-bit value, 40000 would turn into -25536.
  EXPECT_EQ(g_mapServerAddress.port, 40000);  // read unsigned
}

TEST_F(MovementPackets, RestartAnswer) {
  g_modeMgr.m_nextMapName[0] = '\0';
  Pump(PacketBuilder(0x00b3, 3).U8(2, 0).Build());
  EXPECT_STREQ(g_modeMgr.m_nextMapName, "");
  Pump(PacketBuilder(0x00b3, 3).U8(2, 1).Build());
  EXPECT_EQ(g_loginStartState, LOGINSTATE_CONNECT_CHAR);
  EXPECT_STREQ(g_modeMgr.m_nextMapName, "login.rsw");
}

TEST_F(MovementPackets, AcceptEnterRunsTheModeAgainAndReleasesHeldRequests) {
  g_modeMgr.m_nextMapName[0] = '\0';
  // The position packs x and y into 10 bits each and the direction into 4: x is 3 * 4 + 1 = 13,
  // and the last byte gives y 5 in its high half and direction 2 in its low half.
  const uint8_t pos[3] = {3, 1 << 6, 0x52};  // cell 13, 5, direction 2
  Pump(PacketBuilder(0x02eb, 13).U32(2, 9000).Raw(6, pos, 3).U8(11, 4).Build());
  EXPECT_EQ(g_session.m_startX, 13);
  EXPECT_EQ(g_session.m_startY, 5);
  EXPECT_EQ(g_session.m_startDir, 2);
  EXPECT_EQ(g_session.m_balloonFont, 4);
  EXPECT_STREQ(g_modeMgr.m_nextMapName, "prontera.rsw");
  EXPECT_FALSE(connection_.IsHolding());
}

}  // namespace
}  // namespace qftest
