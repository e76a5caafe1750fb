// The graphics detail window.
#include "windows/misc/ui_detail_level_wnd.h"

#include <algorithm>

#include "core/device_settings.h"
#include "engine/3d_device.h"
#include "engine/formats/spr_res.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_control_util.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Lets the user pick a sprite mode, a texture mode and trilinear filtering in the window's own
// members, and carries them to the device settings and the engine globals when OK arrives.
// OnCreate fills the members from the settings, SendMsg sends slider messages to StepMode and
// check box messages to m_trilinear, and Apply compares the choices with the running state to
// decide whether the cached textures must be reloaded. Cancel and the close button delete the
// window without Apply, so the choices are dropped.
constexpr int kMsgSpriteLabel = 324, kMsgTextureLabel = 325, kMsgTitle = 326;

UIScrollBar* MakeModeSlider(UIWindow* parent, int y, int length, int mode) {
  auto* slider = new UIScrollBar;
  slider->Create(34, y, 0, length);
  slider->SetRange(2, 1, 3);
  slider->SetPos(mode);
  parent->AddChild(slider);
  return slider;
}

}  // namespace

// Modes outside the range fall to the nearest end: -1 counts as 0 and gives 4, while 5 counts as 2
// and gives 1.
int TextureDivisorOfMode(int textureMode) {
  return textureMode <= 0 ? 4 : textureMode == 1 ? 2 : 1;
}

void UIDetailLevelWnd::OnCreate(int w, int h) {
  hud::MakeSysButton(this, kIdBase, "base", 3, 3);
  hud::MakeSysButton(this, kIdClose, "close", 266, 3, "Alt+D");
  AddSkinButton(this, "btn_ok", ID_OK, 189, 96);
  AddSkinButton(this, "btn_cancel", ID_CANCEL, 234, 96);
  m_defPushId = ID_OK;
  const DeviceSettings& device = GetDeviceSettings();
  m_trilinear = device.trilinearFilter != 0 ? 1 : 0;
  // The stored mode is unsigned, so an upper bound is enough: a stored 7 becomes 2, and a negative
  // number cannot occur.
  m_spriteMode = int32_t(std::min<uint32_t>(device.spriteMode, 2));
  m_textureMode = int32_t(std::min<uint32_t>(device.textureMode, 2));
  m_spriteSlider = MakeModeSlider(this, 38, w - 78, m_spriteMode);
  m_textureSlider = MakeModeSlider(this, 70, w - 78, m_textureMode);
  m_trilinearCheck = hud::MakeCheckBox(this, w / 2, 12, 6, h - 16, "Trilinear", m_trilinear);
}

void UIDetailLevelWnd::OnDraw() {
  ClearDC(dlg::Chip(2, 2));
  hud::DrawUIBitmap(this, 0, 0, "basic_interface\\titlebar_fix.bmp");
  dlg::DrawButtonBar(this);
  TextOutA(34, 22, GetMsgStr(kMsgSpriteLabel), 0, 0, 12, 0);
  TextOutA(34, 54, GetMsgStr(kMsgTextureLabel), 0, 0, 12, 0);
  const char* title = GetMsgStr(kMsgTitle);
  // The white copy, one pixel right and down, goes first so that the black title lies on top of
  // it.
  TextOutA(17, 4, title, 0, 0, 12, 0xFFFFFF);
  TextOutA(16, 3, title, 0, 0, 12, 0);
}

void UIDetailLevelWnd::StoreWndInfo() { dlg::StoreWndRect(this, m_wndInfo); }

int UIDetailLevelWnd::StepMode(UIScrollBar* slider, int delta) {
  // Every slider but the sprite one is taken for the texture slider, so callers must pass one of
  // the two; SendMsg filters out other senders.
  int32_t& mode = slider == m_spriteSlider ? m_spriteMode : m_textureMode;
  const int old = mode;
  // The step is cut at both ends and the real change is returned: delta 5 from mode 0 ends at 2
  // and returns 2, delta 1 from mode 2 returns 0.
  mode = std::clamp(old + delta, 0, 2);
  slider->SetPos(mode);
  slider->Invalidate();
  Invalidate();
  return mode - old;
}

void UIDetailLevelWnd::Apply() {
  DeviceSettings& device = GetDeviceSettings();
  // Sprites already loaded keep their size; the flags rule the ones loaded from now on.
  device.spriteMode = uint32_t(m_spriteMode);
  // Both flags each time (the start-up step leaves the width flag alone for mode 1).
  g_sprHalveWidth = device.sprHalveWidth = m_spriteMode == 0;
  // Mode 0 halves width and height, mode 1 the height alone, mode 2 neither.
  g_sprHalveHeight = device.sprHalveHeight = m_spriteMode <= 1;
  device.textureMode = uint32_t(m_textureMode);
  const int divisor = TextureDivisorOfMode(m_textureMode);
  // The comparison must come before the assignment below, which makes both values equal.
  const bool divisorChanged = divisor != g_textureDivisor;
  if (divisorChanged) g_textureDivisor = device.textureDivisor = divisor;
  if (uint32_t(m_trilinear) != device.trilinearFilter) {
    device.trilinearFilter = uint32_t(m_trilinear);
    g_trilinearFilter = m_trilinear;
    // The mip-map flags follow the new filter before the textures are loaded again. This reload
    // also picks up a changed divisor, which is why the divisor has only an else branch.
    g_3dDevice.UpdateMipmapFlags();
    g_textureCache.ReloadAll();
  } else if (divisorChanged) {
    g_textureCache.ReloadAll();
  }
}

int UIDetailLevelWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                              intptr_t a4) {
  // Any other sender leaves this null, and the scroll messages below then answer 0 without a step.
  UIScrollBar* slider = sender == m_spriteSlider    ? m_spriteSlider
                        : sender == m_textureSlider ? m_textureSlider
                                                    : nullptr;
  switch (message) {
    case UM_COMMAND:
      if (a1 == ID_OK) {
        // The window goes at the next input pass, after this handler.
        windowMgr.DeleteWindow(WID_DETAILLEVELWND);
        Apply();
      } else if (a1 == ID_CANCEL || a1 == kIdClose) {
        windowMgr.DeleteWindow(WID_DETAILLEVELWND);
      } else if (a1 == ID_CHECKBOX && sender == m_trilinearCheck) {
        m_trilinear = a2 != 0 ? 1 : 0;
      }
      return 0;
    case UM_SCROLL_H:
      return slider ? StepMode(slider, int(a1)) : 0;
    case UM_PAGE_LEFT:
      return slider ? StepMode(slider, -1) : 0;
    case UM_PAGE_RIGHT:
      return slider ? StepMode(slider, 1) : 0;
    case UM_SETINFO:
      dlg::TakeWndInfo(this, &m_wndInfo, a1);
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
