// Recovery, resurrection and effect notices through the pump: the player's HP and SP (numbers
// shown even for 0, sums held in range), revival clearing the death flags, effects by code for
// world actors only, effect ids outside the table launching nothing, devotion links, the sound
// notice's name rule and repeat list, and the rank lines.
#include <gtest/gtest.h>

#include <limits>

#include "actor/player_character.h"
#include "effect/effect_object.h"
#include "game/state_packet_fixture.h"
#include "world/world.h"

namespace qftest {
namespace {

constexpr uint32_t kOther = 3000;

std::vector<int32_t> Launched(const RecordingActor* a) {
  std::vector<int32_t> ids = a->EffectIds();
  ids.erase(std::remove(ids.begin(), ids.end(), 164), ids.end());  // the player's status object
  return ids;
}

class RecoveryPackets : public StatePacketTest {
 protected:
  void SetUp() override {
    StatePacketTest::SetUp();
    savedHp_ = g_session.m_hp;
    savedSp_ = g_session.m_sp;
    g_session.m_hp = 100;
    g_session.m_sp = 50;
  }
  void TearDown() override {
    g_session.m_hp = savedHp_;
    g_session.m_sp = savedSp_;
    g_session.m_pvpRank = g_session.m_pvpTotal = -1;
    g_session.m_mapFlagRanking = 0;
    g_session.m_rankOneTime = 0;
    StatePacketTest::TearDown();
  }
  static Bytes Recovery(int16_t var, int16_t amount) {
    return PacketBuilder(0x013d, 6).U16(2, uint16_t(var)).U16(4, uint16_t(amount)).Build();
  }
  static Bytes Sound(const std::string& name, uint8_t act, uint32_t interval, uint32_t actor) {
    PacketBuilder b(0x01d3, 35);
    b.Raw(2, name.data(), std::min<size_t>(name.size(), 24));
    return b.U8(26, act).U32(27, interval).U32(31, actor).Build();
  }
  int32_t savedHp_ = 0, savedSp_ = 0;
};

TEST_F(RecoveryPackets, RecoveryShowsTheNumberAndAddsInRange) {
  struct Case {
    int16_t var, amount;
    int32_t hp, sp;  // after, from 100 / 50
    uint32_t colour;
    int32_t effect;
  } cases[] = {
      {5, 30, 130, 50, 0xFF00FF00, 331},
      {7, -20, 100, 30, 0xFF0000FF, 332},
      {5, 0, 100, 50, 0xFF00FF00, 331},  // nothing changed: the number all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    g_session.m_hp = 100;
    g_session.m_sp = 50;
    player_->msgs.clear();
    Feed(Recovery(c.var, c.amount));
    EXPECT_EQ(g_session.m_hp, c.hp);
    EXPECT_EQ(g_session.m_sp, c.sp);
    const auto shown = player_->Of(OM_SHOW_DAMAGE);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].a, c.amount);
    EXPECT_EQ(uint32_t(shown[0].b), c.colour);
    EXPECT_EQ(shown[0].c, 114);
    EXPECT_EQ(Launched(player_).back(), c.effect);
  }
  player_->msgs.clear();
  Feed(Recovery(6, 10));  // neither HP nor SP
  EXPECT_TRUE(player_->Of(OM_SHOW_DAMAGE).empty());
  // Sums beyond the 32-bit range stop at its end.
  g_session.m_hp = std::numeric_limits<int32_t>::max();
  Feed(Recovery(5, 1));
  EXPECT_EQ(g_session.m_hp, std::numeric_limits<int32_t>::max());
  Feed(PacketBuilder(0x0284, 14).U32(2, kOwnId).U32(6, 331).U32(10, 0x7FFFFFFF).Build());
  EXPECT_EQ(g_session.m_hp, std::numeric_limits<int32_t>::max());
  g_session.m_sp = std::numeric_limits<int32_t>::min() + 5;
  Feed(PacketBuilder(0x0284, 14).U32(2, kOwnId).U32(6, 332).U32(10, 0x80000000u).Build());
  EXPECT_EQ(g_session.m_sp, std::numeric_limits<int32_t>::min());
}

