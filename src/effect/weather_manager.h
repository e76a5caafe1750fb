// WeatherManager: the single weather object. It holds what start-up and the world file fill in
// (the per-map weather list read from "etcinfo.txt" and the map's light colours), keeps the
// map-wide weather effect on the local player, darkens the light and turns a slow sun.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/vector3d.h"
#include "effect/effect_object.h"

class RenderObject;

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
  // The models' ground-light switch: on at every map entry, then the light-map command's state.
  bool m_modelGroundLight = true;

  // ---- the ambient effect keepers (weather_keepers.cpp) ----
  // Map-wide weather is an effect on the local player, so it follows the camera. The held starts
  // (petals, leaves, fog) remember their effect so a second start does not stack a copy while the
  // held one winds down.
  void StartSakura();  // effect 163, held
  void StartMaple();   // effect 333, held
  // The kind's fog effect, held (kinds 0-8; kind 6 and unknown kinds have none).
  void StartFog(uint8_t kind);
  // One effect 301 and 160 effects 297, none held.
  void StartFireworks();
  // The held effect ends 300 frames from now.
  void EndHeldEffect();
  void EndHeldEffect2();
  void SetDark() { m_isDark = true; }
  void ClearDark() { m_isDark = false; }
  // The rule of every held start, snow's too: a start goes ahead while nothing is held or the
  // held effect is winding down (300 frames or fewer left); a running one is left alone.
  bool HeldEffectAllowsStart() const;
  // The effect of a fog kind, -1 for none.
  static int32_t FogEffectId(uint8_t kind);
  // The object the weather effects were last launched on (the local player then).
  RenderObject* m_player = nullptr;
  // The effect started last by a held start; cleared when that effect is deleted.
  EffectHandle m_heldEffect;

  // ---- map weather, darkening and the sun (weather_manager.cpp) ----
  // On entering a map, while effects are shown: the map's entries of the weather list start
  // their weather ("snow", "sakura", "pokjuk"; names compared byte for byte).
  void ApplyMapWeather(const char* mapName);
  // Snow (effect 162) on the local player, held, under the rule of the held starts.
  void StartSnow();
  // The held effect ends 300 frames from now; it stays held until it is gone.
  void StopSnow() { EndHeldEffect(); }
  // The map changes: its objects, the held effect among them, go with it.
  void ForgetHeldEffect() { m_heldEffect.Reset(); }
  // Once a frame: the diffuse light fades toward half while dark and back afterwards, the held
  // effect is let go once its owner no longer carries it, the sun moves on and the light colour
  // is published.
  void UpdateAmbient();
  // The light's direction for the counter: a full turn in the x-y plane per 2880 frames.
  vector3d GetSunDirection() const;
  int32_t m_sunTicks = 0;  // 0 to 2880

 private:
  void StartHeld(int32_t effectId);
};

// The process-wide instance.
extern WeatherManager g_weather;
