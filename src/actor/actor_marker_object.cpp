// ActorMarkerObject: set-up by kind, following the owner, the animations and their ends.
#include "actor/actor_marker_object.h"

#include <algorithm>
#include <cmath>

#include "actor/actor_services.h"
#include "core/math/trig_tables.h"
#include "core/mode_manager.h"
#include "engine/formats/act_res.h"
#include "game/game_mode.h"
#include "platform/clock.h"
#include "session/tables/code_page_text.h"

namespace {

// Runs a sprite that belongs to an actor, with its look, path and lifetime chosen by m_kind.
// Messages set it up: kMsgSetKind has to come before kMsgPlace, kMsgShowNumber, kMsgFlyTo and
// kMsgAttach, since they branch on the kind. After that OnProcess first lets Follow take the
// owner's position, then gives Animate the time since m_motionStartTime and returns its answer,
// false meaning the marker has ended. m_owner is a plain pointer that kMsgOwnerGone clears, and
// the code that uses it allows for null.
constexpr int32_t kMarkerModeMsgEmotionEnd = 35;  // to the game mode when the own emotion ends
constexpr int kMarkerOwnerSignal = 77;             // to the owner of the message marks 11 and 12
constexpr int kLoopingHeldFrame = 15;              // the picture the looping emotion holds

bool KindIn(int32_t kind, std::initializer_list<int32_t> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Loading h with the fallback first means a look-up that writes no height gives the fallback back.
float GroundHeightAt(float x, float z, float fallback) {
  float h = fallback;
  actor_link::AltitudeHeight(x, z, &h);
  return h;
}

}  // namespace

// Overlay drawing is the default; kMsgSetKind switches it off for kinds 3, 5, 6, 7 and 18.
ActorMarkerObject::ActorMarkerObject() {
  m_isOverlay = 1;
  m_depthBias = -1;
}

// If the owner went first, kMsgOwnerGone has already cleared m_owner and no message is sent.
ActorMarkerObject::~ActorMarkerObject() {
  if (m_owner) m_owner->SendMsg(this, kMsgMarkerGone, 0, 0, 0);
}

// At least 1, even without an action file or with an empty action, because callers use it as a
// divisor and subtract 1 to find the last frame.
int ActorMarkerObject::FrameCount() const {
  return m_actRes ? std::max(m_actRes->GetFrameCount(m_curAction), 1) : 1;
}

// The fades are linear in time, so a late call can pass zero: 250 - 3 * 90 is -20, which becomes
// 0.
void ActorMarkerObject::SetAlpha(float alpha) {
  SetColor(std::clamp(int(alpha), 0, 255), -1, -1, -1);
}

int ActorMarkerObject::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b,
                               intptr_t c) {
  switch (message) {
    case kMsgPlace: {
      if (const auto* pos = reinterpret_cast<const vector3d*>(a)) m_pos = *pos;
      m_isVisible = 1;
      // This is time zero for the t that OnProcess computes, so placing a marker again restarts
      // its animation.
      m_motionStartTime = plat::TimeMs();
      if (const auto* picture = reinterpret_cast<const MarkerPicture*>(b)) {
        SetSprRes(picture->sprName);
        SetActRes(picture->actName);
      }
      // kLoopingAction is a marker value and not an index: action 10 is set in its place and the
      // state is recorded as looping.
      if (c == kLoopingAction) {
        SetAction(10, 0, 0);
        m_prevState = kLoopingState;
        m_color = 0xFFFF0000;
      } else {
        SetAction(int(c), 0, 1);
      }
      // A smaller y is higher, so each subtraction lifts the marker. Where m_startY is stored, it
      // is taken after the lift, because Animate works out the height from it afresh on each call.
      switch (m_kind) {
        case 3:
        case 6:
          break;
        // These two kinds stay hidden; their work is the repeated signal to the owner sent from
        // Animate.
        case 11:
        case 12:
          m_curFrame = 1;
          m_isVisible = 0;
          break;
        case 13:
          m_pos.y -= 12;
          m_zoom = m_baseZoom = 5.0f;
          m_depthBias = -5;
          m_curFrame = 0;
          m_startY = m_pos.y;
          break;
        case 15:
        case 25:
          m_pos.y -= 12;
          m_curFrame = 1;
          m_zoom = 3.0f;
          m_color = 0xFFAAAAAA;
          m_depthBias = -5;
          m_startY = m_pos.y;
          break;
        case 19:
          m_pos.y -= 12;
          m_curFrame = 0;
          m_depthBias = -5;
          m_startY = m_pos.y;
          break;
        case 24:
          m_pos.y -= 2;
          m_curFrame = 0;
          m_zoom = 1.0f;
          m_depthBias = -5;
          m_startY = m_pos.y;
          break;
        default:
          m_pos.y -= 20;
          break;
      }
      return 0;
    }
    case kMsgSetKind:
      m_ownerId = int32_t(a);
      m_kind = int32_t(b);
      switch (m_kind) {
        case 3:
          m_hasShadow = 1;
          m_isOverlay = 0;
          m_depthBias = 0;
          break;
        case 4:
          SetColor(127, 255, 0, 0);
          break;
        case 5:
        case 6:
          m_isOverlay = 0;
          m_depthBias = 5;
          break;
        case 7:
          SetColor(127, -1, -1, -1);
          m_isOverlay = 0;
          m_depthBias = 5;
          break;
        case 18:
          m_isOverlay = 0;
          m_depthBias = 0;
          break;
        default:
          break;
      }
      return 0;
    case kMsgFlyTo:
      // For the falcon m_startX and m_startZ hold a step per call, not a starting place: a target
      // 50 units away in x gives 5, added by AnimateFalcon on each call in flight.
      if (m_kind == 18) {
        if (const auto* p = reinterpret_cast<const vector3d*>(a)) {
          m_startX = (p->x - m_pos.x) * 0.1f;
          m_stepY = (p->y - m_pos.y) * 0.1f;
          m_startZ = (p->z - m_pos.z) * 0.1f;
          m_isFlying = 1;
          m_isPerched = 0;
        }
      }
      return 0;
    case kMsgOwnerGone:
      // The pointer must be dropped before anything else uses it. The kinds listed next play to
      // their own end where they are; others end now.
      m_owner = nullptr;
      if (!KindIn(m_kind, {6, 13, 14, 15, 16, 17, 21, 22, 25})) m_isDone = 1;
      // A falcon in flight needs its owner for every step: it ends with it.
      if (m_kind == 18) m_isFlying = 0;
      return 0;
    case kMsgAttach:
      // A sender that is not a GameObject leaves m_owner null, and Follow then does nothing.
      m_owner = dynamic_cast<GameObject*>(sender);
      if (!m_owner) return 0;
      // Cart and falcon start 5 units from the owner, on a side given by its heading; 5 is also
      // the distance FollowCart keeps.
      if (m_kind == 3 || m_kind == 18) {
        const int32_t h = int32_t(m_owner->m_heading);
        m_pos.x = m_owner->m_pos.x - GetSin(h) * 5;
        m_pos.z = m_owner->m_pos.z + GetCos(h) * 5;
      } else if (m_kind == 6) {
        m_pos = m_owner->m_pos;
      }
      return 0;
    case kMsgDetach:
      m_isDone = 1;
      return 0;
    case kMsgShowNumber:
      if (!KindIn(m_kind, {14, 16, 21, 22, 114})) return 0;
      SetSprRes(Korean("이팩트\\숫자.spr"));
      SetActRes(Korean("이팩트\\숫자.act"));
      SetAction(0, 0, 1);
      if (const auto* pos = reinterpret_cast<const vector3d*>(a)) m_pos = *pos;
      m_pos.y -= m_kind == 22 ? 27 : 12;
      // One marker shows one digit: b is the frame number, and a value outside 0 to 9 falls back
      // to frame 0.
      m_curFrame = b >= 0 && b <= 9 ? int32_t(b) : 0;
      m_depthBias = -2;
      m_shiftX = int32_t(c);
      m_zoom = m_baseZoom = 5.0f;
      m_isVisible = 1;
      m_motionStartTime = plat::TimeMs();
      m_startY = m_pos.y;
      return 0;
    default:
      return RenderObject::SendMsg(sender, message, a, b, c);
  }
}

