// GameObject: fields and resources, geometry, view directions, colours, the animation clock with
// its three motions, and the frame sounds.
#include "actor/game_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "actor/actor_services.h"
#include "core/resource_manager.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "engine/renderer.h"
#include "platform/clock.h"
#include "session/session.h"
#include "world/world_object.h"

// Holds what a drawn object needs: a sprite and action resource, a position, a colour and an
// animation clock. SetAction starts ordinary playback and cancels scripted motions.
// ProcessAnimation then picks the sequence, timed, stepped or ordinary motion and writes
// m_curAction and m_curFrame. PlayFrameSounds compares that result with the last sounded frame, so
// it belongs after the animation pass. The scripted motions share the m_seq fields, so one can run
// at a time.
float CalcHeading(float x1, float z1, float x2, float z2) {
  // Negating the z difference puts heading 0 towards smaller z and 90 towards larger x. atan2
  // returns -180 to 180, so negative results gain 360.
  float h = std::atan2(x2 - x1, -(z2 - z1)) * (180.0f / 3.141592f);
  if (h >= 360.0f) h -= 360.0f;
  if (h < 0) h += 360.0f;
  return h;
}

GameObject::GameObject() { Init(); }

GameObject::~GameObject() {
  if (m_sprRes) m_sprRes->Release();
  if (m_actRes) m_actRes->Release();
}

// Releases the resources before resetting, so both pointers must be null or valid on entry, even
// when called from the constructor.
void GameObject::Init() {
  if (m_sprRes) m_sprRes->Release();
  if (m_actRes) m_actRes->Release();
  m_sprRes = nullptr;
  m_actRes = nullptr;
  // Every field to its default (the resources were released above).
  m_pos = {0, 0, 0};
  m_palName.clear();
  m_baseAction = m_curAction = m_curFrame = m_soundAction = m_soundFrame = m_usePalName = 0;
  m_heading = 0;
  m_zoom = m_shadowZoom = m_pixelRatio = m_loopLimit = m_speedFactor = 1.0f;
  m_motionSpeed = m_attackSpeedFactor = 0;
  m_playMode = m_state = m_prevState = m_shiftX = m_angle = m_depthBias = 0;
  m_singleColor = kNoSingleColor;
  m_createTime = plat::TimeMs();
  m_motionStartTime = 0;
  // All zeros tells OM_SET_TINT that no colour has been saved.
  std::memset(m_savedColor, 0, sizeof m_savedColor);
  m_tintColor = 0;
  m_color = 0xFFFFFFFF;
  m_isLyingFlat = m_isMotionFinished = m_isMotionFrozen = m_useSingleColor = 0;
  m_isVisible = m_isBodyShown = 1;
  m_isOverlay = m_isColorLocked = m_hasShadow = m_collectPickBox = 0;
  m_playerValue = m_screenX = m_screenY = 0;
  m_seqAction = m_seqFrame = 0;
  std::memset(m_seqActions, 0, sizeof m_seqActions);
  std::memset(m_seqFrames, 0, sizeof m_seqFrames);
  m_seqLast = 0;
  m_seqTickDiv = 10;
  m_seqEndAction = m_seqEndFrame = m_seqStep = 0;
  m_frameStepMode = m_seqLoop = m_seqRunning = m_seqHold = m_seqMode = m_timedFrameMode = 0;
  m_seqTick = m_seqEndTime = 0;
  m_sprEffects = 0;
  m_drawnOnce = 1;
  m_playerByte = m_glowPhase = m_rayPhase = m_shrinkStep = m_growStep = m_haloAlpha = 0;
  m_effectStep = 0;
  m_blinkLevel = 0;
  m_bobAngle = 0;
  m_bobHeight = 0;
  m_textStyle = 0;
  m_motionStyle = 0;

  char name[128];
  // A fresh object starts with the sprite and actions of class 46 until others are set.
  const char* cls = g_session.GetJobName(46);
  std::snprintf(name, sizeof name, "NPC\\%s.spr", cls);
  SetSprRes(name);
  std::snprintf(name, sizeof name, "NPC\\%s.act", cls);
  SetActRes(name);
}

