// NonPlayerActor: sprite folders by job range, the state table of each kind, the special NPC jobs,
// pet performances, and the companion AI taking over on successive ticks.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <string>
#include <vector>

#include "actor/ai/companion_ai_controller.h"
#include "actor/non_player_actor.h"
#include "actor_fixture.h"
#include "map_mode_binding.h"
#include "core/game_random.h"
#include "core/mode_manager.h"
#include "datakit/actor_sprite_kit.h"
#include "datakit/map_writer.h"
#include "datakit/sprite_writer.h"
#include "platform/codepage.h"
#include "engine/formats/gat_res.h"
#include "game/game_mode.h"
#include "session/session.h"
#include "session/tables/code_page_text.h"
#include "ui/controls/ui_gauge.h"
#include "world/world.h"

namespace {

// The jobs sit on both sides of each range's edge, such as 6016 and 6017. Job 6047 is a single
// homun job between the human range and the monsters.
TEST(NpcSpriteFiles, FolderByJobRange) {
  const std::string human = Korean("인간족\\몸통\\"), monster = Korean("몬스터\\");
  const struct {
    int32_t job;
    std::string folder;
  } cases[] = {{0, "NPC\\"},       {999, "NPC\\"},       {1000, monster},     {6000, monster},
               {6001, "homun\\"},  {6016, "homun\\"},    {6017, human},       {6046, human},
               {6047, "homun\\"},  {6048, monster},      {25000, monster}};
  for (const auto& c : cases) {
    EXPECT_EQ(NpcSpriteName(c.job, "poring", "spr"), c.folder + "poring.spr") << c.job;
    EXPECT_EQ(NpcSpriteName(c.job, "poring", "act"), c.folder + "poring.act") << c.job;
  }
  // Without a name the result is empty, not a folder with a bare extension; WriteSprites relies on
  // this to skip such jobs.
  EXPECT_EQ(NpcSpriteName(1002, "", "spr"), "");
  EXPECT_EQ(NpcSpriteName(1002, nullptr, "spr"), "");
}

// Stands in for the game mode: it keeps each message with its first argument, narrowed to 32 bits,
// and answers 0 without passing anything on to GameMode.
class NpcModeLog : public GameMode {
 public:
  int SendMsg(int32_t message, intptr_t a, intptr_t, intptr_t) override {
    sent.push_back({message, int32_t(a)});
    return 0;
  }
  int Count(int32_t message) const {
    int n = 0;
    for (const auto& s : sent) n += s.first == message;
    return n;
  }
  std::vector<std::pair<int32_t, int32_t>> sent;
};

// The session is global, so companion data is reset around each test. Actors belong to actors_,
// while the world's list only borrows them.
class NonPlayerActorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_session.m_homun = CompanionBlock();
    g_session.m_merc = CompanionBlock();
  }
  void TearDown() override {
    g_session.m_homun = CompanionBlock();
    g_session.m_petActorId = 0;
  }
  // The job's sprite and action files (13 groups of eight directions, four frames each).
  void WriteSprites(int32_t job) {
    // An empty extension leaves a trailing dot on the name, which substr removes so that both file
    // endings can be added. Slashes are changed after the conversion because UTF-8 never has a
    // backslash byte inside a longer character.
    const std::string stem = NpcSpriteName(job, g_session.GetJobName(job), "");
    if (stem.empty()) return;
    std::string path = plat::codepage::CpToUtf8(stem.substr(0, stem.size() - 1));
    for (char& ch : path)
      if (ch == '\\') ch = '/';
    // Thirteen groups are needed because the highest base action tested is 96, which is group 12
    // counted from 0.
    datakit::KitActShape shape{13, 4, -10, -30, 20, 30, 3.0f};
    kit_.data.Write("sprite/" + path + ".spr", datakit::SpriteWriter::Spr(datakit::KitSprite({{20, 30}})));
    kit_.data.Write("sprite/" + path + ".act", datakit::SpriteWriter::Act(datakit::KitAct(shape)));
  }
  // Writes the files before the actor gets its job, so they exist whenever it looks for them. The
  // default id is shared by every actor made without one, so a test that depends on the id passes
  // its own.
  NonPlayerActor* Make(int32_t job, uint32_t gid = 700) {
    WriteSprites(job);
    auto* a = new NonPlayerActor();
    a->m_gid = gid;
    a->SetJobAndSex(job, 0);
    actors_.emplace_back(a);
    world_.m_actorList.push_back(a);
    return a;
  }

  qftest::ActorFixture kit_;
  // The order of these members matters: map_ is built from kit_ and mode_, so both come first.
  // Destruction runs backwards, so the actors go while the world still exists, and then map_
  // clears the list without deleting anything.
  NpcModeLog mode_;
  qftest::MapModeBinding map_{kit_, mode_, 20, 20};
  World& world_ = map_.world;
  std::vector<std::unique_ptr<GameActor>> actors_;
};

