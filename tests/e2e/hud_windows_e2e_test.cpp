// The game screen's own windows end to end on the OpenGL device (SDL offscreen, Mesa's software
// renderer in CI) against a scripted map server on loopback, with the data kit's pictures: after
// map entry the basic information box and the shortcut bar filled by the server's 0x02b9 are on
// screen; clicks open the skill list, a skill is dragged from it onto the bar and F1 sends its use
// to the server; a scripted 0x02cd opens the dungeon window; Escape opens the escape menu. Each
// window's part of the frame matches a committed image. QUILLFEN_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/file.h"
#include "core/math/trig_tables.h"
#include "core/mode_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/hud_ui_writer.h"
#include "datakit/login_ui_writer.h"
#include "datakit/map_generator.h"
#include "datakit/skin_writer.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "game/game_mode_messages.h"
#include "net/server_connection.h"
#include "platform/settings.h"
#include "session/session.h"
#include "support/demo_msg_table.h"
#include "support/gl_scene.h"
#include "support/golden_image.h"
#include "support/packet_builder.h"
#include "support/scripted_server.h"
#include "support/temp_data_folder.h"
#include "support/window_frames.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_mouse_input.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

namespace hudfs = std::filesystem;

constexpr int kHudW = 640, kHudH = 480;
constexpr int32_t kBash = 5;  // SM_BASH, used on the player itself here

hudfs::path HudGolden(const std::string& name) {
  return hudfs::path(__FILE__).parent_path() / "data" / ("hud_" + name + ".png");
}

std::vector<uint8_t> DrawHudFrame() { return qftest::DrawWindowsFrame(kHudW, kHudH); }

// The part of the frame a window covers, compared with its image.
void ExpectWindowMatches(const std::vector<uint8_t>& frame, const UIWindow* w,
                         const std::string& name) {
  ASSERT_NE(w, nullptr) << name;
  int pw = 0, ph = 0;
  const std::vector<uint8_t> part = qftest::WindowPart(frame, kHudW, kHudH, *w, &pw, &ph);
  qftest::ExpectMatchesGolden(HudGolden(name), pw, ph, part);
}

void HudMousePass(int x, int y, int left) { qftest::MousePass(x, y, left); }
void HudClick(int x, int y) { qftest::ClickAt(x, y); }
// The windows not built yet (the chat window, the guild window the map entry makes and deletes)
// are placeholder panels.
void HidePlaceholders() { qftest::HidePlaceholderWindows(639, 479); }

