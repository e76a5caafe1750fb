// Gear bought from the shop NPC: each piece joins the character's gear (DemoGear), one inventory
// entry a piece as wearable items are, so it is worn like the gear the character came with.
#include "core/byte_order.h"
#include "datakit/gear_kit.h"
#include "testserver/demo_map.h"

namespace testserver {

namespace {

// Bought pieces take the indexes after the gear the character comes with.
constexpr uint16_t kFirstBoughtGear = DemoGear::kFood + 1;

}  // namespace

bool DemoMap::GiveBoughtGear(Peer& peer, uint16_t itemId, int32_t count) {
  const datakit::GearItem* item = datakit::FindGearItem(itemId);
  if (!item || item->location == 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    uint16_t index = kFirstBoughtGear;
    while (m_gear.pieces.count(index)) ++index;
    DemoGear::Piece& piece = m_gear.pieces[index];
    piece.itemId = itemId;
    piece.type = item->type;
    piece.location = item->location;
    Bytes b = ItemAdded(index, 1, itemId, item->type);
    WriteU16(&b[19], item->location);  // where it can be worn
    peer.Send(b);
  }
  return true;
}

}  // namespace testserver
