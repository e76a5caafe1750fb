// Skill tables: identifier lookups both ways, the three text tables, the fallback entry, the SP
// flags and the fixed predicates.
#include "session/tables/skill_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_info.h"
#include "support/temp_game_root.h"
#include "datakit/table_writer.h"

namespace {

using Lines = std::vector<std::string>;
// Turns the C strings into std::string so that comparisons look at the text, not at pointer
// values.
Lines Texts(const std::vector<const char*>& list) { return Lines(list.begin(), list.end()); }

}  // namespace

TEST(SkillTablesTest, IdentifierTables) {
  // The folder stays empty, so the identifiers checked here do not come from data files.
  TempGameRoot root;
  SkillTables t;
  t.Load();
  struct Case {
    int32_t id;
    const char* name;
  } cases[] = {
      {0, "Zero Skill"},
      {-5, "Zero Skill"},
      {2119, "Zero Skill"},
      {8300, "Zero Skill"},
      {169, "Skill not defined !!"},
      {8000, "SKILL-UNKNOWN"},
      {8200, "SKILL-UNKNOWN"},
      {10015, "GD_ITEMEMERGENCYCALL"},
      {1, "NV_BASIC"},
      {168, "NPC_CHANGETELEKINESIS"},
      {170, "NPC_CRITICALSLASH"},
      {659, "NPC_DRAGONFEAR"},
      {1019, "SA_ELEMENTWIND"},
      {1020, "Skill not defined !!"},
      {8016, "HVAN_EXPLOSION"},
      {8240, "MER_INCAGI"},
      {695, "ALL_DREAM_SUMMERNIGHT"},
  };
  // Ids outside the known ranges, such as -5, 2119 and 8300, read as skill 0. Ids inside a range
  // but without a name, such as 169 and 1020, say "Skill not defined !!".
  for (const Case& c : cases) EXPECT_STREQ(t.GetSkillIdName(c.id), c.name) << c.id;
  // Several ids share this placeholder name, 8000 and 8200 among them, and the search gives the
  // lowest.
  EXPECT_EQ(t.FindSkillIdByName("SKILL-UNKNOWN", 1), 8000);
  EXPECT_EQ(t.FindSkillIdByName("Zero Skill", 5), 0);
  EXPECT_EQ(t.FindSkillIdByName("SM_BASH", 5), 5);
  // The second argument does not change the result: skill 5 is found with 5 or 1, and 99999 below
  // does no harm either.
  EXPECT_EQ(t.FindSkillIdByName("SM_BASH", 1), 5);
  EXPECT_EQ(t.FindSkillIdByName("GD_APPROVAL", 99999), 10000);
  // An unknown name gives 0, the same answer as "Zero Skill", so 0 alone does not prove a match.
  EXPECT_EQ(t.FindSkillIdByName("not a skill", 1), 0);
  EXPECT_EQ(t.FindSkillIdByName("Skill not defined !!", 1), 169);
}

