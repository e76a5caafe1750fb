// The guild information tab: the tendency dot, the emblem files offered and what an upload sends
// for good and bad files, the relation lists' selection and menu, and the emblem button's place.
#include "windows/social/guild/ui_guild_info_wnd.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "datakit/bitmap_writer.h"
#include "session/tables/msg_string_table.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_list_box.h"
#include "windows/misc/ui_popup_menu_wnd.h"
#include "windows/misc/ui_text_list_wnd.h"
#include "windows/social/guild/guild_emblem_upload.h"
#include "windows/social/guild/guild_fixture.h"

namespace {

using qftest::GuildWindowTest;

// The tests write emblem files into the data folder, set the global guild state, send window
// messages straight to the information tab and read the requests recorded by the mode. The emblem
// button lists the files, and a choice comes back as a line number into that list; a good file is
// compressed and sent, and the guild's emblem is then asked for again. The relation tests
// right-click by coordinates and answer the popup menu with a message. Opening a tab through the
// fixture clears the recorded requests, so a test about creation has to open the window itself.
std::vector<uint8_t> Emblem(int w, int h, uint32_t seed = 1) {
  std::vector<uint32_t> px(size_t(w) * h);
  // The index is scattered over 24 bits, so the same size and seed give the same pixels on each
  // run: with seed 1, pixel 0 is 0 and pixel 1 is 0x3779B1.
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint32_t(i * 2654435761u * seed) & 0xFFFFFF;
  return datakit::BitmapWriter::Bmp24(w, h, px);
}

// Returns nothing when zlib reports an error. The 16 spare bytes let a slightly longer result come
// back at its true length, so that the comparison shows the difference.
std::vector<uint8_t> Inflate(const uint8_t* data, size_t size, size_t expected) {
  std::vector<uint8_t> out(expected + 16);
  // Goes in as the buffer's capacity and comes back as the number of bytes written.
  uLongf length = uLongf(out.size());
  if (uncompress(out.data(), &length, data, uLong(size)) != Z_OK) return {};
  out.resize(length);
  return out;
}

// The cases fit 42 pixels per 100 around (67, 232), with positive b going up. A value of 3 gives
// 1.26, cut to 1, hence (68, 231). For -3 the cut goes towards zero, to -1 and (66, 233); rounding
// down would give -2 and another pixel.
TEST(GuildTendency, DotFollowsTheValuesWithTruncation) {
  const struct {
    int32_t a, b;
    int x, y;
  } cases[] = {
      {0, 0, 67, 232},    {1, 1, 67, 232},   {3, 3, 68, 231},       {-3, -3, 66, 233},
      {100, 0, 109, 232}, {0, 100, 67, 190}, {-100, -100, 25, 274},
  };
  for (const auto& c : cases) {
    const guild::Point p = guild::TendencyDot(c.a, c.b);
    EXPECT_EQ(p.x, c.x) << c.a;
    EXPECT_EQ(p.y, c.y) << c.b;
  }
}

class GuildInfoTabTest : public GuildWindowTest {
 protected:
  std::filesystem::path EmblemFolder() const { return data->Root() / "emblem"; }
  // Creates the folder when it is missing and replaces a file of the same name. The stream closes
  // on return, so the bytes are written out before the tab looks.
  void WriteEmblem(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::filesystem::create_directories(EmblemFolder());
    std::ofstream out(EmblemFolder() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  UIGuildInfoWnd* Info() { return OpenTab<UIGuildInfoWnd>(0); }
  // The names window 26 offers, empty when it is not open.
  std::vector<std::string> Offered() const {
    auto* list = dynamic_cast<UITextListWnd*>(windowMgr.WindowOf(WID_TEXTLISTWND));
    if (!list || !list->m_listBox) return {};
    return list->m_listBox->m_items;
  }
};

TEST_F(GuildInfoTabTest, TheEmblemButtonOffersThePlainBmpFilesSorted) {
  UIGuildInfoWnd* w = Info();
  ASSERT_NE(w, nullptr);
  // No folder, then a folder without bitmaps: no list.
  w->SendMsg(nullptr, UM_COMMAND, UIGuildInfoWnd::kEmblemButtonId, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_TEXTLISTWND), nullptr);
  WriteEmblem("notes.txt", {1, 2, 3});
  // A folder whose name ends in .bmp must not be offered as a file.
  std::filesystem::create_directories(EmblemFolder() / "folder.bmp");
  w->SendMsg(nullptr, UM_COMMAND, UIGuildInfoWnd::kEmblemButtonId, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_TEXTLISTWND), nullptr);

