// The messenger group window: rows from the session's lists (invalid records skipped), titles,
// hit-point bars by source and by shown row, the packet handlers' 34/125 answers, the hit test,
// the popup entries, the confirmations acting on the person chosen before the box, and resizing.
#include "windows/social/ui_messenger_group_wnd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "core/file.h"
#include "core/mode_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/numbered_msg_table.h"
#include "support/social_window_fixture.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_gauge.h"
#include "ui/controls/ui_panel.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_message_box.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/social/ui_chat_wnd.h"
#include "windows/social/ui_whisper_wnd.h"

namespace {

using qftest::SocialWindowTest;

// A running game mode that records its messages and answers modal boxes; `duringBox` runs on the
// first frame of each box.
class MessengerGameMode : public GameMode {
 public:
  // For the expel message, a points to a name, which is copied at once because the pointer may not
  // outlive the call. For other messages a is kept as a plain number and never read as text.
  int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
    sent.push_back(
        {message, a, b, c,
         message == MM_REQ_EXPEL_PARTY_MEMBER && a ? reinterpret_cast<const char*>(a) : ""});
    return 0;
  }
  // Does nothing until a modal box is open. duringBox runs before the answer is set, so a test can
  // change the lists while the caller still waits in the box; setting the result then lets the box
  // end.
  void OnUpdate() override {
    if (!windowMgr.GetModalWindow()) return;
    if (duringBox) duringBox();
    windowMgr.m_modalResult = answer;
  }
  struct Sent {
    int32_t message;
    intptr_t a, b, c;
    std::string text;
  };
  std::vector<Sent> Of(int32_t message) const {
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s.message == message) out.push_back(s);
    return out;
  }
  std::vector<Sent> sent;
  std::function<void()> duringBox;
  int answer = ID_YES;
};

class SightActor : public GameActor {
 public:
  bool OnProcess() override { return true; }
};

class MessengerTest : public SocialWindowTest {
 protected:
  void SetUp() override {
    SocialWindowTest::SetUp();
    for (const datakit::KitFile& f : datakit::ActorSpriteKit()) data->Write(f.path, f.bytes);
    // The flag is global, so the old value is kept here and put back in TearDown.
    readFolder_ = g_readFolder;
    g_readFolder = true;
    if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
    // Account 1 is the player, which makes Person(1, "Me") the player's own row in the party
    // tests.
    g_session.m_accountId = 1;
    player_ = std::make_unique<SightActor>();
    // An account counts as in sight when Sight() was called for it; any other id gives null. Both
    // functions capture this fixture, so TearDown must clear them before the fixture goes away.
    GetActorServices().findActor = [this](uint32_t id) -> GameActor* {
      auto it = inSight_.find(id);
      return it == inSight_.end() ? nullptr : it->second.get();
    };
    GetActorServices().localPlayer = [this]() -> GameActor* { return player_.get(); };
  }
  void Sight(uint32_t id) { inSight_[id] = std::make_unique<SightActor>(); }
  void TearDown() override {
    // The windows go first, while the actors, the session lists and the game mode they may read
    // are still there.
    windowMgr.RemoveAllWindows();
    GetActorServices().findActor = nullptr;
    GetActorServices().localPlayer = nullptr;
    g_modeMgr.m_curModeType = MT_LOGIN;
    g_session.ClearPartyMembers();
    g_session.m_friends.clear();
    g_session.m_isPartyLeader = 0;
    g_session.m_partyName.clear();
    g_session.m_accountId = 0;
    inSight_.clear();
    player_.reset();
    g_readFolder = readFolder_;
    SocialWindowTest::TearDown();
  }
  // Makes the fixture's own game mode the current one. Tests that don't call this find their
  // messages in the base fixture's mode instead.
  void RunGame() {
    g_modeMgr.m_curMode = &game_;
    g_modeMgr.m_curModeType = MT_GAME;
  }
  // By default the person is valid and online; state 1 is offline. The character id is the account
  // id plus 1000, so a test can see when the two are mixed up.
  static PartyFriendInfo Person(int32_t id, const std::string& name, int32_t state = 0,
                                int32_t role = 1, int32_t valid = 1) {
    PartyFriendInfo r;
    r.m_isValid = valid;
    r.m_accountId = id;
    r.m_charId = id + 1000;
    r.m_name = name;
    r.m_state = state;
    r.m_role = role;
    return r;
  }
  // The radio button command takes the tab number plus one. Nothing is sent for tab 1, so those
  // tests rely on the window opening on the party tab.
  UIMessengerGroupWnd* Open(int tab) {
    auto* w = dynamic_cast<UIMessengerGroupWnd*>(windowMgr.MakeWindow(WID_MESSENGERGROUPWND));
    if (w && tab == 0) w->SendMsg(nullptr, UM_COMMAND, ID_RADIOBUTTON, 1, 0, 0);
    return w;
  }
  // The y of a row's middle.
  static int RowY(int row) { return 17 + 23 * row + 10; }
  // Gives indices into the member list and not places on the screen, so a scrolled list yields
  // numbers above 4.
  std::vector<int> ShownBars(const UIMessengerGroupWnd* w) const {
    std::vector<int> out;
    for (int i = 0; i < UIMessengerGroupWnd::kMaxEntries; ++i)
      if (w->BarShown(i)) out.push_back(i);
    return out;
  }
  std::map<uint32_t, std::unique_ptr<SightActor>> inSight_;
  std::unique_ptr<SightActor> player_;
  bool readFolder_ = false;
  MessengerGameMode game_;
};

