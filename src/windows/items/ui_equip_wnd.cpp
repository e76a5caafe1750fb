// The equipment window and its character preview.
#include "windows/items/ui_equip_wnd.h"

#include <algorithm>

#include "actor/actor_predicates.h"
#include "engine/draw_surface.h"
#include "engine/formats/act_res.h"
#include "engine/formats/bitmap_res.h"
#include "engine/formats/pal_res.h"
#include "engine/formats/spr_res.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "login/login_window_util.h"
#include "login/ui_select_char_wnd.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_window_mgr.h"
#include "ui/wnd_info.h"
#include "windows/items/item_name_text.h"
#include "windows/items/ui_item_list_wnd.h"

namespace {

constexpr int32_t kMsgOwnTitle = 104;
constexpr int32_t kMsgViewedTitle = 1361;
constexpr int32_t kMsgOpenCheck = 1362;
constexpr int32_t kMsgItemCount = 183;
constexpr int32_t kMsgCloseShop = 525;
constexpr int32_t kMsgReleaseCart = 223, kMsgReleaseFalcon = 441, kMsgDismount = 442;
constexpr int32_t kMsgCartItems = 237;
// Height of the folded window, which is just the title bar: the background is drawn from y 17 and
// clicks at y 16 or less belong to the title.
constexpr int kEquipFolded = 17;
constexpr int kBaseHeight = 147;
// Added to a button's y to hide it below the window's bottom edge; the button stays a child and
// comes back when moved without it.
constexpr int kOutOfSight = 230;
constexpr int32_t kOpenCheckId = 147, kReleaseId = 182, kCartItemsId = 183;

}  // namespace

