// The account's character record and the other records of the login flow's lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One character of an account: 108 bytes on the wire (the character lists and the make
// acceptance), read and written field by field. Records are identified by m_charNum, never by
// their place in a list.
struct CharacterInfo {
  static constexpr size_t kWireSize = 108;
  static constexpr size_t kNameSize = 24;

  uint32_t m_charId = 0;
  uint32_t m_exp = 0;
  uint32_t m_money = 0;
  uint32_t m_jobExp = 0;
  uint32_t m_jobLevel = 0;
  uint32_t m_bodyState = 0;
  uint32_t m_healthState = 0;
  uint32_t m_effectState = 0;
  int32_t m_virtue = 0;
  int32_t m_manner = 0;
  int16_t m_statusPoint = 0;
  int16_t m_hp = 0;
  int16_t m_maxHp = 0;
  int16_t m_sp = 0;
  int16_t m_maxSp = 0;
  int16_t m_speed = 0;
  int16_t m_job = 0;
  int16_t m_head = 0;
  int16_t m_weapon = 0;
  int16_t m_level = 0;
  int16_t m_skillPoint = 0;
  int16_t m_accessory = 0;
  int16_t m_shield = 0;
  int16_t m_accessory2 = 0;
  int16_t m_accessory3 = 0;
  int16_t m_headPalette = 0;
  int16_t m_bodyPalette = 0;
  // Zero-padded; a 24-character name has no terminating zero, so read it through Name().
  char m_name[kNameSize] = {};
  uint8_t m_str = 0;
  uint8_t m_agi = 0;
  uint8_t m_vit = 0;
  uint8_t m_int = 0;
  uint8_t m_dex = 0;
  uint8_t m_luk = 0;
  uint8_t m_charNum = 0;
  uint8_t m_reserved = 0;
  uint16_t m_renameFlag = 0;

  // The name up to its first zero, at most 24 bytes.
  std::string Name() const;
  // Copies at most 23 bytes of `name` and zero-fills the rest of the field.
  void SetName(const char* name);

  // `bytes` holds kWireSize bytes.
  static CharacterInfo Read(const uint8_t* bytes);
  void Write(uint8_t* bytes) const;
};

// One entry of the login acceptance's character-server list (32 bytes on the wire).
struct CharServerEntry {
  static constexpr size_t kWireSize = 32;
  static constexpr size_t kNameSize = 20;

  uint8_t m_ip[4] = {};  // first octet first
  uint16_t m_port = 0;
  char m_name[kNameSize] = {};  // always zero-ended (at most 19 characters)
  uint16_t m_userCount = 0;
  uint16_t m_state = 0;  // 0 normal, 1 maintenance, 2 adults only, 3 pay server, 4 free server
  uint16_t m_isNew = 0;

  static CharServerEntry Read(const uint8_t* bytes);
  void Write(uint8_t* bytes) const;
  // "%d.%d.%d.%d" of m_ip.
  std::string AddressText() const;
};

// A character that cannot be played until a date (24 bytes on the wire).
struct BlockedCharEntry {
  static constexpr size_t kWireSize = 24;
  static constexpr size_t kTextSize = 20;

  uint32_t m_charId = 0;
  char m_text[kTextSize] = {};  // always zero-ended

  static BlockedCharEntry Read(const uint8_t* bytes);
};

// One line of a login-server list window.
struct ServerListEntry {
  std::string display;
  std::string desc;
  std::string balloon;
};

constexpr int kMaxCharacters = 18;
constexpr int kMaxCharServers = 100;
constexpr int kMaxBlockedChars = 9;

// The working character record: its m_charNum is the chosen slot; the make window fills the new
// character into it and the record of a created character is copied into it.
extern CharacterInfo g_charInfo;
extern BlockedCharEntry g_blockedChars[kMaxBlockedChars];
// Characters of the last server-merge list (at most 18).
extern int32_t g_mergeCharCount;

// Copies the text field of `size` bytes at `field` into `out` (`outSize` bytes), at most
// outSize - 1 bytes and never past the field's first zero, and zero-ends it.
void CopyBoundedText(char* out, size_t outSize, const uint8_t* field, size_t size);
