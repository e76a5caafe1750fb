// The demo map server's warps: a warp portal on each map, shown when the map is loaded; a walk
// that ends on one (or beside it) changes the map once the character has had the time to walk
// there, and the map then loaded shows only its own portal (and what the character holds). The
// demo map's portal leads to the petal map, that one's to the fog map and the fog map's back to
// the demo map.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "datakit/warp_maps.h"
#include "testserver/demo_map.h"

namespace testserver {

namespace {

constexpr uint16_t kLoadedMap = 0x007d, kChangeMap = 0x0091;
// The job the client draws as a warp portal (its ring of light), on an NPC entry.
constexpr int16_t kPortalJob = 45;
constexpr uint8_t kNpcKind = 6;
// A walk ending this many cells from the portal (either way) steps on it.
constexpr int kPortalReach = 1;
// The character's walking time per cell, straight and diagonal, and what a path around the
// houses may add.
constexpr uint32_t kStraightMs = 150, kDiagonalMs = 210, kDetourMs = 300;

std::string Cell(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

const std::vector<DemoMap::Portal>& DemoMap::Portals() {
  static const std::vector<Portal> portals = {
      {120101, "demo", 50, 66, datakit::kPetalMapName, 50, 50},
      {120102, datakit::kPetalMapName, 56, 56, datakit::kFogMapName, 50, 50},
      {120103, datakit::kFogMapName, 56, 56, "demo", 50, 62},
  };
  return portals;
}

Bytes DemoMap::ChangeMap(const std::string& map, int x, int y) {
  Bytes b(22, 0);
  WriteU16(b.data(), kChangeMap);
  const std::string file = map + ".gat";
  std::memcpy(&b[2], file.data(), std::min<size_t>(file.size(), 16));
  WriteU16(&b[18], uint16_t(x));
  WriteU16(&b[20], uint16_t(y));
  return b;
}

bool DemoMap::OnWarpRequest(const Request& r, Peer& peer) {
  if (!m_warps || r.id != kLoadedMap) return false;
  std::string shown;
  for (const Portal& portal : Portals()) {
    if (m_mapName != portal.map) continue;
    peer.Send(StandEntry({portal.id, "warp", kPortalJob, 0, 0, portal.x, portal.y, kNpcKind}));
    shown += " a warp portal to " + std::string(portal.toMap) + " at " + Cell(portal.x, portal.y);
  }
  if (AtHome()) {
    if (!shown.empty()) Log("map: " + m_mapName + ":" + shown);
    return false;
  }
  Log("map: 0x007d map loaded: " + m_mapName + (shown.empty() ? ", nothing shown" : ":" + shown));
  // The client empties its item lists on every map: what the character holds comes again.
  SendZeny(peer);
  SendGearEntry(peer);
  return true;
}

void DemoMap::ArmWarp(int fromX, int fromY) {
  m_warp = nullptr;
  for (const Portal& portal : Portals())
    if (m_warps && m_mapName == portal.map && std::abs(m_x - portal.x) <= kPortalReach &&
        std::abs(m_y - portal.y) <= kPortalReach)
      m_warp = &portal;
  if (!m_warp) return;
  const int dx = std::abs(m_x - fromX), dy = std::abs(m_y - fromY);
  const uint32_t diagonal = uint32_t(std::min(dx, dy)),
                 straight = uint32_t(std::max(dx, dy)) - diagonal;
  m_warpAt = m_tick + straight * kStraightMs + diagonal * kDiagonalMs + kDetourMs;
}

void DemoMap::WarpIfArrived(Peer& peer, uint32_t nowMs) {
  if (!m_warp || int32_t(nowMs - m_warpAt) < 0) return;
  const Portal& portal = *m_warp;
  m_warp = nullptr;
  peer.Send(ChangeMap(portal.toMap, portal.toX, portal.toY));
  Log("map: 0x0091 warp from " + m_mapName + " " + Cell(portal.x, portal.y) + " to " +
      portal.toMap + " " + Cell(portal.toX, portal.toY));
  m_mapName = portal.toMap;
  m_x = portal.toX, m_y = portal.toY;
}

}  // namespace testserver
