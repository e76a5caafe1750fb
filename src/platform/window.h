// The main window and its message queue on SDL2: SDL events arrive as messages with the Windows
// message numbers, virtual-key codes and lParam bit layout that the window procedure branches on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::win {

// Window messages (the Windows numbers: data and logic compare them).
enum : uint32_t {
  kWmCreate = 0x0001,
  kWmDestroy = 0x0002,
  kWmMove = 0x0003,
  kWmActivate = 0x0006,
  kWmSetFocus = 0x0007,
  kWmKillFocus = 0x0008,
  kWmPaint = 0x000F,
  kWmClose = 0x0010,
  kWmQuit = 0x0012,
  kWmEraseBkgnd = 0x0014,
  kWmSetCursor = 0x0020,
  kWmInputLangChange = 0x0051,
  kWmNcActivate = 0x0086,
  kWmKeyDown = 0x0100,
  kWmKeyUp = 0x0101,
  kWmChar = 0x0102,
  kWmSysKeyDown = 0x0104,
  kWmSysKeyUp = 0x0105,
  kWmSysChar = 0x0106,
  kWmImeStartComposition = 0x010D,
  kWmImeEndComposition = 0x010E,
  kWmImeComposition = 0x010F,
  kWmSysCommand = 0x0112,
  kWmMouseMove = 0x0200,
  kWmEnterMenuLoop = 0x0211,
  kWmExitMenuLoop = 0x0212,
  kWmEnterSizeMove = 0x0231,
  kWmExitSizeMove = 0x0232,
  kWmImeSetContext = 0x0281,
  kWmImeNotify = 0x0282,
};

// WM_ACTIVATE low word.
enum : uint32_t { kWaInactive = 0, kWaActive = 1, kWaClickActive = 2 };

// WM_SYSCOMMAND commands (wParam & 0xFFF0).
enum : uint32_t {
  kScSize = 0xF000,
  kScMove = 0xF010,
  kScMinimize = 0xF020,
  kScMaximize = 0xF030,
  kScNextWindow = 0xF040,
  kScPrevWindow = 0xF050,
  kScClose = 0xF060,
  kScVScroll = 0xF070,
  kScHScroll = 0xF080,
  kScMouseMenu = 0xF090,
  kScKeyMenu = 0xF100,
  kScArrange = 0xF110,
  kScRestore = 0xF120,
  kScTaskList = 0xF130,
  kScScreenSave = 0xF140,
  kScHotKey = 0xF150,
  kScMonitorPower = 0xF170,
};

// Show commands.
enum : int {
  kSwHide = 0,
  kSwShowNormal = 1,
  kSwShowMinimized = 2,
  kSwShowMaximized = 3,
  kSwShow = 5,
  kSwMinimize = 6,
  kSwRestore = 9,
};

// Virtual-key codes (letters and digits are their ASCII capitals).
enum : uint32_t {
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkReturn = 0x0D,
  kVkShift = 0x10,
  kVkControl = 0x11,
  kVkMenu = 0x12,  // Alt
  kVkPause = 0x13,
  kVkCapital = 0x14,
  kVkHangul = 0x15,
  kVkHanja = 0x19,
  kVkEscape = 0x1B,
  kVkSpace = 0x20,
  kVkPrior = 0x21,
  kVkNext = 0x22,
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkSnapshot = 0x2C,
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVkLWin = 0x5B,
  kVkRWin = 0x5C,
  kVkApps = 0x5D,
  kVkNumpad0 = 0x60,  // .. 0x69 numpad 9
  kVkMultiply = 0x6A,
  kVkAdd = 0x6B,
  kVkSubtract = 0x6D,
  kVkDecimal = 0x6E,
  kVkDivide = 0x6F,
  kVkF1 = 0x70,  // .. 0x87 F24
  kVkF10 = 0x79,
  kVkNumLock = 0x90,
  kVkScroll = 0x91,
  kVkLShift = 0xA0,
  kVkRShift = 0xA1,
  kVkLControl = 0xA2,
  kVkRControl = 0xA3,
  kVkLMenu = 0xA4,
  kVkRMenu = 0xA5,
  kVkOem1 = 0xBA,  // ;:
  kVkOemPlus = 0xBB,
  kVkOemComma = 0xBC,
  kVkOemMinus = 0xBD,
  kVkOemPeriod = 0xBE,
  kVkOem2 = 0xBF,  // /?
  kVkOem3 = 0xC0,  // `~
  kVkOem4 = 0xDB,  // [{
  kVkOem5 = 0xDC,  // backslash |
  kVkOem6 = 0xDD,  // ]}
  kVkOem7 = 0xDE,  // '"
  kVkOem102 = 0xE2,
  kVkProcessKey = 0xE5,
};

