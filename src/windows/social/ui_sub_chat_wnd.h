// UISubChatWnd: the two secondary chat windows that show the normal log (window 137) and the
// battle log (window 138) while the log is detached from the chat window: movable, resizable by
// a corner grip in 32-pixel steps, each keeping its own copy of its lines to re-wrap them.
// UISubChatToggleWnd (window 140): the two switches beside the detached chat window.
#pragma once

#include <string>
#include <vector>

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIChatLogList;
class UIPanel;
struct WndInfo;

class UISubChatWnd : public UIFrameWnd {
 public:
  UISubChatWnd();
  ~UISubChatWnd() override;
  void Resize(int w, int h) override;
  void Move(int x, int y) override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void ClearTransArea() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  bool HasTransBoxes(TransBoxInfo* box) override;
  void DrawTransBoxes() override;

  // The kept lines.
  static constexpr size_t kKeptLines = 240;
  size_t LineCount() const { return m_lineTexts.size(); }

  int32_t m_subKind = 0;  // 0 normal (137), 1 battle (138)
  WndInfo* m_wndInfo = nullptr;
  UIChatLogList* m_log = nullptr;
  std::vector<std::string> m_lineTexts;
  std::vector<uint32_t> m_lineColors;
  std::vector<std::string> m_lineNames;
  std::vector<std::vector<std::string>> m_linePieces;  // each kept line wrapped to the log
  int32_t m_piecesWidth = -1;                          // the log width of m_linePieces
  UIBitmapButton* m_stickButton = nullptr;
  UIBitmapButton* m_battleOptionButton = nullptr;
  UIBitmapButton* m_miniButton = nullptr;
  UIPanel* m_resizeGrip = nullptr;
  int32_t m_titleHeight = 16;
  int32_t m_tabWidth = 71;
  int32_t m_bottomMargin = 15;
  TransBoxInfo m_transBox;

 private:
  void AddLine(const char* text, uint32_t color, const char* name);
  // Empties the log and adds every kept line again (wrapped to the current width).
  void RebuildLog();
  std::vector<std::string> WrapForLog(const std::string& text);
  void PlaceBox();
  void ResetRecord();
};

class UISubChatToggleWnd : public UIFrameWnd {
 public:
  ~UISubChatToggleWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  int32_t m_buttonCount = 2;
  int32_t m_buttonWidth = 32;
  int32_t m_buttonHeight = 32;

 private:
  // Shows each secondary window whose switch is on while this window is shown.
  void ApplySwitches();
};