TEST_F(MessengerTest, RowsSkipInvalidRecordsAndTitlesFollowTheTab) {
  g_session.AddFriend(Person(2, "Ann"));
  g_session.AddFriend(Person(3, "Bob", 1, 1, 0));
  g_session.AddFriend(Person(4, "Cat", 1));
  UIMessengerGroupWnd* w = Open(0);
  ASSERT_NE(w, nullptr);
  // Bob's record is invalid, so Cat moves up to index 1 and the title counts 2 people, not 3.
  ASSERT_EQ(w->m_members.size(), 2u);
  EXPECT_EQ(w->m_members[1].m_name, "Cat");
  EXPECT_EQ(w->TitleText(), std::string(GetMsgStr(102)) + "(2/40)");
  w->SendMsg(nullptr, UM_COMMAND, ID_RADIOBUTTON, 2, 0, 0);
  EXPECT_EQ(w->m_tab, 1);
  EXPECT_EQ(w->TitleText(), GetMsgStr(103));
  g_session.m_partyName = "Wolves";
  // The party name was changed in the session without telling the window; the refresh is what
  // carries it into the title control.
  w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  EXPECT_EQ(w->m_title->m_fullText, std::string(GetMsgStr(103)) + "(Wolves)");
}

TEST_F(MessengerTest, HitTestSelectsOnlyNamesInsideTheList) {
  g_session.AddFriend(Person(2, "Ann"));
  g_session.AddFriend(Person(3, "Bob"));
  UIMessengerGroupWnd* w = Open(0);
  // before is set as the current item so that a change can be seen: inside the list a miss must
  // give -1, outside it the old choice must stay. The list starts at y 17 with five rows of 23, so
  // 16 is just above it and 17 + 115 = 132 is just below.
  struct Case {
    int x, y, before, after;
  };
  const Case cases[] = {
      {25, RowY(0), -1, 0}, {25, RowY(1), -1, 1},    {25, RowY(2), 0, -1},  // no entry there
      {20, RowY(0), 0, -1},                                                 // left of the name
      {200, RowY(0), 1, 1},                                                 // outside: unchanged
      {25, 16, 1, 1},       {25, 17 + 5 * 23, 0, 0},
  };
  for (const Case& c : cases) {
    w->m_curItem = c.before;
    w->HitTest(c.x, c.y);
    EXPECT_EQ(w->m_curItem, c.after) << c.x << "," << c.y;
  }
  w->m_curItem = 0;
  const int wide = w->GetTextWidth("Ann", 0, 0, 12, 0) + 26;
  w->HitTest(wide, RowY(0));
  EXPECT_EQ(w->m_curItem, -1) << "beyond the name's width + 26";
}

