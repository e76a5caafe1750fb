// UINumberedListWnd (window 51): the input method's candidate page, up to nine "%d %s" labels in a
// row (Korean and Chinese layouts, with page arrows) or a column (Japanese, with a page counter).
// It takes no input: the main window procedure refills it while candidates exist.
#pragma once

#include <array>
#include <string>

#include "ui/ui_frame_wnd.h"

class UINumberedListWnd : public UIFrameWnd {
 public:
  static constexpr int kMaxCandidates = 9;

  ~UINumberedListWnd() override = default;
  void OnCreate(int, int) override {}
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // "%d %s" of candidate i (0-based) and its width.
  std::string LabelOf(int i) const;
  int LabelWidth(int i);

  std::array<std::string, kMaxCandidates> m_candidates;
  int32_t m_selected = 0;
  int32_t m_page = 0;
  int32_t m_lastPage = 0;
  int32_t m_count = 0;  // 0 to 9, whatever the record said

 private:
  void DrawRow(bool markSelection);
  void DrawColumn();
  void DrawArrows();
};
