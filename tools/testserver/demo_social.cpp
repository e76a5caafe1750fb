// The demo map's social side. The first character keeps a chat room, shown by its sign at map
// entry, that the character can join and leave; the character makes rooms of its own. It founds
// a guild, which the first character joins, and the guild window's pages are answered: the
// information, the members, the positions and their titles, the notice (which the master sets)
// and the emblem. Friends are added by name: the map's characters consent at once. A chat line
// that names a room, the party or the guild has the first character answer it: its room's sign
// over it, an invitation into its party and a party chat line, an invitation into its guild and a
// guild chat line.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/byte_order.h"
#include "datakit/bitmap_writer.h"
#include "datakit/emblem_writer.h"
#include "testserver/demo_map.h"
#include "testserver/packet_fields.h"

namespace testserver {

namespace {

constexpr uint16_t kRoomSign = 0x00d7, kPartyInvited = 0x00fe, kPartyChat = 0x0109,
                   kGuildInvited = 0x016a, kGuildChat = 0x017f;
// The answers to the party's invitation (the older and the newer), then the member list and a
// member's hit points.
constexpr uint16_t kBandAnswerOld = 0x00ff, kBandAnswer = 0x02c7, kBandMembers = 0x00fb,
                   kBandMemberHp = 0x0106;
constexpr size_t kBandMemberRecord = 46;
constexpr uint32_t kDemoRoomId = DemoMap::kDemoRoomId, kDemoPartyId = 7, kDemoGuildId = 31;
// Chat rooms: requests, then answers.
constexpr uint16_t kCreateRoom = 0x00d5, kJoinRoom = 0x00d9, kLeaveRoom = 0x00e3;
constexpr uint16_t kRoomCreated = 0x00d6, kRoomGone = 0x00d8, kRoomMembers = 0x00db,
                   kRoomMemberLeft = 0x00dd;
// Friends: the request by name, then the answers.
constexpr uint16_t kAddFriend = 0x0202;
constexpr uint16_t kFriendList = 0x0201, kFriendState = 0x0206, kFriendAdded = 0x0209;
constexpr int16_t kFriendNotFound = 2;
// The guild: requests, then answers.
constexpr uint16_t kGuildMenu = 0x014d, kGuildPage = 0x014f, kGuildEmblemRequest = 0x0151,
                   kCreateGuild = 0x0165, kGuildNoticeRequest = 0x016e, kGuildChatRequest = 0x017e;
constexpr uint16_t kGuildRelations = 0x014c, kGuildMenuFlags = 0x014e, kGuildEmblem = 0x0152,
                   kGuildMembers = 0x0154, kGuildPositionInfo = 0x0160, kGuildBans = 0x0163,
                   kGuildTitles = 0x0166, kGuildCreated = 0x0167, kGuildMembership = 0x016c,
                   kGuildNotice = 0x016f, kGuildInfo = 0x01b6;
constexpr uint32_t kFoundedGuildId = 32, kEmblemVersion = 1;
constexpr uint8_t kGuildNameTaken = 2;
// Every tab of the guild window; the master invites and expels.
constexpr uint32_t kAllGuildMenus = 0xff, kMasterRights = 0x11;
constexpr size_t kGuildMemberRecord = 104;
// The guild's positions: the master's and the members'.
struct Position {
  uint32_t id;
  const char* title;
  uint32_t mode;
};
constexpr Position kPositions[] = {{0, "Guild Master", kMasterRights}, {1, "Lamplighter", 0}};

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

// The sign of the first character's public tea room (ten places, its host alone in it).
Bytes TeaRoomSign(const DemoMap::Actor& host) {
  Bytes sign = WithText(kRoomSign, 17, host.name + "'s tea room");
  WriteU32(&sign[4], host.id);
  WriteU32(&sign[8], kDemoRoomId);
  WriteU16(&sign[12], 10);  // the limit
  WriteU16(&sign[14], 1);   // the members
  sign[16] = 1;             // public
  return sign;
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
    peer.Send(TeaRoomSign(host));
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

namespace testserver {

void DemoMap::SendSocialEntry(Peer& peer) const {
  const Actor& host = m_actors[kTrader];
  if (AtHome()) {
    peer.Send(TeaRoomSign(host));
  }
  Bytes list = NewVariablePacket(kFriendList, 4 + 32 * m_friends.size());
  size_t at = 4;
  for (const Friend& f : m_friends) {
    WriteU32(&list[at], f.accountId);
    WriteU32(&list[at + 4], f.charId);
    PutName(list, at + 8, f.name);
    at += 32;
  }
  peer.Send(list);
  for (const Friend& f : m_friends) {
    if (!f.online) continue;
    Bytes state = Sized(kFriendState, 11);
    WriteU32(&state[2], f.accountId);
    WriteU32(&state[6], f.charId);
    peer.Send(state);
  }
  if (m_guildId == 0) return;
  Bytes membership = Sized(kGuildMembership, 43);
  WriteU32(&membership[2], m_guildId);
  WriteU32(&membership[6], kEmblemVersion);
  WriteU32(&membership[10], kMasterRights);
  membership[14] = 1;
  PutName(membership, 19, m_guildName);
  peer.Send(membership);
}

void DemoMap::AddFriend(Peer& peer, const Friend& added) {
  Bytes ack = Sized(kFriendAdded, 36);
  WriteU32(&ack[4], added.accountId);
  WriteU32(&ack[8], added.charId);
  PutName(ack, 12, added.name);
  peer.Send(ack);
  for (Friend& f : m_friends)
    if (f.accountId == added.accountId) {
      f = added;
      return;
    }
  m_friends.push_back(added);
}

void DemoMap::SetFriendOnline(Peer& peer, uint32_t accountId, bool online) {
  for (Friend& f : m_friends) {
    if (f.accountId != accountId) continue;
    f.online = online;
    Bytes state = Sized(kFriendState, 11);
    WriteU32(&state[2], f.accountId);
    WriteU32(&state[6], f.charId);
    state[10] = online ? 0 : 1;
    peer.Send(state);
    Log("map: friend " + f.name + (online ? " came in" : " left") + ", told " + m_name);
  }
}

void DemoMap::SendGuildPage(Peer& peer, uint32_t page) const {
  const Actor& member = m_actors[kTrader];
  switch (page) {
    case 0: {
      Bytes info = Sized(kGuildInfo, 114);
      WriteU32(&info[2], m_guildId);
      WriteU32(&info[6], 1);    // level
      WriteU32(&info[10], 2);   // members
      WriteU32(&info[14], 16);  // capacity
      WriteU32(&info[18], 1);   // average level
      WriteU32(&info[26], 1000);
      WriteU32(&info[42], kEmblemVersion);
      PutName(info, 46, m_guildName);
      PutName(info, 70, m_name);
      PutName(info, 94, "demo", 16);
      peer.Send(info);
      peer.Send(NewVariablePacket(kGuildRelations, 4));
      Bytes notice = Sized(kGuildNotice, 182);
      PutName(notice, 2, m_noticeSubject, 60);
      PutName(notice, 62, m_noticeText, 120);
      peer.Send(notice);
      return;
    }
    case 1: {
      Bytes titles = NewVariablePacket(kGuildTitles, 4 + 28 * std::size(kPositions));
      for (size_t i = 0; i < std::size(kPositions); ++i) {
        WriteU32(&titles[4 + 28 * i], kPositions[i].id);
        PutName(titles, 8 + 28 * i, kPositions[i].title);
      }
      peer.Send(titles);
      Bytes members = NewVariablePacket(kGuildMembers, 4 + 2 * kGuildMemberRecord);
      const struct {
        uint32_t id;
        const std::string& name;
        int16_t job, head, sex;
        uint32_t position;
      } rows[] = {{m_accountId, m_name, 0, 2, 1, 0},
                  {member.id, member.name, member.job, member.head, member.sex, 1}};
      size_t at = 4;
      for (const auto& r : rows) {
        WriteU32(&members[at], r.id);
        WriteU32(&members[at + 4], r.id);
        WriteU16(&members[at + 8], uint16_t(r.head));
        WriteU16(&members[at + 12], uint16_t(r.sex));
        WriteU16(&members[at + 14], uint16_t(r.job));
        WriteU16(&members[at + 16], 1);  // level
        WriteU32(&members[at + 22], 1);  // online
        WriteU32(&members[at + 26], r.position);
        PutName(members, at + 80, r.name);
        at += kGuildMemberRecord;
      }
      peer.Send(members);
      return;
    }
    case 2: {
      Bytes titles = NewVariablePacket(kGuildTitles, 4 + 28 * std::size(kPositions));
      Bytes info = NewVariablePacket(kGuildPositionInfo, 4 + 16 * std::size(kPositions));
      for (size_t i = 0; i < std::size(kPositions); ++i) {
        WriteU32(&titles[4 + 28 * i], kPositions[i].id);
        PutName(titles, 8 + 28 * i, kPositions[i].title);
        WriteU32(&info[4 + 16 * i], kPositions[i].id);
        WriteU32(&info[8 + 16 * i], kPositions[i].mode);
        WriteU32(&info[12 + 16 * i], uint32_t(i));  // ranking
      }
      peer.Send(titles);
      peer.Send(info);
      return;
    }
    case 4:
      peer.Send(NewVariablePacket(kGuildBans, 4));
      return;
    case 5:
      peer.Send(NewVariablePacket(kGuildRelations, 4));
      return;
    default:
      return;  // the guild has no skills
  }
}

bool DemoMap::OnSocialRequest(const Request& r, Peer& peer) {
  if (m_actors.size() <= kTrader) return false;
  const Bytes& p = r.bytes;
  const Actor& host = m_actors[kTrader];
  switch (r.id) {
    case kCreateRoom: {
      if (p.size() < 15) return true;
      const std::string title = ReadFieldText(p, 15, 60);
      Log("map: 0x00d5 " + m_name + " makes the room \"" + title + "\"");
      Bytes ack = Sized(kRoomCreated, 3);
      if (m_room.id != 0 || m_joinedRoom != 0 || title.empty()) {
        ack[2] = 1;  // one room at a time
        peer.Send(ack);
        return true;
      }
      m_room = Room{kDemoRoomId + m_accountId % 100000, title, ReadU16(&p[4]), p[6] != 0};
      m_joinedRoom = m_room.id;
      peer.Send(ack);
      return true;
    }
    case kJoinRoom: {
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      Log("map: 0x00d9 " + m_name + " joins the room id=" + std::to_string(id));
      if (id != kDemoRoomId || m_joinedRoom != 0 || !AtHome()) return true;
      m_joinedRoom = id;
      Bytes members = NewVariablePacket(kRoomMembers, 8 + 2 * 28);
      WriteU32(&members[4], id);
      PutName(members, 12, host.name);
      WriteU32(&members[36], 1);
      PutName(members, 40, m_name);
      peer.Send(members);
      return true;
    }
    case kLeaveRoom: {
      Log("map: 0x00e3 " + m_name + " leaves the room");
      if (m_joinedRoom == 0) return true;
      if (m_joinedRoom == m_room.id) {
        Bytes gone = Sized(kRoomGone, 6);
        WriteU32(&gone[2], m_room.id);
        peer.Send(gone);
        m_room = Room();
      }
      Bytes left = Sized(kRoomMemberLeft, 29);
      WriteU16(&left[2], 1);
      PutName(left, 4, m_name);
      peer.Send(left);
      // Entering hid the room's sign (the client shows no sign of the room it is in): out of
      // the room, the leaver sees it again, as the map shows it to everyone outside.
      if (m_joinedRoom == kDemoRoomId && !m_actors.empty())
        peer.Send(TeaRoomSign(m_actors[kTrader]));
      m_joinedRoom = 0;
      return true;
    }
    case kAddFriend: {
      const std::string name = ReadFieldText(p, 2, 24);
      Log("map: 0x0202 " + m_name + " asks " + name + " to be a friend");
      for (size_t i = 0; i < kNpc; ++i) {
        const Actor& a = m_actors[i];
        if (a.name != name || !a.present) continue;
        AddFriend(peer, Friend{a.id, a.id, a.name, true});
        Log("map: " + a.name + " is " + m_name + "'s friend");
        return true;
      }
      Bytes refused = Sized(kFriendAdded, 36);
      WriteU16(&refused[2], uint16_t(kFriendNotFound));
      PutName(refused, 12, name);
      peer.Send(refused);
      return true;
    }
    case kCreateGuild: {
      const std::string name = ReadFieldText(p, 6, 24);
      Log("map: 0x0165 " + m_name + " founds the guild \"" + name + "\"");
      Bytes ack = Sized(kGuildCreated, 3);
      if (m_guildId != 0 || name.empty()) {
        ack[2] = kGuildNameTaken;
        peer.Send(ack);
        return true;
      }
      m_guildId = kFoundedGuildId;
      m_guildName = name;
      m_noticeSubject = "Welcome";
      m_noticeText = host.name + " keeps the lamps lit.";
      peer.Send(ack);
      SendSocialEntry(peer);
      SendGuildPage(peer, 0);
      return true;
    }
    case kGuildMenu:
      Log("map: 0x014d guild menu");
      if (m_guildId == 0) return true;
      {
        Bytes flags = Sized(kGuildMenuFlags, 6);
        WriteU32(&flags[2], kAllGuildMenus);
        peer.Send(flags);
      }
      return true;
    case kGuildPage: {
      const uint32_t page = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      Log("map: 0x014f guild page " + std::to_string(page));
      if (m_guildId != 0) SendGuildPage(peer, page);
      return true;
    }
    case kGuildEmblemRequest: {
      const uint32_t id = p.size() >= 6 ? ReadU32(&p[2]) : 0;
      Log("map: 0x0151 guild emblem id=" + std::to_string(id));
      if (id == 0 || id != m_guildId) return true;
      // A lantern: a warm square on a dark ground.
      std::vector<uint32_t> pixels(24 * 24, 0x202840);
      for (int y = 6; y < 18; ++y)
        for (int x = 8; x < 16; ++x) pixels[size_t(y * 24 + x)] = 0xF0C040;
      const std::vector<uint8_t> emblem =
          datakit::EmblemWriter::Ebm(datakit::BitmapWriter::Bmp24(24, 24, pixels));
      Bytes b = NewVariablePacket(kGuildEmblem, 12 + emblem.size());
      WriteU32(&b[4], m_guildId);
      WriteU32(&b[8], kEmblemVersion);
      std::memcpy(&b[12], emblem.data(), emblem.size());
      peer.Send(b);
      return true;
    }
    case kGuildNoticeRequest: {
      if (p.size() < 186 || m_guildId == 0 || ReadU32(&p[2]) != m_guildId) return true;
      m_noticeSubject = ReadFieldText(p, 6, 60);
      m_noticeText = ReadFieldText(p, 66, 120);
      Log("map: 0x016e guild notice \"" + m_noticeSubject + "\"");
      Bytes notice = Sized(kGuildNotice, 182);
      PutName(notice, 2, m_noticeSubject, 60);
      PutName(notice, 62, m_noticeText, 120);
      peer.Send(notice);
      return true;
    }
    case kGuildChatRequest: {
      const std::string text = ReadFieldText(p, 4, p.size());
      Log("map: 0x017e guild chat \"" + text + "\"");
      if (m_guildId != 0) peer.Send(WithText(kGuildChat, 4, text));
      return true;
    }
    case kBandAnswer:
    case kBandAnswerOld: {
      if (p.size() < (r.id == kBandAnswer ? 7u : 10u) || ReadU32(&p[2]) != kDemoPartyId)
        return false;
      const bool accept = r.id == kBandAnswer ? p[6] != 0 : ReadU32(&p[6]) != 0;
      Log("map: " + HexId(r.id) + " " + m_name + (accept ? " joins " : " turns down ") +
          host.name + "'s party");
      if (!accept) return true;
      // The band: its leader first, then the character, both on this map.
      const std::pair<uint32_t, std::string> members[] = {{host.id, host.name},
                                                          {m_accountId, m_name}};
      Bytes list = NewVariablePacket(kBandMembers, 28 + kBandMemberRecord * 2);
      PutName(list, 4, host.name + "'s band");
      size_t at = 28;
      for (const auto& [id, name] : members) {
        WriteU32(&list[at], id);
        PutName(list, at + 4, name);
        PutName(list, at + 28, m_mapName + ".gat", 16);
        list[at + 44] = id == host.id ? 0 : 1;  // the leader, then a member
        at += kBandMemberRecord;
      }
      peer.Send(list);
      for (const auto& [id, name] : members) {
        Bytes hp = Sized(kBandMemberHp, 10);
        WriteU32(&hp[2], id);
        const bool self = id == m_accountId;
        WriteU16(&hp[6], uint16_t(self ? m_combat.hp : 40));
        WriteU16(&hp[8], uint16_t(self ? m_combat.maxHp : 40));
        peer.Send(hp);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace testserver
