// UIListBox: the scrolling list of text rows with a selection, and its three direct variants:
// UISysListBox (the drop-down of a combo box, shown in window 26), UIMessageTextList (the read-only
// text area of dialogs) and UIServiceList (rows with a help tip beside the list).
//
// A window makes a list like any control, then fills it:
//   auto* list = new UIListBox;
//   list->Create(x, y, w, h, 0);   // inside the parent, opaque
//   parent->AddChild(list);
//   list->SetId(myId);             // the id its double clicks carry in UM_COMMAND
//   list->AddItem("row");          // ClearItems() empties it; m_curItem is the selection
// A double click on a row sends the parent UM_COMMAND (a1 = the list's id, a2 = the row).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_window.h"

class UIScrollBar;
class UITipTextBox;

// Messages a list takes besides the scroll bar's (7-12) and the arrows (18, 19).
enum : int32_t {
  UM_SETMESSAGETEXT = 29,  // UIMessageTextList: text, mode, break flag, pixel-width flag
  UM_LIST_ADDITEM = 31,    // UISysListBox: add the text (a1) and redraw
  UM_LIST_SELECT = 40,     // select the row a1 (clamped)
  UM_LIST_SETOWNER = 83,   // UISysListBox: the owner's window id
};

class UIListBox : public UIWindow {
 public:
  UIListBox();
  ~UIListBox() override;
  void Resize(int w, int h) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  // Sizes and places the list inside its parent and runs the create sequence. A translucent list
  // shows its parent through its background.
  virtual void Create(int x, int y, int w, int h, int translucent);
  virtual void AddItem(const char* text);
  virtual void ClearItems();
  virtual void UpdateScrollBars();

  // The row under (x, y) of the list, -1 outside it or past the last row.
  int RowAt(int x, int y) const;
  int VisibleRows() const { return m_itemHeight > 0 ? m_h / m_itemHeight : 0; }
  int RowCount() const { return int(m_items.size()); }

  int32_t m_bgR = 255, m_bgG = 255, m_bgB = 255;
  std::vector<std::string> m_items;
  int32_t m_curItem = -1;
  int32_t m_vertViewOffset = 0;  // first visible row
  int32_t m_horzViewOffset = 0;  // pixels
  int32_t m_maxTextWidth = 0;    // widest row in the 12-pixel font
  int32_t m_isVertScrEnabled = 0;
  // Rows the list may scroll past its last row; it draws this many rows fewer. Set by owners.
  int32_t m_bottomMargin = 0;
  UIScrollBar* m_vertScrollBar = nullptr;
  UIScrollBar* m_horzScrollBar = nullptr;
  uint8_t m_isTranslucent = 0;
  int32_t m_itemHeight = 16;

 protected:
  // Moves the first visible row by `delta` within its range; the change applied.
  int ScrollRows(int delta);
  int ScrollPixels(int delta);
  // The last row index drawn (inclusive), given the first.
  int LastDrawnRow() const;
  // The list, its bar and (translucent) its parent are redrawn.
  void Redraw();
  // The key colour with the parent redrawn (translucent), else the colour.
  void ClearBackground(int r, int g, int b);
  // Takes the two bars: vertical at x = width - inset over the height, horizontal at
  // y = height - inset, width - inset long.
  void AddScrollBars(UIScrollBar* vertical, UIScrollBar* horizontal, int inset);
};

class UISysListBox : public UIListBox {
 public:
  UISysListBox() { m_ownerId = 153; }
  ~UISysListBox() override = default;
  void Resize(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int, int) override {}
  void OnLBtnDblClk(int, int) override {}
  void OnMouseMove(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  void UpdateScrollBars() override;

  int32_t m_ownerId;

 private:
  // Tells the owner (when it still exists) UM_COMBOBOX_SELECTED with the row.
  void Choose(int row);
};

class UIMessageTextList : public UIListBox {
 public:
  UIMessageTextList();
  ~UIMessageTextList() override = default;
  void OnDraw() override;
  void OnLBtnDown(int, int) override {}
  void OnLBtnDblClk(int, int) override {}
  void OnLBtnUp(int, int) override {}
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  uint8_t m_outline = 0;
  uint32_t m_textColor = 0;  // 0x00BBGGRR of text before its first colour code
  int32_t m_textBgR = 255, m_textBgG = 255, m_textBgB = 255;
};

class UIServiceList : public UIListBox {
 public:
  ~UIServiceList() override;
  void OnMouseHover(int x, int y) override;

  std::vector<std::string> m_helpTexts;  // one per row, filled by the owner
  UITipTextBox* m_tip = nullptr;

 private:
  void RemoveTip();
};
