// UIGuildMemberWnd (window 61, tab 1): the guild's members five at a time with the heads of those
// online, positions, jobs, levels, memos and contributions. The master gives members positions
// (kept until OK or the next refresh); the right-click menu shows a member's information,
// leaves the guild, expels and invites into the party.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "session/guild_info.h"
#include "windows/social/guild/ui_guild_wnd.h"

namespace guild {

// The job text of the service types 5, 6 and 12: the message of the first listed job whose class
// name equals the member's, by sex; the class name itself when none does.
std::string MemberJobText(int32_t job, int32_t sex);

}  // namespace guild

class UIGuildMemberWnd : public UIGuildWnd {
 public:
  static constexpr int kLines = 5;
  static constexpr int kPositionButtonId = 207;
  enum PopupCommand : int32_t { kInvite = 5, kExpel = 16, kLeave = 17, kInfo = 18 };

  ~UIGuildMemberWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  int GetTabIndex() const override { return 1; }

  UIStaticText* m_memoLabels[kLines] = {};
  UIStaticText* m_nameLabels[kLines] = {};
  UIStaticText* m_positionLabels[kLines] = {};
  UIStaticText* m_jobLabels[kLines] = {};
  UIBitmapButton* m_positionButtons[kLines] = {};
  UIBitmapButton* m_okButton = nullptr;
  std::vector<std::pair<std::string, int32_t>> m_popupEntries;
  guild::ScrollTable m_table;
  std::vector<GuildMemberInfo> m_members;
  // By character id: account id, character id, position id.
  std::map<int32_t, std::array<int32_t, 3>> m_pendingPositions;

 private:
  void CopyMembers();
  void PlaceOkButton();
  // The member at m_table.m_selected, null when none.
  GuildMemberInfo* Selected();
  void OfferPositions(UIWindow* button);
  void PositionChosen(int line);
  void SendPending();
  void OpenPopup();
  void PopupChosen(int entry);
  void DrawHead(const GuildMemberInfo& m, int x, int y);
};
