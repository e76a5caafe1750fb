// The game's mouse: its own cursor position on the screen, the movement and wheel of the last
// poll, and a state per button that tells press, hold, release and double click apart.
#pragma once

#include <cstdint>
#include <memory>

namespace plat::input {
class Mouse;
}

// Button states.
enum : int {
  BTN_UP = 0,
  BTN_PRESSED = 1,  // went down at this poll
  BTN_HELD = 2,
  BTN_RELEASED = 3,    // went up at this poll
  BTN_DBLCLICKED = 4,  // went down within the double-click time of the last press, unmoved
};

class CMouse {
 public:
  CMouse();
  ~CMouse();
  CMouse(const CMouse&) = delete;
  CMouse& operator=(const CMouse&) = delete;

  // Opens and acquires the system mouse on the main window; a failure shows its message and
  // leaves the mouse without a device (false).
  bool Init();
  void Release();
  void Poll();
  // Position to the middle of the screen, movement 0, buttons cleared.
  void Reset();
  void ResetButtons();
  // Without a device 1; else acquires (true) or lets go of the device, 0.
  int SetAcquire(bool acquire);
  bool HasDevice() const { return m_device != nullptr; }

  // Moves the cursor (the window procedure follows the system cursor while inactive).
  void SetPosition(int x, int y) {
    m_xPos = x;
    m_yPos = y;
  }
  // The screen the position is clamped to; 0 x 0 (the default) means the device's back buffer.
  void SetScreenSize(int width, int height) {
    m_screenWidth = width;
    m_screenHeight = height;
  }

  int GetXPos() const { return m_xPos; }
  int GetYPos() const { return m_yPos; }
  int GetXDelta() const { return m_xDelta; }
  int GetYDelta() const { return m_yDelta; }
  int GetWheel() const { return m_wheel; }
  int GetLBtn() const { return m_buttonState[0]; }
  int GetRBtn() const { return m_buttonState[1]; }
  int GetButtonState(int button) const { return m_buttonState[button & 1]; }
  bool IsSwapped() const { return m_swapped; }

 private:
  std::unique_ptr<plat::input::Mouse> m_device;
  int m_xDelta = 0, m_yDelta = 0;
  int m_xPos = 320, m_yPos = 240;
  int m_wheel = 0;
  bool m_wasDown[2] = {};
  int m_buttonState[2] = {};
  uint32_t m_lastPressTime[2] = {};
  // Whether the last press can still pair into a double click. Replaces the original's
  // "last press = now - 500" trick, which made a first press within 500 ms of the clock's start
  // a double click and broke at the clock's wrap.
  bool m_pressPending[2] = {};
  uint32_t m_dblClickTime = 500;
  bool m_swapped = false;
  int m_screenWidth = 0, m_screenHeight = 0;
};

extern CMouse g_mouse;

// The main window's activation: acquires or lets go of g_mouse's device (1 without a device).
int SetMouseAcquire(bool acquire);
