// Session: the party and friend lists with their colours, the look-alike name test, the refusal
// lists, the shortcut-bar slots and the masked own name.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "session/guild_info.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/session_tables.h"

namespace {

// Keeps the session's social lists and shortcut bar in memory. Party and friend entries pass
// through one add-or-update helper that matches by name and picks the colour, and most look-ups
// hand back copies, with an empty entry meaning "not found". Changing a list does not redraw it;
// the refresh methods send that message separately. Setting a shortcut first clears the same
// content from the current page, then writes the slot. The own name is held masked and is unmasked
// on each read, so it must be set before it is read.
constexpr uint32_t kEntryColors[] = {0xFF0A3278, 0xFF007878, 0xFF000000, 0xFF780000, 0xFF007800,
                                     0xFF787800, 0xFF780078, 0xFF783200, 0xFF787878, 0xFF000078,
                                     0xFF003232, 0xFF320000, 0xFF003200, 0xFF323200, 0xFF320032,
                                     0xFF780000, 0xFF323232};
constexpr size_t kColorCount = sizeof kEntryColors / sizeof kEntryColors[0];

constexpr int32_t kMessengerWnd = 34;
constexpr int32_t kMsgWhisper = 11;
constexpr int32_t kMsgShortcutChanged = 269;
constexpr uint32_t kFriendLoginColor = 0xFFFF00;
constexpr uint8_t kMaxGreetingWhispers = 40;
// Stored in a shortcut name slot to mark it as cleared, in place of an empty string.
const char kNothing[] = "nothing";

// The mask the own name is kept under.
constexpr uint8_t kNameMask[64] = {
    0x5A, 0xC3, 0x17, 0x8E, 0x2B, 0xF4, 0x61, 0x9D, 0x3C, 0xA7, 0x06, 0xE9, 0x72, 0x1F, 0xB8, 0x4D,
    0xD5, 0x30, 0x8B, 0x66, 0xEE, 0x09, 0x94, 0x5F, 0x27, 0xCA, 0x71, 0x13, 0xBC, 0x48, 0xF1, 0x8A,
    0x35, 0xDE, 0x62, 0x0B, 0xA9, 0x57, 0xC0, 0x1C, 0x83, 0x6E, 0xF7, 0x24, 0x99, 0x40, 0xD3, 0x7A,
    0x0E, 0xB5, 0x68, 0x91, 0x2F, 0xE4, 0x53, 0xAC, 0x19, 0xC6, 0x7D, 0x32, 0x8F, 0x45, 0xDA, 0x60};

// Positions past the table share its last colour: with 17 colours, position 20 is clamped to index
// 16.
uint32_t ColorOf(size_t position) { return kEntryColors[std::min(position, kColorCount - 1)]; }

// Adds a new entry or updates the one of the same name, colouring it by its position.
void AddOrUpdate(std::list<PartyFriendInfo>& list, PartyFriendInfo entry) {
  size_t position = 0;
  for (PartyFriendInfo& e : list) {
    if (e.m_name == entry.m_name) {
      entry.m_color = ColorOf(position);
      e = entry;
      return;
    }
    ++position;
  }
  entry.m_color = ColorOf(list.size());
  list.push_back(std::move(entry));
}

template <typename Pred>
PartyFriendInfo FindCopy(const std::list<PartyFriendInfo>& list, Pred pred) {
  for (const PartyFriendInfo& e : list) {
    if (pred(e)) return e;
  }
  return PartyFriendInfo();
}

PartyFriendInfo CopyPartyFriendAt(const std::list<PartyFriendInfo>& list, int32_t position) {
  if (position < 0 || position >= static_cast<int32_t>(list.size())) return PartyFriendInfo();
  return *std::next(list.begin(), position);
}

bool CharsAlike(char a, char b) {
  return a == b || ((a == 'I' || a == 'l') && (b == 'I' || b == 'l'));
}

}  // namespace

// The global count of greeting whispers awaiting their result.
uint8_t g_pendingGreetingWhispers = 0;

