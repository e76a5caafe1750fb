// The item parameter change display: the worn totals (an item over several slots once, an item
// whose location mask overlaps those counted before adds nothing, counts other than 1 skipped), the
// replaced item, an item without values, the arrows drawn for each case and the layout record.
#include <gtest/gtest.h>

#include "engine/dib_draw_surface.h"
#include "session/tables/item_database.h"
#include "ui/wnd_info.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_item_param_change_display_wnd.h"

namespace {

using itemtest::MakeItem;

// Puts small item entries and worn slots in place, then checks the totals through the free
// functions of paramchange and through the live window. The window gets the compared item's id as
// text in a message, reads the worn slots from g_session, and leaves its totals in members and its
// arrows in surface pixels. The session and the item table are global, so the slots are emptied
// between cases and the entries erased at the end.
constexpr int32_t kWeapon = 2, kAccessories = 0x88, kHead = 0x100;

ItemInfo Worn(int32_t index, int32_t id, int32_t location) {
  ItemInfo item = MakeItem(index, id, 1, 4);
  item.m_location = uint32_t(location);
  return item;
}

class ParamChangeTest : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    Entry(1201, {50, 0}, kWeapon);         // a worn sword
    Entry(1202, {20, 0}, kWeapon);         // a lighter one in the shop
    Entry(2601, {0, 3}, kAccessories);     // two different rings
    Entry(2602, {1, 2}, kAccessories);
    Entry(2301, {0, 10}, 0x10);            // armour
    Entry(2220, {}, kHead);                // a hat without values
    Entry(2221, {5}, kHead);               // one value counts as none
    for (ItemInfo& slot : g_session.m_equipSlots) slot = ItemInfo();
  }
  void TearDown() override {
    for (ItemInfo& slot : g_session.m_equipSlots) slot = ItemInfo();
    for (int32_t id : ids_) g_itemDb.m_items.erase(id);
    ItemWindowTest::TearDown();
  }
  // The first value is attack, the second defence. The id is noted so that TearDown can take the
  // entry out of the global table.
  void Entry(int32_t id, std::vector<int32_t> params, int32_t location) {
    ItemDbEntry& e = g_itemDb.m_items[id];
    e.m_params = std::move(params);
    e.m_equipLocation = location;
    ids_.push_back(id);
  }
  static paramchange::Values Sum(const paramchange::Worn& worn) {
    return paramchange::SumEquipped(worn, [](int32_t id) -> const ItemDbEntry& {
      return GetItemDbEntry(id);
    });
  }
  // The id travels as the address of a local string, so the window may not keep that pointer once
  // SendMsg returns. Fill the slots before calling, since the totals are worked out from them
  // here.
  UIItemParamChangeDisplayWnd* Compare(int32_t id) {
    auto* w = static_cast<UIItemParamChangeDisplayWnd*>(
        windowMgr.MakeWindow(WID_ITEMPARAMCHANGEDISPLAYWND));
    const std::string text = std::to_string(id);
    w->SendMsg(nullptr, UM_PARAMCHANGE_SETITEM, reinterpret_cast<intptr_t>(text.c_str()), 1, 0, 0);
    return w;
  }
  std::vector<int32_t> ids_;
};

