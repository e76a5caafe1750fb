// UINoticeWnd (window 93): a paged notice from "notice_patch.txt" in the game folder, remembering
// in "notice_read.txt" how far the player has read it ("notice_check.txt" keeps the text as last
// shown, so a changed notice opens at its first line again).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UIScrollBar;
class UIStaticText;

inline constexpr int32_t WID_NOTICEWND = 93;

// The notice's lines (a "\r" dropped) and its pages: [first, end) line ranges cut at the lines
// holding a "^" (those lines are not shown). At most 10 pages: what follows the tenth page's
// start stays in it.
struct NoticePages {
  static constexpr int kMaxPages = 10;
  std::vector<std::string> lines;
  std::vector<std::array<int, 2>> pages;
};
NoticePages SplitNotice(const std::string& text);

class UINoticeWnd : public UIFrameWnd {
 public:
  static constexpr int kShownLines = 19;
  static constexpr uint8_t kReadToEnd = 255;

  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The lowest and highest scroll position of the current page.
  int MinPos() const;
  int MaxPos() const;
  void Refresh();

  NoticePages m_notice;
  int m_page = 0;
  int m_pos = 0;
  std::array<UIStaticText*, kShownLines> m_lines{};
  UIScrollBar* m_scrollBar = nullptr;
  bool m_closing = false;  // its deletion is posted (nothing to show, or read)

 private:
  void Close();
  void OnOk();
  // Moves the scroll position by `delta` lines within the page; the change made.
  int Scroll(int delta);
};
