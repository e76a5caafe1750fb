// The world map: party areas from the party and the map position table, hover on strict insides,
// the preview and names boxes kept on screen, the area colours queued on the renderer, the view
// button and the refresh.
#include <gtest/gtest.h>

#include "core/mode_manager.h"
#include "datakit/bitmap_writer.h"
#include "engine/font_cache.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "game/game_mode.h"
#include "platform/testing/recording_fonts.h"
#include "session/session.h"
#include "support/recording_device_fixture.h"
#include "support/temp_data_folder.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/misc_windows.h"
#include "windows/misc/ui_world_map_wnd.h"

namespace {

PartyFriendInfo Member(const char* name, const char* map, int32_t state = 0) {
  PartyFriendInfo m;
  m.m_isValid = 1;
  m.m_name = name;
  m.m_mapName = map;
  m.m_state = state;
  return m;
}

class WorldMapTest : public qftest::RecordingDeviceTest {
 protected:
  // Read while the base SetUp creates the device, so width and height must have their final values
  // before that.
  plat::gpu::DeviceConfig Config() const override {
    plat::gpu::DeviceConfig c = RecordingDeviceTest::Config();
    c.displayWidth = c.clientWidth = width;
    c.displayHeight = c.clientHeight = height;
    return c;
  }
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    g_fontCache.Clear();
    // The global manager is rebuilt in place: each test gets a fresh one at the same address, and
    // existing references to the global stay valid.
    std::destroy_at(&windowMgr);
    std::construct_at(&windowMgr);
    RegisterMiscWindows();
    // The window's two pictures and the previews of the maps the tests hover.
    const std::string skin =
        "texture/\xEC\x9C\xA0\xEC\xA0\x80\xEC\x9D\xB8\xED\x84\xB0"
        "\xED\x8E\x98\xEC\x9D\xB4\xEC\x8A\xA4/";
    // The content of the pictures does not matter to these tests, so one small plain bitmap serves
    // for all.
    const std::vector<uint32_t> px(16 * 16, 0xFF446688);
    for (const char* name : {"titlebarmap.bmp", "worldmap.bmp", "map/aaa.bmp", "map/bbbbbb.bmp",
                             "map/corner.bmp", "map/prontera.bmp", "map/geffen.bmp"})
      data.Write(skin + name, datakit::BitmapWriter::Bmp24(16, 16, px));
    std::snprintf(mode.m_mapName, sizeof mode.m_mapName, "%s", "prontera.rsw");
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_GAME;
    char name[64] = "Self";
    g_session.SetCharName(name);
    Session& s = g_session;
    s.m_partyMembers.clear();
    // Layout pixels (1280 x 1024 under the 17-pixel bar) for the party areas.
    s.m_mapPosAreas = {{"prontera.rsw", {640, 512, 768, 640}},
                       {"geffen.rsw", {128, 128, 256, 256}},
                       {"izlude.rsw", {1152, 896, 1270, 1000}}};
    // Screen pixels for the hover: one group with two maps.
    s.m_mapPosGroups = {{{"aaa.rsw", {100, 100, 200, 150}}, {"bbbbbb.rsw", {100, 100, 300, 300}}}};
    // The key 0 ties this box to the first group. Hovering looks for maps only inside it.
    s.m_mapPosGroupBoxes = {{0, {50, 50, 400, 400}}};
  }
  void TearDown() override {
    // Windows go first, while the session tables, textures and device they may use still exist.
    windowMgr.RemoveAllWindows();
    g_session.m_partyMembers.clear();
    g_session.m_mapPosAreas.clear();
    g_session.m_mapPosGroups.clear();
    g_session.m_mapPosGroupBoxes.clear();
    // The mode is a member of the fixture, so the manager must not keep its address.
    g_modeMgr.m_curMode = nullptr;
    g_modeMgr.m_curModeType = MT_LOGIN;
    SetWindowFactory(WID_WORLDMAPWND, nullptr);
    g_fontCache.Clear();
    g_textureCache.DestroyAll();
    RecordingDeviceTest::TearDown();
  }
  UIWorldMapWnd* Open() {
    return dynamic_cast<UIWorldMapWnd*>(windowMgr.MakeWindow(WID_WORLDMAPWND));
  }
  // The colours of the solid rectangles the overlay queued, in order.
  std::vector<uint32_t> SolidColours() {
    std::vector<uint32_t> out;
    // Solid rectangles are told from pictures and text by the blank texture they use. All corners
    // share one colour, so the first vertex is enough.
    for (const auto& [key, face] : renderer_->m_transOverlayList)
      if (face->m_tex == &g_blankTexture) out.push_back(face->m_verts[0].diffuse);
    return out;
  }
  int width = 800, height = 600;
  qftest::TempDataFolder data;
  GameMode mode;
  plat::testing::RecordingFonts fonts;
};

