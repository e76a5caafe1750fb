// The capture slot machine and the cart look choice.
#include "windows/misc/ui_slot_machine_wnd.h"

#include <string>

#include "core/mode.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "engine/draw_surface.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/dialog_frame.h"
#include "windows/misc/ui_hud_windows.h"

namespace {

// Runs two small windows that turn a click into a request to the current mode. In the slot window
// OnProcess invalidates and checks the close timers, while OnDraw both paints and advances the
// tick, so the reels move per drawing, not per millisecond. The target id has to arrive through
// SendMsg before the click that sends it; a later result message sets a new speed and stop frame.
// The cart window builds one button per permitted look and closes after a choice.
constexpr int32_t MM_REQ_TRYCAPTURE = 162, MM_REQ_CHANGECART = 167;
constexpr int kMsgCartTitle = 659;

int SendModeMsg(int32_t message, intptr_t a) {
  Mode* mode = g_modeMgr.GetCurMode();
  return mode ? mode->SendMsg(message, a, 0, 0) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// UISlotMachineWnd

void UISlotMachineWnd::Step(int frameCount) {
  // Standing freezes the tick, which holds the stop frame until a timer closes the window or a
  // result moves the stop.
  if (!Standing()) ++m_tick;
  if (Frame() < frameCount) return;
  m_tick = 0;
  // Each further pass runs slower, but never past the speed at which the reels may stand: an
  // answer that came after the stop frame stands them at its next pass.
  if (m_stopFrame != -1 && m_ticksPerFrame < m_stopLimit) ++m_ticksPerFrame;
}

void UISlotMachineWnd::OnDraw() {
  ClearDC(0xFFFF00FF);
  ResourceManager* rm = GetResourceManager();
  const auto* act = dynamic_cast<CActRes*>(rm->GetRes("SlotMachine.act"));
  const auto* spr = dynamic_cast<CSprRes*>(rm->GetRes("SlotMachine.spr"));
  if (!act || !spr) return;
  const int f = Frame();
  // A click changes the action but keeps the tick, so the frame may lie past the new action's end;
  // nothing is drawn then and Step wraps the tick to 0.
  if (m_surface && f < act->GetFrameCount(m_action))
    m_surface->DrawActFrame(m_w / 2, m_h / 2, spr, &act->GetFrame(m_action, f), spr->m_pal);
  Step(act->GetFrameCount(m_action));
}

void UISlotMachineWnd::OnProcess() {
  Invalidate();
  const uint32_t now = plat::TimeMs();
  // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps.
  if (m_answered && now - m_answerTime >= kCloseAfterAnswerMs) {
    windowMgr.DeleteWindow(WID_SLOTMACHINEWND);
    return;
  }
  if (!Standing()) return;
  if (!m_standing) {
    // The wait counts from the first time the reels came to stand, also when an answer sets
    // them going again and they stand once more.
    m_standing = true;
    m_stopTime = now;
  } else if (now - m_stopTime >= kCloseAfterStandMs) {
    windowMgr.DeleteWindow(WID_SLOTMACHINEWND);
  }
}

void UISlotMachineWnd::OnLBtnDown(int, int) {
  if (m_started) return;
  m_action = 1;
  m_stopFrame = kSuccessFrame;
  m_started = 1;
  SendModeMsg(MM_REQ_TRYCAPTURE, m_targetId);
}

int UISlotMachineWnd::SendMsg(UIWindow*, int message, intptr_t a1, intptr_t a2, intptr_t,
                              intptr_t) {
  if (message != UM_SET_SLOT_RESULT) return 0;
  if (a1 == 0) {
    m_targetId = int32_t(a2);
    return 0;
  }
  m_stopFrame = int32_t(a2);
  // The tick is kept, so the frame drops: tick 7 is frame 7 at speed 1 but frame 1 at speed 7.
  // Stop frame 3 is then reached at tick 21, frame 7 at tick 49. A limit equal to the speed lets
  // the reels stand without slowing further.
  m_ticksPerFrame = 7;
  m_stopLimit = 7;
  m_answered = true;
  m_answerTime = plat::TimeMs();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// UICartChangeWnd

int UICartChangeWnd::LooksForLevel(int32_t baseLevel) {
  // Bounds are inclusive: level 40 gives 1 look, 41 gives 2. The result must not exceed the size
  // of m_cartButtons, 5.
  if (baseLevel <= 40) return 1;
  if (baseLevel <= 65) return 2;
  if (baseLevel <= 80) return 3;
  if (baseLevel <= 90) return 4;
  return 5;
}

void UICartChangeWnd::OnCreate(int w, int) {
  hud::MakeSysButton(this, kIdClose, "close", w - 14, 3, "");
  const int looks = LooksForLevel(g_session.m_baseLevel);
  for (int k = 0; k < looks; ++k) {
    const std::string base =
        std::string(Korean("이팩트\\손수레")) + (k == 0 ? "" : std::to_string(k));
    auto* button = new UISpriteButton;
    button->Create(70, 70);
    button->Move(11 + 70 * k, 28);
    button->SetId(kIdFirstCart + k);
    button->SetSprName((base + ".spr").c_str());
    button->SetActName((base + ".act").c_str());
    AddChild(button);
    m_cartButtons[size_t(k)] = button;
  }
}

void UICartChangeWnd::OnDraw() { dlg::DrawPanelFrame(this, GetMsgStr(kMsgCartTitle)); }

void UICartChangeWnd::OnLBtnDown(int x, int y) {
  if (y <= 16) UIFrameWnd::OnLBtnDown(x, y);
}

int UICartChangeWnd::SendMsg(UIWindow*, int message, intptr_t a1, intptr_t, intptr_t, intptr_t) {
  if (message != UM_COMMAND) return 0;
  if (a1 == kIdClose) {
    windowMgr.DeleteWindow(WID_CARTCHANGEWND);
  } else if (a1 >= kIdFirstCart && a1 < kIdFirstCart + 5) {
    // Button ids count from 9000 but looks from 1, so id 9000 asks for look 1 and 9004 for look 5.
    SendModeMsg(MM_REQ_CHANGECART, a1 - (kIdFirstCart - 1));
    windowMgr.DeleteWindow(WID_CARTCHANGEWND);
  }
  return 0;
}
