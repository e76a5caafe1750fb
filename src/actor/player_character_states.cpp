// PlayerCharacter: the per-tick update (tint fade, single-colour timeout, SP bar placement, the
// weapon-glow sound), the player states and their actions, the entry records and the messages
// only players answer.
#include <algorithm>
#include <initializer_list>

#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/actor_services.h"
#include "actor/player_character.h"
#include "core/game_random.h"
#include "core/mode_manager.h"
#include "engine/renderer.h"
#include "engine/text_drawer.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/per_class_tables.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_window_mgr.h"
#include "world/view.h"

namespace {

// The session keeps the account id as a signed number, so it is cast to the actor id's unsigned
// type before the comparison.
bool IsOwnCharacter(const GameActor& a) { return a.m_gid == uint32_t(g_session.m_accountId); }

bool InJobs(int32_t job, std::initializer_list<int32_t> jobs) {
  return std::find(jobs.begin(), jobs.end(), job) != jobs.end();
}

// Where the SP bar stands under a character at screen (x, y).
void PlaceSpBar(UIWindow* bar, int x, int y, float pixelRatio) {
  // The drop below the character is designed for a screen 480 pixels high and grows with the real
  // height: 960 pixels give 960 * 12 / 480 = 24, which is then scaled by the pixel ratio. Without
  // a renderer the design height itself is used. The 30 pixels to the left are half the bar's
  // width of 60.
  const int h = g_renderer ? g_renderer->m_height : 480;
  bar->Move(x - 30, y + int(float(h * 12 / 480) * pixelRatio));
}

}  // namespace

void PlayerCharacter::FadeTint() {
  const uint32_t now = plat::TimeMs();
  // The unsigned difference stays right when the millisecond clock wraps round to zero.
  if (m_useSingleColor && now - m_createTime > 100) {
    m_singleColor = kNoSingleColor;
    m_useSingleColor = 0;
  }
  // Opaque white means no tint, so the fade stops calling AddColor once all four channels are
  // full.
  if (m_color != 0xFFFFFFFFu) AddColor(8, 8, 8, 8);
}

// The result of ProcessState is held back until the end, so the frame sounds and a pending sound
// still play in a tick where the state asks to return false.
bool PlayerCharacter::OnProcess() {
  ProcessSightEffects();
  ProcessTimedMsgs();
  UpdateOverheadWindows();
  if (m_spBarWnd) PlaceSpBar(m_spBarWnd, m_screenX, m_screenY, m_pixelRatio);
  FadeTint();
  const bool result = ProcessState();
  PlayFrameSounds();
  // The flag makes the pending sound play once: it is cleared as soon as the sound has been handed
  // on.
  if (m_hasPendingSound) {
    actor_link::PlayWaveFromPlayer(m_pendingSoundName.c_str(), m_pos);
    m_hasPendingSound = 0;
  }
  return result;
}

// Five states are run here and all others go to the base class. The first switch is the filter, so
// the default case of the second can only be AS_CAST.
bool PlayerCharacter::ProcessState() {
  const uint32_t now = plat::TimeMs();
  switch (m_state) {
    case AS_ATTACK:
    case AS_ATTACK_STANDING:
    case AS_DEAD:
    case AS_SIT:
    case AS_CAST:
      break;
    default:
      return GameActor::ProcessState();
  }
  // Zero means that no timed freeze is running, which is why the time is cleared together with the
  // frozen flag.
  if (m_freezeMotionUntil && TimeReached(now, m_freezeMotionUntil)) {
    m_isMotionFrozen = 0;
    m_freezeMotionUntil = 0;
  }
  // A false result ends the tick before any animation step, and OnProcess passes it on to its
  // caller.
  if (!UpdateFadeOut()) return false;
  switch (m_state) {
    case AS_ATTACK:
    case AS_ATTACK_STANDING:
      ProcessAnimation();
      // The state left here decides the stance: after AS_ATTACK, SetState chooses action 32, while
      // AS_ATTACK_STANDING alone does not lead to it.
      if (m_isMotionFinished) SetState(AS_STAND);
      break;
    case AS_DEAD:
      // The modes and the freeze are cleared in each tick, before the animation step, so nothing
      // left from an earlier state is still set when the dead character is animated.
      m_frameStepMode = m_seqMode = m_timedFrameMode = 0;
      m_isMotionFrozen = 0;
      ProcessAnimation();
      break;
    case AS_SIT:
      ProcessAnimation();
      break;
    default:  // AS_CAST
      ProcessAnimation();
      // The turn is repeated about every 0.8 seconds: time is counted in steps of 24 ms and every
      // 34th step matches. At 830 ms the step is 34 and the character turns; at 840 ms it is 35
      // and it does not. TimeReached comes first because a start time still ahead would make the
      // unsigned difference huge.
      if (m_targetGid && TimeReached(now, m_motionStartTime) &&
          ((now - m_motionStartTime) / 24) % 34 == 0)
        TurnTowardsTarget();
      break;
  }
  return true;
}

