// The game mode's factories as the actors reach them (ActorServices): the display objects over an
// actor are markers of the kinds table, its emotions emotion markers, its miss marks plain message
// markers in the mark's colour, a digit a bare marker and its fading copy an afterimage; beside
// them the guild-emblem overlay, the monsters' attack sprites and projectiles, and the pick
// preference of the world input.
#include "actor/actor_marker_object.h"
#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "effect/missile_object.h"
#include "effect/monster_attack_effect_object.h"
#include "game/game_mode.h"

namespace {
// The plain message marker of the kinds table (kind 15).
constexpr int32_t kMessageMarkerKind = 15;
}  // namespace

void GameMode::BindActorFactories(bool on) {
  ActorServices& s = GetActorServices();
  if (!on) {
    s.addOverheadObject = nullptr;
    s.addEmotionObject = nullptr;
    s.addActorMarker = nullptr;
    s.newDigitMarker = nullptr;
    s.addFadingCopy = nullptr;
    s.attachBitmapOverlay = nullptr;
    s.pickPreferenceInverted = nullptr;
    s.addMonsterAttackEffect = nullptr;
    s.addMarkerObject = nullptr;
    return;
  }
  s.addOverheadObject = [this](int32_t kind, GameActor* owner) {
    return AddActorMarker(kind, owner, int32_t(owner->m_gid));
  };
  s.addEmotionObject = [this](GameActor* owner, int32_t emotion) {
    return AddEmotionMarker(owner, emotion, int32_t(owner->m_gid));
  };
  s.addActorMarker = [this](GameActor* owner, int32_t value) {
    WorldObject* marker = AddActorMarker(kMessageMarkerKind, owner, int32_t(owner->m_gid));
    if (auto* picture = dynamic_cast<GameObject*>(marker)) picture->m_color = uint32_t(value);
    return marker;
  };
  s.newDigitMarker = [this]() -> WorldObject* {
    return m_objectMakers.marker ? m_objectMakers.marker() : new ActorMarkerObject();
  };
  s.addFadingCopy = [this](const vector3d& pos, const char* actName, const char* sprName,
                           int32_t baseAction, int32_t frame, float heading) {
    FadingSpriteSetup setup;
    setup.pos = pos;
    setup.sprName = sprName;
    setup.actName = actName;
    setup.baseAction = baseAction;
    setup.frame = frame;
    setup.heading = heading;
    AddFadingSprite(setup);
  };
  s.attachBitmapOverlay = [this](GameActor* actor, int32_t guildId, int32_t version) {
    AttachBitmapOverlay(actor, guildId, version);
  };
  s.addMonsterAttackEffect = [](uint32_t targetGid, int32_t job) {
    auto* o = new MonsterAttackEffectObject();
    o->SendMsg(nullptr, OM_PLACE, intptr_t(targetGid), 0, job);
    if (!actor_link::AddObject(o)) delete o;
  };
  // The value is the shot's start delay in 24-millisecond steps.
  s.addMarkerObject = [](const vector3d& from, uint32_t targetGid, float value, int32_t job) {
    auto* o = new MissileObject();
    const float start[3] = {from.x, from.y, from.z};
    o->SendMsgEx(OM_PLACE, reinterpret_cast<intptr_t>(start), intptr_t(targetGid),
                 reinterpret_cast<intptr_t>(&value), job);
    if (!actor_link::AddObject(o)) delete o;
  };
  // Inverted while exactly one of the two holds: Shift is down, or a support skill is aimed.
  s.pickPreferenceInverted = [] { return (g_pickShiftFlag != 0) != (g_pickSupportSkillFlag != 0); };
}
