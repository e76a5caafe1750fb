#include "testserver/demo_players.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"

namespace testserver {

namespace {

constexpr uint16_t kLoadedRequest = 0x007d, kWhoRequest = 0x008c, kWalkRequest = 0x00a7,
                   kSayRequest = 0x00f3;
constexpr uint16_t kGone = 0x0080, kWalked = 0x0086, kWho = 0x0095;
constexpr uint8_t kVanishLoggedOut = 2;
// The party: requests, then answers.
constexpr uint16_t kMakeParty = 0x01e8, kInviteByName = 0x02c4, kInviteAnswer = 0x02c7;
constexpr uint16_t kPartyMade = 0x00fa, kPartyMembers = 0x00fb, kInviteResult = 0x00fd,
                   kPartyInvitation = 0x00fe, kMemberHp = 0x0106;
constexpr size_t kNameField = 24, kMemberRecord = 46;
// Invitation results: refused, accepted.
constexpr uint8_t kInviteRefused = 1, kInviteAccepted = 2;

Bytes Zeros(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
}

// The text of a fixed field: up to its first zero byte.
std::string Field(const Bytes& b, size_t at, size_t size) {
  if (b.size() < at + size) return "";
  std::string text(b.begin() + long(at), b.begin() + long(at + size));
  text.resize(std::strlen(text.c_str()));
  return text;
}

void PutText(Bytes& b, size_t at, const std::string& text, size_t size) {
  std::memcpy(&b[at], text.data(), std::min(text.size(), size - 1));
}

}  // namespace

DemoPlayers::Player* DemoPlayers::Find(const Peer* peer) {
  for (Player& p : m_players)
    if (p.peer == peer) return &p;
  return nullptr;
}

DemoPlayers::Player* DemoPlayers::FindId(uint32_t id) {
  for (Player& p : m_players)
    if (p.id == id && p.shown) return &p;
  return nullptr;
}

DemoMap::Actor DemoPlayers::AsActor(const Player& p) const {
  return DemoMap::Actor{p.id, p.name, p.job, p.head, p.sex, p.map->SelfX(), p.map->SelfY()};
}

void DemoPlayers::ToOthers(const Player& from, const Bytes& bytes) {
  for (Player& p : m_players)
    if (p.shown && &p != &from) p.peer->Send(bytes);
}

void DemoPlayers::Add(const Player& player) {
  Remove(player.peer);
  m_players.push_back(player);
  m_players.back().shown = false;
}

void DemoPlayers::Remove(const Peer* peer) {
  Player* p = Find(peer);
  if (!p) return;
  if (p->shown) {
    Bytes b = Zeros(kGone, 7);
    WriteU32(&b[2], p->id);
    b[6] = kVanishLoggedOut;
    ToOthers(*p, b);
    Log("map: " + p->name + " left, seen by the others");
  }
  m_players.erase(m_players.begin() + (p - m_players.data()));
}

bool DemoPlayers::OnRequest(const Request& r, Peer& peer) {
  Player* from = Find(&peer);
  if (!from) return false;
  const Bytes& b = r.bytes;
  if (OnPartyRequest(r, *from)) return true;
  switch (r.id) {
    case kWhoRequest: {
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
  const int fromX = from->map->SelfX(), fromY = from->map->SelfY();
  from->map->OnRequest(r, peer);
  switch (r.id) {
    case kLoadedRequest: {
      // The newcomer sees the others where they stand, and they see it come in.
      const Bytes own = DemoMap::StandEntry(AsActor(*from));
      for (Player& p : m_players) {
        if (!p.shown || &p == from) continue;
        peer.Send(DemoMap::StandEntry(AsActor(p)));
        p.peer->Send(own);
        Log("map: " + from->name + " and " + p.name + " see each other");
      }
      from->shown = true;
      break;
    }
    case kWalkRequest: {
      const int x = from->map->SelfX(), y = from->map->SelfY();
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
    default: break;
  }
  return true;
}

DemoPlayers::Party* DemoPlayers::PartyOf(uint32_t id) {
  for (Party& party : m_parties)
    if (std::find(party.members.begin(), party.members.end(), id) != party.members.end())
      return &party;
  return nullptr;
}

void DemoPlayers::SendMembers(const Party& party) {
  Bytes list = Zeros(kPartyMembers, 28 + kMemberRecord * party.members.size());
  WriteU16(&list[2], uint16_t(list.size()));
  PutText(list, 4, party.name, kNameField);
  size_t at = 28;
  for (uint32_t id : party.members) {
    WriteU32(&list[at], id);
    for (const Player& p : m_players)
      if (p.id == id) PutText(list, at + 4, p.name, kNameField);
    PutText(list, at + 28, "demo.gat", 16);
    list[at + 44] = id == party.members.front() ? 0 : 1;  // the leader, then members
    at += kMemberRecord;
  }
  std::vector<const Player*> here;
  for (const Player& p : m_players)
    if (std::find(party.members.begin(), party.members.end(), p.id) != party.members.end())
      here.push_back(&p);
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
      if (pending == m_invited.end()) return true;
      m_invited.erase(pending);
      Party* party = nullptr;
      for (Party& p : m_parties)
        if (p.id == partyId) party = &p;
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

}  // namespace testserver
