// Skill lists through the pump: the adoption marker over record orders and list kinds, ids
// outside the ranges, partial records, the one-skill updates (stored target kind kept), a learned
// skill, an item skill's targeting and the guild list's id range.
#include <gtest/gtest.h>

#include "game/skill_packet_fixture.h"
#include "session/tables/skill_tables.h"

namespace qftest {
namespace {

struct Rec {
  uint16_t id;
  uint32_t type = 1;
  uint16_t level = 1;
  int16_t sp = 10, range = 3;
  uint8_t upgradable = 0;
};

// A list packet of 37-byte records from `first` (4, or 6 for the guild list with its points).
std::vector<uint8_t> ListPacket(uint16_t packetId, const std::vector<Rec>& recs, size_t first = 4,
                                size_t extra = 0) {
  PacketBuilder b = PacketBuilder::Variable(packetId);
  size_t at = first;
  for (const Rec& r : recs) {
    b.U16(at, r.id).U32(at + 2, r.type).U16(at + 6, r.level).I16(at + 8, r.sp);
    b.I16(at + 10, r.range).Text(at + 12, "name", 24).U8(at + 36, r.upgradable);
    at += 37;
  }
  if (first == 6) b.U16(4, 0);
  for (size_t i = 0; i < extra; ++i) b.U8(at + i, 0x55);
  return b.Build();
}

std::vector<int32_t> Ids(const std::list<SkillInfo>& list) {
  std::vector<int32_t> ids;
  for (const SkillInfo& s : list) ids.push_back(s.m_skillId);
  return ids;
}

class SkillLists : public SkillPacketTest {
 protected:
  void SetUp() override {
    SkillPacketTest::SetUp();
    ClearLists();
  }
  void TearDown() override {
    ClearLists();
    SkillPacketTest::TearDown();
  }
  static void ClearLists() {
    for (auto* list :
         {&g_session.m_skillList, &g_session.m_homunSkillList, &g_session.m_mercSkillList,
          &g_session.m_guildSkillList, &g_session.m_grantedSkillList})
      list->clear();
    g_session.m_canAdopt = 0;
  }
};

TEST_F(SkillLists, AdoptionMarkerFollowsTheCharacterListOnly) {
  struct Case {
    std::vector<uint16_t> ids;
    int32_t canAdopt;
  };
  const Case cases[] = {
      {{336}, 1},         {{336, 410}, 0}, {{410, 336}, 0}, {{409, 5, 336}, 0},
      {{5, 336, 336}, 1}, {{}, 0},         {{5, 6}, 0},
  };
  for (const Case& c : cases) {
    std::vector<Rec> recs;
    for (uint16_t id : c.ids) recs.push_back({id});
    g_session.m_canAdopt = 1 - c.canAdopt;
    Feed(ListPacket(0x010f, recs));
    EXPECT_EQ(g_session.m_canAdopt, c.canAdopt) << ::testing::PrintToString(c.ids);
  }
  // A companion's list never holds 336: it leaves the character's flag alone.
  Feed(ListPacket(0x010f, {{336}}));
  Feed(ListPacket(0x0235, {{8001}}));
  Feed(ListPacket(0x029d, {{8201}}));
  EXPECT_EQ(g_session.m_canAdopt, 1);
}

TEST_F(SkillLists, ListsKeepInRangeIdsAndWholeRecords) {
  g_session.m_skillList.push_back(SkillInfo{});  // emptied by the list
  Feed(ListPacket(0x010f, {{0}, {1}, {2118}, {2119}, {7999}, {8000}, {65535}}, 4, 20));
  EXPECT_EQ(Ids(g_session.m_skillList), (std::vector<int32_t>{1, 2118, 8000}));
  Feed(ListPacket(0x0235, {{8016}, {8017}, {8200}}));
  EXPECT_EQ(Ids(g_session.m_homunSkillList), (std::vector<int32_t>{8016, 8200}));
  Feed(ListPacket(0x029d, {{8240}, {8241}}));
  EXPECT_EQ(Ids(g_session.m_mercSkillList), (std::vector<int32_t>{8240}));
  // The record's fields, the identifier from the id (the wire name is not used).
  Feed(ListPacket(0x010f, {{28, 0x10, 7, -5, 9, 1}}));
  ASSERT_EQ(g_session.m_skillList.size(), 1u);
  const SkillInfo& s = g_session.m_skillList.front();
  EXPECT_EQ(s.m_type, 0x10);
  EXPECT_EQ(s.m_level, 7);
  EXPECT_EQ(s.m_spCost, -5);
  EXPECT_EQ(s.m_range, 9);
  EXPECT_EQ(s.m_upgradable, 1);
  EXPECT_STREQ(s.m_idName, GetSkillIdName(28));
  // A length that cuts the last record reads the whole ones only.
  std::vector<uint8_t> cut = ListPacket(0x010f, {{5}, {6}});
  cut.resize(cut.size() - 1);
  cut[2] = uint8_t(cut.size());
  Feed(cut);
  EXPECT_EQ(Ids(g_session.m_skillList), (std::vector<int32_t>{5}));
}

TEST_F(SkillLists, OneSkillUpdatesKeepTheStoredKind) {
  Feed(ListPacket(0x010f, {{28, 0x10}}));
  Feed(ListPacket(0x0235, {{8001, 0x4}}));
  struct Case {
    uint16_t packetId, skillId;
    const std::list<SkillInfo>* list;
    int32_t wantType;
  };
  const Case cases[] = {
      {0x010e, 28, &g_session.m_skillList, 0x10},
      {0x0239, 8001, &g_session.m_homunSkillList, 0x4},
      {0x029e, 8205, &g_session.m_mercSkillList, SkillInfo().m_type},  // absent: appended
  };
  for (const Case& c : cases) {
    skill_.m_isSkillUpPending = 1;
    Feed(PacketBuilder(0x010e, 11)
             .U16(0, c.packetId)
             .U16(2, c.skillId)
             .U16(4, 9)
             .I16(6, 33)
             .I16(8, 4)
             .U8(10, 1)
             .Build());
    EXPECT_EQ(skill_.m_isSkillUpPending, 0);
    const SkillInfo& s = c.list->back();
    EXPECT_EQ(s.m_skillId, c.skillId);
    EXPECT_EQ(s.m_level, 9);
    EXPECT_EQ(s.m_spCost, 33);
    EXPECT_EQ(s.m_range, 4);
    EXPECT_EQ(s.m_upgradable, 1);
    EXPECT_EQ(s.m_type, c.wantType) << c.packetId;
  }
  EXPECT_EQ(g_session.m_skillList.size(), 1u);
}

TEST_F(SkillLists, LearnedAndItemSkills) {
  auto added = [](uint16_t packetId, uint16_t id, uint32_t type, int16_t level) {
    return PacketBuilder(packetId, 39)
        .U16(2, id)
        .U32(4, type)
        .I16(8, level)
        .I16(10, 12)
        .I16(12, 5)
        .Text(14, "no terminator in this name", 24)
        .U8(38, 1)
        .Build();
  };
  Feed(added(0x0111, 26, 4, 3));
  ASSERT_EQ(Ids(g_session.m_skillList), (std::vector<int32_t>{26}));
  EXPECT_EQ(g_session.m_skillList.front().m_level, 3);
  // An item skill is granted and its targeting starts at once with its level.
  Feed(added(0x0147, 28, 1, 5));
  EXPECT_EQ(g_session.GetGrantedSkill(28).m_level, 5);
  ASSERT_EQ(skill_.Of(MM_USE_SKILL_FROM_LIST).size(), 1u);
  EXPECT_EQ(skill_.Of(MM_USE_SKILL_FROM_LIST)[0].b, 5);
  EXPECT_EQ(skill_.Of(MM_ARM_SKILL).size(), 1u);  // target kind 1: aimed at an actor
}

TEST_F(SkillLists, GuildListTakesItsIdRangeAndStoresThePoints) {
  skill_.m_isSkillUpPending = 1;
  g_session.m_guildSkillList.push_back(SkillInfo{});
  std::vector<uint8_t> p = ListPacket(0x0162, {{9999}, {10000}, {10015}, {10016}}, 6);
  p[4] = 7;
  Feed(p);
  EXPECT_EQ(Ids(g_session.m_guildSkillList), (std::vector<int32_t>{10000, 10015}));
  EXPECT_EQ(g_session.m_guildSkillList.front().m_range, 0);  // the range is not taken
  EXPECT_EQ(g_session.m_guildSkillPoints, 7);
  EXPECT_EQ(skill_.m_isSkillUpPending, 0);
}

TEST_F(SkillLists, AnEmptyListEmptiesAndAGuildListWithoutPointsIsDropped) {
  Feed(ListPacket(0x010f, {{28}}));
  g_session.m_guildSkillPoints = 3;
  // A list of just its header, and a guild list without its points.
  Feed(PacketBuilder::Variable(0x010f).Build());
  EXPECT_TRUE(g_session.m_skillList.empty());
  Feed(PacketBuilder::Variable(0x0162).Build());
  EXPECT_EQ(g_session.m_guildSkillPoints, 3);
}

}  // namespace
}  // namespace qftest