// The order of arguments matters: A is the name under test, B the known one, and the shift and
// skip steps only allow for extra characters in A. Identical names also count as alike.
bool NameLooksAlike(const char* nameA, const char* nameB) {
  char a[24] = {}, b[24] = {};
  // Copying at most 23 bytes into a zeroed 24-byte buffer keeps the terminator; anything longer is
  // compared by its first 23 bytes.
  std::strncpy(a, nameA, 23);
  std::strncpy(b, nameB, 23);
  const int lenA = static_cast<int>(std::strlen(a));
  const int lenB = static_cast<int>(std::strlen(b));
  const int n = std::min(lenA, lenB);
  const int d = std::abs(lenA - lenB);

  // Tests whether B appears whole inside A after `shift` leading characters. The callers below
  // require A to be longer by at least `shift`, so n is B's length and the index stays inside A.
  auto shiftedMatch = [&](int shift) {
    for (int i = 0; i < n; ++i) {
      if (!CharsAlike(a[i + shift], b[i])) return false;
    }
    return true;
  };
  const int longer = lenA - lenB;
  // Catches a known name wrapped in extra characters: A "xxBobyy" and B "Bob" differ by 4, and A
  // from index 2 starts with "Bob", so they match.
  if (longer >= 2 && longer <= 4 && shiftedMatch(2)) return true;
  if (longer >= 1 && longer <= 4 && shiftedMatch(1)) return true;
  if (d > 2) return false;

  // Position by position, up to two differing characters within the shorter length still count as
  // alike.
  int same = 0;
  for (int i = 0; i < n; ++i) same += CharsAlike(a[i], b[i]) ? 1 : 0;
  if (same >= n - 2) return true;

  // One extra character in A may be skipped once.
  int equal = 0;
  int j = 0;
  bool skipped = false;
  for (int i = 0; i < n; ++i) {
    if (CharsAlike(a[i], b[j])) ++equal;
    if (equal != i + 1 && !skipped) {
      skipped = true;
    } else {
      ++j;
    }
  }
  return equal == n - 1;
}

// ---- party ----

void Session::ClearPartyMembers() {
  m_partyMembers.clear();
  m_isPartyLeader = 0;
  m_partyName.clear();
}

void Session::AddPartyMember(const PartyFriendInfo& entry) {
  PartyFriendInfo e = entry;
  // Swaps the last three characters of the map name, so "prontera.gat" becomes "prontera.rsw".
  // Names of four characters or fewer stay as they are.
  if (e.m_mapName.size() > 4) e.m_mapName.replace(e.m_mapName.size() - 3, 3, "rsw");
  AddOrUpdate(m_partyMembers, std::move(e));
}

PartyFriendInfo Session::GetPartyMemberAt(int32_t position) const {
  return CopyPartyFriendAt(m_partyMembers, position);
}

PartyFriendInfo Session::GetPartyMemberByName(const std::string& name) const {
  return FindCopy(m_partyMembers, [&](const PartyFriendInfo& e) { return e.m_name == name; });
}

PartyFriendInfo Session::GetPartyMember(int32_t accountId) const {
  return FindCopy(m_partyMembers,
                  [&](const PartyFriendInfo& e) { return e.m_accountId == accountId; });
}

// Gives 0 when no member has the name, since the empty entry's account id is 0.
int32_t Session::GetPartyAccountIdByName(const std::string& name) const {
  return GetPartyMemberByName(name).m_accountId;
}

void Session::RemovePartyMemberByName(const std::string& name) {
  auto it = std::find_if(m_partyMembers.begin(), m_partyMembers.end(),
                         [&](const PartyFriendInfo& e) { return e.m_name == name; });
  if (it != m_partyMembers.end()) m_partyMembers.erase(it);
}

void Session::RefreshPartyView() { session_link::SendToWindow(kMessengerWnd, kUmRefreshItem); }

// Answers 0 on any map that is not PvP, even for a real member, so it cannot serve as a general
// membership test. The actor id is compared with account ids.
int32_t Session::IsPartyMember(int32_t actorId) const {
  if (!session_link::IsPvpMap()) return 0;
  for (const PartyFriendInfo& e : m_partyMembers) {
    if (e.m_accountId == actorId) return 1;
  }
  return 0;
}

// ---- friends ----

