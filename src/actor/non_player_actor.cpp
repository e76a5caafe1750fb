// NonPlayerActor: sprite files by job range, the states of each kind, the special NPC jobs, the
// floating bars, the companion AI hook-up and the companions' target mark.
#include "actor/non_player_actor.h"

#include <algorithm>

#include "actor/actor_entry_record.h"
#include "actor/actor_messages.h"
#include "actor/actor_predicates.h"
#include "actor/ai/companion_ai_controller.h"
#include "core/game_random.h"
#include "core/mode_manager.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_window_mgr.h"

namespace {

// Messages of this class (the bars) and those it sends itself.
constexpr int kNpcMsgShowHpBar = 34;         // a: current, b: maximum
constexpr int kNpcMsgShowCompanionBar = 125;  // a: 0 homunculus, 1 mercenary
constexpr int32_t kNpcModeMsgPetTalk = 161;  // to the game mode: a: talk line id

constexpr int32_t kPortalJob = 45, kFountainJob = 104, kPickAreaJob = 111, kEmptyJob = 139;
constexpr int32_t kPortalEffect = 321;

void NpcModeMsg(int32_t message, intptr_t a) {
  if (GameMode* gm = g_modeMgr.GetGameMode()) gm->SendMsg(message, a, 0, 0);
}

int NpcScreenHeight() { return windowMgr.ScreenHeight(); }

}  // namespace

// The ranges are tested in order and what is left over is a monster: 46 is an NPC, 6016 a
// homunculus, 6017 a mercenary, 6047 a homunculus again, and 1002 and 6048 are monsters. Zero and
// negative jobs count as NPCs.
NpcKind GetNpcKind(int32_t job) {
  if (job <= 999) return NpcKind::kNpc;
  if ((job >= 6001 && job <= 6016) || job == 6047) return NpcKind::kHomunculus;
  if (job >= 6017 && job <= 6046) return NpcKind::kMercenary;
  return NpcKind::kMonster;
}

// Job 46 with the name "x" and the extension "act" gives "NPC\x.act". The empty result for a
// missing name is what SetJob tests before it touches the resources.
std::string NpcSpriteName(int32_t job, const char* resourceName, const char* extension) {
  if (!resourceName || !*resourceName) return "";
  const char* folder = "NPC\\";
  switch (GetNpcKind(job)) {
    case NpcKind::kMercenary:
      folder = Korean("인간족\\몸통\\");
      break;
    case NpcKind::kHomunculus:
      folder = "homun\\";
      break;
    case NpcKind::kMonster:
      folder = Korean("몬스터\\");
      break;
    case NpcKind::kNpc:
      break;
  }
  return std::string(folder) + resourceName + "." + extension;
}

// The fountain's timer starts at creation, so its first effect waits a full period.
NonPlayerActor::NonPlayerActor() { m_effectTime = plat::TimeMs(); }

// The AI controllers are owned here and deleted directly. The bars were pushed to the window
// manager, so they are handed to it for deletion instead.
NonPlayerActor::~NonPlayerActor() {
  for (CompanionAiController*& c : m_aiControllers) {
    delete c;
    c = nullptr;
  }
  if (m_companionBar) windowMgr.PostDeleteWindow(m_companionBar);
  if (m_hpBar) windowMgr.PostDeleteWindow(m_hpBar);
  m_companionBar = nullptr;
  m_hpBar = nullptr;
}

bool NonPlayerActor::IsSpecialJob() const {
  const int32_t job = GetJob();
  return job == kPortalJob || job == kFountainJob || job == kPickAreaJob || job == kEmptyJob;
}

void NonPlayerActor::SetJob(int32_t job) {
  m_shadowZoom = g_session.GetShadowScale(job);
  const char* name = g_session.GetJobName(job);
  const std::string spr = NpcSpriteName(job, name, "spr");
  // A job without a resource name keeps the sprite and action files loaded before; only its shadow
  // scale has changed.
  if (spr.empty()) return;
  SetSprRes(spr.c_str());
  SetActRes(NpcSpriteName(job, name, "act").c_str());
}

void NonPlayerActor::ChangeClass(int32_t classId, int32_t /*value*/) { SetJobId(classId); }

void NonPlayerActor::SetJobAndSex(int32_t job, int32_t sex) {
  SetJobId(job);
  SetSex(sex);
  m_usePalName = 0;
}

// The four special jobs stop here and in ReportSelf, so the base class reports nothing for them.
void NonPlayerActor::ReportCell() {
  if (!IsSpecialJob()) GameActor::ReportCell();
}

void NonPlayerActor::ReportSelf() {
  if (!IsSpecialJob()) GameActor::ReportSelf();
}

