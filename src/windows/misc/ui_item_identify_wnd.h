// The list-selection dialogs the server opens with a list of candidates: appraisal (73), card
// compounding (74), pet eggs (90), item kinds (94) and spells (99). UIItemIdentifyWnd is the
// base: four 32-pixel rows of icon and name with a scroll bar, OK and Cancel; each member says
// what a row holds, what OK and Cancel send and which messages it answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/item_info.h"
#include "ui/ui_frame_wnd.h"

class UIScrollBar;

// Window messages of the list dialogs.
enum : int32_t {
  UM_ADD_ITEM = 31,   // 73, 74, 90: a2 = inventory index; 94: a1 -> 16-bit item id; 99: a1 = id
  UM_LIST_KIND = 34,  // 94 only: a1 = the list kind (elsewhere 34 is the layout record)
  UM_CLEAR = 75,
  UM_SET_CARD = 77,  // 74: a1 = the card's inventory index
};

class UIItemIdentifyWnd : public UIFrameWnd {
 public:
  UIItemIdentifyWnd();
  ~UIItemIdentifyWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnRBtnUp(int, int) override {}
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The index of the first item of the row under (x, y), -1 for none.
  int HitTest(int x, int y) const;
  int RowCount() const { return int(m_items.size()); }

  UIScrollBar* m_scrollBar = nullptr;
  int32_t m_firstRow = 0;
  int32_t m_selected = -1;
  int32_t m_columns = 1;
  int32_t m_visibleRows = 4;
  bool m_canScroll = false;
  std::vector<ItemInfo> m_items;
  std::string m_title;
  WndInfo* m_wndInfo = nullptr;

 protected:
  // The messages common to the family; false for one this member leaves alone.
  bool HandleListMessage(int message, intptr_t a1, intptr_t a2, int* result);
  virtual void Ok();
  virtual void Cancel();
  // Appends a copy of the inventory item of that index (an index the inventory lacks is skipped).
  virtual void AddInventoryRow(int32_t index);
  virtual void DrawRow(int row, int y, const ItemInfo& item);
  // The base's drawing: frame, title, button bar, then each shown row.
  void DrawList();
  void UpdateScrollRange();
  // Moves the first row by `delta` within its range; the change made.
  int Scroll(int delta);
  // Closes this window by its id.
  void Close();
  int32_t m_windowId = 73;
  // The item index of the selected row, -1 when the selection holds no item.
  int32_t SelectedIndex() const;
};

class UIItemCompositionWnd : public UIItemIdentifyWnd {
 public:
  UIItemCompositionWnd();
  ~UIItemCompositionWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int16_t m_cardIndex = 0;
  WndInfo* m_compositionWndInfo = nullptr;

 protected:
  void Ok() override;
  void Cancel() override;
};

class UIListSelectWnd90 : public UIItemIdentifyWnd {
 public:
  UIListSelectWnd90();
  ~UIListSelectWnd90() override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

 protected:
  void Ok() override;
  void Cancel() override;
};

class UIListSelectWnd94 : public UIItemIdentifyWnd {
 public:
  UIListSelectWnd94();
  ~UIListSelectWnd94() override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int16_t m_listKind = 0;

 protected:
  void Ok() override;
  void Cancel() override;
};

class UIListSelectWnd99 : public UIItemIdentifyWnd {
 public:
  UIListSelectWnd99();
  ~UIListSelectWnd99() override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  std::vector<int32_t> m_skillIds;

 protected:
  void Ok() override;
  void Cancel() override;
  void DrawRow(int row, int y, const ItemInfo& item) override;
};
