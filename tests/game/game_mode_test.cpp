// GameMode on fakes: map entry's first requests as the scripted server receives them, the message
// hub's pass-through set and local messages, the colour and fog tables by map name, the
// per-account name-balloon setting and the outdoor and indoor camera pairs.
#include "game/game_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/app_globals.h"
#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "effect/weather_manager.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode_messages.h"
#include "game/requests/request_writer.h"
#include "login/login_mode.h"
#include "net/server_connection.h"
#include "platform/settings.h"
#include "platform/testing/fake_clock.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "support/message_box_script.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

using qftest::Bytes;
using qftest::ScriptedServer;

TEST(GameModeMessages, IdsWithoutACaseGoOnToTheBase) {
  struct Case {
    int32_t id;
    bool passed;
  };
  const Case cases[] = {{0, true},    {1, false},   {2, true},    {3, true},   {8, true},
                        {9, false},   {30, true},   {42, true},   {75, true},  {168, true},
                        {176, true},  {202, true},  {223, false}, {224, true}, {260, true},
                        {261, false}, {270, false}, {271, false}, {272, true}, {-5, true}};
  for (const Case& c : cases) EXPECT_EQ(GameMode::IsPassedOnMessage(c.id), c.passed) << c.id;
  GameMode mode;
  mode.SendMsg(MM_SCREENSHOT, 0, 0, 0);  // the base's own message still works in the game mode
  EXPECT_EQ(mode.m_screenshotRequest, 1);
}

TEST(GameModeMessages, LocalMessages) {
  GameMode mode;
  std::snprintf(mode.m_mapName, sizeof mode.m_mapName, "prt_fild08.rsw");
  const char* name = nullptr;
  EXPECT_EQ(mode.SendMsg(MM_GET_MAP_NAME, reinterpret_cast<intptr_t>(&name), 0, 0), 1);
  EXPECT_STREQ(name, "prt_fild08.rsw");

  // Picture names come from packets: only plain data names, ".bmp" added when missing.
  struct Image {
    const char* name;
    const char* kept;  // null: ignored
  };
  const Image images[] = {{"kafra_01", "kafra_01.bmp"},
                          {"kafra_02.bmp", "kafra_02.bmp"},
                          {"KAFRA_03.BMP", "KAFRA_03.BMP"},
                          {"..\\..\\etc\\passwd", nullptr},
                          {"c:\\windows\\x", nullptr}};
  for (const Image& im : images) {
    mode.m_npcImageName = "before";
    mode.SendMsg(MM_SHOW_IMAGE, reinterpret_cast<intptr_t>(im.name), 2, 0);
    EXPECT_EQ(mode.m_npcImageName, im.kept ? im.kept : "before") << im.name;
  }
  EXPECT_EQ(mode.m_npcImagePos, 2);

  mode.SendMsg(MM_QUEUE_GUILD_EMBLEM, 0, 0, 0);  // a 0 would stall the queue
  mode.SendMsg(MM_QUEUE_GUILD_EMBLEM, 42, 0, 0);
  EXPECT_EQ(mode.m_emblemRequestQueue, (std::set<int32_t>{42}));

  mode.m_heldTargetId = mode.m_heldPlayerTargetId = 9;
  mode.SendMsg(MM_SET_ATTACK_FLAG, 1, 0, 0);
  EXPECT_EQ(mode.m_heldTargetId, 9);
  mode.SendMsg(MM_SET_ATTACK_FLAG, 0, 0, 0);
  EXPECT_EQ(mode.m_heldTargetId, 0);
  EXPECT_EQ(mode.m_heldPlayerTargetId, 0);

  mode.SendMsg(MM_SET_GUILD_MARK, 5, 10, 20);
  EXPECT_EQ(mode.m_guildMemberMarks.at(5).colour, 0xFFFFA6D2u);
  mode.SendMsg(MM_CLEAR_GUILD_MARKS, 0, 0, 0);
  EXPECT_TRUE(mode.m_guildMemberMarks.empty());

  mode.m_skillUseMode = 3;
  mode.m_skillUseLevel = 7;
  EXPECT_EQ(mode.SendMsg(MM_GET_SKILL_USE_MODE, 0, 0, 0), 3);
  EXPECT_EQ(mode.SendMsg(MM_GET_SKILL_USE_LEVEL, 0, 0, 0), 7);
  for (int32_t noop : {39, 98, 111, 173, 174}) EXPECT_EQ(mode.SendMsg(noop, 1, 2, 3), 0);
}

