// The friend and party packets through the pump into the real messenger window (34), with hostile
// values: more friends than the window holds, names filling their field without a zero, unknown
// ids and names, hit points above their maximum and a maximum of 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/packet_handler_fixture.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/numbered_msg_table.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/social_windows.h"
#include "windows/social/ui_messenger_group_wnd.h"

namespace {

using qftest::PacketBuilder;

class MessengerPacketTest : public qftest::PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    qftest::LoadNumberedMsgTable(kit_, {}, SERVICE_KOREA + 1);
    windowMgr.SetScreenSize(640, 480);
    windowMgr.ResetWndInfo();
    RegisterSocialWindows();
    char own[64] = "Me";  // the session reads the whole 64-byte field
    g_session.SetCharName(own);
    g_session.ClearPartyMembers();
    g_session.ClearFriends();
    g_session.m_hp = 70, g_session.m_maxHp = 100;
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    g_session.ClearPartyMembers();
    g_session.ClearFriends();
    PacketHandlerTest::TearDown();
  }
  // The messenger on the friends (0) or party (1) tab.
  UIMessengerGroupWnd* Open(int tab) {
    windowMgr.MESSENGERGROUPWNDINFO.radio = tab;
    windowMgr.MakeWindow(WID_MESSENGERGROUPTAB);
    return dynamic_cast<UIMessengerGroupWnd*>(windowMgr.WindowOf(WID_MESSENGERGROUPWND));
  }
  static std::vector<std::string> Names(const UIMessengerGroupWnd* w) {
    std::vector<std::string> out;
    for (const PartyFriendInfo& r : w->m_members) out.push_back(r.m_name);
    return out;
  }
  struct Member {
    uint32_t accountId;
    std::string name, map;
    uint8_t role, state;
  };
  static std::vector<uint8_t> Party(const std::string& party, const std::vector<Member>& members) {
    PacketBuilder b = PacketBuilder::Variable(0x00fb);
    b.Text(4, party, 24);
    size_t at = 28;
    for (const Member& m : members) {
      b.U32(at, m.accountId).Text(at + 4, m.name, 24).Text(at + 28, m.map, 16);
      b.U8(at + 44, m.role).U8(at + 45, m.state);
      at += 46;
    }
    return b.Build();
  }
  static std::vector<uint8_t> Hp(uint32_t accountId, int16_t hp, int16_t maxHp) {
    return PacketBuilder(0x0106, 10).U32(2, accountId).I16(6, hp).I16(8, maxHp).Build();
  }
  static std::vector<uint8_t> Leave(uint32_t accountId, const std::string& name, uint8_t type) {
    return PacketBuilder(0x0105, 31).U32(2, accountId).Text(6, name, 24).U8(30, type).Build();
  }
};

TEST_F(MessengerPacketTest, FriendListAndStatesWithHostileValues) {
  UIMessengerGroupWnd* w = Open(0);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->m_tab, 0);
  const std::string full(24, 'n');  // fills its field, no zero
  PacketBuilder list = PacketBuilder::Variable(0x0201);
  for (uint32_t i = 0; i < 41; ++i) {
    const size_t at = 4 + 32 * i;
    list.U32(at, 100 + i).U32(at + 4, 500 + i).Text(at + 8, i == 1 ? full : "f" + std::to_string(i), 24);
  }
  Pump(list.Build());
  EXPECT_EQ(g_session.GetFriendCount(), 41);
  ASSERT_EQ(w->m_members.size(), 40u) << "the window holds 40 rows";
  EXPECT_EQ(w->m_members[1].m_name, full);
  EXPECT_EQ(w->m_members[39].m_name, "f39");
  EXPECT_EQ(w->TitleText(), std::string(GetMsgStr(102)) + "(40/40)");
  for (const PartyFriendInfo& r : w->m_members) EXPECT_EQ(r.m_state, 1) << "offline at first";

  const struct {
    uint32_t account, character;
    uint8_t offline;
    int row;  // the row that changes, -1 for none
  } states[] = {{103, 503, 0, 3}, {103, 999, 0, -1}, {999, 503, 0, -1}, {140, 540, 0, -1}};
  for (const auto& s : states) {
    std::vector<int32_t> before;
    for (const PartyFriendInfo& r : w->m_members) before.push_back(r.m_state);
    Pump(PacketBuilder(0x0206, 11).U32(2, s.account).U32(6, s.character).U8(10, s.offline).Build());
    for (size_t j = 0; j < w->m_members.size(); ++j)
      EXPECT_EQ(w->m_members[j].m_state, int(j) == s.row ? 0 : before[j]) << s.account << " " << j;
  }
  for (int i = 0; i < UIMessengerGroupWnd::kMaxEntries; ++i)
    EXPECT_FALSE(w->BarShown(i)) << "friends have no bars";
}

