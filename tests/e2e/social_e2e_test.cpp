// The social packets end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in
// CI) against a scripted map server on loopback, in a generated map: a player the server brings
// in opens a chat room (its sign recorded over the owner, gone with the room), joins the party
// and speaks in party chat (the line reaches the chat window and the balloon over the speaker
// matches a committed image, QUILLFEN_UPDATE_GOLDEN=1 rewrites it), and the guild's emblem sent
// by the server lands on the local player and reads back as the emblem drawn by its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/client_info.h"
#include "core/mode_manager.h"
#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/emblem_writer.h"
#include "datakit/skin_writer.h"
#include "engine/formats/ebm_res.h"
#include "game/game_mode.h"
#include "game/requests/request_writer.h"
#include "session/session.h"
#include "support/demo_msg_table.h"
#include "support/game_mode_scene.h"
#include "support/game_packet_writer.h"
#include "support/golden_image.h"
#include "support/packet_builder.h"
#include "support/recording_windows.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

namespace socialfs = std::filesystem;

constexpr int kSocialW = 320, kSocialH = 240;
constexpr int kSocialChatLineMsg = 37;  // the chat window's new line
constexpr uint32_t kSpeakerId = 77;

using SocialEndToEnd = qftest::GameModeScene;

template <typename Done>
bool PumpUntil(GameMode& mode, Done done) {
  for (int i = 0; i < 200 && !done(); ++i) mode.PollPackets();
  return done();
}

TEST_F(SocialEndToEnd, RoomSignPartyChatAndGuildEmblemFromTheServer) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 2;
  desc.seed = 9;
  for (const auto& f : datakit::SkinWriter::StandardFiles()) data.Write(f.name, f.bytes);
  char own[64] = "Hero";
  g_session.SetCharName(own);
  if (!Start(desc, kSocialW, kSocialH)) GTEST_SKIP() << "no OpenGL device";
  const int32_t savedService = g_clientInfo.m_serviceType;  // the table sets it
  qftest::LoadDemoMsgTable(data, {}, SERVICE_AMERICA);
  {
    GameMode mode;
    g_modeMgr.m_curMode = &mode;
    Enter(mode);
    ASSERT_TRUE(server->WaitForBytes(2 + 8));  // map loaded, time request
    mode.m_world->WaitModelThread();
    qftest::RecordingWindows windows({WID_CHATWND}, [](int, int message, const intptr_t* a) {
      return message == kSocialChatLineMsg ? qftest::RecordingWindows::Text(a[0]) : "";
    });

    // A player comes into sight and opens a room: its sign is recorded over it, and goes with
    // the room.
    StandEntryFields f = qftest::SampleStandEntry(kSpeakerId);
    f.objectKind = 0;
    f.job = 0;
    f.option = f.bodyState = f.healthState = f.effectState = 0;
    f.guildId = 0;
    f.emblemVersion = 0;
    PackCell(f.position, 12, 12, 0);
    ASSERT_TRUE(server->Send(qftest::StandEntryPacket(f)));
    ASSERT_TRUE(PumpUntil(mode, [&] { return mode.m_world->FindActor(kSpeakerId) != nullptr; }));
    GameActor* speaker = mode.m_world->FindActor(kSpeakerId);
    ASSERT_TRUE(server->Send(qftest::PacketBuilder::Variable(0x00d7)
                                 .U32(4, kSpeakerId)
                                 .U32(8, 5)
                                 .U16(12, 10)
                                 .U16(14, 1)
                                 .U8(16, 1)
                                 .Append("Tea time")
                                 .Build()));
    ASSERT_TRUE(PumpUntil(mode, [&] { return mode.m_chatRoomSigns.count(5) == 1; }));
    EXPECT_EQ(mode.m_chatRoomSigns[5], kSpeakerId);
    EXPECT_EQ(mode.m_chatRoomSignInfo[5].m_chatRoomTitle, "Tea time");
    ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x00d8, 6).U32(2, 5).Build()));
    ASSERT_TRUE(PumpUntil(mode, [&] { return mode.m_chatRoomSigns.empty(); }));

    // The player joins the party on this map and speaks: the line and the balloon.
    ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x01e9, 81)
                                 .U32(2, kSpeakerId)
                                 .U32(6, 1)
                                 .Text(15, "Band", 24)
                                 .Text(39, "Ann", 24)
                                 .Text(63, "gen.gat", 16)
                                 .Build()));
    ASSERT_TRUE(PumpUntil(mode, [] { return g_session.GetPartyMemberCount() == 1; }));
    EXPECT_EQ(speaker->m_statusIcon, 1);
    const std::string said = "Ann : party at the gate";
    ASSERT_TRUE(server->Send(
        qftest::PacketBuilder::Variable(0x0109).U32(4, kSpeakerId).Append(said + '\0').Build()));
    ASSERT_TRUE(PumpUntil(mode, [&] { return speaker->m_balloonWnd != nullptr; }));
    std::vector<std::string> lines;
    for (const qftest::WindowMsg& m : windows.Of(WID_CHATWND))
      if (m.message == kSocialChatLineMsg) lines.push_back(m.data);
    EXPECT_EQ(lines, std::vector<std::string>{said});
    UIWindow* balloon = speaker->m_balloonWnd;
    // Alone at a fixed place for the frame.
    std::vector<UIWindow*> hidden;
    for (UIWindow* w : windowMgr.GetWindows())
      if (w != balloon && w->m_show) hidden.push_back(w);
    for (UIWindow* w : hidden) w->SetShow(0);
    balloon->Move(8, 8);
    qftest::ExpectMatchesGolden(
        socialfs::path(__FILE__).parent_path() / "data" / "social_party_balloon.png", balloon->m_w,
        balloon->m_h, DrawWindowCut(balloon));
    for (UIWindow* w : hidden) w->SetShow(1);

    // The guild: the membership, then its emblem, which the local player takes and the name
    // balloon's reader finds.
    std::vector<uint32_t> pattern(24 * 24);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = 0xFF000000u | uint32_t(i * 977);
    const auto emblem = datakit::EmblemWriter::Ebm(datakit::BitmapWriter::Bmp24(24, 24, pattern));
    qftest::PacketBuilder sent = qftest::PacketBuilder::Variable(0x0152).U32(4, 31).U32(8, 2);
    sent.Raw(12, emblem.data(), emblem.size());
    ASSERT_TRUE(server->SendChunks(
        {qftest::PacketBuilder(0x016c, 43).U32(2, 31).U32(6, 1).U8(14, 0).Build(), sent.Build()}));
    LocalPlayer* player = mode.m_world->m_player;
    ASSERT_TRUE(PumpUntil(mode, [&] { return player->GetEmblemVersion() == 2; }));
    EXPECT_EQ(player->GetGuildId(), 31);
    std::string name;
    g_session.GetEmblemFileName(&name, 31, 2);
    const auto* res = dynamic_cast<const CEmblemRes*>(GetResourceManager()->GetRes(name.c_str()));
    ASSERT_NE(res, nullptr) << name;
    ASSERT_EQ(res->m_bitmap.m_width, 24);
    EXPECT_EQ(std::vector<uint32_t>(res->m_bitmap.GetPixels(), res->m_bitmap.GetPixels() + 24 * 24),
              pattern);
    mode.OnExit();
  }
  g_session.ClearPartyMembers();
  g_session.m_guildId = 0;
  g_clientInfo.m_serviceType = savedService;
}

}  // namespace