TEST(GameModeTables, BackgroundColourAndFogKindByMapName) {
  struct Case {
    const char* map;
    uint32_t colour;
    int32_t fog;
  };
  const Case cases[] = {
      {"yuno.rsw", 0xFF99CCFF, 1},
      {"que_qsch03.rsw", 0xFF99CCFF, 2},
      {"que_qsch06.rsw", 0, -1},
      {"gonryun.rsw", 0xFF6699CC, 1},
      {"thana_boss.rsw", 0xFFE0D5C2, 5},
      {"einbroch.rsw", 0, 3},
      {"airplane_01.rsw", 0xFF99CCFF, 4},
      {"gef_fild07.rsw", 0, 0},
      {"0015@tower.rsw", 0xFF330033, 8},
      {"0016@tower.rsw", 0, 7},
      {"prontera.rsw", 0, -1},
      {"5@tower", 0, -1},  // too short for the copy rule
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameMode::MapBackgroundColour(c.map), c.colour) << c.map;
    EXPECT_EQ(GameMode::MapFogKind(c.map), c.fog) << c.map;
  }
}

class GameModeSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::UseSettingsStore(&store_);
    std::snprintf(g_session.m_loginId, sizeof g_session.m_loginId, "%s", "hero\\..\\x/y");
  }
  void TearDown() override {
    plat::UseSettingsStore(nullptr);
    g_session.m_loginId[0] = 0;
  }
  plat::SettingsStore store_;
};

TEST_F(GameModeSettings, NameBalloonPositionIsKeptPerAccount) {
  // The account name cannot lead to another key.
  const std::string key = GameMode::NameBalloonKey(g_session.m_loginId);
  const std::string tail = "\\NameBaloon\\hero_.._x_y";
  ASSERT_GE(key.size(), tail.size());
  EXPECT_EQ(key.substr(key.size() - tail.size()), tail);
  struct Case {
    uint32_t stored;
    int32_t loaded;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(store_.CreateKey(plat::Hive::kLocalMachine, key));
    ASSERT_TRUE(store_.Set(plat::Hive::kLocalMachine, key, "POS", plat::ValueType::kDword,
                           &c.stored, sizeof c.stored));
    GameMode mode;
    mode.m_nameBalloonPos = 3;
    mode.LoadNameBalloonPos();
    EXPECT_EQ(mode.m_nameBalloonPos, c.loaded) << c.stored;
  }
  GameMode mode;
  mode.m_nameBalloonPos = 1;
  mode.SaveNameBalloonPos();
  mode.m_nameBalloonPos = 0;
  mode.LoadNameBalloonPos();
  EXPECT_EQ(mode.m_nameBalloonPos, 1);
}

TEST(GameModeCamera, OutdoorAndIndoorPairsStayApart) {
  g_outdoorCamera = {-50, 350};
  g_indoorCamera = {-40, 260};
  g_session.m_indoorMaps = {"prt_in.rsw"};
  struct Case {
    const char* map;
    float pitch, distance, yaw;
  };
  // Indoor maps keep a half-range of 10 and a distance limit of 300; outdoor 20 and 400.
  const Case cases[] = {{"prt_in.rsw", -40, 260, 45}, {"prontera.rsw", -50, 350, 0}};
  for (const Case& c : cases) {
    GameMode mode;
    World world;
    View view;
    mode.m_world = &world;
    mode.m_view = &view;
    view.Reset();
    std::snprintf(mode.m_mapName, sizeof mode.m_mapName, "%s", c.map);
    mode.SetupCamera();
    EXPECT_EQ(view.m_pitch, c.pitch) << c.map;
    EXPECT_EQ(view.m_targetDistance, c.distance) << c.map;
    EXPECT_EQ(view.m_yaw, c.yaw) << c.map;
    // Leaving the map stores the camera into its own pair only.
    const CameraPair outdoor = g_outdoorCamera, indoor = g_indoorCamera;
    view.m_pitch = -30;
    view.m_distance = 240;
    mode.StoreCamera();
    const CameraPair& mine = mode.m_isOutdoor ? g_outdoorCamera : g_indoorCamera;
    const CameraPair& other = mode.m_isOutdoor ? g_indoorCamera : g_outdoorCamera;
    EXPECT_EQ(mine.pitch, -30);
    EXPECT_EQ(mine.distance, 240);
    EXPECT_EQ(other.pitch, mode.m_isOutdoor ? indoor.pitch : outdoor.pitch);
    EXPECT_EQ(other.distance, mode.m_isOutdoor ? indoor.distance : outdoor.distance);
    g_outdoorCamera = {-50, 350};
    g_indoorCamera = {-40, 260};
  }
  // Clamped into the ranges: an outdoor pitch of -80 becomes -65, a distance of 900 becomes 400.
  g_outdoorCamera = {-80, 900};
  GameMode mode;
  View view;
  mode.m_view = &view;
  std::snprintf(mode.m_mapName, sizeof mode.m_mapName, "prontera.rsw");
  mode.SetupCamera();
  EXPECT_EQ(view.m_pitch, -65);
  EXPECT_EQ(view.m_distance, 400);
  g_outdoorCamera = {};
  g_indoorCamera = {};
  g_session.m_indoorMaps.clear();
}

