// The equipment and status windows: the slot hit test (the ammunition first), the drop rules
// (unidentified armour, ammunition, the exchange, the viewed player's window ending the drag),
// the highlights of an inventory drag, the release and cart-items buttons, double clicks, the
// open-equipment check box, the preview's layers and its turning headgear at two clock times,
// hostile look values; the status window's raise buttons, attack speed, help and pages.
#include <gtest/gtest.h>

#include "core/byte_order.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/skin_writer.h"
#include "engine/dib_draw_surface.h"
#include "ui/controls/ui_button.h"
#include "ui/wnd_info.h"
#include "windows/items/item_window_fixture.h"
#include "windows/items/ui_equip_wnd.h"
#include "windows/items/ui_status_wnd.h"

namespace {

using equipview::DropAction;
using itemtest::MakeItem;

// The ammunition box moves with the window's width. At 280 it starts at x 116, so 115 misses; at
// 60 it has moved left far enough to cover x 10 but not 29. The viewed player's window has no such
// box, so the same points give -1 or the column beneath.
TEST(EquipView, SlotHitTest) {
  struct Case {
    int x, y, w;
    bool view;
    int slot;
  } cases[] = {
      {10, 20, 280, false, 8},
      {10, 50, 280, false, 0},
      {29, 144, 280, false, 3},
      {260, 25, 280, false, 9},
      {274, 130, 280, false, 7},
      {130, 50, 280, false, 15},
      {130, 50, 280, true, -1},
      {116, 50, 280, false, 15},
      {115, 50, 280, false, -1},
      {130, 44, 280, false, -1},
      {30, 50, 280, false, -1},
      // A narrow window: the ammunition box lies over the left column and wins.
      {10, 50, 60, false, 15},
      {29, 50, 60, false, 0},
      {10, 50, 60, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(equipview::SlotAt(c.x, c.y, c.w, c.view), c.slot)
        << c.x << "," << c.y << " w " << c.w;
}

// The armour's variants each differ from it in one field, so a changed result can be put down to
// that field.
TEST(EquipView, DropRules) {
  ItemInfo armour = MakeItem(5, 2301, 1, 5);
  armour.m_location = 0x10;
  ItemInfo unidentified = armour;
  unidentified.m_isIdentified = 0;
  ItemInfo worn = armour;
  worn.m_wearLocation = 0x10;
  ItemInfo arrow = MakeItem(6, 1750, 500, 10);
  arrow.m_location = 0x8000;
  // Left unidentified on purpose: the same flag that stops the armour must not stop ammunition.
  arrow.m_isIdentified = 0;
  ItemInfo potion = MakeItem(7, 501, 3, 0);
  struct Case {
    const char* label;
    bool view, exchange;
    const ItemInfo* item;
    DropAction action;
  } cases[] = {
      {"armour", false, false, &armour, DropAction::kWear},
      {"unidentified armour", false, false, &unidentified, DropAction::kCancel},
      {"worn already", false, false, &worn, DropAction::kCancel},
      {"unidentified ammunition", false, false, &arrow, DropAction::kWearArrow},
      {"no location", false, false, &potion, DropAction::kCancel},
      {"while trading", false, true, &armour, DropAction::kCancel},
      {"the viewed player's window", true, false, &armour, DropAction::kCancel},
      {"no inventory item", false, false, nullptr, DropAction::kCancel},
  };
  for (const Case& c : cases)
    EXPECT_EQ(equipview::DropActionOf(c.view, c.exchange, c.item), c.action) << c.label;
}

// The bits can be set together, and then one release is chosen: falcon and mount at once give the
// falcon.
TEST(EquipView, ReleaseAndBalloon) {
  EXPECT_EQ(equipview::ReleaseOf(0), equipview::Release::kNone);
  EXPECT_EQ(equipview::ReleaseOf(0x08), equipview::Release::kCart);
  EXPECT_EQ(equipview::ReleaseOf(0x10 | 0x20), equipview::Release::kFalcon);  // falcon first
  EXPECT_EQ(equipview::ReleaseOf(0x20), equipview::Release::kMount);
  struct Case {
    int x, y, bx, by;
  } cases[] = {
      {10, 30, 6, -3}, {260, 60, 251, 23}, {140, 90, 120, 49}, {10, 118, 6, 75}, {10, 119, 6, 101}};
  // The expected heights run -3, 23, 49, 75, 101, which is 26 per row less 3. The last two cases
  // stand on a row's edge: y 118 still belongs to the fourth row and y 119 to the fifth.
  for (const Case& c : cases) {
    int bx = 0, by = 0;
    equipview::BalloonPoint(c.x, c.y, 280, &bx, &by);
    EXPECT_EQ(bx, c.bx) << c.x << "," << c.y;
    EXPECT_EQ(by, c.by) << c.x << "," << c.y;
  }
}

// Supplies real sprite files and a session with a worn sword, so the window's slots, drops and
// preview can be tested together. The session is global, so what the tests change in it is saved
// in SetUp and put back in TearDown.
class EquipWindow : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) {
      root_.Write(f.path, f.bytes);
      // The pieces drawn over the head with an upper or middle headgear: the goggles will do.
      const std::string goggles = "sprite/악세사리/남/남_고글";
      // Every goggles file is written again under three more names. Only the part of the path up
      // to the piece's name is replaced; substr keeps the rest, so the copies stay matched with
      // each other.
      if (f.path.compare(0, goggles.size(), goggles) == 0)
        for (const char* piece : {"_헬름", "_요정의귀", "_눈가리개"})
          root_.Write("sprite/악세사리/남/남" + std::string(piece) + f.path.substr(goggles.size()),
                      f.bytes);
    }
    g_readFolder = true;
    g_session.FillJobResourceNames();
    // Comes after the files are written, so that nothing cached by an earlier test is used in
    // their place.
    GetResourceManager()->UnloadAll();
    ItemInfo sword = MakeItem(20, 1116, 1, 4);
    // Worn at 0x02 and stored in slot 1; the click tests below find it there at the point (10,
    // 75).
    sword.m_location = sword.m_wearLocation = 0x02;
    g_session.m_equipSlots[1] = sword;
    ItemInfo twoHanded = MakeItem(21, 1151, 1, 4);
    // Two location bits, 0x02 and 0x20, so a drag of this weapon has to light two slots.
    twoHanded.m_location = 0x22;
    ItemInfo helm = MakeItem(22, 2220, 1, 5);
    helm.m_location = 0x100;
    helm.m_isIdentified = 0;
    g_session.m_inventory = {twoHanded, helm, MakeItem(23, 1750, 200, 10)};
    // Saved before a test body runs, as the tests overwrite the options, looks, sex and job.
    savedOptions_ = g_session.m_optionBits;
    savedLooks_ = g_session.m_spriteParts;
    savedSex_ = g_session.m_sex;
    savedJob_ = g_session.m_job;
  }
  void TearDown() override {
    g_session.m_equipSlots.fill(ItemInfo());
    g_session.m_optionBits = savedOptions_;
    g_session.m_spriteParts = savedLooks_;
    g_session.m_sex = g_session.m_sexCopy = savedSex_;
    g_session.m_job = savedJob_;
    g_session.m_equipOpenFlag = 0;
    // Drops the kit's sprites from the cache, so a later test does not meet them.
    GetResourceManager()->UnloadAll();
    ItemWindowTest::TearDown();
  }
  UIEquipWnd* Own() { return static_cast<UIEquipWnd*>(windowMgr.MakeWindow(WID_EQUIPWND)); }
  int32_t savedOptions_ = 0, savedSex_ = 0, savedJob_ = 0;
  std::array<int32_t, 8> savedLooks_{};
};

