// UICardIllustWnd (47): a card's full-size illustration under a title bar with the card's name;
// asking again for the card it shows closes it.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui_frame_wnd.h"

class UICardIllustWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kIdClose = 135;

  ~UICardIllustWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  std::string m_pictureName;
  std::string m_cardIdText;
  uint8_t m_isIdentified = 0;

 private:
  void ShowCard(const char* idText, intptr_t identified);
};
