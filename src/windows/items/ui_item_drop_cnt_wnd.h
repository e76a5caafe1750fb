// UIItemDropCntWnd (window 15): asks how many pieces of a dragged stack a drop moves. The window
// that received the drop shows it and gives it a destination mode; OK (or Enter) clamps the typed
// count to what the source holds, stores it in the drag record and passes the drop on; the drag
// always ends with the OK press. The rules of the fourteen modes are one table.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/ui_frame_wnd.h"

class UIEditCtrl;
class UIStaticText;
struct DragInfo;

namespace dropcount {

// Where the count a mode allows comes from.
enum class Source : uint8_t {
  kDragCount,       // the drag's own count (the ground: no cut, more is refused)
  kNoLimit,         // purchases, capped instead
  kStoreByIndex,    // the NPC store list, by the dragged index
  kPurchaseByName,  // the purchase cart, by the dragged item-id text
  kSellByIndex,     // the sell cart
  kInventory,       // the inventory item
  kStorageCartMail, // kind 6 storage, 9 cart, 16 the drag's count
  kInventoryCart,   // kind 1 inventory, 9 cart
  kInventoryStorage,// kind 1 inventory, 6 storage
  kMirror,          // the cart mirror list (kind 11)
  kSale,            // the vending sale list (kind 10)
  kVendingByIndex,  // the vending purchase cart by the dragged index (kind 13)
};

struct ModeRow {
  int32_t mode;
  Source source;
  bool belowOneIsOne;  // a count below 1 moves one piece instead of nothing
  int32_t cap;         // 0: none
  int32_t target;      // window id, -1 the game mode
  int32_t argument;    // UM_ITEMCOUNT's first argument
};

// The row of a mode, or null outside 0 to 13.
const ModeRow* FindMode(int32_t mode);
// The count the row stores for a typed n and the count available, or none when refused.
std::optional<int32_t> Decide(const ModeRow& row, int64_t available, int64_t n);
// What the source holds for the current drag (-1: the drag kind does not fit the mode).
int64_t Available(const ModeRow& row, int32_t dragKind, const DragInfo& drag);
// The decimal value at the start of a text: an optional sign, digits, anything after them
// ignored; a text without digits is 0; large values stop at one billion.
int64_t ReadCount(const char* text);

}  // namespace dropcount

class UIItemDropCntWnd : public UIFrameWnd {
 public:
  // Made hidden: the window manager shows it for a drop.
  UIItemDropCntWnd() { m_show = 0; }
  ~UIItemDropCntWnd() override = default;

  void OnCreate(int w, int h) override;
  void SetShow(int flag) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIEditCtrl* m_countEdit = nullptr;
  UIStaticText* m_itemLabel = nullptr;

 protected:
  // OK: apply the mode to the typed count, then end the drag and hide.
  virtual void OnOk();
  // The dragged item's name as the label shows it.
  void RefreshLabel();
};
