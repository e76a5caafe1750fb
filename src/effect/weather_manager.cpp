// WeatherManager: the global instance and its per-map weather list.
#include "effect/weather_manager.h"

WeatherManager g_weather;

void WeatherManager::AddMapWeather(const std::string& mapName, const std::string& weatherName) {
  m_mapWeather.push_back({mapName, weatherName});
}

void WeatherManager::ClearMapWeather() {
  m_mapWeather.clear();
  m_mapWeather.shrink_to_fit();
}
