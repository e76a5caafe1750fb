// The expulsion, notice and guild list tabs: the expulsion list's scroll range, the notice's
// send button (Enter in the subject and a body line, the master only), the body it sends, and
// the guild list's request.
#include "windows/social/guild/ui_guild_other_tabs.h"

#include <gtest/gtest.h>

#include "ui/controls/ui_button.h"
#include "ui/controls/ui_static_text.h"
#include "windows/social/guild/guild_fixture.h"

namespace {

using qftest::GuildWindowTest;

// Every kept line is followed by a blank, the last one too, so the result ends in a blank: "a" and
// "b c" become "a b c ". Empty lines add nothing, and a notice of empty lines only gives an empty
// string.
TEST(GuildNoticeRules, TheBodyIsTheNonEmptyLinesEachWithABlank) {
  EXPECT_EQ(guild::NoticeBody({"a", "", "b c", ""}), "a b c ");
  EXPECT_EQ(guild::NoticeBody({"", ""}), "");
}

class GuildNoticeTabTest : public GuildWindowTest {
 protected:
  // The stored subject and text must be in place before a test opens the tab, because its boxes
  // are filled from them.
  void SetUp() override {
    GuildWindowTest::SetUp();
    g_guildInfo.m_noticeSubject = "Old subject";
    g_guildInfo.m_noticeText = "Old text";
    mode.textArgIds.clear();
  }
  UIGuildNoticeWnd* Notice() { return OpenTab<UIGuildNoticeWnd>(5); }
  // The button has no shown flag to read, so the tests go by its place: x 354 counts as shown, and
  // any other x counts as hidden.
  static bool SendShown(const UIGuildNoticeWnd* w) { return w->m_sendButton->m_x == 400 - 46; }
  // UM_ENTER goes straight to the box, so Enter can be tried on a box that does not have the
  // focus.
  static void Enter(UIGuildListCtrl* box) { box->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0); }
};

TEST_F(GuildNoticeTabTest, TheSendButtonShowsAfterEnterInTheSubjectAndABodyLine) {
  UIGuildNoticeWnd* w = Notice();
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->m_subjectEdit->GetText(), "Old subject");
  EXPECT_STREQ(w->m_lineEdits[0]->GetText(), "Old text");
  EXPECT_EQ(windowMgr.GetFocus(), w->m_subjectEdit);
  EXPECT_FALSE(SendShown(w));
  // Typing a subject without Enter, leaving the box and Enter in a line: still hidden.
  windowMgr.SetFocus(w->m_lineEdits[2]);
  // Enter in a body line is only half of the condition; the button stays hidden until the subject
  // has had its Enter too.
  Enter(w->m_lineEdits[2]);
  EXPECT_FALSE(SendShown(w));
  Enter(w->m_subjectEdit);
  EXPECT_TRUE(SendShown(w));

  w->m_lineEdits[2]->SetText("second");
  w->SendMsg(nullptr, UM_COMMAND, UIGuildNoticeWnd::kSendId, 0, 0, 0);
  ASSERT_EQ(mode.Of(MM_REQ_GUILD_NOTICE).size(), 1u);
  const qftest::ModeMessage sent = mode.Of(MM_REQ_GUILD_NOTICE)[0];
  EXPECT_EQ(sent.a, 77);
  // Sending clears both entered marks and hides the button, so the same notice cannot go out again
  // until Enter has been pressed in both places once more.
  EXPECT_FALSE(SendShown(w));
  EXPECT_EQ(w->m_subjectEntered, 0);
  EXPECT_EQ(w->m_bodyEntered, 0);
  // Again after Enter in both.
  Enter(w->m_lineEdits[0]);
  Enter(w->m_subjectEdit);
  EXPECT_TRUE(SendShown(w));
  // A refresh keeps what was typed.
  w->m_subjectEdit->SetText("Typed");
  // The stored subject is still "Old subject" here, so a refresh that filled the boxes again would
  // replace "Typed" and fail the next check.
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_STREQ(w->m_subjectEdit->GetText(), "Typed");
  EXPECT_TRUE(SendShown(w));
}

