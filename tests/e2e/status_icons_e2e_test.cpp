// The status icon column end to end on the OpenGL device (SDL offscreen, Mesa's software renderer
// in CI): a status-change packet for the local player goes through the packet pump, the status is
// listed, the player's icon effect rebuilds its column and the icon shows at the right edge of the
// frame read back (it matches a committed image, QUILLFEN_UPDATE_GOLDEN=1 rewrites it). A flood of
// hostile status packets (a thousand, unknown ids and odd states) leaves every icon on the screen
// and the client running.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "actor/local_player.h"
#include "core/byte_order.h"
#include "core/game_random.h"
#include "datakit/effect_kit.h"
#include "datakit/wave_writer.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "world/view.h"
#include "world/world.h"
#include "ui/ui_window_mgr.h"

namespace {

namespace iconfs = std::filesystem;

constexpr int kIconW = 200, kIconH = 300;
constexpr int32_t kIconEffect = 164;

using StatusIconsEndToEnd = qftest::GameModeScene;

std::vector<uint8_t> DrawIconWorld(GameMode& mode) {
  g_renderer->ClearBackground();
  mode.m_view->Render();
  g_renderer->DrawScene();
  std::vector<uint8_t> rgb = qftest::ReadBackRgb(kIconW, kIconH);
  g_renderer->ShowFrame(false);
  return rgb;
}

// The status notice 0x0196: type, actor, state.
qftest::Bytes StatusPacket(int16_t type, uint32_t actor, uint8_t state) {
  qftest::Bytes b(9);
  WriteU16(&b[0], 0x0196);
  WriteU16(&b[2], uint16_t(type));
  WriteU32(&b[4], actor);
  b[8] = state;
  return b;
}

// The icons the player's icon effect shows.
std::vector<const EffectPrimitive*> Icons(const World& world) {
  std::vector<const EffectPrimitive*> out;
  for (WorldObject* o : world.m_objectList) {
    const auto* p = dynamic_cast<const EffectPrimitive*>(o);
    if (p && p->m_primitiveId == PRIM_SCREEN_QUAD && p->m_effect &&
        p->m_effect->GetEffectId() == kIconEffect)
      out.push_back(p);
  }
  return out;
}

TEST_F(StatusIconsEndToEnd, AStatusPacketShowsItsIconAndAFloodStaysOnScreen) {
  datakit::MapGeneratorDesc desc;
  desc.width = desc.height = 24;
  desc.models = 0;
  desc.seed = 5;
  for (const datakit::KitFile& f : datakit::EffectKit()) data.Write(f.path, f.bytes);
  // Two sounds the flood's statuses play outside the effect scripts.
  for (const char* wave : {"wav/effect/T_벽튕김.wav", "wav/effect/mon_금강불괴.wav"})
    data.Write(wave, datakit::WritePcmWave(22050, 1, 16, datakit::MakeTone(22050, 1, 2205, 440.0, 8000)));
  if (!Start(desc, kIconW, kIconH)) GTEST_SKIP() << "no OpenGL device";
  const int32_t savedAccount = g_session.m_accountId;
  g_session.m_accountId = 2000001;
  g_session.m_activeStatuses.clear();
  GameMode mode;
  LocalPlayer* player = nullptr;
  mode.m_playerFactory = [&player] { return player = new LocalPlayer(); };
  Enter(mode);
  ASSERT_NE(player, nullptr);
  const int32_t savedTicks = g_ticksThisFrame;
  g_ticksThisFrame = 1;
  Settle(mode);
  EXPECT_TRUE(Icons(*mode.m_world).empty());

  // Increased agility (12) starts.
  const uint32_t self = uint32_t(g_session.m_accountId);
  ASSERT_TRUE(server->Send(StatusPacket(12, self, 1)));
  for (int i = 0; i < 200 && g_session.m_activeStatuses.empty(); ++i) mode.PollPackets();
  ASSERT_EQ(g_session.m_activeStatuses, std::vector<int32_t>{12});
  Settle(mode, 2);
  const auto icons = Icons(*mode.m_world);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0]->m_anchorOffset.x, kIconW - 32);
  EXPECT_EQ(icons[0]->m_anchorOffset.y, 185);
  qftest::ExpectMatchesGolden(iconfs::path(__FILE__).parent_path() / "data" / "status_icons.png",
                              kIconW, kIconH, DrawIconWorld(mode));

  // A thousand hostile notices: any type, the player's or another's id, any state.
  // They go out as one chunk (each send waits for the client's acknowledgement).
  SeedGameRand(9);
  qftest::Bytes notices;
  for (int i = 0; i < 1000; ++i) {
    const auto type = int16_t(GameRand() * 2 - 32768);
    const uint32_t actor = i % 7 == 0 ? uint32_t(GameRand()) : self;
    const qftest::Bytes p = StatusPacket(i < 300 ? int16_t(i) : type, actor, uint8_t(GameRand()));
    notices.insert(notices.end(), p.begin(), p.end());
  }
  ASSERT_TRUE(server->Send(notices));
  for (int i = 0; i < 200; ++i) mode.PollPackets();
  Settle(mode, 2);
  const auto flood = Icons(*mode.m_world);
  EXPECT_FALSE(flood.empty());
  for (const EffectPrimitive* p : flood) {
    EXPECT_GE(p->m_anchorOffset.x, 0);
    EXPECT_LE(p->m_anchorOffset.x + 16, kIconW);
    EXPECT_LE(p->m_anchorOffset.y, kIconH);
  }
  // The client runs on: a frame draws and the packets still flow.
  EXPECT_EQ(DrawIconWorld(mode).size(), size_t(kIconW) * kIconH * 3);
  ASSERT_TRUE(server->Send(StatusPacket(12, self, 0)));
  for (int i = 0; i < 50; ++i) mode.PollPackets();
  g_ticksThisFrame = savedTicks;
  mode.OnExit();
  g_session.m_activeStatuses.clear();
  g_session.m_accountId = savedAccount;
}

}  // namespace
