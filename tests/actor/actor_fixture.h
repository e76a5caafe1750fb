// ActorFixture: a data folder holding the kit's actor sprites, the session's class names, a fake
// clock and the actor services answering from the test (camera yaw and distance, player, grid,
// recorded sounds, an object list the test owns).
#pragma once

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "actor/actor_services.h"
#include "actor/world_object.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/temp_data_folder.h"

namespace qftest {

// Redirects process-wide state (the folder switch, the resource manager and the actor services)
// for its lifetime, so only one should be alive at a time.
class ActorFixture {
 public:
  struct Sound {
    std::string name;
    float x, y, z;
  };

  ActorFixture() : clock(100000) {
    g_readFolder = true;
    // Drops resources cached earlier, so that names resolve to the files written next.
    GetResourceManager()->UnloadAll();
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
    if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
    ActorServices& s = GetActorServices();
    // Starts from default services, so nothing set by an earlier test remains.
    s = ActorServices();
    // The services read the fixture's fields at each call, so a test can change a field midway and
    // the next call sees it.
    s.cameraYaw = [this](float* y) {
      *y = yaw;
      return hasCamera;
    };
    s.cameraDistance = [this](float* d) {
      *d = distance;
      return hasCamera;
    };
    // With hasWorld false the actors get a null list, as when no map is loaded.
    s.objectList = [this]() { return hasWorld ? &objects : nullptr; };
    s.localPlayerId = [this] { return playerId; };
    s.localPlayerPos = [this](vector3d* p) {
      *p = playerPos;
      return hasPlayer;
    };
    s.altitudeHeight = [this](float, float, float* h) {
      *h = groundHeight;
      return true;
    };
    s.playWave = [this](const char* name, float x, float y, float z, int, int, float) {
      sounds.push_back({name, x, y, z});
    };
  }
  ~ActorFixture() {
    // The fixture owns whatever is still listed; a test that deletes an object itself must take it
    // out first.
    for (WorldObject* o : objects) delete o;
    objects.clear();
    // The installed services point at this fixture, so they are replaced before it goes, but after
    // the objects that may use them.
    GetActorServices() = ActorServices();
    GetResourceManager()->UnloadAll();
    g_readFolder = false;
  }
  // A copy would leave the services tied to the first fixture and delete the objects twice.
  ActorFixture(const ActorFixture&) = delete;
  ActorFixture& operator=(const ActorFixture&) = delete;

  std::vector<std::string> SoundNames() const {
    std::vector<std::string> out;
    for (const Sound& s : sounds) out.push_back(s.name);
    return out;
  }

  TempDataFolder data;
  plat::testing::FakeClock clock;
  float yaw = 0, distance = 400;
  bool hasCamera = true, hasWorld = true, hasPlayer = true;
  uint32_t playerId = 0;
  vector3d playerPos{0, 0, 0};
  float groundHeight = 0;
  std::list<WorldObject*> objects;
  std::vector<Sound> sounds;
};

}  // namespace qftest