// Death is final as far as this method goes: a dead or locked character ignores each request, and
// so does the value -1. States that reach the end share the last lines, which set the facing, the
// state and the start time; the early returns skip them.
void PlayerCharacter::SetState(int32_t s) {
  if (m_state == AS_DEAD || m_isStateLocked || s == -1) return;
  // Leaving the hit state puts the character on its destination in x and z, so a movement cut
  // short does not leave it halfway. The height is not touched.
  if (m_state == AS_HIT) {
    m_pos.x = m_destX;
    m_pos.z = m_destZ;
  }
  // Read before the base class call, which may already change m_state.
  const int32_t prev = m_state;
  const int32_t job = GetJob();
  const bool taekwon = job >= 4046 && job <= 4048;
  bool projectile = false;
  switch (s) {
    case AS_STAND: {
      GameActor::SetState(AS_STAND);
      // The view distance is only ever lowered: 500 becomes 400, while 300 stays.
      if (job == 4047 && IsOwnCharacter(*this))
        if (GameMode* gm = g_modeMgr.GetGameMode(); gm && gm->m_view)
          gm->m_view->m_distance = std::min(gm->m_view->m_distance, 400.0f);
      // While standing or sitting the frame number is the head direction, not a step of an
      // animation.
      m_curFrame = m_headDir;
      if (prev == AS_ATTACK || prev == AS_HIT || prev == AS_CAST || m_petState)
        SetAction(32, 4, 0);
      actor_link::ClearPendingRequest();
      break;
    }
    case AS_WALK:
      m_stateActionSet = 0;
      // A character in body state 1 or 2 keeps its freeze even when it is told to walk or attack.
      if (m_bodyState != 1 && m_bodyState != 2) m_isMotionFrozen = 0;
      m_headDir = 0;
      GameActor::SetState(AS_WALK);
      break;
    case AS_ATTACK:
    case AS_ATTACK2: {
      m_stateActionSet = 0;
      if (m_bodyState != 1 && m_bodyState != 2) m_isMotionFrozen = 0;
      int32_t k = Session::GetAttackKind(job, m_sex, m_weapon);
      int32_t base;
      // Only a request for AS_ATTACK draws lots. AS_ATTACK2 keeps the kind taken from the
      // session's table, whatever the job.
      if (s == AS_ATTACK && taekwon) {
        // Three attacks in ten use the plain motion.
        if (GameRand() % 10 > 6) {
          base = AS_ATTACK;
          k = 0;
        } else {
          base = AS_ATTACK2;
          k = 1;
        }
      } else {
        base = k ? AS_ATTACK2 : AS_ATTACK;
      }
      GameActor::SetState(base);
      m_attackFrame = GetAttackMotionScale(job, m_sex, m_weapon, k);
      // The two requests test the weapon differently: AS_ATTACK looks at the kind derived from it,
      // AS_ATTACK2 at the weapon number itself.
      projectile = s == AS_ATTACK ? WeaponKindOf(m_weapon) == 11 : (m_weapon == 13 || m_weapon == 14);
      break;
    }
    case AS_SIT:
      ReportCell();
      SetAction(16, 4, 1);
      m_isMotionFinished = 1;
      m_curFrame = m_headDir;
      break;
    case AS_ATTACK_STANDING: {
      // Returning here keeps the character seated, with its action and start time unchanged.
      if (m_state == AS_SIT) return;
      const bool male = m_sex == 1;
      // Jobs 15, 4016 and 4038 stand in two lists. With m_sex 0, job 15 is taken here; with m_sex
      // 1 it falls through to the next branch and gets the timed motion.
      if (InJobs(job, {14, 19, 20, 4037, 4042, 4043, 4046, 4047, 4048}) ||
          (InJobs(job, {15, 4016, 4038}) && !male)) {
        SetAction(32, 0, 1);
      } else if (InJobs(job, {15, 4016, 4038, 4015, 4020, 4021})) {
        SetAction(96, 0, 1);
        SetMotionTickDiv(4);
        SetMotion(96, 0, 0, 96, 0, true, 400, false);
      } else if (job == 24) {
        SetAction(32, 0, 1);
        SetMotionTickDiv(4);
        SetMotion(96, 0, 3, 96, 3, true, 1000, false);
      } else if (job == 25) {
        SetAction(96, 0, 1);
        SetMotionTickDiv(4);
        SetMotion(96, 2, 5, 96, 5, true, 1000, false);
      } else {
        SetAction(96, 0, 1);
      }
      m_attackFrame = 6;
      break;
    }
    case AS_CAST:
      ReportCell();
      SetAction(96, 6, 1);
      m_isMotionFinished = 1;
      break;
    default:
      // The base class handles these states completely; returning keeps the shared ending from
      // overwriting what it has set.
      GameActor::SetState(s);
      return;
  }
  if (projectile) {
    // The launch value is computed before the attack frame is moved back. With frame 6 and speed 4
    // the projectile gets 24, and the frame then becomes 6 + 8 / 4 = 8. A speed of zero skips the
    // division.
    LaunchProjectile(m_attackFrame * m_motionSpeed);
    if (m_motionSpeed != 0) m_attackFrame += 8.0f / m_motionSpeed;
  }
  m_curAction = m_baseAction + GetViewDirection(m_heading);
  // The requested state is stored, not the one given to the base class: an AS_ATTACK played with
  // the AS_ATTACK2 motion is still recorded as AS_ATTACK, and ProcessState ends it.
  m_state = s;
  m_motionStartTime = plat::TimeMs();
}