// Key-message lParam: bits 0-15 repeat count, 16-23 scan code, 24 extended key, 29 Alt held,
// 30 key was already down (auto-repeat), 31 key released.
constexpr intptr_t MakeKeyLParam(uint32_t scanCode, bool extended, bool altHeld, bool wasDown,
                                 bool released) {
  return static_cast<intptr_t>(static_cast<uint32_t>(
      1u | (scanCode & 0xFF) << 16 | (extended ? 1u << 24 : 0u) | (altHeld ? 1u << 29 : 0u) |
      (wasDown ? 1u << 30 : 0u) | (released ? 1u << 31 : 0u)));
}
// 1 for a fresh press, 0 for auto-repeat: the inverse of bit 30.
constexpr int FirstPressBit(intptr_t lParam) { return (lParam & (1 << 30)) ? 0 : 1; }
// Point lParam of mouse and move messages: x in the low 16 bits, y in the high 16 bits.
constexpr intptr_t MakePointLParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                               (static_cast<uint32_t>(y) & 0xFFFF) << 16);
}

class Window;
using WndProc = intptr_t (*)(Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

struct Message {
  Window* window = nullptr;  // null for thread messages (WM_QUIT)
  uint32_t msg = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

struct Point {
  int x = 0, y = 0;
};
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct WindowDesc {
  std::string className;  // with the title, names the window for FindWindow
  std::string title;
  int x = 0, y = 0;  // client origin on the screen
  int clientWidth = 640, clientHeight = 480;
  WndProc proc = nullptr;
};

// A top-level window. The client area is exactly the requested size (no frame is added: the
// window manager draws it), so the outer size equals the client size and the window's position
// is its client origin; a saved position therefore comes back unchanged.
class Window {
 public:
  // Creates the window hidden, on the OpenGL-capable SDL window (GL 3.3 core attributes are set
  // first), and sends WM_CREATE. Null when SDL or the window cannot be created.
  static Window* Create(const WindowDesc& desc);
  // Sends WM_DESTROY, destroys the window and drops its queued messages; `this` is freed.
  void Destroy();

  void Show(int showCommand);
  void SetFocus();
  bool IsMinimized() const;
  // Hidden or minimised: nothing drawn into it can be seen.
  bool IsOutOfSight() const;
  // Outer rectangle on the screen (equal to the client rectangle, see above).
  Rect WindowRect() const;
  Rect ClientRect() const;  // (0, 0, width, height)
  Point ScreenToClient(Point screen) const;
  void SetTitle(std::string_view title);
  // Full screen on the desktop's display mode (the drawing area keeps its own size).
  void SetFullscreen(bool on);
  WndProc Proc() const { return proc_; }
  void SetProc(WndProc proc) { proc_ = proc; }

  // The SDL_Window* of this window, for the platform layer only (the OpenGL context is made on
  // it, message boxes are owned by it). Client code never needs it.
  void* NativeHandle() const { return native_; }
  uint32_t Id() const { return id_; }

 private:
  Window() = default;
  ~Window();
  void* native_ = nullptr;
  uint32_t id_ = 0;
  WndProc proc_ = nullptr;
  void* lock_ = nullptr;  // the lock file that FindWindow tests
  friend struct WindowAccess;
};

// True when another process has a window of this class and title open.
bool FindWindow(std::string_view className, std::string_view title);

// Takes the next message without waiting (SDL events are translated when the queue is empty);
// false when none is waiting.
bool PeekMessage(Message& out);
// Adds WM_CHAR after a key-down of Backspace, Tab, Enter, Escape and Ctrl+A..Z (1..26): the
// characters that arrive as no text.
void TranslateMessage(const Message& message);
intptr_t DispatchMessage(const Message& message);
intptr_t SendMessage(Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);
void PostMessage(Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);
// The default handling: WM_SYSCOMMAND close sends WM_CLOSE, minimise and restore act on the
// window; WM_CLOSE destroys the window; everything else returns 0.
intptr_t DefWindowProc(Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// The desktop's size (the primary display), 640 x 480 when no video is available.
Point ScreenSize();
Point CursorPos();
// The window with the keyboard focus, or null.
Window* ActiveWindow();
// Whether the key (a VK code, including the left/right modifier codes) is held now.
bool IsKeyDown(uint32_t vk);
// Shows or hides the system cursor over the program's windows.
void SetSystemCursorVisible(bool visible);

// Converts typed text (UTF-8) into the input code page's characters: each is one WM_CHAR whose
// wParam holds the lead byte low and the trail byte high. Set by the text layer; without one,
// ASCII passes and other characters are dropped.
void SetTextInputConverter(std::function<std::vector<uint16_t>(std::string_view utf8)> convert);

// Tables for tests and for the text layer: the VK code and set-1 scan code of an SDL scancode.
struct KeyInfo {
  uint32_t vk = 0;
  uint32_t scanCode = 0;
  bool extended = false;
};
KeyInfo KeyInfoForScancode(int sdlScancode);
// The first SDL scancode giving this VK code, or 0.
int ScancodeForVk(uint32_t vk);

}  // namespace plat::win
