// The item grid base: geometry, scroll, resize, frame drawing, hit tests and the drag helpers.
#include "windows/items/ui_item_list_wnd.h"

#include <algorithm>

#include "actor/actor_predicates.h"
#include "core/mode_manager.h"
#include "engine/formats/bitmap_res.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "login/login_window_util.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_dock_group.h"
#include "ui/ui_window_mgr.h"

namespace itemgrid {

// The second picture serves both mouse over and pressed, so with onePicture the button looks the
// same in all three states.
UIBitmapButton* AddBasicButton(UIWindow* parent, int id, const char* name, int x, int y,
                               bool onePicture) {
  const std::string base = std::string("basic_interface\\") + name;
  const std::string other = onePicture ? base : base + "_a";
  return loginui::AddButton(parent, id, base, x, y, other, other);
}

void DrawTitleTiles(UIWindow* w) {
  const CBitmapRes* left = BasicBitmap("titlebar_left.bmp", true);
  const CBitmapRes* right = BasicBitmap("titlebar_right.bmp", true);
  const CBitmapRes* mid = BasicBitmap("titlebar_mid.bmp", true);
  // Middle tiles go down first because the last may run past x = w - 12 and the right corner has
  // to cover it: at width 280, CeilDiv(256, 12) = 22 tiles end at x 276.
  if (mid)
    for (int i = 0, n = CeilDiv(w->m_w - 24, 12); i < n; ++i) w->DrawBitmap(12 + 12 * i, 0, mid, false);
  if (left) w->DrawBitmap(0, 0, left, false);
  if (right) w->DrawBitmap(w->m_w - right->m_width, 0, right, false);
}

void DrawButtonBarTiles(UIWindow* w, bool second, bool throughSkin) {
  const CBitmapRes* left = BasicBitmap(second ? "btnbar_left2.bmp" : "btnbar_left.bmp", throughSkin);
  const CBitmapRes* right =
      BasicBitmap(second ? "btnbar_right2.bmp" : "btnbar_right.bmp", throughSkin);
  const CBitmapRes* mid = BasicBitmap(second ? "btnbar_mid2.bmp" : "btnbar_mid.bmp", throughSkin);
  const int width = w->m_w, height = w->m_h;
  // Same order as the title bar, with 21-pixel tiles: at width 280, 12 tiles run from x 21 to 273
  // and the right corner is drawn over the end. Each picture sits on the bottom edge by its own
  // height.
  if (mid)
    for (int i = 0, n = CeilDiv(width - 42, 21); i < n; ++i)
      w->DrawBitmap(21 * (i + 1), height - mid->m_height, mid, false);
  if (left) w->DrawBitmap(0, height - left->m_height, left, false);
  if (right) w->DrawBitmap(width - right->m_width, height - right->m_height, right, false);
}

namespace {
// Truncation toward zero, as the snapping rule asks for negative offsets too.
int SnapAround(int value, int base) { return base + kCell * ((value - base) / kCell); }
}  // namespace

// The clamp limits the offset from 280 to -48 ... 40, so at most one cell is added or taken.
// Because of the truncation, 249 to 311 all give 280; 248 and below give 248, 312 and above give
// 312.
int SnapGridWidth(int w) { return SnapAround(std::clamp(w, 232, 320), 280); }

// The height is never below its base of 38, so it simply rounds down to whole rows: 200 gives 38 +
// 32 * 5 = 198, and the limits give 2 to 6 rows.
Size SnapGridSize(int w, int h) {
  return {SnapGridWidth(w), SnapAround(std::clamp(h, 102, 240), 38)};
}

int SnapShopHeight(int h) { return SnapAround(std::clamp(h, 120, 336), 120); }

// Rows are rounded up: 20 records in 6 columns make 4 rows, and with 3 visible the range is 1, the
// highest allowed first row. When everything fits, firstRow keeps its default 0, so a list that
// shrank returns to the top. Hidden records count in listSize.
ScrollRange ComputeScrollRange(int listSize, int columns, int visibleRows, int firstRow) {
  ScrollRange r;
  const int cols = std::max(columns, 1);
  r.total = (listSize + cols - 1) / cols;
  r.page = visibleRows;
  const int excess = r.total - visibleRows;
  if (excess > 0) {
    r.active = true;
    r.range = excess;
    r.firstRow = std::clamp(firstRow, 0, excess);
  }
  return r;
}

// At most three rows, and one less than the page, so a row seen before the notch stays in view.
int WheelStep(int visibleRows) { return std::min(visibleRows - 1, 3); }

bool IsHiddenItem(const ItemInfo& item) {
  return item.m_isDamaged != 0 && IsPetEggItem(item.GetItemId());
}

// The skipped rows are counted in raw records, hidden ones included; only from there on are hidden
// records passed over. With firstRow 1, 7 columns and a hidden record at index 8, shown 0 is index
// 7 and shown 1 is index 9. A negative `shown`, as the hit tests return off the grid, gives -1, so
// callers can chain the two without a check.
int ListPositionOfShown(const std::vector<ItemInfo>& list, int firstRow, int columns, int shown) {
  if (shown < 0) return -1;
  const size_t skipped = size_t(std::max(firstRow, 0)) * size_t(std::max(columns, 1));
  int p = 0;
  for (size_t i = skipped; i < list.size(); ++i) {
    if (IsHiddenItem(list[i])) continue;
    if (p == shown) return int(i);
    ++p;
  }
  return -1;
}

// Example with 7 columns: point (110, 60) is column 70 / 32 = 2 and row 43 / 32 = 1, so position 2
// + 7 = 9. The result says nothing about whether a record is there; ListPositionOfShown decides
// that.
int ShownPositionAt(int x, int y, int w, int columns, int visibleRows) {
  if (x < kGridLeft || x >= w - 20) return -1;
  if (y <= 16 || y >= kCell * visibleRows + kTitleHeight) return -1;
  const int c = (x - kGridLeft) / kCell;
  if (c > columns - 1) return -1;
  return c + (y - kTitleHeight) / kCell * columns;
}

int RowShownPositionAt(int x, int y, int columns, int visibleRows) {
  if (x < kGridLeft) return -1;
  if (y <= 16 || y >= kCell * visibleRows + kTitleHeight) return -1;
  // In a one-column list the text beside the icon therefore hits the same record as the icon.
  const int c = std::min((x - kGridLeft) / kCell, columns - 1);
  return c + (y - kTitleHeight) / kCell * columns;
}

int ItemTabOfType(int itemType) {
  switch (itemType) {
    case 0:
    case 1:
    case 2:
    case 18:
      return 0;
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return 1;
    case 3:
    case 6:
    case 7:
    case 10:
    case 16:
    case 17:
      return 2;
    default:
      return -1;
  }
}

// The same set as tab 1 of ItemTabOfType; a type added to one must be considered for the other.
bool IsShopEquipType(int itemType) {
  return itemType >= 4 && itemType <= 15 && itemType != 6 && itemType != 7 && itemType != 10;
}

const CBitmapRes* BasicBitmap(const char* name, bool throughSkin) {
  const std::string path = uictl::UIName((std::string("basic_interface\\") + name).c_str());
  return throughSkin ? uictl::SkinBitmap(path) : uictl::PlainBitmap(path);
}

int CeilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }

