// What the login windows share: their messages to the login mode, their buttons and click sound,
// the settings values they remember under the client's base key, and the registration of their
// classes with the window manager.
#pragma once

#include <cstdint>
#include <string>

class UIBitmapButton;
class UILoginEdit;
class UINameEditCtrl;
class UIWindow;

namespace loginui {

// Mode::SendMsg of the current mode (0 when no mode runs).
int SendToMode(int32_t message, intptr_t a1 = 0, intptr_t a2 = 0, intptr_t a3 = 0);
// "버튼소리.wav" at (0, 0, 0), range 250 to 40, volume factor 1.
void PlayButtonSound();
// A three-state bitmap button: `base` + ".bmp", "_a.bmp", "_b.bmp" under the interface folder
// (`pressed`/`over` name other pictures when given), sized to its bitmaps, placed and added.
UIBitmapButton* AddButton(UIWindow* parent, int id, const std::string& base, int x, int y,
                          const std::string& over = "", const std::string& pressed = "");

// A one-line edit box of 100 x 16 at (x, y) holding at most `limit` bytes, added to `parent`.
UILoginEdit* AddEdit(UIWindow* parent, int x, int y, int limit);
// A name box over the login skin's "name-edit.bmp", which gives it its size.
UINameEditCtrl* AddNameEdit(UIWindow* parent, int x, int y, int limit);

// Values under the client's base key; a missing key or value leaves `value` alone.
bool ReadDword(const char* name, uint32_t& value);
bool ReadString(const char* name, std::string& value);
// The key is made when missing; a failure writes nothing.
void WriteDword(const char* name, uint32_t value);
void WriteString(const char* name, const std::string& value);

// The skin's colour chip at (column, row) as a drawing colour.
uint32_t ChipColor(int column, int row);
// The service window's button bar along the bottom of `window` (left, middle tiles, right).
void DrawButtonBar(UIWindow* window);

// Opens a web page only when it is an http:// or https:// address (one argument, no shell).
void OpenWebPage(const std::string& url);

}  // namespace loginui

// Makes the window manager build the login windows (ids 2, 3, 4, 5, 93, 134, 135).
void RegisterLoginWindows();
