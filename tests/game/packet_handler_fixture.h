// The packet handlers' fixture: a game mode on a hand-made world (a 40 x 40 open grid, a local
// player, no files), fed packets through the real pump from a test-fed connection. Actors made by
// the handlers record every actor message with a copy of its record; the mode records its own
// messages.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "actor/actor_entry_record.h"
#include "actor/actor_messages.h"
#include "actor/actor_services.h"
#include "actor/world_object.h"
#include "core/app_globals.h"
#include "core/client_info.h"
#include "core/mode_manager.h"
#include "effect/effect_object.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "login/login_mode.h"
#include "platform/testing/fake_clock.h"
#include "session/session.h"
#include "support/actor_kit_folder.h"
#include "support/message_box_script.h"
#include "support/recording_game_mode.h"
#include "support/scripted_server.h"
#include "ui/ui_window_mgr.h"
#include "world/path_finder.h"
#include "world/world.h"

namespace qftest {

struct ActorMsg {
  int message = 0;
  intptr_t a = 0, b = 0, c = 0;
  int32_t level = 0;  // the actor's, when the message arrived
  ActorEntryRecord stand{};
  ActorMovingEntry walk{};
  ActorMoveRecord move{};
  ActorActionRecord act{};
  ActorSkillRecord skill{};
  ActorGroundSkillRecord ground{};
};

// An actor (standing in for the local player and every other actor) that keeps what it was
// sent, then does what every actor does with it.
class RecordingActor : public LocalPlayer {
 public:
  explicit RecordingActor(int32_t madeForJob = 0, bool madeByJob = false)
      : madeForJob(madeForJob), madeByJob(madeByJob) {}
  bool OnProcess() override { return true; }
  void SetJobAndSex(int32_t job, int32_t sex) override {
    SetJobId(job);
    SetSex(sex);
  }
  int SendMsg(WorldObject* sender, int message, intptr_t a, intptr_t b, intptr_t c) override {
    ActorMsg m;
    m.message = message;
    m.a = a;
    m.b = b;
    m.c = c;
    m.level = m_level;
    switch (message) {
      case OM_PLACE_AT_CELL:
      case OM_SETUP_AT_CELL:
      case OM_PLACE_AT_CELL2:
      case OM_SETUP_AT_CELL2:
        if (a) m.stand = *reinterpret_cast<const ActorEntryRecord*>(a);
        break;
      case OM_PLACE_MOVING:
      case OM_SETUP_MOVING:
      case OM_PLACE_MOVING2:
      case OM_SETUP_MOVING2:
        if (a) m.walk = *reinterpret_cast<const ActorMovingEntry*>(a);
        break;
      case OM_MOVE:
        if (a) m.move = *reinterpret_cast<const ActorMoveRecord*>(a);
        break;
      case OM_ACTION:
        if (a) m.act = *reinterpret_cast<const ActorActionRecord*>(a);
        break;
      case OM_SKILL_ACTION:
        if (a) m.skill = *reinterpret_cast<const ActorSkillRecord*>(a);
        break;
      case OM_GROUND_SKILL_ACTION:
        if (a) m.ground = *reinterpret_cast<const ActorGroundSkillRecord*>(a);
        break;
      default:
        break;
    }
    msgs.push_back(m);
    return LocalPlayer::SendMsg(sender, message, a, b, c);
  }
  void SetAction(int action, int ignored, int playMode) override {
    actions.push_back({action, ignored, playMode});
    LocalPlayer::SetAction(action, ignored, playMode);
  }
  // The messages of that id, in order.
  std::vector<ActorMsg> Of(int message) const {
    std::vector<ActorMsg> out;
    for (const ActorMsg& m : msgs)
      if (m.message == message) out.push_back(m);
    return out;
  }
  std::vector<int32_t> EffectIds() const {
    std::vector<int32_t> ids;
    for (const EffectObject* e : m_effects) ids.push_back(e ? e->GetEffectId() : -1);
    return ids;
  }

  int32_t madeForJob;
  bool madeByJob;
  std::vector<ActorMsg> msgs;
  std::vector<std::array<int, 3>> actions;  // SetAction's arguments, in order
};

// A wave played through the actors' sound service: its name and offset from the listener.
struct PlayedWave {
  std::string name;
  float x, y, z;
};

class PacketHandlerTest : public ::testing::Test {
 protected:
  static constexpr int32_t kOwnId = 2000001;
  static constexpr int kGrid = 40;