TEST_F(EquipWindow, OwnWindowGrowsForTheCheckBoxAndPlacesTheButtons) {
  UIEquipWnd* equip = Own();
  ASSERT_NE(equip, nullptr);
  EXPECT_EQ(equip->m_viewMode, 0);
  // The viewed player's window is 147 high; the own window adds 20 for the row with the check box,
  // hence 167.
  EXPECT_EQ(equip->m_h, 167);
  EXPECT_EQ(equip->m_extraHeight, 20);
  // Without cart, falcon or mount the release button is out of sight.
  EXPECT_EQ(equip->m_releaseButton->m_y, 167 - 60 + 230);
  // Hidden buttons are not destroyed but moved 230 down, past the bottom edge of a window 167
  // high.
  EXPECT_EQ(equip->m_cartButton->m_y, 167 - 80 + 230);
  g_session.m_optionBits = 0x08;
  // Changing the option bits alone moves nothing; the buttons are placed again when this message
  // arrives.
  equip->SendMsg(nullptr, UM_REFRESHEQUIPOPEN, 0, 0, 0, 0);
  EXPECT_EQ(equip->m_releaseButton->m_y, 167 - 60);
  EXPECT_EQ(equip->m_releaseButton->m_toolTip, GetMsgStr(223));
  EXPECT_EQ(equip->m_cartButton->m_y, 167 - 80);
  // The release request, refused while the own shop is open.
  windowMgr.MakeWindow(WID_MERCHANTITEMMYSHOPWND);
  // Cleared once the shop window is open, so the checks below see what the release button alone
  // causes.
  mode_.sent.clear();
  TakeChat();
  equip->SendMsg(nullptr, UM_COMMAND, 182, 0, 0, 0);
  EXPECT_TRUE(mode_.sent.empty());
  const auto chat = TakeChat();
  ASSERT_EQ(chat.size(), 1u);
  EXPECT_EQ(chat[0].first, GetMsgStr(525));
  EXPECT_EQ(chat[0].second, 0x0000FFu);
  windowMgr.DeleteWindow(WID_MERCHANTITEMMYSHOPWND);
  // The same command with the shop closed, which shows that the open shop was the reason for the
  // refusal.
  equip->SendMsg(nullptr, UM_COMMAND, 182, 0, 0, 0);
  EXPECT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_REQ_CART_OFF}));
  // The cart-items button opens and closes the cart.
  equip->SendMsg(nullptr, UM_COMMAND, 183, 0, 0, 0);
  EXPECT_NE(windowMgr.WindowOf(WID_MERCHANTITEMWND), nullptr);
  // A second press of the same button closes the cart, so the command is a toggle.
  equip->SendMsg(nullptr, UM_COMMAND, 183, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_MERCHANTITEMWND), nullptr);
  // The check box tells the server.
  mode_.sent.clear();
  equip->SendMsg(nullptr, UM_COMMAND, 147, 1, 0, 0);
  EXPECT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_REQ_EQUIP_OPEN}));
  EXPECT_EQ(mode_.sent[0].a, 1);
  // The box takes its state from the session's flag at a refresh, here without any click.
  g_session.m_equipOpenFlag = 1;
  equip->SendMsg(nullptr, UM_REFRESHEQUIPOPEN, 0, 0, 0, 0);
  EXPECT_EQ(equip->m_openCheck->m_state, 1);
}