TEST_F(GuildNoticeTabTest, TheTextsSentAreTheSubjectAndTheJoinedLines) {
  // The subject and body travel as pointers packed into integer arguments. They are copied into
  // strings during the call, so the checks do not depend on how long the sender keeps its buffers.
  struct Capture : qftest::SocialRecordingMode {
    int SendMsg(int32_t message, intptr_t a, intptr_t b, intptr_t c) override {
      if (message == MM_REQ_GUILD_NOTICE) {
        subject = reinterpret_cast<const char*>(b);
        body = reinterpret_cast<const char*>(c);
      }
      return qftest::SocialRecordingMode::SendMsg(message, a, b, c);
    }
    std::string subject, body;
  } capture;
  g_modeMgr.m_curMode = &capture;
  UIGuildNoticeWnd* w = Notice();
  w->m_subjectEdit->SetText("Raid");
  w->m_lineEdits[0]->SetText("Tonight");
  w->m_lineEdits[4]->SetText("at nine");
  // No Enter was pressed in this test, yet the command sends: the entered marks govern the
  // button's place, not the handling of the command.
  w->SendMsg(nullptr, UM_COMMAND, UIGuildNoticeWnd::kSendId, 0, 0, 0);
  EXPECT_EQ(capture.subject, "Raid");
  EXPECT_EQ(capture.body, "Tonight at nine ");
  // The capturing mode is a local object, so the global pointer must be set back before the test
  // body ends.
  g_modeMgr.m_curMode = &mode;
}

TEST_F(GuildNoticeTabTest, AMemberNeverSends) {
  g_guildInfo.m_canEditGuild = 0;
  UIGuildNoticeWnd* w = Notice();
  Enter(w->m_subjectEdit);
  Enter(w->m_lineEdits[0]);
  EXPECT_FALSE(SendShown(w));
  // The command is sent although the button is hidden, which shows that the handler checks the
  // edit right itself and does not rely on the button being out of reach.
  w->SendMsg(nullptr, UM_COMMAND, UIGuildNoticeWnd::kSendId, 0, 0, 0);
  EXPECT_TRUE(mode.Of(MM_REQ_GUILD_NOTICE).empty());
}

TEST_F(GuildWindowTest, TheExpulsionListScrollsFromTwelveEntries) {
  // Eleven entries just fill the eleven lines and cannot scroll; the twelfth is the first that
  // needs scrolling.
  for (int count : {11, 12}) {
    g_guildInfo.m_expelled.clear();
    for (int i = 0; i < count; ++i)
      g_guildInfo.m_expelled.push_back({"N" + std::to_string(i), "acc", "R" + std::to_string(i)});
    auto* w = OpenTab<UIGuildBanWnd>(4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_table.m_selected, 0);
    EXPECT_EQ(w->m_table.m_scrollable, count > 11 ? 1 : 0);
    w->OnWheel(-120);
    EXPECT_EQ(w->m_table.m_scrollPos, count > 11 ? 1 : 0);
    // The labels get their texts while drawing, so they are compared only after a draw that
    // follows the scroll.
    w->OnDraw();
    EXPECT_EQ(w->m_nameLabels[0]->m_fullText, count > 11 ? "N1" : "N0");
    EXPECT_EQ(w->m_reasonLabels[10]->m_fullText, count > 11 ? "R11" : "R10");
    w->OnLBtnDown(10, 65 + 19 * 2 + 3);
    EXPECT_EQ(w->m_table.m_selected, (count > 11 ? 1 : 0) + 2);
    // The tab is closed before the next count so that the next turn builds it anew from the new
    // list.
    windowMgr.DeleteWindow(WID_GUILDWND);
    Flush();
  }
}

TEST_F(GuildWindowTest, TheGuildListAsksForPageFiveAndShowsItsRows) {
  g_guildInfo.m_rankedGuilds.push_back({"Bears", 3, 10, 20, 7});
  // A strip click cannot reach tab 6, so the test selects it through the layout record before
  // making the window.
  windowMgr.m_guildWndInfo.curTab = 6;
  windowMgr.MakeWindow(WID_GUILDWND);
  auto* w = dynamic_cast<UIGuildRelationWnd*>(windowMgr.WindowOf(WID_GUILDRELATIONWND));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(PagesAsked(), std::vector<int>{5});
  EXPECT_TRUE(g_guildInfo.IsPageRequested(5));
  w->OnDraw();
  EXPECT_EQ(w->m_nameLabels[0]->m_fullText, "Bears");
  // With one guild in the list, the label of the second line is parked at the hidden place.
  EXPECT_EQ(w->m_nameLabels[1]->m_x, guild::kHiddenPlace);
  // Its own tab is not on the strip: closing and reopening keeps it.
  windowMgr.DeleteWindow(WID_GUILDWND);
  Flush();
  EXPECT_EQ(windowMgr.m_guildWndInfo.curTab, 6);
}

}  // namespace
