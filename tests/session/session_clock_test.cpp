// The server clock estimate, round-trip samples, equipment lookups, relays, text checks, bounded
// table lookups, snapping, the job-and-weapon table, the sex copies and the skill-tree upkeep.
#include <gtest/gtest.h>

#include <cstring>

#include "support/temp_game_root.h"
#include "datakit/table_writer.h"
#include "platform/testing/fake_clock.h"
#include "session/tables/skill_tables.h"
#include "session_fixture.h"

namespace {

// Exercises the Session's clock estimate together with a range of small state keepers and checks,
// from ping samples to skill-tree entries. Time comes from a fake clock that starts at 100000 ms
// and moves only when a test advances it, so estimates can be compared exactly. SetServerTime
// fixes a base tick, later replies go through SyncServerTime, and the base and the miss counter
// are the state they share. Window and mode effects are read back from the recording services of
// the base fixture.
class SessionClockTest : public SessionTest {
 protected:
  plat::testing::FakeClock clock{100000};
};

TEST_F(SessionClockTest, ServerTimeRunsFromTheLastSetTime) {
  session->SetServerTime(5000);
  // The Session runs 72 ms behind the value it was given: 5000 gives 4928, and 250 ms later 5178.
  EXPECT_EQ(session->GetServerTime(), 5000u - 72u);
  clock.Advance(250);
  EXPECT_EQ(session->GetServerTime(), 5000u - 72u + 250u);
}

TEST_F(SessionClockTest, EstimateTooFarAheadMovesBackOnlyOnTheFourthReply) {
  session->SetServerTime(5000);
  const uint32_t base = session->m_serverTickBase;
  // Each reply finds the estimate (now - base) 150 ms ahead of the server tick.
  auto reply = [&] {
    // Recomputed from the current base on each call, so the gap stays 150 ms as long as the base
    // has not moved.
    const uint32_t estimate = clock.TimeMs() - session->m_serverTickBase;
    session->SyncServerTime(estimate - 150);
  };
  reply();
  reply();
  reply();
  // Three replies outside the window only raise the miss count; the base must stay where it was.
  EXPECT_EQ(session->m_serverTickBase, base);
  EXPECT_EQ(session->m_tickMissCount, 3);
  reply();
  // The fourth miss raises the base by 144, the width of the window and not the full 150. The
  // estimate is now minus base, so it falls by 144 and the count starts again.
  EXPECT_EQ(session->m_serverTickBase, base + 144);
  EXPECT_EQ(session->m_tickMissCount, 0);
}

TEST_F(SessionClockTest, ReplyWithinTheWindowResetsTheMissCount) {
  session->SetServerTime(5000);
  const uint32_t base = session->m_serverTickBase;
  const uint32_t estimate = clock.TimeMs() - base;
  session->SyncServerTime(estimate - 150);
  session->SyncServerTime(estimate - 150);
  // One reply inside the window wipes out the two earlier misses, so only consecutive misses can
  // add up to a correction.
  session->SyncServerTime(estimate - 100);  // within 144 ms
  EXPECT_EQ(session->m_tickMissCount, 0);
  EXPECT_EQ(session->m_serverTickBase, base);
}

TEST_F(SessionClockTest, ServerAheadResynchronisesAtOnce) {
  session->SetServerTime(5000);
  // A tick of 0 lies far behind the estimate, so both replies count as misses without a
  // correction.
  session->SyncServerTime(0);
  session->SyncServerTime(0);
  ASSERT_EQ(session->m_tickMissCount, 2);
  // A tick of 9000 is far ahead of the estimate, and this direction does not wait for a fourth
  // reply. The time is set as SetServerTime would set it, 9000 - 72 = 8928, and the misses are
  // dropped.
  session->SyncServerTime(9000);
  EXPECT_EQ(session->m_tickMissCount, 0);
  EXPECT_EQ(session->GetServerTime(), 9000u - 72u);
}

TEST_F(SessionClockTest, PingKeepsTheLastThreeSamples) {
  for (uint32_t s : {100u, 200u, 300u, 400u}) session->AddPingSample(s);
  // The fourth sample pushes out the oldest, 100, leaving an average of (200 + 300 + 400) / 3 =
  // 300.
  EXPECT_EQ(session->m_pingSamples, (std::list<uint32_t>{200, 300, 400}));
  EXPECT_EQ(session->m_averagePing, 300u);
  session->m_pingSamples.clear();
  session->AddPingSample(7);
  // The sum is divided by the number of samples held, not by a fixed three, so a lone 7 averages
  // to 7.
  EXPECT_EQ(session->m_averagePing, 7u);
}

TEST_F(SessionClockTest, EquipItemBySlot) {
  session->m_equipSlots[4] = MakeItem(9, 2301, 1, 4);
  session->m_inventory.push_back(MakeItem(33, 1750, 500, 10));
  EXPECT_EQ(session->GetEquipItem(4).m_itemIndex, 9);
  // A slot with nothing in it answers with a blank record, so callers can read its fields without
  // a check.
  EXPECT_EQ(session->GetEquipItem(12).m_itemName, "");
  session->SetArrowIndex(33);
  EXPECT_EQ(services.stateInvalidations, 1);
  // Slot 15 holds no item of its own: the arrow index 33 is looked up in the inventory, where the
  // count 500 is found.
  EXPECT_EQ(session->GetEquipItem(15).m_num, 500);
  session->SetArrowIndex(34);  // no inventory item has it
  EXPECT_EQ(session->GetEquipItem(15).m_num, 0);
  EXPECT_EQ(session->GetEquipItem(15).m_itemIndex, 0);
}

TEST_F(SessionClockTest, RelaysActOnlyWhileTheGameModeRuns) {
  // With the game mode off the calls must leave no trace in the recorder.
  session->RefreshStatus();
  session->RefreshHomunWindow();
  EXPECT_TRUE(services.invalidated.empty());
  EXPECT_EQ(services.accountRefreshes, 0);
  services.gameMode = true;
  session->RefreshStatus();
  session->RefreshHomunWindow();
  session->RefreshMercenaryWindow();
  // The window numbers appear in the order of the three calls, and the three together refresh the
  // account views once.
  EXPECT_EQ(services.invalidated, (std::vector<int32_t>{0, 113, 132}));
  EXPECT_EQ(services.accountRefreshes, 1);
}

TEST_F(SessionClockTest, TextChecks) {
  EXPECT_TRUE(Session::IsAsciiOnly(""));
  // An empty text passes both checks, so it counts as having blank ends although it has no
  // characters.
  EXPECT_TRUE(Session::HasBlankEnds(""));
  EXPECT_TRUE(Session::IsAsciiOnly("abc ~"));
  EXPECT_FALSE(Session::IsAsciiOnly("ab\xb0\xa1"));
  EXPECT_TRUE(Session::HasBlankEnds(" a"));
  EXPECT_TRUE(Session::HasBlankEnds("a "));
  EXPECT_FALSE(Session::HasBlankEnds("a b"));

  char out[32];
  EXPECT_STREQ(Session::UnderscoresToBlanks("Red_Potion_", out), "Red Potion ");
  char inPlace[] = "a_b";
  // Source and destination may be the same buffer, as the text never changes its length.
  EXPECT_STREQ(Session::UnderscoresToBlanks(inPlace, inPlace), "a b");
}

TEST_F(SessionClockTest, UnderscoreInsideADoubleByteCharacterStays) {
  // The service's code page decides what a character is.
  const int32_t saved = g_codePage;
  g_codePage = 932;
  char out[16];
  // 0x83 0x5F is one character of code page 932; the lone '_' after it is a blank.
  Session::UnderscoresToBlanks("\x83\x5f_", out);
  EXPECT_STREQ(out, "\x83\x5f ");
  // In code page 932 the byte 0xE9 would start a two-byte character and swallow the underscore; in
  // 1252 it stands alone, so the underscore becomes a blank.
  g_codePage = 1252;
  Session::UnderscoresToBlanks("\xe9_", out);
  EXPECT_STREQ(out, "\xe9 ");
  Session::UnderscoresToBlanks("\x83\x5f_", out);  // no double-byte characters here
  EXPECT_STREQ(out, "\x83  ");
  // The code page is a global, so it is put back for the tests that follow.
  g_codePage = saved;
}

TEST_F(SessionClockTest, UseLevelTablesAreBounded) {
  struct Case {
    int32_t id;
    bool stored;
  };
  // Ids 1 to 2118 are stored. A write outside that range is ignored, and a read there gives 0 and
  // not the 5 just passed in.
  for (Case c :
       {Case{0, false}, Case{1, true}, Case{2118, true}, Case{2119, false}, Case{-5, false}}) {
    session->SetSkillUseLevel(c.id, 5);
    EXPECT_EQ(session->GetSkillUseLevel(c.id), c.stored ? 5 : 0) << c.id;
  }
  // The homunculus table accepts ids 8000 to 8016, tested on both sides of each edge.
  for (Case c : {Case{7999, false}, Case{8000, true}, Case{8016, true}, Case{8017, false}}) {
    session->SetHomunSkillUseLevel(c.id, 3);
    EXPECT_EQ(session->GetHomunSkillUseLevel(c.id), c.stored ? 3 : 0) << c.id;
  }
  // The mercenary table accepts ids 8200 to 8240.
  for (Case c : {Case{8199, false}, Case{8200, true}, Case{8240, true}, Case{8241, false}}) {
    session->SetMercSkillUseLevel(c.id, 4);
    EXPECT_EQ(session->GetMercSkillUseLevel(c.id), c.stored ? 4 : 0) << c.id;
  }
  // Effect lookups mark an id out of range with -1, unlike the use levels, which answer 0.
  EXPECT_EQ(session->GetSkillEffectA(-1), -1);
  EXPECT_EQ(session->GetSkillEffectB(2119), -1);
  session->m_skillEffectIdsA[10] = 77;
  EXPECT_EQ(session->GetSkillEffectA(10), 77);
}

TEST_F(SessionClockTest, SnapFollowsTheOptionOfTheInputState) {
  session->m_monsterSnapOn_Skill = 1;
  session->m_monsterSnapOn_NoSkill = 0;
  // The argument selects which of the two options is copied into m_isSnapOn: 1 takes the skill
  // option, 0 the other one.
  session->UpdateSnapMode(1);
  EXPECT_EQ(session->m_isSnapOn, 1);
  session->UpdateSnapMode(0);
  EXPECT_EQ(session->m_isSnapOn, 0);
  session->m_monsterSnapOn_NoSkill = 1;
  session->UpdateSnapMode(0);
  EXPECT_EQ(session->m_isSnapOn, 1);
}

// No fixture is needed because the functions are static. Rows pair an accepted type with a refused
// one for several jobs, such as 9 and 10 for job 7, while job 4051 accepts even type 99.
TEST(SessionJobWeaponTest, TableRows) {
  struct Case {
    int32_t job, type;
    bool allowed;
  } cases[] = {{0, 1, true},     {0, 3, false},    {7, 9, true},     {7, 10, false},
               {12, 16, true},   {12, 27, true},   {12, 24, false},  {24, 17, true},
               {24, 21, true},   {24, 22, false},  {25, 22, true},   {4047, 15, true},
               {4047, 1, false}, {4051, 99, true}, {26, 1, true},    {26, 2, false},
               {4049, 23, true}, {19, 13, true},   {4042, 12, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Session::JobCanUseWeaponType(c.job, c.type), c.allowed) << c.job << "/" << c.type;
  }
  EXPECT_FALSE(Session::IsNotEtcSpriteClass(104));
  EXPECT_TRUE(Session::IsNotEtcSpriteClass(105));
}

TEST_F(SessionClockTest, SexRepairsItsFirstCopy) {
  session->SetSex(3);
  EXPECT_EQ(session->m_sex, 1);
  // When the two copies differ, the second one wins: GetSex returns it and writes it back over
  // m_sex.
  session->m_sexCopy = 0;
  EXPECT_EQ(session->GetSex(), 0);
  EXPECT_EQ(session->m_sex, 0);
}

// Position 3 is a marker value that later shows whether an update kept or replaced the place of a
// skill in the tree.
SkillInfo TreeSkill(int32_t id) {
  SkillInfo s;
  s.m_isValid = 1;
  s.m_skillId = id;
  s.m_treePosition = 3;
  return s;
}

TEST_F(SessionClockTest, SkillTreeEntryTakesTheServerValues) {
  // Only a skill with SP amounts has a chosen use level to keep within the new level.
  TempGameRoot root;
  root.Write("data/skillnametable.txt",
             datakit::TextTableText({{"SM_BASH", "Bash"}, {"SM_PROVOKE", "Provoke"}}));
  root.Write("data/leveluseskillspamount.txt", datakit::TextTableText({{"SM_BASH", "8", "8"}}));
  // The tables are read from the temporary root, so both files must be written first.
  LoadSkillTables();
  session->m_skillTreeLists[0].push_back(TreeSkill(6));
  session->SetSkillUseLevel(6, 9);
  SkillInfo provoke = TreeSkill(6);
  provoke.m_level = 4;
  session->UpdateSkillTreeEntry(provoke);
  // Skill 6 has no row of SP amounts, so its use level stays at 9 although the new level is only
  // 4.
  EXPECT_EQ(session->GetSkillUseLevel(6), 9);
  // Drops the messages of the first update, so that the final comparison sees only those of the
  // second.
  services.windowMsgs.clear();

  services.open = {36, 37};
  session->m_skillTreeLists[1].push_back(TreeSkill(5));
  SkillInfo r = TreeSkill(5);
  r.m_level = 4;
  r.m_spCost = 12;
  r.m_range = 9;
  r.m_upgradable = 1;
  r.m_type = 2;
  // Sent along to prove that it is ignored: the stored entry must keep position 3, because the
  // place in the tree does not come from the update.
  r.m_treePosition = 77;
  session->SetSkillUseLevel(5, 9);  // above the new level: lowered to it
  session->UpdateSkillTreeEntry(r);
  const SkillInfo& e = session->m_skillTreeLists[1].front();
  EXPECT_EQ(e.m_level, 4);
  EXPECT_EQ(e.m_spCost, 12);
  EXPECT_EQ(e.m_range, 9);
  EXPECT_EQ(e.m_upgradable, 1);
  EXPECT_EQ(e.m_type, 2);
  EXPECT_EQ(e.m_treePosition, 3);
  EXPECT_EQ(session->GetSkillUseLevel(5), 4);
  // Messages to closed windows are not recorded, hence the two opened above. The order is part of
  // the check: 37 before 36.
  EXPECT_EQ(services.windowMsgs, (std::vector<std::pair<int32_t, int32_t>>{{37, 23}, {36, 23}}));
}

TEST_F(SessionClockTest, SkillMissingFromTheTreeJoinsTheLaterList) {
  SkillInfo r = TreeSkill(99);
  session->UpdateSkillTreeEntry(r);  // both lists empty: nothing appended
  EXPECT_TRUE(session->m_skillTreeLists[0].empty() && session->m_skillTreeLists[1].empty());
  session->m_skillTreeLists[0].push_back(TreeSkill(1));
  session->UpdateSkillTreeEntry(r);
  ASSERT_EQ(session->m_skillTreeLists[0].size(), 2u);
  // An appended skill loses the position it came with, 3 here, and gets -1 because the tree has no
  // place for it.
  EXPECT_EQ(session->m_skillTreeLists[0].back().m_treePosition, -1);
  session->m_skillTreeLists[1].push_back(TreeSkill(2));
  // With both lists filled the second takes the new skill; the first gets it only while the second
  // is empty.
  session->UpdateSkillTreeEntry(TreeSkill(100));
  EXPECT_EQ(session->m_skillTreeLists[1].back().m_skillId, 100);
  SkillInfo invalid = TreeSkill(101);
  // An entry marked as invalid is dropped, so skill 100 stays last.
  invalid.m_isValid = 0;
  session->UpdateSkillTreeEntry(invalid);
  EXPECT_EQ(session->m_skillTreeLists[1].back().m_skillId, 100);
}

}  // namespace
