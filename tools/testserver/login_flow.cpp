// LoginFlow: the replies come from the data kit's packet writer, the requests are read by its
// parser.
#include "testserver/login_flow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/byte_order.h"
#include "core/crypto/password_cipher.h"
#include "core/crypto/secure_wipe.h"
#include "datakit/login_packets.h"
#include "login/login_requests.h"
#include "platform/net.h"

namespace testserver {

using datakit::LoginPacketWriter;

namespace {

// Walks a client through login, character choice and map entry, with one method for each server
// role. A login marks its Account as logged in and hands out the two login keys. The character
// entry checks that mark and both keys and ties the connection to the account. The selection then
// records chosenCharId, which the map entry compares along with the first key. After that,
// requests on the map connection go to m_players and ticks to the session's DemoMap. All stages
// share m_accounts, so each one relies on what the one before it stored there.
Bytes U32Bytes(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

}  // namespace

// The log callback captures `this`. m_players is the last member declared, so logLines and log
// exist before it can log. It is also destroyed before m_maps, whose DemoMap objects its entries
// point to.
LoginFlow::LoginFlow(LoginOptions options)
    : m_options(std::move(options)), m_players([this](const std::string& line) { Log(line); }) {
  // Both keys are drawn once and shared by all accounts, so later requests tell the accounts apart
  // by account id.
  std::random_device random;
  m_loginKey1 = random();
  m_loginKey2 = random();
  // At least one account always exists, which Characters() and the fallback to index 0 in
  // OnCharRequest rely on: players = 0 still makes one, players = 9 makes four.
  const int players = std::clamp(m_options.players, 1, 4);
  int number = 1;
  for (int k = 0; k < players; ++k) {
    Account account;
    account.name = k == 0 ? m_options.account : m_options.account + std::to_string(k + 1);
    account.id = m_options.accountId + uint32_t(k);
    // Ids and name numbers run on across the accounts. With two players and two characters each,
    // the first account gets Hero1 and Hero2, the second Hero3 and Hero4. Levels follow the slot:
    // 1, 11, 21 and so on.
    for (int i = 0; i < m_options.chars && i < 9; ++i) {
      CharacterInfo c;
      c.m_charId = m_nextCharId++;
      c.m_charNum = static_cast<uint8_t>(i);
      char name[24];
      std::snprintf(name, sizeof name, "Hero%d", number++);
      c.SetName(name);
      c.m_job = 0;
      c.m_level = static_cast<int16_t>(1 + i * 10);
      c.m_jobLevel = 1;
      c.m_hp = c.m_maxHp = 40;
      c.m_sp = c.m_maxSp = 11;
      c.m_speed = 150;
      c.m_head = static_cast<int16_t>(1 + i + k);
      c.m_str = c.m_agi = c.m_vit = c.m_int = c.m_dex = c.m_luk = 5;
      c.m_money = 100;
      account.chars.push_back(c);
    }
    m_accounts.push_back(std::move(account));
  }
}

// The wipe runs in the destructor body, while the string still owns its buffer.
LoginFlow::~LoginFlow() { SecureWipe(m_options.password.data(), m_options.password.size()); }

// The line is stored even when no callback is set; calling an empty std::function would throw,
// hence the test.
void LoginFlow::Log(const std::string& line) {
  logLines.push_back(line);
  if (log) log(line);
}

void LoginFlow::PublicIp(uint8_t ip[4]) const {
  const uint32_t be = plat::net::InetAddr(m_options.publicAddress.c_str());
  std::memcpy(ip, &be, 4);  // network order: first octet first
}

void LoginFlow::OnRequest(const Request& request, Peer& peer) {
  switch (request.server) {
    case kAccount: OnLogin(request, peer); break;
    case kChar: OnCharRequest(request, peer); break;
    case kMap: OnMapRequest(request, peer); break;
  }
}

// Parses the request a second time because OnLogin wipes the secret from its own copy. Each kind
// of login has the expected secret built from the configured password and compared whole, and the
// temporary buffers are wiped afterwards.
bool LoginFlow::CheckSecret(const Request& request, const Account& account) {
  datakit::LoginRequestFields f;
  if (!datakit::ParseLoginRequest(request.bytes.data(), request.bytes.size(), f)) return false;
  bool match = false;
  if (f.id == PACKET_CA_LOGIN) {
    // The field is padded with zeros and compared over all 24 bytes, so a prefix does not match:
    // "demo" needs 20 zero bytes after it. Of a longer password only the first 24 bytes count.
    uint8_t expected[24] = {};
    std::memcpy(expected, m_options.password.data(), std::min<size_t>(24, m_options.password.size()));
    match = std::memcmp(expected, f.secret.data(), 24) == 0;
    SecureWipe(expected, sizeof expected);
  } else if (f.id == PACKET_CA_LOGIN2) {
    uint8_t plain[24] = {};
    std::memcpy(plain, m_options.password.data(), std::min<size_t>(24, m_options.password.size()));
    uint8_t cipher[24];
    const char* error = nullptr;
    // A failed encryption ends the && before the comparison, so the cipher buffer is not read and
    // the login does not match.
    match = EncryptPassword(plain, cipher, 24, &error) &&
            std::memcmp(cipher, f.secret.data(), 24) == 0;
    if (error) Log(std::string("account: cannot encipher: ") + error);
    SecureWipe(plain, sizeof plain);
    SecureWipe(cipher, sizeof cipher);
  } else if (!m_key.empty()) {
    // m_key is empty until a key request has been answered, so a digest sent without one never
    // gets here and match stays false.
    uint8_t digest[16];
    ComputeLoginDigest(m_options.password.c_str(), m_key.data(), m_key.size(),
                       m_options.keyed == 2, digest);
    match = std::memcmp(digest, f.secret.data(), 16) == 0;
    SecureWipe(digest, sizeof digest);
  }
  SecureWipe(f.secret.data(), f.secret.size());
  return match && f.account == account.name;
}

void LoginFlow::OnLogin(const Request& request, Peer& peer) {
  if (request.id == PACKET_CA_REQ_LOGIN_KEY) {
    std::random_device random;
    // One key serves the whole flow and each key request replaces it, so a digest must be made
    // with the newest key.
    m_key.resize(16);
    for (uint8_t& b : m_key) b = static_cast<uint8_t>(random());
    Log("account: 0x01db key request; key sent");
    peer.Send(LoginPacketWriter::LoginKey(m_key));
    return;
  }
  datakit::LoginRequestFields f;
  // A request that cannot be parsed or names no account gets a log line but no reply.
  if (!datakit::ParseLoginRequest(request.bytes.data(), request.bytes.size(), f) ||
      f.account.empty()) {
    Log("account: " + HexId(request.id) + " not a login request, ignored");
    return;
  }
  SecureWipe(f.secret.data(), f.secret.size());
  char line[160];
  std::snprintf(line, sizeof line, "account: %s login account=%s version=%u clienttype=%u",
                HexId(f.id).c_str(), f.account.c_str(), f.version, f.clientType);
  Log(line);
  // service0 takes precedence over keyed: with both set, only PACKET_CA_LOGIN2 is accepted. With
  // keyed 1 or 2, a parsed login passes if it is neither the plain nor the enciphered one.
  const bool wantedKind = m_options.service0   ? f.id == PACKET_CA_LOGIN2
                          : m_options.keyed    ? f.id != PACKET_CA_LOGIN && f.id != PACKET_CA_LOGIN2
                                               : f.id == PACKET_CA_LOGIN;
  Account* account = nullptr;
  for (Account& a : m_accounts)
    if (a.name == f.account) account = &a;
  // -1 means accept. Zero is a real refusal code, so the tests are >= 0, and a configured code
  // refuses even a correct login.
  int refusal = -1;
  if (m_options.refuse >= 0) {
    refusal = m_options.refuse;
  } else if (!wantedKind || !account || !CheckSecret(request, *account)) {
    // The null test must come before CheckSecret, which takes the account by reference. Wrong
    // kind, unknown name and wrong password all give the same code.
    refusal = 1;
  }
  if (refusal >= 0) {
    Log("account: refused with code " + std::to_string(refusal));
    peer.Send(LoginPacketWriter::RefuseLogin(static_cast<uint8_t>(refusal)));
    return;
  }
  CharServerEntry entry;
  PublicIp(entry.m_ip);
  entry.m_port = m_options.charPort;
  std::strncpy(entry.m_name, "Quillfen", sizeof entry.m_name - 1);
  entry.m_userCount = 1;
  // Nothing clears this mark, so a client may come back to the character server without a new
  // login.
  account->loggedIn = true;
  Log("account: accepted, one character server");
  peer.Send(LoginPacketWriter::AcceptLogin(m_loginKey1, account->id, m_loginKey2,
                                           m_options.sex, {entry}, "2026-01-01 00:00:00"));
}

void LoginFlow::OnCharRequest(const Request& request, Peer& peer) {
  datakit::LoginRequestFields f;
  if (!datakit::ParseLoginRequest(request.bytes.data(), request.bytes.size(), f)) {
    Log("char: " + HexId(request.id) + " ignored");
    return;
  }
  char line[160];
  const auto bound = m_charAccount.find(&peer);
  Account& account = m_accounts[bound == m_charAccount.end() ? 0 : bound->second];
  // A reference into the account, so characters made or deleted below change the list that the
  // next entry sends.
  std::vector<CharacterInfo>& chars = account.chars;
  switch (f.id) {
    case PACKET_CR_ENTER: {
      std::snprintf(line, sizeof line, "char: 0x0065 enter account=%u sex=%u", f.accountId, f.sex);
      Log(line);
      // If no id matches, k ends at the size of m_accounts. The check below tests that first,
      // before k is used as an index.
      size_t k = 0;
      while (k < m_accounts.size() && m_accounts[k].id != f.accountId) ++k;
      if (k == m_accounts.size() || !m_accounts[k].loggedIn || f.loginKey1 != m_loginKey1 ||
          f.loginKey2 != m_loginKey2) {
        Log("char: refused (unknown account or keys)");
        peer.Send(LoginPacketWriter::CodeReply(0x006c, 0));
        return;
      }
      m_charAccount[&peer] = k;
      // The id goes out as four bare bytes, low byte first and with no packet id before them,
      // ahead of the list: 2000001 (0x1e8481) becomes 81 84 1e 00.
      peer.Send(U32Bytes(m_accounts[k].id));
      peer.Send(LoginPacketWriter::CharList(m_accounts[k].chars));
      Log("char: " + std::to_string(m_accounts[k].chars.size()) + " characters sent");
      return;
    }
    case PACKET_CR_SELECT_CHAR: {
      std::snprintf(line, sizeof line, "char: 0x0066 select slot=%u", f.slot);
      Log(line);
      for (const CharacterInfo& c : chars) {
        // Slots are matched by m_charNum and not by position, because a deletion shifts the
        // positions but not the slots.
        if (c.m_charNum != f.slot) continue;
        // Stored before the reply goes out, since the reply sends the client on to the map entry
        // that checks it.
        account.chosenCharId = c.m_charId;
        account.chosenName = c.Name();
        uint8_t ip[4];
        PublicIp(ip);
        peer.Send(LoginPacketWriter::NotifyZoneServer(c.m_charId, m_options.map + ".gat", ip,
                                                      m_options.mapPort));
        Log("char: map server named for " + m_options.map);
        return;
      }
      peer.Send(LoginPacketWriter::CodeReply(0x02ca, 0));
      return;
    }
    case PACKET_CR_MAKE_CHAR: {
      const uint8_t* p = request.bytes.data();
      std::snprintf(line, sizeof line, "char: 0x0067 make name=%s slot=%u", f.text.c_str(), f.slot);
      Log(line);
      // Valid slots are 0 to 14. The slot must be free within this account, while the name must be
      // unused across all accounts.
      bool nameTaken = f.text.empty(), slotTaken = f.slot >= 15;
      for (const CharacterInfo& c : chars)
        if (c.m_charNum == f.slot) slotTaken = true;
      for (const Account& a : m_accounts)
        for (const CharacterInfo& c : a.chars)
          if (f.text == c.Name()) nameTaken = true;
      if (nameTaken || slotTaken) {
        // A bad name wins over a bad slot: when both are wrong, code 0 is sent.
        peer.Send(LoginPacketWriter::CodeReply(0x006e, nameTaken ? 0 : 3));
        return;
      }
      CharacterInfo c;
      c.m_charId = m_nextCharId++;
      c.SetName(f.text.c_str());
      // The numbers are taken from the raw request, with offsets counted from its packet id: six
      // single bytes at 26 to 31, then two 16-bit values at 33 and 35.
      c.m_str = p[26];
      c.m_agi = p[27];
      c.m_vit = p[28];
      c.m_int = p[29];
      c.m_dex = p[30];
      c.m_luk = p[31];
      c.m_charNum = f.slot;
      c.m_headPalette = static_cast<int16_t>(ReadU16(p + 33));
      c.m_head = static_cast<int16_t>(ReadU16(p + 35));
      c.m_level = 1;
      c.m_jobLevel = 1;
      c.m_hp = c.m_maxHp = 40;
      c.m_sp = c.m_maxSp = 11;
      c.m_speed = 150;
      chars.push_back(c);
      peer.Send(LoginPacketWriter::AcceptMakeChar(c));
      return;
    }
    case PACKET_CR_DELETE_CHAR:
    case PACKET_CR_DELETE_CHAR2: {
      // The text that came with the deletion is wiped unread; only the character id is logged and
      // used to find the entry.
      SecureWipe(f.text.data(), f.text.size());
      std::snprintf(line, sizeof line, "char: %s delete char=%u", HexId(f.id).c_str(), f.charId);
      Log(line);
      for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].m_charId != f.charId) continue;
        // Ids are unique, so one erase is enough, and returning right after it keeps the loop off
        // the shifted list.
        chars.erase(chars.begin() + static_cast<long>(i));
        peer.Send({0x6f, 0x00});
        return;
      }
      peer.Send(LoginPacketWriter::CodeReply(0x0070, 1));
      return;
    }
    case PACKET_CR_PING: return;
    default: Log("char: " + HexId(f.id) + " ignored"); return;
  }
}

