// The drop-down text list window.
#include "windows/misc/ui_text_list_wnd.h"

#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_list_box.h"
#include "ui/ui_window_mgr.h"

// Shows a drop-down list as a bare frame whose one list box covers it, so drawing only clears the
// frame to the key colour and messages go straight to the box. OpenTextList replaces any open list
// window, fills the new one through SendMsg, selects a row, then sizes it, names its owner and
// moves it.
void UITextListWnd::OnCreate(int w, int h) {
  m_listBox = new UISysListBox;
  m_listBox->Create(0, 0, w, h, 0);
  AddChild(m_listBox);
}

void UITextListWnd::Resize(int w, int h) {
  UIWindow::Resize(w, h);
  // Without a list box only the window itself takes the new size.
  if (!m_listBox) return;
  m_listBox->Resize(w, h);
  m_listBox->UpdateScrollBars();
  m_listBox->Invalidate();
}

// Only the list box shows.
void UITextListWnd::OnDraw() { ClearDC(uictl::kKeyColor); }

int UITextListWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                           intptr_t a4) {
  return m_listBox ? m_listBox->SendMsg(sender, message, a1, a2, a3, a4) : 0;
}

UITextListWnd* OpenTextList(const std::vector<std::string>& lines, int selected, int ownerId, int w,
                            int h, int x, int y) {
  windowMgr.DeleteWindow(WID_TEXTLISTWND);
  auto* list = dynamic_cast<UITextListWnd*>(windowMgr.MakeWindow(WID_TEXTLISTWND));
  if (!list) return nullptr;
  for (const std::string& line : lines)
    list->SendMsg(nullptr, UM_LIST_ADDITEM, reinterpret_cast<intptr_t>(line.c_str()), 0, 0, 0);
  // The rows are already in, so `selected` can name one of them, and the Resize that follows
  // updates the scroll bars for the full list.
  list->SendMsg(nullptr, UM_LIST_SELECT, selected, 0, 0, 0);
  list->Resize(w, h);
  list->SendMsg(nullptr, UM_LIST_SETOWNER, ownerId, 0, 0, 0);
  list->Move(x, y);
  return list;
}
