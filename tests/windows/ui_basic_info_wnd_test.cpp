// The basic information window: its saved record, the menu toggles, the layout switch that moves
// the docked windows, hide-all, the job caps of the experience bars and the percent rules.
#include "windows/misc/ui_basic_info_wnd.h"

#include "hud_fixture.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_dock_group.h"

namespace {

using hudtest::HudTest;

UIBasicInfoWnd* BasicInfo() {
  return dynamic_cast<UIBasicInfoWnd*>(windowMgr.MakeWindow(WID_BASICINFOWND));
}

TEST_F(HudTest, BasicInfoPlacesItselfFromItsSavedRecord) {
  struct Case {
    WndInfo saved;
    int x, y, h;
  };
  const Case cases[] = {
      {{100, 100, 280, 34}, 100, 100, 34},   {{100, 100, 280, 120}, 100, 100, 120},
      {{100, 400, 280, 34}, 100, 400, 34},   // 480 - 34 leaves room
      {{100, 100, 280, 35}, 0, 0, 120},      // a height of neither layout
      {{100, 100, 300, 120}, 0, 0, 120},     // another width
      {{400, 100, 280, 120}, 0, 0, 120},     // beyond the right edge
      {{100, 400, 280, 120}, 0, 0, 120},     // beyond the bottom edge
      {{-1, 100, 280, 34}, 0, 0, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved.x << "," << c.saved.y << " " << c.saved.w << "x"
                                    << c.saved.h);
    windowMgr.BASICINFOWNDINFO = c.saved;
    UIBasicInfoWnd* w = BasicInfo();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_x, c.x);
    EXPECT_EQ(w->m_y, c.y);
    EXPECT_EQ(w->m_w, 280);
    EXPECT_EQ(w->m_h, c.h);
    // What the registry keeps is the layout the window has.
    w->StoreWndInfo();
    EXPECT_EQ(windowMgr.BASICINFOWNDINFO.h, c.h);
    windowMgr.RemoveAllWindows();
    GetDockGroup().Clear();
  }
}

// In either layout the window takes the mouse only over what it draws: a press one pixel under
// its bottom reaches no window (the world has it), a double click there folds nothing.
TEST_F(HudTest, BasicInfoTakesNoClickBelowItsBottom) {
  for (const int height : {120, 34}) {
    SCOPED_TRACE(height);
    windowMgr.BASICINFOWNDINFO = WndInfo{0, 0, 280, height};
    UIBasicInfoWnd* w = BasicInfo();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_h, height);
    // Only the window itself on the screen (the windows it opens are moved out of the way).
    for (UIWindow* other : windowMgr.GetWindows())
      if (other != w) other->Move(-2000, -2000);
    for (const int x : {5, 150, 230, 270}) {
      EXPECT_EQ(Frame(x, height, BTN_PRESSED), 0) << x;
      EXPECT_EQ(windowMgr.GetCapture(), nullptr) << x << ": no drag begins";
      Frame(x, height, BTN_RELEASED);
      EXPECT_EQ(Frame(x, height, BTN_DBLCLICKED), 0) << x;
      Frame(x, height, BTN_RELEASED);
      EXPECT_EQ(w->m_h, height) << x;
      EXPECT_EQ(Frame(x, height - 1), 1) << x << ": its own last row";
    }
    windowMgr.RemoveAllWindows();
    GetDockGroup().Clear();
  }
}

TEST_F(HudTest, EachMenuControlMakesThenDeletesItsWindow) {
  struct Case {
    int control, window;
  };
  const Case cases[] = {{126, WID_STATUSWND}, {127, WID_OPTIONWND},      {128, WID_ITEMWND},
                        {129, WID_EQUIPWND},  {130, WID_SKILLLISTWND},   {133, WID_MESSENGERGROUPWND},
                        {204, 57},            {295, WID_QUESTWND}};
  UIBasicInfoWnd* w = BasicInfo();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    w->SendMsg(nullptr, UM_COMMAND, c.control, 0, 0, 0);
    EXPECT_NE(windowMgr.WindowOf(c.window), nullptr);
    w->SendMsg(nullptr, UM_COMMAND, c.control, 0, 0, 0);
    EXPECT_EQ(windowMgr.WindowOf(c.window), nullptr);
  }
}

TEST_F(HudTest, LayoutSwitchMovesTheDockedWindowsByTheHeightChange) {
  windowMgr.BASICINFOWNDINFO = {0, 0, 280, 34};
  UIBasicInfoWnd* w = BasicInfo();
  UIWindow* items = windowMgr.MakeWindow(WID_ITEMWND);
  ASSERT_NE(items, nullptr);
  items->m_x = 0, items->m_y = 34;  // touching the box's lower edge
  GetDockGroup().EndDrag(items);
  w->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
  EXPECT_EQ(w->m_h, 120);
  EXPECT_EQ(items->m_y, 34 + 86);
  w->OnLBtnDblClk(50, 5);  // a double click on the title bar switches back
  EXPECT_EQ(w->m_h, 34);
  EXPECT_EQ(items->m_y, 34);
}

