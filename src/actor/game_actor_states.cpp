// GameActor: the actor messages it answers, entering states and scripted poses, and the picture's
// reaction to the body state, the option word and the health bits.
#include <algorithm>

#include "actor/actor_entry_record.h"
#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "actor/local_player.h"
#include "core/game_random.h"
#include "core/mode_manager.h"
#include "engine/text_drawer.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "net/game_packet_decoding.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "session/tables/per_class_tables.h"
#include "ui/ui_window_mgr.h"

// Drives an actor from messages. SendMsg reads the argument as a record, and the entry messages
// use it to set identity, position, option state and then motion. SetOptionState compares the new
// body and option words with the stored ones, while its health part is applied again on each call.
// SetState turns a state number into a base action and adds the view direction last; numbers 16 to
// 42 without a case of their own go through EnterPose and its table. The id and job must be set
// before SetOptionState, which tests both. The counter here counts SetOptionState calls for the
// player's own actor.
int32_t g_ownOptionStateCalls = 0;

namespace {

// The companions' information and skill-list windows.
constexpr int kHomunInfoWnd = 113, kHomunSkillListWnd = 114;
constexpr int kMercenaryInfoWnd = 132, kMercenarySkillListWnd = 133;

bool IsLocalActor(const GameActor& a) { return a.m_gid == uint32_t(g_session.m_accountId); }

void ActorSound(const GameActor& a, const char* name) {
  actor_link::PlayWaveFromPlayer(name, a.m_pos);
}

// The -1 makes SetColor leave alpha alone, so recolouring does not disturb a fade.
void SetRgb(GameActor* a, int r, int g, int b) { a->SetColor(-1, r, g, b); }

// A scripted pose: a frame motion or a five-step sequence, its tick divisor and duration.
struct PoseRow {
  int32_t state;
  // RunSequenceMotion and RunSteppedMotion advance when the pass counter divides evenly by this,
  // so 5 runs twice as fast as 10.
  uint8_t tickDiv;
  // Picks which half of the row EnterPose reads; the other half stays zero.
  bool sequence;
  int action, first, last, endAction, endFrame;  // frame motion
  // Five entries, because RunSequenceMotion caps its step at 4 and holds the fifth entry at the
  // end.
  int seqActions[5], seqFrames[5];               // sequence
  uint32_t duration;
  int32_t effect;  // started on entry, 0 none
};

// Poses 37, 38 and 41 choose between two rows by an even or odd random number.
constexpr PoseRow kPoses[] = {
    {16, 10, false, 96, 1, 3, 0, 0, {}, {}, 99999999, 0},
    {17, 10, false, 96, 1, 3, 96, 1, {}, {}, 99999999, 0},
    {18, 10, false, 88, 0, 0, 88, 0, {}, {}, 3000, 0},
    {19, 10, true, 0, 0, 0, 0, 0, {40, 40, 40, 40, 40}, {0, 0, 0, 1, 1}, 3000, 0},
    {20, 10, true, 0, 0, 0, 0, 0, {24, 24, 24, 24, 8}, {1, 1, 1, 1, 5}, 3000, 0},
    {21, 10, false, 96, 0, 0, 96, 0, {}, {}, 2000, 449},
    {22, 10, false, 96, 2, 2, 96, 2, {}, {}, 2000, 449},
    {23, 10, false, 96, 3, 3, 96, 3, {}, {}, 2000, 449},
    {24, 10, false, 96, 4, 4, 96, 4, {}, {}, 2000, 449},
    {25, 10, false, 24, 1, 1, 24, 1, {}, {}, 2000, 449},
    {26, 4, true, 0, 0, 0, 0, 0, {40, 40, 40, 40, 40}, {2, 3, 4, 4, 4}, 500, 0},
    {27, 10, false, 96, 5, 5, 96, 5, {}, {}, 3000, 0},
    {28, 10, true, 0, 0, 0, 0, 0, {40, 40, 40, 40, 40}, {0, 1, 2, 3, 4}, 1000, 0},
    {30, 10, false, 96, 1, 1, 96, 1, {}, {}, 2000, 0},
    {31, 5, true, 0, 0, 0, 0, 0, {80, 80, 80, 80, 80}, {3, 5, 7, 8, 2}, 500, 0},
    {32, 5, true, 0, 0, 0, 0, 0, {88, 88, 88, 88, 88}, {4, 5, 6, 7, 2}, 500, 0},
    {33, 10, false, 96, 2, 2, 96, 2, {}, {}, 1000, 0},
    {34, 10, false, 96, 3, 3, 96, 3, {}, {}, 1000, 0},
    {35, 6, false, 96, 0, 1, 96, 1, {}, {}, 500, 0},
    {36, 6, false, 96, 2, 5, 96, 5, {}, {}, 1000, 0},
    {37, 10, false, 96, 2, 2, 96, 2, {}, {}, 500, 0},
    {38, 6, false, 96, 0, 3, 96, 3, {}, {}, 1000, 0},
    {39, 6, false, 96, 4, 5, 96, 5, {}, {}, 500, 0},
    {40, 6, false, 40, 0, 2, 40, 2, {}, {}, 500, 0},
    {41, 10, false, 96, 1, 1, 96, 1, {}, {}, 500, 0},
    {42, 10, false, 40, 0, 0, 40, 0, {}, {}, 500, 0},
};
// The odd-number rows of 37, 38 and 41, and pose 26 of job 4049.
constexpr PoseRow kPose37Odd = {37, 10, false, 96, 3, 3, 96, 3, {}, {}, 500, 0};
// Runs frames 3, 2, 1, 0 and stays on 0, the reverse of the table row for 38. It is a sequence
// because the frame motions count upward.
constexpr PoseRow kPose38Odd = {38, 6, true, 0, 0, 0, 0, 0, {96, 96, 96, 96, 96}, {3, 2, 1, 0, 0},
                                1000, 0};
constexpr PoseRow kPose41Odd = {41, 10, false, 96, 2, 2, 96, 2, {}, {}, 500, 0};
// Same action and frames as pose 32, but with divisor 4 instead of 5.
constexpr PoseRow kPose26Job4049 = {26, 4, true, 0, 0, 0, 0, 0, {88, 88, 88, 88, 88},
                                    {4, 5, 6, 7, 2}, 500, 0};

const PoseRow* FindPose(int32_t state) {
  for (const PoseRow& r : kPoses)
    if (r.state == state) return &r;
  // State 29 lies inside the 16 to 42 range but has no row, so its search ends here.
  return nullptr;
}

}  // namespace

