// The game mode's factories: the actor class by job, the markers' set-up messages by kind, the
// damage digits' markers, the afterimage, the dragged item's id text, and the map's fog switched
// by its table record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/ui_marker_wnd.h"
#include "actor/actor_marker_object.h"
#include "actor/actor_services.h"
#include "actor/actor_messages.h"
#include "actor/granny_actor.h"
#include "actor/non_player_actor.h"
#include "effect/fading_sprite_object.h"
#include "effect/missile_object.h"
#include "game/game_mode.h"
#include "datakit/marker_sprite_kit.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "support/actor_kit_folder.h"
#include "session/session_services.h"
#include "support/recording_device_fixture.h"
#include "ui/ui_effect_preview.h"
#include "ui/ui_frame_wnd.h"
#include "ui/ui_hot_keys.h"
#include "ui/ui_window_mgr.h"
#include "world/world.h"

namespace {

// A marker that records its set-up messages (the picture's names copied out).
class RecordingMarker : public WorldObject {
 public:
  struct Msg {
    int id;
    intptr_t a, b, c;
    std::string spr, act;
  };
  int SendMsg(WorldObject*, int message, intptr_t a, intptr_t b, intptr_t c) override {
    Msg m{message, a, b, c, "", ""};
    if (message == OM_PLACE && b) {
      const auto* picture = reinterpret_cast<const MarkerPicture*>(b);
      m.spr = picture->sprName;
      m.act = picture->actName;
    }
    got.push_back(m);
    return 0;
  }
  std::vector<Msg> got;
};

struct ModelActor : GameActor {
  bool OnProcess() override { return true; }
};

class GameModeFactories : public ::testing::Test {
 protected:
  void SetUp() override {
    if (g_session.GetJobName(46)[0] == '\0') g_session.FillClassNames();
    mode_.m_world = &world_;
    mode_.m_objectMakers.marker = [this] {
      markers_.push_back(new RecordingMarker());
      return markers_.back();
    };
  }
  void TearDown() override {
    world_.ClearObjects();
    mode_.m_world = nullptr;
  }
  qftest::ActorKitFolder kit_;  // the sprites every game object starts with
  World world_;
  GameMode mode_;
  std::vector<RecordingMarker*> markers_;  // owned by the world's list
};

TEST_F(GameModeFactories, AJobWhoseClassNameHoldsGr2MakesAModelActor) {
  std::vector<std::string> modelNames;
  int plain = 0;
  mode_.m_objectMakers.modelActor = [&](const char* name) -> GameActor* {
    modelNames.push_back(name);
    return new ModelActor();
  };
  mode_.m_objectMakers.nonPlayerActor = [&]() -> GameActor* {
    ++plain;
    return new ModelActor();
  };
  // 1284 is a model, 1002 a monster, 45 a warp NPC; -5 and 999999 lie outside the table.
  for (int32_t job : {1284, 1002, 45, -5, 999999}) delete mode_.NewActorByJob(job);
  ASSERT_EQ(modelNames.size(), 1u);
  EXPECT_EQ(modelNames[0], g_session.GetJobName(1284));
  EXPECT_NE(modelNames[0].find(".gr2"), std::string::npos);
  EXPECT_EQ(plain, 4);
  // Without makers: the model actor and the non-player actor themselves.
  mode_.m_objectMakers = {};
  GameActor* model = mode_.NewActorByJob(1284);
  EXPECT_NE(dynamic_cast<GrannyActor*>(model), nullptr);
  delete model;
  GameActor* monster = mode_.NewActorByJob(1002);
  EXPECT_NE(dynamic_cast<NonPlayerActor*>(monster), nullptr);
  delete monster;
}

TEST_F(GameModeFactories, MarkersAreListedAndSetUpByKind) {
  ModelActor owner;
  owner.m_pos = {10, -3, 20};
  struct Case {
    const char* what;
    WorldObject* (*make)(GameMode&, GameObject*);
    int32_t type;
    const char* spr;  // UTF-8
    const char* act;
    int32_t action;
  };
  const Case cases[] = {
      {"falcon kind 14", [](GameMode& m, GameObject* o) { return m.AddActorMarker(14, o, 77); },
       18, "이팩트\\매.spr", "이팩트\\매.act", 0},
      {"baby cart kind 26",
       [](GameMode& m, GameObject* o) { return m.AddActorMarker(26, o, 77); }, 3,
       "이팩트\\손수레1.spr", "이팩트\\베이비손수레1.act", 0},
      {"unknown kind 99", [](GameMode& m, GameObject* o) { return m.AddActorMarker(99, o, 77); },
       0, "이팩트\\msg.spr", "이팩트\\msg.act", 0},
      {"chat balloon",
       [](GameMode& m, GameObject* o) { return m.AddChatBalloonMarker(o, 5, 77); }, 13,
       "이팩트\\msg.spr", "이팩트\\msg.act", 0},
      {"emotion 14", [](GameMode& m, GameObject* o) { return m.AddEmotionMarker(o, 14, 77); },
       1, "이팩트\\emotion.spr", "이팩트\\emotion.act", 4},
      {"emotion 34", [](GameMode& m, GameObject* o) { return m.AddEmotionMarker(o, 34, 77); },
       1, "이팩트\\emotion.spr", "이팩트\\emotion.act", 1000},
  };
  for (const Case& c : cases) {
    markers_.clear();
    WorldObject* made = c.make(mode_, &owner);
    ASSERT_EQ(markers_.size(), 1u) << c.what;
    ASSERT_EQ(made, markers_[0]) << c.what;
    EXPECT_EQ(world_.m_objectList.back(), made) << c.what;
    const auto& got = markers_[0]->got;
    ASSERT_EQ(got.size(), 2u) << c.what;
    EXPECT_EQ(got[0].id, OM_SET_MARKER_KIND) << c.what;
    EXPECT_EQ(got[0].a, 77) << c.what;
    EXPECT_EQ(got[0].b, c.type) << c.what;
    EXPECT_EQ(got[1].id, OM_PLACE) << c.what;
    EXPECT_EQ(reinterpret_cast<const vector3d*>(got[1].a), &owner.m_pos) << c.what;
    EXPECT_EQ(got[1].spr, Korean(c.spr)) << c.what;
    EXPECT_EQ(got[1].act, Korean(c.act)) << c.what;
    EXPECT_EQ(got[1].c, c.action) << c.what;
  }
  // No owner or no world: nothing is made or listed.
  markers_.clear();
  const size_t listed = world_.m_objectList.size();
  EXPECT_EQ(mode_.AddActorMarker(1, nullptr, 1), nullptr);
  mode_.m_world = nullptr;
  EXPECT_EQ(mode_.AddEmotionMarker(&owner, 1, 1), nullptr);
  mode_.m_world = &world_;
  EXPECT_TRUE(markers_.empty());
  EXPECT_EQ(world_.m_objectList.size(), listed);
  // Without a maker: the actor marker itself, of the chat-balloon type.
  for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) kit_.Write(f.path, f.bytes);
  mode_.m_objectMakers.marker = nullptr;
  auto* real = dynamic_cast<ActorMarkerObject*>(mode_.AddChatBalloonMarker(&owner, 1, 77));
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->m_kind, 13);
  EXPECT_EQ(real->m_ownerId, 77);
  EXPECT_EQ(world_.m_objectList.back(), real);
}