void PlayerCharacter::Dress(const PlayerAppearance& look, bool secondLayout, int32_t bodyState,
                            int32_t healthState, int32_t petState, int32_t guildId,
                            int32_t emblemVersion, int32_t propertyA, int32_t propertyB) {
  if (secondLayout)
    SetAppearance2(look);
  else
    SetAppearance(look);
  SetOptionState(bodyState, look.option, healthState, false);
  SetPetState(petState);
  SetGuildEmblem(guildId, emblemVersion);
  SetPropertyB(propertyA, propertyB);
}

// The setup messages also take over the id and speed, may start the entry effect and mark party
// members. The place messages leave the id and speed alone and stop after the state is set.
void PlayerCharacter::PlaceFromEntry(const ActorEntryRecord& e, int message,
                                     intptr_t appearanceMode) {
  const bool setup = message == OM_SETUP_AT_CELL || message == OM_SETUP_AT_CELL2;
  if (setup) {
    m_gid = uint32_t(e.actorId);
    m_moveSpeed = e.speed;
  }
  PlaceAtCell(e.cellX, e.cellY);
  // Directions 4-7 would give 360-495 degrees: wrapped (in 64 bits: a hostile direction far
  // outside 0-7 overflowed the product).
  m_heading = float(((int64_t(e.dir) + 4) * 45 % 360 + 360) % 360);
  m_xSize = e.xSize;
  m_ySize = e.ySize;
  m_cellX = e.cellX;
  m_cellY = e.cellY;
  m_headDir = e.headDir;
  m_entryClass = e.head;
  const PlayerAppearance look{GetMountedJob(e.job, e.option), e.sex, e.head, e.weapon,
                              e.headgearBottom, e.headgearTop, e.headgearMid, e.shield,
                              e.headPalette, e.bodyPalette, e.option};
  // The record's field names differ from the parameters: karma is passed as the pet state, and
  // manner and effectState as the two property values.
  Dress(look, message == OM_SETUP_AT_CELL2 || message == OM_PLACE_AT_CELL2, e.bodyState,
        e.healthState, e.karma, e.guildId, e.emblemVersion, e.manner, e.effectState);
  // SetState has the last word here: while the character is dead it refuses a record's request to
  // sit or stand.
  switch (e.state) {
    case 1:
      SetState(AS_DEAD);
      break;
    case 2:
      SetState(AS_SIT);
      break;
    default:
      if (setup && e.state != 0) DebugTrace("UNKNOWN PCSTATE");
      SetState(AS_STAND);
      break;
  }
  if (!setup) return;
  if (appearanceMode == 2 && !IsInvisible(m_option)) LaunchEffect(344, {0, 0, 0}, 0);
  MarkPartyMember(int32_t(m_gid));
}