// An empty party marks the player's own map, but a party whose members are all offline marks
// nothing. State 0 counts as online and 1 as offline.
TEST_F(WorldMapTest, AreasComeFromTheOnlineMembersOnMapsOfTheTable) {
  struct Case {
    const char* name;
    std::vector<PartyFriendInfo> party;
    std::vector<std::pair<std::string, std::vector<std::string>>> areas;
  };
  const Case cases[] = {
      {"no party", {}, {{"prontera.rsw", {"Self"}}}},
      {"three on one map",
       {Member("A", "geffen.rsw"), Member("B", "geffen.rsw"), Member("C", "geffen.rsw")},
       {{"geffen.rsw", {"A", "B", "C"}}}},
      {"offline and unknown maps",
       {Member("A", "izlude.rsw", 1), Member("B", "nowhere.rsw"), Member("C", "izlude.rsw"),
        Member("D", "prontera.rsw")},
       {{"izlude.rsw", {"C"}}, {"prontera.rsw", {"D"}}}},
      {"all offline", {Member("A", "izlude.rsw", 1)}, {}},
  };
  for (const Case& c : cases) {
    g_session.m_partyMembers.assign(c.party.begin(), c.party.end());
    // The old window is deleted and the deletion carried out, so that Open builds a new one from
    // this row's party.
    windowMgr.DeleteWindow(WID_WORLDMAPWND);
    windowMgr.ProcessInput();
    UIWorldMapWnd* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::make_pair(w->m_w, w->m_h), std::make_pair(800, 600));
    std::vector<std::pair<std::string, std::vector<std::string>>> got;
    for (const WorldMapArea& a : w->m_partyAreas) got.push_back({a.mapName, a.names});
    EXPECT_EQ(got, c.areas) << c.name;
  }
  // Scaled to the screen: x by 800 / 1280, y by 583 / 1024 below the bar.
  g_session.m_partyMembers = {Member("D", "prontera.rsw")};
  UIWorldMapWnd* w = Open();
  // A window from the last row may still be open with its old areas; the refresh makes it read the
  // party again.
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  ASSERT_EQ(w->m_partyAreas.size(), 1u);
  const MapPosRect& r = w->m_partyAreas[0].rect;
  // Left is 640 * 800 / 1280 = 400. Top is 17 + 512 * 583 / 1024 = 308.5, rounded to 309, and
  // bottom is 17 + 364.4, rounded to 381. The bar's 17 pixels are added after scaling.
  EXPECT_EQ(std::make_tuple(r.left, r.top, r.right, r.bottom), std::make_tuple(400, 309, 480, 381));

  // Not in the table: nothing marked.
  std::snprintf(mode.m_mapName, sizeof mode.m_mapName, "%s", "nowhere.rsw");
  g_session.m_partyMembers.clear();
  Open()->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_TRUE(Open()->m_partyAreas.empty());
}

