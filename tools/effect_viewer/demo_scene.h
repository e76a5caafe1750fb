// What a primitive demonstration of the effect viewer asks of its scene: the camera, the actors
// the primitives find (a target by id, a local player) and a step run after every world tick.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "actor/game_actor.h"

class EffectObject;
class EffectPrimitive;
class WorldObject;

namespace viewer {

// The kit's textures the demonstrations draw with.
inline constexpr const char* kRingTexture = "effect\\kit_ring.bmp";
inline constexpr const char* kStarTexture = "effect\\kit_star.bmp";
inline constexpr const char* kTargetTexture = "effect\\magic_target.tga";

// An actor that stands where the demonstration puts it.
class StandingActor : public GameActor {
 public:
  bool OnProcess() override { return true; }
};
// The id by which the primitives find the target actor.
inline constexpr uint32_t kDemoTargetId = 2;

struct DemoScene {
  bool groundView = false;
  // Above 0: the camera stands this far back, its centre this high above the ground.
  float viewDistance = 0, viewHeight = 0;
  std::unique_ptr<GameActor> target;  // not listed: only found by id
  std::unique_ptr<GameActor> player;  // the local player (not listed)
  // The scene is drawn after every world tick, not only at the times written (for kinds that act
  // while drawn).
  bool drawEveryTick = false;
  // Run after every world tick with the object list.
  std::function<void(std::list<WorldObject*>& objects)> afterTick;
};

// The light, ribbon, waterfall and beam demonstrations on the primitive the effect spawned;
// false for a kind without one.
bool SpawnLightDemo(EffectObject* effect, EffectPrimitive* p, long kind, DemoScene* scene);

}  // namespace viewer
