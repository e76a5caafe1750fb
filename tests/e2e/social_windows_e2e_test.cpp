// The social windows end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in
// CI) against a scripted map server on loopback, with the data kit's pictures: after the server's
// friend list, party list and a member's hit points, Alt+Z typed through the platform's test input
// opens the messenger on the party tab with the members' bars; the party settings window; a chat
// room sign from the server's 0x00d7 and a shop sign from 0x0131 over two players in sight, where
// a double click on the public room's sign reaches the server as the join request; the chat macro
// window and the emotion list with the mouse over a picture. Each window's part of the frame
// matches a committed image (QUILLFEN_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actor/game_actor.h"
#include "core/app_services.h"
#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "datakit/login_ui_writer.h"
#include "datakit/marker_sprite_kit.h"
#include "datakit/misc_ui_writer.h"
#include "datakit/skin_writer.h"
#include "game/game_mode.h"
#include "platform/testing/input.h"
#include "platform/window.h"
#include "session/session.h"
#include "support/game_mode_scene.h"
#include "support/game_packet_writer.h"
#include "support/golden_image.h"
#include "support/numbered_msg_table.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_gauge.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_macro_wnd.h"
#include "windows/social/ui_emotion_list_wnd.h"
#include "windows/social/ui_messenger_group_wnd.h"
#include "windows/social/ui_signs.h"
#include "world/world.h"