// Map entry tells the server the map is loaded, then asks for the time, as the scripted server
// receives them.
TEST(GameModeEntry, EnterMapSendsMapLoadedThenTheTimeRequest) {
  ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  plat::testing::FakeClock clock{50000};
  GameMode mode;
  mode.EnterMap();
  ASSERT_TRUE(server.WaitForBytes(2 + 8));
  const std::vector<Bytes> sent = server.ReceivedPackets();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Bytes{0x7D, 0x00}));
  ASSERT_EQ(sent[1].size(), 8u);
  EXPECT_EQ(ReadU16(sent[1].data()), 0x0089);
  EXPECT_EQ(ReadU32(sent[1].data() + 4), 50000u);
  EXPECT_EQ(mode.m_lastTimeReq, 50000u);
  EXPECT_EQ(mode.m_isTimeReqForced, 0);
  EXPECT_EQ(mode.m_lastWearEquipTime, 48000u);
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
}

}  // namespace

namespace {

// A lost connection locks the world's clicks, closes, tells the player and goes back to the login
// screen; the popup name message fills the whisper window's two entries.
TEST(GameModeMessages, DisconnectAndPopupName) {
  GameMode mode;
  g_loginStartState = 0;
  g_modeMgr.ChangeMode(MT_GAME, "before.rsw");
  mode.SendMsg(MM_DISCONNECTED, 0, 0, 0);
  EXPECT_EQ(mode.m_actionLock, 1);
  EXPECT_EQ(g_loginStartState, LOGINSTATE_LOGIN);
  EXPECT_EQ(g_modeMgr.m_nextModeType, MT_LOGIN);
  EXPECT_STREQ(g_modeMgr.m_nextMapName, "login.rsw");
  g_loginStartState = 0;

  mode.SendMsg(MM_SET_POPUP_MENU_NAME, reinterpret_cast<intptr_t>("Alice"), 0, 0);
  EXPECT_EQ(mode.m_popupMenuName, "Alice");
  EXPECT_EQ(mode.m_popupMenuIds, (std::vector<int32_t>{11, 21}));
}

}  // namespace

namespace {

// The camera limits of the drag and the wheel: pitch -45 +- 20 outdoors (10 indoors) with the
// upper end at H - 70, or H - 45 with Ctrl while the distance is at most 400; distance 230 to 400
// outdoors, 300 indoors; a map's view point replaces both.
TEST(GameModeCamera, DragAndWheelLimits) {
  struct Pitch {
    bool outdoor, ctrl;
    float distance, in, out;
  };
  const Pitch pitches[] = {
      {true, false, 300, -80, -65},  {true, false, 300, -40, -50}, {true, true, 300, -40, -40},
      {true, true, 300, -10, -25},   {true, true, 450, -40, -50},  {false, false, 300, -40, -60},
      {false, false, 300, -70, -60}, {false, true, 300, -20, -35}, {false, true, 300, -56, -55},
  };
  GameMode mode;
  View view;
  mode.m_view = &view;
  for (const Pitch& p : pitches) {
    mode.m_isOutdoor = p.outdoor;
    view.m_targetDistance = p.distance;
    float pitch = p.in;
    mode.ClampPitch(&pitch, p.ctrl);
    EXPECT_EQ(pitch, p.out) << p.outdoor << p.ctrl << " " << p.in;
  }
  struct Distance {
    bool outdoor;
    float in, out;
  };
  const Distance distances[] = {
      {true, 100, 230}, {true, 500, 400}, {false, 350, 300}, {false, 250, 250}};
  for (const Distance& d : distances) {
    mode.m_isOutdoor = d.outdoor;
    float distance = d.in;
    mode.ClampDistance(&distance);
    EXPECT_EQ(distance, d.out) << d.outdoor << " " << d.in;
  }
  // A view point: distance within entry 0 .. entry 0 + entry 1, pitch within entries 7 .. 6.
  mode.m_hasViewPoint = 1;
  const int16_t vp[9] = {200, 100, 250, -10, 10, 0, -30, -60, -40};
  std::copy(vp, vp + 9, mode.m_viewPoint);
  float distance = 500, pitch = -80;
  mode.ClampDistance(&distance);
  mode.ClampPitch(&pitch, false);
  EXPECT_EQ(distance, 300);
  EXPECT_EQ(pitch, -60);
  mode.m_view = nullptr;
}

}  // namespace