TEST_F(RecoveryPackets, OwnResurrectionClearsTheDeathFlags) {
  state_.m_isBusy = state_.m_blockRequests = 1;
  Feed(PacketBuilder(0x0148, 8).U32(2, kOwnId).Build());
  EXPECT_EQ(Count(player_, OM_RESURRECTION), 1);
  EXPECT_EQ(state_.m_isBusy, 0);
  EXPECT_EQ(state_.m_blockRequests, 0);
  RecordingActor* other = Place(kOther);
  state_.m_blockRequests = 1;
  Feed(PacketBuilder(0x0148, 8).U32(2, kOther).Build());
  EXPECT_EQ(Count(other, OM_RESURRECTION), 1);
  EXPECT_EQ(state_.m_blockRequests, 1);
}

TEST_F(RecoveryPackets, EffectNoticesByCodeIdAndNumber) {
  RecordingActor* other = Place(kOther);
  // By code: world actors only; code 4 and codes past the table launch nothing.
  for (uint32_t code : {3u, 4u, 9u, 10u})
    Feed(PacketBuilder(0x019b, 10).U32(2, kOther).U32(6, code).Build());
  Feed(PacketBuilder(0x019b, 10).U32(2, kOwnId).U32(6, 1).Build());
  EXPECT_EQ(Launched(other), (std::vector<int32_t>{154, 582}));
  EXPECT_TRUE(Launched(player_).empty());
  // By id: the player for the own id; an id outside the effect table launches nothing.
  Feed(PacketBuilder(0x01f3, 10).U32(2, kOwnId).U32(6, 371).Build());
  Feed(PacketBuilder(0x01f3, 10).U32(2, kOwnId).U32(6, 60000).Build());
  EXPECT_EQ(Launched(player_), (std::vector<int32_t>{371}));
  // With a number: another actor's 331 shows the green number and leaves the player's HP.
  other->msgs.clear();
  Feed(PacketBuilder(0x0284, 14).U32(2, kOther).U32(6, 331).U32(10, 40).Build());
  EXPECT_EQ(g_session.m_hp, 100);
  ASSERT_EQ(other->Of(OM_SHOW_DAMAGE).size(), 1u);
  EXPECT_EQ(uint32_t(other->Of(OM_SHOW_DAMAGE)[0].b), 0xFF00FF00u);
  // Unlisted ids show no number but launch; 60000 neither launches nor crashes.
  Feed(PacketBuilder(0x0284, 14).U32(2, kOther).U32(6, 500).U32(10, 40).Build());
  Feed(PacketBuilder(0x0284, 14).U32(2, kOther).U32(6, 60000).U32(10, 40).Build());
  EXPECT_EQ(other->Of(OM_SHOW_DAMAGE).size(), 1u);
  EXPECT_EQ(Launched(other).back(), 500);
  EXPECT_EQ(Launched(other).size(), 4u);
}

TEST_F(RecoveryPackets, DevotionLinksOnePerTarget) {
  RecordingActor* source = Place(kOther);
  Feed(PacketBuilder(0x01cf, 28).U32(2, kOther).U32(6, 11).U32(14, 12).Build());
  EXPECT_EQ(Count(source, OM_STOP_EFFECT), 5);
  EXPECT_EQ(Launched(source), (std::vector<int32_t>{232, 232}));
  g_session.isEffectOn = 0;
  Feed(PacketBuilder(0x01cf, 28).U32(2, kOther).Build());
  EXPECT_EQ(Count(source, OM_STOP_EFFECT), 5);
}

