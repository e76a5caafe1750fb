// GameMode's small object services: the attached display object, where a name balloon stands
// beside its object, and following another actor.
#include <algorithm>

#include "engine/mouse.h"
#include "game/attached_display_object.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "platform/clock.h"
#include "session/tables/code_page_text.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

// Actor id being followed; 0 means nobody, which also makes UpdateFollow return at once.
int32_t g_followActorId = 0;
uint32_t g_followStepTime = 0;
// Clock value at which the followed actor was first found missing; 0 means it was present at the
// last lookup.
uint32_t g_followLostTime = 0;

namespace {
constexpr uint32_t kFollowStepMs = 1000;
constexpr uint32_t kFollowLostMs = 10000;
}  // namespace

namespace {

// The marker kinds: sprite and action files (UTF-8 here), action index and marker type.
struct MarkerRow {
  int32_t kind;
  const char* spr;
  const char* act;
  int32_t action, type;
};
// Rows are found by their kind field, not by index: 15 has no row, so kind 16 sits at index 15.
// Several kinds may share one type, as 0 and 16 to 19 share type 3.
constexpr MarkerRow kMarkerRows[] = {
    {0, "이팩트\\mvp.spr", "이팩트\\mvp.act", 0, 2},
    {1, "이팩트\\손수레.spr", "이팩트\\손수레.act", 0, 3},
    {2, "이팩트\\emotion.spr", "이팩트\\emotion.act", 8, 4},
    {3, "이팩트\\얼음땡.spr", "이팩트\\얼음땡.act", 0, 5},
    {4, "이팩트\\얼음땡.spr", "이팩트\\얼음땡.act", 1, 6},
    {5, "이팩트\\smoke.spr", "이팩트\\smoke.act", 0, 6},
    {6, "이팩트\\Status-curse.spr", "이팩트\\Status-curse.act", 0, 7},
    {7, "이팩트\\Status-sleep.spr", "이팩트\\Status-sleep.act", 0, 8},
    {8, "이팩트\\Status-stun.spr", "이팩트\\Status-stun.act", 0, 9},
    {9, "이팩트\\emotion.spr", "이팩트\\emotion.act", 10, 10},
    {10, "이팩트\\msg.spr", "이팩트\\msg.act", 1, 11},
    {11, "이팩트\\msg.spr", "이팩트\\msg.act", 2, 12},
    {12, "이팩트\\msg.spr", "이팩트\\msg.act", 2, 15},
    {13, "이팩트\\msg.spr", "이팩트\\msg.act", 3, 17},
    {14, "이팩트\\매.spr", "이팩트\\매.act", 0, 18},
    {16, "이팩트\\손수레1.spr", "이팩트\\손수레1.act", 0, 3},
    {17, "이팩트\\손수레2.spr", "이팩트\\손수레2.act", 0, 3},
    {18, "이팩트\\손수레3.spr", "이팩트\\손수레3.act", 0, 3},
    {19, "이팩트\\손수레4.spr", "이팩트\\손수레4.act", 0, 3},
    {20, "이팩트\\msg.spr", "이팩트\\msg.act", 1, 24},
    {21, "이팩트\\슈노손수레.spr", "이팩트\\슈노손수레.act", 0, 3},
    {22, "이팩트\\bluemsg.spr", "이팩트\\msg.act", 2, 25},
    {23, "이팩트\\매2.spr", "이팩트\\매2.act", 0, 18},
    {24, "이팩트\\매.spr", "이팩트\\베이비매.act", 0, 18},
    {25, "이팩트\\손수레.spr", "이팩트\\베이비손수레.act", 0, 3},
    {26, "이팩트\\손수레1.spr", "이팩트\\베이비손수레1.act", 0, 3},
    {27, "이팩트\\손수레2.spr", "이팩트\\베이비손수레2.act", 0, 3},
    {28, "이팩트\\손수레3.spr", "이팩트\\베이비손수레3.act", 0, 3},
    {29, "이팩트\\손수레4.spr", "이팩트\\베이비손수레4.act", 0, 3},
    {30, "이팩트\\슈노손수레.spr", "이팩트\\베이비슈노손수레.act", 0, 3},
    {31, "cursors.spr", "cursors.act", 10, 26},
    {32, "몬스터\\demon_pungus.spr", "몬스터\\demon_pungus.act", 0, 18},
    {33, "몬스터\\explosion.spr", "몬스터\\explosion.act", 0, 18},
    {34, "몬스터\\lude.spr", "몬스터\\lude.act", 0, 18},
};
// Kind 15 and every kind outside the table.
constexpr MarkerRow kDefaultMarker = {15, "이팩트\\msg.spr", "이팩트\\msg.act", 0, 0};

}  // namespace

GameMode::MarkerKind GameMode::GetMarkerKind(int32_t kind) {
  const MarkerRow* row = &kDefaultMarker;
  // The scan runs to the end without a break, so a repeated kind would take its last row. Kind 4
  // gives action 1 and type 6; kind 99 keeps the default row with action 0 and type 0.
  for (const MarkerRow& r : kMarkerRows)
    if (r.kind == kind) row = &r;
  return MarkerKind{Korean(row->spr), Korean(row->act), row->action, row->type};
}

