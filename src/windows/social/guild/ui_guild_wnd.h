// UIGuildWnd: the base of the seven guild tabs (windows 60 to 66; window 59 stands for whichever
// is open). One 400 x 317 frame with the tab strip, the shared layout record, tab switching by the
// menu rights, the page requests a tab makes when it is created, and the scrolling table the list
// tabs share. UIGuildListCtrl is the one-line edit box of the tabs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/controls/ui_edit_ctrl.h"
#include "ui/ui_frame_wnd.h"
#include "ui/wnd_info.h"

class UIBitmapButton;
class UIScrollBar;
class UIStaticText;

// Window messages of the guild tabs.
enum : int32_t {
  UM_GUILD_OPEN_POPUP = 49,
  UM_SELECT_TAB = 69,
};

// Window ids of the guild tabs the window manager's list does not name.
enum : int32_t {
  WID_GUILDMEMBERWND = 61,
  WID_GUILDPOSITIONWND = 62,
  WID_GUILDBANWND = 64,
  WID_GUILDNOTICEWND = 65,
};

namespace guild {

constexpr int kTabWidth = 66;
constexpr int kCloseId = 135;
constexpr int kHiddenPlace = -200;

// The tab under x on the strip (17 <= y <= 41): 0 to 5 for the six labels, 6 from x 396 on.
int TabAt(int x);
// Whether the strip may open `tab` with the menu rights: tabs 0 and 3 always, 1, 2, 4 and 5 by
// their bits (0x01, 0x02, 0x10, 0x80), every bit counting as set while the rights are -1; tab 6
// never.
bool TabAllowed(int tab, int32_t rights);
// The player leads the guild (what the guild state says).
bool IsMaster();
// Mode::SendMsg of the current mode.
int SendMode(int32_t message, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
// An interface picture "유저인터페이스\" + rest.
std::string UiPic(const char* rest);
// Moves a control out of sight (nothing for null).
void Hide(UIWindow* w);
// A w x 15 label at (x, y), added to `parent`.
UIStaticText* MakeLabel(UIWindow* parent, int w, int x, int y);
// A bitmap button of base, base + "_a" and base + "_b" (".bmp", under the interface folder),
// created at its bitmaps' size with `id` and added to `parent`.
UIBitmapButton* MakeUiButton(UIWindow* parent, int id, const char* base);
// The first `maxBytes` bytes of `text`, never cutting a double-byte character of the code page
// in two.
std::string CutOnCharacter(const std::string& text, size_t maxBytes);

// The scrolling table of the list tabs: the first shown line, the selection, the lines and the
// band of rows a point is looked up in.
struct ScrollTable {
  int32_t m_scrollPos = 0;
  int32_t m_selected = -1;
  int32_t m_perLine = 1;
  int32_t m_visibleLines = 0;
  int32_t m_scrollable = 0;
  UIScrollBar* m_scrollBar = nullptr;
  // Rows: bandTop <= y < bandBottom, row = (y - bandTop) / lineHeight; columns xMin < x <= w -
  // xRightMargin (or x >= xMin when xInclusive).
  int32_t m_bandTop = 0, m_bandBottom = 0, m_lineHeight = 1;
  int32_t m_xMin = 3, m_xRightMargin = 14;
  bool m_xInclusive = false;

  // The vertical bar at (w - 15, 63), h - 87 long, added to `owner`.
  void MakeBar(UIWindow* owner);
  // Range and position for `entries` (the position clamped); the bar is redrawn.
  void Update(int entries);
  // Moves by `delta` lines (clamped through Update); the applied change.
  int Scroll(int delta, int entries);
  // The absolute index of the entry under (x, y) of a window w wide, -1 for none.
  int RowAt(int x, int y, int w, int entries) const;
  // The wheel's line step (+ for a turn down), 0 when the table does not scroll.
  int WheelStep(int delta) const;
  // The absolute index of shown line `line`, -1 past `entries`.
  int IndexOfLine(int line, int entries) const;
};

}  // namespace guild

// One-line box of the guild tabs: Enter reports UM_COMMAND with its id to the parent (the box
// keeps its text), wheel turns go to the parent; unlike its base, leaving the box reports nothing
// (an edit counts only once Enter was pressed).
class UIGuildListCtrl : public UIGuildEditCtrl {
 public:
  ~UIGuildListCtrl() override;
  void OnKillFocus() override;
};

class UIGuildWnd : public UIFrameWnd {
 public:
  ~UIGuildWnd() override;
  void StoreWndInfo() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  // The tab's constant index, 0 to 6.
  virtual int GetTabIndex() const = 0;

  // The tab labels and the close button (once); asks for the menu rights while unknown.
  void BuildTabStrip();

  GuildWndInfo* m_wndInfo = nullptr;
  UIStaticText* m_tabLabels[6] = {};

 protected:
  // Page 0 when the master's name is unknown, then each page marked and asked for.
  static void RequestPages(std::initializer_list<int> pages);
  // The scroll messages (UM_SCROLL_V, UM_PAGE_UP, UM_PAGE_DOWN) on a table: the applied change,
  // the window redrawn when it moved; -1 and false for another message.
  bool ScrollMessage(guild::ScrollTable& table, int message, intptr_t a1, int entries, int* result);
  // A wheel turn as UM_SCROLL_V from the table's bar.
  void WheelTable(const guild::ScrollTable& table, int delta);
  // Selects the row under (x, y); true when the selection changed (the window redrawn).
  bool SelectRow(guild::ScrollTable& table, int x, int y, int entries);
  // The right-click menu at the mouse with this window as its target (nothing for no items).
  void OpenMenu(const std::vector<std::pair<std::string, int32_t>>& entries);
};
