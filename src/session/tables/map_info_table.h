// The map information table: 30 records of 20 numbers of map-wide rules, read from
// "MapInfoTable.scp" and overwritten by the servers' map-property packets.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t MAPINFO_RECORDS = 30;
constexpr int32_t MAPINFO_COLUMNS = 20;

class MapInfoTable {
 public:
  // Reads "MapInfoTable.scp". A missing file shows "Load MapInfoTable Failed!" on service type 0
  // (table unchanged) and zeroes the table on every other service.
  void LoadMapInfoTable();
  // Parses script bytes into the table (numbers the text does not reach keep their values).
  void ParseMapInfoTable(const char* bytes, uint32_t size);

  // Column `column` of record m_mapInfoIndex; 0 for an index or column outside the table.
  int32_t GetMapInfoColumn(int32_t column) const;
  int32_t GetMapInfoColumn0() const { return GetMapInfoColumn(0); }
  int32_t GetMapInfoColumn1() const { return GetMapInfoColumn(1); }
  int32_t GetMapInfoColumn2() const { return GetMapInfoColumn(2); }
  int32_t GetMapInfoColumn3() const { return GetMapInfoColumn(3); }
  int32_t GetMapInfoColumn4() const { return GetMapInfoColumn(4); }
  int32_t GetMapInfoColumn5() const { return GetMapInfoColumn(5); }
  int32_t GetMapInfoColumn6() const { return GetMapInfoColumn(6); }
  int32_t GetMapInfoColumn7() const { return GetMapInfoColumn(7); }
  int32_t GetMapInfoColumn8() const { return GetMapInfoColumn(8); }
  int32_t GetMapInfoColumn9() const { return GetMapInfoColumn(9); }
  int32_t GetMapInfoColumn15() const { return GetMapInfoColumn(15); }
  int32_t GetMapInfoColumn16() const { return GetMapInfoColumn(16); }
  int32_t GetMapInfoColumn17() const { return GetMapInfoColumn(17); }
  int32_t GetMapInfoColumn18() const { return GetMapInfoColumn(18); }
  int32_t GetMapInfoColumn19() const { return GetMapInfoColumn(19); }

  void ClearMapInfo();

  int32_t m_mapInfoIndex = 0;
  std::array<std::array<int32_t, MAPINFO_COLUMNS>, MAPINFO_RECORDS> m_mapInfo{};
};
