// SoundSourceObject: an invisible emitter the map places (message 14 with the world file's sound
// record). While the player is near its rectangle it plays its wave again, at most once per
// interval, from the border point of the rectangle on the line towards the player.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "actor/game_object.h"

struct WorldSoundInfo;

class SoundSourceObject : public GameObject {
 public:
  // Silent while the player is this much beyond the rectangle's diagonal and range.
  static constexpr float kFarDistance = 130.0f;
  // Silent while the border point is this much beyond the range.
  static constexpr float kNearDistance = 75.0f;

  SoundSourceObject();

  // Never ends: a source lives as long as the map.
  bool OnProcess() override { return Update(); }
  bool Update();
  // 14: a points at the world file's sound record; every other message is ignored.
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override;
  // Draws nothing.
  void Render(const matrix&) override {}

  std::string m_waveName;
  float m_volume = 100.0f;
  int32_t m_areaWidth = 3;   // along x, map units
  int32_t m_areaHeight = 3;  // along z
  float m_range = 1.0f;
  float m_diagonal = std::sqrt(18.0f);
  uint32_t m_lastPlayTime = 0;
  uint32_t m_interval = 0;
};
