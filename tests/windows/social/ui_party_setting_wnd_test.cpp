// The party settings window: its two layouts, the radio groups and who may use them, OK's
// requests, the refresh after a rule change, and its kept place in either layout.
#include "windows/social/ui_party_setting_wnd.h"

#include <gtest/gtest.h>

#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/social_window_fixture.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_panel.h"
#include "windows/social/ui_chat_wnd.h"

namespace {

using qftest::SocialWindowTest;

// Opens the party settings window through the window manager and compares its controls with the
// party state held in the session. The window takes its layout from that state when it is made, so
// a test joins or leaves a party first and opens the window afterwards. Clicks and OK arrive as
// window messages, and the requests they cause are read back from the recording game mode. The
// session outlives a test, which is why its party fields are reset at the end.
class PartySettingTest : public SocialWindowTest {
 protected:
  void TearDown() override {
    g_session.ClearPartyMembers();
    g_session.m_isPartyLeader = 0;
    g_session.m_partyExpShare = g_session.m_partyItemShareA = g_session.m_partyItemShareB = 0;
    SocialWindowTest::TearDown();
  }
  // Sets the member's role (0 for the leader, 1 otherwise) together with the session's leader
  // flag, so that the two agree whichever one the window reads.
  static void JoinParty(bool leader) {
    PartyFriendInfo me;
    me.m_isValid = 1;
    me.m_accountId = 1;
    me.m_name = "Me";
    me.m_role = leader ? 0 : 1;
    g_session.AddPartyMember(me);
    g_session.m_isPartyLeader = leader ? 1 : 0;
  }
  UIPartySettingWnd* Open() {
    return dynamic_cast<UIPartySettingWnd*>(windowMgr.MakeWindow(WID_PARTYSETTINGWND));
  }
  // The radio buttons share one command id, so the window can tell them apart only by the sender
  // passed here.
  static void Click(UIPartySettingWnd* w, UIRadioButton* radio) {
    w->SendMsg(radio, UM_COMMAND, ID_RADIOBUTTON, 0, 0, 0);
  }
  // A missing button reads as -1, which keeps "not made" apart from "not checked" (0).
  static std::vector<int> Checked(UIRadioButton* const (&group)[2]) {
    return {group[0] ? group[0]->m_state : -1, group[1] ? group[1]->m_state : -1};
  }
  static std::vector<int> RowsOf(UIRadioButton* const (&group)[2]) {
    return {group[0] ? group[0]->m_y : -1, group[1] ? group[1]->m_y : -1};
  }
};

TEST_F(PartySettingTest, LayoutsByParty) {
  struct Case {
    bool party, leader;
    int height;
    std::vector<int> expRows, pickupRows, shareRows;
    int expEnabled, itemsEnabled;
  };
  // Being in a party puts the experience group on top and moves the rest down by 65: pickup from
  // 42 to 107, share from 107 to 172, the height from 180 to 245. The item rules can be used
  // outside a party alone, the experience rule by the leader alone.
  const Case cases[] = {
      {false, false, 180, {-1, -1}, {42, 62}, {107, 127}, -1, 1},
      {true, true, 245, {42, 62}, {107, 127}, {172, 192}, 1, 0},
      {true, false, 245, {42, 62}, {107, 127}, {172, 192}, 0, 0},
  };
  for (const Case& c : cases) {
    if (c.party) JoinParty(c.leader);
    UIPartySettingWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ((std::pair{w->m_w, w->m_h}), (std::pair{280, c.height}));
    EXPECT_EQ(w->m_layoutOffset, c.party ? 70 : 5);
    EXPECT_EQ(RowsOf(w->m_expButtons), c.expRows);
    EXPECT_EQ(RowsOf(w->m_pickupButtons), c.pickupRows);
    EXPECT_EQ(RowsOf(w->m_shareButtons), c.shareRows);
    EXPECT_EQ(w->m_expButtons[0] ? w->m_expButtons[0]->m_enabled : -1, c.expEnabled);
    EXPECT_EQ(w->m_shareButtons[1]->m_enabled, c.itemsEnabled);
    // JoinParty adds a member, so both the window and the members go before the next row opens its
    // own layout.
    windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
    g_session.ClearPartyMembers();
  }
}

TEST_F(PartySettingTest, CreationSendsTheChosenItemRules) {
  UIPartySettingWnd* w = Open();
  EXPECT_EQ(Checked(w->m_pickupButtons), (std::vector<int>{1, 0}));
  Click(w, w->m_pickupButtons[1]);
  // Picking the second button and then the first again shows that the last click wins and that it
  // clears its neighbour.
  Click(w, w->m_shareButtons[1]);
  Click(w, w->m_shareButtons[0]);
  EXPECT_EQ(Checked(w->m_pickupButtons), (std::vector<int>{0, 1}));
  EXPECT_EQ(Checked(w->m_shareButtons), (std::vector<int>{1, 0}));
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_PARTYSETTINGWND), nullptr);
  const auto sent = mode.Of(MM_REQ_PARTY_SETTINGS);
  ASSERT_EQ(sent.size(), 1u);
  // The request carries the index of the checked button: pickup was left on the second (1), share
  // on the first (0).
  EXPECT_EQ(sent[0].b, 1);
  EXPECT_EQ(sent[0].c, 0);
  EXPECT_TRUE(mode.Of(MM_REQ_PARTY_SETTING).empty());
}

