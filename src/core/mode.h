// Mode: the base of the login and the game mode, with the sub-state machinery of their frame
// loops and the two mode messages every mode answers.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class UIWindow;
class CActRes;
class CSprRes;
class CTexture;

enum ModeType : int32_t { MT_LOGIN = 0, MT_GAME = 1 };

// Shared values of the drawing services.
extern uint32_t g_fadeStartTime;
extern std::atomic<int32_t> g_fadeThreadCount;
extern int32_t g_screenshotCounter;

// The fade-out of the default services: the frames of Mode::FadeOut.
void RunFadeOutFrames(bool logo);
// Starts a music fade thread (kept so that shut-down can stop it).
void StartMusicFade(int32_t target);
// Stops the running music fades and waits for them (before the sound system shuts down).
void StopMusicFades();
// The ten letters of the screenshot's character-id code, by digit value.
extern const char kCharIdCodeLetters[11];
// The character-id code of the screenshot's date line: a letter per decimal digit, most
// significant first; ids of ten or more digits give "".
std::string CharIdCode(int32_t charId);

// Mode messages answered by the base.
enum : int32_t { MM_QUIT = 2, MM_SCREENSHOT = 75 };
// Sent to the running mode when its connection is lost.
enum : int32_t { MM_DISCONNECTED = 1 };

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

  // ---- drawing services (queued into the renderer; drawn when the mode flushes the frame) ----
  // One action frame of a sprite at (x, y): every layer as a quad, mirrored or rotated.
  static void DrawSprite(float x, float y, CActRes* act, CSprRes* spr, int action, int frame,
                         float scale, float angle, uint32_t color);
  // A textured quad in the rectangle, rotated about its centre by whole degrees.
  static void DrawTexture(int left, int top, int right, int bottom, int angle, float rhw,
                          uint32_t color, CTexture* texture, float ua, float va, float ub,
                          float vb);
  void DrawBattleModeIcon();
  void SetCursorAction(int32_t action);
  void DrawCursor();
  // The tooltip: shown or refreshed (colour 0xRRGGBB); removed 100 ms after the last refresh.
  void ShowBalloonText(const char* text, int x, int y, uint32_t color);
  void UpdateBalloonText();
  void HideBalloonText();
  // Starts a requested music fade-in and draws the 255 ms fade-in from black.
  void DrawFade();
  // Fades the screen to black over 255 ms while the music fades out.
  void FadeOut(bool logo);
  // Thread routine of the music fades: to `target` volume (0: out, then paused).
  static int FadeBgmThread(int32_t target);
  // Writes a requested screenshot (after presenting a frame).
  void TakeScreenShot();
  void EmptyFrameHook() {}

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
  // One iteration of that loop.
  void RunOneFrame(bool countFrames);
};
