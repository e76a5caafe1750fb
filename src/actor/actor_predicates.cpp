// The actor predicates' tables: weapon and shield kinds, the pet buckets and words, the pet talk
// line, and the session look-ups that go with them.
#include "actor/actor_predicates.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "core/client_info.h"
#include "platform/settings.h"
#include "session/session.h"
#include "session/session_services.h"
#include "session/tables/code_page_text.h"

// Turns raw ids and gauge values into the kinds, levels, words and message ids used around actors.
// Questions about the world go through actor_link, so with no world bound they answer null or
// false; status, pet and delay questions use the session's own lists and fields. Id and gauge
// ranges include both ends, and a value outside them gets a fixed fallback. Pet talk has two
// halves: one builds a message id and may note the player's sex, the other formats the spoken
// line.
bool IsMonsterActor(const GameActor* actor) {
  if (!actor || actor->m_objectType == 9) return false;
  const int32_t job = actor->GetJob();
  return job > 1000 && job < 4000;
}

GameActor* FindActorInWorld(uint32_t gid) { return actor_link::FindActor(gid); }

bool GetMapFlagA() { return actor_link::MapFlag(1) != 0; }
bool GetMapFlagB() { return actor_link::MapFlag(2) != 0; }

// Guild id 0 is rejected before the comparison, so two actors without a guild do not count as
// guild mates.
bool IsOwnGuildId(int32_t guildId) {
  const GameActor* player = actor_link::LocalPlayer();
  return player && guildId != 0 && player->GetGuildId() == guildId;
}

bool HasStatus(int32_t statusId) {
  const std::vector<int32_t>& list = g_session.m_activeStatuses;
  return std::find(list.begin(), list.end(), statusId) != list.end();
}

namespace {
bool Within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
}  // namespace

// Scans the rows from the top, so a narrow exception must stand above the wider range that
// contains it: 1472 stops at the {1472, 1473} row and gives 10, while 1474 goes on to {1450, 1499}
// and gives 5. An empty hand (0) has its own row and gives 0, which keeps it apart from the -1 of
// an unknown id.
int32_t GetWeaponKind(int32_t id) {
  struct Range {
    int32_t lo, hi, kind;
  };
  // First matching row wins.
  static constexpr Range kRanges[] = {
      {0, 0, 0},         {1100, 1149, 2},   {13400, 13499, 2}, {1150, 1199, 3},
      {1200, 1249, 1},   {13000, 13099, 1}, {1250, 1299, 16},  {1300, 1349, 6},
      {1350, 1399, 7},   {1400, 1449, 4},   {1472, 1473, 10},  {1450, 1499, 5},
      {1500, 1549, 8},   {1550, 1599, 15},  {1600, 1699, 10},  {1700, 1749, 11},
      {1800, 1899, 12},  {1900, 1949, 13},  {1950, 1999, 14},  {2000, 2099, 23},
      {13100, 13149, 17}, {13150, 13199, 18}, {13300, 13399, 22}};
  for (const Range& r : kRanges)
    if (Within(id, r.lo, r.hi)) return r.kind;
  return -1;
}

// Unlisted ids give 0, the same answer as an empty hand, unlike GetWeaponKind with its -1.
int32_t GetShieldKind(int32_t id) {
  switch (id) {
    case 2101: case 2102: return 1;
    case 2103: case 2104: return 2;
    case 2105: case 2106: return 3;
    case 2107: case 2108: case 2110: case 2111: return 4;
    default: return 0;
  }
}

