// Actor states end to end on the OpenGL device (SDL offscreen, Mesa's software renderer in CI)
// against a scripted map server on loopback: a generated swordsman enters beside the player, a
// scripted stone state greys it, spirit spheres start on it and a pet's talk line shows in its
// balloon (the frame read back, with the balloon, matches a committed image); a heal reaches the
// player as its number and HP; and a scripted sound notice plays the named wave on the recording
// audio backend while a path in its place plays nothing. QUILLFEN_UPDATE_GOLDEN=1 rewrites the
// image.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/local_player.h"
#include "core/resource_manager.h"
#include "datakit/effect_kit.h"
#include "datakit/marker_sprite_kit.h"
#include "datakit/wave_writer.h"
#include "engine/renderer.h"
#include "engine/sound.h"
#include "engine/wave_res.h"
#include "game/game_mode.h"
#include "platform/audio.h"
#include "session/session.h"
#include "session/tables/table_scramble.h"
#include "support/game_mode_scene.h"
#include "support/game_packet_writer.h"
#include "support/golden_image.h"
#include "support/packet_builder.h"
#include "ui/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

namespace statefs = std::filesystem;
using plat::audio::PlayRecord;

constexpr int kStateW = 200, kStateH = 150;
constexpr uint32_t kSwordsman = 77001;

// The local player: keeps the numbers it is told to show.
class NumberRecorder : public LocalPlayer {
 public:
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override {
    if (message == OM_SHOW_DAMAGE) numbers.push_back({int32_t(a), uint32_t(b)});
    return LocalPlayer::SendMsg(sender, message, a, b, c);
  }
  std::vector<std::pair<int32_t, uint32_t>> numbers;
};

class ActorStateEndToEnd : public qftest::GameModeScene {
 protected:
  void SetUp() override {
    setenv("QUILLFEN_AUDIO", "recording", 1);
    savedSound_ = g_soundEnabled;
    g_soundEnabled = 1;
    g_soundEffectsOn = 1;
  }
  void TearDown() override {
    ShutdownSoundSystem();
    GetResourceManager()->UnloadAll();
    unsetenv("QUILLFEN_AUDIO");
    g_soundEnabled = savedSound_;
    g_session.m_petActorId = 0;
    g_session.m_petName[0] = '\0';
    g_session.m_petTalkDoc.Parse(std::string());
    qftest::GameModeScene::TearDown();
  }
  // Every packet the server sent so far taken in.
  void Pump(GameMode& mode) {
    for (int i = 0; i < 20; ++i) mode.PollPackets();
  }
  size_t Starts() {
    size_t n = 0;
    for (const PlayRecord& r : GetSoundDriver()->Records())
      if (r.kind == PlayRecord::k2D || r.kind == PlayRecord::k3D) ++n;
    return n;
  }
  int32_t savedSound_ = 0;
};

// The entry of a standing male swordsman at the cell.
qftest::Bytes Swordsman(int x, int y) {
  StandEntryFields f;
  f.actorId = kSwordsman;
  f.speed = 150;
  f.job = 1;
  f.head = 2;
  f.sex = 1;
  f.position[0] = uint8_t(x >> 2);
  f.position[1] = uint8_t(((x & 3) << 6) | (y >> 4));
  f.position[2] = uint8_t((y & 15) << 4);
  return qftest::StandEntryPacket(f);
}

TEST_F(ActorStateEndToEnd, StoneSpheresTalkHealAndSound) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 0;
  desc.seed = 11;
  const std::vector<int16_t> tone = datakit::MakeTone(22050, 1, 2000, 440, 12000);
  data.Write("wav/bell.wav", datakit::WritePcmWave(22050, 1, 16, tone));
  for (const datakit::KitFile& f : datakit::EffectKit()) data.Write(f.path, f.bytes);
  // The digits the heal's number is drawn with.
  for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) data.Write(f.path, f.bytes);
  if (!Start(desc, kStateW, kStateH)) GTEST_SKIP() << "no OpenGL device";
  ASSERT_TRUE(InitSoundSystem());
  GameMode mode;
  NumberRecorder* player = nullptr;
  mode.m_playerFactory = [&player] { return player = new NumberRecorder(); };
  Enter(mode);
  ASSERT_NE(player, nullptr);
  // The talk table in its stored form (this service keeps its tables scrambled).
  ASSERT_TRUE(g_session.m_petTalkDoc.Parse(ScrambleTableText(
      "<monster_talk_table><poring><hungry><feeding>Thanks!</feeding></hungry></poring>"
      "</monster_talk_table>")));
  g_session.m_petActorId = int32_t(kSwordsman);  // the talker's name: the own pet's
  std::strcpy(g_session.m_petName, "Pochi");
  ASSERT_TRUE(server->WaitForBytes(6 + 2 + 8));

  // The swordsman beside the player, turned to stone, with three spheres and a talk line. The
  // player stands on the session's start cell (its own cell is a walk's destination).
  const int x = g_session.m_startX + 2, y = g_session.m_startY;
  ASSERT_TRUE(server->Send(qftest::Concat({
      Swordsman(x, y),
      qftest::PacketBuilder(0x0119, 13).U32(2, kSwordsman).U16(6, 1).Build(),
      qftest::PacketBuilder(0x01d0, 8).U32(2, kSwordsman).U16(6, 3).Build(),
      qftest::PacketBuilder(0x01aa, 10).U32(2, kSwordsman).U32(6, 50000).Build(),
  })));
  Pump(mode);
  GameActor* swordsman = mode.m_world->FindActor(kSwordsman);
  ASSERT_NE(swordsman, nullptr);
  EXPECT_EQ(swordsman->m_color & 0xFFFFFF, 0x404040u);
  EXPECT_TRUE(swordsman->HasEffect(228));
  ASSERT_NE(swordsman->m_balloonWnd, nullptr);

  Settle(mode, 30);
  g_renderer->ClearBackground();
  mode.m_view->Render();
  g_renderer->DrawScene();
  windowMgr.Render();
  g_renderer->DrawScene();
  const std::vector<uint8_t> rgb = qftest::ReadBackRgb(kStateW, kStateH);
  g_renderer->ShowFrame(false);
  qftest::ExpectMatchesGolden(statefs::path(__FILE__).parent_path() / "data" / "actor_state.png",
                              kStateW, kStateH, rgb);

  // A heal: the player's HP and its green number.
  const int32_t hp = g_session.m_hp;
  ASSERT_TRUE(server->Send(qftest::PacketBuilder(0x013d, 6).U16(2, 5).U16(4, 25).Build()));
  Pump(mode);
  EXPECT_EQ(g_session.m_hp, hp + 25);
  ASSERT_EQ(player->numbers.size(), 1u);
  EXPECT_EQ(player->numbers[0], std::make_pair(25, 0xFF00FF00u));

  // The sound notice: the named wave plays; a path in the name plays nothing.
  GetSoundDriver()->ClearRecords();
  const auto sound = [](const std::string& name) {
    return qftest::PacketBuilder(0x01d3, 35)
        .Text(2, name, 24)
        .U8(26, 0)
        .U32(31, kSwordsman)
        .Build();
  };
  ASSERT_TRUE(server->Send(sound("bell.wav")));
  Pump(mode);
  EXPECT_EQ(Starts(), 1u);
  ASSERT_TRUE(server->Send(qftest::Concat({sound("..\\bell.wav"), sound("wav/bell.wav")})));
  Pump(mode);
  EXPECT_EQ(Starts(), 1u);
  mode.OnExit();
}

}  // namespace
