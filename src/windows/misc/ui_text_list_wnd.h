// UITextListWnd (window 26): the drop-down list of a choice field. A see-through frame around one
// UISysListBox that takes every message: rows (31), selection (40), owner (83), arrows, and Enter
// or a release, which report UM_COMBOBOX_SELECTED to the owner and close window 26.
#pragma once

#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UISysListBox;

class UITextListWnd : public UIFrameWnd {
 public:
  ~UITextListWnd() override = default;
  void Resize(int w, int h) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UISysListBox* m_listBox = nullptr;  // a child: deleted with the window
};

// Opens a fresh window 26 (an open one is deleted first) with `lines`, line `selected` chosen,
// `ownerId` as the window that receives the choice, sized w x h at the screen point (x, y).
UITextListWnd* OpenTextList(const std::vector<std::string>& lines, int selected, int ownerId, int w,
                            int h, int x, int y);
