// The last three guild tabs: the expelled characters with their reasons (window 64, tab 4), the
// notice the master writes and sends (window 65, tab 5), and the table of guilds with level,
// members and ranking (window 66, tab 6, reached only when the layout record holds tab 6).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows/social/guild/ui_guild_wnd.h"

namespace guild {

// The notice body from the body lines: every non-empty line followed by one blank, in order.
std::string NoticeBody(const std::vector<std::string>& lines);

}  // namespace guild

class UIGuildBanWnd : public UIGuildWnd {
 public:
  static constexpr int kLines = 11;
  ~UIGuildBanWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  int GetTabIndex() const override { return 4; }

  UIStaticText* m_nameLabels[kLines] = {};
  UIStaticText* m_reasonLabels[kLines] = {};
  guild::ScrollTable m_table;
};

class UIGuildNoticeWnd : public UIGuildWnd {
 public:
  static constexpr int kBodyLines = 9;
  static constexpr int kSubjectId = 215, kBodyId = 216, kSendId = 211;
  ~UIGuildNoticeWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  int GetTabIndex() const override { return 5; }

  UIGuildListCtrl* m_subjectEdit = nullptr;
  UIGuildListCtrl* m_lineEdits[kBodyLines] = {};
  UIBitmapButton* m_sendButton = nullptr;
  int32_t m_subjectEntered = 0;
  int32_t m_bodyEntered = 0;

 private:
  void PlaceSendButton();
  void Send();
};

class UIGuildRelationWnd : public UIGuildWnd {
 public:
  static constexpr int kLines = 12;
  ~UIGuildRelationWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  int GetTabIndex() const override { return 6; }

  UIStaticText* m_nameLabels[kLines] = {};
  guild::ScrollTable m_table;
};
