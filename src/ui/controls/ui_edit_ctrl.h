// UIEditCtrl and its one-line variants: the boxes in which the player types. A box keeps its own
// copy of the text only while it lacks the keyboard focus; while focused, the language object
// holds text, caret and selection, and the box copies them back whenever it draws or is read.
//
// A window makes a box with new, places it and adds it as a child:
//   auto* name = new UIEditCtrl;
//   name->Create(width, 18);         // Create, then Move, then AddChild
//   name->Move(x, y);
//   name->m_limit = 23;              // bytes; m_maskChar = '*' for a password box
//   AddChild(name);
//   windowMgr.SetFocus(name);        // typing goes into it; name->GetText() reads it back
// Enter arrives as UM_ENTER at the parent (sender = the box) before the box is cleared.
#pragma once

#include <string>
#include <vector>

#include "ui/ui_window.h"

class UIEditCtrl : public UIWindow {
 public:
  UIEditCtrl();
  ~UIEditCtrl() override;
  bool CanGetFocus() override { return true; }
  void OnDraw() override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  virtual void SetText(const char* text);
  virtual void DrawEditText();
  // A text longer than the limit is cut at the last character boundary within it and padded
  // with blanks to exactly the limit (a double-byte character across the limit becomes a blank).
  virtual void ClampToLimit();

  // The text (brought up to date from the language object while focused); never null.
  const char* GetText();
  int GetTextLength() const;
  void SelectAll();
  void SetCaretPos(int pos);
  void SetTextColor(int r, int g, int b);
  void SetBackColor(int r, int g, int b);
  // Copies text, caret and selection back from the language object (focused box only).
  void SyncFromLanguage();
  // Windows 51 and 85 under the given x of the box (each only when it exists).
  void PlaceCandidateWindow(int x);
  void PlaceCompositionWindow(int x);
  bool HasFocus() const;
  // Overwrites the text's bytes (the box's copy and, while it has the focus, the language
  // object's) and empties it: for boxes holding a secret.
  void WipeText();

  int32_t m_anchor = 0;
  int32_t m_caret = 0;
  int32_t m_maskChar = 0;  // not 0: every byte is shown as this character (passwords)
  int32_t m_limit = 255;   // most bytes the text may hold
  int32_t m_plain = 1;     // 1: a plain background, 0: the skin's box
  int32_t m_bgR = 255, m_bgG = 255, m_bgB = 255;
  int32_t m_textR = 0, m_textG = 0, m_textB = 0;
  int32_t m_scrollStart = 0;  // byte offset of the first visible character
  int32_t m_textY = 2;
  int32_t m_fixed = 0;  // always drawn from the first character; the parent redrawn after
  std::string m_text;

 protected:
  // Width of `n` bytes of `text` from `from` in the box's font (0 for no bytes).
  int Width(const std::string& text, int from, int n);
  void DrawFocusedLine(const std::string& shown, int x0, int y, int height);
  // The code page the box steps characters in: the language object's.
  int32_t StepCodePage() const;
  // Cuts `text` at the last character boundary within `limit` bytes; ClampTo then pads it
  // with blanks to exactly the limit.
  void CutTo(std::string* text, int limit) const;
  void ClampTo(std::string* text, int limit) const;
  void PlaceImeWindow(int windowId, int x);
  // The box's text, caret and selection loaded into the language object.
  void LoadIntoLanguage();
};

// Enter moves the focus to the next box of the same window (after the last, to the first).
class UIEditCtrlEx : public UIEditCtrl {
 public:
  ~UIEditCtrlEx() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
};

// A box drawn over a bitmap, which gives it its size.
class UINameEditCtrl : public UIEditCtrl {
 public:
  ~UINameEditCtrl() override;
  void OnDraw() override;
  void SetBitmap(const char* name);
  std::string m_bitmapName;
};

// Reports Enter and the loss of the focus to its parent as UM_COMMAND with its id.
class UIGuildEditCtrl : public UIEditCtrl {
 public:
  ~UIGuildEditCtrl() override;
  void OnKillFocus() override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  void SetText(const char* text) override;
};

// The chat line: Up and Down browse the last 30 distinct texts typed into it.
class UIChatEditCtrl : public UIEditCtrl {
 public:
  ~UIChatEditCtrl() override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  void SetText(const char* text) override;
  void Remember();

  static constexpr size_t kMaxRecent = 30;
  std::vector<std::string> m_recent;
  int32_t m_browse = 0;
};

// Whisper and chat-room lines: the lines sent (AddHistory) can be browsed with Up and Down; the
// line being typed when browsing began comes back at the end.
class UIHistoryEditCtrl : public UIEditCtrl {
 public:
  UIHistoryEditCtrl();
  ~UIHistoryEditCtrl() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  void AddHistory(const char* text);

  static constexpr size_t kMaxHistory = 30;
  std::vector<std::string> m_history;
  std::string m_pending;
  int32_t m_browse = 0;
};