TEST_F(NonPlayerActorTest, ActionsOfEachStateByKind) {
  constexpr int kNone = -1;  // the action before the change stays
  const struct {
    int32_t job, state, action;
  } cases[] = {
      {50, AS_ATTACK, 0},   {50, AS_DEAD, 0},     // an NPC always stands
      {1002, AS_WALK, 8},   {1002, AS_ATTACK, 16}, {1002, AS_DEAD, 32},  {1002, AS_HIT, 24},
      {1002, AS_ATTACK_STANDING, kNone},            {1002, AS_SLEEP, 0},
      {6017, AS_ATTACK, 80}, {6017, AS_DEAD, 64},  {6017, AS_HIT, 48},   {6017, AS_ATTACK_STANDING, 96},
      {6001, AS_DEAD, 32},  {6001, AS_HIT, 24},    {6001, AS_ATTACK_STANDING, 40},
      {6047, AS_ATTACK_STANDING, 40},               {1002, AS_PICKUP, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "job " << c.job << " state " << c.state);
    NonPlayerActor* a = Make(c.job);
    // No row expects 72, so an action left alone can be told from one set to 0. The state itself
    // must change even in those rows.
    a->m_baseAction = 72;
    a->SetState(c.state);
    EXPECT_EQ(a->m_state, c.state);
    EXPECT_EQ(a->m_baseAction, c.action == kNone ? 72 : c.action);
    // Base actions are multiples of eight, which leaves room for the direction: base 24 seen from
    // direction 3 shows action 27.
    EXPECT_EQ(a->m_curAction, a->m_baseAction + a->GetViewDirection(a->m_heading));
  }
  // The table's rows for job 50 may have logged reports too, so the log starts afresh. It is not
  // cleared again before job 139, which is why the count must stay at 1.
  mode_.sent.clear();
  Make(50)->SetState(AS_ATTACK);
  EXPECT_EQ(mode_.Count(12), 1) << "the NPC reports its cell";
  Make(139)->SetState(AS_STAND);
  EXPECT_EQ(mode_.Count(12), 1) << "job 139 reports nothing";
}

TEST_F(NonPlayerActorTest, HitsRespectShowingMotions) {
  NonPlayerActor* a = Make(1002);
  a->SetState(AS_STAND);
  a->SetAction(40, 0, 1);
  // Set by hand so that the current action is exactly 40, with no direction added. While that
  // motion shows, a hit changes neither the state nor the base action.
  a->m_curAction = 40;
  a->SetState(AS_HIT);
  EXPECT_EQ(a->m_state, AS_STAND);
  EXPECT_EQ(a->m_baseAction, 40);
  // With the current action back at 0, m_seqMode alone still has to hold the hit off; once it is 0
  // as well, the hit goes through.
  a->m_curAction = 0;
  a->m_seqMode = 1;
  a->SetState(AS_HIT);
  EXPECT_EQ(a->m_state, AS_STAND);
  a->m_seqMode = 0;
  a->SetState(AS_HIT);
  EXPECT_EQ(a->m_state, AS_HIT);
  EXPECT_EQ(a->m_baseAction, 24);
}

TEST_F(NonPlayerActorTest, HomunculusAttackChoosesBothMotions) {
  // A fixed seed gives the same sixteen choices on each run, so the result cannot vary. The motion
  // is chosen again on each call, even though the actor is already attacking.
  SeedGameRand(7);
  std::set<int32_t> seen;
  NonPlayerActor* a = Make(6001);
  for (int i = 0; i < 16; ++i) {
    a->SetState(AS_ATTACK);
    seen.insert(a->m_baseAction);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{16, 48}));
}

