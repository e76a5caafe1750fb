// The guild member tab: the master's position assignments (dropped by a refresh), the OK
// request, the right-click menu by row and rights and its commands, the service job names, and
// the selection and scrolling of the list.
#include "windows/social/guild/ui_guild_member_wnd.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_list_box.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/misc/ui_reason_wnds.h"
#include "windows/misc/ui_text_list_wnd.h"
#include "windows/social/guild/guild_fixture.h"

namespace {

using qftest::GuildWindowTest;

// The tests fill the global guild state with made-up members, open the member tab and drive it
// with messages and mouse calls. Position changes gather in the tab, keyed by member, until OK
// moves them to the guild state and sends one request; a refresh copies the members anew and drops
// what was not sent. The popup menu works on the selected row, and its answer is an index into the
// entries the tab built for that row. After the member list is replaced, an open tab needs
// UM_REFRESH to see it.
GuildMemberInfo Member(int32_t account, const std::string& name, int32_t position,
                       int32_t online = 1) {
  GuildMemberInfo m;
  m.m_accountId = account;
  // Bo, account 2, thus has character id 1002, the key under which his change is looked up.
  m.m_charId = account + 1000;
  m.m_name = name;
  m.m_positionId = position;
  m.m_isOnline = online;
  m.m_job = 1;
  m.m_level = 10;
  return m;
}

class GuildMemberTabTest : public GuildWindowTest {
 protected:
  void SetUp() override {
    GuildWindowTest::SetUp();
    // Both ids match those of the member "Me", which makes that row the player's own.
    g_session.m_accountId = 1;
    g_session.m_charId = 1001;
    g_guildInfo.m_positionTitles = {{0, "Master"}, {1, "Elder"}, {2, "Member"}};
    SetMembers({Member(1, "Me", 0), Member(2, "Bo", 2), Member(3, "Cy", 2, 0)});
    // Has the mode keep this request's argument as text, so that the invited name can be read
    // back.
    mode.textArgIds.push_back(MM_REQ_PARTY_INVITE_BY_NAME);
  }
  // The session outlives the test, so what this fixture and its tests set there is cleared again.
  void TearDown() override {
    g_session.m_accountId = 0;
    g_session.m_charId = 0;
    g_session.m_isPartyLeader = 0;
    GuildWindowTest::TearDown();
  }
  static void SetMembers(const std::vector<GuildMemberInfo>& members) {
    g_guildInfo.m_members.assign(members.begin(), members.end());
    // The shares are worked out from the member list, so they are computed again after each
    // replacement.
    g_guildInfo.ComputeExpShares();
  }
  UIGuildMemberWnd* Members() { return OpenTab<UIGuildMemberWnd>(1); }
  // Presses the position button of shown line k and chooses position line `line`.
  void Assign(UIGuildMemberWnd* w, int k, int line) {
    // The press selects line k and the choice then applies to the selected line, so the two
    // messages must go in this order.
    w->SendMsg(w->m_positionButtons[k], UM_COMMAND, UIGuildMemberWnd::kPositionButtonId, 0, 0, 0);
    w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, line, 0, 0, 0);
  }
  // A shown OK button stands at x = 339; any other place counts as hidden.
  static bool OkShown(const UIGuildMemberWnd* w) { return w->m_okButton->m_x == 400 - 61; }
};