// The damage digits' markers: the maker's, or without one (as in the game) the actor marker
// itself; none was made there before, so no damage digits ever showed.
TEST_F(GameModeFactories, DigitMarkersAreMadeWithOrWithoutAMaker) {
  mode_.BindActorFactories(true);
  const auto& make = GetActorServices().newDigitMarker;
  ASSERT_TRUE(make);
  WorldObject* recorded = make();
  ASSERT_EQ(markers_.size(), 1u);
  EXPECT_EQ(recorded, markers_[0]);
  delete recorded;
  markers_.clear();
  for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) kit_.Write(f.path, f.bytes);
  mode_.m_objectMakers.marker = nullptr;
  WorldObject* real = make();
  EXPECT_NE(dynamic_cast<ActorMarkerObject*>(real), nullptr);
  delete real;
  mode_.BindActorFactories(false);
}

TEST_F(GameModeFactories, AnAfterimageIsMadeFromItsSetupAndListed) {
  FadingSpriteSetup seen;
  mode_.m_objectMakers.fadingSprite = [&](const FadingSpriteSetup& s) -> WorldObject* {
    seen = s;
    return new RecordingMarker();
  };
  FadingSpriteSetup setup;
  setup.pos = {1, 2, 3};
  setup.sprName = "a.spr";
  setup.baseAction = 16;
  setup.frame = 4;
  setup.heading = 90;
  WorldObject* copy = mode_.AddFadingSprite(setup);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(world_.m_objectList.back(), copy);
  EXPECT_EQ(seen.pos.z, 3);
  EXPECT_STREQ(seen.sprName, "a.spr");
  EXPECT_EQ(seen.baseAction, 16);
  EXPECT_EQ(seen.frame, 4);
  EXPECT_EQ(seen.heading, 90);
  // Without a maker: the afterimage class itself, posed by the setup.
  for (const datakit::KitFile& f : datakit::MarkerSpriteKit()) kit_.Write(f.path, f.bytes);
  const std::string spr = Korean("이팩트\\msg.spr"), act = Korean("이팩트\\msg.act");
  setup.sprName = spr.c_str();
  setup.actName = act.c_str();
  mode_.m_objectMakers.fadingSprite = nullptr;
  auto* real = dynamic_cast<FadingSpriteObject*>(mode_.AddFadingSprite(setup));
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(world_.m_objectList.back(), real);
  EXPECT_FLOAT_EQ(real->m_pos.y, 2);
  EXPECT_EQ(real->m_baseAction, 16);
  EXPECT_EQ(real->m_curAction, 16);
  EXPECT_EQ(real->m_curFrame, 4);
  EXPECT_FLOAT_EQ(real->m_heading, 90);
  EXPECT_NE(real->GetSprRes(), nullptr);
  EXPECT_NE(real->GetActRes(), nullptr);
  EXPECT_TRUE(real->Update());
  // No world: nothing.
  World* world = mode_.m_world;
  mode_.m_world = nullptr;
  EXPECT_EQ(mode_.AddFadingSprite(setup), nullptr);
  mode_.m_world = world;
}

