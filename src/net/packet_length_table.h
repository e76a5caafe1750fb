// The packet-length table: for every packet id of the protocol (both directions) its fixed total
// length or the mark that the packet carries its own length. Framing and every fixed-length request
// builder read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Table value of an id whose packet carries its total length in bytes 2-3.
inline constexpr int kPacketVariable = -1;

class PacketLengthTable {
 public:
  static constexpr int32_t kFirstId = 0x0064;
  static constexpr int32_t kLastId = 0x0435;

  PacketLengthTable();
  // The fixed length of `id`, kPacketVariable, or 0 when the table does not list the id.
  int Lookup(int32_t id) const {
    return id < kFirstId || id > kLastId ? 0 : m_lengths[static_cast<size_t>(id - kFirstId)];
  }
  bool Contains(int32_t id) const { return Lookup(id) != 0; }
  bool IsVariable(int32_t id) const { return Lookup(id) == kPacketVariable; }
  // Number of listed ids.
  int Count() const { return m_count; }

 private:
  std::array<int16_t, kLastId - kFirstId + 1> m_lengths{};
  int m_count = 0;
};

// The process-wide table, built on first use and constant afterwards.
const PacketLengthTable& GetPacketLengthTable();

// The length a sender uses for a packet of fixed length: 12 for 0x02BF, 4 for 0x02C0, the table
// value when it is above 2, and 2 otherwise (variable-length and unlisted ids included).
int GetPacketLength(int32_t id);

// The 16-bit id at the start of a packet.
uint16_t GetPacketId(const uint8_t* packet);