// The lift scales with the screen: 12 pixels at a height of 480, 24 at 960, and with the ratio at
// 0.5 again 12. The offset of 30 centres bars that are 60 wide. SendMsg places a bar without the
// ratio; OnProcess then moves it with the ratio on each tick.
void NonPlayerActor::PlaceBar(UIWindow* bar, bool withPixelRatio) {
  const int lift = NpcScreenHeight() * 12 / 480;
  const int y = withPixelRatio ? m_screenY + int(float(lift) * m_pixelRatio) : m_screenY + lift;
  bar->Move(m_screenX - 30, y);
  if (withPixelRatio) bar->Invalidate();
}

int NonPlayerActor::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) {
  switch (message) {
    case OM_SETUP_AT_CELL: {
      // The base class handles the entry first, so the visibility and emblem set below have the
      // last word.
      GameActor::SendMsg(sender, message, a, b, c);
      const auto* e = reinterpret_cast<const ActorEntryRecord*>(a);
      if (!e) return 0;
      // Job 139 is not in this test and stays flagged visible, but Render returns for it before
      // anything is drawn.
      m_isVisible = e->job != kPortalJob && e->job != kFountainJob && e->job != kPickAreaJob;
      SetGuildEmblem(e->guildId, e->emblemVersion);
      return 0;
    }
    case kNpcMsgShowHpBar:
      // The bar is made by the first message and reused by later ones, which only update its
      // values and place.
      if (!m_hpBar) {
        m_hpBar = new UIHpSpBar2();
        m_hpBar->Create(60, 5);
        windowMgr.PushWindow(m_hpBar);
      }
      m_hpBar->SetHp(int32_t(a), int32_t(b));
      m_hpBar->SetSp(0, 0);
      PlaceBar(m_hpBar, false);
      return 0;
    case kNpcMsgShowCompanionBar:
      if (!m_companionBar) {
        m_companionBar = new UIHpSpBar3();
        // The source is chosen only when the bar is created; a later message with another value in
        // a just moves the bar.
        if (a == 0) m_companionBar->m_source = kGaugeHomunculus;
        if (a == 1) m_companionBar->m_source = kGaugeMercenary;
        m_companionBar->Create(60, 9);
        windowMgr.PushWindow(m_companionBar);
      }
      PlaceBar(m_companionBar, false);
      return 0;
    default:
      return GameActor::SendMsg(sender, message, a, b, c);
  }
}

// Pet states 1 to 4 give actions 40, 48, 56 and 64 with talk numbers 7, 8, 9 and 5; any other
// state plays 40 with talk id 0. The talk line goes to the game mode only for the player's own
// pet. Clearing m_petState at the end makes the next stand an ordinary one.
void NonPlayerActor::PlayPetPerformance() {
  const int32_t p = m_petState;
  const int action = p == 2 ? 48 : p == 3 ? 56 : p == 4 ? 64 : 40;
  SetAction(action, 0, 1);
  const int n = p == 1 ? 7 : p == 2 ? 8 : p == 3 ? 9 : p == 4 ? 5 : 0;
  const int32_t talk =
      n ? MakePetTalkId(GetJob(), n, GetPetHungerLevel(g_session.m_petFullness)) : 0;
  if (g_session.m_petActorId != 0 && m_gid == uint32_t(g_session.m_petActorId))
    NpcModeMsg(kNpcModeMsgPetTalk, talk);
  m_petState = 0;
  ReportCell();
}