namespace equipview {

// Built once, on the first call. Each entry holds the slot, its hit box, the icon position and the
// name position. Rows are 26 pixels apart but the boxes span 24, so the two pixels between rows
// belong to no slot. Entries run 8, 0 to 3, 9, 4 to 7, so a slot must be found by its `slot` field
// and not by position.
const std::vector<SlotPlace>& SlotPlaces() {
  static const std::vector<SlotPlace> places = [] {
    std::vector<SlotPlace> p;
    p.push_back({8, 6, 17, 29, 40, 6, 18, 33, 25});
    for (int k = 0; k < 4; ++k)
      p.push_back({k, 6, 43 + 26 * k, 29, 66 + 26 * k, 6, 44 + 26 * k, 33, 51 + 26 * k});
    p.push_back({9, 251, 17, 274, 40, 251, 18, 172, 25});
    for (int k = 0; k < 4; ++k)
      p.push_back({4 + k, 251, 43 + 26 * k, 274, 66 + 26 * k, 251, 44 + 26 * k, 172, 51 + 26 * k});
    return p;
  }();
  return places;
}

// Returns 0 to 9 for the columns, 15 for the ammunition box of the own window, or -1 for no slot.
// With w 280 the ammunition box takes x 116 to 138 and y 45 to 67, while the column boxes include
// their edges.
int SlotAt(int x, int y, int w, bool viewMode) {
  // The ammunition box is exclusive on all sides and comes before the columns.
  if (!viewMode && x > w / 2 - 25 && x < w / 2 - 1 && y > 44 && y < 68) return 15;
  for (const SlotPlace& p : SlotPlaces())
    if (x >= p.left && x <= p.right && y >= p.top && y <= p.bottom) return p.slot;
  return -1;
}

DropAction DropActionOf(bool viewMode, bool exchangeOpen, const ItemInfo* item) {
  // The viewed player's window ends the drag too: an inventory drag left live after the release
  // would throw the item to the ground at the next click in the world.
  if (viewMode || exchangeOpen || !item || item->m_itemIndex == 0) return DropAction::kCancel;
  // These types are decided before the location and identified tests below, so they go out as
  // ammunition whatever those fields say.
  const int32_t type = item->m_itemType;
  if (type == 10 || type == 16 || type == 17) return DropAction::kWearArrow;
  // Wearing needs a place to wear the item, an item not already worn, and one that is identified.
  if (item->m_location != 0 && item->m_wearLocation == 0 && item->m_isIdentified)
    return DropAction::kWear;
  return DropAction::kCancel;
}

// The first match wins, so a character with both a cart and a falcon releases the cart first. The
// button's tooltip and its click both ask here and therefore agree.
Release ReleaseOf(int32_t optionBits) {
  if (HasCart(optionBits)) return Release::kCart;
  if (IsOptBit4(optionBits)) return Release::kFalcon;
  if (IsRiding(optionBits)) return Release::kMount;
  return Release::kNone;
}

// Picks the balloon's corner from the pointer: x by thirds of the window, y 20 pixels above the
// top of the slot row. With w 280, the point (200, 50) gives x 251 and y 23, for the row that
// starts at 43.
void BalloonPoint(int x, int y, int w, int* bx, int* by) {
  *bx = x < w / 3 ? 6 : x >= 2 * w / 3 ? 251 : w / 2 - 20;
  *by = y <= 40 ? -3 : y <= 66 ? 23 : y <= 92 ? 49 : y < 119 ? 75 : 101;
}

Look OwnLook() {
  Session& s = g_session;
  Look l;
  l.job = s.GetJob();
  l.sex = s.GetSex();
  l.head = s.m_spriteParts[0];
  l.bodyPalette = s.m_spriteParts[3];
  l.hairPalette = s.m_spriteParts[4];
  l.bottom = s.m_spriteParts[5];
  l.top = s.m_spriteParts[6];
  l.middle = s.m_spriteParts[7];
  return l;
}

// The order differs from the session's own sprite parts: here the hair palette comes before the
// body palette and the sex is last, so the two index lists cannot be shared.
Look ViewedLook() {
  const std::array<int32_t, 8>& v = g_session.m_viewedLooks;
  Look l;
  l.job = v[0];
  l.head = v[1];
  l.bottom = v[2];
  l.top = v[3];
  l.middle = v[4];
  l.hairPalette = v[5];
  l.bodyPalette = v[6];
  l.sex = v[7];
  return l;
}

SelectCharSlot PreviewView(const Look& look, int w, int h, int extraHeight) {
  const Session& s = g_session;
  SelectCharSlot v;
  // The name builders take the head by address, so they get this local copy; later calls, the hair
  // palette's included, use whatever value it then holds.
  int32_t head = look.head;
  // Every name builder checks its table: an id outside one gives an empty, skipped layer.
  v.actNames[0] = s.GetBodyActName(look.job, look.sex);
  v.sprNames[0] = s.GetBodySprName(look.job, look.sex);
  v.actNames[1] = s.GetHeadActName(look.job, &head, look.sex);
  v.sprNames[1] = s.GetHeadSprName(look.job, &head, look.sex);
  // This order fills name layers 2, 3 and 4 and has to match between the act and sprite names.
  const int32_t headgear[3] = {look.bottom, look.top, look.middle};
  for (int i = 0; i < 3; ++i) {
    v.actNames[size_t(2 + i)] = s.GetAccessoryActName(look.job, &head, look.sex, headgear[i]);
    v.sprNames[size_t(2 + i)] = s.GetAccessorySprName(look.job, &head, look.sex, headgear[i]);
  }
  v.bodyPalette = look.bodyPalette;
  // Palette 0 means no replacement, and its name stays empty.
  v.bodyPaletteName = v.bodyPalette ? s.GetBodyPaletteName(look.job, look.sex, v.bodyPalette) : "";
  v.hairPalette = look.hairPalette;
  v.hairPaletteName =
      v.hairPalette ? s.GetHairPaletteName(head, look.job, look.sex, v.hairPalette) : "";
  v.action = 0;
  v.frame = 0;
  v.x = w / 2 + 1;
  // Taking the extra strip off keeps the character in place above it: the own window gives 167 -
  // 20 - 18 = 129.
  v.y = h - extraHeight - 18;
  return v;
}

std::vector<SlotBlit> PlacePreview(const SelectCharSlot& view, const SlotSprites& sprites,
                                   const Look& look, uint32_t elapsedMs) {
  return PlaceSlotCharacter(view, sprites, look.top, look.middle, elapsedMs);
}

// Draws the placements in list order, so later ones cover earlier ones. A placement whose act,
// sprite or image is missing is skipped and the rest still appear.
void DrawPreview(CDrawSurface* surface, const SlotSprites& s, const std::vector<SlotBlit>& blits) {
  if (!surface) return;
  for (const SlotBlit& b : blits) {
    // A nonzero `special` selects the special arrays and is itself the index; 0 means an ordinary
    // layer, indexed by `layer`.
    const CActRes* act = b.special ? s.specialActs[size_t(b.special)] : s.acts[size_t(b.layer)];
    const CSprRes* spr = b.special ? s.specialSprs[size_t(b.special)] : s.sprs[size_t(b.layer)];
    if (!act || !spr) continue;
    const CActLayer& layer = act->GetFrame(b.action, b.frame).GetLayer(b.frameLayer);
    const SprImg* image = spr->GetImage(layer.kind, layer.imageIndex);
    if (!image) continue;
    const uint32_t* palette = spr->m_pal;
    // Only the body (layer 0) and the head (layer 1) can have their palette replaced; headgear and
    // special layers keep their sprite's own.
    if (b.special == 0 && b.layer == 0 && s.bodyPalette) palette = s.bodyPalette->m_pal;
    if (b.special == 0 && b.layer == 1 && s.hairPalette) palette = s.hairPalette->m_pal;
    // One layer, its image's top-left corner at the placement: the surface centres a frame's
    // first layer on the point it is given.
    CActFrame one;
    one.m_layers = {layer};
    one.m_numLayers = 1;
    // Half the image size turns the top-left corner into the centre the surface expects: an image
    // 41 wide at x 100 is drawn around x 120.
    surface->DrawActFrame(b.x + image->width / 2, b.y + image->height / 2, spr, &one, palette);
  }
}

}  // namespace equipview