TEST(HudWindowsEndToEnd, TheGameScreenWindowsOpenUseAndDraw) {
  qftest::TempDataFolder data;
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 2;
  desc.seed = 9;
  for (const auto& f : datakit::MapGenerator::Files(desc)) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::ActorSpriteKit()) data.Write(f.path, f.bytes);
  for (const auto& f : datakit::SkinWriter::StandardFiles()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::LoginUiWriter::Pictures()) data.Write(f.name, f.bytes);
  // Bodies and heads of two jobs with the sitting actions (the skill list shows action 23).
  for (const auto& f : datakit::LoginUiWriter::PreviewSprites()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::HudUiWriter::Pictures({"SM_BASH"})) data.Write(f.name, f.bytes);
  g_readFolder = true;
  qftest::LoadDemoMsgTable(data);
  // The Korean service's code page, as the client's start-up sets it: its two-byte letters are
  // drawn whole (the skill list's tabs draw one letter a line).
  struct CodePageRestore {
    int32_t saved = g_codePage;
    ~CodePageRestore() { g_codePage = saved; }
  } codePageRestore;
  g_codePage = 949;
  if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
  if (g_session.m_sexFolderNames.empty()) g_session.FillJobResourceNames();
  InitTrigTables();
  plat::SettingsStore settings;
  plat::UseSettingsStore(&settings);
  char name[64] = "Hero";
  g_session.SetCharName(name);
  Session& s = g_session;
  s.m_hp = 180, s.m_maxHp = 240, s.m_sp = 60, s.m_maxSp = 80;
  s.m_baseLevel = 12, s.m_jobLevel = 8, s.m_weight = 300, s.m_maxWeight = 2400, s.m_zeny = 12345;
  s.m_job = 1;
  s.m_spriteParts[0] = 2;  // the hair style
  SkillInfo bash;
  bash.m_isValid = 1, bash.m_skillId = kBash, bash.m_type = 4, bash.m_level = 3;
  bash.m_spCost = 8, bash.m_maxLevel = 10, bash.m_idName = "SM_BASH", bash.m_treePosition = 0;
  s.m_skillList = {bash};
  s.m_skillTreeLists[0] = {bash};
  s.m_skillTreeLists[1].clear();
  s.m_skillPoints = 0;
  s.m_isSimpleSkillWnd = 1;
  s.m_bShowSkillDescript = 0;
  windowMgr.BASICINFOWNDINFO = {0, 0, 280, 120};
  windowMgr.SHORTCUTWNDINFO = ShowWndInfo{{185, 300, 280, 34}, 1};
  windowMgr.SKILLLISTWNDINFO = ShowWndInfo{{360, 40, 280, 240}, 0};

  qftest::GlScene scene(kHudW, kHudH);
  if (!scene.renderer()) GTEST_SKIP() << "no OpenGL device";
  windowMgr.SetScreenSize(kHudW, kHudH);
  qftest::ScriptedServer server;
  ASSERT_TRUE(GetServerConnection()->Connect(server.Address()));
  ASSERT_TRUE(server.Accept());
  {
    GameMode mode;
    // The windows send their messages to the current mode.
    Mode* const savedMode = g_modeMgr.m_curMode;
    const ModeType savedType = g_modeMgr.m_curModeType;
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_GAME;
    mode.OnInit("gen.rsw");
    HidePlaceholders();
    ASSERT_TRUE(server.WaitForBytes(2 + 8));  // map loaded, time request
    server.ClearReceived();
    // The new map starts with the weight at 0: the server sends the limit and the weight.
    ASSERT_TRUE(server.Send(qftest::PacketBuilder(0x00b0, 8).U16(2, 25).U32(4, 24000).Build()));
    ASSERT_TRUE(server.Send(qftest::PacketBuilder(0x00b0, 8).U16(2, 24).U32(4, 3000).Build()));
    for (int i = 0; i < 200 && s.m_weight == 0; ++i) mode.PollPackets();
    ASSERT_EQ(s.m_maxWeight, 2400);
    ASSERT_EQ(s.m_weight, 300);

    // The server's shortcut list puts the skill on the third position of the first page.
    qftest::PacketBuilder list(0x02b9, 191);
    list.U8(2 + 7 * 2, 1).U32(3 + 7 * 2, kBash).U16(7 + 7 * 2, 2);
    ASSERT_TRUE(server.Send(list.Build()));
    for (int i = 0; i < 200 && s.m_shortcutSlots[2].id == 0; ++i) mode.PollPackets();
    ASSERT_EQ(s.m_shortcutSlots[2].id, uint32_t(kBash));
    UIWindow* info = windowMgr.WindowOf(WID_BASICINFOWND);
    UIWindow* bar = windowMgr.WindowOf(WID_SHORTCUTWND);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(info->m_show && bar->m_show);
    std::vector<uint8_t> frame = DrawHudFrame();
    ExpectWindowMatches(frame, info, "basic_info");
    ExpectWindowMatches(frame, bar, "shortcut_bar");

    // The skill button of the full layout opens the skill list.
    HudClick(info->m_x + 207 + 8, info->m_y + 22 + 48 + 8);
    UIWindow* skills = windowMgr.WindowOf(WID_SKILLLISTWND);
    ASSERT_NE(skills, nullptr);
    // Dragged from its first row onto the bar's first position, then used with F1.
    HudMousePass(skills->m_x + 60, skills->m_y + 40, BTN_PRESSED);
    ASSERT_EQ(mode.m_dragType, 8);
    const int dropX = bar->m_x + 4 + 10, dropY = bar->m_y + 10;
    HudMousePass(dropX, dropY, BTN_RELEASED);
    mode.SendMsg(MM_DROP_DRAGGED, dropX, dropY, 0);
    EXPECT_EQ(s.m_shortcutSlots[0].id, uint32_t(kBash));
    EXPECT_EQ(mode.m_dragType, 0);
    frame = DrawHudFrame();
    ExpectWindowMatches(frame, skills, "skill_list");
    // The tree form shows the own character in its lower left corner.
    skills->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
    ASSERT_EQ(skills->m_w, 560);
    frame = DrawHudFrame();
    int inked = 0;
    for (int y = skills->m_y + 200; y < skills->m_y + skills->m_h - 32; ++y)
      for (int x = skills->m_x + 22; x < skills->m_x + 64; ++x) {
        const uint8_t* p = &frame[(size_t(y) * kHudW + size_t(x)) * 3];
        inked += p[0] < 200 || p[1] < 200 || p[2] < 200;
      }
    EXPECT_GT(inked, 20) << "the character picture";
    skills->SendMsg(nullptr, UM_COMMAND, 136, 0, 0, 0);
    server.ClearReceived();
    windowMgr.ProcessHotKey(112, 1);  // F1
    // The bar's slot change went first (0x02ba, 11 bytes), then the use (0x0072, 25 bytes).
    ASSERT_TRUE(server.WaitForBytes(25));
    bool used = false;
    for (const qftest::Bytes& p : server.ReceivedPackets())
      if (ReadU16(p.data()) == 0x0072 && p.size() >= 12)
        used = ReadU16(p.data() + 10) == kBash && ReadU16(p.data() + 6) == 3;
    EXPECT_TRUE(used);

    // A dungeon notice opens its window.
    qftest::PacketBuilder dungeon(0x02cd, 71);
    dungeon.Text(2, "TOWER", 61).I32(63, 2000000000).I32(67, 0);
    ASSERT_TRUE(server.Send(dungeon.Build()));
    for (int i = 0; i < 200 && !windowMgr.WindowOf(WID_STATUSLISTWND); ++i) mode.PollPackets();
    UIWindow* status = windowMgr.WindowOf(WID_STATUSLISTWND);
    ASSERT_NE(status, nullptr);
    HidePlaceholders();
    frame = DrawHudFrame();
    ExpectWindowMatches(frame, status, "dungeon");

    // Escape opens the menu of a living character.
    windowMgr.DeleteWindow(WID_SKILLLISTWND);
    HudMousePass(600, 460, BTN_UP);  // the deletion pass
    windowMgr.ProcessHotKey(27, 1);
    UIWindow* escape = windowMgr.WindowOf(WID_ESCAPEMENUWND);
    ASSERT_NE(escape, nullptr);
    HidePlaceholders();
    frame = DrawHudFrame();
    ExpectWindowMatches(frame, escape, "escape_menu");
    mode.OnExit();
    g_modeMgr.m_curMode = savedMode;
    g_modeMgr.m_curModeType = savedType;
  }
  windowMgr.RemoveAllWindows();
  ClearUIMouseInput();
  GetServerConnection()->Close();
  GetServerConnection()->ResetBuffers();
  plat::UseSettingsStore(nullptr);
}

}  // namespace
