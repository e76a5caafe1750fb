// Map weather through the demo map server's warps, end to end on the OpenGL device (SDL offscreen,
// Mesa's software renderer in CI): the client's requests go to the demo map server (its warps on)
// and its answers back through the packet pump. The player walks onto the demo map's portal and
// the server changes the map: the petal map that the demo folder's weather table names starts the
// falling petals, a click on its portal leads to the fog map whose name brings the ground fog, and
// a click on that map's portal leads home, where neither is left. Each map is entered as the mode
// runner does (a new game mode on the map the change named); each frame, read back after a fixed
// number of ticks, matches a committed image (QUILLFEN_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actor/actor_messages.h"
#include "actor/game_actor.h"
#include "actor/local_player.h"
#include "core/byte_order.h"
#include "core/client_info.h"
#include "core/game_random.h"
#include "core/mode_manager.h"
#include "datakit/effect_kit.h"
#include "datakit/login_ui_writer.h"
#include "datakit/warp_maps.h"
#include "effect/effect_object.h"
#include "effect/primitives/effect_primitive.h"
#include "effect/weather_manager.h"
#include "engine/renderer.h"
#include "game/game_mode.h"
#include "login/login_mode.h"
#include "session/session.h"
#include "support/game_mode_scene.h"
#include "support/golden_image.h"
#include "testserver/demo_map.h"
#include "ui/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

namespace weatherfs = std::filesystem;

constexpr int kWeatherW = 240, kWeatherH = 180;
constexpr uint32_t kAccount = 2000001;
constexpr int32_t kPetalEffect = 163, kFogEffect = 515, kPortalEffect = 321;

// The demo map server's packets, straight to the client.
class ToClient : public testserver::Peer {
 public:
  explicit ToClient(const std::unique_ptr<qftest::ScriptedServer>& server) : server_(server) {}
  void Send(const testserver::Bytes& bytes) override { EXPECT_TRUE(server_->Send(bytes)); }
  void Close() override {}

 private:
  const std::unique_ptr<qftest::ScriptedServer>& server_;
};

// What is alive in a world: the effects by id and the petal and fog primitives.
struct WeatherCount {
  int petals = 0, fog = 0, petalEffects = 0, fogEffects = 0, portals = 0;
};
WeatherCount CountWeather(const World& world) {
  WeatherCount n;
  for (WorldObject* o : world.m_objectList) {
    if (auto* e = dynamic_cast<EffectObject*>(o)) {
      n.petalEffects += e->GetEffectId() == kPetalEffect;
      n.fogEffects += e->GetEffectId() == kFogEffect;
      n.portals += e->GetEffectId() == kPortalEffect;
    }
    if (auto* p = dynamic_cast<EffectPrimitive*>(o)) {
      n.petals += p->m_primitiveId == PRIM_PETALS;
      n.fog += p->m_primitiveId == PRIM_FOG_LAYER;
    }
  }
  return n;
}

class WeatherWarpEndToEnd : public qftest::GameModeScene {
 protected:
  // The demo's home map (as large as the demo data's), the two warp maps, the effect and NPC
  // sprites and the weather table, read as start-up reads it.
  bool StartDemo() {
    datakit::MapGeneratorDesc home;
    home.name = "demo";
    home.width = home.height = 50;
    home.models = 0;
    home.seed = 7;
    home.stillWater = true;
    for (const datakit::MapGeneratorDesc& m : datakit::WarpMaps(true))
      for (const datakit::SampleFile& f : datakit::MapGenerator::Files(m))
        data.Write(f.name, f.bytes);
    for (const datakit::KitFile& f : datakit::EffectKit()) data.Write(f.path, f.bytes);
    for (const datakit::SampleFile& f : datakit::LoginUiWriter::MapSprites())
      data.Write(f.name, f.bytes);
    data.Write("etcinfo.txt", datakit::DemoEtcInfoText());
    if (!Start(home, kWeatherW, kWeatherH)) return false;
    started_ = true;
    savedLoadingScreens_ = g_clientInfo.m_loadingScreens;
    g_weather.ClearMapWeather();
    ReadClientInfoRoot();
    savedAccount_ = g_session.m_accountId;
    savedStart_[0] = g_session.m_startX, savedStart_[1] = g_session.m_startY;
    std::memcpy(savedMapName_, g_loginMapName, sizeof savedMapName_);
    savedCurMode_ = g_modeMgr.m_curMode;
    savedCurType_ = g_modeMgr.m_curModeType;
    savedNextType_ = g_modeMgr.m_nextModeType;
    std::memcpy(savedNextMap_, g_modeMgr.m_nextMapName, sizeof savedNextMap_);
    savedTicks_ = g_ticksThisFrame;
    g_session.m_accountId = int32_t(kAccount);
    g_session.m_startX = g_session.m_startY = 50;
    std::snprintf(g_loginMapName, sizeof g_loginMapName, "demo");
    demo_.SetWarps(true);
    demo_.SetStill(true);
    demo_.Enter(kAccount, "Hero", 50, 50);
    return true;
  }
  void TearDown() override {
    if (mode_) {
      mode_->OnExit();
      mode_.reset();
    }
    if (started_) {
      g_weather.ForgetHeldEffect();
      g_weather.ClearMapWeather();
      g_clientInfo.m_loadingScreens = savedLoadingScreens_;
      g_session.m_accountId = savedAccount_;
      g_session.m_startX = savedStart_[0], g_session.m_startY = savedStart_[1];
      std::memcpy(g_loginMapName, savedMapName_, sizeof savedMapName_);
      g_modeMgr.m_curMode = savedCurMode_;
      g_modeMgr.m_curModeType = savedCurType_;
      g_modeMgr.m_nextModeType = savedNextType_;
      std::memcpy(g_modeMgr.m_nextMapName, savedNextMap_, sizeof savedNextMap_);
      g_ticksThisFrame = savedTicks_;
    }
    GameModeScene::TearDown();
  }

