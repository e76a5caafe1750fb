// LocalPlayer: set-up from the session, the per-tick pre-move and pending action, the states that
// release a deferred walk, the orders of the game mode's input and the effect setting request.
#include "actor/local_player.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "effect/effect_object.h"
#include "engine/renderer.h"
#include "engine/text_drawer.h"
#include "game/game_mode.h"
#include "net/game_packet_decoding.h"
#include "net/packet_length_table.h"
#include "net/server_connection.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/per_class_tables.h"
#include "ui/ui_window.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Runs the user's own character as a small state machine fed by messages. SendMsg records what the
// user wants as one pending action with its target, skill and range, and OnProcess advances that
// action by one step per tick until it is carried out or cancelled. A step that is out of range
// asks for a walk through OM_REQUEST_MOVE, and the answer returns as OM_MOVE, which plans the
// path. m_lastDestX and m_lastDestY tie these together: they stop the same cell from being asked
// for twice and tell when the walk has arrived. SetState resets them and releases a walk that had
// to wait for an attack, pickup or sit to end.
constexpr uint32_t kFirstRequestDelay = 1200;  // the first requests are never held back
constexpr uint32_t kMoveRequestLimit = 1000;
constexpr uint32_t kAttackInterval = 1200;
constexpr uint32_t kFollowNear = 450;
constexpr uint32_t kFollowFar = 1200;
constexpr int32_t kGroundSkillWindow = 84;   // WID_OKCANCELWND84
constexpr int32_t kFourValueWindow = 101;    // WID_FOURVALUECONFIRMWND
constexpr int kWindowRecordMessage = 68;
constexpr int kEffectLevelMessage = 44;

// Stays null unless SetConnection is called; Init then falls back to GetServerConnection().
ServerConnection* g_effectConnection = nullptr;

bool IsIn(int32_t v, std::initializer_list<int32_t> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Ground-unit jobs that are attacked rather than used.
bool IsAttackableUnitJob(int32_t job) { return IsIn(job, {141, 143, 152}); }

World* ModeWorld() {
  GameMode* gm = g_modeMgr.GetGameMode();
  return gm ? gm->m_world : nullptr;
}

// fmod keeps the sign of its input, so a negative result is moved up by a full turn: -30 becomes
// 330.
float WrapHeading(float h) {
  h = std::fmod(h, 360.0f);
  return h < 0 ? h + 360.0f : h;
}

}  // namespace

LocalPlayer::LocalPlayer() { Init(); }

LocalPlayer::~LocalPlayer() = default;

void LocalPlayer::SetConnection(ServerConnection* connection) { g_effectConnection = connection; }

void LocalPlayer::ToMode(int32_t message, intptr_t a, intptr_t b, intptr_t c) {
  if (GameMode* gm = g_modeMgr.GetGameMode()) gm->SendMsg(message, a, b, c);
}

