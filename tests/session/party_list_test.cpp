// Party and friend lists with their colours, the look-alike name test, the refusal lists, the
// shortcut slots, the friend greeting and the masked own name.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "session/guild_info.h"
#include "session_fixture.h"

// Drives a Session and checks its party, friend, refusal and shortcut lists together with the
// masked character name. The session reports outwards through the fixture's services object, which
// records chat lines, window messages and mode messages; tests also set its PvP flag and open
// windows to steer the session. Most checks therefore change the session first and then read
// either its lists or those records, whose order matters. The greeting counter and g_guildInfo are
// globals that outlive a single test, so the tests using them reset them before and after.
extern uint8_t g_pendingGreetingWhispers;

namespace {

using PartyListTest = SessionTest;

// Builds an entry marked valid, because lookups report a missing entry through m_isValid being 0.
// Ids left out stay 0.
PartyFriendInfo Entry(const std::string& name, int32_t accountId = 0, int32_t charId = 0) {
  PartyFriendInfo e;
  e.m_isValid = 1;
  e.m_name = name;
  e.m_accountId = accountId;
  e.m_charId = charId;
  return e;
}

TEST_F(PartyListTest, ColoursFollowThePosition) {
  // Eighteen members reach past position 15, the last one checked that shares a colour with an
  // earlier place; 16 and 17 both get one other colour.
  for (int i = 0; i < 18; ++i) session->AddPartyMember(Entry("m" + std::to_string(i), i));
  EXPECT_EQ(session->GetPartyMemberAt(0).m_color, 0xFF0A3278u);
  EXPECT_EQ(session->GetPartyMemberAt(3).m_color, 0xFF780000u);
  EXPECT_EQ(session->GetPartyMemberAt(15).m_color, 0xFF780000u);
  EXPECT_EQ(session->GetPartyMemberAt(16).m_color, 0xFF323232u);
  EXPECT_EQ(session->GetPartyMemberAt(17).m_color, 0xFF323232u);
}

TEST_F(PartyListTest, UpdatingAMemberKeepsItsPlace) {
  session->AddPartyMember(Entry("a", 1));
  session->AddPartyMember(Entry("b", 2));
  PartyFriendInfo b = Entry("b", 2);
  b.m_state = 1;
  b.m_color = 0x12345678;
  session->AddPartyMember(b);
  ASSERT_EQ(session->GetPartyMemberCount(), 2);
  EXPECT_EQ(session->GetPartyMemberAt(1).m_state, 1);
  // The new state is taken over, but the colour passed in gives way to the one belonging to
  // position 1.
  EXPECT_EQ(session->GetPartyMemberAt(1).m_color, 0xFF007878u);
}

// The last three characters are replaced without looking at them, so "abcde" becomes "abrsw". The
// four-character "a.gt" and the empty name stay unchanged.
TEST_F(PartyListTest, PartyMapNamesEndInRsw) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"prontera.gat", "prontera.rsw"}, {"abcde", "abrsw"}, {"a.gt", "a.gt"}, {"", ""}};
  for (const Case& c : cases) {
    PartyFriendInfo e = Entry(c.in);
    e.m_mapName = c.in;
    session->AddPartyMember(e);
    EXPECT_EQ(session->GetPartyMemberByName(c.in).m_mapName, c.out) << c.in;
  }
  // Friends do not get this conversion; their map name is kept as given.
  PartyFriendInfo f = Entry("friend");
  f.m_mapName = "morocc.gat";
  session->AddFriend(f);
  EXPECT_EQ(session->GetFriendAt(0).m_mapName, "morocc.gat");
}

TEST_F(PartyListTest, LookupsReturnEmptyEntries) {
  session->AddPartyMember(Entry("a", 7));
  EXPECT_EQ(session->GetPartyMember(7).m_name, "a");
  // A failed lookup, by id or by an index outside the list, gives an empty entry to test with
  // m_isValid.
  EXPECT_EQ(session->GetPartyMember(8).m_isValid, 0);
  EXPECT_EQ(session->GetPartyMemberAt(-1).m_name, "");
  EXPECT_EQ(session->GetPartyMemberAt(1).m_isValid, 0);
  EXPECT_EQ(session->GetPartyAccountIdByName("a"), 7);
  // Names are compared with case, and 0 stands for no match.
  EXPECT_EQ(session->GetPartyAccountIdByName("A"), 0);
  session->RemovePartyMemberByName("a");
  EXPECT_EQ(session->GetPartyMemberCount(), 0);
}

TEST_F(PartyListTest, PartyMembershipCountsOnlyOnPvpMaps) {
  session->AddPartyMember(Entry("a", 7));
  // A listed member still counts as 0 here, since the services do not report a PvP map yet.
  EXPECT_EQ(session->IsPartyMember(7), 0);
  services.pvp = true;
  EXPECT_EQ(session->IsPartyMember(7), 1);
  EXPECT_EQ(session->IsPartyMember(8), 0);
}

