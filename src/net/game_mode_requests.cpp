// GameMode's request helpers: filler bytes, the time request and the two name caches.
#include <algorithm>

#include "core/byte_order.h"
#include "game/game_mode.h"
#include "net/server_connection.h"
#include "platform/clock.h"

namespace {

// Builds and sends the requests for the server time and for names by actor or character id, with
// limits on how often each goes out. The name getters answer at once from a cache, or with a
// shared empty value while they ask the server. Send times are kept per id, apart from the names,
// and clearing one lets the next request through without waiting.
constexpr uint16_t PACKET_CZ_REQUEST_TIME = 0x0089;
constexpr uint16_t PACKET_CZ_REQ_ACTOR_NAME = 0x008C;
constexpr uint16_t PACKET_CZ_REQ_CHARNAME_BY_ID = 0x00A2;

constexpr uint32_t kTimeRequestIntervalMs = 12000;
constexpr uint32_t kNameRequestIntervalMs = 2500;

// What the name services hand out while a name has not arrived.
const ActorNameInfo& EmptyActorNameInfo() {
  // Static, so that the references the getters return stay valid.
  static const ActorNameInfo empty;
  return empty;
}

}  // namespace

uint8_t* GameMode::MakePadding(uint8_t* destination, int count) {
  // A count of 0 means four bytes, so the destination must have room for them; a negative count
  // writes nothing.
  int n = count == 0 ? 4 : count;
  if (n < 0) return destination;
  uint32_t t1 = plat::TimeMs();
  uint32_t t2 = plat::TimeMs();
  uint32_t v = (t1 >> (static_cast<uint32_t>(n) & 31u)) ^ t2;
  // Digits from the least significant one on.
  char digits[8];
  int digitCount = 0;
  do {
    digits[digitCount++] = "0123456789abcdef"[v & 15u];
    v >>= 4;
  } while (v != 0);
  for (int j = 0; j < n; ++j)
    destination[j] = static_cast<uint8_t>(j < digitCount ? digits[j] : digits[0]);
  if (n > 0) destination[n - 1] = 0;
  return destination;
}

void GameMode::RequestTime(bool force) {
  uint32_t now = plat::TimeMs();
  // The unsigned difference stays right when the clock wraps. A forced request skips the wait but
  // still restarts the interval.
  if (!force && now - m_lastTimeReq <= kTimeRequestIntervalMs) return;
  m_timeReplyReceived = false;
  m_lastTimeReq = now;
  uint8_t packet[8];
  WriteU16(packet, PACKET_CZ_REQUEST_TIME);
  MakePadding(packet + 2, 2);
  WriteU32(packet + 4, plat::TimeMs());
  SendFixedRequest(packet, sizeof packet);
}

const ActorNameInfo& GameMode::GetActorName(uint32_t actorId) {
  auto it = m_actorNameCache.find(actorId);
  if (it != m_actorNameCache.end()) return it->second;
  RequestActorName(actorId);
  return EmptyActorNameInfo();
}

void GameMode::RequestActorName(uint32_t actorId) {
  if (actorId == 0) return;
  uint32_t now = plat::TimeMs();
  auto pending = m_actorNameRequests.find(actorId);
  if (pending != m_actorNameRequests.end() && now - pending->second < kNameRequestIntervalMs)
    return;
  // Past this point a name already cached for the actor is blanked too, until it is filled again.
  m_actorNameRequests[actorId] = now;

  uint8_t packet[11];
  WriteU16(packet, PACKET_CZ_REQ_ACTOR_NAME);
  MakePadding(packet + 2, 5);
  WriteU32(packet + 7, actorId);
  SendFixedRequest(packet, sizeof packet);

  // An empty entry from now on: GetActorName returns it without asking again; the reply fills it.
  m_actorNameCache[actorId] = ActorNameInfo{};
  auto highlighted = std::find(m_markedIds.begin(), m_markedIds.end(), actorId);
  if (highlighted != m_markedIds.end()) m_markedIds.erase(highlighted);
}

// Forgets only the send time; the cached entry stays, so GetActorName alone does not ask again.
void GameMode::ClearActorNameRequest(uint32_t actorId) { m_actorNameRequests.erase(actorId); }

const std::string& GameMode::GetCharNameById(uint32_t charId) {
  auto it = m_charNameCache.find(charId);
  if (it != m_charNameCache.end()) return it->second;
  if (charId != 0) {
    uint32_t now = plat::TimeMs();
    auto pending = m_charNameRequests.find(charId);
    // No empty entry is cached here, unlike for actors, so repeated calls ask again every 2500 ms
    // until the name is in the cache.
    if (pending == m_charNameRequests.end() || now - pending->second >= kNameRequestIntervalMs) {
      m_charNameRequests[charId] = now;
      uint8_t packet[15];
      WriteU16(packet, PACKET_CZ_REQ_CHARNAME_BY_ID);
      MakePadding(packet + 2, 9);
      WriteU32(packet + 11, charId);
      SendFixedRequest(packet, sizeof packet);
    }
  }
  return EmptyActorNameInfo().texts[0];
}

void GameMode::ClearCharNameRequest(uint32_t charId) { m_charNameRequests.erase(charId); }
