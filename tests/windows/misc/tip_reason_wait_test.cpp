// The tip of the day (paging, the start-up option, the first-map opening), the guild reason
// windows, the wait box and the choice of the loading picture.
#include "windows/misc/ui_tip_of_the_day_wnd.h"

#include "core/device_settings.h"
#include "platform/settings.h"
#include "session/tables/tip_list.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_gauge.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_static_text.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/ui_loading_wnd.h"
#include "windows/misc/ui_login_boxes.h"
#include "windows/misc/ui_reason_wnds.h"

namespace misctest {
namespace {

using Lines = std::vector<std::string>;
using Sent = std::vector<SentMsg>;

// Gives each test its own settings store, a fixed random number and a tip list that is marked
// loaded but empty, so a test decides the tips by calling Parse. The start-up option and the
// once-per-run flag are set back on both sides of a test, because they are globals that the next
// test would inherit.
class TipTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    plat::UseSettingsStore(&store);
    SetTipRandomSource([] { return 4u; });  // 4 mod 3: the second tip
    g_tipList.Reset();
    g_tipList.m_loaded = true;
    ResetTipOfTheDayOnce();
    GetDeviceSettings().showTipsAtStartup = 1;
  }
  void TearDown() override {
    MiscBoxTest::TearDown();
    SetTipRandomSource(nullptr);
    // The store is a member of the fixture, so the global pointer to it is withdrawn before the
    // fixture is destroyed.
    plat::UseSettingsStore(nullptr);
    g_tipList.Reset();
    ResetTipOfTheDayOnce();
    GetDeviceSettings().showTipsAtStartup = 1;
  }
  // A '#' ends a tip and a newline splits it into list lines: the tips are "zero", "one" and the
  // pair "two a", "two b".
  void ThreeTips() { g_tipList.Parse("zero#one#two a\ntwo b#"); }
  // Needs the tip window to be open, since the result of Tip() is used unchecked.
  Lines Shown() { return Tip()->m_textList->m_items; }
  UITipOfTheDayWnd* Tip() { return dynamic_cast<UITipOfTheDayWnd*>(windowMgr.WindowOf(38)); }
  plat::SettingsStore store;
};

TEST_F(TipTest, PagesBothWaysAroundTheTable) {
  ThreeTips();
  windowMgr.MakeWindow(38);
  ASSERT_NE(Tip(), nullptr);
  // The random 4 modulo three tips gives index 1, "one", listed below the heading message.
  EXPECT_EQ(Shown(), (Lines{"m175", "one"}));
  struct Step {
    int command;
    Lines shown;
  } steps[] = {
      {ID_TIP_NEXT, {"m175", "two a", "two b"}},
      {ID_TIP_NEXT, {"m175", "zero"}},  // from the last to the first
      {ID_TIP_BACK, {"m175", "two a", "two b"}},
      {ID_TIP_BACK, {"m175", "one"}},
      {0, {"m175", "zero"}},  // Enter is back
  };
  // Command 0 marks the step that sends UM_ENTER instead of a button. The index goes 1, 2, 0, 2,
  // 1, 0, so both ends of the table are crossed.
  for (const Step& s : steps) {
    if (s.command)
      Tip()->SendMsg(nullptr, UM_COMMAND, s.command, 0, 0, 0);
    else
      Tip()->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    EXPECT_EQ(Shown(), s.shown) << s.command;
  }
  Tip()->SendMsg(nullptr, UM_COMMAND, ID_TIP_CLOSE, 0, 0, 0);
  // Closing takes effect at the next input pass; before it the window may still be found.
  NextInputPass();
  EXPECT_EQ(Tip(), nullptr);
}

