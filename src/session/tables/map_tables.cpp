// Map tables: pair tables through the text-table loader, record tables and the world-map areas
// read byte by byte, the instance-name rule and the screen scaling of the areas.
#include "session/tables/map_tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/file.h"
#include "engine/renderer.h"
#include "session/tables/msg_string_table.h"

namespace {

// Loads the per-map text tables, answers lookups in them by map name and keeps the rectangles of
// the world map. Pair tables, record tables and the indoor list are sorted by bytes after loading,
// because the lookups are binary searches; whoever adds entries later must sort again. Before a
// search the map name goes through InstanceBaseName, except for the model light flag, and an
// absent name gives a default instead of an error. Rectangles are loaded in layout units and
// become screen pixels in a separate scaling step after the load.
constexpr size_t kReservedPairs = 512;
constexpr int32_t kMsgUnknownMap = 187;

bool Less(const char* a, const char* b) { return std::strcmp(a, b) < 0; }
bool TextLess(const std::string& a, const std::string& b) { return Less(a.c_str(), b.c_str()); }

// Items come in twos, key then value, and a last key without a value is dropped. The pairs keep
// the loader's pointers instead of copies, so the texts held through `buffers` must outlive the
// table. The table is cleared before the file is opened, which leaves it empty when loading fails.
template <typename Value>
int LoadPairs(TextBufferList& buffers, const char* fileName,
              std::vector<std::pair<const char*, Value>>& out, Value (*convert)(const char*)) {
  out.clear();
  out.reserve(kReservedPairs);
  std::vector<char*> items;
  if (!LoadTextTable(buffers, items, fileName, TEXTTABLE_FIELDS)) return 0;
  for (size_t i = 0; i + 1 < items.size(); i += 2)
    out.emplace_back(items[i], convert(items[i + 1]));
  // A stable sort keeps equal keys in file order and FindPair takes the first match, so for a
  // duplicate key the earliest line of the file wins.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return Less(a.first, b.first); });
  return 1;
}

const char* SameText(const char* text) { return text; }
// Only the exact text "off" gives 0; any other text, "OFF" and the empty text included, counts as
// on.
uint8_t LightFlag(const char* text) { return std::strcmp(text, "off") == 0 ? 0 : 1; }

template <typename Value>
const std::pair<const char*, Value>* FindPair(const std::vector<std::pair<const char*, Value>>& v,
                                              const char* key) {
  // lower_bound gives the first entry not below the key, which may be a different key or the end,
  // hence both tests below. The order must be the same Less that LoadPairs sorted by.
  auto it = std::lower_bound(v.begin(), v.end(), key,
                             [](const auto& entry, const char* k) { return Less(entry.first, k); });
  if (it == v.end() || std::strcmp(it->first, key) != 0) return nullptr;
  return &*it;
}

const TextRecord* FindRecord(const std::vector<TextRecord>& v, const std::string& key) {
  auto it = std::lower_bound(
      v.begin(), v.end(), key,
      [](const TextRecord& r, const std::string& k) { return Less(r.key.c_str(), k.c_str()); });
  if (it == v.end() || it->key != key) return nullptr;
  return &*it;
}

// The getters return references, so the default for an absent map has to live in static vectors.
// Their sizes match the two tables, which lets a caller index the values without looking at
// `found` first.
const std::vector<std::string>& EmptyValues(size_t count) {
  static const std::vector<std::string> nine(MapTables::kViewPointValues);
  static const std::vector<std::string> four(MapTables::kFogValues);
  return count == nine.size() ? nine : four;
}

}  // namespace

std::string MapTables::InstanceBaseName(const char* mapName) {
  std::string name = mapName;
  const size_t at = name.find('@');
  // With "0011@x" the '@' is at 4, so the three characters from 0 go and "1@x" is left. With fewer
  // than four characters before the '@' the subtraction would wrap around, so such a name stays
  // whole.
  if (at != std::string::npos && at >= 4) name.erase(at - 4, 3);
  return name;
}

int MapTables::LoadMapNameTable() {
  return LoadPairs(m_mapTableBuffers, "mapNameTable.txt", m_mapNames, &SameText);
}
int MapTables::LoadMp3NameTable() {
  return LoadPairs(m_mapTableBuffers, "mp3NameTable.txt", m_mapBgms, &SameText);
}
int MapTables::LoadMapObjLightTable() {
  return LoadPairs(m_mapTableBuffers, "mapObjLightTable.txt", m_mapObjLights, &LightFlag);
}

