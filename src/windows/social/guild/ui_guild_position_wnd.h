// UIGuildPositionWnd (window 62, tab 2): the guild's positions with rank, title, the invite and
// expel rights and the tax. The master edits titles and taxes in boxes (taken on Enter) and the
// rights with check boxes; OK sends every changed position. Edits remember which fields were
// changed, so a refresh shows the server's values for the rest and OK sends those.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "session/guild_info.h"
#include "windows/social/guild/ui_guild_wnd.h"

class UICheckBox;

namespace guild {

// A tax as typed: its leading decimal digits, 0 when there are none.
int32_t ParseTax(const char* text);
// The position's request record: id, rights (0x01 invite, 0x10 expel), rank, tax, and the title
// cut to 23 bytes on a character boundary with its terminating zero.
std::array<uint8_t, 40> PositionRecord(const GuildPositionInfo& position);

// The fields of one position the master changed.
struct PositionEdit {
  enum Field : uint32_t { kInvite = 1, kExpel = 2, kTitle = 4, kTax = 8 };
  uint32_t fields = 0;
  GuildPositionInfo values;
  // `position` with the changed fields put on it.
  GuildPositionInfo ApplyTo(GuildPositionInfo position) const;
};

}  // namespace guild

class UIGuildPositionWnd : public UIGuildWnd {
 public:
  static constexpr int kLines = 11;
  static constexpr int kTitleEditId = 209;
  static constexpr int kTaxEditId = 210;

  ~UIGuildPositionWnd() override;
  // Redraws and takes the keyboard focus from every window: a scroll or a new line ends typing.
  void Invalidate() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnRBtnDown(int x, int y) override;
  void OnWheel(int delta) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  int GetTabIndex() const override { return 2; }

  UICheckBox* m_inviteBoxes[kLines] = {};
  UICheckBox* m_expelBoxes[kLines] = {};
  UIGuildListCtrl* m_taxEdits[kLines] = {};
  UIGuildListCtrl* m_titleEdits[kLines] = {};
  UIStaticText* m_taxLabels[kLines] = {};
  UIStaticText* m_titleLabels[kLines] = {};
  UIBitmapButton* m_okButton = nullptr;
  guild::ScrollTable m_table;
  std::vector<GuildPositionInfo> m_positions;
  std::map<int32_t, guild::PositionEdit> m_pendingEdits;

 private:
  void DrawTable();
  void CopyPositions();
  void PlaceOkButton();
  // The line (0 to 10) of a control in one of the four columns, -1 for another sender.
  template <typename T>
  static int LineOf(T* const (&column)[kLines], const UIWindow* sender);
  void Edit(int line, guild::PositionEdit::Field field, int32_t value, const char* title);
  void SendEdits();
  // Redraws this window and every child, keeping the focus (unlike Invalidate).
  void RedrawTree();

  bool m_drawing = false;
};