  WriteEmblem("wolf.bmp", Emblem(24, 24));
  // The extension counts in either case, and the name is offered as it is written on disk.
  WriteEmblem("Bear.BMP", Emblem(24, 24));
  WriteEmblem("a\\b.bmp", Emblem(24, 24));  // a backslash would read as a folder
  std::filesystem::create_symlink(EmblemFolder() / "wolf.bmp", EmblemFolder() / "link.bmp");
  w->SendMsg(nullptr, UM_COMMAND, UIGuildInfoWnd::kEmblemButtonId, 0, 0, 0);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"Bear.BMP", "wolf.bmp"}));
  // The tab keeps the names it offered because the choice arrives as a line number, not as a name.
  EXPECT_EQ(w->m_emblemFiles, Offered());
  UIWindow* list = windowMgr.WindowOf(WID_TEXTLISTWND);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_x, w->m_x + 400 - 163 + 1);
  EXPECT_EQ(list->m_y, w->m_y + 86 + 1);
  EXPECT_EQ(list->m_w, 160);
  EXPECT_EQ(list->m_h, 32);
}

TEST_F(GuildInfoTabTest, OnlyA24By24BitmapIsUploadedAndTheEmblemIsAskedForAgain) {
  std::vector<uint8_t> big = Emblem(24, 24);
  // The added zeros leave the bitmap header as it was, so the size is the one thing wrong with
  // this file.
  big.resize(guild::kMaxEmblemFileBytes + 1, 0);  // still a 24 x 24 bitmap, past the cap
  std::vector<uint8_t> noisy = Emblem(24, 24);
  const std::vector<uint8_t> good = Emblem(24, 24);
  // A fixed seed keeps the added bytes, and so the packed size, the same on each run.
  std::mt19937 random(5);
  for (int i = 0; i < 1500; ++i) noisy.push_back(uint8_t(random()));
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool uploaded;
  } cases[] = {
      {"24x24", Emblem(24, 24), true},
      {"32x32", Emblem(32, 32), false},
      {"24x23", Emblem(24, 23), false},
      {"damaged", std::vector<uint8_t>(good.begin(), good.begin() + 300), false},
      {"empty", {}, false},
      {"over the cap", big, false},
      // Incompressible: goes out whole, bigger than one upload packet holds (the game mode drops
      // it there).
      {"noisy", noisy, true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(EmblemFolder());
    WriteEmblem("e.bmp", c.bytes);
    UIGuildInfoWnd* w = Info();
    ASSERT_NE(w, nullptr);
    w->SendMsg(nullptr, UM_COMMAND, UIGuildInfoWnd::kEmblemButtonId, 0, 0, 0);
    ASSERT_EQ(Offered(), std::vector<std::string>{"e.bmp"}) << c.what;
    w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 0, 0, 0, 0);
    std::vector<int32_t> ids;
    for (const auto& m : mode.messages) ids.push_back(m.id);
    if (c.uploaded) {
      // The order matters: the upload goes out first, then the request for the guild's emblem.
      ASSERT_EQ(ids, (std::vector<int32_t>{MM_REQ_UPLOAD_EMBLEM, MM_REQ_GUILD_EMBLEM})) << c.what;
      const auto& up = mode.messages[0];
      EXPECT_EQ(up.c, 77);
      // The upload carries the address of the packed bytes in a, their length in b and the guild
      // id in c; unpacked, they must equal the whole file, bytes after the bitmap included.
      EXPECT_EQ(Inflate(reinterpret_cast<const uint8_t*>(up.a), size_t(up.b), c.bytes.size()),
                c.bytes)
          << c.what;
    } else {
      // A refused file still leads to the emblem request, so that message alone does not tell that
      // an upload happened.
      EXPECT_EQ(ids, std::vector<int32_t>{MM_REQ_GUILD_EMBLEM}) << c.what;
    }
    EXPECT_EQ(mode.messages.back().a, 77);
    // The tab is closed and flushed so that the next case starts with a newly made one.
    windowMgr.DeleteWindow(WID_GUILDWND);
    Flush();
  }
  // The noisy file's upload is past the 2044 bytes one request carries.
  std::vector<uint8_t> packed;
  ASSERT_TRUE(guild::CompressEmblem(noisy.data(), noisy.size(), &packed));
  EXPECT_GT(packed.size(), 2044u);
}