int MapTables::LoadIndoorRswTable() {
  m_indoorMaps.clear();
  std::vector<char*> items;
  if (!LoadTextTable(m_mapTableBuffers, items, "indoorRswTable.txt", TEXTTABLE_FIELDS)) return 0;
  m_indoorMaps.assign(items.begin(), items.end());
  std::sort(m_indoorMaps.begin(), m_indoorMaps.end(), TextLess);
  return 1;
}

// Each '#' ends a field; the first field is the key and the next `valueCount` fields are its
// values. With a count of 4, "a.rsw#1#2#3#4#" makes one record. A record still incomplete at the
// end of the file is dropped.
int MapTables::LoadTextRecords(const char* fileName, size_t valueCount,
                               std::vector<TextRecord>& out) {
  out.clear();
  File file;
  if (!file.Open(fileName, File::kModeRead)) return 0;
  const char* bytes = reinterpret_cast<const char*>(file.GetBuf());
  const uint32_t size = file.GetSize();
  TextRecord record;
  uint32_t fieldStart = 0;
  for (uint32_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r') {
      // A line end only moves the start of the next field: text without a closing '#' is
      // discarded, while the record goes on, so its values may stand on several lines.
      fieldStart = i + 1;
    } else if (c == '#') {
      std::string field(bytes + fieldStart, i - fieldStart);
      fieldStart = i + 1;
      // An empty field here leaves the key empty, so the next field is tried as the key.
      if (record.key.empty()) {
        record.key = std::move(field);
      } else {
        record.values.push_back(std::move(field));
        if (record.values.size() == valueCount) {
          out.push_back(std::move(record));
          // The moved-from record has unspecified contents; a fresh one makes sure that the next
          // field is read as a key.
          record = TextRecord();
        }
      }
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const TextRecord& a, const TextRecord& b) {
    return Less(a.key.c_str(), b.key.c_str());
  });
  return 1;
}

int MapTables::LoadViewPointTable() {
  return LoadTextRecords("ViewPointTable.txt", kViewPointValues, m_viewPoints);
}
int MapTables::LoadFogParameterTable() {
  return LoadTextRecords("fogParameterTable.txt", kFogValues, m_fogParameters);
}

int MapTables::LoadMapPosTable() {
  m_mapPosGroups.clear();
  m_mapPosAreas.clear();
  m_mapPosGroupBoxes.clear();
  File file;
  if (!file.Open("mapPosTable.txt", File::kModeRead)) return 0;
  const char* bytes = reinterpret_cast<const char*>(file.GetBuf());
  const uint32_t size = file.GetSize();

  int32_t currentGroup = 0;
  bool boxPending = false;
  MapPosRect box;
  // The record being read: group number, name, then the four values.
  std::vector<std::string> fields;
  uint32_t fieldStart = 0;
  for (uint32_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r') {
      fieldStart = i + 1;
    } else if (c == '@') {
      if (m_mapPosGroupCount == -1) {
        const int32_t count = TableDecimal(std::string(bytes + fieldStart, i - fieldStart).c_str());
        m_mapPosGroupCount = count;
        // The number of groups bounds which areas are accepted below. With a count outside
        // 1..kMaxMapPosGroups no groups are made here.
        if (count > 0 && count <= kMaxMapPosGroups) m_mapPosGroups.resize(count);
        fieldStart = i + 1;
      }
    } else if (c == '#') {
      fields.emplace_back(bytes + fieldStart, i - fieldStart);
      fieldStart = i + 1;
      if (fields.size() == 1) {
        const int32_t group = TableDecimal(fields[0].c_str());
        // A different group number ends the box collected so far, which has to be stored under the
        // old number before currentGroup moves on.
        if (group != currentGroup && boxPending) {
          m_mapPosGroupBoxes[currentGroup] = box;
          boxPending = false;
          currentGroup = group;
        }
      } else if (fields.size() == 6) {
        const int32_t group = TableDecimal(fields[0].c_str());
        const int32_t groups = static_cast<int32_t>(m_mapPosGroups.size());
        // Both numbers are checked because currentGroup, not the number just read, indexes the
        // vector below.
        if (group >= 0 && group < groups && currentGroup >= 0 && currentGroup < groups) {
          MapPosRect rect{TableDecimal(fields[2].c_str()), TableDecimal(fields[3].c_str()),
                          TableDecimal(fields[4].c_str()), TableDecimal(fields[5].c_str())};
          m_mapPosGroups[currentGroup][fields[1]] = rect;
          m_mapPosAreas[fields[1]] = rect;
          if (!boxPending) {
            box = rect;
            boxPending = true;
          } else {
            // The box grows to enclose the group's areas: 10,20,50,60 joined with 40,5,90,30 gives
            // 10,5,90,60.
            box.left = std::min(box.left, rect.left);
            box.top = std::min(box.top, rect.top);
            box.right = std::max(box.right, rect.right);
            box.bottom = std::max(box.bottom, rect.bottom);
          }
        }
        fields.clear();
      }
    }
  }
  // No further group number follows the last group, so its box is stored here.
  if (boxPending) m_mapPosGroupBoxes[currentGroup] = box;
  return 1;
}