namespace {

// The first map entry after login resets the guild and shows the welcome line; every entry
// clears the stat bonuses, empties the item lists of the last map and forgets the companions;
// the weather's light-map byte stays as /lightmap left it (only OnInit turns it on).
TEST(GameModeEntry, FirstEntryAfterLoginAndEveryEntry) {
  plat::testing::FakeClock clock{60000};
  GameMode mode;
  g_session.m_statBonus = {1, 2, 3, 4, 5, 6};
  ItemInfo potion;
  potion.m_itemIndex = 3;
  potion.SetItemName(501);
  g_session.AddInventoryItem(potion);
  g_session.m_homun.actorId = 9001;
  g_session.m_homun.inSight = 1;
  g_session.m_merc.actorId = 9002;
  g_guildInfo.m_guildId = 77;
  g_isFirstMapEntry = 1;
  g_weather.m_modelGroundLight = false;
  mode.EnterMap();
  EXPECT_FALSE(g_weather.m_modelGroundLight);
  g_weather.m_modelGroundLight = true;
  EXPECT_EQ(g_isFirstMapEntry, 0);
  EXPECT_EQ(g_guildInfo.m_guildId, 0);
  EXPECT_FALSE(g_session.HasInventoryItem(3));
  EXPECT_EQ(g_session.m_statBonus, (decltype(g_session.m_statBonus){}));
  EXPECT_EQ(g_session.m_homun.actorId, 0);
  EXPECT_EQ(g_session.m_homun.inSight, 0);
  EXPECT_EQ(g_session.m_merc.actorId, 0);
  // A later entry keeps the guild; the rooms' signs went with the old world.
  g_guildInfo.m_guildId = 77;
  mode.m_chatRoomSigns[5] = 4444;
  mode.m_chatRoomSignInfo[5].m_chatRoomTitle = "Tea";
  mode.EnterMap();
  EXPECT_EQ(g_guildInfo.m_guildId, 77);
  EXPECT_TRUE(mode.m_chatRoomSigns.empty());
  EXPECT_TRUE(mode.m_chatRoomSignInfo.empty());
  g_guildInfo.Reset();
  GetServerConnection()->ResetBuffers();
}

}  // namespace

