// Actor states, status effects and looks through the pump: the own state triple and the cart,
// the status lines of the player and of online party members, the active-status list (stacking
// types, silent rows, the bound per type), the later look change by part, spirit spheres,
// the freeze, a class change and the base stats with their bonuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "actor/actor_predicates.h"
#include "game/state_packet_fixture.h"

namespace qftest {
namespace {

constexpr uint32_t kMember = 3000, kStranger = 3001;

Bytes Status(int16_t type, uint32_t id, uint8_t state) {
  return PacketBuilder(0x0196, 9).U16(2, uint16_t(type)).U32(4, id).U8(8, state).Build();
}

class ActorStatePackets : public StatePacketTest {
 protected:
  void SetUp() override {
    StatePacketTest::SetUp();
    Messages({{1275, "[%s] "}, {209, "start12"}, {210, "end12"}, {463, "start40"}});
    g_session.m_activeStatuses.clear();
    g_session.ClearPartyMembers();
    PartyFriendInfo member;
    member.m_isValid = 1;
    member.m_accountId = kMember;
    member.m_name = "Bob";
    member.m_state = 0;
    g_session.AddPartyMember(member);
    member.m_accountId = kStranger;
    member.m_name = "Away";
    member.m_state = 1;
    g_session.AddPartyMember(member);
  }
  void TearDown() override {
    g_session.m_activeStatuses.clear();
    g_session.ClearPartyMembers();
    g_session.ClearCartItems();
    // Every new local player starts from the own state triple.
    g_session.m_bodyState = g_session.m_healthState = g_session.m_optionBits = 0;
    StatePacketTest::TearDown();
  }
  // The sphere effects an actor carries (the recording actor's own status effect 164 left out).
  static std::vector<int32_t> Spheres(const RecordingActor* a) {
    std::vector<int32_t> ids = a->EffectIds();
    ids.erase(std::remove(ids.begin(), ids.end(), 164), ids.end());
    return ids;
  }
  int Active(int32_t type) const {
    const auto& l = g_session.m_activeStatuses;
    return int(std::count(l.begin(), l.end(), type));
  }
};

TEST_F(ActorStatePackets, StatusLinesByWhoIsConcerned) {
  struct Case {
    const char* what;
    int16_t type;
    uint32_t id;
    uint8_t state;
    std::string line;  // "" for none
    uint32_t colour;
    int kind;
    int playerStatus;  // OM_STATUS messages to the local player
  } cases[] = {
      {"own start", 12, uint32_t(kOwnId), 1, "start12", 0xFFFF00, 7, 1},
      {"own end", 12, uint32_t(kOwnId), 0, "end12", 0xFF, 7, 1},
      {"member start", 12, kMember, 1, "[Bob] start12", 0xFFFF00, 9, 0},
      {"offline member", 12, kStranger, 1, "", 0, 0, 0},
      {"no text row", 0, uint32_t(kOwnId), 1, "", 0, 0, 1},
      {"silent row", 35, uint32_t(kOwnId), 1, "", 0, 0, 0},
      {"negative type", -3, uint32_t(kOwnId), 1, "", 0, 0, 0},
      {"type past the table", 400, uint32_t(kOwnId), 0, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state_.chat.clear();
    player_->msgs.clear();
    RecordingActor* member = Place(c.id == uint32_t(kOwnId) ? 9999 : c.id);
    Feed(Status(c.type, c.id, c.state));
    const auto lines = state_.Lines();
    if (c.line.empty()) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].text, c.line);
      EXPECT_EQ(lines[0].colour, c.colour);
      EXPECT_EQ(lines[0].kind, c.kind);
    }
    EXPECT_EQ(Count(player_, OM_STATUS), c.playerStatus);
    // Another actor in sight hears of its own status whatever the row.
    EXPECT_EQ(Count(member, OM_STATUS), c.id == uint32_t(kOwnId) ? 0 : 1);
    world_.ClearObjects();
    world_.m_player = player_ = new RecordingActor();
    player_->m_gid = kOwnId;
    world_.m_objectList.push_back(player_);
  }
}

TEST_F(ActorStatePackets, ActiveListKeepsStackingTypesAndBoundsThem) {
  Feed(Status(35, kOwnId, 1));  // silent, yet listed
  Feed(Status(35, kOwnId, 1));
  EXPECT_EQ(Active(35), 1);
  Feed(Status(40, kOwnId, 1));
  Feed(Status(40, kOwnId, 1));
  EXPECT_EQ(Active(40), 2);
  Feed(Status(40, kOwnId, 0));
  EXPECT_EQ(Active(40), 1);
  Feed(Status(12, kOwnId, 1));
  Feed(Status(12, kOwnId, 0));
  EXPECT_EQ(Active(12), 0);
  // A party member's statuses never reach the player's list.
  Feed(Status(12, kMember, 1));
  EXPECT_EQ(Active(12), 0);
  // Repeated starts of a stacking type stop at what the status display can show.
  for (int i = 0; i < 40; ++i) Feed(Status(42, kOwnId, 1));
  EXPECT_EQ(Active(42), 16);
}