void LoginFlow::OnMapRequest(const Request& request, Peer& peer) {
  datakit::LoginRequestFields f;
  // This creates a session with inMap false on the first request of a connection. The reference
  // stays valid through LeaveMap, which clears the flag but does not erase the entry.
  MapSession& session = m_maps[&peer];
  // An entry request passes this test even when the character is already in, so a second one
  // starts the stay anew.
  if (request.id != PACKET_CZ_ENTER && session.inMap) {
    m_players.OnRequest(request, peer);
    return;
  }
  if (request.id != PACKET_CZ_ENTER ||
      !datakit::ParseLoginRequest(request.bytes.data(), request.bytes.size(), f)) {
    Log("map: " + HexId(request.id));
    return;
  }
  char line[160];
  std::snprintf(line, sizeof line, "map: 0x009b enter account=%u char=%u sex=%u", f.accountId,
                f.charId, f.sex);
  Log(line);
  size_t k = 0;
  while (k < m_accounts.size() && m_accounts[k].id != f.accountId) ++k;
  // The character must be the one last selected for this account, so an entry for another of its
  // characters is refused.
  if (k == m_accounts.size() || f.charId != m_accounts[k].chosenCharId ||
      f.loginKey1 != m_loginKey1) {
    Log("map: refused (unknown account, character or key)");
    peer.Send(LoginPacketWriter::CodeReply(0x0074, 0));
    return;
  }
  // Must come before session.demo is replaced below: m_players may still hold a plain pointer to
  // the old DemoMap.
  LeaveMap(peer);
  const Account& account = m_accounts[k];
  // The middle of the demo map (100 x 100 cells); a second player two cells to the east, ...
  const int x = 50 + 2 * int(k), y = 50;
  peer.Send(LoginPacketWriter::AcceptEnter(0, x, y, 0));
  m_mapAccepted = true;
  session.account = k;
  session.inMap = true;
  const std::string suffix = m_accounts.size() > 1 ? " (" + account.chosenName + ")" : "";
  // The suffix is captured by value because the callback outlives this call. With several accounts
  // a line ends in, say, " (Hero1)", which tells the maps apart in the shared log.
  session.demo = std::make_unique<DemoMap>([this, suffix](const std::string& l) { Log(l + suffix); });
  session.demo->SetStill(m_options.still);
  session.demo->SetHomeMap(m_options.map);
  session.demo->SetWarps(true);
  session.demo->Enter(f.accountId, account.chosenName, x, y, 50, 50);
  DemoPlayers::Player player;
  player.peer = &peer;
  player.map = session.demo.get();
  player.id = account.id;
  player.name = account.chosenName;
  // If the chosen character was deleted after its selection, nothing matches here and these fields
  // keep their defaults.
  for (const CharacterInfo& c : account.chars)
    if (c.m_charId == account.chosenCharId) {
      player.job = c.m_job;
      player.head = c.m_head;
      player.hp = int16_t(c.m_hp);
      player.maxHp = int16_t(c.m_maxHp);
      session.demo->SetCharacter(c.m_level, c.m_hp, c.m_maxHp);
    }
  player.sex = m_options.sex;
  m_players.Add(player);
  Log("map: accepted");
}

