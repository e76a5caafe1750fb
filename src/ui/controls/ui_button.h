// The pictorial and clickable controls: UIBitmap and UIClickBitmap, the two-bitmap UICheckBox and
// the push buttons (UIButton with the small skin button, the invisible UIButtonEx and the
// three-bitmap UIBitmapButton). Pictures are interface names resolved through the chosen skin.
#pragma once

#include <string>

#include "ui/ui_window.h"

// Window message of a click bitmap: its value to the parent, and its shown state (0 shown, 1
// hidden) when sent to it.
enum : int32_t { UM_CLICKBITMAP = 13 };
enum : int32_t { ID_CHECKBOX = 147 };

class UIBitmap : public UIWindow {
 public:
  ~UIBitmap() override = default;
  void OnDraw() override;
  void OnLBtnDown(int, int) override {}
  void OnMouseMove(int, int) override {}
  void OnLBtnUp(int, int) override {}

  // Stores the name and takes the bitmap's size (the surface stays as created).
  void SetBitmap(const char* name);

  std::string m_bitmapName;
};

class UIClickBitmap : public UIBitmap {
 public:
  explicit UIClickBitmap(int32_t value) : m_value(value) {}
  ~UIClickBitmap() override = default;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_value;
};

class UICheckBox : public UIWindow {
 public:
  UICheckBox() { m_id = ID_CHECKBOX; }
  ~UICheckBox() override = default;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseShape(int x, int y) override;

  void SetBitmaps(const char* checkedName, const char* uncheckedName);
  void SetBitmapsAndText(const char* checkedName, const char* uncheckedName, const char* caption);
  void SetCheck(int state);
  int GetCheck() const { return m_state; }

  int32_t m_disabled = 0;
  std::string m_checkedName;
  std::string m_uncheckedName;
  std::string m_caption;
};

class UIButton : public UIWindow {
 public:
  ~UIButton() override = default;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnMouseShape(int x, int y) override;
  void OnLBtnUp(int x, int y) override;

  void SetToolTip(const char* text) { m_toolTip = text ? text : ""; }

  std::string m_caption;
  std::string m_toolTip;
  int32_t m_disabled = 0;
};

class UIButtonEx : public UIButton {
 public:
  ~UIButtonEx() override = default;
  void OnDraw() override;
};

class UIBitmapButton : public UIButton {
 public:
  ~UIBitmapButton() override = default;
  void OnDraw() override;

  // kind 0 normal, 1 mouse over, 2 pressed; false (nothing changed) when the bitmap is missing.
  bool SetBitmapName(const char* name, int kind);

  int32_t m_bitmapMaxWidth = 0;
  int32_t m_bitmapMaxHeight = 0;
  std::string m_normalBitmapName;
  std::string m_mouseonBitmapName;
  std::string m_pressedBitmapName;
};
