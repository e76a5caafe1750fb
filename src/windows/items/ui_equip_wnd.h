// UIEquipWnd: the equipment window. Window 10 shows the own character's ten slots and the
// ammunition with a preview of the character's look, and puts on, takes off and inspects
// equipment with the mouse; window 146 shows another player's equipment, read-only. Folds to its
// title bar; window 10 is saved as EQUIPWNDINFO.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "login/slot_sprite_drawing.h"
#include "session/item_info.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;
struct FoldWndInfo;

// The equipment window's message: the open-equipment setting changed.
enum : int32_t { UM_REFRESHEQUIPOPEN = 60 };

namespace equipview {

// Where a slot stands: its hit box (inclusive), its icon and its name.
struct SlotPlace {
  int slot;
  int left, top, right, bottom;
  int iconX, iconY;
  int nameX, nameY;
};
// The ten slots of both columns.
const std::vector<SlotPlace>& SlotPlaces();
// The slot under a window point of a window `w` wide, or -1; the ammunition (15, own mode only)
// before the columns.
int SlotAt(int x, int y, int w, bool viewMode);

// What a drop on the window does.
enum class DropAction : uint8_t { kCancel, kWear, kWearArrow };
// By mode, the exchange window and the dragged inventory item (null when the drag is not one of
// the inventory or the item is gone).
DropAction DropActionOf(bool viewMode, bool exchangeOpen, const ItemInfo* item);

// The release request by the option bits: the cart first, then the falcon, then riding.
enum class Release : uint8_t { kNone, kCart, kFalcon, kMount };
Release ReleaseOf(int32_t optionBits);

// The hover balloon's window point for a pointer point.
void BalloonPoint(int x, int y, int w, int* bx, int* by);

// The look the preview draws.
struct Look {
  int32_t job = 0, sex = 0, head = 0;
  int32_t bottom = 0, top = 0, middle = 0;
  int32_t bodyPalette = 0, hairPalette = 0;
};
// The own look from the session, or the viewed player's as packet 0x02d7 gave it.
Look OwnLook();
Look ViewedLook();
// The preview's layer names and anchor: action 0, frame 0 at (w / 2 + 1, h - extra - 18).
SelectCharSlot PreviewView(const Look& look, int w, int h, int extraHeight);
// The layer placements at `elapsedMs` since the window was made (the animated headgears).
std::vector<SlotBlit> PlacePreview(const SelectCharSlot& view, const SlotSprites& sprites,
                                   const Look& look, uint32_t elapsedMs);
// Draws the placements with DrawActFrame, each layer clipped to the surface on all four sides.
void DrawPreview(CDrawSurface* surface, const SlotSprites& sprites,
                 const std::vector<SlotBlit>& blits);

}  // namespace equipview

class UIEquipWnd : public UIFrameWnd {
 public:
  explicit UIEquipWnd(int32_t viewMode = 0);
  ~UIEquipWnd() override = default;
  bool IsStateWindow() override { return true; }
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  ItemInfo GetSlotItemAt(int x, int y) const;
  // The layers the preview draws now.
  std::vector<SlotBlit> PreviewBlits(SelectCharSlot* view, SlotSprites* sprites) const;

  int32_t m_viewMode = 0;
  std::array<int32_t, 3> m_highlights{-1, -1, -1};
  int32_t m_orgHeight = 0;
  FoldWndInfo* m_wndInfo = nullptr;
  UIBitmapButton* m_releaseButton = nullptr;
  UIBitmapButton* m_cartButton = nullptr;
  uint32_t m_createTime = 0;
  int32_t m_extraHeight = 0;
  UICheckBox* m_openCheck = nullptr;

 private:
  void Fold();
  void PlaceButtons();
  int FullHeight() const;
};