int32_t GetDualWeaponKind(int32_t right, int32_t left) {
  // A lone left weapon is moved to the right hand first, so the tests below need only look at the
  // right one. With right 0 and left 1201 the pair becomes (1201, 0) and gives 1, the single
  // dagger kind.
  if (right == 0) {
    if (left == 0) return 0;
    right = left;
    left = 0;
  }
  auto sword = [](int32_t v) { return Within(v, 1100, 1149) || Within(v, 13400, 13499); };
  auto dagger = [](int32_t v) { return Within(v, 1200, 1249) || Within(v, 13000, 13099); };
  auto axe = [](int32_t v) { return Within(v, 1300, 1349); };
  if (sword(right)) return sword(left) ? 26 : axe(left) ? 30 : 2;
  if (dagger(right)) return dagger(left) ? 25 : sword(left) ? 28 : axe(left) ? 29 : 1;
  if (axe(right)) return axe(left) ? 27 : 6;
  return 0;
}

// Level 0 covers both 0-10 and anything outside 0-100, so a caller cannot tell a very low value
// from an invalid one here; GetPetHungerText does separate them.
int32_t GetPetHungerLevel(int32_t f) {
  if (Within(f, 11, 25)) return 1;
  if (Within(f, 26, 75)) return 2;
  if (Within(f, 76, 90)) return 3;
  if (Within(f, 91, 100)) return 4;
  return 0;
}

// Intimacy runs to 1000, so it is scaled down to the hunger bands by integer division: 760 becomes
// 76 and gives level 3.
int32_t GetPetIntimacyLevel(int32_t intimacy) { return GetPetHungerLevel(intimacy / 10); }

std::string GetPetHungerText(int32_t f) {
  // This word stays only when the value lies outside 0-100.
  const char* word = "몰라요.";
  if (Within(f, 0, 10)) word = "배고픔";
  else if (Within(f, 11, 25)) word = "출출함";
  else if (Within(f, 26, 75)) word = "보통";
  else if (Within(f, 76, 90)) word = "배부름";
  else if (Within(f, 91, 100)) word = "아주 배부름";
  return Korean(word);
}

std::string GetPetIntimacyText(int32_t i) {
  const char* word = "저는 모릅니다아아아.";
  if (Within(i, 0, 100)) word = "서먹서먹함";
  else if (Within(i, 101, 250)) word = "어색함";
  else if (Within(i, 251, 750)) word = "보통";
  else if (Within(i, 751, 900)) word = "친함";
  else if (Within(i, 901, 1000)) word = "절친함";
  return Korean(word);
}

// Packs class, kind and step into decimal digits: class 1002, kind 3, step 2 gives (10020 - 10000
// + 3) * 10 + 2 = 232, then 50232 for sex 1 and 90232 otherwise. Kind and step must each stay
// below 10 or they carry into the next digit. From class 1519 on, the sex is not consulted and
// m_petTalkSex keeps its earlier value.
int32_t MakePetTalkId(int32_t petClass, int32_t kind, int32_t step) {
  const int32_t id = (10 * petClass - 10000 + kind) * 10 + step;
  if (petClass < 1519) {
    g_session.m_petTalkSex = g_session.GetSex();
    if (g_session.m_petTalkSex == 1) return id + 50000;
  }
  return id + 90000;
}

namespace {

// The female forms the pet talk swaps in, in the order they are looked for.
const char* const kPetTalkPairs[13][2] = {
    {"아빠", "엄마"},       {"형님", "누님"},       {"오빠", "언니"},
    {"도련님", "아가씨"},   {"형씨", "아가씨"},     {"도련님은", "아가씨는"},
    {"도련님을", "아가씨를"}, {"도련님과", "아가씨와"}, {"아빠", "엄마"},
    {"아빠", "엄마"},       {"아빠", "엄마"},       {"아빠", "엄마"},
    {"아빠", "엄마"}};

// The longest prefix of at most `limit` bytes that ends on a character boundary (a lead byte of
// 0x81 or more starts a two-byte character).
size_t CharBoundaryPrefix(const std::string& s, size_t limit) {
  size_t i = 0;
  while (i < s.size()) {
    // A lead byte that is the last byte of the string has no partner and counts as one byte, so
    // the scan cannot run past the end.
    const size_t width = static_cast<uint8_t>(s[i]) >= 0x81 && i + 1 < s.size() ? 2 : 1;
    if (i + width > limit) break;
    i += width;
  }
  return i;
}

}  // namespace

