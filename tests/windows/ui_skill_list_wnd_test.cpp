// The skill list: raising with the points at hand, Apply (yes, no, and a refresh from the server
// while the box is open), the use-level arrows, the hit and resize tables, the saved record and
// the tab shown at opening.
#include "windows/misc/ui_skill_list_wnd.h"

#include <cmath>

#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "engine/dib_draw_surface.h"
#include "engine/formats/bitmap_res.h"
#include "game/requests/request_messages.h"
#include "hud_fixture.h"
#include "platform/message_box.h"
#include "session/tables/skill_tables.h"
#include "support/message_box_script.h"
#include "support/numbered_msg_table.h"
#include "support/request_recorder.h"
#include "support/temp_data_folder.h"
#include "ui/controls/ui_button.h"
#include "ui/ui_message_box.h"

namespace {

using hudtest::HudTest;
using hudtest::ModeMsg;

// The position is the cell of the tree (7 to a row) where the record appears; the list ignores it
// and shows records in list order. Passing 0 for upgradable makes a record whose raise button must
// do nothing.
SkillInfo TreeSkill(int32_t id, int32_t level, int32_t position, int32_t upgradable = 1) {
  SkillInfo s = hudtest::Skill(id, level, 10);
  s.m_upgradable = upgradable;
  s.m_treePosition = position;
  return s;
}

// Opens the window on a known session: tab 0 holds skill 1, tab 1 holds 28 (level 2), 29
// (unlearned) and 30 (not upgradable), with three points to spend. The window takes its lists and
// points from the session when it opens, so a test changes the session before Open(), or sends
// UM_REFRESHITEM afterwards.
class SkillListTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The tab widths follow the message texts: pinned, whatever table an earlier suite left.
    qftest::LoadNumberedMsgTable(data);
    g_clientInfo.m_serviceType = 0;
    g_session.m_skillTreeLists[0] = {TreeSkill(1, 1, 0)};
    g_session.m_skillTreeLists[1] = {TreeSkill(28, 2, 3), TreeSkill(29, 0, 4),
                                     TreeSkill(30, 1, 10, 0)};
    g_session.m_isSimpleSkillWnd = 1;  // the list
    g_session.m_skillPoints = 3;
    // A height of 304 gives (304 - 62) / 32 = 7 visible rows, which the hit table below counts on.
    windowMgr.SKILLLISTWNDINFO = ShowWndInfo{{100, 40, 280, 304}, 0};
  }
  void TearDown() override {
    HudTest::TearDown();
    qftest::DropNumberedMessages(data);
  }
  UISkillListWnd* Open() {
    return dynamic_cast<UISkillListWnd*>(windowMgr.MakeWindow(WID_SKILLLISTWND));
  }
  // Takes the list as an argument so that a test can read the window's own copy, where pending
  // raises show. The result -1 means no such record, as distinct from level 0, an unlearned skill.
  static int32_t LevelOf(const std::list<SkillInfo>& list, int32_t id) {
    for (const SkillInfo& s : list)
      if (s.m_skillId == id) return s.m_level;
    return -1;
  }
  // Keeps only the raise requests, in the order sent, so other messages the window sends in the
  // meantime don't disturb the comparison.
  std::vector<ModeMsg> Raises() const {
    std::vector<ModeMsg> out;
    for (const ModeMsg& m : mode.messages)
      if (m.message == MM_REQ_SKILL_UP) out.push_back(m);
    return out;
  }
  qftest::TempDataFolder data;
};

