// The shortcut bar: what a drop of each drag kind and item type leaves on the bar, moves, the use
// of each item type and skills, and the battle-mode letter keys.
#include "windows/misc/ui_shortcut_wnd.h"

#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "ui/ui_message_box.h"
#include "hud_fixture.h"

namespace {

using hudtest::HudTest;
using hudtest::Item;
using hudtest::ModeMsg;
using hudtest::Skill;

constexpr int kPosX[9] = {9, 38, 67, 96, 125, 154, 183, 212, 241};  // inside positions 0-8

class ShortcutTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    Session& s = g_session;
    s.m_inventory = {Item(2, 501, 0),         Item(3, 4001, 6), Item(4, 909, 3),
                     Item(5, 1201, 4, 2),     Item(6, 2301, 5), Item(7, 1750, 10, 0x8000),
                     Item(8, 12345, 18),      Item(9, 2101, 4, 32)};
    s.m_inventory.back().m_wearLocation = 32;  // worn
    s.m_skillList = {Skill(28, 5, 10), Skill(29, 0, 10), Skill(30, 3, 0, 0)};
    GetHudServices().dragKind = [this] { return dragKind; };
    bar = dynamic_cast<UIShortCutWnd*>(windowMgr.MakeWindow(WID_SHORTCUTWND));
    ASSERT_NE(bar, nullptr);
  }
  void Drop(int32_t kind, int32_t index, int level, int x, int y = 10) {
    dragKind = kind;
    DragInfo drag;
    drag.index = index;
    drag.skillLevel = level;
    bar->DragAndDrop(x, y, &drag);
  }
  ShortcutSlot Slot(int i) const { return g_session.m_shortcutSlots[size_t(i)]; }

  int32_t dragKind = 0;
  UIShortCutWnd* bar = nullptr;
};

TEST_F(ShortcutTest, DropsLandByDragKindAndItemType) {
  struct Case {
    int32_t kind, index, level;
    uint8_t slotKind;
    uint32_t slotId;  // 0: refused
  };
  const Case cases[] = {
      {1, 2, 0, 0, 501},     // a potion
      {7, 2, 0, 0, 501},     // the same from another bar position
      {1, 3, 0, 0, 0},       // a card
      {1, 4, 0, 0, 0},       // an etc item
      {1, 5, 0, 0, 1201},    // a weapon that can be worn
      {1, 6, 0, 0, 0},       // armour without a place to wear it
      {1, 7, 0, 0, 1750},    // arrows
      {1, 99, 0, 0, 0},      // no such inventory index
      {8, 28, 3, 1, 28},     // a learned skill at level 3
      {8, 29, 1, 0, 0},      // not learned
      {8, 30, 1, 0, 0},      // passive (no SP cost)
      {15, 28, 1, 0, 0},     // not a homunculus skill
      {2, 2, 0, 0, 0},       // equipment drag: not taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
    g_session.m_shortcutSlots.fill(ShortcutSlot());
    mode.messages.clear();
    Drop(c.kind, c.index, c.level, kPosX[2]);
    const ShortcutSlot s = Slot(2);
    EXPECT_EQ(s.id, c.slotId);
    if (c.slotId) {
      EXPECT_EQ(s.kind, c.slotKind);
      EXPECT_EQ(s.count, c.slotKind == 1 ? c.level : 0);
      EXPECT_EQ(mode.Ids(), (std::vector<int32_t>{MM_REQ_SHORTCUT_CHANGE, MM_CANCEL_DRAG}));
    } else {
      EXPECT_EQ(mode.Ids(), std::vector<int32_t>{MM_CANCEL_DRAG});
    }
  }
}

TEST_F(ShortcutTest, DropOutsideThePositionsOnlyCancels) {
  for (auto [x, y] : {std::pair{265, 10}, {2, 10}, {50, 24}}) {
    mode.messages.clear();
    Drop(1, 2, 0, x, y);
    EXPECT_EQ(mode.Ids(), std::vector<int32_t>{MM_CANCEL_DRAG}) << x << "," << y;
  }
  for (int i = 0; i < Session::kShortcutSlotCount; ++i) EXPECT_EQ(Slot(i).id, 0u);
}

TEST_F(ShortcutTest, ASkillMovesOnItsPageAndTwoLevelsKeepTwoPositions) {
  Drop(8, 28, 3, kPosX[2]);
  mode.messages.clear();
  Drop(8, 28, 3, kPosX[5]);
  EXPECT_EQ(Slot(2).id, 0u);
  EXPECT_EQ(Slot(5).id, 28u);
  EXPECT_EQ(mode.messages, (std::vector<ModeMsg>{{MM_REQ_SHORTCUT_CHANGE, 2, 0, 0},
                                                 {MM_REQ_SHORTCUT_CHANGE, 5, 0, 0},
                                                 {MM_CANCEL_DRAG, 0, 0, 0}}));
  Drop(8, 28, 4, kPosX[7]);
  EXPECT_EQ(Slot(5).count, 3);
  EXPECT_EQ(Slot(7).count, 4);
}