  // The mode runner's turn: the current game mode ends and a new one starts on `rswName`, its
  // map loaded and answered by the server.
  void EnterMap(const char* rswName) {
    if (mode_) mode_->OnExit();
    mode_ = std::make_unique<GameMode>();
    mode_->m_playerFactory = [this] { return player_ = new LocalPlayer(); };
    g_modeMgr.m_curMode = mode_.get();
    g_modeMgr.m_curModeType = MT_GAME;
    mode_->OnInit(rswName);
    windowMgr.RemoveAllWindows();  // the world alone (the windows are placeholders)
    mode_->m_world->WaitModelThread();
    EXPECT_EQ(WaitForRequests(0x007d, ++loads_).size(), loads_) << "the map loaded";
    Exchange();
  }

  // The client's requests so far handed to the server, its answers read by the client.
  void Exchange() {
    // The client's polls flush what its connection still queues; small packets in a row may
    // wait for the acknowledgement of the first (some 40 ms on loopback).
    size_t had = 0;
    do {
      had = server->Received().size();
      mode_->PollPackets();
      server->WaitForBytes(had + 1, 100);
    } while (server->Received().size() > had);
    const std::vector<qftest::Bytes> packets = server->ReceivedPackets();
    for (size_t i = handled_; i < packets.size(); ++i) {
      testserver::Request r{testserver::kMap, ReadU16(packets[i].data()), packets[i]};
      demo_.OnRequest(r, client_);
    }
    handled_ = packets.size();
    for (int i = 0; i < 50; ++i) mode_->PollPackets();
  }

  // The player walks onto the portal of the map it is on: a click on the portal in the last frame
  // drawn, or (`click` false, for a portal out of sight) the walk to its cell. The server's clock
  // runs until the map changes. The name of the map the change asks the runner for.
  std::string WalkOntoPortal(bool click) {
    const testserver::DemoMap::Portal* portal = nullptr;
    for (const auto& p : testserver::DemoMap::Portals())
      if (demo_.MapName() == p.map) portal = &p;
    EXPECT_NE(portal, nullptr);
    if (!portal) return "";
    const size_t walks = ReceivedOf(0x00a7).size();
    if (click) {
      const GameActor* shown = mode_->m_world->FindActor(portal->id);
      EXPECT_NE(shown, nullptr);
      if (!shown) return "";
      MouseTo(*mode_, shown->m_screenX, shown->m_screenY);
      MousePass(*mode_, 0, 0, true);
      MousePass(*mode_, 0, 0, false);
    } else {
      player_->SendMsg(nullptr, OM_WALK_TO_CELL, portal->x, portal->y, 0);
    }
    mode_->PollPackets();
    EXPECT_EQ(WaitForRequests(0x00a7, walks + 1).size(), walks + 1) << "the walk request";
    Exchange();
    g_modeMgr.m_nextModeType = MT_LOGIN;
    g_modeMgr.m_nextMapName[0] = 0;
    for (int i = 0; i < 200 && g_modeMgr.m_nextMapName[0] == 0; ++i) {
      demo_.OnTick(client_, now_ += 100);
      for (int k = 0; k < 5; ++k) mode_->PollPackets();
    }
    EXPECT_EQ(g_modeMgr.m_nextModeType, MT_GAME);
    return g_modeMgr.m_nextMapName;
  }

  // `ticks` updates of the world with the effects moving, then the world drawn and read back.
  std::vector<uint8_t> FrameAfter(int ticks) {
    g_ticksThisFrame = 1;
    Settle(*mode_, ticks);
    g_renderer->ClearBackground();
    mode_->m_view->Render();
    g_renderer->DrawScene();
    std::vector<uint8_t> rgb = qftest::ReadBackRgb(kWeatherW, kWeatherH);
    g_renderer->ShowFrame(false);
    return rgb;
  }

