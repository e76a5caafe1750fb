// UIGuildSkillWnd (window 63, tab 3): the guild skills learned or learnable, with icon, name,
// level and SP cost, and the guild's unspent skill points. The master raises a skill with the
// button on its line; any member uses the selected skill and opens its description from the
// right-click menu.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "session/skill_info.h"
#include "windows/social/guild/ui_guild_wnd.h"

namespace guild {

// A guild skill is listed when it is valid and either learnable or learned.
bool ListsGuildSkill(const SkillInfo& skill);
// Whether raise button `line` shows for the shown entries (m_scrollPos applied by the caller):
// the master, a visible line, an entry there that is valid and learnable, points left.
bool ShowsRaiseButton(bool master, int line, int visibleLines, const SkillInfo* entry,
                      int32_t pointsLeft);

}  // namespace guild

class UIGuildSkillWnd : public UIGuildWnd {
 public:
  static constexpr int kLines = 7;
  static constexpr int kRaiseFirst = 173, kDownFirst = 187, kUpFirst = 194;
  static constexpr int kUseSkillMsg = 58;
  static constexpr int kSkillInfo = 3;

  ~UIGuildSkillWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  int GetTabIndex() const override { return 3; }

  UIBitmapButton* m_useButton = nullptr;
  UIBitmapButton* m_closeButton = nullptr;
  UIBitmapButton* m_levelUpArrows[kLines] = {};
  UIBitmapButton* m_levelDownArrows[kLines] = {};
  UIBitmapButton* m_raiseButtons[kLines] = {};
  guild::ScrollTable m_table;
  std::vector<SkillInfo> m_skills;
  std::vector<std::pair<std::string, int32_t>> m_popupEntries;

 private:
  void Rebuild();
  void PlaceRaiseButtons();
  const SkillInfo* EntryAt(int index) const;
  void Use(const SkillInfo& skill);
  void OpenPopup();
};