TEST_F(GuildMemberTabTest, TheMasterAssignsPositionsAndOkSendsThemOnce) {
  UIGuildMemberWnd* w = Members();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_table.m_selected, 10);  // the eleventh line, before any click
  ASSERT_NE(w->m_positionButtons[0], nullptr);

  // The list offers one line per title, for the line's member.
  w->SendMsg(w->m_positionButtons[1], UM_COMMAND, UIGuildMemberWnd::kPositionButtonId, 0, 0, 0);
  auto* list = dynamic_cast<UITextListWnd*>(windowMgr.WindowOf(WID_TEXTLISTWND));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_listBox->m_items, (std::vector<std::string>{"Master", "Elder", "Member"}));
  EXPECT_EQ(w->m_table.m_selected, 1);

  // The steps build on each other. Position 2 changes nothing while Bo holds it, but after step
  // six has given him 1, choosing 2 again is a change: the pending entry is replaced, not removed,
  // and the count stays 1.
  const struct {
    int line, choice;
    int32_t bosPosition;
    size_t pending;
  } steps[] = {
      {1, 0, 2, 0},                 // nobody is given the master's position
      {0, 1, 2, 0},                 // the master's own position is not taken
      {1, -1, 2, 0},                // a release outside the list
      {1, 3, 2, 0},                 // no such title
      {1, 2, 2, 0},                 // the position the member has
      {1, 1, 1, 1},  {1, 2, 2, 1},  // a second change of one member replaces the first
  };
  for (const auto& s : steps) {
    Assign(w, s.line, s.choice);
    EXPECT_EQ(w->m_members[1].m_positionId, s.bosPosition) << s.line << "/" << s.choice;
    EXPECT_EQ(w->m_members[0].m_positionId, 0);
    EXPECT_EQ(w->m_pendingPositions.size(), s.pending) << s.line << "/" << s.choice;
    EXPECT_EQ(OkShown(w), s.pending != 0);
  }
  // Leaves Bo at Elder, so the request below carries position 1.
  Assign(w, 1, 1);
  EXPECT_EQ(w->m_members[1].m_positionTitle, "Elder");
  EXPECT_EQ(g_guildInfo.m_positionTitles.size(), 3u);  // no title was made up on the way

  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(mode.Of(MM_REQ_CHANGE_MEMBER_POSITIONS).size(), 1u);
  ASSERT_EQ(g_guildInfo.m_pendingMemberPositions.size(), 1u);
  // The values are the account id, the character id and the new position.
  EXPECT_EQ(g_guildInfo.m_pendingMemberPositions.at(1002), (std::array<int32_t, 3>{2, 1002, 1}));
  EXPECT_TRUE(w->m_pendingPositions.empty());
  // The first OK emptied the pending list, so a second one must send nothing.
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(mode.Of(MM_REQ_CHANGE_MEMBER_POSITIONS).size(), 1u);
}

TEST_F(GuildMemberTabTest, ARefreshDropsUnsentAssignments) {
  UIGuildMemberWnd* w = Members();
  Assign(w, 1, 1);
  Assign(w, 2, 1);
  ASSERT_EQ(w->m_pendingPositions.size(), 2u);
  // A guild packet: Cy left, Di joined, Bo still holds position 2 on the server.
  SetMembers({Member(1, "Me", 0), Member(4, "Di", 2), Member(2, "Bo", 2)});
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  ASSERT_EQ(w->m_members.size(), 3u);
  EXPECT_EQ(w->m_members[2].m_name, "Bo");
  EXPECT_EQ(w->m_members[2].m_positionId, 2);
  EXPECT_TRUE(w->m_pendingPositions.empty());
  EXPECT_FALSE(OkShown(w));
  // The command is sent although the button is hidden; with nothing pending it must not become a
  // request.
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_TRUE(mode.Of(MM_REQ_CHANGE_MEMBER_POSITIONS).empty());
}

TEST_F(GuildMemberTabTest, NoPositionButtonsOrOkForAMember) {
  g_guildInfo.m_canEditGuild = 0;
  UIGuildMemberWnd* w = Members();
  for (auto* b : w->m_positionButtons) EXPECT_EQ(b, nullptr);
  // The choice comes without a button press and must still be refused for lack of the right.
  w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 1, 0, 0, 0);
  EXPECT_TRUE(w->m_pendingPositions.empty());
  EXPECT_FALSE(OkShown(w));
}

