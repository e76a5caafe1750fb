// The companion skill lists: resizing and the saved size, the rows a refresh keeps, the use-level
// arrows, raising during the change flash the windows share, use, drag and the context menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <utility>

#include "engine/font_cache.h"
#include "platform/testing/recording_fonts.h"
#include "session/tables/skill_tables.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_panel.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/ui_companion_skill_wnd.h"
#include "windows/misc/ui_dialog_windows.h"

namespace misctest {
namespace {

using Sent = std::vector<SentMsg>;

// Arguments after the id are level, raisable, type and SP cost. The defaults give an active skill
// that can be raised and costs 10 SP; level 0 stands for a skill not yet learned, and type 0 for
// one that can be neither used nor dragged.
SkillInfo Companion(int32_t id, int32_t level, int32_t upgradable = 1, int32_t type = 1,
                    int32_t sp = 10) {
  SkillInfo s;
  s.m_isValid = 1;
  s.m_skillId = id;
  s.m_level = level;
  s.m_upgradable = upgradable;
  s.m_type = type;
  s.m_spCost = sp;
  s.m_idName = "ICON";
  return s;
}

// The tests run against the global session and skill tables, so SetUp keeps copies of the lists
// and tables and TearDown puts them back once the windows are gone.
class CompanionSkillWndTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    RegisterDialogWindows();
    // The flash and the skill raised last belong to the window class, not to one window, so
    // without this reset a raise in one test would decide what the next may raise.
    UICompanionSkillListWnd::ResetSharedState();
    savedFlags = g_skillTables.m_spFlags;
    savedEntries = g_skillTables.m_entries;
    // 8001 and 8201 have per-level SP amounts: their use level is chosen.
    g_skillTables.m_spFlags.assign(SkillTables::kSpFlagCount, 0);
    g_skillTables.m_spFlags[8001] = g_skillTables.m_spFlags[8201] = 1;
    g_skillTables.m_entries[8001].m_spAmounts = {5, 6, 7, 8, 9};
    Session& s = g_session;
    savedLists = {s.m_homunSkillList, s.m_mercSkillList};
    // The records cover learned and raisable (8001), raisable but not learned (8002), learned but
    // not raisable (8003) and neither (8004). The last gets no row, so the list shows three.
    s.m_homunSkillList = {Companion(8001, 5), Companion(8002, 0), Companion(8003, 2, 0),
                          Companion(8004, 0, 0)};
    s.m_mercSkillList = {Companion(8201, 3), Companion(8202, 1)};
    s.m_homunSkillPoints = 2;
    s.m_mercSkillPoints = 2;
    s.SetHomunSkillUseLevel(8001, 3);
    s.SetMercSkillUseLevel(8201, 3);
    windowMgr.m_homunSkillListWndInfo = ShowWndInfo{{100, 100, 280, 240}, 0};
    windowMgr.m_mercSkillListWndInfo = ShowWndInfo{{100, 100, 280, 240}, 0};
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    g_session.m_homunSkillList = savedLists[0];
    g_session.m_mercSkillList = savedLists[1];
    g_session.m_homunSkillPoints = g_session.m_mercSkillPoints = 0;
    g_skillTables.m_spFlags = savedFlags;
    g_skillTables.m_entries = savedEntries;
    MiscBoxTest::TearDown();
  }
  static UICompanionSkillListWnd* Show(int id) {
    return dynamic_cast<UICompanionSkillListWnd*>(windowMgr.MakeWindow(id));
  }
  // Button ids count up by row: 173 + row raises the skill, so 174 is row 1. For row 0, 187 lowers
  // and 194 raises the use level; 118 is the use button, which acts on the selected row.
  static void Command(UIWindow* w, int id) { w->SendMsg(nullptr, UM_COMMAND, id, 0, 0, 0); }
  Sent Taken() { return std::exchange(mode.sent, {}); }

  std::vector<int32_t> savedFlags;
  std::map<int32_t, SkillTableEntry> savedEntries;
  std::array<std::list<SkillInfo>, 2> savedLists;
};