TEST(SkillTablesTest, TextTablesAndFallback) {
  TempGameRoot root;
  root.Write(
      "data/skillnametable.txt",
      datakit::TextTableText(
          {{"NV_BASIC", "Basic_Skill"}, {"SM_BASH", "Bash"}, {"SM_PROVOKE", "Provoke"}, {"odd"}}));
  // The first line stands before any identifier, and its text ends up with skill 1. The amount "3"
  // in the next file does the same.
  root.Write("data/skilldesctable2.txt",
             datakit::CrLfLines({"before any id", "SM_BASH#", "Hits hard.", "#", "Level 10"}));
  root.Write("data/leveluseskillspamount.txt",
             datakit::TextTableText({{"3"}, {"SM_BASH", "8", "8", "@", "x", "15"}}));
  ResetClientInfo();
  SkillTables t;
  t.Load();
  EXPECT_STREQ(t.GetSkillDisplayName(1), "Basic Skill");
  EXPECT_STREQ(t.GetSkillTableEntry(5).m_idName, "SM_BASH");
  EXPECT_EQ(Texts(t.GetSkillDescription(1)), (Lines{"before any id"}));
  // The line "SM_BASH#" opens the entry, and a bare "#" inside it becomes an empty line instead of
  // ending it.
  EXPECT_EQ(Texts(t.GetSkillDescription(5)), (Lines{"Hits hard.", "", "Level 10"}));
  EXPECT_EQ(t.GetSkillSpTable(1), (std::vector<int32_t>{3}));
  // Five fields become four amounts: "@" and "x" together leave a single 0, so 15 is the fourth
  // amount although it was the fifth field.
  EXPECT_EQ(t.GetSkillSpTable(5), (std::vector<int32_t>{8, 8, 0, 15}));
  EXPECT_EQ(t.GetSkillSpTable(6), (std::vector<int32_t>{0, 0}));  // named, no SP amounts
  // Skill 6 has a name but no SP amounts. The demo tables tie this answer to the amounts, not to
  // the description text, so don't rely on the method's name.
  EXPECT_FALSE(t.HasSkillDescription(6));
  EXPECT_TRUE(t.HasSkillDescription(5));
  // An id no table names gets the fallback.
  EXPECT_STREQ(t.GetSkillDisplayName(300), "Unknown-Skill");
  EXPECT_EQ(Texts(t.GetSkillDescription(300)), (Lines{"Unknown-Skill"}));
  EXPECT_TRUE(t.HasSkillDescription(300));
  // 8241 is just above the last mercenary id checked in this file, 8240; ids out of range get
  // false, unlike the unnamed 300.
  EXPECT_FALSE(t.HasSkillDescription(8241));
  EXPECT_FALSE(t.HasSkillDescription(-1));
  t.Load();  // a reload starts over
  // If the second load added to the old fallback, its line would appear twice.
  EXPECT_EQ(Texts(t.GetSkillDescription(300)), (Lines{"Unknown-Skill"}));
}

TEST(SkillTablesTest, DisplayNameTrailBytesStay) {
  TempGameRoot root;
  // In code page 949 the byte 0xB0 starts a two-byte character, so the "_" after it counts as the
  // second half and stays. The later "_" stands alone and becomes a space.
  root.Write("data/skillnametable.txt", std::string("NV_BASIC#\xB0_a_b#\r\n"));
  ResetClientInfo();  // service type 0
  const int32_t saved = g_codePage;
  // Must be set before Load, which does the replacing, and is put back at the end because it is
  // global.
  g_codePage = 949;
  SkillTables t;
  t.Load();
  EXPECT_STREQ(t.GetSkillDisplayName(1), "\xB0_a b");
  g_codePage = saved;
}

TEST(SkillTablesTest, MissingFilesStillGiveTheFallback) {
  TempGameRoot root;
  SkillTables t;
  EXPECT_STREQ(t.GetSkillDisplayName(1), "");  // before the first load
  t.Load();
  // Loading without files adds no entries, so the name below comes from the fallback, which a
  // table lacks before its first load.
  EXPECT_TRUE(t.m_entries.empty());
  EXPECT_STREQ(t.GetSkillDisplayName(1), "Unknown-Skill");
}

TEST(SkillTablesTest, Predicates) {
  struct Case {
    int32_t id;
    bool support, effect;
  } cases[] = {
      {2000, true, true}, {8240, true, true}, {8232, false, true}, {28, true, true},
      {29, true, false},  {690, true, false}, {11, false, false},  {21, false, false},
      {22, false, true},  {1015, true, true}, {577, true, true},   {459, false, true},
  };
  // The two answers are independent, and the cases cover all four pairs: 2000 has both, 29 only
  // support, 8232 only the effect and 11 neither.
  for (const Case& c : cases) {
    EXPECT_EQ(IsSupportSkill(c.id), c.support) << c.id;
    EXPECT_EQ(ShowsSkillUseEffect(c.id), c.effect) << c.id;
  }
}
