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
class GameObject;
class View;
class World;
class WorldObject;

struct ActorServices {
  // The world's object list (it owns what is appended), or null while no world is loaded.
  std::function<std::list<WorldObject*>*()> objectList;
  // World::AddObject: appends an object (after the pass when the world is updating or drawing);
  // unset: appended to objectList's list.
  std::function<void(WorldObject* object)> addObject;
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

  // ---- what the actions, hits and display objects use ----
  // The local player as an actor; null while there is none.
  std::function<GameActor*()> localPlayer;
  // World::RemoveObject: takes an object out of the object list and deletes it.
  std::function<void(WorldObject* object)> removeObject;
  // A skill unit on the ground by id (a target of actions); null when none.
  std::function<GameActor*(uint32_t id)> findSkillUnit;
  // The world's map flag 0-3 (World::m_mapFlags); 0 without a world. Flag 1 is map flag A (guild
  // emblems, guild-aware picking), flag 2 map flag B; flags 0 and 3 mark party-fight maps.
  std::function<uint32_t(int index)> mapFlag;
  // Whether the pick preference is inverted: exactly one of the Shift key held and a support
  // skill being aimed (both kept by the game mode).
  std::function<bool()> pickPreferenceInverted;
  // The world-wide blindness of the scene (ground and models drawn plain); the local player's
  // blind bit alone sets it.
  std::function<void(bool on)> setPlayerBlind;
  // Clears the game mode's pending-request flag; resets its two walk-repeat timers to 0.
  std::function<void()> clearPendingRequest;
  std::function<void()> resetWalkRepeatTimers;

  // ---- the game mode's object factories ----
  // Each makes its object, appends it to the world's object list (the world owns and deletes it)
  // and returns it; null, nothing made, while unbound or without a world. An actor that keeps the
  // object appends it to its attached list and sends it OM_ATTACH itself.
  // A display object of a numbered kind (0-34: carts, falcons, emotions, ice, smoke, status and
  // message marks) over the owner.
  std::function<WorldObject*(int32_t kind, GameActor* owner)> addOverheadObject;
  // An emotion marker over the owner (emotion 34 is the persistent one).
  std::function<WorldObject*(GameActor* owner, int32_t emotion)> addEmotionObject;
  // An actor marker over the owner showing a value (the miss marks: -1 or a colour).
  std::function<WorldObject*(GameActor* owner, int32_t value)> addActorMarker;
  // A new, unlisted actor marker for one digit of a number: the actor sends it OM_SET_MARKER_KIND
  // and OM_SHOW_NUMBER and lists it itself.
  std::function<WorldObject*()> newDigitMarker;
  // The fading copy of a picture left where a dead monster lay.
  std::function<void(const vector3d& pos, const char* actName, const char* sprName,
                     int32_t baseAction, int32_t frame, float heading)>
      addFadingCopy;
  // A monster's attack sprite on the target; a projectile from a position to the target.
  std::function<void(uint32_t targetGid, int32_t job)> addMonsterAttackEffect;
  std::function<void(const vector3d& from, uint32_t targetGid, float value, int32_t job)>
      addMarkerObject;
  // The guild emblem window over an actor (kept in its m_emblemWnd) unless it is hidden from the
  // local player.
  std::function<void(GameActor* actor, int32_t guildId, int32_t version)> attachBitmapOverlay;
};

// The process's services (empty members: not registered).
ActorServices& GetActorServices();

// Fills every member from a loaded world and its view (the local player's id from the session);
// null arguments clear them.
void BindActorServices(World* world, View* view);

// Wrappers that answer "none" while a service is unset.
namespace actor_link {
std::list<WorldObject*>* ObjectList();
// Hands an object to the world; false (the caller keeps it) while no world is loaded.
bool AddObject(WorldObject* object);
GameActor* FindActor(uint32_t gid);
uint32_t LocalPlayerId();
bool LocalPlayerPos(vector3d* pos);
bool AltitudeHeight(float x, float z, float* height);
bool GroundLight(float x, float z, float* r, float* g, float* b);
bool CameraYaw(float* yaw);
bool CameraDistance(float* distance);
void PlayWave(const char* name, float x, float y, float z, int maxDistance, int minDistance,
              float volumeFactor);
// A sound at a world position, placed relative to the local player on the ground plane.
void PlayWaveFromPlayer(const char* name, const vector3d& pos);
GameActor* LocalPlayer();
void RemoveObject(WorldObject* object);
GameActor* FindSkillUnit(uint32_t id);
uint32_t MapFlag(int index);
bool PickPreferenceInverted();
void ClearPendingRequest();
void ResetWalkRepeatTimers();
void SetPlayerBlind(bool on);
}  // namespace actor_link