TEST_F(CompanionSkillWndTest, TheGripSizesSnapToRowsAndWidthsAndTheLayoutKeepsThem) {
  struct Case {
    int w, h, width, height, rows;
  };
  // The height is 56 plus 32 a row, held between 2 and 7 rows: 200 leaves 144, which is 4 whole
  // rows and 184 high, while 100 is lifted to 2 rows and 400 cut to 7. The widths here are 248,
  // 280 and 312, and they are not simply rounded down: 250 grows to 280 while 300 shrinks to it.
  const Case cases[] = {
      {280, 200, 280, 184, 4}, {300, 240, 280, 216, 5}, {200, 240, 248, 216, 5},
      {231, 120, 248, 120, 2}, {250, 100, 280, 120, 2}, {400, 400, 312, 280, 7},
      {312, 152, 312, 152, 3},
  };
  UICompanionSkillListWnd* w = Show(WID_HOMUNSKILLLISTWND);
  ASSERT_NE(w, nullptr);
  // The default record (280 x 240) gives five rows.
  EXPECT_EQ(w->m_w, 280);
  EXPECT_EQ(w->m_h, 216);
  EXPECT_EQ(w->m_visibleRows, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    w->SendMsg(nullptr, UM_PANEL_RESIZE, UIPanel::kBottom, c.w, c.h, 0);
    EXPECT_EQ(w->m_w, c.width);
    EXPECT_EQ(w->m_h, c.height);
    EXPECT_EQ(w->m_visibleRows, c.rows);
    EXPECT_EQ(w->m_useButton->m_x, c.width - 107);
    EXPECT_EQ(w->m_closeButton->m_y, c.height - 24);
  }
  // A window narrowed below 280 comes back at the default (360, 200, 280 x 240 asked).
  w->SendMsg(nullptr, UM_PANEL_RESIZE, UIPanel::kBottom, 200, 200, 0);
  windowMgr.DeleteWindow(WID_HOMUNSKILLLISTWND);
  NextInputPass();
  w = Show(WID_HOMUNSKILLLISTWND);
  // The 200 asked for became 248 wide, which the layout check refuses, so the whole record falls
  // back to the default, position included. Its height of 240 then snaps to 216 as before.
  EXPECT_EQ(w->m_w, 280);
  EXPECT_EQ(w->m_h, 216);
  EXPECT_EQ(w->m_x, 360);
}

