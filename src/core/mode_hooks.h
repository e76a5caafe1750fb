// The calls of the mode drawing services into other subsystems: the window manager (chat line,
// cursor messages, the tooltip window, the immediate bitmap draw), the music stream and the
// current map's flag. An empty member falls back to the built subsystem (the window manager's
// messages, top, move and delete; the sound module's stream calls); the members for parts not
// built yet (the tooltip text box, the immediate bitmap draw, the map flag) do nothing, and
// getters give 0, until their subsystem fills them. Tests set them to observe the calls.
#pragma once

#include <cstdint>
#include <functional>

class UIWindow;
class CBitmapRes;

struct ModeDrawingHooks {
  // UIWindowMgr::SendMsg: 1 a chat line (text, colour 0x00BBGGRR), 15 the cursor action, 16 the
  // cursor frame.
  std::function<void(int32_t message, intptr_t a, intptr_t b)> sendMsg;
  // The tooltip: a UIAlignedTextBox created at 8 x 8 and added to the window manager.
  std::function<UIWindow*()> createBalloon;
  std::function<void(UIWindow*)> putWindowOnTop;
  // UITextBox::SetText (text, 35), the text colour (0x00BBGGRR), SetAlign (0x88000000).
  std::function<void(UIWindow*, const char* text, uint32_t colorRef)> setBalloonText;
  std::function<void(UIWindow*, int* width, int* height)> getWindowSize;
  std::function<void(UIWindow*, int x, int y)> moveWindow;
  std::function<void(UIWindow*)> postDeleteWindow;
  // UIWindowMgr::DrawBitmapAt: draws a picture on the screen at once.
  std::function<void(CBitmapRes*, int x, int y)> drawBitmapAt;
  // The music stream of the sound module (thread-safe).
  std::function<int32_t()> getStreamVolume;
  std::function<void(int32_t)> setStreamVolume;
  std::function<void(int32_t pause)> pauseStream;
  // The current map's flag B (1: the rank display is shown).
  std::function<int32_t()> getMapFlagB;
};

ModeDrawingHooks& GetModeDrawingHooks();