TEST_F(PartyListTest, FriendStateAddsTheLoginLine) {
  session->AddFriend(Entry("Bob", 1, 10));
  // Both ids must match: account 1 is right but character 11 is not, so nothing changes and no
  // chat line is added.
  EXPECT_EQ(session->SetFriendState(1, 11, 0), 0);
  EXPECT_EQ(session->SetFriendState(1, 10, 0x100), 1);  // the low byte: 0, online
  EXPECT_EQ(session->SetFriendState(1, 10, 1), 1);
  ASSERT_EQ(services.chat.size(), 2u);
  EXPECT_EQ(services.chat[0].text, K("Bob 님이 로그인했습니다."));
  EXPECT_EQ(services.chat[0].colour, 0xFFFF00u);
  EXPECT_EQ(services.chat[1].text, K("Bob 님이 로그아웃했습니다."));
  // Switching the notice off silences only the chat line; the state is still updated, as the check
  // on m_state shows.
  session->m_showFriendLogin = 0;
  session->SetFriendState(1, 10, 0);
  EXPECT_EQ(services.chat.size(), 2u);
  EXPECT_EQ(session->GetFriendAt(0).m_state, 0);
  // Friends are removed by character id, so 10 matches Bob, whose account id is 1.
  EXPECT_EQ(session->RemoveFriend(11), 0);
  EXPECT_EQ(session->RemoveFriend(10), 1);
}

TEST_F(PartyListTest, ViewsAreToldOnlyWhenTheMessengerIsOpen) {
  session->RefreshPartyView();
  EXPECT_TRUE(services.windowMsgs.empty());
  services.open = {34};
  session->RefreshPartyView();
  session->RefreshFriendView();
  EXPECT_EQ(services.windowMsgs, (std::vector<std::pair<int32_t, int32_t>>{{34, 23}, {34, 23}}));
}