TEST_F(MessengerPacketTest, PartyListHitPointsAndLeavingWithHostileValues) {
  UIMessengerGroupWnd* w = Open(1);
  ASSERT_NE(w, nullptr);
  const std::string full(24, 'z');
  PlaceActor(55);
  PlaceActor(56);
  PlaceActor(58);
  Pump(Party("Band", {{uint32_t(kOwnId), "Me", "prt.gat", 0, 0},
                      {55, "Ann", "prt.gat", 1, 0},
                      {56, full, "prt.gat", 1, 0},
                      {57, "Off", "gef.gat", 1, 1},
                      {58, "Bo", "prt.gat", 1, 0}}));
  ASSERT_EQ(Names(w), (std::vector<std::string>{"Me", "Ann", full, "Off", "Bo"}));
  EXPECT_EQ(w->TitleText(), std::string(GetMsgStr(103)) + "(Band)");
  EXPECT_EQ(w->m_hpBars[0]->m_hp, 70) << "the own row reads the session";
  // Bars for the members online and in sight, at their rows.
  for (int j : {0, 1, 2, 4}) {
    EXPECT_TRUE(w->BarShown(j)) << j;
    EXPECT_EQ(w->m_hpBars[j]->m_y, 23 * j + 37) << j;
  }
  EXPECT_FALSE(w->BarShown(3)) << "offline";

  const struct {
    uint32_t account;
    int16_t hp, maxHp;
    int row;  // the bar that takes the figures, -1 for none
  } notices[] = {{55, 900, 300, 1},   // above the maximum: kept as sent
                 {56, 10, 0, 2},      // a maximum of 0 draws an empty bar
                 {57, 50, 100, -1},   // offline: no bar
                 {999, 50, 100, -1},  // unknown
                 {58, -5, 100, 4}};
  for (const auto& n : notices) {
    Pump(Hp(n.account, n.hp, n.maxHp));
    if (n.row < 0) continue;
    EXPECT_EQ(w->m_hpBars[n.row]->m_hp, n.hp) << n.account;
    EXPECT_EQ(w->m_hpBars[n.row]->m_maxHp, n.maxHp) << n.account;
    EXPECT_TRUE(w->BarShown(n.row));
  }
  EXPECT_FALSE(w->BarShown(3));
  EXPECT_EQ(w->m_hpBars[3]->m_hp, 0);

  Pump(Leave(999, "Nobody", 0));  // an unknown name changes nothing
  EXPECT_EQ(w->m_members.size(), 5u);
  Pump(Leave(55, "Ann", 7));  // a leave type outside 0-1 keeps the member
  EXPECT_EQ(w->m_members.size(), 5u);
  Pump(Leave(55, "Ann", 1));
  ASSERT_EQ(Names(w), (std::vector<std::string>{"Me", full, "Off", "Bo"}));
  EXPECT_TRUE(w->BarShown(3)) << "the bars follow the rows";
  EXPECT_EQ(w->m_hpBars[3]->m_y, 23 * 3 + 37);
  EXPECT_FALSE(w->BarShown(4));
  Pump(Leave(uint32_t(kOwnId), "Me", 0));  // the player leaves: the party is gone
  EXPECT_TRUE(w->m_members.empty());
  EXPECT_EQ(w->TitleText(), GetMsgStr(103));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(w->BarShown(i));
}

}  // namespace