// The special jobs and plain NPCs follow their own rules first; the rest choose an action by
// state. Paths that reach the end record the state, add the view direction to the base action and
// restart the motion time. The early returns for -1 and in AS_HIT skip this, so the actor stays in
// its old state.
void NonPlayerActor::SetState(int32_t state) {
  if (state == -1) return;
  const int32_t job = GetJob();
  const uint32_t now = plat::TimeMs();
  const NpcKind kind = GetNpcKind(job);
  const bool homun = kind == NpcKind::kHomunculus, merc = kind == NpcKind::kMercenary;
  // Body states 1 and 2 hold the motion frozen even when the actor is told to walk or attack.
  const auto unfreeze = [this] {
    if (m_bodyState != 1 && m_bodyState != 2) m_isMotionFrozen = 0;
  };
  const auto iceOff = [this] {
    if (m_bodyState != 2) return;
    SendMsg(this, OM_ICE_OFF, 0, 0, 0);
    SendMsg(this, OM_ICE_SHATTER, 0, 0, 0);
  };
  if (job == kPortalJob) {
    if (!m_isPortalEffectOn && m_isBodyShown) {
      m_isPortalEffectOn = 1;
      LaunchEffect(kPortalEffect, {0, 0, 0}, 0);
    }
  } else if (job == kFountainJob) {
    m_pos.y -= float(m_ySize) * 5;
  } else if (job == kPickAreaJob) {
    // The pick area grows on each change of state; capped so it never overflows.
    m_xSize = int32_t(std::min<int64_t>(int64_t{m_xSize} * 2, kMaxPickSize));
    // A size of 3000 doubles to 6000 and is held at 4096. The product is formed in 64 bits, before
    // the cap is applied.
    m_ySize = int32_t(std::min<int64_t>(int64_t{m_ySize} * 2, kMaxPickSize));
  } else if (job == kEmptyJob) {
  } else if (kind == NpcKind::kNpc) {
    SetAction(0, 0, 0);
    ReportCell();
  } else {
    // An actor leaving a hit is put at its destination at once, before the new state starts from
    // there.
    if (m_state == AS_HIT) {
      m_pos.x = m_destX;
      m_pos.z = m_destZ;
    }
    switch (state) {
      case AS_STAND:
        m_isLyingFlat = 0;
        m_collectPickBox = 1;
        SetAction(0, 0, 0);
        if (m_petState != 0) {
          PlayPetPerformance();
          break;
        }
        // The talk timer restarts only on entering the stand, not when a standing actor is told to
        // stand again.
        if (m_state != AS_STAND) m_petTalkTime = now;
        for (CompanionBlock* cb : {&g_session.m_homun, &g_session.m_merc}) {
          if (cb->groundFlag) cb->groundX = cb->groundY = cb->groundFlag = 0;
        }
        ReportCell();
        break;
      case AS_WALK:
        unfreeze();
        SetAction(8, 0, 0);
        ReportSelf();
        break;
      case AS_ATTACK: {
        unfreeze();
        // A homunculus chooses between its two attack motions.
        const int action = homun ? (GameRand() % 2 == 0 ? 48 : 16) : merc ? 80 : 16;
        SetAction(action, 0, 1);
        // The projectile's delay is the motion speed times this frame, for example 4 * 6 = 24, so
        // the frame must be stored before the launch.
        m_attackFrame = float(GetAttackFrame());
        ReportCell();
        // Ranged monsters launch their shot, due at the hit frame; the actor does not turn.
        LaunchMonsterProjectile(uint32_t(m_targetGid), m_motionSpeed * m_attackFrame);
        break;
      }
      case AS_DEAD:
        m_frameStepMode = m_seqMode = m_timedFrameMode = 0;
        // Death lifts the freeze whatever the body state, unlike the unfreeze helper, so the dying
        // motion can play.
        m_isMotionFrozen = 0;
        iceOff();
        m_isLyingFlat = 1;
        m_collectPickBox = 0;
        SetAction(merc ? 64 : 32, 0, 1);
        ReportSelf();
        break;
      case AS_HIT:
        if (m_frameStepMode || m_seqMode || m_timedFrameMode) return;
        if (merc) {
          SetAction(48, 0, 1);
        } else if (m_curAction < 40) {
          // m_curAction is the base action plus a view direction: base 32 with direction 7 gives
          // 39 and still flinches, while 40 and above are left to play on.
          SetAction(24, 0, 1);
          ReportCell();
        } else {
          // A performance or special action is showing: it plays on, the state stays.
          ProcessAnimation();
          return;
        }
        break;
      case AS_ATTACK_STANDING:
        if (m_objectType == 9) SetAction(16, 0, 1);
        if (homun) SetAction(40, 0, 1);
        if (merc) SetAction(96, 0, 1);
        break;
      case AS_SLEEP:
        iceOff();
        m_isLyingFlat = 0;
        m_isMotionFinished = 1;
        m_isMotionFrozen = 1;
        SetAction(0, 0, 1);
        break;
      default:
        break;
    }
  }
  m_state = state;
  m_curAction = m_baseAction + GetViewDirection(m_heading);
  m_motionStartTime = now;
}

// One step per tick: the first call creates the controller, the next loads the script and asks for
// the companion bar, and later ones run the AI. While HasState stays false after a load, the load
// is repeated on each tick.
void NonPlayerActor::RunCompanionAi(int kind) {
  CompanionAiController*& controller = m_aiControllers[kind];
  if (!controller) {
    controller = new CompanionAiController(kind);
    return;
  }
  if (controller->HasState()) {
    controller->RunAiFrame(m_gid);
    return;
  }
  controller->LoadAiScript(CompanionAiController::ScriptFile(kind));
  SendMsg(this, kNpcMsgShowCompanionBar, kind, 0, 0);
}

