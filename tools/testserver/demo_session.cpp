// The demo map's ways out: the quit request is granted, so the client closes the connection and
// ends; a restart back to the character list is granted, so the client goes back to the character
// server; a restart in place brings the character back to where it entered the home map.
#include "core/byte_order.h"
#include "testserver/demo_map.h"

namespace testserver {

namespace {

constexpr uint16_t kQuitRequest = 0x018a, kQuitAnswer = 0x018b, kRestartRequest = 0x00b2,
                   kRestartAnswer = 0x00b3;
// The restart's kinds: in place (the save point), back to the character list.
constexpr uint8_t kRestartInPlace = 0, kRestartToCharacters = 1;

}  // namespace

bool DemoMap::OnSessionRequest(const Request& r, Peer& peer) {
  if (r.id == kRestartRequest) {
    const uint8_t kind = r.bytes.size() >= 3 ? r.bytes[2] : kRestartToCharacters;
    Log("map: 0x00b2 restart kind " + std::to_string(kind));
    if (kind == kRestartInPlace) {
      m_mapName = m_homeMap;
      m_x = m_entryX, m_y = m_entryY;
      m_warp = nullptr;
      peer.Send(ChangeMap(m_homeMap, m_x, m_y));
      return true;
    }
    Bytes b(3, 0);
    WriteU16(b.data(), kRestartAnswer);
    b[2] = 1;  // granted: the client goes back to the character server
    peer.Send(b);
    return true;
  }
  if (r.id != kQuitRequest) return false;
  Log("map: 0x018a quit");
  Bytes b(4, 0);
  WriteU16(b.data(), kQuitAnswer);  // result 0: granted
  peer.Send(b);
  return true;
}

}  // namespace testserver
