// The frame pieces the dialog and information windows draw: the title bar with its title, the
// side lines, the button bar, and the skin's chip colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

class UIListBox;
class UIMessageTextList;
class UIWindow;
struct WndInfo;

namespace dlg {

// The skin chip's colour at (column, row) in the window drawing's 0x00BBGGRR.
uint32_t Chip(int column, int row);
// The title bar: "titlebar_left", "_right" and "_mid" (every 12 pixels from x 12) of the basic
// interface folder; the "2" pictures while `flash` is set. `midFirst` draws the tiles before the
// end pieces.
void DrawTitleBar(UIWindow* w, bool midFirst, bool flash = false);
// The title at (17, 3) in white over itself at (16, 2) in black (`dy` lowers both).
void DrawTitle(UIWindow* w, const char* title, int dy = 0);
// One-pixel lines at x 0 and x width - 1, from y 17, height - 38 high, in chip (20, 6).
void DrawSideLines(UIWindow* w);
// The button bar along the bottom edge: "btnbar_mid2" every 21 pixels from x 21, then
// "btnbar_left2" and "btnbar_right2" at the corners.
void DrawButtonBar(UIWindow* w);
// Two interface pictures at the bottom corners (names after the interface folder).
void DrawBottomCorners(UIWindow* w, const char* left, const char* right);
// The list panel: the title bar with `title` at (5, 2) in black, the body filled with chip
// (14, 6) and inside it chip (2, 2), and the "sysboxs_ld"/"sysboxs_rd" bottom corners.
void DrawPanelFrame(UIWindow* w, const char* title);
// A / b rounded up, 0 for a <= 0.
inline int CeilDiv(int a, int b) { return a > 0 ? (a + b - 1) / b : 0; }

}  // namespace dlg

namespace dlg {

// One row of a word table: values up to `upTo` (from the previous row's + 1) read as message
// `msg`.
struct WordRow {
  int32_t upTo;
  int32_t msg;
};
// The message id of the row holding `value` (rows in rising order from `from`), else `other`.
int32_t WordFor(int32_t value, int32_t from, const WordRow* rows, size_t count, int32_t other);
template <size_t N>
int32_t WordFor(int32_t value, int32_t from, const WordRow (&rows)[N], int32_t other) {
  return WordFor(value, from, rows, N, other);
}

// The layout record a window was given (UM_SETINFO): kept in `slot`, checked (an invalid one
// takes its default) and the window moved to its place.
void TakeWndInfo(UIWindow* w, WndInfo** slot, intptr_t record);
// Writes the window's place and size into its record (nothing without one).
void StoreWndRect(const UIWindow* w, WndInfo* record);
// The choice list of the NPC menu and the warp list: a list box at (12, 26) reporting double
// clicks as OK (118), its background (240, 240, 240), with OK and Cancel at the bottom right.
UIListBox* AddChoiceList(UIWindow* w, int width, int height);
// A text list child at (x, y) of w x h on the background colour `bg` (0x00BBGGRR).
UIMessageTextList* AddTextList(UIWindow* parent, int x, int y, int w, int h, uint32_t bg);

// The local time of `when` through a date pattern of the message table (at most 127 bytes). The
// pattern comes from a data file: only %m, %d, %H, %M and %% are kept, any other '%' is literal.
std::string LocalTimeText(std::time_t when, const char* pattern);

// A yes/no question of the window manager (the text used as it stands): true only for yes (121);
// no, Escape, a box already open and closing the program all answer false.
bool AskYes(const char* text);

}  // namespace dlg