TEST_F(GuildMemberTabTest, TheMenuOffersWhatTheRowAndTheRightsAllow) {
  // Command 18 is offered in each case. 17 comes on the own row of a player who is not the master,
  // 16 on another member's row for the master or with the expel right but not on the master's row,
  // and 5 for a party leader when the member is online.
  const struct {
    const char* what;
    int row;  // 0 own, 1 Bo, 2 Cy (offline)
    bool master, expelRight, leader;
    std::vector<int32_t> commands;
  } cases[] = {
      {"master, own row", 0, true, false, false, {18}},
      {"member, own row", 0, false, true, false, {18, 17}},
      {"master, other row", 1, true, false, false, {18, 16}},
      {"expel right", 1, false, true, false, {18, 16}},
      {"no right", 1, false, false, false, {18}},
      {"expel right on the master's row", 3, false, true, false, {18}},
      {"leader, online member", 1, false, false, true, {18, 5}},
      {"leader, offline member", 2, false, false, true, {18}},
  };
  for (const auto& c : cases) {
    g_guildInfo.m_masterName = c.master ? "Me" : "Al";
    g_guildInfo.m_canEditGuild = c.master ? 1 : 0;
    g_guildInfo.m_canPunish = c.expelRight ? 1 : 0;
    g_session.m_isPartyLeader = c.leader ? 1 : 0;
    // Al is the fourth member, so row 3 is the master's whenever the player is not.
    SetMembers({Member(1, "Me", c.master ? 0 : 2), Member(2, "Bo", 2), Member(3, "Cy", 2, 0),
                Member(5, "Al", 0)});
    UIGuildMemberWnd* w = Members();
    // The menu follows the selection, not the pointer: the click at y = 90 is on the first line,
    // yet row 1 gets the commands for Bo.
    w->m_table.m_selected = c.row;
    w->OnRBtnUp(10, 90);
    std::vector<int32_t> commands;
    for (const auto& e : w->m_popupEntries) commands.push_back(e.second);
    EXPECT_EQ(commands, c.commands) << c.what;
    auto* menu = dynamic_cast<UIPopupMenuWnd*>(windowMgr.WindowOf(WID_POPUPMENUWND));
    ASSERT_NE(menu, nullptr) << c.what;
    EXPECT_EQ(menu->m_entries.size(), c.commands.size());
    EXPECT_EQ(menu->m_targetWndId, WID_GUILDMEMBERWND);
    // Both windows are closed so that the next case cannot find this one's menu.
    windowMgr.DeleteWindow(WID_GUILDWND);
    windowMgr.DeleteWindow(WID_POPUPMENUWND);
    Flush();
  }
}

TEST_F(GuildMemberTabTest, MenuCommandsActOnTheChosenMember) {
  // Leading the party allows the invitation and m_canPunish the expulsion; with "Al" as master the
  // player can also leave.
  g_session.m_isPartyLeader = 1;
  g_guildInfo.m_canPunish = 1;
  g_guildInfo.m_masterName = "Al";
  SetMembers({Member(1, "Me", 2), Member(2, "Bo", 2)});
  UIGuildMemberWnd* w = Members();
  // Builds the menu for the row and answers with the index of the entry that has the command. It
  // returns false when the command was not offered, so the asserts also check the offer.
  auto choose = [&](int row, int32_t command) {
    w->m_table.m_selected = row;
    w->SendMsg(w, UM_GUILD_OPEN_POPUP, 0, 0, 0, 0);
    for (size_t i = 0; i < w->m_popupEntries.size(); ++i)
      if (w->m_popupEntries[i].second == command)
        return w->SendMsg(nullptr, UM_POPUP_SELECTED, intptr_t(i), 0, 0, 0), true;
    return false;
  };
  ASSERT_TRUE(choose(1, UIGuildMemberWnd::kInfo));
  ASSERT_EQ(mode.Of(MM_REQ_GUILD_MEMBER_INFO).size(), 1u);
  EXPECT_EQ(mode.Of(MM_REQ_GUILD_MEMBER_INFO)[0].a, 2);
  ASSERT_TRUE(choose(1, UIGuildMemberWnd::kInvite));
  ASSERT_EQ(mode.Of(MM_REQ_PARTY_INVITE_BY_NAME).size(), 1u);
  EXPECT_EQ(mode.Of(MM_REQ_PARTY_INVITE_BY_NAME)[0].text, "Bo");
  ASSERT_TRUE(choose(1, UIGuildMemberWnd::kExpel));
  auto* expel = dynamic_cast<UIConfirmTextWnd2*>(windowMgr.WindowOf(76));
  ASSERT_NE(expel, nullptr);
  // The window is given the guild, account and character ids, so it keeps its target whatever is
  // selected later.
  EXPECT_EQ(expel->m_target[0], 77);
  EXPECT_EQ(expel->m_target[1], 2);
  EXPECT_EQ(expel->m_target[2], 1002);
  ASSERT_TRUE(choose(0, UIGuildMemberWnd::kLeave));
  EXPECT_NE(windowMgr.WindowOf(75), nullptr);
  // A choice without a chosen member does nothing.
  w->m_table.m_selected = 7;
  w->SendMsg(nullptr, UM_POPUP_SELECTED, 0, 0, 0, 0);
  EXPECT_EQ(mode.Of(MM_REQ_GUILD_MEMBER_INFO).size(), 1u);
}

