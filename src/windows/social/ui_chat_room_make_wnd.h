// The dialogs around the chat room window: UIChatRoomMakeWnd (window 27: title, member limit,
// public or private, password; asks for a new room), UIChatRoomChangeWnd (window 30: the same
// filled with the current room's settings; asks for the change) and UIChatRoomEnterWnd (window
// 29: the password of a private room; asks to join).
#pragma once

#include <string>
#include <vector>

#include "game/game_mode.h"
#include "ui/ui_frame_wnd.h"
#include "windows/items/ui_item_drop_cnt_wnd.h"

class UIBitmapButton;
class UIEditCtrl;
class UIRadioButton;
class UIStaticText;

class UIChatRoomMakeWnd : public UIFrameWnd {
 public:
  ~UIChatRoomMakeWnd() override;
  void SetShow(int flag) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  std::string m_caption;
  UIEditCtrl* m_titleEdit = nullptr;
  UIEditCtrl* m_passwordEdit = nullptr;
  UIRadioButton* m_publicRadio[2] = {};
  int32_t m_privacy = 0;  // 0 public, 1 private
  std::vector<std::string> m_limitTexts;
  std::vector<int32_t> m_limitValues;
  std::vector<std::string> m_typeTexts;
  std::vector<int32_t> m_typeValues;
  int32_t m_limit = 20;
  int32_t m_roomType = 0;
  UIStaticText* m_limitLabel = nullptr;
  UIStaticText* m_typeLabel = nullptr;
  int32_t m_dropDown = 0;
  UIBitmapButton* m_closeButton = nullptr;

 protected:
  // The window id of this dialog (27 or 30).
  virtual int WindowId() const { return 27; }
  virtual int CaptionMsg() const { return 125; }
  // The checks; when they pass, the request to the game mode and the dialog deleted.
  void CheckAndSend(int32_t requestId);
  void OpenDropDown(int which);
  void SetPrivacy(int index);
  // True while the dialog closes itself (never shown).
  bool m_closing = false;
};

class UIChatRoomChangeWnd : public UIChatRoomMakeWnd {
 public:
  ~UIChatRoomChangeWnd() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

 protected:
  int WindowId() const override { return 30; }
  int CaptionMsg() const override { return 126; }
};

// A count window in shape (176 x 46, one short edit and OK); its own operations replace every one
// of the count window's, the rest are the frame window's.
class UIChatRoomEnterWnd : public UIItemDropCntWnd {
 public:
  ~UIChatRoomEnterWnd() override;
  void SetShow(int flag) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  UIEditCtrl* m_passwordEdit = nullptr;
  UIStaticText* m_prompt = nullptr;
  int32_t m_roomId = 0;
};
