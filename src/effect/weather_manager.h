// WeatherManager: the single weather object. This holds what start-up and the world file fill
// in: the per-map weather list read from "etcinfo.txt" and the map's light colours. The weather
// effects, darkening and the sun belong to the effect engine and join this class there.
#pragma once

#include <string>
#include <vector>

struct MapWeatherEntry {
  std::string m_mapName;      // map file name, lower-cased by the reader ("xmas.rsw")
  std::string m_weatherName;  // "snow", "sakura" or "pokjuk", lower-cased by the reader
};

class WeatherManager {
 public:
  // Appends an entry; the caller lower-cases both names.
  void AddMapWeather(const std::string& mapName, const std::string& weatherName);
  // Frees every entry.
  void ClearMapWeather();
  const std::vector<MapWeatherEntry>& GetMapWeather() const { return m_mapWeather; }

  bool m_isDark = false;
  std::vector<MapWeatherEntry> m_mapWeather;
  float m_diffuse[3] = {1.0f, 1.0f, 1.0f};        // current diffuse light colour
  float m_diffuseTarget[3] = {1.0f, 1.0f, 1.0f};  // the map's diffuse colour (world file)
  float m_ambient[3] = {0.0f, 0.0f, 0.0f};        // the map's ambient colour (world file)
  float m_lightColor[3] = {1.0f, 1.0f, 1.0f};     // 1 - (1 - ambient)(1 - diffuse) per channel
};

// The process-wide instance.
extern WeatherManager g_weather;