// With no tips there is no count to take the random number modulo, and paging has nowhere to wrap.
// Even the heading line is left out.
TEST_F(TipTest, AnEmptyTableShowsNothingAndPagesNowhere) {
  windowMgr.MakeWindow(38);
  ASSERT_NE(Tip(), nullptr);
  EXPECT_TRUE(Shown().empty());
  Tip()->SendMsg(nullptr, UM_COMMAND, ID_TIP_NEXT, 0, 0, 0);
  Tip()->SendMsg(nullptr, UM_COMMAND, ID_TIP_BACK, 0, 0, 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TipTest, TheCheckBoxWritesTheStartUpChoice) {
  ThreeTips();
  windowMgr.MakeWindow(38);
  EXPECT_EQ(Tip()->m_checkBox->GetCheck(), 1);
  // The message names the check box as its sender, as a real click would. The choice must reach
  // both the settings in memory and the store.
  Tip()->SendMsg(Tip()->m_checkBox, UM_COMMAND, 147, 0, 0, 0);
  EXPECT_EQ(GetDeviceSettings().showTipsAtStartup, 0u);
  auto key = plat::SettingsKey::Open(kRegistryBaseKey);
  ASSERT_TRUE(key.has_value());
  // Starts at a value that is neither choice, so a query that leaves it untouched cannot pass for
  // a stored 0.
  uint32_t value = 7;
  ASSERT_TRUE(key->QueryDword("SHOWTIPSATSTARTUP", value));
  EXPECT_EQ(value, 0u);
}

TEST_F(TipTest, OnlyTheFirstMapOfTheRunOpensIt) {
  g_tipList.Parse("a#b#c#d#");
  OpenTipOfTheDayOnFirstMap();
  ASSERT_NE(Tip(), nullptr);
  windowMgr.RemoveAllWindows();
  // The flag was used up by the first opening, so this call does nothing although option and tips
  // still allow it.
  OpenTipOfTheDayOnFirstMap();
  EXPECT_EQ(Tip(), nullptr);

  struct Case {
    uint32_t option;
    const char* tips;
    bool opens;
  } cases[] = {{1, "a#b#c#d#", true}, {0, "a#b#c#d#", false}, {1, "a#b#c#", false}};
  // Four tips with the option on open the window; the option off, or only three tips, keeps it
  // shut.
  for (const Case& c : cases) {
    // Without this reset the first row would use up the run's one opening and the other rows would
    // prove nothing.
    ResetTipOfTheDayOnce();
    g_tipList.Reset();
    g_tipList.m_loaded = true;
    g_tipList.Parse(c.tips);
    GetDeviceSettings().showTipsAtStartup = c.option;
    OpenTipOfTheDayOnFirstMap();
    EXPECT_EQ(Tip() != nullptr, c.opens) << c.option << " " << c.tips;
    windowMgr.RemoveAllWindows();
  }
}

class ReasonTest : public MiscBoxTest {};

TEST_F(ReasonTest, LeavingSendsTheTypedReason) {
  auto* w = dynamic_cast<UIConfirmTextWnd*>(windowMgr.MakeWindow(75));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(windowMgr.GetFocus(), w->m_edit);
  EXPECT_EQ(w->m_edit->m_limit, 39);
  w->m_edit->SetText("moving on");
  // Enter acts as the OK button and sends what stands in the edit box.
  w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
  EXPECT_EQ(mode.sent, (Sent{{MM_REQ_LEAVE_GUILD, 0, 0, 0, "moving on"}}));
  NextInputPass();
  EXPECT_FALSE(Open(75));
  mode.sent.clear();
  windowMgr.MakeWindow(75)->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  EXPECT_TRUE(mode.sent.empty());
  // Drops the focus so that the next test does not start with this window's edit box holding it.
  windowMgr.SetFocus(nullptr);
}

TEST_F(ReasonTest, TheExpulsionGoesToTheLastTarget) {
  auto* w = dynamic_cast<UIConfirmTextWnd2*>(windowMgr.MakeWindow(76));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_label->m_fullText, "m524");
  // The targets share their first number and differ in the other two, so a leftover from the first
  // would show in what is sent. The message carries only the array's address, so the arrays must
  // be alive while it is handled.
  const int32_t a[3] = {7, 100, 200}, b[3] = {7, 101, 201};
  w->SendMsg(nullptr, UM_SET_EXPEL_TARGET, reinterpret_cast<intptr_t>(a), 0, 0, 0);
  w->m_edit->SetText("spam");
  // Asking for the window again returns the open one. The typed "spam" survives, while the second
  // target replaces the first.
  ASSERT_EQ(windowMgr.MakeWindow(76), w);
  w->SendMsg(nullptr, UM_SET_EXPEL_TARGET, reinterpret_cast<intptr_t>(b), 0, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(mode.sent, (Sent{{MM_REQ_EXPEL_GUILD_MEMBER, 0, 0, 0, "spam", {7, 101, 201}}}));
  windowMgr.SetFocus(nullptr);
}

TEST_F(ReasonTest, TheTwoRowListClosesOnEitherButton) {
  for (int button : {int(ID_OK), int(ID_CANCEL)}) {
    auto* w = dynamic_cast<UITwoListWnd*>(windowMgr.MakeWindow(9));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_list->m_items, (Lines{"__________", "**********"}));
    // The window is counted, not looked up: after the input pass the manager must hold exactly one
    // fewer.
    const size_t listed = windowMgr.GetWindows().size();
    w->SendMsg(nullptr, UM_COMMAND, button, 0, 0, 0);
    NextInputPass();
    EXPECT_EQ(windowMgr.GetWindows().size(), listed - 1);
  }
}

TEST_F(ReasonTest, TheWaitBoxCancelGivesUpTheConnection) {
  auto* w = dynamic_cast<UIWaitWnd*>(windowMgr.MakeWindow(WID_WAITWND));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Lines(), Lines{"m121"});
  w->SetText("m-other");
  // The new text replaces the default line and is not added below it.
  EXPECT_EQ(w->Lines(), Lines{"m-other"});
  w->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  EXPECT_EQ(mode.sent, (Sent{{10021}}));
}

TEST(LoadingPicture, TakesTheConfiguredPicturesInTurnThenTheBuiltInOne) {
  const std::vector<std::string> two = {"p1.jpg", "p2.jpg"};
  int32_t next = 0;
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) shown.push_back(ChooseLoadingPicture(two, false, 0, &next));
  // The counter goes through p1, p2 and the built-in picture, then wraps to p1. The third entry is
  // compared with itself here because only its file name is checked, on the next line.
  EXPECT_EQ(shown, (std::vector<std::string>{"p1.jpg", "p2.jpg", shown[2], "p1.jpg"}));
  EXPECT_NE(shown[2].find("loading00.jpg"), std::string::npos);
  next = 0;
  EXPECT_EQ(ChooseLoadingPicture({}, false, 0, &next), shown[2]);
  EXPECT_EQ(ChooseLoadingPicture({}, true, 5, &next), shown[2]);
  // The number 5 modulo two pictures is index 1, p2. If the built-in picture counted too, 5 modulo
  // 3 would be index 2.
  EXPECT_EQ(ChooseLoadingPicture(two, true, 5, &next), "p2.jpg");
}

TEST_F(ReasonTest, TheLoadingGaugeFollowsTheManagersProgress) {
  auto* w = dynamic_cast<UILoadingWnd*>(windowMgr.MakeWindow(WID_LOADINGWND));
  ASSERT_NE(w, nullptr);
  for (int percent : {0, 60, 100}) {
    windowMgr.SendMsg(UIMGR_LOADINGPROGRESS, percent, 0, 0, 0);
    // Whole numbers this small are exact in a float, so plain equality holds.
    EXPECT_EQ(w->m_progress->m_value, float(percent));
  }
}

}  // namespace
}  // namespace misctest
