// UICompanionSkillListWnd (windows 114 and 133): the homunculus's or the mercenary's skills, one
// 32-pixel row each. A skill is raised at once (one request per click), its use level chosen with
// the arrows, used with the use button or a double click, dragged to the shortcut bar by its icon
// and described through the right-click menu.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "session/skill_info.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIPanel;
class UIScrollBar;

class UICompanionSkillListWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kHomun = 1, kMercenary = 2;
  static constexpr int kRowButtons = 7;
  static constexpr uint32_t kFlashMs = 1000;

  explicit UICompanionSkillListWnd(int32_t kind) : m_kind(kind) {}
  ~UICompanionSkillListWnd() override;
  bool IsStateWindow() override { return true; }
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The window id of the kind (114 or 133).
  int WindowId() const;
  // The record of list index `index` (an all-zero record outside the list).
  SkillInfo RecordAt(int index) const;
  // The list index under (x, y), -1 outside the rows.
  int HitIndex(int x, int y) const;
  bool Flashing() const { return s_flash; }
  // Forgets the class's shared change and raise state (a fresh run).
  static void ResetSharedState();

  UIPanel* m_resizeGrip = nullptr;
  UIScrollBar* m_scrollBar = nullptr;
  UIBitmapButton* m_useButton = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
  UIBitmapButton* m_titleCloseButton = nullptr;
  std::array<UIBitmapButton*, kRowButtons> m_raiseButtons{};
  std::array<UIBitmapButton*, kRowButtons> m_levelDownButtons{};
  std::array<UIBitmapButton*, kRowButtons> m_levelUpButtons{};
  int32_t m_selected = -1;
  int32_t m_firstRow = 0;
  int32_t m_columns = 1;
  int32_t m_visibleRows = 0;
  int32_t m_canScroll = 0;
  std::list<SkillInfo> m_skills;
  WndInfo* m_wndInfo = nullptr;
  struct PopupItem {
    std::string text;
    int32_t kind = 0;
  };
  std::vector<PopupItem> m_popupItems;
  const int32_t m_kind;

 private:
  bool m_refreshedOnce = false;
  // Shared by both windows: the count the last refresh showed, when it changed, the title flash
  // and the skill raised last.
  static inline size_t s_shownCount = 0;
  static inline uint32_t s_changeTime = 0;
  static inline bool s_flash = false;
  static inline int32_t s_lastRaised = 0;

  const std::list<SkillInfo>& SessionList() const;
  int32_t SkillPoints() const;
  int32_t UseLevel(int32_t skillId) const;
  void SetUseLevel(int32_t skillId, int32_t level);
  void Refresh();
  void UpdateScrollRange();
  void PlaceRowButtons();
  int Scroll(int rows);
  void Resize3(int w, int h);
  void PlaceControls();
  void OnCommand(int32_t id);
  void Raise(int row);
  void ChangeUseLevel(int row, bool up);
  void UseSelected();
  void OpenPopup();
  void EndOldFlash();
};
