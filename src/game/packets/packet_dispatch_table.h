// The game packet dispatch table: what the game mode's pump does with each packet id from 0x0073
// to 0x0435 (a handler, the handler of another id, a case decoded in the pump, nothing, or the
// default that drops all buffered data), with the packet's name and the handler's slot.
#pragma once

#include <cstdint>

#include "game/game_packet_handlers.h"
#include "net/packet_view.h"

class GameMode;

enum class PacketCase : uint8_t {
  kDefault,        // not in the table: all buffered data is dropped
  kHandler,        // the id's own handler
  kSharedHandler,  // the handler of another id, called with this id's packet
  kDecoded,        // a case decoded in the pump itself
  kIgnored,        // consumed, nothing happens
};

// The cases decoded in the pump.
enum class PacketDecoder : uint8_t {
  kNone,
  kActorMove,
  kNotifyAct,
  kNotifyAct2,
  kNotifyAct3,
  kContactUnlock,
  kItemFallEntry2,
  kMoveEntry5,
  kStandEntry5,
  kMoveEntry6,
  kStandEntry6,
  kItemFallEntry3,
  kNoticeText,
};

// One slot per handler of the list in game_packet_handlers.h, in its order.
enum class PacketHandlerSlot : uint16_t {
#define QF_PACKET_HANDLER_SLOT(name, built) name,
  QF_GAME_PACKET_HANDLERS(QF_PACKET_HANDLER_SLOT)
#undef QF_PACKET_HANDLER_SLOT
      kCount,
  kNone = 0xFFFF,
};

struct PacketDispatchEntry {
  PacketCase kind = PacketCase::kDefault;
  PacketDecoder decoder = PacketDecoder::kNone;       // kDecoded only
  PacketHandlerSlot slot = PacketHandlerSlot::kNone;  // kHandler and kSharedHandler only
  const char* name = "";                              // the packet's name
};

inline constexpr int32_t kFirstDispatchId = 0x0073;
inline constexpr int32_t kDispatchEntryCount = 963;  // ids 0x0073 to 0x0435

// The entry of `index` = id - 0x0073; the default entry for an index outside 0 to 962.
const PacketDispatchEntry& GetPacketDispatchEntry(int32_t index);

using GamePacketHandler = void (GameMode::*)(PacketView packet);
// The operation behind a slot: the handler, or GameMode::OnUnbuiltPacket while it is not built.
GamePacketHandler GetPacketHandler(PacketHandlerSlot slot);
const char* GetPacketHandlerName(PacketHandlerSlot slot);
bool IsPacketHandlerBuilt(PacketHandlerSlot slot);