TEST_F(SkillListTest, RaisesSpendTheWindowsPointsAndApplySendsOneRequestPerLevel) {
  struct Case {
    int32_t points, clicks, level, left;
  };
  // With 1 point and 2 clicks the first click takes skill 28 from 2 to 3 and the second finds no
  // points left. With 3 points and 2 clicks it reaches 4, one point stays, and Apply sends two
  // requests.
  const Case cases[] = {{0, 1, 2, 0}, {1, 2, 3, 0}, {3, 3, 5, 0}, {3, 2, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " points, " << c.clicks << " clicks");
    g_session.m_skillPoints = c.points;
    UISkillListWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_curTab, 1);
    // A button that is not offered is parked at a negative x rather than deleted, so its position
    // tells whether it can be used.
    EXPECT_EQ(w->m_raiseButtons[0]->m_x >= 0, c.points > 0);
    for (int i = 0; i < c.clicks; ++i) w->SendMsg(nullptr, UM_COMMAND, 173, 0, 0, 0);
    EXPECT_EQ(LevelOf(w->m_lists[1], 28), c.level);
    EXPECT_EQ(w->m_skillPoints, c.left);
    EXPECT_EQ(w->m_pending != 0, c.level > 2);
    mode.messages.clear();
    // Apply waits inside SendMsg until its question is answered, so the answer has to be in place
    // before control 205 is sent.
    mode.script = [](int) { windowMgr.m_modalResult = ID_YES; };
    w->SendMsg(nullptr, UM_COMMAND, 205, 0, 0, 0);
    // One identical message per level gained: level 5 expects 5 - 2 = 3 of them, level 2 an empty
    // list. The session's own level stays 2 throughout, which is why each case can start from it
    // again.
    EXPECT_EQ(Raises(),
              std::vector<ModeMsg>(size_t(c.level - 2), ModeMsg{MM_REQ_SKILL_UP, 28, 0, 0}));
    EXPECT_EQ(w->m_pending, 0);
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(SkillListTest, ApplyAnsweredNoKeepsTheRaisesPending) {
  UISkillListWnd* w = Open();
  w->SendMsg(nullptr, UM_COMMAND, 173, 0, 0, 0);
  mode.script = [](int) { windowMgr.m_modalResult = ID_NO; };
  w->SendMsg(nullptr, UM_COMMAND, 205, 0, 0, 0);
  EXPECT_TRUE(Raises().empty());
  EXPECT_EQ(w->m_pending, 1);
  EXPECT_EQ(LevelOf(w->m_lists[1], 28), 3);
  // Reset throws them away.
  w->SendMsg(nullptr, UM_COMMAND, 297, 0, 0, 0);
  // The raise had moved skill 28 from 2 to 3 and the points from 3 to 2; Reset gives both back.
  EXPECT_EQ(w->m_pending, 0);
  EXPECT_EQ(LevelOf(w->m_lists[1], 28), 2);
  EXPECT_EQ(w->m_skillPoints, 3);
}

TEST_F(SkillListTest, ARefreshWhileTheBoxIsOpenDecidesWhatApplySends) {
  UISkillListWnd* w = Open();
  w->SendMsg(nullptr, UM_COMMAND, 173, 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, 173, 0, 0, 0);
  mode.script = [w](int frame) {
    // The first call leaves the box unanswered, so the refresh arrives while Apply is still
    // waiting further up the call stack; a later call answers yes.
    if (frame == 1) {
      // The server raised the skill meanwhile and sent the new list.
      g_session.m_skillTreeLists[1].front().m_level = 3;
      g_session.m_skillPoints = 2;
      w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
      return;
    }
    windowMgr.m_modalResult = ID_YES;
  };
  w->SendMsg(nullptr, UM_COMMAND, 205, 0, 0, 0);
  // Two clicks had brought the window to level 4 with 1 point. The refresh replaces that with the
  // server's level 3 and 2 points and drops the pending raises, so even a yes has nothing to send.
  EXPECT_TRUE(Raises().empty());
  EXPECT_EQ(LevelOf(w->m_lists[1], 28), 3);
  EXPECT_EQ(w->m_skillPoints, 2);
}

TEST_F(SkillListTest, RaisesStopAtTheMaximumAndSkipRecordsTheServerDoesNotAllow) {
  // Has to come before Open(), because the window works on its own copy of the records.
  g_session.m_skillTreeLists[1].front().m_maxLevel = 3;
  UISkillListWnd* w = Open();
  for (int i = 0; i < 3; ++i) w->SendMsg(nullptr, UM_COMMAND, 173, 0, 0, 0);
  EXPECT_EQ(LevelOf(w->m_lists[1], 28), 3);
  // Only the first of three clicks counts, 2 to 3; the two refused at the maximum cost no points,
  // so 2 of 3 remain.
  EXPECT_EQ(w->m_skillPoints, 2);
  w->SendMsg(nullptr, UM_COMMAND, 175, 0, 0, 0);  // row 2: not upgradable
  EXPECT_EQ(LevelOf(w->m_lists[1], 30), 1);
  w->SendMsg(nullptr, UM_COMMAND, 182, 0, 0, 0);  // a row with no record
  EXPECT_EQ(w->m_skillPoints, 2);
}

TEST_F(SkillListTest, UseLevelArrowsClampBetweenOneAndTheLevel) {
  UISkillListWnd* w = Open();
  g_session.SetSkillUseLevel(28, 0);
  struct Step {
    int control;
    int32_t level;
  };
  // Control 42 is the up arrow of row 0 and control 0 its down arrow. From 0 the level climbs to 1
  // and 2, stays at 2 because skill 28 is learned only that far, then falls to 1 and stays there.
  const Step steps[] = {{42, 1}, {42, 2}, {42, 2}, {0, 1}, {0, 1}, {83, 2}};
  for (const Step& s : steps) {
    if (s.control == 83) g_session.SetSkillUseLevel(28, 2);  // the last arrow has no entry
    w->SendMsg(nullptr, UM_COMMAND, s.control, 0, 0, 0);
    EXPECT_EQ(g_session.GetSkillUseLevel(28), s.level) << s.control;
  }
}

TEST_F(SkillListTest, LeavingTheSkillAreaKeepsTheHoverAndClosesTheDescription) {
  g_session.m_bShowSkillDescript = 1;
  UISkillListWnd* w = Open();
  // y 72 lies in row 1, skill 29: an unlearned skill gets a description too.
  w->OnMouseHover(50, 72);
  EXPECT_EQ(w->m_hoverIndex, 1);
  EXPECT_NE(windowMgr.WindowOf(WID_SKILLDESCRIBEWND), nullptr);
  w->OnMouseHover(20, 72);  // left of the list
  EXPECT_EQ(w->m_hoverIndex, 1);
  Frame(-100, -100);  // the deletion takes effect at the next input pass
  EXPECT_EQ(windowMgr.WindowOf(WID_SKILLDESCRIBEWND), nullptr);
  g_session.m_bShowSkillDescript = 0;
}

TEST_F(SkillListTest, HitIndexOfTheListAndTheTree) {
  UISkillListWnd* w = Open();
  ASSERT_EQ(w->m_h, 304);  // seven visible rows
  struct Case {
    int x, y, index;
  };
  // Seven rows of 32 pixels starting at y 34 end at 34 + 7 * 32 = 258, so 257 is still row 6 and
  // 258 is no row.
  const Case list[] = {{50, 40, 0},  {50, 70, 1},   {39, 40, -1}, {50, 19, -1},
                       {50, 257, 6}, {50, 258, -1}, {270, 40, 0}};
  for (const Case& c : list) EXPECT_EQ(w->HitIndex(c.x, c.y), c.index) << c.x << "," << c.y;
  w->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);  // to the tree
  ASSERT_EQ(w->m_w, 560);
  // Cells repeat every 68 pixels across and 56 down, seven to a row, and the gaps between them hit
  // nothing. The point (484, 324) is column (484 - 76) / 68 = 6 of row (324 - 44) / 56 = 5, so its
  // index is 5 * 7 + 6 = 41.
  const Case tree[] = {{76, 44, 0},  {100, 44, 0},  {101, 44, -1}, {144, 44, 1},  {76, 100, 7},
                       {76, 60, -1}, {505, 44, -1}, {75, 44, -1},  {76, 380, -1}, {484, 324, 41}};
  for (const Case& c : tree) EXPECT_EQ(w->HitIndex(c.x, c.y), c.index) << c.x << "," << c.y;
  EXPECT_EQ(w->RecordAt(3).m_skillId, 28);
  // A cell without a skill yields a record marked invalid, so callers must check m_isValid before
  // using it.
  EXPECT_EQ(w->RecordAt(5).m_isValid, 0);
}