UIBitmapButton* AddSysButton(UIWindow* parent, int id, const char* name, int x, const char* tip) {
  const std::string base = std::string("basic_interface\\sys_") + name;
  UIBitmapButton* b =
      loginui::AddButton(parent, id, base + "_off", x, 3, base + "_on", base + "_on");
  if (tip) b->SetToolTip(tip);
  return b;
}

// The record travels as a bare address in the message, so the caller's item has to stay alive
// during the call.
void ShowItemInfo(UIWindow* sender, const ItemInfo& item, intptr_t extra) {
  if (UIWindow* info = windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND))
    info->SendMsg(sender, kItemInfoShowMsg, reinterpret_cast<intptr_t>(&item), extra, 0, 0);
}

// The height alone tells whether the window is folded. *orgHeight is written only when folding, so
// a window that starts at foldedHeight needs it filled in beforehand.
void ToggleFold(UIWindow* w, int32_t* orgHeight, int foldedHeight) {
  const int before = w->m_h;
  if (w->m_h == foldedHeight) {
    w->Resize(w->m_w, *orgHeight);
  } else {
    *orgHeight = w->m_h;
    w->Resize(w->m_w, foldedHeight);
  }
  windowMgr.UpdateSnapRect(w);
  windowMgr.PutWindowOnTop(w);
  // The docked windows get the signed difference: folding from 230 to 17 passes -213, unfolding
  // passes 213.
  if (w->m_h != before) GetDockGroup().UpdateWindowRect(w, 0, w->m_h - before, 3);
}

}  // namespace itemgrid

