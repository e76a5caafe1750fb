// GameActor: construction and destruction, identity, command records, display slots, walking on
// server-timed paths, the per-tick state processing, the animation hooks and timed messages.
#include "actor/game_actor.h"

#include <algorithm>
#include <cmath>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "core/game_random.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "engine/formats/act_res.h"
#include "engine/formats/spr_res.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/tables/per_class_tables.h"
#include "ui/ui_window_mgr.h"

namespace {

GameMode* ActorGameMode() { return g_modeMgr.GetGameMode(); }

void SendModeMsg(int32_t message, intptr_t a, intptr_t b = 0, intptr_t c = 0) {
  // Without a game mode the message is dropped, so an actor can still be made or destroyed then.
  if (GameMode* gm = ActorGameMode()) gm->SendMsg(message, a, b, c);
}

void PostDelete(UIWindow** wnd) {
  // The pointer is cleared afterwards, so a second call does nothing and the actor keeps no
  // pointer to a window about to go.
  if (*wnd) windowMgr.PostDeleteWindow(*wnd);
  *wnd = nullptr;
}

}  // namespace

GameActor::GameActor() {
  const uint32_t now = plat::TimeMs();
  m_heading = 0;
  m_motionSpeed = 1.0f;
  m_motionStartTime = now;
  m_hasShadow = 1;
  m_collectPickBox = 1;
  m_lastServerTime = g_session.GetServerTime();
  m_lastProcessTime = now;
  // Both cast times lie in the past, so a new actor has no cast running.
  m_castEndTime = now - 5000;
  m_castStartTime = now - 10000;
}

GameActor::~GameActor() {
  // The companion controllers are owned by the companion AI; nothing is made here yet.
  PostDelete(&m_balloonWnd);
  PostDelete(&m_chatRoomSignWnd);
  PostDelete(&m_shopSignWnd);
  PostDelete(&m_castBarWnd);
  // Tells the attached objects while this actor still exists, so they can drop their pointer to
  // it. The loop walks the list itself, so a receiver must not add or remove entries meanwhile.
  for (WorldObject* o : m_attachedObjects) o->SendMsg(nullptr, OM_OWNER_GONE, 0, 0, 0);
  m_attachedObjects.clear();
  std::fill(std::begin(m_displaySlots), std::end(m_displaySlots), nullptr);
  // The emblem window goes whatever the map (keeping it elsewhere leaked it).
  PostDelete(&m_emblemWnd);
  PostDelete(&m_enemyMarkWnd);
  m_timedMsgs.clear();
}

// ---- identity, records, slots ----

int32_t GameActor::GetJob() const { return GetMountedJob(m_job, m_option); }

void GameActor::SetJobId(int32_t job) {
  // m_job holds the unmounted job, and GetJob works out the mounted one from m_option. The option
  // must therefore be current before this call; CharacterAfterimage copies it first for that
  // reason.
  m_job = GetUnmountedJob(job);
  SetJob(GetJob());
}

bool GameActor::IsPlayerJobOf(int32_t job) { return IsPlayerJob(job); }

void GameActor::SetTimer(uint32_t ms) { m_timerEnd = plat::TimeMs() + ms; }

void GameActor::GetSessionFacts(SessionActorFacts* facts) const {
  facts->accountId = int32_t(m_gid);
  facts->screenX = m_screenX;
  facts->screenY = m_screenY;
  facts->scale = m_pixelRatio;
}

AiCommandRecord* GameActor::GetAiMsg(int kind) {
  // The pointer leads into the actor itself, so it is good only as long as the actor.
  // AiReadCommand tests for the null that other kinds get.
  return kind == 0 || kind == 1 ? &m_aiMsg[kind] : nullptr;
}
void GameActor::SetAiMsg(const AiCommandRecord& record, int kind) {
  if (kind == 0 || kind == 1) m_aiMsg[kind] = record;
}
AiCommandRecord* GameActor::GetAiResMsg(int kind) {
  return kind == 0 || kind == 1 ? &m_aiResMsg[kind] : nullptr;
}
void GameActor::SetAiResMsg(const AiCommandRecord& record, int kind) {
  if (kind == 0 || kind == 1) m_aiResMsg[kind] = record;
}

