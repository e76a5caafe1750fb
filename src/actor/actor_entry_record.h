// ActorEntryRecord: what an actor entry hands to the actor with the entry messages (3 and 124 for
// an actor already in the world, 4 and 121 for a new one): twenty-seven 32-bit fields, those a
// packet does not carry left 0.
#pragma once

#include <cstdint>

struct StandEntryFields;

struct ActorEntryRecord {
  int32_t actorId;
  int32_t job;
  int32_t sex;
  int32_t cellX;
  int32_t cellY;
  int32_t dir;
  int32_t speed;
  int32_t xSize;
  int32_t ySize;
  int32_t head;
  int32_t weapon;
  int32_t headgearBottom;
  int32_t state;
  int32_t bodyState;
  int32_t healthState;
  int32_t option;
  int32_t karma;
  int32_t shield;
  int32_t headgearTop;
  int32_t headgearMid;
  int32_t headPalette;
  int32_t bodyPalette;
  int32_t headDir;
  int32_t guildId;
  int32_t emblemVersion;
  int32_t manner;
  int32_t effectState;

  // Sets every field to 0 except the first (the actor id) and the tenth (the head), which every
  // entry fills anyway.
  void Clear();
};

// The record of a standing entry: cleared, then filled from the fields, the packed position
// unpacked into cell and direction.
ActorEntryRecord MakeStandEntryRecord(const StandEntryFields& fields);
