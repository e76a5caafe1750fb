// The kinds of world object the world indexes by server id (other actors, items on the ground,
// skill units, the local player), in the least form the world needs; the actor classes build on
// them. The root, WorldObject, and the game actor are the actors' (actor/).
#pragma once

#include <cstdint>

#include "actor/game_actor.h"
#include "actor/ground_item.h"
#include "actor/local_player.h"
#include "actor/skill_unit_actor.h"
#include "actor/world_object.h"
