// An actor's game id. Reads as the plain 32-bit id; a write while the actor stands in a world's
// actor list re-files it in that list's id index, so a look-up by id never walks the list.
#pragma once

#include <cstdint>

class ActorList;
class GameActor;

class ActorGid {
 public:
  ActorGid(GameActor* self, uint32_t value) : m_value(value), m_self(self) {}
  ActorGid(const ActorGid&) = delete;
  ~ActorGid();

  operator uint32_t() const { return m_value; }
  ActorGid& operator=(uint32_t value);
  ActorGid& operator=(const ActorGid& other) { return *this = other.m_value; }

 private:
  friend class ActorList;
  uint32_t m_value;
  GameActor* m_self;
  ActorList* m_owner = nullptr;  // the list indexing this actor, if any
};
