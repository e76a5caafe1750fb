// The guild window's frame: strip hits and the rights table, switching tabs in place, the layout
// record's check, Alt+G, the requests each tab makes when it is made, and the shared scrolling
// table.
#include "windows/social/guild/ui_guild_wnd.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/ui_hot_keys.h"
#include "windows/social/guild/guild_fixture.h"

namespace {

using qftest::GuildWindowTest;

// The tab is x divided by 66, rounded down: 65 gives 0, 66 gives 1 and 395 gives 5. The last four
// pixels, 396 to 399, give 6, a number without a label on the strip.
TEST(GuildTabRules, StripHitsAndRights) {
  const struct {
    int x, tab;
  } hits[] = {{0, 0},   {65, 0},  {66, 1},  {131, 1}, {132, 2},
              {329, 4}, {330, 5}, {395, 5}, {396, 6}, {399, 6}};
  for (const auto& h : hits) EXPECT_EQ(guild::TabAt(h.x), h.tab) << h.x;

  // Tabs 0 to 6 allowed under: unknown rights, no rights, every bit, the expel-list bit alone.
  const struct {
    int32_t rights;
    bool allowed[7];
  } rules[] = {
      {-1, {true, true, true, true, true, true, false}},
      {0, {true, false, false, true, false, false, false}},
      {0x93, {true, true, true, true, true, true, false}},
      {0x10, {true, false, false, true, true, false, false}},
      {0x02, {true, false, true, true, false, false, false}},
  };
  for (const auto& r : rules)
    for (int tab = 0; tab < 7; ++tab)
      EXPECT_EQ(guild::TabAllowed(tab, r.rights), r.allowed[tab])
          << "rights " << r.rights << " tab " << tab;
  // The range of the tab number is checked too: numbers outside 0 to 6 are refused even when the
  // rights are unknown.
  EXPECT_FALSE(guild::TabAllowed(-1, -1));
  EXPECT_FALSE(guild::TabAllowed(7, -1));
}

TEST(GuildTabRules, CutOnCharacterKeepsDoubleByteCharactersWhole) {
  // "\xB0\xA1" is one character in code page 949.
  const int32_t saved = g_codePage;
  g_codePage = 949;
  EXPECT_EQ(guild::CutOnCharacter("abc", 2), "ab");
  // A limit of 2 would take "a" and the first half of the double-byte character, so the cut moves
  // back to 1. With a limit of 3 the whole character fits.
  EXPECT_EQ(guild::CutOnCharacter("a\xB0\xA1", 2), "a");
  EXPECT_EQ(guild::CutOnCharacter("a\xB0\xA1", 3), "a\xB0\xA1");
  EXPECT_EQ(guild::CutOnCharacter("ab", 23), "ab");
  g_codePage = saved;
}

TEST_F(GuildWindowTest, TheStripAndTheCloseButtonAreBuilt) {
  UIGuildWnd* w = OpenTab(0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_w, 400);
  EXPECT_EQ(w->m_h, 317);
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(w->m_tabLabels[i], nullptr);
    // The labels stand 66 apart, the same width the strip's hit test uses; changing one without
    // the other would make clicks miss their labels.
    EXPECT_EQ(w->m_tabLabels[i]->m_x, 3 + 66 * i);
    EXPECT_EQ(w->m_tabLabels[i]->m_y, 22);
    EXPECT_EQ(w->m_tabLabels[i]->m_fullText, GetMsgStr(340 + i));
  }
  const UIWindow* close = nullptr;
  // The window is searched by command id because the test has no member to reach the close button
  // by.
  for (const UIWindow* c : w->m_children)
    if (c->m_id == guild::kCloseId) close = c;
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->m_x, 400 - 14);
  EXPECT_EQ(close->m_y, 3);
  w->SendMsg(nullptr, UM_COMMAND, guild::kCloseId, 0, 0, 0);
  Flush();
  EXPECT_EQ(OpenGuildTab(), nullptr);
}

TEST_F(GuildWindowTest, AClickOnTheStripSwitchesTabsInPlace) {
  windowMgr.m_guildWndInfo = GuildWndInfo{{120, 60, 400, 317}, 0};
  UIGuildWnd* info = OpenTab(0);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_x, 120);
  EXPECT_EQ(info->m_y, 60);

  // x >= 396 is tab 6, refused; the open tab's own label does nothing.
  ClickAt(info, 397, 30);
  ClickAt(info, 20, 30);
  EXPECT_EQ(OpenGuildTab(), info);
  EXPECT_TRUE(mode.Of(MM_REQ_GUILD_INFO).empty());

  // 70 / 66 is 1, the member tab. Switching replaces the window: the information window goes away
  // and a window with another id takes its place at 120, 60.
  ClickAt(info, 70, 30);
  Flush();
  EXPECT_EQ(windowMgr.WindowOf(WID_GUILDINFOWND), nullptr);
  UIWindow* members = windowMgr.WindowOf(WID_GUILDMEMBERWND);
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(members->m_x, 120);
  EXPECT_EQ(members->m_y, 60);
  EXPECT_EQ(windowMgr.m_guildWndInfo.curTab, 0);  // stored by the tab that closed
}

