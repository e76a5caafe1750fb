// UIFrameWnd: the base of every top-level window the player can move: dragging with the left
// button (half transparent while dragged), snapping and dock-group moves, Enter and the second
// default action as clicks on default buttons, and the item icon, slot and system-box drawing.
#pragma once

#include <string>

#include "ui/ui_window.h"
#include "ui/wnd_info.h"

class ItemInfo;

class UIFrameWnd : public UIWindow {
 public:
  UIFrameWnd();
  ~UIFrameWnd() override;

  bool IsFrameWindow() override { return true; }
  void Move(int x, int y) override;
  void SaveOrgPos() override;
  void MoveDelta(int dx, int dy) override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int, int) override {}
  void OnLBtnUp(int x, int y) override;
  void OnMove() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  void DrawItemIcon(int x, int y, const ItemInfo& item, int identified, int small);
  void DrawItemBitmap(int x, int y, const ItemInfo& item, int identified);
  void DrawItemBitmapByName(int x, int y, const char* itemName, int identified);
  void DrawItemSlot(int x, int y);
  void DrawSysBox(int x, int y, int w, int h);
  // The item-window frame over the whole window (title bar, side strips, slot column, button
  // bar) with `title` in the bar; the tip, skill, quest and command windows draw it.
  void DrawItemWndFrame(const char* title);

  int32_t m_dragOffsetX = 0, m_dragOffsetY = 0;
  int32_t m_orgX = 0, m_orgY = 0;
  int32_t m_defPushId = ID_DEFAULT;
  int32_t m_defCancelPushId = ID_DEFAULT;
};

// The window of a table row whose class is not built yet: a frame window that carries the row's
// id, class name and size, and keeps what it was told for inspection.
class UIPlaceholderWnd : public UIFrameWnd {
 public:
  UIPlaceholderWnd(int32_t windowId, const char* className);
  ~UIPlaceholderWnd() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  void OnDraw() override;
  // Writes the place and size back into the layout record it was given.
  void StoreWndInfo() override;

  int32_t m_windowId;
  WndInfo* m_info = nullptr;  // the layout record of UM_SETINFO
  std::string m_className;
  int32_t m_viewFlag = 0;  // the view flag or companion kind some rows set
  int m_messageCount = 0;
  int m_lastMessage = -1;
  intptr_t m_lastArgs[4] = {};
  std::string m_peerName;  // whisper windows: the peer whose window this is
  std::string m_title;
};
