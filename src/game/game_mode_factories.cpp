// GameMode's world-object factories: the actor of a non-player job, the markers shown over actors
// (by kind, chat balloons, emotions), afterimages, and the dragged item's id text.
#include <cstring>

#include "actor/actor_messages.h"
#include "actor/actor_marker_object.h"
#include "actor/game_actor.h"
#include "actor/granny_actor.h"
#include "actor/non_player_actor.h"
#include "effect/fading_sprite_object.h"
#include "effect/missile_object.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "world/world.h"

namespace {

// Marker types of the chat-balloon and emotion markers.
constexpr int32_t kChatBalloonType = 13;
constexpr int32_t kEmotionType = 1;

}  // namespace

GameActor* GameMode::NewActorByJob(int32_t job) {
  const char* className = g_session.GetJobName(job);
  if (std::strstr(className, ".gr2"))
    return m_objectMakers.modelActor ? m_objectMakers.modelActor(className)
                                     : new GrannyActor(className);
  return m_objectMakers.nonPlayerActor ? m_objectMakers.nonPlayerActor() : new NonPlayerActor();
}

namespace {

// A marker made, listed and set up: message 22 (value, type, 0), then 14 (the owner's position,
// the picture, the action index).
WorldObject* PlaceMarker(World* world, const GameMode::WorldObjectMakers& makers,
                         GameObject* owner, int32_t value, int32_t type, const char* spr,
                         const char* act, int32_t action) {
  if (!world || !owner) return nullptr;
  WorldObject* marker = makers.marker ? makers.marker() : new ActorMarkerObject();
  if (!marker) return nullptr;
  world->m_objectList.push_back(marker);
  const MarkerPicture picture{spr, act};
  marker->SendMsg(nullptr, OM_SET_MARKER_KIND, value, type, 0);
  marker->SendMsg(nullptr, OM_PLACE, reinterpret_cast<intptr_t>(&owner->m_pos),
                  reinterpret_cast<intptr_t>(&picture), action);
  return marker;
}

}  // namespace

WorldObject* GameMode::AddActorMarker(int32_t kind, GameObject* owner, int32_t value) {
  const MarkerKind k = GetMarkerKind(kind);
  return PlaceMarker(m_world, m_objectMakers, owner, value, k.type, k.spr, k.act, k.action);
}

WorldObject* GameMode::AddChatBalloonMarker(GameObject* owner, int32_t number, int32_t value) {
  // The balloon's number has no field in the marker: its picture is the plain message mark.
  (void)number;
  return PlaceMarker(m_world, m_objectMakers, owner, value, kChatBalloonType,
                     Korean("이팩트\\msg.spr"), Korean("이팩트\\msg.act"), 0);
}

WorldObject* GameMode::AddEmotionMarker(GameObject* owner, int32_t emotion, int32_t value) {
  return PlaceMarker(m_world, m_objectMakers, owner, value, kEmotionType,
                     Korean("이팩트\\emotion.spr"), Korean("이팩트\\emotion.act"),
                     EmotionAction(emotion));
}

WorldObject* GameMode::AddFadingSprite(const FadingSpriteSetup& setup) {
  if (!m_world) return nullptr;
  WorldObject* copy = nullptr;
  if (m_objectMakers.fadingSprite) {
    copy = m_objectMakers.fadingSprite(setup);
  } else {
    auto* fading = new FadingSpriteObject();
    fading->m_pos = setup.pos;
    fading->SetSprRes(setup.sprName);
    fading->SetActRes(setup.actName);
    fading->m_baseAction = fading->m_curAction = setup.baseAction;
    fading->m_curFrame = setup.frame;
    fading->m_heading = setup.heading;
    copy = fading;
  }
  if (copy) AddToSecondList(copy);
  return copy;
}

WorldObject* GameMode::AddSpriteObject(const SpriteObjectSetup& setup) {
  if (!m_world) return nullptr;
  WorldObject* sprite = nullptr;
  if (m_objectMakers.spriteObject) {
    sprite = m_objectMakers.spriteObject(setup);
  } else {
    // A projectile between the two points; the float is its start delay in steps.
    auto* missile = new MissileObject();
    float delay = setup.speed;
    missile->SendMsgEx(MissileObject::kMissileFromPoints, reinterpret_cast<intptr_t>(&setup.from),
                       reinterpret_cast<intptr_t>(&setup.to), reinterpret_cast<intptr_t>(&delay),
                       0);
    sprite = missile;
  }
  if (sprite) m_world->AddObject(sprite);
  return sprite;
}

void GameMode::AddToSecondList(WorldObject* object) {
  if (m_world && object) m_world->m_objectList.push_back(object);
}

void GameMode::SendToMousePointer(intptr_t data) {
  if (m_mousePointer) m_mousePointer->SendMsg(nullptr, 2, data, 0, 0);
}

const char* GameMode::GetDraggedItemName() {
  if (m_dragType == 1 || m_dragType == 2) {
    const ItemInfo item = m_dragType == 1 ? g_session.GetInventoryItem(m_dragInfo.index)
                                          : g_session.GetEquipItem(m_dragInfo.slot);
    // A missing item comes back as the empty record.
    if (item.m_itemIndex == 0 && item.m_itemType == 0 && item.m_itemName.empty()) return nullptr;
    m_draggedItemName = item.m_itemName;
    return m_draggedItemName.c_str();
  }
  return m_dragInfo.itemIdText.empty() ? nullptr : m_dragInfo.itemIdText.c_str();
}
