// UIGuildInfoWnd (window 60, tab 0): the guild's figures, emblem, tendency chart and the allied
// and hostile guilds, all read from the guild state when drawn; the master picks an emblem file
// to upload and ends a relation from the right-click menu.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "windows/social/guild/ui_guild_wnd.h"

namespace guild {

struct Point {
  int x = 0, y = 0;
};
// Where the tendency dot goes for the two tendency values: 67 - trunc(a * -0.42f) across and
// 232 - trunc(b * 0.42f) down, in single precision.
Point TendencyDot(int32_t a, int32_t b);

}  // namespace guild

class UIGuildInfoWnd : public UIGuildWnd {
 public:
  static constexpr int kEmblemButtonId = 212;
  static constexpr int kDeleteRelation = 27;

  UIGuildInfoWnd();
  ~UIGuildInfoWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  void OnRBtnUp(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  int GetTabIndex() const override { return 0; }

  UIBitmapButton* m_editEmblemButton = nullptr;
  std::vector<std::string> m_emblemFiles;
  std::vector<std::pair<std::string, int32_t>> m_popupEntries;
  std::string m_emblemFileName;
  std::vector<uint8_t> m_emblemData;
  uint32_t m_emblemDataSize = 0;
  int32_t m_guildId = 0;
  int32_t m_emblemVersion = 0;
  int32_t m_selectedAlly = -1;
  int32_t m_selectedHostile = -1;

 private:
  void PlaceEmblemButton();
  void OfferEmblemFiles();
  void EmblemChosen(int line);
  void OpenPopup();
  void PopupChosen(int entry);
  void DrawRelations(int relation, int boxY, int selected);
};