TEST_F(WorldMapTest, HoverNeedsAStrictInsideAndTakesTheFirstMapByName) {
  UIWorldMapWnd* w = Open();
  struct Case {
    int x, y;
    const char* map;  // null: none
  };
  // The point 150,120 lies in both maps and goes to aaa; 150,200 is below aaa and 250,120 is right
  // of it. The others lie on a map's edge, on the group box's edge or outside the group.
  const Case cases[] = {{150, 120, "aaa.rsw"}, {150, 200, "bbbbbb.rsw"}, {250, 120, "bbbbbb.rsw"},
                        {100, 120, nullptr},   {300, 200, nullptr},      {50, 60, nullptr},
                        {450, 200, nullptr}};
  for (const Case& c : cases) {
    w->OnMouseMove(c.x, c.y);
    EXPECT_EQ(w->m_hoveredMap ? w->m_hoveredMap->mapName : "", c.map ? c.map : "")
        << c.x << "," << c.y;
  }
  // The party area (prontera at 400..480 x 309..382): its edge is outside.
  w->OnMouseMove(400, 350);
  EXPECT_EQ(w->m_hoveredPartyArea, nullptr);
  w->OnMouseMove(401, 350);
  ASSERT_NE(w->m_hoveredPartyArea, nullptr);
  EXPECT_EQ(w->m_hoveredPartyArea->mapName, "prontera.rsw");
}

TEST_F(WorldMapTest, LabelsAreCentredAndNeverStartLeftOfTheScreen) {
  EXPECT_EQ(UIWorldMapWnd::Label("abc.rsw"), "abc");
  // A name that is nothing but the extension is kept whole, as cutting it would leave an empty
  // label.
  EXPECT_EQ(UIWorldMapWnd::Label(".rsw"), ".rsw");
  // 100 + (100 - 20) / 2 = 140. In the next check the text is wider than the map, (20 - 60) / 2 =
  // -20, and is held at 0.
  EXPECT_EQ(UIWorldMapWnd::CentredX(20, {100, 0, 200, 0}), 140);
  EXPECT_EQ(UIWorldMapWnd::CentredX(60, {0, 0, 20, 0}), 0);
}

struct ScreenCase {
  int width, height;
};

class WorldMapBoxesTest : public WorldMapTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    // The size is set before the base SetUp, which creates the device from it.
    width = GetParam().width;
    height = GetParam().height;
    WorldMapTest::SetUp();
  }
};

TEST_P(WorldMapBoxesTest, PreviewAndNamesBoxesStayOnScreen) {
  Session& s = g_session;
  // A map in the bottom right corner, with three members standing on it.
  const MapPosRect corner{width - 60, height - 50, width - 5, height - 5};
  s.m_mapPosGroups = {{{"corner.rsw", corner}}};
  s.m_mapPosGroupBoxes = {{0, {0, 0, width, height}}};
  // This table is in layout pixels and gets scaled, unlike the screen rectangle above. At 800 x
  // 600 it becomes about 744..799 by 560..599, which overlaps the corner map.
  s.m_mapPosAreas = {{"corner.rsw", {1280 - 90, 1024 - 70, 1280 - 2, 1024 - 2}}};
  s.m_partyMembers = {Member("A", "corner.rsw"), Member("Self", "corner.rsw"),
                      Member("C", "corner.rsw")};
  UIWorldMapWnd* w = Open();
  ASSERT_EQ(w->m_partyAreas.size(), 1u);
  const MapPosRect a = w->m_partyAreas[0].rect;
  // The middle of the area lies inside the corner map too, so one move sets both hovers and both
  // boxes have to find room together.
  w->OnMouseMove((a.left + a.right) / 2, (a.top + a.bottom) / 2);
  ASSERT_NE(w->m_hoveredMap, nullptr);
  ASSERT_NE(w->m_hoveredPartyArea, nullptr);
  w->OnDraw();
  ASSERT_NE(w->m_previewBox, nullptr);
  ASSERT_NE(w->m_namesBox, nullptr);
  const MapPosRect& p = *w->m_previewBox;
  // At 800 x 600 the map starts at x 740, so the preview starts at 600; to the right of the map it
  // would leave the screen.
  EXPECT_EQ(p.left, corner.left - 140);  // moved left of the map
  EXPECT_EQ(p.bottom, height);           // pulled up to end at the bottom
  const WorldMapBox& n = *w->m_namesBox;
  EXPECT_LT(n.x + n.w, p.left);  // left of the preview
  EXPECT_GE(n.x, 0);
  EXPECT_LE(n.y + n.h, height);
  // The player's own name in its colour, the others white.
  std::vector<uint32_t> colours;
  for (const auto& run : fonts.runs)
    if (run.Utf8() == "Self" || run.Utf8() == "A") colours.push_back(run.colorRef);
  // One run in the player's colour is enough; the runs are not counted, as a text may be recorded
  // more than once.
  EXPECT_NE(std::find(colours.begin(), colours.end(), 0x8080F0u), colours.end());
}

