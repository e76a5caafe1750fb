// Mode: the base of the login and the game mode, with the sub-state machinery of their frame
// loops and the two mode messages every mode answers.
#pragma once

#include <cstdint>

class UIWindow;

enum ModeType : int32_t { MT_LOGIN = 0, MT_GAME = 1 };

// Mode messages answered by the base.
enum : int32_t { MM_QUIT = 2, MM_SCREENSHOT = 75 };

class Mode {
 public:
  Mode();
  virtual ~Mode() = default;
  // The frame loop; the base returns 0 at once.
  virtual int Run() { return 0; }
  virtual void OnInit(const char* mapName) { (void)mapName; }
  virtual void OnExit() {}
  virtual void OnUpdate() {}
  virtual int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c);
  virtual void OnChangeState(int32_t newState) { (void)newState; }

  // Asks for a sub-state, entered at the start of the next frame (the last request wins).
  void SetPendingSubState(int32_t state) { m_pendingSubState = state; }
  int32_t GetSubState() const { return m_subState; }
  int32_t GetSubStateFrames() const { return m_subStateFrames; }
  int32_t GetPendingSubState() const { return m_pendingSubState; }
  // Ends the frame loop after the current frame.
  void StopLoop() { m_loopFlag = 0; }

  // Drawing service used at the end of the loop.
  void FadeOut(bool logo);

  int32_t m_subState = 0;
  int32_t m_subStateFrames = 0;
  int32_t m_pendingSubState = -1;
  int32_t m_fadeInRequest = 0;
  int32_t m_loopFlag = 1;
  UIWindow* m_balloonTextWnd = nullptr;
  uint32_t m_balloonTextTime;
  uint32_t m_cursorAnimStart;
  int32_t m_screenshotRequest = 0;
  float m_cursorOffsetX = 0.0f;
  float m_cursorOffsetY = 0.0f;
  int32_t m_cursorAction = 0;
  int32_t m_cursorFrame = 0;

 protected:
  // The loop both concrete modes run: apply a pending sub-state unless a modal window is open,
  // update one frame, count it when `countFrames`; then fade out. Returns 1.
  int RunFrameLoop(bool countFrames);
};
