// CompanionAiController: the Lua state of one companion kind (0 homunculus, 1 mercenary). It
// loads the companion's script into a sandbox, registers the native functions the scripts call
// and calls the script's global "AI" with the companion's game id at most once every 140 ms. A
// failing script shows its error once per distinct text, leaves the companion idle and is tried
// again when its file changes or after a growing back-off; a slow one is called less often.
#pragma once

#include <cstdint>
#include <string>

#include "actor/ai/ai_lua_sandbox.h"

class CompanionAiController {
 public:
  static constexpr uint32_t kRunInterval = 140;
  static constexpr uint32_t kFirstBackoff = 1000;
  static constexpr uint32_t kMaxBackoff = 32000;
  // A script may take a fifth of the time at most: after a call longer than a quarter of the
  // interval the next waits four times that call's length from its end, so a script just under
  // its budget cannot hold the frames.
  static constexpr uint32_t kRestFactor = 4;

  explicit CompanionAiController(int kind);
  virtual ~CompanionAiController();
  CompanionAiController(const CompanionAiController&) = delete;
  CompanionAiController& operator=(const CompanionAiController&) = delete;

  // 0 loaded and run; 1 no file name; 2 no Lua state could be opened; 3 the file failed to load
  // or to run, or a failed script is waiting for its retry.
  int LoadAiScript(const char* fileName);
  // 1 when the script call failed and the state was closed, else 0.
  int RunAiFrame(uint32_t gid);
  // The native functions, as globals of the state; false when the state ran out of memory.
  bool RegisterAiFunctions();
  void CloseState();
  bool HasState() const { return m_sandbox.IsOpen(); }
  AiLuaSandbox& Sandbox() { return m_sandbox; }

  // The script of a kind: the player's own under "AI/USER_AI" while its option is set.
  static const char* ScriptFile(int kind);

  int Kind() const { return m_kind; }
  // The game id of the companion this controller steers (the session's, 0 when none).
  int32_t CompanionId() const;

  uint32_t m_pauseStart = 0;
  uint32_t m_pauseLength = 0;
  int m_kind = 0;
  uint32_t m_lastRun = 0;

 private:
  // Traces the error and shows it, unless it is the text shown last.
  void ReportError(const std::string& text);
  // Closes the state and sets the next try after a failure of the named script.
  void StartBackoff(const char* fileName);

  AiLuaSandbox m_sandbox;
  std::string m_shownError;
  std::string m_failedStamp;  // the script file's size and time when it failed
  uint32_t m_retryAt = 0;
  uint32_t m_restUntil = 0;  // no call before this after a long one
  bool m_resting = false;
  uint32_t m_backoff = 0;
  bool m_waiting = false;
};

// The number conversion of the scripts' arguments: truncated towards zero, saturating at the
// 32-bit limits, NaN as 0.
int32_t AiNumberToInt32(double value);

// Test seam: the program-wide times of the previous attack orders start again at 0.
void ResetCompanionAiAttackTimes();
