// The item choice dialogs: the answers of the three list dialogs as one table (no rows, rows
// without a selection, a selection, a repair key without its record, cancel), the make list's
// road to the material dialog, and the material rules (only 1000 and 994 to 997, one elemental,
// no slots for products 994 to 1000), a material dropped back from slot 2 down, cancel and a
// close without an answer giving the materials back.
#include <gtest/gtest.h>

#include "support/request_recorder.h"
#include "ui/controls/ui_list_box.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_item_select_wnd.h"

namespace {

using itemtest::MakeItem;

// Plays the player's part: the helpers open a dialog through the window manager, fill it by
// message and drop dragged materials on it. Results are read from the recorded requests, the
// window manager and the inventory in g_session. A material leaves the inventory when it lands in
// a slot and goes back unless OK has sent it. WindowOf stops finding a closed window at once, but
// the deletion itself runs in ProcessInput, so that call comes before a dialog is opened afresh.
class ItemSelectTest : public itemtest::ItemWindowTest {
 protected:
  UIItemSelectWnd* Open(int id, int rows) {
    auto* w = static_cast<UIItemSelectWnd*>(windowMgr.MakeWindow(id));
    for (int i = 0; i < rows; ++i) {
      const uint16_t itemId = uint16_t(1201 + i);
      // Row i gets item id 1201 + i. The repair list takes a 13-byte record, low byte first: 1201
      // is 0x04B1, so its bytes are B1 04. The record lives for one pass of this loop, so the
      // window has to copy it during SendMsg to send it back later.
      if (id == WID_ITEMSELECTWND107) {
        // key, item id, then filler bytes that travel with the record
        uint8_t record[13] = {uint8_t(7 + i), 0, uint8_t(itemId), uint8_t(itemId >> 8),
                              1, 2, 3, 4, 5, 6, 7, 8, 9};
        w->SendMsg(nullptr, UM_ADDCHOICE, reinterpret_cast<intptr_t>(record), 0, 0, 0);
      } else {
        // The second number is the key the refine answer carries: the third row has 40 + 2 = 42,
        // the 2A in its request.
        w->SendMsg(nullptr, UM_ADDCHOICE, itemId, 40 + i, 0, 0);
      }
    }
    return w;
  }
  UIItemSelect3Wnd* Materials(int32_t product) {
    auto* w = static_cast<UIItemSelect3Wnd*>(windowMgr.MakeWindow(WID_ITEMSELECT3WND));
    w->SendMsg(nullptr, UM_SETPRODUCT, product, 0, 0, 0);
    return w;
  }
  // The drag comes first because it fills the drag data handed to DragAndDrop. The point lies on
  // slot 0 each time, yet an accepted material goes into the first free slot.
  void Drop(UIItemSelect3Wnd* w, int32_t index) {
    Drag(MM_DRAG_INVENTORY_ITEM, index, 1);
    w->DragAndDrop(20, w->m_h - 40, &mode_.m_dragInfo);
  }
  static std::vector<int32_t> SlotIds(const UIItemSelect3Wnd* w) {
    std::vector<int32_t> ids;
    for (const ItemInfo& s : w->m_slots) ids.push_back(s.m_itemIndex ? s.GetItemId() : 0);
    return ids;
  }
};

TEST_F(ItemSelectTest, ListAnswers) {
  enum Action { kOk, kCancel };
  struct Case {
    const char* label;
    int window, rows, downs;  // rows added, arrow-down presses before the action
    bool breakKey;            // the chosen entry's key names no record
    Action action;
    std::string request;  // "" none
    bool stays;
  } cases[] = {
      {"repair, no rows", 107, 0, 0, false, kOk, "FD 01 FF FF 00*11", false},
      {"repair, no selection", 107, 2, 0, false, kOk, "", true},
      {"repair, second row", 107, 2, 2, false, kOk, "FD 01 08 00 B2 04 01 02 03 04 05 06 07 08 09",
       false},
      {"repair, key without record", 107, 2, 1, true, kOk, "", false},
      {"repair, cancel", 107, 2, 1, false, kCancel, "FD 01 FF FF 00*11", false},
      {"refine, no rows", 111, 0, 0, false, kOk, "22 02 FF FF FF FF", false},
      {"refine, no selection", 111, 3, 0, false, kOk, "", true},
      {"refine, third row", 111, 3, 5, false, kOk, "22 02 2A 00 00 00", false},
      {"refine, cancel", 111, 1, 0, false, kCancel, "22 02 FF FF FF FF", false},
      {"make, no rows", 79, 0, 0, false, kOk, "", false},
      {"make, no selection", 79, 1, 0, false, kOk, "", true},
      {"make, cancel", 79, 1, 1, false, kCancel, "8E 01 00 00 00*6", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UIItemSelectWnd* w = Open(c.window, c.rows);
    EXPECT_EQ(w->m_list->RowCount(), c.rows);
    // With nothing selected, the first press picks row 0, so two presses reach the second row;
    // five presses on three rows stop at the last.
    for (int i = 0; i < c.downs; ++i) w->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
    // The keys run parallel to the rows, so this needs a selected row, which the case gets from
    // its one arrow press.
    if (c.breakKey) w->m_keys[size_t(w->m_list->m_curItem)] = 99;
    requests_.sent.clear();
    w->SendMsg(nullptr, UM_COMMAND, c.action == kOk ? ID_OK : ID_CANCEL, 0, 0, 0);
    qftest::ExpectOneRequest(requests_, c.request, c.label);
    EXPECT_EQ(windowMgr.WindowOf(c.window) != nullptr, c.stays);
    windowMgr.DeleteWindow(c.window);
    windowMgr.ProcessInput();  // runs the deletions
  }
}

// The chosen row's item id becomes the product, 1201 + 1 = 1202. The list is moved first so that a
// position taken over from it can be told from the default one.
TEST_F(ItemSelectTest, MakeListOpensTheMaterialDialogInItsPlace) {
  UIItemSelectWnd* list = Open(WID_ITEMSELECTWND, 2);
  list->Move(123, 45);
  list->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  list->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  list->SendMsg(nullptr, UM_ARROW_DOWN, 0, 0, 0, 0);
  EXPECT_EQ(list->m_list->m_curItem, 1) << "not past the last row";
  requests_.sent.clear();
  list->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  qftest::ExpectOneRequest(requests_, "", "nothing sent yet");
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMSELECTWND), nullptr);
  auto* materials = static_cast<UIItemSelect3Wnd*>(windowMgr.WindowOf(WID_ITEMSELECT3WND));
  ASSERT_NE(materials, nullptr);
  EXPECT_EQ(materials->m_productId, 1202);
  EXPECT_EQ(materials->m_x, 123);
  EXPECT_EQ(materials->m_y, 45);
}

