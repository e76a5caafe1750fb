// Shared pieces of the interface controls: skin-resolved interface pictures, the current mode's
// cursor and balloon help, and the parent's messages.
#pragma once

#include <cstdint>
#include <string>

class CBitmapRes;
class CEmblemRes;
class UIWindow;

namespace uictl {

// The bitmap of an interface picture name ("유저인터페이스\..."), resolved through the chosen
// skin; null when it cannot be fetched.
const CBitmapRes* SkinBitmap(const std::string& name);
// The bitmap of a name as it stands (no skin lookup).
const CBitmapRes* PlainBitmap(const std::string& name);
// SkinBitmap when the service type is not 0, else PlainBitmap: how controls take their size.
const CBitmapRes* SizingBitmap(const std::string& name);
// A guild emblem by its file name (no skin lookup); null when the file is missing.
const CEmblemRes* Emblem(const std::string& name);
// The interface folder prefix followed by `rest`.
std::string UIName(const char* rest);

void SetCursorAction(int action);
// The current mode's balloon help at the screen point of (x, y) relative to `window`.
void ShowBalloon(UIWindow* window, int x, int y, const char* text, uint32_t color);
// Sends `message` (a1, a2) to the window's parent; false when it has none.
bool SendToParent(UIWindow* window, int message, intptr_t a1, intptr_t a2);
// The four "basic_interface\sysboxs_*.bmp" corner pictures of the popup boxes at the corners of
// `window` (each through the skin; a missing one is left out).
void DrawSysBoxCorners(UIWindow* window);
// Colour triple -> the window drawing's 0x00BBGGRR.
constexpr uint32_t Rgb(int r, int g, int b) {
  return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
}
constexpr uint32_t kKeyColor = 0xFFFF00FF;

}  // namespace uictl