TEST_F(GameModeFactories, AFlyingSpriteIsAProjectileFromPointToPoint) {
  ASSERT_FALSE(mode_.m_objectMakers.spriteObject);
  SpriteObjectSetup setup;
  setup.from = {1, 2, 3};
  setup.to = {40, -5, 60};
  setup.speed = 18.0f;
  auto* shot = dynamic_cast<MissileObject*>(mode_.AddSpriteObject(setup));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(world_.m_objectList.back(), shot);
  // Both points raised, no actor to follow, the float as its start delay, the default arrow.
  EXPECT_FLOAT_EQ(shot->m_startPos.y, 2 - MissileObject::kRaise);
  EXPECT_FLOAT_EQ(shot->m_targetPos.x, 40);
  EXPECT_FLOAT_EQ(shot->m_targetPos.y, -5 - MissileObject::kRaise);
  EXPECT_FLOAT_EQ(shot->m_targetPos.z, 60);
  EXPECT_EQ(shot->m_targetId, 0);
  EXPECT_FLOAT_EQ(shot->m_startDelay, 18.0f);
  EXPECT_NE(shot->GetSprRes(), nullptr);
  // Without a world nothing is made.
  mode_.m_world = nullptr;
  EXPECT_EQ(mode_.AddSpriteObject(setup), nullptr);
}

