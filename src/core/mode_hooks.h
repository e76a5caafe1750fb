// The calls of the mode drawing services into subsystems built elsewhere: the window manager
// (chat line, cursor messages, the tooltip window, the immediate bitmap draw), the music stream
// and the current map's flag. Each subsystem fills its part when it is built; an empty member
// does nothing (getters give 0).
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
