// The weather keepers: held starts and their refusal while the held effect still runs, the fog
// kinds, fireworks, the end of the held effect and a held effect deleted under the keeper.
#include <gtest/gtest.h>

#include "weather_fixture.h"

namespace {

using WeatherKeepersTest = qftest::WeatherFixture;

TEST_F(WeatherKeepersTest, FogKinds) {
  const int32_t expected[] = {229, 230, 233, 515, 516, 592, -1, 697, 698, -1};
  for (int kind = 0; kind < 10; ++kind)
    EXPECT_EQ(WeatherManager::FogEffectId(uint8_t(kind)), expected[kind]);
  EXPECT_EQ(WeatherManager::FogEffectId(255), -1);
  weather.StartFog(6);
  EXPECT_EQ(weather.m_player, player);
  EXPECT_TRUE(player->m_effects.empty());
  EXPECT_EQ(weather.m_heldEffect.Get(), nullptr);
  weather.StartFog(2);
  ASSERT_NE(weather.m_heldEffect.Get(), nullptr);
  EXPECT_EQ(weather.m_heldEffect.Get()->GetEffectId(), 233);
}

TEST_F(WeatherKeepersTest, HeldStartOnlyWhileNothingRunsOrTheHeldOneWindsDown) {
  struct Case {
    int32_t duration, frame;
    bool starts;
  };
  // Like snow: a running held effect (more than 300 frames left) is left alone, so a second
  // petal or fog effect never stacks on the first.
  const Case cases[] = {
      {9999, 9800, true}, {99999999, 10, false}, {1000, 700, true}, {1000, 699, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.duration) + "/" + std::to_string(c.frame));
    for (const auto& start : {+[](WeatherManager& w) { w.StartSakura(); },
                              +[](WeatherManager& w) { w.StartFog(0); }}) {
      weather.StartSakura();
      EffectObject* held = weather.m_heldEffect.Get();
      ASSERT_NE(held, nullptr);
      held->m_duration = c.duration;
      held->m_frame = c.frame;
      const size_t before = player->m_effects.size();
      start(weather);
      EXPECT_EQ(player->m_effects.size(), before + (c.starts ? 1 : 0));
      EXPECT_EQ(weather.m_heldEffect.Get() != held, c.starts);
      weather.m_heldEffect.Reset();
    }
  }
}

TEST_F(WeatherKeepersTest, EndHeldEffectEndsItThreeHundredFramesLater) {
  weather.StartMaple();
  EffectObject* held = weather.m_heldEffect.Get();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetEffectId(), 333);
  Run(held, 10);
  weather.StartFog(0);  // refused: the held effect still runs
  EXPECT_EQ(Count(229), 0);
  weather.EndHeldEffect();
  EXPECT_EQ(held->m_duration, 310);
  weather.StartFog(0);  // winding down: the fog starts and is held, the old effect finishes
  EXPECT_EQ(Count(229), 1);
  EffectObject* fog = weather.m_heldEffect.Get();
  ASSERT_NE(fog, nullptr);
  EXPECT_EQ(fog->GetEffectId(), 229);
  EXPECT_EQ(Run(held, 1000), 300);
  EXPECT_EQ(weather.m_heldEffect.Get(), fog);
  weather.EndHeldEffect2();
  EXPECT_EQ(fog->m_duration, fog->m_frame + 300);
}

TEST_F(WeatherKeepersTest, FireworksAreNotHeld) {
  weather.StartFireworks();
  EXPECT_EQ(player->m_effects.size(), 161u);
  EXPECT_EQ(Count(301), 1);
  EXPECT_EQ(Count(297), 160);
  EXPECT_EQ(weather.m_heldEffect.Get(), nullptr);
}

TEST_F(WeatherKeepersTest, EffectsOffLaunchNothingAndTheNextStartTriesAgain) {
  g_session.isEffectOn = 0;
  weather.StartSakura();
  EXPECT_EQ(weather.m_heldEffect.Get(), nullptr);
  g_session.isEffectOn = 1;
  weather.StartSakura();
  EXPECT_NE(weather.m_heldEffect.Get(), nullptr);
}

TEST_F(WeatherKeepersTest, HeldEffectDeletedByAMapChange) {
  weather.StartSakura();
  ASSERT_NE(weather.m_heldEffect.Get(), nullptr);
  // The map goes: every object is deleted, effects first.
  for (WorldObject* o : kit.objects) delete o;
  kit.objects.clear();
  owner = nullptr;
  player = nullptr;
  EXPECT_EQ(weather.m_heldEffect.Get(), nullptr);
  weather.EndHeldEffect();  // nothing to touch
  GetActorServices().localPlayer = [] { return static_cast<GameActor*>(nullptr); };
  weather.StartSakura();
  EXPECT_EQ(weather.m_heldEffect.Get(), nullptr);
}

TEST_F(WeatherKeepersTest, Dark) {
  weather.SetDark();
  EXPECT_TRUE(weather.m_isDark);
  weather.ClearDark();
  EXPECT_FALSE(weather.m_isDark);
}

}  // namespace