TEST_F(EquipWindow, DropsAndClicks) {
  UIEquipWnd* equip = Own();
  // An unidentified helm ends the drag only; the arrows are worn through their own message.
  Drag(MM_DRAG_INVENTORY_ITEM, 22, 1);
  mode_.sent.clear();
  equip->DragAndDrop(50, 50, &mode_.m_dragInfo);
  EXPECT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_CANCEL_DRAG}));
  Drag(MM_DRAG_INVENTORY_ITEM, 23, 200);
  mode_.sent.clear();
  equip->DragAndDrop(50, 50, &mode_.m_dragInfo);
  // The order counts: the wear request goes out before the cancel ends the drag it came from. The
  // request names the item by its inventory index, 23.
  ASSERT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_WEAR_EQUIP_ARROW, MM_CANCEL_DRAG}));
  EXPECT_EQ(mode_.sent[0].a, 23);
  // Double clicks: an empty slot sends nothing, a worn sword is taken off from its slot.
  mode_.sent.clear();
  equip->OnLBtnDblClk(10, 20);
  EXPECT_TRUE(mode_.sent.empty());
  equip->OnLBtnDblClk(10, 75);
  ASSERT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_TAKEOFF_EQUIP}));
  // The request carries the slot number 1, not the sword's item index 20.
  EXPECT_EQ(mode_.sent[0].a, 1);
  // A single press on a worn item starts a drag of its own kind, distinct from an inventory drag.
  equip->OnLBtnDown(10, 75);
  EXPECT_EQ(mode_.m_dragType, DRAG_EQUIPMENT);
}