TEST_F(GuildWindowTest, TabsOpenByTheMenuRights) {
  // The click's x gives the tab, and tab n has window id 60 + n: 340 is tab 5, id 65, and 270 is
  // tab 4, id 64. Where the rights refuse the tab, as for 70 under 0x10 or 140 under 0, the
  // information window, 60, stays open.
  const struct {
    int32_t rights;
    int clickX;
    int openAfter;  // window id
  } cases[] = {
      {-1, 340, 65}, {0x10, 70, 60}, {0x10, 270, 64}, {0x80, 340, 65}, {0, 200, 63}, {0, 140, 60},
  };
  for (const auto& c : cases) {
    g_guildInfo.m_tabAccess = c.rights;
    // Each turn starts from a record that passes the layout check, so what the previous case
    // stored when its tab closed has no effect.
    windowMgr.m_guildWndInfo = GuildWndInfo{{0, 34, 400, 317}, 0};
    UIGuildWnd* w = OpenTab(0);
    ASSERT_NE(w, nullptr);
    ClickAt(w, c.clickX, 25);
    Flush();
    EXPECT_NE(windowMgr.WindowOf(c.openAfter), nullptr) << c.rights << " " << c.clickX;
    windowMgr.DeleteWindow(WID_GUILDWND);
    Flush();
  }
}

TEST_F(GuildWindowTest, AnUnusableRecordOpensTabZeroAtItsDefault) {
  // A usable record must keep the window on the screen: 300 + 400 = 700 is beyond 640, and 200 +
  // 317 = 517 is beyond 480. Size and tab number must fit as well, or the whole record is dropped,
  // its tab included.
  const GuildWndInfo records[] = {
      {{300, 34, 400, 317}, 2},  // too far right for 640
      {{0, 200, 400, 317}, 2},   // too low for 480
      {{0, 34, 400, 300}, 2},    // another size
      {{0, 34, 400, 317}, 7},    // no such tab
  };
  for (const GuildWndInfo& r : records) {
    windowMgr.m_guildWndInfo = r;
    // The call returns null although a tab was made, so the window has to be looked up under the
    // tab's own id.
    EXPECT_EQ(windowMgr.MakeWindow(WID_GUILDWND), nullptr);
    UIWindow* w = windowMgr.WindowOf(WID_GUILDINFOWND);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_x, 0);
    EXPECT_EQ(w->m_y, 34);
    windowMgr.DeleteWindow(WID_GUILDWND);
    Flush();
  }
}

TEST_F(GuildWindowTest, AltGClosesAndReopensTheLastTabAtItsPlace) {
  // Without the basic information window, and without a guild, Alt+G does nothing.
  windowMgr.ProcessHotKey('G', kHotKeyFromCommandList);
  EXPECT_EQ(OpenGuildTab(), nullptr);
  // The two conditions are tried one at a time: first the information window is missing, then it
  // exists but the guild id is 0.
  windowMgr.MakeWindow(WID_BASICINFOWND);
  g_guildInfo.m_guildId = 0;
  windowMgr.ProcessHotKey('G', kHotKeyFromCommandList);
  EXPECT_EQ(OpenGuildTab(), nullptr);
  g_guildInfo.m_guildId = 77;

  for (int tab : {0}) {
    windowMgr.m_guildWndInfo = GuildWndInfo{{0, 34, 400, 317}, tab};
    windowMgr.ProcessHotKey('G', kHotKeyFromCommandList);
    UIGuildWnd* w = OpenGuildTab();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetTabIndex(), tab);
    // At 150, 90 the window ends at 550, 407, still inside 640 by 480. A place beyond the screen
    // would fail the record's check and reopen at the default.
    w->Move(150, 90);
    // Closing stores the place and the tab in the layout record, and the next Alt+G builds the
    // window from it.
    windowMgr.ProcessHotKey('G', kHotKeyFromCommandList);
    Flush();
    EXPECT_EQ(OpenGuildTab(), nullptr);
    windowMgr.ProcessHotKey('G', kHotKeyFromCommandList);
    w = OpenGuildTab();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetTabIndex(), tab);
    EXPECT_EQ(w->m_x, 150);
    EXPECT_EQ(w->m_y, 90);
    windowMgr.DeleteWindow(WID_GUILDWND);
    Flush();
  }
}

