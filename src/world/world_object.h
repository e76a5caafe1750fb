// The objects the world keeps and updates once a tick: the base every map object derives from and
// the least of the kinds the world indexes by server id (other actors, items on the ground, skill
// units, the local player). The actor classes build on these.
#pragma once

#include <cstdint>

#include "core/math/matrix.h"
#include "core/math/vector3d.h"

class WorldObject {
 public:
  virtual ~WorldObject() = default;
  // One tick; false when the object is finished and the world is to delete it.
  virtual bool OnProcess() { return true; }
  // Queues the object's drawing for this frame.
  virtual void Render(const matrix& /*view*/) {}
  virtual int SendMsg(WorldObject* /*sender*/, int /*message*/, intptr_t /*a*/, intptr_t /*b*/,
                      intptr_t /*c*/) {
    return 0;
  }
};

class GameActor : public WorldObject {
 public:
  uint32_t m_gid = 0;  // the server's game id
  vector3d m_pos{0, 0, 0};
};

class GroundItem : public WorldObject {
 public:
  uint32_t m_itemId = 0;
};

class SkillUnitActor : public WorldObject {
 public:
  uint32_t m_unitId = 0;
};

class LocalPlayer : public GameActor {};