INSTANTIATE_TEST_SUITE_P(Screens, WorldMapBoxesTest,
                         ::testing::Values(ScreenCase{800, 600}, ScreenCase{1024, 768}));

TEST_F(WorldMapTest, OverlayColoursFollowTheAreasAndRepeatAfterTwelve) {
  Session& s = g_session;
  s.m_mapPosAreas.clear();
  for (int i = 0; i < 14; ++i) {
    // Starting at 10 keeps each number at two digits, so sorting by name gives the same order as
    // sorting by number.
    const std::string map = "m" + std::to_string(10 + i) + ".rsw";
    s.m_mapPosAreas[map] = {10 + 80 * i, 100, 60 + 80 * i, 150};
    s.m_partyMembers.push_back(Member(("p" + std::to_string(i)).c_str(), map.c_str()));
  }
  UIWorldMapWnd* w = Open();
  ASSERT_EQ(w->m_partyAreas.size(), 14u);
  // Empties the queue so that only the faces of the next Render are counted.
  renderer_->ResetLists();
  windowMgr.Render();
  std::vector<uint32_t> want;
  // Areas 12 and 13 take colours 0 and 1 again.
  for (int k = 0; k < 14; ++k) want.push_back(UIWorldMapWnd::kAreaColors[k % 12]);
  EXPECT_EQ(SolidColours(), want);
  renderer_->ResetLists();

  // The all-maps view: no colours.
  w->SendMsg(nullptr, UM_COMMAND, UIWorldMapWnd::kIdView, 0, 0, 0);
  windowMgr.Render();
  EXPECT_TRUE(SolidColours().empty());
  renderer_->ResetLists();
  // A refresh goes back to the party view.
  w->SendMsg(nullptr, UM_REFRESH, 0, 0, 0, 0);
  EXPECT_FALSE(w->m_showAllMaps);
  windowMgr.Render();
  EXPECT_EQ(SolidColours().size(), 14u);
  renderer_->ResetLists();
}

TEST_F(WorldMapTest, TheStarMarksOnlyTheCurrentMapInThePartyView) {
  // Both maps have an area, but only prontera is the map the player is on, so one star is expected
  // and not two.
  g_session.m_partyMembers = {Member("A", "geffen.rsw"), Member("B", "prontera.rsw")};
  UIWorldMapWnd* w = Open();
  auto stars = [this] {
    int n = 0;
    for (const auto& run : fonts.runs)
      if (run.Utf8() == "\u2605" && run.colorRef == 0x8080F0u) ++n;  // not its outline
    return n;
  };
  fonts.runs.clear();
  w->OnDraw();
  EXPECT_EQ(stars(), 1);
  w->SendMsg(nullptr, UM_COMMAND, UIWorldMapWnd::kIdView, 0, 0, 0);
  // The runs pile up over draws; without clearing, the star of the first draw would be counted
  // again.
  fonts.runs.clear();
  w->OnDraw();
  EXPECT_EQ(stars(), 0);
}

}  // namespace
