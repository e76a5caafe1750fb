// GameMode's world input: what the windows leave of the mouse turns the camera (right drag,
// wheel) and walks the local player to the clicked ground cell.
#include <algorithm>
#include <cmath>

#include "core/option_services.h"
#include "engine/formats/gat_res.h"
#include "engine/mouse.h"
#include "engine/renderer.h"
#include "engine/sound.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "game/world_input_keys.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_name_tag.h"
#include "ui/ui_window_mgr.h"
#include "world/pick_tree.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr uint32_t kClickIntervalMs = 225;
// With the button held, ClickGround sends the walk again once more than this has passed since the
// last press or walk.
constexpr uint32_t kWalkRepeatMs = 600;
// View distance per wheel event; CameraWheel looks at the sign of the wheel and not its size, so a
// fast turn read in one poll still moves one step.
constexpr float kWheelStep = 24.3f;
constexpr uint32_t kEmblemQueueMs = 5000;
constexpr uint32_t kWindowRefreshMs = 1000;
constexpr uint32_t kActionLockMs = 5000;
constexpr int32_t kCaptureSkill = 10000;  // the monster capture: no weight check

}  // namespace

using world_input::Alt;
using world_input::Ctrl;
using world_input::LeftButton;
using world_input::RightButton;
using world_input::Shift;

// Non-zero makes ProcessInput drop one wheel turn that would have changed the armed skill's level;
// the flag is cleared as that turn is consumed.
int32_t g_shortcutWheelFlag = 0;

// OnUpdate calls this twice in a pass, so the periodic steps compare clock times instead of
// counting calls, and the mouse deltas cover the time since the previous call.
void GameMode::ProcessInput() {
  // 1. The windows take the mouse first.
  g_mouse.Poll();
  // r runs through the whole pass: CameraWheel sees the windows' raw answer, step 4 then turns 2
  // into 0, and the click handlers hand on their own result, which decides the cursor in step 12.
  int r = windowMgr.ProcessInput();
  windowMgr.OnProcess();
  // 2.
  UpdateBalloons();
  UpdateBalloonText();
  CameraDrag();
  CameraWheel(r);
  ProcessEmblemQueue();
  // 3.
  const uint32_t now = plat::TimeMs();
  // The unsigned difference stays right when the millisecond clock wraps round to 0.
  if (now - m_lastWindowRefreshTime > kWindowRefreshMs) {
    windowMgr.RefreshWindows();
    m_lastWindowRefreshTime = now;
  }
  // 4.
  if (r == 2) r = 0;
  // 5. The wheel changes the armed skill's level, unless it went to the shortcut bar.
  const int wheel = g_mouse.GetWheel();
  // CameraWheel has already returned without zooming when a skill is armed, so one wheel turn
  // cannot change both the view and the level.
  if (m_skillUseMode != 0 && wheel != 0) {
    if (!g_shortcutWheelFlag) SendMsg(wheel > 0 ? MM_WHEEL_UP : MM_WHEEL_DOWN, 1, 0, 0);
    g_shortcutWheelFlag = 0;
  }
  const int left = LeftButton();
  if (left == BTN_PRESSED) m_moveReplyCount = 0;
  // 6.
  if (left == BTN_RELEASED) {
    if (LocalPlayer* player = Player()) player->SendMsg(nullptr, OM_INPUT_RELEASED, 0, 0, 0);
    SendMsg(MM_DROP_DRAGGED, g_mouse.GetXPos(), g_mouse.GetYPos(), 0);
    if (windowMgr.WindowOf(WID_POPUPMENUWND)) windowMgr.DeleteWindow(WID_POPUPMENUWND);
    // ClickGround's held-button walk needs this flag, so a button still down from an attack click
    // does not start walking.
    m_buttonReleased = 1;
  }
  // 7.
  g_pickShiftFlag = Shift() ? 1 : 0;
  // OnUpdate empties the tree just before it renders the view, so this tests against what the last
  // drawn frame left there. The result may be null.
  const PickRect* rect = g_pickTree.HitTest(float(g_mouse.GetXPos()), float(g_mouse.GetYPos()));
  // 8, 9.
  if (!windowMgr.WindowOf(WID_EXCHANGEWND)) BuildContextMenu(rect, r);
  SnapCursorToMonster(rect, r);
  // 10.
  const bool blockingWindow =
      windowMgr.WindowOf(WID_EXCHANGEWND) || windowMgr.WindowOf(WID_ITEMSTOREWND) ||
      windowMgr.WindowOf(WID_MAILWRITEWND) || windowMgr.WindowOf(WID_MAILREADWND) ||
      windowMgr.WindowOf(WID_AUCTIONWND);
  if (!m_isBusy && !m_blockRequests && !blockingWindow) {
    // The objects get the click first. ClickGround receives their result and does not walk on
    // anything but 0 or 2, so a click an object took does not also move the player.
    r = ClickGround(DispatchObjectClick(r, rect));
    ShowTargetPointer();
  } else if (rect && r == 0) {
    ShowHoverName(rect->m_id);
  }
  // 11. Skill targeting ends after the click of this pass; a press more than 5000 ms after a
  // disconnect or quit notice releases the world's clicks from the next press on.
  if (left == BTN_PRESSED) {
    SendMsg(MM_RESET_SKILL_USE, 0, 0, 0);
    if (windowMgr.WindowOf(WID_CHATROOMENTERWND)) windowMgr.DeleteWindow(WID_CHATROOMENTERWND);
    if (now - m_actionLockTime > kActionLockMs) m_actionLock = 0;
    // Stored after ClickGround has run: its interval test needs the time of the previous press,
    // and storing this one earlier would make every press look 0 ms old and be refused.
    m_lastLButtonTime = now;
  }
  // 12.
  if (r == 0 && m_skillUseMode != 0) SetCursorAction(10);
  // While the right button is held, the cursor CameraDrag chose for turning the view must stay.
  if (r == 0 && m_skillUseMode == 0 && RightButton() != BTN_HELD) SetCursorAction(0);
  // 13.
  m_prevMouseX = g_mouse.GetXPos();
  // CameraDrag works from the difference to this position, so it is stored last; stored before the
  // drag, the difference would be 0.
  m_prevMouseY = g_mouse.GetYPos();
}

