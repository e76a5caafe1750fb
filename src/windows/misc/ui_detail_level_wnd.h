// UIDetailLevelWnd (window 57): the graphics detail choice: sprite and texture resolution (three
// steps each) and trilinear filtering, kept in the window until OK applies them to the engine.
#pragma once

#include "ui/ui_frame_wnd.h"

class UICheckBox;
class UIScrollBar;

class UIDetailLevelWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kIdBase = 134, kIdClose = 135;

  ~UIDetailLevelWnd() override = default;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // Takes the chosen modes into the settings and the engine: the sprite halving flags, the
  // texture divisor, the mip-map flags, and one reload of the cached textures when the
  // textures change.
  void Apply();

  int32_t m_textureMode = 2;
  int32_t m_spriteMode = 2;
  int32_t m_trilinear = 0;
  UIScrollBar* m_spriteSlider = nullptr;
  UIScrollBar* m_textureSlider = nullptr;
  WndInfo* m_wndInfo = nullptr;
  UICheckBox* m_trilinearCheck = nullptr;

 private:
  int StepMode(UIScrollBar* slider, int delta);
};

// The texture divisor of a texture mode: 4, 2 or 1 for modes 0, 1 and 2.
int TextureDivisorOfMode(int textureMode);