// Looks up the row, swaps it for a variant where one applies, then starts a sequence or a frame
// motion from it. Without a row nothing changes here, yet SetState still records the new state.
void GameActor::EnterPose(int32_t state) {
  const PoseRow* row = FindPose(state);
  if (!row) return;
  // The random number is drawn after the state test, so other poses do not use one up. An odd
  // number selects the second row: pose 37 then shows frame 3 instead of 2.
  if ((state == 37 || state == 38 || state == 41) && (GameRand() & 1)) {
    row = state == 37 ? &kPose37Odd : state == 38 ? &kPose38Odd : &kPose41Odd;
  } else if (state == 26 && GetJob() == 4049) {
    row = &kPose26Job4049;
  }
  // Neither motion call below takes the divisor, so it is handed over through this field.
  m_seqTickDiv = row->tickDiv;
  // Poses 16 and 17 repeat frames 1 to 3; their huge duration keeps them going until another state
  // replaces them.
  const bool loop = state == 16 || state == 17;
  if (row->sequence)
    SetMotionSequence(row->seqActions, row->seqFrames, true, row->duration, loop);
  else
    SetMotion(row->action, row->first, row->last, row->endAction, row->endFrame, true,
              row->duration, loop);
  // The stop messages go out first, so entering pose 19 again does not pile a second effect 445 on
  // the first.
  if (state == 19) {
    SendMsg(nullptr, OM_STOP_EFFECT, 446, 0, 0);
    SendMsg(nullptr, OM_STOP_EFFECT, 445, 0, 0);
    LaunchEffect(445, {0, 0, 0}, 0);
    LaunchEffect(411, {0, 0, 0}, 0);
  }
  if (row->effect) LaunchEffect(row->effect, {0, 0, 0}, 0);
}

