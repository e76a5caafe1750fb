// Map tables: pair tables, the instance rule, record tables, world-map areas and their scaling.
#include "session/tables/map_tables.h"

#include <gtest/gtest.h>

#include "core/client_info.h"
#include "support/temp_game_root.h"
#include "datakit/table_writer.h"
#include "session/tables/msg_string_table.h"

TEST(MapTablesTest, PairTablesAndTheInstanceRule) {
  TempGameRoot root;
  root.Write("data/mapNameTable.txt", datakit::CrLfLines({"yuno.rsw#Juno#", "//x.rsw#X#y.rsw#Y#",
                                                          "1@tower.rsw#Tower#", "b.rsw#B#odd#"}));
  root.Write("data/mp3NameTable.txt", datakit::TextTableText({{"yuno.rsw", "bgm\\05.mp3"}}));
  root.Write("data/mapObjLightTable.txt",
             datakit::TextTableText({{"a.rsw", "off"}, {"b.rsw", "OFF"}, {"1@c.rsw", "off"}}));
  root.Write("data/indoorRswTable.txt", datakit::TextTableText({{"in_z.rsw", "in_a.rsw"}}));
  MapTables t;
  EXPECT_EQ(t.LoadMapNameTable(), 1);
  EXPECT_EQ(t.LoadMp3NameTable(), 1);
  EXPECT_EQ(t.LoadMapObjLightTable(), 1);
  EXPECT_EQ(t.LoadIndoorRswTable(), 1);
  EXPECT_EQ(t.m_mapNames.size(), 3u);  // the comment line adds nothing, "odd" has no partner
  EXPECT_STREQ(t.GetMapDisplayName("yuno.rsw"), "Juno");
  EXPECT_STREQ(t.GetMapDisplayName("0011@tower.rsw"), "Tower");
  EXPECT_STREQ(t.GetMapDisplayName("011@tower.rsw"), GetMsgStr(187));  // '@' at 3: unchanged
  EXPECT_STREQ(t.GetMapDisplayName("YUNO.rsw"), GetMsgStr(187));       // case matters
  EXPECT_STREQ(t.GetMapBgm("yuno.rsw"), "bgm\\05.mp3");
  EXPECT_STREQ(t.GetMapBgm("none.rsw"), "bgm\\01.mp3");
  EXPECT_EQ(t.IsMapObjLightOn("a.rsw"), 0);
  EXPECT_EQ(t.IsMapObjLightOn("b.rsw"), 1);
  EXPECT_EQ(t.IsMapObjLightOn("0011@c.rsw"), 1);  // no instance rule here
  EXPECT_EQ(t.IsMapObjLightOn("none.rsw"), 1);
  EXPECT_TRUE(t.IsIndoorMap("in_a.rsw"));
  EXPECT_TRUE(t.IsIndoorMap("in_z.rsw"));
  EXPECT_FALSE(t.IsIndoorMap("in_b.rsw"));
  EXPECT_EQ(MapTables::InstanceBaseName("ab@x"), "ab@x");
  EXPECT_EQ(MapTables::InstanceBaseName("9999@x"), "9@x");
}

TEST(MapTablesTest, MissingFilesGiveDefaults) {
  TempGameRoot root;
  MapTables t;
  EXPECT_EQ(t.LoadMapNameTable() + t.LoadViewPointTable() + t.LoadMapPosTable(), 0);
  // Starts at a value that is neither 0 nor 1, so the check below proves that the lookup writes
  // the flag itself.
  int found = 7;
  // An unknown map still gets the full number of values, nine here and four empty strings for fog,
  // so callers can index without a size check.
  EXPECT_EQ(t.GetViewPointValues("a.rsw", &found).size(), 9u);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(t.GetFogParameterValues("a.rsw", &found), std::vector<std::string>(4));
  EXPECT_EQ(found, 0);
  EXPECT_FALSE(t.IsIndoorMap("a.rsw"));
}