TEST_F(ActorStatePackets, StatusRowsWithPlayerSideEffects) {
  Feed(Status(29, kOwnId, 1));
  ASSERT_FALSE(player_->actions.empty());
  EXPECT_EQ(player_->actions.back(), (std::array<int, 3>{64, 4, 1}));
  EXPECT_EQ(player_->m_isMotionFrozen, 1);
  Feed(Status(29, kOwnId, 0));
  EXPECT_EQ(player_->m_isMotionFrozen, 0);
  Feed(Status(253, kOwnId, 1));
  EXPECT_EQ(state_.m_isBossDetectorOn, 1);
  Feed(Status(253, kOwnId, 0));
  EXPECT_EQ(state_.m_isBossDetectorOn, 0);
  Feed(Status(260, kOwnId, 1));
  EXPECT_EQ(g_session.m_bossInfoShown, 1);
  Feed(Status(260, kOwnId, 0));
  EXPECT_EQ(g_session.m_bossInfoShown, 0);
  Feed(Status(182, kOwnId, 1));
  ASSERT_EQ(waves_.size(), 1u);
  EXPECT_EQ(waves_[0].name, "lava_golem_move.wav");
  // For a party member these rows do nothing to the player.
  Feed(Status(253, kMember, 1));
  EXPECT_EQ(state_.m_isBossDetectorOn, 0);
}

TEST_F(ActorStatePackets, OwnStateTripleAndTheCart) {
  ItemInfo item;
  item.m_itemIndex = 2;
  item.m_num = 1;
  item.SetItemName(501);
  g_session.AddCartItem(item);
  // 0x0119: a 16-bit option, negative values kept as such; no cart bit.
  Feed(PacketBuilder(0x0119, 13)
           .U32(2, kOwnId)
           .U16(6, 1)
           .U16(8, 4)
           .U16(10, 0xFFF0)
           .U8(12, 1)
           .Build());
  EXPECT_EQ(g_session.m_bodyState, 1);
  EXPECT_EQ(g_session.m_healthState, 4);
  EXPECT_EQ(g_session.m_optionBits, int16_t(0xFFF0));
  EXPECT_EQ(Count(player_, OM_SET_OPTION), 1);
  // 0xFFF0 holds cart bits: the cart stays.
  EXPECT_EQ(g_session.GetCartCount(), 1);
  Feed(PacketBuilder(0x0119, 13).U32(2, kOwnId).U16(10, 0).Build());
  EXPECT_EQ(g_session.GetCartCount(), 0);
  // 0x0229 for another actor: the 32-bit option reaches it, the session keeps the own triple.
  RecordingActor* other = Place(kMember);
  Feed(PacketBuilder(0x0229, 15).U32(2, kMember).U16(6, 2).U32(10, 0x00400000).U8(14, 1).Build());
  EXPECT_EQ(other->m_option, 0x00400000);
  EXPECT_EQ(g_session.m_optionBits, 0);
}

TEST_F(ActorStatePackets, LookChangeByPart) {
  RecordingActor* twin = Place(kMember, 12);
  RecordingActor* knight = Place(kStranger, 7);
  const auto weapon = [](uint32_t id, uint32_t value) {
    return PacketBuilder(0x01d7, 11).U32(2, id).U8(6, 2).U32(7, value).Build();
  };
  // A job-12 actor takes the whole word; others the low half.
  Feed(weapon(kMember, 0x00050001));
  EXPECT_EQ(twin->m_weapon, 0x00050001);
  Feed(weapon(kStranger, 0x00050001));
  EXPECT_EQ(knight->m_weapon, 1);
  // The high half is a shield when it is no weapon (item 2101), and for a word below 0x10000.
  Feed(weapon(kStranger, (2101u << 16) | 1101u));
  EXPECT_EQ(knight->m_shield, GetShieldKind(2101));
  knight->m_shield = 0;
  Feed(weapon(kStranger, (1101u << 16) | 1102u));
  EXPECT_EQ(knight->m_shield, 0);
  // The own job: the session's job, and a job-coloured body for jobs 4001-4007.
  g_session.m_spriteParts[3] = 0;
  Feed(PacketBuilder(0x01d7, 11).U32(2, kOwnId).U8(6, 0).U32(7, 4002).Build());
  EXPECT_EQ(g_session.m_job, 4002);
  EXPECT_EQ(g_session.m_spriteParts[3], 1);
  EXPECT_EQ(player_->m_job, 4002);
  // Own weapon: the session keeps the whole word and the shield from the high half.
  Feed(weapon(kOwnId, (2101u << 16) | 1101u));
  EXPECT_EQ(g_session.m_spriteParts[1], int32_t((2101u << 16) | 1101u));
  EXPECT_EQ(g_session.m_spriteParts[2], 2101);
}

