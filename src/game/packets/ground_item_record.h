// GroundItemRecord: what a ground item is told with its entry message (OM_SETUP_AT_CELL): the
// item id as decimal text, then its object id, cell, sub-cell, whether it falls along an arc, its
// count and whether it is identified.
#pragma once

#include <cstdint>

struct GroundItemRecord {
  char itemName[32] = {};
  int32_t objectId = 0;
  int32_t cellX = 0, cellY = 0;
  int32_t subX = 0, subY = 0;
  int32_t falling = 0;  // 0 lying, 1 falling
  int32_t count = 0;
  int32_t identified = 0;
};
