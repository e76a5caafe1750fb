// UIWindowMgr windows by id: every row of the window table at 640 x 480 and 800 x 600 (class,
// size, place, who keeps it), the conditional rows, refusals, notes, deferred deletion with the
// pointers it must clear, removal of all windows and the show/hide operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/client_info.h"
#include "session/session.h"
#include "ui_fixture.h"

namespace {

using uitest::ManagerTest;
using uitest::Placeholder;
using P = WindowPolicy;

// Where a frame window moved to (x, y) ends: an edge within 10 pixels of a screen border snaps
// onto it (the right and bottom borders are tried first).
std::pair<int, int> Snapped(const UIWindow* w, int x, int y) {
  // The size is read from the manager, so the screen size must be set before this is called; the
  // answer holds for that size alone.
  const int W = windowMgr.ScreenWidth(), H = windowMgr.ScreenHeight();
  // The order matters when both borders are near. A window 783 wide at x 8 on an 800 wide screen
  // has its right edge 9 pixels from the border, so x becomes 17, although 8 is also within 10 of
  // the left border. Row 93 at 640 shows the same rule: 33 + 600 is 7 short of 640, so it ends at
  // x 40.
  if (std::abs(x + w->m_w - W) <= 10)
    x = W - w->m_w;
  else if (std::abs(x) <= 10)
    x = 0;
  // The vertical axis is decided apart from the horizontal one, so a window can snap to one
  // border, to a corner or to nothing. Row 60 at 640 x 480 stays at y 147: its bottom edge, 464,
  // is 16 pixels from the border.
  if (std::abs(y + w->m_h - H) <= 10)
    y = H - w->m_h;
  else if (std::abs(y) <= 10)
    y = 0;
  return {x, y};
}

// One row of expectations. The places are those before snapping, so they must not be compared with
// the window directly but passed through Snapped first.
struct Expected {
  int id;
  const char* className;
  // Decides what a second MakeWindow for the same id gives. With kOne it is the window already
  // there, with kNew a fresh one that WindowOf does not find, and with kLastOne a fresh one that
  // WindowOf then returns.
  WindowPolicy policy;
  int w, h;
  // Row 3 shows two of the formulas: cx(185) = 185 + 80 = 265 and cy(300) = 300 * 600 / 480 = 375.
  // The division drops the fraction, so y 130 in row 121 becomes 162, not 162.5. Some rows fit a
  // scaled value less a fixed offset: y 180 and 255 in row 46 are 300 - 120 and 375 - 120.
  int x640, y640, x800, y800;
};

// Taken from the design table: cx(a) = a + (W - 640) / 2, cy(k) = k * H / 480,
// my(b) = b + (H - 480) / 2.
const Expected kRows[] = {
    {0, "UIBasicInfoWnd", P::kOne, 280, 34, 0, 0, 0, 0},
    {2, "UISelectServiceWnd", P::kNew, 280, 200, 185, 220, 265, 295},
    {3, "UILoginWnd", P::kLastOne, 280, 120, 185, 300, 265, 375},
    {4, "UIMakeCharWnd", P::kNew, 576, 342, 33, 65, 113, 125},
    {5, "UISelectCharWnd", P::kLastOne, 576, 342, 33, 65, 113, 125},
    {6, "UIWaitWnd", P::kNew, 280, 120, 185, 300, 265, 375},
    {7, "UILoadingWnd", P::kOne, 240, 15, 220, 400, 300, 460},
    {8, "UIItemWnd", P::kOne, 280, 120, 0, 120, 0, 120},
    {9, "UITwoListWnd", P::kNew, 200, 120, 185, 300, 265, 375},
    {10, "UIEquipWnd", P::kOne, 280, 147, 185, 300, 265, 375},
    {11, "UIStatusWnd", P::kOne, 280, 120, 185, 300, 265, 375},
    {12, "UIItemCollectionWnd", P::kOne, 280, 120, 185, 300, 265, 375},
    {13, "UIOptionWnd", P::kOne, 280, 120, 185, 300, 265, 375},
    {14, "UIMinimapZoomWnd", P::kOne, 12, 24, 611, 17, 771, 17},
    {15, "UIItemDropCntWnd", P::kOne, 182, 46, 200, 200, 280, 250},
    {16, "UISayDialogWnd", P::kOne, 280, 180, 200, 100, 280, 125},
    {17, "UIChooseWnd", P::kOne, 280, 120, 200, 300, 280, 375},
    {18, "UIPopupMenuWnd", P::kOne, 4, 4, 200, 300, 280, 375},
    {19, "UIEscapeMenu4Wnd", P::kOne, 280, 120, 185, 300, 265, 375},
    {20, "UILoginOkCancelWnd", P::kNew, 280, 120, 185, 300, 265, 375},
    {21, "UILevelUpWnd", P::kOne, 43, 43, 597, 437, 757, 557},
    {22, "UIItemShopWnd", P::kOne, 280, 120, 0, 200, 0, 200},
    {23, "UIItemPurchaseWnd", P::kOne, 280, 120, 300, 200, 300, 200},
    {24, "UIItemSellWnd", P::kOne, 280, 120, 300, 200, 300, 200},
    {25, "UIChooseSellBuyWnd", P::kOne, 280, 120, 185, 300, 265, 375},
    {26, "UITextListWnd", P::kOne, 16, 16, 200, 300, 280, 375},
    {27, "UIChatRoomMakeWnd", P::kOne, 280, 120, 185, 300, 265, 375},
    {28, "UIChatRoomWnd", P::kOne, 280, 120, 200, 300, 280, 375},
    {29, "UIChatRoomEnterWnd", P::kOne, 176, 46, 200, 200, 280, 250},
    {30, "UIChatRoomChangeWnd", P::kOne, 280, 120, 185, 300, 265, 375},
    {32, "UIExchangeAcceptWnd", P::kOne, 280, 120, 200, 200, 280, 250},
    {33, "UIItemStoreWnd", P::kOne, 280, 120, 200, 200, 280, 250},
    {34, "UIMessengerGroupWnd", P::kOne, 140, 155, 200, 200, 280, 250},
    {35, "UIRequestWnd35", P::kOne, 280, 120, 200, 200, 280, 250},
    {36, "UIShortCutWnd", P::kOne, 280, 34, 200, 200, 280, 250},
    {37, "UISkillListWnd", P::kOne, 560, 400, 50, 50, 130, 62},
    {38, "UITipOfTheDayWnd", P::kOne, 280, 180, 200, 120, 280, 150},
    {39, "UIWarpListWnd", P::kOne, 280, 120, 200, 300, 280, 375},
    {40, "UIMerchantItemWnd", P::kOne, 280, 120, 200, 120, 280, 150},
    {41, "UIMerchantShopMakeWnd", P::kOne, 280, 220, 185, 200, 265, 250},
    {42, "UIMerchantMirrorItemWnd", P::kOne, 280, 120, 0, 120, 80, 150},
    {43, "UIMerchantItemShopWnd", P::kOne, 280, 120, 0, 200, 0, 200},
    {44, "UIMerchantItemPurchaseWnd", P::kOne, 280, 120, 300, 200, 300, 200},
    {45, "UIMerchantItemMyShopWnd", P::kOne, 280, 120, 0, 200, 0, 200},
    {46, "UISkillDescribeWnd", P::kOne, 280, 120, 185, 180, 265, 255},
    {47, "UICardIllustWnd", P::kOne, 300, 417, 0, 0, 80, 0},
    {48, "UIEscapeMenuWnd", P::kOne, 280, 120, 185, 300, 265, 375},
    {49, "UILevelUpWnd2", P::kOne, 43, 43, 0, 437, 0, 557},
    {50, "UIItemParamChangeDisplayWnd", P::kOne, 280, 34, 185, 266, 265, 341},
    {52, "UITextPanelWnd", P::kOne, 34, 34, 0, 0, 0, 0},
    {55, "UINumberInputWnd55", P::kOne, 280, 48, 185, 180, 265, 240},
    {56, "UINumberInputWnd", P::kOne, 176, 46, 200, 200, 280, 250},
    {57, "UIDetailLevelWnd", P::kOne, 280, 120, 200, 200, 280, 250},
    {58, "UIItemNoticeWnd", P::kOne, 180, 32, 220, 51, 300, 51},
    {60, "UIGuildInfoWnd", P::kOne, 400, 317, 0, 147, 0, 147},
    {61, "UIGuildMemberWnd", P::kOne, 400, 317, 0, 147, 0, 147},
    {62, "UIGuildPositionWnd", P::kOne, 400, 317, 0, 147, 0, 147},
    {63, "UIGuildSkillWnd", P::kOne, 400, 317, 0, 147, 0, 147},
    {64, "UIGuildBanWnd", P::kOne, 400, 317, 0, 147, 0, 147},
    {65, "UIGuildNoticeWnd", P::kOne, 400, 317, 0, 147, 0, 147},
    {66, "UIGuildRelationWnd", P::kOne, 400, 317, 0, 147, 0, 147},
    {68, "UIFriendOptionWnd", P::kOne, 280, 120, 200, 120, 280, 150},
    {70, "UIRequestWnd70", P::kOne, 280, 120, 200, 200, 280, 250},
    {72, "UIRequestWnd72", P::kOne, 280, 120, 200, 200, 280, 250},
    {73, "UIItemIdentifyWnd", P::kOne, 200, 200, 200, 200, 280, 250},
    {74, "UIItemCompositionWnd", P::kOne, 200, 200, 200, 200, 280, 250},
    {75, "UIConfirmTextWnd", P::kOne, 280, 80, 200, 120, 280, 150},
    {76, "UIConfirmTextWnd2", P::kOne, 280, 80, 200, 120, 280, 150},
    {77, "UIMonsterInfoWnd", P::kNew, 400, 200, 0, 0, 0, 0},
    {78, "UIIllustWnd", P::kOne, 4, 4, 200, 120, 280, 150},
    {79, "UIItemSelectWnd", P::kOne, 280, 150, 185, 240, 265, 315},
    {80, "UIItemSelect3Wnd", P::kOne, 280, 150, 185, 240, 265, 315},
    {81, "UIItemSelectWnd81", P::kOne, 280, 120, 185, 240, 265, 315},
    {82, "UICombinedCardItemCollectionWnd", P::kOne, 280, 120, 185, 300, 265, 375},
    {84, "UIOkCancelWnd84", P::kNew, 280, 120, 185, 240, 265, 315},
    {85, "UIServiceFrameWnd", P::kOne, 60, 18, 185, 240, 265, 315},
    {86, "UIChatMacroWnd", P::kOne, 375, 280, 185, 240, 265, 315},
    {87, "UIEmotionListWnd", P::kOne, 445, 310, 185, 340, 265, 440},
    {88, "UIPetInfoWnd", P::kOne, 280, 160, 185, 340, 265, 440},
    {90, "UIListSelectWnd90", P::kOne, 200, 200, 200, 200, 280, 250},
    {91, "UISlotMachineWnd", P::kOne, 196, 256, 222, 112, 302, 172},
    {93, "UINoticeWnd", P::kNew, 600, 400, 33, 40, 113, 100},
    {94, "UIListSelectWnd94", P::kOne, 200, 200, 200, 200, 280, 250},
    {95, "UICartChangeWnd", P::kOne, 372, 98, 200, 200, 280, 250},
    {99, "UIListSelectWnd99", P::kOne, 200, 200, 200, 200, 280, 250},
    {100, "UINumberInputWnd100", P::kOne, 346, 46, 200, 200, 280, 250},
    {101, "UIFourValueConfirmWnd", P::kNew, 280, 120, 185, 240, 265, 315},
    {103, "UIPenaltyInfoWnd", P::kOne, 500, 400, 100, 100, 180, 125},
    {104, "UIRequestWnd104", P::kOne, 280, 120, 200, 200, 280, 250},
    {105, "UIRequestWnd105", P::kOne, 280, 120, 200, 200, 280, 250},
    {106, "UIBookWnd", P::kOne, 600, 420, 0, 0, 80, 0},
    {107, "UIItemSelectWnd107", P::kOne, 280, 150, 185, 240, 265, 315},
    {109, "UIMsgBoxWnd109", P::kOne, 280, 120, 200, 200, 280, 250},
    {110, "UIRequestWnd110", P::kOne, 280, 120, 200, 200, 280, 250},
    {111, "UIItemSelectWnd111", P::kOne, 280, 150, 185, 240, 265, 315},
    {112, "UICommandListWnd", P::kOne, 250, 200, 400, 200, 480, 250},
    {113, "UIHomunInfoWnd", P::kOne, 280, 180, 185, 340, 265, 440},
    {114, "UICompanionSkillListWnd", P::kOne, 280, 120, 200, 200, 280, 250},
    {116, "UIOkWnd116", P::kOne, 280, 48, 185, 180, 265, 240},
    {117, "UIMailWriteWnd", P::kOne, 300, 400, 100, 100, 180, 125},
    {118, "UIMailReadWnd", P::kOne, 300, 400, 400, 100, 480, 125},
    {119, "UIRequestWnd119", P::kOne, 280, 120, 200, 200, 280, 250},
    {120, "UIAuctionWnd", P::kOne, 550, 300, 200, 100, 280, 125},
    {121, "UIAuctionMsgWnd", P::kOne, 236, 161, 300, 130, 380, 162},
    {122, "UIAuctionMenuWnd", P::kOne, 16, 16, 200, 300, 280, 375},
    {132, "UIMercenaryInfoWnd", P::kOne, 280, 180, 185, 340, 265, 440},
    {133, "UICompanionSkillListWnd", P::kOne, 280, 120, 200, 200, 280, 250},
    {135, "UIChangeNameWnd", P::kOne, 184, 105, 260, 180, 340, 240},
    {136, "UIEscapeWnd", P::kOne, 280, 143, 185, 300, 265, 375},
    {137, "UISubChatWnd", P::kOne, 300, 95, 0, 0, 0, 0},
    {138, "UISubChatWnd", P::kOne, 300, 95, 0, 0, 0, 0},
    {139, "UIChatOptionWnd", P::kOne, 280, 200, 400, 200, 480, 250},
    {140, "UISubChatToggleWnd", P::kOne, 5, 5, 0, 0, 0, 0},
    {141, "UIQuestWnd", P::kOne, 280, 220, 0, 120, 0, 120},
    {142, "UIQuestDetailWnd", P::kOne, 350, 375, 10, 50, 90, 62},
    {145, "UIRequestWnd145", P::kOne, 280, 120, 200, 200, 280, 250},
    {146, "UIEquipWnd", P::kOne, 280, 147, 185, 300, 265, 375},
    {150, "UIQuestIconWnd", P::kOne, 43, 43, 597, 437, 757, 557},
};

// Fixture that fills in the global session state some rows depend on and can rebuild the global
// manager in the middle of a test.
class WindowTableTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // A pet, a homunculus and a mercenary, so that their windows are made.
    g_session.m_petValueA = 1;
    g_session.m_homun.status[8] = 1;
    g_session.m_merc.status[10] = 1;
  }
  // The session is a global that outlives each test, so the values go back to -1 here; otherwise a
  // later test would still find a pet, a homunculus and a mercenary.
  void TearDown() override {
    g_session.m_petValueA = -1;
    g_session.m_homun.status[8] = -1;
    g_session.m_merc.status[10] = -1;
    ManagerTest::TearDown();
  }
  // Gives a test a manager in its initial state at the same address, so pointers and references to
  // windowMgr itself stay usable. The windows are removed while the old object still exists, and
  // the old object is destroyed before a new one is built over it. The screen size comes last
  // because the new object has lost the earlier one, along with any hooks, flags and layout
  // records a test had set.
  void Reset(int w, int h) {
    windowMgr.RemoveAllWindows();
    std::destroy_at(&windowMgr);
    std::construct_at(&windowMgr);
    windowMgr.SetScreenSize(w, h);
  }
};

