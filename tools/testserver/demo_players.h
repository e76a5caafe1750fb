// DemoPlayers: the characters of several clients on the demo map at once. Each keeps its own
// DemoMap (its inventory, money and the map's other actors as it sees them); what one player does
// that the others on its map would see is sent to them too: its entry when a map is loaded, its
// walks, its chat lines and its leaving (also to another map), and its name when asked for. Players make a party and invite each
// other into it by name; an invitation accepted gives every member the new member list. A trade
// asked of another player is put to it; once accepted each side puts in items and money,
// confirms and commits, and when both have committed the items and money change hands in both
// maps' inventories. Players make chat rooms that the others see and join, add each other as
// friends (the other consents) and see their friends come and go; each has a cart from which it
// opens a vending shop that the others see by its sign and buy from: the goods and the money
// change hands in both maps.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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
    int16_t hp = 40, maxHp = 40;
    bool shown = false;  // its map is loaded: it sees the others there and they see it
    std::string shownOn;  // the map it was shown on
    bool greeted = false;  // it has its cart, and its friends were told it came in
    // The cart (index -> item) and the vending shop open from it (cart index -> goods).
    std::map<uint16_t, DemoMap::Held> cart;
    std::string shopTitle;
    std::map<uint16_t, DemoMap::Goods> shop;
  };

  explicit DemoPlayers(std::function<void(const std::string&)> log) : m_log(std::move(log)) {}

  // The character of `player.peer` was accepted on the map.
  void Add(const Player& player);
  // Its connection closed: the others see it leave.
  void Remove(const Peer* peer);
  // A map request of `from`: answered by its DemoMap and, where another player is concerned or
  // would see it, by them too. False when `from` is not a player here.
  bool OnRequest(const Request& request, Peer& from);
  // After the maps' ticks: a player whose map changed (a warp) leaves the view of those on the
  // map it left, until it has loaded the new one.
  void CheckMapChanges();
  const std::vector<Player>& Players() const { return m_players; }

  struct Party {
    uint32_t id = 0;
    std::string name;
    std::vector<uint32_t> members;  // account ids, the leader first
  };
  const std::vector<Party>& Parties() const { return m_parties; }

  // A trade between two players: side 0 asked, side 1 was asked.
  struct Trade {
    uint32_t ids[2] = {};
    bool open = false;  // accepted
    std::map<uint16_t, int32_t> offered[2];  // inventory index -> count
    int32_t zeny[2] = {};
    bool confirmed[2] = {}, committed[2] = {};
  };
  const std::vector<Trade>& Trades() const { return m_trades; }

 private:
  void Log(const std::string& line) {
    if (m_log) m_log(line);
  }
  Player* Find(const Peer* peer);
  Player* FindId(uint32_t id);
  DemoMap::Actor AsActor(const Player& p) const;
  // Sends `bytes` to every player shown on `from`'s map but `from`.
  void ToOthers(const Player& from, const Bytes& bytes);
  // The party requests (make, invite by name, answer); false for a request of another kind.
  bool OnPartyRequest(const Request& request, Player& from);
  Party* PartyOf(uint32_t id);
  // The member list and each member's hit points, sent to every member on the map.
  void SendMembers(const Party& party);

  // The trade requests with another player (ask, answer, add, confirm, cancel, commit); false
  // for a request of another kind or a trade with the map's own characters.
  bool OnTradeRequest(const Request& request, Player& from);
  Trade* TradeOf(uint32_t id, int* side);
  // The trade ends: both sides get `id` (cancelled, or the result) unless it is 0.
  void EndTrade(Trade* trade, const Bytes& toBoth);
  // Both committed: the goods change hands.
  void Exchange(Trade& trade);
  // After a request of `from`: its look changes (from `before`) seen by the others; at map
  // entry, the newcomer and the others see how each other look (demo_gear.cpp).
  void RelayLooks(const Request& request, Player& from,
                  const std::map<uint8_t, uint32_t>& before);

  // Chat rooms, friends and vending between players (demo_players_social.cpp); false for a
  // request of another kind or one that the player's own map answers.
  bool OnSocialRequest(const Request& request, Player& from);
  bool OnVendingRequest(const Request& request, Player& from);
  // Once `from` is shown (or before it leaves): its friends learn it came (or went), it learns
  // which of its friends are here, it sees the others' rooms and shops and they see its own.
  void SocialEntry(Player& from);
  void SocialExit(Player& from);
  // The cart given to every player at map entry, and its notices.
  void SendCart(Player& p);

  std::vector<Trade> m_trades;
  // Friend requests not yet answered: the asking player's id, the asked one's.
  std::vector<std::pair<uint32_t, uint32_t>> m_friendAsks;
  // The players' rooms: the room id -> its members (the owner first).
  std::map<uint32_t, std::vector<uint32_t>> m_rooms;
  std::vector<Party> m_parties;
  uint32_t m_nextPartyId = 71;
  // Invitations not yet answered: the invited player's id and the party's.
  std::vector<std::pair<uint32_t, uint32_t>> m_invited;

  std::function<void(const std::string&)> m_log;
  std::vector<Player> m_players;
};

}  // namespace testserver