// Applies the action of the new state, then adds the view direction and records state and start
// time. A return inside the switch skips that tail, so the old state and its clock stay in force.
void GameActor::SetState(int32_t state) {
  // The companions' feeding marks (the AI's wait flags) clear on every call, even one that
  // changes nothing.
  g_session.m_homun.feedMark = 0;
  g_session.m_merc.feedMark = 0;
  // Death is final for this method: OM_RESURRECTION has to write m_state itself before calling it.
  // A locked state refuses changes too, and -1 means no change.
  if (m_state == AS_DEAD || m_isStateLocked || state == -1) return;
  const uint32_t now = plat::TimeMs();
  // Leaving a hit, even for another hit, puts the actor at its destination point. The height is
  // looked up again for the new spot, and the old one stays if the lookup fails.
  if (m_state == AS_HIT) {
    m_pos.x = m_destX;
    m_pos.z = m_destZ;
    float h = 0;
    if (actor_link::AltitudeHeight(m_pos.x, m_pos.z, &h)) m_pos.y = h;
  }
  // The turn towards the target changes m_heading before the view direction is added at the end of
  // SetState, so the swing already faces the target.
  const auto attack = [this](int action) {
    SetAction(action, 0, 1);
    TurnTowardsTarget();
    if (GetJob() == 1285) LaunchMonsterProjectile(uint32_t(m_targetGid), 28.0f);
    m_attackFrame = float(GetAttackFrame());
    ReportCell();
  };
  // The cases set base actions in steps of eight, leaving room for directions 0 to 7 to be added
  // afterwards.
  switch (state) {
    case AS_STAND:
      SetAction(0, 0, 0);
      // ProcessAnimation leaves the frame alone once the motion counts as finished, so the actor
      // stands still on frame 0. SetAction clears this flag, hence the order. Special accounts
      // keep it clear and loop their standing action.
      if (!IsSpecialAccount(m_gid)) m_isMotionFinished = 1;
      ReportCell();
      break;
    case AS_WALK:
      // A sliding actor keeps its present action and moves without the walking animation.
      if (!m_isSliding) SetAction(8, 0, 0);
      ReportSelf();
      break;
    case AS_ATTACK:
      attack(80);
      break;
    case AS_DEAD:
      // A frozen actor would never play its death, and a scripted motion would run in place of it,
      // so both are cleared first.
      m_isMotionFrozen = 0;
      m_frameStepMode = m_seqMode = m_timedFrameMode = 0;
      // Breaks the ice just as SetOptionState does when body state 2 ends, but leaves m_bodyState
      // as it was.
      if (m_bodyState == 2) {
        SendMsg(nullptr, OM_ICE_OFF, 0, 0, 0);
        SendMsg(nullptr, OM_ICE_SHATTER, 0, 0, 0);
      }
      m_isLyingFlat = 1;
      m_isMotionFinished = 0;
      // Play mode 1 stops on the last frame, so the body stays down instead of falling again.
      SetAction(64, 0, 1);
      break;
    case AS_HIT: {
      // A hit does not interrupt a scripted motion. Returning here keeps the previous state number
      // as well.
      if (m_frameStepMode || m_seqMode || m_timedFrameMode) return;
      // The player's own id is resolved through LocalPlayer(); other ids go through FindActor,
      // which may find nothing.
      GameActor* target = uint32_t(m_targetGid) == uint32_t(g_session.m_accountId)
                              ? actor_link::LocalPlayer()
                              : actor_link::FindActor(uint32_t(m_targetGid));
      if (target && target != this) target->SendMsg(nullptr, OM_EFFECT2_STOP, 0, 0, 0);
      SetAction(48, 0, 1);
      ReportCell();
      break;
    }
    case AS_PICKUP:
      m_stateActionSet = 0;
      // A cast pose leaves the motion frozen, which would hold the pick-up action on its first
      // frame.
      m_isMotionFrozen = 0;
      SetAction(24, 0, 1);
      break;
    case AS_ATTACK_STANDING:
      // A sitting actor ignores this attack, whereas AS_ATTACK plays the same action without the
      // check.
      if (m_state == AS_SIT) return;
      attack(80);
      break;
    case AS_ATTACK2:
      attack(88);
      break;
    case AS_ACTION32:
      SetAction(32, 0, 1);
      break;
    case AS_ACTION40:
      SetAction(40, 0, 1);
      ReportCell();
      break;
    case AS_CAST_POSE: {
      const int32_t job = GetJob();
      // Player jobs take 88 or 80 according to the attack kind for job, sex and weapon; other jobs
      // take 16.
      const int action =
          IsPlayerJob(job) ? (Session::GetAttackKind(job, m_sex, GetWeapon()) ? 88 : 80) : 16;
      SetAction(action, 0, 1);
      // Set after SetAction has put the frame at 0, so the pose is held on that first frame.
      m_isMotionFrozen = 1;
      break;
    }
    default:
      // A state with neither a case nor a pose row keeps the current action but is still recorded
      // below.
      if (state >= 16 && state <= 42) EnterPose(state);
      break;
  }
  // Done after the switch because both the action and the heading may have changed there. Walking
  // with view direction 3 gives 8 + 3 = 11.
  m_curAction = GetViewDirection(m_heading) + m_baseAction;
  // Remembers standing or sitting alone, so OM_SLEEP_OFF returns to one of these even if the actor
  // walked in between.
  if (m_state == AS_STAND || m_state == AS_SIT) m_prevState = m_state;
  m_state = state;
  m_motionStartTime = now;
}