// Each row runs on a rebuilt manager, so a window or layout record left by one row cannot change
// the place or the identity seen by the next. A failed ASSERT ends the whole test, so the rows
// after it are not tried; a failed EXPECT lets them go on.
TEST_F(WindowTableTest, EveryRowAtBothScreenSizes) {
  for (auto [W, H] : {std::pair{640, 480}, std::pair{800, 600}}) {
    for (const Expected& e : kRows) {
      SCOPED_TRACE(testing::Message() << "id " << e.id << " at " << W << "x" << H);
      Reset(W, H);
      UIWindow* w = windowMgr.MakeWindow(e.id);
      ASSERT_NE(w, nullptr);
      ASSERT_NE(Placeholder(w), nullptr);
      EXPECT_EQ(Placeholder(w)->m_className, e.className);
      EXPECT_EQ(Placeholder(w)->m_windowId, e.id);
      EXPECT_EQ(w->m_w, e.w);
      EXPECT_EQ(w->m_h, e.h);
      // A window with a layout record goes to the record's place (its default on a fresh run).
      const WndInfo* r = windowMgr.LayoutRecordOf(e.id);
      // The record's place counts when the window has also taken the record as its m_info; without
      // both, the table's place for this screen width is expected. Either way the expected place
      // is snapped, since moving the window snaps it too.
      const std::pair<int, int> place =
          r && Placeholder(w)->m_info
              ? Snapped(w, r->x, r->y)
              : Snapped(w, W == 640 ? e.x640 : e.x800, W == 640 ? e.y640 : e.y800);
      EXPECT_EQ((std::pair{w->m_x, w->m_y}), place);
      EXPECT_NE(std::find(windowMgr.GetWindows().begin(), windowMgr.GetWindows().end(), w),
                windowMgr.GetWindows().end());
      // The first window is still alive here, so a different pointer proves that a second object
      // was made and not that an address was used again.
      UIWindow* again = windowMgr.MakeWindow(e.id);
      switch (e.policy) {
        case P::kOne:
          // These two ids are listed as kOne, yet a second call makes a new window and WindowOf
          // follows the new one.
          if (e.id == WID_MESSENGERGROUPWND || e.id == WID_LISTSELECTWND99) {
            EXPECT_NE(again, w) << "made anew";
            EXPECT_EQ(windowMgr.WindowOf(e.id), again);
          } else {
            EXPECT_EQ(again, w);
          }
          break;
        case P::kNew:
          EXPECT_NE(again, w);
          EXPECT_EQ(windowMgr.WindowOf(e.id), nullptr);
          break;
        case P::kLastOne:
          EXPECT_NE(again, w);
          EXPECT_EQ(windowMgr.WindowOf(e.id), again);
          break;
      }
    }
  }
}

