// The actor predicates: option bits and their changes, weapon kinds, pet levels, words, talk ids
// and talk lines, and the session look-ups that go with them.
#include "actor/actor_predicates.h"

#include <gtest/gtest.h>

#include "session/session_fixture.h"

namespace {

TEST(ActorPredicates, OptionBitsAndChanges) {
  EXPECT_TRUE(HasCart(0x400));
  EXPECT_FALSE(HasCart(0x10));
  // Going from one cart bit to another counts as a change, although a cart is there before and
  // after.
  EXPECT_TRUE(OptionChangedCart(0x8, 0x80));
  EXPECT_FALSE(OptionChangedCart(0x88, 0x88));
  EXPECT_FALSE(OptionChangedCart(0x8, 0x18));  // only the falcon changed
  EXPECT_TRUE(OptionChangedRiding(0x20, 0));
  EXPECT_TRUE(OptionChangedRiding2(0, 0x8000));
  // Bit 0x2 is set on both sides; gaining 0x4 alone is no change of hiding.
  EXPECT_FALSE(OptionChangedHide(0x2, 0x6));
  EXPECT_TRUE(IsOptBit18(1 << 18));
  // Starts with another bit set, to show that setting and clearing invisibility leaves it alone.
  int32_t o = 0x1;
  SetInvisible(&o);
  EXPECT_TRUE(IsInvisible(o));
  ClearInvisible(&o);
  EXPECT_EQ(o, 0x1);
}

TEST(ActorPredicates, WeaponAndShieldKinds) {
  struct Case {
    int32_t id, kind;
  };
  // Id 0, an empty hand, is kind 0, while an id in no weapon range gives -1. The neighbours 1471
  // and 1472 pin the border between two kinds.
  const Case weapons[] = {{0, 0},      {1472, 10}, {1471, 5},  {1750, -1}, {13420, 2},
                          {1201, 1},   {13050, 1}, {1250, 16}, {2050, 23}, {13120, 17},
                          {13250, -1}, {1, -1},    {13350, 22}};
  for (const Case& c : weapons) EXPECT_EQ(GetWeaponKind(c.id), c.kind) << c.id;
  // Unlike weapons, an id that is no known shield gives 0, not -1.
  const Case shields[] = {{2101, 1}, {2104, 2}, {2106, 3}, {2111, 4}, {2109, 0}, {1, 0}};
  for (const Case& c : shields) EXPECT_EQ(GetShieldKind(c.id), c.kind) << c.id;
  struct Pair {
    int32_t right, left, kind;
  };
  // The order of the hands matters: 1301 with 1201 gives 6, the other way round 29. A weapon in
  // the left hand alone gives its own kind, as 1201 does with 1.
  const Pair pairs[] = {{0, 0, 0},       {0, 1201, 1},     {1301, 1201, 6}, {1201, 1301, 29},
                        {1101, 1201, 2}, {1201, 1101, 28}, {1101, 1102, 26}, {1201, 13001, 25},
                        {1301, 1302, 27}, {1101, 1301, 30}, {1501, 0, 0}};
  for (const Pair& p : pairs) EXPECT_EQ(GetDualWeaponKind(p.right, p.left), p.kind) << p.right;
}

TEST(ActorPredicates, PetLevelsAndWords) {
  struct Case {
    int32_t value, level;
  };
  // Pairs such as 10 and 11 or 25 and 26 sit on either side of a level's border. Values outside 0
  // to 100 fall back to level 0.
  const Case hunger[] = {{0, 0}, {10, 0}, {11, 1}, {25, 1}, {26, 2}, {90, 3}, {100, 4},
                         {101, 0}, {-1, 0}};
  for (const Case& c : hunger) EXPECT_EQ(GetPetHungerLevel(c.value), c.level) << c.value;
  EXPECT_EQ(GetPetIntimacyLevel(1000), 4);
  EXPECT_EQ(GetPetIntimacyLevel(109), 0);
  // A value out of range still has a text of its own, here for hunger and below for intimacy.
  EXPECT_EQ(GetPetHungerText(-1), K("몰라요."));
  EXPECT_EQ(GetPetHungerText(95), K("아주 배부름"));
  EXPECT_EQ(GetPetIntimacyText(105), K("어색함"));
  EXPECT_EQ(GetPetIntimacyText(1001), K("저는 모릅니다아아아."));
  EXPECT_TRUE(IsCompanionJob(6047));
  EXPECT_FALSE(IsHomunculusJob(6017));
  EXPECT_TRUE(IsMercenaryBodyJob(6018));
  EXPECT_TRUE(IsHiddenSkillName(303));
  EXPECT_TRUE(IsPlainActType(4));
}

// The session outlives each test, so the player's sex is saved and put back, and the pet's id and
// name are cleared.
class PetTalkTest : public SessionTest {
 protected:
  PetTalkTest() {
    saved_ = g_session.GetSex();
  }
  ~PetTalkTest() override {
    g_session.SetSex(saved_);
    g_session.m_petActorId = 0;
    g_session.m_petName[0] = '\0';
  }
  int32_t saved_ = 0;
};

TEST_F(PetTalkTest, TalkIdsByClassAndPlayerSex) {
  g_session.SetSex(1);
  // Class 1002 gives (10 * 1002 - 10000) * 10 = 200, plus the last argument 3. Sex 1 adds 50000
  // here and sex 0 adds 90000.
  EXPECT_EQ(MakePetTalkId(1002, 0, 3), 50203);
  EXPECT_EQ(g_session.m_petTalkSex, 1);
  g_session.SetSex(0);
  EXPECT_EQ(MakePetTalkId(1002, 0, 3), 90203);
  g_session.SetSex(1);
  // This class takes the 90000 base even with sex 1, giving 141900.
  EXPECT_EQ(MakePetTalkId(1519, 0, 0), (10 * 1519 - 10000) * 10 + 90000);
}

TEST_F(PetTalkTest, LinesSwapWordsCutTabsAndStayWithin255Bytes) {
  services.actorNames[5] = "Poring";
  // Tabs at both ends are cut, and the actor's name goes in front.
  EXPECT_EQ(FormatPetTalk("\tplain\t", 5, false), "Poring : plain");
  // The shorter word of a pair that a longer one begins with wins.
  EXPECT_EQ(FormatPetTalk(K("도련님은 좋아").c_str(), 5, true), "Poring : " + K("아가씨은 좋아"));
  // Table order beats position: the later word found first moves the search past the earlier.
  EXPECT_EQ(FormatPetTalk(K("도련님 오빠").c_str(), 5, true), "Poring : " + K("도련님 언니"));
  // Every occurrence of a word is swapped, not just the first.
  EXPECT_EQ(FormatPetTalk(K("아빠아빠").c_str(), 5, true), "Poring : " + K("엄마엄마"));
  EXPECT_EQ(FormatPetTalk("hello", 6, false), "");  // no name, not the own pet
  // Actor 6 has no known name, but as the session's own pet it takes the name stored there.
  g_session.m_petActorId = 6;
  std::strcpy(g_session.m_petName, "Mine");
  EXPECT_EQ(FormatPetTalk("hello", 6, false), "Mine : hello");
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += K("가");
  const std::string line = FormatPetTalk(longText.c_str(), 5, false);
  EXPECT_EQ(line.size(), 255u);  // "Poring : " is 9 bytes, then 123 whole two-byte characters
  EXPECT_EQ(line.substr(9), longText.substr(0, 246));
  // The extra byte leaves 245 for two-byte characters: 122 fit, making 9 + 1 + 244 = 254.
  EXPECT_EQ(FormatPetTalk(("x" + longText).c_str(), 5, false).size(), 254u);  // never half a character
}

class SessionLookupTest : public SessionTest {};

TEST_F(SessionLookupTest, AdminKindsComeOnlyFromTheSettingOnTheKoreanService) {
  const auto savedService = g_clientInfo.m_serviceType;
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  session->m_accountId = 77;
  EXPECT_FALSE(session->IsAdminAccount(1));  // nothing built in
  // Entries are account:kinds, parted by semicolons. Kind 5 belongs to account 76, so account 77
  // must not get it.
  plat::SettingsKey::Create(kDeploymentKey)->SetString("AdminAccountKinds", "76:5;77:1,2;");
  EXPECT_TRUE(session->IsAdminAccount(1));
  EXPECT_TRUE(session->IsAdminAccount(2));
  EXPECT_FALSE(session->IsAdminAccount(5));
  // The setting is still there, but another service ignores it.
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  EXPECT_FALSE(session->IsAdminAccount(1));
  g_clientInfo.m_serviceType = savedService;
}

TEST_F(SessionLookupTest, ItemColoursAndActorDelays) {
  ItemInfo item;
  EXPECT_EQ(Session::GetItemTextColor(&item), 0xFFAAAAAAu);
  item.m_isIdentified = 1;
  EXPECT_EQ(Session::GetItemTextColor(&item), 0xFFFFFFFFu);
  // Being equipped outranks being identified, which alone gives white.
  item.m_equipState = 2;
  EXPECT_EQ(Session::GetItemTextColor(&item), 0xFFFFFF00u);
  // An actor without a stored delay answers -1.
  EXPECT_EQ(session->GetActorDelay(9), -1);
  session->SetActorDelay(9, 300);
  session->SetActorDelay(10, 20);
  // Setting an id again replaces its entry, so two remain after three calls.
  session->SetActorDelay(9, 400);
  EXPECT_EQ(session->GetActorDelay(9), 400);
  EXPECT_EQ(session->m_actorDelays.size(), 2u);
}

}  // namespace
