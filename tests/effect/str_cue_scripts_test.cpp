// The animation cue rows: per effect id an animation of a given length, and what the effect did
// over its life (how long it lived, the waves and shakes on their frames, the end rule), on the
// real dispatch and the real animation step.
#include "effect/scripts/str_cue_scripts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "datakit/str_writer.h"
#include "effect/effect_dispatch.h"
#include "script_fixture.h"

namespace {

class StrCueScriptsTest : public qftest::ScriptFixture {
 protected:
  // A one-layer animation whose last key is at `lastFrame`: the step fails from lastFrame + 1.
  void WriteClip(const std::string& name, int32_t lastFrame) {
    datakit::StrDesc d;
    datakit::StrLayerDesc layer;
    layer.textures = {"spark.bmp"};
    datakit::StrKeyDesc k0, k1;
    k1.frame = lastFrame;
    layer.keys = {k0, k1};
    d.layers = {layer};
    kit.data.Write("texture/effect/" + name, datakit::StrWriter::Str(d));
  }
};

TEST_F(StrCueScriptsTest, EachRowOverItsAnimation) {
  struct Case {
    const char* what;
    int32_t id;
    const char* clip;
    int32_t lastKey;   // the animation's last key frame
    int limit;         // updates run at most
    int lifetime;      // updates the effect lived (the step fails in update lastKey + 2)
    const char* wave;  // UTF-8
    std::vector<int32_t> waveFrames;
    std::vector<int32_t> shakeFrames;
  };
  const Case cases[] = {
      {"lex divina cut short by a 50-frame animation",
       87,
       "LexDivina.str",
       50,
       500,
       52,
       "effect\\priest_lexdivina.wav",
       {0, 20, 35},
       {}},
      {"aspersio outlives its animation and stops at 400",
       86,
       "Aspersio.str",
       20,
       1000,
       400,
       "effect\\priest_aspersio.wav",
       {70},
       {}},
      {"lord shakes every 50 frames",
       90,
       "Lord.str",
       300,
       1000,
       302,
       "effect\\wizard_meteo.wav",
       {0, 20, 50, 80, 100, 130, 140, 180, 200},
       {50, 100, 150, 200, 250}},
      {"meteor shakes once",
       92,
       "Meteor%d.str",
       60,
       1000,
       62,
       "effect\\wizard_meteor.wav",
       {0},
       {40}},
      {"provoke twice",
       67,
       "Provoke.str",
       40,
       500,
       42,
       "effect\\swordman_provoke.wav",
       {5, 30},
       {}},
      {"kyrie", 112, "Kyrie.str", 40, 500, 42, "effect\\priest_kyrie_eleison_a.wav", {15}, {}},
      {"maximize power",
       104,
       "MaximizePower.str",
       70,
       500,
       72,
       "effect\\black_maximize_power_sword.wav",
       {40, 47},
       {}},
      {"repair weapon",
       101,
       "RepairWeapon.str",
       70,
       500,
       72,
       "effect\\black_weapon_repair_a.wav",
       {20, 55},
       {}},
      {"two-hand quicken never ends by its animation",
       130,
       "TwoHand.str",
       10,
       1200,
       1200,
       "effect\\knight_twohandquicken.wav",
       {0},
       {}},
      {"the shock wave rewinds", 145, "ShockWave.str", 4, 1200, 1200, "", {}, {}},
      {"freeze ends with its animation", 133, "Freeze.str", 30, 500, 32, "", {}, {}},
  };
  for (const Case& c : cases) {
    // A numbered name in all its forms (the number is drawn at launch).
    const std::string clip = c.clip;
    if (clip.find("%d") != std::string::npos) {
      for (int n = 1; n <= 3; ++n)
        WriteClip(clip.substr(0, clip.find("%d")) + std::to_string(n) + ".str", c.lastKey);
    } else {
      WriteClip(clip, c.lastKey);
    }
    kit.sounds.clear();
    soundFrames.clear();
    shakes.clear();
    SeedGameRand(1);  // the meteor's animation name takes a random number
    EffectObject* e = Start(c.id);
    ASSERT_NE(e->m_strRes, nullptr) << c.what;
    EXPECT_EQ(Lifetime(e, c.limit), c.lifetime) << c.what;
    if (c.wave[0]) EXPECT_EQ(WaveFrames(c.wave), c.waveFrames) << c.what;
    std::vector<int32_t> shakeFrames;
    for (const ShakeRec& s : shakes) shakeFrames.push_back(s.frame);
    EXPECT_EQ(shakeFrames, c.shakeFrames) << c.what;
    Clear();
  }
}

TEST_F(StrCueScriptsTest, AspersioDropsFallBetweenFrames65And135) {
  WriteClip("Aspersio.str", 20);
  EffectObject* e = Start(86);
  std::set<int32_t> frames;
  for (int f = 0; f < 200 && e; ++f) {
    const int32_t frame = e->m_frame;
    if (!MadeOnUpdate(e).empty()) frames.insert(frame);
  }
  std::set<int32_t> expected;
  for (int32_t f = 65; f <= 135; f += 5) expected.insert(f);
  EXPECT_EQ(frames, expected);
}

TEST_F(StrCueScriptsTest, FreezeEndsAtFrame9999) {
  WriteClip("Freezed.str", 3);
  EffectObject* e = Start(134);
  Ticks(e, 4);
  ASSERT_NE(e, nullptr);
  current = e;
  EXPECT_FALSE(e->Update());
  EXPECT_EQ(e->m_frame, 9999);
}

TEST_F(StrCueScriptsTest, SuicideLeavesTheOwnerWhereItIs) {
  WriteClip("suicide.str", 40);
  EffectObject* e = Start(185);
  e->m_offset = {90, 0, 90};
  for (int i = 0; i < 20; ++i) {
    owner->m_pos = {float(i), 0, float(2 * i)};
    ASSERT_TRUE(Tick(e));
    EXPECT_EQ(owner->m_pos.x, float(i));
    EXPECT_EQ(owner->m_pos.z, float(2 * i));
  }
  EXPECT_EQ(Lifetime(e, 100), 22);  // frames 20-40, then the end
}

TEST_F(StrCueScriptsTest, FireHitTakesTheTablesHitSound) {
  WriteClip("FireHit1.str", 5);
  WriteClip("FireHit2.str", 5);
  WriteClip("FireHit3.str", 5);
  EffectObject* e = Start(49);
  Tick(e);
  // The enemy hit sound of the fire element, whatever the tables name it; one wave on frame 0.
  EXPECT_EQ(soundFrames.size(), 1u);
}

TEST_F(StrCueScriptsTest, EveryRowIsDispatched) {
  // Each row's id runs the cue step (directly or through its routine), and the rows are sorted.
  int32_t last = -1;
  for (const StrCueScript& row : StrCueScripts()) {
    EXPECT_GT(row.id, last);
    last = row.id;
    EXPECT_EQ(FindStrCueScript(row.id), &row);
    const auto& actions = effect_dispatch::StepOf(row.id).actions;
    ASSERT_EQ(actions.size(), 1u) << row.id;
    const bool custom =
        actions[0].op == effect_dispatch::Op::kCustom && actions[0].custom == &RunStrCueStep;
    const bool routine = actions[0].op == effect_dispatch::Op::kCall && actions[0].ends;
    EXPECT_TRUE(custom || routine) << row.id;
  }
  EXPECT_EQ(FindStrCueScript(42), nullptr);
}

}  // namespace