// A nonzero mode shows the viewed player's equipment: no check box or release and cart buttons,
// and no dragging or taking off.
UIEquipWnd::UIEquipWnd(int32_t viewMode) : m_viewMode(viewMode) {}

// While folded, m_h is only 17, so the stored height is used and the buttons and preview are laid
// out as if the window were open.
int UIEquipWnd::FullHeight() const { return m_h == kEquipFolded ? m_orgHeight : m_h; }

void UIEquipWnd::OnCreate(int w, int h) {
  // Start of the preview's animation clock; PreviewBlits passes on the time elapsed since then.
  m_createTime = plat::TimeMs();
  if (!m_viewMode) {
    m_extraHeight = 20;
    Resize(w, kBaseHeight + m_extraHeight);
    // Read again after the resize, because the check box position and the stored unfolded height
    // both depend on the new height.
    h = m_h;
    m_openCheck = new UICheckBox;
    m_openCheck->Create(80, 12);
    m_openCheck->SetBitmapsAndText(uictl::UIName("checkbox_1.bmp").c_str(),
                                   uictl::UIName("checkbox_0.bmp").c_str(),
                                   GetMsgStr(kMsgOpenCheck));
    m_openCheck->Move(10, h - 15);
    m_openCheck->SetId(kOpenCheckId);
    m_openCheck->m_state = g_session.m_equipOpenFlag ? 1 : 0;
    AddChild(m_openCheck);
  }
  itemgrid::AddSysButton(this, 134, "base", 3, "");
  itemgrid::AddSysButton(this, 136, "mini", 252, m_viewMode ? "" : "Ctrl+Q");
  itemgrid::AddSysButton(this, 135, "close", 266, m_viewMode ? "" : "Alt+Q");
  m_orgHeight = h;
  if (!m_viewMode) {
    const std::string folder = "basic_interface\\";
    // Both buttons start at 0, 0; PlaceButtons below gives them their real position and tooltip.
    m_releaseButton = loginui::AddButton(this, kReleaseId, folder + "btn_off", 0, 0,
                                         folder + "btn_off", folder + "btn_off");
    m_cartButton = loginui::AddButton(this, kCartItemsId, folder + "btn_items_off", 0, 0,
                                      folder + "btn_items_on", folder + "btn_items_on");
    PlaceButtons();
  }
  m_highlights = {-1, -1, -1};
}