TEST_F(GameModeFactories, TheDraggedItemsIdText) {
  ItemInfo sword;
  sword.m_itemIndex = 7;
  sword.m_itemType = 4;
  sword.SetItemName(1101);
  g_session.ClearInventory();
  g_session.AddInventoryItem(sword);
  struct Case {
    int32_t dragType;
    int32_t index, slot;
    const char* idText;
    const char* name;  // null: none
  };
  const Case cases[] = {
      {1, 7, -1, "", "1101"},       // in the inventory
      {1, 8, -1, "", nullptr},      // no item at that index
      {2, 7, 99, "", nullptr},      // no equipment slot 99
      {5, 0, -1, "909", "909"},     // a shop item: the record's own text
      {5, 0, -1, "", nullptr},      // the record holds no text
      {0, 7, -1, "", nullptr},      // nothing dragged
  };
  for (const Case& c : cases) {
    mode_.m_dragType = c.dragType;
    mode_.m_dragInfo.index = c.index;
    mode_.m_dragInfo.slot = c.slot;
    mode_.m_dragInfo.itemIdText = c.idText;
    const char* got = mode_.GetDraggedItemName();
    if (!c.name)
      EXPECT_EQ(got, nullptr) << c.dragType << " " << c.index;
    else
      EXPECT_STREQ(got, c.name) << c.dragType << " " << c.index;
  }
  g_session.ClearInventory();
}

// What the session, the hot keys and the effect preview reach of the running mode, and nothing
// once it is unbound.
TEST_F(GameModeFactories, ServicesAnswerFromTheWorldWhileBound) {
  auto* player = new LocalPlayer();
  player->m_screenX = 320;
  player->m_screenY = 200;
  world_.m_player = player;
  world_.m_objectList.push_back(player);
  auto* homun = new ModelActor();
  homun->m_gid = 9001;
  world_.m_actorList.push_back(homun);
  world_.m_objectList.push_back(homun);
  g_session.m_accountId = 2000001;
  mode_.BindSessionServices(true);
  mode_.BindWindowServices(true);
  SessionActorFacts facts;
  ASSERT_TRUE(session_link::FindLocalPlayer(&facts));
  EXPECT_EQ(facts.accountId, 2000001);
  EXPECT_EQ(facts.screenX, 320);
  EXPECT_FALSE(session_link::IsPvpMap());
  world_.m_mapFlags[World::kMapFlagA] = 1;
  EXPECT_TRUE(session_link::IsPvpMap());
  EXPECT_TRUE(session_link::MapFlagA());
  HotKeyServices& keys = GetHotKeyServices();
  EXPECT_FALSE(keys.isPlayerDead());
  player->m_state = AS_DEAD;
  EXPECT_TRUE(keys.isPlayerDead());
  EXPECT_TRUE(GetEffectPreviewTarget().available());
  // The basic information window opens the minimap zoom buttons on outdoor maps only.
  for (int outdoor : {1, 0}) {
    mode_.m_isOutdoor = outdoor;
    EXPECT_EQ(windowMgr.m_hooks.isOutdoorMap(), outdoor == 1);
  }
  // A companion takes command records only while its AI runs.
  keys.setCompanionRecord(9001, 0, {1, 40, 41, 0, 0, 0});
  EXPECT_EQ(homun->GetAiMsg(0)->type, 0);
  int ai = 0;
  homun->m_aiControllers[0] = reinterpret_cast<CompanionAiController*>(&ai);
  keys.setCompanionRecord(9001, 0, {1, 40, 41, 0, 0, 0});
  EXPECT_EQ(homun->GetAiMsg(0)->type, 1);
  EXPECT_EQ(homun->GetAiMsg(0)->y, 41);
  AiCommandRecord attack{3, 0, 0, 0, 0, 555};
  EXPECT_TRUE(mode_.SetCompanionCommand(9001, 0, attack, true));
  EXPECT_EQ(homun->GetAiResMsg(0)->targetId, 555);
  EXPECT_FALSE(mode_.SetCompanionCommand(9002, 0, attack, false));
  homun->m_aiControllers[0] = nullptr;
  mode_.BindSessionServices(false);
  mode_.BindWindowServices(false);
  EXPECT_FALSE(session_link::FindLocalPlayer(&facts));
  EXPECT_FALSE(session_link::MapFlagA());
  EXPECT_FALSE(keys.isPlayerDead);
  EXPECT_FALSE(GetEffectPreviewTarget().available);
  EXPECT_FALSE(windowMgr.m_hooks.isOutdoorMap);
}