// Covers ids whose size, place or very existence depends on session, client or manager state,
// which is why they are not plain rows of kRows. Several ids appear twice, once for each outcome.
TEST_F(WindowTableTest, ConditionalRows) {
  struct Case {
    int id;
    int w, h, x, y;  // at 800 x 600
    // Sets the condition of the case. It may touch the manager itself, so it has to run after
    // Reset, which would wipe the language flag or the hook again.
    std::function<void()> setUp;
  } cases[] = {
      {1, 600, 98, 0, 0, [] {}},
      {31, 560, 377, 180, 125, [] { g_clientInfo.m_serviceType = 0; }},
      {31, 280, 120, 280, 250, [] { g_clientInfo.m_serviceType = 1; }},
      {51, 292, 34, 508, 566, [] {}},
      {51, 120, 212, 680, 388, [] { windowMgr.m_languageFlag = 1; }},
      {53, 280, 180, 280, 150, [] {}},
      {134, 540, 400, 130, 100, [] {}},
      {134, 783, 400, 8, 100, [] { windowMgr.m_hooks.characterCount = [] { return 13; }; }},
      {144, 200, 150, 0, 310, [] { g_session.m_memorialText = "x"; }},
      {144, 200, 150, 40, 50,
       [] {
         // The text is needed for the window to be made at all, as the end of this test shows. The
         // stored place 40, 50 then takes over from the 0, 310 of the case above.
         g_session.m_memorialText = "x";
         g_session.m_memorialWndX = 40;
         g_session.m_memorialWndY = 50;
       }},
      {147, 800, 600, 0, 0, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Reset(800, 600);
    c.setUp();
    UIWindow* w = windowMgr.MakeWindow(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_w, c.w);
    EXPECT_EQ(w->m_h, c.h);
    // The layout record's default place, or the table's; both snap to the screen's borders.
    const WndInfo* r = windowMgr.LayoutRecordOf(c.id);
    EXPECT_EQ((std::pair{w->m_x, w->m_y}),
              r && Placeholder(w)->m_info ? Snapped(w, r->x, r->y) : Snapped(w, c.x, c.y));
    // Reset undoes changes to the manager but not to the session and client globals, so these are
    // put back by hand after each case.
    g_clientInfo.m_serviceType = 0;
    g_session.m_memorialText.clear();
    g_session.m_memorialWndX = g_session.m_memorialWndY = -1;
  }
  // The last case left its window open; the refusals below start again from an empty manager.
  Reset(800, 600);
  g_session.m_memorialText.clear();
  EXPECT_EQ(windowMgr.MakeWindow(WID_STATUSLISTWND), nullptr) << "no status-list text";
  // Overrides the value from SetUp to show the refusal. TearDown writes the same -1, so nothing
  // has to be restored here.
  g_session.m_petValueA = -1;
  EXPECT_EQ(windowMgr.MakeWindow(WID_PETINFOWND), nullptr) << "no pet";
  g_clientInfo.m_serviceType = 15;
  EXPECT_EQ(windowMgr.MakeWindow(WID_ITEMPARAMCHANGEDISPLAYWND), nullptr);
  g_clientInfo.m_serviceType = 0;
}

// Separates three questions: whether an id has a table row, whether MakeWindow returns a window
// for it, and whether GetWindow knows it.
TEST_F(WindowTableTest, IdsWithoutACaseAndTheTwentyRememberedIds) {
  int withCase = 0;
  // Each row found adds 1 to the count. Adding or dropping a row for an id from -1 to 160 changes
  // the total, so the number below must change with it.
  for (int id = -1; id <= 160; ++id) withCase += FindWindowTableRow(id) != nullptr;
  EXPECT_EQ(withCase, 127);
  // A null result alone does not prove that an id is unknown: the guild and messenger tab ids also
  // return null, yet they open another window.
  for (int id : {54, 67, 71, 83, 89, 92, 96, 97, 98, 102, 108, 115, 123, 131, 143, 148, 149, 151})
    EXPECT_EQ(windowMgr.MakeWindow(id), nullptr) << id;
  EXPECT_NE(windowMgr.MakeWindow(WID_ITEMWND), nullptr);
  EXPECT_EQ(windowMgr.GetWindow(WID_ITEMWND), nullptr) << "8 is not one of GetWindow's ids";
  EXPECT_NE(windowMgr.MakeWindow(WID_OPTIONWND), nullptr);
  EXPECT_EQ(windowMgr.GetWindow(WID_OPTIONWND), windowMgr.WindowOf(WID_OPTIONWND));
}

// The refusal works in both directions: an open cart blocks writing and reading mail, and an open
// mail window blocks the cart.
TEST_F(WindowTableTest, MerchantCartAndMailRefuseEachOther) {
  UIWindow* cart = windowMgr.MakeWindow(WID_MERCHANTITEMWND);
  ASSERT_NE(cart, nullptr);
  EXPECT_EQ(windowMgr.MakeWindow(WID_MAILWRITEWND), nullptr);
  UIWindow* chat = windowMgr.WindowOf(WID_CHATWND);
  ASSERT_NE(chat, nullptr) << "the refusal shows the chat window";
  // The refusal text is message 1173; without a message table it is "No Msg" and dropped.
  EXPECT_EQ(Placeholder(chat)->m_lastMessage, 16);
  EXPECT_EQ(windowMgr.MakeWindow(WID_MAILREADWND), nullptr);
  // No input pass is run between this and the next call. A queued window stops counting at once,
  // so mail can be written before the cart window is really freed.
  EXPECT_TRUE(windowMgr.DeleteWindow(WID_MERCHANTITEMWND));
  EXPECT_NE(windowMgr.MakeWindow(WID_MAILWRITEWND), nullptr);
  EXPECT_EQ(windowMgr.MakeWindow(WID_MERCHANTITEMWND), nullptr);
}

// Some MakeWindow calls do more than make the window asked for: they open, show or message others
// according to the records held by the manager. Those other windows have to be looked up with
// WindowOf.
TEST_F(WindowTableTest, NotesOfTheGuildTabsTheMessengerAndTheBasicInfoWindow) {
  // The last field is the tab, and the window that opens has id 60 plus the tab: 3 gives 63. The
  // call itself returns null, so a caller cannot use its result to tell whether a guild window
  // opened.
  windowMgr.m_guildWndInfo = GuildWndInfo{{0, 34, 400, 317}, 3};
  EXPECT_EQ(windowMgr.MakeWindow(WID_GUILDWND), nullptr);
  EXPECT_NE(windowMgr.WindowOf(63), nullptr) << "the last tab opens";
  // Tab 5 would give id 65 if the record were accepted; finding 60 shows that the tab was reset as
  // well.
  windowMgr.m_guildWndInfo = GuildWndInfo{{900, 34, 400, 317}, 5};  // invalid: reset to tab 0
  windowMgr.MakeWindow(WID_GUILDWND);
  EXPECT_NE(windowMgr.WindowOf(60), nullptr);

  windowMgr.MESSENGERGROUPWNDINFO.radio = 1;
  // As with the guild id, the result is null and the effect is on another window, which is made
  // and then told which tab to take.
  EXPECT_EQ(windowMgr.MakeWindow(WID_MESSENGERGROUPTAB), nullptr);
  auto* messenger = Placeholder(windowMgr.WindowOf(WID_MESSENGERGROUPWND));
  ASSERT_NE(messenger, nullptr);
  EXPECT_EQ(messenger->m_lastMessage, UM_COMMAND);
  EXPECT_EQ(messenger->m_lastArgs[0], 149);
  EXPECT_EQ(messenger->m_lastArgs[1], 2);

  windowMgr.ITEMWNDINFO.show = 1;
  // A show value of 0 does not keep the window from being made: below, it exists but is hidden.
  windowMgr.SHORTCUTWNDINFO.show = 0;
  UIWindow* basic = windowMgr.MakeWindow(WID_BASICINFOWND);
  ASSERT_NE(basic, nullptr);
  EXPECT_NE(windowMgr.WindowOf(WID_ITEMWND), nullptr) << "the item window reopens";
  ASSERT_NE(windowMgr.WindowOf(WID_SHORTCUTWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_SHORTCUTWND)->m_show, 0);
  ASSERT_NE(windowMgr.WindowOf(WID_CHATWND), nullptr);
  EXPECT_EQ(windowMgr.WindowOf(WID_CHATWND)->m_show, 1);
  EXPECT_EQ(windowMgr.WindowOf(WID_MINIMAPZOOMWND), nullptr) << "no outdoor flag, no zoom";
  bool outdoor = true;
  windowMgr.m_hooks.isOutdoorMap = [&outdoor] { return outdoor; };
  // The basic info window is already open and is kept as one, yet this second call still checks
  // the map and opens the zoom window.
  windowMgr.MakeWindow(WID_BASICINFOWND);
  EXPECT_NE(windowMgr.WindowOf(WID_MINIMAPZOOMWND), nullptr) << "an outdoor map opens the zoom";
  // The hook holds a reference to the local variable above, so it must be cleared before the test
  // returns; a later call would read a dead variable.
  windowMgr.m_hooks.isOutdoorMap = nullptr;
}

TEST_F(WindowTableTest, StatusWindowIsPlacedBeforeItsLayoutRecordArrives) {
  windowMgr.SetScreenSize(800, 600);
  auto* status = Placeholder(windowMgr.MakeWindow(WID_STATUSWND));
  ASSERT_NE(status, nullptr);
  // Placed by the table, then moved to the record's default: the record was empty.
  EXPECT_EQ(status->m_x, 185);
  // The table would give 265, 375 at this screen size, so 185, 300 can only come from the record.
  EXPECT_EQ(status->m_y, 300);
  EXPECT_EQ(status->m_lastMessage, UM_SETINFO);
  // The window is handed the address of the manager's own record, not a copy, so the record must
  // live at least as long as the window uses it.
  EXPECT_EQ(status->m_lastArgs[0], reinterpret_cast<intptr_t>(&windowMgr.STATUSWNDINFO));
  EXPECT_EQ(windowMgr.STATUSWNDINFO.show, 1);
  EXPECT_TRUE(windowMgr.DeleteWindow(WID_STATUSWND));
  EXPECT_EQ(windowMgr.STATUSWNDINFO.show, 0);
}

// DeleteWindow queues a window, and a later input pass frees it. The counts below follow this: the
// first item window, the modal one and the second item window make 3, and 2 remain after the pass.
TEST_F(WindowTableTest, DeletionWaitsForTheNextInputPassAndNotWhileModal) {
  UIWindow* item = windowMgr.MakeWindow(WID_ITEMWND);
  auto* modal = Listed("modal", 0, 0, 10, 10);
  windowMgr.SetModalWindow(modal);
  EXPECT_FALSE(windowMgr.DeleteWindow(WID_ITEMWND)) << "nothing is deleted under a modal box";
  windowMgr.SetModalWindow(nullptr);
  EXPECT_TRUE(windowMgr.DeleteWindow(WID_ITEMWND));
  // The window is still listed, but a queued window is no longer found by its id, so there is
  // nothing left to delete.
  EXPECT_FALSE(windowMgr.DeleteWindow(WID_ITEMWND));
  UIWindow* second = windowMgr.MakeWindow(WID_ITEMWND);
  // The first window has not been freed yet, so its address cannot be given to the second one and
  // comparing pointers is reliable.
  EXPECT_NE(second, item) << "the queued one no longer counts";
  EXPECT_EQ(windowMgr.GetWindows().size(), 3u) << "still listed until the pass";
  windowMgr.SetModalWindow(modal);
  Frame(300, 300);
  EXPECT_EQ(windowMgr.GetWindows().size(), 3u) << "the queue waits while a box is open";
  windowMgr.SetModalWindow(nullptr);
  Frame(300, 300);
  EXPECT_EQ(windowMgr.GetWindows().size(), 2u);
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMWND), second);
}

