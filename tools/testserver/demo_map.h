// DemoMap: the demo's map server once a character is accepted. Three other characters, an NPC
// and a monster stand about the start cell; the characters and the monster wander a few cells
// every few seconds and one character leaves and comes back; a walk request is answered with the move acknowledgement, a chat line comes back to the
// speaker and is answered by a second character, a ground item lies beside the start cell and
// can be picked up into the inventory, and the time and name requests are answered. Every
// request is logged in one line.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "testserver/test_server.h"

namespace testserver {

// The packed cell of the game packets: x and y in 10 bits each, then a 4-bit direction.
void PackCell(int x, int y, int dir, uint8_t out[3]);
// The packed move: start and destination cells, then the 4-bit sub-cell offsets.
void PackMove(int sx, int sy, int dx, int dy, uint8_t out[6]);

class DemoMap {
 public:
  struct Actor {
    uint32_t id;
    std::string name;
    int16_t job, head, sex;
    int x, y;
    uint8_t objectType = 0;  // 0 a character, 5 a monster, 6 an NPC
    bool present = true;
  };
  // The actors: the three characters first (the first answers chat lines, the third comes and
  // goes), then the NPC (job 47) and the monster (job 1004).
  static constexpr size_t kComingAndGoing = 2, kNpc = 3;
  static constexpr uint32_t kItemObjectId = 120001;
  static constexpr uint16_t kItemId = 501;

  DemoMap(std::function<void(const std::string&)> log, uint32_t seed = 1);
  // The character entered at (x, y).
  void Enter(uint32_t accountId, const std::string& name, int x, int y);
  void OnRequest(const Request& request, Peer& peer);
  // No wandering and no coming and going: the others stand where they entered.
  void SetStill(bool still) { m_still = still; }
  // Time passing (real milliseconds): the wandering and the coming and going.
  void OnTick(Peer& peer, uint32_t nowMs);

  const std::vector<Actor>& Actors() const { return m_actors; }
  int SelfX() const { return m_x; }
  int SelfY() const { return m_y; }
  bool ItemOnGround() const { return m_itemOnGround; }

 private:
  void Log(const std::string& line) {
    if (m_log) m_log(line);
  }
  Bytes StandEntry(const Actor& a) const;
  Bytes Chat(uint32_t speaker, const std::string& text, bool own) const;

  std::function<void(const std::string&)> m_log;
  std::mt19937 m_random;
  std::vector<Actor> m_actors;
  uint32_t m_accountId = 0;
  std::string m_name;
  int m_x = 0, m_y = 0;
  bool m_itemOnGround = true;
  bool m_entered = false;
  bool m_still = false;
  uint32_t m_nextWander = 0;
  int m_wanders = 0;
  uint32_t m_tick = 0;
};

}  // namespace testserver
