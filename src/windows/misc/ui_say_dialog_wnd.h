// UISayDialogWnd (window 16): the NPC talk window. It shows the NPC's lines page by page and
// carries the bottom row of buttons (next, close) that answer the server through mode messages;
// the login flow reuses it, resized, for its agreement page with its own buttons and message.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/ui_frame_wnd.h"
#include "windows/misc/ui_input_wnds.h"  // UM_SET_MODE_MSG: a1 = the buttons' mode message

class UIBitmapButton;
class UIMessageTextList;

// Window messages of the talk window.
enum : int32_t {
  UM_SHOW_NEXT = 25,
  UM_SAY_TEXT = 26,  // a1 = text, a2 = NPC id, a3 = wrap width in bytes (0: 35)
  UM_HIDE_NEXT = 32,
  UM_SHOW_CLOSE = 63,
  UM_ADD_BUTTON = 85,     // a1 = id, a2 = bitmap base name
  UM_REMOVE_BUTTON = 86,  // a1 = id
};

// Button ids of the row.
enum : int32_t { BUTTON_NEXT = 152, BUTTON_CLOSE = 135 };

// The click guard shared by the talk window's next and the menu's OK: true (and the time taken)
// when at least 300 ms of the system tick count passed since the last accepted click.
bool AcceptNpcDialogClick();
// Forgets the last accepted click (a new run, or a test).
void ResetNpcDialogClickGuard();

class UISayDialogWnd : public UIFrameWnd {
 public:
  ~UISayDialogWnd() override;
  void Resize(int w, int h) override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The lines shown, in order.
  const std::vector<std::string>& Lines() const;
  // The ids of the buttons in the row, in the order they were added.
  std::vector<int32_t> ButtonIds() const;

  UIMessageTextList* m_textList = nullptr;
  std::vector<UIBitmapButton*> m_buttons;
  std::vector<std::string> m_buttonBases;  // the bitmap base name of each button of the row
  int32_t m_modeMsg = 0;
  int32_t m_npcId = 0;
  WndInfo* m_wndInfo = nullptr;
  bool m_clearOnNextText = false;

 private:
  void AddButton(int32_t id, const char* name);
  // Buttons taken out of the row stay children, out of sight, until they are wanted again: a
  // button may be removed from inside its own click.
  std::vector<std::pair<UIBitmapButton*, std::string>> m_hiddenButtons;
  void RemoveButton(int32_t id);
  void Next();
};
