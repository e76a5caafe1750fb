/*
 * Plays the map server for one character: Enter sets up the scene, OnRequest answers what the
 * client sends, and OnTick moves the other actors as time passes. A request goes to the combat
 * handler, then the warp handler, then the switch here, whose default case offers it to the
 * remaining handlers. Both entry points share the character's cell, the actor list and the last
 * tick time, and both end up telling the client its weight once a map is loaded. Enter has to run
 * first, since the wandering indexes the actor list it fills.
 */
#include "testserver/demo_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/byte_order.h"

namespace testserver {

namespace {

constexpr uint16_t kMapLoaded = 0x007d, kTimeRequest = 0x0089, kNameRequest = 0x008c;
constexpr uint16_t kMoveRequest = 0x00a7, kChatRequest = 0x00f3, kPickupRequest = 0x00f5;
constexpr uint16_t kStandEntry = 0x0078, kNotifyTime = 0x007f, kActorVanish = 0x0080;
constexpr uint16_t kActorMove = 0x0086, kMoveAck = 0x0087, kNotifyChat = 0x008d;
constexpr uint16_t kOwnChat = 0x008e, kNameAck = 0x0095, kItemEntry = 0x009d;
constexpr uint16_t kItemDisappear = 0x00a1;
constexpr uint32_t kWanderMs = 3000;
constexpr int kReach = 4;  // how far a wanderer goes from its entry cell
constexpr int kMapCells = 100;

// Fields a caller leaves unset go out as zero. n must be at least 2, because the id takes the
// first two bytes.
Bytes Zeroed(size_t n, uint16_t id) {
  Bytes b(n, 0);
  WriteU16(b.data(), id);
  return b;
}

// Keeps a wanderer off the rim of the grid: with 100 cells a side the result is 1 to 98.
int Clamp(int v) { return std::clamp(v, 1, kMapCells - 2); }

}  // namespace

// The 24 bits run x, y, direction from the high end. Cell (50, 60) with direction 0 gives 0x0C,
// 0x83, 0xC0: 50 >> 2 is 12, the low two bits of x (2) sit above 60 >> 4 (3), and the low four
// bits of y (12) fill the top of the last byte.
void PackCell(int x, int y, int dir, uint8_t out[3]) {
  out[0] = uint8_t(x >> 2);
  out[1] = uint8_t((x & 3) << 6 | (y >> 4 & 0x3F));
  out[2] = uint8_t((y & 0x0F) << 4 | (dir & 0x0F));
}

void PackMove(int sx, int sy, int dx, int dy, uint8_t out[6]) {
  out[0] = uint8_t(sx >> 2);
  out[1] = uint8_t((sx & 3) << 6 | (sy >> 4 & 0x3F));
  // From here the destination no longer falls on the boundaries the start had: dx is split 4 and 6
  // bits, dy 2 and 8. A dx of 53 puts 0 here and 53 << 2 = 212 in the next byte.
  out[2] = uint8_t((sy & 0x0F) << 4 | (dx >> 6 & 0x0F));
  out[3] = uint8_t((dx & 0x3F) << 2 | (dy >> 8 & 3));
  out[4] = uint8_t(dy);
  out[5] = 0x88;  // the middle of the cells
}

DemoMap::DemoMap(std::function<void(const std::string&)> log, uint32_t seed)
    : m_log(std::move(log)), m_random(seed) {}

// The still and warp switches and the random engine keep their state from one entry to the next;
// they are not reset here.
void DemoMap::Enter(uint32_t accountId, const std::string& name, int x, int y, int originX,
                    int originY) {
  m_accountId = accountId;
  m_name = name;
  m_x = x, m_y = y;
  m_entryX = x, m_entryY = y;
  // One negative coordinate is enough to drop the whole origin. From the next line on x and y mean
  // the origin, so the character's own cell has to be stored before this.
  if (originX < 0 || originY < 0) originX = x, originY = y;
  x = originX, y = originY;
  // In front of the start cell, where no one stands between it and the camera.
  m_itemX = x + 4, m_itemY = y - 4;
  m_actors = {{110001, "Rowan", 0, 1, 1, x + 3, y + 1},
              {110002, "Tamsin", 1, 2, 0, x - 2, y + 3},
              {110003, "Brook", 0, 2, 0, x + 1, y - 3},
              {110004, "Guide Mora", 47, 0, 0, x - 3, y - 1, 6},
              {110005, "Hornet", 1004, 0, 0, x + 4, y - 2, 5},
              {110006, "Keeper Ilse", 47, 0, 0, x - 4, y + 2, 6},
              {110007, "Pathfinder Wren", 66, 0, 0, x - 7, y - 3, 6}};
  for (Actor& a : m_actors) a.homeX = a.x, a.homeY = a.y;
  m_itemOnGround = true;
  m_zeny = kStartZeny;
  m_inventory.clear();
  m_storage = {{1, {909, 10}}, {2, {512, 3}}};
  m_stall = {{2, {502, 180, 5}}, {3, {909, 8, 20}}};
  EndTrade();
  m_combat = DemoCombat();
  m_talk = Talk::None;
  m_quests = {{kMeetQuest, {}}};
  m_mapName = m_homeMap;
  m_warp = nullptr;
  m_post = DemoPost();
  m_gear = DemoGear{};
  m_cards = DemoCards{};
  m_sentWeight = m_sentMaxWeight = -1;
  m_mapLoaded = false;
  m_entered = true;
  m_wanders = 0;
  // Zero means no step is scheduled; the first tick that gets as far as the wandering sets the
  // deadline.
  m_nextWander = 0;
}

Bytes DemoMap::StandEntry(const Actor& a) {
  Bytes b = Zeroed(55, kStandEntry);
  b[2] = a.objectType;
  WriteU32(&b[3], a.id);
  WriteU16(&b[7], 150);  // walking speed
  WriteU16(&b[15], uint16_t(a.job));
  WriteU16(&b[17], uint16_t(a.head));
  b[46] = uint8_t(a.sex);
  PackCell(a.x, a.y, 0, &b[47]);
  b[50] = b[51] = 5;
  WriteU16(&b[53], 10);
  return b;
}

Bytes DemoMap::Chat(uint32_t speaker, const std::string& text, bool own) {
  const size_t header = own ? 4 : 8;
  // The extra byte stays zero and ends the text. "Hi" makes 7 bytes as the speaker's own line and
  // 11 with a speaker id.
  Bytes b = Zeroed(header + text.size() + 1, own ? kOwnChat : kNotifyChat);
  WriteU16(&b[2], uint16_t(b.size()));
  if (!own) WriteU32(&b[4], speaker);
  std::memcpy(&b[header], text.data(), text.size());
  return b;
}

void DemoMap::OnRequest(const Request& r, Peer& peer) {
  if (r.id == kMapLoaded) {
    // Every map loaded (the first, and each after a warp) is told the weight anew.
    m_sentWeight = m_sentMaxWeight = -1;
    // Set before the request is handled, so the weight check at the end of OnRequest already
    // passes for this same request.
    m_mapLoaded = true;
  }
  HandleRequest(r, peer);
  if (m_entered && m_mapLoaded) SendWeight(peer);
}

void DemoMap::HandleRequest(const Request& r, Peer& peer) {
  if (OnCombatRequest(r, peer)) return;
  const Bytes& p = r.bytes;
  // Away from the home map this takes the map-loaded request, so the case below shows the actors
  // and the item on the home map only.
  if (OnWarpRequest(r, peer)) return;
  switch (r.id) {
    case kMapLoaded: {
      Log("map: 0x007d map loaded: " + std::to_string(kNpc) +
          " characters, a shop NPC, a storage keeper, a monster, a stall and a ground item shown");
      for (const Actor& a : m_actors)
        if (a.present) peer.Send(StandEntry(a));
      if (m_itemOnGround) {
        Bytes b = Zeroed(17, kItemEntry);
        WriteU32(&b[2], kItemObjectId);
        WriteU16(&b[6], kItemId);
        b[8] = 1;
        WriteU16(&b[9], uint16_t(m_itemX));
        WriteU16(&b[11], uint16_t(m_itemY));
        WriteU16(&b[13], 1);
        b[15] = b[16] = 8;
        peer.Send(b);
      }
      SendDealEntry(peer);
      SendQuestEntry(peer);
      SendSocialEntry(peer);
      SendCombatEntry(peer);
      SendGearEntry(peer);
      return;
    }
    case kTimeRequest: {
      Log("map: 0x0089 time");
      Bytes b = Zeroed(6, kNotifyTime);
      WriteU32(&b[2], m_tick);
      peer.Send(b);
      return;
    }
    case kNameRequest: {
      const uint32_t id = p.size() >= 11 ? ReadU32(&p[7]) : 0;
      Log("map: 0x008c name id=" + std::to_string(id));
      std::string name = GearActorName(id);
      for (const Actor& a : m_actors)
        if (a.id == id) name = a.name;
      if (name.empty()) return;
      Bytes b = Zeroed(30, kNameAck);
      WriteU32(&b[2], id);
      // The name field is the last 24 bytes; copying at most 23 leaves a terminator.
      std::memcpy(&b[6], name.data(), std::min<size_t>(name.size(), 23));
      peer.Send(b);
      return;
    }
    case kMoveRequest: {
      if (p.size() < 8) return;
      // Undoes PackCell and ignores the direction: 0x0C, 0x83, 0xC0 gives 12 * 4 + 2 = 50 and 3 *
      // 16 + 12 = 60.
      const int x = p[5] * 4 + (p[6] >> 6), y = (p[6] & 0x3F) * 16 + (p[7] >> 4);
      Log("map: 0x00a7 walk to " + std::to_string(x) + "," + std::to_string(y));
      if (x < 0 || y < 0 || x >= kMapCells || y >= kMapCells) return;
      Bytes b = Zeroed(12, kMoveAck);
      WriteU32(&b[2], m_tick);
      PackMove(m_x, m_y, x, y, &b[6]);
      peer.Send(b);
      const int fromX = m_x, fromY = m_y;
      // The character counts as arrived at once. The acknowledgement above needs the old cell, and
      // ArmWarp below gets it from the saved copy.
      m_x = x, m_y = y;
      FollowOwner(peer);
      ArmWarp(fromX, fromY);
      return;
    }
    case kChatRequest: {
      if (p.size() < 4) return;
      std::string text(p.begin() + 4, p.end());
      // Cuts the text at its first zero byte, or keeps it whole if there is none.
      text = text.substr(0, std::strlen(text.c_str()));
      Log("map: 0x00f3 chat \"" + text + "\"");
      peer.Send(Chat(0, text, true));
      const size_t colon = text.find(" : ");
      // The client's line carries the speaker's name: "Ann : hi" has the separator at 3, so the
      // words start at 6.
      const std::string said = colon == std::string::npos ? text : text.substr(colon + 3);
      if (!AtHome()) return;  // the others are on the home map
      if (!m_actors.empty())
        peer.Send(Chat(m_actors[0].id, m_actors[0].name + " : I heard \"" + said + "\"", false));
      if (!OnSocialChat(said, peer)) OnGearChat(said, peer);
      OnPostChat(said, peer);
      OnCardChat(said, peer);
      return;
    }
    case kPickupRequest: {
      const uint32_t id = p.size() >= 8 ? ReadU32(&p[4]) : 0;
      Log("map: 0x00f5 pick up id=" + std::to_string(id));
      // A repeated request for the same item ends here, so it is given once per entry.
      if (id != kItemObjectId || !m_itemOnGround) return;
      m_itemOnGround = false;
      GiveItem(peer, kItemId, 1);
      Bytes gone = Zeroed(6, kItemDisappear);
      WriteU32(&gone[2], id);
      peer.Send(gone);
      return;
    }
    // The handlers are asked in turn and the first to return true ends the chain, so the log line
    // appears only for a request none of them took.
    default:
      // The dealing is with the home map's NPCs and characters.
      if (!OnCardRequest(r, peer) && !OnNpcRequest(r, peer) && !OnPostRequest(r, peer) &&
          (!AtHome() || !OnDealRequest(r, peer)) && !OnSessionRequest(r, peer) &&
          !OnGearRequest(r, peer) && !OnSocialRequest(r, peer))
        Log("map: " + HexId(r.id));
      return;
  }
}

void DemoMap::OnTick(Peer& peer, uint32_t nowMs) {
  m_tick = nowMs;
  if (m_entered) OnCombatTick(peer);
  if (m_entered && m_mapLoaded) SendWeight(peer);
  // Comes before the checks below, so a warp still fires when the others stand still or the
  // character is away from home.
  WarpIfArrived(peer, nowMs);
  if (!m_entered || m_still || !AtHome()) return;
  if (m_nextWander == 0) m_nextWander = nowMs + kWanderMs;
  // The signed difference survives the 32-bit clock wrapping. A deadline set at 0xFFFFFF00 wraps
  // to 2744; at 0xFFFFFF10 the difference is -2984, so it is not yet due, where a plain comparison
  // would say it was.
  if (int32_t(nowMs - m_nextWander) < 0) return;
  m_nextWander = nowMs + kWanderMs;
  ++m_wanders;
  // Every fourth step one character leaves, and comes back at the next one.
  Actor& comer = m_actors[kComingAndGoing];
  if (m_wanders % 4 == 0) {
    if (comer.present) {
      Bytes b = Zeroed(7, kActorVanish);
      WriteU32(&b[2], comer.id);
      b[6] = 2;
      peer.Send(b);
      comer.present = false;
      return;
    }
  }
  if (!comer.present) {
    comer.present = true;
    peer.Send(StandEntry(comer));
  }
  std::uniform_int_distribution<int> step(-3, 3);
  // The NPCs keep their places, and so do the characters holding a chat room (the first) or a
  // stall (the second), as in the game, where neither can walk: their signs stay where they are
  // clicked. Such a one's turn goes to the one after it.
  size_t who = size_t(m_wanders) % m_actors.size();
  while (m_actors[who].objectType == 6 || who == kTrader || who == kVendor)
    who = (who + 1) % m_actors.size();
  Actor& a = m_actors[who];
  if (!a.present) return;
  // A random walk drifts without bound: in a long play the hornet would leave the screen.
  const int x = Clamp(std::clamp(a.x + step(m_random), a.homeX - kReach, a.homeX + kReach));
  const int y = Clamp(std::clamp(a.y + step(m_random), a.homeY - kReach, a.homeY + kReach));
  Bytes b = Zeroed(16, kActorMove);
  WriteU32(&b[2], a.id);
  PackMove(a.x, a.y, x, y, &b[6]);
  WriteU32(&b[12], nowMs);
  peer.Send(b);
  // Stored after packing, since the packet needs the old cell as its start.
  a.x = x, a.y = y;
}

}  // namespace testserver