// A window can be known to the manager through its id, the focus, the capture and the list. All of
// these must be empty after the pass, or the manager would go on using freed memory.
TEST_F(WindowTableTest, PostDeleteClearsEveryPointerOfTheDeletedWindow) {
  UIWindow* option = windowMgr.MakeWindow(WID_OPTIONWND);
  UIWindow* login = windowMgr.MakeWindow(WID_SELECTCHARWND);
  windowMgr.SetFocus(option);
  windowMgr.SetCapture(option);
  windowMgr.PostDeleteWindow(option);
  windowMgr.PostDeleteWindow(option);  // queued twice, deleted once
  windowMgr.PostDeleteWindow(login);
  // The two lookups differ while a window waits in the queue: WindowOf already gives null for this
  // one, whereas GetWindow still returns the queued option window on the next line.
  EXPECT_EQ(windowMgr.WindowOf(WID_SELECTCHARWND), nullptr);
  EXPECT_EQ(windowMgr.GetWindow(WID_OPTIONWND), option) << "kept until the pass";
  Frame(600, 400);
  EXPECT_EQ(windowMgr.GetWindow(WID_OPTIONWND), nullptr) << "no dangling pointer";
  EXPECT_EQ(windowMgr.GetCapture(), nullptr);
  EXPECT_EQ(windowMgr.GetFocus(), nullptr);
  EXPECT_TRUE(windowMgr.GetWindows().empty());
  EXPECT_NE(windowMgr.MakeWindow(WID_OPTIONWND), nullptr);
}