TEST_F(GuildWindowTest, EachTabAsksForItsPagesAndMarksThem) {
  const struct {
    int tab;
    std::vector<int> pages;
  } cases[] = {{0, {0, 1}}};
  for (const auto& c : cases) {
    for (const bool masterKnown : {true, false}) {
      // The reset clears the page marks and the rights, so the tab has to ask for everything
      // again. It clears the guild id too, which is why that is set right after.
      g_guildInfo.Reset();
      g_guildInfo.m_guildId = 77;
      g_guildInfo.m_masterName = masterKnown ? "Me" : "";
      mode.messages.clear();
      windowMgr.m_guildWndInfo.curTab = c.tab;
      windowMgr.MakeWindow(WID_GUILDWND);
      ASSERT_NE(OpenGuildTab(), nullptr);
      std::vector<int> expected = c.pages;
      // With the master's name unknown, page 0 is asked for once more ahead of the tab's own
      // pages, so tab 0 gives 0, 0, 1.
      if (!masterKnown) expected.insert(expected.begin(), 0);
      EXPECT_EQ(PagesAsked(), expected) << "tab " << c.tab;
      for (int page : c.pages) EXPECT_TRUE(g_guildInfo.IsPageRequested(page)) << page;
      // The rights are unknown after a reset: the tab asks for them.
      EXPECT_EQ(mode.Of(MM_REQ_GUILD_MENU).size(), 1u);
      windowMgr.DeleteWindow(WID_GUILDWND);
      Flush();
    }
  }
  // Once the rights are known, opening the tab no longer asks for them.
  g_guildInfo.m_tabAccess = 0xFF;
  mode.messages.clear();
  windowMgr.m_guildWndInfo.curTab = 0;
  windowMgr.MakeWindow(WID_GUILDWND);
  EXPECT_TRUE(mode.Of(MM_REQ_GUILD_MENU).empty());
}

TEST_F(GuildWindowTest, MapEntryMakesAndDeletesTheLastTab) {
  windowMgr.m_guildWndInfo.curTab = 0;
  windowMgr.MakeWindow(WID_GUILDWND);
  // WID_GUILDWND stands for whichever tab is open. Deleting it succeeds while there is one and
  // returns false once none is left, as the last check shows.
  EXPECT_TRUE(windowMgr.DeleteWindow(WID_GUILDWND));
  Flush();
  EXPECT_EQ(OpenGuildTab(), nullptr);
  EXPECT_EQ(PagesAsked(), (std::vector<int>{0, 1}));
  EXPECT_FALSE(windowMgr.DeleteWindow(WID_GUILDWND));
}

TEST(GuildScrollTable, RangesWheelAndRows) {
  // Member, skill and expulsion tables at the borders of their visible lines.
  const struct {
    int visible, entries, scrollable, wheelApplied;
  } cases[] = {{5, 5, 0, 0},   {5, 6, 1, 1},   {7, 7, 0, 0},   {7, 8, 1, 1},
               {11, 11, 0, 0}, {11, 12, 1, 1}, {11, 30, 1, 3}, {5, 0, 0, 0}};
  for (const auto& c : cases) {
    guild::ScrollTable t;
    t.m_visibleLines = c.visible;
    // Update sets m_scrollable to 1 or 0, not to the number of hidden entries: 30 entries on 11
    // lines also give 1.
    t.Update(c.entries);
    EXPECT_EQ(t.m_scrollable, c.scrollable) << c.visible << "/" << c.entries;
    // A negative wheel value scrolls down, so the step is positive: the smaller of 3 and one less
    // than the visible lines. A table whose entries all fit gives 0.
    const int step = t.WheelStep(-120);
    // Scroll returns the lines really moved. With 12 entries on 11 lines the step of 3 is cut to
    // 1; with 30 entries all 3 are applied. Scrolling back by the full step stops at the top and
    // returns the same number negated.
    EXPECT_EQ(t.Scroll(step, c.entries), c.wheelApplied) << c.visible << "/" << c.entries;
    EXPECT_EQ(t.Scroll(-step, c.entries), -c.wheelApplied);
    EXPECT_EQ(t.WheelStep(120), c.scrollable ? -std::min(c.visible - 1, 3) : 0);
  }

  // The member band: rows of 35 from y 81, x in (3, w - 14].
  guild::ScrollTable m;
  m.m_visibleLines = 5;
  m.m_bandTop = 81, m.m_bandBottom = 81 + 35 * 5, m.m_lineHeight = 35;
  m.Update(8);
  EXPECT_EQ(m.RowAt(10, 81, 400, 8), 0);
  EXPECT_EQ(m.RowAt(10, 116, 400, 8), 1);
  EXPECT_EQ(m.RowAt(10, 80, 400, 8), -1);
  EXPECT_EQ(m.RowAt(10, 256, 400, 8), -1);
  EXPECT_EQ(m.RowAt(3, 90, 400, 8), -1);
  // 400 - 14 = 386 is the last x that still hits a row, whereas the left border, 3, is already
  // outside.
  EXPECT_EQ(m.RowAt(386, 90, 400, 8), 0);
  EXPECT_EQ(m.RowAt(387, 90, 400, 8), -1);
  EXPECT_EQ(m.RowAt(10, 81 + 35 * 4, 400, 4), -1);  // past the last entry
  m.Scroll(3, 8);
  EXPECT_EQ(m.RowAt(10, 81, 400, 8), 3);
  EXPECT_EQ(m.IndexOfLine(4, 8), 7);
  EXPECT_EQ(m.IndexOfLine(5, 8), -1);
}

}  // namespace
