// The questions of the game end to end on the OpenGL device (SDL offscreen, Mesa's software
// renderer in CI) against a scripted map server on loopback: a party invitation, a trade request
// and an NPC's number request open their windows through the window manager; clicks and typed
// digits answer them and the server receives the answers. A two-button box, the tip of the day
// and the loading screen at 60 % are read back and compared with committed images
// (QUILLFEN_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actor/non_player_actor.h"
#include "core/app_globals.h"
#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/mode_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/login_ui_writer.h"
#include "datakit/map_generator.h"
#include "datakit/misc_ui_writer.h"
#include "datakit/skin_writer.h"
#include "engine/mouse.h"
#include "game/game_mode.h"
#include "net/server_connection.h"
#include "platform/mouse.h"
#include "platform/settings.h"
#include "platform/testing/input.h"
#include "session/session.h"
#include "session/tables/tip_list.h"
#include "support/demo_msg_table.h"
#include "support/gl_scene.h"
#include "support/golden_image.h"
#include "support/request_recorder.h"
#include "support/scripted_server.h"
#include "support/temp_data_folder.h"
#include "ui/controls/ui_control_util.h"
#include "ui/language/language.h"
#include "ui/ui_message_box.h"
#include "ui/ui_window_mgr.h"
#include "windows/misc/ui_loading_wnd.h"
#include "windows/misc/ui_tip_of_the_day_wnd.h"
#include "world/world.h"

namespace {

namespace boxfs = std::filesystem;
using plat::input::MouseState;
using plat::testing::Input;

constexpr int kBoxSceneW = 640, kBoxSceneH = 480;

bool BoxE2eNoKeys(uint32_t) { return false; }

void BoxMousePass(GameMode& mode, int x, int y, bool left) {
  MouseState s;
  s.dx = x - g_mouse.GetXPos();
  s.dy = y - g_mouse.GetYPos();
  s.buttons[0] = left ? 0x80 : 0;
  Input::InjectMouse(s);
  mode.ProcessInput();
}

// A click inside `w` at (x, y) of the window, then one input pass without the button.
void ClickIn(GameMode& mode, UIWindow* w, int x, int y) {
  BoxMousePass(mode, w->m_x + x, w->m_y + y, false);
  BoxMousePass(mode, w->m_x + x, w->m_y + y, true);
  BoxMousePass(mode, w->m_x + x, w->m_y + y, false);
}

// The packets of one id that the server received since it was last cleared.
std::vector<qftest::Bytes> BoxReceivedOf(qftest::ScriptedServer& server, uint16_t id) {
  std::vector<qftest::Bytes> out;
  for (const qftest::Bytes& p : server.ReceivedPackets())
    if (p.size() >= 2 && ReadU16(p.data()) == id) out.push_back(p);
  return out;
}

// The frame's windows (and the background picture) read back, cut to a rectangle.
std::vector<uint8_t> DrawWindowsCut(int x, int y, int w, int h) {
  g_renderer->ClearBackground();
  windowMgr.BeginFrame();
  windowMgr.Render();
  g_renderer->DrawScene();
  const std::vector<uint8_t> all = qftest::ReadBackRgb(kBoxSceneW, kBoxSceneH);
  g_renderer->ShowFrame(false);
  std::vector<uint8_t> cut;
  if (all.empty()) return cut;
  for (int row = y; row < y + h; ++row)
    cut.insert(cut.end(), all.begin() + (size_t(row) * kBoxSceneW + size_t(x)) * 3,
               all.begin() + (size_t(row) * kBoxSceneW + size_t(x + w)) * 3);
  return cut;
}

boxfs::path BoxGolden(const char* name) {
  return boxfs::path(__FILE__).parent_path() / "data" / name;
}

TEST(MsgBoxEndToEnd, ServerQuestionsAreAnsweredThroughTheirWindows) {
  qftest::TempDataFolder data;
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 2;
  desc.seed = 7;
  for (const auto& f : datakit::MapGenerator::Files(desc)) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
  for (const auto& f : datakit::SkinWriter::StandardFiles()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::LoginUiWriter::Pictures()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::MiscUiWriter::Pictures(1)) data.Write(f.name, f.bytes);
  g_readFolder = true;
  qftest::LoadDemoMsgTable(data, {}, SERVICE_AMERICA);
  if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
  InitTrigTables();
  plat::SettingsStore settings;
  plat::UseSettingsStore(&settings);
  CLanguage lang;
  lang.m_isKeyDown = BoxE2eNoKeys;
  CLanguage* savedLanguage = g_language;
  g_language = &lang;

  qftest::GlScene scene(kBoxSceneW, kBoxSceneH);
  if (!scene.renderer()) GTEST_SKIP() << "no OpenGL device";
  qftest::ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  Input::ResetMouse();
  Input::SetMouseOpenResult(plat::input::MouseOpenResult::kOk);
  g_mouse.SetScreenSize(kBoxSceneW, kBoxSceneH);
  windowMgr.SetScreenSize(kBoxSceneW, kBoxSceneH);
  ASSERT_TRUE(g_mouse.Init());
  const int32_t savedActive = g_appActive;
  g_appActive = 1;
  {
    GameMode mode;
    g_modeMgr.m_curMode = &mode;  // the windows answer the current mode
    mode.OnInit("gen.rsw");
    windowMgr.RemoveAllWindows();
    ASSERT_TRUE(server.WaitForBytes(2 + 8));  // map loaded, time request
    mode.m_world->WaitModelThread();
    server.ClearReceived();

    // A party invitation: OK joins.
    qftest::Bytes invite = qftest::FixedPacket(0x00FE, 30);
    WriteU32(invite.data() + 2, 0x01020304);
    const std::string party = "Knights";
    std::copy(party.begin(), party.end(), invite.begin() + 6);
    ASSERT_TRUE(server.Send(invite));
    mode.PollPackets();
    UIWindow* invitation = windowMgr.WindowOf(35);
    ASSERT_NE(invitation, nullptr);
    ClickIn(mode, invitation, 189 + 5, 96 + 4);
    ASSERT_TRUE(server.WaitForBytes(7));
    std::vector<qftest::Bytes> answers = BoxReceivedOf(server, 0x02C7);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (qftest::Bytes{0xC7, 0x02, 0x04, 0x03, 0x02, 0x01, 0x01}));
    windowMgr.RemoveAllWindows();
    server.ClearReceived();

    // A trade request: Cancel refuses it.
    qftest::Bytes trade = qftest::FixedPacket(0x00E5, 26);
    const std::string trader = "Trader";
    std::copy(trader.begin(), trader.end(), trade.begin() + 2);
    ASSERT_TRUE(server.Send(trade));
    mode.PollPackets();
    UIWindow* request = windowMgr.WindowOf(32);
    ASSERT_NE(request, nullptr);
    ClickIn(mode, request, 234 + 5, 96 + 4);
    ASSERT_TRUE(server.WaitForBytes(3));
    answers = BoxReceivedOf(server, 0x00E6);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (qftest::Bytes{0xE6, 0x00, 0x04}));
    windowMgr.RemoveAllWindows();
    server.ClearReceived();