namespace {
template <typename T>
void ReplaceResource(T** slot, const char* name) {
  // The slot gives up its old reference and takes one on the new resource. If the cast fails, the
  // slot becomes null, which the name getters and the animation code check for.
  if (*slot) (*slot)->Release();
  *slot = dynamic_cast<T*>(GetResourceManager()->GetRes(name));
  if (*slot) (*slot)->AddRef();
}
}  // namespace

void GameObject::SetSprRes(const char* name) { ReplaceResource(&m_sprRes, name); }
void GameObject::SetActRes(const char* name) { ReplaceResource(&m_actRes, name); }
const char* GameObject::GetSprName() const { return m_sprRes ? m_sprRes->GetName() : nullptr; }
const char* GameObject::GetActName() const { return m_actRes ? m_actRes->GetName() : nullptr; }

float GameObject::DistanceTo(float x, float z) const {
  const float dx = x - m_pos.x, dz = z - m_pos.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Adds height to the flat distance: 3 and 4 on the ground give 5, and a height difference of 12
// makes it 13.
float GameObject::Distance3dTo(float x, float y, float z) const {
  const float d = DistanceTo(x, z), dy = y - m_pos.y;
  return std::sqrt(d * d + dy * dy);
}

void GameObject::FaceTo(float x, float z) { m_heading = CalcHeading(m_pos.x, m_pos.z, x, z); }

// Tries the local player, then the actor list. For an unknown id it returns false but still fills
// the output with the player's position mirrored through this object: own x 10 and player x 4 give
// 16.
bool GameObject::GetActorPosById(uint32_t gid, vector3d* out) const {
  vector3d player{0, 0, 0};
  const bool hasPlayer = actor_link::LocalPlayerPos(&player);
  if (hasPlayer && gid == actor_link::LocalPlayerId()) {
    *out = player;
    return true;
  }
  if (GameActor* a = actor_link::FindActor(gid)) {
    *out = a->m_pos;
    return true;
  }
  *out = {2 * m_pos.x - player.x, 2 * m_pos.y - player.y, 2 * m_pos.z - player.z};
  return false;
}

void GameObject::UpdateScreenPos(const matrix& view) {
  if (!g_renderer) return;
  const float p[3] = {m_pos.x, m_pos.y, m_pos.z};
  float sx = 0, sy = 0, rhw = 0;
  g_renderer->ProjectPoint(p, &view.m11, &sx, &sy, &rhw);
  SetScreenPos(sx, sy);
}

// Converting a float beyond the int range is undefined, so the value is clamped first and NaN
// becomes 0. The clamp works in double because float cannot hold INT32_MAX exactly.
int32_t ScreenCoord(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp<double>(v, INT32_MIN, INT32_MAX));
}

void GameObject::SetScreenPos(float x, float y) {
  m_screenX = ScreenCoord(x);
  m_screenY = ScreenCoord(y);
}

int GameObject::GetViewDirectionRounded(float heading, bool rounded) {
  if (!rounded) return GetViewDirection(heading);
  float d = 0;
  if (!GetCameraRelativeAngle(heading, &d)) return 0;
  // Sector 0 straddles the wrap, from 337.5 up to 22.5, and is handled apart. Elsewhere half a
  // sector is added before dividing: 44 gives 66.5 / 45, direction 1.
  if (d < 22.5f || d >= 337.5f) return 0;
  return std::min(7, static_cast<int>((d + 22.5f) / 45.0f));
}

int GameObject::GetRelativeAngle(float heading) const {
  float yaw = 0;
  if (!actor_link::CameraYaw(&yaw)) return 0;
  // The remainder keeps the sign, hence the correction: yaw 90 and heading 45 give -135, returned
  // as 225.
  int a = static_cast<int>(-yaw - heading) % 360;
  return a < 0 ? a + 360 : a;
}