void GameMode::ShowTargetPointer() {
  // A followed actor takes precedence over the attack target, which counts only while m_attackFlag
  // is set. Id 0, or an id no longer in the world, hides the pointer.
  const int32_t id = g_followActorId ? g_followActorId : m_attackFlag ? m_attackTargetId : 0;
  GameActor* actor = id && m_world ? m_world->FindActor(uint32_t(id)) : nullptr;
  if (!actor) {
    SendMsg(MM_HIDE_TARGET_POINTER, 0, 0, 0);
    return;
  }
  ShowTargetNameBalloon(actor, id);
  if (actor->GetJob() == 45) {  // a warp portal shows no pointer
    SendMsg(MM_HIDE_TARGET_POINTER, 0, 0, 0);
    return;
  }
  // Message arguments are integers, so the coordinates travel as the bit patterns of their floats
  // and the receiver must turn them back the same way.
  SendMsg(MM_SHOW_TARGET_POINTER, FloatBits(actor->m_pos.x), FloatBits(actor->m_pos.z), 0);
}

// Fills an empty slot and leaves a filled one alone, so it can be called repeatedly. The slot must
// be nulled when the windows are removed, as EnterMap does, or it would keep a stale pointer.
void GameMode::CreateNameBalloon(UIWindow** slot) {
  if (!slot || *slot) return;
  // The class is chosen at creation: a later change of m_nameBalloonPos does not turn an existing
  // tag from horizontal to vertical.
  UINameTag* tag =
      m_nameBalloonPos == 2 || m_nameBalloonPos == 3 ? new UIVerticalNameTag() : new UINameTag();
  tag->Create(8, 8);
  windowMgr.AddWindow(tag);
  *slot = tag;
}