TEST_F(RecoveryPackets, SoundNamesAndTheRepeatList) {
  RecordingActor* other = Place(kOther);
  other->m_pos = {30, 0, 40};
  player_->m_pos = {10, 0, 10};
  Feed(Sound("bell.wav", 0, 0, kOther));
  ASSERT_EQ(waves_.size(), 1u);
  EXPECT_EQ(waves_[0].name, "bell.wav");
  EXPECT_FLOAT_EQ(waves_[0].x, -20);
  EXPECT_FLOAT_EQ(waves_[0].z, -30);
  // Repeat: one entry per name and actor (a second one renews it), played once at once.
  Feed(Sound("rain.wav", 1, 500, kOther));
  Feed(Sound("rain.wav", 1, 900, kOther));
  ASSERT_EQ(state_.m_repeatSounds.size(), 1u);
  EXPECT_EQ(state_.m_repeatSounds[0].interval, 900u);
  EXPECT_EQ(waves_.size(), 3u);
  Feed(Sound("rain.wav", 2, 0, 0));
  EXPECT_TRUE(state_.m_repeatSounds.empty());
  // Names that are paths, or that fill the whole field, play nothing and are not kept.
  waves_.clear();
  for (const std::string& bad : {std::string("..\\x.wav"), std::string("a/b"),
                                 std::string("c:x.wav"), std::string(".."), std::string(25, 'w')})
    for (uint8_t act : {0, 1}) Feed(Sound(bad, act, 100, kOther));
  // 24 bytes without an end are read as the 24-byte name, still a bare one.
  EXPECT_EQ(waves_.size(), 2u);
  for (const PlayedWave& w : waves_) EXPECT_EQ(w.name, std::string(24, 'w'));
  EXPECT_EQ(state_.m_repeatSounds.size(), 1u);
  for (int i = 0; i < 100; ++i) Feed(Sound("s" + std::to_string(i) + ".wav", 1, 100, uint32_t(i)));
  EXPECT_EQ(state_.m_repeatSounds.size(), 32u);
}

TEST_F(RecoveryPackets, OwnRankLinesAndOthersRank) {
  Messages({{582, "%s in top %d"}, {583, "%s out at %d"}});
  g_session.SetCharName("Me");
  const auto rank = [](uint32_t id, uint32_t r, uint32_t total) {
    return PacketBuilder(0x019a, 14).U32(2, id).U32(6, r).U32(10, total).Build();
  };
  Feed(rank(kOwnId, 5, 20));  // no ranking on this map
  EXPECT_EQ(g_session.m_pvpRank, -1);
  world_.m_mapFlags[World::kMapFlagPvp] = 1;
  g_session.m_pvpRank = 11;
  struct Step {
    uint32_t rank;
    std::string line;
  } steps[] = {{10, "Me in top 10"}, {9, ""}, {11, "Me out at 11"}, {11, ""}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.rank);
    state_.chat.clear();
    const size_t waves = waves_.size();
    const int32_t old = g_session.m_pvpRank;
    Feed(rank(kOwnId, s.rank, 30));
    const auto lines = state_.Lines();
    if (s.line.empty()) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].text, s.line);
      EXPECT_EQ(lines[0].colour, 0xFFFFu);
    }
    // The sound plays on every change.
    EXPECT_EQ(waves_.size(), waves + (old != int32_t(s.rank) ? 1 : 0));
    EXPECT_EQ(g_session.m_pvpRank, int32_t(s.rank));
    EXPECT_EQ(g_session.m_pvpTotal, 30);
  }
  clock_.Set(123456);
  Feed(rank(kOwnId, 1, 30));
  EXPECT_EQ(g_session.m_rankOneTime, 123456u);
  clock_.Advance(50);
  Feed(rank(kOwnId, 1, 30));
  EXPECT_EQ(g_session.m_rankOneTime, 123456u);
  // Another actor: the rank message; the marker only in the top ten; hidden actors none.
  RecordingActor* other = Place(kOther);
  Feed(rank(kOther, 3, 30));
  const auto ranks = other->Of(PlayerCharacter::OM_RANK);
  ASSERT_EQ(ranks.size(), 1u);
  EXPECT_EQ(ranks[0].a, 30);
  EXPECT_EQ(ranks[0].b, 3);
  EXPECT_EQ(Launched(other), std::vector<int32_t>{159});
  other->m_option = 2;
  Feed(rank(kOther, 4, 30));
  EXPECT_EQ(other->Of(PlayerCharacter::OM_RANK).size(), 1u);
}

}  // namespace
}  // namespace qftest
