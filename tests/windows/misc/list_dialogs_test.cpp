// The list-selection dialogs: what each member's rows come from, what OK with and without a
// selection and Cancel send, a cleared list, the row hit test and the scroll range.
#include <gtest/gtest.h>

#include <functional>

#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/ui_dialog_windows.h"
#include "windows/misc/ui_item_identify_wnd.h"

namespace misctest {
namespace {

using Sent = std::vector<SentMsg>;

// Index and id are different keys: windows 73, 74 and 90 are filled by the inventory index, window
// 94 by the item id.
ItemInfo Carried(int32_t index, int32_t id) {
  ItemInfo i;
  i.m_itemIndex = index;
  i.SetItemName(id);
  i.m_isIdentified = 1;
  i.m_num = 1;
  return i;
}

// Each dialog is filled through UM_ADD_ITEM, gets its selection from a press on a row and answers
// OK or Cancel with a mode message that Taken picks up.
class ListDialogTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    // The dialogs must be registered before Make can create them by number.
    RegisterDialogWindows();
    g_session.m_inventory = {Carried(5, 501),   Carried(7, 1201),  Carried(9, 4001),
                             Carried(11, 9001), Carried(12, 9002), Carried(13, 9003)};
    // The egg's index is kept in the global session and changed by window 90, so TearDown puts the
    // old value back.
    savedEgg = g_session.m_petEggIndex;
  }
  void TearDown() override {
    g_session.m_petEggIndex = savedEgg;
    MiscBoxTest::TearDown();
  }
  UIItemIdentifyWnd* Make(int id) {
    return dynamic_cast<UIItemIdentifyWnd*>(windowMgr.MakeWindow(id));
  }
  static void AddIndex(UIWindow* w, int32_t index) {
    w->SendMsg(nullptr, UM_ADD_ITEM, 0, index, 0, 0);
  }
  // The address is that of the parameter, which is gone after the call, so the window must have
  // read the id before SendMsg returns.
  static void AddId(UIWindow* w, uint16_t id) {
    w->SendMsg(nullptr, UM_ADD_ITEM, reinterpret_cast<intptr_t>(&id), 0, 0, 0);
  }
  // Rows begin at y 34 and are 32 high. Row 1 is pressed at 34 + 32 + 5 = 71, five pixels into its
  // span of 66 to 97.
  static void SelectRow(UIItemIdentifyWnd* w, int row) { w->OnLBtnDown(20, 34 + 32 * row + 5); }
  // Taking the messages also empties the list, so each check sees only what was sent since the one
  // before.
  Sent Taken() { return std::exchange(mode.sent, {}); }
  int32_t savedEgg = -1;
};

struct Member {
  const char* label;
  int id;
  std::function<void(UIWindow*)> fill;
  // The rows expected after fill, which can be fewer than the additions made.
  int rows;
  int select;
  Sent ok, cancel;
};

TEST_F(ListDialogTest, EachMemberAnswersItsOwnMessage) {
  const Member members[] = {
      {"identify", 73,
       [](UIWindow* w) {
         AddIndex(w, 5);
         AddIndex(w, 7);
         // No carried item has index 99, so this adds no row and the count stays at 2.
         AddIndex(w, 99);
       },
       2, 1, Sent{{MM_REQ_IDENTIFY, 7}}, Sent{{MM_REQ_IDENTIFY, -1}}},
      {"composition", 74,
       [](UIWindow* w) {
         // The card's index 9 goes out as the second value of OK; Cancel sends -1 for both.
         w->SendMsg(nullptr, UM_SET_CARD, 9, 0, 0, 0);
         AddIndex(w, 5);
         AddIndex(w, 7);
       },
       2, 0, Sent{{MM_REQ_ITEM_COMPOSITION, 5, 9}}, Sent{{MM_REQ_ITEM_COMPOSITION, -1, -1}}},
      {"pet eggs", 90,
       [](UIWindow* w) {
         AddIndex(w, 11);
         AddIndex(w, 12);
       },
       2, 1, Sent{{MM_LISTSELECT90_ANSWER, 12}}, Sent{}},
      {"item ids", 94,
       [](UIWindow* w) {
         // The kind picks the answer: kind 2 sends the id alone, while kind 1 further down uses
         // another message and adds the kind to it.
         w->SendMsg(nullptr, UM_LIST_KIND, 2, 0, 0, 0);
         AddId(w, 501);
         AddId(w, 1201);
         // Nothing with id 909 is carried and it still gets a row, unlike an unknown index in
         // window 73.
         AddId(w, 909);
       },
       3, 2, Sent{{MM_LISTSELECT94_ANSWER, 909}}, Sent{{MM_LISTSELECT94_ANSWER, -1}}},
      {"items of another kind", 94,
       [](UIWindow* w) {
         w->SendMsg(nullptr, UM_LIST_KIND, 1, 0, 0, 0);
         AddId(w, 501);
       },
       1, 0, Sent{{MM_LISTSELECT94_ANSWER2, 501, 1}}, Sent{{MM_LISTSELECT94_ANSWER2, -1, 1}}},
      {"spells", 99,
       [](UIWindow* w) {
         // Window 99 takes the number itself in this argument, where window 94 expects an address.
         w->SendMsg(nullptr, UM_ADD_ITEM, 14, 0, 0, 0);
         w->SendMsg(nullptr, UM_ADD_ITEM, 19, 0, 0, 0);
       },
       2, 1, Sent{{MM_LISTSELECT99_ANSWER, 19}}, Sent{}},
  };
  for (const Member& m : members) {
    SCOPED_TRACE(m.label);
    // OK without a selection sends nothing and keeps the window.
    UIItemIdentifyWnd* w = Make(m.id);
    ASSERT_NE(w, nullptr);
    m.fill(w);
    EXPECT_EQ(w->RowCount(), m.rows);
    w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    EXPECT_EQ(Taken(), Sent{});
    EXPECT_TRUE(Open(m.id));
    SelectRow(w, m.select);
    EXPECT_EQ(w->m_selected, m.select);
    w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    EXPECT_EQ(Taken(), m.ok);
    NextInputPass();
    EXPECT_FALSE(Open(m.id));

    // OK has closed the first window, so Cancel needs a second. A row is selected here too, to
    // show that Cancel does not send it.
    w = Make(m.id);
    m.fill(w);
    SelectRow(w, m.select);
    w->SendMsg(nullptr, UM_COMMAND, ID_CANCEL, 0, 0, 0);
    EXPECT_EQ(Taken(), m.cancel);
    NextInputPass();
    EXPECT_FALSE(Open(m.id));
  }
}

