// PacketPumpStats: what the game packet pump did with the packets of each id: handled (by a
// built handler or a case decoded in the pump), sent to a handler not built yet, ignored, dropped
// as shorter than its layout, or unknown (the default that drops all buffered data).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>

enum class PacketOutcome : uint8_t { kHandled, kUnbuilt, kIgnored, kShort, kUnknown };
inline constexpr int kPacketOutcomeCount = 5;

class PacketPumpStats {
 public:
  void Count(uint16_t id, PacketOutcome outcome);
  uint32_t Get(uint16_t id, PacketOutcome outcome) const;
  uint32_t Total(PacketOutcome outcome) const { return m_totals[static_cast<size_t>(outcome)]; }
  void Clear();
  bool operator==(const PacketPumpStats&) const = default;
  // One line per id that was seen: the id and its five counts.
  void Dump(FILE* out) const;

 private:
  using Counts = std::array<uint32_t, kPacketOutcomeCount>;
  // Ids of the dispatch table's range are counted in place; the rest (only unknown ids, rare
  // because each one drops the stream) in a map.
  static constexpr uint16_t kFirstTableId = 0x0073;
  static constexpr uint16_t kTableIds = 963;
  std::array<Counts, kTableIds> m_tableCounts{};
  std::map<uint16_t, Counts> m_otherCounts;
  Counts m_totals{};
};
