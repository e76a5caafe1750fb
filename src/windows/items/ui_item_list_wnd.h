// UIItemListWnd: the base of every window that shows items as icons in a grid of 32-pixel cells
// (inventory, NPC shop and carts, cart and vending windows, storage): the item list copied from a
// session list, the scroll position, the snapping resize, the frame drawing and the hit tests;
// with the pure geometry these use and the drag-record helpers every item window shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/item_info.h"
#include "ui/ui_frame_wnd.h"

class CBitmapRes;
class GameMode;
class UIPanel;
class UIScrollBar;
struct DragInfo;

// Window messages of the item windows beside the framework's (scrolling 7, 9, 10 from the scroll
// bar; 14 from a resize grip; 22 from the tab strip; 34 the layout record).
enum : int32_t {
  UM_SETCOUNTMODE = 13,  // to the count window: the destination mode
  UM_SETSHOPMODE = 36,   // to the shop windows: sell flag, cash flag
  UM_ITEMCOUNT = 38,     // the drag's count is decided: carry the drop out
};
// To the item information window (12): the item record (and 1 when opened by a row's text).
constexpr int32_t kItemInfoShowMsg = 24;
// The answer of a yes/no box for yes.
constexpr int32_t kBoxAnswerYes = 121;

// The drag kinds (GameMode::m_dragType).
enum DragKind : int32_t {
  DRAG_NONE = 0,
  DRAG_INVENTORY = 1,
  DRAG_EQUIPMENT = 2,
  DRAG_SHOP = 3,
  DRAG_PURCHASE = 4,
  DRAG_SELL = 5,
  DRAG_STORAGE = 6,
  DRAG_SHORTCUT = 7,
  DRAG_SKILL = 8,
  DRAG_CART = 9,
  DRAG_SALE = 10,
  DRAG_MIRROR = 11,
  DRAG_VENDOR = 12,
  DRAG_VENDING_PURCHASE = 13,
  DRAG_ITEMSELECT = 14,
  DRAG_MAIL = 16,
};

// The grid geometry, scroll range and hit tests as pure functions of the window's numbers.
class UIBitmapButton;

namespace itemgrid {

constexpr int kTitleHeight = 17;
constexpr int kCell = 32;
constexpr int kGridLeft = 40;

struct Size {
  int w = 0, h = 0;
};
// The grid windows' resize: width 248, 280 or 312, height 102 to 230 in cells.
Size SnapGridSize(int w, int h);
// The width rule alone (232 ... 320, then whole cells around 280).
int SnapGridWidth(int w);
// The one-column shop windows' height: 120 to 312 in cells.
int SnapShopHeight(int h);

struct ScrollRange {
  bool active = false;
  int range = 0, page = 0, total = 0;
  int firstRow = 0;  // clamped
};
ScrollRange ComputeScrollRange(int listSize, int columns, int visibleRows, int firstRow);
// Rows a wheel notch scrolls.
int WheelStep(int visibleRows);

// The egg of the pet that is out: kept in the list, neither drawn nor hit.
bool IsHiddenItem(const ItemInfo& item);
// The list position of the `shown`-th drawn record below the skipped rows, or -1.
int ListPositionOfShown(const std::vector<ItemInfo>& list, int firstRow, int columns, int shown);
// The shown position of the cell under a window point, or -1 off the grid (GetItemAt's bounds).
int ShownPositionAt(int x, int y, int w, int columns, int visibleRows);
// As ShownPositionAt, with a point right of the grid taken as its last column.
int RowShownPositionAt(int x, int y, int columns, int visibleRows);

// The inventory tab (0 usable, 1 equipment, 2 other) of an item type, or -1 for none.
int ItemTabOfType(int itemType);
// Types 4 to 15 except 6, 7 and 10: bought one piece at a time.
bool IsShopEquipType(int itemType);
// The title bar tiles along the top of `w` (left, middle tiles from x 12, right).
void DrawTitleTiles(UIWindow* w);
// The button bar tiles along the bottom of `w` (the second set when `second`).
void DrawButtonBarTiles(UIWindow* w, bool second, bool throughSkin);
// A picture of the interface's "basic_interface" folder, through the skin or plain.
const CBitmapRes* BasicBitmap(const char* name, bool throughSkin = true);
// ceil(a / b) for b > 0; 0 for a <= 0 (how many tiles cover a length).
int CeilDiv(int a, int b);
// The fold button: to `foldedHeight` (keeping the height in *orgHeight) or back to *orgHeight,
// then the snap rectangle, the top of the stack and the docked windows follow.
void ToggleFold(UIWindow* w, int32_t* orgHeight, int foldedHeight);
// A title-bar button of the "sys_" pictures (`name`: base, mini, close) at (x, 3); tip may be null.
UIBitmapButton* AddSysButton(UIWindow* parent, int id, const char* name, int x, const char* tip);
// A button of the picture "basic_interface\<name>": ".bmp" normal and "_a.bmp" for mouse over and
// pressed, or ".bmp" for all three with `onePicture`; sized to it, placed and added.
UIBitmapButton* AddBasicButton(UIWindow* parent, int id, const char* name, int x, int y,
                               bool onePicture = false);
// The item information window, opened on `item` (sent from `sender`).
void ShowItemInfo(UIWindow* sender, const ItemInfo& item, intptr_t extra = 0);

}  // namespace itemgrid