// The actors reach the guild-emblem overlay and the pick preference through their services.
TEST_F(GameModeFactories, ActorsReachTheEmblemOverlayAndThePickPreference) {
  mode_.BindActorFactories(true);
  struct Case {
    int32_t shift, support;
    bool inverted;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, false}};
  for (const Case& c : cases) {
    g_pickShiftFlag = c.shift;
    g_pickSupportSkillFlag = c.support;
    EXPECT_EQ(actor_link::PickPreferenceInverted(), c.inverted) << c.shift << c.support;
  }
  g_pickShiftFlag = g_pickSupportSkillFlag = 0;
  ModelActor member;
  member.m_gid = 150001;
  ASSERT_TRUE(GetActorServices().attachBitmapOverlay);
  // The emblem window follows the actor and shows the guild's emblem of that version.
  GetActorServices().attachBitmapOverlay(&member, 77, 3);
  ASSERT_EQ(mode_.m_bitmapOverlays.count(150001), 1u);
  auto* overlay = dynamic_cast<UIBitmapFrameWnd*>(mode_.m_bitmapOverlays[150001]);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->m_actorId, 150001);
  std::string emblem;
  g_session.GetEmblemFileName(&emblem, 77, 3);
  EXPECT_EQ(overlay->m_bitmapName, emblem);
  mode_.AttachEnemyMark(&member);
  auto* mark = dynamic_cast<UIEnemyMarkWnd*>(member.m_enemyMarkWnd);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->m_actorId, 150001);
  member.m_enemyMarkWnd = nullptr;
  mode_.BindActorFactories(false);
  EXPECT_FALSE(actor_link::PickPreferenceInverted());
  EXPECT_FALSE(GetActorServices().attachBitmapOverlay);
  windowMgr.RemoveAllWindows();
  mode_.m_bitmapOverlays.clear();
}

class GameModeFog : public qftest::RecordingDeviceTest {};

TEST_F(GameModeFog, TheMapsFogRecordOrFogOff) {
  GameMode mode;
  mode.SetMapName("fogmap.rsw");
  const auto saved = g_session.m_fogParameters;
  g_session.m_fogParameters = {{"fogmap.rsw", {"0.1", "0.9", "0xFF80A0C0", "0.5"}}};
  mode.ApplyFog(1);
  EXPECT_TRUE(renderer_->m_fogOn);
  EXPECT_FLOAT_EQ(renderer_->m_fogStart, 0.1f);
  EXPECT_FLOAT_EQ(renderer_->m_fogEnd, 0.9f);
  EXPECT_EQ(renderer_->m_fogColor, 0xFF80A0C0u);
  EXPECT_FLOAT_EQ(renderer_->m_fogDensity, 0.5f);
  // Off: switched off, the values kept.
  mode.ApplyFog(0);
  EXPECT_FALSE(renderer_->m_fogOn);
  EXPECT_FLOAT_EQ(renderer_->m_fogEnd, 0.9f);
  // A record with missing texts reads them as 0; a colour's stray characters count as 0.
  g_session.m_fogParameters = {{"fogmap.rsw", {"0.2", "", "0x1z"}}};
  mode.ApplyFog(1);
  EXPECT_TRUE(renderer_->m_fogOn);
  EXPECT_FLOAT_EQ(renderer_->m_fogEnd, 0.0f);
  EXPECT_EQ(renderer_->m_fogColor, 0x10u);
  EXPECT_FLOAT_EQ(renderer_->m_fogDensity, 0.0f);
  // A map without a record: fog stays off.
  mode.SetMapName("clear.rsw");
  mode.ApplyFog(1);
  EXPECT_FALSE(renderer_->m_fogOn);
  g_session.m_fogParameters = saved;
}

}  // namespace