// Runs whenever hiding, cloaking or invisibility switches on or off, so the aura also ends when
// the actor reappears. Ids 362 and 202 are each sent two stop messages.
void GameActor::StopAura() {
  m_auraState = 0;
  for (int32_t id : {200, 397, 398, 362, 362, 201, 202, 202})
    SendMsg(nullptr, OM_STOP_EFFECT, id, 0, 0);
}

// Stores the three new words first, so code reached through the messages below already sees them.
// Option bits act when they flip, body state when it differs, and health bits on each call. Entry
// messages pass withSound as false, which mutes the state sounds and leaves out the smoke and the
// launched effects.
void GameActor::SetOptionState(int32_t bodyState, int32_t option, int32_t healthState,
                               bool withSound) {
  const int32_t oldBody = m_bodyState, oldOption = m_option;
  m_bodyState = bodyState;
  m_option = option;
  m_healthState = healthState;
  // Exclusive or leaves the flipped bits: old 6 and new 3 give 5, so bit 1 came on, bit 4 went off
  // and bit 2 is left alone.
  const int32_t changed = oldOption ^ option;
  const bool local = IsLocalActor(*this);
  const bool seesHidden = g_session.IsAdminAccount(7);
  const auto self = [this](int message) { SendMsg(nullptr, message, 0, 0, 0); };
  // Follows withSound, unlike the direct ActorSound calls below, which play on entry too.
  const auto sound = [this, withSound](const char* name) {
    if (withSound) ActorSound(*this, name);
  };
  // Hidden from others: no shadow, no overhead bar, no effect 159 (display only).
  const auto hideFromOthers = [&] {
    // The player's own actor, and observers passing the account test, keep the shadow and bar of a
    // hidden actor.
    if (local || seesHidden) return;
    m_hasShadow = 0;
    SendMsg(nullptr, OM_STOP_EFFECT, 159, 0, 0);
    self(OM_HIDE_HP_BAR);
  };
  if (actor_link::ObjectList()) {
    if ((changed & OPT_SIGHT) && (option & OPT_SIGHT)) ActorSound(*this, "effect\\EF_Sight.wav");
    if ((changed & OPT_SIGHT2) && (option & OPT_SIGHT2)) ActorSound(*this, "effect\\EF_Sight.wav");
  }
  // Hide, cloak and invisible are handled in this order, and later blocks overwrite the same
  // flags. If hide ends as invisibility starts, the body is switched on here and off again further
  // down.
  if (changed & OPT_HIDE) {
    StopAura();
    if (option & OPT_HIDE) {
      if (withSound) {
        self(OM_SMOKE_PUFF);
        // Job 25 gets the smoke puff but not effect 16.
        if (GetJob() != 25) LaunchEffect(16, {0, 0, 0}, 0);
      }
      m_isBodyShown = 0;
      hideFromOthers();
      HideSteps();
    } else {
      if (withSound) {
        self(OM_SMOKE_PUFF);
        actor_link::ClearPendingRequest();
      }
      m_isBodyShown = 1;
      // hideFromOthers never took the player's own shadow, so there is none to give back.
      if (!local) m_hasShadow = 1;
      ShowSteps();
    }
  }
  if (changed & OPT_CLOAK) {
    StopAura();
    if (option & OPT_CLOAK) {
      // Cloaking also clears m_isVisible, while hiding clears just the body flag.
      m_isBodyShown = m_isVisible = 0;
      hideFromOthers();
      HideSteps();
    } else {
      m_isBodyShown = m_isVisible = 1;
      if (!local) m_hasShadow = 1;
      ShowSteps();
    }
  }
  if (changed & kOptCartBits) {
    // Off comes before on, so a change from one cart bit to another swaps the cart instead of
    // adding to it.
    self(OM_CART_OFF);
    if (HasCart(option)) self(OM_CART_ON);
  }
  if (changed & OPT_FALCON) self((option & OPT_FALCON) ? OM_FALCON_ON : OM_FALCON_OFF);
  if (changed & OPT_RIDING) self((option & OPT_RIDING) ? OM_MOUNT_ON : OM_MOUNT_OFF);
  if (changed & OPT_RIDING2) self((option & OPT_RIDING2) ? OM_MOUNT_ON : OM_MOUNT_OFF);
  if (changed & OPT_INVISIBLE) {
    StopAura();
    if (option & OPT_INVISIBLE) {
      // This test uses 8, not the 7 above, and has no exception for the player's own actor.
      // Passing accounts still see the body, but without a shadow.
      if (g_session.IsAdminAccount(8)) {
        m_isBodyShown = m_isVisible = 1;
        m_hasShadow = 0;
      } else {
        m_isBodyShown = m_isVisible = m_hasShadow = 0;
        SendMsg(nullptr, OM_STOP_EFFECT, 159, 0, 0);
      }
      HideSteps();
    } else {
      // The shadow returns for the player's own actor as well, since going invisible took it away.
      m_isBodyShown = m_isVisible = m_hasShadow = 1;
      ShowSteps();
    }
  }
  // The old body state is undone before the new one is applied. Going from 2 to 1 removes the ice,
  // unfreezes and whitens the actor, and then freezes and greys it.
  if (bodyState != oldBody) {
    switch (oldBody) {
      case 1:
        // Colour and freeze are not undone here: when the new body state is 0, the checks near the
        // end of this method do it.
        ActorSound(*this, "_stone_explosion.wav");
        break;
      case 2:
        self(OM_ICE_OFF);
        self(OM_ICE_SHATTER);
        ActorSound(*this, "_frozen_explosion.wav");
        m_isMotionFrozen = 0;
        m_isColorLocked = 0;
        m_isMotionFinished = 1;
        SetRgb(this, 255, 255, 255);
        break;
      case 3:
        self(OM_STUN_OFF);
        break;
      case 4:
        self(OM_SLEEP_OFF);
        break;
      default:
        break;
    }
    if (oldBody >= 1 && oldBody <= 4) actor_link::ClearPendingRequest();
    switch (bodyState) {
      case 1:
        // The freeze holds the current frame in ProcessAnimation, and the lock makes AddColor do
        // nothing. SetRgb still works because SetColor ignores the lock.
        m_isMotionFrozen = m_isColorLocked = m_isMotionFinished = 1;
        SetRgb(this, 64, 64, 64);
        break;
      case 2:
        self(OM_ICE_ON);
        m_isMotionFrozen = m_isColorLocked = m_isMotionFinished = 1;
        SetRgb(this, 0, 128, 255);
        sound("_stonecurse.wav");
        break;
      case 3:
        self(OM_STUN_ON);
        sound("_stun.wav");
        break;
      case 4:
        self(OM_SLEEP_ON);
        break;
      case 6:
        SetRgb(this, 128, 128, 128);
        // Body state 6 locks the colour but does not freeze the animation.
        m_isColorLocked = 1;
        break;
      default:
        break;
    }
  }
  // Either bit tints the actor: 0x01 gives 255, 128, 255 and 0x80 gives 255, 50, 255. This
  // replaces a body state colour set above.
  if (healthState & 0x81) {
    if (local) m_poisonShown = 1;
    m_isColorLocked = 1;
    SetRgb(this, 255, (healthState & 0x80) ? 50 : 128, 255);
    sound("_poison.wav");
    // HasEffect keeps repeated updates from stacking the effect on the player.
    if (withSound && local && !HasEffect(335)) LaunchEffect(335, {0, 0, 0}, 0);
  } else if (local && m_poisonShown) {
    // m_poisonShown makes this stop go out once, not on each update without poison.
    SendMsg(nullptr, OM_STOP_EFFECT, 335, 0, 0);
    m_poisonShown = 0;
  }
  if (healthState & 0x02) {
    self(OM_CURSE_ON);
    m_isColorLocked = 1;
    // Coming after the poison tint, this colour wins when both apply: health 0x03 ends at 200, 50,
    // 50.
    SetRgb(this, 200, 50, 50);
    sound("_curse.wav");
  } else {
    self(OM_CURSE_OFF);
  }
  if (healthState & 0x04) {
    sound("_silence.wav");
    self(OM_SILENCE_ON);
  } else {
    self(OM_SILENCE_OFF);
  }
  self((healthState & 0x20) ? OM_MARK10_ON : OM_MARK10_OFF);
  if (healthState & 0x08) sound("_confusion.wav");
  if (healthState & 0x10) {
    if (local) {
      m_blindShown = 1;
      // Blindness alters the view for the player's own actor alone; other actors get just the
      // sound. m_blindShown remembers to lift it once.
      actor_link::SetPlayerBlind(true);
    }
    sound("_blind.wav");
    if (withSound && local && !HasEffect(334)) LaunchEffect(334, {0, 0, 0}, 0);
  } else if (local && m_blindShown) {
    SendMsg(nullptr, OM_STOP_EFFECT, 334, 0, 0);
    m_blindShown = 0;
    actor_link::SetPlayerBlind(false);
  }
  if (bodyState == 0) m_isMotionFrozen = 0;
  // 0x83 joins the tinting bits 0x80, 0x02 and 0x01, and body states 1, 2 and 6 have colours of
  // their own. White returns when none applies: body state 3 with health 0x04 turns white, while
  // health 0x02 keeps the curse colour.
  if (!(healthState & 0x83) && bodyState != 1 && bodyState != 2 && bodyState != 6) {
    m_isColorLocked = 0;
    SetRgb(this, 255, 255, 255);
  }
  // The increment sits behind the local test, so other actors do not advance the count. The
  // restore runs on the third own call and not on later ones.
  if (local && ++g_ownOptionStateCalls == 3)
    if (auto* player = dynamic_cast<LocalPlayer*>(this)) player->RestoreStatusEffects();
}