// The drag record and the mode messages every item window uses.
namespace itemdrag {

GameMode* Mode();
// The current drag kind (0 without a game mode).
int32_t Kind();
// The drag record (null without a game mode).
DragInfo* Record();
// Mode::SendMsg of the current mode; 0 when none runs.
int Send(int32_t message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
void Cancel();
// The dragged item rebuilt as a record: index, prices, count, type, refine, cards, id text.
ItemInfo ItemFromDrag(const DragInfo& drag);
// Shows the count window and gives it the destination mode.
void AskCount(int mode);
// The chat window shown and a message-table text added as a red chat line.
void ChatRefusal(int32_t msgId);

}  // namespace itemdrag

class UIItemListWnd : public UIFrameWnd {
 public:
  UIItemListWnd() = default;
  ~UIItemListWnd() override = default;

  void OnCreate(int, int) override {}
  void OnDraw() override;
  void OnWheel(int delta) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void StoreWndInfo() override {}
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  ItemInfo GetItemAt(int x, int y) const;
  ItemInfo GetItemAtIndex(int n) const;
  int GetListIndexAt(int x, int y) const;
  void UpdateScrollBar();

  int32_t m_showCount = 1;
  int32_t m_btnBarStyle = 0;
  UIPanel* m_resizeGrip = nullptr;
  UIScrollBar* m_scrollBar = nullptr;
  UIWindow* m_child1 = nullptr;
  UIWindow* m_child2 = nullptr;
  int32_t m_firstRow = 0;
  int32_t m_visibleRows = 0;
  int32_t m_columns = 1;
  int32_t m_scrollActive = 0;
  std::vector<ItemInfo> m_itemList;

 protected:
  // Drawing pieces the derived windows combine.
  void DrawTitleBar();
  // Side frames for k < ceil(frameHeight / 8) from y = 17, and (leftFrom >= 0) the left one only
  // from that y.
  void DrawSideFrames(int frameHeight, int leftFrom = 17, int leftHeight = -1);
  void DrawBackground(int gridHeight);
  void DrawButtonBar(bool throughSkin);
  void DrawSlotGrid(int columns, int rows);
  void DrawItems();
  // The title text twice: white one pixel right and down, then black.
  void DrawTitleText(const char* text, int x = 16, int y = 2);
  // The balloon point of the cell under a window point: (40 + 32c, 1 + 32r).
  void CellBalloonPoint(int x, int y, int* bx, int* by) const;
  // Scrolls by `delta` rows; the change after clamping.
  int ScrollBy(int delta);
  // Grid resize (direction 7) by the base rule; true when the size changed.
  bool ResizeGrid(int w, int h);
  // Moves the grip and scroll bar after a size change (scroll bar at y with length).
  void PlaceGripAndBar(int barY, int barLength);
  UIPanel* AddResizeGrip(int edge);
  UIScrollBar* AddScrollBar(int y, int length);
};
