// The social windows end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in
// CI) against a scripted map server on loopback, with the data kit's pictures, keys typed through
// the platform's test input into the client's window procedure:
// - after the server's friend list, party list and a member's hit points, Alt+Z opens the
//   messenger on the party tab with the members' bars; the party settings window; a chat room
//   sign (0x00d7) and a shop sign (0x0131) over two players in sight, a double click on the public
//   room's sign reaching the server as the join request; the chat macro window and the emotion
//   list with the mouse over a picture;
// - the server's chat (0x008d) and a friend's whisper (0x0097) in the chat window, attached and
//   then detached into the secondary windows and their switches; typed lines sent as chat and as a
//   whisper; a stranger's whisper opening its window and the room's member list opening window 28.
// Each window's part of the frame matches a committed image (QUILLFEN_UPDATE_GOLDEN=1 rewrites
// them).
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
#include "datakit/wave_writer.h"
#include "game/game_mode.h"
#include "game/requests/request_writer.h"
#include "session/session.h"
#include "session/tables/msg_string_table.h"
#include "support/demo_msg_table.h"
#include "support/game_mode_scene.h"
#include "support/game_packet_writer.h"
#include "support/golden_image.h"
#include "support/key_window.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_chat_log_list.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_gauge.h"
#include "ui/language/language.h"
#include "ui/ui_window_mgr.h"
#include "windows/social/social_util.h"
#include "windows/social/ui_chat_macro_wnd.h"
#include "windows/social/ui_chat_wnd.h"
#include "windows/social/ui_emotion_list_wnd.h"
#include "windows/social/ui_messenger_group_wnd.h"
#include "windows/social/ui_signs.h"
#include "windows/social/ui_sub_chat_wnd.h"
#include "world/world.h"

