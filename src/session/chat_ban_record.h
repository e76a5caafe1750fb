// ChatBanRecord: one chat ban that this player gave, as the chat-ban log keeps it.
#pragma once

#include <cstdint>

struct ChatBanRecord {
  static constexpr size_t kNameSize = 32;  // each name field, terminator included

  int32_t m_targetId = 0;
  int32_t m_targetAccountId = 0;
  int32_t m_minutes = 0;
  uint32_t m_date = 0;  // year << 16 | month << 8 | day
  uint32_t m_time = 0;  // hour << 16 | minute << 8 | second
  char m_accountName[kNameSize] = {};
  char m_charName[kNameSize] = {};
  char m_serverName[kNameSize] = {};

  // Stores a name in a field, cut to 31 bytes and a zero byte.
  static void SetField(char (&field)[kNameSize], const char* text);
};
