// PacketPumpStats: per-id counters of the game packet pump and their dump.
#include "net/packet_pump_stats.h"

// Counts packets by id and outcome, in an array for ids 0x0073 to 0x0435 and in a map for the
// others. Count also raises the outcome's total, so Total needs no scan. Get and Dump read the
// same two stores.
void PacketPumpStats::Count(uint16_t id, PacketOutcome outcome) {
  const size_t o = static_cast<size_t>(outcome);
  const uint32_t index = static_cast<uint32_t>(id) - kFirstTableId;
  if (index < kTableIds)
    ++m_tableCounts[index][o];
  else
    ++m_otherCounts[id][o];
  ++m_totals[o];
}

uint32_t PacketPumpStats::Get(uint16_t id, PacketOutcome outcome) const {
  const size_t o = static_cast<size_t>(outcome);
  // An id below 0x0073 wraps to a huge unsigned value, so one comparison rejects both sides.
  const uint32_t index = static_cast<uint32_t>(id) - kFirstTableId;
  if (index < kTableIds) return m_tableCounts[index][o];
  auto it = m_otherCounts.find(id);
  return it == m_otherCounts.end() ? 0 : it->second[o];
}

void PacketPumpStats::Clear() {
  m_tableCounts = {};
  m_otherCounts.clear();
  m_totals = {};
}

void PacketPumpStats::Dump(FILE* out) const {
  auto line = [out](uint16_t id, const Counts& c) {
    if (c == Counts{}) return;
    std::fprintf(out, "packet 0x%04x: handled %u unbuilt %u ignored %u short %u unknown %u\n", id,
                 c[0], c[1], c[2], c[3], c[4]);
  };
  // The map is sorted, so printing it around the table keeps ids ascending.
  for (const auto& [id, c] : m_otherCounts)
    if (id < kFirstTableId) line(id, c);
  for (uint32_t i = 0; i < kTableIds; ++i)
    line(static_cast<uint16_t>(kFirstTableId + i), m_tableCounts[i]);
  for (const auto& [id, c] : m_otherCounts)
    if (id >= kFirstTableId) line(id, c);
}
