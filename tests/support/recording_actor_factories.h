// A stand-in for the game mode's object factories that the actors call (ActorServices): each
// object asked for is a RecordedDisplayObject appended to the given object list (which owns it),
// keeping what it was made for and every message it was sent; fading copies and projectiles are
// recorded as calls.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "actor/game_object.h"
#include "core/math/vector3d.h"

class WorldObject;

namespace qftest {

class RecordedDisplayObject : public GameObject {
 public:
  struct Msg {
    WorldObject* sender;
    int message;
    intptr_t a, b, c;
  };
  bool OnProcess() override { return true; }
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  int Count(int message) const;

  std::string factory;  // "overhead", "emotion", "marker" or "digit"
  int32_t kind = -1;    // the overhead kind, the emotion, the marker's value; a digit's marker kind
  int32_t digit = -1, offset = 0;  // OM_SHOW_NUMBER
  uint32_t gid = 0;
  vector3d pos{0, 0, 0};
  WorldObject* owner = nullptr;  // the sender of OM_ATTACH
  std::vector<Msg> msgs;
};

class RecordingActorFactories {
 public:
  // Binds the factory members of the actor services; the destructor unbinds them.
  explicit RecordingActorFactories(std::list<WorldObject*>* objects);
  ~RecordingActorFactories();
  RecordingActorFactories(const RecordingActorFactories&) = delete;
  RecordingActorFactories& operator=(const RecordingActorFactories&) = delete;

  // The objects made by one factory, in order.
  std::vector<RecordedDisplayObject*> Made(const std::string& factory) const;

  struct Call {
    std::string what;  // "fading", "monsterAttack" or "projectile"
    int32_t job = 0;
    uint32_t target = 0;
    float value = 0;
    std::string act, spr;
  };
  std::list<WorldObject*>* objects;
  std::vector<RecordedDisplayObject*> made;
  std::vector<Call> calls;
};

}  // namespace qftest