TEST_F(EquipWindow, AnInventoryDragLightsItsSlots) {
  UIEquipWnd* equip = Own();
  Drag(MM_DRAG_INVENTORY_ITEM, 21, 1);
  equip->OnMouseHover(140, 100);
  // Bit 1 (0x02) gives slot 1 and bit 5 (0x20) gives slot 5; unused entries hold -1.
  EXPECT_EQ(equip->m_highlights, (std::array<int32_t, 3>{1, 5, -1}));  // both hands
  mode_.SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
  // The highlights are worked out at each hover, so the mouse has to move once more after the drag
  // has ended before they are checked.
  equip->OnMouseHover(140, 100);
  EXPECT_EQ(equip->m_highlights, (std::array<int32_t, 3>{-1, -1, -1}));
}

TEST_F(EquipWindow, ViewedPlayersWindowEndsADropAndShowsHostileLooksSafely) {
  g_session.m_viewedCharName = "Peer";
  // Job and headgear ids outside their tables; head style 2 is in the kit.
  g_session.m_viewedLooks = {99999, 2, 100000, -1, 99999, 0, 0, 1};
  g_session.m_viewEquipSlots[1] = MakeItem(30, 1116, 1, 4);
  auto* view = static_cast<UIEquipWnd*>(windowMgr.MakeWindow(WID_VIEWEQUIPWND));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_viewMode, 1);
  // No check box row here, so the window keeps the height without the extra 20.
  EXPECT_EQ(view->m_h, 147);
  EXPECT_EQ(view->m_releaseButton, nullptr);
  EXPECT_EQ(view->GetSlotItemAt(10, 75).m_itemIndex, 30);
  EXPECT_EQ(view->GetSlotItemAt(130, 50).m_itemIndex, 0);  // no ammunition slot
  Drag(MM_DRAG_INVENTORY_ITEM, 21, 1);
  mode_.sent.clear();
  // The own window has a place for this two-handed sword, as the highlight test shows; here the
  // drop may do no more than end the drag.
  view->DragAndDrop(50, 50, &mode_.m_dragInfo);
  EXPECT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_CANCEL_DRAG}));
  EXPECT_EQ(mode_.m_dragType, 0);
  // A job outside the tables names no body and those headgear ids none: only the head is placed.
  SelectCharSlot v;
  SlotSprites s;
  // Layer 1 is the head, the one look value that has a sprite. The other layers must be left out,
  // not drawn from an index outside a table.
  for (const SlotBlit& b : view->PreviewBlits(&v, &s)) EXPECT_EQ(b.layer, 1);
  EXPECT_TRUE(v.actNames[0].empty());
  EXPECT_FALSE(v.actNames[1].empty());
  for (size_t layer = 2; layer < 5; ++layer) EXPECT_TRUE(v.actNames[layer].empty()) << layer;
  // Drawing has to get through with the body and headgear missing; there is nothing further to
  // compare.
  view->OnDraw();
  // The fixture's TearDown empties the own slots, not the viewed player's, so the test does it
  // itself.
  g_session.m_viewEquipSlots.fill(ItemInfo());
}

TEST_F(EquipWindow, PreviewTurnsTheAnimatedHeadgear) {
  g_session.m_job = 1;
  g_session.m_sex = g_session.m_sexCopy = 1;
  g_session.m_spriteParts = {2, 0, 0, 0, 0, 1, 270, 0};
  UIEquipWnd* equip = Own();
  SelectCharSlot v;
  SlotSprites s;
  // Builds the preview anew at every call, so a later call sees the clock's new time. Blits marked
  // special are passed over.
  const auto at = [&](int layer) {
    for (const SlotBlit& b : equip->PreviewBlits(&v, &s))
      if (b.layer == layer && b.special == 0) return b;
    // Layer -1 stands for "not found"; the ASSERT_EQ checks on the layer stop the test before such
    // a blit is used.
    return SlotBlit{-1};
  };
  const SlotBlit body = at(0), head = at(1), bottom = at(2);
  ASSERT_EQ(body.layer, 0);
  ASSERT_EQ(head.layer, 1);
  ASSERT_EQ(bottom.layer, 2);
  EXPECT_EQ(v.x, 141);
  // The preview stands 18 above the bottom of the part without the check box row: 167 - 20 - 18 =
  // 129.
  EXPECT_EQ(v.y, 167 - 20 - 18);
  const SlotBlit first = at(3);
  ASSERT_EQ(first.layer, 3);
  EXPECT_EQ(first.frame, 0);
  // 96 for a delay of 4 ticks makes 24 per tick, so the step lands exactly on the frame change.
  clock_.Advance(96);  // one frame of the cap's delay of 4 ticks
  const SlotBlit second = at(3);
  EXPECT_EQ(second.frame, 1);
  EXPECT_EQ(second.x, first.x + 2);
  clock_.Advance(96);
  // After two steps the animation is back at frame 0, so the cap's two frames repeat.
  EXPECT_EQ(at(3).frame, 0);
  // Drawn onto the window's surface: the body's pixels where the body stands.
  auto* surface = static_cast<CDibDrawSurface*>(equip->m_surface);
  // A point 10 right of and 10 below the body's corner, turned into an index into the row-by-row
  // pixel array.
  const size_t pixel = size_t(body.y + 10) * size_t(surface->GetWidth()) + size_t(body.x + 10);
  // Read before OnDraw, as the test compares the same pixel before and after drawing.
  const uint32_t before = surface->GetBits()[pixel];
  equip->OnDraw();
  EXPECT_NE(surface->GetBits()[pixel], before);
}

