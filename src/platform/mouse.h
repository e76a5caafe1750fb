// The system mouse as the game reads it once per frame: relative movement, wheel and the two
// button bytes since the last read, with the window acquiring it exclusively while active.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace plat::win {
class Window;
}

namespace plat::input {

// A button's change delivered by a read: up or down, and when it happened (the TimeMs clock).
struct ButtonEdge {
  bool happened = false;
  bool down = false;
  uint32_t time = 0;
};

// One read: movement in device units (pixels), the wheel in notches x 120, buttons non-zero while
// held (0 left, 1 right, as the hardware reports them: swapping is the reader's business).
// Every press and release between two reads is kept: a read delivers at most one change per
// button (a press and its release come in two reads), and all its movement came before them.
struct MouseState {
  int dx = 0, dy = 0, wheel = 0;
  uint8_t buttons[2] = {};
  ButtonEdge edges[2];
  // Following the pointer (a window): its position in the client area when `absolute`; dx and dy
  // are then its difference from the previous read's position.
  bool absolute = false;
  int x = 0, y = 0;
};

enum class MouseOpenResult { kOk, kNoInput, kNoDevice, kNoCooperation };

class Mouse {
 public:
  // Opens the system mouse for `window`: kNoInput when the input system cannot start,
  // kNoDevice when there is no mouse, kNoCooperation when the window cannot own it.
  static MouseOpenResult Open(plat::win::Window* window, std::unique_ptr<Mouse>* out);
  ~Mouse();

  // Acquire starts a fresh accumulation: relative mode captures the mouse (hidden and confined
  // where the video driver can), following the pointer leaves it free. It fails while the window
  // does not have the input focus (on drivers that have one); Unacquire lets the mouse go. The
  // window losing the focus unacquires.
  bool Acquire();
  void Unacquire();
  bool Acquired() const;
  // The movement and wheel accumulated since the last read, and the buttons now. Fails while
  // not acquired (nothing is consumed then).
  bool Read(MouseState& out);
  // The user's swapped-buttons setting: "SwapMouseButtons" under HKEY_CURRENT_USER\Control
  // Panel\Mouse in the settings store (1 or "1"); off when absent.
  bool Swapped() const;
  // A window follows the system pointer (absolute positions, nothing captured); full screen reads
  // relative movement (the default).
  void SetFollowsPointer(bool follow);

 private:
  Mouse() = default;
  plat::win::Window* window_ = nullptr;
};

// Test seams (installed by plat::testing::Input). A read hook answers every Read in place of the
// window layer (false: the read fails); an open hook decides Open's result.
void SetMouseReadHookForTest(std::function<bool(MouseState&)> hook);
void SetMouseOpenHookForTest(std::function<MouseOpenResult()> hook);

}  // namespace plat::input
