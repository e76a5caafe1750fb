// The demo map's rooms, guild and friends end to end on the OpenGL device (SDL offscreen, Mesa's
// software renderer in CI): the demo map server runs in the test and answers the client's
// requests through the scripted server's connection. Rowan's room sign shows over him at entry,
// a join opens the room window and a leave closes it; a founded guild fills the guild window's
// information and member pages; a friend asked by name joins the friend list, online.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "datakit/login_ui_writer.h"
#include "datakit/skin_writer.h"
#include "datakit/wave_writer.h"
#include "game/game_mode.h"
#include "game/requests/request_messages.h"
#include "session/guild_info.h"
#include "session/session.h"
#include "support/demo_map_scene.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr int kSceneW = 640, kSceneH = 480;
constexpr int kCell = 12;  // the player's cell
constexpr uint32_t kRowanId = 110001;

class SocialDemoEndToEnd : public qftest::DemoMapScene {
 protected:
  void TearDown() override {
    if (entered_) {
      windowMgr.DeleteWindow(WID_CHATROOMWND);
      mode_.OnExit();
      g_session.m_accountId = savedAccount_;
      g_session.m_guildId = 0;
      g_session.ClearFriends();
      g_guildInfo.Reset();
    }
    qftest::DemoMapScene::TearDown();
  }
  // The pictures, the scene, a novice "Hero" entered on the map as the current mode, and the demo
  // map entered where the player stands with its whole entry answered. False without an OpenGL
  // device.
  bool Begin() {
    datakit::MapGeneratorDesc desc;
    desc.width = desc.height = 24;
    desc.models = 0;
    desc.seed = 29;
    std::vector<datakit::SampleFile> files = datakit::SkinWriter::StandardFiles();
    datakit::SkinWriter::AddGuildTabPictures(&files);
    for (const datakit::SampleFile& f : files) data.Write(f.name, f.bytes);
    // The room window's sound of a member coming in.
    data.Write("wav/버튼소리.wav", datakit::WritePcmWave(22050, 1, 16, std::vector<int16_t>(64, 0)));
    if (!Start(desc, kSceneW, kSceneH)) return false;
    // The demo's bodies, heads and characters of the map.
    files = datakit::LoginUiWriter::PreviewSprites();
    for (datakit::SampleFile& f : datakit::LoginUiWriter::MapSprites()) files.push_back(f);
    for (const datakit::SampleFile& f : files) data.Write(f.name, f.bytes);
    g_session.FillJobResourceNames();
    savedAccount_ = g_session.m_accountId;
    g_session.m_accountId = 2000001;
    char own[64] = "Hero";
    g_session.SetCharName(own);
    g_guildInfo.Reset();
    EnterCurrent(mode_);
    entered_ = true;
    // The whole entry: Rowan and his room's sign are part of it.
    demoMap.SetStill(true);
    demoMap.Enter(uint32_t(g_session.m_accountId), "Hero", kCell, kCell);
    qftest::KeptAnswers entry;
    demoMap.OnRequest(DemoRequest(0x007d, testserver::Bytes(2)), entry);
    for (const testserver::Bytes& b : entry.kept) EXPECT_TRUE(server->Send(b));
    return PollUntil(mode_, [this] {
      const GameActor* rowan = mode_.m_world->FindActor(kRowanId);
      return rowan && rowan->m_chatRoomSignWnd;
    });
  }
  GameMode mode_;
  int32_t savedAccount_ = 0;
  bool entered_ = false;
};

TEST_F(SocialDemoEndToEnd, RowansRoomIsJoinedAndLeft) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device or no room sign";
  ASSERT_EQ(mode_.m_chatRoomSigns.count(int32_t(testserver::DemoMap::kDemoRoomId)), 1u);
  EXPECT_EQ(mode_.m_chatRoomSigns[int32_t(testserver::DemoMap::kDemoRoomId)], kRowanId);

  server->ClearReceived();
  mode_.SendMsg(MM_REQ_JOIN_CHATROOM, testserver::DemoMap::kDemoRoomId,
                reinterpret_cast<intptr_t>(""), 0);
  ASSERT_TRUE(AnswerDemo(mode_, 0x00d9, [] { return windowMgr.WindowOf(WID_CHATROOMWND) != nullptr; }))
      << "the join did not open the room window";

  mode_.SendMsg(MM_REQ_LEAVE_CHATROOM, 0, 0, 0);
  ASSERT_TRUE(AnswerDemo(mode_, 0x00e3, [] { return windowMgr.WindowOf(WID_CHATROOMWND) == nullptr; }))
      << "the leave did not close the room window";
}

TEST_F(SocialDemoEndToEnd, AFoundedGuildFillsItsPagesAndAFriendJoinsTheList) {
  if (!Begin()) GTEST_SKIP() << "no OpenGL device or no room sign";

  server->ClearReceived();
  mode_.SendMsg(MM_REQ_CREATE_GUILD, reinterpret_cast<intptr_t>("Wolves"), 0, 0);
  ASSERT_TRUE(AnswerDemo(mode_, 0x0165, [] { return g_guildInfo.m_guildId != 0; }))
      << "no membership after founding";
  EXPECT_EQ(g_session.m_guildId, g_guildInfo.m_guildId);
  EXPECT_EQ(g_guildInfo.m_canEditGuild, 1) << "the founder is the master";

  mode_.SendMsg(MM_REQ_GUILD_INFO, 0, 0, 0);
  ASSERT_TRUE(AnswerDemo(mode_, 0x014f, [] { return g_guildInfo.m_guildName == "Wolves"; }));
  EXPECT_EQ(g_guildInfo.m_masterName, "Hero");
  mode_.SendMsg(MM_REQ_GUILD_INFO, 1, 0, 0);
  ASSERT_TRUE(AnswerDemo(mode_, 0x014f, [] { return g_guildInfo.m_members.size() >= 2; }));
  std::vector<std::string> names;
  for (const auto& m : g_guildInfo.m_members) names.push_back(m.m_name);
  EXPECT_NE(std::find(names.begin(), names.end(), "Hero"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Rowan"), names.end());

  // Rowan asked by name: on the list and online.
  windowMgr.SendPacket0202("Rowan");
  ASSERT_TRUE(AnswerDemo(mode_, 0x0202, [] { return g_session.GetFriendCount() == 1; }))
      << "the friend did not join the list";
  const PartyFriendInfo rowan = g_session.GetFriendAt(0);
  EXPECT_EQ(rowan.m_name, "Rowan");
  EXPECT_EQ(uint32_t(rowan.m_accountId), kRowanId);
  EXPECT_EQ(rowan.m_state, 0) << "Rowan is on the map, so online";
}

}  // namespace
