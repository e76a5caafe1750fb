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

Bytes Zeros(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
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

}  // namespace testserver