// Pulls the cart as if on a rope of length 5; nearer than that it stays put. With the owner at x 0
// and the cart at x 8, d is 8, the cart moves to x 5 and m_walked grows by 3. The caller has
// checked m_owner.
void ActorMarkerObject::FollowCart() {
  const vector3d& o = m_owner->m_pos;
  FaceTo(o.x, o.z);
  const float d = DistanceTo(o.x, o.z);
  if (d > 5) {
    m_pos.x = o.x + (m_pos.x - o.x) * 5 / d;
    m_pos.z = o.z + (m_pos.z - o.z) * 5 / d;
    m_walked += d - 5;
  }
  m_curAction = m_baseAction + GetViewDirectionRounded(m_heading, true);
  // The frame comes from distance walked, not time, so the wheels stop with the cart. With
  // m_walked 20 and speed 4, 20 * 0.92 / 4 gives frame 4. The lower bound of 1 prevents a division
  // by zero.
  m_curFrame = int(m_walked * 0.92f / std::max(m_motionSpeed, 1.0f)) % FrameCount();
  m_pos.y = GroundHeightAt(m_pos.x, m_pos.z, m_pos.y);
}

// Moves the falcon when it is not in flight; AnimateFalcon steers the flight itself. Unperched, it
// closes 4% of the gap per call until within 25 units. Once perched, it goes one unit per call
// beyond 12, 5% of the gap between 3 and 12, and rests within 3. Perching lasts until kMsgFlyTo
// clears it.
void ActorMarkerObject::FollowFalcon() {
  if (m_isFlying) return;
  const vector3d& o = m_owner->m_pos;
  m_curAction = m_baseAction + GetViewDirectionRounded(m_heading, true);
  const float d = DistanceTo(o.x, o.z);
  float moved = 0;
  if (!m_isPerched) {
    m_pos.x += (o.x - m_pos.x) * 0.04f;
    m_pos.z += (o.z - m_pos.z) * 0.04f;
    moved = d * 0.04f;
    m_curFrame = 8;
    if (DistanceTo(o.x, o.z) < 25) m_isPerched = 1;
  } else if (d > 12) {
    m_pos.x += (o.x - m_pos.x) / d;
    m_pos.z += (o.z - m_pos.z) / d;
    moved = 1;
  } else if (d > 3) {
    m_pos.x += (o.x - m_pos.x) * 0.05f;
    m_pos.z += (o.z - m_pos.z) * 0.05f;
    moved = d * 0.05f;
  }
  m_walked += moved;
  FaceTo(o.x, o.z);
  // Hovers 25 above the ground. The fallback adds the 25 that is then taken off, so a failed
  // look-up leaves the height unchanged.
  m_pos.y = GroundHeightAt(m_pos.x, m_pos.z, m_pos.y + 25) - 25;
}

