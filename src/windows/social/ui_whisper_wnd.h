// UIWhisperWnd: the conversation window of one whisper partner (no window id; one per name in the
// window manager's whisper map): its own typed line whispering to the partner, its log, a corner
// grip in 32-pixel steps, a right-click menu (save, befriend), and the conversation and report
// saves.
#pragma once

#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/social/social_util.h"

class UIBitmapButton;
class UIChatLogList2;
class UIHistoryEditCtrl;
class UIPanel;
struct WndInfo;

enum : int32_t { UM_OPEN_POPUP = 49 };

class UIWhisperWnd : public UIFrameWnd {
 public:
  UIWhisperWnd(std::string partnerName, std::string title);
  ~UIWhisperWnd() override;
  void Move(int x, int y) override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnRBtnUp(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  void SaveWhisper();
  void SaveReport();

  std::string m_partnerName;
  std::string m_title;
  std::vector<social::MenuItem> m_menuItems;
  WndInfo* m_wndInfo = nullptr;
  UIPanel* m_resizeGrip = nullptr;
  UIHistoryEditCtrl* m_inputEdit = nullptr;
  UIChatLogList2* m_log = nullptr;
  UIBitmapButton* m_closeButton = nullptr;

 private:
  void SendTypedLine();
  void OpenMenu();
  void Close();
  void ForgetInMap();
};

// The window manager's maker of whisper windows.
UIWindow* MakeWhisperWnd(const std::string& partnerName, const std::string& title);