TEST_F(CompanionSkillWndTest, TheLayoutCheckRefusesWidthsBelow280AndHeightsBelow120) {
  struct Case {
    int w, h;
    bool kept;
  };
  // A window narrowed to 248 by the grip comes back at the default.
  const Case cases[] = {{280, 120, true},  {312, 280, true},  {280, 240, true},
                        {248, 120, false}, {279, 240, false}, {280, 119, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    windowMgr.m_mercSkillListWndInfo = ShowWndInfo{{10, 10, c.w, c.h}, 0};
    // The check works on the record in place: a refused one is overwritten with the default, so
    // its width reads 280 afterwards. The cases sit on both sides of the limits: 280 x 120 stays,
    // while 279 wide or 119 high does not.
    EXPECT_EQ(windowMgr.CheckWndInfo(&windowMgr.m_mercSkillListWndInfo), c.kept);
    if (!c.kept) EXPECT_EQ(windowMgr.m_mercSkillListWndInfo.w, 280);
  }
}

TEST_F(CompanionSkillWndTest, ARefreshKeepsTheRaisableAndLearnedSkillsAndFixesTheirUseLevels) {
  struct Case {
    int32_t chosen, after;
  };
  // Levels outside 1 to 5 (0, 9 and -2) become the skill's full level, 5, and not the nearest
  // bound; 1 and 5 are the valid edges and stay.
  for (const Case& c : {Case{0, 5}, Case{9, 5}, Case{-2, 5}, Case{1, 1}, Case{5, 5}}) {
    SCOPED_TRACE(c.chosen);
    g_session.SetHomunSkillUseLevel(8001, c.chosen);
    UICompanionSkillListWnd* w = Show(WID_HOMUNSKILLLISTWND);
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
    ASSERT_EQ(w->m_skills.size(), 3u);  // 8004 is neither learned nor raisable
    EXPECT_EQ(w->RecordAt(2).m_skillId, 8003);
    EXPECT_EQ(g_session.GetHomunSkillUseLevel(8001), c.after);
    // Raise buttons beside the raisable rows only; arrows beside the learned skills with levels.
    EXPECT_EQ(w->m_raiseButtons[0]->m_x, 78);
    EXPECT_EQ(w->m_raiseButtons[1]->m_x, 78);
    // A button that a row does not need still exists and is parked at a negative x, so the test
    // looks at its position and not for a null pointer.
    EXPECT_LT(w->m_raiseButtons[2]->m_x, 0);
    EXPECT_EQ(w->m_levelDownButtons[0]->m_x, 112);
    EXPECT_EQ(w->m_levelUpButtons[0]->m_x, 192);
    EXPECT_LT(w->m_levelDownButtons[1]->m_x, 0);
    EXPECT_LT(w->m_levelDownButtons[2]->m_x, 0);  // no SP amounts
    windowMgr.RemoveAllWindows();
  }
  // Without skill points no raise button shows and a raise sends nothing.
  g_session.m_homunSkillPoints = 0;
  UICompanionSkillListWnd* w = Show(WID_HOMUNSKILLLISTWND);
  EXPECT_LT(w->m_raiseButtons[0]->m_x, 0);
  // The command goes straight to the window although the button is out of view, so the handler
  // itself has to check the points.
  Command(w, 173);
  EXPECT_EQ(Taken(), Sent{});
}

TEST_F(CompanionSkillWndTest, TheUseLevelArrowsStayBetweenOneAndTheLevel) {
  struct Case {
    int32_t chosen;
    int button;
    int32_t after;
  };
  const Case cases[] = {{3, 187, 2}, {1, 187, 1}, {5, 194, 5},
                        {2, 194, 3}, {4, 194, 5}, {2, 187, 1}};
  for (int id : {WID_HOMUNSKILLLISTWND, WID_MERCENARYSKILLLISTWND}) {
    UICompanionSkillListWnd* w = Show(id);
    const int32_t skill = id == WID_HOMUNSKILLLISTWND ? 8001 : 8201;
    const int32_t level = id == WID_HOMUNSKILLLISTWND ? 5 : 3;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << id << ": " << c.chosen << " button " << c.button);
      // The mercenary's skill has level 3, so start and result are both cut to 3: {4, 194, 5}
      // starts at 3 and stays there. A new case that lowers from above 3 would not fit this: {4,
      // 187, 3} would start at 3 and end at 2, while the check expects 3.
      const int32_t chosen = std::min(c.chosen, level);
      if (id == WID_HOMUNSKILLLISTWND)
        g_session.SetHomunSkillUseLevel(skill, chosen);
      else
        g_session.SetMercSkillUseLevel(skill, chosen);
      Command(w, c.button);
      const int32_t now = id == WID_HOMUNSKILLLISTWND ? g_session.GetHomunSkillUseLevel(skill)
                                                      : g_session.GetMercSkillUseLevel(skill);
      EXPECT_EQ(now, std::min(c.after, level));
    }
  }
  EXPECT_EQ(Taken(), Sent{});
}

