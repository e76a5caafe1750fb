// The services of the world scene and the game mode that the actors call: the world's object
// list and actor index, the local player, the altitude grid, the ground light, the camera and the
// sound player. The game mode registers them while a map is loaded (BindActorServices); an unset
// member answers "none" (no world, no player, no camera) and the sound goes to PlayWave.
#pragma once

#include <cstdint>
#include <functional>
#include <list>

#include "core/math/vector3d.h"

class GameActor;
class View;
class World;
class WorldObject;

struct ActorServices {
  // The world's object list (it owns what is appended), or null while no world is loaded.
  std::function<std::list<WorldObject*>*()> objectList;
  // World::FindActor: another actor by game id, or null.
  std::function<GameActor*(uint32_t gid)> findActor;
  // The local player's game id, and its position (false while there is no local player).
  std::function<uint32_t()> localPlayerId;
  std::function<bool(vector3d* pos)> localPlayerPos;
  // The altitude grid's height at (x, z); false without a grid.
  std::function<bool(float x, float z, float* height)> altitudeHeight;
  // The ground's light colour of the attribute cell holding (x, z), while light maps are on and
  // the ground keeps actor colours; false otherwise (the factors stay untouched).
  std::function<bool(float x, float z, float* r, float* g, float* b)> groundLight;
  // The camera yaw in degrees and its distance; false while no game mode view runs.
  std::function<bool(float* yaw)> cameraYaw;
  std::function<bool(float* distance)> cameraDistance;
  // Plays a wave at a position relative to the listener (PlayWave's arguments).
  std::function<void(const char* name, float x, float y, float z, int maxDistance,
                     int minDistance, float volumeFactor)>
      playWave;
};

// The process's services (empty members: not registered).
ActorServices& GetActorServices();

// Fills every member from a loaded world and its view (the local player's id from the session);
// null arguments clear them.
void BindActorServices(World* world, View* view);

// Wrappers that answer "none" while a service is unset.
namespace actor_link {
std::list<WorldObject*>* ObjectList();
GameActor* FindActor(uint32_t gid);
uint32_t LocalPlayerId();
bool LocalPlayerPos(vector3d* pos);
bool AltitudeHeight(float x, float z, float* height);
bool GroundLight(float x, float z, float* r, float* g, float* b);
bool CameraYaw(float* yaw);
bool CameraDistance(float* distance);
void PlayWave(const char* name, float x, float y, float z, int maxDistance, int minDistance,
              float volumeFactor);
}  // namespace actor_link
