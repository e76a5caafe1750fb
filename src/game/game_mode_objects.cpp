// GameMode's small object services: the attached display object, where a name balloon stands
// beside its object, and following another actor.
#include <algorithm>

#include "engine/mouse.h"
#include "game/attached_display_object.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "platform/clock.h"
#include "world/world.h"

int32_t g_followActorId = 0;
uint32_t g_followStepTime = 0;
uint32_t g_followLostTime = 0;

namespace {
constexpr uint32_t kFollowStepMs = 1000;
constexpr uint32_t kFollowLostMs = 10000;
}  // namespace

AttachedDisplayObject* GameMode::AddDisplayObject(const vector3d& pos, int32_t effectId,
                                                  int32_t lifetime, int32_t value) {
  if (!m_world) return nullptr;
  auto* object = new AttachedDisplayObject();
  m_world->m_objectList.push_back(object);
  object->SendMsgEx(nullptr, AttachedDisplayObject::kPlaceMessage, pos, effectId, lifetime, value);
  return object;
}

void GameMode::NameBalloonPosition(int32_t pos, bool isCharacter, int32_t screenW,
                                   int32_t screenH, int32_t w, int32_t h, float scale, int32_t sx,
                                   int32_t sy, int32_t* x, int32_t* y) {
  // Objects other than characters always stand their balloon below.
  const int32_t p = isCharacter ? pos : 0;
  int32_t dx = 0, dy = 0;
  switch (p) {
    case 1:
      dx = -(w / 2);
      dy = int32_t(scale * float(-100 * screenH / 480));
      break;
    case 2:
    case 3:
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
    if (now - g_followLostTime > kFollowLostMs) {
      g_followActorId = 0;
      g_followStepTime = g_followLostTime = 0;
    }
    return;
  }
  g_followLostTime = 0;
  if (now - g_followStepTime <= kFollowStepMs) return;
  g_followStepTime = now;
  int32_t x, y;
  if (!WorldToCell(actor->m_pos.x, actor->m_pos.z, &x, &y) || !m_world->m_player) return;
  if (CanWalkTo(x, y) || FindWalkableNear(&x, &y))
    m_world->m_player->SendMsg(nullptr, OM_WALK_TO_CELL, x, y, 0);
}
