// UISelectCharForIntegrationWnd (window 134): after two servers merged, the player ticks the
// characters to keep (at most 9) and the window sends the choice to the character server. A
// floating panel shows the values of the character under the mouse.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "login/ui_select_char_wnd.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;

// Label and value lines drawn in pairs on a translucent black panel.
class UICharInfoPanel : public UIWindow {
 public:
  void OnDraw() override;
  bool GetTransBoxInfo(TransBoxInfo* box) override;
  std::vector<std::string> m_lines;
};

// The slot number under (x, y) of a merge window w pixels wide, or -1: a column at or past the
// row's end, a slot at or past the count or past the 18 records names no character.
int MergeSlotAt(int x, int y, int windowWidth, int perRow, int count);

class UISelectCharForIntegrationWnd : public UIFrameWnd {
 public:
  static constexpr int kMaxMergeChars = 18;

  UISelectCharForIntegrationWnd();
  ~UISelectCharForIntegrationWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnMouseMove(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int Count() const;

  std::array<SelectCharSlot, kMaxMergeChars> m_slots;
  UIBitmapButton* m_okButton = nullptr;
  std::array<UICheckBox*, kMaxMergeChars> m_checkBoxes{};
  std::array<int32_t, kMaxMergeChars> m_free{};
  std::array<int16_t, kMaxMergeChars> m_upperHeadgear{};
  UICharInfoPanel* m_infoPanel = nullptr;
  int32_t m_perRow = 6;
  int32_t m_tickCount = 0;
  uint32_t m_createTime = 0;

 private:
  void OnTick(UIWindow* sender, bool ticked);
  void Confirm();
  void UpdatePanel(int x, int y);
};