TEST_F(GuildInfoTabTest, AChoiceOutsideTheListOrALinkSendsNoUpload) {
  WriteEmblem("e.bmp", Emblem(24, 24));
  UIGuildInfoWnd* w = Info();
  w->SendMsg(nullptr, UM_COMMAND, UIGuildInfoWnd::kEmblemButtonId, 0, 0, 0);
  // One file is offered, so 0 is the single valid line; the values below and above it send
  // nothing, not even the emblem request.
  for (int line : {-1, 1, 5}) w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, line, 0, 0, 0);
  EXPECT_TRUE(mode.messages.empty());
  // A file replaced by a link after the list was offered is not followed.
  std::filesystem::remove(EmblemFolder() / "e.bmp");
  // The link's target is a good 24 x 24 bitmap, so its content gives no ground for refusing it.
  WriteEmblem("real.bmp", Emblem(24, 24));
  std::filesystem::create_symlink(EmblemFolder() / "real.bmp", EmblemFolder() / "e.bmp");
  w->SendMsg(nullptr, UM_COMBOBOX_SELECTED, 0, 0, 0, 0);
  EXPECT_TRUE(mode.Of(MM_REQ_UPLOAD_EMBLEM).empty());
  EXPECT_EQ(mode.Of(MM_REQ_GUILD_EMBLEM).size(), 1u);
}

TEST_F(GuildInfoTabTest, TheEmblemButtonIsTheMastersAndFollowsARefresh) {
  g_guildInfo.m_canEditGuild = 0;
  UIGuildInfoWnd* w = Info();
  ASSERT_NE(w->m_editEmblemButton, nullptr);
  // Without the right the button still exists but is parked at the hidden place, which lets a
  // refresh bring it back without making the tab again.
  EXPECT_EQ(w->m_editEmblemButton->m_x, guild::kHiddenPlace);
  g_guildInfo.m_canEditGuild = 1;
  g_guildInfo.m_emblemVersion = 4;
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_EQ(w->m_editEmblemButton->m_x, 400 - w->m_editEmblemButton->m_w - 8);
  EXPECT_EQ(w->m_editEmblemButton->m_y, 69);
  EXPECT_EQ(w->m_emblemVersion, 4);
  std::string name;
  // The name depends on the guild id and the version, so the refresh has to renew it when the
  // version changes.
  g_session.GetEmblemFileName(&name, 77, 4);
  EXPECT_EQ(w->m_emblemFileName, name);
  EXPECT_TRUE(mode.Of(MM_REQ_GUILD_EMBLEM).empty());  // a refresh asks for nothing
}

TEST_F(GuildInfoTabTest, AMissingEmblemFileIsAskedForAtCreation) {
  g_guildInfo.m_emblemVersion = 3;
  // Opened by hand because OpenTab clears the messages and would drop the request this test looks
  // for.
  windowMgr.m_guildWndInfo.curTab = 0;
  windowMgr.MakeWindow(WID_GUILDWND);
  ASSERT_EQ(mode.Of(MM_REQ_GUILD_EMBLEM).size(), 1u);
  EXPECT_EQ(mode.Of(MM_REQ_GUILD_EMBLEM)[0].a, 77);
}

