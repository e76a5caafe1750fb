// The warp list, the monster report and the pet, homunculus and mercenary windows: rows and
// answers of the warp list, the report's texts, the word tables at their edges, renaming only on
// yes, and what deleting the homunculus and dismissing the mercenary leave behind.
#include <gtest/gtest.h>

#include <cstring>

#include "core/byte_order.h"
#include "engine/font_cache.h"
#include "game/game_mode.h"
#include "net/packet_view.h"
#include "platform/testing/recording_fonts.h"
#include "session/companion_values.h"
#include "session/session.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_message_box.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/ui_choose_wnd.h"
#include "windows/misc/ui_dialog_windows.h"
#include "windows/misc/ui_homun_info_wnd.h"
#include "windows/misc/ui_monster_info_wnd.h"
#include "windows/misc/ui_pet_info_wnd.h"
#include "windows/misc/ui_warp_list_wnd.h"

namespace misctest {
namespace {

using Sent = std::vector<SentMsg>;

// The tests write to the companion blocks and pet fields of the global session, so these are
// copied in SetUp and restored after the windows are gone.
class CompanionWndTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    RegisterDialogWindows();
    savedHomun = g_session.m_homun;
    savedMerc = g_session.m_merc;
    savedPet = {g_session.m_petValueA, g_session.m_petWndFlag, g_session.m_petEggIndex};
    std::memcpy(savedPetName, g_session.m_petName, sizeof savedPetName);
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    g_session.m_homun = savedHomun;
    g_session.m_merc = savedMerc;
    g_session.m_petValueA = savedPet[0];
    g_session.m_petWndFlag = savedPet[1];
    g_session.m_petEggIndex = savedPet[2];
    std::memcpy(g_session.m_petName, savedPetName, sizeof savedPetName);
    MiscBoxTest::TearDown();
  }
  Sent Taken() { return std::exchange(mode.sent, {}); }
  // The next question the window manager asks is answered `answer`.
  void Answer(int answer) {
    // The question runs a modal loop that updates the mode, and this hook ends it by setting the
    // result. It must be armed before the command that asks, because that command returns once the
    // answer is in. The value is captured by copy, since the hook outlives this call.
    mode.onUpdate = [answer] { windowMgr.m_modalResult = answer; };
  }

  CompanionBlock savedHomun, savedMerc;
  std::array<int32_t, 3> savedPet{};
  char savedPetName[sizeof g_session.m_petName] = {};
};