    // An NPC asks for a number: typed digits and Enter answer it.
    auto* npc = new NonPlayerActor();
    npc->m_gid = 50001;
    mode.m_world->m_objectList.push_back(npc);
    mode.m_world->m_actorList.push_back(npc);
    qftest::Bytes ask = qftest::FixedPacket(0x0142, 6);
    WriteU32(ask.data() + 2, 50001);
    ASSERT_TRUE(server.Send(ask));
    mode.PollPackets();
    ASSERT_NE(windowMgr.WindowOf(WID_NUMBERINPUTWND), nullptr);
    for (char c : std::string("42")) lang.OnChar(uint8_t(c), 0);
    windowMgr.OnEnterKey();
    ASSERT_TRUE(server.WaitForBytes(10));
    answers = BoxReceivedOf(server, 0x0143);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(ReadU32(answers[0].data() + 2), 50001u);
    EXPECT_EQ(ReadU32(answers[0].data() + 6), 42u);
    windowMgr.SetFocus(nullptr);
    windowMgr.RemoveAllWindows();

    // The pictures: a two-button box, the tip of the day, the loading screen at 60 %.
    auto* box = new UIOkCancelBox;
    box->Init("A question of two buttons", 2, 1, 0);
    windowMgr.AddWindow(box);
    qftest::ExpectMatchesGolden(BoxGolden("msg_box_kind2.png"), 280, 120,
                                DrawWindowsCut(box->m_x, box->m_y, 280, 120));
    windowMgr.RemoveAllWindows();

    g_tipList.Reset();
    g_tipList.m_loaded = true;
    g_tipList.Parse("the first tip#the second tip\nin two lines#the third tip#");
    SetTipRandomSource([] { return 1u; });
    UIWindow* tip = windowMgr.MakeWindow(38);
    ASSERT_NE(tip, nullptr);
    qftest::ExpectMatchesGolden(BoxGolden("msg_box_tip.png"), 280, 180,
                                DrawWindowsCut(tip->m_x, tip->m_y, 280, 180));
    windowMgr.RemoveAllWindows();
    SetTipRandomSource(nullptr);
    g_tipList.Reset();

    g_clientInfo.m_loadingScreens = {uictl::UIName("loading01.jpg")};
    g_session.m_commandOptions[144] = 1;  // the pictures in turn
    ResetLoadingPictureTurn();
    UIWindow* loading = windowMgr.MakeWindow(WID_LOADINGWND);
    ASSERT_NE(loading, nullptr);
    windowMgr.SendMsg(UIMGR_LOADINGPROGRESS, 60, 0, 0, 0);
    const std::vector<uint8_t> screen = DrawWindowsCut(loading->m_x - 20, loading->m_y - 20,
                                                       280, 55);
    qftest::ExpectMatchesGolden(BoxGolden("msg_box_loading60.png"), 280, 55, screen);
    // Above the gauge the configured picture shows through.
    const uint32_t colour = datakit::MiscUiWriter::LoadingColour(1);
    ASSERT_FALSE(screen.empty());
    EXPECT_NEAR(screen[0], int(colour >> 16 & 0xFF), 8);
    EXPECT_NEAR(screen[1], int(colour >> 8 & 0xFF), 8);
    windowMgr.RemoveAllWindows();
    windowMgr.ReleaseBackBitmap();
    g_session.m_commandOptions[144] = 0;
    ResetLoadingPictureTurn();
    mode.OnExit();
    g_modeMgr.m_curMode = nullptr;
  }
  windowMgr.RemoveAllWindows();
  g_mouse.Release();
  Input::ResetMouse();
  g_appActive = savedActive;
  g_language = savedLanguage;
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
  plat::UseSettingsStore(nullptr);
  g_clientInfo.m_loadingScreens.clear();
  qftest::DropNumberedMessages(data);
  g_clientInfo.m_serviceType = SERVICE_KOREA;
}

}  // namespace
