// UISkillListWnd (window 37): the character's skills in two tabs, as a tree of icons (560 x 400)
// or a list of 32-pixel rows (280 wide, resizable in height). Skills are raised on the window's
// own copy and sent to the server on Apply, one request per added level; the use level of a skill
// is chosen with its arrows, a skill is used with a double click and dragged to the shortcut bar.
#pragma once

#include <array>
#include <cstdint>
#include <list>

#include "session/skill_info.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UIGridCtrl;
class UIPanel;
class UIScrollBar;

class UISkillListWnd : public UIFrameWnd {
 public:
  static constexpr int kListWidth = 280;
  static constexpr int kTreeWidth = 560, kTreeHeight = 400;
  static constexpr int kMaxHeight = 400;
  static constexpr int kRaiseButtons = 10;
  static constexpr int kArrowPairs = 42;
  static constexpr int kTreeColumns = 7, kTreeRows = 6;

  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnUp(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseHover(int x, int y) override;
  void OnWheel(int delta) override;
  void OnProcess() override;
  void StoreWndInfo() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  bool IsTreeMode() const;
  // The height a list-mode request of `height` becomes: at least the tab strip + 12, at most 400,
  // on the 32-pixel steps down from 400.
  int ListHeightFor(int height) const;
  // The index of the skill under (x, y), -1 outside the skill area.
  int HitIndex(int x, int y) const;
  // The record shown at an index: the index-th of the current tab's list, or in the tree the one
  // placed at that cell; an all-zero record when none.
  SkillInfo RecordAt(int index) const;
  // One raise on the window's copy (no points, a record that may not be raised, or the maximum
  // level: nothing).
  void Raise(const SkillInfo& record);
  // The raises that Apply sends: per skill id, the levels the window's copy has above the
  // session's, from the current lists.
  std::list<int32_t> PendingRaises() const;
  void Relayout();
  void PlaceControls();

  UIGridCtrl* m_tabCtrl = nullptr;
  UIScrollBar* m_scrollBar = nullptr;
  std::array<UIBitmapButton*, kRaiseButtons> m_raiseButtons{};
  std::array<UIBitmapButton*, kArrowPairs> m_levelDownButtons{};
  std::array<UIBitmapButton*, kArrowPairs> m_levelUpButtons{};
  UIBitmapButton* m_applyButton = nullptr;
  UIBitmapButton* m_resetButton = nullptr;
  UICheckBox* m_descCheck = nullptr;
  UIPanel* m_resizeGrip = nullptr;
  UIBitmapButton* m_miniButton = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
  WndInfo* m_wndInfo = nullptr;
  int32_t m_hoverIndex = -1;
  int32_t m_curTab = 0;
  int32_t m_firstRow = 0;
  int32_t m_columns = 1;
  int32_t m_visibleRows = 0;
  int32_t m_topMargin = 20, m_bottomMargin = 32;
  int32_t m_skillPoints = 0;
  int32_t m_canScroll = 0, m_fullRedraw = 1, m_showDesc = 0, m_pending = 0;
  uint32_t m_animStart = 0;
  std::array<std::list<SkillInfo>, 2> m_lists;

 private:
  const std::list<SkillInfo>& CurrentList() const { return m_lists[size_t(m_curTab & 1)]; }
  void Refresh();
  void OnCommand(int32_t id);
  void ChangeUseLevel(int entry, int delta);
  void Apply();
  void Resize3(int width, int height);
  int Scroll(int rows);
  bool HasUseLevels(int32_t skillId) const;
  // The skill's icon, greyed while the skill is not learned.
  void DrawSkillIcon(const SkillInfo& r, int x, int y);
  void DrawList();
  void DrawTree();
  // The own character, action 23, in the tree's lower left corner.
  void DrawCharacter();
  // The picture's frame now (0-2 in turn, each for the action's frame count x 300 ms).
  int CharacterFrame();
  int32_t m_drawnFrame = -1;
  void SelectTab(int tab);
};