// Names of equal length n are alike when at least n - 2 positions agree. "abcdef" and "axyzef"
// agree only at a, e and f, three where four are needed.
TEST(NameLooksAliceTest, Cases) {
  struct Case {
    const char* a;
    const char* b;
    bool alike;
  } cases[] = {
      {"Illusion", "lllusion", true},  // capital I against small l
      {"abc", "axy", true},            // n - 2 equal positions suffice
      {"abcdef", "abxyef", true},
      {"abcdef", "axyzef", false},
      {"xxabcd", "abcd", true},           // two extra characters in front
      {"xabcd", "abcd", true},            // one extra character in front
      {"abcxyz", "abc", false},           // length differs by 3, no shifted match
      {"xxxabc", "abc", false},           // a shift of three is not tried
      {"abXcdefgh", "abcdefgh", true},    // one extra character skipped
      {"abXYcdefgh", "abcdefgh", false},  // only one extra character is skipped
      {"zzzzzzzz", "abcdefgh", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NameLooksAlike(c.a, c.b), c.alike) << c.a << " " << c.b;
}

TEST_F(PartyListTest, FriendAndGuildNameTests) {
  session->AddFriend(Entry("Illusion"));
  // IsFriendName wants the exact name, whereas IsFriend also accepts a look-alike.
  EXPECT_EQ(session->IsFriendName("Illusion"), 1);
  EXPECT_EQ(session->IsFriendName("lllusion"), 0);
  EXPECT_EQ(session->IsFriend("lllusion"), 1);
  g_guildInfo.Reset();
  GuildMemberInfo m;
  m.m_name = "Member";
  g_guildInfo.AddMember(m);
  // The master is not added as a member, so finding the name below depends on m_masterName being
  // checked as well.
  g_guildInfo.m_masterName = "Master";
  EXPECT_EQ(session->IsGuildMemberName("Member"), 1);
  EXPECT_EQ(session->IsGuildMemberName("Master"), 1);
  EXPECT_EQ(session->IsGuildMemberName("Other"), 0);
  // Skipping the one extra b turns "Membber" into "Member", which the look-alike rule allows.
  EXPECT_EQ(session->IsGuildMemberNameLike("Membber"), 1);
  g_guildInfo.Reset();
}

TEST_F(PartyListTest, GreetingWhispersEveryFriendAndCountsUpToForty) {
  g_pendingGreetingWhispers = 0;
  session->AddFriend(Entry("a"));
  session->AddFriend(Entry("b"));
  session->GreetFriends(nullptr);
  ASSERT_EQ(services.modeMsgs.size(), 2u);
  // A null text selects the default greeting, and the receiver's name follows the '|'.
  EXPECT_EQ(services.modeMsgs[0].text, "(Hi) *^_^*|a");
  EXPECT_EQ(services.modeMsgs[1].text, "(Hi) *^_^*|b");
  session->GreetFriends("hello");
  EXPECT_EQ(services.modeMsgs[3].text, "(Hi) hello|b");
  EXPECT_EQ(g_pendingGreetingWhispers, 4);
  // Two friends times 30 calls would raise the counter from 4 to 64, but it stops at 40.
  for (int i = 0; i < 30; ++i) session->GreetFriends(nullptr);
  EXPECT_EQ(g_pendingGreetingWhispers, 40);
  g_pendingGreetingWhispers = 0;
}

TEST_F(PartyListTest, RefusalLists) {
  session->AddExcludedName("x");
  session->AddExcludedName("x");
  EXPECT_EQ(session->GetExcludedNameCount(), 2);
  // Duplicates are kept and a removal takes out one of them, so the name is still refused
  // afterwards.
  session->RemoveExcludedName("x");
  EXPECT_EQ(session->IsWhisperExcluded("x"), 1);
  EXPECT_EQ(session->IsWhisperExcluded("X"), 0);
  session->AddIgnoredId(5);
  EXPECT_EQ(session->IsIgnoredActor(5), 1);
  session->RemoveIgnoredId(5);
  EXPECT_EQ(session->IsIgnoredActor(5), 0);
}

TEST_F(PartyListTest, ShortcutNamesAreUniqueWithinThePage) {
  EXPECT_EQ(session->GetShortcutName(4), "");
  // Before the reset a slot name is empty; the reset writes "nothing" up to slot 8 and leaves slot
  // 9 untouched.
  session->ResetShortcutNames();
  EXPECT_EQ(session->GetShortcutName(8), "nothing");
  EXPECT_EQ(session->GetShortcutName(9), "");
  session->SetShortcutName("AL_HEAL", 1);
  // Setting the same name again on this page moves it: slot 1 falls back to "nothing".
  session->SetShortcutName("AL_HEAL", 5);
  EXPECT_EQ(session->GetShortcutName(1), "nothing");
  EXPECT_EQ(session->GetShortcutName(5), "AL_HEAL");
  session->m_shortcutPage = 1;
  session->SetShortcutName("AL_HEAL", 10);
  EXPECT_EQ(session->GetShortcutName(5), "AL_HEAL");  // another page stays set
  session->SetShortcutName("", 11);
  EXPECT_EQ(session->GetShortcutName(11), "nothing");

  session->SetShortcutNameAndLevel("AL_HEAL", 3, 12);
  session->SetShortcutNameAndLevel("AL_HEAL", 5, 13);  // other level: both stay
  EXPECT_EQ(session->GetShortcutName(10), "AL_HEAL");
  EXPECT_EQ(session->GetShortcutName(12), "AL_HEAL");
  // Name and level both match slot 12, so that slot is cleared and its level returns to 0. Slot 13
  // holds level 5 and is no duplicate.
  session->SetShortcutNameAndLevel("AL_HEAL", 3, 14);
  EXPECT_EQ(session->GetShortcutName(12), "nothing");
  EXPECT_EQ(session->GetShortcutLevel(12), 0);
  EXPECT_EQ(session->GetShortcutLevel(14), 3);
}

TEST_F(PartyListTest, ShortcutSlotTellsTheServerOfEveryChangedSlot) {
  session->SetShortcutSlot(1, 501, 1, 2);
  // Moving the item sends two messages, first the clearing of slot 2 and then the filling of slot
  // 6, which makes three with the first call.
  session->SetShortcutSlot(1, 501, 1, 6);
  ASSERT_EQ(services.modeMsgs.size(), 3u);
  EXPECT_EQ(services.modeMsgs[1].message, 269);
  EXPECT_EQ(services.modeMsgs[1].a, 2);  // the old slot cleared
  EXPECT_EQ(services.modeMsgs[2].a, 6);
  EXPECT_EQ(session->m_shortcutSlots[2].id, 0u);
  EXPECT_EQ(session->m_shortcutSlots[6].id, 501u);
  // An id of 0 empties the slot, so the kind 2 and count 5 passed along are not stored.
  session->SetShortcutSlot(2, 0, 5, 6);
  EXPECT_EQ(session->m_shortcutSlots[6].kind, 0);
  EXPECT_EQ(session->m_shortcutSlots[6].count, 0);
}

TEST_F(PartyListTest, OwnNameIsKeptMasked) {
  // Before any character the name is empty, not the mask's bytes.
  EXPECT_STREQ(std::make_unique<Session>()->GetCharName(), "");
  char name[64] = "Alice";
  session->SetCharName(name);
  // Six bytes cover "Alice" and its terminator; the stored form must differ from the plain text.
  EXPECT_NE(std::memcmp(session->m_maskedCharName, name, 6), 0);
  EXPECT_STREQ(session->GetCharName(), "Alice");
  // The name is copied out in full and set again, which must give the same name and not a doubly
  // masked one.
  char copy[64];
  std::memcpy(copy, session->GetCharName(), 64);
  session->SetCharName(copy);
  EXPECT_STREQ(session->GetCharName(), "Alice");
  // A short string is read only up to its terminator; the bytes after it come back as zeros.
  session->SetCharName("Bo");
  EXPECT_STREQ(session->GetCharName(), "Bo");
  const char* back = session->GetCharName();
  // Starts at the terminator of "Bo"; leftovers of the longer "Alice" would show up at indexes 2
  // to 4.
  for (size_t i = 2; i < 64; ++i) EXPECT_EQ(back[i], '\0') << i;
}

}  // namespace