// Maps an emotion number to its action index, and gives 0 outside 1 to 80. The order differs in
// places: 4 becomes 5, 14 becomes 4, and 10 becomes 12. Because 34 leaves the sequence, everything
// after it moves down by one, so 35 gives 34 and 80 gives 79.
int32_t GameMode::EmotionAction(int32_t emotion) {
  if (emotion >= 1 && emotion <= 3) return emotion;
  if (emotion >= 4 && emotion <= 9) return emotion + 1;
  if (emotion == 10) return 12;
  if (emotion == 11) return 11;
  if (emotion == 12 || emotion == 13) return emotion + 1;
  if (emotion == 14) return 4;
  if (emotion >= 15 && emotion <= 33) return emotion;
  if (emotion == 34) return 1000;  // a marker of its own
  if (emotion >= 35 && emotion <= 80) return emotion - 1;
  return 0;
}

// Returns null without a world, so callers must check. Otherwise the pointer is the same object
// that the world's list now holds.
AttachedDisplayObject* GameMode::AddDisplayObject(const vector3d& pos, int32_t effectId,
                                                  int32_t lifetime, int32_t value) {
  if (!m_world) return nullptr;
  auto* object = new AttachedDisplayObject();
  m_world->m_objectList.push_back(object);
  object->SendMsgEx(nullptr, AttachedDisplayObject::kPlaceMessage, pos, effectId, lifetime, value);
  return object;
}

// Finds the balloon's top left corner from the object's screen point. Offsets are written for a
// 640 by 480 screen and grow with the real size; scale applies to them but not to the balloon's
// own w and h. The upper limit is applied last, so a balloon too wide for both limits keeps to the
// right one.
void GameMode::NameBalloonPosition(int32_t pos, bool isCharacter, int32_t screenW,
                                   int32_t screenH, int32_t w, int32_t h, float scale, int32_t sx,
                                   int32_t sy, int32_t* x, int32_t* y) {
  // Objects other than characters always stand their balloon below.
  const int32_t p = isCharacter ? pos : 0;
  int32_t dx = 0, dy = 0;
  switch (p) {
    case 1:
      dx = -(w / 2);
      // Multiplying before dividing keeps the integer fraction: a height of 600 gives -125 at
      // scale 1, where 600 / 480 first would give -100.
      dy = int32_t(scale * float(-100 * screenH / 480));
      break;
    case 2:
    case 3:
      // With p 2, screenW 1280, w 100 and scale 1 this is -60 - 50 = -110; p 3 gives 60 - 50 = 10.
      dx = int32_t(scale * float((p == 2 ? -30 : 30) * screenW / 640) - float(w / 2));
      dy = int32_t(scale * float(-25 * screenH / 480) - float(h / 2));
      break;
    default:
      dx = -(w / 2);
      dy = int32_t(scale * float(20 * screenH / 480));
      break;
  }
  // Up to 3 pixels beyond each screen edge.
  *x = std::min(std::max(sx + dx, -3), screenW - w + 3);
  *y = std::min(std::max(sy + dy, -3), screenH - h + 3);
}

void GameMode::UpdateFollow() {
  if (g_followActorId == 0) return;
  const int left = g_mouse.IsSwapped() ? g_mouse.GetRBtn() : g_mouse.GetLBtn();
  if (left != BTN_UP) {  // any left click ends following
    g_followActorId = 0;
    g_followStepTime = g_followLostTime = 0;
    return;
  }
  const uint32_t now = plat::TimeMs();
  GameActor* actor = m_world ? m_world->FindActor(uint32_t(g_followActorId)) : nullptr;
  if (!actor) {
    if (g_followLostTime == 0) g_followLostTime = now;
    // Unsigned subtraction keeps the interval right when the clock wraps. An actor first missed at
    // 5000 is given up once the clock passes 15000.
    if (now - g_followLostTime > kFollowLostMs) {
      g_followActorId = 0;
      g_followStepTime = g_followLostTime = 0;
    }
    return;
  }
  // Clearing this on every sighting keeps separate short absences from adding up to the limit.
  g_followLostTime = 0;
  if (now - g_followStepTime <= kFollowStepMs) return;
  // Stamped before the checks below, so an attempt that fails also waits out the full interval.
  g_followStepTime = now;
  int32_t x, y;
  // Finding the actor already proved that m_world is set; the player still needs its own check.
  if (!WorldToCell(actor->m_pos.x, actor->m_pos.z, &x, &y) || !m_world->m_player) return;
  // In a chat room or sitting the character only turns toward the actor.
  if (windowMgr.WindowOf(WID_CHATROOMWND) || m_world->m_player->m_state == AS_SIT) {
    m_world->m_player->SendMsg(nullptr, OM_TURN_TO_CELL, x, y, 0);
    return;
  }
  // FindWalkableNear receives the addresses of x and y, so the walk below may go to a different
  // cell than the actor's.
  if (CanWalkTo(x, y) || FindWalkableNear(&x, &y)) {
    if (windowMgr.WindowOf(WID_POPUPMENUWND)) windowMgr.DeleteWindow(WID_POPUPMENUWND);
    m_world->m_player->SendMsg(nullptr, OM_WALK_TO_CELL, x, y, 0);
  }
}
