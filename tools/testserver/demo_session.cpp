// The demo map's ways out: the quit request is granted, so the client closes the connection and
// ends; a restart back to the character list is granted, so the client goes back to the character
// server; a restart in place brings the character back to where it entered the home map.
// An emotion is shown back over the character, which lets the client ask for the next one.
#include "core/byte_order.h"
#include "testserver/demo_map.h"

namespace testserver {

namespace {

constexpr uint16_t kQuitRequest = 0x018a, kQuitAnswer = 0x018b, kRestartRequest = 0x00b2,
                   kRestartAnswer = 0x00b3, kEmotionAsk = 0x00bf, kEmotionShown = 0x00c0;
// The restart's kinds: in place (the save point), back to the character list.
constexpr uint8_t kRestartInPlace = 0, kRestartToCharacters = 1;

}  // namespace

Bytes DemoMap::Emotion(uint32_t actorId, uint8_t emotion) {
  Bytes b(7, 0);
  WriteU16(b.data(), kEmotionShown);
  WriteU32(&b[2], actorId);
  b[6] = emotion;
  return b;
}

bool DemoMap::OnSessionRequest(const Request& r, Peer& peer) {
  if (r.id == kEmotionAsk) {
    if (r.bytes.size() < 3) return true;
    Log("map: 0x00bf emotion " + std::to_string(r.bytes[2]));
    peer.Send(Emotion(m_accountId, r.bytes[2]));
    return true;
  }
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
