// WndInfo: the saved layout record of a window (x, y, w, h in screen pixels) and the extended
// records with the extras some windows keep after those four values; the table of every record
// with its registry prefix, its check and its default.
#pragma once

#include <cstdint>

class UIWindowMgr;

struct WndInfo {
  int32_t x = 0, y = 0, w = 0, h = 0;
  // Inside the screen of width sw and height sh: 0 <= x <= sw - w and 0 <= y <= sh - h.
  bool IsValid(int sw, int sh) const;
  void SetDefault(int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
    x = dx, y = dy, w = dw, h = dh;
  }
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
  static constexpr int32_t kWidth = 400, kHeight = 317, kTabCount = 7;
  // 400 x 317 inside a screen of sw x sh, on tab 0 to 6.
  bool IsUsable(int sw, int sh) const {
    return w == kWidth && h == kHeight && curTab >= 0 && curTab < kTabCount && IsValid(sw, sh);
  }
  void SetGuildDefault() { SetDefault(0, 34, kWidth, kHeight), curTab = 0; }
};

// One layout record of the manager: its registry prefix (null for a record kept for the run
// only), the first window id that takes it (-1: none), where it lives, its check and its default
// on a screen of sw x sh, and whether ResetWndInfo gives it its default.
struct WndInfoRow {
  const char* prefix;
  int32_t windowId;
  WndInfo* (*record)(UIWindowMgr& m);
  bool (*check)(const UIWindowMgr& m, int sw, int sh);
  void (*setDefault)(UIWindowMgr& m, int sw, int sh);
  bool inReset;
  int32_t* (*show)(UIWindowMgr& m) = nullptr;  // the SHOW extra, when the record has one
};
// Every record, in the order of the record table.
const WndInfoRow* WndInfoRows(int* count);
// The row of a record, or null.
const WndInfoRow* FindWndInfoRow(UIWindowMgr& m, const WndInfo* record);
