// The mini-map zoom steps (window buttons and Ctrl with the keypad) and the notification buttons.
#include "windows/misc/ui_minimap_zoom_wnd.h"
#include "windows/misc/ui_notify_wnd.h"

#include <cmath>
#include <limits>

#include "hud_fixture.h"
#include "ui/ui_hot_keys.h"

namespace {

using hudtest::HudTest;

// Each case writes the zoom straight into the manager and presses one step button (150 plus, 151
// minus), so values outside the range are tried too: minus from -2 must land on 1, and minus from
// 9 on 4.
TEST_F(HudTest, ZoomStepsStayBetweenOneAndFour) {
  struct Case {
    float start;
    bool plus;
    float zoom;
  };
  // Comparisons of NaN with a bound are false, so a clamp made of plain less and greater tests
  // would let it through. It must step like a start of 0, to 4/3; EXPECT_NEAR fails on a NaN
  // result.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {{1.0f, false, 1.0f},    {3.5f, true, 4.0f},     {4.0f, true, 4.0f},
                        {2.0f, false, 1.5f},    {3.0f, true, 4.0f},     {1.5f, true, 2.0f},
                        {0.0f, true, 4.0f / 3}, {nan, true, 4.0f / 3},  {-2.0f, false, 1.0f},
                        {9.0f, false, 4.0f}};
  UIWindow* w = windowMgr.MakeWindow(WID_MINIMAPZOOMWND);
  ASSERT_NE(dynamic_cast<UIMinimapZoomWnd*>(w), nullptr);
  for (const Case& c : cases) {
    windowMgr.m_minimapZoomWnd = c.start;
    w->SendMsg(nullptr, UM_COMMAND, c.plus ? 150 : 151, 0, 0, 0);
    EXPECT_NEAR(windowMgr.m_minimapZoomWnd, c.zoom, 1e-5) << c.start << (c.plus ? " +" : " -");
  }
}

TEST_F(HudTest, CtrlWithTheKeypadZooms) {
  HotKeyServices& keys = GetHotKeyServices();
  // keys refers to the shared services, so this copy is what brings the earlier keyDown back at
  // the end; without it Ctrl would stay held for later users.
  const HotKeyServices saved = keys;
  keys.keyDown = [](uint32_t vk) { return vk == 17; };  // Ctrl held
  windowMgr.m_minimapZoomWnd = 2.0f;
  EXPECT_FALSE(windowMgr.ProcessHotKey(107, 1));  // no zoom window: nothing
  EXPECT_FLOAT_EQ(windowMgr.m_minimapZoomWnd, 2.0f);
  windowMgr.MakeWindow(WID_MINIMAPZOOMWND);
  // 109 and 107 are the keypad's minus and plus: 2 goes to 1.5 and back to 2, as with the window's
  // buttons.
  windowMgr.ProcessHotKey(109, 1);
  EXPECT_FLOAT_EQ(windowMgr.m_minimapZoomWnd, 1.5f);
  windowMgr.ProcessHotKey(107, 1);
  EXPECT_FLOAT_EQ(windowMgr.m_minimapZoomWnd, 2.0f);
  keys = saved;
}

TEST_F(HudTest, NotificationButtonsOpenTheirWindowOnTop) {
  struct Case {
    int icon, opens;
  };
  const Case cases[] = {{WID_LEVELUPWND, WID_STATUSWND},
                        {WID_LEVELUPWND2, WID_SKILLLISTWND},
                        {WID_QUESTICONWND, WID_QUESTWND}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    UIWindow* icon = windowMgr.MakeWindow(c.icon);
    ASSERT_NE(dynamic_cast<UINotifyButtonWnd*>(icon), nullptr);
    windowMgr.MakeWindow(WID_CHATROOMWND);  // another window above
    icon->SendMsg(nullptr, UM_COMMAND, 126, 0, 0, 0);
    UIWindow* opened = windowMgr.WindowOf(c.opens);
    ASSERT_NE(opened, nullptr);
    // The last window in the list is the topmost one, a place the chat room made after the icon
    // would otherwise hold.
    EXPECT_EQ(windowMgr.GetWindows().back(), opened);
    EXPECT_EQ(windowMgr.WindowOf(c.icon), nullptr);  // opening the window takes the icon away
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(HudTest, TheBaseLevelIconUnfoldsAFoldedStatusWindow) {
  UIWindow* status = windowMgr.MakeWindow(WID_STATUSWND);
  const int fullHeight = status->m_h;
  status->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);  // the fold button
  ASSERT_EQ(status->m_h, 17);
  UIWindow* icon = windowMgr.MakeWindow(WID_LEVELUPWND);
  EXPECT_EQ(icon->m_x, 640 - 43);
  EXPECT_EQ(icon->m_y, 480 - 43);
  EXPECT_EQ(windowMgr.MakeWindow(WID_LEVELUPWND2)->m_x, 0);
  icon->SendMsg(nullptr, UM_COMMAND, 126, 0, 0, 0);
  // The same pointer shows that the open window was unfolded rather than replaced by a second one.
  EXPECT_EQ(windowMgr.WindowOf(WID_STATUSWND), status);
  EXPECT_EQ(status->m_h, fullHeight);
}

}  // namespace
