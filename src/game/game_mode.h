// GameMode: play on one map. For now the least mode that runs the frame loop with the world clock
// and the event timer, and its request helpers (filler bytes, the periodic time request, the actor
// and character name caches) with the state they keep.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/mode.h"

// An actor's names as the name replies bring them: the name, then the three further texts of the
// full-name reply.
struct ActorNameInfo {
  std::array<std::string, 4> texts;
};

class GameMode : public Mode {
 public:
  int Run() override;
  void OnInit(const char* mapName) override;
  void OnUpdate() override;

  // Writes `count` filler bytes (0 means 4): hexadecimal digits made from the clock, the last byte
  // zero. Returns `destination`.
  static uint8_t* MakePadding(uint8_t* destination, int count);

  // Sends the time request unless not forced and the last one is at most 12000 ms old.
  void RequestTime(bool force);
  // The cached names of the actor; otherwise asks for them and returns empty texts.
  const ActorNameInfo& GetActorName(uint32_t actorId);
  // Asks the server for the actor's names unless a request for it is younger than 2500 ms.
  void RequestActorName(uint32_t actorId);
  void ClearActorNameRequest(uint32_t actorId);
  // The cached character name; otherwise asks for it (at most every 2500 ms) and returns "".
  const std::string& GetCharNameById(uint32_t charId);
  void ClearCharNameRequest(uint32_t charId);

  uint32_t m_lastTimeRequest = 0;
  // Cleared when a time request goes out, set by the handler of the time reply.
  bool m_timeReplyReceived = false;
  std::map<uint32_t, ActorNameInfo> m_actorNames;
  std::map<uint32_t, uint32_t> m_actorNameRequests;  // actor id -> time asked
  std::map<uint32_t, std::string> m_charNames;
  std::map<uint32_t, uint32_t> m_charNameRequests;  // character id -> time asked
  // Actors whose names are drawn in their own colour.
  std::vector<uint32_t> m_highlightedActorIds;
};