// Without a game mode x and z stay as they are and the height is refreshed for that spot; without
// ground data the old height stays.
void GameActor::PlaceAtCell(int32_t x, int32_t y) {
  if (GameMode* gm = g_modeMgr.GetGameMode()) gm->CellToWorld(x, y, &m_pos.x, &m_pos.z);
  float h = 0;
  if (actor_link::AltitudeHeight(m_pos.x, m_pos.z, &h)) m_pos.y = h;
}

// Queues a copy, so the sender's record need not outlive the call. A nonzero total replaces the
// value and message id: 300 sent by OM_QUEUE_HIT_TOTAL is stored as value2 300 with id 130. A zero
// total leaves the record as received.
void GameActor::QueueHit(const HitNotice* record, int32_t total, int32_t asMessage) {
  if (!record) return;
  HitNotice copy = *record;
  if (total) {
    copy.value2 = total;
    copy.messageId = asMessage;
  }
  m_timedMsgs.push_back(copy);
}

// Finishes the death that OM_DIE_VANISH put off. Two or more queued messages keep it waiting; one
// or none lets it go ahead.
void GameActor::DiePendingCheck() {
  if (m_diePending && m_timedMsgs.size() <= 1) SendMsg(nullptr, OM_DIE, 0, 0, 0);
}

