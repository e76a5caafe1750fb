// PartyFriendInfo: one entry of the party list or the friend list.
#pragma once

#include <cstdint>
#include <string>

struct PartyFriendInfo {
  int32_t m_isValid = 0;  // 0 in the empty entry a failed lookup returns
  int32_t m_accountId = 0;
  int32_t m_charId = 0;
  std::string m_name;
  std::string m_mapName;  // party: ends in "rsw"; friends: empty
  int32_t m_role = 0;     // party: 0 for the leader
  int32_t m_state = 0;    // friends: 0 online, else offline
  uint32_t m_color = 0;   // ARGB, by list position
};

// True when name `a` looks like the known name `b` (an imitation of a friend's or a guild member's
// name).
bool NameLooksAlike(const char* a, const char* b);
