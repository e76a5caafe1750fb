// The per-map tables keyed by world file name (display names, music, model lighting, indoor
// maps, camera view points, fog) and the named areas of the world map (mapPosTable.txt).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "session/tables/text_table.h"

// A key and its value texts (owned copies).
struct TextRecord {
  std::string key;
  std::vector<std::string> values;
};

struct MapPosRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class MapTables {
 public:
  static constexpr size_t kViewPointValues = 9;
  static constexpr size_t kFogValues = 4;
  // Group counts above this are taken for a damaged file and make no groups.
  static constexpr int32_t kMaxMapPosGroups = 1024;

  // Each returns 1 when the file was read, else 0 (the table is then empty).
  int LoadMapNameTable();
  int LoadMapObjLightTable();
  int LoadMp3NameTable();
  int LoadIndoorRswTable();
  int LoadViewPointTable();
  int LoadFogParameterTable();
  int LoadMapPosTable();

  // Lookups by map file name; the instance rule applies to all but IsMapObjLightOn.
  const char* GetMapDisplayName(const char* mapName) const;  // message 187 when absent
  const char* GetMapBgm(const char* mapName) const;          // "bgm\01.mp3" when absent
  uint8_t IsMapObjLightOn(const char* mapName) const;        // 1 when absent
  bool IsIndoorMap(const char* mapName) const;
  // The value texts and found = 1, or empty texts and found = 0.
  const std::vector<std::string>& GetViewPointValues(const char* mapName, int* found) const;
  const std::vector<std::string>& GetFogParameterValues(const char* mapName, int* found) const;
  // The name with its last three characters replaced by "rsw" (five characters or more).
  const char* GetRswName(const char* fileName);

  // Scales the group maps and group boxes from the 1280 x 1024 layout to a width x height screen
  // (the renderer's when no size is given). Returns 1.
  int ScaleMapPosTable();
  int ScaleMapPosTable(int width, int height);
  // Scales one rectangle in place; 0 for none.
  int ScaleRectToScreen(MapPosRect* rect) const;
  static void ScaleRect(MapPosRect& rect, int width, int height);

  // The name searched for `mapName`: "0011@x" style instance names lose the three characters
  // that begin four places before the '@'.
  static std::string InstanceBaseName(const char* mapName);

  std::vector<std::pair<const char*, const char*>> m_mapNames;
  std::vector<std::pair<const char*, const char*>> m_mapBgms;
  std::vector<std::pair<const char*, uint8_t>> m_mapObjLights;
  std::vector<std::string> m_indoorMaps;  // sorted by bytes
  std::vector<TextRecord> m_viewPoints;
  std::vector<TextRecord> m_fogParameters;
  std::map<std::string, MapPosRect> m_mapPosAreas;
  std::vector<std::map<std::string, MapPosRect>> m_mapPosGroups;
  std::map<int32_t, MapPosRect> m_mapPosGroupBoxes;
  int32_t m_mapPosGroupCount = -1;

 private:
  int LoadTextRecords(const char* fileName, size_t valueCount, std::vector<TextRecord>& out);

  TextBufferList m_mapTableBuffers;
  char m_rswName[260] = {};
};