// Must run again whenever the option bits may have changed, as it decides which buttons show. It
// does nothing for a button that was not created, as in the viewed player's window.
void UIEquipWnd::PlaceButtons() {
  const int h = FullHeight();
  const int32_t options = g_session.m_optionBits;
  const equipview::Release release = equipview::ReleaseOf(options);
  if (m_releaseButton) {
    // Indexed by the Release value, so the order must stay none, cart, falcon, mount; 0 means no
    // tooltip.
    static constexpr int32_t kTips[] = {0, kMsgReleaseCart, kMsgReleaseFalcon, kMsgDismount};
    const int32_t tip = kTips[size_t(release)];
    m_releaseButton->SetToolTip(tip ? GetMsgStr(tip) : "");
    // With a full height of 167 the button sits at y 107, or at 337, out of view, when there is
    // nothing to release.
    m_releaseButton->Move(m_w / 2 - 18,
                          h - 20 - 40 + (release == equipview::Release::kNone ? kOutOfSight : 0));
  }
  if (m_cartButton) {
    const bool cart = HasCart(options);
    m_cartButton->SetToolTip(cart ? GetMsgStr(kMsgCartItems) : "");
    m_cartButton->Move(m_w / 2 - 14, h - 20 - 60 + (cart ? 0 : kOutOfSight));
  }
}

// Redraws on every process step, since the preview's frame depends on the elapsed time and nothing
// else would trigger the animation.
void UIEquipWnd::OnProcess() { Invalidate(); }

// Gives a copy, so callers may change it freely. A point on no slot gives a default item, which
// callers detect by item index 0.
ItemInfo UIEquipWnd::GetSlotItemAt(int x, int y) const {
  const int slot = equipview::SlotAt(x, y, m_w, m_viewMode != 0);
  if (slot < 0) return ItemInfo();
  return m_viewMode ? g_session.GetViewEquipItem(slot) : g_session.GetEquipItem(slot);
}

// Fills `view` and `sprites` for the caller as well: the returned placements only hold indices
// into `sprites`, so they must be drawn with that same set.
std::vector<SlotBlit> UIEquipWnd::PreviewBlits(SelectCharSlot* view, SlotSprites* sprites) const {
  const equipview::Look look = m_viewMode ? equipview::ViewedLook() : equipview::OwnLook();
  *view = equipview::PreviewView(look, m_w, FullHeight(), m_extraHeight);
  *sprites = LoadSlotSprites(*view, look.sex, 5, look.top, look.middle);
  return equipview::PlacePreview(*view, *sprites, look, plat::TimeMs() - m_createTime);
}

void UIEquipWnd::OnDraw() {
  if (const CBitmapRes* bar = itemgrid::BasicBitmap("titlebar_fix.bmp"))
    DrawBitmap(0, 0, bar, false);
  const std::string title =
      m_viewMode ? FormatMsgStr(kMsgViewedTitle, {g_session.m_viewedCharName.c_str()})
                 : std::string(GetMsgStr(kMsgOwnTitle));
  // The white copy goes first, one pixel right and down, so that the black title lies over it as a
  // highlight.
  TextOutA(17, 4, title.c_str(), 0, 0, 12, 0xFFFFFF);
  TextOutA(16, 3, title.c_str(), 0, 0, 12, 0);
  if (m_h == kEquipFolded) return;
  if (const CBitmapRes* bg =
          itemgrid::BasicBitmap(m_viewMode ? "equipwin_bg.bmp" : "equipwin_bg2.bmp"))
    DrawBitmap(0, 17, bg, false);
  // Unused entries are -1, and slots above 9 have no row here, so both are skipped. Slot 6 is
  // marked at x 248, y 51 + 26 * 2 = 103.
  if (const CBitmapRes* invert = itemgrid::BasicBitmap("item_invert.bmp"))
    for (int32_t slot : m_highlights) {
      if (slot < 0 || slot > 9) continue;
      const bool left = slot <= 3 || slot == 8;
      DrawBitmap(left ? 4 : 248, slot <= 7 ? 51 + 26 * (slot % 4) : 25, invert, false);
    }
  for (int n = 0; n < 10; ++n) {
    const int slot = n;  // 0 to 7, then 8 and 9
    const ItemInfo item =
        m_viewMode ? g_session.GetViewEquipItem(slot) : g_session.GetEquipItem(slot);
    // A slot is drawn only when it holds exactly one piece.
    if (item.m_itemIndex == 0 || item.m_num != 1) continue;
    for (const equipview::SlotPlace& p : equipview::SlotPlaces()) {
      if (p.slot != slot) continue;
      DrawItemBitmap(p.iconX, p.iconY, item, 0);
      ItemNameRuns runs;
      BuildItemNameRuns(item, false, &runs);
      DrawItemRunsInWidth(p.nameX, p.nameY, 70, runs, 0, 12);
    }
  }
  SelectCharSlot view;
  SlotSprites sprites;
  const std::vector<SlotBlit> blits = PreviewBlits(&view, &sprites);
  equipview::DrawPreview(m_surface, sprites, blits);
  if (m_viewMode) return;
  // Ammunition lies in the inventory and not in a slot, and the session keeps just its index, so
  // that index is checked before the item is fetched.
  if (!g_session.HasInventoryItem(g_session.m_arrowIndex)) return;
  const ItemInfo ammunition = g_session.GetInventoryItem(g_session.m_arrowIndex);
  if (ammunition.m_itemIndex == 0) return;
  DrawItemBitmap(m_w / 2 - 25, 44, ammunition, 0);
  DrawItemText(m_w / 2 - 25, 68, ammunition, 0, false);
}

void UIEquipWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) {
    UIFrameWnd::OnLBtnDown(x, y);
    return;
  }
  if (m_viewMode) return;
  const ItemInfo item = GetSlotItemAt(x, y);
  // The message names the item by its wear location, not by its inventory index.
  if (item.m_itemIndex != 0 && item.m_num > 0)
    itemdrag::Send(MM_DRAG_EQUIPPED_ITEM, intptr_t(item.m_wearLocation));
}

void UIEquipWnd::OnLBtnDblClk(int x, int y) {
  if (y <= 16) {
    SendMsg(this, UM_COMMAND, 136, 0, 0, 0);
    return;
  }
  if (m_viewMode) return;
  const ItemInfo item = GetSlotItemAt(x, y);
  // An item covering several slots is named by the first of them, whichever one was clicked.
  if (item.m_itemIndex != 0 && item.m_num > 0)
    itemdrag::Send(MM_TAKEOFF_EQUIP, Session::GetSlotsOfLocation(item.m_wearLocation)[0]);
}

// Has no view mode test, so the item information opens for the viewed player's items too.
void UIEquipWnd::OnRBtnDown(int x, int y) {
  const ItemInfo item = GetSlotItemAt(x, y);
  if (item.m_itemIndex == 0) return;
  itemgrid::ShowItemInfo(this, item);
}

void UIEquipWnd::OnMouseMove(int x, int y) {
  UIFrameWnd::OnMouseMove(x, y);
  OnMouseHover(x, y);
}

void UIEquipWnd::OnMouseHover(int x, int y) {
  ItemInfo item = GetSlotItemAt(x, y);
  if (item.m_itemIndex != 0) {
    // The colour is taken before the copy is marked identified, so it still reflects the item's
    // real state, while the name below is built as for an identified item.
    const uint32_t color = itemname::WindowColorOfArgb(Session::GetItemTextColor(&item));
    item.m_isIdentified = 1;
    char name[ItemInfo::kNameBufferSize];
    item.GetFullName(name);
    const std::string text =
        item.m_num > 1 ? FormatMsgStr(kMsgItemCount, {name, item.m_num}) : name;
    int bx = 0, by = 0;
    equipview::BalloonPoint(x, y, m_w, &bx, &by);
    uictl::ShowBalloon(this, bx, by, text.c_str(), color);
  }
  // The marks are worked out afresh on each hover, and a redraw is asked for only when they
  // differ. Without an inventory drag, or with the pointer outside the window, they go back to -1.
  const std::array<int32_t, 3> before = m_highlights;
  m_highlights = {-1, -1, -1};
  const DragInfo* drag = itemdrag::Record();
  const bool inside = x >= 0 && y >= 0 && x < m_w && y < m_h;
  if (drag && itemdrag::Kind() == DRAG_INVENTORY && inside) {
    const ItemInfo dragged = g_session.GetInventoryItem(drag->index);
    m_highlights = Session::GetSlotsOfLocation(dragged.m_location);
  }
  if (m_highlights != before) Invalidate();
}

