// CompanionAiController: loading, the per-tick call of "AI" with its pause and rate rules, and
// the error box with its back-off.
#include "actor/ai/companion_ai_controller.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "actor/game_actor.h"
#include "core/mode_manager.h"
#include "engine/text_drawer.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/message_box.h"
#include "session/session.h"
#include "world/world.h"

namespace {

// The size and modification time of a script file ("" when it cannot be found).
std::string AiScriptStamp(const char* fileName) {
  // A file that cannot be found or measured gives the empty stamp. A script that was missing when
  // it failed and is still missing therefore compares equal in LoadAiScript and waits out its
  // back-off, while one that has since appeared is tried at once.
  std::optional<std::string> gamePath = AiLuaSandbox::ResolveScriptPath(fileName);
  if (!gamePath) return "";
  std::optional<std::string> host = plat::fs::HostPath(*gamePath);
  if (!host) return "";
  std::error_code ec;
  const auto size = std::filesystem::file_size(*host, ec);
  if (ec) return "";
  const auto time = std::filesystem::last_write_time(*host, ec);
  if (ec) return "";
  return std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
}

GameActor* AiFindCompanion(uint32_t gid) {
  GameMode* gm = g_modeMgr.GetGameMode();
  return gm && gm->m_world ? gm->m_world->FindActor(gid) : nullptr;
}

}  // namespace

int32_t AiNumberToInt32(double value) {
  // The limits are tested before the cast because casting a double outside the int32_t range is
  // undefined. NaN comes first, as it would fail both comparisons and reach the cast.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

CompanionAiController::CompanionAiController(int kind) : m_kind(kind) {}

CompanionAiController::~CompanionAiController() { CloseState(); }

int32_t CompanionAiController::CompanionId() const {
  // A kind other than 0 or 1 gets 0, which AiOwnCompanion treats as no companion, so such a
  // controller's scripts can order nobody.
  if (m_kind == 0) return g_session.m_homun.actorId;
  if (m_kind == 1) return g_session.m_merc.actorId;
  return 0;
}

const char* CompanionAiController::ScriptFile(int kind) {
  if (kind == 1) return g_session.onMerUserAI ? "./AI/USER_AI/AI_M.lua" : "./AI/AI_M.lua";
  return g_session.onHoUserAI ? "./AI/USER_AI/AI.lua" : "./AI/AI.lua";
}

void CompanionAiController::CloseState() { m_sandbox.Close(); }

void CompanionAiController::ReportError(const std::string& text) {
  char message[1024];
  // A long text is cut to 1023 characters here, but the repeat test below compares the full text.
  std::snprintf(message, sizeof message, "%s\n", text.c_str());
  DebugTrace("%s", message);
  if (text == m_shownError) return;
  m_shownError = text;
  plat::MessageBox(message, "AI.lua error", plat::kMbOk);
}

void CompanionAiController::StartBackoff(const char* fileName) {
  CloseState();
  // Failures in a row wait 1000, 2000, 4000 ms and so on up to 32000. A successful load alone does
  // not reset the delay; only a successful call in RunAiFrame does.
  m_backoff = m_backoff == 0 ? kFirstBackoff : std::min(m_backoff * 2, kMaxBackoff);
  m_retryAt = plat::TimeMs() + m_backoff;
  m_failedStamp = AiScriptStamp(fileName);
  m_waiting = true;
}

int CompanionAiController::LoadAiScript(const char* fileName) {
  if (!fileName) return 1;
  // A script that failed is tried again once it changed or its back-off has passed.
  if (m_waiting && !TimeReached(plat::TimeMs(), m_retryAt) &&
      AiScriptStamp(fileName) == m_failedStamp)
    return 3;
  m_waiting = false;
  CloseState();
  if (!m_sandbox.Open(LoadAiLuaLimits())) return 2;
  // Registered before the file runs, because its top-level code may already call these functions.
  if (!RegisterAiFunctions()) {
    CloseState();
    return 2;
  }
  std::string error;
  if (m_sandbox.RunFile(fileName, &error)) return 0;
  ReportError(error);
  StartBackoff(fileName);
  return 3;
}

int CompanionAiController::RunAiFrame(uint32_t gid) {
  GameActor* companion = AiFindCompanion(gid);
  if (!companion) return 0;
  // No call while an attack motion plays; once it has finished the companion stands.
  if (companion->m_state == AS_ATTACK || companion->m_state == AS_ATTACK_STANDING) {
    if (!companion->m_isMotionFinished) return 0;
    companion->SetState(AS_STAND);
  }
  const uint32_t now = plat::TimeMs();
  int32_t& feedMark = m_kind == 0 ? g_session.m_homun.feedMark : g_session.m_merc.feedMark;
  if (m_pauseStart != 0) {
    // Unsigned subtraction keeps the elapsed time right when the 32-bit clock wraps. A mark other
    // than 29 left the length at 0, so that pause ends on the first frame with a later clock
    // value.
    if (now - m_pauseStart > m_pauseLength) {
      companion->SetState(AS_STAND);
      feedMark = 0;
      m_pauseStart = m_pauseLength = 0;
    }
  } else if (m_kind == 0 && feedMark != 0) {
    m_pauseStart = now;
    if (feedMark == 29) {
      companion->m_motionStartTime = now;
      companion->SetAction(56, 0, 0);
      m_pauseLength = 3000;
    }
    return 0;
  }
  if (now - m_lastRun < kRunInterval) return 0;
  if (m_resting && !TimeReached(now, m_restUntil)) return 0;
  m_resting = false;
  // Set before the call, so the interval runs from start to start.
  m_lastRun = now;
  if (!m_sandbox.IsOpen()) return 0;
  std::string error;
  const bool ran = m_sandbox.CallGlobal("AI", double(gid), &error);
  const uint32_t end = plat::TimeMs();
  // The threshold is 140 / 4 = 35 ms. A call of 50 ms puts the next at least 200 ms after its end,
  // so the script gets 50 of 250 ms.
  if (end - now > kRunInterval / kRestFactor) {
    m_resting = true;
    m_restUntil = end + (end - now) * kRestFactor;
  }
  if (ran) {
    // Forgetting the text lets the same error open its box again if it returns after a good call.
    m_shownError.clear();
    m_backoff = 0;
    return 0;
  }
  ReportError(error);
  // This closes the state, so later frames stop at the IsOpen test until LoadAiScript opens a new
  // one.
  StartBackoff(ScriptFile(m_kind));
  return 1;
}