void GameActor::DetachDisplayObject(WorldObject* object) {
  // Clears all slots that hold the object and goes on after a match; the object itself is not
  // deleted.
  for (WorldObject*& slot : m_displaySlots)
    if (slot == object) slot = nullptr;
}

void GameActor::SetGuildEmblem(int32_t guildId, int32_t version) {
  const int32_t job = GetJob();
  // Refused values leave the former guild and emblem in place. Job 722 alone may come with a
  // version below 1.
  if (guildId < 1 || (version < 1 && job != 722)) return;
  if (!IsPlayerJob(job) && !IsEmblemBearerJob(job) && job != 722) return;
  m_guildId = guildId;
  m_emblemVersion = version;
  std::string name;
  g_session.GetEmblemFileName(&name, guildId, version);
  // The new guild and version are kept even if the file is missing; the game mode is then asked to
  // queue it.
  if (!GetResourceManager()->Exists(name.c_str())) SendModeMsg(MM_QUEUE_GUILD_EMBLEM, guildId);
}

void GameActor::ReportCell() {
  SendModeMsg(MM_SET_ACTOR_CELL, intptr_t(m_gid), m_cellX, m_cellY);
}
// Sends the message that removes the actor's cell, the counterpart of ReportCell.
void GameActor::ReportSelf() { SendModeMsg(MM_REMOVE_ACTOR_CELL, intptr_t(m_gid)); }

// ---- movement ----

bool GameActor::FindPath(int sx, int sy, int subX, int subY, int dx, int dy, int msPerCell) {
  PathFinder& finder = GetPathFinder();
  // The search times the path from m_moveStartTime, so that must be set before the call, as
  // StartMove does.
  const bool ok = finder.FindPath(m_moveStartTime, sx, sy, subX, subY, dx, dy, msPerCell, m_path);
  if (!ok) return false;
  uint32_t arrival = 0;
  m_path.GetArrivalTime(&arrival);
  const uint32_t now = g_session.GetServerTime();
  if (!TimeReached(now, arrival)) return true;
  // The move would already be over: walk it again from now, about 30 % faster.
  m_moveStartTime = now;
  // In 64 bits: a hostile speed near the int limit would overflow the product.
  const int faster = int(int64_t(msPerCell) * 10 / 13);
  // Same start and goal cells with a new start time: 150 ms per cell becomes 115.
  return finder.FindPath(m_moveStartTime, sx, sy, subX, subY, dx, dy, faster, m_path);
}

void GameActor::StartMove(uint32_t startTime, int sx, int sy, int subX, int subY, int dx, int dy,
                          int msPerCell) {
  m_moveStartTime = startTime;
  if (FindPath(sx, sy, subX, subY, dx, dy, msPerCell)) {
    // The cell takes the destination at once, while m_pos catches up in StepPath. A failed search
    // leaves both as they were and the actor stands.
    m_cellX = dx;
    m_cellY = dy;
    SetState(AS_WALK);
    m_pathIndex = 0;
  } else {
    SetState(AS_STAND);
  }
}