// Unlike PlaceFromEntry, this takes the id and speed for all four messages. Setup additionally
// moves the character to the source cell and gives it a state when no path exists.
void PlayerCharacter::WalkFromEntry(const ActorMovingEntry& e, int message) {
  const bool setup = message == OM_SETUP_MOVING || message == OM_SETUP_MOVING2;
  m_gid = uint32_t(e.gid);
  m_moveSpeed = e.speed;
  m_moveStartTime = uint32_t(e.startTime);
  m_headDir = 0;
  m_entryClass = e.entryClass;
  const PlayerAppearance look{GetMountedJob(e.job, e.option), e.sex, e.entryClass, e.weapon,
                              e.headgearBottom, e.headgearTop, e.headgearMid, e.shield,
                              e.objectType, e.bodyPalette, e.option};
  Dress(look, message == OM_SETUP_MOVING2 || message == OM_PLACE_MOVING2, e.bodyState,
        e.healthState, e.petState, e.guildId, e.emblemVersion, e.propertyB1, e.propertyB2);
  if (setup) {
    if (GameMode* gm = g_modeMgr.GetGameMode())
      gm->SubCellToWorld(e.srcX, e.srcY, e.subX, e.subY, &m_pos.x, &m_pos.z);
    float h = 0;
    // When the ground lookup fails, the old height is kept.
    if (actor_link::AltitudeHeight(m_pos.x, m_pos.z, &h)) m_pos.y = h;
  }
  // The cell fields hold the end of the walk, not the present place. Without a path, a setup
  // character stands, while a placed one keeps the state it had.
  if (FindPath(e.srcX, e.srcY, e.subX, e.subY, e.dstX, e.dstY, m_moveSpeed)) {
    m_cellX = e.dstX;
    m_cellY = e.dstY;
    SetState(AS_WALK);
    m_pathIndex = 0;
  } else if (setup) {
    SetState(AS_STAND);
  }
  MarkPartyMember(int32_t(m_gid));
}

void PlayerCharacter::LaunchProjectile(float value) {
  if (auto& add = GetActorServices().addMarkerObject)
    add(m_pos, uint32_t(m_targetGid), value, GetJob());
}

int PlayerCharacter::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) {
  switch (message) {
    case OM_PLACE_AT_CELL:
    case OM_SETUP_AT_CELL:
    case OM_SETUP_AT_CELL2:
    case OM_PLACE_AT_CELL2:
      if (const auto* e = reinterpret_cast<const ActorEntryRecord*>(a))
        PlaceFromEntry(*e, message, b);
      return 0;
    case OM_PLACE_MOVING:
    case OM_SETUP_MOVING:
    case OM_SETUP_MOVING2:
    case OM_PLACE_MOVING2:
      if (const auto* e = reinterpret_cast<const ActorMovingEntry*>(a)) WalkFromEntry(*e, message);
      return 0;
    case OM_SP_BAR: {
      // The bar is created by the first message and reused by later ones.
      if (!m_spBarWnd) {
        m_spBarWnd = new UIHpSpBar2();
        m_spBarWnd->Create(60, 5);
        windowMgr.PushWindow(m_spBarWnd);
      }
      // The values go to the first row, the one a one-row bar draws.
      m_spBarWnd->SetHp(int32_t(a), int32_t(b));
      m_spBarWnd->SetSp(0, 0);
      PlaceSpBar(m_spBarWnd, m_screenX, m_screenY, 1.0f);
      return 0;
    }
    case OM_SP_BAR_OFF:
      // Deletion is only posted to the window manager, so the pointer is cleared at once to keep
      // OnProcess from moving a window that is about to go.
      if (m_spBarWnd) windowMgr.PostDeleteWindow(m_spBarWnd);
      m_spBarWnd = nullptr;
      return 0;
    case OM_IGNORED77:
      return 0;
    case OM_HEAD_DIR:
      // In other states the frame belongs to a running animation and must not be overwritten.
      if (m_state == AS_STAND || m_state == AS_SIT) m_curFrame = int32_t(a);
      return 0;
    case OM_RELOAD_LOOK:
    case OM_RELOAD_LOOK2:
    case OM_RELOAD_LOOK3:
      SetJob(GetJob());
      UpdateImf();
      // Weapon 30 still goes through SetWeapon; 0 and 31 go through SetWeaponView.
      if (GetWeapon() >= 1 && GetWeapon() <= 30)
        SetWeapon(GetWeapon());
      else
        SetWeaponView(GetWeapon());
      SetShield(m_shield);
      UpdateHeadPalette();
      UpdateBodyPalette();
      return 0;
    case OM_RANK:
      m_rankPoints = int32_t(a);
      m_rank = int32_t(b);
      return 0;
    default:
      return GameActor::SendMsg(sender, message, a, b, c);
  }
}