TEST_F(SkillListTest, ListHeightsSnapToStepsFromFourHundred) {
  UISkillListWnd* w = Open();
  struct Case {
    int asked, height;
  };
  // The heights are 400 less whole steps of 32, rounded up to the next one and held between 208
  // and 400: 300 is 100 below 400, which is three full steps, so 400 - 96 = 304.
  const Case cases[] = {{300, 304}, {410, 400}, {400, 400}, {304, 304}, {100, 208}, {209, 240}};
  for (const Case& c : cases) {
    w->SendMsg(nullptr, 14, 3, 280, c.asked, 0);
    EXPECT_EQ(w->m_h, c.height) << c.asked;
    EXPECT_EQ(w->m_visibleRows, (c.height - 62) / 32) << c.asked;
  }
  w->SendMsg(nullptr, 14, 1, 280, 120, 0);  // only the bottom edge is handled
  // The loop left the height at 240; had edge 1 been handled, asking for 120 would have given 208.
  EXPECT_EQ(w->m_h, 240);
}

TEST_F(SkillListTest, ACorruptRecordOpensAtTheDefault) {
  windowMgr.SKILLLISTWNDINFO = ShowWndInfo{{1000, 40, 280, 304}, 0};
  UISkillListWnd* w = Open();
  // One bad coordinate discards the whole record: y 40 and height 304 would fit the screen, yet
  // they are replaced along with x.
  EXPECT_EQ(w->m_x, 360);
  EXPECT_EQ(w->m_y, 200);
  EXPECT_EQ(w->m_w, 280);
  EXPECT_EQ(w->m_h, 240);
}