TEST_F(PartySettingTest, LeaderSendsOnlyAChangedExperienceRule) {
  JoinParty(true);
  // The rule has to be in the session before the window opens, since OK compares the choice with
  // it: 1 against 1 sends nothing.
  g_session.m_partyExpShare = 1;
  Open()->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_TRUE(mode.messages.empty()) << "unchanged";

  UIPartySettingWnd* w = Open();
  // The first button stands for rule 0, which differs from the session's 1, so OK now has
  // something to send.
  Click(w, w->m_expButtons[0]);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  const auto sent = mode.Of(MM_REQ_PARTY_SETTING);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].a, 0);
  EXPECT_TRUE(mode.Of(MM_REQ_PARTY_SETTINGS).empty());
}

TEST_F(PartySettingTest, MemberGetsTheLeaderOnlyLineInTheNormalLog) {
  // The refusal is written to the chat window's normal log, so that window must exist before the
  // click.
  auto* chat = dynamic_cast<UIChatWnd*>(windowMgr.MakeWindow(WID_CHATWND));
  ASSERT_NE(chat, nullptr);
  JoinParty(false);
  UIPartySettingWnd* w = Open();
  // A member's click leaves the rule at 0 and the first button checked; its one effect is the line
  // in the log.
  Click(w, w->m_expButtons[1]);
  EXPECT_EQ(w->m_expRule, 0);
  EXPECT_EQ(Checked(w->m_expButtons), (std::vector<int>{1, 0}));
  const auto rows = SocialWindowTest::Rows(*chat->NormalLog());
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), GetMsgStr(294));
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_TRUE(mode.messages.empty());
}

TEST_F(PartySettingTest, RefusedRuleChecksNeitherButtonAndCreationCloses) {
  JoinParty(true);
  // A value that is neither 0 nor 1 is treated in two ways: opening the window falls back to the
  // first button, while a refresh checks neither.
  g_session.m_partyExpShare = 2;
  UIPartySettingWnd* w = Open();
  EXPECT_EQ(Checked(w->m_expButtons), (std::vector<int>{1, 0})) << "2 is shown as the first";
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(Checked(w->m_expButtons), (std::vector<int>{0, 0}));
  g_session.m_partyExpShare = 1;
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(Checked(w->m_expButtons), (std::vector<int>{0, 1}));
  windowMgr.DeleteWindow(WID_PARTYSETTINGWND);

  g_session.ClearPartyMembers();
  // With no party left the window opens in its creation layout, and a refresh closes it instead of
  // updating it.
  Open()->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_PARTYSETTINGWND), nullptr);
}

TEST_F(PartySettingTest, OnlyAPlaceSavedOutsideAPartyIsKept) {
  JoinParty(true);
  UIPartySettingWnd* w = Open();
  w->Move(50, 60);
  windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
  Flush();
  // The place is stored in the party layout too, but its height of 245 marks the record, and the
  // next opening goes to the default place rather than to 50, 60.
  EXPECT_EQ(windowMgr.PARTYSETTINGWNDINFO.h, 245);
  w = Open();
  EXPECT_EQ((std::pair{w->m_x, w->m_y}), (std::pair{280, 246})) << "the party layout's place";
  windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
  Flush();
  g_session.ClearPartyMembers();
  w = Open();
  w->Move(50, 60);
  windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
  Flush();
  w = Open();
  EXPECT_EQ((std::pair{w->m_x, w->m_y}), (std::pair{50, 60}));
  windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
  Flush();

  // The size is that of the layout without a party, so the position alone can be the reason for
  // the default place.
  windowMgr.PARTYSETTINGWNDINFO = WndInfo{600, 400, 280, 180};  // off the screen
  w = Open();
  EXPECT_EQ((std::pair{w->m_x, w->m_y}), (std::pair{280, 246}));
}

}  // namespace
