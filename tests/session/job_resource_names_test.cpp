// Job and class-name tables: the job index, notable rows, service variants and bounds.
#include "session/tables/job_resource_names.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "session/tables/code_page_text.h"

namespace {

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
  EXPECT_EQ(JobIndex(4001), 51);
  EXPECT_EQ(JobIndex(3951), 1);
  EXPECT_EQ(JobIndex(50), 50);
  EXPECT_EQ(JobIndex(25017), 21067);

  const JobResourceNames n = Filled(SERVICE_KOREA);
  ASSERT_EQ(n.m_jobFolderNames.size(), 21068u);
  EXPECT_STREQ(n.m_jobFolderNames[JobIndex(4001)], Korean("초보자"));
  EXPECT_STREQ(n.m_jobFolderNames[JobIndex(3951)], Korean("검사"));
  EXPECT_STREQ(n.m_jobFolderNames[50], Korean("초보자"));
  EXPECT_STREQ(n.m_jobFolderNames[64], Korean("로드페코"));
  EXPECT_STREQ(n.m_jobFolderNames[122], Korean("스토커"));
  EXPECT_STREQ(n.m_jobFolderNames[129], Korean("스토커"));
  EXPECT_STREQ(n.m_imfJobNames[94], Korean("신페코크루세이더"));
  EXPECT_STREQ(n.m_weaponJobPaths[94], Korean("구페코크루세이더\\구페코크루세이더"));
  EXPECT_STREQ(n.m_weaponJobPaths[1], Korean("검사\\검사"));
  EXPECT_STREQ(n.m_weaponJobPaths[23], Korean("초보자\\초보자"));
  EXPECT_STREQ(n.m_weaponJobPaths[103], Korean("초보자\\초보자"));
  EXPECT_STREQ(n.m_imfJobNames[133], Korean("신페코크루세이더"));
}

TEST(JobResourceNamesTest, BodyPalettesDependOnTheService) {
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
    EXPECT_STREQ(korea.m_bodyPaletteJobNames[c.row], Korean(c.korea)) << c.row;
    EXPECT_STREQ(other.m_bodyPaletteJobNames[c.row], Korean(c.other)) << c.row;
  }
}

TEST(JobResourceNamesTest, SmallTables) {
  const JobResourceNames n = Filled(SERVICE_KOREA);
  EXPECT_STREQ(n.m_sexSuffixes[1], Korean("_남"));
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
  for (const Case& c : cases) {
    const JobResourceNames n = Filled(c.service);
    EXPECT_STREQ(n.GetJobName(c.id), c.name) << c.service << " " << c.id;
  }
  const JobResourceNames n = Filled(SERVICE_KOREA);
  EXPECT_STREQ(n.GetJobName(6030), Korean("남\\창용병"));
  EXPECT_STREQ(JobResourceNames::At(n.m_shieldNames, 99), "");
  EXPECT_STREQ(JobResourceNames::At(n.m_jobFolderNames, -3), Korean("초보자"));
  EXPECT_STREQ(JobResourceNames().GetJobName(0), "");
}
