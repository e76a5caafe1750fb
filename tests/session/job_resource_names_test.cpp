// Job and class-name tables: the job index, notable rows, service variants and bounds.
#include "session/tables/job_resource_names.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "datakit/table_writer.h"
#include "platform/codepage.h"
#include "session/tables/code_page_text.h"
#include "support/temp_game_root.h"

namespace {

// Builds both groups of tables as one service sees them. The service type has to be set before the
// two fill calls, which read it to choose their variants, and a classnametable.txt has to be
// written before this call. The global client info is reset again before returning, so the cases
// do not affect each other and the tests can hold the tables of two services side by side. The
// tests then look at single rows, at the edges of the tables and at ids outside them.
JobResourceNames Filled(int32_t service) {
  ResetClientInfo();
  g_clientInfo.m_serviceType = service;
  JobResourceNames names;
  names.FillJobResourceNames();
  names.FillClassNames();
  ResetClientInfo();
  return names;
}

}  // namespace

TEST(JobResourceNamesTest, JobIndexAndJobRows) {
  // Ids from 3950 upward are lowered by 3950 and smaller ones stay: 4001 gives 51, 3951 gives 1,
  // and 25017 gives 21067. Two different ids can therefore share a row, as 1 and 3951 do.
  EXPECT_EQ(JobIndex(4001), 51);
  EXPECT_EQ(JobIndex(3951), 1);
  EXPECT_EQ(JobIndex(50), 50);
  EXPECT_EQ(JobIndex(25017), 21067);

  const JobResourceNames n = Filled(SERVICE_KOREA);
  // The highest index is 21067, so the table needs 21068 rows.
  ASSERT_EQ(n.m_jobFolderNames.size(), 21068u);
  EXPECT_STREQ(n.m_jobFolderNames[JobIndex(4001)], Korean("초보자"));
  EXPECT_STREQ(n.m_jobFolderNames[JobIndex(3951)], Korean("검사"));
  EXPECT_STREQ(n.m_jobFolderNames[50], Korean("초보자"));
  EXPECT_STREQ(n.m_jobFolderNames[64], Korean("로드페코"));
  EXPECT_STREQ(n.m_jobFolderNames[122], Korean("스토커"));
  EXPECT_STREQ(n.m_jobFolderNames[129], Korean("스토커"));
  EXPECT_STREQ(n.m_imfJobNames[94], Korean("신페코크루세이더"));
  // Weapon paths repeat the job name as folder and file prefix. This row uses the old crusader
  // name while the imf table uses the new one at the same index, so the two tables cannot be
  // derived from each other.
  EXPECT_STREQ(n.m_weaponJobPaths[94], Korean("구페코크루세이더\\구페코크루세이더"));
  EXPECT_STREQ(n.m_weaponJobPaths[1], Korean("검사\\검사"));
  // Rows such as 23 and 103 hold the novice path, so a lookup there still gives a complete path.
  EXPECT_STREQ(n.m_weaponJobPaths[23], Korean("초보자\\초보자"));
  EXPECT_STREQ(n.m_weaponJobPaths[103], Korean("초보자\\초보자"));
  EXPECT_STREQ(n.m_imfJobNames[133], Korean("신페코크루세이더"));
}

TEST(JobResourceNamesTest, BodyPalettesDependOnTheService) {
  // Each row gives the Korean name and the one for another service. Row 130 is the same for both,
  // which shows that the service does not change every row.
  struct Case {
    int32_t row;
    const char* korea;
    const char* other;
  } cases[] = {
      {15, "몽크", "프리스트"}, {14, "크루", "기사"},
      {20, "댄서", "헌터"},     {64, "페코로나", "페코페코_기사"},
      {97, "권성", "태권소년"}, {130, "페코로나", "페코로나"},
      {24, "건너", "초보자"},
  };
  const JobResourceNames korea = Filled(SERVICE_KOREA);
  const JobResourceNames other = Filled(SERVICE_AMERICA);
  for (const Case& c : cases) {
    // The literals are UTF-8 and the tables hold Korean code page bytes, so the expected text is
    // converted before comparing.
    EXPECT_STREQ(korea.m_bodyPaletteJobNames[c.row], Korean(c.korea)) << c.row;
    EXPECT_STREQ(other.m_bodyPaletteJobNames[c.row], Korean(c.other)) << c.row;
  }
}

