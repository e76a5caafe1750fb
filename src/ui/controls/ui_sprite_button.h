// UISpriteButton: a push button whose face is one frame of an action of an animated sprite,
// centred in the button and clipped to it; with its animation flag set each redraw shows the next
// frame. Presses and moves are passed on to the root window as well.
#pragma once

#include <cstdint>
#include <string>

#include "ui/controls/ui_button.h"

class CActRes;
class CSprRes;

class UISpriteButton : public UIButton {
 public:
  ~UISpriteButton() override = default;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  void OnMouseMove(int x, int y) override;

  // The sprite and action file names from one name: its three-letter extension (if any) is
  // replaced by "spr" and "act"; a name without one gets both extensions appended.
  void SetSprName(const char* fileName);
  // Takes the actions from another file.
  void SetActName(const char* fileName) { m_actName = fileName ? fileName : ""; }
  // The size of the palette image the first layer of the frame names (0 when there is none).
  int GetFrameWidth(int action, int frame);
  int GetFrameHeight(int action, int frame);

  int32_t m_actionIndex = 0;
  int32_t m_frameIndex = 0;
  int32_t m_animate = 0;
  std::string m_sprName;
  std::string m_actName;

 private:
  bool Resources(CActRes** act, CSprRes** spr);
  // Width and height of the frame's first image; false without a palette image there.
  bool FirstImageSize(int action, int frame, int* w, int* h);
};