bool GameActor::StepPath(uint32_t t) {
  bool moved = false;
  const float oldX = m_pos.x, oldZ = m_pos.z;
  uint32_t stepTime = 0;
  float px = 0, py = 0;
  // Yields the time and cell of the path point ahead. An index of -1 marks the last point, which
  // the arrival test below relies on.
  m_pathIndex = m_path.GetStepTime(t, &stepTime, &px, &py);
  if (m_path.m_cells.empty()) return false;
  float tx = m_pos.x, tz = m_pos.z;
  if (GameMode* gm = ActorGameMode()) gm->CellToWorld(int32_t(px), int32_t(py), &tx, &tz);
  // Both spans count from the previous tick's server time; the signed casts survive a clock wrap,
  // and negative spans become 0. With the last tick at 1000, the point due at 1100 and t at 1025,
  // the actor covers a quarter of the way left. The next tick at 1050 covers 25 of 75 ms, a third
  // of the rest, so the speed stays even.
  const int64_t remaining = std::max<int64_t>(0, int32_t(stepTime - m_lastServerTime));
  const int64_t elapsed = std::max<int64_t>(0, int32_t(t - m_lastServerTime));
  if (remaining > 0 && elapsed > 0) {
    // A tick longer than the way left stops at the point instead of passing it.
    const float f = std::min(1.0f, float(elapsed) / float(remaining));
    m_pos.x = oldX + f * (tx - oldX);
    m_pos.z = oldZ + f * (tz - oldZ);
    moved = true;
  }
  if (!m_keepHeading) {
    // Without a change of place there is no direction to compute, so the old heading stays.
    if (m_pos.x != oldX || m_pos.z != oldZ) m_heading = CalcHeading(oldX, oldZ, m_pos.x, m_pos.z);
    m_curAction = GetViewDirection(m_heading) + m_baseAction;
  }
  const float dx = m_pos.x - oldX, dz = m_pos.z - oldZ;
  // Added up before SyncFrame, which picks the walking frame from this distance.
  m_moveDistance += std::sqrt(dx * dx + dz * dz);
  if (!m_keepHeading) SyncFrame();
  // On arrival the position is set to the exact point, as the steps above may have stopped short
  // of it.
  if (m_pathIndex == -1 && TimeReached(t, stepTime)) {
    m_pos.x = tx;
    m_pos.z = tz;
    moved = true;
    SetState(AS_STAND);
    m_keepHeading = 0;
    m_isMotionFrozen = 0;
    if (m_isSliding) {
      m_isSliding = 0;
      // The recovery pose after a slide.
      const uint8_t div = m_seqTickDiv;
      // First and last frame are both 2, so the pose holds a single frame of action 96, with its
      // end 3000 ms ahead.
      SetMotion(96, 2, 2, 96, 2, true, 3000, false);
      m_seqTickDiv = div;
    }
    actor_link::ResetWalkRepeatTimers();
  }
  return moved;
}

bool GameActor::SlideHit(uint32_t now) {
  // The slide is due to end 200 ms after the motion began. Time left counts from now, not from the
  // last tick, so the slide starts fast: with 50 ms ticks it covers a third of the way, then half
  // of the rest, and arrives at 150 ms.
  const int32_t left = int32_t(m_motionStartTime + 200 - now);
  const int32_t elapsed = std::max(0, int32_t(now - m_lastProcessTime));
  if (left <= 0) return false;
  const float f = std::min(1.0f, float(elapsed) / float(left));
  m_pos.x += f * (m_destX - m_pos.x);
  m_pos.z += f * (m_destZ - m_pos.z);
  return true;
}

void GameActor::TurnTowardsTarget() {
  vector3d target;
  if (uint32_t(m_targetGid) == uint32_t(g_session.m_accountId)) {
    // A target that cannot be found leaves the heading unchanged.
    if (!actor_link::LocalPlayerPos(&target)) return;
  } else if (GameActor* a = actor_link::FindActor(uint32_t(m_targetGid))) {
    target = a->m_pos;
  } else {
    return;
  }
  FaceTo(target.x, target.z);
}

bool GameActor::UpdateFadeOut() {
  // An end time of 0 means no fade. False makes ProcessState return false as well, which ends the
  // actor's processing.
  if (!m_fadeOutEnd) return true;
  const uint32_t now = plat::TimeMs();
  if (TimeReached(now, m_fadeOutEnd)) return false;
  // Half the milliseconds left, at most 255: the actor stays opaque until 510 ms before the end,
  // and at 300 ms its alpha is 150.
  const uint32_t alpha = std::min<uint32_t>(255, (m_fadeOutEnd - now) / 2);
  m_color = (m_color & 0x00FFFFFFu) | (alpha << 24);
  return true;
}