// Checks what survives the removal, what is saved on the way out and that the deletion queue is
// emptied together with the list.
TEST_F(WindowTableTest, RemoveAllWindowsExceptKeepsTheChatWindows) {
  windowMgr.MakeWindow(WID_ITEMWND);
  EXPECT_EQ(windowMgr.GetWindows().size(), 1u);
  windowMgr.RemoveAllWindowsExcept();  // no chat window: everything goes
  EXPECT_TRUE(windowMgr.GetWindows().empty());

  UIWindow* chat = windowMgr.MakeWindow(WID_CHATWND);
  UIWindow* sub = windowMgr.MakeWindow(WID_SUBCHATWND_ST);
  EXPECT_EQ(sub->m_show, 0) << "made hidden";
  EXPECT_EQ(sub->m_id, 0);
  windowMgr.MakeWindow(WID_OPTIONWND);
  // Without this text MakeWindow returns null for the status list, and the lines below would write
  // through a null pointer.
  g_session.m_memorialText = "x";
  UIWindow* memorial = windowMgr.MakeWindow(WID_STATUSLISTWND);
  memorial->m_x = 77;
  memorial->m_y = 88;
  // Leaves the option window in the queue on purpose. The removal below frees it, so its queue
  // entry must go too, or the next pass would delete it a second time.
  windowMgr.DeleteWindow(WID_OPTIONWND);
  windowMgr.RemoveAllWindowsExcept();
  // Compares the whole list, so the kept windows must also stay in the order in which they were
  // made.
  EXPECT_EQ(windowMgr.GetWindows(), (std::vector<UIWindow*>{chat, sub}));
  EXPECT_EQ(windowMgr.WindowOf(WID_CHATWND), chat);
  EXPECT_EQ(windowMgr.WindowOf(WID_OPTIONWND), nullptr);
  // The place written into the window's fields above reaches the session when the window is
  // removed, and a status list made later can start from there.
  EXPECT_EQ(g_session.m_memorialWndX, 77);
  EXPECT_EQ(g_session.m_memorialWndY, 88);
  Frame(1, 1);  // the dropped queue entry is not deleted again
  EXPECT_EQ(windowMgr.GetWindows().size(), 2u);
  g_session.m_memorialText.clear();
  g_session.m_memorialWndX = g_session.m_memorialWndY = -1;
  g_session.m_memorialValueA = 0;
}