namespace {
// Byte shifts of the channels of an ARGB colour, in the argument order alpha, red, green, blue.
constexpr int kChannelShift[4] = {24, 16, 8, 0};
}  // namespace

void GameObject::SetColor(int alpha, int red, int green, int blue) {
  const int v[4] = {alpha, red, green, blue};
  for (int i = 0; i < 4; ++i) {
    // -1 keeps a channel. Other values are cut to their low eight bits, not clamped, so 256
    // becomes 0. The colour lock is not consulted here.
    if (v[i] == -1) continue;
    m_color = (m_color & ~(0xFFu << kChannelShift[i])) |
              (static_cast<uint32_t>(v[i] & 0xFF) << kChannelShift[i]);
  }
}

// Adds to each channel and clamps: 250 plus 10 stays at 255. Here -1 subtracts one instead of
// skipping the channel, and a locked colour is left untouched.
void GameObject::AddColor(int alpha, int red, int green, int blue) {
  if (m_isColorLocked) return;
  const int v[4] = {alpha, red, green, blue};
  for (int i = 0; i < 4; ++i) {
    const int c = static_cast<int>((m_color >> kChannelShift[i]) & 0xFF) + v[i];
    m_color = (m_color & ~(0xFFu << kChannelShift[i])) |
              (static_cast<uint32_t>(std::clamp(c, 0, 255)) << kChannelShift[i]);
  }
}

void GameObject::GetLightColor(float* red, float* green, float* blue) const {
  actor_link::GroundLight(m_pos.x, m_pos.z, red, green, blue);
}

// ---- animation ----

void GameObject::SetAction(int action, int /*ignored*/, int playMode) {
  float d = m_actRes ? m_actRes->GetDelay(action) : CActRes::kDefaultDelay;
  if (d < 1.0f) d = 1.0f;
  // m_speedFactor applies to one action and is reset below, so it must be set before this call.
  // With factor 0.5 a delay of 4 gives speed 2.
  m_motionSpeed = m_speedFactor * d;
  m_baseAction = m_curAction = action;
  m_curFrame = 0;
  m_playMode = playMode;
  m_isMotionFinished = 0;
  // Reset here, so a longer limit has to be set after SetAction.
  m_loopLimit = 1.0f;
  m_speedFactor = 1.0f;
  m_seqMode = m_timedFrameMode = m_frameStepMode = 0;
}

namespace {
// Whether the clock has reached `when` (wrap-safe).
bool Reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }
}  // namespace

// The direction is worked out afresh on each pass, so a turn changes the action without restarting
// it. The start time must be set by the caller, since SetAction does not touch it.
void GameObject::ProcessAnimation() {
  const int dir = GetViewDirection(m_heading);
  m_curAction = m_baseAction + dir;
  const uint32_t now = plat::TimeMs();
  // A start time ahead of the clock counts as now: the unsigned difference would otherwise be
  // huge and finish a play-once action at once.
  const int32_t elapsed = static_cast<int32_t>(now - m_motionStartTime);
  // Time is counted in units of 24 ms: 480 ms gives 20, which at speed 4 is frame 5.
  const float t = static_cast<float>(std::max(elapsed, 0)) / 24.0f;
  if (!m_actRes) return;
  if (m_seqMode) return RunSequenceMotion(t, dir, now);
  if (m_timedFrameMode) return RunTimedMotion(t, dir, now);
  if (m_frameStepMode) return RunSteppedMotion(dir, now);

  const int n = m_actRes->GetFrameCount(m_curAction);
  if (m_isMotionFinished || m_isMotionFrozen) {
    // Another direction may have fewer frames, so even a held frame is brought back into range.
    if (m_curFrame > n - 1) m_curFrame = n - 1;
    return;
  }
  const float speed = std::max(m_motionSpeed, 1.0f);
  if (m_playMode == 0) {
    // Loops by remainder: position 13 in an 8-frame action shows frame 5.
    m_curFrame = static_cast<int>(t / speed) % n;
  } else if (m_playMode == 1) {
    const float q = t / speed;
    m_curFrame = static_cast<int>(q) % n;
    // After one full run the last frame is held, and the motion counts as finished at m_loopLimit
    // runs. With 8 frames, a limit of 1 finishes at position 8 and a limit of 2 at position 16.
    if (q / static_cast<float>(n) >= 1.0f) {
      m_curFrame = n - 1;
      if (q / static_cast<float>(n) >= m_loopLimit) m_isMotionFinished = 1;
    }
  }
}