// Runs one tick of the current state. Walking follows the server's clock, motions and fades the
// local one. False means that the actor is finished: its fade ran out, or it died and left its
// fading copy.
bool GameActor::ProcessState() {
  const uint32_t now = plat::TimeMs();
  if (m_freezeMotionUntil && TimeReached(now, m_freezeMotionUntil)) {
    m_isMotionFrozen = 0;
    m_freezeMotionUntil = 0;
  }
  if (!UpdateFadeOut()) return false;
  const uint32_t t = g_session.GetServerTime();
  bool moved = false;
  switch (m_state) {
    case AS_STAND:
      if (m_playMode == 1 && m_isMotionFinished) {
        SetState(AS_STAND);
      } else {
        // The pet gets its chance only on ticks that do not restart the stand motion.
        PetTalkChance(now);
      }
      ProcessAnimation();
      break;
    case AS_WALK:
      moved = StepPath(t);
      break;
    case AS_ATTACK:
    case AS_ATTACK2:
      ProcessAnimation();
      if (m_isMotionFinished) SetState(AS_STAND);
      break;
    case AS_DEAD: {
      // Freeze and frame-step modes are dropped on each tick, so that an earlier one cannot hold
      // up the death motion.
      m_isMotionFrozen = 0;
      m_stateActionSet = 0;
      m_frameStepMode = m_seqMode = m_timedFrameMode = 0;
      ProcessAnimation();
      // Waits for the queue too, so notices still due reach the actor before it goes. An actor
      // that fails the job test below stays where it died, and the cell message is sent again on
      // each such tick.
      if (m_isMotionFinished && m_timedMsgs.empty()) {
        SendModeMsg(MM_REMOVE_ACTOR_CELL, intptr_t(m_gid));
        const int32_t job = GetJob();
        if ((job >= 29 && job <= 3999) || m_objectType == 9 || IsCompanionJob(job)) {
          SpawnAfterimage();
          return false;
        }
      }
      break;
    }
    case AS_HIT:
      m_stateActionSet = 0;
      ProcessAnimation();
      moved = SlideHit(now);
      if (m_isMotionFinished) {
        // The motion can end before the slide does, so the actor is put exactly on its
        // destination.
        m_pos.x = m_destX;
        m_pos.z = m_destZ;
        moved = true;
        SetState(AS_STAND);
      }
      break;
    case AS_PICKUP:
    case AS_ATTACK_STANDING:
    case AS_ACTION40:
      m_stateActionSet = 0;
      ProcessAnimation();
      if (m_isMotionFinished) SetState(AS_STAND);
      break;
    case AS_CAST:
      m_stateActionSet = 0;
      ProcessAnimation();
      // Turns to the target again about every 1.4 seconds. Time is counted in 24ths of a second:
      // the count is 0 for the first 41 ms and reaches 34 at 1417 ms. The signed test skips a
      // motion start that still lies ahead, where the unsigned difference would be huge.
      if (m_targetGid && int32_t(now - m_motionStartTime) >= 0 &&
          ((now - m_motionStartTime) * 24 / 1000) % 34 == 0)
        TurnTowardsTarget();
      break;
    case AS_SLEEP:
      m_stateActionSet = 0;
      break;
    case AS_CAST_POSE:
      // Done only on the first tick of the pose; setting the action on each tick would restart it.
      // The freeze then holds the pose until the cast ends.
      if (!m_stateActionSet) {
        m_stateActionSet = 1;
        const int32_t job = GetJob();
        const int action = IsPlayerJob(job)
                               ? (Session::GetAttackKind(job, m_sex, GetWeapon()) ? 88 : 80)
                               : 16;
        SetAction(action, 0, 1);
        m_isMotionFrozen = 1;
      }
      if (TimeReached(now, m_castEndTime)) {
        m_stateActionSet = 0;
        m_isMotionFrozen = 0;
        SetState(AS_STAND);
        // Sent after the change of state, so the handler finds the cast already cleared.
        SendMsg(nullptr, OM_CAST_END, 0, 0, 0);
      }
      ProcessAnimation();
      break;
    default:
      if ((m_state >= 16 && m_state <= 28) || (m_state >= 30 && m_state <= 42)) {
        m_stateActionSet = 0;
        ProcessAnimation();
      }
      break;
  }
  // Stored after the state's work, because StepPath and SlideHit measure the tick from the
  // previous values.
  m_lastProcessTime = now;
  m_lastServerTime = t;
  if (moved) {
    float h = 0;
    // If no height is found, the old one is kept.
    if (actor_link::AltitudeHeight(m_pos.x, m_pos.z, &h)) m_pos.y = h;
  }
  return true;
}

