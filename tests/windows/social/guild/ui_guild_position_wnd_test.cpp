// The guild position tab: the tax and title rules of the request record, edits that follow the
// scrolled lines, a box being typed in that survives redraws, edits merged onto the refreshed
// positions, and the member's read-only table.
#include "windows/social/guild/ui_guild_position_wnd.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "windows/social/guild/guild_fixture.h"

namespace {

using qftest::GuildWindowTest;

// The rank is one above the id, which lets the tests tell the two fields apart in a record.
GuildPositionInfo Position(int32_t id, const std::string& title, int32_t tax = 0) {
  GuildPositionInfo p;
  p.m_positionId = id;
  p.m_rank = id + 1;
  p.m_title = title;
  p.m_tributePercent = tax;
  return p;
}

// The tax is read from the leading digits: "7x" gives 7 and "05" gives 5. Text that does not start
// with a digit gives 0, so a minus sign never yields a negative tax.
TEST(GuildPositionRules, TaxesAsTyped) {
  const struct {
    const char* text;
    int32_t tax;
  } cases[] = {{"12", 12}, {"7x", 7}, {"x", 0}, {"", 0}, {"05", 5}, {"-3", 0}};
  for (const auto& c : cases) EXPECT_EQ(guild::ParseTax(c.text), c.tax) << c.text;
}

TEST(GuildPositionRules, TheRecordCutsTheTitleOnACharacter) {
  // The code page is global and decides where a title may be cut, so it is saved here and set back
  // at the end for the tests that follow.
  const int32_t saved = g_codePage;
  g_codePage = 949;
  GuildPositionInfo p = Position(3, std::string(30, 'T'), 12);
  p.m_canInvite = 1;
  p.m_canPunish = 1;
  std::array<uint8_t, 40> r = guild::PositionRecord(p);
  // The record starts with four little-endian 32-bit fields: id 3, rights, rank 4 and tax 12.
  // Invite is bit 0x01 and punish is bit 0x10, so both together give 0x11.
  const uint8_t head[16] = {3, 0, 0, 0, 0x11, 0, 0, 0, 4, 0, 0, 0, 12, 0, 0, 0};
  EXPECT_TRUE(std::equal(head, head + 16, r.begin()));
  // The title has the 24 bytes from offset 16 to 39. At most 23 are used, so 30 letters are cut to
  // 23 and the last byte stays zero to end the string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 16)), std::string(23, 'T'));
  EXPECT_EQ(r[39], 0);
  // A double-byte character across byte 23 is left out whole.
  std::string wide = "ab";
  // This makes 2 + 12 * 2 = 26 bytes. A cut at 23 would keep "ab", ten whole characters and half
  // of the eleventh, so the title has to stop at 22.
  for (int i = 0; i < 12; ++i) wide += "\xB0\xA1";
  p.m_title = wide;
  p.m_canPunish = 0;
  r = guild::PositionRecord(p);
  EXPECT_EQ(r[4], 0x01);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 16)), wide.substr(0, 22));
  g_codePage = saved;
}

class GuildPositionTabTest : public GuildWindowTest {
 protected:
  // Id, list index, title number and tax are all the same number, so a wrong value in a check
  // tells which position it came from.
  void SetPositions(int count) {
    g_guildInfo.m_positions.clear();
    for (int i = 0; i < count; ++i)
      g_guildInfo.m_positions.push_back(Position(i, "P" + std::to_string(i), i));
  }
  UIGuildPositionWnd* Positions() { return OpenTab<UIGuildPositionWnd>(2); }
  // Types into a box and presses Enter in it.
  static void Enter(UIGuildPositionWnd* w, UIGuildListCtrl* box, const char* text) {
    box->SetText(text);
    // Setting the text alone changes no position; the edit is taken over when the box gets
    // UM_ENTER.
    box->SendMsg(nullptr, UM_ENTER, 0, 0, 0, 0);
    (void)w;
  }
  // Unpacks the record stored for a position, reversing the layout checked above. With no edit
  // stored for the id, at() throws and the test fails.
  static GuildPositionInfo Sent(int32_t id) {
    const auto& r = g_guildInfo.m_pendingPositionEdits.at(id);
    GuildPositionInfo p;
    auto u32 = [&r](size_t at) {
      // The bytes are put together lowest first. The top one is widened to unsigned before the
      // shift, because shifting it as an int could run into the sign bit.
      return int32_t(r[at] | r[at + 1] << 8 | r[at + 2] << 16 | uint32_t(r[at + 3]) << 24);
    };
    p.m_positionId = u32(0);
    p.m_canInvite = (u32(4) & 1) != 0;
    p.m_canPunish = (u32(4) & 0x10) != 0;
    p.m_rank = u32(8);
    p.m_tributePercent = u32(12);
    p.m_title = reinterpret_cast<const char*>(r.data() + 16);
    return p;
  }
};

