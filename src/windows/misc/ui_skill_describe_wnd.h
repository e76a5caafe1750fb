// UISkillDescribeWnd (46): a skill's description lines in a framed list whose height follows
// the lines; learning-condition lines show only for the player's job line.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui_frame_wnd.h"

class UIBitmapButton;
class UIMessageTextList;

class UISkillDescribeWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kIdClose = 135;
  static constexpr int kLineHeight = 18;

  ~UISkillDescribeWnd() override;
  void OnCreate(int w, int h) override;
  void OnDraw() override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;
  bool HasTransBoxes(TransBoxInfo*) override { return true; }
  void DrawTransBoxes() override {}

  // The player's job or one of the jobs it descends from is named `jobKey`.
  static bool IsInPlayerLineage(const std::string& jobKey);

  UIBitmapButton* m_closeButton = nullptr;
  UIMessageTextList* m_descList = nullptr;
  std::string m_shownSkillName;
  // The shown skill's id (0 = none): two skills that share a display name stay apart.
  int32_t m_shownSkillId = 0;

 private:
  void ShowSkill(int32_t skillId, intptr_t upgradable, intptr_t level, intptr_t hover);
};