TEST_F(CompanionSkillWndTest, BothWindowsShareTheFlashAndTheSkillRaisedLast) {
  UICompanionSkillListWnd* homun = Show(WID_HOMUNSKILLLISTWND);
  UICompanionSkillListWnd* merc = Show(WID_MERCENARYSKILLLISTWND);
  EXPECT_FALSE(homun->Flashing());
  EXPECT_FALSE(merc->Flashing());
  Command(merc, 174);  // 8202, remembered as raised last
  EXPECT_EQ(Taken(), (Sent{{MM_REQ_SKILL_UP, 8202}}));

  // The mercenary gains a skill: the flash is the class's, so both windows show it.
  g_session.m_mercSkillList.push_front(Companion(8203, 1));
  // One record goes in front and one behind, so the rows become 8203, 8201, 8202, 8204. 8202 moves
  // from row 1 to row 2, which shows that a raise during the flash is judged by skill id and not
  // by row.
  g_session.m_mercSkillList.push_back(Companion(8204, 1));
  merc->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_TRUE(merc->Flashing());
  EXPECT_TRUE(homun->Flashing());
  // The homunculus's 8001 is not the skill raised last (the mercenary's 8202): held.
  Command(homun, 173);
  EXPECT_EQ(Taken(), Sent{});
  // Row 1 now holds 8201: held too; row 2 holds 8202 again.
  Command(merc, 174);
  EXPECT_EQ(Taken(), Sent{});
  Command(merc, 175);
  EXPECT_EQ(Taken(), (Sent{{MM_REQ_SKILL_UP, 8202}}));
  // The flash still holds at exactly 1000 on the clock and is over at 1001.
  clock.Advance(1000);
  Command(merc, 174);
  EXPECT_TRUE(merc->Flashing());
  EXPECT_EQ(Taken(), Sent{});
  clock.Advance(1);
  Command(homun, 173);  // the flash ends for both
  EXPECT_FALSE(homun->Flashing());
  EXPECT_FALSE(merc->Flashing());
  EXPECT_EQ(Taken(), (Sent{{MM_REQ_SKILL_UP, 8001}}));
  // The last raised id is shared too: a raise in one window is what the other may repeat.
  g_session.m_homunSkillList.push_back(Companion(8005, 1));
  // 8004 has no row, so 8005 makes four homunculus rows, the same number the mercenary refresh
  // left behind.
  homun->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);  // a count of 4 after the shared 4: still
  EXPECT_FALSE(merc->Flashing());
  g_session.m_homunSkillList.push_back(Companion(8006, 1));
  homun->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_TRUE(merc->Flashing());
  Command(merc, 173);  // 8203, not 8001
  EXPECT_EQ(Taken(), Sent{});
  Command(homun, 173);
  EXPECT_EQ(Taken(), (Sent{{MM_REQ_SKILL_UP, 8001}}));
}

TEST_F(CompanionSkillWndTest, UseAndDragTakeLearnedActiveSkills) {
  // Row 1 is not learned, row 2 has type 0, and row 3 is active with an SP cost of 0: it can be
  // dragged, but the use button sends nothing for it.
  g_session.m_mercSkillList = {Companion(8201, 3), Companion(8202, 0), Companion(8203, 2, 1, 0, 0),
                               Companion(8204, 2, 1, 1, 0)};
  struct Case {
    int row;
    bool used, dragged;
  };
  const Case cases[] = {{0, true, true}, {1, false, false}, {2, false, false}, {3, false, true}};
  UICompanionSkillListWnd* w = Show(WID_MERCENARYSKILLLISTWND);
  const int left = w->m_x, top = w->m_y;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const SkillInfo r = w->RecordAt(c.row);
    // Rows start 17 below the window's top and are 32 high, and the 10 lands inside the row: row 2
    // is pressed at top + 91.
    const int y = top + 17 + 32 * c.row + 10;
    // A press right of the icon selects without a drag.
    clock.Advance(1000);
    Frame(left + 120, y, BTN_PRESSED);
    Frame(left + 120, y, BTN_RELEASED);
    EXPECT_EQ(w->m_selected, c.row);
    EXPECT_EQ(Taken(), Sent{});
    clock.Advance(1000);
    Frame(left + 50, y, BTN_PRESSED);
    Frame(left + 50, y, BTN_RELEASED);
    const Sent drags = Taken();
    if (c.dragged) {
      ASSERT_EQ(drags.size(), 1u);
      EXPECT_EQ(drags[0].message, MM_DRAG_SKILL3);
      EXPECT_EQ(drags[0].a1, r.m_skillId);
      EXPECT_EQ(drags[0].a3, g_session.GetMercSkillUseLevel(r.m_skillId));
    } else {
      EXPECT_EQ(drags, Sent{});
    }
    clock.Advance(1000);
    Command(w, 118);
    const Sent uses = Taken();
    if (c.used) {
      ASSERT_EQ(uses.size(), 1u);
      EXPECT_EQ(uses[0].message, MM_USE_SKILL_FROM_LIST);
      EXPECT_EQ(uses[0].a2, g_session.GetMercSkillUseLevel(r.m_skillId));
    } else {
      EXPECT_EQ(uses, Sent{});
    }
  }
  // The homunculus drags with its own message.
  UICompanionSkillListWnd* h = Show(WID_HOMUNSKILLLISTWND);
  // This handler takes window coordinates, unlike Frame: 27 is 17 + 10, inside row 0, and x 50 is
  // on the icon.
  h->OnLBtnDown(50, 27);
  const Sent drags = Taken();
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].message, MM_DRAG_SKILL2);
  EXPECT_EQ(drags[0].a1, 8001);
  EXPECT_EQ(drags[0].a3, 3);
}

