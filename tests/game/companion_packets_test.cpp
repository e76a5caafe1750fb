// Homunculus and mercenary packets through the pump: the full blocks into the session (names
// copied as text, never as a format), the starving warnings once per value, the change kinds
// with and without the companion in sight, and mercenary parameters only after its information.
#include <gtest/gtest.h>

#include "game/state_packet_fixture.h"
#include "session/companion_values.h"

namespace qftest {
namespace {

// The tests write raw homunculus and mercenary packets field by field at fixed byte offsets, feed
// them through the pump, and read the outcome from two global blocks, g_session.m_homun and
// g_session.m_merc. Because those blocks outlive a test, the fixture resets both before and after
// each one. Chat lines recorded by state_ show the starving warnings. Steps within a test build on
// each other, since nothing is reset between feeds.
constexpr uint32_t kHomun = 6100, kMerc = 6200;

class CompanionPackets : public StatePacketTest {
 protected:
  void SetUp() override {
    StatePacketTest::SetUp();
    // Gives message 1018 a known text, which Warnings() matches exactly.
    Messages({{1018, "starving"}});
    g_session.m_homun = CompanionBlock();
    g_session.m_merc = CompanionBlock();
  }
  void TearDown() override {
    g_session.m_homun = CompanionBlock();
    g_session.m_merc = CompanionBlock();
    StatePacketTest::TearDown();
  }
  // At most 24 name bytes go to offsets 2 to 25 and the next field starts at 26, so a 24-character
  // name reaches the handler with no terminator.
  static Bytes Homun(const std::string& name, int16_t hunger) {
    PacketBuilder b(0x022e, 71);
    b.Raw(2, name.data(), std::min<size_t>(name.size(), 24));
    b.U8(26, 1).U16(27, 12).U16(29, uint16_t(hunger)).U16(31, 250).U16(33, 10001);
    // Eight words at offsets 35 to 49 hold 10 to 17, so status[0] must read 10 and status[7] must
    // read 17.
    for (int i = 0; i < 8; ++i) b.U16(35 + 2 * size_t(i), uint16_t(10 + i));
    return b.U16(51, 300)
        .U16(53, 400)
        .U16(55, 50)
        .U16(57, 60)
        .U32(59, 7000)
        .U32(63, 9000)
        .U16(67, 3)
        .U16(69, 9)
        .Build();
  }
  static Bytes Change(uint8_t kind, uint32_t id, int32_t value) {
    return PacketBuilder(0x0230, 12).U8(3, kind).U32(4, id).U32(8, uint32_t(value)).Build();
  }
  static Bytes Param(uint16_t param, int32_t value) {
    return PacketBuilder(0x02a2, 8).U16(2, param).U32(4, uint32_t(value)).Build();
  }
  // Counts over the whole test so far, so expectations are running totals and not per-packet
  // counts.
  int Warnings() const {
    int n = 0;
    for (const auto& l : state_.Lines()) n += l.text == "starving";
    return n;
  }
};

TEST_F(CompanionPackets, HomunculusBlockAndName) {
  // Used as a format, this name would make %s and %n reach for arguments that do not exist.
  Feed(Homun("Lif%s%n", 50));
  const auto& h = g_session.m_homun;
  EXPECT_STREQ(h.name, "Lif%s%n");
  EXPECT_EQ(h.status[kHomunLevel], 12);
  EXPECT_EQ(h.status[kHomunFullness], 50);
  EXPECT_EQ(h.status[kHomunIntimacy], 250);
  EXPECT_EQ(h.status[kHomunAccessory], 10001);
  EXPECT_EQ(h.status[kHomunNameFlags], 1);
  EXPECT_EQ(h.status[0], 10);
  EXPECT_EQ(h.status[7], 17);
  EXPECT_EQ(h.status[kHomunHp], 300);
  EXPECT_EQ(h.status[kHomunMaxSp], 60);
  EXPECT_EQ(h.status[kHomunMaxExp], 9000);
  EXPECT_EQ(g_session.m_homunSkillPoints, 3);
  EXPECT_EQ(h.aiValue, 9);
  // A name filling its field stays ended.
  Feed(Homun(std::string(24, 'h'), 50));
  // Building a string from the field stops at the first zero, so equality proves a terminator
  // follows the 24th character.
  EXPECT_EQ(std::string(g_session.m_homun.name), std::string(24, 'h'));
}

TEST_F(CompanionPackets, StarvingWarnsOncePerValue) {
  // A warning depends on the last value warned about: 10, 5, 10 gives three warnings. The 0
  // neither warns nor clears that memory, so the 1 after it stays silent and the total remains 4.
  struct Step {
    int16_t hunger;
    int warnings;  // in all, after the step
  } steps[] = {{11, 0}, {10, 1}, {10, 1}, {5, 2}, {10, 3}, {1, 4}, {0, 4}, {1, 4}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.hunger);
    Feed(Homun("Lif", s.hunger));
    EXPECT_EQ(Warnings(), s.warnings);
  }
  EXPECT_EQ(state_.Lines().back().colour, 0xFFu);
}

TEST_F(CompanionPackets, ChangeKindsWithAndWithoutTheActor) {
  Feed(Change(0, kHomun, 0));  // not in sight
  EXPECT_EQ(g_session.m_homun.actorId, int32_t(kHomun));
  EXPECT_EQ(g_session.m_homun.inSight, 0);
  // The id is stored without an actor, but the class stays 0 until the same change arrives with
  // the actor placed.
  EXPECT_EQ(g_session.m_homun.status[kHomunClassId], 0);
  RecordingActor* homun = Place(kHomun, 6003);
  Feed(Change(0, kHomun, 0));
  EXPECT_EQ(g_session.m_homun.inSight, 1);
  EXPECT_EQ(g_session.m_homun.status[kHomunClassId], 6003);
  Feed(Change(1, kHomun, 910));
  Feed(Change(2, kHomun, 33));
  EXPECT_EQ(g_session.m_homun.status[kHomunIntimacy], 910);
  EXPECT_EQ(g_session.m_homun.status[kHomunFullness], 33);
  EXPECT_TRUE(state_.Lines().empty());  // no administrator lines for a player
  Feed(Change(3, kHomun, 10001));
  EXPECT_EQ(g_session.m_homun.status[kHomunAccessory], 10001);
  Feed(Change(3, kHomun, 0));
  EXPECT_EQ(g_session.m_homun.status[kHomunAccessory], 0);
  // The accessory was set to 0 just before, so a value wrongly taken from this foreign id would
  // show.
  Feed(Change(3, 4444, 10001));  // not in sight: unchanged
  EXPECT_EQ(g_session.m_homun.status[kHomunAccessory], 0);
  Feed(Change(9, kHomun, 1));
  (void)homun;
}

TEST_F(CompanionPackets, MercenaryParametersOnlyAfterItsInformation) {
  Feed(Param(5, 1234));
  EXPECT_EQ(g_session.m_merc.status[kMercHp], 0);
  // Placed before the information arrives, since the class id 6020 comes from the actor and not
  // from the packet.
  Place(kMerc, 6020);
  PacketBuilder info(0x029b, 80);
  info.U32(2, kMerc);
  for (int i = 0; i < 8; ++i) info.U16(6 + 2 * size_t(i), uint16_t(20 + i));
  info.Raw(22, "Merc%d", 6).U16(46, 5).U32(48, 100).U32(52, 200).U32(56, 30).U32(60, 40);
  info.U32(64, 1700000000).U16(68, 7).U32(70, 8).U32(74, 9).U16(78, 2);
  Feed(info.Build());
  const auto& m = g_session.m_merc;
  EXPECT_EQ(m.inSight, 1);
  EXPECT_EQ(m.actorId, int32_t(kMerc));
  EXPECT_EQ(m.status[kMercClassId], 6020);
  EXPECT_STREQ(m.name, "Merc%d");
  EXPECT_EQ(m.status[kMercLevel], 5);
  EXPECT_EQ(m.status[kMercMaxHp], 200);
  EXPECT_EQ(m.status[kMercExpireTime], 1700000000);
  EXPECT_EQ(m.status[kMercCounter16], 7);
  EXPECT_EQ(m.status[kMercCounterB], 9);
  struct Case {
    uint16_t param;
    int slot;
  } cases[] = {{41, 0},
               {49, 2},
               {165, 5},
               {53, 6},
               {5, kMercHp},
               {6, kMercMaxHp},
               {7, kMercSp},
               {8, kMercMaxSp},
               {190, kMercCounter16},
               {189, kMercCounterB}};
  // Each value is 5000 plus the parameter, such as 5041 for 41, so a value landing in the wrong
  // slot cannot pass unnoticed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Feed(Param(c.param, 5000 + c.param));
    EXPECT_EQ(g_session.m_merc.status[size_t(c.slot)], 5000 + c.param);
  }
  // Comparing the whole status block catches a stray write to any slot, not just a likely one.
  const auto before = g_session.m_merc.status;
  Feed(Param(42, 1));  // unknown: nothing
  EXPECT_EQ(g_session.m_merc.status, before);
}

}  // namespace
}  // namespace qftest