namespace itemdrag {

GameMode* Mode() { return g_modeMgr.GetGameMode(); }

int32_t Kind() {
  GameMode* mode = Mode();
  return mode ? mode->m_dragType : 0;
}

// Points into the game mode itself, so the result is good only as long as that mode exists; fetch
// it again instead of keeping it.
DragInfo* Record() {
  GameMode* mode = Mode();
  return mode ? &mode->m_dragInfo : nullptr;
}

// Goes to whichever mode is current, not only a game mode. The type is written ::Mode because the
// function Mode of this namespace hides it.
int Send(int32_t message, intptr_t a, intptr_t b, intptr_t c) {
  ::Mode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, a, b, c) : 0;
}

void Cancel() { Send(MM_CANCEL_DRAG); }

// Builds a window entry first so that CopyFromEntry does the conversion. The drag record's general
// fields have fixed meanings here: value3 is the refine level and value1 the location.
ItemInfo ItemFromDrag(const DragInfo& drag) {
  ItemWndEntry entry;
  entry.itemIndex = drag.index;
  entry.price = drag.price;
  entry.discountPrice = drag.discountPrice;
  entry.num = drag.count;
  entry.itemType = drag.itemType;
  entry.refiningLevel = drag.value3;
  entry.isIdentified = drag.identified;
  entry.itemName = drag.itemIdText;
  for (size_t i = 0; i < 4; ++i) entry.cards[i] = drag.cards[i];
  ItemInfo item;
  item.CopyFromEntry(entry);
  // Set on the finished item, after CopyFromEntry, because the entry above was given no location.
  item.m_location = uint32_t(drag.value1);
  return item;
}

// The window is shown before it is looked up, and the lookup may still give null, in which case no
// mode is sent.
void AskCount(int mode) {
  windowMgr.ShowWindow(WID_ITEMDROPCNTWND, 1);
  if (UIWindow* w = windowMgr.WindowOf(WID_ITEMDROPCNTWND))
    w->SendMsg(nullptr, UM_SETCOUNTMODE, mode, 0, 0, 0);
}

void ChatRefusal(int32_t msgId) {
  windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(msgId)), 255, 0, 0);
}

}  // namespace itemdrag

using itemgrid::BasicBitmap;
using itemgrid::CeilDiv;

void UIItemListWnd::DrawTitleBar() { itemgrid::DrawTitleTiles(this); }

// The right frame always starts at y 17 and uses frameHeight; only the left one can be moved or
// shortened. A negative leftHeight means the same height as the right.
void UIItemListWnd::DrawSideFrames(int frameHeight, int leftFrom, int leftHeight) {
  const CBitmapRes* left = BasicBitmap("itemwin_left.bmp", true);
  const CBitmapRes* right = BasicBitmap("itemwin_right.bmp", true);
  if (leftHeight < 0) leftHeight = frameHeight;
  if (left)
    for (int k = 0, n = CeilDiv(leftHeight, 8); k < n; ++k) DrawBitmap(0, leftFrom + 8 * k, left, false);
  if (right)
    for (int k = 0, n = CeilDiv(frameHeight, 8); k < n; ++k)
      DrawBitmap(m_w - right->m_width, 17 + 8 * k, right, false);
}

