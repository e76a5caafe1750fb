// LaunchSkillEffects: which effects start on which actor with which data, the waves at the
// listener, the flying sprites of the arrow shower, and what is skipped when a launch gives
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/game_actor.h"
#include "actor/skill_effects.h"
#include "effect_fixture.h"

namespace {

using qftest::EffectFixture;

// An actor that only stands.
class StandingActor : public GameActor {
 public:
  // Returning true reports the object as still live, so a standing actor never asks to be removed.
  bool OnProcess() override { return true; }
};

// One effect a skill started, as its owner and the messages left it.
struct Started {
  // Worked out by comparing owner pointers; an owner that is none of the three gives "?", which no
  // expected list contains.
  std::string on;  // "user", "target", "player"
  int32_t id;
  // Read from the effect's m_offset. It keeps 0 in x when the skill sends no point, which the
  // tests use to tell aimed launches from plain ones.
  vector3d target;
  int32_t level;
  uint32_t gid;
};

// Each test calls LaunchSkillEffects directly and then reads what it left behind: effects in
// kit.objects, waves in kit.sounds, flying sprites in sprites and camera shakes in shakes. No
// world tick runs in between, so effects are seen just as the launch messages left them.
class SkillEffectLauncherTest : public EffectFixture {
 protected:
  void SetUp() override {
    EffectFixture::SetUp();
    // The three actors differ in x (10, 40, -5), so one coordinate is enough to show whose
    // position reached an effect or a sprite.
    user = Actor({10, 0, 20}, 1001);
    target = Actor({40, -3, 60}, 123456789);
    player = Actor({-5, 0, -5}, 7);
    // Reads the member at each call through this, so the service follows the fixture's current
    // player.
    GetActorServices().localPlayer = [this] { return player; };
    EffectEnv& env = GetEffectEnv();
    // Records the request instead of making an object, so flying sprites never show up in
    // kit.objects.
    env.addSpriteObject = [this](const vector3d& from, const vector3d& to, float speed) {
      sprites.push_back({from, to, speed});
    };
    // Cells are 5 units wide and the cast cuts toward zero: the target at (40, 60) falls in cell
    // (8, 12).
    env.worldToCell = [](float x, float z, int32_t* cx, int32_t* cy) {
      *cx = int32_t(x / 5);
      *cy = int32_t(z / 5);
      return true;
    };
    // Gives the middle of the cell, not its corner: cell 9 becomes 9 * 5 + 2.5 = 47.5.
    env.cellToWorld = [](int32_t cx, int32_t cy, float* x, float* z) {
      *x = float(cx * 5) + 2.5f;
      *z = float(cy * 5) + 2.5f;
      return true;
    };
    // Differs from the target's own y of -3, so a height taken from the ground can be told from
    // one taken from the target.
    kit.groundHeight = -2;
  }

  // Actors share kit.objects with the effects, so code that walks the list has to pick out effects
  // by type.
  GameActor* Actor(const vector3d& pos, uint32_t gid) {
    auto* a = new StandingActor();
    a->m_pos = pos;
    a->m_gid = gid;
    kit.objects.push_back(a);
    return a;
  }

  // The effects started since the test began, in launch order.
  std::vector<Started> StartedEffects() const {
    std::vector<Started> out;
    // The launch order is the list's order, so this relies on new effects being added at the end.
    for (WorldObject* o : kit.objects) {
      auto* e = dynamic_cast<EffectObject*>(o);
      if (!e) continue;
      const std::string on = e->m_owner == user     ? "user"
                             : e->m_owner == target ? "target"
                             : e->m_owner == player ? "player"
                                                    : "?";
      out.push_back({on, e->m_effectId, e->m_offset, e->m_level, e->m_targetGid});
    }
    return out;
  }
  std::vector<std::string> Summary() const {
    std::vector<std::string> out;
    for (const Started& s : StartedEffects()) out.push_back(s.on + " " + std::to_string(s.id));
    return out;
  }