// A raise button needs a value below 99, a cost above 0 and enough points. The row 98, 10, 10 sits
// on two of these limits at once: the last value that can be raised, with a cost equal to the
// points.
TEST(StatusView, RaiseButtonsAttackSpeedAndHelp) {
  struct Case {
    int32_t value, cost, points;
    bool shown;
  } cases[] = {{50, 5, 10, true},
               {99, 5, 10, false},
               {50, 0, 10, false},
               {50, 11, 10, false},
               {98, 10, 10, true}};
  for (const Case& c : cases)
    EXPECT_EQ(statusview::RaiseShown(c.value, c.cost, c.points), c.shown)
        << c.value << " " << c.cost;
  // Both results fit (2000 - value) / 10: 1500 gives 50 and 2000 gives 0, so a smaller stored
  // value shows as a higher speed.
  EXPECT_EQ(statusview::ShownAttackSpeed(1500), 50);
  EXPECT_EQ(statusview::ShownAttackSpeed(2000), 0);
  int bx = 0, by = 0;
  EXPECT_EQ(statusview::HelpAt(30, 40, &bx, &by), 249);
  EXPECT_EQ(bx, 25);
  // The help text is placed 19 above its area's top edge, which lies at y 38. The scan over the
  // skin's page below relies on the same distance.
  EXPECT_EQ(by, 38 - 19);
  EXPECT_EQ(statusview::HelpAt(200, 75, &bx, &by), 263);
  EXPECT_EQ(statusview::HelpAt(199, 86, &bx, &by), 0);
}

// The kit's first status page names every value where the window's help areas lie (the page is
// drawn 17 below the window's top): each area holds ink, and a row without an area holds none.
TEST(StatusView, TheKitsFirstPageNamesEachHelpArea) {
  std::vector<datakit::SampleFile> files;
  datakit::SkinWriter::AddTradeWindowPictures(&files);
  std::vector<uint8_t> bmp;
  for (const datakit::SampleFile& f : files)
    if (f.name == "texture/유저인터페이스/basic_interface/statwin0_bg.bmp") bmp = f.bytes;
  // The BMP headers take 54 bytes, so this guards the reads of width and height at offsets 18 and
  // 22.
  ASSERT_GT(bmp.size(), 54u);
  const int w = int(ReadU32(&bmp[18])), h = int(ReadU32(&bmp[22]));
  // BMP rows are padded to a multiple of 4 bytes: a width of 3 pixels needs 9 bytes and takes 12.
  const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
  // An exact size means 24-bit rows with nothing after them, which keeps every lookup in pixel
  // inside the buffer.
  ASSERT_EQ(bmp.size(), 54 + stride * size_t(h));
  const auto pixel = [&](int x, int y) {  // bottom-up rows of blue, green, red
    // The last stored row is the top of the picture, so y 0 reads row h - 1.
    const uint8_t* p = &bmp[54 + stride * size_t(h - 1 - y) + size_t(x) * 3];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  // The top left pixel serves as the background colour; whatever differs from it counts as ink.
  const uint32_t paper = pixel(0, 0);
  const auto inked = [&](int x0, int y0, int x1, int y1) {  // window coordinates
    int n = 0;
    // Limited to the part of the window that the picture covers, so an area near the edge cannot
    // read outside it.
    for (int y = std::max(y0, 17); y < std::min(y1, 17 + h); ++y)
      for (int x = x0; x < std::min(x1, w); ++x) n += pixel(x, y - 17) != paper;
    return n;
  };
  int areas = 0;
  for (int y = 17; y < 17 + h; ++y)
    for (int x = 0; x < w; ++x) {
      int bx = 0, by = 0;
      const int32_t msg = statusview::HelpAt(x, y, &bx, &by);
      // Every point of an area reports the same corner. From the case above, (30, 40) reports (25,
      // 19), so that area is counted only when the scan reaches x 25, y 38.
      if (msg == 0 || bx != x || by + 19 != y) continue;  // each area once, at its corner
      ++areas;
      EXPECT_GT(inked(bx, y, bx + 28, y + 13), 10) << "help " << msg << " at " << x << "," << y;
    }
  EXPECT_EQ(areas, 16);
  EXPECT_EQ(inked(199, 86, 280, 120), 0) << "the right column ends at the attack speed";
}

class StatusWindow : public itemtest::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    // Together with the costs and the 10 points, the values cover the rule: the first is at its
    // limit of 99, the fourth costs 11, the fifth has cost 0, and the other three can be raised.
    g_session.m_stats = {99, 40, 30, 1, 1, 1};
    g_session.m_statCosts = {12, 5, 4, 11, 0, 2};
    g_session.m_statusPoints = 10;
    // Made last, so the window finds the values already in the session when it places its buttons.
    status_ = static_cast<UIStatusWnd*>(windowMgr.MakeWindow(WID_STATUSWND));
  }
  void TearDown() override {
    g_session.m_stats.fill(0);
    g_session.m_statCosts.fill(0);
    g_session.m_statusPoints = 0;
    ItemWindowTest::TearDown();
  }
  UIStatusWnd* status_ = nullptr;
};