// Fills only strips, not the whole area. At width 280 the left one is 220 % 32 = 28 wide and
// reaches x 48, under the first column at x 40, so the slots must be drawn afterwards. The bottom
// one covers what is left below the last whole row and has no height at snapped sizes.
void UIItemListWnd::DrawBackground(int gridHeight) {
  const uint32_t chip = loginui::ChipColor(2, 2);
  DrawBox(20, 17, (m_w - 60) % 32, gridHeight, chip);
  DrawBox(20, 17 + 32 * (gridHeight / 32), m_w - 24, gridHeight % 32, chip);
}

void UIItemListWnd::DrawButtonBar(bool throughSkin) {
  itemgrid::DrawButtonBarTiles(this, m_btnBarStyle == 1, throughSkin);
}

void UIItemListWnd::DrawSlotGrid(int columns, int rows) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) DrawItemSlot(40 + 32 * c, 17 + 32 * r);
}

void UIItemListWnd::DrawItems() {
  const int limit = m_visibleRows * m_columns;
  for (int p = 0; p < limit; ++p) {
    const int at = itemgrid::ListPositionOfShown(m_itemList, m_firstRow, m_columns, p);
    // Positions are filled without gaps, so the first missing one means the rest are missing too.
    if (at < 0) break;
    // Icons sit 4 pixels inside their cell, whose corner is at (40, 17).
    const int x = 44 + 32 * (p % m_columns), y = 21 + 32 * (p / m_columns);
    if (m_showCount)
      DrawItemIcon(x, y, m_itemList[size_t(at)], 0, 0);
    else
      DrawItemBitmap(x, y, m_itemList[size_t(at)], 0);
  }
}

void UIItemListWnd::DrawTitleText(const char* text, int x, int y) {
  TextOutA(x + 1, y + 1, text, 0, 0, 12, 0xFFFFFF);
  TextOutA(x, y, text, 0, 0, 12, 0x000000);
}

void UIItemListWnd::OnDraw() {
  DrawTitleBar();
  // Folded to the title bar: nothing below it is drawn.
  if (m_h == itemgrid::kTitleHeight) return;
  DrawSideFrames(m_h - 38);
  DrawBackground(m_h - 38);
  DrawButtonBar(false);
  // The slots follow the window size while DrawItems follows m_columns and m_visibleRows.
  // ResizeGrid derives those with the same divisions; code that sizes the window another way must
  // set them to match.
  DrawSlotGrid((m_w - 40) / 32, (m_h - 38) / 32);
  DrawItems();
}

// Returns a copy, and a default ItemInfo when the point hits no record.
ItemInfo UIItemListWnd::GetItemAt(int x, int y) const {
  const int p = itemgrid::ShownPositionAt(x, y, m_w, m_columns, m_visibleRows);
  const int at = itemgrid::ListPositionOfShown(m_itemList, m_firstRow, m_columns, p);
  return at >= 0 ? m_itemList[size_t(at)] : ItemInfo();
}

// Takes a raw list index, hidden records included, unlike the shown positions of the hit tests.
ItemInfo UIItemListWnd::GetItemAtIndex(int n) const {
  return n >= 0 && size_t(n) < m_itemList.size() ? m_itemList[size_t(n)] : ItemInfo();
}

int UIItemListWnd::GetListIndexAt(int x, int y) const {
  const int p = itemgrid::RowShownPositionAt(x, y, m_columns, m_visibleRows);
  return itemgrid::ListPositionOfShown(m_itemList, m_firstRow, m_columns, p);
}

void UIItemListWnd::CellBalloonPoint(int x, int y, int* bx, int* by) const {
  const int p = itemgrid::RowShownPositionAt(x, y, m_columns, m_visibleRows);
  // Off the grid the balloon falls back to the first cell's point, (40, 1).
  const int c = p < 0 ? 0 : p % m_columns, r = p < 0 ? 0 : p / m_columns;
  *bx = 40 + 32 * c;
  *by = 1 + 32 * r;
}

// Call this after a change to the list, the columns or the visible rows: it also pulls m_firstRow
// back into range. Without a scroll bar it changes nothing.
void UIItemListWnd::UpdateScrollBar() {
  if (!m_scrollBar) return;
  const itemgrid::ScrollRange r =
      itemgrid::ComputeScrollRange(int(m_itemList.size()), m_columns, m_visibleRows, m_firstRow);
  m_scrollActive = r.active ? 1 : 0;
  m_firstRow = r.firstRow;
  m_scrollBar->SetRange(r.range, r.page, r.total);
  m_scrollBar->SetPos(m_firstRow);
  m_scrollBar->Invalidate();
}