// The balloon's current width and height enter the calculation, so it must have its final size
// before it is placed.
void GameMode::PlaceNameBalloon(UIWindow* balloon, int32_t sx, int32_t sy, float scale,
                                bool isCharacter) {
  if (!balloon) return;
  int32_t x, y;
  NameBalloonPosition(m_nameBalloonPos, isCharacter, windowMgr.ScreenWidth(),
                      windowMgr.ScreenHeight(), balloon->m_w, balloon->m_h, scale, sx, sy, &x, &y);
  balloon->Move(x, y);
}

void GameMode::ProcessEmblemQueue() {
  const uint32_t now = plat::TimeMs();
  if (m_emblemRequestQueue.empty() || now - m_lastQueueMsgTime <= kEmblemQueueMs) return;
  // The entry is not erased here: as long as it stays first in the queue it is requested again
  // after each interval. EnterMap starts the clock, so the first request waits too.
  SendMsg(MM_REQ_GUILD_EMBLEM, *m_emblemRequestQueue.begin(), 0, 0);
  m_lastQueueMsgTime = now;
}

// Refuses from 90 percent of the weight limit and tells the player in the chat, so call it only
// when an action is really attempted. The division drops the fraction: with a limit of 2000, 1799
// gives 89 and passes, 1800 gives 90 and is refused.
bool GameMode::IsOverweightForAction(int32_t skillId) {
  if (skillId == kCaptureSkill) return false;
  // OnInit sets the limit to 0 until the server sends it; counting it as 1 avoids a division by
  // zero, and a weight of 0 still passes.
  const int64_t limit = g_session.m_maxWeight < 2 ? 1 : g_session.m_maxWeight;
  if (int64_t(g_session.m_weight) * 100 / limit < 90) return false;
  windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
  windowMgr.SendMsg(UIMGR_CHATLINE, reinterpret_cast<intptr_t>(GetMsgStr(307)), 0xFF, 0, 0);
  return true;
}

// False means there is no player or the load is too heavy. True does not prove that something was
// sent: skill modes other than 0, 2 and 4 send nothing here.
bool GameMode::AttackOrUseSkill(int32_t targetId, int32_t value) {
  LocalPlayer* player = m_world ? m_world->m_player : nullptr;
  // For a plain attack the id passed is 0, since m_skillUseId may still hold an earlier skill and
  // the capture's exemption must not carry over.
  if (!player || IsOverweightForAction(m_skillUseMode == 0 ? 0 : m_skillUseId)) return false;
  if (m_skillUseMode == 0) {
    player->SendMsg(nullptr, OM_REQ_ATTACK, targetId, value, 0);
  } else if (m_skillUseMode == 2 || m_skillUseMode == 4) {
    player->SendMsg(nullptr, OM_USE_SKILL_ON_ACTOR, targetId, m_skillUseId, m_skillUseAux);
    player->SendMsg(nullptr, OM_SET_SKILL_LEVEL, m_skillUseLevel, 0, 0);
  }
  return true;
}

void GameMode::UseSkillOnAccount(int32_t accountId) {
  // Without this test mode 0 would fall through to a plain attack on the account.
  if (m_skillUseMode != 2 && m_skillUseMode != 4) return;
  AttackOrUseSkill(accountId, 1);
}

void GameMode::ClampPitch(float* pitch, bool ctrl) const {
  // The map's own limits are entry 7 (lowest) and entry 6 (highest); std::clamp needs them in that
  // order.
  if (m_hasViewPoint) {
    *pitch = std::clamp(*pitch, float(m_viewPoint[7]), float(m_viewPoint[6]));
    return;
  }
  // Outdoors h is 20, so the pitch stays between -65 and -50.
  const float h = m_isOutdoor ? 20.0f : 10.0f;
  *pitch = std::max(*pitch, -45.0f - h);
  // Close to the target, Ctrl lifts the upper limit; outdoors it goes from -50 to -25.
  const bool near = ctrl && m_view && m_view->m_targetDistance <= 400.0f;
  *pitch = std::min(*pitch, near ? h - 45.0f : h - 70.0f);
}