void ActorMarkerObject::Follow() {
  if (!m_owner) return;
  const vector3d& o = m_owner->m_pos;
  switch (m_kind) {
    case 1:
    case 2:
    case 8:
    case 9:
    case 10:
      m_pos = o;
      m_pos.y -= IsLooping() ? 10 : 20;
      break;
    case 3:
      FollowCart();
      break;
    case 4:
    case 11:
      m_pos = o;
      m_pos.y -= 15;
      break;
    case 5:
      m_pos = o;
      break;
    case 7: {
      m_pos = o;
      m_pos.y -= 15;
      m_heading = m_owner->m_heading;
      const int dir = GetViewDirection(m_heading);
      m_curAction = m_baseAction + dir;
      // The depth bias changes sign with the view: directions 0, 1, 6 and 7 get -3, and 2 to 5 get
      // 3.
      m_depthBias = dir < 2 || dir > 5 ? -3 : 3;
      break;
    }
    case 12:
    case 26:
      m_pos = o;
      m_pos.y -= 20;
      break;
    case 18:
      FollowFalcon();
      break;
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 21:
    case 22:
    case 24:
    case 25:
      // Height is left alone because Animate sets it from m_startY. The stored x and z are the
      // base for Drift, and keep the owner's last place if the owner goes.
      m_pos.x = m_startX = o.x;
      m_pos.z = m_startZ = o.z;
      break;
    case 114:
      m_pos.x = o.x;
      m_pos.z = o.z;
      break;
    default:
      break;
  }
}