class GuildRelationsTest : public GuildInfoTabTest {
 protected:
  // The base setup resets the guild state, so the relations are added after it. Allies and hostile
  // guilds are mixed on purpose: a row number counts within its own relation, so Foe1 is second in
  // the list but hostile row 0.
  void SetUp() override {
    GuildInfoTabTest::SetUp();
    auto add = [](int32_t id, int32_t relation, const char* name) {
      g_guildInfo.m_relatedGuilds.push_back({id, relation, name});
    };
    add(11, 0, "Ally1");
    add(21, 1, "Foe1");
    add(12, 0, "Ally2");
    add(13, 0, "Ally3");
    add(14, 0, "Ally4");
    add(0, 1, "Foe2");
  }
  // The relation deletions sent, as (guild id, relation).
  std::vector<std::pair<intptr_t, intptr_t>> Deletions() const {
    std::vector<std::pair<intptr_t, intptr_t>> out;
    for (const auto& m : mode.Of(MM_REQ_GUILD_ALLY_REMOVE)) out.emplace_back(m.a, m.b);
    return out;
  }
};

TEST_F(GuildRelationsTest, ARightClickSelectsARowAndTheMenuDeletesItsRelation) {
  UIGuildInfoWnd* w = Info();
  const struct {
    int y;
    int ally, hostile;
    bool menu;
    std::vector<std::pair<intptr_t, intptr_t>> deleted;
  } cases[] = {
      {160, 0, -1, true, {{11, 0}}},
      {195, 2, -1, true, {{13, 0}}},  // the fourth ally is never reached
      {235, -1, 0, true, {{21, 1}}},
      {250, -1, 1, true, {}},   // a guild id of 0 is never deleted
      {270, -1, 2, false, {}},  // below the last hostile guild
  };
  for (const auto& c : cases) {
    mode.messages.clear();
    windowMgr.DeleteWindow(WID_POPUPMENUWND);
    Flush();
    // Both start at 1 so that each case shows one selection being set and the other cleared to -1.
    w->m_selectedAlly = 1, w->m_selectedHostile = 1;
    w->OnRBtnUp(210, c.y);
    EXPECT_EQ(w->m_selectedAlly, c.ally) << c.y;
    // In the last case this is 2, one past the two hostile guilds: the row is stored but gets no
    // menu.
    EXPECT_EQ(w->m_selectedHostile, c.hostile) << c.y;
    auto* menu = dynamic_cast<UIPopupMenuWnd*>(windowMgr.WindowOf(WID_POPUPMENUWND));
    ASSERT_EQ(menu != nullptr, c.menu) << c.y;
    if (!menu) continue;
    ASSERT_EQ(menu->m_entries.size(), 1u);
    EXPECT_EQ(menu->m_entries[0].text, GetMsgStr(351));
    EXPECT_EQ(menu->m_targetWndId, WID_GUILDINFOWND);
    w->SendMsg(menu, UM_POPUP_SELECTED, 0, 0, 0, 0);
    EXPECT_EQ(Deletions(), c.deleted) << c.y;
  }
  // Outside both bands and outside 200 < x < 288 nothing changes.
  w->m_selectedAlly = 2;
  w->OnRBtnUp(210, 215);
  w->OnRBtnUp(290, 160);
  EXPECT_EQ(w->m_selectedAlly, 2);
}

TEST_F(GuildRelationsTest, NoMenuForAMemberAndNoneWithoutRelations) {
  g_guildInfo.m_canEditGuild = 0;
  UIGuildInfoWnd* w = Info();
  w->OnRBtnUp(210, 160);
  EXPECT_EQ(w->m_selectedAlly, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_POPUPMENUWND), nullptr);
  // The choice is sent without any menu, as the tab has to check the right again before it
  // deletes.
  w->SendMsg(nullptr, UM_POPUP_SELECTED, 0, 0, 0, 0);
  EXPECT_TRUE(Deletions().empty());

  g_guildInfo.m_canEditGuild = 1;
  g_guildInfo.m_relatedGuilds.clear();
  w->OnRBtnUp(210, 160);
  EXPECT_EQ(w->m_selectedAlly, -1);
  EXPECT_EQ(windowMgr.WindowOf(WID_POPUPMENUWND), nullptr);
}

}  // namespace