TEST(MapTablesTest, RecordTablesSpanLinesAndDropUnendedFields) {
  TempGameRoot root;
  // Fields count only when '#' ends them, and line ends do not close a record. For "a.rsw" the
  // unended "lost" is dropped, so 1 to 5 from its first line and 6 to 9 from the next make up the
  // nine values.
  root.Write("data/ViewPointTable.txt",
             "z.rsw#1#2#3#4#\r\n5#6#7#8#9#\r\na.rsw#1#2#3#4#5#lost\r\n6#7#8#9#10#\r\n");
  root.Write("data/fogParameterTable.txt", "0011@f.rsw#x#\r\n1@f.rsw#0.1#0.9#0xFF112233#0.5#\r\n");
  MapTables t;
  ASSERT_EQ(t.LoadViewPointTable(), 1);
  ASSERT_EQ(t.LoadFogParameterTable(), 1);
  int found = 0;
  const auto& z = t.GetViewPointValues("z.rsw", &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(z, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  const auto& a = t.GetViewPointValues("a.rsw", &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(a, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(t.m_viewPoints.size(), 2u);  // "10" starts a record that never completes
  // The first fog record swallows the second line's key as a value.
  EXPECT_EQ(t.m_fogParameters.size(), 1u);
  EXPECT_EQ(t.m_fogParameters[0].values[0], "x");
}

TEST(MapTablesTest, MapPosGroupsBoxesAndScaling) {
  TempGameRoot root;
  root.Write("data/mapPosTable.txt",
             datakit::CrLfLines({"3@", "1#first#10#20#30#40#", "1#second#0#50#20#60#",
                                 "1#third#5#5#6#6#", "2#far#100#100#200#200#", "7#bad#1#1#2#2#"}));
  MapTables t;
  ASSERT_EQ(t.LoadMapPosTable(), 1);
  // The count comes from the leading "3@", so valid group indexes are 0 to 2 and the record
  // numbered 7 is dropped.
  EXPECT_EQ(t.m_mapPosGroupCount, 3);
  ASSERT_EQ(t.m_mapPosGroups.size(), 3u);
  EXPECT_EQ(t.m_mapPosGroups[0].count("first"), 1u);  // first record closes group 0
  EXPECT_EQ(t.m_mapPosGroups[1].size(), 2u);
  EXPECT_EQ(t.m_mapPosGroups[2].count("far"), 1u);
  EXPECT_EQ(t.m_mapPosAreas.count("bad"), 0u);
  // The box is the union of the group's areas: "second" gives left 0, right 20 and bottom 60,
  // while "third" gives the smaller top, 5.
  const MapPosRect box1 = t.m_mapPosGroupBoxes.at(1);
  EXPECT_EQ(box1.left, 0);
  EXPECT_EQ(box1.top, 5);
  EXPECT_EQ(box1.right, 20);
  EXPECT_EQ(box1.bottom, 60);
  EXPECT_EQ(t.m_mapPosGroupBoxes.at(0).right, 30);

  // Coordinates are relative to 1280 by 1024, with a strip of 17 rows kept at the top. So x is 640
  // * 1024 / 1280 = 512, and y is 17 + 512 * (768 - 17) / 1024 = 392.5, which becomes 393.
  MapPosRect r{640, 512, 1280, 1024};
  MapTables::ScaleRect(r, 1024, 768);
  EXPECT_EQ(r.left, 512);
  EXPECT_EQ(r.top, 393);
  EXPECT_EQ(r.right, 1024);
  EXPECT_EQ(r.bottom, 768);
  t.ScaleMapPosTable(640, 529);  // half size below the strip
  EXPECT_EQ(t.m_mapPosGroups[2].at("far").right, 100);
  EXPECT_EQ(t.m_mapPosGroups[2].at("far").bottom, 117);
  EXPECT_EQ(t.m_mapPosAreas.at("far").right, 200);  // unscaled
  EXPECT_EQ(t.ScaleRectToScreen(nullptr), 0);
}

TEST(MapTablesTest, AbsurdOrMissingGroupCountMakesNoGroups) {
  TempGameRoot root;
  // The three texts have a huge count, no count and a negative count. The load still succeeds, but
  // without groups the areas are not stored either.
  for (const char* text :
       {"99999999@\r\n0#a#1#2#3#4#\r\n", "0#a#1#2#3#4#\r\n", "-4@0#a#1#2#3#4#"}) {
    root.Write("data/mapPosTable.txt", text);
    MapTables t;
    ASSERT_EQ(t.LoadMapPosTable(), 1);
    EXPECT_TRUE(t.m_mapPosGroups.empty()) << text;
    EXPECT_TRUE(t.m_mapPosAreas.empty()) << text;
  }
}

TEST(MapTablesTest, RswNames) {
  MapTables t;
  EXPECT_STREQ(t.GetRswName("a.gat"), "a.rsw");
  // A bare extension stays as it is; one character in front of it is enough for the replacement.
  EXPECT_STREQ(t.GetRswName(".gat"), ".gat");
  EXPECT_STREQ(t.GetRswName("prontera.gat"), "prontera.rsw");
}