TEST(JobResourceNamesTest, SmallTables) {
  const JobResourceNames n = Filled(SERVICE_KOREA);
  EXPECT_STREQ(n.m_sexSuffixes[1], Korean("_남"));
  // The row is not the number in the file name: male row 2 is "1" and female row 8 is "12". Code
  // that needs a hair file must go through the table.
  EXPECT_STREQ(n.m_hairStyleNumbersMale[2], "1");
  EXPECT_STREQ(n.m_hairStyleNumbersFemale[8], "12");
  EXPECT_STREQ(n.m_hairStyleNumbersFemale[25], "25");
  EXPECT_STREQ(n.m_hairStyleNumbersMale[26], "2");
  EXPECT_STREQ(n.m_weaponNames[24], "");
  EXPECT_STREQ(n.m_weaponNames[23], Korean("_롯드"));
  EXPECT_STREQ(n.m_weaponNames[30], Korean("_검_도끼"));
  EXPECT_STREQ(n.m_shieldNames[4], Korean("_미러쉴드"));
  EXPECT_STREQ(n.m_accessoryNames[0], "");
  EXPECT_STREQ(n.m_accessoryNames[294], Korean("_요정의귀"));
  EXPECT_STREQ(n.m_accessoryNames[289], Korean("_선글래스"));
  EXPECT_STREQ(n.m_accessoryNames[456], Korean("_바람개비모자"));
  // Row 456 is the last headgear, so the size is 457, counting the empty row 0.
  EXPECT_EQ(n.m_accessoryNames.size(), 457u);
}

TEST(JobResourceNamesTest, ClassNamesWithOverridesAndBounds) {
  struct Case {
    int32_t service;
    int32_t id;
    const char* name;
  } cases[] = {
      {SERVICE_KOREA, 22, "1_ETC_01"},
      {SERVICE_KOREA, 2, "Magician"},
      {SERVICE_AMERICA, 2, "Mage"},
      {SERVICE_AMERICA, 4047, "Taekwon Master"},
      {SERVICE_AMERICA, 4001, "High Novice"},
      {SERVICE_JAPAN, 4018, "Chaser"},
      {SERVICE_KOREA, 4018, "Stalker"},
      {SERVICE_INDONESIA, 14, "Defender"},
      {SERVICE_INDONESIA, 4044, "Baby Defender"},
      {SERVICE_PHILIPPINE, 4020, "Minstrel"},
      {SERVICE_KOREA, 4071, "JT_GENETIC"},
      {SERVICE_KOREA, 4078, "JT_GENETIC_H"},
      {SERVICE_KOREA, 4083, "JT_ROYAL_CHICKEN_H"},
      {SERVICE_KOREA, 6016, "VANILMIRTH_H2"},
      {SERVICE_KOREA, 1950, "Aguardian90_8.gr2"},
      {SERVICE_KOREA, 1340, "TREASUREBOX_2.gr2"},
      {SERVICE_KOREA, -1, ""},
      {SERVICE_KOREA, 25018, ""},
  };
  // The tables are filled again for each case because the overrides depend on the service: id 4018
  // is "Chaser" in Japan and "Stalker" in Korea. The ids -1 and 25018 lie just outside the table
  // and give an empty text.
  for (const Case& c : cases) {
    const JobResourceNames n = Filled(c.service);
    EXPECT_STREQ(n.GetJobName(c.id), c.name) << c.service << " " << c.id;
  }
  const JobResourceNames n = Filled(SERVICE_KOREA);
  EXPECT_STREQ(n.GetJobName(6030), Korean("남\\창용병"));
  // An index outside the table still gives a usable string, which differs by table: empty for
  // shields, the novice folder for jobs.
  EXPECT_STREQ(JobResourceNames::At(n.m_shieldNames, 99), "");
  EXPECT_STREQ(JobResourceNames::At(n.m_jobFolderNames, -3), Korean("초보자"));
  // Before the fill calls there are no names, and even id 0 must give an empty text instead of
  // reading a missing row.
  EXPECT_STREQ(JobResourceNames().GetJobName(0), "");
}

