// UIMessengerGroupWnd (window 34; window 69 opens it on its saved tab): the player's friends or
// party members with online marks, maps and, for members in sight, hit-point bars; five buttons
// and a popup menu act on the selected row. It shows only what the session's lists hold and turns
// the player's choices into mode messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/party_friend_info.h"
#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIHpSpBar2;
class UIPanel;
class UIRadioButton;
class UIScrollBar;
class UIStaticText;
struct MessengerGroupWndInfo;

class UIMessengerGroupWnd : public UIFrameWnd {
 public:
  static constexpr int kMaxEntries = 40;
  static constexpr int kRowHeight = 23;
  // UM_COMMAND ids of the packet handlers: a member's hit points, a member out of sight.
  static constexpr int kMemberHpCommand = 34;
  static constexpr int kMemberOutOfSightCommand = 125;

  ~UIMessengerGroupWnd() override;
  void StoreWndInfo() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnLBtnDblClk(int x, int y) override;
  void OnRBtnUp(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The row under (x, y): selects it (or clears the selection when the point is in the list but
  // misses a name) and gives a copy of it; an empty record for no row.
  PartyFriendInfo HitTest(int x, int y);
  // The title text of the shown tab.
  std::string TitleText() const;
  // Whether bar `index` is shown (not at the hidden place).
  bool BarShown(int index) const;

  MessengerGroupWndInfo* m_wndInfo = nullptr;
  UIScrollBar* m_scrollBar = nullptr;
  UIRadioButton* m_tabButtons[2] = {};
  UIBitmapButton* m_closeButton = nullptr;
  UIBitmapButton* m_buttons[5] = {};
  UIPanel* m_resizeGrip = nullptr;
  UIStaticText* m_title = nullptr;
  std::vector<PartyFriendInfo> m_members;
  struct PopupEntry {
    std::string text;
    int32_t kind = 0;
  };
  std::vector<PopupEntry> m_popupEntries;
  int32_t m_scrollable = 0;
  int32_t m_scrollPos = 0;
  int32_t m_perLine = 1;
  int32_t m_visibleLines = 5;
  int32_t m_curItem = -1;
  int32_t m_rowHeight = kRowHeight;
  UIHpSpBar2* m_hpBars[kMaxEntries] = {};
  int32_t m_tab = 1;  // 0 friends, 1 party

 private:
  void Refresh();
  void UpdateScrollRange();
  void LayoutBars();
  int Scroll(int rows);
  void Resize(int w, int h, bool force);
  void ChangeTab(UIWindow* sender, int position);
  void Command(int id);
  void OpenPopup();
  void PopupChosen(int entry);
  int MemberHp(int32_t accountId, int32_t hp, int32_t maxHp);
  int MemberOutOfSight(int32_t accountId);
  // The selected row's copy, or an empty record.
  PartyFriendInfo Selected() const;
  bool ShowsBars() const;
  void PlaceBar(int index, int x, int y);
  void HideBar(int index);
};