  static weatherfs::path Golden(const char* name) {
    return weatherfs::path(__FILE__).parent_path() / "data" /
           (std::string("weather_") + name + ".png");
  }

  std::unique_ptr<GameMode> mode_;
  LocalPlayer* player_ = nullptr;
  std::vector<std::string> serverLog_;
  testserver::DemoMap demo_{[this](const std::string& l) { serverLog_.push_back(l); }};
  ToClient client_{server};
  size_t handled_ = 0, loads_ = 0;
  uint32_t now_ = 1000;

 private:
  bool started_ = false;
  std::vector<std::string> savedLoadingScreens_;
  int32_t savedAccount_ = 0, savedStart_[2] = {};
  char savedMapName_[17] = {};
  Mode* savedCurMode_ = nullptr;
  ModeType savedCurType_ = MT_LOGIN, savedNextType_ = MT_LOGIN;
  char savedNextMap_[40] = {};
  int32_t savedTicks_ = 0;
};

TEST_F(WeatherWarpEndToEnd, PetalsAndFogShowOnTheirMapsAndStopOnceTheMapIsLeft) {
  if (!StartDemo()) GTEST_SKIP() << "no OpenGL device";
  EnterMap("demo.rsw");
  ASSERT_NE(player_, nullptr);
  WeatherCount home = CountWeather(*mode_->m_world);
  EXPECT_EQ(home.petalEffects + home.fogEffects, 0);
  ASSERT_NE(mode_->m_world->FindActor(testserver::DemoMap::Portals()[0].id), nullptr)
      << "the demo map's portal";

  // The petal map: effect 163 held on the player, its petals falling every other tick.
  ASSERT_EQ(WalkOntoPortal(false), std::string(datakit::kPetalMapName) + ".rsw");
  EXPECT_EQ(g_session.m_startX, 50);
  EnterMap(g_modeMgr.m_nextMapName);
  SeedGameRand(11);
  // The petals start 200 above the player and take some 800 ticks to fall through the view;
  // one is made every other tick of the first 300.
  const std::vector<uint8_t> petals = FrameAfter(800);
  WeatherCount n = CountWeather(*mode_->m_world);
  EXPECT_EQ(n.portals, 1) << "the portal's ring";
  EXPECT_EQ(n.petalEffects, 1);
  EXPECT_EQ(n.petals, 150);
  EXPECT_EQ(n.fogEffects, 0);
  ASSERT_NE(g_weather.m_heldEffect.Get(), nullptr);
  EXPECT_EQ(g_weather.m_heldEffect.Get()->GetEffectId(), kPetalEffect);
  qftest::ExpectMatchesGolden(Golden("petals"), kWeatherW, kWeatherH, petals);

  // The fog map: the petals went with the petal map, the fog layers stand around the player.
  // A click on the portal's ring walks the player onto it.
  ASSERT_EQ(WalkOntoPortal(true), std::string(datakit::kFogMapName) + ".rsw");
  EnterMap(g_modeMgr.m_nextMapName);
  SeedGameRand(13);
  // The ground fog fades in over its first 170 ticks.
  const std::vector<uint8_t> fog = FrameAfter(170);
  n = CountWeather(*mode_->m_world);
  EXPECT_EQ(n.petalEffects + n.petals, 0);
  EXPECT_EQ(n.fogEffects, 1);
  EXPECT_EQ(n.fog, 80) << "eighty layers on the first tick";
  ASSERT_NE(g_weather.m_heldEffect.Get(), nullptr);
  EXPECT_EQ(g_weather.m_heldEffect.Get()->GetEffectId(), kFogEffect);
  qftest::ExpectMatchesGolden(Golden("fog"), kWeatherW, kWeatherH, fog);

  // Home again: no petal or fog is left, nothing is held, and the frame is the plain map's.
  ASSERT_EQ(WalkOntoPortal(true), "demo.rsw");
  EnterMap(g_modeMgr.m_nextMapName);
  SeedGameRand(17);
  const std::vector<uint8_t> back = FrameAfter(40);
  n = CountWeather(*mode_->m_world);
  EXPECT_EQ(n.petalEffects + n.petals + n.fogEffects + n.fog, 0);
  EXPECT_EQ(g_weather.m_heldEffect.Get(), nullptr);
  qftest::ExpectMatchesGolden(Golden("home"), kWeatherW, kWeatherH, back);

  // The server's log names each warp and each map loaded.
  for (const char* line : {"map: 0x0091 warp from demo 50,66 to sakura 50,50",
                           "map: 0x007d map loaded: sakura: a warp portal to einbroch at 56,56",
                           "map: 0x0091 warp from sakura 56,56 to einbroch 50,50",
                           "map: 0x007d map loaded: einbroch: a warp portal to demo at 56,56",
                           "map: 0x0091 warp from einbroch 56,56 to demo 50,62"})
    EXPECT_NE(std::find(serverLog_.begin(), serverLog_.end(), line), serverLog_.end()) << line;
}

}  // namespace
