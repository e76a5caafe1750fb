// The weather a map brings by its name on entry: the fog of the fog maps, the Christmas maps'
// snow (wound down with the effects option off) and the festival map's fireworks in the services
// that have them, all on the local player and only with the effects option on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/client_info.h"
#include "effect/weather_fixture.h"
#include "game/game_mode.h"
#include "session/session.h"

namespace {

class MapWeatherTest : public qftest::WeatherFixture {
 protected:
  void SetUp() override {
    WeatherFixture::SetUp();
    savedService_ = g_clientInfo.m_serviceType;
  }
  void TearDown() override {
    g_weather.ForgetHeldEffect();
    g_clientInfo.m_serviceType = savedService_;
    WeatherFixture::TearDown();
  }
  // The player's effects gone and nothing held.
  void Clear() {
    for (EffectObject* e :
         std::vector<EffectObject*>(player->m_effects.begin(), player->m_effects.end())) {
      kit.objects.remove(e);
      delete e;
    }
    g_weather.ForgetHeldEffect();
  }
  void Enter(const char* map) {
    std::snprintf(mode.m_mapName, sizeof mode.m_mapName, "%s", map);
    mode.StartMapWeather();
  }
  GameMode mode;
  int32_t savedService_ = 0;
};

TEST_F(MapWeatherTest, TheMapNameStartsItsWeatherWhileEffectsAreShown) {
  struct Case {
    const char* map;
    int effectOn;
    int32_t service;
    int32_t id;  // the effect it starts, 0 for none
    int count;
  };
  const Case cases[] = {
      {"einbroch.rsw", 1, SERVICE_AMERICA, 515, 1}, {"gef_fild07.rsw", 1, SERVICE_AMERICA, 229, 1},
      {"yuno.rsw", 1, SERVICE_AMERICA, 230, 1},     {"0016@tower.rsw", 1, SERVICE_AMERICA, 697, 1},
      {"einbroch.rsw", 0, SERVICE_AMERICA, 0, 0},   {"xmas.rsw", 1, SERVICE_AMERICA, 162, 1},
      {"comodo.rsw", 1, SERVICE_KOREA, 297, 160},   {"comodo.rsw", 1, SERVICE_SINGAPORE, 301, 1},
      {"comodo.rsw", 1, SERVICE_AMERICA, 0, 0},     {"comodo.rsw", 0, SERVICE_KOREA, 0, 0},
      {"prontera.rsw", 1, SERVICE_KOREA, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + (c.effectOn ? " on, service " : " off, service ") +
                 std::to_string(c.service));
    Clear();
    g_session.isEffectOn = c.effectOn;
    g_clientInfo.m_serviceType = c.service;
    Enter(c.map);
    if (c.id)
      EXPECT_EQ(Count(c.id), c.count);
    else
      EXPECT_TRUE(player->m_effects.empty());
  }
}

TEST_F(MapWeatherTest, ChristmasSnowWindsDownWithTheEffectsOptionOff) {
  Enter("xmas_fild01.rsw");
  EffectObject* snow = g_weather.m_heldEffect.Get();
  ASSERT_NE(snow, nullptr);
  EXPECT_EQ(snow->GetEffectId(), 162);
  snow->m_frame = 40;
  g_session.isEffectOn = 0;
  Enter("xmas_fild01.rsw");
  EXPECT_EQ(snow->m_duration, 340);
  EXPECT_EQ(Count(162), 1);
}

}  // namespace
