// The sprite, palette and icon name builders over the session's built-in tables, with every
// out-of-range index giving no name.
#include <gtest/gtest.h>

#include "session/session_fixture.h"

namespace {

// Each test gets a new fixture, so the constructor's FillJobResourceNames call runs before each
// test body. Expected names are put together from the session's own style and job tables, so a
// check is about which row and which sex a builder picks, not about the row's text.
class SpriteNamesTest : public SessionTest {
 protected:
  SpriteNamesTest() { session->FillJobResourceNames(); }
  // The cast turns a negative index into a huge one and nothing checks the bound, so pass only
  // rows that exist.
  std::string Male(int i) const { return session->m_hairStyleNumbersMale[size_t(i)]; }
  std::string Female(int i) const { return session->m_hairStyleNumbersFemale[size_t(i)]; }
};

// Job 4008 is expected at row 58, which is 4008 - 3950; the imf check below relies on the same
// row. A sex of 2, a negative job and a job past the table each give an empty name.
TEST_F(SpriteNamesTest, BodiesByJobRowAndSex) {
  struct Case {
    int32_t job, sex;
    std::string act;
  };
  const Case cases[] = {
      {4008, 1, K("인간족\\몸통\\남\\로드나이트_남.act")},  // row 58
      {7, 0, K("인간족\\몸통\\여\\기사_여.act")},
      {3950, 0, K("인간족\\몸통\\여\\초보자_여.act")},  // row 3950 itself
      {0, 2, ""},     {-1, 0, ""},   {30000, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    EXPECT_EQ(session->GetBodyActName(c.job, c.sex), c.act);
    const std::string spr = session->GetBodySprName(c.job, c.sex);
    // The sprite name is the action name with its last four characters, ".act", replaced. Without
    // the test for empty, a refused job would be expected to give ".spr" instead of no name.
    EXPECT_EQ(spr, c.act.empty() ? "" : c.act.substr(0, c.act.size() - 4) + ".spr");
  }
  EXPECT_EQ(session->GetBodyDyeSprName(99, 1), K("인간족\\몸통\\남\\성직자_여_dye.spr"));
  EXPECT_EQ(session->GetImfName(4008, 0, 1), session->m_imfJobNames[58] + K("_남.imf"));
  EXPECT_EQ(session->GetImfName(4008, 0, 5), "");
}

// The head style is passed by pointer and corrected in place: 30 and -4 both come back as 13,
// while 2 is kept. The name is built from the corrected style, hence Male(13) for an input of 30.
TEST_F(SpriteNamesTest, HeadsCorrectTheStyleAndTreatAnySexAsMale) {
  int32_t head = 30;
  EXPECT_EQ(session->GetHeadSprName(0, &head, 2), K("인간족\\머리통\\남\\") + Male(13) + K("_남.spr"));
  EXPECT_EQ(head, 13);
  head = 2;
  EXPECT_EQ(session->GetHeadActName(0, &head, 0), K("인간족\\머리통\\여\\") + Female(2) + K("_여.act"));
  head = -4;
  session->GetHeadActName(0, &head, 1);
  EXPECT_EQ(head, 13);
}

TEST_F(SpriteNamesTest, HeadgearsAndShields) {
  const int32_t head = 2;
  EXPECT_EQ(session->GetAccessoryActName(0, &head, 1, 0), "");
  EXPECT_EQ(session->GetAccessoryActName(0, &head, 1, 14), "");  // no sprite for this view
  EXPECT_EQ(session->GetAccessoryActName(0, &head, 0, 15), K("악세사리\\여\\여_토끼머리띠.act"));
  // View 185 has the wearer's hair style number added to its name, which is why the expectation
  // ends in Male(2); view 15 above has no such suffix.
  EXPECT_EQ(session->GetAccessorySprName(0, &head, 1, 185),
            K("악세사리\\남\\남_결투누리") + Male(2) + ".spr");
  EXPECT_EQ(session->GetAccessoryActName(0, &head, 1, 5000), "");
  EXPECT_EQ(session->GetAccessoryActName(0, &head, 3, 15), "");

  EXPECT_EQ(session->GetShieldSprName(13, 0, 1), "");   // crusader riders draw none
  EXPECT_EQ(session->GetShieldSprName(2, 0, 2), "");    // a mage draws only kind 1
  const std::string owner = session->m_weaponJobPaths[2];
  // The last argument can be a shield kind or an item id. Item 2101 resolves to the 가드 shield,
  // which a mage may draw, although kind 2 was refused just above.
  EXPECT_EQ(session->GetShieldSprName(2, 0, 2101), K("방패\\") + owner + K("_여_가드.spr"));
  EXPECT_EQ(session->GetShieldActName(1, 1, 4),
            K("방패\\") + session->m_weaponJobPaths[1] + K("_남_미러쉴드.act"));
  EXPECT_EQ(session->GetShieldActName(1, 1, 2109), "");  // item 2109 has no kind
  EXPECT_EQ(session->GetShieldActName(1, 1, 0), "");
  EXPECT_EQ(session->GetShieldActName(1, 4, 1), "");
}

// The pairs sit on each job's limit: job 1 draws 4 but not 5, job 4 draws 2 but not 3, job 0 draws
// 1 but not 2.
TEST_F(SpriteNamesTest, WhichJobsDrawWhichShields) {
  struct Case {
    int32_t job, shield;
    bool drawn;
  };
  const Case cases[] = {{1, 4, true},      {1, 5, false},   {4, 2, true},   {4, 3, false},
                        {0, 1, true},      {0, 2, false},   {15, 1, false}, {99, 1, false},
                        {4037, 2107, true}, {4005, 2105, false}, {7, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Session::CanJobUseShield(c.job, c.shield), c.drawn) << c.job << "/" << c.shield;
}

TEST_F(SpriteNamesTest, Palettes) {
  // The second argument is not the row itself: 4 selects row 5 here, and 4001 selects row 1 in the
  // next check. The last argument becomes the number before ".pal".
  EXPECT_EQ(session->GetHairPaletteName(0, 4, 1, 3), K("머리\\머리") + Male(5) + K("_남_3.pal"));
  EXPECT_EQ(session->GetHairPaletteName(0, 4001, 0, 1), K("머리\\머리") + Female(1) + K("_여_1.pal"));
  // Palettes refuse a sex of 2, unlike the head names, which treat it as male.
  EXPECT_EQ(session->GetHairPaletteName(7, 0, 2, 1), "");
  EXPECT_EQ(session->GetHairPaletteName(500, 0, 1, 1), "");
  EXPECT_EQ(session->GetBodyPaletteName(7, 1, 2),
            K("몸\\") + session->m_bodyPaletteJobNames[7] + K("_남_2.pal"));
  EXPECT_EQ(session->GetBodyPaletteName(7, 2, 2), "");
}

TEST_F(SpriteNamesTest, ItemPathsAndStatusIcons) {
  EXPECT_EQ(Session::GetItemBmpPath("apple"), K("유저인터페이스\\item\\apple.bmp"));
  EXPECT_EQ(Session::GetItemSprPath("apple"), K("아이템\\apple"));
  struct Case {
    int32_t job, status, group;
    const char* icon;  // UTF-8, null for none
  };
  const Case cases[] = {{4047, 90, 0, "effect\\i_p_FIRE.tga"}, {0, 90, 0, "effect\\프레임런쳐.tga"},
                        {4047, 90, 1, nullptr},               {0, 250, 0, "effect\\exp.tga"},
                        {0, 248, 0, "effect\\gogi.tga"},       {0, 220, 1, "effect\\글로리아.tga"},
                        {4049, 64, 3, "effect\\i_p_SAINT.tga"}, {4050, 64, 3, "effect\\아스페르시오.tga"},
                        {0, 38, 2, "effect\\공속물약.tga"},     {0, 8, 4, nullptr},
                        {0, 9999, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.group));
    // GetStatusIconName takes no job and reads m_job instead, so this must be set before the call.
    // Status 90 in group 0 gives a different icon for job 4047 than for job 0.
    session->m_job = c.job;
    const char* icon = session->GetStatusIconName(c.status, c.group);
    if (!c.icon) {
      EXPECT_EQ(icon, nullptr);
    } else {
      // ASSERT stops the test here, because building a std::string from a null pointer in the next
      // line would be undefined.
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(std::string(icon), K(c.icon));
    }
  }
}

}  // namespace
