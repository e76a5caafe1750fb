// The recording stand-in for the game mode's object factories.
#include "support/recording_actor_factories.h"

#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/game_actor.h"

namespace qftest {

// Puts recording lambdas into the global actor services, so that code asking for display objects
// gets recorded ones and effect requests are only logged. Each object made is remembered in
// creation order and, digits aside, also appended to the caller's list. An object stores each
// message it receives whole, and attach, marker-kind and number messages also update its fields,
// where the latest one wins. The lambdas keep the recorder's address, so it must outlive any call
// through the services; its destructor sets those members back to null.
int RecordedDisplayObject::SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b,
                                   intptr_t c) {
  msgs.push_back({sender, message, a, b, c});
  if (message == OM_ATTACH) owner = sender;
  if (message == OM_SET_MARKER_KIND) kind = int32_t(b);
  if (message == OM_SHOW_NUMBER) {
    digit = int32_t(b);
    offset = int32_t(c);
  }
  return 0;
}

int RecordedDisplayObject::Count(int message) const {
  int n = 0;
  for (const Msg& m : msgs) n += m.message == message;
  return n;
}

RecordingActorFactories::RecordingActorFactories(std::list<WorldObject*>* list) : objects(list) {
  ActorServices& s = GetActorServices();
  const auto make = [this](const char* factory, int32_t kind, const vector3d& pos, uint32_t gid,
                           bool listed) {
    auto* o = new RecordedDisplayObject();
    o->factory = factory;
    o->kind = kind;
    o->pos = pos;
    o->gid = gid;
    if (listed) objects->push_back(o);
    // A digit goes on no list, so this entry is the only one kept here for it.
    made.push_back(o);
    return o;
  };
  s.addOverheadObject = [make](int32_t kind, GameActor* owner) -> WorldObject* {
    // Position and gid are copied at creation, so a later move of the owner does not show in the
    // record.
    return make("overhead", kind, owner->m_pos, owner->m_gid, true);
  };
  s.addEmotionObject = [make](GameActor* owner, int32_t emotion) -> WorldObject* {
    return make("emotion", emotion, owner->m_pos, owner->m_gid, true);
  };
  s.addActorMarker = [make](GameActor* owner, int32_t value) -> WorldObject* {
    return make("marker", value, owner->m_pos, owner->m_gid, true);
  };
  s.newDigitMarker = [make]() -> WorldObject* { return make("digit", -1, {0, 0, 0}, 0, false); };
  s.addFadingCopy = [this](const vector3d&, const char* act, const char* spr, int32_t, int32_t,
                           float) { calls.push_back({"fading", 0, 0, 0, act, spr}); };
  s.addMonsterAttackEffect = [this](uint32_t target, int32_t job) {
    calls.push_back({"monsterAttack", job, target, 0, "", ""});
  };
  s.addMarkerObject = [this](const vector3d&, uint32_t target, float value, int32_t job) {
    calls.push_back({"projectile", job, target, value, "", ""});
  };
  s.removeObject = [this](WorldObject* o) {
    objects->remove(o);
    // The entry is nulled, not erased, so the other objects keep their index in `made` and no
    // pointer to the deleted object stays behind.
    for (auto& m : made)
      if (m == o) m = nullptr;
    delete o;
  };
}

RecordingActorFactories::~RecordingActorFactories() {
  ActorServices& s = GetActorServices();
  s.addOverheadObject = nullptr;
  s.addEmotionObject = nullptr;
  s.addActorMarker = nullptr;
  s.newDigitMarker = nullptr;
  s.addFadingCopy = nullptr;
  s.addMonsterAttackEffect = nullptr;
  s.addMarkerObject = nullptr;
  s.removeObject = nullptr;
}

std::vector<RecordedDisplayObject*> RecordingActorFactories::Made(
    const std::string& factory) const {
  std::vector<RecordedDisplayObject*> out;
  for (RecordedDisplayObject* o : made)
    if (o && o->factory == factory) out.push_back(o);
  return out;
}

}  // namespace qftest