void GameMode::ClampDistance(float* distance) const {
  // Entry 0 is the nearest distance and entry 1 the width of the range, not its end: 200 and 150
  // allow 200 to 350.
  if (m_hasViewPoint) {
    *distance =
        std::clamp(*distance, float(m_viewPoint[0]), float(m_viewPoint[0]) + float(m_viewPoint[1]));
    return;
  }
  // Accounts of privilege kind 5 zoom without the limits.
  if (g_session.IsAdminAccount(5)) return;
  *distance = std::clamp(*distance, kMinViewDistance,
                         m_isOutdoor ? kMaxOutdoorViewDistance : kMaxIndoorViewDistance);
}

// Moves only the view's target values. Plain dragging turns the yaw, Shift without Alt changes the
// pitch, and Ctrl otherwise changes the distance; Alt alone does nothing, which leaves Alt with a
// right press to the homunculus command.
void GameMode::CameraDrag() {
  if (!m_view) return;
  const int right = RightButton();
  const int x = g_mouse.GetXPos(), y = g_mouse.GetYPos();
  if (right == BTN_PRESSED) {
    if (windowMgr.WindowOf(WID_POPUPMENUWND)) windowMgr.DeleteWindow(WID_POPUPMENUWND);
    SendMsg(MM_CANCEL_DRAG, 0, 0, 0);
    SendMsg(MM_RESET_SKILL_USE, 0, 0, 0);
    m_dragStartX = x;
    m_dragStartY = y;
    return;
  }
  if (right == BTN_HELD) {
    const bool shift = Shift(), ctrl = Ctrl(), alt = Alt();
    if (!alt && !shift && !ctrl) {
      SetCursorAction(4);
      const float dx = float(x - m_prevMouseX);
      if (m_hasViewPoint) {
        m_view->m_targetYaw =
            std::clamp(m_view->m_targetYaw + dx, float(m_viewPoint[3]), float(m_viewPoint[4]));
      } else if (!m_isOutdoor && !g_session.IsAdminAccount(6)) {
        // Indoors the view keeps near its yaw, except for accounts of privilege kind 6.
        m_view->m_targetYaw =
            std::clamp(m_view->m_targetYaw + dx, m_indoorYaw - 20.0f, m_indoorYaw + 20.0f);
      } else {
        m_view->AddYaw(dx);
      }
      SetListenerYaw(m_view->m_targetYaw);
    } else if (shift && !alt) {
      // The halving is done in integers: 5 pixels down lower the pitch by 2, and a single pixel
      // changes nothing.
      float pitch = m_view->m_targetPitch - float((y - m_prevMouseY) / 2);
      ClampPitch(&pitch, ctrl);
      m_view->m_targetPitch = pitch;
    } else if (ctrl) {
      float distance = m_view->m_targetDistance - float((y - m_prevMouseY) / 2);
      ClampDistance(&distance);
      m_view->m_targetDistance = distance;
    }
    return;
  }
  // These resets do not go through the clamps, so maps with their own view point are left out.
  // Ctrl and Shift together reset both distance and pitch.
  if (right == BTN_DBLCLICKED && !m_hasViewPoint) {
    const bool shift = Shift(), ctrl = Ctrl();
    if (ctrl) m_view->m_targetDistance = 300;
    if (shift) m_view->m_targetPitch = -50;
    if (m_isOutdoor && !shift && !ctrl) m_view->m_targetYaw = 0;
  }
}