void GameActor::PetTalkChance(uint32_t now) {
  const int32_t job = GetJob();
  if (job < 1000 || job > 2007 || m_entryClass != 100 ||
      m_gid != uint32_t(g_session.m_petActorId) || !m_petTalkTime ||
      int32_t(now - m_petTalkTime) <= 3000)
    return;
  if (GameRand() % 100 < 25) {
    // The stand state's reaction is the last column of the pet's hunger and intimacy row.
    constexpr int32_t kPetTalk = 161;
    const int32_t hunger = GetPetHungerLevel(g_session.m_petFullness);
    const int32_t intimacy = GetPetIntimacyLevel(g_session.m_petIntimacy);
    // Rows run through five intimacy levels for each hunger level: hunger 2 with intimacy 3 is row
    // 13. A negative index turns into a huge size_t, so the bounds test below catches it too and
    // the emotion becomes -1.
    const size_t row = size_t(hunger * 5 + intimacy);
    const int32_t emotion =
        row < g_session.m_petReactions.size() ? g_session.m_petReactions[row][6] : -1;
    SendModeMsg(kPetTalk, MakePetTalkId(job, 4, hunger));
    SendModeMsg(kPetTalk, emotion);
  }
  // Cleared whether or not the pet spoke, so one set time gives one chance of 25 in 100.
  m_petTalkTime = 0;
}

void GameActor::SetAction(int action, int /*ignored*/, int playMode) {
  const float delay = m_actRes ? std::max(1.0f, m_actRes->GetDelay(action)) : 1.0f;
  // The speed is a delay, so a larger value plays more slowly. m_speedFactor is used up here and
  // goes back to 1 below: a factor from SetAttackSpeed acts on the next action only.
  m_motionSpeed = delay * m_speedFactor;
  m_baseAction = m_curAction = action;
  m_curFrame = 0;
  m_playMode = playMode;
  m_isMotionFinished = 0;
  m_loopLimit = m_speedFactor = 1.0f;
  // Ends a running SetMotion or SetMotionSequence, so those must be called after SetAction.
  m_frameStepMode = m_seqMode = m_timedFrameMode = 0;
  m_keepHeading = 0;
  m_attackFrame = -1.0f;
}

void GameActor::SyncFrame() {
  // A speed of 0 would divide by zero below, as would an action without frames.
  if (!m_actRes || m_motionSpeed <= 0) return;
  const size_t n = m_actRes->GetAction(m_curAction).size();
  if (n == 0) return;
  // Ties the frame to the distance walked, not to time. At speed 4, distance 10 gives 3.7 and so
  // frame 3; distance 30 gives 11, which is frame 3 again in an action of 8 frames.
  m_curFrame = int32_t(int64_t(m_moveDistance * 1.48f / m_motionSpeed) % int64_t(n));
}

int GameActor::GetAttackFrame() const {
  if (!m_actRes) return -2;
  const auto& frames = m_actRes->GetAction(m_curAction);
  for (size_t i = 0; i < frames.size(); ++i) {
    const int32_t ev = frames[i].m_eventIndex;
    if (ev < 0) continue;
    // The first frame whose event is "atk" wins. Failing that, a single frame gives 0 and
    // otherwise the last but one counts: 4 of 6 frames. No frames give -2, the same as no motion
    // file.
    if (std::string(m_actRes->GetEventName(ev)) == "atk") return int(i);
  }
  if (frames.size() == 1) return 0;
  return int(frames.size()) - 2;
}

int GameActor::GetViewDirection(float heading) {
  if (!ActorGameMode()) return 0;
  const int32_t job = GetJob();
  const int32_t base = m_baseAction;
  // Only these base actions use the rounded direction; others take the base class's. StepPath adds
  // the result to m_baseAction to get the action to draw.
  const bool walkPoses = base == 0 || base == 8 || base == 16;
  const bool rounded = (IsPlayerJob(job) && walkPoses) || (job >= 46 && job <= 999 && base == 0) ||
                       (IsMercenaryBodyJob(job) && walkPoses);
  return rounded ? GetViewDirectionRounded(heading, true) : WorldObject::GetViewDirection(heading);
}

