// The actors' services, their binding to a world and its view, and the wrappers that answer
// "none" while a service is unset.
#include "actor/actor_services.h"

#include "actor/skill_unit_actor.h"

#include "engine/3d_device.h"
#include "engine/formats/gat_res.h"
#include "engine/wave_res.h"
#include "session/session.h"
#include "world/ground.h"
#include "world/view.h"
#include "world/world.h"
#include "world/world_object.h"

// Connects actors to the loaded world, its view and the sound player through one process-wide set
// of callbacks, created on first use. Binding fills the world and camera callbacks or empties
// them, and the actor_link wrappers check each callback before calling it, so callers need no test
// of their own for a missing world. Results come back as a null, zero or false when nothing can
// answer.
ActorServices& GetActorServices() {
  static ActorServices services;
  return services;
}

// The callbacks capture the raw world and view pointers, so they must be rebound or cleared with
// null before either object is destroyed. World and view are handled separately, and members not
// assigned here, such as playWave and the object factories, keep their current value.
void BindActorServices(World* world, View* view) {
  ActorServices& s = GetActorServices();
  if (!world) {
    s.objectList = nullptr;
    s.addObject = nullptr;
    s.findActor = nullptr;
    s.localPlayerId = nullptr;
    s.localPlayerPos = nullptr;
    s.altitudeHeight = nullptr;
    s.groundLight = nullptr;
    s.localPlayer = nullptr;
    s.removeObject = nullptr;
    s.setPlayerBlind = nullptr;
    s.mapFlag = nullptr;
    s.findSkillUnit = nullptr;
  } else {
    s.objectList = [world] { return &world->m_objectList; };
    s.addObject = [world](WorldObject* object) { world->AddObject(object); };
    s.findActor = [world](uint32_t gid) { return world->FindActor(gid); };
    s.findSkillUnit = [world](uint32_t id) -> GameActor* { return world->FindSkillUnit(id); };
    // The id comes from the session, so it is available even while the world has no player object.
    s.localPlayerId = [] { return static_cast<uint32_t>(g_session.m_accountId); };
    s.localPlayerPos = [world](vector3d* pos) {
      // The player is looked up at each call, since it can be absent while the world is bound; on
      // false, *pos is left untouched.
      if (!world->m_player) return false;
      *pos = world->m_player->m_pos;
      return true;
    };
    s.altitudeHeight = [world](float x, float z, float* height) {
      if (!world->m_attr) return false;
      *height = world->m_attr->GetHeight(x, z);
      return true;
    };
    s.groundLight = [world](float x, float z, float* r, float* g, float* b) {
      Ground* ground = world->m_ground.get();
      int cx = 0, cy = 0;
      // The order matters: m_attr is tested before GetCellIndex is called on it, and that call
      // supplies the cx and cy used below.
      if (!g_isLightMap || !ground || !ground->HasActorColours() || !world->m_attr ||
          !world->m_attr->GetCellIndex(x, z, &cx, &cy))
        return false;
      ground->GetActorColour(cx, cy, r, g, b);
      return true;
    };
    s.localPlayer = [world]() -> GameActor* { return world->m_player; };
    s.removeObject = [world](WorldObject* object) { world->RemoveObject(object); };
    s.setPlayerBlind = [world](bool on) {
      if (world->m_ground) world->m_ground->m_playerBlind = on;
    };
    s.mapFlag = [world](int index) {
      // An index outside 0-3 reads as a cleared flag instead of reaching past the four flags.
      return index >= 0 && index < 4 ? world->m_mapFlags[index] : 0u;
    };
  }
  if (!view) {
    s.cameraYaw = nullptr;
    s.cameraDistance = nullptr;
  } else {
    s.cameraYaw = [view](float* yaw) {
      *yaw = view->m_yaw;
      return true;
    };
    s.cameraDistance = [view](float* distance) {
      *distance = view->m_distance;
      return true;
    };
  }
}

namespace actor_link {

std::list<WorldObject*>* ObjectList() {
  const auto& f = GetActorServices().objectList;
  return f ? f() : nullptr;
}

// The object list doubles as the test for a loaded world, so it is fetched even when addObject
// will do the work. On false nothing took the object, and the caller still has to free it.
bool AddObject(WorldObject* object) {
  std::list<WorldObject*>* list = ObjectList();
  if (!object || !list) return false;
  if (const auto& f = GetActorServices().addObject)
    f(object);
  else
    list->push_back(object);
  return true;
}

GameActor* FindActor(uint32_t gid) {
  const auto& f = GetActorServices().findActor;
  return f ? f(gid) : nullptr;
}

uint32_t LocalPlayerId() {
  const auto& f = GetActorServices().localPlayerId;
  return f ? f() : 0;
}

// A false result, here and in the height, light and camera wrappers below, means the output may
// not have been written, so callers should set a default first.
bool LocalPlayerPos(vector3d* pos) {
  const auto& f = GetActorServices().localPlayerPos;
  return f && f(pos);
}

bool AltitudeHeight(float x, float z, float* height) {
  const auto& f = GetActorServices().altitudeHeight;
  return f && f(x, z, height);
}

bool GroundLight(float x, float z, float* r, float* g, float* b) {
  const auto& f = GetActorServices().groundLight;
  return f && f(x, z, r, g, b);
}

bool CameraYaw(float* yaw) {
  const auto& f = GetActorServices().cameraYaw;
  return f && f(yaw);
}

bool CameraDistance(float* distance) {
  const auto& f = GetActorServices().cameraDistance;
  return f && f(distance);
}

void PlayWave(const char* name, float x, float y, float z, int maxDistance, int minDistance,
              float volumeFactor) {
  const auto& f = GetActorServices().playWave;
  if (f)
    f(name, x, y, z, maxDistance, minDistance, volumeFactor);
  else
    ::PlayWave(name, x, y, z, maxDistance, minDistance, volumeFactor);
}

// Only the offset on the ground plane counts: a sound at x 130 with the player at x 100 is played
// at 30, with height 0. With no player the origin stands in, so the world position is used as it
// is.
void PlayWaveFromPlayer(const char* name, const vector3d& pos) {
  vector3d player{0, 0, 0};
  LocalPlayerPos(&player);
  PlayWave(name, pos.x - player.x, 0, pos.z - player.z, 250, 40, 1.0f);
}

GameActor* LocalPlayer() {
  const auto& f = GetActorServices().localPlayer;
  return f ? f() : nullptr;
}

// Does nothing while unbound, so the object is then neither unlisted nor deleted.
void RemoveObject(WorldObject* object) {
  if (const auto& f = GetActorServices().removeObject) f(object);
}

GameActor* FindSkillUnit(uint32_t id) {
  const auto& f = GetActorServices().findSkillUnit;
  return f ? f(id) : nullptr;
}

uint32_t MapFlag(int index) {
  const auto& f = GetActorServices().mapFlag;
  return f ? f(index) : 0;
}

bool PickPreferenceInverted() {
  const auto& f = GetActorServices().pickPreferenceInverted;
  return f && f();
}

// Like the two setters below, this request is silently dropped while no callback is registered.
void ClearPendingRequest() {
  if (const auto& f = GetActorServices().clearPendingRequest) f();
}

void SetPlayerBlind(bool on) {
  if (const auto& f = GetActorServices().setPlayerBlind) f(on);
}

void ResetWalkRepeatTimers() {
  if (const auto& f = GetActorServices().resetWalkRepeatTimers) f();
}

}  // namespace actor_link
