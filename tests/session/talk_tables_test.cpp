// Talk tables: XML walks for pets and monsters, random choice, skill motions, built-in tables,
// the scrambled files of the Korean service and missing files.
#include "session/tables/talk_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "core/client_info.h"
#include "support/temp_game_root.h"
#include "datakit/client_info_writer.h"
#include "session/tables/code_page_text.h"
#include "session/tables/job_resource_names.h"
#include "session/tables/table_scramble.h"

namespace {

using datakit::XmlNode;

// SetUp fills the class names before it hands their address to the tables, since the lookups below
// go from a class number to an element name such as "poring".
class TalkTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClientInfo();
    // Under this service the tests write names and lines as plain text; the Korean test sets its
    // own service before it loads.
    g_clientInfo.m_serviceType = SERVICE_AMERICA;
    names_.FillClassNames();
    tables_.m_talkClassNames = &names_;
  }
  void TearDown() override { ResetClientInfo(); }

  // Three "feeding" lines under one element give the random choice something to choose from, while
  // "normal" and "stand" have one line each and so a fixed result.
  void WritePetTable() {
    XmlNode root("monster_talk_table");
    XmlNode& hungry = root.Add("poring").Add("hungry");
    hungry.Add("feeding", "one");
    hungry.Add("feeding", "two");
    hungry.Add("feeding", "three");
    hungry.Add("normal", "plain");
    root.Add("P_CHUNG_E").Add("full").Add("stand", "chung");
    root_.Write("data/PetTalkTable.xml", root.ToXml());
  }
  std::string PetTalk(int32_t petClass, int32_t fullness, int32_t event) {
    // The buffer starts as "junk", so an empty result proves that a lookup which finds nothing
    // still clears it.
    char out[256] = "junk";
    tables_.GetPetTalk({petClass, fullness, event, out, sizeof out});
    return out;
  }

  TempGameRoot root_;
  JobResourceNames names_;
  // Declared after names_ and so destroyed before it, because it keeps a pointer to it.
  TalkTables tables_;
};

}  // namespace

TEST_F(TalkTablesTest, PetTalkWalksNameFullnessAndEvent) {
  WritePetTable();
  tables_.LoadTalkTables();
  EXPECT_EQ(PetTalk(1002, 0, 11), "plain");  // "poring", "hungry", "normal"
  EXPECT_EQ(PetTalk(1963, 3, PET_STAND), "chung");
  // Fullness 4 has no element under this pet, and "hungry" below has no line for PET_DEAD; either
  // gap gives an empty text.
  EXPECT_EQ(PetTalk(1963, 4, PET_STAND), "");
  EXPECT_EQ(PetTalk(1002, 0, PET_DEAD), "");

  std::map<std::string, int> seen;
  // The fixed seed repeats the same draws on each run. 300 draws over three lines average 100
  // each, so more than 60 apiece shows that no line is starved.
  std::srand(7);
  for (int i = 0; i < 300; ++i) ++seen[PetTalk(1002, 0, PET_FEEDING)];
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [line, count] : seen) EXPECT_GT(count, 60) << line;

  // Four bytes hold three characters and the terminator, so "chung" is cut to "chu".
  char tiny[4];
  tables_.GetPetTalk({1963, 3, PET_STAND, tiny, sizeof tiny});
  EXPECT_STREQ(tiny, "chu");
}

TEST_F(TalkTablesTest, MonsterTalkByEventAndSkill) {
  XmlNode root("enemy_monster_talk_table");
  XmlNode& poring = root.Add("poring");
  poring.Add("attack", "hit you");
  XmlNode& cast = poring.Add("castskill");
  cast.Add("28", "healing");
  cast.Add("5", "bash");
  // A second "castskill" element with the same skill number: the first element wins, so 28 still
  // gives "healing".
  poring.Add("castskill").Add("28", "second element ignored");
  root_.Write("data/MonsterTalkTable.xml", root.ToXml());
  tables_.LoadTalkTables();
  std::string got;
  tables_.m_talkFormatter = [&](char* out, size_t size, const char* line, uint32_t actor) {
    std::snprintf(out, size, "%u: %s", actor, line);
  };
  char out[256];
  tables_.GetMonsterTalk({1002, MONSTER_TALK_CASTSKILL, 28, out, sizeof out, 9});
  EXPECT_STREQ(out, "9: healing");
  tables_.GetMonsterTalk({1002, MONSTER_TALK_ATTACK, 0, out, sizeof out, 1});
  EXPECT_STREQ(out, "1: hit you");
  // The buffer still holds "1: hit you" here, so the empty result shows that it is cleared and
  // that no bare "1: " is left in it.
  tables_.GetMonsterTalk({1002, 7, 0, out, sizeof out, 1});
  EXPECT_STREQ(out, "");
  tables_.GetMonsterTalk({1004, MONSTER_TALK_ATTACK, 0, out, sizeof out, 1});
  EXPECT_STREQ(out, "");
}

