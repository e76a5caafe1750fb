// The three one-thing windows: UIIllustWnd (78), a picture the server shows at one of five places,
// optionally with a title bar and a close button; UIServiceFrameWnd (85), the composition string's
// characters in a small box for the traditional-Chinese input; UITextPanelWnd (52), a one-line
// framed text that fits its width.
#pragma once

#include <string>

#include "ui/ui_frame_wnd.h"

enum : int32_t {
  UM_SET_TEXT = 66,
  UM_SHOW_PICTURE = 78,
};

class UIIllustWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kIdClose = 135;
  static constexpr int32_t kPlainStyle = -1, kTitleBarStyle = -2;

  ~UIIllustWnd() override = default;
  bool IsHitTarget() override { return m_hasTitleBar || m_hasCloseButton; }
  void OnCreate(int, int) override {}
  void OnDraw() override;
  void OnMouseMove(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // A picture name the server may give: one plain file name, no folder, drive or "..".
  static bool IsPlainPictureName(const char* name);

  int32_t m_hasTitleBar = 0;
  int32_t m_hasCloseButton = 0;
  std::string m_pictureName;

 private:
  void ShowPicture(const char* name);
  void SetStyle(intptr_t style);
};

class UIServiceFrameWnd : public UIFrameWnd {
 public:
  ~UIServiceFrameWnd() override = default;
  void OnCreate(int, int) override {}
  void OnDraw() override;
};

class UITextPanelWnd : public UIFrameWnd {
 public:
  ~UITextPanelWnd() override = default;
  void OnCreate(int, int) override {}
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  std::string m_text;
};