TEST_F(ShortcutTest, UseByItemTypeAndSkill) {
  struct Case {
    uint8_t kind;
    uint32_t id;
    uint16_t level;
    std::vector<int32_t> ids;
    std::vector<intptr_t> firstArgs;
  };
  const Case cases[] = {
      {0, 501, 0, {MM_USE_ITEM}, {2}},
      {0, 1750, 0, {MM_TAKEOFF_EQUIP, MM_WEAR_EQUIP_ARROW}, {15, 7}},
      {0, 1201, 0, {MM_WEAR_EQUIP}, {5}},
      {0, 2101, 0, {}, {}},   // worn already
      {0, 4001, 0, {}, {}},   // a card is neither used nor worn
      {0, 777, 0, {}, {}},    // used up: not in the inventory
      {1, 28, 2, {MM_USE_SKILL_FROM_LIST}, {}},
      {1, 29, 1, {}, {}},     // not learned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id);
    g_session.m_shortcutSlots.fill(ShortcutSlot());
    g_session.m_shortcutSlots[4] = ShortcutSlot{c.kind, c.id, c.level};
    bar->Refresh();
    mode.messages.clear();
    bar->SendMsg(nullptr, 41, 4, 0, 0, 0);
    EXPECT_EQ(mode.Ids(), c.ids);
    for (size_t i = 0; i < c.firstArgs.size() && i < mode.messages.size(); ++i)
      EXPECT_EQ(mode.messages[i].a, c.firstArgs[i]);
    if (c.kind == 1 && !mode.messages.empty()) EXPECT_EQ(mode.messages[0].b, c.level);
  }
}

TEST_F(ShortcutTest, ABoxItemIsOpenedOnlyWhenConfirmed) {
  g_session.m_shortcutSlots[0] = ShortcutSlot{0, 12345, 0};
  bar->Refresh();
  for (auto [answer, used] : {std::pair{ID_YES, true}, {ID_NO, false}}) {
    mode.messages.clear();
    mode.script = [answer = answer](int) { windowMgr.m_modalResult = answer; };
    bar->SendMsg(nullptr, 41, 0, 0, 0, 0);
    EXPECT_EQ(mode.Ids(), used ? std::vector<int32_t>{MM_USE_ITEM} : std::vector<int32_t>{});
  }
}

TEST_F(ShortcutTest, BattleKeysChooseThePositionAndPageByScanCode) {
  // Potions on the first position of every page and on the last of page 2.
  g_session.m_inventory.push_back(Item(20, 502, 0));
  g_session.m_inventory.push_back(Item(21, 503, 0));
  g_session.m_inventory.push_back(Item(22, 504, 0));
  g_session.m_shortcutSlots[0] = ShortcutSlot{0, 501, 0};
  g_session.m_shortcutSlots[9] = ShortcutSlot{0, 502, 0};
  g_session.m_shortcutSlots[18] = ShortcutSlot{0, 503, 0};
  g_session.m_shortcutSlots[26] = ShortcutSlot{0, 504, 0};
  bar->Refresh();
  g_session.m_isBattleMode = 1;
  g_session.m_isChatTyping = 0;
  struct Case {
    uint32_t scan;
    intptr_t usedIndex;  // 0: nothing used
  };
  const Case cases[] = {{0x10, 20}, {0x1E, 21}, {0x26, 22}, {0x2C, 2}, {0x11, 0}, {0x35, 0}};
  for (const Case& c : cases) {
    mode.messages.clear();
    windowMgr.ProcessShortcutKey(0, intptr_t(c.scan) << 16 | 1);
    if (c.usedIndex)
      EXPECT_EQ(mode.messages, (std::vector<ModeMsg>{{MM_USE_ITEM, c.usedIndex, 0, 0}}))
          << c.scan;
    else
      EXPECT_TRUE(mode.messages.empty()) << c.scan;
  }
  // A repeated key (repeat count above 1) and typing do nothing.
  mode.messages.clear();
  windowMgr.ProcessShortcutKey(0, intptr_t(0x10) << 16 | 2);
  g_session.m_isChatTyping = 1;
  windowMgr.ProcessShortcutKey(0, intptr_t(0x10) << 16 | 1);
  EXPECT_TRUE(mode.messages.empty());
  g_session.m_isChatTyping = 0;
  // F1 in battle mode is page 0 whatever page is shown; outside it, the shown page.
  g_session.m_shortcutPage = 1;
  bar->SendMsg(nullptr, 41, 0, 0, 0, 0);
  g_session.m_isBattleMode = 0;
  bar->SendMsg(nullptr, 41, 0, 0, 0, 0);
  EXPECT_EQ(mode.messages,
            (std::vector<ModeMsg>{{MM_USE_ITEM, 2, 0, 0}, {MM_USE_ITEM, 20, 0, 0}}));
}

TEST_F(ShortcutTest, SlotsWhoseItemOrSkillIsGoneShowEmptyAndComeBack) {
  g_session.m_shortcutSlots[1] = ShortcutSlot{0, 888, 0};
  g_session.m_shortcutSlots[3] = ShortcutSlot{1, 28, 2};
  bar->Refresh();
  EXPECT_EQ(bar->m_slots[1].id, 0u);
  EXPECT_EQ(bar->m_slots[3].id, 28u);
  g_session.m_inventory.push_back(Item(30, 888, 0));
  g_session.m_skillList.clear();
  bar->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(bar->m_slots[1].id, 888u);
  EXPECT_EQ(bar->m_slots[3].id, 0u);
  EXPECT_EQ(g_session.m_shortcutSlots[3].id, 28u);  // kept in the session
}

// F12 turns the bar's page and shows the bar over the windows opened before it, the skill
// list too.
TEST_F(HudTest, F12ShowsTheBarOnTopOfTheSkillList) {
  ASSERT_NE(windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
  ASSERT_NE(windowMgr.MakeWindow(WID_SHORTCUTWND), nullptr);
  ASSERT_NE(windowMgr.MakeWindow(WID_SKILLLISTWND), nullptr);
  const uint8_t page = g_session.m_shortcutPage;
  windowMgr.ProcessHotKey(123, 1);
  EXPECT_EQ(g_session.m_shortcutPage, (page + 1) % 3);
  EXPECT_EQ(windowMgr.GetWindows().back(), windowMgr.WindowOf(WID_SHORTCUTWND));
}

}  // namespace