// classnametable.txt fills the NPC, monster and headgear rows the built-in rows leave at their
// defaults, within the ranges that have names; every built-in row and default row stays.
TEST(JobResourceNamesTest, TheClassNameTableFillsTheUnnamedRows) {
  // The folder has to exist through both calls of Filled, which read the class name table from it.
  TempGameRoot root;
  using datakit::ClassNameEntry;
  // The flag selects the table, so the same number can mean a class in one row and a headgear in
  // another. Only the rows expected below to change may do so; the others each hit one of the
  // limits.
  const std::vector<ClassNameEntry> rows = {
      {false, 1031, "Poporing"},                        // a monster without a built-in row
      {false, 730, "4_M_SAGE"},                         // an NPC
      {false, 47, "4_OTHER"},                           // a built-in row
      {false, 22, "4_OTHER"},                           // outside the named ranges
      {false, 45, "4_OTHER"},                           // held at the default
      {false, 1210, "4_OTHER"},                         // between two ranges
      {false, 4500, "4_OTHER"},                         // a player job id
      {false, 90000, "4_OTHER"},                        // beyond the table
      {true, 14, "_머리장식"},                          // a headgear without a built-in row
      {true, 185, "_화관"},      {true, 1, "_다른것"},  // a built-in headgear row
      {true, 0, "_다른것"},                             // no headgear
      {true, 457, "_다른것"},                           // beyond the table
  };
  // The tail holds entries that must be ignored: 1032 is not under CLASS, "1035x" is not a clean
  // number, 1033 has an empty name, and 1034 ends before its name.
  root.Write("data/classnametable.txt",
             datakit::ClassNameTableText(rows) + "MONSTER#1032#Drops#CLASS#1035x#Bad#CLASS#1033##CLASS#1034#");
  const JobResourceNames n = Filled(SERVICE_KOREA);
  EXPECT_STREQ(n.GetJobName(1031), "Poporing");
  EXPECT_STREQ(n.GetJobName(730), "4_M_SAGE");
  EXPECT_STREQ(n.GetJobName(47), "1_M_01");
  // These ids were either refused or malformed, so they all keep the class default.
  for (int32_t id : {22, 45, 1210, 1032, 1033, 1034, 1035})
    EXPECT_STREQ(n.GetJobName(id), "1_ETC_01") << id;
  EXPECT_STREQ(n.GetJobName(4500), "1_ETC_01");
  EXPECT_STREQ(n.m_accessoryNames[14], Korean("_머리장식"));
  EXPECT_STREQ(n.m_accessoryNames[185], Korean("_화관"));
  EXPECT_STREQ(n.m_accessoryNames[1], Korean("_고글"));
  EXPECT_STREQ(n.m_accessoryNames[0], "");
  EXPECT_STREQ(n.m_accessoryNames[16], "");  // no row: the default

  // The demo's rows name what the built-in rows name, so none of them is lost to the defaults.
  root.Write("data/classnametable.txt", datakit::ClassNameTableText(datakit::DemoClassNames()));
  // The file was replaced after the first fill, so a second fill is needed to see the demo's rows.
  const JobResourceNames demo = Filled(SERVICE_KOREA);
  for (const ClassNameEntry& row : datakit::DemoClassNames()) {
    // The data kit keeps its names in UTF-8, while the filled tables return code page 949 bytes.
    const std::string name = plat::codepage::Utf8ToCp(row.name, 949);
    EXPECT_EQ(row.headgear ? demo.m_accessoryNames[size_t(row.id)] : demo.GetJobName(row.id), name)
        << row.id;
  }
}