// Shows the current step first and advances afterwards, so a new step appears on the next pass.
// Once the steps run out, the fifth entry is held until the end time.
void GameObject::RunSequenceMotion(float /*t*/, int dir, uint32_t now) {
  const int step = std::min<int>(m_seqStep, 4);
  m_seqAction = m_seqActions[step];
  m_seqFrame = m_seqFrames[step];
  if (m_seqHold) {
    m_baseAction = m_seqActions[4];
    m_curAction = m_baseAction + dir;
    m_curFrame = m_seqFrames[4];
    if (m_seqEndTime == 0) {
      m_seqMode = 0;
      m_playMode = 1;
    }
  } else {
    m_baseAction = m_seqAction;
    m_curAction = m_baseAction + dir;
    m_curFrame = m_seqFrame;
  }
  // A motion that is not running still shows its pose but neither advances nor expires.
  if (!m_seqRunning) return;
  if (Reached(now, m_seqEndTime)) {
    m_seqMode = 0;
    m_seqEndTime = 0;
    m_playMode = 1;
    m_isMotionFinished = 1;
  }
  const uint32_t div = m_seqTickDiv ? m_seqTickDiv : 1;
  // Tick 0 divides evenly too, so with divisor 10 the step rises at ticks 0, 10 and 20.
  if (!m_seqHold && m_seqTick % div == 0) ++m_seqStep;
  if (m_seqStep > m_seqLast) {
    if (m_seqLoop) {
      m_seqStep = 0;
      ++m_seqTick;
      return;
    }
    m_seqStep = m_seqLast;
    m_seqHold = 1;
  }
  ++m_seqTick;
}

namespace {
// Step 1 of the timed and stepped motions: the held end frame, or the running frame.
void ShowTimedFrame(GameObject& o, int dir, int32_t* modeFlag) {
  // Both callers pass their own mode flag, so an ended motion switches off the right one.
  if (o.m_seqHold) {
    o.m_baseAction = o.m_seqEndAction;
    o.m_curAction = o.m_baseAction + dir;
    o.m_curFrame = o.m_seqEndFrame;
    if (o.m_seqEndTime == 0) {
      *modeFlag = 0;
      o.m_playMode = 1;
    }
  } else {
    o.m_baseAction = o.m_seqAction;
    o.m_curAction = o.m_baseAction + dir;
    o.m_curFrame = o.m_seqFrame;
  }
}
}  // namespace

// Takes the frame from elapsed time, not from the pass count, so it does not depend on how often
// it is called.
void GameObject::RunTimedMotion(float t, int dir, uint32_t now) {
  ShowTimedFrame(*this, dir, &m_timedFrameMode);
  if (!m_seqRunning) return;
  if (Reached(now, m_seqEndTime)) {
    m_timedFrameMode = 0;
    m_seqEndTime = 0;
    m_playMode = 1;
    m_isMotionFinished = 1;
  }
  if (!m_seqHold) {
    // Doubling makes the unit 12 ms: after 240 ms t is 10, and at speed 4 this is frame 5.
    const int f = static_cast<int>(2.0f * t / std::max(m_motionSpeed, 1.0f));
    m_seqFrame = static_cast<uint8_t>(m_motionStyle == 3 ? f - 1 - m_seqLast : f);
  }
  if (m_seqFrame > m_seqLast) {
    // Style 2 plays the frames twice, and style 3 marks the second run. With last frame 4, count 5
    // restarts at 0, and count 6 then gives 6 - 1 - 4 = 1.
    if (m_motionStyle == 2) {
      m_motionStyle = 3;
      m_seqFrame = 0;
      ++m_seqTick;
      return;
    }
    m_motionStyle = 0;
    m_seqFrame = m_seqLast;
    m_seqHold = 1;
  }
  ++m_seqTick;
}

