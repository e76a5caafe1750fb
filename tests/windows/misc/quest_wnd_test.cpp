// The quest list and detail windows: the filters, the switch request of a right press, the
// resize and minimise rules with the saved layout, and the detail's texts, end time and targets.
#include <gtest/gtest.h>

#include "session/session.h"
#include "session/tables/item_database.h"
#include "support/request_recorder.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_static_text.h"
#include "ui/wnd_info.h"
#include "windows/misc/info_windows_fixture.h"
#include "windows/misc/ui_quest_wnd.h"

namespace misctest {
namespace {

// Checks the quest list and detail windows against a small quest list in the shared session. SetUp
// stores three quests, texts for the first one only, and a saved layout that the list window reads
// when it opens and writes when it is deleted. Tests change the filter, press rows or resize
// through the same messages and mouse calls the windows handle, then compare window fields or the
// request bytes caught by the recorder. The detail window is filled by a message naming a quest id
// and keeps its own copy of the target counts until a refresh.
constexpr int32_t kQ1 = 1001, kQ2 = 1002, kQ3 = 0x01020304;

// Targets get ids from 1000 up and counts 10, 20, 30 and so on, so a mixed-up index shows. The
// copy by snprintf cuts a name that is too long and still ends it with a zero.
QuestRecord Quest(int32_t id, uint8_t active, std::vector<const char*> targets = {}) {
  QuestRecord q;
  q.m_questId = id;
  q.m_isActive = active;
  for (size_t i = 0; i < targets.size(); ++i) {
    QuestRecord::Mission m;
    m.monsterId = 1000 + int32_t(i);
    m.count = int32_t(10 * (i + 1));
    std::snprintf(m.name, sizeof m.name, "%s", targets[i]);
    q.m_missions.push_back(m);
  }
  return q;
}

class QuestWndTest : public InfoWindowTest {
 protected:
  void SetUp() override {
    InfoWindowTest::SetUp();
    g_session.m_questList = {Quest(kQ1, 1), Quest(kQ2, 0), Quest(kQ3, 1)};
    g_itemDb.m_quests[kQ1] = {"Hunt", "icon1", "pic1", "Go and hunt.", "Hunt them."};
    // The saved height of 200 is no whole number of rows; the window opens at 206, which is 46 + 4
    // * 40.
    windowMgr.QUESTWNDINFO = QuestWndInfo{{0, 120, 280, 200}, 200, 0, 0};
  }
  void TearDown() override {
    g_session.m_questList.clear();
    g_itemDb.m_quests.clear();
    InfoWindowTest::TearDown();
  }
  UIQuestWnd* List() {
    return dynamic_cast<UIQuestWnd*>(windowMgr.MakeWindow(WID_QUESTWND));
  }
  // The first message sets the tab strip, the second tells the window of it with the strip as
  // sender. Both are needed to keep the strip and the filter in step.
  void Filter(UIQuestWnd* w, int filter) {
    w->m_tabCtrl->SendMsg(nullptr, UM_SETSTATE, filter, 0, 0, 0);
    w->SendMsg(w->m_tabCtrl, UM_TAB_CHANGED, filter, 0, 0, 0);
  }
  // Rows start at 20 and are 40 high; the extra 10 puts the press inside the row, so row 1 gives
  // 70.
  static int RowY(int row) { return 20 + 40 * row + 10; }
  UIQuestDetailWnd* Detail() const { return Window<UIQuestDetailWnd>(WID_QUESTDETAILWND); }