namespace {

namespace socialwfs = std::filesystem;

constexpr int kSocialWndW = 640, kSocialWndH = 480;
constexpr uint32_t kAnnId = 77, kBoId = 78;

class SocialWindowsEndToEnd : public qftest::GameModeScene {
 protected:
  void TearDown() override {
    keys_.Close();
    if (g_language == &language_) g_language = savedLanguage_;
    if (began_) g_clientInfo.m_serviceType = savedService_;
    g_session.ClearPartyMembers();
    g_session.ClearFriends();
    g_modeMgr.m_curModeType = savedModeType_;
    g_session.m_isShowWhisperWnd = g_session.m_isShowWhisperWnd_Friend = 1;
    GameModeScene::TearDown();
  }
  static socialwfs::path Golden(const std::string& name) {
    return socialwfs::path(__FILE__).parent_path() / "data" / ("social_" + name + ".png");
  }
  // The data kit's pictures, the scene, the message table and the key window. False without an
  // OpenGL device.
  bool Begin() {
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 24;
    desc.models = 2;
    desc.seed = 9;
    for (const auto& f : datakit::SkinWriter::StandardFiles()) data.Write(f.name, f.bytes);
    for (const auto& f : datakit::LoginUiWriter::Pictures()) data.Write(f.name, f.bytes);
    for (const auto& f : datakit::MiscUiWriter::Pictures(1)) data.Write(f.name, f.bytes);
    for (const auto& f : datakit::MarkerSpriteKit()) data.Write(f.path, f.bytes);
    // The chat room's sound of a member coming in.
    data.Write("wav/버튼소리.wav",
               datakit::WritePcmWave(22050, 1, 16, datakit::MakeTone(22050, 1, 2205, 880, 8000)));
    char own[64] = "Hero";
    g_session.SetCharName(own);
    if (!Start(desc, kSocialWndW, kSocialWndH)) return false;
    savedService_ = g_clientInfo.m_serviceType;  // the table sets it
    began_ = true;
    qftest::LoadDemoMsgTable(data,
                                 {{102, "Friends"},
                                  {103, "Party"},
                                  {542, "Emotions"},
                                  {574, "Chat macros"}},
                                 SERVICE_AMERICA);
    EXPECT_TRUE(keys_.Open("QuillfenSocialKeys"));
    language_.m_isKeyDown = [](uint32_t) { return false; };
    savedLanguage_ = g_language;
    g_language = &language_;
    return keys_.window() != nullptr;
  }
  // The game mode on the map, current and in the game, the server's requests so far forgotten.
  void EnterGame(GameMode& mode) {
    g_modeMgr.m_curMode = &mode;
    savedModeType_ = g_modeMgr.m_curModeType;
    g_modeMgr.m_curModeType = MT_GAME;  // the messenger shows bars in the game only
    Enter(mode);
    ASSERT_TRUE(server->WaitForBytes(2 + 8));  // map loaded, time request
    mode.m_world->WaitModelThread();
    server->ClearReceived();
  }
  template <typename Done>
  bool PumpUntil(GameMode& mode, Done done) {
    for (int i = 0; i < 200 && !done(); ++i) mode.PollPackets();
    return done();
  }
  // The window alone on the screen for its frame, compared with its image. The others are only
  // flagged hidden: their SetShow would take windows that follow them along (the chat window's
  // secondary windows).
  void ExpectAlone(UIWindow* w, const std::string& name) {
    ASSERT_NE(w, nullptr) << name;
    const std::vector<UIWindow*> hidden = HideOthers(w);
    qftest::ExpectMatchesGolden(Golden(name), w->m_w, w->m_h, DrawWindowCut(w));
    for (UIWindow* other : hidden) other->m_show = 1;
  }
  static std::vector<UIWindow*> HideOthers(const UIWindow* w) {
    std::vector<UIWindow*> hidden;
    for (UIWindow* other : windowMgr.GetWindows())
      if (other != w && other->m_show) hidden.push_back(other);
    for (UIWindow* other : hidden) other->m_show = 0;
    return hidden;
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

  qftest::KeyWindow keys_;
  ModeType savedModeType_ = MT_LOGIN;
  int32_t savedService_ = 0;
  bool began_ = false;
  CLanguage language_;
  CLanguage* savedLanguage_ = nullptr;
};

// Ann's public room 5, "Tea time", two of five.
qftest::Bytes AnnsRoomSign() {
  return qftest::PacketBuilder::Variable(0x00d7)
      .U32(4, kAnnId)
      .U32(8, 5)
      .U16(12, 5)
      .U16(14, 2)
      .U8(16, 1)
      .Append("Tea time")
      .Build();
}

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
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  {
    GameMode mode;
    EnterGame(mode);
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
    keys_.AltKey('Z');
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
    ASSERT_TRUE(server->Send(AnnsRoomSign()));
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
    const std::vector<UIWindow*> hidden = HideOthers(room);
    MousePass(mode, 0, 0, true);
    MousePass(mode, 0, 0, false);
    MousePass(mode, 0, 0, true);
    MousePass(mode, 0, 0, false);
    for (UIWindow* w : hidden) w->m_show = 1;
    const std::vector<qftest::Bytes> joins = WaitForRequests(0x00d9);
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
    // A click there puts the heart's command into the focused macro line.
    windowMgr.SetFocus(macros->m_lines[3]);
    MousePass(mode, 0, 0, true);
    MousePass(mode, 0, 0, false);
    EXPECT_STREQ(macros->m_lines[3]->GetText(), GetMsgStr(547));
    mode.OnExit();
  }
}

TEST_F(SocialWindowsEndToEnd, ChatWindowsFromPacketsAndTyping) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device";
  {
    GameMode mode;
    EnterGame(mode);
    SpawnPlayer(mode, kAnnId, 12, 12);
    qftest::PacketBuilder friends = qftest::PacketBuilder::Variable(0x0201);
    friends.U32(4, kAnnId).U32(8, 1077).Text(12, "Ann", 24);
    ASSERT_TRUE(server->Send(friends.Build()));
    ASSERT_TRUE(PumpUntil(mode, [] { return g_session.GetFriendCount() == 1; }));
    // A friend's whisper goes to the chat window, a stranger's opens a window.
    g_session.m_isShowWhisperWnd_Friend = 0;
    g_session.m_isShowWhisperWnd = 1;
    auto* chat = dynamic_cast<UIChatWnd*>(windowMgr.MakeWindow(WID_CHATWND));
    ASSERT_NE(chat, nullptr);
    chat->SetShow(1);
    chat->Move(0, 300);

    auto said = [](uint32_t id, const std::string& text) {
      return qftest::PacketBuilder::Variable(0x008d).U32(4, id).Append(text + '\0').Build();
    };
    auto whisper = [](const std::string& from, const std::string& text) {
      return qftest::PacketBuilder::Variable(0x0097).Text(4, from, 24).Append(text + '\0').Build();
    };
    ASSERT_TRUE(server->Send(said(kAnnId, "Ann : hello there")));
    ASSERT_TRUE(server->Send(whisper("Ann", "psst, over here")));
    ASSERT_TRUE(PumpUntil(mode, [&] { return chat->NormalLog()->m_items.size() >= 2; }));
    EXPECT_EQ(chat->NormalLog()->m_items,
              (std::vector<std::string>{"Ann : hello there", "[ Friend Ann ] : psst, over here"}));
    ExpectAlone(chat, "chat_attached");

    // Detached: the log goes into the secondary windows, switched on from window 140.
    chat->SendMsg(nullptr, UM_COMMAND, ID_CHAT_STICK_OFF, 0, 0, 0);
    UIWindow* toggle = windowMgr.WindowOf(WID_SUBCHATTOGGLEWND);
    ASSERT_NE(toggle, nullptr);
    toggle->OnLBtnDown(5, 5);
    toggle->OnLBtnDown(40, 5);
    auto* st = dynamic_cast<UISubChatWnd*>(windowMgr.WindowOf(WID_SUBCHATWND_ST));
    auto* bt = dynamic_cast<UISubChatWnd*>(windowMgr.WindowOf(WID_SUBCHATWND_BT));
    ASSERT_TRUE(st && bt);
    EXPECT_TRUE(st->m_show && bt->m_show);
    ASSERT_TRUE(server->Send(said(kAnnId, "Ann : the log moved")));
    ASSERT_TRUE(PumpUntil(mode, [&] { return chat->NormalLog()->m_items.size() >= 3; }));
    st->Move(0, 40);
    bt->Move(300, 40);
    ExpectAlone(chat, "chat_detached");
    ExpectAlone(st, "chat_sub_st");
    ExpectAlone(bt, "chat_sub_bt");
    ExpectAlone(toggle, "chat_toggle");

    // Typed lines go out as chat and as a whisper.
    windowMgr.SetFocus(chat->m_inputEdit);
    keys_.TypeLine("hi all");
    std::vector<qftest::Bytes> sent = WaitForRequests(0x00f3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::string(sent[0].begin() + 4, sent[0].end()), std::string("Hero : hi all") + '\0');
    windowMgr.SetFocus(chat->m_whisperNameEdit);
    keys_.Type("Dan");
    windowMgr.SetFocus(chat->m_inputEdit);
    keys_.TypeLine("are you there");
    sent = WaitForRequests(0x0096);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_GE(sent[0].size(), 28u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 4)), "Dan");
    EXPECT_EQ(std::string(sent[0].begin() + 28, sent[0].end()), std::string("are you there") + '\0');

    // Dan answers: his whisper opens a window of its own.
    ASSERT_TRUE(server->Send(whisper("Dan", "yes, by the well")));
    ASSERT_TRUE(PumpUntil(mode, [] { return windowMgr.FindWhisperWindow("Dan") != nullptr; }));
    UIWindow* dan = windowMgr.FindWhisperWindow("Dan");
    windowMgr.SetFocus(nullptr);  // no caret in the frame
    dan->Move(100, 100);
    ExpectAlone(dan, "whisper");

    // Ann's room: the sign, then the member list puts the player in window 28.
    ASSERT_TRUE(server->Send(AnnsRoomSign()));
    ASSERT_TRUE(server->Send(qftest::PacketBuilder::Variable(0x00db)
                                 .U32(4, 5)
                                 .U32(8, 0)
                                 .Text(12, "Ann", 24)
                                 .U32(36, 1)
                                 .Text(40, "Hero", 24)
                                 .Build()));
    ASSERT_TRUE(PumpUntil(mode, [] { return windowMgr.WindowOf(WID_CHATROOMWND) != nullptr; }));
    ASSERT_TRUE(server->Send(said(kAnnId, "Ann : welcome in")));
    for (int i = 0; i < 20; ++i) mode.PollPackets();
    UIWindow* room = windowMgr.WindowOf(WID_CHATROOMWND);
    windowMgr.SetFocus(nullptr);
    room->Move(60, 60);
    ExpectAlone(room, "chat_room");
    mode.OnExit();
  }
}

}  // namespace