TEST_F(CompanionSkillWndTest, ARightClickOnASkillOffersItsDescription) {
  UICompanionSkillListWnd* w = Show(WID_HOMUNSKILLLISTWND);
  const int x = w->m_x + 120, y = w->m_y + 17 + 32 + 10;
  // Below the rows nothing is selected: no menu.
  Frame(x, w->m_y + w->m_h - 10, BTN_UP, BTN_PRESSED);
  Frame(x, w->m_y + w->m_h - 10, BTN_UP, BTN_RELEASED);
  EXPECT_FALSE(Open(WID_POPUPMENUWND));
  Frame(x, y, BTN_UP, BTN_PRESSED);
  Frame(x, y, BTN_UP, BTN_RELEASED);
  EXPECT_EQ(w->m_selected, 1);
  EXPECT_TRUE(Open(WID_POPUPMENUWND));
  ASSERT_EQ(w->m_popupItems.size(), 1u);
  // Message 48 carries the index of the chosen menu item. With one item, 1 is past the end and
  // must open nothing.
  w->SendMsg(nullptr, 48, 1, 0, 0, 0);  // no such item
  EXPECT_FALSE(Open(WID_SKILLDESCRIBEWND));
  w->SendMsg(nullptr, 48, 0, 0, 0, 0);
  EXPECT_TRUE(Open(WID_SKILLDESCRIBEWND));
}

TEST_F(CompanionSkillWndTest, RowsShowTheChosenLevelAndItsSpOrPassive) {
  // 8001 shows its use level 3 against its level 5, and the third of its per-level amounts, 7, in
  // place of the record's 10 SP. 8005 is not flagged for such amounts, so the record's 12 shows.
  // 8002 is not learned and serves the level check at the end.
  g_session.m_homunSkillList = {Companion(8001, 5), Companion(8003, 2, 0, 0, 0),
                                Companion(8005, 4, 0, 1, 12), Companion(8002, 0)};
  g_session.SetHomunSkillUseLevel(8001, 3);
  struct Case {
    int32_t kind;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {WID_HOMUNSKILLLISTWND,
       {"m937", "m284", "Lv :", " 3", "/  5", "Sp : 7", "Lv : 2", "m286", "Lv : 4", "Sp : 12"}},
      {WID_MERCENARYSKILLLISTWND, {"m1262", "Lv :", " 3", "/  3", "Lv : 1", "Sp : 10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The cache is emptied so that fonts are made anew through the recorder, and again at the end
    // of the pass while the recorder still lives, so that no font made by it stays cached.
    g_fontCache.Clear();
    plat::testing::RecordingFonts fonts;
    UICompanionSkillListWnd* w = Show(c.kind);
    w->Invalidate();
    w->DoDraw(true);
    std::vector<std::string> drawn;
    for (const auto& run : fonts.runs) drawn.push_back(run.Utf8());
    for (const std::string& text : c.texts)
      EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
    // An unlearned skill shows no level.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Lv : 0"), 0);
    g_fontCache.Clear();
  }
}

}  // namespace
}  // namespace misctest