TEST_F(TalkTablesTest, MonsterSkillInfo) {
  XmlNode root("Monster_Action_Table");
  XmlNode& poring = root.Add("poring");
  poring.Add("_28").With("action", "12").With("loopType", "1");
  poring.Add("_5").With("action", "3");
  root_.Write("data/MonsterSkillInfo.xml", root.ToXml());
  tables_.LoadTalkTables();
  int32_t action = 0, loop = 0;
  // The capital P still finds the element "poring".
  EXPECT_EQ(tables_.GetMonsterSkillInfo("Poring", 28, &action, &loop), 1);
  EXPECT_EQ(action, 12);
  EXPECT_EQ(loop, 1);
  // "_5" has no loopType, and then its action 3 is not handed out either: the result and both
  // values are 0.
  EXPECT_EQ(tables_.GetMonsterSkillInfo("Poring", 5, &action, &loop), 0);
  EXPECT_EQ(action, 0);
  EXPECT_EQ(loop, 0);
  // A skill without an element sets the action to -1, which tells it apart from the incomplete
  // entry above.
  EXPECT_EQ(tables_.GetMonsterSkillInfo("Poring", 6, &action, &loop), 0);
  EXPECT_EQ(action, -1);
}

TEST_F(TalkTablesTest, KoreanServiceReadsScrambledNamesAndLines) {
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  XmlNode root(ScrambleTableText("enemy_monster_talk_table"));
  // Element names and the line itself are scrambled one by one, so the walk has to match scrambled
  // names and then turn the text back.
  root.Add(ScrambleTableText("poring")).Add(ScrambleTableText("dead"), ScrambleTableText("Bye 42"));
  root_.Write("data/MonsterTalkTable.xml", root.ToXml());
  tables_.LoadTalkTables();
  char out[64];
  // The second pass asks for the same line again, which would fail if the first lookup had spoiled
  // the stored text.
  for (int i = 0; i < 2; ++i) {
    tables_.GetMonsterTalk({1002, MONSTER_TALK_DEAD, 0, out, sizeof out, 0});
    EXPECT_STREQ(out, "Bye 42");
  }
}

TEST_F(TalkTablesTest, MissingFilesFindNothing) {
  tables_.LoadTalkTables();
  EXPECT_EQ(PetTalk(1002, 0, PET_FEEDING), "");
  // Starting from 5 shows that the action is overwritten with -1 even when no file was loaded.
  int32_t action = 5, loop = 5;
  EXPECT_EQ(tables_.GetMonsterSkillInfo("poring", 1, &action, &loop), 0);
  EXPECT_EQ(action, -1);
}

TEST(PetTablesTest, BuiltInNames) {
  EXPECT_STREQ(TalkTables::GetPetTalkName(1963), "P_CHUNG_E");
  EXPECT_STREQ(TalkTables::GetPetTalkName(1002), "poring");
  EXPECT_STREQ(GetPetAccessoryActName(10002), Korean("몬스터\\chocho_방독면.act"));
  EXPECT_STREQ(GetPetAccessoryActName(10020), Korean("몬스터\\bon_gun_영환도사검.act"));
  char out[128];
  GetPetIllustName(1011, out, sizeof out);
  EXPECT_STREQ(out, Korean("유저인터페이스\\illust\\펫_촌촌.bmp"));
  GetPetIllustName(1963, out, sizeof out);
  EXPECT_STREQ(out, Korean("유저인터페이스\\illust\\펫_청이.bmp"));
  // Class 5 shares the picture of 펫_포링 instead of leaving the buffer empty.
  GetPetIllustName(5, out, sizeof out);
  EXPECT_STREQ(out, Korean("유저인터페이스\\illust\\펫_포링.bmp"));
  // The path is cut to seven bytes, and the eighth holds the terminator.
  char small[8];
  GetPetIllustName(1011, small, sizeof small);
  EXPECT_EQ(std::strlen(small), 7u);
}