// Message 34 is a layout record only when the manager sends one: an item notice, a chat room's
// settings or a list value sent to a window that stands in for its class once made the window
// write its place into the sender's (long gone) stack at the next map change.
TEST_F(WindowTableTest, APlaceholderKeepsOnlyTheManagersLayoutRecord) {
  UIWindow* store = windowMgr.MakeWindow(WID_ITEMSTOREWND);
  ASSERT_NE(Placeholder(store), nullptr);
  EXPECT_EQ(Placeholder(store)->m_info, &windowMgr.ITEMSTOREWNDINFO);
  // A recognisable value in each field of the foreign record, so that a place written into it by
  // mistake would show.
  const int32_t sentinel = 0x5a5a5a5a;
  WndInfo foreign{sentinel, sentinel, sentinel, sentinel};
  struct {
    intptr_t a1;
  } cases[] = {{reinterpret_cast<intptr_t>(&foreign)}, {2}, {-1}, {0}};
  for (const auto& c : cases) {
    // Sends the same message the manager uses, with the address of a foreign record and then with
    // plain numbers that are not addresses at all. In each case the window must keep the record it
    // got when it was made.
    store->SendMsg(nullptr, UM_SETINFO, c.a1, 0, 0, 0);
    EXPECT_EQ(Placeholder(store)->m_info, &windowMgr.ITEMSTOREWNDINFO) << c.a1;
  }
  windowMgr.MakeWindow(WID_CHATWND);
  // 33 and 44 are more than 10 pixels from the left and top borders, so the move does not snap and
  // the same numbers must turn up in the record. The removal that follows is what makes the window
  // write its place.
  store->Move(33, 44);
  windowMgr.RemoveAllWindowsExcept();
  EXPECT_EQ(foreign.x, sentinel);
  EXPECT_EQ(foreign.w, sentinel);
  EXPECT_EQ(windowMgr.ITEMSTOREWNDINFO.x, 33);
  EXPECT_EQ(windowMgr.ITEMSTOREWNDINFO.y, 44);
  // The shared whisper record is the manager's too.
  EXPECT_TRUE(windowMgr.IsLayoutRecord(&windowMgr.WHISPERWNDINFO));
  EXPECT_FALSE(windowMgr.IsLayoutRecord(&foreign));
}