  qftest::RequestRecorder requests;
};

TEST_F(QuestWndTest, FiltersListTheirQuestsAndARightPressSwitchesTheRowsQuest) {
  UIQuestWnd* w = List();
  ASSERT_NE(w, nullptr);
  struct Case {
    int filter;
    std::vector<int32_t> rows;
  };
  const Case cases[] = {{0, {kQ1, kQ3}}, {1, {kQ2}}, {2, {kQ1, kQ2, kQ3}}};
  for (const Case& c : cases) {
    Filter(w, c.filter);
    EXPECT_EQ(w->ShownQuestIds(), c.rows) << c.filter;
    w->OnDraw();
  }

  Filter(w, 0);
  w->OnRBtnDown(120, RowY(1));
  // The press only asks for the switch. Q3 is still missing from the inactive list here, which is
  // why row 1 is empty two lines on.
  Filter(w, 1);
  w->OnRBtnDown(120, RowY(0));
  w->OnRBtnDown(120, RowY(1));  // below the last quest: nothing
  // The id follows the first two bytes with its low byte first: 1002 is 0x03EA, sent as EA 03 00
  // 00. The last byte is the wanted state, the opposite of the present one.
  const std::vector<std::vector<uint8_t>> expected = {
      {0xB6, 0x02, 0x04, 0x03, 0x02, 0x01, 0x00},  // Q3 was active
      {0xB6, 0x02, 0xEA, 0x03, 0x00, 0x00, 0x01},  // Q2 was not
  };
  EXPECT_EQ(requests.sent, expected);
  // A right press selects its row's quest as well, and the press below the rows did not undo that.
  EXPECT_EQ(w->m_selectedQuestId, kQ2);

  // The selection is an id: it survives another filter and a refresh.
  Filter(w, 2);
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(w->m_selectedQuestId, kQ2);
  w->OnLBtnDown(120, RowY(2));
  EXPECT_EQ(w->m_selectedQuestId, kQ3);
  w->OnLBtnDown(120, RowY(4));  // no row: the selection stays
  EXPECT_EQ(w->m_selectedQuestId, kQ3);
  // A double click where there is no row opens the detail of the quest still selected.
  w->OnLBtnDblClk(120, RowY(4));
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Detail()->m_questId, kQ3);
}

TEST_F(QuestWndTest, ResizeSnapsToRowsAndScrollingStaysInTheList) {
  UIQuestWnd* w = List();
  struct Case {
    int w, h, width, height, rows;
  };
  // Height is rounded down to 46 + 40 per row and held between 3 and 8 rows: 250 gives 5 rows,
  // 246. Width goes down to 248, 280 or 312, so 300 becomes 280.
  const Case cases[] = {
      {300, 250, 280, 246, 5}, {100, 100, 248, 166, 3}, {400, 500, 312, 366, 8},
      {312, 206, 312, 206, 4}, {231, 219, 248, 206, 4},
  };
  for (const Case& c : cases) {
    w->SendMsg(nullptr, UM_PANEL_RESIZE, UIPanel::kBottomRight, c.w, c.h, 0);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(c.width, c.height)) << c.w << "x" << c.h;
    EXPECT_EQ(w->m_visibleRows, c.rows);
    EXPECT_EQ(w->m_restoreHeight, c.height);
  }
  for (int i = 0; i < 9; ++i) g_session.m_questList.push_back(Quest(2000 + i, 1));
  Filter(w, 0);  // 11 active quests in 4 rows
  // The last size above left 4 rows, so with 11 quests the first row can be at most 11 - 4 = 7.
  // Two older active quests come before 2000, which puts 2005 at index 7.
  EXPECT_EQ(w->SendMsg(nullptr, UM_SCROLL_V, 20, 0, 0, 0), 7);
  EXPECT_EQ(w->ShownQuestIds().front(), 2005);
  Filter(w, 1);  // one inactive quest: no scrolling
  // The old first row of 7 would leave the shorter list blank, so changing the filter has to bring
  // it back into range.
  EXPECT_EQ(w->m_firstRow, 0);
  EXPECT_EQ(w->ShownQuestIds(), std::vector<int32_t>{kQ2});
}

TEST_F(QuestWndTest, MinimisedListAndItsTabReopenAsSaved) {
  UIQuestWnd* w = List();
  ASSERT_EQ(w->m_h, 206);
  Filter(w, 2);
  w->SendMsg(nullptr, UM_COMMAND, UIQuestWnd::kIdMini, 0, 0, 0);
  EXPECT_EQ(w->m_h, 17);
  w->Move(30, 40);
  windowMgr.DeleteWindow(WID_QUESTWND);
  NextInputPass();
  // Deleting the window writes the record. It holds both the minimised height 17 and the full
  // height 206; without the second the reopened window could not be restored.
  const QuestWndInfo& saved = windowMgr.QUESTWNDINFO;
  EXPECT_EQ(std::vector<int>({saved.x, saved.y, saved.w, saved.h, saved.orgHeight, saved.curTab}),
            std::vector<int>({30, 40, 280, 17, 206, 2}));

  w = List();
  EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(30, 40));
  EXPECT_EQ(w->m_h, 17);
  EXPECT_EQ(w->m_filter, 2);
  EXPECT_EQ(w->m_tabCtrl->m_state, 2);
  w->OnDraw();  // only the title bar
  w->SendMsg(nullptr, UM_COMMAND, UIQuestWnd::kIdMini, 0, 0, 0);
  EXPECT_EQ(w->m_h, 206);
}