std::array<uint8_t, 6> LocalPlayer::EffectSettingPacket(bool effectsOn) {
  // The value is inverted against the option and written low byte first, so with effects off the
  // packet is 1D 02 01 00 00 00.
  const uint32_t value = effectsOn ? 0 : 1;
  return {uint8_t(kEffectSettingPacket & 0xFF), uint8_t(kEffectSettingPacket >> 8),
          uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

// The constructor calls this, and virtual calls made from it then end in this class's own SetState
// and SendMsg. Fields those two read must therefore be set before the first such call.
void LocalPlayer::Init() {
  const uint32_t now = plat::TimeMs();
  // 1.
  if (GameMode* gm = g_modeMgr.GetGameMode())
    gm->CellToWorld(g_session.m_startX, g_session.m_startY, &m_pos.x, &m_pos.z);
  float h = 0;
  if (actor_link::AltitudeHeight(m_pos.x, m_pos.z, &h)) m_pos.y = h;
  m_lastDestX = g_session.m_startX;
  m_lastDestY = g_session.m_startY;
  // Direction 0 is heading 180 and each step adds 45, so direction 6 gives 450 - 360 = 90. The
  // extra 360 keeps a negative direction in range. LookAt does the reverse when it reports a
  // direction.
  m_heading = float(((int64_t(g_session.m_startDir) + 4) * 45 % 360 + 360) % 360);
  // 2.
  m_gid = uint32_t(g_session.m_accountId);
  m_guildId = g_session.m_guildId;
  m_emblemVersion = g_session.m_emblemVersion;
  m_pathIndex = -1;
  m_collectPickBox = 1;
  m_skillRange = 1;
  m_pendingAction = PA_NONE;
  // m_deferredMove has to be clear before SetState below, which would otherwise send a walk
  // request left over from earlier.
  m_preMovePending = m_attackMode = m_attackSent = m_moveRequestPending = m_deferredMove = 0;
  m_targetId = m_attackCount = m_skillId = m_skillLevel = 0;
  m_groundTargetX = m_groundTargetY = 0;
  m_deferredMoveX = m_deferredMoveY = -1;
  // Backdating the three times by 1200 ms lets the first attack or follow go ahead without the
  // usual wait. The differences are unsigned, so they stay right when the clock wraps.
  m_lastFollowTime = m_lastAttackTime = m_lastMoveRequestTime = now - kFirstRequestDelay;
  if (g_renderer) SetScreenPos(float(g_renderer->m_halfWidth), float(g_renderer->m_halfHeight));
  SetState(AS_STAND);
  m_moveSpeed = g_session.m_walkSpeed;
  // 3. The session's option state is in place while dressing, then applied as any change (which
  // counts as one more update of the own character; see step 5).
  const int32_t earlierUpdates = g_ownOptionStateCalls;
  SetSex(g_session.m_sex);
  // The earlier values are put back after dressing, so SetOptionState starts from the state the
  // actor had and not from the one it is about to apply.
  const int32_t savedBody = m_bodyState, savedOption = m_option, savedHealth = m_healthState;
  m_bodyState = g_session.m_bodyState;
  m_option = g_session.m_optionBits;
  m_healthState = g_session.m_healthState;
  const auto& parts = g_session.m_spriteParts;  // kinds 1, 2, 8, 7, 6, 3, 4, 5
  PlayerAppearance look;
  look.job = GetMountedJob(g_session.m_job, g_session.m_optionBits);
  look.sex = g_session.m_sex;
  // The array follows the kind order given above, not the kind number: parts[3] is kind 7 and
  // parts[5] is kind 3. parts[2], kind 8, is not passed on.
  look.head = parts[0];
  look.weapon = parts[1];
  look.bodyPalette = parts[3];
  look.headPalette = parts[4];
  look.headgearBottom = parts[5];
  look.headgearTop = parts[6];
  look.headgearMid = parts[7];
  look.option = g_session.m_optionBits;
  SetAppearance2(look);
  m_bodyState = savedBody;
  m_option = savedOption;
  m_healthState = savedHealth;
  SetOptionState(g_session.m_bodyState, g_session.m_optionBits, g_session.m_healthState, true);
  // 4.
  SendMsg(this, OM_STOP_EFFECT, 164, 0, 0);
  m_ringEffect = LaunchEffect(164, {0, 0, 0}, 0);
  // 5. A player set up after two or more updates (a map change) gets its status effects back;
  // when step 3's update was the third, SetOptionState has restored them already.
  if (earlierUpdates >= 3) RestoreStatusEffects();
  // 6.
  const auto packet = EffectSettingPacket(g_session.isEffectOn != 0);
  ServerConnection* connection = g_effectConnection ? g_effectConnection : GetServerConnection();
  const int length = GetPacketLength(kEffectSettingPacket);
  // The length comes from the packet table, so it is checked against the array first; Send must
  // not be told to read past the six bytes.
  if (length > 0 && size_t(length) <= packet.size()) connection->Send(length, packet.data());
}

// The order within a tick matters: a due pre-move starts the walk first, the pending action then
// decides on the resulting state, and ProcessState runs on what both have left.
bool LocalPlayer::OnProcess() {
  const uint32_t now = plat::TimeMs();
  if (m_bodyState == 1 || m_bodyState == 2) m_isMotionFrozen = 1;
  ProcessSightEffects();
  ProcessTimedMsgs();
  UpdateOverheadWindows();
  FadeTint();
  // The signed difference keeps this right across a clock wrap. It needs the clock to have moved
  // on, so a pre-move never starts in the millisecond it was stored.
  if (m_preMovePending && int32_t(now - m_preMoveTime) > 0) {
    // Builds the move record locally, from the present position to the stored cell, and feeds it
    // through the same OM_MOVE path as any other move. MoveFromRecord clears m_preMovePending, so
    // this happens once per pre-move.
    ActorMoveRecord move;
    move.serverTick = int32_t(g_session.GetServerTime());
    if (GameMode* gm = g_modeMgr.GetGameMode())
      gm->WorldToSubCell(m_pos.x, m_pos.z, &move.startX, &move.startY, &move.subX, &move.subY);
    move.destX = m_lastDestX;
    move.destY = m_lastDestY;
    DebugTrace("PreMove");
    SendMsg(this, OM_MOVE, reinterpret_cast<intptr_t>(&move), 0, 0);
  }
  ProcessPendingAction();
  const bool result = ProcessState();
  PlayFrameSounds();
  if (m_hasPendingSound) {
    actor_link::PlayWave(m_pendingSoundName.c_str(), 0, 0, 0, 250, 40, 1.0f);
    m_hasPendingSound = 0;
  }
  return result;
}

// Death is final here: once dead, any further state change is ignored. The base class is called
// last, so m_state still holds the old state throughout the checks.
void LocalPlayer::SetState(int32_t state) {
  if (m_state == AS_DEAD) return;
  // Forgetting the cell on leaving the walk lets RequestFollowCell ask for that same cell again,
  // and makes AtLastDest false.
  if (state != AS_WALK) m_lastDestX = m_lastDestY = -1;
  if (m_deferredMove && (m_state == AS_ATTACK || m_state == AS_PICKUP || m_state == AS_SIT)) {
    // The fields are cleared before the message goes out, so a state change it causes cannot
    // release the same walk twice.
    m_deferredMove = 0;
    const int32_t x = m_deferredMoveX, y = m_deferredMoveY;
    m_deferredMoveX = m_deferredMoveY = -1;
    SendMsg(this, OM_REQUEST_MOVE, x, y, 0);
  }
  if (state == AS_DEAD) {
    ToMode(MM_HIDE_WALK_POINTER, 0);
    if (GameMode* gm = g_modeMgr.GetGameMode()) gm->AddDisplayObject(m_pos, 372, 300, 0);
    g_screenEffectFrames = 0;  // death ends the screen distortion
  }
  PlayerCharacter::SetState(state);
}

void LocalPlayer::MoveFromRecord(const ActorMoveRecord& r) {
  // Any move record counts as the answer to the outstanding request, even when no path is found
  // below, so the next request is not held back.
  m_moveRequestPending = 0;
  m_preMovePending = 0;
  m_moveStartTime = uint32_t(r.serverTick);
  const int32_t speed = g_session.m_walkSpeed;
  bool first = FindPath(r.startX, r.startY, r.subX, r.subY, r.destX, r.destY, speed);
  bool found = first;
  if (!found) {
    // The record's start may not lead to the goal, so the path is planned again from where the
    // player is now. Sub-cell 8 of 16 is the middle of a cell and serves as the starting value.
    int32_t cx = 0, cy = 0, sx = 8, sy = 8;
    GameMode* gm = g_modeMgr.GetGameMode();
    if (gm && gm->WorldToSubCell(m_pos.x, m_pos.z, &cx, &cy, &sx, &sy))
      found = FindPath(cx, cy, sx, sy, r.destX, r.destY, speed);
  }
  // Without a path the state and cell stay as they were and no walk begins.
  if (!found) return;
  m_cellX = r.destX;
  m_cellY = r.destY;
  SetState(AS_WALK);
  if (first) m_pathIndex = 0;
}

bool LocalPlayer::InRange(float x, float z, int32_t range, bool modelTarget) const {
  // One cell is 5 units and 5.5 is slack: range 2 reaches 15.5 units. A model target 35 units away
  // counts as 15 and is within it.
  float d = DistanceTo(x, z);
  if (modelTarget) d = std::max(0.0f, d - 20.0f);
  return d <= float(range) * 5.0f + 5.5f;
}

bool LocalPlayer::OwnCell(int32_t* x, int32_t* y) const {
  GameMode* gm = g_modeMgr.GetGameMode();
  return gm && gm->WorldToCell(m_pos.x, m_pos.z, x, y);
}

bool LocalPlayer::AtLastDest() const {
  int32_t x = 0, y = 0;
  // A negative cell means nothing was asked for. The pending steps accept arrival in place of
  // range, because RequestFollowCell will not ask for the same cell again and the action would
  // otherwise wait there.
  return m_lastDestX >= 0 && OwnCell(&x, &y) && x == m_lastDestX && y == m_lastDestY;
}

bool LocalPlayer::RequestFollowCell(float x, float z, int32_t range) {
  GameMode* gm = g_modeMgr.GetGameMode();
  if (!gm) return false;
  int32_t cx = -1, cy = -1;
  gm->FindStandCell(m_pos.x, m_pos.z, x, z, range, &cx, &cy);
  // A negative cell means no place to stand was found. The cell asked for last is skipped, so
  // calling this every tick sends nothing new until the target's follow cell changes.
  if (cx < 0 || (cx == m_lastDestX && cy == m_lastDestY)) return false;
  m_lastDestX = cx;
  m_lastDestY = cy;
  SendMsg(this, OM_REQUEST_MOVE, cx, cy, 0);
  return true;
}

// Each step does one of four things: cancel when the target is gone, wait while the state does not
// allow acting, act when in range, or ask for a walk.
void LocalPlayer::ProcessPendingAction() {
  switch (m_pendingAction) {
    case PA_ATTACK:
    case PA_ATTACK_FOLLOW:
      PendingAttack();
      break;
    case PA_PICKUP:
      PendingPickup();
      break;
    case PA_SKILL_ON_ACTOR:
      PendingSkillOnActor();
      break;
    case PA_SKILL_ON_GROUND:
      PendingSkillOnGround();
      break;
    case PA_SKILL_ON_UNIT:
      PendingSkillOnUnit();
      break;
    default:
      break;
  }
}

namespace {
bool InSkillStates(int32_t state) {
  return state == AS_STAND || state == AS_WALK || state == AS_HIT || state >= 16;
}
}  // namespace

void LocalPlayer::PendingPickup() {
  World* world = ModeWorld();
  WorldObject* found = world ? world->FindGroundItem(uint32_t(m_targetId)) : nullptr;
  auto* item = dynamic_cast<GameObject*>(found);
  if (!item) {
    SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
    return;
  }
  // Unlike the skill steps, this one also waits while the player walks, so the distance is judged
  // only after each leg has ended.
  if (m_state != AS_STAND && m_state < 16) return;
  GameMode* gm = g_modeMgr.GetGameMode();
  int32_t ix = 0, iy = 0, px = 0, py = 0;
  if (!gm || !gm->WorldToCell(item->m_pos.x, item->m_pos.z, &ix, &iy) || !OwnCell(&px, &py)) return;
  // Any of the eight neighbouring cells or the item's own cell will do, diagonals included: an
  // item at 10,10 can be taken from 9,11 but not from 8,10.
  if (std::abs(ix - px) <= 1 && std::abs(iy - py) <= 1) {
    SendMsg(this, OM_LOOK_AT, ix, iy, 0);
    // An item already asked for is not asked for again, yet the action ends either way.
    if (!gm->IsPickupRequested(uint32_t(m_targetId))) {
      gm->AddPickupRequest(uint32_t(m_targetId));
      ToMode(MM_PICKUP, m_targetId);
    }
    SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
    return;
  }
  // This request bypasses RequestFollowCell and its repeat check; only the limit in
  // OM_REQUEST_MOVE keeps it from going out on every tick.
  int32_t sx = px, sy = py;
  gm->StepCellToward(ix, iy, &sx, &sy);
  SendMsg(this, OM_REQUEST_MOVE, sx, sy, 0);
}

void LocalPlayer::PendingSkillOnActor() {
  GameObject* target = nullptr;
  // A skill on oneself is resolved directly, without a lookup in the world.
  if (uint32_t(m_targetId) == m_gid)
    target = this;
  else if (World* world = ModeWorld())
    target = world->FindActor(uint32_t(m_targetId));
  if (!target) {
    SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
    return;
  }
  if (!InSkillStates(m_state)) return;
  const auto* actor = dynamic_cast<GameActor*>(target);
  const bool model = actor && actor->m_modelKind == 1;
  if (InRange(target->m_pos.x, target->m_pos.z, m_skillRange, model) || AtLastDest()) {
    SendMsg(this, OM_USE_SKILL_ON_TARGET, 0, 0, 0);
    SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
    return;
  }
  if (m_state == AS_ATTACK) return;
  float tx = target->m_pos.x, tz = target->m_pos.z;
  if (model) {
    // A model target is approached from the sector the player comes from, 5 units off.
    const float a = CalcHeading(m_pos.x, m_pos.z, tx, tz);
    // These are the upper bounds of 45-degree sectors. Heading 100 passes 25 and 70, giving sector
    // 2 with its centre at 90, so the goal moves 5 units towards negative x. From 340 up the count
    // reaches 8, which wraps to sector 0.
    static const float kLimits[8] = {25, 70, 115, 160, 205, 250, 295, 340};
    int sector = 0;
    while (sector < 8 && a >= kLimits[sector]) ++sector;
    const float centre = float(sector % 8) * 45.0f;
    tx -= 5.0f * std::sin(centre * 3.14159265f / 180.0f);
    tz += 5.0f * std::cos(centre * 3.14159265f / 180.0f);
  }
  RequestFollowCell(tx, tz, m_skillRange);
}

void LocalPlayer::PendingSkillOnGround() {
  if (!InSkillStates(m_state)) return;
  GameMode* gm = g_modeMgr.GetGameMode();
  // The player's own position is the starting value, so without a game mode the distance is zero
  // and counts as in range.
  float gx = m_pos.x, gz = m_pos.z;
  if (gm) gm->CellToWorld(m_groundTargetX, m_groundTargetY, &gx, &gz);
  if (InRange(gx, gz, m_skillRange, false) || AtLastDest()) {
    SendMsg(this, OM_USE_SKILL_ON_GROUND, 0, 0, 0);
    SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
    return;
  }
  if (m_state != AS_ATTACK) RequestFollowCell(gx, gz, m_skillRange);
}

void LocalPlayer::PendingSkillOnUnit() {
  World* world = ModeWorld();
  auto* unit = dynamic_cast<GameActor*>(world ? world->FindSkillUnit(uint32_t(m_targetId)) : nullptr);
  if (!unit) {
    SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
    return;
  }
  const bool attackable = IsAttackableUnitJob(unit->m_job);
  if (InRange(unit->m_pos.x, unit->m_pos.z, m_skillRange, false)) {
    // Skill 0 on one of the attackable jobs means a plain attack. The action stays pending after
    // the request, whereas using a skill ends it.
    if (attackable && m_skillId == 0) {
      SendMsg(this, OM_REQ_ATTACK, m_targetId, unit->m_job, 0);
      return;
    }
    SendMsg(this, OM_USE_SKILL_ON_TARGET, 0, 0, 0);
    SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
    return;
  }
  // An attackable unit is followed even during an attack; for other units the walk waits until the
  // attack is over.
  if (m_state != AS_ATTACK || attackable) RequestFollowCell(unit->m_pos.x, unit->m_pos.z, m_skillRange);
}

void LocalPlayer::PendingAttack() {
  const uint32_t now = plat::TimeMs();
  World* world = ModeWorld();
  GameActor* target = world ? world->FindActor(uint32_t(m_targetId)) : nullptr;
  if (!target) {
    SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
    return;
  }
  // A dead target is not cancelled, only left alone; the action remains until another message
  // replaces it or the actor is no longer found.
  if (target->m_state == AS_DEAD) return;
  const int32_t job = GetJob();
  bool allowed = m_state == AS_STAND || m_state == AS_WALK || m_state == AS_HIT;
  if (IsIn(job, {16, 4017, 4039}))
    allowed = allowed || m_state == AS_ATTACK_STANDING || m_state == AS_CAST;
  // Kept as the rule stands: "4046 to 4084", where every other rule says 4046-4048.
  else if (job == 24 || job == 25 || (job >= 4046 && job <= 4084))
    allowed = allowed || m_state == AS_ATTACK_STANDING || m_state == AS_CAST || m_state >= 16;
  if (!allowed) return;
  const int32_t range = g_session.m_attackRange;
  if (InRange(target->m_pos.x, target->m_pos.z, range, target->m_modelKind == 1) || AtLastDest()) {
    // Mode 2 means this is the last attack. The cancel comes first because it clears m_attackSent,
    // which would block the request below; it leaves m_targetId alone, which OM_REQ_ATTACK still
    // reads.
    const int32_t mode = m_attackMode;
    if (mode == 2) SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
    // After one request the flag holds back further ones until a cancel, a new target or a
    // retarget clears it. The interval also applies across targets, since those messages leave
    // m_lastAttackTime untouched.
    if (!m_attackSent && now - m_lastAttackTime > kAttackInterval) {
      m_lastAttackTime = now;
      m_attackSent = 1;
      ++m_attackCount;
      SendMsg(this, mode == 2 ? OM_REQ_ATTACK : OM_REQ_ATTACK_REPEAT, target->m_gid,
              target->m_job, 0);
    }
    return;
  }
  const bool follow = m_pendingAction == PA_ATTACK_FOLLOW;
  float tx = target->m_pos.x, tz = target->m_pos.z;
  GameMode* gm = g_modeMgr.GetGameMode();
  // A plain attack walks towards the target's cell, while a following one goes for its exact
  // present position and waits longer between requests, 1200 ms against 450.
  if (!follow && gm) gm->CellToWorld(target->m_cellX, target->m_cellY, &tx, &tz);
  const uint32_t wait = follow ? kFollowFar : kFollowNear;
  if (m_state == AS_ATTACK || m_attackSent || now - m_lastFollowTime <= wait) return;
  // The wait restarts only when a new cell was really chosen, so an unchanged target does not
  // delay the reaction to its next move.
  if (RequestFollowCell(tx, tz, range)) m_lastFollowTime = now;
}

void LocalPlayer::LookAt(int32_t x, int32_t y) {
  float cx = m_pos.x, cz = m_pos.z;
  if (GameMode* gm = g_modeMgr.GetGameMode()) gm->CellToWorld(x, y, &cx, &cz);
  const float c = CalcHeading(m_pos.x, m_pos.z, cx, cz);
  // The turn is measured from the body, not the head, then rounded to eighths: with heading 180
  // and the cell at 135, d is 45 and o is 1.
  const float d = WrapHeading(m_heading - c);
  const int o = int(std::floor((d + 22.5f) / 45.0f)) % 8;
  int32_t h = m_headDir;
  switch (o) {
    case 1:
      // One eighth away, the first look turns only the head. A second look at the same cell finds
      // the head already turned, so the body follows and the head returns to the middle.
      if (h == 1) {
        m_heading = c;
        h = 0;
      } else {
        h = 1;
      }
      break;
    case 0:
    case 4:
      m_heading = c;
      h = 0;
      break;
    case 2:
    case 3:
      // For a wider turn the body stops one eighth short and the head covers the rest. The next
      // look at that cell then lands in case 1 and completes the turn.
      m_heading = WrapHeading(c + 45.0f);
      h = 1;
      break;
    case 5:
    case 6:
      m_heading = WrapHeading(c - 45.0f);
      h = 2;
      break;
    default:  // 7
      if (h == 2) {
        m_heading = c;
        h = 0;
      } else {
        h = 2;
      }
      break;
  }
  m_headDir = h;
  m_curFrame = h;
  // Adding 180 reverses the offset used in Init: heading 135 gives 315 / 45 = 7, and 180 gives 8,
  // which wraps to direction 0.
  ToMode(MM_REQ_CHANGE_DIR, int32_t((m_heading + 180.0f) / 45.0f) % 8, h);
}

void LocalPlayer::RestoreStatusEffects() {
  struct Row {
    int32_t status, effect, value;
  };
  static constexpr Row kRows[] = {
      {2, 166, 130},  {161, 166, 130}, {25, 166, 128}, {188, 166, 128}, {31, 166, 169},
      {68, 166, 250}, {207, 617, 617}, {86, 203, 0},   {87, 254, 0},    {235, 254, 0},
      {97, 655, 0},   {103, 474, 0},   {105, 369, 0},  {107, 368, 0},   {110, 375, 0},
      {113, 382, 0},  {123, 394, 0},   {149, 424, 0},  {153, 419, 0},   {165, 418, 0},
      {166, 418, 0},  {167, 418, 0},   {232, 418, 0},  {263, 586, 0},   {266, 673, 0},
  };
  for (int32_t status : OwnStatusList()) {
    if (status == 152) {
      // Status 152 has no fixed effect: the level of skill 441 selects one from 475 to 484, so
      // level 3 gives 477. It is left out when already attached or when the configured name is
      // this character's. Effect 487 goes with it.
      const int32_t v = g_session.GetSkill(441).m_level;
      const std::string& excluded = g_deployment.m_effectExcludedName;
      if (v >= 1 && v <= 10 && !HasEffect(474 + v) &&
          (excluded.empty() || excluded != g_session.GetCharName())) {
        LaunchEffect(474 + v, {0, 0, 0}, 0);
        LaunchEffect(487, {0, 0, 0}, 0);
      }
      continue;
    }
    for (const Row& r : kRows) {
      if (r.status != status) continue;
      EffectObject* effect = LaunchEffect(r.effect, {0, 0, 0}, 0);
      // A zero in the value column means the effect needs no level message, and the effect may
      // also be null if the launch gave none.
      if (effect && r.value) effect->SendMsg(this, kEffectLevelMessage, 0xFFFF, r.value, 0);
      if (IsIn(status, {165, 166, 167, 232})) LaunchEffect(544, {0, 0, 0}, 0);
    }
  }
  if (g_session.m_baseLevel == 99) SendMsg(this, OM_AURA, 0, 0, 0);
}

// Handles the local player's messages and passes the rest to PlayerCharacter. sitting and hidden
// are read once on entry, so they describe the player before the message has changed anything.
int LocalPlayer::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) {
  const uint32_t now = plat::TimeMs();
  const bool sitting = m_state == AS_SIT;
  const bool hidden = IsOptHide(m_option);
  switch (message) {
    case OM_MOVE:
      if (const auto* r = reinterpret_cast<const ActorMoveRecord*>(a)) MoveFromRecord(*r);
      return 0;
    case OM_STOP:
      SetState(AS_STAND);
      return 0;
    // Only stores the cell; the walk itself starts from OnProcess on a later tick.
    case OM_PRE_MOVE:
      m_preMovePending = 1;
      m_preMoveTime = now;
      m_lastDestX = int32_t(a);
      m_lastDestY = int32_t(b);
      return 0;
    case OM_ATTACK_TARGET: {
      if (sitting || hidden) return 0;
      World* world = ModeWorld();
      GameActor* target = world ? world->FindActor(uint32_t(a)) : nullptr;
      if (!target) return 0;
      // Compares speed values, with the limit at four thirds of the player's own: at a walk speed
      // of 150, a target at 201 is handled as PA_ATTACK_FOLLOW and one at 200 as PA_ATTACK.
      const bool slow = float(target->m_moveSpeed) > float(g_session.m_walkSpeed) * 4.0f / 3.0f;
      m_pendingAction = slow ? PA_ATTACK_FOLLOW : PA_ATTACK;
      m_attackSent = 0;
      m_attackCount = 0;
      m_targetId = int32_t(a);
      m_attackMode = int32_t(b);
      return 0;
    }
    // Target, skill and attack mode are kept, since some callers send their request after the
    // cancel.
    case OM_CANCEL_ACTION:
      m_attackSent = 0;
      m_pendingAction = PA_NONE;
      ToMode(MM_MOUSE_ACTION, 0);
      return 0;
    case OM_STOP_ATTACK:
      if ((m_pendingAction == PA_ATTACK || m_pendingAction == PA_ATTACK_FOLLOW) && m_attackMode) {
        // If no request has gone out yet, the action stays pending in mode 2 and PendingAttack
        // ends it once in range. If one has, it is cancelled at once. Attack mode 0 is not
        // affected.
        m_attackMode = 2;
        if (m_attackCount) {
          SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
          ToMode(MM_STOP_ATTACK, 0);
        }
      } else if (m_pendingAction == PA_SKILL_ON_ACTOR) {
        ToMode(MM_MOUSE_ACTION, 0);
      }
      return 0;
    case OM_LOOK_AT:
      if (m_state == AS_STAND || m_state == AS_HIT || m_state == AS_SIT) LookAt(int32_t(a), int32_t(b));
      return 0;
    case OM_MOVE_TO_CELL:
      SendMsg(this, OM_CANCEL_ACTION, 0, 0, 0);
      // These states cannot be interrupted, so the cell is kept until SetState leaves them. A
      // later click overwrites the cell, and only the last one is walked to.
      if (m_state == AS_ATTACK || m_state == AS_PICKUP || m_state == AS_SIT) {
        m_deferredMove = 1;
        m_deferredMoveX = int32_t(a);
        m_deferredMoveY = int32_t(b);
      } else {
        m_deferredMove = 0;
        m_deferredMoveX = m_deferredMoveY = -1;
        SendMsg(this, OM_REQUEST_MOVE, a, b, 0);
      }
      return 0;
    case OM_PICKUP_ITEM:
      if (sitting || hidden) return 0;
      m_pendingAction = PA_PICKUP;
      m_targetId = int32_t(a);
      return 0;
    case OM_REQ_ATTACK:
      ToMode(MM_ACTION_REQUEST, 0, IsAttackableUnitJob(int32_t(b)) ? a : m_targetId);
      return 0;
    case OM_REQ_SIT:
    case OM_REQ_STAND:
      if (hidden) return 0;
      // Both messages act as a toggle: the present state, not the message, decides between action
      // 2 when standing and action 3 when sitting.
      if (m_state == AS_STAND) ToMode(MM_ACTION_REQUEST, 2, m_targetId);
      else if (m_state == AS_SIT) ToMode(MM_ACTION_REQUEST, 3, m_targetId);
      return 0;
    case OM_REQ_ATTACK_REPEAT: {
      if (IsAttackableUnitJob(int32_t(b))) {
        ToMode(MM_ACTION_REQUEST, 7, a);
        return 0;
      }
      World* world = ModeWorld();
      const GameActor* target = world ? world->FindActor(uint32_t(m_targetId)) : nullptr;
      // A target of entry class 100 gets no repeat request. One that is no longer found still
      // does, using the stored id.
      if (!target || target->m_entryClass != 100) ToMode(MM_ACTION_REQUEST, 7, m_targetId);
      return 0;
    }
    case AM_PROCEEDSKILL:
      DebugTrace("AM_PROCEEDSKILL");
      if (sitting) return 0;
      // While hidden, only these skills may be started; others are dropped without touching the
      // pending action.
      if (hidden && !IsIn(int32_t(b), {137, 212, 529, 530, 592})) return 0;
      m_pendingAction = PA_SKILL_ON_ACTOR;
      m_targetId = int32_t(a);
      m_skillId = int32_t(b);
      m_skillRange = int32_t(c);
      return 0;
    case OM_USE_SKILL_ON_TARGET:
      ToMode(MM_SKILL_ON_ACTOR, m_skillId, m_targetId, m_skillLevel);
      return 0;
    case OM_RETARGET:
      if (sitting || hidden) return 0;
      // Switches a plain attack to the following kind, and anything else to a plain attack. The
      // follow time and last cell are reset so that the walk to the new target is not held back by
      // the old one.
      m_pendingAction = m_pendingAction == PA_ATTACK ? PA_ATTACK_FOLLOW : PA_ATTACK;
      m_targetId = int32_t(a);
      m_lastFollowTime = now - kFirstRequestDelay;
      m_attackSent = m_attackCount = 0;
      m_lastDestX = m_lastDestY = -1;
      return 0;
    case OM_SKILL_ON_GROUND: {
      if (sitting) return 0;
      if (hidden && !IsIn(int32_t(a), {137, 212, 529, 530})) return 0;
      m_pendingAction = PA_SKILL_ON_GROUND;
      m_skillId = int32_t(a);
      m_groundTargetX = int32_t(b);
      m_groundTargetY = int32_t(c);
      GameMode* gm = g_modeMgr.GetGameMode();
      // The message has no room left for a range, as its three values carry skill and cell, so it
      // is taken from the game mode.
      m_skillRange = gm ? gm->m_skillUseAux : 1;
      m_targetId = 0;
      return 0;
    }
    case OM_USE_SKILL_ON_GROUND: {
      // The windows copy the record; it lives only for this call.
      GroundSkillRecord record{m_skillId, m_groundTargetX, m_groundTargetY, m_skillLevel};
      // Skills 125 and 220 first open a window that receives the record; other skills go straight
      // to the game mode.
      const int32_t window = m_skillId == 125 ? kGroundSkillWindow
                             : m_skillId == 220 ? kFourValueWindow
                                                : 0;
      if (window) {
        if (UIWindow* w = windowMgr.MakeWindow(window))
          w->SendMsg(nullptr, kWindowRecordMessage, reinterpret_cast<intptr_t>(&record), 0, 0, 0);
      } else {
        ToMode(MM_SKILL_ON_GROUND, reinterpret_cast<intptr_t>(&record));
      }
      return 0;
    }
    case OM_SET_SKILL_LEVEL:
      m_skillLevel = int32_t(a);
      return 0;
    case OM_REQUEST_MOVE:
      if (GameMode* gm = g_modeMgr.GetGameMode()) gm->m_moveReplyCount = 0;
      // An unanswered request blocks the next for 1000 ms. An OM_MOVE clears the flag earlier, and
      // after that time a lost answer no longer matters.
      if (m_moveRequestPending && now - m_lastMoveRequestTime <= kMoveRequestLimit) return 0;
      m_moveRequestPending = 1;
      m_lastMoveRequestTime = now;
      ToMode(MM_REQ_MOVE, a, b);
      return 0;
    case OM_SKILL_ON_UNIT: {
      if (sitting || hidden) return 0;
      const auto* record = reinterpret_cast<const SkillRecord*>(b);
      m_pendingAction = PA_SKILL_ON_UNIT;
      m_targetId = int32_t(a);
      // A null record becomes skill 0 with range 1, which PendingSkillOnUnit treats as a plain
      // attack if the unit's job allows it.
      m_skillId = record ? record->skillId : 0;
      m_skillRange = record ? record->range : 1;
      m_skillLevel = record ? record->level : 0;
      return 0;
    }
    default:
      return PlayerCharacter::SendMsg(sender, message, a, b, c);
  }
}
