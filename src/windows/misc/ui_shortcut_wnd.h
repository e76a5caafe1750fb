// UIShortCutWnd (window 36): the strip of nine shortcut slots, one page of the session's 27 at a
// time. Items and skills are dropped on it from their windows, used with F1-F9, the battle-mode
// letter keys or a double click, and dragged off again.
#pragma once

#include <array>
#include <cstdint>

#include "session/session.h"
#include "ui/ui_frame_wnd.h"

class UIShortCutWnd : public UIFrameWnd {
 public:
  static constexpr int kSlotsPerPage = 9;
  static constexpr int kSlotCount = Session::kShortcutSlotCount;

  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnProcess() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void DragAndDrop(int x, int y, const DragInfo* drag) override;
  void SetShow(int flag) override;
  bool IsStateWindow() override { return true; }
  void StoreWndInfo() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The position (0-8) under a window point, -1 for none.
  static int HitPosition(int x, int y);
  // Whether an inventory item of this type (and equip location) may sit on the bar.
  static bool IsDroppableItem(int32_t itemType, uint32_t location);
  // Copies the session's slots whose item or skill is at hand (message 23).
  void Refresh();
  // Uses the slot at `position` of `page`.
  void UseSlot(int position, int page);

  ShowWndInfo* m_wndInfo = nullptr;
  std::array<ShortcutSlot, kSlotCount> m_slots{};
  int32_t m_slotCount = kSlotCount;
  int32_t m_hoverSlot = -1;

 private:
  int CurrentPage() const;
  void SetHover(int position);
};

// The skill of an id from the list its range selects (homunculus 8000-8016, mercenary 8200-8240,
// else the character's); an all-zero record when none holds it.
SkillInfo FindShortcutSkill(int32_t skillId);
