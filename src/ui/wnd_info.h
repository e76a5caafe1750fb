// WndInfo: the saved layout record of a window (x, y, w, h in screen pixels) and the extended
// records with the extras some windows keep after those four values.
#pragma once

#include <cstdint>

struct WndInfo {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

// The item window: folded height, tab and the radio choice of each tab, shown flag.
struct ItemWndInfo : WndInfo {
  int32_t orgHeight = 0, curTab = 0, curRadio1 = 0, curRadio2 = 0, curRadio3 = 0, show = 0;
};

struct QuestWndInfo : WndInfo {
  int32_t orgHeight = 0, curTab = 0, show = 0;
};

// The windows that fold to a title bar (status, equipment, option).
struct FoldWndInfo : WndInfo {
  int32_t orgHeight = 0, show = 0;
};

struct ShowWndInfo : WndInfo {
  int32_t show = 0;
};

struct MessengerGroupWndInfo : WndInfo {
  int32_t show = 0, radio = 0;
};

// The one record of the seven guild windows; the tab is kept for the run only.
struct GuildWndInfo : WndInfo {
  int32_t curTab = 0;
};