TEST_F(NonPlayerActorTest, SpecialJobs) {
  NonPlayerActor* portal = Make(45);
  portal->SetState(AS_STAND);
  portal->SetState(AS_WALK);
  EXPECT_EQ(portal->m_isPortalEffectOn, 1);

  NonPlayerActor* fountain = Make(104);
  fountain->m_ySize = 3;
  fountain->m_pos.y = 0;
  fountain->SetState(AS_STAND);
  // The height is checked only after the second stand, so -30 is the total for both.
  fountain->SetState(AS_STAND);
  EXPECT_FLOAT_EQ(fountain->m_pos.y, -30);

  NonPlayerActor* area = Make(111);
  area->m_xSize = 3;
  area->m_ySize = 5;
  // Each stand doubles the pick size, 3 to 6 and 5 to 10, up to a limit. Without that limit the
  // forty stands below would take the size far past a 32-bit integer.
  area->SetState(AS_STAND);
  EXPECT_EQ(area->m_xSize, 6);
  EXPECT_EQ(area->m_ySize, 10);
  for (int i = 0; i < 40; ++i) area->SetState(AS_STAND);
  EXPECT_EQ(area->m_xSize, NonPlayerActor::kMaxPickSize);
  EXPECT_EQ(area->m_ySize, NonPlayerActor::kMaxPickSize);
}

TEST_F(NonPlayerActorTest, PetPerformanceAndTalk) {
  const struct {
    int32_t pending, action;
  } cases[] = {{1, 40}, {2, 48}, {3, 56}, {4, 64}, {9, 40}};
  // Matches the id given to each pet below, which is what marks the actor as the player's own pet.
  g_session.m_petActorId = 700;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pending);
    mode_.sent.clear();
    NonPlayerActor* pet = Make(1002, 700);
    // Values 1 to 4 give 32 plus eight times the value, so 3 gives 56; the unlisted 9 falls back
    // to 40. Standing uses the value up, so the performance is started once.
    pet->m_petState = c.pending;
    pet->SetState(AS_STAND);
    EXPECT_EQ(pet->m_baseAction, c.action);
    EXPECT_EQ(pet->m_petState, 0);
    EXPECT_EQ(mode_.Count(161), 1);
  }
}

TEST_F(NonPlayerActorTest, CompanionAiTakesOverOnSuccessiveTicks) {
  // The two scripts leave different globals: only this one sets "seen", so reading it back shows
  // which script ran. The qualified call names TempGameRoot's own Write.
  kit_.data.TempGameRoot::Write("AI/AI.lua", "calls = 0 function AI(id) calls = calls + 1 seen = id end");
  kit_.data.TempGameRoot::Write("AI/USER_AI/AI.lua", "function AI(id) user = true end");
  // The companion's id has to equal the actor's, and onHoUserAI at 0 selects the script outside
  // USER_AI.
  g_session.m_homun.actorId = 6100;
  g_session.onHoUserAI = 0;
  NonPlayerActor* h = Make(6001, 6100);
  h->SetState(AS_STAND);
  // Start-up is spread over ticks: the first makes the controller, the second gives it a Lua state
  // and the actor its bar, and after the third the script has run with the actor's id.
  h->OnProcess();
  ASSERT_NE(h->m_aiControllers[0], nullptr);
  EXPECT_FALSE(h->m_aiControllers[0]->HasState());
  EXPECT_EQ(h->m_companionBar, nullptr);
  kit_.clock.Advance(17);
  h->OnProcess();
  ASSERT_TRUE(h->m_aiControllers[0]->HasState());
  ASSERT_NE(h->m_companionBar, nullptr);
  EXPECT_EQ(h->m_companionBar->m_source, kGaugeHomunculus);
  kit_.clock.Advance(17);
  h->OnProcess();
  lua_State* L = h->m_aiControllers[0]->Sandbox().State();
  lua_getglobal(L, "seen");
  EXPECT_EQ(lua_tonumber(L, -1), 6100);
  // Takes the value read back off the stack, leaving the controller's Lua state balanced.
  lua_pop(L, 1);
  EXPECT_EQ(h->m_aiControllers[1], nullptr);
}

}  // namespace
