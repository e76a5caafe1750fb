// The weather manager's map weather, snow with its own holding rule, the fading of the light while
// dark, the held effect let go with its owner, and the sun's counter and direction.
#include "effect/weather_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "weather_fixture.h"

namespace {

using WeatherManagerTest = qftest::WeatherFixture;

TEST_F(WeatherManagerTest, SnowStartsOnceAndAgainAfterItsStop) {
  weather.StartSnow();
  weather.StartSnow();  // held and running: left alone
  EXPECT_EQ(Count(162), 1);
  EffectObject* first = weather.m_heldEffect.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(weather.m_player, player);
  first->m_frame = 50;
  weather.StopSnow();
  EXPECT_EQ(first->m_duration, 350);
  EXPECT_EQ(weather.m_heldEffect.Get(), first);
  // Winding down: a new snow starts at once while the old one finishes.
  weather.StartSnow();
  EXPECT_EQ(Count(162), 2);
  EXPECT_NE(weather.m_heldEffect.Get(), first);
  EXPECT_EQ(first->m_duration, 350);
  // Forgotten on a map change: the next start launches again.
  weather.ForgetHeldEffect();
  EXPECT_EQ(weather.m_heldEffect.Get(), nullptr);
  weather.StartSnow();
  EXPECT_EQ(Count(162), 3);
  // No player: nothing held.
  weather.ForgetHeldEffect();
  player = nullptr;
  weather.StartSnow();
  EXPECT_EQ(weather.m_heldEffect.Get(), nullptr);
}

TEST_F(WeatherManagerTest, MapWeatherByNameWhileEffectsAreShown) {
  weather.AddMapWeather("xmas.rsw", "snow");
  weather.AddMapWeather("hana.rsw", "sakura");
  weather.AddMapWeather("hana.rsw", "rain");
  weather.AddMapWeather("fest.rsw", "pokjuk");
  struct Case {
    const char* map;
    int effectOn;
    int32_t id;  // the effect it starts, 0 for none
    int count;
  };
  const Case cases[] = {{"xmas.rsw", 1, 162, 1}, {"XMAS.rsw", 1, 0, 0},     {"xmas.rsw", 0, 0, 0},
                        {"hana.rsw", 1, 163, 1}, {"fest.rsw", 1, 297, 160}, {"none.rsw", 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + (c.effectOn ? " on" : " off"));
    for (EffectObject* e :
         std::vector<EffectObject*>(player->m_effects.begin(), player->m_effects.end())) {
      kit.objects.remove(e);
      delete e;
    }
    weather.ForgetHeldEffect();
    g_session.isEffectOn = c.effectOn;
    weather.ApplyMapWeather(c.map);
    if (c.id)
      EXPECT_EQ(Count(c.id), c.count);
    else
      EXPECT_TRUE(player->m_effects.empty());
  }
}

TEST_F(WeatherManagerTest, DarkFadesTheDiffuseToHalfAndBack) {
  weather.m_diffuse[0] = weather.m_diffuse[1] = weather.m_diffuse[2] = 1.0f;
  weather.m_diffuseTarget[0] = 1.0f;
  weather.m_diffuseTarget[1] = 0.8f;
  weather.m_ambient[0] = 0.5f;
  weather.SetDark();
  for (int i = 0; i < 100; ++i) weather.UpdateAmbient();
  EXPECT_NEAR(weather.m_diffuse[0], 0.5f, 1e-3f);
  for (int i = 0; i < 100; ++i) weather.UpdateAmbient();
  EXPECT_NEAR(weather.m_diffuse[0], 0.5f, 6e-3f);
  EXPECT_GT(weather.m_diffuse[0], 0.49f);
  EXPECT_FLOAT_EQ(weather.m_diffuse[2], 1.0f);  // blue stays
  // 1 - (1 - ambient)(1 - diffuse)
  EXPECT_NEAR(weather.m_lightColor[0], 1 - 0.5f * (1 - weather.m_diffuse[0]), 1e-6f);
  weather.ClearDark();
  for (int i = 0; i < 300; ++i) weather.UpdateAmbient();
  EXPECT_LE(weather.m_diffuse[0], 1.0f + 1e-4f);
  EXPECT_GT(weather.m_diffuse[0], 0.99f);
  EXPECT_NEAR(weather.m_diffuse[1], 0.8f, 6e-3f);  // back to the map's value, no higher
}

TEST_F(WeatherManagerTest, HeldEffectLetGoWithItsOwner) {
  weather.StartSnow();
  ASSERT_NE(weather.m_heldEffect.Get(), nullptr);
  weather.UpdateAmbient();
  EXPECT_NE(weather.m_heldEffect.Get(), nullptr);
  // The player goes, and with it the effect's owner: the weather is no longer held.
  kit.objects.remove(player);
  delete player;
  player = nullptr;
  weather.UpdateAmbient();
  EXPECT_EQ(weather.m_heldEffect.Get(), nullptr);
}

TEST_F(WeatherManagerTest, SunCounterAndDirection) {
  weather.m_sunTicks = 2879;
  weather.UpdateAmbient();
  EXPECT_EQ(weather.m_sunTicks, 2880);
  weather.UpdateAmbient();
  EXPECT_EQ(weather.m_sunTicks, 0);
  struct Case {
    int32_t ticks;
    float x, y;
  };
  const Case cases[] = {{0, 0, -1000}, {720, -1000, 0}, {1440, 0, 1000}, {2160, 1000, 0}};
  for (const Case& c : cases) {
    weather.m_sunTicks = c.ticks;
    const vector3d d = weather.GetSunDirection();
    EXPECT_NEAR(d.x, c.x, 0.01f) << c.ticks;
    EXPECT_NEAR(d.y, c.y, 0.01f) << c.ticks;
    EXPECT_FLOAT_EQ(d.z, 0);
  }
}

}  // namespace
