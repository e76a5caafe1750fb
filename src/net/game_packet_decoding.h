// Decoding of the game packets that the pump takes apart itself: the alternative (masked) layouts
// of the actor and item entries, the actor move, the three forms of the action notice and the
// notice text. Each decoder reads through PacketView only and fails, taking nothing, when the
// packet is shorter than its layout; the caller then drops the packet.
//
// Layouts, little-endian, offsets from the packet's start. The alternative layouts carry the
// fields of an ordinary entry packet two bytes further on (a 16-bit length follows the id):
//   stand entry (0x0078, 55 bytes): kind 2, actor id 3, 16-bit speed 7, body state 9, health
//     state 11, option 13, job 15, head 17, weapon 19, lower headgear 21, shield 23, upper
//     headgear 25, middle headgear 27, head palette 29, body palette 31, head direction 33,
//     32-bit guild id 35, 16-bit emblem version 39, manner 41, effect state 43, bytes karma 45,
//     sex 46, packed position 47-49, x size 50, y size 51, state 52, 16-bit level 53.
//   move entry (0x02EC, 67 bytes): kind 2, actor id 3, 16-bit speed 7, body state 9, health
//     state 11, 32-bit option 13, 16-bit job 17, head 19, 32-bit weapon 21, 16-bit lower headgear
//     25, 32-bit move start tick 27, 16-bit upper headgear 31, middle headgear 33, head palette 35,
//     body palette 37, head direction 39, 32-bit guild id 41, 16-bit emblem version 45, manner 47,
//     32-bit effect state 49, bytes karma 53, sex 54, packed move 55-60, x size 61, y size 62,
//     16-bit level 63, font 65.
//   item fall (0x009E fields from offset 4): item id 4, type 8, identified 10, x 11, y 13,
//     sub-cell x 15, sub-cell y 16, count 17 (19 bytes read).
#pragma once

#include <cstdint>
#include <string>

#include "net/packet_view.h"

// A packed cell position with direction (10, 10 and 4 bits).
struct PosDir {
  int32_t x = 0;
  int32_t y = 0;
  int32_t dir = 0;
};
PosDir UnpackPosDir(const uint8_t packed[3]);

// A packed move: start and destination cells (10 bits each) and two 4-bit sub-cell offsets.
struct MoveData {
  int32_t startX = 0;
  int32_t startY = 0;
  int32_t destX = 0;
  int32_t destY = 0;
  int32_t subX = 0;
  int32_t subY = 0;
};
MoveData UnpackMoveData(const uint8_t packed[6]);

// The argument of the actor message OM_MOVE.
struct ActorMoveRecord {
  int32_t serverTick = 0;
  int32_t startX = 0;
  int32_t startY = 0;
  int32_t subX = 0;
  int32_t subY = 0;
  int32_t destX = 0;
  int32_t destY = 0;
};

// The fields of a standing entry in the order of the ordinary packet; `extra` is the further
// 16-bit field of the sixth alternative layout (0 for the others).
struct StandEntryFields {
  uint8_t objectKind = 0;
  uint32_t actorId = 0;
  int16_t speed = 0, bodyState = 0, healthState = 0, option = 0, job = 0, head = 0, weapon = 0,
          headgearBottom = 0, shield = 0, headgearTop = 0, headgearMid = 0, headPalette = 0,
          bodyPalette = 0, headDir = 0;
  uint32_t guildId = 0;
  int16_t emblemVersion = 0, manner = 0, effectState = 0;
  uint8_t karma = 0, sex = 0;
  uint8_t position[3] = {};
  uint8_t xSize = 0, ySize = 0, state = 0;
  int16_t level = 0;
  int16_t extra = 0;
  bool operator==(const StandEntryFields&) const = default;
};