TEST_F(ItemSelectTest, MaterialRules) {
  g_session.AddInventoryItem(MakeItem(3, 994, 2));
  g_session.AddInventoryItem(MakeItem(4, 995, 1));
  g_session.AddInventoryItem(MakeItem(5, 1000, 5));
  g_session.AddInventoryItem(MakeItem(6, 501, 1));
  UIItemSelect3Wnd* w = Materials(1201);
  Drop(w, 3);
  EXPECT_EQ(SlotIds(w), (std::vector<int32_t>{994, 0, 0}));
  EXPECT_EQ(g_session.GetInventoryItem(3).m_num, 1) << "one piece left the inventory";
  EXPECT_EQ(w->m_slots[0].m_num, 1);
  Drop(w, 4);
  // Item 994 still has a piece in the inventory, so the refusal comes from the elemental already
  // in slot 0, not from a lack of stock.
  Drop(w, 3);
  EXPECT_EQ(SlotIds(w), (std::vector<int32_t>{994, 0, 0})) << "a second elemental is refused";
  Drop(w, 6);
  EXPECT_EQ(SlotIds(w), (std::vector<int32_t>{994, 0, 0})) << "not a material";
  Drop(w, 5);
  Drop(w, 5);
  EXPECT_EQ(SlotIds(w), (std::vector<int32_t>{994, 1000, 1000}));
  EXPECT_EQ(mode_.m_dragType, 0) << "every drop ends the drag";
  // Dropped back: the last matching slot first.
  w->SendMsg(nullptr, UM_MATERIAL_DROPPED, reinterpret_cast<intptr_t>("1000"), 0, 0, 0);
  EXPECT_EQ(SlotIds(w), (std::vector<int32_t>{994, 1000, 0}));
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 4);
  // A click on a filled slot drags it out by its id text.
  mode_.sent.clear();
  // x 40 falls in slot 1, which holds 1000. The slot stays filled while its material is dragged,
  // so the cancel below still gives it back.
  w->OnLBtnDown(40, w->m_h - 40);
  ASSERT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_DRAG_ITEM_BY_ID}));
  EXPECT_EQ(mode_.m_dragInfo.itemIdText, "1000");
  mode_.SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
  // Cancel answers with product 0 and gives both back.
  requests_.sent.clear();
  w->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
  // After the first two bytes come four numbers of two bytes, low byte first: product 0, then the
  // slots 994 (0x03E2), 1000 (0x03E8) and empty.
  qftest::ExpectOneRequest(requests_, "8E 01 00 00 E2 03 E8 03 00 00", "cancel");
  EXPECT_EQ(g_session.GetInventoryItem(3).m_num, 2);
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 5);
  EXPECT_EQ(windowMgr.WindowOf(WID_ITEMSELECT3WND), nullptr);
}

