// The candidate window (page record, clamped count, the three layouts), the illustration window
// (folder fallback, refused names, styles, the five places, the close button) and the text panel.
#include <gtest/gtest.h>

#include "core/client_info.h"
#include "datakit/bitmap_writer.h"
#include "engine/font_cache.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "platform/testing/recording_fonts.h"
#include "session/tables/code_page_text.h"
#include "windows/misc/misc_box_fixture.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_illust_wnd.h"
#include "windows/misc/ui_numbered_list_wnd.h"

namespace misctest {
namespace {

// The font recorder is a member, so it is in place before SetUp empties the font cache and still
// alive when TearDown empties it again: fonts are made through it, and none of them stays cached.
class ImeIllustTest : public MiscBoxTest {
 protected:
  void SetUp() override {
    MiscBoxTest::SetUp();
    RegisterMiscWindows();
    g_fontCache.Clear();
    savedKind = g_languageKind;
  }
  void TearDown() override {
    g_languageKind = savedKind;
    MiscBoxTest::TearDown();
    g_fontCache.Clear();
    for (int id : {51, 52, 78, 85}) SetWindowFactory(id, nullptr);
  }
  // Fourteen candidates with the selection on the twelfth, as the window procedure pages them.
  UINumberedListWnd* ShowPage(int32_t count = 5) {
    const char* page[9] = {"j", "k", "l", "m", "n", "", "", "", ""};
    // Holds the selection within the page, the page and the last page counted from 0, and the
    // candidate count twice. With nine to a page, the twelfth candidate (index 11) is on page 1 at
    // place 2. The text array has nine pointers whatever the count says.
    const int32_t record[5] = {2, 1, 1, count, count};
    windowMgr.SendMsg(UIMGR_CANDIDATE, reinterpret_cast<intptr_t>(page),
                      reinterpret_cast<intptr_t>(record), 0, 0);
    return dynamic_cast<UINumberedListWnd*>(windowMgr.WindowOf(WID_NUMBEREDLISTWND));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& run : fonts.runs) out.push_back(run.Utf8());
    return out;
  }
  int32_t savedKind = 0;
  plat::testing::RecordingFonts fonts;
};

TEST_F(ImeIllustTest, CandidatePageInTheThreeLayouts) {
  // Japanese: a column with the page counter; its size follows the widest label.
  g_languageKind = 2;
  windowMgr.m_languageFlag = 1;
  UINumberedListWnd* w = ShowPage();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_count, 5);
  // The label "1 j" is three characters of 6, which makes the window 48 wide; at 20 a candidate
  // plus 14 it is 114 high.
  EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(3 * 6 + 8 + 22, 5 * 20 + 14));
  fonts.runs.clear();
  w->OnDraw();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1 j", "2 k", "3 l", "4 m", "5 n", "2 / 2"}));
  windowMgr.SendMsg(UIMGR_CANDIDATE_CLOSE, 0, 0, 0, 0);
  EXPECT_EQ(windowMgr.WindowOf(WID_NUMBEREDLISTWND), nullptr);
  NextInputPass();

  // Chinese: a row, the selected label red; the left arrow lit, the right one grey.
  g_languageKind = 3;
  windowMgr.m_languageFlag = 0;
  w = ShowPage();
  // Here the labels stand side by side: 5 times 26 plus 22 makes 152.
  EXPECT_EQ(w->m_w, 5 * (3 * 6 + 8) + 22);
  fonts.runs.clear();
  w->OnDraw();
  // Five runs are the labels alone: this layout draws no page counter.
  ASSERT_EQ(fonts.runs.size(), 5u);
  // A GDI colour has red in its low byte, so 0x0000FF is red. Run 2 is the selection from the
  // record.
  EXPECT_EQ(fonts.runs[2].colorRef, 0x0000FFu);
  EXPECT_EQ(fonts.runs[1].colorRef, 0u);
  EXPECT_EQ(uitest::PixelAt(w, 12, 18) & 0xFFFFFF, 0x709FFFu);  // 0xFF9F70 in GDI order
  EXPECT_EQ(uitest::PixelAt(w, w->m_w - 12, 18) & 0xFFFFFF, 0xD2D2D2u);

  // Another language kind: only the frame.
  g_languageKind = 7;
  fonts.runs.clear();
  w->OnDraw();
  EXPECT_TRUE(fonts.runs.empty());
}

TEST_F(ImeIllustTest, ACandidateCountPastNineIsClamped) {
  g_languageKind = 0;
  // The page array holds nine pointers, so a count of 40 taken as given would read past its end.
  UINumberedListWnd* w = ShowPage(40);
  EXPECT_EQ(w->m_count, 9);
  w = ShowPage(-3);
  EXPECT_EQ(w->m_count, 0);
  // The page counter of the largest page numbers a record can carry.
  g_languageKind = 2;
  // Pages are stored from 0 and drawn with 1 added. INT32_MAX + 1 does not fit in 32 bits, so the
  // sum has to be made in a wider type to give this text.
  w->m_page = w->m_lastPage = INT32_MAX;
  fonts.runs.clear();
  w->OnDraw();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"2147483648 / 2147483648"}));
}