  struct Sprite {
    vector3d from, to;
    float speed;
  };
  GameActor *user = nullptr, *target = nullptr, *player = nullptr;
  std::vector<Sprite> sprites;
};

TEST_F(SkillEffectLauncherTest, ClassesStartTheirEffectOnTheirActor) {
  struct Case {
    int32_t skill;
    std::vector<std::string> started;
  };
  // The order inside each list counts, since the whole vector is compared. An empty list means
  // that the skill starts no effect.
  const Case cases[] = {
      {19, {"target 31"}},
      {17, {"user 24"}},
      {21, {"target 30"}},
      {90, {"target 79"}},
      {153, {"user 170"}},
      {59, {"user 80", "user 151"}},
      {219, {"player 227"}},
      {421, {"user 457", "user 439", "target 458"}},
      {469, {"target 425", "user 553", "target 431", "target 554"}},
      {8012, {"target 567", "target 425"}},
      {1, {}},
      {654, {}},
  };
  for (const Case& c : cases) {
    LaunchSkillEffects(c.skill, 2, user, target);
    EXPECT_EQ(Summary(), c.started) << c.skill;
    // Only effects are removed between cases: the next Summary must show one skill alone, while
    // the three actors are still needed. erase hands back the next position, so the iterator
    // advances only in the other branch.
    for (auto it = kit.objects.begin(); it != kit.objects.end();) {
      if (dynamic_cast<EffectObject*>(*it)) {
        delete *it;
        it = kit.objects.erase(it);
      } else {
        ++it;
      }
    }
  }
}

TEST_F(SkillEffectLauncherTest, AimAndCountReachTheStartedEffect) {
  LaunchSkillEffects(14, 3, user, target);  // on the target, with the count
  LaunchSkillEffects(15, 3, user, target);  // on the user, aimed at the target
  LaunchSkillEffects(56, 4, user, target);  // the count and the user's own position
  const auto s = StartedEffects();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].level, 3);
  EXPECT_EQ(s[0].target.x, 0);
  // Launched with a count of 3, yet the level stays 0: this skill passes the aim but not the
  // count.
  EXPECT_EQ(s[1].level, 0);
  EXPECT_EQ(s[1].target.x, 40);
  EXPECT_EQ(s[1].target.z, 60);
  EXPECT_EQ(s[2].level, 4);
  EXPECT_EQ(s[2].target.x, 10);
}

TEST_F(SkillEffectLauncherTest, TheTargetsGameIdArrivesExactly) {
  // 123456789 is not a float: the point's y rounds it, the id beside it does not.
  for (int32_t skill : {469, 540}) {
    LaunchSkillEffects(skill, 5, user, target);
    bool found = false;
    for (const Started& s : StartedEffects()) {
      // Skill 469 starts other effects too; only 553 and 621 are checked for the id.
      if (s.id != 553 && s.id != 621) continue;
      found = true;
      EXPECT_EQ(s.gid, 123456789u) << skill;
      // Floats of this size are 8 apart, so y holds 123456792 while gid keeps 123456789.
      EXPECT_EQ(s.target.y, float(123456789)) << skill;
      if (s.id == 621) {
        EXPECT_EQ(s.level, 5);
      }
    }
    EXPECT_TRUE(found) << skill;
  }
}

TEST_F(SkillEffectLauncherTest, MoonlightByCount) {
  // Indexed by count: 1 gives 565, 2 gives 566, and 0, 3 and 4 all give 567.
  const int32_t expected[] = {567, 565, 566, 567, 567};
  for (int32_t count = 0; count < 5; ++count) {
    // Effects pile up over the loop, so the new one is found as the last entry after exactly one
    // has been added.
    const size_t before = StartedEffects().size();
    LaunchSkillEffects(8009, count, user, target);
    const auto s = StartedEffects();
    ASSERT_EQ(s.size(), before + 1);
    EXPECT_EQ(s.back().id, expected[count]) << count;
    EXPECT_EQ(s.back().on, "target");
  }
}