// The fields of a moving entry in the order of the ordinary packet; the fifth alternative layout
// has no `font` (0).
struct MoveEntryFields {
  uint8_t objectKind = 0;
  uint32_t actorId = 0;
  int16_t speed = 0, bodyState = 0, healthState = 0;
  uint32_t option = 0;
  int16_t job = 0, head = 0;
  uint32_t weapon = 0;
  int16_t headgearBottom = 0;
  uint32_t serverTick = 0;
  int16_t headgearTop = 0, headgearMid = 0, headPalette = 0, bodyPalette = 0, headDir = 0;
  uint32_t guildId = 0;
  int16_t emblemVersion = 0, manner = 0;
  uint32_t effectState = 0;
  uint8_t karma = 0, sex = 0;
  uint8_t move[6] = {};
  uint8_t xSize = 0, ySize = 0;
  int16_t level = 0;
  int16_t font = 0;
  bool operator==(const MoveEntryFields&) const = default;
};

// A falling ground item.
struct ItemFallFields {
  uint32_t itemId = 0;
  uint16_t itemType = 0;
  uint8_t identified = 0;
  int16_t x = 0, y = 0;
  uint8_t subX = 0, subY = 0;
  int16_t count = 0;
  bool operator==(const ItemFallFields&) const = default;
};

// The nine values of an action notice.
struct NotifyActFields {
  uint32_t sourceId = 0;
  uint32_t targetId = 0;
  uint32_t serverTick = 0;
  int32_t attackMotion = 0;
  int32_t attackedMotion = 0;
  int32_t damage = 0;
  int16_t count = 0;
  uint8_t action = 0;
  int32_t damage2 = 0;
  bool operator==(const NotifyActFields&) const = default;
};

// Bytes read by each layout.
inline constexpr uint32_t kStandEntrySize = 55;
inline constexpr uint32_t kMoveEntrySize = 67;
inline constexpr uint32_t kStandEntry5Size = 57;
inline constexpr uint32_t kStandEntry6Size = 59;
inline constexpr uint32_t kMoveEntry5Size = 67;
inline constexpr uint32_t kMoveEntry6Size = 69;
inline constexpr uint32_t kItemFallEntrySize = 19;
inline constexpr uint32_t kActorMoveSize = 16;
inline constexpr uint32_t kNotifyActSize = 29;
inline constexpr uint32_t kNotifyAct2Size = 33;
inline constexpr uint32_t kNotifyAct3Size = 35;
inline constexpr uint32_t kNoticeTextHeaderSize = 16;

// The ordinary layouts, read `shift` bytes further on (0 for the ordinary packet, 2 for the
// alternative layouts); the move entry without its font field when `withFont` is false.
bool ReadStandEntry(const PacketView& p, uint32_t shift, StandEntryFields* out);
bool ReadMoveEntry(const PacketView& p, uint32_t shift, bool withFont, MoveEntryFields* out);

// The alternative layouts with their masks removed. `maskByte` is the one-byte constant of the
// sixth standing layout's mask, which the server shares.
bool DecodeStandEntry5(const PacketView& p, StandEntryFields* out);
bool DecodeStandEntry6(const PacketView& p, uint8_t maskByte, StandEntryFields* out);
bool DecodeMoveEntry5(const PacketView& p, MoveEntryFields* out);
bool DecodeMoveEntry6(const PacketView& p, MoveEntryFields* out);
bool DecodeItemFallEntry2(const PacketView& p, ItemFallFields* out);
bool DecodeItemFallEntry3(const PacketView& p, ItemFallFields* out);

// The actor move: the actor id and the record for OM_MOVE.
bool DecodeActorMove(const PacketView& p, uint32_t* actorId, ActorMoveRecord* out);
bool DecodeNotifyAct(const PacketView& p, NotifyActFields* out);
bool DecodeNotifyAct2(const PacketView& p, NotifyActFields* out);
bool DecodeNotifyAct3(const PacketView& p, NotifyActFields* out);

// A notice text: the bytes from offset 16 to the packet length at offset 2, zero bytes included.
// Fails for a length below 16 or beyond the packet.
bool DecodeNoticeText(const PacketView& p, std::string* text, int32_t* fontHeight,
                      uint32_t* colour);