TEST_F(SkillListTest, TheOpeningTabIsTheLastWithEntriesAndAnEmptyTabCannotBeChosen) {
  g_session.m_skillTreeLists[1].clear();
  UISkillListWnd* w = Open();
  EXPECT_EQ(w->m_curTab, 0);
  // Message 22 asks for the tab in its first argument, here the emptied one.
  w->SendMsg(nullptr, 22, 1, 0, 0, 0);
  EXPECT_EQ(w->m_curTab, 0);
}

TEST_F(SkillListTest, PendingRaisesBlockDraggingAndTheArrows) {
  UISkillListWnd* w = Open();
  w->OnLBtnDown(50, 40);
  EXPECT_EQ(mode.Ids(), std::vector<int32_t>{MM_DRAG_SKILL});
  // The same press on row 0 that began a drag a moment ago must now do nothing, since a raise is
  // pending.
  w->SendMsg(nullptr, UM_COMMAND, 173, 0, 0, 0);
  mode.messages.clear();
  w->OnLBtnDown(50, 40);
  EXPECT_TRUE(mode.messages.empty());
  for (UIBitmapButton* b : w->m_levelDownButtons) EXPECT_LT(b->m_x, 0);
}

// The icons drawn from a flat-coloured picture: learned skills in its colour, unlearned ones
// grey; the tree's level text centred under the icon with only the use level red.
class SkillListDrawing : public SkillListTest {
 protected:
  void SetUp() override {
    SkillListTest::SetUp();
    // Static because the resource manager is handed its address, which must stay valid beyond a
    // single test.
    static CBitmapRes bmpType;
    GetResourceManager()->RegisterType("bmp", "texture\\", &bmpType);
    // Pictures cached by earlier tests would hide the ones written to this folder.
    GetResourceManager()->UnloadAll();
    data.Write("texture/유저인터페이스/item/TEST_SKILL.bmp",
               datakit::BitmapWriter::Bmp24(24, 24, std::vector<uint32_t>(24 * 24, kIcon)));
    // The tree also draws the own character, whose sprites this folder lacks: their missing-file
    // boxes are not what these tests look at.
    plat::SetMessageBoxHandler([](const plat::MessageBoxCall& call) {
      const bool missing = call.text.find("Cannot find File") != std::string::npos ||
                           call.text.find("Can't find file") != std::string::npos;
      // Only the two missing-file wordings are let through; another message box still fails the
      // test.
      if (!missing) ADD_FAILURE() << "unexpected message box " << call.text;
      return plat::kIdOk;
    });
  }
  void TearDown() override {
    qftest::InstallUnexpectedMessageBoxHandler();
    // Drops the pictures loaded from this test's folder, so that a later test doesn't get them
    // from the cache.
    GetResourceManager()->UnloadAll();
    SkillListTest::TearDown();
  }
  // Needs a window with a surface and a point inside it. The top byte is masked off, so colours
  // compare by red, green and blue alone.
  static uint32_t Pixel(UIWindow* w, int x, int y) {
    auto* s = static_cast<CDibDrawSurface*>(w->m_surface);
    return s->GetBits()[size_t(y) * s->GetWidth() + x] & 0xFFFFFF;
  }
  static constexpr uint32_t kIcon = 0xFF2060C0;
};

