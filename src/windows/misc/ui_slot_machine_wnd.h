// UISlotMachineWnd (91): the monster capture's reels. A click sends the capture request; the
// server's answer slows the reels to stand on the success (7) or failure (3) frame; the window
// closes two seconds after the reels last stood, or five seconds after the answer at the latest.
// UICartChangeWnd (95): the cart looks the base level allows, a click asks for that look.
#pragma once

#include <array>

#include "ui/ui_frame_wnd.h"

class UISpriteButton;

enum : int32_t { UM_SET_SLOT_RESULT = 80 };

class UISlotMachineWnd : public UIFrameWnd {
 public:
  static constexpr uint32_t kCloseAfterStandMs = 2000;
  static constexpr uint32_t kCloseAfterAnswerMs = 5000;
  static constexpr int32_t kSuccessFrame = 7, kFailureFrame = 3;

  ~UISlotMachineWnd() override = default;
  void OnCreate(int, int) override {}
  void OnProcess() override;
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The frame shown and whether the reels stand on the stop frame.
  int Frame() const { return m_tick / m_ticksPerFrame; }
  bool Standing() const { return Frame() == m_stopFrame && m_ticksPerFrame <= m_stopLimit; }
  // One drawing's step of the animation over an action of `frameCount` frames.
  void Step(int frameCount);

  int32_t m_ticksPerFrame = 1;
  int32_t m_action = 0;
  int32_t m_tick = 0;
  int32_t m_targetId = 0;
  int32_t m_stopFrame = -1;
  int32_t m_stopLimit = 10000;
  uint32_t m_stopTime = 0;  // when the reels first came to stand (once m_standing)
  int32_t m_started = 0;
  bool m_standing = false;
  bool m_answered = false;
  uint32_t m_answerTime = 0;  // when the server's answer came
};

class UICartChangeWnd : public UIFrameWnd {
 public:
  static constexpr int32_t kIdClose = 135, kIdFirstCart = 9000;

  ~UICartChangeWnd() override = default;
  void OnCreate(int w, int h) override;
  void OnProcess() override {}
  void OnDraw() override;
  void OnLBtnDown(int x, int y) override;
  int SendMsg(UIWindow* sender, int message, intptr_t a1, intptr_t a2, intptr_t a3,
              intptr_t a4) override;

  // The number of cart looks a base level allows (1 to 5).
  static int LooksForLevel(int32_t baseLevel);

  std::array<UISpriteButton*, 5> m_cartButtons{};
};