// Hit messages are taken out first, then the switch runs, and the rest goes to HandleDisplayMsg
// and finally to RenderObject. Depending on the message, a is a record pointer or a plain number;
// record messages do nothing on a null pointer.
int GameActor::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) {
  const uint32_t now = plat::TimeMs();
  if (IsHitMessage(message)) {
    if (a) ShowHit(message, *reinterpret_cast<const HitNotice*>(a));
    return 0;
  }
  switch (message) {
    case OM_MOVE: {
      const auto* m = reinterpret_cast<const ActorMoveRecord*>(a);
      // The speed comes from the actor, as set by its entry message, not from the move record.
      if (m)
        StartMove(uint32_t(m->serverTick), m->startX, m->startY, m->subX, m->subY, m->destX,
                  m->destY, m_moveSpeed);
      return 0;
    }
    case OM_PLACE_AT_CELL:
    case OM_SETUP_AT_CELL: {
      const auto* e = reinterpret_cast<const ActorEntryRecord*>(a);
      if (!e) return 0;
      // Identity comes before SetOptionState below, which compares m_gid with the player's id and
      // asks for the job.
      if (message == OM_SETUP_AT_CELL) {
        m_gid = uint32_t(e->actorId);
        SetJobAndSex(GetMountedJob(e->job, e->option), e->sex);
        m_moveSpeed = e->speed;
      }
      PlaceAtCell(e->cellX, e->cellY);
      // Direction codes are 0-7; a hostile code still gives a heading in [0, 360).
      m_heading = float(((int64_t(e->dir) + 4) * 45 % 360 + 360) % 360);
      m_xSize = e->xSize;
      m_ySize = e->ySize;
      m_cellX = e->cellX;
      m_cellY = e->cellY;
      m_entryClass = e->headPalette == 7 ? 100 : e->head;
      SetOptionState(e->bodyState, e->option, e->healthState, false);
      // Follows the heading, because SetState works out the facing action from it.
      SetState(AS_STAND);
      if (message == OM_PLACE_AT_CELL) {
        SetGuildEmblem(e->guildId, e->emblemVersion);
        return 0;
      }
      m_petState = e->karma;
      // Job 722 carries its guild id in two 16-bit halves: top 1 and mid 2 give 65538. The mask
      // keeps a negative low half from spilling into the high one.
      if (e->job == 722)
        SetGuildEmblem(int32_t((uint32_t(e->headgearTop) << 16) | (uint32_t(e->headgearMid) & 0xFFFF)),
                       e->shield);
      SetPropertyB(e->manner, e->effectState);
      if (b == 1) m_color = 0x44FFFFFF;
      if (b == 2 && !IsInvisible(m_option)) LaunchEffect(344, {0, 0, 0}, 0);
      return 0;
    }
    case OM_PLACE_MOVING:
    case OM_PLACE_MOVING2:
    case OM_SETUP_MOVING:
    case OM_SETUP_MOVING2: {
      const auto* e = reinterpret_cast<const ActorMovingEntry*>(a);
      if (!e) return 0;
      // The setup messages also set the id and starting position; the other two keep both and just
      // start the path.
      const bool setup = message == OM_SETUP_MOVING || message == OM_SETUP_MOVING2;
      if (setup) m_gid = uint32_t(e->gid);
      m_moveSpeed = e->speed;
      m_moveStartTime = uint32_t(e->startTime);
      m_entryClass = e->objectType == 7 ? 100 : e->entryClass;
      SetJobAndSex(GetMountedJob(e->job, e->option), e->sex);
      SetOptionState(e->bodyState, e->option, e->healthState, false);
      m_petState = e->petState;
      SetGuildEmblem(e->guildId, e->emblemVersion);
      SetPropertyB(e->propertyB1, e->propertyB2);
      if (setup) {
        // The centre of the source cell moved by the sub-cell offset.
        if (GameMode* gm = g_modeMgr.GetGameMode())
          gm->SubCellToWorld(e->srcX, e->srcY, e->subX, e->subY, &m_pos.x, &m_pos.z);
        float h = 0;
        if (actor_link::AltitudeHeight(m_pos.x, m_pos.z, &h)) m_pos.y = h;
      }
      // On success the stored cell is the destination, not the cell being crossed. Without a path
      // a newly set up actor stands, while an existing one keeps its state.
      if (FindPath(e->srcX, e->srcY, e->subX, e->subY, e->dstX, e->dstY, m_moveSpeed)) {
        m_cellX = e->dstX;
        m_cellY = e->dstY;
        SetState(AS_WALK);
        m_pathIndex = 0;
      } else if (setup) {
        SetState(AS_STAND);
      }
      return 0;
    }
    case OM_DIE:
      if (m_state != AS_DEAD) SetState(AS_DEAD);
      return 0;
    case OM_QUEUE_HIT:
      QueueHit(reinterpret_cast<const HitNotice*>(a), int32_t(b), 111);
      return 0;
    case OM_QUEUE_HIT_TOTAL:
      QueueHit(reinterpret_cast<const HitNotice*>(a), int32_t(b), 130);
      return 0;
    case OM_QUEUE_HIT_TOTAL2:
      QueueHit(reinterpret_cast<const HitNotice*>(a), int32_t(b), 133);
      return 0;
    case OM_DIE_VANISH: {
      // A vanished actor is no longer the target the player gave the companions.
      if (m_gid && int32_t(m_gid) == g_session.m_homun.targetId) g_session.m_homun.targetId = 0;
      if (m_gid && int32_t(m_gid) == g_session.m_merc.targetId) g_session.m_merc.targetId = 0;
      // The local player's own companions leave their windows and records with them.
      if (m_gid && m_gid == uint32_t(g_session.m_homun.actorId)) {
        windowMgr.DeleteWindow(kHomunInfoWnd);
        windowMgr.DeleteWindow(kHomunSkillListWnd);
        g_session.ClearHomunInfo();
        g_session.m_homun.inSight = 0;
      }
      if (m_gid && m_gid == uint32_t(g_session.m_merc.actorId)) {
        g_session.m_merc.actorId = 0;
        windowMgr.DeleteWindow(kMercenaryInfoWnd);
        windowMgr.DeleteWindow(kMercenarySkillListWnd);
        g_session.ClearMercenaryInfo();
        g_session.m_merc.inSight = 0;
      }
      const int32_t job = GetJob();
      // The fading body leaves the id look-ups (a new actor with the id may come) by a flag:
      // renaming it to another id could hit a live actor.
      if ((job >= 1001 && job <= 2007) || m_objectType == 9 || IsCompanionJob(job)) m_vanished = 1;
      // Queued hits postpone the death of a non-player so that they can still be shown;
      // DiePendingCheck completes it. Player jobs die at once.
      if (m_timedMsgs.empty() || IsPlayerJob(job))
        SetState(AS_DEAD);
      else
        m_diePending = 1;
      return 0;
    }
    case OM_SET_OPTION: {
      const auto* o = reinterpret_cast<const ActorOptionRecord*>(a);
      if (!o) return 0;
      SetOptionState(o->bodyState, o->option, o->healthState, true);
      m_petState = o->petState;
      return 0;
    }
    case OM_MARKER_GONE: {
      auto it = std::find(m_attachedObjects.begin(), m_attachedObjects.end(), sender);
      if (it != m_attachedObjects.end()) {
        DetachDisplayObject(sender);
        m_attachedObjects.erase(it);
      }
      // A running total's digit that ended by itself must not be taken away again by the next
      // total.
      m_totalDigits.remove(sender);
      return 0;
    }
    case OM_SET_CELL:
      m_cellX = int32_t(a);
      m_cellY = int32_t(b);
      // Moves x and z without looking up the height again, unlike PlaceAtCell.
      if (GameMode* gm = g_modeMgr.GetGameMode()) gm->CellToWorld(m_cellX, m_cellY, &m_pos.x, &m_pos.z);
      return 0;
    case OM_SLEEP_ON:
      ShowSlot(DS_SLEEP, 7);
      SetState(AS_SLEEP);
      return 0;
    case OM_SLEEP_OFF:
      HideSlot(DS_SLEEP);
      // Goes back to the last standing or sitting state. A dead actor stays dead, because SetState
      // refuses.
      SetState(m_prevState);
      return 0;
    case OM_SET_TARGET:
      m_targetGid = int32_t(a);
      return 0;
    case OM_RESURRECTION:
      DebugTrace("AM_RESURRECTION");
      // Written directly because SetState will not leave AS_DEAD; the call below then does the
      // normal entry.
      m_state = AS_STAND;
      m_isLyingFlat = 0;
      m_collectPickBox = 1;
      actor_link::ClearPendingRequest();
      SetState(AS_STAND);
      return 0;
    case OM_VANISH:
      m_gid = kNoGid;
      m_auraState = 0;
      m_hasShadow = 0;
      m_fadeOutEnd = now + 510;
      // Zero is kept free as a value for the end time. At clock 4294966786 adding 510 wraps to
      // exactly 0, so 1 is used instead.
      if (!m_fadeOutEnd) m_fadeOutEnd = 1;
      return 0;
    case OM_ATTACK_POSE:
      SetState(AS_ATTACK);
      m_attackFrame = float(GetAttackFrame());
      ReportCell();
      m_motionStartTime = now;
      // SetState has just reset the frame and speed through SetAction, so these values must come
      // after it.
      m_curFrame = 4;
      m_motionSpeed = 1.0f;
      m_curAction += GetViewDirection(m_heading);
      DiePendingCheck();
      return 0;
    case OM_SET_TINT:
      m_isColorLocked = 1;
      // Four zero bytes mean nothing is saved. A second tint finds the bytes filled and does not
      // replace the original colour with the first tint.
      if (!m_savedColor[0] && !m_savedColor[1] && !m_savedColor[2] && !m_savedColor[3]) {
        m_savedColor[0] = uint8_t(m_color >> 24);
        m_savedColor[1] = uint8_t(m_color >> 16);
        m_savedColor[2] = uint8_t(m_color >> 8);
        m_savedColor[3] = uint8_t(m_color);
      }
      // The arguments are red, green and blue with full alpha: 255, 128, 0 gives 0xFFFF8000.
      m_tintColor = 0xFF000000u | (uint32_t(a & 0xFF) << 16) | (uint32_t(b & 0xFF) << 8) |
                    uint32_t(c & 0xFF);
      m_color = m_tintColor;
      return 0;
    case OM_CLEAR_TINT:
      // Zeroing marks the slot as empty, so the next tint saves the colour of that moment.
      std::fill(std::begin(m_savedColor), std::end(m_savedColor), uint8_t(0));
      m_isColorLocked = 0;
      return 0;
    default:
      if (HandleDisplayMsg(sender, message, a, b, c)) return 0;
      return RenderObject::SendMsg(sender, message, a, b, c);
  }
}