// Throws a number sideways along an arc. At t = 30 the height term is 8 - 30 * (2 - 1) = -22, the
// top; at t = 60 it is back to +8, below the start. The sideways distance grows steadily with t.
void ActorMarkerObject::Drift(float t, float step) {
  // Zero means no direction chosen yet. It is picked once from the owner's heading, so a later
  // turn of the owner does not bend the arc.
  if (m_dirX == 0) {
    const int32_t h = m_owner ? int32_t(m_owner->m_heading) : 0;
    if (h >= 0 && h < 90) {
      m_dirX = -step, m_dirZ = step;
    } else if (h >= 90 && h < 180) {
      m_dirX = -step, m_dirZ = -step;
    } else if (h >= 180 && h < 270) {
      m_dirX = step, m_dirZ = -step;
    } else {
      m_dirX = step, m_dirZ = step;
    }
  }
  m_pos.x = m_startX + m_dirX * (t / 3 + 3);
  m_pos.z = m_startZ + m_dirZ * (t / 3 + 3);
  m_pos.y = m_startY + 8 - t * (2 - t / 30) + m_bounce;
  m_bounce = 4.0f / 3.0f;
}

void ActorMarkerObject::AnimateFalcon() {
  if (m_isFlying && m_owner) {
    FaceTo(m_owner->m_pos.x, m_owner->m_pos.z);
    // Having faced the owner, it turns half round to look away from it; fmod keeps the result
    // under 360, as 270 + 180 gives 90.
    m_heading = std::fmod(m_heading + 180, 360.0f);
    m_curAction = 8 + GetViewDirectionRounded(m_heading, true);
    m_pos.x += m_startX;
    m_pos.z += m_startZ;
    if (m_ticks <= 10 || m_ticks >= 25) m_pos.y += m_stepY;
    if (m_ticks >= 25) {
      // Here m_isDone marks the last part of the flight, not the end: OnProcess keeps a flying
      // falcon going and clears both flags once m_ticks passes 35, after which FollowFalcon brings
      // it back.
      m_isDone = 1;
      m_stepY *= -1.9f;
    }
    m_curFrame = 0;
  } else {
    const int period = int(m_motionSpeed);
    // The first test avoids a modulo by zero. With a period of 4, a perched falcon changes frame
    // once in 4 calls.
    if (period > 0 && m_ticks % period == 0) {
      if (m_isPerched) ++m_curFrame;
      m_ticks = 0;
    }
    if (m_curFrame >= FrameCount()) m_curFrame = 0;
  }
  ++m_ticks;
}

