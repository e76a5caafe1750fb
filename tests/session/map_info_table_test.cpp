// MapInfoTable.scp: records, comments, CR LF and LF-only lines, tokens, missing files.
#include "session/tables/map_info_table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/client_info.h"
#include "support/temp_game_root.h"
#include "datakit/table_writer.h"
#include "support/message_box_script.h"

namespace {

// The first numbers of record 0 after parsing `text` into a table of -1s.
std::vector<int32_t> Parse(const std::string& text, size_t count) {
  MapInfoTable t;
  for (auto& record : t.m_mapInfo) {
    for (int32_t& v : record) v = -1;
  }
  t.ParseMapInfoTable(text.data(), static_cast<uint32_t>(text.size()));
  return std::vector<int32_t>(t.m_mapInfo[0].begin(), t.m_mapInfo[0].begin() + count);
}

}  // namespace

TEST(MapInfoTableTest, TokensCommentsAndLineEnds) {
  struct Case {
    const char* text;
    std::vector<int32_t> first;
  } cases[] = {
      {"1 2\t3\r\n4 \r\n", {1, 2, 3, 4, -1}},
      {"3\n4 5 ", {3, 5, -1}},  // LF alone does not end a token
      {"1 // 7 8\r\n2 /* 9\r\n 9 */ 3 \r\n", {1, 2, 3, -1}},
      {"1// x y\r\n2 ", {1, 0, 0, 2, -1}},  // comment glued to a number
      {"/* a *// 5\r\n6 ", {6, -1}},        // "*/" then '/' opens a line comment
      {"7 89", {7, 8, -1}},                 // the last byte is never used
      {"-5 +6 x 1234567890123456789 ", {-5, 6, 0, INT32_MAX, -1}},
      {"5 /* never closed", {5, -1}},
      {"", {-1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text, c.first.size()), c.first) << c.text;
}

TEST(MapInfoTableTest, ThirtyRecordsAndTheCurrentRecord) {
  TempGameRoot root;
  std::vector<std::vector<int>> records;
  for (int r = 0; r < 31; ++r) {
    std::vector<int> record;
    for (int c = 0; c < MAPINFO_COLUMNS; ++c) record.push_back(r * 100 + c);
    records.push_back(record);
  }
  root.Write("data/MapInfoTable.scp", datakit::MapInfoTableText(records));
  MapInfoTable t;
  t.LoadMapInfoTable();
  EXPECT_EQ(t.m_mapInfo[29][19], 2919);
  t.m_mapInfoIndex = 3;
  EXPECT_EQ(t.GetMapInfoColumn7(), 307);
  EXPECT_EQ(t.GetMapInfoColumn19(), 319);
  for (int32_t bad : {-1, 30, 1 << 20}) {
    t.m_mapInfoIndex = bad;
    EXPECT_EQ(t.GetMapInfoColumn0(), 0);
  }
}

TEST(MapInfoTableTest, MissingFileByService) {
  TempGameRoot root;
  ResetClientInfo();
  MapInfoTable t;
  t.m_mapInfo[0][7] = 5;
  {
    qftest::MessageBoxScript boxes;
    boxes.Expect("Load MapInfoTable Failed!");
    t.LoadMapInfoTable();
  }
  EXPECT_EQ(t.GetMapInfoColumn7(), 5);
  g_clientInfo.m_serviceType = SERVICE_AMERICA;
  t.LoadMapInfoTable();
  EXPECT_EQ(t.GetMapInfoColumn7(), 0);
  ResetClientInfo();
}
