// The guild window end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in
// CI) against a scripted map server on loopback, with the data kit's pictures, keys typed through
// the platform's test input into the client's window procedure and the mouse on its test input:
// after the server's guild packets, Alt+G opens the information tab; clicks on the strip visit
// tabs 0 to 5, each frame matching a committed image; an emblem file chosen from the emblem folder
// reaches the server as an upload that inflates to the file. QUILLFEN_UPDATE_GOLDEN=1 rewrites the
// images.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/skin_writer.h"
#include "game/game_mode.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "support/demo_msg_table.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "support/key_window.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_button.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/guild/ui_guild_info_wnd.h"
#include "world/world.h"

namespace {

namespace guildfs = std::filesystem;
using qftest::PacketBuilder;

constexpr int kGuildW = 640, kGuildH = 480;

void GuildMember(PacketBuilder& b, size_t at, uint32_t account, const std::string& name,
                 uint32_t position, uint32_t exp, uint32_t online) {
  b.U32(at, account).U32(at + 4, account + 100).U16(at + 8, 2).U16(at + 10, 0).U16(at + 12, 1);
  b.U16(at + 14, 1).U16(at + 16, 40).U32(at + 18, exp).U32(at + 22, online).U32(at + 26, position);
  b.Text(at + 30, "hi", 50).Text(at + 80, name, 24);
}

std::vector<std::vector<uint8_t>> GuildPackets() {
  std::vector<std::vector<uint8_t>> p;
  p.push_back(PacketBuilder(0x016c, 43).U32(2, 77).U32(6, 0).U32(10, 0x11).U8(14, 1).Build());
  PacketBuilder info(0x01b6, 114);
  const uint32_t v[11] = {77, 4, 2, 16, 35, 1200, 5000, 30, 60, uint32_t(-40), 0};
  for (uint32_t i = 0; i < 11; ++i) info.U32(2 + 4 * i, v[i]);
  info.Text(46, "Wolves", 24).Text(70, "Me", 24).Text(94, "North", 16).U32(110, 900);
  p.push_back(info.Build());
  p.push_back(PacketBuilder::Variable(0x0166)
                  .U32(4, 0)
                  .Text(8, "Master", 24)
                  .U32(32, 1)
                  .Text(36, "Member", 24)
                  .Build());
  p.push_back(PacketBuilder::Variable(0x0160)
                  .U32(4, 0)
                  .U32(8, 0x11)
                  .U32(12, 1)
                  .U32(16, 0)
                  .U32(20, 1)
                  .U32(24, 0x01)
                  .U32(28, 2)
                  .U32(32, 10)
                  .Build());
  PacketBuilder members = PacketBuilder::Variable(0x0154);
  GuildMember(members, 4, 2000001, "Me", 0, 300, 1);
  GuildMember(members, 108, 2000002, "Bo", 1, 100, 0);
  p.push_back(members.Build());
  p.push_back(PacketBuilder::Variable(0x014c)
                  .U32(4, 0)
                  .U32(8, 41)
                  .Text(12, "Bears", 24)
                  .U32(36, 1)
                  .U32(40, 42)
                  .Text(44, "Crows", 24)
                  .Build());
  p.push_back(PacketBuilder::Variable(0x0163)
                  .Text(4, "Rat", 24)
                  .Text(28, "rat01", 24)
                  .Text(52, "stole", 40)
                  .Build());
  p.push_back(PacketBuilder(0x016f, 182).Text(2, "Raid", 60).Text(62, "Tonight", 120).Build());
  p.push_back(PacketBuilder(0x014e, 6).U32(2, 0xFF).Build());
  return p;
}

class GuildWindowEndToEnd : public qftest::GameModeScene {
 protected:
  void TearDown() override {
    keys_.Close();
    if (began_) {
      g_clientInfo.m_serviceType = savedService_;
      g_modeMgr.m_curMode = savedMode_;
      g_modeMgr.m_curModeType = savedModeType_;
    }
    g_guildInfo.Reset();
    GameModeScene::TearDown();
  }
  static guildfs::path Golden(int tab) {
    return guildfs::path(__FILE__).parent_path() / "data" /
           ("guild_tab" + std::to_string(tab) + ".png");
  }
  // The data kit's pictures, an emblem in the emblem folder, the scene, the message table and the
  // key window. False without an OpenGL device.
  bool Begin(const std::vector<uint8_t>& emblem) {
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 24;
    desc.models = 2;
    desc.seed = 11;
    std::vector<datakit::SampleFile> pictures = datakit::SkinWriter::StandardFiles();
    datakit::SkinWriter::AddGuildTabPictures(&pictures);
    for (const auto& f : pictures) data.Write(f.name, f.bytes);
    data.TempGameRoot::Write("emblem/wolf.bmp", emblem);  // beside the data folder
    char own[64] = "Me";
    g_session.SetCharName(own);
    g_guildInfo.Reset();
    if (!Start(desc, kGuildW, kGuildH)) return false;
    savedService_ = g_clientInfo.m_serviceType;  // the table sets it
    savedMode_ = g_modeMgr.m_curMode;
    savedModeType_ = g_modeMgr.m_curModeType;
    began_ = true;
    qftest::LoadDemoMsgTable(data, {}, SERVICE_AMERICA);
    EXPECT_TRUE(keys_.Open("QuillfenGuildKeys"));
    return keys_.window() != nullptr;
  }
  // The game mode on the map, current and in the game, the server's requests so far forgotten;
  // the game screen's hot keys need the basic information window, which stays hidden.
  void EnterGame(GameMode& mode) {
    g_modeMgr.m_curMode = &mode;
    g_modeMgr.m_curModeType = MT_GAME;
    Enter(mode);
    ASSERT_TRUE(server->WaitForBytes(2 + 8));  // map loaded, time request
    mode.m_world->WaitModelThread();
    server->ClearReceived();
    UIWindow* hud = windowMgr.MakeWindow(WID_BASICINFOWND);
    ASSERT_NE(hud, nullptr);
    hud->m_show = 0;
  }
  // A click of the left button at (x, y) of the screen.
  void Click(GameMode& mode, int x, int y) {
    MouseTo(mode, x, y);
    MousePass(mode, 0, 0, true);
    MousePass(mode, 0, 0, false);
  }