TEST_F(StatusWindow, RaiseButtonsFollowTheRule) {
  ASSERT_NE(status_, nullptr);
  // A button that may not be used is moved 340 to the left, to x -252, outside the window.
  const int xs[6] = {88 - 340, 88, 88, 88 - 340, 88 - 340, 88};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(status_->m_raiseButtons[size_t(k)]->m_x, xs[k]) << k;
  mode_.sent.clear();
  status_->SendMsg(nullptr, UM_COMMAND, 140, 0, 0, 0);  // AGI
  ASSERT_EQ(mode_.Ids(), (std::vector<int32_t>{MM_REQ_STATUS_UP}));
  // Command 140 belongs to the second statistic, which is sent as 14 with a step of 1.
  EXPECT_EQ(mode_.sent[0].a, 14);
  EXPECT_EQ(mode_.sent[0].b, 1);
  ASSERT_EQ(requests_.sent.size(), 1u);
  EXPECT_EQ(requests_.sent[0][0], 0xBB);
  mode_.sent.clear();
  // The button is out of sight, yet its command can still arrive, so the rule is checked again
  // when the command is handled.
  status_->SendMsg(nullptr, UM_COMMAND, 142, 0, 0, 0);  // INT costs 11 of 10
  EXPECT_TRUE(mode_.sent.empty());
}

TEST_F(StatusWindow, PagesAndFolding) {
  status_->OnLBtnDown(10, 50);
  EXPECT_EQ(status_->m_page, 1);
  for (UIBitmapButton* b : status_->m_raiseButtons) EXPECT_EQ(b->m_x, -252);
  // A refresh on the second page must leave the buttons hidden, even those whose statistic could
  // be raised.
  status_->SendMsg(nullptr, UM_REFRESHSTATUS, 0, 0, 0, 0);
  EXPECT_EQ(status_->m_raiseButtons[1]->m_x, -252);
  status_->OnLBtnDown(10, 20);
  EXPECT_EQ(status_->m_page, 0);
  EXPECT_EQ(status_->m_raiseButtons[1]->m_x, 88);
  // A double click on the title bar folds the window down to 17.
  status_->OnLBtnDblClk(50, 5);
  EXPECT_EQ(status_->m_h, 17);
  status_->StoreWndInfo();
  EXPECT_EQ(windowMgr.STATUSWNDINFO.h, 17);
  // The open height is stored beside the folded one, so a folded window can still return to 120.
  EXPECT_EQ(windowMgr.STATUSWNDINFO.orgHeight, 120);
  status_->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
  EXPECT_EQ(status_->m_h, 120);
}

}  // namespace