void GameActor::SpawnAfterimage() {
  const auto& make = GetActorServices().addFadingCopy;
  // Without the service or either resource no copy is made; ProcessState removes the dead actor
  // all the same.
  if (!make || !m_actRes || !m_sprRes) return;
  make(m_pos, m_actRes->GetName(), m_sprRes->GetName(), m_baseAction, m_curFrame, m_heading);
}

void GameActor::SetAttackSpeed(int32_t delay) {
  // A delay of 0 or less would stop the motion clock (and divide by zero later).
  const int32_t d = std::clamp(delay, 1, 432);
  // The factor is about 1/432, so 432 gives 1 and 216 gives 0.5, half the delay between frames.
  // The cap means that this never slows a motion.
  m_speedFactor = m_attackSpeedFactor = float(d) * 0.0023148148f;
}

void GameActor::ProcessTimedMsgs() {
  const uint32_t now = plat::TimeMs();
  for (auto it = m_timedMsgs.begin(); it != m_timedMsgs.end();) {
    if (TimeReached(now, uint32_t(it->dueTime))) {
      // Delivered while still queued: the last notice sees itself as the one left. Only the
      // ids a notice can carry are delivered: another id would read the record as a larger one.
      HitNotice record = *it;
      if (IsHitMessage(record.messageId) || record.messageId == OM_ATTACK_POSE)
        SendMsg(nullptr, record.messageId, reinterpret_cast<intptr_t>(&record), 0, 0);
      // A due notice is removed even if its id was not one to deliver. erase returns the following
      // entry, so none is skipped.
      it = m_timedMsgs.erase(it);
    } else {
      ++it;
    }
  }
}

void GameActor::FreezeByBodyState() {
  // Only sets the freeze. ProcessState lifts it when m_freezeMotionUntil passes, among other
  // cases.
  if (m_bodyState == 1 || m_bodyState == 2) m_isMotionFrozen = 1;
}

void GameActor::SetMotion(int action, int startFrame, int lastFrame, int endAction, int endFrame,
                          bool timed, uint32_t duration, bool loop) {
  // Actions and frames are kept in one byte, so values must stay within 0 to 255.
  m_seqAction = uint8_t(action);
  m_seqFrame = m_seqStep = uint8_t(startFrame);
  m_seqLast = uint8_t(lastFrame);
  m_seqEndAction = uint8_t(endAction);
  m_seqEndFrame = uint8_t(endFrame);
  m_seqLoop = loop;
  m_seqRunning = timed;
  m_seqHold = 0;
  // Exactly one of the three frame modes may be on; SetMotionSequence turns on m_seqMode instead.
  m_frameStepMode = 1;
  m_seqMode = 0;
  m_timedFrameMode = 0;
  m_seqTick = 1;
  // An untimed motion has end time 0.
  m_seqEndTime = timed ? plat::TimeMs() + duration : 0;
}

void GameActor::SetMotionSequence(const int actions[5], const int frames[5], bool timed,
                                  uint32_t duration, bool loop) {
  for (int i = 0; i < 5; ++i) {
    // Both arrays need five entries; the size in the parameter list is not enforced. Step i plays
    // frame i of action i, from step 0 to m_seqLast, which is 4.
    m_seqActions[i] = uint8_t(actions[i]);
    m_seqFrames[i] = uint8_t(frames[i]);
  }
  m_seqAction = m_seqActions[0];
  m_seqFrame = m_seqFrames[0];
  m_seqStep = 0;
  m_seqLast = 4;
  m_seqLoop = loop;
  m_seqRunning = timed;
  m_seqHold = 0;
  m_seqMode = 1;
  m_frameStepMode = 0;
  m_timedFrameMode = 0;
  m_seqTick = 1;
  m_seqEndTime = timed ? plat::TimeMs() + duration : 0;
}

// Counts from now and replaces the former end. It does not set m_seqRunning, so a motion begun
// untimed keeps that flag off.
void GameActor::SetMotionEndTime(uint32_t ms) { m_seqEndTime = plat::TimeMs() + ms; }