namespace {

// A game mode that keeps the chat lines it shows.
class LineMode : public GameMode {
 public:
  void SendChatMsg(int message, const std::string& text, uint32_t colour, int, intptr_t) override {
    if (message == UIMGR_CHATLINE) lines.emplace_back(text, colour);
  }
  std::vector<std::pair<std::string, uint32_t>> lines;
};

// A new map (maybe on another map server): the names blocked by name are blocked again, the
// full 24 bytes of each name sent; an administrator saving chat is told it goes on; the weather's
// light-map byte starts on; the carried weight and its limit start at 0 until the new server
// sends them; leaving closes the chat log.
TEST_F(GameModeSettings, MapStartBlocksTheExcludedNamesAgainAndTellsTheChatSaver) {
  const auto savedService = g_clientInfo.m_serviceType;
  const auto savedAccount = g_session.m_accountId;
  g_clientInfo.m_serviceType = SERVICE_KOREA;
  g_session.m_accountId = 2000001;
  plat::SettingsKey::Create(kDeploymentKey)->SetString("AdminAccountKinds", "2000001:7");
  g_session.m_chatLogSwitch = 1;
  g_weather.m_modelGroundLight = false;
  g_session.m_weight = 1200;
  g_session.m_maxWeight = 2400;
  const std::string longName(24, 'N');
  g_session.ClearExcludedNames();
  g_session.AddExcludedName("Alice");
  g_session.AddExcludedName(longName);
  ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  plat::testing::FakeClock clock{70000};
  qftest::MessageBoxScript boxes;  // no such map: the load reports it
  for (int i = 0; i < 8; ++i) boxes.Expect("");
  {
    LineMode mode;
    mode.OnInit("nowhere.rsw");
    RequestWriter(0x01ED).Send();  // a fence after the start's requests
    std::vector<Bytes> sent;
    for (int tries = 0; tries < 100; ++tries) {
      server.WaitForBytes(server.Received().size() + 1, 50);
      sent = server.ReceivedPackets();
      if (!sent.empty() && sent.back() == Bytes{0xED, 0x01}) break;
    }
    std::vector<Bytes> excludes;
    for (const Bytes& p : sent)
      if (p.size() == 27 && ReadU16(p.data()) == 0x00CF) excludes.push_back(p);
    ASSERT_EQ(excludes.size(), 2u);
    EXPECT_EQ(std::string(excludes[0].begin() + 2, excludes[0].begin() + 7), "Alice");
    EXPECT_EQ(excludes[0][7], 0);
    EXPECT_EQ(std::string(excludes[1].begin() + 2, excludes[1].begin() + 26), longName);
    EXPECT_EQ(excludes[0][26], 0);
    EXPECT_EQ(g_session.GetExcludedNameCount(), 2);
    const std::pair<std::string, uint32_t> line{"Now Auto chat Save System is ENABLED.", 0xFFFF};
    EXPECT_NE(std::find(mode.lines.begin(), mode.lines.end(), line), mode.lines.end());
    EXPECT_TRUE(g_weather.m_modelGroundLight);
    EXPECT_EQ(g_session.m_weight, 0);
    EXPECT_EQ(g_session.m_maxWeight, 0);
    // Without saving, no line.
    g_session.m_chatLogSwitch = 0;
    mode.lines.clear();
    mode.OnExit();
    mode.OnInit("nowhere.rsw");
    EXPECT_EQ(std::find(mode.lines.begin(), mode.lines.end(), line), mode.lines.end());
    mode.OnExit();
  }
  g_session.ClearExcludedNames();
  g_clientInfo.m_serviceType = savedService;
  g_session.m_accountId = savedAccount;
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
}

}  // namespace

namespace {

// Every map entry opens the small HP/SP bar over the own character; its message (the hot key's)
// closes it and opens it again.
TEST(GameModeEntry, MapEntryOpensTheHpSpBarAndItsMessageToggles) {
  plat::testing::FakeClock clock{80000};
  GameMode mode;
  mode.EnterMap();
  auto* bar = dynamic_cast<UIHpSpBar3*>(mode.m_hpSpBarWnd);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_w, 60);
  EXPECT_EQ(bar->m_h, 9);
  EXPECT_EQ(bar->m_source, kGaugeCharacter);
  const auto& windows = GetWindowMgr().GetWindows();
  EXPECT_NE(std::find(windows.begin(), windows.end(), bar), windows.end());
  mode.SendMsg(MM_TOGGLE_HPSP_BAR, 0, 0, 0);
  EXPECT_EQ(mode.m_hpSpBarWnd, nullptr);
  mode.SendMsg(MM_TOGGLE_HPSP_BAR, 0, 0, 0);
  ASSERT_NE(mode.m_hpSpBarWnd, nullptr);
  // Emptied with every window, the bar is forgotten, and the next toggle opens a new one.
  GetWindowMgr().RemoveAllWindows();
  mode.m_world = nullptr;
  mode.RefreshAccountViews();
  EXPECT_EQ(mode.HpSpBar(), nullptr);
  mode.SendMsg(MM_TOGGLE_HPSP_BAR, 0, 0, 0);
  EXPECT_NE(mode.HpSpBar(), nullptr);
  GetWindowMgr().RemoveAllWindows();
  GetServerConnection()->ResetBuffers();
}

}  // namespace
