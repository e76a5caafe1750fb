// The signboards over characters: UIChatRoomSign (the title of the room a character holds, its
// member count and an open or closed mark; a double click joins) and UIShopSign (a vendor's shop
// title; a double click, or one click in the one-click shopping mode, asks for its items). Plain
// 140 x 34 windows that the actor creates, places and hands back to the window manager.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui_window.h"

class UIStaticText;
struct ChatRoomInfo;

enum : int32_t {
  UM_SET_SHOP_TITLE = 34,  // a1 = title text, a2 = the owner's font value
  kSignWidth = 140,
  kSignHeight = 34,
};

// The face kind of the title text for an owner's font value (0: the default face).
int SignFaceKind(int32_t fontValue);
// The chat room sign's text: the title alone for room kind 3, else "title (count/limit)".
std::string ChatRoomSignText(const std::string& title, int32_t type, int32_t count, int32_t limit);

// What both signs share: the title text child, the frame drawing with a mark and the cursor.
class UISignBase : public UIWindow {
 public:
  void OnCreate(int w, int h) override;
  void OnMouseShape(int x, int y) override;

  UIStaticText* m_titleText = nullptr;
  int32_t m_fontKind = 0;

 protected:
  // The frame, the pointer under it and the mark (an interface picture name) at (3, 3).
  void DrawSign(const char* mark);
  // Shows the text in the face of the owner's font value.
  void ShowTitle(const std::string& text, int32_t fontValue);
};

class UIChatRoomSign : public UISignBase {
 public:
  void OnDraw() override;
  void OnLBtnDblClk(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The room fields of the owner's record. The password of another player's room is neither
  // copied nor kept: a private room asks for it in the entry window.
  std::string m_title;
  int32_t m_type = 0;  // 0 private, 3 not joinable from the sign, else public
  int32_t m_count = 0;
  int32_t m_limit = 0;
  int32_t m_roomId = 0;
};

class UIShopSign : public UISignBase {
 public:
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_ownerAid = 0;
};
