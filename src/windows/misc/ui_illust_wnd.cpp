// The illustration window, the composition frame and the text panel.
#include "windows/misc/ui_illust_wnd.h"

#include <algorithm>
#include <cstring>

#include "core/client_info.h"
#include "core/mode.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "engine/formats/bitmap_res.h"
#include "ui/controls/ui_control_util.h"
#include "ui/language/language.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Shows one picture, a few composition characters or one line of text, each in its own small
// window that draws from state set by messages. For the picture window, UM_SETINFO chooses the
// frame and UM_SHOW_PICTURE the bitmap, whose size the window then takes. The title-bar style
// should come before the picture so that its height is counted, while the close button is placed
// from the width at the moment its style arrives. The text panel likewise stores its text, fits
// its width and redraws.
constexpr int32_t MM_SHOW_IMAGE = 113;
constexpr int32_t kLangTaiwanese = 4;

const CBitmapRes* Picture(const std::string& name) { return uictl::SkinBitmap(name); }

}  // namespace

bool UIIllustWnd::IsPlainPictureName(const char* name) {
  if (!name || !*name) return false;
  // Glued into a folder path: a separator, a drive letter or ".." would leave the folder.
  if (std::strpbrk(name, "\\/:")) return false;
  // Two dots are refused anywhere, so "a..b.bmp" fails as well as "..".
  return std::strstr(name, "..") == nullptr;
}

// Looks in the Illust folder first and falls back to cardbmp. A refused name changes nothing; a
// name found in neither folder keeps the window's size but still replaces the stored name.
void UIIllustWnd::ShowPicture(const char* name) {
  if (!IsPlainPictureName(name)) return;
  m_pictureName = uictl::UIName("Illust\\") + name;
  const CBitmapRes* bitmap = nullptr;
  if (GetResourceManager()->Exists(GetUISkinPath(m_pictureName.c_str())))
    bitmap = Picture(m_pictureName);
  if (!bitmap) {
    m_pictureName = uictl::UIName("cardbmp\\") + name;
    bitmap = Picture(m_pictureName);
  }
  if (bitmap) {
    int height = bitmap->m_height;
    // A 200 x 150 picture under a 17 pixel title bar makes the window 200 x 167.
    if (m_hasTitleBar) height += hud::UIBitmapHeight("basic_interface\\titlebar_left.bmp");
    if (m_w != bitmap->m_width || m_h != height) Resize(bitmap->m_width, height);
  }
  Invalidate();
}

void UIIllustWnd::SetStyle(intptr_t style) {
  if (style == kPlainStyle) {
    // Dropping the children removes the close button along with its flag; the picture name stays.
    m_hasTitleBar = m_hasCloseButton = 0;
    ClearChildren();
  } else if (style == kTitleBarStyle) {
    m_hasTitleBar = 1;
  } else {
    // Any style other than the two named ones lands here and adds the button to the title bar
    // state already set.
    hud::MakeSysButton(this, kIdClose, "close", m_w - 16, 3);
    m_hasCloseButton = 1;
    Invalidate();
  }
}

void UIIllustWnd::OnDraw() {
  ClearDC(uictl::kKeyColor);
  int top = 0;
  if (m_hasTitleBar) {
    dlg::DrawTitleBar(this, false);
    top = hud::UIBitmapHeight("basic_interface\\titlebar_mid.bmp");
  }
  DrawBitmap(0, top, Picture(m_pictureName), true);
}

void UIIllustWnd::OnMouseMove(int x, int y) {
  // A picture without a close button cannot be dragged.
  if (m_hasCloseButton) UIFrameWnd::OnMouseMove(x, y);
}

int UIIllustWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                         intptr_t a4) {
  switch (message) {
    case UM_SHOW_PICTURE:
      ShowPicture(reinterpret_cast<const char*>(a1));
      return 0;
    case UM_SETINFO:
      SetStyle(a1);
      return 0;
    case UM_COMMAND:
      // The request goes to the current mode instead of deleting the window here; without a mode
      // the click does nothing.
      if (a1 == kIdClose)
        if (Mode* mode = g_modeMgr.GetCurMode())
          mode->SendMsg(MM_SHOW_IMAGE, reinterpret_cast<intptr_t>(""), -1, 0);
      return 0;
    default:
      // Frame behaviour is tied to the close button here just as in OnMouseMove; other windows get
      // the plain UIWindow handling.
      if (m_hasCloseButton) return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
      return UIWindow::SendMsg(sender, message, a1, a2, a3, a4);
  }
}

void UIServiceFrameWnd::OnDraw() {
  if (g_languageKind != kLangTaiwanese) return;
  DrawBox(1, 1, m_w - 2, m_h - 2, dlg::Chip(2, 2));
  const uint32_t line = dlg::Chip(22, 2);
  DrawBox(0, 0, m_w, 1, line);
  DrawBox(0, 0, 1, m_h, line);
  DrawBox(0, m_h - 1, m_w, 1, line);
  DrawBox(m_w - 1, 0, 1, m_h, line);
  if (!g_language) return;
  // The first four characters, walked within the string (a short one is not read past its end).
  const char* text = g_language->GetCompString();
  const std::string comp = text ? text : "";
  size_t pos = 0;
  for (int i = 0; i < 4 && pos < comp.size(); ++i) {
    // A byte of 0x80 or more starts a two-byte character. The bytes A4 40 41 give lengths 2 and 1,
    // drawn at x 2 and 16. The minimum keeps a lone lead byte at the end from reaching past the
    // string.
    const size_t len = std::min<size_t>(uint8_t(comp[pos]) >= 0x80 ? 2 : 1, comp.size() - pos);
    TextOutA(2 + 14 * i, 2, comp.c_str() + pos, int(len), 0, 12, 0);
    pos += len;
  }
}

void UITextPanelWnd::OnDraw() {
  DrawSysBox(0, 0, m_w, m_h);
  TextOutA(10, 12, m_text.c_str(), 0, 0, 12, 0);
}

int UITextPanelWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                            intptr_t a4) {
  if (message != UM_SET_TEXT) return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  const char* text = reinterpret_cast<const char*>(a1);
  if (!text) return 0;
  m_text = text;
  // Adds 20 pixels of margin and rounds up to a multiple of 28, with 34 as the least: a text 100
  // wide gives 120, then 140, and one 5 wide gives 28, then 34.
  const int width = std::max(34, (GetTextWidth(text, 0, 0, 12, 0) + 20 + 27) / 28 * 28);
  if (width != m_w) Resize(width, 34);
  Invalidate();
  return 0;
}
