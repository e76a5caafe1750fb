// WeatherManager: the global instance, the per-map weather list, snow, the ambient light and the
// sun.
#include "effect/weather_manager.h"

#include "actor/actor_services.h"
#include "actor/game_actor.h"
#include "core/math/trig_tables.h"
#include "session/session.h"

WeatherManager g_weather;

namespace {
constexpr int32_t kSnowEffect = 162;
constexpr float kDarkStep = 0.005f;
constexpr float kDarkLevel = 0.5f;
constexpr int32_t kSunTurn = 2880;
}  // namespace

void WeatherManager::AddMapWeather(const std::string& mapName, const std::string& weatherName) {
  m_mapWeather.push_back({mapName, weatherName});
}

void WeatherManager::ClearMapWeather() {
  m_mapWeather.clear();
  m_mapWeather.shrink_to_fit();
}

void WeatherManager::ApplyMapWeather(const char* mapName) {
  if (!g_session.isEffectOn || !mapName) return;
  for (const MapWeatherEntry& e : m_mapWeather) {
    if (e.m_mapName != mapName) continue;
    if (e.m_weatherName == "snow")
      StartSnow();
    else if (e.m_weatherName == "sakura")
      StartSakura();
    else if (e.m_weatherName == "pokjuk")
      StartFireworks();
  }
}

void WeatherManager::StartSnow() {
  if (!HeldEffectAllowsStart()) return;
  m_player = actor_link::LocalPlayer();
  // Null while effects are not shown or there is no player: the next start tries again.
  m_heldEffect.Set(m_player ? m_player->LaunchEffect(kSnowEffect, {0, 0, 0}, 0) : nullptr);
}

void WeatherManager::UpdateAmbient() {
  for (int c = 0; c < 2; ++c) {
    if (m_isDark) {
      if (m_diffuse[c] > kDarkLevel) m_diffuse[c] -= kDarkStep;
    } else if (m_diffuse[c] < 1.0f && m_diffuse[c] < m_diffuseTarget[c]) {
      m_diffuse[c] += kDarkStep;
    }
  }
  // The owner that went takes its effects along: an effect its owner let go (or that lost it)
  // is no longer the held weather. The owner itself may be gone, so only the effect is asked.
  if (const EffectObject* held = m_heldEffect.Get(); held && held->m_owner != m_player)
    m_heldEffect.Reset();
  // The counter runs through 0 to 2880: 2881 frames a turn.
  m_sunTicks = m_sunTicks >= kSunTurn || m_sunTicks < 0 ? 0 : m_sunTicks + 1;
  for (int c = 0; c < 3; ++c) m_lightColor[c] = 1 - (1 - m_ambient[c]) * (1 - m_diffuse[c]);
}

vector3d WeatherManager::GetSunDirection() const {
  const int32_t a = m_sunTicks / 8 + 90;
  return {1000 * GetCos(a), -1000 * GetSin(a), 0};
}
