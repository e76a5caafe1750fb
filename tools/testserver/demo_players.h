// DemoPlayers: the characters of several clients on the demo map at once. Each keeps its own
// DemoMap (its inventory, money and the map's other actors as it sees them); what one player does
// that the others would see is sent to them too: its entry when a map is loaded, its walks, its
// chat lines and its leaving, and its name when asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testserver/demo_map.h"
#include "testserver/test_server.h"

namespace testserver {

class DemoPlayers {
 public:
  struct Player {
    Peer* peer = nullptr;
    DemoMap* map = nullptr;
    uint32_t id = 0;  // the account id, the character's actor id
    std::string name;
    int16_t job = 0, head = 0, sex = 0;
    bool shown = false;  // its map is loaded: it sees the others and they see it
  };

  explicit DemoPlayers(std::function<void(const std::string&)> log) : m_log(std::move(log)) {}

  // The character of `player.peer` was accepted on the map.
  void Add(const Player& player);
  // Its connection closed: the others see it leave.
  void Remove(const Peer* peer);
  // A map request of `from`: answered by its DemoMap and, where another player is concerned or
  // would see it, by them too. False when `from` is not a player here.
  bool OnRequest(const Request& request, Peer& from);
  const std::vector<Player>& Players() const { return m_players; }

 private:
  void Log(const std::string& line) {
    if (m_log) m_log(line);
  }
  Player* Find(const Peer* peer);
  Player* FindId(uint32_t id);
  DemoMap::Actor AsActor(const Player& p) const;
  // Sends `bytes` to every shown player but `from`.
  void ToOthers(const Player& from, const Bytes& bytes);

  std::function<void(const std::string&)> m_log;
  std::vector<Player> m_players;
};

}  // namespace testserver