TEST_F(ItemSelectTest, OkSendsTheMaterialsAndACloseWithoutAnswerReturnsThem) {
  g_session.AddInventoryItem(MakeItem(5, 1000, 5));
  UIItemSelect3Wnd* w = Materials(1201);
  Drop(w, 5);
  requests_.sent.clear();
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  qftest::ExpectOneRequest(requests_, "8E 01 B1 04 E8 03 00 00 00 00", "make");
  windowMgr.ProcessInput();  // runs the deletions
  // Checked after the deletions because a closing dialog gives back what was not sent; had the
  // sent piece come back too, the count would be 5.
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 4) << "sent: the server takes it";

  w = Materials(1201);
  Drop(w, 5);
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 3);
  windowMgr.DeleteWindow(WID_ITEMSELECT3WND);  // the manager's close (a map change)
  windowMgr.ProcessInput();  // runs the deletions
  // No answer was given, so the close itself returns the piece: 3 + 1 = 4.
  EXPECT_EQ(g_session.GetInventoryItem(5).m_num, 4);
}

TEST_F(ItemSelectTest, ProductsWithoutMaterialsShowNoSlots) {
  g_session.AddInventoryItem(MakeItem(5, 1000, 5));
  for (int32_t product : {994, 996, 1000}) {
    SCOPED_TRACE(product);
    UIItemSelect3Wnd* w = Materials(product);
    Drop(w, 5);
    EXPECT_EQ(SlotIds(w), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(w->GetSlotAt(20, w->m_h - 40), -1);
    windowMgr.DeleteWindow(WID_ITEMSELECT3WND);
    windowMgr.ProcessInput();  // runs the deletions
  }
  // 1001 lies just past the products without slots, so here the same point hits slot 0. The right
  // edges 34, 66 and 98 are 32 apart with a gap at x 35, and the slots span m_h - 55 to m_h - 33,
  // so they follow the bottom of the window.
  UIItemSelect3Wnd* w = Materials(1001);
  struct Hit {
    int x, y, slot;
  } hits[] = {{4, w->m_h - 40, 0},  {34, w->m_h - 40, 0}, {35, w->m_h - 40, -1},
              {66, w->m_h - 40, 1}, {98, w->m_h - 40, 2}, {99, w->m_h - 40, -1},
              {20, w->m_h - 56, -1}, {20, w->m_h - 55, 0}, {20, w->m_h - 33, 0},
              {20, w->m_h - 32, -1}};
  for (const Hit& h : hits) EXPECT_EQ(w->GetSlotAt(h.x, h.y), h.slot) << h.x << "," << h.y;
}

}  // namespace