PartyFriendInfo Session::GetFriendAt(int32_t position) const {
  return CopyPartyFriendAt(m_friends, position);
}

void Session::AddFriend(const PartyFriendInfo& entry) { AddOrUpdate(m_friends, entry); }

int32_t Session::RemoveFriend(int32_t charId) {
  auto it = std::find_if(m_friends.begin(), m_friends.end(),
                         [&](const PartyFriendInfo& e) { return e.m_charId == charId; });
  if (it == m_friends.end()) return 0;
  m_friends.erase(it);
  return 1;
}

// Both ids must match one entry. Only the low byte of the state is kept, and the chat line is
// added on each matching call, even when the state did not change.
int32_t Session::SetFriendState(int32_t accountId, int32_t charId, int32_t state) {
  for (PartyFriendInfo& e : m_friends) {
    if (e.m_accountId != accountId || e.m_charId != charId) continue;
    e.m_state = state & 0xFF;
    if (m_showFriendLogin == 1) {
      // The table text is data and the name the server's: only the text's "%s" takes it.
      session_link::AddChatLine(
          FormatMsgTextValues(GetMsgStr(e.m_state == 0 ? 1041 : 1042), {e.m_name}),
          kFriendLoginColor, 0);
    }
    return 1;
  }
  return 0;
}

void Session::RefreshFriendView() { session_link::SendToWindow(kMessengerWnd, kUmRefreshItem); }

int32_t Session::IsFriendName(const std::string& name) const {
  for (const PartyFriendInfo& e : m_friends) {
    if (e.m_name == name) return 1;
  }
  return 0;
}

// Look-alike test, which also accepts an exact friend name; IsFriendName is the exact one.
int32_t Session::IsFriend(const std::string& name) const {
  for (const PartyFriendInfo& e : m_friends) {
    if (NameLooksAlike(name.c_str(), e.m_name.c_str())) return 1;
  }
  return 0;
}

// The guild master's name is checked separately after the member list.
int32_t Session::IsGuildMemberName(const std::string& name) const {
  for (const GuildMemberInfo& m : g_guildInfo.m_members) {
    if (m.m_name == name) return 1;
  }
  return name == g_guildInfo.m_masterName ? 1 : 0;
}

int32_t Session::IsGuildMemberNameLike(const std::string& name) const {
  for (const GuildMemberInfo& m : g_guildInfo.m_members) {
    if (NameLooksAlike(name.c_str(), m.m_name.c_str())) return 1;
  }
  return 0;
}

void Session::GreetFriends(const char* text) {
  const std::string greeting = std::string("(Hi) ") + (text ? text : "*^_^*");
  for (const PartyFriendInfo& e : m_friends) {
    session_link::SetWhisperText(greeting);
    // The message carries a raw pointer into the list entry, valid only while that friend stays in
    // the list with its name unchanged.
    session_link::SendModeMsg(kMsgWhisper, reinterpret_cast<intptr_t>(e.m_name.c_str()));
    // The counter stops at 40, but the whispers to further friends are still sent.
    if (g_pendingGreetingWhispers < kMaxGreetingWhispers) ++g_pendingGreetingWhispers;
  }
}

// ---- refusal lists ----

void Session::RemoveIgnoredId(uint32_t id) {
  auto it = std::find(m_ignoredIds.begin(), m_ignoredIds.end(), id);
  if (it != m_ignoredIds.end()) m_ignoredIds.erase(it);
}

int32_t Session::IsIgnoredActor(uint32_t id) const {
  return std::find(m_ignoredIds.begin(), m_ignoredIds.end(), id) != m_ignoredIds.end() ? 1 : 0;
}

void Session::RemoveExcludedName(const std::string& name) {
  auto it = std::find(m_excludedNames.begin(), m_excludedNames.end(), name);
  if (it != m_excludedNames.end()) m_excludedNames.erase(it);
}

int32_t Session::IsWhisperExcluded(const std::string& name) const {
  return std::find(m_excludedNames.begin(), m_excludedNames.end(), name) != m_excludedNames.end()
             ? 1
             : 0;
}

// ---- shortcut slots ----

void Session::ResetShortcutNames() {
  for (int i = 0; i < 9; ++i) m_shortcutNames[i] = kNothing;
}

