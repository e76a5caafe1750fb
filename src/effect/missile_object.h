// MissileObject: a monster's projectile (arrow, bullet, seed) flying in a straight line from its
// start to its target in 8 steps of 24 milliseconds, or in d / 5 steps for a short shot of
// distance d, after an optional start delay.
#pragma once

#include <cstdint>

#include "actor/game_object.h"
#include "core/math/vector3d.h"

class MissileObject : public GameObject {
 public:
  static constexpr uint32_t kStepMs = 24;
  static constexpr float kFlightSteps = 8.0f;
  // Shots shorter than this fly at a speed of 5 a step.
  static constexpr float kShortShot = 40.0f;
  // Start and target points are raised by this (y grows downward).
  static constexpr float kRaise = 10.0f;
  // The message that starts a shot between two points (see SendMsgEx).
  static constexpr int kMissileFromPoints = 64;

  // False once the flight time has passed.
  bool OnProcess() override { return Update(); }
  bool Update();
  // The initialisation messages (GameObject::SendMsg ignores every message):
  // 14 OM_PLACE: a a pointer to the start position, b the target actor's game id, c a pointer to
  //    the start delay (float, steps) or 0, d the monster class;
  // 64: a, b pointers to the start and target positions, c a pointer to the start delay or 0.
  int SendMsgEx(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d);

  // The sprite and action file name (without extension, code page) of a monster class.
  static const char* SpriteName(int32_t monsterClass);

  vector3d m_startPos{0, 0, 0};
  vector3d m_velocity{0, 0, 0};
  vector3d m_targetPos{0, 0, 0};
  float m_speedFactor = 1;
  float m_startDelay = 0;
  int32_t m_targetId = 0;
  int32_t m_stepCount = 0;
  // A shot at its own start point arrives at once.
  uint8_t m_arrived = 0;
};