TEST_F(QuestWndTest, ABadSavedLayoutOpensAtTheDefault) {
  // One bad value rejects the whole record: a wrong tab also discards the valid place 30, 40, and
  // a place off the screen also discards tab 1.
  const QuestWndInfo bad[] = {
      {{30, 40, 280, 206}, 206, 7, 0},   // a tab outside the strip
      {{30, 40, 280, 206}, 206, -1, 0},
      {{900, 40, 280, 206}, 206, 1, 0},  // off the screen
      {{30, -5, 280, 206}, 206, 1, 0},
  };
  for (const QuestWndInfo& r : bad) {
    windowMgr.QUESTWNDINFO = r;
    UIQuestWnd* w = List();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::make_pair(w->m_x, w->m_y), std::make_pair(0, 120)) << r.x << " " << r.curTab;
    EXPECT_EQ(w->m_filter, 0);
    EXPECT_EQ(w->m_h, 206);
    windowMgr.DeleteWindow(WID_QUESTWND);
    NextInputPass();
  }
}

TEST_F(QuestWndTest, DetailShowsTextsEndTimeAndTheChosenTarget) {
  // Four targets are given on purpose, one more than the detail window takes.
  QuestRecord timed = Quest(kQ1, 1, {"Poring", "Lunatic", "Fabre", "Willow"});
  timed.m_year = 2026, timed.m_month = 5, timed.m_day = 3, timed.m_hour = 14, timed.m_minute = 5;
  g_session.m_questList.front() = timed;
  UIWindow* made = windowMgr.MakeWindow(WID_QUESTDETAILWND);
  ASSERT_NE(made, nullptr);
  made->SendMsg(nullptr, UM_SHOW_DETAIL, kQ1, 0, 0, 0);
  UIQuestDetailWnd* d = Detail();
  EXPECT_EQ(d->m_textList->m_items, std::vector<std::string>{"Go and hunt."});
  EXPECT_EQ(d->m_summaryList->m_items, std::vector<std::string>{"Hunt them."});
  // The year is not shown, and the minute is padded with a blank to two places.
  EXPECT_EQ(d->EndTimeText(), "5/3 14: 5");
  EXPECT_EQ(d->m_huntCount, 3);  // the record holds three
  EXPECT_EQ(d->m_targetNames, (std::vector<std::string>{"Poring", "Lunatic", "Fabre"}));
  EXPECT_EQ(d->m_targetText->m_fullText, "Poring");

  // The drop-down lists the names; its answer changes the name and the count shown.
  d->SendMsg(nullptr, UM_COMMAND, UIQuestDetailWnd::kIdTargets, 0, 0, 0);
  UIWindow* list = windowMgr.WindowOf(WID_TEXTLISTWND);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::make_pair(list->m_w, list->m_h), std::make_pair(140, 48));
  // With three targets the valid answers are 0 to 2; others, among them -1, must leave the choice
  // as it was.
  for (intptr_t bad : {intptr_t(-1), intptr_t(3), intptr_t(99)}) {
    d->SendMsg(list, UM_COMBOBOX_SELECTED, bad, 0, 0, 0);
    EXPECT_EQ(d->m_selectedTarget, 0);
  }
  d->SendMsg(list, UM_COMBOBOX_SELECTED, 2, 0, 0, 0);
  EXPECT_EQ(d->m_selectedTarget, 2);
  EXPECT_EQ(d->m_targetText->m_fullText, "Fabre");
  d->OnDraw();

  // A new count arrives: copied, the names stay; another quest resets the choice.
  g_session.m_questList.front().m_missions[2].count = 29;
  d->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(d->m_huntCounts[2], 29);
  d->SendMsg(nullptr, UM_SHOW_DETAIL, kQ2, 0, 0, 0);
  EXPECT_EQ(d->m_selectedTarget, 0);
  EXPECT_EQ(d->m_huntCount, 0);
  EXPECT_EQ(d->EndTimeText(), "");
  // Q2 has no text entry, so an empty list and a single empty line are both accepted.
  EXPECT_TRUE(d->m_textList->m_items.empty() ||
              d->m_textList->m_items == std::vector<std::string>{""});
  // A quest that is not in the list shows no targets and a refresh changes nothing.
  d->SendMsg(nullptr, UM_SHOW_DETAIL, 4242, 0, 0, 0);
  d->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_TRUE(d->m_targetNames.empty());
  // Drawing has to cope with a quest that has neither record nor targets.
  d->OnDraw();
}

}  // namespace
}  // namespace misctest