TEST_F(HudTest, HideAllDeletesTheCharacterWindowsAndHidesTheBar) {
  windowMgr.BASICINFOWNDINFO = {0, 0, 280, 120};
  UIBasicInfoWnd* w = BasicInfo();
  const int kIds[] = {11, 13, 8, 141, 10, 37, 38, 86, 87};
  for (int id : kIds) ASSERT_NE(windowMgr.MakeWindow(id), nullptr) << id;
  windowMgr.ShowWindow(WID_SHORTCUTWND, 1);
  w->SendMsg(nullptr, UM_COMMAND, 156, 0, 0, 0);
  for (int id : kIds) EXPECT_EQ(windowMgr.WindowOf(id), nullptr) << id;
  ASSERT_NE(windowMgr.WindowOf(WID_SHORTCUTWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_SHORTCUTWND)->m_show, 0);
  EXPECT_EQ(windowMgr.SHORTCUTWNDINFO.show, 0);
  EXPECT_EQ(w->m_h, 34);
}

TEST_F(HudTest, ExperienceBarsHideAtTheJobsCap) {
  struct Case {
    int32_t job, baseLevel, jobLevel;
    bool baseShown, jobShown;
  };
  const Case cases[] = {
      {1, 98, 49, true, true},       {1, 99, 50, false, false},  // a first or second job: 50
      {23, 50, 98, true, true},      {23, 50, 99, true, false},  // the Super Novice: 99
      {4045, 50, 70, true, true},                                // the Super Baby: 99
      {4008, 50, 69, true, true},    {4008, 50, 70, true, false},  // transcended: 70
      {4022, 50, 70, true, false},   {24, 50, 70, true, false},    {25, 50, 69, true, true},
      {4023, 50, 50, true, false},
  };
  windowMgr.BASICINFOWNDINFO = {0, 0, 280, 120};
  UIBasicInfoWnd* w = BasicInfo();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "job " << c.job << " lv " << c.jobLevel);
    g_session.m_job = c.job;
    g_session.m_baseLevel = c.baseLevel;
    g_session.m_jobLevel = c.jobLevel;
    w->ChangeLayout(120);
    EXPECT_EQ(w->m_baseExpGauge->m_show != 0, c.baseShown);
    EXPECT_EQ(w->m_jobExpGauge->m_show != 0, c.jobShown);
  }
}

TEST(BasicInfoRules, PercentsOfTheMiniLineAndTheWeight) {
  struct Exp {
    int32_t exp, next, level, percent;
  };
  const Exp exps[] = {{50, 100, 10, 50},  {0, 100, 10, 0},    {-5, 100, 10, 0},
                      {250, 100, 10, 100},  // bad data: never above 100
                      {7, 0, 10, 87},       // next 0 counts as exp + 1
                      {5, 10, 99, 100},     // the last level is always full
                      {INT32_MAX, 1, 10, 100}};
  for (const Exp& e : exps)
    EXPECT_EQ(UIBasicInfoWnd::ExpPercent(e.exp, e.next, e.level), e.percent)
        << e.exp << "/" << e.next;
  struct Weight {
    int32_t weight, max, percent;
    bool red;
  };
  const Weight weights[] = {{49, 100, 49, false}, {50, 100, 50, true}, {1999, 4000, 49, false},
                            {2000, 4000, 50, true}, {10, 0, 0, true}, {0, 0, 0, false}};
  for (const Weight& w : weights) {
    EXPECT_EQ(UIBasicInfoWnd::WeightPercent(w.weight, w.max), w.percent) << w.weight;
    EXPECT_EQ(UIBasicInfoWnd::IsWeightRed(w.weight, w.max), w.red) << w.weight;
  }
}

TEST_F(HudTest, MapButtonCyclesTheMiniMapOnlyWhenTheMapHasOne) {
  UIBasicInfoWnd* w = BasicInfo();
  windowMgr.M_MINIMAPARGB = 0xAAFFFFFFu;
  w->SendMsg(nullptr, UM_COMMAND, 153, 0, 0, 0);  // no picture: nothing
  EXPECT_EQ(windowMgr.WindowOf(WID_MINIMAPZOOMWND), nullptr);
  EXPECT_EQ(windowMgr.M_MINIMAPARGB, 0xAAFFFFFFu);
  GetHudServices().hasMiniMap = [] { return true; };
  struct Step {
    bool open;
    uint32_t colour;
  };
  const Step steps[] = {{true, 0xFFFFFFFFu}, {true, 0xAAFFFFFFu}, {false, 0xAAFFFFFFu},
                        {true, 0xFFFFFFFFu}};
  for (const Step& s : steps) {
    w->SendMsg(nullptr, UM_COMMAND, 153, 0, 0, 0);
    EXPECT_EQ(windowMgr.WindowOf(WID_MINIMAPZOOMWND) != nullptr, s.open);
    EXPECT_EQ(windowMgr.M_MINIMAPARGB, s.colour);
  }
}

}  // namespace
