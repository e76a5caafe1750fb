// The guild packets through the pump into the real guild tabs, with hostile values: a guild id
// of 0, names that fill their field without a terminator, no members, members who contributed
// nothing, positions without titles, four allies, a tax of 255 and a notice that fills its
// fields.
#include <gtest/gtest.h>

#include "game/packet_handler_fixture.h"
#include "session/guild_info.h"
#include "support/numbered_msg_table.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_static_text.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/social/guild/guild_windows.h"
#include "windows/social/guild/ui_guild_info_wnd.h"
#include "windows/social/guild/ui_guild_member_wnd.h"
#include "windows/social/guild/ui_guild_other_tabs.h"
#include "windows/social/guild/ui_guild_position_wnd.h"

namespace {

using qftest::PacketBuilder;

class GuildTabPackets : public qftest::PacketHandlerTest {
 protected:
  void SetUp() override {
    PacketHandlerTest::SetUp();
    qftest::LoadNumberedMsgTable(kit_, {}, SERVICE_KOREA + 1);
    windowMgr.SetScreenSize(640, 480);
    windowMgr.ResetWndInfo();
    for (int id = 0; id < WID_COUNT; ++id) saved_[size_t(id)] = GetWindowFactory(id);
    RegisterMiscWindows();
    RegisterGuildWindows();
    g_session.SetCharName("Me");
    g_guildInfo.Reset();
  }
  void TearDown() override {
    windowMgr.RemoveAllWindows();
    g_guildInfo.Reset();
    for (int id = 0; id < WID_COUNT; ++id) SetWindowFactory(id, saved_[size_t(id)]);
    PacketHandlerTest::TearDown();
  }
  template <typename T>
  T* Open(int tab) {
    windowMgr.m_guildWndInfo.curTab = tab;
    windowMgr.MakeWindow(WID_GUILDWND);
    return dynamic_cast<T*>(windowMgr.WindowOf(WID_GUILDINFOWND + tab));
  }
  void Close() {
    windowMgr.DeleteWindow(WID_GUILDWND);
    windowMgr.ProcessInput();
  }
  static std::vector<uint8_t> Info(uint32_t guildId, const std::string& name,
                                   const std::string& master) {
    PacketBuilder b(0x01b6, 114);
    const uint32_t v[11] = {guildId, 3, 0, 16, 0, 0, 100, 0, uint32_t(-120), 300, 0};
    for (uint32_t i = 0; i < 11; ++i) b.U32(2 + 4 * i, v[i]);
    b.Text(46, name, 24).Text(70, master, 24).Text(94, std::string(16, 'L'), 16);
    return b.U32(110, 0).Build();
  }
  // An offline member: its line draws no head, whose sprite the kit does not have.
  static void Member(PacketBuilder& b, size_t at, uint32_t account, const std::string& name,
                     uint32_t position) {
    b.U32(at, account).U32(at + 4, account + 100).U16(at + 8, 3).U16(at + 10, 0).U16(at + 12, 1);
    b.U16(at + 14, 1).U16(at + 16, 55).U32(at + 18, 0).U32(at + 22, 0).U32(at + 26, position);
    b.Text(at + 30, std::string(50, 'm'), 50).Text(at + 80, name, 24);
  }
  std::array<UIWindow* (*)(int32_t), WID_COUNT> saved_{};
};

TEST_F(GuildTabPackets, HostileGuildPacketsReachTheTabs) {
  const std::string fullName(24, 'W');  // no terminator in its field
  Pump(Info(0, fullName, "Me"));
  EXPECT_EQ(g_guildInfo.m_guildId, 0);
  EXPECT_EQ(g_guildInfo.m_guildName, fullName);
  EXPECT_EQ(g_guildInfo.m_canEditGuild, 1);

  // The information tab with four allies: three are drawn and reachable, the fourth is not.
  PacketBuilder relations = PacketBuilder::Variable(0x014c);
  for (uint32_t i = 0; i < 4; ++i)
    relations.U32(4 + 32 * i, 0)
        .U32(8 + 32 * i, 40 + i)
        .Text(12 + 32 * i, std::string(24, 'A'), 24);
  Pump(relations.Build());
  auto* info = Open<UIGuildInfoWnd>(0);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(g_guildInfo.CountRelatedGuilds(0), 4);
  info->OnDraw();
  info->OnRBtnUp(210, 204);  // the lowest band row is the third ally
  EXPECT_EQ(info->m_selectedAlly, 2);
  info->SendMsg(nullptr, UM_POPUP_SELECTED, 0, 0, 0, 0);
  Close();

  // No members, then one whose name fills its field and who contributed nothing.
  Pump(PacketBuilder::Variable(0x0154).Build());
  auto* members = Open<UIGuildMemberWnd>(1);
  ASSERT_NE(members, nullptr);
  EXPECT_TRUE(members->m_members.empty());
  members->OnDraw();
  EXPECT_EQ(members->m_nameLabels[0]->m_x, guild::kHiddenPlace);
  PacketBuilder list = PacketBuilder::Variable(0x0154);
  Member(list, 4, 9, std::string(24, 'n'), 7);
  Pump(list.Build());
  ASSERT_EQ(members->m_members.size(), 1u);
  EXPECT_EQ(members->m_members[0].m_name, std::string(24, 'n'));
  EXPECT_EQ(members->m_members[0].m_expShare, 0.0f);
  members->OnDraw();
  EXPECT_EQ(members->m_nameLabels[0]->m_fullText, std::string(24, 'n'));
  EXPECT_EQ(members->m_positionLabels[0]->m_fullText, "");  // position 7 has no title
  Close();

  // Positions: one titled, one without a title, a tax of 255.
  Pump(PacketBuilder::Variable(0x0166).U32(4, 0).Text(8, "Boss", 24).Build());
  Pump(PacketBuilder::Variable(0x0160)
           .U32(4, 0)
           .U32(8, 0x11)
           .U32(12, 0)
           .U32(16, 255)
           .U32(20, 7)
           .U32(24, 0)
           .U32(28, 1)
           .U32(32, 0)
           .Build());
  auto* positions = Open<UIGuildPositionWnd>(2);
  ASSERT_NE(positions, nullptr);
  ASSERT_EQ(positions->m_positions.size(), 2u);
  positions->OnDraw();
  EXPECT_STREQ(positions->m_titleEdits[0]->GetText(), "Boss");
  EXPECT_STREQ(positions->m_titleEdits[1]->GetText(), "");
  // The two-character box shows what it can hold of 255; nothing is pending until Enter.
  EXPECT_EQ(std::string(positions->m_taxEdits[0]->GetText()).substr(0, 2), "25");
  EXPECT_TRUE(positions->m_pendingEdits.empty());
  Close();

  // Expulsions and a notice that fill their fields.
  PacketBuilder bans = PacketBuilder::Variable(0x0163);
  bans.Text(4, std::string(24, 'r'), 24).Text(28, std::string(24, 'a'), 24);
  bans.Text(52, std::string(40, 'x'), 40);
  Pump(bans.Build());
  auto* banTab = Open<UIGuildBanWnd>(4);
  ASSERT_NE(banTab, nullptr);
  banTab->OnDraw();
  EXPECT_EQ(banTab->m_nameLabels[0]->m_fullText, std::string(24, 'r'));
  EXPECT_EQ(banTab->m_reasonLabels[0]->m_fullText, std::string(40, 'x'));
  Close();

  Pump(PacketBuilder(0x016f, 182)
           .Text(2, std::string(60, 's'), 60)
           .Text(62, std::string(120, 't'), 120)
           .Build());
  auto* notice = Open<UIGuildNoticeWnd>(5);
  ASSERT_NE(notice, nullptr);
  // Texts that fill their fields are kept whole.
  EXPECT_EQ(std::string(notice->m_subjectEdit->GetText()), std::string(60, 's'));
  EXPECT_EQ(std::string(notice->m_lineEdits[0]->GetText()), std::string(120, 't'));
  Close();
}

}  // namespace
