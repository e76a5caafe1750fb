// The players' chat rooms, friends and vending shops. A room made by one player shows its sign to
// the others, who join it (the members learn of each other) and leave it; the owner's leaving
// closes it. A friend asked by name is asked for consent, and friends learn when the other comes
// in or leaves. Each player has a cart and the vending skill (on the shortcut bar's first slot,
// F1); the skill opens the shop set-up, the shop opened
// from the cart shows its sign to the others, who ask for its list and buy: the goods leave the
// vendor's cart for the buyer's inventory and the money goes the other way, in both maps.
#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "testserver/demo_players.h"
#include "testserver/packet_fields.h"

namespace testserver {

namespace {

// Rooms: requests, then answers.
constexpr uint16_t kRoomCreateRequest = 0x00d5, kRoomJoinRequest = 0x00d9, kRoomLeaveRequest = 0x00e3;
constexpr uint16_t kRoomSignNotice = 0x00d7, kRoomClosed = 0x00d8, kRoomMemberList = 0x00db,
                   kRoomMemberJoined = 0x00dc, kRoomLeaver = 0x00dd, kRoomChanged = 0x00df;
// The owner's entry in a member list carries 0 instead; it is the first id in the room's list.
constexpr uint32_t kMemberRole = 1;
// Friends.
constexpr uint16_t kFriendRequestByName = 0x0202, kFriendAnswer = 0x0208;
constexpr uint16_t kFriendAsked = 0x0207, kFriendAddResult = 0x0209;
constexpr int16_t kFriendRefused = 1;
// The cart and vending: requests, then answers.
constexpr uint16_t kSkillRequest = 0x0072, kCloseShop = 0x012e, kShopListRequest = 0x0130,
                   kVendingBuy = 0x0134, kOpenShop = 0x01b2;
constexpr uint16_t kCartInfo = 0x0121, kCartList = 0x0123, kCartRemoved = 0x0125,
                   kShopSetUp = 0x012d, kShopSign = 0x0131, kShopSignOff = 0x0132,
                   kShopList = 0x0133, kPurchaseRefused = 0x0135, kOwnShopList = 0x0136,
                   kShopSold = 0x0137;
constexpr uint16_t kShortcutList = 0x02b9;
constexpr uint16_t kVendingSkill = 41, kVendingLevel = 5;
constexpr uint8_t kShortcutSkill = 1;
// A slot is a type byte, a 4-byte id and a 2-byte level, so the whole list takes 2 + 27 * 7 = 191
// bytes.
constexpr size_t kShortcutSlots = 27, kShortcutSlotSize = 7;
constexpr int kFewestSlots = 3, kMostSlots = 13;
constexpr int32_t kMostPrice = 10000000;
constexpr int16_t kCartCapacity = 100;
constexpr int32_t kCartMaxWeight = 8000;
// Purchase refusals: the buyer's money is short, fewer pieces are left.
constexpr uint8_t kTooDear = 1, kTooFew = 4;
constexpr size_t kNameBytes = 24, kShopRecord = 22;

// What every player's cart holds at map entry: a hornet lure and hornet stings.
const std::map<uint16_t, DemoMap::Held>& StartCart() {
  // Each entry is the cart index, then item id and count. SendCart copies this map into the
  // player, so sales reduce that player's cart and not this one.
  static const std::map<uint16_t, DemoMap::Held> cart = {{2, {630, 1}}, {3, {909, 5}}};
  return cart;
}

// Serves both for a new sign and for a change of the member count, told apart by id. The size
// allows one byte beyond the title: a title of 5 characters makes 17 + 5 + 1 = 23 bytes.
Bytes RoomSign(uint16_t id, uint32_t owner, const DemoMap::Room& room, size_t members) {
  Bytes b = NewVariablePacket(id, 17 + room.title.size() + 1);
  WriteU32(&b[4], owner);
  WriteU32(&b[8], room.id);
  WriteU16(&b[12], room.limit);
  WriteU16(&b[14], uint16_t(members));
  b[16] = room.isPublic ? 1 : 0;
  std::memcpy(&b[17], room.title.data(), room.title.size());
  return b;
}

Bytes ShopSign(const DemoPlayers::Player& vendor) {
  Bytes b = NewPacket(kShopSign, 86);
  WriteU32(&b[2], vendor.id);
  WriteFieldText(b, 6, vendor.shopTitle, 80);
  return b;
}

// A shop's goods, 22 bytes each from 8: price, count and index (the own shop: index, then
// count), type, item id, identified.
Bytes ShopGoodsList(uint16_t id, const DemoPlayers::Player& vendor) {
  // Two goods make 8 + 22 * 2 = 52 bytes. The map is walked in order of cart index, the key by
  // which a buyer later names the goods.
  Bytes b = NewVariablePacket(id, 8 + kShopRecord * vendor.shop.size());
  WriteU32(&b[4], vendor.id);
  size_t at = 8;
  // The vendor's own list has index and count in swapped places, so both offsets depend on which
  // list is being built.
  const bool own = id == kOwnShopList;
  for (const auto& [index, g] : vendor.shop) {
    WriteU32(&b[at], uint32_t(g.price));
    WriteU16(&b[at + (own ? 6 : 4)], uint16_t(g.count));
    WriteU16(&b[at + (own ? 4 : 6)], index);
    b[at + 8] = ItemTypeOfId(g.itemId);
    WriteU16(&b[at + 9], g.itemId);
    b[at + 11] = 1;
    at += kShopRecord;
  }
  return b;
}

}  // namespace

void DemoPlayers::SendCart(Player& p) {
  // The vending skill (in the map's skill list) on the shortcut bar's first slot (F1): it opens
  // the shop's set-up.
  Bytes shortcuts = NewPacket(kShortcutList, 2 + kShortcutSlots * kShortcutSlotSize);
  shortcuts[2] = kShortcutSkill;
  WriteU32(&shortcuts[3], kVendingSkill);
  WriteU16(&shortcuts[7], kVendingLevel);
  p.peer->Send(shortcuts);
  // Replaces whatever the cart held, so this may run only once for a player; the greeted flag in
  // SocialEntry sees to that.
  p.cart = StartCart();
  Bytes info = NewPacket(kCartInfo, 14);
  WriteU16(&info[2], uint16_t(p.cart.size()));
  WriteU16(&info[4], uint16_t(kCartCapacity));
  WriteU32(&info[10], uint32_t(kCartMaxWeight));
  p.peer->Send(info);
  // Ten bytes for each item after a 4-byte head: the two starting items make 24 bytes.
  Bytes list = NewVariablePacket(kCartList, 4 + 10 * p.cart.size());
  size_t at = 4;
  for (const auto& [index, held] : p.cart) {
    WriteU16(&list[at], index);
    WriteU16(&list[at + 2], held.itemId);
    list[at + 4] = ItemTypeOfId(held.itemId);
    list[at + 5] = 1;
    WriteU16(&list[at + 6], uint16_t(held.count));
    at += 10;
  }
  p.peer->Send(list);
}

void DemoPlayers::SocialEntry(Player& from) {
  // Runs on the first load only. A later load, as after a warp, skips it, which keeps the cart as
  // sales have left it and spares friends a second notice.
  if (!from.greeted) {
    from.greeted = true;
    SendCart(from);
    // Goes through the greeted players on any map, and tells both maps of each pair. Friendship
    // itself is not tested here.
    for (Player& p : m_players) {
      if (!p.greeted || &p == &from) continue;
      p.map->SetFriendOnline(*p.peer, from.id, true);
      from.map->SetFriendOnline(*from.peer, p.id, true);
    }
  }
  // The rooms and shops of the others on its map.
  for (Player& p : m_players) {
    if (!p.shown || &p == &from || p.shownOn != from.shownOn) continue;
    // A player without a room has room id 0, which is never a key of m_rooms, so the lookup simply
    // misses.
    const auto room = m_rooms.find(p.map->OwnRoom().id);
    if (room != m_rooms.end())
      from.peer->Send(RoomSign(kRoomSignNotice, p.id, p.map->OwnRoom(), room->second.size()));
    if (!p.shop.empty()) from.peer->Send(ShopSign(p));
  }
}

void DemoPlayers::SocialExit(Player& from) {
  if (m_rooms.count(from.map->JoinedRoom())) {
    // Leaving is done by handing on a made-up leave request, so members get the same notices, and
    // an owner's room closes the same way, as when the player asks for it.
    Request leave{kMap, kRoomLeaveRequest, NewPacket(kRoomLeaveRequest, 2)};
    OnSocialRequest(leave, from);
  }
  if (!from.shop.empty()) {
    from.shop.clear();
    Bytes off = NewPacket(kShopSignOff, 6);
    WriteU32(&off[2], from.id);
    ToOthers(from, off);
  }
  for (Player& p : m_players)
    if (p.greeted && &p != &from) p.map->SetFriendOnline(*p.peer, from.id, false);
  // Drops the asks made by this player as well as those made to it, so that none can be answered
  // after it has gone.
  m_friendAsks.erase(std::remove_if(m_friendAsks.begin(), m_friendAsks.end(),
                                    [&](const std::pair<uint32_t, uint32_t>& ask) {
                                      return ask.first == from.id || ask.second == from.id;
                                    }),
                     m_friendAsks.end());
}

bool DemoPlayers::OnSocialRequest(const Request& r, Player& from) {
  const Bytes& b = r.bytes;
  switch (r.id) {
    case kRoomCreateRequest: {
      // Noted before the map handles the request, to tell a room made just now from one that was
      // already open. In the second case the others have its sign already.
      const bool had = from.map->OwnRoom().id != 0;
      from.map->OnRequest(r, *from.peer);
      const DemoMap::Room& room = from.map->OwnRoom();
      // Returns true even when no room came of it: the map has handled the request above, and
      // false would make OnRequest pass it there a second time.
      if (had || room.id == 0) return true;
      m_rooms[room.id] = {from.id};
      ToOthers(from, RoomSign(kRoomSignNotice, from.id, room, 1));
      Log("map: the room \"" + room.title + "\" of " + from.name + " seen by the others");
      return true;
    }
    case kRoomJoinRequest: {
      const uint32_t id = b.size() >= 6 ? ReadU32(&b[2]) : 0;
      const auto room = m_rooms.find(id);
      if (room == m_rooms.end()) return false;  // the map's own room
      Log("map: 0x00d9 " + from.name + " joins the room id=" + std::to_string(id));
      Player* owner = FindId(room->second.front());
      // A join that can't be met is dropped without an answer. The owner counts towards the limit,
      // so a room with limit 4 takes three others.
      if (!owner || from.map->JoinedRoom() != 0 ||
          room->second.size() >= owner->map->OwnRoom().limit)
        return true;
      std::vector<uint32_t>& members = room->second;
      // Added before the list is built, so the newcomer finds itself in it; with two members the
      // list is 8 + 28 * 2 = 64 bytes.
      members.push_back(from.id);
      from.map->SetJoinedRoom(id);
      Bytes list = NewVariablePacket(kRoomMemberList, 8 + 28 * members.size());
      WriteU32(&list[4], id);
      for (size_t i = 0; i < members.size(); ++i) {
        WriteU32(&list[8 + 28 * i], i == 0 ? 0 : kMemberRole);
        if (const Player* m = FindId(members[i])) WriteFieldText(list, 12 + 28 * i, m->name, kNameBytes);
      }
      from.peer->Send(list);
      Bytes joined = NewPacket(kRoomMemberJoined, 28);
      WriteU16(&joined[2], uint16_t(members.size()));
      WriteFieldText(joined, 4, from.name, kNameBytes);
      const Bytes changed = RoomSign(kRoomChanged, owner->id, owner->map->OwnRoom(), members.size());
      for (Player& p : m_players) {
        if (!p.shown || &p == &from) continue;
        const bool inside = std::find(members.begin(), members.end(), p.id) != members.end();
        // Those inside learn who came, while shown players outside get the sign with the new
        // count.
        p.peer->Send(inside ? joined : changed);
      }
      Log("map: " + from.name + " sits in the room of " + owner->name);
      return true;
    }
    case kRoomLeaveRequest: {
      const uint32_t id = from.map->JoinedRoom();
      const auto room = m_rooms.find(id);
      // A player in no room, or in one that m_rooms doesn't hold, is left to its own map.
      if (room == m_rooms.end()) return false;
      Log("map: 0x00e3 " + from.name + " leaves the room id=" + std::to_string(id));
      std::vector<uint32_t>& members = room->second;
      // Every member, the one leaving among them, hears of the departure first: that notice is
      // what closes the leaver's room window.
      Bytes left = NewPacket(kRoomLeaver, 29);
      // The count is what remains after the departure, though the leaver is still in the list
      // here: three members send 2.
      WriteU16(&left[2], uint16_t(members.size() - 1));
      WriteFieldText(left, 4, from.name, kNameBytes);
      for (uint32_t m : members)
        if (Player* p = FindId(m)) p->peer->Send(left);
      // The first member is the owner. Its leaving takes the room from everyone in it, so the
      // members' joined room is reset in the same pass that announces the closing.
      if (members.front() == from.id) {
        Bytes gone = NewPacket(kRoomClosed, 6);
        WriteU32(&gone[2], id);
        for (Player& p : m_players) {
          if (!p.shown) continue;
          p.peer->Send(gone);
          if (p.map->JoinedRoom() == id) p.map->SetJoinedRoom(0);
        }
        from.map->CloseOwnRoom();
        // Ends the life of the members reference too, which is why this branch returns instead of
        // going on to the code below.
        m_rooms.erase(room);
        Log("map: the room of " + from.name + " is closed");
        return true;
      }
      members.erase(std::remove(members.begin(), members.end(), from.id), members.end());
      from.map->SetJoinedRoom(0);
      if (Player* owner = FindId(members.front())) {
        const Bytes changed =
            RoomSign(kRoomChanged, owner->id, owner->map->OwnRoom(), members.size());
        // The leaver has been taken off the list by now, so it counts as outside and gets the new
        // sign as well.
        for (Player& p : m_players)
          if (p.shown && std::find(members.begin(), members.end(), p.id) == members.end())
            p.peer->Send(changed);
      }
      return true;
    }
    case kFriendRequestByName: {
      const std::string name = ReadFieldText(b, 2, kNameBytes);
      Player* asked = nullptr;
      for (Player& p : m_players)
        if (p.shown && p.name == name && &p != &from) asked = &p;
      if (!asked) return false;  // the map's characters answer themselves
      Log("map: 0x0202 " + from.name + " asks " + name + " to be a friend");
      // The pair is asker first, then asked; the answer must be looked up in that same order.
      m_friendAsks.push_back({from.id, asked->id});
      Bytes ask = NewPacket(kFriendAsked, 34);
      WriteU32(&ask[2], from.id);
      WriteU32(&ask[6], from.id);
      WriteFieldText(ask, 10, from.name, kNameBytes);
      asked->peer->Send(ask);
      return true;
    }
    case kFriendAnswer: {
      // The asker's id is at byte 2 and the answer at bytes 10 to 13, hence the 14. An answer of 1
      // accepts and any other value refuses.
      if (b.size() < 14) return true;
      const uint32_t askerId = ReadU32(&b[2]);
      const bool accept = ReadU32(&b[10]) == 1;
      const auto ask = std::find(m_friendAsks.begin(), m_friendAsks.end(),
                                 std::pair<uint32_t, uint32_t>{askerId, from.id});
      // Without a matching ask nothing happens, so a player can't become someone's friend by
      // sending an answer alone. The ask is erased next, which makes it good for one answer.
      if (ask == m_friendAsks.end()) return true;
      m_friendAsks.erase(ask);
      Player* asker = FindId(askerId);
      Log("map: 0x0208 " + from.name + (accept ? " accepts" : " refuses") + " the friendship");
      if (!asker) return true;
      if (!accept) {
        Bytes refused = NewPacket(kFriendAddResult, 36);
        WriteU16(&refused[2], uint16_t(kFriendRefused));
        WriteU32(&refused[4], from.id);
        WriteU32(&refused[8], from.id);
        WriteFieldText(refused, 12, from.name, kNameBytes);
        asker->peer->Send(refused);
        return true;
      }
      // Each map gets the other player as a friend, marked online, since both are connected at
      // this point.
      asker->map->AddFriend(*asker->peer, DemoMap::Friend{from.id, from.id, from.name, true});
      from.map->AddFriend(*from.peer, DemoMap::Friend{asker->id, asker->id, asker->name, true});
      Log("map: " + asker->name + " and " + from.name + " are friends");
      return true;
    }
    default:
      return false;
  }
}

bool DemoPlayers::OnVendingRequest(const Request& r, Player& from) {
  const Bytes& b = r.bytes;
  switch (r.id) {
    case kSkillRequest: {
      if (b.size() < 25 || ReadU16(&b[10]) != kVendingSkill) return false;
      const int level = ReadU16(&b[6]);
      // Two slots more than the level, held between 3 and 13: level 5 gives 7, level 0 is raised
      // from 2 to 3, and level 20 is cut to 13.
      const int slots = std::clamp(2 + level, kFewestSlots, kMostSlots);
      Log("map: 0x0072 " + from.name + " sets up a shop of " + std::to_string(slots) + " slots");
      Bytes setUp = NewPacket(kShopSetUp, 4);
      WriteU16(&setUp[2], uint16_t(slots));
      from.peer->Send(setUp);
      return true;
    }
    case kOpenShop: {
      if (b.size() < 85) return true;
      const std::string title = ReadFieldText(b, 4, 80);
      std::map<uint16_t, DemoMap::Goods> goods;
      // After the title (bytes 4 to 83) and the flag at 84 come entries of 8 bytes: index, count,
      // price. A request of 101 bytes holds two; an incomplete last entry is not read.
      for (size_t at = 85; at + 8 <= b.size(); at += 8) {
        const uint16_t index = ReadU16(&b[at]), count = ReadU16(&b[at + 2]);
        const int64_t price = ReadU32(&b[at + 4]);
        const auto held = from.cart.find(index);
        // A bad entry is left out and the others still count. With 5 pieces at index 3, an entry
        // for 6 is dropped; of two entries for one index the first valid one stays.
        if (held == from.cart.end() || count == 0 || count > held->second.count || price <= 0 ||
            price > kMostPrice || goods.count(index))
          continue;
        // The item id comes from the vendor's cart, not from the request. The price fits an
        // int32_t because anything above kMostPrice was dropped.
        goods[index] = DemoMap::Goods{held->second.itemId, int32_t(price), count};
      }
      Log("map: 0x01b2 " + from.name + " opens the shop \"" + title + "\" of " +
          std::to_string(goods.size()) + " goods");
      // A player has one shop at a time, and a non-empty shop map is what marks it as open; there
      // is no separate flag.
      if (b[84] == 0 || goods.empty() || title.empty() || !from.shop.empty()) return true;
      // The goods stay in the cart while the shop is open. Both the shop and its title must be set
      // before the packets below, which are built from them.
      from.shop = std::move(goods);
      from.shopTitle = title;
      from.peer->Send(ShopGoodsList(kOwnShopList, from));
      from.peer->Send(ShopSign(from));
      ToOthers(from, ShopSign(from));
      return true;
    }
    case kCloseShop: {
      Log("map: 0x012e " + from.name + " closes the shop");
      if (from.shop.empty()) return true;
      from.shop.clear();
      Bytes off = NewPacket(kShopSignOff, 6);
      WriteU32(&off[2], from.id);
      from.peer->Send(off);
      ToOthers(from, off);
      return true;
    }
    case kShopListRequest: {
      Player* vendor = FindId(b.size() >= 6 ? ReadU32(&b[2]) : 0);
      if (!vendor || vendor == &from) return false;  // the map's stall
      Log("map: 0x0130 " + from.name + " looks at the shop of " + vendor->name);
      if (!vendor->shop.empty()) from.peer->Send(ShopGoodsList(kShopList, *vendor));
      return true;
    }
    case kVendingBuy: {
      Player* vendor = FindId(b.size() >= 8 ? ReadU32(&b[4]) : 0);
      if (!vendor || vendor == &from) return false;
      Log("map: 0x0134 " + from.name + " buys from " + vendor->name);
      for (size_t at = 8; at + 4 <= b.size(); at += 4) {
        // Here the count comes before the index, the reverse of the entries that open a shop.
        const uint16_t count = ReadU16(&b[at]), index = ReadU16(&b[at + 2]);
        const auto it = vendor->shop.find(index);
        if (count == 0 || it == vendor->shop.end()) continue;
        DemoMap::Goods& g = it->second;
        Bytes refused = NewPacket(kPurchaseRefused, 7);
        WriteU16(&refused[2], index);
        WriteU16(&refused[4], count);
        // Worked out in 64 bits: 10000000 zeny times 65535 pieces is far beyond an int32_t.
        const int64_t cost = int64_t{g.price} * count;
        // The money is read anew for each entry. A buyer with 1000 zeny who asks for two lots of
        // 600 gets the first and is refused the second.
        if (count > g.count || cost > from.map->Zeny()) {
          refused[6] = count > g.count ? kTooFew : kTooDear;
          // When too few pieces are left, the refusal carries the number still there instead of
          // the number asked for.
          if (count > g.count) WriteU16(&refused[4], uint16_t(g.count));
          from.peer->Send(refused);
          continue;
        }
        // Copied because g is gone once the entry is erased below, while the log line still needs
        // the id.
        const uint16_t itemId = g.itemId;
        from.map->AddZeny(*from.peer, -int32_t(cost));
        from.map->GiveItem(*from.peer, itemId, count);
        vendor->map->AddZeny(*vendor->peer, int32_t(cost));
        // The index is present, because a shop entry never exceeds the cart's count and both go
        // down by the same amount. Of 5 in the cart with 2 for sale, selling both leaves 3 in the
        // cart and ends the entry.
        DemoMap::Held& held = vendor->cart[index];
        held.count -= count;
        if (held.count <= 0) vendor->cart.erase(index);
        Bytes removed = NewPacket(kCartRemoved, 8);
        WriteU16(&removed[2], index);
        WriteU32(&removed[4], count);
        vendor->peer->Send(removed);
        Bytes sold = NewPacket(kShopSold, 6);
        WriteU16(&sold[2], index);
        WriteU16(&sold[4], count);
        vendor->peer->Send(sold);
        g.count -= count;
        if (g.count == 0) vendor->shop.erase(it);
        Log("map: vending: " + vendor->name + " sold " + from.name + " " +
            std::to_string(count) + " x item " + std::to_string(itemId) + " for " +
            std::to_string(cost) + " zeny");
      }
      if (vendor->shop.empty()) {  // sold out: the shop closes
        Bytes off = NewPacket(kShopSignOff, 6);
        WriteU32(&off[2], vendor->id);
        vendor->peer->Send(off);
        ToOthers(*vendor, off);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace testserver
