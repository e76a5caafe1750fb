// The demo map's dealing: the shop NPC's goods bought and the character's items sold, the storage
// keeper's visits (items put in and taken out), the trades with the first character and the
// second character's vending stall. The map keeps the character's inventory and money, so each
// answer matches what the character really holds.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "datakit/card_book_kit.h"
#include "datakit/gear_kit.h"
#include "testserver/demo_map.h"
#include "testserver/packet_fields.h"

namespace testserver {

namespace {

// Requests.
constexpr uint16_t kContactNpc = 0x0090, kDealType = 0x00c5, kShopBuy = 0x00c8, kShopSell = 0x00c9,
                   kTradeRequest = 0x00e4, kTradeAddItem = 0x00e8, kTradeOk = 0x00eb,
                   kTradeCancel = 0x00ed, kTradeCommit = 0x00ef, kToStorage = 0x0094,
                   kFromStorage = 0x00f7, kCloseStorage = 0x0193, kStallListRequest = 0x0130,
                   kStallBuy = 0x0134;
// Answers.
constexpr uint16_t kItemAdded = 0x00a0, kItemRemoved = 0x00af, kParamChange = 0x00b1,
                   kShopChoice = 0x00c4, kShopGoods = 0x00c6, kShopSellList = 0x00c7,
                   kShopBuyResult = 0x00ca, kShopSellResult = 0x00cb, kTradeAnswer = 0x00e7,
                   kTradeItem = 0x00e9, kTradeAddAck = 0x00ea, kTradeConfirmed = 0x00ec,
                   kTradeCancelled = 0x00ee, kTradeResult = 0x00f0, kTradeTaken = 0x00f1,
                   kStorageList = 0x00a5, kStorageCount = 0x00f2, kStorageAdded = 0x00f4,
                   kStorageRemoved = 0x00f6, kStorageClosed = 0x00f8, kStallSign = 0x0131,
                   kStallList = 0x0133, kStallRefused = 0x0135;
constexpr uint16_t kZenyParam = 20;
constexpr uint16_t kStorageCapacity = 300;
// Inventory indexes start above 0 because 0 has other meanings: "not found" in the searches below,
// and money in a trade offer.
constexpr uint16_t kFirstInventoryIndex = 2;
// What the first character puts into every trade.
constexpr uint16_t kTraderItem = 909;
constexpr int32_t kTraderCount = 3;
// The most one storage entry may hold. It also fits the 16-bit count of the storage list.
constexpr int32_t kMostPieces = 30000;

Bytes Packet(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
}

// For packets that carry their own length at offset 2. The content starts at 4, and `size` must be
// the full size with the header.
Bytes Variable(uint16_t id, size_t size) {
  Bytes b = Packet(id, size);
  WriteU16(&b[2], uint16_t(size));
  return b;
}

Bytes Result(uint16_t id, uint8_t result) {
  Bytes b = Packet(id, 3);
  b[2] = result;
  return b;
}

// What the shop pays for a piece: half its price there, 5 for what it does not sell.
int32_t SellPrice(uint16_t itemId) {
  // A potion of 50 brings 25. The half is rounded down, and item 909, which is not among the
  // goods, brings 5.
  for (const DemoMap::Goods& g : DemoMap::ShopGoods())
    if (g.itemId == itemId) return g.price / 2;
  return 5;
}

// The (u16, u16) pairs of a variable request from `at`.
std::vector<std::pair<uint16_t, uint16_t>> Pairs(const Bytes& p, size_t at) {
  // A rest of fewer than 4 bytes is ignored: 13 bytes read from 4 give two pairs. A request that
  // ends before `at` gives none, so callers need no size check of their own.
  std::vector<std::pair<uint16_t, uint16_t>> out;
  for (; at + 4 <= p.size(); at += 4) out.push_back({ReadU16(&p[at]), ReadU16(&p[at + 2])});
  return out;
}

// The lowest unused index from `first` up, so gaps are filled again: with 2, 3 and 5 taken and
// `first` 2 it gives 4.
uint16_t FreeIndex(const std::map<uint16_t, DemoMap::Held>& held, uint16_t first) {
  uint16_t index = first;
  while (held.count(index)) ++index;
  return index;
}

}  // namespace

uint8_t DemoMap::ItemType(uint16_t itemId) { return ItemTypeOfId(itemId); }

// The list is built once and lives on, so the reference stays valid. Buying looks at the id and
// the price alone; the shop has no stock that runs out.
const std::vector<DemoMap::Goods>& DemoMap::ShopGoods() {
  // The last is the gear kit's helm.
  static const std::vector<Goods> goods = {
      {501, 50, 0}, {502, 200, 0}, {601, 60, 0}, {2211, 400, 0}};
  return goods;
}

void DemoMap::SendDealEntry(Peer& peer) const {
  SendZeny(peer);
  const Actor& vendor = m_actors[kVendor];
  Bytes sign = Packet(kStallSign, 86);
  WriteU32(&sign[2], vendor.id);
  const std::string title = vendor.name + "'s stall";
  // The title's field runs from 6 to 85. At most 79 of its 80 bytes are filled, which keeps a zero
  // at the end.
  std::memcpy(&sign[6], title.data(), std::min<size_t>(title.size(), 79));
  peer.Send(sign);
}

// Adds to the entry that already holds this item, else opens one at the first free index, so the
// item keeps a single entry. The client is told the pieces added and not the new total. Returns
// the index used.
uint16_t DemoMap::GiveItem(Peer& peer, uint16_t itemId, int32_t count) {
  uint16_t index = 0;
  for (auto& [i, held] : m_inventory)
    if (held.itemId == itemId) index = i;
  if (index == 0) index = FreeIndex(m_inventory, kFirstInventoryIndex);
  Held& held = m_inventory[index];
  held.itemId = itemId;
  held.count += count;
  peer.Send(ItemAdded(index, count, itemId, ItemTypeOfId(itemId)));
  return index;
}

Bytes DemoMap::ItemAdded(uint16_t index, int32_t count, uint16_t itemId, uint8_t type) {
  Bytes b = Packet(kItemAdded, 23);
  WriteU16(&b[2], index);
  WriteU16(&b[4], uint16_t(count));
  WriteU16(&b[6], itemId);
  b[8] = 1;  // identified
  b[21] = type;
  return b;
}

// Takes pieces off an entry and removes it once none are left. It does not check that enough are
// held, and it reports `count` as given, so selling and storing compare the count with the entry
// first. An unknown index does nothing and sends nothing.
void DemoMap::TakeItem(Peer& peer, uint16_t index, int32_t count) {
  auto it = m_inventory.find(index);
  if (it == m_inventory.end()) return;
  it->second.count -= count;
  if (it->second.count <= 0) m_inventory.erase(it);
  Bytes b = Packet(kItemRemoved, 6);
  WriteU16(&b[2], index);
  WriteU16(&b[4], uint16_t(count));
  peer.Send(b);
}

// Looks for what the character could offer at an index: first the inventory, then gear that is not
// worn, then the cards. Both pointers must be valid. Use their values only after true, since a
// card entry with nothing left fills them and still returns false.
bool DemoMap::HeldAt(uint16_t index, uint16_t* itemId, int32_t* count) const {
  if (const auto it = m_inventory.find(index); it != m_inventory.end()) {
    *itemId = it->second.itemId, *count = it->second.count;
    return true;
  }
  if (const auto it = m_gear.pieces.find(index); it != m_gear.pieces.end() && it->second.worn == 0) {
    *itemId = it->second.itemId, *count = it->second.count;
    return true;
  }
  if (const auto it = m_cards.things.find(index); it != m_cards.things.end()) {
    *itemId = it->second.itemId, *count = it->second.count;
    return it->second.count > 0;
  }
  return false;
}

// Takes away what HeldAt found, looking through the three stores in the same order so that both
// mean the same thing by an index. Whether gear is worn is not asked here; HeldAt refuses worn
// pieces when they are offered.
void DemoMap::GiveAway(Peer& peer, uint16_t index, int32_t count) {
  if (m_inventory.count(index)) {
    // TakeItem sends the removal itself, so this path returns before the packet below; otherwise
    // the client would take the pieces off twice.
    TakeItem(peer, index, count);
    return;
  }
  if (const auto it = m_gear.pieces.find(index); it != m_gear.pieces.end()) {
    if ((it->second.count -= count) <= 0) m_gear.pieces.erase(it);
  } else if (const auto thing = m_cards.things.find(index); thing != m_cards.things.end()) {
    if ((thing->second.count -= count) <= 0) m_cards.things.erase(thing);
  } else {
    return;
  }
  Bytes b = Packet(kItemRemoved, 6);
  WriteU16(&b[2], index);
  WriteU16(&b[4], uint16_t(count));
  peer.Send(b);
}

// Sends an item to the store it belongs in: gear first, then the card and book kit, and the plain
// inventory for the rest. An item put in the wrong store would not be found by the requests that
// work on its own kind.
void DemoMap::Receive(Peer& peer, uint16_t itemId, int32_t count) {
  if (GiveBoughtGear(peer, itemId, count)) return;
  for (const datakit::GearItem& item : datakit::DemoCardBookItems()) {
    if (item.id != itemId) continue;
    // On the entry of the same thing, else at the first free index of the cards' range.
    uint16_t index = 0;
    for (const auto& [i, thing] : m_cards.things)
      if (thing.itemId == itemId) index = i;
    if (index == 0) {
      // Gear indexes count up from below and may reach this range, so both maps are checked. On a
      // shared index HeldAt and GiveAway would find the gear and never the card.
      index = DemoCards::kCard;
      while (m_cards.things.count(index) || m_gear.pieces.count(index)) ++index;
    }
    DemoCards::Thing& thing = m_cards.things[index];
    thing.itemId = itemId;
    thing.type = item.type;
    thing.count += count;
    peer.Send(ItemAdded(index, count, itemId, item.type));
    return;
  }
  GiveItem(peer, itemId, count);
}

void DemoMap::SendZeny(Peer& peer) const {
  Bytes b = Packet(kParamChange, 8);
  WriteU16(&b[2], kZenyParam);
  WriteU32(&b[4], uint32_t(m_zeny));
  peer.Send(b);
}

void DemoMap::AddZeny(Peer& peer, int32_t amount) {
  // The sum is made in 64 bits, so it cannot overflow before it is limited. `amount` may be
  // negative: 100 and -150 end at 0.
  m_zeny = int32_t(std::clamp<int64_t>(int64_t{m_zeny} + amount, 0, INT32_MAX));
  SendZeny(peer);
}

// Counts entries, not pieces: 500 potions under one index count as 1 of the 300.
void DemoMap::SendStorageCount(Peer& peer) const {
  Bytes b = Packet(kStorageCount, 6);
  WriteU16(&b[2], uint16_t(m_storage.size()));
  WriteU16(&b[4], kStorageCapacity);
  peer.Send(b);
}

// Forgets the trade and its offers without moving or sending anything. Offers are just notes until
// the commit, so dropping them gives everything back.
void DemoMap::EndTrade() {
  m_trading = m_tradeConfirmed = false;
  m_offered.clear();
  m_offeredZeny = 0;
}

// Returns true for each request id handled here, also when it is refused or too short, and false
// for other ids. Visits to the shop, the storage and the stall leave no state behind, so each
// request is checked on its own; the trade alone has steps: request, offers, confirmation, commit.
bool DemoMap::OnDealRequest(const Request& r, Peer& peer) {
  if (m_actors.size() <= kKeeper) return false;  // not entered yet
  const Bytes& p = r.bytes;
  const auto number = [](int64_t v) { return std::to_string(v); };
  switch (r.id) {
    case kContactNpc: {
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      Log("map: 0x0090 talk to id=" + number(id));
      // The shop NPC answers with the choice between buying and selling, which comes back as
      // kDealType. The keeper opens the storage at once.
      if (id == m_actors[kNpc].id) {
        Bytes b = Packet(kShopChoice, 6);
        WriteU32(&b[2], id);
        peer.Send(b);
      } else if (id == m_actors[kKeeper].id) {
        // Ten bytes an entry: three entries make 34. At the full 300 it is 3004, well within the
        // 16-bit length.
        Bytes b = Variable(kStorageList, 4 + 10 * m_storage.size());
        size_t at = 4;
        for (const auto& [index, held] : m_storage) {
          WriteU16(&b[at], index);
          WriteU16(&b[at + 2], held.itemId);
          b[at + 4] = ItemTypeOfId(held.itemId);
          b[at + 5] = 1;
          WriteU16(&b[at + 6], uint16_t(held.count));
          at += 10;
        }
        peer.Send(b);
        SendStorageCount(peer);
      }
      return true;
    }
    case kDealType: {
      if (p.size() < 7 || ReadU32(&p[2]) != m_actors[kNpc].id) return true;
      // Exactly 1 means selling; every other value is answered with the goods.
      const bool sell = p[6] == 1;
      Log(std::string("map: 0x00c5 shop ") + (sell ? "sell" : "buy"));
      if (!sell) {
        Bytes b = Variable(kShopGoods, 4 + 11 * ShopGoods().size());
        size_t at = 4;
        for (const Goods& g : ShopGoods()) {
          // Both price fields carry the same number, as the shop gives no discount.
          WriteU32(&b[at], uint32_t(g.price));
          WriteU32(&b[at + 4], uint32_t(g.price));
          b[at + 8] = ItemTypeOfId(g.itemId);
          WriteU16(&b[at + 9], g.itemId);
          at += 11;
        }
        peer.Send(b);
      } else {
        Bytes b = Variable(kShopSellList, 4 + 10 * m_inventory.size());
        size_t at = 4;
        for (const auto& [index, held] : m_inventory) {
          WriteU16(&b[at], index);
          WriteU32(&b[at + 2], uint32_t(SellPrice(held.itemId)));
          WriteU32(&b[at + 6], uint32_t(SellPrice(held.itemId)));
          at += 10;
        }
        peer.Send(b);
      }
      return true;
    }
    case kShopBuy: {
      // Pairs of count and item id; the price is the shop's.
      int64_t cost = 0;
      // All lines are priced before anything is given, so the purchase happens as a whole or not
      // at all. Three of 501 and one of 502 cost 350; with 349 nothing is bought. Unknown items
      // and zero counts are dropped from the list.
      std::vector<std::pair<uint16_t, int32_t>> bought;
      for (const auto& [count, itemId] : Pairs(p, 4)) {
        for (const Goods& g : ShopGoods())
          if (g.itemId == itemId && count > 0) {
            bought.push_back({itemId, count});
            cost += int64_t{g.price} * count;
          }
      }
      Log("map: 0x00c8 buy " + number(int64_t(bought.size())) + " kinds for " + number(cost));
      if (bought.empty()) return true;
      if (cost > m_zeny) {
        peer.Send(Result(kShopBuyResult, 1));
        return true;
      }
      for (const auto& [itemId, count] : bought)
        if (!GiveBoughtGear(peer, itemId, count)) GiveItem(peer, itemId, count);
      // The cast loses nothing, because the cost was found to be no more than the 32-bit m_zeny.
      m_zeny -= int32_t(cost);
      SendZeny(peer);
      peer.Send(Result(kShopBuyResult, 0));
      return true;
    }
    case kShopSell: {
      int64_t paid = 0;
      int kinds = 0;
      for (const auto& [index, count] : Pairs(p, 4)) {
        auto it = m_inventory.find(index);
        // A bad line is skipped and the others are still sold. Since pieces leave the bag within
        // the loop, a second line for the same index is measured against what the first one left.
        if (count == 0 || it == m_inventory.end() || it->second.count < count) continue;
        // Priced before TakeItem, which may erase the entry and leave `it` invalid.
        paid += int64_t{SellPrice(it->second.itemId)} * count;
        ++kinds;
        TakeItem(peer, index, count);
      }
      Log("map: 0x00c9 sell " + number(kinds) + " kinds for " + number(paid));
      if (kinds == 0) {
        peer.Send(Result(kShopSellResult, 1));
        return true;
      }
      m_zeny = int32_t(std::min<int64_t>(int64_t{m_zeny} + paid, INT32_MAX));
      SendZeny(peer);
      peer.Send(Result(kShopSellResult, 0));
      return true;
    }
    case kTradeRequest: {
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      Log("map: 0x00e4 trade with id=" + number(id));
      uint8_t answer = 1;  // no such character
      // The actors before kNpc are the ones that can be asked. The trader accepts with 3, another
      // present one declines with 4, and 1 stays for an id not found. A trade already running
      // turns the 3 into 2 and goes on undisturbed.
      for (size_t i = 0; i < kNpc; ++i)
        if (m_actors[i].id == id && m_actors[i].present) answer = i == kTrader ? 3 : 4;
      if (answer == 3 && m_trading) answer = 2;
      peer.Send(Result(kTradeAnswer, answer));
      if (answer != 3) return true;
      EndTrade();
      m_trading = true;
      // The character puts in its item and confirms at once.
      Bytes item = Packet(kTradeItem, 19);
      WriteU32(&item[2], kTraderCount);
      WriteU16(&item[6], kTraderItem);
      item[8] = 1;
      peer.Send(item);
      peer.Send(Result(kTradeConfirmed, 1));
      return true;
    }
    case kTradeAddItem: {
      if (p.size() < 8) return true;
      const uint16_t index = ReadU16(&p[2]);
      // Read as unsigned into 64 bits, so the count is never negative and the sums below cannot
      // overflow.
      const int64_t count = ReadU32(&p[4]);
      Log("map: 0x00e8 trade add index=" + number(index) + " count=" + number(count));
      if (!m_trading || m_tradeConfirmed) return true;
      // Every offer is answered: a refusal (result 1) frees the client's offer that waits for it.
      Bytes ack = Packet(kTradeAddAck, 5);
      WriteU16(&ack[2], index);
      bool refused = false;
      if (index == 0) {
        // Offers of money add up. With 1000 held, 600 is accepted and a further 500 refused, since
        // 1100 is too much; the offer stays at 600.
        refused = m_offeredZeny + count > m_zeny;
        if (!refused) m_offeredZeny += int32_t(count);
      } else {
        uint16_t itemId = 0;
        int32_t held = 0;
        const auto offered = m_offered.find(index);
        const int64_t already = offered == m_offered.end() ? 0 : offered->second;
        // HeldAt must come before the comparison, as it fills `held`. Earlier offers of the same
        // index count too: of 5 pieces with 3 offered, another 3 are refused.
        refused = count == 0 || !HeldAt(index, &itemId, &held) || already + count > held;
        if (!refused) m_offered[index] = int32_t(already + count);
      }
      ack[4] = refused ? 1 : 0;
      peer.Send(ack);
      return true;
    }
    case kTradeOk:
      Log("map: 0x00eb trade confirmed");
      if (!m_trading) return true;
      // From here on further offers are dropped, and the commit will go through. The other side
      // confirmed when the trade opened.
      m_tradeConfirmed = true;
      peer.Send(Result(kTradeConfirmed, 0));
      return true;
    case kTradeCancel:
      Log("map: 0x00ed trade cancelled");
      if (!m_trading) return true;
      EndTrade();
      peer.Send(Packet(kTradeCancelled, 2));
      SendZeny(peer);  // the money the client took off for its offer
      return true;
    case kTradeCommit: {
      Log("map: 0x00ef trade committed");
      if (!m_trading) return true;
      // A commit without the confirmation fails and ends the trade. Nothing has moved by then; the
      // money is sent again to put the client's number right.
      if (!m_tradeConfirmed) {
        peer.Send(Result(kTradeResult, 1));
        EndTrade();
        SendZeny(peer);
        return true;
      }
      peer.Send(Result(kTradeResult, 0));
      // Here the offered things really leave the character. EndTrade comes last, because it clears
      // the m_offered and m_offeredZeny used here.
      for (const auto& [index, count] : m_offered) GiveAway(peer, index, count);
      GiveItem(peer, kTraderItem, kTraderCount);
      if (m_offeredZeny) {
        m_zeny -= m_offeredZeny;
        SendZeny(peer);
      }
      peer.Send(Packet(kTradeTaken, 2));
      EndTrade();
      return true;
    }
    case kToStorage: {
      if (p.size() < 14) return true;
      const uint16_t index = ReadU16(&p[7]);
      const int64_t count = ReadU32(&p[10]);
      Log("map: 0x0094 to storage index=" + number(index) + " count=" + number(count));
      // Looks in the inventory alone, so gear and cards cannot be stored by this request.
      auto it = m_inventory.find(index);
      if (count <= 0 || it == m_inventory.end() || it->second.count < count) return true;
      // Copied out, because TakeItem may erase the entry before the item id is used again.
      const uint16_t itemId = it->second.itemId;
      uint16_t stored = 0;
      for (const auto& [i, held] : m_storage)
        if (held.itemId == itemId) stored = i;
      if (stored == 0) {
        if (m_storage.size() >= kStorageCapacity) return true;
        stored = FreeIndex(m_storage, 1);
      }
      Held& entry = m_storage[stored];
      if (entry.count + count > kMostPieces) return true;
      TakeItem(peer, index, int32_t(count));
      entry.itemId = itemId;
      entry.count += int32_t(count);
      Bytes b = Packet(kStorageAdded, 21);
      WriteU16(&b[2], stored);
      WriteU32(&b[4], uint32_t(count));
      WriteU16(&b[8], itemId);
      b[10] = 1;
      peer.Send(b);
      SendStorageCount(peer);
      return true;
    }
    case kFromStorage: {
      if (p.size() < 22) return true;
      const uint16_t index = ReadU16(&p[14]);
      const int64_t count = ReadU32(&p[18]);
      Log("map: 0x00f7 from storage index=" + number(index) + " count=" + number(count));
      auto it = m_storage.find(index);
      if (count <= 0 || it == m_storage.end() || it->second.count < count) return true;
      // Copied before the entry can be erased, since GiveItem needs it afterwards. The item may
      // come back under another inventory index than it had before it was stored.
      const uint16_t itemId = it->second.itemId;
      it->second.count -= int32_t(count);
      if (it->second.count == 0) m_storage.erase(it);
      Bytes b = Packet(kStorageRemoved, 8);
      WriteU16(&b[2], index);
      WriteU32(&b[4], uint32_t(count));
      peer.Send(b);
      GiveItem(peer, itemId, int32_t(count));
      SendStorageCount(peer);
      return true;
    }
    case kCloseStorage:
      Log("map: 0x0193 storage closed");
      // Just an answer: the map does not note that the storage is open, so there is nothing to
      // reset.
      peer.Send(Packet(kStorageClosed, 2));
      return true;
    case kStallListRequest: {
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      Log("map: 0x0130 stall of id=" + number(id));
      if (id != m_actors[kVendor].id) return true;
      // Eight bytes of header with the vendor's id, then 22 for each thing on sale. The loop
      // writes the first 12 of them and leaves the rest zero.
      Bytes b = Variable(kStallList, 8 + 22 * m_stall.size());
      WriteU32(&b[4], id);
      size_t at = 8;
      for (const auto& [index, g] : m_stall) {
        WriteU32(&b[at], uint32_t(g.price));
        WriteU16(&b[at + 4], uint16_t(g.count));
        WriteU16(&b[at + 6], index);
        b[at + 8] = ItemTypeOfId(g.itemId);
        WriteU16(&b[at + 9], g.itemId);
        b[at + 11] = 1;
        at += 22;
      }
      peer.Send(b);
      return true;
    }
    case kStallBuy: {
      const uint32_t id = p.size() >= 8 ? ReadU32(&p[4]) : 0;
      Log("map: 0x0134 buy from id=" + number(id));
      if (id != m_actors[kVendor].id) return true;
      bool paid = false;
      // Each pair is the count and then the index, the reverse of a sale to the shop. They start
      // at 8, behind the vendor's id.
      for (const auto& [count, index] : Pairs(p, 8)) {
        auto it = m_stall.find(index);
        if (count == 0 || it == m_stall.end()) continue;
        Goods& g = it->second;
        Bytes refused = Packet(kStallRefused, 7);
        WriteU16(&refused[2], index);
        if (count > g.count) {  // fewer left than asked for
          WriteU16(&refused[4], uint16_t(g.count));
          refused[6] = 4;
          peer.Send(refused);
          continue;
        }
        const int64_t cost = int64_t{g.price} * count;
        // Money is checked line by line, unlike in the shop, so one refusal leaves the others
        // standing. With 1000 and lines costing 700, 500 and 200, the first and third are bought
        // and 100 is left.
        if (cost > m_zeny) {
          WriteU16(&refused[4], count);
          refused[6] = 1;
          peer.Send(refused);
          continue;
        }
        m_zeny -= int32_t(cost);
        paid = true;
        // `g` refers into m_stall, so the item is given and the count lowered before a sold-out
        // entry is erased.
        GiveItem(peer, g.itemId, count);
        g.count -= count;
        if (g.count == 0) m_stall.erase(it);
      }
      // One update covers all lines bought; if each was refused, the money has not changed and
      // none is sent.
      if (paid) SendZeny(peer);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace testserver