  void SetUp() override {
    // The globals the handlers and these tests touch, put back as they were in TearDown.
    savedServiceType_ = g_clientInfo.m_serviceType;
    savedAccountId_ = g_session.m_accountId;
    savedEffectOn_ = g_session.isEffectOn;
    savedWhisperWnd_ = g_session.m_isShowWhisperWnd;
    savedFriendWhisperWnd_ = g_session.m_isShowWhisperWnd_Friend;
    savedWindowWave_ = GetWindowMgr().m_hooks.playWave;
    savedMode_ = g_modeMgr.m_curMode;
    savedModeType_ = g_modeMgr.m_curModeType;
    std::memcpy(savedMapName_, g_loginMapName, sizeof savedMapName_);
    savedMapServer_ = g_mapServerAddress;
    savedLoginState_ = g_loginStartState;
    savedWeight_ = g_session.m_weight;
    savedMaxWeight_ = g_session.m_maxWeight;
    savedJob_ = g_session.m_job;
    // Others' chat shown: "/nm" and "/nm2" off.
    savedShowChat_ = g_session.m_actorMsgSwitch;
    savedHideChat2_ = g_session.m_commandOptions[147];
    g_session.m_actorMsgSwitch = 1;
    g_session.m_commandOptions[147] = 0;
    g_clientInfo.m_serviceType = SERVICE_KOREA + 1;  // no hourly notice
    g_expectAccountId = 0;
    g_session.m_accountId = kOwnId;
    g_session.isEffectOn = 1;
    attr_.m_width = attr_.m_height = kGrid;
    attr_.m_cellSize = 10;
    attr_.m_cells.assign(size_t(kGrid) * kGrid, AttrCell{});
    world_.m_attr = &attr_;
    GetPathFinder().SetGrid(&attr_);
    player_ = new RecordingActor();
    player_->m_gid = kOwnId;
    world_.m_player = player_;
    world_.m_objectList.push_back(player_);
    mode_.m_world = &world_;
    mode_.SetConnection(&connection_);
    mode_.m_entryActorFactory = [this](int32_t job, bool byJob) -> GameActor* {
      if (refuseActors_) return nullptr;
      auto* a = new RecordingActor(job, byJob);
      made_.push_back(a);
      return a;
    };
    g_modeMgr.m_curMode = &mode_;
    g_modeMgr.m_curModeType = MT_GAME;
    world_.m_hooks.makePlayer = [] { return new RecordingActor(); };
    GetWindowMgr().m_hooks.playWave = [](const char*, float, float, float, int, int, float) {};
    BindActorServices(&world_, nullptr);
  }
  void TearDown() override {
    BindActorServices(nullptr, nullptr);
    // The windows the handlers open go with the test.
    for (int id :
         {WID_WAITWND, WID_LEVELUPWND, WID_LEVELUPWND2, WID_CHATROOMWND, WID_ESCAPEMENUWND,
          WID_CHATWND})
      GetWindowMgr().DeleteWindow(id);
    g_session.m_weight = savedWeight_;
    g_session.m_maxWeight = savedMaxWeight_;
    g_session.m_job = savedJob_;
    g_session.m_actorMsgSwitch = savedShowChat_;
    g_session.m_commandOptions[147] = savedHideChat2_;
    GetWindowMgr().m_hooks.playWave = savedWindowWave_;
    g_modeMgr.m_curMode = savedMode_;
    g_modeMgr.m_curModeType = savedModeType_;
    g_clientInfo.m_serviceType = savedServiceType_;
    g_session.isEffectOn = savedEffectOn_;
    g_session.m_isShowWhisperWnd = savedWhisperWnd_;
    g_session.m_isShowWhisperWnd_Friend = savedFriendWhisperWnd_;
    std::memcpy(g_loginMapName, savedMapName_, sizeof savedMapName_);
    g_mapServerAddress = savedMapServer_;
    g_loginStartState = savedLoginState_;
    GetPathFinder().SetGrid(nullptr);
    world_.m_attr = nullptr;
    world_.ClearObjects();
    world_.m_player = nullptr;
    mode_.m_world = nullptr;
    g_session.m_accountId = savedAccountId_;
  }

  // One pump frame over the bytes.
  void Pump(const std::vector<uint8_t>& bytes) {
    connection_.Feed(bytes);
    mode_.PollPackets();
  }
  // A recording actor of the id put into the world (found by World::FindActor).
  RecordingActor* PlaceActor(uint32_t id, int32_t job = 0) {
    auto* a = new RecordingActor();
    a->m_gid = id;
    a->SetJobId(job);
    world_.m_objectList.push_back(a);
    world_.m_actorList.push_back(a);
    return a;
  }
  RecordingActor* Actor(uint32_t id) const {
    return static_cast<RecordingActor*>(world_.FindActor(id));
  }

  ActorKitFolder kit_;
  plat::testing::FakeClock clock_{100000};
  C3dAttr attr_;
  World world_;
  FedConnection connection_;
  RecordingGameMode mode_;
  RecordingActor* player_ = nullptr;
  std::vector<RecordingActor*> made_;
  bool refuseActors_ = false;

 private:
  int32_t savedServiceType_ = 0, savedAccountId_ = 0;
  decltype(g_session.isEffectOn) savedEffectOn_{};
  decltype(g_session.m_isShowWhisperWnd) savedWhisperWnd_{}, savedFriendWhisperWnd_{};
  decltype(UIWindowMgrHooks::playWave) savedWindowWave_;
  Mode* savedMode_ = nullptr;
  ModeType savedModeType_ = MT_LOGIN;
  char savedMapName_[sizeof g_loginMapName] = {};
  ServerAddress savedMapServer_{};
  int32_t savedLoginState_ = 0;
  int32_t savedWeight_ = 0, savedMaxWeight_ = 0, savedJob_ = 0;
  int32_t savedShowChat_ = 1, savedHideChat2_ = 0;
};

}  // namespace qftest
