// The item grid's pure geometry (resize snapping, scroll range, wheel step, hit bounds, the walk
// over hidden pet eggs), the inventory tab of each item type, and a grid window's scrolling and
// hit tests over its list.
#include <gtest/gtest.h>

#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_item_list_wnd.h"

namespace {

using namespace itemgrid;
using itemtest::MakeItem;

TEST(ItemGridGeometry, ResizeSnapsToWholeCells) {
  struct Case {
    int w, h, snappedW, snappedH;
  } cases[] = {
      {1000, 1000, 312, 230}, {0, 0, 248, 102}, {249, 134, 280, 134}, {280, 120, 280, 102},
      {311, 165, 280, 134},   {312, 166, 312, 166}, {-50, 239, 248, 230},
  };
  for (const Case& c : cases) {
    const Size s = SnapGridSize(c.w, c.h);
    EXPECT_EQ(s.w, c.snappedW) << c.w;
    EXPECT_EQ(s.h, c.snappedH) << c.h;
  }
  EXPECT_EQ(SnapShopHeight(400), 312);
  EXPECT_EQ(SnapShopHeight(0), 120);
  EXPECT_EQ(SnapShopHeight(183), 152);
}

TEST(ItemGridGeometry, ScrollRangeAndWheelStep) {
  // 15 records in 7 columns: 3 rows, 2 shown, one to scroll.
  ScrollRange r = ComputeScrollRange(15, 7, 2, 5);
  EXPECT_TRUE(r.active);
  EXPECT_EQ(r.range, 1);
  EXPECT_EQ(r.page, 2);
  EXPECT_EQ(r.total, 3);
  EXPECT_EQ(r.firstRow, 1);  // clamped
  r = ComputeScrollRange(14, 7, 2, 1);
  EXPECT_FALSE(r.active);
  EXPECT_EQ(r.range, 0);
  EXPECT_EQ(r.firstRow, 0);
  EXPECT_EQ(ComputeScrollRange(0, 7, 2, -3).firstRow, 0);
  EXPECT_EQ(WheelStep(2), 1);
  EXPECT_EQ(WheelStep(6), 3);
}

TEST(ItemGridGeometry, HitBoundsOfTheGrid) {
  // A 280 x 120 window: 7 columns, 2 rows; the grid from (40, 17).
  struct Case {
    int x, y, shown, row;
  } cases[] = {
      {40, 17, 0, 0},    {71, 48, 0, 0},   {72, 17, 1, 1},    {39, 30, -1, -1},
      {259, 30, 6, 6},   {260, 30, -1, 6}, {40, 16, -1, -1},  {40, 49, 7, 7},
      {40, 81, -1, -1},  {264, 50, -1, 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownPositionAt(c.x, c.y, 280, 7, 2), c.shown) << c.x << "," << c.y;
    EXPECT_EQ(RowShownPositionAt(c.x, c.y, 7, 2), c.row) << c.x << "," << c.y;
  }
}

TEST(ItemGridGeometry, HiddenEggsCountOnlyAmongTheSkippedRows) {
  std::vector<ItemInfo> list;
  for (int i = 0; i < 10; ++i) list.push_back(MakeItem(i + 1, 501 + i, 1));
  ItemInfo egg = MakeItem(50, 9001, 1);
  egg.m_isDamaged = 1;  // the pet is out
  ItemInfo restingEgg = MakeItem(51, 9002, 1);
  list.insert(list.begin() + 1, egg);        // among the first row (2 columns)
  list.insert(list.begin() + 5, restingEgg);  // shown like any item
  list.insert(list.begin() + 6, egg);
  // Row 0 skipped (positions 0 and 1, the egg included); then positions 2.. with the egg at 6
  // taking no cell.
  EXPECT_EQ(ListPositionOfShown(list, 1, 2, 0), 2);
  EXPECT_EQ(ListPositionOfShown(list, 1, 2, 3), 5);
  EXPECT_EQ(ListPositionOfShown(list, 1, 2, 4), 7);
  EXPECT_EQ(ListPositionOfShown(list, 0, 2, 1), 2);
  EXPECT_EQ(ListPositionOfShown(list, 0, 2, 99), -1);
  EXPECT_TRUE(IsHiddenItem(egg));
  EXPECT_FALSE(IsHiddenItem(restingEgg));
}

TEST(ItemGridGeometry, InventoryTabOfEachType) {
  const int expected[] = {0, 0, 0, 2, 1, 1, 2, 2, 1, 1, 2, 1, 1, 1, 1, 1, 2, 2, 0, -1};
  for (int type = 0; type < 20; ++type) EXPECT_EQ(ItemTabOfType(type), expected[type]) << type;
  EXPECT_TRUE(IsShopEquipType(4));
  EXPECT_FALSE(IsShopEquipType(6));
  EXPECT_FALSE(IsShopEquipType(10));
  EXPECT_TRUE(IsShopEquipType(15));
  EXPECT_FALSE(IsShopEquipType(16));
}

// A bare grid window of 7 columns and 2 rows with a scroll bar.
class GridWnd : public UIItemListWnd {
 public:
  void OnCreate(int, int h) override {
    AddScrollBar(17, h - 38);
    m_columns = 7;
    m_visibleRows = 2;
  }
};

class ItemGridWindow : public itemtest::ItemWindowTest {};

TEST_F(ItemGridWindow, ScrollsToTheEndAndHitsTheLastRecord) {
  GridWnd w;
  w.Create(280, 102);
  for (int i = 0; i < 15; ++i) w.m_itemList.push_back(MakeItem(i + 1, 501 + i, 1));
  w.UpdateScrollBar();
  EXPECT_EQ(w.m_scrollActive, 1);
  EXPECT_EQ(w.SendMsg(nullptr, UM_SCROLL_V, 5, 0, 0, 0), 1);  // clamped to the range
  EXPECT_EQ(w.m_firstRow, 1);
  EXPECT_EQ(w.GetItemAt(40, 17).m_itemIndex, 8);   // record 7
  EXPECT_EQ(w.GetItemAt(40, 49).m_itemIndex, 15);  // record 14: the second row's first cell
  EXPECT_EQ(w.GetItemAt(72, 49).m_itemIndex, 0);   // empty cell
  EXPECT_EQ(w.GetListIndexAt(270, 20), 13);
  EXPECT_EQ(w.SendMsg(nullptr, UM_PAGE_UP, 0, 0, 0, 0), -1);
  EXPECT_EQ(w.m_firstRow, 0);
  w.OnWheel(-120);  // towards the user: down one row
  EXPECT_EQ(w.m_firstRow, 1);
  w.OnWheel(120);
  EXPECT_EQ(w.m_firstRow, 0);
  EXPECT_EQ(w.GetItemAtIndex(14).m_itemIndex, 15);
  EXPECT_EQ(w.GetItemAtIndex(15).m_itemIndex, 0);
}

TEST_F(ItemGridWindow, GripResizeChangesColumnsAndRows) {
  GridWnd w;
  w.Create(280, 102);
  w.SendMsg(nullptr, UM_PANEL_RESIZE, 7, 1000, 1000, 0);
  EXPECT_EQ(w.m_w, 312);
  EXPECT_EQ(w.m_h, 230);
  EXPECT_EQ(w.m_columns, 8);
  EXPECT_EQ(w.m_visibleRows, 6);
  EXPECT_EQ(w.m_scrollBar->m_x, 312 - 15);
  w.SendMsg(nullptr, UM_PANEL_RESIZE, 3, 0, 0, 0);  // another direction: ignored
  EXPECT_EQ(w.m_w, 312);
}

TEST_F(ItemGridWindow, ADropOfAnyKindIsRefused) {
  g_session.m_inventory = {MakeItem(3, 501, 4)};
  Drag(MM_DRAG_INVENTORY_ITEM, 3, 4);
  ASSERT_EQ(mode_.m_dragType, 1);
  GridWnd w;
  w.Create(280, 102);
  w.DragAndDrop(50, 30, &mode_.m_dragInfo);
  EXPECT_EQ(mode_.m_dragType, 0);
  EXPECT_EQ(mode_.sent.back().message, MM_CANCEL_DRAG);
}

}  // namespace