TEST_F(ActorStatePackets, SpiritSpheresByJob) {
  RecordingActor* monk = Place(kMember, 24);
  RecordingActor* hidden = Place(kStranger, 15);
  hidden->m_option = 2;  // hiding
  const auto spheres = [](uint16_t id, uint32_t actor, int16_t count) {
    return PacketBuilder(id, 8).U32(2, actor).U16(6, uint16_t(count)).Build();
  };
  Feed(spheres(0x01d0, kMember, 3));
  EXPECT_EQ(Spheres(monk), std::vector<int32_t>{629});
  // The first layout replaces the spheres; the second keeps those that run.
  Feed(spheres(0x01d0, kMember, 4));
  EXPECT_EQ(Spheres(monk), std::vector<int32_t>{629});
  Feed(spheres(0x01e1, kMember, 5));
  EXPECT_EQ(Spheres(monk), std::vector<int32_t>{629});
  Feed(spheres(0x01e1, kOwnId, 1));
  EXPECT_EQ(Spheres(player_), std::vector<int32_t>{228});
  Feed(spheres(0x01d0, kStranger, 2));
  EXPECT_TRUE(Spheres(hidden).empty());
  g_session.isEffectOn = 0;
  const int stops = Count(monk, OM_STOP_EFFECT);
  Feed(spheres(0x01d0, kMember, 1));
  EXPECT_EQ(Count(monk, OM_STOP_EFFECT), stops);  // untouched while effects are off
}

TEST_F(ActorStatePackets, FreezeLocksBothAndReleaseUnlocks) {
  RecordingActor* source = Place(kMember);
  RecordingActor* target = Place(kStranger);
  Feed(PacketBuilder(0x01d1, 14).U32(2, kMember).U32(6, kStranger).U32(10, 1).Build());
  EXPECT_EQ(source->m_isColorLocked, 1);
  EXPECT_EQ(target->m_isColorLocked, 1);
  EXPECT_EQ(target->m_isMotionFrozen, 1);
  EXPECT_EQ(target->m_color & 0xFFFFFF, 0x404040u);
  EXPECT_EQ(target->m_color >> 24, 0xFFu);  // alpha kept
  // A freeze needs both; a release takes whichever is there.
  Feed(PacketBuilder(0x01d1, 14).U32(2, 77).U32(6, kStranger).U32(10, 0).Build());
  EXPECT_EQ(target->m_isColorLocked, 0);
  EXPECT_EQ(target->m_isMotionFrozen, 0);
  EXPECT_EQ(target->m_color & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(source->m_isColorLocked, 1);
}

TEST_F(ActorStatePackets, StatsAndBonusesOnlyForTheSixStats) {
  g_session.m_stats.fill(0);
  g_session.m_statBonus.fill(0);
  for (uint32_t type : {13u, 18u, 12u, 19u})
    Feed(PacketBuilder(0x0141, 14).U32(2, type).U32(6, type * 10).U32(10, type).Build());
  EXPECT_EQ(g_session.m_stats, (std::array<int32_t, 6>{130, 0, 0, 0, 0, 180}));
  EXPECT_EQ(g_session.m_statBonus, (std::array<int32_t, 6>{13, 0, 0, 0, 0, 18}));
}

TEST_F(ActorStatePackets, ValueAndClassChangesOnlyReachWorldActors) {
  RecordingActor* other = Place(kMember, 7);
  Feed(PacketBuilder(0x01ab, 12).U32(2, kMember).U16(6, 4).U32(8, 55).Build());
  Feed(PacketBuilder(0x01ab, 12).U32(2, kMember).U16(6, 3).U32(8, 66).Build());
  EXPECT_EQ(other->m_propertyA, 55);
  Feed(PacketBuilder(0x01ab, 12).U32(2, kOwnId).U16(6, 4).U32(8, 77).Build());
  EXPECT_NE(player_->m_propertyA, 77);
}

}  // namespace
}  // namespace qftest
