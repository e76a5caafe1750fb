/*
 * Relays what one connected player does on the demo map to the others on the same map, and settles
 * parties and trades between players. A request first passes the party, trade, social and vending
 * handlers; one that they don't claim goes to the player's own DemoMap, and its visible result is
 * then sent on. Players sit in one vector and are linked by id rather than by pointer, since
 * adding or removing one can move the rest. The shown flag gates the relaying: loading a map sets
 * it, and CheckMapChanges clears it after a warp.
 */
#include "testserver/demo_players.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"

namespace testserver {

namespace {

constexpr uint16_t kLoadedRequest = 0x007d, kWhoRequest = 0x008c, kWalkRequest = 0x00a7,
                   kSayRequest = 0x00f3, kShowEmotion = 0x00bf;
constexpr uint16_t kGone = 0x0080, kWalked = 0x0086, kWho = 0x0095;
constexpr uint8_t kVanishLoggedOut = 2;
// The party: requests, then answers.
constexpr uint16_t kMakeParty = 0x01e8, kInviteByName = 0x02c4, kInviteAnswer = 0x02c7;
constexpr uint16_t kPartyMade = 0x00fa, kPartyMembers = 0x00fb, kInviteResult = 0x00fd,
                   kPartyInvitation = 0x00fe, kMemberHp = 0x0106;
// A member record is the id (4), the name (24), the map name (16) and two closing bytes, the first
// of them the leader mark: 4 + 24 + 16 + 2 = 46.
constexpr size_t kNameField = 24, kMemberRecord = 46;
// The trade: requests, then answers.
constexpr uint16_t kAskTrade = 0x00e4, kTradeAnswerRequest = 0x00e6, kTradeAdd = 0x00e8,
                   kTradeConfirm = 0x00eb, kTradeCancelRequest = 0x00ed, kTradeCommitRequest = 0x00ef;
constexpr uint16_t kAskedToTrade = 0x00e5, kTradeReply = 0x00e7, kTradePutIn = 0x00e9,
                   kTradeAddResult = 0x00ea, kTradeLocked = 0x00ec, kTradeOff = 0x00ee,
                   kTradeDone = 0x00f0, kTradeGoodsTaken = 0x00f1;
// Trade answers: the other is trading already, accepted, refused.
constexpr uint8_t kTradeBusy = 2, kTradeAccepted = 3, kTradeRefused = 4;
// Invitation results: refused, accepted.
constexpr uint8_t kInviteRefused = 1, kInviteAccepted = 2;

// Callers rely on the zero fill: fields they don't write go out as 0, and text put in by PutText
// stays terminated.
Bytes Zeros(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
}

// The text of a fixed field: up to its first zero byte.
std::string Field(const Bytes& b, size_t at, size_t size) {
  if (b.size() < at + size) return "";
  std::string text(b.begin() + long(at), b.begin() + long(at + size));
  // c_str() has a zero after the last byte, so strlen stops there even when the field is full: 24
  // bytes without a zero give 24 characters.
  text.resize(std::strlen(text.c_str()));
  return text;
}

Bytes Answer(uint16_t id, uint8_t result) {
  Bytes b = Zeros(id, 3);
  b[2] = result;
  return b;
}

void PutText(Bytes& b, size_t at, const std::string& text, size_t size) {
  // Copies at most size - 1 bytes so that the field's last byte stays zero: a name of 30
  // characters in a 24-byte field is cut to 23. The caller must have made b large enough for the
  // whole field.
  std::memcpy(&b[at], text.data(), std::min(text.size(), size - 1));
}

}  // namespace

DemoPlayers::Player* DemoPlayers::Find(const Peer* peer) {
  for (Player& p : m_players)
    if (p.peer == peer) return &p;
  return nullptr;
}

// Finds a player only while it is shown, so one that is between two maps counts as absent here,
// unlike in Find.
DemoPlayers::Player* DemoPlayers::FindId(uint32_t id) {
  for (Player& p : m_players)
    if (p.id == id && p.shown) return &p;
  return nullptr;
}

DemoMap::Actor DemoPlayers::AsActor(const Player& p) const {
  return DemoMap::Actor{p.id, p.name, p.job, p.head, p.sex, p.map->SelfX(), p.map->SelfY()};
}

// Compares the maps the players were last shown on, not the ones they are on now. That lets
// CheckMapChanges still reach the map a warped player has left.
void DemoPlayers::ToOthers(const Player& from, const Bytes& bytes) {
  for (Player& p : m_players)
    if (p.shown && &p != &from && p.shownOn == from.shownOn) p.peer->Send(bytes);
}

void DemoPlayers::CheckMapChanges() {
  for (Player& from : m_players) {
    if (!from.shown || from.map->MapName() == from.shownOn) continue;
    Bytes b = Zeros(kGone, 7);
    WriteU32(&b[2], from.id);  // out of sight
    ToOthers(from, b);
    Log("map: " + from.name + " left " + from.shownOn + ", seen by the others there");
    // With the flag cleared the next call skips this player, so its departure is sent once;
    // loading the new map sets the flag again.
    from.shown = false;
  }
}

void DemoPlayers::Add(const Player& player) {
  // A connection has one character at a time: an earlier one leaves first, just as on a
  // disconnect.
  Remove(player.peer);
  m_players.push_back(player);
  m_players.back().shown = false;
}

void DemoPlayers::Remove(const Peer* peer) {
  Player* p = Find(peer);
  if (!p) return;
  int side = 0;
  // The trade ends while the player is still in m_players, because EndTrade looks both sides up
  // there. It erases from m_trades alone, so p stays valid.
  if (Trade* trade = TradeOf(p->id, &side)) EndTrade(trade, Zeros(kTradeOff, 2));
  if (p->shown) {
    // Has to run while the player is still shown and listed: leaving a room finds its members
    // through FindId.
    SocialExit(*p);
    Bytes b = Zeros(kGone, 7);
    WriteU32(&b[2], p->id);
    b[6] = kVanishLoggedOut;
    ToOthers(*p, b);
    Log("map: " + p->name + " left, seen by the others");
  }
  // The vector's storage is contiguous, so the distance from data() is the index to erase. Parties
  // are left alone and keep the player's id.
  m_players.erase(m_players.begin() + (p - m_players.data()));
}

bool DemoPlayers::OnRequest(const Request& r, Peer& peer) {
  Player* from = Find(&peer);
  if (!from) return false;
  const Bytes& b = r.bytes;
  if (OnPartyRequest(r, *from) || OnTradeRequest(r, *from) || OnSocialRequest(r, *from) ||
      OnVendingRequest(r, *from))
    return true;
  switch (r.id) {
    case kWhoRequest: {
      // The id takes bytes 7 to 10, hence the 11. A request for the player's own id, or for one
      // that no shown player has, goes on to the map.
      const uint32_t id = b.size() >= 11 ? ReadU32(&b[7]) : 0;
      if (const Player* other = FindId(id); other && other != from) {
        Log("map: 0x008c name id=" + std::to_string(id) + " (" + other->name + ", asked by " +
            from->name + ")");
        Bytes ack = Zeros(kWho, 30);
        WriteU32(&ack[2], id);
        std::memcpy(&ack[6], other->name.data(), std::min<size_t>(other->name.size(), 23));
        peer.Send(ack);
        return true;
      }
      break;
    }
    default: break;
  }
  // Position and looks are noted before the map handles the request, as they are what the new
  // state is compared with afterwards.
  const int fromX = from->map->SelfX(), fromY = from->map->SelfY();
  const std::map<uint8_t, uint32_t> looksBefore = from->map->Gear().looks;
  from->map->OnRequest(r, peer);
  switch (r.id) {
    case kLoadedRequest: {
      // The newcomer sees the others where they stand, and they see it come in.
      const Bytes own = DemoMap::StandEntry(AsActor(*from));
      // Set before the loop, which compares it with the others' maps.
      from->shownOn = from->map->MapName();
      for (Player& p : m_players) {
        if (!p.shown || &p == from || p.shownOn != from->shownOn) continue;
        peer.Send(DemoMap::StandEntry(AsActor(p)));
        p.peer->Send(own);
        Log("map: " + from->name + " and " + p.name + " see each other");
      }
      from->shown = true;
      SocialEntry(*from);
      break;
    }
    case kWalkRequest: {
      const int x = from->map->SelfX(), y = from->map->SelfY();
      // An unchanged position means that the map did not move the player, so there is no walk to
      // relay.
      if (!from->shown || (x == fromX && y == fromY)) break;
      Bytes move = Zeros(kWalked, 16);
      WriteU32(&move[2], from->id);
      PackMove(fromX, fromY, x, y, &move[6]);
      WriteU32(&move[12], from->map->Tick());
      ToOthers(*from, move);
      Log("map: " + from->name + " walks to " + std::to_string(x) + "," + std::to_string(y) +
          ", seen by the others");
      break;
    }
    case kSayRequest: {
      if (!from->shown || b.size() < 4) break;
      std::string text(b.begin() + 4, b.end());
      text.resize(std::strlen(text.c_str()));
      ToOthers(*from, DemoMap::Chat(from->id, text, false));
      Log("map: " + from->name + " says \"" + text + "\" to the others");
      break;
    }
    case kShowEmotion: {
      if (!from->shown || b.size() < 3) break;
      ToOthers(*from, DemoMap::Emotion(from->id, b[2]));
      Log("map: " + from->name + "'s emotion " + std::to_string(b[2]) + " seen by the others");
      break;
    }
    default: break;
  }
  // Comes after the switch, so that on a load shown and shownOn already hold their new values.
  RelayLooks(r, *from, looksBefore);
  return true;
}

// A player is in at most one party, as making, inviting and joining each check here first. The
// pointer goes into m_parties and may not be kept past the adding of a party.
DemoPlayers::Party* DemoPlayers::PartyOf(uint32_t id) {
  for (Party& party : m_parties)
    if (std::find(party.members.begin(), party.members.end(), id) != party.members.end())
      return &party;
  return nullptr;
}

void DemoPlayers::SendMembers(const Party& party) {
  // For two members the packet is 28 + 46 * 2 = 120 bytes, a length that is also written at byte
  // 2.
  Bytes list = Zeros(kPartyMembers, 28 + kMemberRecord * party.members.size());
  WriteU16(&list[2], uint16_t(list.size()));
  PutText(list, 4, party.name, kNameField);
  size_t at = 28;
  for (uint32_t id : party.members) {
    WriteU32(&list[at], id);
    // A member that is not connected keeps its record, with id and role but an empty name and map.
    for (const Player& p : m_players)
      if (p.id == id) {
        PutText(list, at + 4, p.name, kNameField);
        PutText(list, at + 28, p.map->MapName() + ".gat", 16);  // the map it is on
      }
    list[at + 44] = id == party.members.front() ? 0 : 1;  // the leader, then members
    at += kMemberRecord;
  }
  std::vector<const Player*> here;
  for (const Player& p : m_players)
    if (std::find(party.members.begin(), party.members.end(), p.id) != party.members.end())
      here.push_back(&p);
  // Each connected member gets the list and then the hit points of each one, its own included:
  // three members make nine hit point packets.
  for (const Player* to : here) {
    to->peer->Send(list);
    for (const Player* member : here) {
      Bytes hp = Zeros(kMemberHp, 10);
      WriteU32(&hp[2], member->id);
      WriteU16(&hp[6], uint16_t(member->hp));
      WriteU16(&hp[8], uint16_t(member->maxHp));
      to->peer->Send(hp);
    }
  }
}

bool DemoPlayers::OnPartyRequest(const Request& r, Player& from) {
  const Bytes& b = r.bytes;
  switch (r.id) {
    case kMakeParty: {
      const std::string name = Field(b, 2, kNameField);
      Log("map: 0x01e8 " + from.name + " makes the party \"" + name + "\"");
      Bytes made = Zeros(kPartyMade, 3);
      if (name.empty() || PartyOf(from.id)) {
        made[2] = 1;  // a name taken (or none)
        from.peer->Send(made);
        return true;
      }
      for (const Party& party : m_parties)
        if (party.name == name) {
          made[2] = 1;
          from.peer->Send(made);
          return true;
        }
      m_parties.push_back(Party{m_nextPartyId++, name, {from.id}});
      from.peer->Send(made);
      SendMembers(m_parties.back());
      return true;
    }
    case kInviteByName: {
      const std::string name = Field(b, 2, kNameField);
      Log("map: 0x02c4 " + from.name + " invites " + name);
      const Party* party = PartyOf(from.id);
      Player* invited = nullptr;
      for (Player& p : m_players)
        if (p.shown && p.name == name && &p != &from) invited = &p;
      // Only the party's leader may invite, and only a shown player without a party. The asker
      // gets the same refusal whichever condition fails.
      if (!party || party->members.front() != from.id || !invited || PartyOf(invited->id)) {
        Bytes result = Zeros(kInviteResult, 27);
        PutText(result, 2, name, kNameField);
        result[26] = kInviteRefused;
        from.peer->Send(result);
        return true;
      }
      m_invited.push_back({invited->id, party->id});
      Bytes invitation = Zeros(kPartyInvitation, 30);
      WriteU32(&invitation[2], party->id);
      PutText(invitation, 6, party->name, kNameField);
      invited->peer->Send(invitation);
      return true;
    }
    case kInviteAnswer: {
      if (b.size() < 7) return true;
      const uint32_t partyId = ReadU32(&b[2]);
      const bool accept = b[6] != 0;
      Log("map: 0x02c7 " + from.name + (accept ? " accepts" : " refuses") + " the invitation");
      const auto pending = std::find(m_invited.begin(), m_invited.end(),
                                     std::pair<uint32_t, uint32_t>{from.id, partyId});
      if (pending == m_invited.end()) return false;  // not a player's party: the map's own
      // Removed before the checks below, so one invitation is good for one answer even if it has
      // become void.
      m_invited.erase(pending);
      Party* party = nullptr;
      for (Party& p : m_parties)
        if (p.id == partyId) party = &p;
      // Checked again because the player may have joined or made another party since it was
      // invited.
      if (!party || PartyOf(from.id)) return true;
      Bytes result = Zeros(kInviteResult, 27);
      PutText(result, 2, from.name, kNameField);
      result[26] = accept ? kInviteAccepted : kInviteRefused;
      for (const Player& p : m_players)
        if (p.id == party->members.front()) p.peer->Send(result);
      if (!accept) return true;
      party->members.push_back(from.id);
      SendMembers(*party);
      Log("map: " + from.name + " joined the party \"" + party->name + "\"");
      return true;
    }
    default: return false;
  }
}

// Sets *side only when a trade is found, so callers give it a start value. An ask not yet answered
// counts as a trade too.
DemoPlayers::Trade* DemoPlayers::TradeOf(uint32_t id, int* side) {
  for (Trade& t : m_trades)
    for (int i = 0; i < 2; ++i)
      if (t.ids[i] == id) {
        *side = i;
        return &t;
      }
  return nullptr;
}

void DemoPlayers::EndTrade(Trade* trade, const Bytes& toBoth) {
  for (Player& p : m_players)
    if (p.id == trade->ids[0] || p.id == trade->ids[1]) {
      if (!toBoth.empty()) p.peer->Send(toBoth);
      p.map->AddZeny(*p.peer, 0);  // the money the client took off for its offer
    }
  // After this the caller's trade pointer no longer refers to the ended trade and must not be
  // used.
  m_trades.erase(m_trades.begin() + (trade - m_trades.data()));
}

void DemoPlayers::Exchange(Trade& trade) {
  Player* sides[2] = {nullptr, nullptr};
  for (Player& p : m_players)
    for (int i = 0; i < 2; ++i)
      if (p.id == trade.ids[i]) sides[i] = &p;
  // With one side gone nothing changes hands; the caller still erases the trade.
  if (!sides[0] || !sides[1]) return;
  for (Player* p : sides) p->peer->Send(Answer(kTradeDone, 0));
  for (int i = 0; i < 2; ++i) {
    Player& giver = *sides[i];
    Player& taker = *sides[1 - i];
    for (const auto& [index, count] : trade.offered[i]) {
      uint16_t itemId = 0;
      int32_t held = 0;
      // An offer sets nothing aside in the inventory, so the holding is checked again here and an
      // entry no longer covered is skipped. HeldAt also gives the item id, needed after the
      // giver's stock has been reduced.
      if (!giver.map->HeldAt(index, &itemId, &held) || held < count) continue;
      giver.map->GiveAway(*giver.peer, index, count);
      taker.map->Receive(*taker.peer, itemId, count);
      Log("map: trade: " + giver.name + " gave " + taker.name + " " + std::to_string(count) +
          " x item " + std::to_string(itemId));
    }
    // The money is checked again for the same reason, and moves whole or not at all.
    if (trade.zeny[i] > 0 && trade.zeny[i] <= giver.map->Zeny()) {
      giver.map->AddZeny(*giver.peer, -trade.zeny[i]);
      taker.map->AddZeny(*taker.peer, trade.zeny[i]);
      Log("map: trade: " + giver.name + " gave " + taker.name + " " +
          std::to_string(trade.zeny[i]) + " zeny");
    }
  }
  for (Player* p : sides) p->peer->Send(Zeros(kTradeGoodsTaken, 2));
}

bool DemoPlayers::OnTradeRequest(const Request& r, Player& from) {
  const Bytes& b = r.bytes;
  int side = 0;
  Trade* trade = TradeOf(from.id, &side);
  Player* partner = nullptr;
  if (trade)
    for (Player& p : m_players)
      if (p.id == trade->ids[1 - side]) partner = &p;
  switch (r.id) {
    case kAskTrade: {
      const uint32_t id = b.size() >= 6 ? ReadU32(&b[2]) : 0;
      Player* other = FindId(id);
      if (!other || other == &from) return false;  // the map's own characters trade there
      Log("map: 0x00e4 " + from.name + " asks " + other->name + " to trade");
      int otherSide = 0;
      if (trade || TradeOf(other->id, &otherSide)) {
        from.peer->Send(Answer(kTradeReply, kTradeBusy));
        return true;
      }
      Trade asked;
      asked.ids[0] = from.id;
      asked.ids[1] = other->id;
      m_trades.push_back(asked);
      Bytes question = Zeros(kAskedToTrade, 26);
      PutText(question, 2, from.name, kNameField);
      other->peer->Send(question);
      return true;
    }
    case kTradeAnswerRequest: {
      // Only side 1, the one asked, can answer, and only once. A stray answer within a trade is
      // swallowed; without a trade the result is false and the map gets the request.
      if (!trade || side != 1 || trade->open || !partner || b.size() < 3) return trade != nullptr;
      const bool accept = b[2] == kTradeAccepted;
      Log("map: 0x00e6 " + from.name + (accept ? " accepts" : " refuses") + " the trade with " +
          partner->name);
      if (!accept) {
        partner->peer->Send(Answer(kTradeReply, kTradeRefused));
        // Erased directly instead of through EndTrade: nothing was offered yet, and the asker
        // alone needs the reply.
        m_trades.erase(m_trades.begin() + (trade - m_trades.data()));
        return true;
      }
      trade->open = true;
      partner->peer->Send(Answer(kTradeReply, kTradeAccepted));
      from.peer->Send(Answer(kTradeReply, kTradeAccepted));
      return true;
    }
    case kTradeAdd: {
      if (!trade) return false;
      if (!trade->open || !partner || b.size() < 8 || trade->confirmed[side]) return true;
      const uint16_t index = ReadU16(&b[2]);
      const int64_t count = ReadU32(&b[4]);
      Log("map: 0x00e8 " + from.name + " puts in index=" + std::to_string(index) +
          " count=" + std::to_string(count));
      Bytes ack = Zeros(kTradeAddResult, 5);
      WriteU16(&ack[2], index);
      Bytes shown = Zeros(kTradePutIn, 19);
      if (index == 0) {
        // Index 0 means money. The sum is made in 64 bits, since count can be as large as
        // 4294967295 and would overflow an int32_t.
        if (trade->zeny[side] + count > from.map->Zeny()) {
          ack[4] = 1;  // more than the money: refused, and the client may offer again
          from.peer->Send(ack);
          return true;
        }
        trade->zeny[side] += int32_t(count);
        // Money is shown to the partner as the new total, but items as the count just added: 300
        // then 200 zeny shows 500, while 2 then 3 pieces shows 3.
        WriteU32(&shown[2], uint32_t(trade->zeny[side]));
      } else {
        uint16_t itemId = 0;
        int32_t held = 0;
        const auto offered = trade->offered[side].find(index);
        const int64_t already = offered == trade->offered[side].end() ? 0 : offered->second;
        // Counts what is already offered from this index: with 5 held and 3 offered, 2 more pass
        // and 3 more are refused.
        if (count <= 0 || !from.map->HeldAt(index, &itemId, &held) || already + count > held) {
          ack[4] = 1;  // more than is held
          from.peer->Send(ack);
          return true;
        }
        trade->offered[side][index] = int32_t(already + count);
        WriteU32(&shown[2], uint32_t(count));
        WriteU16(&shown[6], itemId);
        shown[8] = 1;  // identified
      }
      from.peer->Send(ack);
      partner->peer->Send(shown);
      return true;
    }
    case kTradeConfirm:
      if (!trade) return false;
      Log("map: 0x00eb " + from.name + " confirms the trade");
      if (!trade->open || !partner) return true;
      trade->confirmed[side] = true;
      // The last byte says whose side is locked: 0 for the receiver's own, 1 for the partner's.
      from.peer->Send(Answer(kTradeLocked, 0));
      partner->peer->Send(Answer(kTradeLocked, 1));
      return true;
    case kTradeCancelRequest:
      if (!trade) return false;
      Log("map: 0x00ed " + from.name + " cancels the trade");
      EndTrade(trade, Zeros(kTradeOff, 2));
      return true;
    case kTradeCommitRequest:
      if (!trade) return false;
      Log("map: 0x00ef " + from.name + " commits the trade");
      if (!trade->open || !trade->confirmed[0] || !trade->confirmed[1]) {
        EndTrade(trade, Answer(kTradeDone, 1));  // committed before both confirmed
        return true;
      }
      trade->committed[side] = true;
      // The first commit only sets its flag; the second one runs the exchange. The trade is erased
      // after Exchange, which still reads its offers.
      if (trade->committed[1 - side]) {
        Exchange(*trade);
        m_trades.erase(m_trades.begin() + (trade - m_trades.data()));
      }
      return true;
    default: return false;
  }
}

}  // namespace testserver
