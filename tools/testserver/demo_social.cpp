// The demo map's social side: the first character answers a chat line that names a room, the
// party or the guild: its room's sign over it, an invitation into its party and a party chat
// line, an invitation into its guild and a guild chat line.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "testserver/demo_map.h"

namespace testserver {

namespace {

constexpr uint16_t kRoomSign = 0x00d7, kPartyInvited = 0x00fe, kPartyChat = 0x0109,
                   kGuildInvited = 0x016a, kGuildChat = 0x017f;
constexpr uint32_t kDemoRoomId = 901, kDemoPartyId = 7, kDemoGuildId = 31;

Bytes Sized(uint16_t id, size_t size) {
  Bytes b(size, 0);
  WriteU16(b.data(), id);
  return b;
}

// A variable packet: the header of `header` bytes, then the text and its terminator.
Bytes WithText(uint16_t id, size_t header, const std::string& text) {
  Bytes b = Sized(id, header + text.size() + 1);
  WriteU16(&b[2], uint16_t(b.size()));
  std::memcpy(&b[header], text.data(), text.size());
  return b;
}

void PutName(Bytes& b, size_t at, const std::string& name, size_t field = 24) {
  std::memcpy(&b[at], name.data(), std::min(name.size(), field - 1));
}

bool Names(const std::string& said, const char* word) {
  std::string lower = said;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return lower.find(word) != std::string::npos;
}

}  // namespace

bool DemoMap::OnSocialChat(const std::string& said, Peer& peer) {
  if (m_actors.empty()) return false;
  const Actor& host = m_actors[kTrader];
  bool answered = false;
  if (Names(said, "room")) {
    Bytes sign = WithText(kRoomSign, 17, host.name + "'s tea room");
    WriteU32(&sign[4], host.id);
    WriteU32(&sign[8], kDemoRoomId);
    WriteU16(&sign[12], 10);  // the limit
    WriteU16(&sign[14], 1);   // the members
    sign[16] = 1;             // public
    peer.Send(sign);
    Log("map: social room sign of " + host.name);
    answered = true;
  }
  if (Names(said, "party")) {
    const std::string party = host.name + "'s band";
    Bytes invited = Sized(kPartyInvited, 30);
    WriteU32(&invited[2], kDemoPartyId);
    PutName(invited, 6, party);
    peer.Send(invited);
    Bytes chat = WithText(kPartyChat, 8, host.name + " : welcome to the band");
    WriteU32(&chat[4], host.id);
    peer.Send(chat);
    Log("map: social party invitation and chat from " + host.name);
    answered = true;
  }
  if (Names(said, "guild")) {
    Bytes invited = Sized(kGuildInvited, 30);
    WriteU32(&invited[2], kDemoGuildId);
    PutName(invited, 6, "Lanterns");
    peer.Send(invited);
    peer.Send(WithText(kGuildChat, 4, host.name + " : the guild meets at dusk"));
    Log("map: social guild invitation and chat from " + host.name);
    answered = true;
  }
  return answered;
}

}  // namespace testserver
