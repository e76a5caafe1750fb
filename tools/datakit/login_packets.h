// LoginPacketWriter: the account, character and map servers' replies to the login flow, byte by
// byte, and a reader of the client's login requests, for tests, the fuzz target and the test
// server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "login/character_info.h"

namespace datakit {

using PacketBytes = std::vector<uint8_t>;

class LoginPacketWriter {
 public:
  // 0x0069: keys, account id, last login, sex byte and the character-server entries.
  static PacketBytes AcceptLogin(uint32_t loginKey1, uint32_t accountId, uint32_t loginKey2,
                                 uint8_t sexByte, const std::vector<CharServerEntry>& servers,
                                 const std::string& lastLogin = "");
  // 0x006a with its code and text (20 bytes, cut).
  static PacketBytes RefuseLogin(uint8_t code, const std::string& text = "");
  // A fixed reply of the id and one code byte: 0x0081, 0x006c, 0x006e, 0x0070, 0x0074, 0x02ca.
  static PacketBytes CodeReply(uint16_t id, uint8_t code);
  // 0x01dc with the key bytes.
  static PacketBytes LoginKey(const std::vector<uint8_t>& key);
  // 0x01b5 with the two time values (minutes).
  static PacketBytes BillingInfo(uint32_t a, uint32_t b);
  // 0x01f1 with the text (no terminating zero).
  static PacketBytes NoticeText(const std::string& text);
  // 0x006b (or 0x028b) with the billing block (big-endian) and the records, behind `frontBytes`
  // bytes that make up no record.
  static PacketBytes CharList(const std::vector<CharacterInfo>& records, uint32_t billingType = 0,
                              uint32_t timeA = 0, uint32_t timeB = 0, size_t frontBytes = 0,
                              uint16_t id = 0x006b);
  // 0x006d with the new record.
  static PacketBytes AcceptMakeChar(const CharacterInfo& record);
  // 0x0071: character id, map file name (16 bytes, cut), IPv4 (first octet first) and port.
  static PacketBytes NotifyZoneServer(uint32_t charId, const std::string& mapFile,
                                      const uint8_t ip[4], uint16_t port);
  // 0x0073 (or 0x02eb with `extra`) with the server tick and the packed start position.
  static PacketBytes AcceptEnter(uint32_t tick, int x, int y, int dir, bool second = false,
                                 uint8_t extra = 0);
  // 0x020d with the blocked characters.
  static PacketBytes BlockedCharList(const std::vector<BlockedCharEntry>& entries);
};

// One login request as the servers see it.
struct LoginRequestFields {
  uint16_t id = 0;
  uint32_t version = 0;
  std::string account;
  std::vector<uint8_t> secret;  // password, cipher text or digest bytes as sent
  uint8_t clientType = 0;
  uint32_t accountId = 0, loginKey1 = 0, loginKey2 = 0, charId = 0;
  uint8_t sex = 0, slot = 0, connectionByte = 0;
  std::string text;  // delete text, new character name
  std::vector<uint32_t> charIds;  // the characters kept after a merge
};
// Reads a request of the given bytes; false for an id it does not know or too few bytes.
bool ParseLoginRequest(const uint8_t* bytes, size_t size, LoginRequestFields& out);

}  // namespace datakit