const char* MapTables::GetMapDisplayName(const char* mapName) const {
  const auto* pair = FindPair(m_mapNames, InstanceBaseName(mapName).c_str());
  return pair ? pair->second : GetMsgStr(kMsgUnknownMap);
}

const char* MapTables::GetMapBgm(const char* mapName) const {
  const auto* pair = FindPair(m_mapBgms, InstanceBaseName(mapName).c_str());
  return pair ? pair->second : "bgm\\01.mp3";
}

uint8_t MapTables::IsMapObjLightOn(const char* mapName) const {
  const auto* pair = FindPair(m_mapObjLights, mapName);
  return pair ? pair->second : 1;
}

bool MapTables::IsIndoorMap(const char* mapName) const {
  return std::binary_search(m_indoorMaps.begin(), m_indoorMaps.end(), InstanceBaseName(mapName),
                            TextLess);
}

const std::vector<std::string>& MapTables::GetViewPointValues(const char* mapName,
                                                              int* found) const {
  const TextRecord* r = FindRecord(m_viewPoints, InstanceBaseName(mapName));
  if (found) *found = r ? 1 : 0;
  return r ? r->values : EmptyValues(kViewPointValues);
}

const std::vector<std::string>& MapTables::GetFogParameterValues(const char* mapName,
                                                                 int* found) const {
  const TextRecord* r = FindRecord(m_fogParameters, InstanceBaseName(mapName));
  if (found) *found = r ? 1 : 0;
  return r ? r->values : EmptyValues(kFogValues);
}

// The result is either the argument itself, for names of 260 bytes or more, or the member buffer,
// which the next call overwrites. "abc.gat" becomes "abc.rsw"; a name of four characters or fewer
// is copied unchanged.
const char* MapTables::GetRswName(const char* fileName) {
  const size_t length = std::strlen(fileName);
  if (length >= sizeof m_rswName) return fileName;  // no world file has such a name
  std::memcpy(m_rswName, fileName, length + 1);
  if (length >= 5) std::memcpy(m_rswName + length - 3, "rsw", 3);
  return m_rswName;
}

// The x factor is width / 1280. Vertically the layout's 1024 units are spread over the height
// below the top 17 pixels, so y 0 lands on 17 and y 1024 on the screen height. At 640 x 529 both
// factors are 0.5, and the point 101,101 becomes 51,68. Adding 0.5 before the cast rounds to
// nearest for coordinates that are not negative.
void MapTables::ScaleRect(MapPosRect& rect, int width, int height) {
  const float xScale = static_cast<float>(width * 0.00078125);
  const float yScale = static_cast<float>((height - 17) / 1024.0);
  auto x = [&](int32_t v) { return static_cast<int32_t>(v * xScale + 0.5f); };
  auto y = [&](int32_t v) { return static_cast<int32_t>(v * yScale + 0.5f) + 17; };
  rect = {x(rect.left), y(rect.top), x(rect.right), y(rect.bottom)};
}

// Works in place, so a second call would scale values that are already scaled; a new size needs
// rectangles in layout units again. m_mapPosAreas is not touched and keeps the file's units.
int MapTables::ScaleMapPosTable(int width, int height) {
  for (auto& group : m_mapPosGroups) {
    for (auto& area : group) ScaleRect(area.second, width, height);
  }
  for (auto& box : m_mapPosGroupBoxes) ScaleRect(box.second, width, height);
  return 1;
}

int MapTables::ScaleMapPosTable() {
  // Without a renderer there is no size to scale to, and the table stays in layout units although
  // 1 is returned.
  if (g_renderer == nullptr) return 1;
  return ScaleMapPosTable(g_renderer->m_width, g_renderer->m_height);
}

int MapTables::ScaleRectToScreen(MapPosRect* rect) const {
  if (rect == nullptr) return 0;
  if (g_renderer != nullptr) ScaleRect(*rect, g_renderer->m_width, g_renderer->m_height);
  return 1;
}