void GameObject::RunSteppedMotion(int dir, uint32_t now) {
  ShowTimedFrame(*this, dir, &m_frameStepMode);
  if (!m_seqRunning) return;
  if (Reached(now, m_seqEndTime)) {
    m_frameStepMode = 0;
    m_seqEndTime = 0;
    m_playMode = 1;
    m_isMotionFinished = 1;
  }
  const uint32_t div = m_seqTickDiv ? m_seqTickDiv : 1;
  if (!m_seqHold && m_seqTick % div == 0) {
    // m_seqEndFrame serves as a flag for turning round in a loop whose end action is 0. With start
    // 1 and last 3 the frames run 1, 2, 3, 2, 1, 2, 3; with another end action they run 1, 2, 3,
    // 1.
    if (m_seqLoop && m_seqEndAction == 0 && m_seqEndFrame != 0) {
      m_seqEndFrame = 0;
      --m_seqFrame;
    } else {
      ++m_seqFrame;
    }
  }
  if (m_seqFrame > m_seqLast) {
    if (m_seqLoop) {
      m_seqFrame = m_seqEndAction == 0 ? static_cast<uint8_t>(m_seqStep + 1) : m_seqStep;
      if (m_seqEndAction == 0) m_seqEndFrame = 1;
      ++m_seqTick;
      return;
    }
    m_seqFrame = m_seqLast;
    m_seqHold = 1;
  }
  ++m_seqTick;
}

// ---- frame sounds ----

void GameObject::PlayFrameSound(int frame) {
  // Needs m_actRes, which PlayFrameSounds has already checked.
  const int event = m_actRes->GetFrame(m_curAction, frame).m_eventIndex;
  if (event == -1) return;
  const char* name = m_actRes->GetEventName(event);
  // Event names without .wav are not sounds and are passed over.
  if (!std::strstr(name, ".wav")) return;
  actor_link::PlayWaveFromPlayer(name, m_pos);
}

void GameObject::PlayFrameSounds() {
  if (!m_actRes) return;
  // Compares the base action, so turning to another direction does not repeat a sound.
  if (m_curFrame == m_soundFrame && m_soundAction == m_baseAction) return;
  if (m_soundAction != m_baseAction) m_soundFrame = 0;
  if (m_curFrame > m_soundFrame) {
    // Covers frames skipped between two passes: from 2 to 5 it plays 3, 4 and 5. A new action
    // counts from frame 0, so the sound on its own frame 0 waits until the action wraps.
    for (int f = m_soundFrame + 1; f <= m_curFrame; ++f) PlayFrameSound(f);
  } else if (m_curFrame < m_soundFrame) {
    // A smaller frame number means the action wrapped, so its tail is played before its start:
    // with 8 frames, going from 6 to 1 plays 7, 0 and 1.
    const int n = m_actRes->GetFrameCount(m_curAction);
    if (m_soundFrame > n - 1) m_soundFrame = n - 1;
    for (int f = m_soundFrame + 1; f <= n - 1; ++f) PlayFrameSound(f);
    for (int f = 0; f <= m_curFrame; ++f) PlayFrameSound(f);
  }
  m_soundAction = m_baseAction;
  m_soundFrame = m_curFrame;
}
