// The options window: volumes, on boxes, snap options, the skin choice and folding.
#include "windows/misc/ui_option_wnd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/option_services.h"
#include "engine/sound.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/ui_skin_mgr.h"
#include "ui/ui_window_mgr.h"
#include "windows/items/ui_item_list_wnd.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"
#include "windows/misc/ui_text_list_wnd.h"

namespace {

// Lets the user change sound, snapping and skin, and applies each change at once. The controls
// report to SendMsg, which tells them apart by sender pointer or command id and passes them to
// StepVolume, CheckChanged or ChooseSkin; these write the session, the sound engine or the skin
// manager. UM_REFRESH goes the other way and sets the controls from that shared state. Folding
// leaves just the title bar, and the full height is kept in m_restoreHeight for unfolding and for
// the saved window record.
constexpr int32_t MM_PAUSE_OR_RESUME_BGM = 103;
constexpr int kMsgTitle = 265, kMsgSnap = 278;
constexpr int kMaxVolume = 127, kPageStep = 10;

// Also stores the new slider in the caller's member, because SendMsg later recognises the slider
// by that pointer.
void MakeVolumeSlider(UIWindow* parent, UIScrollBar** slider, int y, int length, int volume) {
  *slider = new UIScrollBar;
  (*slider)->Create(71, y, 0, length);
  (*slider)->SetRange(kMaxVolume, 1, kMaxVolume + 1);
  (*slider)->SetPos(volume);
  parent->AddChild(*slider);
}

}  // namespace

void UIOptionWnd::OnCreate(int w, int h) {
  hud::MakeSysButton(this, kIdBase, "base", 3, 3);
  hud::MakeSysButton(this, kIdFold, "mini", 252, 3, "Ctrl+O");
  hud::MakeSysButton(this, kIdClose, "close", 266, 3, "Alt+O");
  m_restoreHeight = h;
  m_skinButton = new UIButtonEx;
  m_skinButton->Create(181, 16);
  m_skinButton->Move(75, 64);
  m_skinButton->SetId(kIdSkin);
  m_skinButton->SetToolTip("Select Skin");
  AddChild(m_skinButton);
  m_bgmVolume = g_streamVolume;
  m_soundVolume = GetSoundVolume();
  MakeVolumeSlider(this, &m_bgmSlider, 21, w - 115, m_bgmVolume);
  MakeVolumeSlider(this, &m_soundSlider, 40, w - 115, m_soundVolume);
  const Session& s = g_session;
  // The session keeps the opposite of what the box shows: "on" is checked when the music is not
  // paused.
  m_bgmCheck = hud::MakeCheckBox(this, 26, 12, w - 43, 22, "on", s.bgmIsPaused == 0);
  m_soundCheck = hud::MakeCheckBox(this, 26, 12, w - 43, 41, "on", g_isSoundOn != 0);
  m_attackSnapCheck =
      hud::MakeCheckBox(this, 48, 12, 112, 100, "attack", s.m_monsterSnapOn_NoSkill != 0);
  m_skillSnapCheck =
      hud::MakeCheckBox(this, 48, 12, 162, 100, "skill", s.m_monsterSnapOn_Skill != 0);
  m_itemSnapCheck = hud::MakeCheckBox(this, 48, 12, 204, 100, "item", s.m_isItemSnap != 0);
  m_noCtrlCheck = hud::MakeCheckBox(this, 52, 12, 11, 100, "NoCtrl", s.m_isNoCtrl != 0);
}

void UIOptionWnd::OnDraw() {
  hud::DrawUIBitmap(this, 0, 0, "basic_interface\\titlebar_fix.bmp");
  const char* title = GetMsgStr(kMsgTitle);
  // The white copy, one pixel down and right, has to come first so that the black title lies over
  // it.
  TextOutA(17, 4, title, 0, 0, 12, 0xFFFFFF);
  TextOutA(16, 3, title, 0, 0, 12, 0);
  if (m_h == kFoldedHeight) return;
  hud::DrawUIBitmap(this, 0, 17, "basic_interface\\optwin0_bg.bmp");
  hud::DrawUIBitmap(this, 240, 64, "basic_interface\\txtbox_btn_a.bmp");
  TextOutA(78, 68, g_skinMgr.GetCurSkinName().c_str(), 0, 0, 12, 0);
  TextOutA(76, 100, GetMsgStr(kMsgSnap), 0, 0, 12, 0);
}