class IllustTest : public ImeIllustTest {
 protected:
  void SetUp() override {
    ImeIllustTest::SetUp();
    std::vector<uint32_t> px(40 * 30, 0xFF336699);
    data.Write(std::string("texture/") + Utf8Folder("Illust") + "/npc.bmp",
               datakit::BitmapWriter::Bmp24(40, 30, px));
    // Same width as the other picture but another height, so the window's height tells which of
    // the two was loaded.
    std::vector<uint32_t> tall(40 * 50, 0xFF996633);
    data.Write(std::string("texture/") + Utf8Folder("cardbmp") + "/card.bmp",
               datakit::BitmapWriter::Bmp24(40, 50, tall));
    // The title bar pieces are 17 high, which is what turns the picture's 30 into 47 at place 3.
    std::vector<uint32_t> bar(12 * 17, 0xFF808080);
    for (const char* piece : {"titlebar_left.bmp", "titlebar_mid.bmp", "titlebar_right.bmp"})
      data.Write(std::string("texture/") + Utf8Folder("basic_interface") + "/" + piece,
                 datakit::BitmapWriter::Bmp24(12, 17, bar));
  }
  static std::string Utf8Folder(const char* sub) {
    return std::string(
               "\xEC\x9C\xA0\xEC\xA0\x80\xEC\x9D\xB8\xED\x84\xB0\xED\x8E\x98\xEC\x9D\xB4"
               "\xEC\x8A\xA4/") +
           sub;
  }
  UIIllustWnd* Show(const char* name) {
    auto* w = dynamic_cast<UIIllustWnd*>(windowMgr.MakeWindow(WID_ILLUSTWND));
    w->SendMsg(nullptr, UM_SHOW_PICTURE, reinterpret_cast<intptr_t>(name), 0, 0, 0);
    return w;
  }
};

TEST_F(IllustTest, PicturesComeFromIllustThenCardFoldersAndOnlyPlainNamesAreTaken) {
  UIIllustWnd* w = Show("npc.bmp");
  EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(40, 30));
  w = Show("card.bmp");  // same width, another height
  EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(40, 50));
  EXPECT_NE(w->m_pictureName.find("cardbmp"), std::string::npos);
  // Separators of both kinds, a drive colon and an inner "..": such a name is refused and the card
  // picture shown before stays.
  for (const char* bad : {"..\\npc.bmp", "../npc.bmp", "x/npc.bmp", "c:npc.bmp", "a\\..\\b.bmp"}) {
    w = Show(bad);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(40, 50)) << bad;
    EXPECT_EQ(w->m_pictureName.find(".."), std::string::npos) << bad;
  }
  w = Show("missing.bmp");
  EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(40, 50));
}

TEST_F(IllustTest, TheGameModePlacesThePictureAndItsCloseButtonHidesIt) {
  GameMode game;
  // The mode manager points at a local object from here on, so it is set back to the fixture's
  // mode at the end of the test.
  g_modeMgr.m_curMode = &game;
  g_modeMgr.m_curModeType = MT_GAME;
  struct Case {
    int32_t place;
    int x, y, h;
    bool hit;  // takes the mouse (title bar or close button)
  };
  // Places 0 to 2 put the picture's bottom edge at 480 (450 + 30). Places 3 and 4 centre it on y
  // 240: 240 - 15 = 225, and with the title bar 240 - 47 / 2 = 217 in whole numbers. Place 9
  // matches none of these and gives 140, 0.
  const Case cases[] = {{0, 180, 450, 30, false}, {1, 300, 450, 30, false},
                        {2, 420, 450, 30, false}, {3, 300, 217, 47, true},
                        {4, 300, 225, 30, true},  {9, 140, 0, 30, false}};
  for (const Case& c : cases) {
    // The message hands over name and place, and the update brings the window in line with them,
    // so both calls are needed. The name comes without its extension.
    game.SendMsg(MM_SHOW_IMAGE, reinterpret_cast<intptr_t>("npc"), c.place, 0);
    game.UpdateNpcImage();
    auto* w = dynamic_cast<UIIllustWnd*>(windowMgr.WindowOf(WID_ILLUSTWND));
    ASSERT_NE(w, nullptr) << c.place;
    EXPECT_EQ(std::make_tuple(w->m_x, w->m_y, w->m_h), std::make_tuple(c.x, c.y, c.h)) << c.place;
    EXPECT_EQ(w->IsHitTarget(), c.hit) << c.place;
    EXPECT_EQ(w->m_children.empty(), c.place != 3 && c.place != 4) << c.place;
  }
  // Place 3 again with its close button: the picture goes at the game mode's next frame.
  game.SendMsg(MM_SHOW_IMAGE, reinterpret_cast<intptr_t>("npc"), 3, 0);
  game.UpdateNpcImage();
  UIWindow* w = windowMgr.WindowOf(WID_ILLUSTWND);
  ASSERT_EQ(w->m_children.size(), 1u);
  EXPECT_EQ(w->m_children[0]->m_x, w->m_w - 16);
  w->SendMsg(nullptr, UM_COMMAND, UIIllustWnd::kIdClose, 0, 0, 0);
  game.UpdateNpcImage();
  EXPECT_EQ(windowMgr.WindowOf(WID_ILLUSTWND), nullptr);
  g_modeMgr.m_curMode = &mode;
  g_modeMgr.m_curModeType = MT_LOGIN;
}

TEST_F(ImeIllustTest, TextPanelFitsItsText) {
  auto* w = dynamic_cast<UITextPanelWnd*>(windowMgr.MakeWindow(WID_TEXTPANELWND));
  ASSERT_NE(w, nullptr);
  struct Case {
    const char* text;
    int width;
  };
  // The height does not depend on the text, and an empty text still gets a panel 34 wide.
  for (const Case& c : {Case{"", 34}, Case{"abcde", 56}, Case{"abcdefghij", 84}}) {
    w->SendMsg(nullptr, UM_SET_TEXT, reinterpret_cast<intptr_t>(c.text), 0, 0, 0);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(c.width, 34)) << c.text;
  }
  // A null text is ignored and the earlier one stays.
  w->SendMsg(nullptr, UM_SET_TEXT, 0, 0, 0, 0);
  EXPECT_EQ(w->m_text, "abcdefghij");
}

}  // namespace
}  // namespace misctest
