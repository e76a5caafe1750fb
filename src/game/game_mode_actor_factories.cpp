// The game mode's factories as the actors reach them (ActorServices): the display objects over an
// actor are markers of the kinds table, its emotions emotion markers, its miss marks plain message
// markers in the mark's colour, a digit a bare marker and its fading copy an afterimage; beside
// them the guild-emblem overlay and the pick preference of the world input.
#include "actor/actor_services.h"
#include "actor/game_actor.h"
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
    return m_objectMakers.marker ? m_objectMakers.marker() : nullptr;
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
  // Inverted while exactly one of the two holds: Shift is down, or a support skill is aimed.
  s.pickPreferenceInverted = [] { return (g_pickShiftFlag != 0) != (g_pickSupportSkillFlag != 0); };
}