void GameMode::CameraWheel(int r) {
  const int wheel = g_mouse.GetWheel();
  if (!m_view || wheel == 0 || m_skillUseMode != 0) return;
  if (Shift()) {
    float pitch = m_view->m_targetPitch + (wheel > 0 ? 5.0f : -5.0f);
    ClampPitch(&pitch, Ctrl());
    m_view->m_targetPitch = pitch;
    return;
  }
  // When a window answered the mouse, the wheel belongs to it unless Ctrl is held. This r is still
  // the raw answer, so 2 blocks the zoom as well.
  if (r != 0 && !Ctrl()) return;
  float distance = m_view->m_targetDistance + (wheel > 0 ? kWheelStep : -kWheelStep);
  ClampDistance(&distance);
  m_view->m_targetDistance = distance;
}

// Writes x and y only when it returns true.
bool GameMode::FindCellUnderMouse(int32_t* x, int32_t* y) const {
  if (!m_world || !m_world->m_attr || !m_view || !g_renderer) return false;
  const C3dAttr& a = *m_world->m_attr;
  if (a.m_width <= 0 || a.m_height <= 0 || a.m_cellSize <= 0) return false;
  ray r;
  const float eye[3] = {m_view->m_eye.x, m_view->m_eye.y, m_view->m_eye.z};
  float origin[3], dir[3];
  g_renderer->GetPickRay(float(g_mouse.GetXPos()), float(g_mouse.GetYPos()), eye,
                         &m_view->m_invViewMatrix.m11, origin, dir);
  r.m_origin = {origin[0], origin[1], origin[2]};
  r.m_dir = {dir[0], dir[1], dir[2]};
  r.m_length = C3dAttr::kNoHit;
  // Walk the ray in half cells over the far plane's reach; the first cell it hits is the one.
  const float step = float(a.m_cellSize) * 0.5f;
  // No real cell has these values, so the first sample is always tested. Half-cell steps often
  // land in the same cell twice, and the check below skips the repeat.
  int32_t lastX = INT32_MIN, lastY = INT32_MIN;
  for (float t = 0; t < 3000.0f; t += step) {
    int32_t cx, cy;
    if (!WorldToCell(r.m_origin.x + r.m_dir.x * t, r.m_origin.z + r.m_dir.z * t, &cx, &cy)) break;
    if (cx == lastX && cy == lastY) continue;
    lastX = cx;
    lastY = cy;
    // The cell and its neighbours: the ray may enter a raised cell before its column.
    float best = C3dAttr::kNoHit;
    int32_t bx = 0, by = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // A negative result is a miss. Of several hits the nearest wins, as it hides the others.
        // At the map's edge the neighbours lie outside the grid, so IntersectCell has to accept
        // such cells.
        const float hit = a.IntersectCell(r, cx + dx, cy + dy);
        if (hit >= 0 && hit < best) {
          best = hit;
          bx = cx + dx;
          by = cy + dy;
        }
      }
    if (best < C3dAttr::kNoHit) {
      *x = bx;
      *y = by;
      return true;
    }
  }
  return false;
}

// True means the click was meant for the companion and ClickGround must stop. The mercenary
// listens to the left button, the homunculus to the right.
bool GameMode::CompanionGroundCommand(bool mercenary, int32_t x, int32_t y) {
  CompanionBlock& block = mercenary ? g_session.m_merc : g_session.m_homun;
  auto& state = block.command;  // target, cell x, cell y, cell given, Alt click taken, remembered
  const int press = mercenary ? LeftButton() : RightButton();
  if (Alt() && press == BTN_PRESSED) {
    if (state[4]) {  // the press already went to an actor
      state[4] = 0;
      return true;
    }
    // With Shift the order is passed on with the flag set, and the remembered target and cell stay
    // as they are.
    if (Shift()) {
      CommandCompanion(mercenary, true, {1, x, y, 0, 0, 0});
      return true;
    }
    state[1] = x;
    state[2] = y;
    state[0] = state[5] = 0;
    CommandCompanion(mercenary, false, {1, x, y, 0, 0, 0});
    state[3] = 1;
    return true;
  }
  // A press without Alt drops the companion's stored orders but returns false, so the same click
  // can still walk the player.
  if (press == BTN_PRESSED) {
    if (mercenary)
      g_session.ClearMercenaryInfo();
    else
      g_session.ClearHomunInfo();
  }
  return false;
}

