// Writers of the game packets that the pump decodes itself, for tests, the fuzz seeds and the
// benchmark: each lays the fields out at their offsets and applies the layout's mask as a server
// does, independently of the client's decoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/game_packet_decoding.h"
#include "net/packet_pump_stats.h"

namespace qftest {

using Bytes = std::vector<uint8_t>;

// The ordinary entries (0x0078, 0x02EC).
Bytes StandEntryPacket(const StandEntryFields& f);
Bytes MoveEntryPacket(const MoveEntryFields& f);
// The alternative layouts under `id`; the sixth standing layout's mask uses `maskByte`.
Bytes StandEntry5Packet(uint16_t id, const StandEntryFields& f);
Bytes StandEntry6Packet(uint16_t id, const StandEntryFields& f, uint8_t maskByte);
Bytes MoveEntry5Packet(uint16_t id, const MoveEntryFields& f);
Bytes MoveEntry6Packet(uint16_t id, const MoveEntryFields& f);
Bytes ItemFallEntry2Packet(uint16_t id, const ItemFallFields& f);
Bytes ItemFallEntry3Packet(uint16_t id, const ItemFallFields& f);
// 0x0086 with the six packed move bytes.
Bytes ActorMovePacket(uint32_t actorId, const uint8_t move[6], uint32_t serverTick);
Bytes NotifyActPacket(const NotifyActFields& f);   // 0x008A (16-bit damages)
Bytes NotifyAct2Packet(const NotifyActFields& f);  // 0x02E1
Bytes NotifyAct3Packet(uint16_t id, const NotifyActFields& f);
Bytes NoticeTextPacket(uint16_t id, const std::string& text, int16_t fontHeight, uint32_t colour);

// Sample field values (every field distinct and non-zero) for the entry layouts.
StandEntryFields SampleStandEntry(uint32_t actorId);
MoveEntryFields SampleMoveEntry(uint32_t actorId);

// A recorded stream of `packets` mixed game packets, the same for the same seed: every case the
// pump decodes (under random ids of each family), packets of handlers not built yet (their table
// lengths, variable ones with bodies of 0 to 60 bytes) and ignored ids; no id that takes the
// default. `expected`, when given, receives the counts the pump must make of it.
Bytes MixedGameStream(int packets, uint32_t seed, PacketPumpStats* expected);

}  // namespace qftest