TEST_F(MessengerTest, BarsFollowTheShownRowsOfAScrolledParty) {
  RunGame();
  g_session.m_hp = 70, g_session.m_maxHp = 90;
  g_session.AddPartyMember(Person(1, "Me", 0, 0));
  // A member's index is the account id minus one. Account 3 gets no actor, and account 5 is
  // offline although it has one, so each lacks a bar for a different reason.
  for (int i = 2; i <= 12; ++i) {
    g_session.AddPartyMember(Person(i, "M" + std::to_string(i), i == 5 ? 1 : 0));
    if (i != 3) Sight(uint32_t(i));
  }
  UIMessengerGroupWnd* w = Open(1);
  ASSERT_EQ(w->m_members.size(), 12u);
  EXPECT_EQ(w->m_hpBars[0]->m_hp, 70) << "the own row from the session";
  // Row 2 (account 3) is out of sight, row 4 (account 5) offline.
  EXPECT_EQ(ShownBars(w), (std::vector<int>{0, 1, 3}));
  // A bar's y is 37 plus 23 for each shown row: 60 for row 1 and 106 for row 3.
  EXPECT_EQ(w->m_hpBars[1]->m_y, 23 + 37);
  EXPECT_EQ(w->m_hpBars[3]->m_y, 3 * 23 + 37);

  // Command 34 takes the account id, so 7 is index 6. That row is below the five shown ones, yet
  // its values are stored. The answer 1 means a member was updated and 0 that nothing was.
  EXPECT_EQ(w->SendMsg(nullptr, UM_COMMAND, 34, 7, 400, 300), 1);
  EXPECT_EQ(w->m_hpBars[6]->m_hp, 400) << "values as the server sent them";
  EXPECT_EQ(w->SendMsg(nullptr, UM_COMMAND, 34, 99, 1, 1), 0) << "no such member";
  EXPECT_EQ(w->SendMsg(nullptr, UM_COMMAND, 34, 5, 1, 1), 0) << "offline";

  // A notch moves three rows, and the last start is 12 - 5 = 7, so four notches give 3, 6, 7 and
  // 7. Going back, 7 becomes 4, then 1, then 0.
  for (int notch = 0; notch < 4; ++notch) w->OnWheel(-1);
  EXPECT_EQ(w->m_scrollPos, 7);
  EXPECT_EQ(ShownBars(w), (std::vector<int>{7, 8, 9, 10, 11}));
  // Bars are placed by shown row: member 7 is now the top row, so its bar sits at 37 + 23 * 0.
  EXPECT_EQ(w->m_hpBars[7]->m_y, 37);
  w->OnWheel(1);
  EXPECT_EQ(w->m_scrollPos, 4);
  for (int notch = 0; notch < 3; ++notch) w->OnWheel(1);
  EXPECT_EQ(w->m_scrollPos, 0);
  EXPECT_EQ(ShownBars(w), (std::vector<int>{0, 1, 3}));

  // Command 125 takes away the bar of account 2, index 1, and leaves the others.
  EXPECT_EQ(w->SendMsg(nullptr, UM_COMMAND, 125, 2, 0, 0), 1);
  EXPECT_EQ(ShownBars(w), (std::vector<int>{0, 3}));
  EXPECT_EQ(w->SendMsg(nullptr, UM_COMMAND, 125, 99, 0, 0), 0);
  w->SendMsg(nullptr, UM_COMMAND, ID_RADIOBUTTON, 1, 0, 0);
  EXPECT_TRUE(ShownBars(w).empty()) << "no bars on the friends tab";
  // Account 2 is still in the party, but while the friends tab is shown the update is answered
  // with 0.
  EXPECT_EQ(w->SendMsg(nullptr, UM_COMMAND, 34, 2, 1, 1), 0);
}

