// LoginFlow: a small account, character and map server for the login flow. It accepts one
// account (plain, keyed or the enciphered login of service 0), or several that play at once,
// keeps a character list per account that the client can add to and delete from, points every
// chosen character at the map server and accepts its entry. Its log lines name each request and
// its fields, never a password or digest.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "login/character_info.h"
#include "testserver/demo_map.h"
#include "testserver/demo_players.h"
#include "testserver/test_server.h"

namespace testserver {

struct LoginOptions {
  std::string account = "demo";
  std::string password = "demo";
  // 0: the plain login; 1: the key exchange with the key hashed first (passwordencrypt); 2: the
  // password hashed first (passwordencrypt2).
  int keyed = 0;
  // The login request must be the enciphered one (0x02b0).
  bool service0 = false;
  int chars = 2;
  // Accounts that can play at once: `account`, then `account` with 2, 3, ... after it, each with
  // the same password, its own account id (accountId, accountId + 1, ...) and its own `chars`
  // characters (named Hero1, Hero2, ... across the accounts). At most 4.
  int players = 1;
  std::string map = "demo";
  // Refuse every login with this code (-1: check the account and password).
  int refuse = -1;
  // Done once the map server has accepted a character.
  bool once = false;
  // The other characters on the demo map stand still (for comparing frames).
  bool still = false;
  uint32_t accountId = 2000001;
  uint8_t sex = 1;
  // The address the replies name for the character and map servers.
  std::string publicAddress = "127.0.0.1";
  uint16_t charPort = 0;
  uint16_t mapPort = 0;
};

class LoginFlow : public Handler {
 public:
  explicit LoginFlow(LoginOptions options);
  ~LoginFlow() override;

  void OnRequest(const Request& request, Peer& peer) override;
  // A new or closed map connection ends the character's stay on the map: the next one starts
  // with the entry request, and nothing is sent unasked before its acceptance.
  void OnConnect(Server server, Peer& peer) override;
  void OnDisconnect(Server server, Peer& peer) override;
  // Every map connection closed at once.
  void OnClose(Server server) override;
  bool Done() const override { return m_options.once && m_mapAccepted; }
  void OnTick(uint32_t nowMs, Peer* const clients[3]) override;

  // The first account's characters.
  const std::vector<CharacterInfo>& Characters() const { return m_accounts[0].chars; }
  bool MapAccepted() const { return m_mapAccepted; }
  // The characters on the map and their parties.
  const DemoPlayers& Players() const { return m_players; }
  // Each log line (also handed to TestServer::log when the tool sets it so).
  std::vector<std::string> logLines;
  std::function<void(const std::string&)> log;

 private:
  struct Account {
    std::string name;
    uint32_t id = 0;
    bool loggedIn = false;
    std::vector<CharacterInfo> chars;
    uint32_t chosenCharId = 0;
    std::string chosenName;
  };
  // One map connection: its account and, once accepted, the character's map.
  struct MapSession {
    size_t account = 0;
    bool inMap = false;
    std::unique_ptr<DemoMap> demo;
  };
  void Log(const std::string& line);
  void OnLogin(const Request& request, Peer& peer);
  bool CheckSecret(const Request& request, const Account& account);
  void OnCharRequest(const Request& request, Peer& peer);
  void OnMapRequest(const Request& request, Peer& peer);
  void LeaveMap(Peer& peer);
  void PublicIp(uint8_t ip[4]) const;

  LoginOptions m_options;
  std::vector<uint8_t> m_key;
  uint32_t m_loginKey1 = 0, m_loginKey2 = 0;
  bool m_mapAccepted = false;  // once: a character was accepted (ends a --once run)
  std::vector<Account> m_accounts;
  uint32_t m_nextCharId = 150001;
  // The account of each character connection (the first before its entry request).
  std::map<const Peer*, size_t> m_charAccount;
  std::map<Peer*, MapSession> m_maps;
  // The characters on the map, who see each other.
  DemoPlayers m_players;
};

}  // namespace testserver
