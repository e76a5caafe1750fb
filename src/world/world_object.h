// The kinds of world object the world indexes by server id (other actors, items on the ground,
// skill units, the local player), in the least form the world needs; the actor classes build on
// them. The root, WorldObject, is the actors' (actor/world_object.h).
#pragma once

#include <cstdint>

#include "actor/world_object.h"
#include "core/math/vector3d.h"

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