TEST_F(MessengerTest, PopupEntriesByTabAndRole) {
  qftest::LoadNumberedMsgTable(*data, {{1330, "Invite %s %d%%"}}, SERVICE_KOREA);
  g_session.m_isPartyLeader = 1;
  g_session.AddPartyMember(Person(1, "Me", 0, 0));
  g_session.AddPartyMember(Person(2, "Ann"));
  g_session.AddFriend(Person(2, "Ann"));
  g_session.AddFriend(Person(3, "Bob"));
  g_session.AddFriend(Person(4, "Cat", 1));
  // Reduces the menu to its entry kinds, so order and number are compared together.
  auto kinds = [](const UIMessengerGroupWnd* w) {
    std::vector<int> out;
    for (const auto& e : w->m_popupEntries) out.push_back(e.kind);
    return out;
  };
  UIMessengerGroupWnd* w = Open(0);
  struct Case {
    int tab, row;
    std::vector<int> kinds;
  };
  // The invite, kind 5, needs a friend who is online and not yet in the party. On the party tab
  // the player's own row gets 9 in place of 7, and 0 is added for another member when the player
  // leads.
  const Case cases[] = {
      {0, 0, {7, 19}},     // already in the party
      {0, 1, {7, 19, 5}},  // online, not in the party
      {0, 2, {7, 19}},     // offline
      {1, 0, {3, 9}},      // the player
      {1, 1, {3, 7, 0}},   // another member, the player leads
  };
  for (const Case& c : cases) {
    w->SendMsg(nullptr, UM_COMMAND, ID_RADIOBUTTON, c.tab + 1, 0, 0);
    w->OnRBtnUp(25, RowY(c.row));
    EXPECT_EQ(kinds(w), c.kinds) << c.tab << "/" << c.row;
  }
  w->SendMsg(nullptr, UM_COMMAND, ID_RADIOBUTTON, 1, 0, 0);
  w->OnRBtnUp(25, RowY(1));
  // The name replaces the first %s, and "%d%%" stays as it is: the text is not run through a
  // formatter, which would look for a number that was not passed.
  EXPECT_EQ(w->m_popupEntries.back().text, "Invite Bob %d%%") << "one %s only";
  // The selection is an index into the entries and not a kind: 2 is the third entry, kind 5, which
  // sends the invite.
  w->SendMsg(nullptr, UM_POPUP_SELECTED, 2, 0, 0, 0);
  ASSERT_EQ(mode.Of(MM_REQ_PARTY_INVITE_BY_NAME).size(), 1u);

  g_session.m_isPartyLeader = 0;
  w->SendMsg(nullptr, UM_COMMAND, ID_RADIOBUTTON, 2, 0, 0);
  w->OnRBtnUp(25, RowY(1));
  EXPECT_EQ(kinds(w), (std::vector<int>{3, 7}));
  // Emptied first, because the entries of the last menu would otherwise still be there. Row 4 lies
  // inside the list area but has no member.
  w->m_popupEntries.clear();
  w->OnRBtnUp(25, RowY(4));
  EXPECT_TRUE(w->m_popupEntries.empty()) << "no row, no menu";
}

