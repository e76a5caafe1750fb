// CMouse: polls the platform mouse once per frame and steps the button states.
#include "engine/mouse.h"

#include <algorithm>

#include "core/app_globals.h"
#include "core/error_msg.h"
#include "engine/3d_device.h"
#include "platform/clock.h"
#include "platform/mouse.h"

CMouse g_mouse;

CMouse::CMouse() = default;
CMouse::~CMouse() = default;

bool CMouse::Init() {
  std::unique_ptr<plat::input::Mouse> device;
  switch (plat::input::Mouse::Open(GetMainWindow(), &device)) {
    case plat::input::MouseOpenResult::kOk:
      break;
    case plat::input::MouseOpenResult::kNoInput:
      ShowErrorMsg("DirectInput not available");
      return false;
    case plat::input::MouseOpenResult::kNoDevice:
      ShowErrorMsg("ErrorMsg :: CreateDevice(SysMouse)");
      return false;
    case plat::input::MouseOpenResult::kNoCooperation:
      ShowErrorMsg("ErrorMsg :: SetCooperativeLevel(SysMouse)");
      return false;
  }
  m_device = std::move(device);
  // In a window the cursor follows the system pointer (nothing is captured); full screen reads
  // relative movement.
  m_device->SetFollowsPointer(!g_3dDevice.IsFullscreen());
  m_device->Acquire();
  m_xPos = 320;
  m_yPos = 240;
  for (int i = 0; i < 2; ++i) {
    m_wasDown[i] = false;
    m_buttonState[i] = BTN_UP;
    m_pressPending[i] = false;
  }
  m_dblClickTime = 500;
  m_swapped = m_device->Swapped();
  return true;
}

void CMouse::Release() {
  if (!m_device) return;
  m_device->Unacquire();
  m_device.reset();
}

void CMouse::Poll() {
  bool down[2] = {m_wasDown[0], m_wasDown[1]};
  m_xDelta = m_yDelta = 0;
  m_wheel = 0;
  plat::input::MouseState state;
  bool read = m_device && m_device->Read(state);
  if (!read && m_device && g_appActive) {
    m_device->Acquire();
    read = m_device->Read(state);
  }
  int width = m_screenWidth > 0 ? m_screenWidth : g_3dDevice.GetWidth();
  int height = m_screenHeight > 0 ? m_screenHeight : g_3dDevice.GetHeight();
  if (width <= 0 || height <= 0) {
    width = 640;
    height = 480;
  }
  if (read) {
    if (state.absolute) {  // the pointer's position on the screen: the movement is the way there
      m_xDelta = std::clamp(state.x, 0, width - 1) - m_xPos;
      m_yDelta = std::clamp(state.y, 0, height - 1) - m_yPos;
    } else {
      m_xDelta = state.dx;
      m_yDelta = state.dy;
    }
    m_xPos += m_xDelta;
    m_yPos += m_yDelta;
    m_wheel = state.wheel;
    down[0] = state.buttons[0] != 0;
    down[1] = state.buttons[1] != 0;
  }
  if (m_xPos < 0) m_xPos = 0;
  if (m_xPos > width - 1) m_xPos = width - 1;
  if (m_yPos < 0) m_yPos = 0;
  if (m_yPos > height - 1) m_yPos = height - 1;

  const uint32_t now = plat::TimeMs();
  const bool moved = m_xDelta != 0 || m_yDelta != 0;
  for (int i = 0; i < 2; ++i) {
    // The read's movement came before its button changes: it cancels a pending double click.
    if (moved) m_pressPending[i] = false;
    // A press counts at the time it happened, not at the time of the poll that sees it.
    const uint32_t at = read && state.edges[i].happened ? state.edges[i].time : now;
    if (!down[i]) {
      m_buttonState[i] = m_wasDown[i] ? BTN_RELEASED : BTN_UP;
    } else if (m_wasDown[i]) {
      m_buttonState[i] = BTN_HELD;
    } else if (m_pressPending[i] && at - m_lastPressTime[i] < m_dblClickTime) {
      m_buttonState[i] = BTN_DBLCLICKED;
      m_pressPending[i] = false;  // a third press does not make another double click
    } else {
      m_buttonState[i] = BTN_PRESSED;
      m_lastPressTime[i] = at;
      m_pressPending[i] = true;
    }
    m_wasDown[i] = down[i];
  }
}

void CMouse::Reset() {
  int width = m_screenWidth > 0 ? m_screenWidth : g_3dDevice.GetWidth();
  int height = m_screenHeight > 0 ? m_screenHeight : g_3dDevice.GetHeight();
  m_xPos = width / 2;
  m_yPos = height / 2;
  m_xDelta = m_yDelta = 0;
  ResetButtons();
}

void CMouse::ResetButtons() {
  for (int i = 0; i < 2; ++i) {
    m_wasDown[i] = false;
    m_buttonState[i] = BTN_UP;
    m_lastPressTime[i] = 0;
    m_pressPending[i] = false;
  }
}

int CMouse::SetAcquire(bool acquire) {
  if (!m_device) return 1;
  if (acquire)
    m_device->Acquire();
  else
    m_device->Unacquire();
  return 0;
}

int SetMouseAcquire(bool acquire) { return g_mouse.SetAcquire(acquire); }