// The step is applied unchecked and UpdateScrollBar then clamps it, so the result is the real
// movement: from row 2 with a range of 3, a delta of 3 returns 1.
int UIItemListWnd::ScrollBy(int delta) {
  const int old = m_firstRow;
  m_firstRow += delta;
  if (m_firstRow != old) {
    UpdateScrollBar();
    // Without a bar nothing has clamped the row, so at least the lower end is held here.
    if (!m_scrollBar) m_firstRow = std::max(0, m_firstRow);
    Invalidate();
  }
  return m_firstRow - old;
}

void UIItemListWnd::OnWheel(int delta) {
  if (!m_scrollActive) return;
  const int s = itemgrid::WheelStep(m_visibleRows);
  // Sent as a message rather than calling ScrollBy, so a derived window that handles UM_SCROLL_V
  // itself sees the wheel too. A negative delta scrolls down.
  SendMsg(m_scrollBar, UM_SCROLL_V, delta < 0 ? s : -s, 0, 0, 0);
}

// The base accepts no drops; a window that does must override this.
void UIItemListWnd::DragAndDrop(int, int, const DragInfo*) { itemdrag::Cancel(); }

void UIItemListWnd::PlaceGripAndBar(int barY, int barLength) {
  if (m_resizeGrip) m_resizeGrip->Move(m_w - 15, m_h - 15);
  if (m_scrollBar) {
    m_scrollBar->Move(m_w - 15, barY);
    m_scrollBar->Resize(m_scrollBar->m_w, barLength);
  }
}

bool UIItemListWnd::ResizeGrid(int w, int h) {
  const itemgrid::Size s = itemgrid::SnapGridSize(w, h);
  const bool changed = s.w != m_w || s.h != m_h;
  if (changed) {
    // Resize comes first because the columns, rows and bar position below are computed from the
    // new m_w and m_h. Asking for 300 x 200 gives 280 x 198, hence 7 columns and 5 rows.
    Resize(s.w, s.h);
    m_columns = (m_w - 40) / 32;
    m_visibleRows = (m_h - 38) / 32;
    PlaceGripAndBar(17, m_h - 38);
    UpdateScrollBar();
  }
  windowMgr.UpdateSnapRect(this);
  return changed;
}

UIPanel* UIItemListWnd::AddResizeGrip(int edge) {
  auto* grip = new UIPanel;
  grip->Create(16, 16);
  grip->SetBitmap(uictl::UIName("btn_resize.bmp").c_str());
  grip->SetEdge(edge);
  grip->SetColors(uictl::kKeyColor, uictl::kKeyColor);
  grip->Move(m_w - 15, m_h - 15);
  AddChild(grip);
  m_resizeGrip = grip;
  return grip;
}

// The bar gets no range here; UpdateScrollBar supplies it once the list and the visible rows are
// set.
UIScrollBar* UIItemListWnd::AddScrollBar(int y, int length) {
  auto* bar = new UIScrollBar;
  bar->Create(m_w - 15, y, 1, length);
  AddChild(bar);
  m_scrollBar = bar;
  return bar;
}

int UIItemListWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  switch (message) {
    case UM_SCROLL_V:
      return ScrollBy(int(a1));
    case UM_PAGE_UP:
      // Paging moves one row less than is visible, so one row carries over: 5 visible rows move by
      // 4.
      return ScrollBy(1 - m_visibleRows);
    case UM_PAGE_DOWN:
      return ScrollBy(m_visibleRows - 1);
    case UM_PANEL_RESIZE:
      if (a1 == UIPanel::kBottomRight) ResizeGrid(int(a2), int(a3));
      return 0;
    // Swallowed here and not passed to UIFrameWnd; derived windows have to handle them before
    // falling back to this method.
    case UM_COMMAND:
    case UM_REFRESHITEM:
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