// Two masks clash when they share a bit. Both rings have 0x88, so the second adds nothing and
// defence stays 3 instead of 5; 0x10, 0x02 and 0x88 share none, so attack is 50 + 1 = 51 and
// defence 10 + 2 = 12.
TEST_F(ParamChangeTest, WornTotals) {
  struct Case {
    const char* label;
    std::vector<std::pair<int, ItemInfo>> worn;
    int32_t attack, defence;
  } cases[] = {
      {"nothing worn", {}, 0, 0},
      {"one item over two slots counts once",
       {{2, Worn(7, 1201, kWeapon | 0x20)}, {5, Worn(7, 1201, kWeapon | 0x20)}}, 50, 0},
      {"a second ring whose location mask overlaps the first counts nothing",
       {{3, Worn(8, 2601, kAccessories)}, {7, Worn(9, 2602, kAccessories)}}, 0, 3},
      {"items whose masks do not overlap all count",
       {{1, Worn(12, 2301, 0x10)}, {2, Worn(7, 1201, kWeapon)}, {3, Worn(8, 2602, kAccessories)}},
       51, 12},
      {"a stack is not worn", {{4, MakeItem(10, 2301, 2, 4)}}, 0, 0},
      {"an item without values adds nothing", {{0, Worn(11, 2220, kHead)}, {1, Worn(12, 2301, 0x10)}},
       0, 10},
      {"slots 8 and 9 are not looked at", {{8, Worn(13, 2301, 0x10)}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    paramchange::Worn worn;
    for (ItemInfo& slot : g_session.m_equipSlots) slot = ItemInfo();
    for (const auto& [slot, item] : c.worn) {
      if (slot < paramchange::kSlots) worn[size_t(slot)] = item;
      g_session.m_equipSlots[size_t(slot)] = item;
    }
    const paramchange::Values v = Sum(worn);
    EXPECT_EQ(v.attack, c.attack);
    EXPECT_EQ(v.defence, c.defence);
    const paramchange::Values fromSession = Sum(paramchange::SessionEquipment());
    EXPECT_EQ(fromSession.attack, c.attack);
  }
}

TEST_F(ParamChangeTest, ReplacedItem) {
  paramchange::Worn worn;
  worn[1] = Worn(5, 2301, 0x10);
  worn[3] = Worn(6, 1201, kWeapon);
  worn[4] = MakeItem(7, 1201, 2, 4);
  worn[4].m_location = kWeapon;
  EXPECT_EQ(paramchange::FindReplaced(worn, kWeapon), 3);
  // The mask 0x12 meets slot 1 (0x10) and slot 3 (0x02); the lowest slot wins.
  EXPECT_EQ(paramchange::FindReplaced(worn, kWeapon | 0x10), 1);
  EXPECT_EQ(paramchange::FindReplaced(worn, kHead), -1);
  // As a mask, -1 has every bit set and would match slot 1, so it needs its own check ahead of the
  // bit test.
  EXPECT_EQ(paramchange::FindReplaced(worn, -1), -1);
  EXPECT_EQ(paramchange::FindReplaced(worn, 0), -1);
}

// The new total is the worn total less the replaced item plus the compared one: 50 - 50 + 20 = 20
// for the lighter sword. Armour at 0x10 shares no bit with the weapon, so nothing is taken off and
// defence goes from 0 to 10.
TEST_F(ParamChangeTest, ComparedItems) {
  struct Case {
    const char* label;
    std::vector<std::pair<int, ItemInfo>> worn;
    int32_t compared;
    int32_t equipAttack, newAttack, equipDefence, newDefence;
  } cases[] = {
      {"nothing worn, a sword of 20", {}, 1202, 0, 20, 0, 0},
      {"a lighter sword in place of the worn one", {{2, Worn(7, 1201, kWeapon)}}, 1202, 50, 20, 0,
       0},
      {"armour beside the sword", {{2, Worn(7, 1201, kWeapon)}}, 2301, 50, 50, 0, 10},
      {"a valueless hat in place of a hat", {{0, Worn(8, 2221, kHead)}}, 2220, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (ItemInfo& slot : g_session.m_equipSlots) slot = ItemInfo();
    for (const auto& [slot, item] : c.worn) g_session.m_equipSlots[size_t(slot)] = item;
    UIItemParamChangeDisplayWnd* w = Compare(c.compared);
    EXPECT_EQ(w->m_equipAttack, c.equipAttack);
    EXPECT_EQ(w->m_newAttack, c.newAttack);
    EXPECT_EQ(w->m_equipDefence, c.equipDefence);
    EXPECT_EQ(w->m_newDefence, c.newDefence);
  }
  // After a sword of 50, a valueless item compares as 0 and 0, not as the sword.
  for (ItemInfo& slot : g_session.m_equipSlots) slot = ItemInfo();
  // The window stays open, so the second Compare works on this same w and has to clear the 50 it
  // held.
  UIItemParamChangeDisplayWnd* w = Compare(1201);
  EXPECT_EQ(w->m_newAttack, 50);
  Compare(2220);
  EXPECT_EQ(w->m_itemAttack, 0);
  EXPECT_EQ(w->m_newAttack, 0);
  // A change of equipment recomputes for the item held.
  Compare(1202);
  g_session.m_equipSlots[2] = Worn(7, 1201, kWeapon);
  // Writing the slot directly tells the window nothing; this message makes it add up again. The
  // change shows in m_equipAttack, from 0 to 50, while m_newAttack is 20 both before (0 + 20) and
  // after (50 - 50 + 20).
  w->SendMsg(nullptr, UM_PARAMCHANGE_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(w->m_equipAttack, 50);
  EXPECT_EQ(w->m_newAttack, 20);
}

TEST_F(ParamChangeTest, ArrowsPointTheWayTheTotalGoes) {
  const auto pixel = [](UIWindow* w, int x, int y) {
    auto* s = static_cast<CDibDrawSurface*>(w->m_surface);
    return s->GetBits()[size_t(y) * s->GetWidth() + x] & 0xFFFFFF;
  };
  constexpr uint32_t kRed = 0xFF0000, kGrey = 0x505050, kBlue = 0x0000FF;  // as drawn (RGB)
  struct Case {
    const char* label;
    bool swordWorn;
    int32_t compared;
    uint32_t attackTip, attackBase, defence;  // colours at the tip, the base and the bar
  } cases[] = {
      {"up: a sword where none is worn", false, 1202, kRed, kRed, kGrey},
      {"down: a lighter sword", true, 1202, kBlue, kBlue, kGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (ItemInfo& slot : g_session.m_equipSlots) slot = ItemInfo();
    if (c.swordWorn) g_session.m_equipSlots[2] = Worn(7, 1201, kWeapon);
    UIItemParamChangeDisplayWnd* w = Compare(c.compared);
    w->OnDraw();
    // The up arrow has its tip at y 13 and its base at 18, the down arrow its tip at 17 and its
    // base at 12.
    EXPECT_EQ(pixel(w, 94, c.attackTip == kRed ? 13 : 17), c.attackTip);
    EXPECT_EQ(pixel(w, 94, c.attackTip == kRed ? 18 : 12), c.attackBase);
    EXPECT_EQ(pixel(w, 226, 15), c.defence) << "equal: a flat bar";
    EXPECT_EQ(pixel(w, 226, 12), pixel(w, 240, 25)) << "nothing above the bar";
  }
}

// A stored place is used when its size is 280 by 34 and it lies on the screen; otherwise the
// window opens at 280, 246. A width of 281 fails on size, and x = 640 - 279 = 361 fails on place,
// since 361 + 280 = 641 is one pixel too far right.
TEST_F(ParamChangeTest, LayoutRecord) {
  struct Case {
    WndInfo given;
    int32_t x, y;
  } cases[] = {
      {{50, 60, 280, 34}, 50, 60},
      {{50, 60, 281, 34}, 280, 246},
      {{640 - 279, 20, 280, 34}, 280, 246},
      {{-1, 20, 280, 34}, 280, 246},
  };
  for (const Case& c : cases) {
    windowMgr.DeleteWindow(WID_ITEMPARAMCHANGEDISPLAYWND);  // keeps its place in the record
    windowMgr.ProcessInput();
    // Written after the deletions have run, because a closing window stores its own place and
    // would overwrite this one.
    windowMgr.ITEMPARAMCHANGEDISPLAYWNDINFO = c.given;
    UIWindow* w = windowMgr.MakeWindow(WID_ITEMPARAMCHANGEDISPLAYWND);
    EXPECT_EQ(w->m_x, c.x);
    EXPECT_EQ(w->m_y, c.y);
    w->Move(33, 44);
    w->StoreWndInfo();
    EXPECT_EQ(windowMgr.ITEMPARAMCHANGEDISPLAYWNDINFO.x, 33);
    EXPECT_EQ(windowMgr.ITEMPARAMCHANGEDISPLAYWNDINFO.y, 44);
  }
}

}  // namespace