TEST_F(WindowTableTest, ShowWindowAndPutOnTop) {
  UIWindow* a = windowMgr.MakeWindow(WID_OPTIONWND);
  EXPECT_TRUE(windowMgr.ShowWindow(WID_SHORTCUTWND, 1));
  UIWindow* bar = windowMgr.WindowOf(WID_SHORTCUTWND);
  EXPECT_EQ(windowMgr.GetWindows().back(), bar);
  EXPECT_EQ(windowMgr.SHORTCUTWNDINFO.show, 1);
  // The result is false although the window is there afterwards, made but hidden, so it does not
  // tell whether a window exists.
  EXPECT_FALSE(windowMgr.ShowWindow(WID_ITEMDROPCNTWND, 0));
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMDROPCNTWND)->m_show, 0);
  // Here no window is made: the count of 4 at the end is the option, shortcut, drop count and
  // world map windows.
  EXPECT_FALSE(windowMgr.ShowWindow(WID_ITEMWND, 1));
  windowMgr.PutWindowOnTop(a);
  EXPECT_EQ(windowMgr.GetWindows().back(), a);
  windowMgr.MakeWindow(WID_WORLDMAPWND);
  UIWindow* map = windowMgr.WindowOf(WID_WORLDMAPWND);
  windowMgr.PutWindowOnTop(bar);
  EXPECT_EQ(windowMgr.GetWindows().back(), map) << "no reordering while the world map is open";
  // Lives on the stack and is not in the manager's list. It must not be added, since the list
  // would keep a pointer to it after the test returns. The world map is still open, so this checks
  // the size of the list and not the order.
  UIWindow stranger;
  windowMgr.PutWindowOnTop(&stranger);
  EXPECT_EQ(windowMgr.GetWindows().size(), 4u);
}

}  // namespace