void Session::SetShortcutName(const std::string& name, int32_t slot) {
  if (slot < 0 || slot >= kShortcutSlotCount) return;
  // Start of the current page's nine slots, with pages above 2 treated as 2: page 1 covers slots 9
  // to 17. `slot` itself counts over all 27 and may lie on another page.
  const int first = 9 * std::min<int>(m_shortcutPage, 2);
  for (int i = first; i < first + 9; ++i) {
    if (m_shortcutNames[i] == name) m_shortcutNames[i] = kNothing;
  }
  // Written after the clearing loop, so setting a name again on the slot that already holds it
  // keeps it.
  m_shortcutNames[slot] = name.empty() ? kNothing : name;
}

void Session::SetShortcutNameAndLevel(const std::string& name, int32_t level, int32_t slot) {
  if (slot < 0 || slot >= kShortcutSlotCount) return;
  const int first = 9 * std::min<int>(m_shortcutPage, 2);
  for (int i = first; i < first + 9; ++i) {
    // Name and level must both match, so one name can sit on the page at two different levels.
    if (m_shortcutNames[i] == name && m_shortcutLevels[i] == level) {
      m_shortcutNames[i] = kNothing;
      m_shortcutLevels[i] = 0;
    }
  }
  m_shortcutNames[slot] = name.empty() ? kNothing : name;
  m_shortcutLevels[slot] = name.empty() ? 0 : level;
}

const std::string& Session::GetShortcutName(int32_t slot) const {
  // Static because the method returns a reference, which must outlive the call. An out-of-range
  // slot thus gives "", while a cleared one gives "nothing".
  static const std::string kEmpty;
  return slot >= 0 && slot < kShortcutSlotCount ? m_shortcutNames[slot] : kEmpty;
}

void Session::SetShortcutLevel(int32_t level, int32_t slot) {
  if (slot >= 0 && slot < kShortcutSlotCount) m_shortcutLevels[slot] = level;
}

int32_t Session::GetShortcutLevel(int32_t slot) const {
  return slot >= 0 && slot < kShortcutSlotCount ? m_shortcutLevels[slot] : 0;
}

void Session::SetShortcutSlot(uint8_t kind, uint32_t id, uint16_t count, int32_t slot) {
  if (slot < 0 || slot >= kShortcutSlotCount) return;
  const int first = 9 * std::min<int>(m_shortcutPage, 2);
  for (int i = first; i < first + 9; ++i) {
    ShortcutSlot& s = m_shortcutSlots[i];
    // Only an equal kind, id and count is a duplicate. Each slot emptied here is announced by its
    // own message, so the target slot may be announced twice: once cleared, once filled.
    if (s.id == id && s.count == count && s.kind == kind) {
      s = ShortcutSlot();
      session_link::SendModeMsg(kMsgShortcutChanged, i);
    }
  }
  // An id of 0 empties the slot, whatever the kind and count.
  m_shortcutSlots[slot] = id == 0 ? ShortcutSlot() : ShortcutSlot{kind, id, count};
  session_link::SendModeMsg(kMsgShortcutChanged, slot);
}

// ---- own name ----

const char* Session::GetCharName() const {
  static char name[65];
  // XOR with the same mask undoes SetCharName. Until that has run, the zero-filled field would
  // unmask to the mask bytes instead of a name.
  for (size_t i = 0; i < 64; ++i) name[i] = static_cast<char>(m_maskedCharName[i] ^ kNameMask[i]);
  // A name may fill all 64 bytes, so the terminator needs the 65th.
  name[64] = '\0';
  return name;
}

void Session::SetCharName(const char* name64) {
  // Reads up to the terminator or 64 bytes, so a short string serves as well as a whole field.
  const size_t len = strnlen(name64, 64);
  for (size_t i = 0; i < 64; ++i) {
    // Bytes past the name are stored as masked zeros, so the unmasked text ends at the right place
    // and nothing of a longer earlier name remains.
    const uint8_t c = i < len ? static_cast<uint8_t>(name64[i]) : 0;
    m_maskedCharName[i] = c ^ kNameMask[i];
  }
}