// The drop point is ignored: the item's own location decides where it is worn, so it can be
// dropped anywhere on the window. The index is checked against the inventory first, as the item
// may be gone by the time of the drop.
void UIEquipWnd::DragAndDrop(int, int, const DragInfo* drag) {
  const bool inventory =
      drag && itemdrag::Kind() == DRAG_INVENTORY && g_session.HasInventoryItem(drag->index);
  const ItemInfo item = inventory ? g_session.GetInventoryItem(drag->index) : ItemInfo();
  switch (equipview::DropActionOf(m_viewMode != 0, windowMgr.WindowOf(WID_EXCHANGEWND) != nullptr,
                                  inventory ? &item : nullptr)) {
    case equipview::DropAction::kWearArrow:
      itemdrag::Send(MM_WEAR_EQUIP_ARROW, item.m_itemIndex, intptr_t(item.m_location));
      break;
    case equipview::DropAction::kWear:
      itemdrag::Send(MM_WEAR_EQUIP, item.m_itemIndex, intptr_t(item.m_location));
      break;
    case equipview::DropAction::kCancel:
      break;
  }
  // Reached by every outcome, including a sent wear request, so no drag outlives the drop.
  itemdrag::Cancel();
}

void UIEquipWnd::Fold() { itemgrid::ToggleFold(this, &m_orgHeight, kEquipFolded); }

void UIEquipWnd::StoreWndInfo() {
  if (!m_wndInfo) return;
  // Folded state is not stored by itself: a height of 17 beside an unfolded height of 167 is what
  // tells UM_SETINFO to fold the window again.
  m_wndInfo->x = m_x;
  m_wndInfo->y = m_y;
  m_wndInfo->w = m_w;
  m_wndInfo->h = m_h;
  m_wndInfo->orgHeight = m_orgHeight;
}

int UIEquipWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                        intptr_t a4) {
  switch (message) {
    case UM_COMMAND:
      switch (a1) {
        case 135:
          // This deletes the window handling the message, so nothing after it on the way out may
          // use a member.
          windowMgr.DeleteWindow(m_viewMode ? WID_VIEWEQUIPWND : WID_EQUIPWND);
          break;
        case 136:
          Fold();
          break;
        case kOpenCheckId:
          if (!m_viewMode) itemdrag::Send(MM_REQ_EQUIP_OPEN, a2);
          break;
        case kReleaseId:
          // While the shop window is open nothing is released; the chat is shown and gets a line
          // instead.
          if (windowMgr.WindowOf(WID_MERCHANTITEMMYSHOPWND)) {
            windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
            windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(kMsgCloseShop)),
                              0x0000FF, 0, 0);
          } else {
            // The option bits are read again at the click, so the request fits the present state
            // even if the tooltip is out of date.
            switch (equipview::ReleaseOf(g_session.m_optionBits)) {
              case equipview::Release::kCart:
                itemdrag::Send(MM_REQ_CART_OFF);
                break;
              case equipview::Release::kFalcon:
                itemdrag::Send(MM_REQ_CART_OFF2);
                break;
              case equipview::Release::kMount:
                itemdrag::Send(MM_REQ_CART_OFF3);
                break;
              case equipview::Release::kNone:
                break;
            }
          }
          PlaceButtons();
          Invalidate();
          break;
        case kCartItemsId:
          // Works as a toggle: an open cart window is closed, and only when there was none to
          // close is one made, provided the character has a cart.
          if (!windowMgr.DeleteWindow(WID_MERCHANTITEMWND) && HasCart(g_session.m_optionBits))
            windowMgr.MakeWindow(WID_MERCHANTITEMWND);
          break;
        default:
          break;
      }
      return 0;
    case UM_SETINFO: {
      auto* record = reinterpret_cast<FoldWndInfo*>(a1);
      if (!record) return 0;
      // The pointer is kept, not copied, and StoreWndInfo writes through it, so the record must
      // outlive its use by this window.
      m_wndInfo = record;
      windowMgr.CheckWndInfo(record);
      // Command 136 toggles, so this relies on the window still being unfolded, as OnCreate leaves
      // it.
      if (record->h != record->orgHeight) SendMsg(this, UM_COMMAND, 136, 0, 0, 0);
      Move(record->x, record->y);
      return 0;
    }
    // Brings the check box back in line with the session's flag, and the buttons with the option
    // bits.
    case UM_REFRESHEQUIPOPEN:
      if (!m_viewMode && m_openCheck) {
        m_openCheck->m_state = g_session.m_equipOpenFlag ? 1 : 0;
        m_openCheck->Invalidate();
      }
      PlaceButtons();
      Invalidate();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