TEST_F(GuildPositionTabTest, EditsApplyToTheEntryShownOnTheirLine) {
  SetPositions(14);
  UIGuildPositionWnd* w = Positions();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_table.m_selected, 0);
  EXPECT_EQ(w->m_table.m_scrollable, 1);
  EXPECT_EQ(w->SendMsg(w->m_table.m_scrollBar, UM_SCROLL_V, 3, 0, 0, 0), 3);
  Enter(w, w->m_taxEdits[0], "12");
  Enter(w, w->m_titleEdits[1], "Elder");
  w->m_expelBoxes[2]->OnLBtnDown(1, 1);
  ASSERT_EQ(w->m_pendingEdits.size(), 3u);
  EXPECT_EQ(w->m_positions[3].m_tributePercent, 12);
  EXPECT_EQ(w->m_positions[4].m_title, "Elder");
  EXPECT_EQ(w->m_positions[5].m_canPunish, 1u);
  EXPECT_EQ(w->m_positions[0].m_tributePercent, 0);
  // The OK button moves to its visible place, x 339, once there are pending edits.
  EXPECT_EQ(w->m_okButton->m_x, 400 - 61);

  // Unticking and ticking again keeps the position's edit.
  w->m_expelBoxes[2]->OnLBtnDown(1, 1);
  w->m_expelBoxes[2]->OnLBtnDown(1, 1);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  ASSERT_EQ(mode.Of(MM_REQ_CHANGE_POSITION_INFO).size(), 1u);
  // OK turns the window's edits into records in the guild info, keyed by position id, and sends
  // one request for all three. The window's own list is then empty and the button is parked again.
  ASSERT_EQ(g_guildInfo.m_pendingPositionEdits.size(), 3u);
  EXPECT_EQ(Sent(3).m_tributePercent, 12);
  EXPECT_EQ(Sent(4).m_title, "Elder");
  EXPECT_EQ(Sent(5).m_canPunish, 1u);
  EXPECT_TRUE(w->m_pendingEdits.empty());
  EXPECT_EQ(w->m_okButton->m_x, guild::kHiddenPlace);
}

TEST_F(GuildPositionTabTest, ABoxBeingTypedInSurvivesRedrawsUntilTheLineMoves) {
  SetPositions(14);
  UIGuildPositionWnd* w = Positions();
  UIGuildListCtrl* typing = w->m_titleEdits[1];
  typing->SetText("Half typ");
  // The focus marks the box as being typed in, so the refresh and the draw below leave its text
  // alone.
  windowMgr.SetFocus(typing);
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  w->OnDraw();
  EXPECT_STREQ(typing->GetText(), "Half typ");
  EXPECT_EQ(windowMgr.GetFocus(), typing);
  EXPECT_STREQ(w->m_titleEdits[2]->GetText(), "P2");  // the others show the stored titles
  // Not entered: nothing is pending. A scroll ends the typing and the box shows the title.
  EXPECT_TRUE(w->m_pendingEdits.empty());
  w->SendMsg(w->m_table.m_scrollBar, UM_SCROLL_V, 1, 0, 0, 0);
  EXPECT_EQ(windowMgr.GetFocus(), nullptr);
  w->OnDraw();
  EXPECT_STREQ(typing->GetText(), "P2");
}

TEST_F(GuildPositionTabTest, OkAfterARefreshSendsTheServersValuesForUntouchedFields) {
  SetPositions(3);
  UIGuildPositionWnd* w = Positions();
  Enter(w, w->m_taxEdits[1], "7x");
  // The server renames position 1 and gives it the invite right meanwhile.
  auto it = std::next(g_guildInfo.m_positions.begin());
  it->m_title = "Renamed";
  it->m_canInvite = 1;
  // The refresh takes the stored positions again and lays the pending edits over them, so the new
  // title and right appear next to the typed tax.
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(w->m_positions[1].m_title, "Renamed");
  EXPECT_EQ(w->m_positions[1].m_tributePercent, 7);  // the edit is still shown
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  // The record is built from the merged position. Had the edit kept the whole old position, OK
  // would send "P1" back and undo the rename.
  const GuildPositionInfo sent = Sent(1);
  EXPECT_EQ(sent.m_title, "Renamed");
  EXPECT_EQ(sent.m_canInvite, 1u);
  EXPECT_EQ(sent.m_tributePercent, 7);
  EXPECT_EQ(sent.m_rank, 2);
}

TEST_F(GuildPositionTabTest, AMemberSeesLabelsOnly) {
  // The right is taken away before the tab opens, because it decides whether edit boxes or labels
  // are built.
  g_guildInfo.m_canEditGuild = 0;
  SetPositions(2);
  UIGuildPositionWnd* w = Positions();
  for (int i = 0; i < UIGuildPositionWnd::kLines; ++i) {
    EXPECT_EQ(w->m_titleEdits[i], nullptr);
    EXPECT_EQ(w->m_taxEdits[i], nullptr);
    EXPECT_EQ(w->m_inviteBoxes[i], nullptr);
    EXPECT_NE(w->m_titleLabels[i], nullptr);
  }
  w->OnDraw();
  EXPECT_EQ(w->m_titleLabels[1]->m_fullText, "P1");
  EXPECT_EQ(w->m_taxLabels[1]->m_fullText, "1 %");
  EXPECT_EQ(w->m_titleLabels[1]->m_x, 59);
  // Only two positions exist, so the third line is unused and its label is parked at the hidden
  // place.
  EXPECT_EQ(w->m_titleLabels[2]->m_x, guild::kHiddenPlace);
  // Both commands arrive without a control behind them; a member's window must neither collect an
  // edit nor send a request.
  w->SendMsg(nullptr, UM_COMMAND, ID_CHECKBOX, 1, 0, 0);
  w->SendMsg(nullptr, UM_COMMAND, ID_OK, 0, 0, 0);
  EXPECT_TRUE(w->m_pendingEdits.empty());
  EXPECT_TRUE(mode.Of(MM_REQ_CHANGE_POSITION_INFO).empty());
}

}  // namespace
