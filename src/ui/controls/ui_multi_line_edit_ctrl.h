// UIMultiLineEditCtrl: an edit box of wrapped lines (mail texts) with a vertical scroll bar.
// Enter inserts a line break (CR LF), unless the owner set the Enter-to-parent flag, which hands
// Enter to the parent and leaves Shift+Enter for breaks. The box takes the editing keys itself
// (window message 256, answered 3) so that line breaks are stepped over as one.
#pragma once

#include <string>
#include <vector>

#include "ui/controls/ui_edit_ctrl.h"

class UIDialogScrollBar2;

class UIMultiLineEditCtrl : public UIEditCtrl {
 public:
  static constexpr int kKeyUsed = 3;  // the answer to message 256: the key goes no further

  ~UIMultiLineEditCtrl() override;
  void Resize(int w, int h) override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  void DrawEditText() override;
  void ClampToLimit() override;
  virtual void UpdateScrollBar();

  // Wraps the text into m_lines for the current width and finds the caret's line.
  void Layout();
  int VisibleLines() const { return m_h / m_lineHeight; }

  UIDialogScrollBar2* m_scrollBar = nullptr;
  int32_t m_scrollBarShown = 0;
  int32_t m_lineHeight = 14;
  int32_t m_lineCount = 0;
  int32_t m_caretLine = 0;
  int32_t m_caretColumn = 0;   // bytes from the start of the caret's line
  int32_t m_caretX = 0;        // pixels from the start of the caret's line
  int32_t m_vertDistance = 0;  // remembered byte distance of the last Up or Down move
  int32_t m_vertCaret = -1;    // the caret that move left behind
  int32_t m_firstLine = 0;
  int32_t m_userScrolled = 0;
  int32_t m_movedUp = 0, m_movedDown = 0;
  std::string m_lineAbove, m_lineBelow;
  std::vector<std::string> m_lines;
  std::vector<int> m_lineBreaks;  // 1 when the line ends in CR LF
  int32_t m_movedByKeys = 0;
  int32_t m_enterToParent = 0;

 private:
  int LineStart(int line) const;
  // The end of a line before its CR LF.
  int LineTextEnd(int line) const;
  void MoveVertically(bool up);
  void Scroll(int lines);
  int OnKey(uint32_t vk);
};