void UIOptionWnd::OnLBtnDown(int x, int y) {
  // Only a press in the title strip reaches the frame's handling; presses lower down stop here.
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

void UIOptionWnd::OnLBtnDblClk(int, int y) {
  if (y <= 16) SendMsg(this, UM_COMMAND, kIdFold, 0, 0, 0);
}

void UIOptionWnd::StoreWndInfo() {
  dlg::StoreWndRect(this, m_wndInfo);
  // Saves the unfolded height even while the window is folded, so UM_SETINFO can tell from h and
  // orgHeight that it has to fold again.
  if (m_wndInfo) m_wndInfo->orgHeight = m_restoreHeight;
}

// Returns the change that took effect, not the one asked for: from 120 a step of 10 stops at 127
// and returns 7, and from 4 a step of -10 returns -4. The caller must pass one of the two sliders,
// as anything but the music slider counts as sound.
int UIOptionWnd::StepVolume(UIWindow* slider, int delta) {
  const bool music = slider == m_bgmSlider;
  int32_t& volume = music ? m_bgmVolume : m_soundVolume;
  // Saved by value because volume is a reference to the member and changes on the next line.
  const int old = volume;
  volume = std::clamp(old + delta, 0, kMaxVolume);
  auto* bar = static_cast<UIScrollBar*>(slider);
  bar->SetPos(volume);
  bar->Invalidate();
  Invalidate();
  if (music) {
    SetStreamVolume(volume);
    // Kept in step with the stream, since OnCreate and ShowOptions read the music volume from
    // here.
    g_streamVolume = volume;
  } else {
    SetSoundVolume(volume);
    Set3dSoundVolume(volume);
  }
  return volume - old;
}

void UIOptionWnd::CheckChanged(UIWindow* box, int state) {
  Session& s = g_session;
  if (box == m_soundCheck) {
    g_isSoundOn = state;
  } else if (box == m_bgmCheck) {
    // The flag is turned over before the mode is told, so whoever handles the message finds the
    // new state.
    s.bgmIsPaused = 1 - state;
    hud::SendModeMsg(MM_PAUSE_OR_RESUME_BGM);
  } else if (box == m_attackSnapCheck) {
    s.m_monsterSnapOn_NoSkill = state;
  } else if (box == m_skillSnapCheck) {
    s.m_monsterSnapOn_Skill = state;
  } else if (box == m_itemSnapCheck) {
    s.m_isItemSnap = state;
  } else if (box == m_noCtrlCheck) {
    s.m_isNoCtrl = state;
  }
}

void UIOptionWnd::OpenSkinList() {
  // Row 0 is the built-in skin and row i + 1 is skin i, which is why the current index is passed
  // on plus one.
  std::vector<std::string> rows{UISkinMgr::kBasicSkin};
  const int count = int(g_skinMgr.GetSkinCount());
  for (int i = 0; i < count; ++i) rows.push_back(g_skinMgr.GetSkinName(i));
  int x = 74, y = 81;
  GetGlobalCoor(&x, &y);
  // The list grows by 16 a row up to five rows: two extra skins give a height of 48, ten give 80.
  OpenTextList(rows, g_skinMgr.GetCurIndex() + 1, WID_OPTIONWND, 181,
               std::min(16 * (count + 1), 80), x + 1, y + 1);
}

void UIOptionWnd::ChooseSkin(intptr_t row) {
  // A release outside the list's lines reports -1: not a skin.
  if (row < 0 || row > intptr_t(g_skinMgr.GetSkinCount())) return;
  // Choosing the skin already in use does nothing, which spares a redraw of all windows.
  if (row == g_skinMgr.GetCurIndex() + 1) return;
  windowMgr.InvalidateAll();
  // Undoes the shift of OpenSkinList: row 3 is skin 2, and row 0 gives -1, the built-in skin.
  g_skinMgr.SetCurSkin(int(row) - 1);
}

void UIOptionWnd::ShowOptions() {
  m_bgmVolume = g_streamVolume;
  m_soundVolume = GetSoundVolume();
  for (auto [slider, volume] :
       {std::pair{m_bgmSlider, m_bgmVolume}, {m_soundSlider, m_soundVolume}}) {
    slider->SetPos(volume);
    slider->Invalidate();
  }
  const Session& s = g_session;
  // All states are read before the first SetCheck, because each call writes its option back
  // through CheckChanged.
  const std::pair<UICheckBox*, bool> boxes[] = {{m_bgmCheck, s.bgmIsPaused == 0},
                                                {m_soundCheck, g_isSoundOn != 0},
                                                {m_attackSnapCheck, s.m_monsterSnapOn_NoSkill != 0},
                                                {m_skillSnapCheck, s.m_monsterSnapOn_Skill != 0},
                                                {m_itemSnapCheck, s.m_isItemSnap != 0},
                                                {m_noCtrlCheck, s.m_isNoCtrl != 0}};
  // SetCheck reports each box like a click: the options are written back and the music is
  // paused or resumed once more.
  for (auto [box, on] : boxes) box->SetCheck(on ? 1 : 0);
  Invalidate();
}

int UIOptionWnd::SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
                         intptr_t a4) {
  // The page and scroll messages count only from the two volume sliders; from any other sender, or
  // none, they return 0.
  const bool fromSlider = sender && (sender == m_bgmSlider || sender == m_soundSlider);
  switch (message) {
    case UM_COMMAND:
      switch (a1) {
        case kIdClose:
          windowMgr.DeleteWindow(WID_OPTIONWND);
          break;
        case kIdFold:
          itemgrid::ToggleFold(this, &m_restoreHeight, kFoldedHeight);
          break;
        case ID_CHECKBOX:
          // Here the sender is the check box itself and a2 its new state.
          CheckChanged(sender, int(a2));
          break;
        case kIdSkin:
          OpenSkinList();
          break;
        default:
          break;
      }
      return 0;
    case UM_SCROLL_H:
      return fromSlider ? StepVolume(sender, int(a1)) : 0;
    case UM_PAGE_LEFT:
      return fromSlider ? StepVolume(sender, -kPageStep) : 0;
    case UM_PAGE_RIGHT:
      return fromSlider ? StepVolume(sender, kPageStep) : 0;
    case UM_SETINFO: {
      auto* record = reinterpret_cast<FoldWndInfo*>(a1);
      if (!record) return 0;
      // The pointer is kept, not copied, and StoreWndInfo writes through it later, so the record
      // must outlive its use by this window.
      m_wndInfo = record;
      windowMgr.CheckWndInfo(record);
      // Differing heights mean that the window was folded when saved. The command toggles, so this
      // relies on the window still being unfolded, as OnCreate leaves it.
      if (record->h != record->orgHeight) SendMsg(this, UM_COMMAND, kIdFold, 0, 0, 0);
      Move(record->x, record->y);
      return 0;
    }
    case UM_COMBOBOX_SELECTED:
      ChooseSkin(a1);
      return 0;
    case UM_REFRESH:
      ShowOptions();
      return 0;
    default:
      return UIFrameWnd::SendMsg(sender, message, a1, a2, a3, a4);
  }
}