bool NonPlayerActor::OnProcess() {
  if (!UpdateFadeOut()) return false;
  const uint32_t now = plat::TimeMs();
  if (m_useSingleColor && now - m_createTime > 100) {
    m_singleColor = kNoSingleColor;
    m_useSingleColor = 0;
  }
  bool result = true;
  switch (GetJob()) {
    case kPortalJob:
    case kEmptyJob:
      break;
    case kFountainJob:
      // This NPC's entry carries its effect id in the speed field and its period in x size.
      if (int64_t{now - m_effectTime} > int64_t{std::max(m_xSize, 0)} * 1000) {
        // With m_xSize 5 the effect repeats once more than 5000 ms have passed. A negative size
        // counts as 0, and the unsigned difference stays right when the millisecond clock wraps.
        LaunchEffect(m_moveSpeed, {0, 0, 0}, 0);
        m_effectTime = now;
      }
      break;
    case kPickAreaJob:
      ProcessTimedMsgs();
      UpdateOverheadWindows();
      result = ProcessState();
      break;
    default:
      FreezeByBodyState();
      ProcessTimedMsgs();
      if (m_color != 0xFFFFFFFF) AddColor(8, 8, 8, 8);
      UpdateOverheadWindows();
      result = ProcessState();
      break;
  }
  if (m_entryClass != 100) PlayFrameSounds();
  const CompanionBlock& homun = g_session.m_homun;
  const CompanionBlock& merc = g_session.m_merc;
  // The test for a non-zero id keeps an actor with id 0 from matching an empty companion block.
  if (homun.actorId != 0 && m_gid == uint32_t(homun.actorId)) {
    RunCompanionAi(0);
  } else if (merc.actorId != 0 && m_gid == uint32_t(merc.actorId)) {
    RunCompanionAi(1);
  }
  if (m_companionBar) PlaceBar(m_companionBar, true);
  if (m_hpBar) PlaceBar(m_hpBar, true);
  const bool marked = (homun.inSight && homun.targetId != 0 && uint32_t(homun.targetId) == m_gid) ||
                      (merc.inSight && merc.targetId != 0 && uint32_t(merc.targetId) == m_gid);
  // The mark is decided afresh on each tick, so it goes from the old target by itself when a
  // companion's target changes or the companion is out of sight.
  SendMsg(this, marked ? OM_SHOW_MARK : OM_HIDE_MARK, 0, 0, 0);
  return result;
}

void NonPlayerActor::AddProjectedPickBox(const matrix& view, float halfWidth, float halfHeight) {
  if (!g_renderer) return;
  const float p[3] = {m_pos.x, m_pos.y, m_pos.z};
  float sx = 0, sy = 0, rhw = 0;
  g_renderer->ProjectPoint(p, &view.m11, &sx, &sy, &rhw);
  // The ratio is stored in the member as well, where PlaceBar reads it. With the ratio and both
  // screen factors at 1, a half width of 50 gives a box 100 pixels wide around the projected
  // point.
  m_pixelRatio = g_renderer->GetPixelScale(rhw) / 1.34f;
  const float w = m_pixelRatio * g_renderer->GetScreenXFactor() * halfWidth;
  const float h = m_pixelRatio * g_renderer->GetScreenYFactor() * halfHeight;
  PickBox box;
  box.left = int(sx - w);
  box.right = int(sx + w);
  box.top = int(sy - h);
  box.bottom = int(sy + h);
  box.depth = rhw;
  AddPickBox(box, ScreenCoord(sx), ScreenCoord(sy));
}

void NonPlayerActor::Render(const matrix& view) {
  const int32_t job = GetJob();
  switch (job) {
    case kPortalJob:
      if (!m_isBodyShown) {
        UpdateScreenPos(view);
        return;
      }
      AddProjectedPickBox(view, 50, 50);
      // Without effects the portal shows as a large shadow.
      if (!g_session.isEffectOn) RenderShadow(view, m_zoom * 3);
      return;
    case kFountainJob:
    case kEmptyJob:
      return;
    case kPickAreaJob:
      AddProjectedPickBox(view, float(m_xSize / 2), float(m_ySize / 2));
      return;
    default:
      break;
  }
  // This range is narrower than the monster kind of GetNpcKind: job 6048 is a monster there but
  // passes false to RenderSprite here.
  const bool isMonster = job >= 1000 && job <= 2007;
  const bool merc = GetNpcKind(job) == NpcKind::kMercenary;
  // Status 184 shows the hidden: black, with their alpha.
  const std::vector<int32_t>& statuses = g_session.m_activeStatuses;
  // This has to come before the visibility test below, which would drop a hidden actor.
  // Mercenaries are left out and stay hidden even with the status active.
  if (!merc && !(m_isVisible && m_isBodyShown) &&
      std::find(statuses.begin(), statuses.end(), 184) != statuses.end()) {
    SetColor(-1, 0, 0, 0);
    RenderSprite(view, isMonster);
    return;
  }
  if (!m_isVisible) return;
  // A tinted actor casts no shadow until its colour is back to full white.
  if (m_color == 0xFFFFFFFF) RenderShadow(view, m_zoom);
  if (!m_isBodyShown) {
    UpdateScreenPos(view);
  } else if (merc) {
    RenderMercenary(view, job);
  } else {
    RenderSprite(view, isMonster);
  }
}