TEST_F(CompanionWndTest, TheWarpListShowsMapNamesAndAnswersTheRawName) {
  auto* w = dynamic_cast<UIWarpListWnd*>(windowMgr.MakeWindow(WID_WARPLISTWND));
  ASSERT_NE(w, nullptr);
  w->SendMsg(nullptr, UM_SET_WARP_SKILL, 27, 0, 0, 0);
  // Two of the entries are words and not maps: "Random" is shown as m212 and "cancel" as m218. The
  // answer below still carries the name as it was received.
  for (const char* name : {"Random", "abcdefghijkl.gat", "cancel"})
    w->SendMsg(nullptr, UM_ADD_ENTRY, reinterpret_cast<intptr_t>(name), 0, 0, 0);
  ASSERT_EQ(w->Rows().size(), 3u);
  EXPECT_EQ(w->Rows()[0], "m212");
  EXPECT_EQ(w->Rows()[2], "m218");
  // OK without a row sends nothing.
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(Taken(), Sent{});
  w->m_list->m_curItem = 0;
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(Taken(), (Sent{{MM_SELECT_WARP, 0, 27, 0, "Random"}}));
  NextInputPass();
  EXPECT_FALSE(Open(WID_WARPLISTWND));
  w = dynamic_cast<UIWarpListWnd*>(windowMgr.MakeWindow(WID_WARPLISTWND));
  w->SendMsg(nullptr, UM_SET_WARP_SKILL, 27, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  // Cancelling answers too, with the literal name "cancel" and the skill id, although nothing was
  // added to this second list.
  EXPECT_EQ(Taken(), (Sent{{MM_SELECT_WARP, 0, 27, 0, "cancel"}}));
}

// Lays the fields out low byte first at the offsets the window reads: class id at 2, level at 4,
// size at 6, hit points at 8, race at 14, element at 18 and nine modifier bytes from 20. The rest
// stays zero.
std::vector<uint8_t> Report(uint16_t classId, int16_t size, int16_t race, int16_t element,
                            uint8_t modifier) {
  std::vector<uint8_t> b(MonsterReport::kSize, 0);
  b[0] = 0x8c, b[1] = 0x01;
  b[2] = uint8_t(classId), b[3] = uint8_t(classId >> 8);
  b[4] = 42;  // level
  // Signed fields go through uint16_t before the shift, so that a negative value splits into its
  // two bytes: an element of -3 becomes 0xFFFD and is stored as FD FF.
  b[6] = uint8_t(size), b[7] = uint8_t(uint16_t(size) >> 8);
  b[8] = 0x10, b[9] = 0x27;  // 10000 hit points
  b[14] = uint8_t(race), b[15] = uint8_t(uint16_t(race) >> 8);
  b[18] = uint8_t(element), b[19] = uint8_t(uint16_t(element) >> 8);
  for (int i = 20; i < 29; ++i) b[size_t(i)] = modifier;
  return b;
}

TEST_F(CompanionWndTest, TheMonsterReportReadsEveryFieldAndLeavesUnknownsEmpty) {
  struct Case {
    const char* label;
    uint16_t classId;
    int16_t size, race, element;
    uint8_t modifier;
    const char *sizeText, *raceText, *elementText;
    bool picture;
  };
  // The class names are filled in just when the table is still empty, as an earlier test may have
  // loaded them.
  if (g_session.GetJobName(1002)[0] == '\0') g_session.FillClassNames();
  // The expected words follow 443 + size and 414 + element % 20: element 23 gives 3 and so m417,
  // while 35 gives 15, which has no word. Size 3, race 10 and a negative element give empty text
  // as well, whereas race 0 has a word, "Unknown".
  const Case cases[] = {
      {"all known", 1002, 1, 2, 23, 200, "m444", "Animal", "m417", true},
      {"a negative element", 1002, 0, 0, -3, 100, "m443", "Unknown", "", true},
      {"size 3 and race 10", 1002, 3, 10, 0, 0, "", "", "m414", true},
      {"an element type of 15", 1002, 0, 0, 35, 7, "m443", "Unknown", "", true},
      {"a class id past the table", 65535, 2, 9, 1, 1, "m445", "Dragon", "m415", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<uint8_t> bytes = Report(c.classId, c.size, c.race, c.element, c.modifier);
    auto* w = dynamic_cast<UIMonsterInfoWnd*>(windowMgr.MakeWindow(WID_MONSTERINFOWND));
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, UM_MONSTER_REPORT, reinterpret_cast<intptr_t>(bytes.data()), 0, 0, 0);
    EXPECT_EQ(w->m_report.classId, c.classId);
    EXPECT_EQ(w->m_report.level, 42);
    EXPECT_EQ(w->m_report.hp, 10000);
    EXPECT_EQ(w->m_report.modifiers[8], c.modifier);
    EXPECT_EQ(w->SizeText(), c.sizeText);
    EXPECT_EQ(w->RaceText(), c.raceText);
    EXPECT_EQ(w->ElementText(), c.elementText);
    EXPECT_EQ(!w->PictureName().empty(), c.picture);
    // The modifiers are drawn as the unsigned bytes they are.
    g_fontCache.Clear();
    plat::testing::RecordingFonts fonts;
    w->Invalidate();
    w->DoDraw(true);
    // The case with 200 tells signed from unsigned: read as a signed char, it would be drawn as
    // -56.
    bool found = false;
    for (const auto& run : fonts.runs)
      found = found || run.Utf8() == "m423:" + std::to_string(c.modifier);
    EXPECT_TRUE(found);
    g_fontCache.Clear();
  }
  // Every report has a window of its own.
  int windows = 0;
  for (UIWindow* w : windowMgr.GetWindows())
    if (dynamic_cast<UIMonsterInfoWnd*>(w)) ++windows;
  // The loop closes none of its windows, so five cases must leave five of them open.
  EXPECT_EQ(windows, int(std::size(cases)));
}

TEST_F(CompanionWndTest, TheWordTablesChangeWordAtTheirEdges) {
  struct Case {
    int32_t value, job, word;
  };
  // The values stand on both sides of the limits 10/11, 25/26 and 100/101; a negative value gets
  // the same word as one past 100.
  const Case fullness[] = {{0, 0, 667},  {10, 0, 667},  {11, 0, 668},  {25, 0, 668},
                           {26, 0, 669}, {100, 0, 671}, {101, 0, 676}, {-1, 0, 676}};
  for (const Case& c : fullness) EXPECT_EQ(PetFullnessWord(c.value), c.word) << c.value;
  // Job 4050 has two more words at the low end: 20 gives 1022 and 21 gives 1021, while jobs 4049
  // and 4053 give the plain 672 for 20. At 101 it reads 673, as job 0 does.
  const Case intimacy[] = {{100, 0, 672},    {101, 0, 673},    {1000, 0, 675},   {1001, 0, 676},
                           {20, 4050, 1022}, {21, 4050, 1021}, {100, 4052, 672}, {101, 4050, 673},
                           {20, 4049, 672},  {20, 4053, 672}};
  for (const Case& c : intimacy)
    EXPECT_EQ(PetIntimacyWord(c.value, c.job), c.word) << c.value << " job " << c.job;
  const Case homun[] = {{3, 0, 1022},  {4, 0, 1021},  {100, 0, 672},  {101, 0, 673},
                        {910, 0, 674}, {911, 0, 675}, {1000, 0, 675}, {1001, 0, 676}};
  for (const Case& c : homun) EXPECT_EQ(HomunIntimacyWord(c.value), c.word) << c.value;
  // Classes 6016 and 6047 lie just outside the range with titles of its own and share the fallback
  // 1367. The title numbers do not follow class order: 6027 takes 1183 and 6046 takes 1182.
  EXPECT_EQ(MercenaryTitle(6016), 1367);
  EXPECT_EQ(MercenaryTitle(6017), 1181);
  EXPECT_EQ(MercenaryTitle(6027), 1183);
  EXPECT_EQ(MercenaryTitle(6046), 1182);
  EXPECT_EQ(MercenaryTitle(6047), 1367);
}

// The name the server gives the own pet shows in the open pet window's name field.
TEST_F(CompanionWndTest, TheOwnPetsNameFromTheServerShowsInThePetWindow) {
  g_session.m_petValueA = 1002;
  auto* pet = dynamic_cast<UIPetInfoWnd*>(windowMgr.MakeWindow(WID_PETINFOWND));
  ASSERT_NE(pet, nullptr);
  ASSERT_NE(pet->m_nameEdit, nullptr);
  const int32_t saved = g_session.m_petActorId;
  // The name is matched to the pet by actor id, so the session's id has to equal the one written
  // into the packet.
  g_session.m_petActorId = 5555;
  // Two bytes of packet id, four of actor id, then 24 for the name. The zero filling ends the six
  // letters of "Fluffy".
  uint8_t packet[30] = {0x95, 0x00};
  WriteU32(packet + 2, 5555);
  std::memcpy(packet + 6, "Fluffy", 6);
  // This local mode hides the fixture's recorder of the same name, because the real packet handler
  // has to run here.
  GameMode mode;
  mode.OnActorNameAck(PacketView(packet, sizeof packet));
  EXPECT_STREQ(pet->m_nameEdit->GetText(), "Fluffy");
  EXPECT_STREQ(g_session.m_petName, "Fluffy");
  g_session.m_petActorId = saved;
  g_session.m_petName[0] = 0;
}

TEST_F(CompanionWndTest, ANameIsGivenOnlyWhenTheAnswerIsYes) {
  struct Case {
    int answer;
    bool renamed;
  };
  // Any result here other than ID_YES counts as a refusal, ID_OK and -1 included.
  const Case cases[] = {
      {ID_YES, true}, {ID_NO, false}, {-1, false}, {ID_CANCEL, false}, {ID_OK, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The yes case comes first and sets both name flags, so they are cleared again for the cases
    // after it.
    g_session.m_petWndFlag = 0;
    g_session.m_homun.status[kHomunNameFlags] = 0;
    g_session.m_homun.status[kHomunClassId] = 6001;
    g_session.m_petValueA = 1002;
    auto* pet = dynamic_cast<UIPetInfoWnd*>(windowMgr.MakeWindow(WID_PETINFOWND));
    ASSERT_NE(pet, nullptr);
    pet->m_nameEdit->SetText("Fluffy");
    Answer(c.answer);
    pet->SendMsg(nullptr, UM_COMMAND, 118, 0, 0, 0);
    auto* homun = dynamic_cast<UIHomunInfoWnd*>(windowMgr.MakeWindow(WID_HOMUNINFOWND));
    ASSERT_NE(homun, nullptr);
    homun->m_nameEdit->SetText("Lif");
    Answer(c.answer);
    homun->SendMsg(nullptr, UM_COMMAND, 118, 0, 0, 0);
    const Sent sent = Taken();
    if (c.renamed) {
      EXPECT_EQ(sent, (Sent{{MM_REQ_PET_RENAME, 0, 0, 0, "Fluffy"},
                            {MM_REQ_HOMUN_RENAME, 0, 0, 0, "Lif"}}));
      EXPECT_EQ(g_session.m_petWndFlag, 1);
      EXPECT_EQ(g_session.m_homun.status[kHomunNameFlags] & 1, 1);
    } else {
      EXPECT_EQ(sent, Sent{});
      EXPECT_EQ(g_session.m_petWndFlag, 0);
      EXPECT_EQ(g_session.m_homun.status[kHomunNameFlags], 0);
    }
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(CompanionWndTest, DeletingAndDismissingCloseBothWindowsAndClearTheCompanion) {
  struct Case {
    const char* label;
    int info, skills, button;
    int32_t message;
    int classIndex;
  };
  const Case cases[] = {
      {"homunculus", WID_HOMUNINFOWND, WID_HOMUNSKILLLISTWND, 225, MM_REQ_HOMUN_COMMAND,
       kHomunClassId},
      {"mercenary", WID_MERCENARYINFOWND, WID_MERCENARYSKILLLISTWND, 284, MM_REQ_MERC_COMMAND,
       kMercClassId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CompanionBlock& block = c.info == WID_HOMUNINFOWND ? g_session.m_homun : g_session.m_merc;
    // No comes first and must leave the windows and the block as they were; yes then has to close
    // and clear them.
    for (int answer : {ID_NO, ID_YES}) {
      block.status[size_t(c.classIndex)] = 6001;
      // A value other than zero, so that the clearing of the six commands can be seen.
      block.command.fill(3);
      UIWindow* info = windowMgr.MakeWindow(c.info);
      ASSERT_NE(info, nullptr);
      windowMgr.MakeWindow(c.skills);
      Answer(answer);
      info->SendMsg(nullptr, UM_COMMAND, c.button, 0, 0, 0);
      NextInputPass();
      if (answer == ID_NO) {
        EXPECT_EQ(Taken(), Sent{});
        EXPECT_TRUE(Open(c.info));
        EXPECT_TRUE(Open(c.skills));
        EXPECT_EQ(block.status[size_t(c.classIndex)], 6001);
        continue;
      }
      EXPECT_EQ(Taken(), (Sent{{c.message, 2}}));
      EXPECT_FALSE(Open(c.info));
      EXPECT_FALSE(Open(c.skills));
      EXPECT_EQ(block.status[size_t(c.classIndex)], -1);
      EXPECT_EQ(block.command, (std::array<int32_t, 6>{}));
    }
  }
}

}  // namespace
}  // namespace misctest