TEST_F(ListDialogTest, AClearedListForgetsTheSelection) {
  for (int id : {73, 74, 90}) {
    SCOPED_TRACE(id);
    UIItemIdentifyWnd* w = Make(id);
    AddIndex(w, 5);
    AddIndex(w, 7);
    SelectRow(w, 1);
    w->SendMsg(nullptr, UM_CLEAR, 0, 0, 0, 0);
    AddIndex(w, 9);
    AddIndex(w, 11);
    // Row 1 exists again in the new list, so a selection left over from the old one would make OK
    // answer for index 11, which was never picked.
    EXPECT_EQ(w->m_selected, -1);
    w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
    EXPECT_EQ(Taken(), Sent{});
    windowMgr.RemoveAllWindows();
  }
}

TEST_F(ListDialogTest, ThePetEggIsTakenFromTheInventoryAsItIsNow) {
  UIItemIdentifyWnd* w = Make(90);
  AddIndex(w, 11);
  AddIndex(w, 12);
  // The egg changes after the list was made: the inventory's record stays as it is now.
  for (ItemInfo& i : g_session.m_inventory)
    if (i.m_itemIndex == 12) i.m_num = 4;
  SelectRow(w, 1);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(Taken(), (Sent{{MM_LISTSELECT90_ANSWER, 12}}));
  // OK also records the chosen egg in the session, by its inventory index.
  EXPECT_EQ(g_session.m_petEggIndex, 12);
  EXPECT_EQ(g_session.GetInventoryItem(12).m_num, 4);
  NextInputPass();
  // An egg that left the inventory since is not offered.
  w = Make(90);
  AddIndex(w, 11);
  // The item leaves after its row was made. The row can still be pressed, but OK finds no such
  // item and sends nothing.
  g_session.m_inventory.remove_if([](const ItemInfo& i) { return i.m_itemIndex == 11; });
  SelectRow(w, 0);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(Taken(), Sent{});
}

TEST_F(ListDialogTest, RowsAreHitBetweenTheFrameAndTheScrollBar) {
  UIItemIdentifyWnd* w = Make(73);
  for (int32_t index : {5, 7, 9, 11, 12}) AddIndex(w, index);
  // The last x that still hits a row; the cases below test it and the pixel after it.
  const int right = w->m_w - 14;
  struct Case {
    int x, y, row;
  };
  // Four rows of 32 pixels from y 34 end at 34 + 128 = 162, so 161 is still row 3 and 162 is
  // outside. At the left, x 4 is the first pixel inside.
  const Case cases[] = {{4, 34, 0},  {3, 34, -1}, {right, 34, 0}, {right + 1, 34, -1}, {10, 33, -1},
                        {10, 65, 0}, {10, 66, 1}, {10, 161, 3},   {10, 162, -1}};
  for (const Case& c : cases) EXPECT_EQ(w->HitTest(c.x, c.y), c.row) << c.x << ", " << c.y;
  // Five rows in four: one row of scrolling, the wheel stops at both ends.
  EXPECT_TRUE(w->m_canScroll);
  w->OnWheel(-1);
  EXPECT_EQ(w->m_firstRow, 1);
  // The hit test adds the scroll position: the topmost visible row is now row 1 of the list.
  EXPECT_EQ(w->HitTest(10, 34), 1);
  w->OnWheel(-1);
  EXPECT_EQ(w->m_firstRow, 1);
  w->OnWheel(1);
  EXPECT_EQ(w->m_firstRow, 0);
  w->OnWheel(1);
  EXPECT_EQ(w->m_firstRow, 0);
  // Four rows fit: no scrolling.
  w->SendMsg(nullptr, UM_CLEAR, 0, 0, 0, 0);
  for (int32_t index : {5, 7, 9, 11}) AddIndex(w, index);
  EXPECT_FALSE(w->m_canScroll);
  // With every row in view the wheel must leave the first row at 0.
  w->OnWheel(-1);
  EXPECT_EQ(w->m_firstRow, 0);
}

}  // namespace
}  // namespace misctest