std::string FormatPetTalk(const char* text, int32_t talkerId, bool substitute) {
  std::string line = text ? text : "";
  if (!line.empty() && line[0] == '\t') line.erase(0, 1);
  if (substitute) {
    size_t at = 0;
    // The first word of the table (in table order) found at or after the position is swapped,
    // and the search goes on after its replacement.
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (const auto& pair : kPetTalkPairs) {
        const std::string word = Korean(pair[0]), with = Korean(pair[1]);
        const size_t p = line.find(word, at);
        if (p == std::string::npos) continue;
        line.replace(p, word.size(), with);
        // Moving past the replacement keeps swapped-in text from being searched again and
        // guarantees that the loop ends.
        at = p + with.size();
        swapped = true;
        break;
      }
    }
  }
  // An actor without a known name is accepted only if it is the session's pet, whose name is then
  // taken from the session.
  std::string name = session_link::ActorName(talkerId);
  if (name.empty()) {
    if (talkerId != g_session.m_petActorId) return "";
    // strnlen bounds the copy, so a name that fills the whole array without a terminator is still
    // read correctly.
    name.assign(g_session.m_petName, strnlen(g_session.m_petName, sizeof g_session.m_petName));
  }
  std::string out = name + " : " + line;
  if (!out.empty() && out.back() == '\t') out.pop_back();
  // If a two-byte character starts at offset 254 it would end at 256, so the line is cut to 254
  // bytes instead of splitting it.
  out.resize(CharBoundaryPrefix(out, 255));
  return out;
}

// ---- session look-ups ----

bool Session::IsKoreanService() { return GetServiceType() == SERVICE_KOREA; }

bool Session::IsAdminAccount(int32_t kind) const {
  // Kind 7 can be granted by the account id alone, in any service; every other grant needs the
  // Korean service and the settings entry.
  if (kind == 7 && IsAdminAid(static_cast<uint32_t>(m_accountId))) return true;
  if (!IsKoreanService()) return false;
  std::string grants;
  if (auto key = plat::SettingsKey::Open(kDeploymentKey)) key->QueryString("AdminAccountKinds", grants);
  // "aid:kind,kind;aid:kind"
  std::stringstream entries(grants);
  std::string entry;
  while (std::getline(entries, entry, ';')) {
    const size_t colon = entry.find(':');
    // Entries without a colon or for another account are skipped. A matching entry that lacks the
    // kind does not end the search, so an account may appear in several entries.
    if (colon == std::string::npos) continue;
    if (std::atoll(entry.substr(0, colon).c_str()) != static_cast<long long>(m_accountId)) continue;
    std::stringstream kinds(entry.substr(colon + 1));
    std::string k;
    while (std::getline(kinds, k, ','))
      if (!k.empty() && std::atoi(k.c_str()) == kind) return true;
  }
  return false;
}

uint32_t Session::GetItemTextColor(const ItemInfo* item) {
  // The unidentified test comes first, so such an item stays grey whatever its equip state.
  if (!item || !item->m_isIdentified) return 0xFFAAAAAA;
  if (item->m_equipState == 2) return 0xFFFFFF00;
  return 0xFFFFFFFF;
}

// Overwrites an existing entry in place, which keeps one entry per actor and lets GetActorDelay
// stop at the first match.
void Session::SetActorDelay(int32_t actorId, int32_t ms) {
  for (auto& [id, value] : m_actorDelays)
    if (id == actorId) {
      value = ms;
      return;
    }
  m_actorDelays.emplace_back(actorId, ms);
}

int32_t Session::GetActorDelay(int32_t actorId) const {
  for (const auto& [id, value] : m_actorDelays)
    if (id == actorId) return value;
  // -1 means that no delay was recorded for the actor, as distinct from a stored 0.
  return -1;
}
