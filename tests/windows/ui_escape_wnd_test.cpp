// The escape menus: each window's choices (button or Enter) as mode messages, and which menu the
// Escape key opens for a living player, a dead one and a dead one with the special item.
#include "windows/misc/ui_escape_wnd.h"

#include "game/requests/request_messages.h"
#include "hud_fixture.h"
#include "ui/ui_hot_keys.h"

namespace {

using hudtest::HudTest;
using hudtest::ModeMsg;

TEST_F(HudTest, EscapeMenuChoicesSendTheirMessageAndClose) {
  struct Case {
    int window;
    int control;  // -1: the Enter key
    std::vector<ModeMsg> sent;
  };
  const Case cases[] = {
      {48, 154, {{MM_REQ_RESTART, 1, 0, 0}}},
      {48, 155, {{MM_QUIT_REQUEST, 0, 0, 0}}},
      {48, 119, {}},
      {48, -1, {{MM_QUIT_REQUEST, 0, 0, 0}}},
      {19, 154, {{MM_REQ_RESTART, 0, 0, 0}}},
      {19, 186, {{MM_REQ_RESTART, 1, 0, 0}}},
      {19, 185, {{MM_QUIT_REQUEST, 0, 0, 0}}},
      {19, 119, {}},
      {19, -1, {{MM_REQ_RESTART, 1, 0, 0}}},
      {136, 287, {{MM_ESCAPE_MENU_REQUEST, 0, 0, 0}}},
      {136, 154, {{MM_REQ_RESTART, 0, 0, 0}}},
      {136, 185, {{MM_QUIT_REQUEST, 0, 0, 0}}},
      {136, -1, {{MM_REQ_RESTART, 1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.window << " control " << c.control);
    UIWindow* w = windowMgr.MakeWindow(c.window);
    ASSERT_NE(dynamic_cast<UIEscapeMenuBase*>(w), nullptr);
    mode.messages.clear();
    if (c.control < 0)
      w->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    else
      w->SendMsg(nullptr, UM_COMMAND, c.control, 0, 0, 0);
    EXPECT_EQ(mode.messages, c.sent);
    EXPECT_EQ(windowMgr.WindowOf(c.window), nullptr);
  }
  // Escape (the second default, 117) is answered by none of them.
  UIWindow* w = windowMgr.MakeWindow(48);
  mode.messages.clear();
  w->SendMsg(nullptr, UM_DEFAULT2, 0, 0, 0, 0);
  EXPECT_TRUE(mode.messages.empty());
  EXPECT_NE(windowMgr.WindowOf(48), nullptr);
}

// A press and release of the mouse on CANCEL closes the living menu and sends nothing.
TEST_F(HudTest, AClickOnCancelClosesTheEscapeMenu) {
  UIWindow* menu = windowMgr.MakeWindow(WID_ESCAPEMENUWND);
  ASSERT_NE(menu, nullptr);
  int x = 0, y = 0;
  menu->GetGlobalCoor(&x, &y);
  x += 29 + 111, y += 96 + 10;  // CANCEL: 222 x 20 at (29, 96)
  mode.messages.clear();
  Frame(x, y);
  Frame(x, y, BTN_PRESSED);
  Frame(x, y, BTN_HELD);
  Frame(x, y, BTN_RELEASED);
  Frame(x, y);
  EXPECT_EQ(windowMgr.WindowOf(WID_ESCAPEMENUWND), nullptr);
  EXPECT_TRUE(mode.messages.empty());
}

TEST_F(HudTest, EscapeOpensTheMenuOfTheCharactersState) {
  g_modeMgr.m_curModeType = MT_GAME;  // the hot key asks only whether a game mode runs
  HotKeyServices& keys = GetHotKeyServices();
  const HotKeyServices saved = keys;
  struct Case {
    bool dead, special;
    int opened;
  };
  const Case cases[] = {{false, false, 48}, {false, true, 48}, {true, false, 19}, {true, true, 136}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dead " << c.dead << " item " << c.special);
    keys.isPlayerDead = [&c] { return c.dead; };
    keys.checkSpecialItem = [&c] { return c.special; };
    windowMgr.ProcessHotKey(27, 1);
    for (int id : {48, 19, 136}) EXPECT_EQ(windowMgr.WindowOf(id) != nullptr, id == c.opened) << id;
    windowMgr.ProcessHotKey(27, 1);  // a second Escape closes it again
    for (int id : {48, 19, 136}) EXPECT_EQ(windowMgr.WindowOf(id), nullptr) << id;
  }
  keys = saved;
}

}  // namespace