// The session itself stays, as OnMapRequest goes on using it; OnDisconnect is what erases it.
void LoginFlow::LeaveMap(Peer& peer) {
  m_players.Remove(&peer);
  const auto it = m_maps.find(&peer);
  if (it != m_maps.end()) it->second.inMap = false;
}

void LoginFlow::OnConnect(Server server, Peer& peer) {
  if (server == kMap) LeaveMap(peer);
}

void LoginFlow::OnDisconnect(Server server, Peer& peer) {
  // The key is the connection's address, which a later connection may be given again. A stale
  // entry would tie that one to the wrong account.
  if (server == kChar) m_charAccount.erase(&peer);
  if (server != kMap) return;
  // The player goes first, because erasing the session destroys the DemoMap that the player's
  // entry points to.
  LeaveMap(peer);
  m_maps.erase(&peer);
}

// Each OnDisconnect erases the entry it is given, so the loop takes begin() afresh and ends when
// the map is empty.
void LoginFlow::OnClose(Server server) {
  if (server != kMap) return;
  while (!m_maps.empty()) OnDisconnect(kMap, *m_maps.begin()->first);
}

void LoginFlow::OnTick(uint32_t nowMs, Peer* const clients[3]) {
  (void)clients;
  // Walks the sessions and not `clients`, which names one connection per server, so that several
  // players on the map all get their ticks.
  for (auto& [peer, session] : m_maps)
    if (session.inMap) session.demo->OnTick(*peer, nowMs);
  m_players.CheckMapChanges();
}

}  // namespace testserver