TEST_F(SkillEffectLauncherTest, ArrowShowerSendsOneMissileAndEightAroundTheTarget) {
  LaunchSkillEffects(47, 1, user, target);
  ASSERT_EQ(sprites.size(), 9u);
  for (const Sprite& s : sprites) {
    EXPECT_EQ(s.from.x, 10);
    EXPECT_EQ(s.from.z, 20);
    EXPECT_EQ(s.speed, 18.0f);
  }
  EXPECT_EQ(sprites[0].to.x, 40);
  // The first missile flies to the target's own point, so its height is the target's -3 and not
  // the ground's -2.
  EXPECT_EQ(sprites[0].to.y, -3);
  // Target cell (8, 12); the neighbours in their order, at the ground's height.
  const int cells[8][2] = {{9, 12}, {9, 13}, {9, 11}, {7, 12}, {7, 13}, {7, 11}, {8, 13}, {8, 11}};
  for (int i = 0; i < 8; ++i) {
    // Entry 0 is the direct missile, hence the shift by one. The first neighbour, cell (9, 12), is
    // expected at x 47.5 and z 62.5.
    EXPECT_EQ(sprites[size_t(i) + 1].to.x, cells[i][0] * 5 + 2.5f) << i;
    EXPECT_EQ(sprites[size_t(i) + 1].to.z, cells[i][1] * 5 + 2.5f) << i;
    EXPECT_EQ(sprites[size_t(i) + 1].to.y, -2) << i;
  }
  EXPECT_TRUE(StartedEffects().empty());
}

TEST_F(SkillEffectLauncherTest, WavesAtTheListenerAndTheShake) {
  LaunchSkillEffects(271, 1, user, target);
  LaunchSkillEffects(668, 1, user, target);
  ASSERT_EQ(kit.sounds.size(), 2u);
  EXPECT_EQ(kit.sounds[0].name, Korean("effect\\mon_아수라 패황권.wav"));
  EXPECT_EQ(kit.sounds[1].name, "effect\\widesleep.wav");
  for (const auto& s : kit.sounds) EXPECT_EQ(s.x + s.y + s.z, 0);
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_EQ(shakes[0].kind, 0);
  // Two skills ran, but only one effect started, so a wave does not depend on an effect here.
  EXPECT_EQ(Summary(), std::vector<std::string>{"target 266"});
}

TEST_F(SkillEffectLauncherTest, NothingWithoutUserOrTarget) {
  // A mix of skills that otherwise give effects, sprites or waves; each is tried once without a
  // user and once without a target.
  for (int32_t skill : {19, 47, 271, 654, 8009, 523}) {
    LaunchSkillEffects(skill, 1, nullptr, target);
    LaunchSkillEffects(skill, 1, user, nullptr);
  }
  EXPECT_TRUE(StartedEffects().empty());
  EXPECT_TRUE(kit.sounds.empty());
  EXPECT_TRUE(sprites.empty());
  EXPECT_TRUE(shakes.empty());
}

TEST_F(SkillEffectLauncherTest, ThrowingStarWaveOnlyWithItsEffect) {
  for (int32_t skill = 523; skill <= 526; ++skill) LaunchSkillEffects(skill, 1, user, target);
  EXPECT_EQ(Summary(), (std::vector<std::string>{"user 613", "user 614", "user 615", "user 616"}));
  EXPECT_EQ(kit.sounds.size(), 4u);
  // Effects turned off: no effect, and so no wave.
  g_session.isEffectOn = 0;
  kit.sounds.clear();
  for (int32_t skill = 523; skill <= 526; ++skill) LaunchSkillEffects(skill, 1, user, target);
  EXPECT_TRUE(kit.sounds.empty());
  // These four are left from the first pass, as the list was not cleared; the second pass added
  // none.
  EXPECT_EQ(StartedEffects().size(), 4u);
  // A null launch skips only its own follow-ups: the other launches of the skill still run.
  LaunchSkillEffects(59, 1, user, target);
  LaunchSkillEffects(654, 1, user, target);
  EXPECT_EQ(kit.sounds.size(), 1u);
}

}  // namespace