// Time t is in units of 24 ms, so a limit of 80 is 1.92 seconds. Kinds that return true throughout
// last until a message ends them.
bool ActorMarkerObject::Animate(float t) {
  const float speed = std::max(m_motionSpeed, 1.0f);
  switch (m_kind) {
    case 0:
    case 1:
    case 2:
    case 17: {
      if (m_kind == 1 && IsLooping()) {
        // The looping emotion holds its last picture, drawn in red and never mirrored: the
        // cleared mirror flag lives in the shared action, as every later use of it expects.
        m_curFrame = std::min(kLoopingHeldFrame, FrameCount() - 1);
        if (m_actRes && m_curAction >= 0 && size_t(m_curAction) < m_actRes->m_actions.size()) {
          std::vector<CActFrame>& frames = m_actRes->m_actions[size_t(m_curAction)];
          if (size_t(kLoopingHeldFrame) < frames.size() &&
              !frames[kLoopingHeldFrame].m_layers.empty())
            frames[kLoopingHeldFrame].m_layers[0].mirror = 0;
        }
        SetColor(255, 250, 80, 80);
        return true;
      }
      const int step = int(t / speed);
      // Plays through once: 10 frames at speed 4 end at t = 40, or 960 ms.
      if (step >= FrameCount()) {
        if (m_kind == 1 && uint32_t(m_ownerId) == actor_link::LocalPlayerId())
          if (GameMode* gm = g_modeMgr.GetGameMode()) gm->SendMsg(kMarkerModeMsgEmotionEnd, 0, 0, 0);
        return false;
      }
      m_curFrame = step % FrameCount();
      return true;
    }
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 26:
      m_curFrame = int(t / speed) % FrameCount();
      return true;
    case 6: {
      // This kind ignores m_motionSpeed and runs at 1.2 frames per unit of t.
      const int step = int(1.2f * t);
      if (step >= FrameCount()) return false;
      m_curFrame = step;
      return true;
    }
    case 11:
    case 12:
      // 34 units of t are 816 ms.
      if (int(t) % 34 == 0 && m_owner) m_owner->SendMsg(this, kMarkerOwnerSignal, 0, 0, 0);
      return true;
    case 13:
      m_pos.y = m_startY - 0.54f * t;
      SetAlpha(250 - 3 * t);
      m_zoom = 1.0f;
      return t <= 80;
    case 14:
    case 21:
      Drift(t, 0.8f);
      m_zoom = std::max(m_baseZoom - 0.24f * t, 1.2f);
      SetAlpha(250 - 3.4f * t);
      return t <= 70;
    case 15:
      Drift(t, 0.5f);
      m_zoom = std::max(m_baseZoom - 0.14400001f * t, 1.0f);
      // Once the last frame is reached it is held; before that the picture advances half a frame
      // per unit of t.
      if (m_curFrame != FrameCount() - 1) m_curFrame = int(0.5f * t) % FrameCount();
      SetAlpha(255 - 3.45f * t);
      return t <= 70;
    case 16:
      Drift(t, 0.5f);
      m_zoom = std::max(m_baseZoom - 0.24f * t, 1.3f);
      SetAlpha(250 - 3.4f * t);
      return t <= 70;
    case 18:
      AnimateFalcon();
      return true;
    case 22:
      m_pos.y = m_startY - 0.1f * t;
      // Stays at 250 until t = 90, then loses 8 per unit, reaching 10 at the limit of 120.
      SetAlpha(t > 90 ? 250 - 8 * (t - 90) : 250);
      m_zoom = std::min(m_zoom + 0.18f, 3.0f);
      return t <= 120;
    case 24:
      // The counter makes the sound play on the first step alone, placed relative to the local
      // player.
      if (m_ticks++ == 0) {
        vector3d player{0, 0, 0};
        actor_link::LocalPlayerPos(&player);
        actor_link::PlayWave(Korean("effect\\kyrie_guard.wav"), m_pos.x - player.x, 0,
                             m_pos.z - player.z, 250, 40, 1.0f);
      }
      m_curFrame = std::min(m_curFrame + 1, FrameCount() - 1);
      SetAlpha(250);
      m_zoom = 1.2f;
      return t <= 10;
    case 25:
      m_curFrame = 0;
      m_pos.y = m_startY - 0.1f * t - 15;
      // The fade reaches 0 just past t = 116, before the end at 120, so the value is held at 0.
      SetColor(std::max(0, int(t > 90 ? 210 - 8 * (t - 90) : 210)), 150, 150, 255);
      m_zoom = std::min(m_zoom + 0.15f, 2.0f);
      return t <= 120;
    case 114:
      m_pos.y = m_startY - 0.18f * t;
      SetAlpha(250 - 2 * t);
      m_zoom = std::max(m_baseZoom - 0.24f * t, 1.0f);
      return t <= 120;
    default:
      return true;
  }
}

bool ActorMarkerObject::OnProcess() {
  if (m_isDone) {
    if (m_kind != 18 || !m_isFlying) return false;
    if (m_ticks > 35) {
      m_isFlying = 0;
      m_isDone = 0;
    }
  }
  // Follow must run before Animate, because Drift reads the m_startX and m_startZ that Follow has
  // just stored.
  Follow();
  if (!KindIn(m_kind, {13, 14, 15, 16, 17, 18, 21, 22, 25, 114})) PlayFrameSounds();
  const float t = float(plat::TimeMs() - m_motionStartTime) / 24.0f;
  return Animate(t);
}