  qftest::KeyWindow keys_;
  Mode* savedMode_ = nullptr;
  ModeType savedModeType_ = MT_LOGIN;
  int32_t savedService_ = 0;
  bool began_ = false;
};

TEST_F(GuildWindowEndToEnd, AltGOpensTheTabsAndAnEmblemIsUploaded) {
  std::vector<uint32_t> pixels(24 * 24);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 24 < 12) ? 0x2060C0 : 0xE0A020;
  const std::vector<uint8_t> emblem = datakit::BitmapWriter::Bmp24(24, 24, pixels);
  if (!Begin(emblem)) GTEST_SKIP() << "no OpenGL device";
  GameMode mode;
  EnterGame(mode);
  for (const auto& packet : GuildPackets()) ASSERT_TRUE(server->Send(packet));
  for (int i = 0; i < 400 && g_guildInfo.m_tabAccess != 0xFF; ++i) mode.PollPackets();
  ASSERT_EQ(g_guildInfo.m_tabAccess, 0xFF);
  ASSERT_EQ(g_guildInfo.m_members.size(), 2u);
  ASSERT_EQ(g_guildInfo.m_noticeSubject, "Raid");

  keys_.AltKey('G');
  auto* info = dynamic_cast<UIGuildInfoWnd*>(windowMgr.WindowOf(WID_GUILDINFOWND));
  ASSERT_NE(info, nullptr) << "Alt+G through the window procedure";
  const int x0 = info->m_x, y0 = info->m_y;
  MouseTo(mode, kGuildW - 1, kGuildH - 1);
  qftest::ExpectMatchesGolden(Golden(0), info->m_w, info->m_h, DrawWindowCut(info));

  // The emblem: the button offers the folder's file, the choice uploads it.
  server->ClearReceived();
  Click(mode, x0 + info->m_editEmblemButton->m_x + 4, y0 + info->m_editEmblemButton->m_y + 4);
  UIWindow* list = windowMgr.WindowOf(WID_TEXTLISTWND);
  ASSERT_NE(list, nullptr);
  Click(mode, list->m_x + 20, list->m_y + 6);
  ASSERT_EQ(info->m_emblemFiles, std::vector<std::string>{"wolf.bmp"});
  ASSERT_NE(info->m_emblemDataSize, 0u);
  // The upload is the emblem's bytes after the 4-byte header (requests made when the tab opened
  // may come before it).
  std::vector<qftest::Bytes> sent;
  for (int i = 0; i < 100 && sent.empty(); ++i) {
    server->WaitForBytes(server->Received().size() + 1, 10);
    sent = ReceivedOf(0x0153);
  }
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_GT(sent[0].size(), 4u);
  std::vector<uint8_t> inflated(emblem.size() + 16);
  uLongf length = uLongf(inflated.size());
  ASSERT_EQ(uncompress(inflated.data(), &length, sent[0].data() + 4, uLong(sent[0].size() - 4)),
            Z_OK);
  inflated.resize(length);
  EXPECT_EQ(inflated, emblem);

  // The strip, tab by tab, each in the place of the last.
  for (int tab = 1; tab <= 5; ++tab) {
    Click(mode, x0 + 66 * tab + 20, y0 + 28);
    MouseTo(mode, kGuildW - 1, kGuildH - 1);  // its pass also deletes the closed tab
    UIWindow* w = windowMgr.WindowOf(WID_GUILDINFOWND + tab);
    ASSERT_NE(w, nullptr) << tab;
    EXPECT_EQ(w->m_x, x0);
    EXPECT_EQ(w->m_y, y0);
    qftest::ExpectMatchesGolden(Golden(tab), w->m_w, w->m_h, DrawWindowCut(w));
  }
  Click(mode, x0 + 20, y0 + 28);
  EXPECT_NE(windowMgr.WindowOf(WID_GUILDINFOWND), nullptr);
  mode.OnExit();
}

}  // namespace
