// The weight the character carries and may carry, as the map server keeps them: every item held
// (the dealing's, the gear worn or carried, the cards and books) by its weight in tenths, and a
// limit that grows with strength. The client hears both at map entry and whenever they change.
#include <map>

#include "testserver/demo_map.h"
#include "testserver/packet_fields.h"

namespace testserver {

namespace {

constexpr uint16_t kStatusValue = 0x00b0;
constexpr uint16_t kWeightVar = 24, kMaxWeightVar = 25;
// The limit of a character without strength and the share each point of it adds (tenths): the
// limits within the demo's reach keep to three digits, as the basic information box has room
// for beside the money.
constexpr int32_t kBaseMaxWeight = 6000, kMaxWeightPerStr = 150;
// An item the table does not name.
constexpr int32_t kOtherWeight = 10;

Bytes StatusValue(uint16_t var, int32_t value) {
  Bytes b = NewPacket(kStatusValue, 8);
  WriteU16(&b[2], var);
  WriteU32(&b[4], uint32_t(value));
  return b;
}

}  // namespace

int32_t DemoMap::ItemWeight(uint16_t itemId) {
  static const std::map<uint16_t, int32_t> weights = {
      {501, 30},    {502, 70},    {512, 20},   {537, 50},   {601, 50},   {611, 50},
      {630, 100},   {643, 300},   {909, 10},   {1101, 500}, {2101, 300}, {2211, 300},
      {2301, 200},  {2303, 300},  {4001, 10},  {7001, 100}, {9001, 200},
  };
  const auto it = weights.find(itemId);
  return it == weights.end() ? kOtherWeight : it->second;
}

int32_t DemoMap::CarriedWeight() const {
  int32_t total = 0;
  for (const auto& [index, held] : m_inventory) total += held.count * ItemWeight(held.itemId);
  for (const auto& [index, piece] : m_gear.pieces) total += piece.count * ItemWeight(piece.itemId);
  for (const auto& [index, thing] : m_cards.things)
    total += thing.count * ItemWeight(thing.itemId);
  return total;
}

int32_t DemoMap::MaxWeight() const { return kBaseMaxWeight + kMaxWeightPerStr * m_gear.stats[0]; }

void DemoMap::SendWeight(Peer& peer) {
  // The limit first, so that the client measures the new weight against it.
  const int32_t limit = MaxWeight(), carried = CarriedWeight();
  if (limit != m_sentMaxWeight) peer.Send(StatusValue(kMaxWeightVar, m_sentMaxWeight = limit));
  if (carried != m_sentWeight) peer.Send(StatusValue(kWeightVar, m_sentWeight = carried));
}

}  // namespace testserver
