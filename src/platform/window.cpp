// SDL2 window and event translation into Windows-numbered messages.
#include "platform/window.h"

#include <SDL.h>

#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <set>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ime.h"
#include "platform/mouse.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/window_x11.h"

namespace plat::win {

struct WindowAccess {
  static void Free(Window* w) { delete w; }
};

namespace {

struct KeyRow {
  int scancode;
  uint32_t vk;
  uint32_t scan;
  bool extended;
  uint32_t sideVk;  // the left/right code of a modifier, else 0
};

// SDL scancode -> VK code and set-1 scan code (US positions for the punctuation keys).
const KeyRow kKeys[] = {
    {SDL_SCANCODE_A, 'A', 0x1E, false, 0},
    {SDL_SCANCODE_B, 'B', 0x30, false, 0},
    {SDL_SCANCODE_C, 'C', 0x2E, false, 0},
    {SDL_SCANCODE_D, 'D', 0x20, false, 0},
    {SDL_SCANCODE_E, 'E', 0x12, false, 0},
    {SDL_SCANCODE_F, 'F', 0x21, false, 0},
    {SDL_SCANCODE_G, 'G', 0x22, false, 0},
    {SDL_SCANCODE_H, 'H', 0x23, false, 0},
    {SDL_SCANCODE_I, 'I', 0x17, false, 0},
    {SDL_SCANCODE_J, 'J', 0x24, false, 0},
    {SDL_SCANCODE_K, 'K', 0x25, false, 0},
    {SDL_SCANCODE_L, 'L', 0x26, false, 0},
    {SDL_SCANCODE_M, 'M', 0x32, false, 0},
    {SDL_SCANCODE_N, 'N', 0x31, false, 0},
    {SDL_SCANCODE_O, 'O', 0x18, false, 0},
    {SDL_SCANCODE_P, 'P', 0x19, false, 0},
    {SDL_SCANCODE_Q, 'Q', 0x10, false, 0},
    {SDL_SCANCODE_R, 'R', 0x13, false, 0},
    {SDL_SCANCODE_S, 'S', 0x1F, false, 0},
    {SDL_SCANCODE_T, 'T', 0x14, false, 0},
    {SDL_SCANCODE_U, 'U', 0x16, false, 0},
    {SDL_SCANCODE_V, 'V', 0x2F, false, 0},
    {SDL_SCANCODE_W, 'W', 0x11, false, 0},
    {SDL_SCANCODE_X, 'X', 0x2D, false, 0},
    {SDL_SCANCODE_Y, 'Y', 0x15, false, 0},
    {SDL_SCANCODE_Z, 'Z', 0x2C, false, 0},
    {SDL_SCANCODE_1, '1', 0x02, false, 0},
    {SDL_SCANCODE_2, '2', 0x03, false, 0},
    {SDL_SCANCODE_3, '3', 0x04, false, 0},
    {SDL_SCANCODE_4, '4', 0x05, false, 0},
    {SDL_SCANCODE_5, '5', 0x06, false, 0},
    {SDL_SCANCODE_6, '6', 0x07, false, 0},
    {SDL_SCANCODE_7, '7', 0x08, false, 0},
    {SDL_SCANCODE_8, '8', 0x09, false, 0},
    {SDL_SCANCODE_9, '9', 0x0A, false, 0},
    {SDL_SCANCODE_0, '0', 0x0B, false, 0},
    {SDL_SCANCODE_RETURN, kVkReturn, 0x1C, false, 0},
    {SDL_SCANCODE_ESCAPE, kVkEscape, 0x01, false, 0},
    {SDL_SCANCODE_BACKSPACE, kVkBack, 0x0E, false, 0},
    {SDL_SCANCODE_TAB, kVkTab, 0x0F, false, 0},
    {SDL_SCANCODE_SPACE, kVkSpace, 0x39, false, 0},
    {SDL_SCANCODE_MINUS, kVkOemMinus, 0x0C, false, 0},
    {SDL_SCANCODE_EQUALS, kVkOemPlus, 0x0D, false, 0},
    {SDL_SCANCODE_LEFTBRACKET, kVkOem4, 0x1A, false, 0},
    {SDL_SCANCODE_RIGHTBRACKET, kVkOem6, 0x1B, false, 0},
    {SDL_SCANCODE_BACKSLASH, kVkOem5, 0x2B, false, 0},
    {SDL_SCANCODE_NONUSHASH, kVkOem5, 0x2B, false, 0},
    {SDL_SCANCODE_SEMICOLON, kVkOem1, 0x27, false, 0},
    {SDL_SCANCODE_APOSTROPHE, kVkOem7, 0x28, false, 0},
    {SDL_SCANCODE_GRAVE, kVkOem3, 0x29, false, 0},
    {SDL_SCANCODE_COMMA, kVkOemComma, 0x33, false, 0},
    {SDL_SCANCODE_PERIOD, kVkOemPeriod, 0x34, false, 0},
    {SDL_SCANCODE_SLASH, kVkOem2, 0x35, false, 0},
    {SDL_SCANCODE_CAPSLOCK, kVkCapital, 0x3A, false, 0},
    {SDL_SCANCODE_F1, 0x70, 0x3B, false, 0},
    {SDL_SCANCODE_F2, 0x71, 0x3C, false, 0},
    {SDL_SCANCODE_F3, 0x72, 0x3D, false, 0},
    {SDL_SCANCODE_F4, 0x73, 0x3E, false, 0},
    {SDL_SCANCODE_F5, 0x74, 0x3F, false, 0},
    {SDL_SCANCODE_F6, 0x75, 0x40, false, 0},
    {SDL_SCANCODE_F7, 0x76, 0x41, false, 0},
    {SDL_SCANCODE_F8, 0x77, 0x42, false, 0},
    {SDL_SCANCODE_F9, 0x78, 0x43, false, 0},
    {SDL_SCANCODE_F10, 0x79, 0x44, false, 0},
    {SDL_SCANCODE_F11, 0x7A, 0x57, false, 0},
    {SDL_SCANCODE_F12, 0x7B, 0x58, false, 0},
    {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot, 0x37, true, 0},
    {SDL_SCANCODE_SCROLLLOCK, kVkScroll, 0x46, false, 0},
    {SDL_SCANCODE_PAUSE, kVkPause, 0x45, false, 0},
    {SDL_SCANCODE_INSERT, kVkInsert, 0x52, true, 0},
    {SDL_SCANCODE_HOME, kVkHome, 0x47, true, 0},
    {SDL_SCANCODE_PAGEUP, kVkPrior, 0x49, true, 0},
    {SDL_SCANCODE_DELETE, kVkDelete, 0x53, true, 0},
    {SDL_SCANCODE_END, kVkEnd, 0x4F, true, 0},
    {SDL_SCANCODE_PAGEDOWN, kVkNext, 0x51, true, 0},
    {SDL_SCANCODE_RIGHT, kVkRight, 0x4D, true, 0},
    {SDL_SCANCODE_LEFT, kVkLeft, 0x4B, true, 0},
    {SDL_SCANCODE_DOWN, kVkDown, 0x50, true, 0},
    {SDL_SCANCODE_UP, kVkUp, 0x48, true, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock, 0x45, true, 0},
    {SDL_SCANCODE_KP_DIVIDE, kVkDivide, 0x35, true, 0},
    {SDL_SCANCODE_KP_MULTIPLY, kVkMultiply, 0x37, false, 0},
    {SDL_SCANCODE_KP_MINUS, kVkSubtract, 0x4A, false, 0},
    {SDL_SCANCODE_KP_PLUS, kVkAdd, 0x4E, false, 0},
    {SDL_SCANCODE_KP_ENTER, kVkReturn, 0x1C, true, 0},
    {SDL_SCANCODE_KP_1, 0x61, 0x4F, false, 0},
    {SDL_SCANCODE_KP_2, 0x62, 0x50, false, 0},
    {SDL_SCANCODE_KP_3, 0x63, 0x51, false, 0},
    {SDL_SCANCODE_KP_4, 0x64, 0x4B, false, 0},
    {SDL_SCANCODE_KP_5, 0x65, 0x4C, false, 0},
    {SDL_SCANCODE_KP_6, 0x66, 0x4D, false, 0},
    {SDL_SCANCODE_KP_7, 0x67, 0x47, false, 0},
    {SDL_SCANCODE_KP_8, 0x68, 0x48, false, 0},
    {SDL_SCANCODE_KP_9, 0x69, 0x49, false, 0},
    {SDL_SCANCODE_KP_0, 0x60, 0x52, false, 0},
    {SDL_SCANCODE_KP_PERIOD, kVkDecimal, 0x53, false, 0},
    {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102, 0x56, false, 0},
    {SDL_SCANCODE_APPLICATION, kVkApps, 0x5D, true, 0},
    {SDL_SCANCODE_LANG1, kVkHangul, 0x72, false, 0},
    {SDL_SCANCODE_LANG2, kVkHanja, 0x71, false, 0},
    {SDL_SCANCODE_LCTRL, kVkControl, 0x1D, false, kVkLControl},
    {SDL_SCANCODE_RCTRL, kVkControl, 0x1D, true, kVkRControl},
    {SDL_SCANCODE_LSHIFT, kVkShift, 0x2A, false, kVkLShift},
    {SDL_SCANCODE_RSHIFT, kVkShift, 0x36, false, kVkRShift},
    {SDL_SCANCODE_LALT, kVkMenu, 0x38, false, kVkLMenu},
    {SDL_SCANCODE_RALT, kVkMenu, 0x38, true, kVkRMenu},
    {SDL_SCANCODE_LGUI, kVkLWin, 0x5B, true, 0},
    {SDL_SCANCODE_RGUI, kVkRWin, 0x5C, true, 0},
};

const KeyRow* FindRow(int scancode) {
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
    static KeyRow f[12];
    int i = scancode - SDL_SCANCODE_F13;
    f[i] = {scancode, 0x7Cu + static_cast<uint32_t>(i),
            i == 11 ? 0x76u : 0x64u + static_cast<uint32_t>(i), false, 0};
    return &f[i];
  }
  for (const KeyRow& row : kKeys)
    if (row.scancode == scancode) return &row;
  return nullptr;
}

// Maps the X server's event times onto TimeMs: an event is read after it happened, so the
// smallest difference seen between the two clocks is their offset.
struct XTimeMap {
  bool known = false;
  int32_t offset = 0;
  uint32_t ToLocal(uint32_t serverTime, uint32_t now) {
    const int32_t d = int32_t(now - serverTime);
    if (!known || d < offset) {
      offset = d;
      known = true;
    }
    return serverTime + uint32_t(offset);
  }
};

// A pointer event kept for the mouse reads: a movement (relative, and the position it reached)
// or a button change.
struct PointerEvent {
  bool isButton = false;
  int index = 0;
  bool down = false;
  int dx = 0, dy = 0, x = 0, y = 0;
  uint32_t time = 0;
  std::set<int> keys;  // a button change: the keys held then (SDL scancodes)
};
// More than this many waiting events (nobody reads the mouse) apply the oldest at once.
constexpr size_t kMaxPointerEvents = 256;

// All state of the layer; main thread only (the mutex guards posting from other threads).
struct State {
  std::recursive_mutex mutex;
  std::deque<Message> queue;
  std::set<Window*> windows;
  std::set<int> keysDown;  // SDL scancodes held
  // The keys held at the button change the last mouse read delivered: the key state until the
  // next message is taken, so a click is handled with the Shift, Ctrl and Alt of its moment.
  std::optional<std::set<int>> keysAtRead;
  std::function<std::vector<uint16_t>(std::string_view)> convert;
  bool videoUp = false;
  bool sawWindowClose = false;
  // The mouse. While acquired every movement and button change waits in `pointer`, in its
  // order and with its time, until a read takes it; the wheel adds up.
  bool mouseAcquired = false;
  bool mouseFollowsPointer = false;
  std::deque<PointerEvent> pointer;
  int mouseWheel = 0;
  bool buttonsNow[2] = {};   // as the last button event left them
  bool buttonsRead[2] = {};  // as the reads delivered them
  int pointerX = 0, pointerY = 0;  // the pointer in the client area, from the last motion
  bool pointerKnown = false;
  int readX = 0, readY = 0;  // the position the last read delivered (following the pointer)
  bool readKnown = false;
  XTimeMap xtime;
  x11::XButton pendingXButton;  // the X event behind the next button event
  bool pendingXButtonValid = false;
  std::function<bool(input::MouseState&)> mouseReadHook;
  std::function<input::MouseOpenResult()> mouseOpenHook;
};

State& S() {
  static State* s = new State;
  return *s;
}

bool EnsureVideo() {
  State& s = S();
  if (s.videoUp) return true;
  // Ctrl+C and SIGTERM keep their default meaning; SDL would turn them into a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Compositions longer than the fixed editing event arrive whole.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // The window system's own messages carry the X server's time of each button event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  s.videoUp = true;
  return true;
}

Window* FindBySdlId(uint32_t id) {
  for (Window* w : S().windows)
    if (w->Id() == id) return w;
  return nullptr;
}

bool HeldVk(uint32_t vk) {
  const State& s = S();
  for (int sc : s.keysAtRead ? *s.keysAtRead : s.keysDown) {
    const KeyRow* row = FindRow(sc);
    if (row && (row->vk == vk || row->sideVk == vk)) return true;
  }
  return false;
}

// Alt as Windows means it: the left Alt key (the right one is AltGr on most layouts).
bool AltHeld() { return S().keysDown.count(SDL_SCANCODE_LALT) != 0; }

void Push(Window* w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  S().queue.push_back(Message{w, msg, wp, lp});
}

std::string ClassLockName(std::string_view className, std::string_view title) {
  std::string name = "window-";
  name += className;
  name += '-';
  name += title;
  return name;
}

// The character of a printable key of the layout (US shifted forms for the punctuation).
uint32_t KeyChar(SDL_Keycode sym, bool shift, bool caps) {
  if (sym < 32 || sym > 126) return 0;
  char c = static_cast<char>(sym);
  if (c >= 'a' && c <= 'z') return static_cast<uint32_t>((shift != caps) ? c - 'a' + 'A' : c);
  if (!shift) return static_cast<uint32_t>(c);
  static const char kPlain[] = "1234567890-=[]\\;',./`";
  static const char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";
  const char* at = std::strchr(kPlain, c);
  return at ? static_cast<uint32_t>(static_cast<uint8_t>(kShifted[at - kPlain]))
            : static_cast<uint32_t>(c);
}

void TranslateKey(const SDL_KeyboardEvent& e) {
  State& s = S();
  Window* w = FindBySdlId(e.windowID);
  if (!w && !s.windows.empty()) w = *s.windows.begin();
  const KeyRow* row = FindRow(e.keysym.scancode);
  if (!w || !row) return;
  bool down = e.type == SDL_KEYDOWN;
  bool wasDown = s.keysDown.count(e.keysym.scancode) != 0 || e.repeat;
  if (down)
    s.keysDown.insert(e.keysym.scancode);
  else
    s.keysDown.erase(e.keysym.scancode);
  bool alt = AltHeld() || (e.keysym.scancode == SDL_SCANCODE_LALT);
  bool sys = alt || (row->vk == kVkF10 && !HeldVk(kVkControl));
  uint32_t msg = down ? (sys ? kWmSysKeyDown : kWmKeyDown) : (sys ? kWmSysKeyUp : kWmKeyUp);
  Push(w, msg, row->vk, MakeKeyLParam(row->scan, row->extended, alt, down ? wasDown : true, !down));
  // With text input off (a masked box: nothing goes through the input method) printable keys
  // still type their character, from the keyboard layout and Shift.
  if (down && !sys && !ime::TextInputOn() && !HeldVk(kVkControl)) {
    if (uint32_t c = KeyChar(e.keysym.sym, HeldVk(kVkShift), (e.keysym.mod & KMOD_CAPS) != 0))
      Push(w, kWmChar, c, MakeKeyLParam(row->scan, row->extended, false, wasDown, false));
  }
}

size_t Utf8Next(std::string_view s, size_t i, uint32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (i + len > s.size()) len = 1;
  cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return i + len;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  if (!codepage::ToUtf16(codepage::kUtf8, utf8, &out)) out.clear();
  return out;
}

// Composition as the input method reports it: the first non-empty text starts a composition,
// every text updates it, an empty one ends it. `cursor` counts characters.
void TranslateEditing(uint32_t windowId, std::string_view utf8, int cursor) {
  State& s = S();
  Window* w = FindBySdlId(windowId);
  if (!w && !s.windows.empty()) w = *s.windows.begin();
  ime::Context* ctx = ime::Get(w);
  if (!ctx) return;
  if (utf8.empty()) {
    if (!ctx->composing) return;
    ctx->comp.clear();
    ctx->cursor = 0;
    ctx->composing = false;
    Push(w, kWmImeEndComposition, 0, 0);
    return;
  }
  if (!ctx->composing) {
    ctx->composing = true;
    Push(w, kWmImeStartComposition, 0, 0);
  }
  ctx->comp = Utf8ToUtf16(utf8);
  // Characters to UTF-16 units (characters outside the basic plane take two).
  int units = 0;
  for (int i = 0; i < cursor && static_cast<size_t>(units) < ctx->comp.size(); ++i)
    units += (ctx->comp[units] >= 0xD800 && ctx->comp[units] < 0xDC00) ? 2 : 1;
  ctx->cursor = units;
  Push(w, kWmImeComposition, 0, ime::kGcsCompStr | ime::kGcsCursorPos);
}

void TranslateText(const SDL_TextInputEvent& e) {
  State& s = S();
  if (AltHeld()) return;  // Alt combinations are keys, not text
  Window* w = FindBySdlId(e.windowID);
  if (!w && !s.windows.empty()) w = *s.windows.begin();
  if (!w) return;
  std::string_view text(e.text);
  // Committed by the input method: the composition's result, then its end.
  if (ime::Context* ctx = ime::Get(w); ctx && ctx->composing) {
    ctx->result = Utf8ToUtf16(text);
    ctx->comp.clear();
    ctx->cursor = 0;
    ctx->composing = false;
    Push(w, kWmImeComposition, 0, ime::kGcsResultStr);
    Push(w, kWmImeEndComposition, 0, 0);
    return;
  }
  std::vector<uint16_t> chars;
  if (s.convert) {
    chars = s.convert(text);
  } else {
    for (size_t i = 0; i < text.size();) {
      uint32_t cp;
      i = Utf8Next(text, i, cp);
      if (cp < 0x80) chars.push_back(static_cast<uint16_t>(cp));
    }
  }
  for (uint16_t c : chars) Push(w, kWmChar, c, MakeKeyLParam(0, false, false, false, false));
}

// When an event happened on TimeMs: SDL stamps it when it pumps (SDL_GetTicks).
uint32_t EventTime(uint32_t sdlTimestamp) {
  const uint32_t age = SDL_GetTicks() - sdlTimestamp;
  return plat::TimeMs() - (age < 10000 ? age : 0);
}

// A pointer event for the reads; consecutive movements merge, and a queue nobody reads is kept
// short by applying its oldest events.
void QueuePointer(const PointerEvent& e) {
  State& s = S();
  if (!e.isButton && !s.pointer.empty() && !s.pointer.back().isButton) {
    PointerEvent& last = s.pointer.back();
    last.dx += e.dx;
    last.dy += e.dy;
    last.x = e.x;
    last.y = e.y;
    last.time = e.time;
    return;
  }
  s.pointer.push_back(e);
  while (s.pointer.size() > kMaxPointerEvents) {
    const PointerEvent& old = s.pointer.front();
    if (old.isButton) {
      s.buttonsRead[old.index] = old.down;
    } else {
      s.readX = old.x;
      s.readY = old.y;
      s.readKnown = true;
    }
    s.pointer.pop_front();
  }
}

void TranslateButton(const SDL_MouseButtonEvent& e) {
  State& s = S();
  const int index = e.button == SDL_BUTTON_LEFT ? 0 : e.button == SDL_BUTTON_RIGHT ? 1 : -1;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  uint32_t time = EventTime(e.timestamp);
  if (s.pendingXButtonValid) {
    const int xIndex = s.pendingXButton.button == 1 ? 0 : s.pendingXButton.button == 3 ? 1 : -1;
    if (xIndex == index && s.pendingXButton.down == down)
      time = s.xtime.ToLocal(s.pendingXButton.serverTime, plat::TimeMs());
    s.pendingXButtonValid = false;
  }
  if (index < 0) return;
  s.buttonsNow[index] = down;
  if (!s.mouseAcquired) return;
  PointerEvent p;
  p.isButton = true;
  p.index = index;
  p.down = down;
  p.time = time;
  p.keys = s.keysDown;
  QueuePointer(p);
}

void Translate(const SDL_Event& e) {
  State& s = S();
  switch (e.type) {
    case SDL_QUIT:
      // SDL adds a quit event after the last window's close request: one WM_CLOSE is enough.
      if (!s.sawWindowClose && !s.windows.empty()) Push(*s.windows.begin(), kWmClose, 0, 0);
      s.sawWindowClose = false;
      break;
    case SDL_WINDOWEVENT: {
      Window* w = FindBySdlId(e.window.windowID);
      if (!w) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          s.sawWindowClose = true;
          Push(w, kWmClose, 0, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Push(w, kWmNcActivate, 1, 0);
          Push(w, kWmActivate, kWaActive, 0);
          Push(w, kWmImeSetContext, 1, 0);
          Push(w, kWmSetFocus, 0, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          s.keysDown.clear();  // key-ups after the focus left never arrive
          // An exclusive foreground mouse is lost with the focus; its buttons are let go.
          if (s.mouseAcquired) {
            s.mouseAcquired = false;
            if (!s.mouseFollowsPointer) SDL_SetRelativeMouseMode(SDL_FALSE);
          }
          s.pointer.clear();
          s.buttonsNow[0] = s.buttonsNow[1] = false;
          s.buttonsRead[0] = s.buttonsRead[1] = false;
          Push(w, kWmNcActivate, 0, 0);
          Push(w, kWmActivate, kWaInactive, 0);
          Push(w, kWmKillFocus, 0, 0);
          break;
        case SDL_WINDOWEVENT_MOVED:
          Push(w, kWmMove, 0, MakePointLParam(e.window.data1, e.window.data2));
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Push(w, kWmPaint, 0, 0);
          break;
        default:
          break;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(e.key);
      break;
    case SDL_TEXTINPUT:
      TranslateText(e.text);
      break;
    case SDL_TEXTEDITING:
      TranslateEditing(e.edit.windowID, e.edit.text, e.edit.start);
      break;
    case SDL_TEXTEDITING_EXT:
      TranslateEditing(e.editExt.windowID, e.editExt.text ? e.editExt.text : "", e.editExt.start);
      SDL_free(e.editExt.text);
      break;
    case SDL_KEYMAPCHANGED:
      if (!s.windows.empty()) Push(*s.windows.begin(), kWmInputLangChange, 0, ime::InputLanguage());
      break;
    case SDL_MOUSEMOTION: {
      Window* w = FindBySdlId(e.motion.windowID);
      if (!w) break;
      uintptr_t keys = 0;
      if (e.motion.state & SDL_BUTTON_LMASK) keys |= 0x01;
      if (e.motion.state & SDL_BUTTON_RMASK) keys |= 0x02;
      if (HeldVk(kVkShift)) keys |= 0x04;
      if (HeldVk(kVkControl)) keys |= 0x08;
      if (e.motion.state & SDL_BUTTON_MMASK) keys |= 0x10;
      s.pointerX = e.motion.x;
      s.pointerY = e.motion.y;
      s.pointerKnown = true;
      if (s.mouseAcquired) {
        PointerEvent p;
        p.dx = e.motion.xrel;
        p.dy = e.motion.yrel;
        p.x = e.motion.x;
        p.y = e.motion.y;
        p.time = EventTime(e.motion.timestamp);
        QueuePointer(p);
      }
      // HTCLIENT (1) with the triggering message in the high word.
      Push(w, kWmSetCursor, reinterpret_cast<uintptr_t>(w),
           static_cast<intptr_t>(1u | (kWmMouseMove << 16)));
      Push(w, kWmMouseMove, keys, MakePointLParam(e.motion.x, e.motion.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (!s.mouseAcquired) break;
      int notches = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      s.mouseWheel += notches * 120;  // the system's unit per notch
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButton(e.button);
      break;
    case SDL_SYSWMEVENT: {
      x11::XButton b;
      if (x11::ButtonEvent(e.syswm.msg, &b)) {
        s.pendingXButton = b;
        s.pendingXButtonValid = true;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

Window* Window::Create(const WindowDesc& desc) {
  if (!EnsureVideo()) return nullptr;
  // The OpenGL layer makes a 3.3 core context on this window; the visual is chosen here.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_Window* sdl = SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, desc.clientWidth,
                                     desc.clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!sdl) return nullptr;
  Window* w = new Window;
  w->native_ = sdl;
  w->id_ = SDL_GetWindowID(sdl);
  w->proc_ = desc.proc;
  // Held while the window lives, so that another copy's FindWindow sees it.
  if (auto lock = proc::InstanceLock::TryAcquire(ClassLockName(desc.className, desc.title)))
    w->lock_ = new proc::InstanceLock(std::move(*lock));
  {
    std::lock_guard<std::recursive_mutex> g(S().mutex);
    S().windows.insert(w);
  }
  ime::SetTextInput(ime::TextInputOn());
  if (w->proc_) w->proc_(w, kWmCreate, 0, 0);
  return w;
}

Window::~Window() {
  if (native_) SDL_DestroyWindow(static_cast<SDL_Window*>(native_));
  delete static_cast<proc::InstanceLock*>(lock_);
}

void Window::Destroy() {
  if (proc_) proc_(this, kWmDestroy, 0, 0);
  {
    std::lock_guard<std::recursive_mutex> g(S().mutex);
    State& s = S();
    s.windows.erase(this);
    for (auto it = s.queue.begin(); it != s.queue.end();)
      it = it->window == this ? s.queue.erase(it) : it + 1;
  }
  WindowAccess::Free(this);
}

void Window::Show(int cmd) {
  SDL_Window* sdl = static_cast<SDL_Window*>(native_);
  switch (cmd) {
    case kSwHide:
      SDL_HideWindow(sdl);
      break;
    case kSwMinimize:
    case kSwShowMinimized:
      SDL_MinimizeWindow(sdl);
      break;
    case kSwShowMaximized:
    case kSwRestore:
      // Full screen is a desktop-sized window already: bring it back and up.
      SDL_ShowWindow(sdl);
      SDL_RestoreWindow(sdl);
      SDL_RaiseWindow(sdl);
      break;
    default:
      SDL_ShowWindow(sdl);
      break;
  }
}

void Window::SetFocus() { SDL_RaiseWindow(static_cast<SDL_Window*>(native_)); }

bool Window::IsMinimized() const {
  return (SDL_GetWindowFlags(static_cast<SDL_Window*>(native_)) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::IsOutOfSight() const {
  Uint32 flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(native_));
  return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

Rect Window::WindowRect() const {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(static_cast<SDL_Window*>(native_), &x, &y);
  SDL_GetWindowSize(static_cast<SDL_Window*>(native_), &w, &h);
  return Rect{x, y, x + w, y + h};
}

Rect Window::ClientRect() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(native_), &w, &h);
  return Rect{0, 0, w, h};
}

Point Window::ScreenToClient(Point p) const {
  int x = 0, y = 0;
  SDL_GetWindowPosition(static_cast<SDL_Window*>(native_), &x, &y);
  return Point{p.x - x, p.y - y};
}

void Window::SetTitle(std::string_view title) {
  SDL_SetWindowTitle(static_cast<SDL_Window*>(native_), std::string(title).c_str());
}

void Window::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(static_cast<SDL_Window*>(native_),
                          on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool FindWindow(std::string_view className, std::string_view title) {
  return proc::InstanceLock::IsHeldElsewhere(ClassLockName(className, title));
}

bool PeekMessage(Message& out) {
  State& s = S();
  std::lock_guard<std::recursive_mutex> g(s.mutex);
  // One SDL event at a time, so the key state seen while a message is handled is the state
  // of that moment (Ctrl+letter, Alt and text depend on it).
  s.keysAtRead.reset();
  if (!s.windows.empty() && proc::TakeQuitSignal()) Push(*s.windows.begin(), kWmClose, 0, 0);
  SDL_Event e;
  while (s.queue.empty() && s.videoUp && SDL_PollEvent(&e)) Translate(e);
  if (s.queue.empty()) return false;
  out = s.queue.front();
  s.queue.pop_front();
  return true;
}

void TranslateMessage(const Message& m) {
  if (m.msg != kWmKeyDown) return;
  uint32_t c = 0;
  if (m.wParam == kVkBack || m.wParam == kVkTab || m.wParam == kVkReturn || m.wParam == kVkEscape)
    c = static_cast<uint32_t>(m.wParam);
  else if (m.wParam >= 'A' && m.wParam <= 'Z' && HeldVk(kVkControl) && !HeldVk(kVkMenu))
    c = static_cast<uint32_t>(m.wParam - 'A' + 1);
  if (!c) return;
  // The character comes right after its key, before anything queued later.
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  S().queue.push_front(Message{m.window, kWmChar, c, m.lParam});
}

intptr_t DispatchMessage(const Message& m) {
  if (!m.window || !m.window->Proc()) return 0;
  return m.window->Proc()(m.window, m.msg, m.wParam, m.lParam);
}

intptr_t SendMessage(Window* w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  if (!w || !w->Proc()) return 0;
  return w->Proc()(w, msg, wp, lp);
}

void PostMessage(Window* w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  Push(w, msg, wp, lp);
}

void PostQuitMessage(int exitCode) {
  PostMessage(nullptr, kWmQuit, static_cast<uintptr_t>(exitCode), 0);
}

intptr_t DefWindowProc(Window* w, uint32_t msg, uintptr_t wp, intptr_t lp) {
  (void)lp;
  if (!w) return 0;
  switch (msg) {
    case kWmClose:
      w->Destroy();
      return 0;
    case kWmSysCommand:
      switch (wp & 0xFFF0) {
        case kScClose:
          PostMessage(w, kWmClose, 0, 0);
          return 0;
        case kScMinimize:
          w->Show(kSwMinimize);
          return 0;
        case kScRestore:
          w->Show(kSwRestore);
          return 0;
        default:
          return 0;  // no system menu, no modal move or size loop
      }
    default:
      return 0;
  }
}

Point ScreenSize() {
  SDL_DisplayMode mode;
  if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
    return Point{mode.w, mode.h};
  return Point{640, 480};
}

Point CursorPos() {
  int x = 0, y = 0;
  if (S().videoUp) SDL_GetGlobalMouseState(&x, &y);
  return Point{x, y};
}

Window* ActiveWindow() {
  if (!S().videoUp) return nullptr;
  SDL_Window* focus = SDL_GetKeyboardFocus();
  if (!focus) return nullptr;
  return FindBySdlId(SDL_GetWindowID(focus));
}

bool IsKeyDown(uint32_t vk) {
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  return HeldVk(vk);
}

void SetSystemCursorVisible(bool visible) {
  if (S().videoUp) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SetTextInputConverter(std::function<std::vector<uint16_t>(std::string_view)> convert) {
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  S().convert = std::move(convert);
}

KeyInfo KeyInfoForScancode(int sdlScancode) {
  const KeyRow* row = FindRow(sdlScancode);
  if (!row) return {};
  return KeyInfo{row->vk, row->scan, row->extended};
}

int ScancodeForVk(uint32_t vk) {
  for (const KeyRow& row : kKeys)
    if (row.vk == vk || row.sideVk == vk) return row.scancode;
  if (vk >= 0x7C && vk <= 0x87) return SDL_SCANCODE_F13 + static_cast<int>(vk - 0x7C);
  return 0;
}

}  // namespace plat::win

namespace plat::input {

using win::S;

MouseOpenResult Mouse::Open(plat::win::Window* window, std::unique_ptr<Mouse>* out) {
  out->reset();
  MouseOpenResult result;
  {
    std::lock_guard<std::recursive_mutex> g(S().mutex);
    if (S().mouseOpenHook)
      result = S().mouseOpenHook();
    else if (!win::EnsureVideo())
      result = MouseOpenResult::kNoInput;
    else if (!window)
      result = MouseOpenResult::kNoCooperation;
    else
      result = MouseOpenResult::kOk;
  }
  if (result != MouseOpenResult::kOk) return result;
  std::unique_ptr<Mouse> m(new Mouse);
  m->window_ = window;
  {
    std::lock_guard<std::recursive_mutex> g(S().mutex);
    S().mouseFollowsPointer = false;
  }
  *out = std::move(m);
  return result;
}

Mouse::~Mouse() { Unacquire(); }

namespace {

// Whether the window has the input focus. Drivers without one (offscreen, dummy) count every
// window as focused.
bool HasInputFocus(const plat::win::Window* window) {
  if (!window || !S().videoUp) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0))
    return true;
  SDL_Window* focus = SDL_GetKeyboardFocus();
  return focus && focus == window->NativeHandle();
}

void SetRelativeMode(bool on) {
  // Drivers without relative mode (offscreen) still deliver relative motion.
  if (S().videoUp) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

}  // namespace

bool Mouse::Acquire() {
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  win::State& s = S();
  if (s.mouseAcquired) return true;
  // An exclusive foreground mouse: a window behind another reads nothing.
  if (!HasInputFocus(window_)) return false;
  s.mouseAcquired = true;
  s.pointer.clear();
  s.mouseWheel = 0;
  s.buttonsRead[0] = s.buttonsNow[0];
  s.buttonsRead[1] = s.buttonsNow[1];
  s.readX = s.pointerX;
  s.readY = s.pointerY;
  s.readKnown = s.pointerKnown;
  if (window_ && !s.mouseFollowsPointer) SetRelativeMode(true);
  return true;
}

void Mouse::Unacquire() {
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  win::State& s = S();
  if (!s.mouseAcquired) return;
  s.mouseAcquired = false;
  s.pointer.clear();
  if (window_ && !s.mouseFollowsPointer) SetRelativeMode(false);
}

bool Mouse::Acquired() const {
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  return S().mouseAcquired;
}

void Mouse::SetFollowsPointer(bool follow) {
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  win::State& s = S();
  if (s.mouseFollowsPointer == follow) return;
  s.mouseFollowsPointer = follow;
  if (s.mouseAcquired && window_) SetRelativeMode(!follow);
}

bool Mouse::Read(MouseState& out) {
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  win::State& s = S();
  out = MouseState{};
  if (!s.mouseAcquired) return false;
  if (s.mouseReadHook) return s.mouseReadHook(out);
  if (!HasInputFocus(window_)) return false;
  // The waiting events in their order: movements, then at most one change of each button; a
  // movement after a change waits for the next read, so that the change is seen where it
  // happened and a press and its release are seen at two reads.
  bool took[2] = {};
  bool tookAny = false;
  int x = s.readX, y = s.readY;
  bool known = s.readKnown;
  while (!s.pointer.empty()) {
    const win::PointerEvent& e = s.pointer.front();
    if (e.isButton) {
      if (took[e.index]) break;
      if (e.down != s.buttonsRead[e.index]) {
        took[e.index] = true;
        tookAny = true;
        out.edges[e.index] = ButtonEdge{true, e.down, e.time};
        s.buttonsRead[e.index] = e.down;
        s.keysAtRead = e.keys;
      }
    } else {
      if (tookAny) break;
      out.dx += e.dx;
      out.dy += e.dy;
      x = e.x;
      y = e.y;
      known = true;
    }
    s.pointer.pop_front();
  }
  if (s.mouseFollowsPointer && known) {
    out.absolute = true;
    out.x = x;
    out.y = y;
    out.dx = s.readKnown ? x - s.readX : 0;
    out.dy = s.readKnown ? y - s.readY : 0;
  }
  s.readX = x;
  s.readY = y;
  s.readKnown = known;
  out.wheel = s.mouseWheel;
  s.mouseWheel = 0;
  out.buttons[0] = s.buttonsRead[0] ? 0x80 : 0;
  out.buttons[1] = s.buttonsRead[1] ? 0x80 : 0;
  return true;
}

bool Mouse::Swapped() const {
  const char kKey[] = "Control Panel\\Mouse";
  uint8_t data[16] = {};
  uint32_t size = sizeof data;
  ValueType type;
  if (!Settings().Query(Hive::kCurrentUser, kKey, "SwapMouseButtons", &type, data, &size))
    return false;
  if (type == ValueType::kDword) return size >= 1 && (data[0] | data[1] | data[2] | data[3]) != 0;
  return type == ValueType::kString && size >= 1 && data[0] == '1';
}

void SetMouseReadHookForTest(std::function<bool(MouseState&)> hook) {
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  S().mouseReadHook = std::move(hook);
}

void SetMouseOpenHookForTest(std::function<MouseOpenResult()> hook) {
  std::lock_guard<std::recursive_mutex> g(S().mutex);
  S().mouseOpenHook = std::move(hook);
}

}  // namespace plat::input