// The main window procedure: the keys typed into the test window take the client's path.
intptr_t MainWndProc(plat::win::Window* window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

namespace {

namespace socialwfs = std::filesystem;
using plat::testing::Input;

constexpr int kSocialWndW = 640, kSocialWndH = 480;
constexpr uint32_t kAnnId = 77, kBoId = 78;

class SocialWindowsEndToEnd : public qftest::GameModeScene {
 protected:
  void TearDown() override {
    if (keys_) keys_->Destroy();
    keys_ = nullptr;
    g_session.ClearPartyMembers();
    g_session.ClearFriends();
    g_modeMgr.m_curModeType = savedModeType_;
    GameModeScene::TearDown();
  }
  static socialwfs::path Golden(const std::string& name) {
    return socialwfs::path(__FILE__).parent_path() / "data" / ("social_" + name + ".ppm");
  }
  // A platform window whose messages go through the client's window procedure, for typed keys.
  void OpenKeyWindow() {
    plat::win::WindowDesc desc;
    desc.className = "QuillfenSocialKeys";
    desc.title = "SocialKeys";
    desc.clientWidth = 64;
    desc.clientHeight = 64;
    desc.proc = MainWndProc;
    keys_ = plat::win::Window::Create(desc);
  }
  void PumpKeys() {
    plat::win::Message m;
    while (plat::win::PeekMessage(m)) {
      plat::win::TranslateMessage(m);
      plat::win::DispatchMessage(m);
    }
  }
  // Alt held while the letter is pressed and released.
  void AltKey(uint32_t letter) {
    Input::PostKey(keys_, plat::win::kVkLMenu, true);
    Input::PostKey(keys_, letter, true);
    Input::PostKey(keys_, letter, false);
    Input::PostKey(keys_, plat::win::kVkLMenu, false);
    PumpKeys();
  }
  template <typename Done>
  bool PumpUntil(GameMode& mode, Done done) {
    for (int i = 0; i < 200 && !done(); ++i) mode.PollPackets();
    return done();
  }
  // The window alone on the screen for its frame, compared with its image.
  void ExpectAlone(UIWindow* w, const std::string& name) {
    ASSERT_NE(w, nullptr) << name;
    std::vector<UIWindow*> hidden;
    for (UIWindow* other : windowMgr.GetWindows())
      if (other != w && other->m_show) hidden.push_back(other);
    for (UIWindow* other : hidden) other->SetShow(0);
    qftest::ExpectMatchesGolden(Golden(name), w->m_w, w->m_h, DrawWindowCut(w));
    for (UIWindow* other : hidden) other->SetShow(1);
  }
  void SpawnPlayer(GameMode& mode, uint32_t id, int x, int y) {
    StandEntryFields f = qftest::SampleStandEntry(id);
    f.objectKind = 0;
    f.job = 0;
    f.option = f.bodyState = f.healthState = f.effectState = 0;
    f.guildId = 0;
    f.emblemVersion = 0;
    PackCell(f.position, x, y, 0);
    ASSERT_TRUE(server->Send(qftest::StandEntryPacket(f)));
    ASSERT_TRUE(PumpUntil(mode, [&] { return mode.m_world->FindActor(id) != nullptr; }));
  }

  plat::win::Window* keys_ = nullptr;
  ModeType savedModeType_ = MT_LOGIN;
};

qftest::Bytes PartyList(uint32_t ownId) {
  struct Member {
    uint32_t id;
    const char* name;
    const char* map;
    uint8_t role, state;
  };
  const Member members[] = {{ownId, "Hero", "gen.gat", 0, 0},
                            {kAnnId, "Ann", "gen.gat", 1, 0},
                            {90, "Cid", "gef.gat", 1, 1}};
  qftest::PacketBuilder b = qftest::PacketBuilder::Variable(0x00fb);
  b.Text(4, "Band", 24);
  size_t at = 28;
  for (const Member& m : members) {
    b.U32(at, m.id).Text(at + 4, m.name, 24).Text(at + 28, m.map, 16);
    b.U8(at + 44, m.role).U8(at + 45, m.state);
    at += 46;
  }
  return b.Build();
}

TEST_F(SocialWindowsEndToEnd, MessengerPartySettingsSignsAndMacros) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 2;
  desc.seed = 9;
  for (const auto& f : datakit::SkinWriter::StandardFiles()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::LoginUiWriter::Pictures()) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::MiscUiWriter::Pictures(1)) data.Write(f.name, f.bytes);
  for (const auto& f : datakit::MarkerSpriteKit()) data.Write(f.path, f.bytes);
  char own[64] = "Hero";
  g_session.SetCharName(own);
  if (!Start(desc, kSocialWndW, kSocialWndH)) GTEST_SKIP() << "no OpenGL device";
  const int32_t savedService = g_clientInfo.m_serviceType;  // the table sets it
  qftest::LoadNumberedMsgTable(data,
                               {{102, "Friends"},
                                {103, "Party"},
                                {542, "Emotions"},
                                {574, "Chat macros"}},
                               SERVICE_AMERICA);
  OpenKeyWindow();
  ASSERT_NE(keys_, nullptr);
  {
    GameMode mode;
    g_modeMgr.m_curMode = &mode;
    savedModeType_ = g_modeMgr.m_curModeType;
    g_modeMgr.m_curModeType = MT_GAME;  // the messenger shows bars in the game only
    Enter(mode);
    ASSERT_TRUE(server->WaitForBytes(2 + 8));  // map loaded, time request
    mode.m_world->WaitModelThread();
    server->ClearReceived();
    windowMgr.MakeWindow(WID_BASICINFOWND);  // the hot keys of the game screen need it
    g_session.m_hp = 80, g_session.m_maxHp = 100;

    // Two players come into sight; the friend list, the party and Ann's hit points arrive.
    SpawnPlayer(mode, kAnnId, 12, 12);
    SpawnPlayer(mode, kBoId, 14, 12);
    qftest::PacketBuilder friends = qftest::PacketBuilder::Variable(0x0201);
    friends.U32(4, kAnnId).U32(8, 1077).Text(12, "Ann", 24);
    friends.U32(36, kBoId).U32(40, 1078).Text(44, "Bo", 24);
    ASSERT_TRUE(server->Send(friends.Build()));
    ASSERT_TRUE(server->Send(PartyList(uint32_t(g_session.m_accountId))));
    ASSERT_TRUE(PumpUntil(mode, [] { return g_session.GetPartyMemberCount() == 3; }));
    ASSERT_TRUE(PumpUntil(mode, [] { return g_session.GetFriendCount() == 2; }));

    // Alt+Z opens the messenger on the party tab; the hit points then fill Ann's bar.
    windowMgr.MESSENGERGROUPWNDINFO.radio = 0;
    AltKey('Z');
    auto* messenger =
        dynamic_cast<UIMessengerGroupWnd*>(windowMgr.WindowOf(WID_MESSENGERGROUPWND));
    ASSERT_NE(messenger, nullptr) << "Alt+Z through the window procedure";
    EXPECT_EQ(messenger->m_tab, 1);
    ASSERT_TRUE(server->Send(
        qftest::PacketBuilder(0x0106, 10).U32(2, kAnnId).I16(6, 60).I16(8, 100).Build()));
    ASSERT_TRUE(PumpUntil(mode, [&] { return messenger->m_hpBars[1]->m_maxHp == 100; }));
    EXPECT_TRUE(messenger->BarShown(0) && messenger->BarShown(1));
    EXPECT_FALSE(messenger->BarShown(2)) << "Cid is offline";
    messenger->Move(40, 40);
    ExpectAlone(messenger, "messenger");

    // The party settings of a party member.
    UIWindow* settings = windowMgr.MakeWindow(WID_PARTYSETTINGWND);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->m_h, 245);
    settings->Move(200, 40);
    ExpectAlone(settings, "party_settings");
    windowMgr.DeleteWindow(WID_PARTYSETTINGWND);
    windowMgr.DeleteWindow(WID_MESSENGERGROUPWND);

    // Ann opens a public room and Bo a shop: their signs.
    ASSERT_TRUE(server->Send(qftest::PacketBuilder::Variable(0x00d7)
                                 .U32(4, kAnnId)
                                 .U32(8, 5)
                                 .U16(12, 5)
                                 .U16(14, 2)
                                 .U8(16, 1)
                                 .Append("Tea time")
                                 .Build()));
    ASSERT_TRUE(server->Send(
        qftest::PacketBuilder(0x0131, 86).U32(2, kBoId).Text(6, "Cheap potions", 80).Build()));
    GameActor* ann = mode.m_world->FindActor(kAnnId);
    GameActor* bo = mode.m_world->FindActor(kBoId);
    ASSERT_TRUE(PumpUntil(mode, [&] { return ann->m_chatRoomSignWnd && bo->m_shopSignWnd; }));
    auto* room = dynamic_cast<UIChatRoomSign*>(ann->m_chatRoomSignWnd);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->m_roomId, 5);
    room->Move(40, 300);
    bo->m_shopSignWnd->Move(240, 300);
    ExpectAlone(room, "room_sign");
    ExpectAlone(bo->m_shopSignWnd, "shop_sign");
    // A double click on the public room's sign asks the server to join, without a password.
    MouseTo(mode, room->m_x + 30, room->m_y + 10);  // its pass also deletes the closed windows
    std::vector<UIWindow*> hidden;
    for (UIWindow* w : windowMgr.GetWindows())
      if (w != room && w->m_show) hidden.push_back(w);
    for (UIWindow* w : hidden) w->SetShow(0);
    MousePass(mode, 0, 0, true);
    MousePass(mode, 0, 0, false);
    MousePass(mode, 0, 0, true);
    MousePass(mode, 0, 0, false);
    for (UIWindow* w : hidden) w->SetShow(1);
    std::vector<qftest::Bytes> joins;
    for (int i = 0; i < 100 && joins.empty(); ++i) {
      server->WaitForBytes(server->Received().size() + 1, 10);
      joins = ReceivedOf(0x00d9);
    }
    ASSERT_EQ(joins.size(), 1u);
    ASSERT_GE(joins[0].size(), 14u);
    EXPECT_EQ(ReadU32(joins[0].data() + 2), 5u);
    EXPECT_EQ(qftest::Bytes(joins[0].begin() + 6, joins[0].begin() + 14), qftest::Bytes(8, 0));

    // The chat macros and the emotion list, the mouse over the heart.
    g_session.m_chatShortcuts = {"/!", "/?", "Hello all", "/heart", "", "",
                                 "Meet at the gate", "", "", "/..."};
    auto* macros = dynamic_cast<UIChatMacroWnd*>(windowMgr.MakeWindow(WID_CHATMACROWND));
    ASSERT_NE(macros, nullptr);
    windowMgr.SetFocus(nullptr);  // no caret in the frame
    macros->Move(20, 20);
    ExpectAlone(macros, "chat_macros");
    auto* emotions = dynamic_cast<UIEmotionListWnd*>(windowMgr.MakeWindow(WID_EMOTIONLISTWND));
    ASSERT_NE(emotions, nullptr);
    emotions->Move(100, 120);
    MouseTo(mode, emotions->m_x + 152 + 20, emotions->m_y + 28 + 20);
    EXPECT_EQ(emotions->m_hoverIndex, 3);
    ExpectAlone(emotions, "emotion_list");
    mode.OnExit();
  }
  g_clientInfo.m_serviceType = savedService;
}

}  // namespace
