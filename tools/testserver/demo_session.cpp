// The demo map's way out: the quit request is granted, so the client closes the connection and
// ends.
#include "core/byte_order.h"
#include "testserver/demo_map.h"

namespace testserver {

namespace {

constexpr uint16_t kQuitRequest = 0x018a, kQuitAnswer = 0x018b;

}  // namespace

bool DemoMap::OnSessionRequest(const Request& r, Peer& peer) {
  if (r.id != kQuitRequest) return false;
  Log("map: 0x018a quit");
  Bytes b(4, 0);
  WriteU16(b.data(), kQuitAnswer);  // result 0: granted
  peer.Send(b);
  return true;
}

}  // namespace testserver