TEST_F(GuildMemberTabTest, ServiceJobNamesGoByClassNameAndSex) {
  // The expected texts for -1 come from the class names, so they are filled in when the session
  // has none yet.
  if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
  // The message number is not the job minus a fixed amount: 4001 and 4013 are both 3024 above
  // theirs, 4019 is 3013 above. Some jobs have a message for one sex and fall back to the class
  // name for the other, as 19 and 20 do.
  const struct {
    int32_t job, sex;
    int msg;  // -1: the class name
  } cases[] = {
      {0, 1, 861},     {0, 0, 874},     {1, 1, 862},     {12, 0, 886},    {14, 1, 958},
      {18, 0, 968},    {19, 1, 963},    {19, 0, -1},     {20, 0, 969},    {20, 1, -1},
      {23, 1, 1115},   {4001, 0, 977},  {4013, 1, 989},  {4019, 0, 1006}, {4020, 1, 1001},
      {4021, 0, 1007}, {4047, 1, 1119}, {4048, 1, 1119}, {4048, 0, 1120}, {4049, 0, 1122},
  };
  for (const auto& c : cases) {
    const std::string expected = c.msg < 0 ? g_session.GetJobName(c.job) : GetMsgStr(c.msg);
    EXPECT_EQ(guild::MemberJobText(c.job, c.sex), expected) << c.job << "/" << c.sex;
  }
}

TEST_F(GuildMemberTabTest, SixMembersScrollByTheOneLineOfRange) {
  std::vector<GuildMemberInfo> six;
  for (int i = 0; i < 6; ++i) six.push_back(Member(10 + i, "M" + std::to_string(i), 2));
  SetMembers(six);
  UIGuildMemberWnd* w = Members();
  // Five lines fit, so six members leave a range of 6 - 5 = 1.
  EXPECT_EQ(w->m_table.m_scrollable, 1);
  w->OnWheel(-120);
  EXPECT_EQ(w->m_table.m_scrollPos, 1);
  // A click on the first line now selects the second member.
  w->OnLBtnDown(10, 90);
  // The row is the scroll position plus the clicked line, 1 + 0.
  EXPECT_EQ(w->m_table.m_selected, 1);
  // Below the last line, so the click clears the selection.
  w->OnLBtnDown(10, 260);
  EXPECT_EQ(w->m_table.m_selected, -1);
  // With five members the range is gone, and the refresh has to pull the scroll position back from
  // 1 to 0, or the first member would stay out of view.
  SetMembers(std::vector<GuildMemberInfo>(six.begin(), six.begin() + 5));
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(w->m_table.m_scrollable, 0);
  EXPECT_EQ(w->m_table.m_scrollPos, 0);
  w->OnWheel(-120);
  EXPECT_EQ(w->m_table.m_scrollPos, 0);
}

}  // namespace
