// UIMakeCharWnd (window 4): the new character's name, its six statistics on a hexagon of
// opposite pairs, its hair style and colour, and a turning preview. OK checks the name and asks
// the login mode to send the creation request.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "login/character_info.h"
#include "login/ui_select_char_wnd.h"
#include "ui/ui_frame_wnd.h"

class UIStaticText;
class UINameEditCtrl;

// The statistic arrows (commands 139 to 144): raise one statistic and lower its opposite, each
// pair summing to 10 and each value within 1 to 9; a pair with another sum becomes 5 and 5.
// stats: str, agi, vit, int, dex, luk.
void ApplyStatArrow(int command, uint8_t stats[6]);
// Hair style 1 to 23 in a cycle (next: +1, previous: -1); hair colour 0 to 8 in a cycle.
int32_t NextHairStyle(int32_t style, bool next);
int32_t NextHairColor(int32_t color);
// The hexagon's six vertices (str, vit, luk, int, dex, agi) for the statistics.
std::array<std::array<int, 2>, 6> StatHexagonVertices(const uint8_t stats[6]);

// What OK does with the typed name.
enum class NewNameVerdict {
  kTooShort,    // message 21
  kRefused,     // the messages of the failed checks
  kTooLong,     // message 531, the edit is emptied
  kReserved,    // refused without a message
  kAccepted,
};
NewNameVerdict CheckNewCharName(const std::string& name, int32_t serviceType,
                                std::vector<int32_t>* messages);
// The same checks with or without the rule of Latin letters only (the rename window has none).
NewNameVerdict CheckCharName(const std::string& name, bool latinOnly,
                             std::vector<int32_t>* messages);

class UIMakeCharWnd : public UIFrameWnd {
 public:
  UIMakeCharWnd();
  void OnCreate(int w, int h) override;
  void OnDestroy() override {}
  void OnProcess() override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  void CreateButtons();
  void RefreshStats();
  void DrawStatHexagon();

  UINameEditCtrl* m_nameEdit = nullptr;
  CharacterInfo m_newChar;
  uint8_t m_stats[6] = {};  // str, agi, vit, int, dex, luk; into m_newChar on OK
  std::array<UIStaticText*, 6> m_statTexts{};
  int32_t m_baseAction = 0;
  int32_t m_curAction = 0;
  int32_t m_processCount = 0;
  // The preview's drawing data: origin (95, 213), body and hair of job 0.
  SelectCharSlot m_preview;
  // Rebuilds the preview's hair, palette and imf names from m_newChar's style and colour.
  void RefreshPreviewNames();

 private:
  void OnOk();
  void RememberValues(const char* typed);
};