TEST_F(SkillListDrawing, UnlearnedIconsAreGreyInTheListAndTheTree) {
  UISkillListWnd* w = Open();
  ASSERT_NE(w->m_surface, nullptr);
  w->OnDraw();
  // Rows of tab 1: skill 28 learned, 29 not; icon at (44, 34 + 32 row).
  EXPECT_EQ(Pixel(w, 50, 40), kIcon & 0xFFFFFF);
  const uint32_t grey = Pixel(w, 50, 72);
  // Multiplying the low byte by 0x010101 copies it into the three channels, so equality means red,
  // green and blue match.
  EXPECT_EQ(grey, 0x010101u * (grey & 0xFF)) << std::hex << grey;
  EXPECT_NE(grey, kIcon & 0xFFFFFF);
  w->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);  // to the tree: cells 3 and 4
  w->OnDraw();
  EXPECT_EQ(Pixel(w, 3 * 68 + 80, 50), kIcon & 0xFFFFFF);
  EXPECT_EQ(Pixel(w, 4 * 68 + 80, 50), grey);
}

TEST_F(SkillListDrawing, TheBottomBarCountsItsTilesByTheMiddlePicturesWidth) {
  // A 10-pixel middle piece still steps by 5: ceil((280 - 17 - 24) / 10) = 24 tiles, the last at
  // 17 + 12 + 5 * 23 = 144, so nothing of it lies at x 200.
  constexpr uint32_t kMid = 0xFF30A050;
  data.Write("texture/유저인터페이스/basic_interface/skill_botbar_mid.bmp",
             datakit::BitmapWriter::Bmp24(10, 32, std::vector<uint32_t>(10 * 32, kMid)));
  UISkillListWnd* w = Open();
  w->OnDraw();
  EXPECT_EQ(Pixel(w, 150, w->m_h - 20), kMid & 0xFFFFFF);
  // The last tile covers x 144 to 153, which is why 150 is hit. Counting by the step of 5 instead
  // would give 48 tiles, the last at 17 + 12 + 5 * 47 = 264, and x 200 would be covered.
  EXPECT_NE(Pixel(w, 200, w->m_h - 20), kMid & 0xFFFFFF);
}

TEST_F(SkillListDrawing, TreeLevelTextIsCentredAndOnlyTheUseLevelIsRed) {
  g_session.m_isSimpleSkillWnd = 0;
  g_session.m_skillTreeLists[1].front().m_level = 5;
  g_session.SetSkillUseLevel(28, 3);
  const std::vector<int32_t> savedFlags = g_skillTables.m_spFlags;
  // Size 29 makes index 28 the last valid one, and skill 28 the only flagged skill.
  g_skillTables.m_spFlags.assign(29, 0);
  g_skillTables.m_spFlags[28] = 1;  // a per-level SP list: the use level is chosen
  UISkillListWnd* w = Open();
  ASSERT_EQ(w->m_w, 560);
  w->OnDraw();
  // Cell 3: x = 3 * 68 + 72, the text's line at y + 30.
  const int x = 3 * 68 + 72, y = 40;
  // The starting values are impossible positions, so the asserts after the scan can tell that no
  // red or no black pixel was found.
  int left = 1 << 20, right = -1, redRight = -1, darkLeft = 1 << 20;
  for (int py = y + 30; py < y + 44; ++py)
    for (int px = x - 20; px < x + 50; ++px) {
      const uint32_t p = Pixel(w, px, py);
      if (p == 0xFF0000u) redRight = std::max(redRight, px);
      if (p == 0xFF0000u || p == 0) {
        left = std::min(left, px);
        right = std::max(right, px);
      }
      if (p == 0) darkLeft = std::min(darkLeft, px);
    }
  ASSERT_GE(right, 0);
  ASSERT_GE(redRight, 0);
  ASSERT_LT(darkLeft, 1 << 20);
  EXPECT_LT(redRight, darkLeft);  // "3" red, then "/5" black
  // The icon starts 4 pixels into the cell and is 24 wide, so its middle is x + 4 + 12 = 292. The
  // 1 is added because right is itself a text pixel.
  EXPECT_LE(std::abs((left + right + 1) / 2 - (x + 4 + 12)), 2) << left << ".." << right;
  g_skillTables.m_spFlags = savedFlags;
}

}  // namespace
