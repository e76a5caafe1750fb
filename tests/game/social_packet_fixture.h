// The fixture of the party, guild and friend packets: the packet handlers' world and pump, the
// dealing packets' mode that keeps its chat messages instead of showing them, recording windows
// for every window these packets open or tell (the texts their pointer arguments carry copied),
// a numbered message table with a few formatted texts, and the session's party, friend and guild
// state emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/deal_packet_fixture.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_messages.h"
#include "session/guild_info.h"

namespace qftest {

constexpr int kWndPartyInvite = 35, kWndGuildInvite = 70, kWndAllyRequest = 72;
constexpr int kWndFriendRequest = 109;

inline const std::vector<int> kSocialWindows = {
    WID_MESSENGERGROUPWND, kWndPartyInvite,      WID_PARTYSETTINGWND, WID_STATUSLISTWND,
    WID_GUILDINFOWND,      WID_GUILDRELATIONWND, kWndGuildInvite,     kWndAllyRequest,
    kWndFriendRequest,     WID_STATUSWND,        WID_EQUIPWND,
};

// Texts the request windows and the friend box receive.
inline std::string DecodeSocialArgs(int id, int message, const intptr_t* a) {
  if (id == kWndPartyInvite && message == 56) return RecordingWindows::Text(a[1]);
  if ((id == kWndGuildInvite && message == 73) || (id == kWndAllyRequest && message == 74))
    return RecordingWindows::Text(a[1]);
  if (id == kWndFriendRequest && message == 95) return RecordingWindows::Text(a[2]);
  return "";
}

class SocialPacketTest : public PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    // Texts that take a name show where it went; one takes two.
    LoadNumberedMsgTable(kit_,
                         {{1388, "far:%s"},
                          {364, "left:%s"},
                          {365, "why:%s"},
                          {370, "out:%s"},
                          {371, "because:%s"},
                          {367, "gone:%s"},
                          {821, "friend:%s"},
                          {822, "no:%s"},
                          {820, "busy:%s"},
                          {1041, "in:%s"},
                          {1042, "off:%s"}},
                         SERVICE_KOREA + 1);
    social_.m_world = &world_;
    social_.SetConnection(&connection_);
    g_modeMgr.m_curMode = &social_;
    char own[64] = "Me";  // the session reads the whole 64-byte field
    g_session.SetCharName(own);
    Clear();
  }
  void TearDown() override {
    Clear();
    social_.m_world = nullptr;
    PacketHandlerTest::TearDown();
  }
  static void Clear() {
    g_session.ClearPartyMembers();
    g_session.ClearFriends();
    g_session.m_accountNames.clear();
    g_session.m_accountNameRequests.clear();
    g_session.m_guildId = 0;
    g_session.m_chatLogSwitch = 0;
    g_guildInfo.Reset();
  }
  void Feed(const std::vector<uint8_t>& bytes) {
    connection_.Feed(bytes);
    social_.PollPackets();
  }
  std::vector<std::string> Lines() const { return social_.Lines(); }
  // The chat lines with their kinds, as "text/colour/kind".
  std::vector<std::string> KindLines() const {
    std::vector<std::string> out;
    for (const ChatMsg& m : social_.chat)
      if (m.message == UIMGR_CHATLINE)
        out.push_back(m.text + "/" + DealMode::Hex(m.colour) + "/" + std::to_string(m.kind));
    return out;
  }
  // The mode messages of that id with their first argument, in order.
  std::vector<intptr_t> Sent(int32_t message) const {
    std::vector<intptr_t> out;
    for (const auto& m : social_.messages)
      if (m.first == message) out.push_back(m.second);
    return out;
  }
  static std::string Msg(int id) { return GetMsgStr(id); }

  DealMode social_;
  RecordingWindows windows_{kSocialWindows, &DecodeSocialArgs};
};

}  // namespace qftest
