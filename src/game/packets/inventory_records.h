// The item records of the inventory lists, which the storage and cart lists use as well: one
// reader per record layout (defined beside the inventory handlers).
#pragma once

#include <cstdint>
#include <functional>

class ItemInfo;
class PacketView;

// The item record of `size` bytes at `at`: 10 (index, item id, type, identified, count, wear
// state), 18 (then four card words) or 22 (then the extra value). The item is named from its id;
// fields the layout lacks are left as they are. False when the record is not whole.
bool ReadItemRecord(const PacketView& p, uint32_t at, uint32_t size, ItemInfo* item);
// The equipment record of `size` bytes at `at`: 20 (index, item id, type, identified, location,
// wear state, attribute, refine, four card words), 24 (then the expiry time) or 26 (then the
// extra word); its count is 1. False when the record is not whole.
bool ReadEquipRecord(const PacketView& p, uint32_t at, uint32_t size, ItemInfo* item);
// Whether `size` is one of the equipment record layouts.
inline bool IsEquipRecordSize(uint32_t size) { return size == 20 || size == 24 || size == 26; }
// The whole records of `size` bytes after the first `header` bytes of the packet; a partial last
// record is not counted.
uint32_t WholeRecordCount(const PacketView& p, uint32_t header, uint32_t size);
// Each item of a storage or cart list of `size`-byte records from offset 4 (20, 24, 26: the
// equipment layouts) that holds at least one piece, in order: a record of none (or fewer) would take pieces
// off the entry it merges into.
void ForEachListedItem(const PacketView& p, uint32_t size,
                       const std::function<void(const ItemInfo&)>& add);

// The item of a storage or cart add (0x00f4 and 0x0124: 21 bytes; 0x01c4 and 0x01c5: 22 bytes
// with the type at 10): index 2, count 4, item id 8, [type 10], identified, attribute, refine,
// four card words. A count sent unsigned stays positive (at most INT32_MAX); without a type on the
// wire the item takes the type of its id range. False when the packet is shorter than that
// (storage_packets.cpp).
bool ReadAddedItem(const PacketView& p, bool withType, bool signedCount, ItemInfo* item);