// Takes the result of the object click and returns it, changed to 1 when a ground skill used the
// click. Modes 2 to 4 do not aim at a cell and leave at once.
int GameMode::ClickGround(int r) {
  if (m_skillUseMode == 2 || m_skillUseMode == 3 || m_skillUseMode == 4) return r;
  int32_t x, y;
  if (!FindCellUnderMouse(&x, &y)) return r;
  const int left = LeftButton();
  // 2, 3. The companions' Alt clicks on the ground.
  if (g_session.m_homun.inSight && CompanionGroundCommand(false, x, y)) return r;
  if (g_session.m_merc.inSight) {
    if (CompanionGroundCommand(true, x, y)) return r;
    if (m_skillUseMode == 1 && m_skillUseId >= 8200 && m_skillUseId <= 8240) {
      GameActor* merc = FindWorldActor(g_session.m_merc.actorId);
      if (merc && merc->m_aiControllers[1] &&
          (merc->m_state == AS_STAND || merc->m_state == AS_WALK || merc->m_state == AS_HIT)) {
        CommandCompanion(true, false, {8, x, y, m_skillUseLevel, m_skillUseId, 0});
        return 1;
      }
    }
  }
  LocalPlayer* player = Player();
  // 4. The ground skill's cell.
  if (m_skillUseMode == 1 && left == BTN_PRESSED && (r == 0 || r == 2)) {
    // Set even without a player: the click is spent, and the test in step 5 then keeps it from
    // walking as well.
    r = 1;
    if (player) {
      player->SendMsg(nullptr, OM_USE_SKILL_ON_CELL, m_skillUseId, x, y);
      player->SendMsg(nullptr, OM_SET_SKILL_LEVEL, m_skillUseLevel, 0, 0);
    }
  }
  // 5.
  if (Ctrl() || m_actionLock || (r != 0 && r != 2) || m_dragType != 0) return r;
  // 6. The walk-cell option (Alt+Home) marks the cell for the view.
  if (g_session.m_isCellCursor) MarkWalkCell(x, y);
  const uint32_t now = plat::TimeMs();
  // 7. Holding the button repeats the walk, once released since the last attack click, while
  // the player carries out no action of its own.
  const bool repeat = player && player->m_pendingAction == LocalPlayer::PA_NONE &&
                      left == BTN_HELD && now - m_lastLButtonTime > kWalkRepeatMs &&
                      m_buttonReleased;
  // 8.
  const bool press = left == BTN_PRESSED && RightButton() != BTN_HELD &&
                     now - m_lastLButtonTime > kClickIntervalMs;
  if (!press && !repeat) return r;
  // Presses and repeats restart the same clock: after a press at 1000 ms the held walk can repeat
  // from 1601, and a new press counts from 1226.
  m_lastLButtonTime = now;
  if (!player) return r;
  // With Shift, in a chat room or sitting the character only turns.
  if (Shift() || windowMgr.WindowOf(WID_CHATROOMWND) || player->m_state == AS_SIT) {
    player->SendMsg(nullptr, OM_TURN_TO_CELL, x, y, 0);
    return r;
  }
  // FindWalkableNear may replace x and y with a nearby cell, so the walk below can go elsewhere
  // than the clicked one; if it finds none, the click does nothing.
  if (!CanWalkTo(x, y) && !FindWalkableNear(&x, &y)) return r;
  if (windowMgr.WindowOf(WID_POPUPMENUWND)) windowMgr.DeleteWindow(WID_POPUPMENUWND);
  player->SendMsg(nullptr, OM_WALK_TO_CELL, x, y, 0);
  return r;
}