TEST_F(MessengerTest, ConfirmationsActOnThePersonChosenBeforeTheBox) {
  RunGame();
  g_session.AddFriend(Person(2, "Ann"));
  g_session.AddFriend(Person(3, "Bob"));
  g_session.m_isPartyLeader = 1;
  g_session.AddPartyMember(Person(1, "Me", 0, 0));
  g_session.AddPartyMember(Person(2, "Ann"));
  UIMessengerGroupWnd* w = Open(0);
  w->HitTest(25, RowY(1));
  // The list changes while the box is open: Ann leaves, the rows are rebuilt.
  game_.duringBox = [w] {
    // Ann was at row 0, so Bob moves from row 1 to row 0 while the box is open. A handler that
    // read row 1 again afterwards would find nobody; the person has to be remembered before the
    // box.
    g_session.m_friends.pop_front();
    w->SendMsg(nullptr, UM_REFRESHITEM, 0, 0, 0, 0);
  };
  w->SendMsg(nullptr, UM_COMMAND, 169, 0, 0, 0);
  auto removed = game_.Of(MM_REQ_REMOVE_FRIEND);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].a, 3);
  EXPECT_EQ(removed[0].b, 1003);
  // Must be cleared before the next boxes: the friend list has one entry left, and another
  // pop_front or two would run it empty and beyond.
  game_.duringBox = nullptr;

  w->SendMsg(nullptr, UM_COMMAND, ID_RADIOBUTTON, 2, 0, 0);
  struct Case {
    int row, command, answer;
    int32_t expected;  // the mode message sent, 0 for none
  };
  // The same command 169 that removed a friend expels a member on the party tab, and 170 leaves
  // the party. Each needs the right row as well as a yes: 169 on the own row and 170 on another's
  // send nothing.
  const Case cases[] = {
      {1, 169, ID_YES, MM_REQ_EXPEL_PARTY_MEMBER},
      {1, 169, ID_NO, 0},
      {0, 169, ID_YES, 0},  // not the player's own row
      {1, 170, ID_YES, 0},  // leaving only from the own row
      {0, 170, ID_YES, MM_REQ_LEAVE_PARTY},
      {0, 170, ID_NO, 0},
  };
  for (const Case& c : cases) {
    // Clearing for each case lets the list of ids be compared as a whole, so an extra message
    // fails the test too.
    game_.sent.clear();
    game_.answer = c.answer;
    w->HitTest(25, RowY(c.row));
    w->SendMsg(nullptr, UM_COMMAND, c.command, 0, 0, 0);
    std::vector<int32_t> ids;
    for (const auto& s : game_.sent)
      if (s.message != MM_REQ_REMOVE_FRIEND) ids.push_back(s.message);
    EXPECT_EQ(ids, c.expected ? std::vector<int32_t>{c.expected} : std::vector<int32_t>{})
        << c.row << " " << c.command << " " << c.answer;
    if (c.expected == MM_REQ_EXPEL_PARTY_MEMBER) EXPECT_EQ(game_.sent[0].text, "Ann");
  }
}

TEST_F(MessengerTest, ResizeInRowSteps) {
  UIMessengerGroupWnd* w = Open(1);
  EXPECT_EQ((std::pair{w->m_w, w->m_h}), (std::pair{140, 180}));
  struct Case {
    int askW, askH, w, h, lines;
  };
  // Both sides move in steps of 23 from 140 by 180, rounded down: 170 by 210 gives 140 + 23 = 163
  // and 180 + 23 = 203, which is 6 rows. A request of 300 by 300 stops at the largest size, 255 by
  // 249, and 100 by 100 at the smallest.
  const Case cases[] = {{300, 300, 255, 249, 8}, {100, 100, 140, 180, 5}, {170, 210, 163, 203, 6}};
  for (const Case& c : cases) {
    w->SendMsg(nullptr, UM_RESIZE, UIPanel::kBottomRight, c.askW, c.askH, 0);
    EXPECT_EQ((std::pair{w->m_w, w->m_h}), (std::pair{c.w, c.h})) << c.askW;
    EXPECT_EQ(w->m_visibleLines, c.lines);
    // The grip and the button are placed from the lower edge, so they have to be moved again after
    // each resize.
    EXPECT_EQ((std::pair{w->m_resizeGrip->m_x, w->m_resizeGrip->m_y}),
              (std::pair{c.w - 15, c.h - 15}));
    EXPECT_EQ(w->m_buttons[4]->m_y, c.h - 40);
  }
}

}  // namespace
