// C3dAttr: versions, damaged headers, the world-to-cell mapping, height interpolation, the
// attribute query outside the grid, height ranges, the ray test and loading by name.
#include "engine/formats/gat_res.h"

#include <gtest/gtest.h>

#include "core/resource_manager.h"
#include "datakit/map_writer.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::GatDesc;
using datakit::MapWriter;

// A grid whose cell (x, z) has corners base, base + 1, base + 2, base + 3 with base = 10 (x + 4z)
// and attribute x + 4z.
GatDesc Grid(int w, int h) {
  GatDesc d;
  d.width = w;
  d.height = h;
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x) {
      datakit::GatCellDesc c;
      const float base = 10.0f * float(x + w * z);
      for (int k = 0; k < 4; ++k) c.h[k] = base + float(k);
      c.attr = x + w * z;
      d.cells.push_back(c);
    }
  return d;
}

class GatResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.Write("grid.gat", MapWriter::Gat(Grid(4, 4)));
    ASSERT_TRUE(grid.Load("grid.gat"));
  }
  qftest::TempDataFolder data;
  C3dAttr grid;
};

TEST_F(GatResTest, VersionsAndMagic) {
  struct Case {
    uint8_t major, minor;
    const char* box;  // null: loads
  } cases[] = {{1, 0, nullptr},
               {1, 1, nullptr},
               {1, 2, nullptr},
               {1, 3, "C3dAttr::Unsupported Version"},
               {2, 0, "C3dAttr::Unsupported Version"},
               {0, 2, "C3dAttr::Unsupported Version"}};
  for (const Case& c : cases) {
    GatDesc d = Grid(2, 1);
    d.major = c.major;
    d.minor = c.minor;
    data.Write("v.gat", MapWriter::Gat(d));
    qftest::MessageBoxScript boxes;
    if (c.box) boxes.Expect(c.box);
    C3dAttr a;
    EXPECT_EQ(a.Load("v.gat"), c.box == nullptr) << int(c.major) << "." << int(c.minor);
    EXPECT_EQ(a.m_width, c.box ? 0 : 2);
  }
  data.Write("magic.gat", std::string("BXAG\x01\x02"));
  data.Write("tiny.gat", std::string("BX"));
  for (const char* name : {"magic.gat", "tiny.gat", "missing.gat"}) {
    qftest::MessageBoxScript boxes;
    boxes.Expect("Block Attr");
    C3dAttr a;
    EXPECT_FALSE(a.Load(name)) << name;
    EXPECT_TRUE(boxes.AllSeen()) << name;
  }
}

TEST_F(GatResTest, DamagedHeadersAreRefusedAndKeepTheGrid) {
  auto header = [](int32_t w, int32_t h, size_t cells) {
    GatDesc d = Grid(1, 1);
    d.width = w;
    d.height = h;
    d.cells.assign(cells, d.cells[0]);
    return MapWriter::Gat(d);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"short and wider than a map", header(1025, 1, 1)},
      {"negative width", header(-1, 3, 3)},
      {"absurd size", header(0x7FFFFFFF, 0x7FFFFFFF, 1)},
      {"no height", std::vector<uint8_t>{'B', 'X', 'A', 'T', 1, 2, 4, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    data.Write("bad.gat", c.bytes);
    qftest::MessageBoxScript boxes;
    boxes.Expect("Damaged file: bad.gat");
    EXPECT_FALSE(grid.Load("bad.gat")) << c.what;
    EXPECT_TRUE(boxes.AllSeen()) << c.what;
    EXPECT_EQ(grid.m_width, 4) << c.what;
    EXPECT_EQ(grid.GetCell(3, 3)->attr, 15) << c.what;
  }
  data.Write("empty.gat", header(0, 0, 0));
  EXPECT_TRUE(grid.Load("empty.gat"));
  EXPECT_EQ(grid.GetCell(0, 0), nullptr);
}

// A cut-off file keeps the cells it holds whole; the rest (a partly held cell too) are flat and
// passable.
TEST_F(GatResTest, AShortFileLoadsWhatItHoldsAndLeavesTheRestFlat) {
  std::vector<uint8_t> bytes = MapWriter::Gat(Grid(3, 3));
  bytes.resize(bytes.size() - 30);  // the last cell and half of the one before
  data.Write("short.gat", bytes);
  C3dAttr a;
  ASSERT_TRUE(a.Load("short.gat"));
  ASSERT_EQ(a.m_width, 3);
  ASSERT_EQ(a.m_height, 3);
  EXPECT_EQ(a.GetCell(0, 2)->attr, 6);
  EXPECT_EQ(a.GetCell(0, 2)->h[3], 63.0f);
  for (int x : {1, 2}) {
    EXPECT_EQ(a.GetCell(x, 2)->attr, 0) << x;
    for (float h : a.GetCell(x, 2)->h) EXPECT_EQ(h, 0.0f) << x;
  }
}

TEST_F(GatResTest, HeightsFollowTheCellUnderThePosition) {
  struct Case {
    float x, z, want;
  } cases[] = {
      {0.0f, 0.0f, 100.0f},     // corner h0 of column 2, row 2 (cell 10)
      {-10.0f, -10.0f, 0.0f},   // column 0, row 0
      {-12.0f, -10.0f, -0.4f},  // less than a cell beyond the low edge: column 0, extrapolated
      {10.0f, 0.0f, 0.0f},      // column 4 is outside
      {0.0f, 10.0f, 0.0f},      // row 4 too
      {2.5f, 2.5f, 101.5f},     // middle of cell 10: (h0 + h1 + h2 + h3) / 4
      {-8.75f, -10.0f, 0.25f},  // a quarter along x on the low z edge
      {-10.0f, -8.75f, 0.5f},   // a quarter along z on the low x edge
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(grid.GetHeight(c.x, c.z), c.want) << c.x << "," << c.z;

  GatDesc d = Grid(1, 1);
  for (int k = 0; k < 4; ++k) d.cells[0].h[k] = 10.0f * float(k);
  data.Write("one.gat", MapWriter::Gat(d));
  C3dAttr one;
  ASSERT_TRUE(one.Load("one.gat"));
  EXPECT_FLOAT_EQ(one.GetHeight(0.0f, 0.0f), 15.0f);
}

TEST_F(GatResTest, AttributesAndTheOutsideReport) {
  EXPECT_EQ(grid.GetCellAttr(-12.0f, -10.0f), 0);  // -0.4 truncates to column 0
  EXPECT_EQ(grid.GetCellAttr(9.9f, 9.9f), 15);
  EXPECT_EQ(grid.GetCellAttr(0.0f, -5.0f), 6);
  qftest::MessageBoxScript boxes;
  boxes.Expect("10\n").Expect("-3\n");
  EXPECT_EQ(grid.GetCellAttr(10.5f, -3.7f), 1);
  ASSERT_EQ(boxes.Calls().size(), 2u);
  EXPECT_EQ(boxes.Calls()[0].text, "10\n");
  EXPECT_EQ(boxes.Calls()[1].text, "-3\n");
}

TEST_F(GatResTest, HeightRanges) {
  float lo, hi;
  grid.GetHeightRange(1, 1, 2, 2, &lo, &hi);  // cells 5, 6, 9, 10
  EXPECT_EQ(lo, 50.0f);
  EXPECT_EQ(hi, 103.0f);
  grid.GetHeightRange(-5, 3, 0, 9, &lo, &hi);  // clipped to cell 12
  EXPECT_EQ(lo, 120.0f);
  EXPECT_EQ(hi, 123.0f);
  grid.GetHeightRange(4, 0, 8, 3, &lo, &hi);
  EXPECT_EQ(lo, 999999.0f);
  EXPECT_EQ(hi, -999999.0f);
}

TEST_F(GatResTest, RayTest) {
  // Straight down through the middle of column 2, row 2 (corners 100..103, middle 101.5).
  ray down{{2.5f, 200.0f, 2.5f}, {0.0f, -1.0f, 0.0f}, 1000.0f};
  EXPECT_NEAR(grid.IntersectCell(down, 2, 2), 98.5f, 1e-3f);
  ray corner{{0.5f, 200.0f, 0.5f}, {0.0f, -1.0f, 0.0f}, 1000.0f};  // first triangle only
  EXPECT_NEAR(grid.IntersectCell(corner, 2, 2), 200.0f - grid.GetHeight(0.5f, 0.5f), 1e-3f);
  ray beside{{7.5f, 200.0f, 2.5f}, {0.0f, -1.0f, 0.0f}, 1000.0f};
  EXPECT_EQ(grid.IntersectCell(beside, 2, 2), 999999.0f);
  EXPECT_EQ(grid.IntersectCell(down, 4, 2), 999999.0f);
  EXPECT_EQ(grid.IntersectCell(down, 2, -1), 999999.0f);
}

TEST_F(GatResTest, LoadsByNameThroughTheResourceManager) {
  ResourceManager* rm = GetResourceManager();
  EXPECT_EQ(rm->GetTypeIndex("gat"), 2);
  auto* res = dynamic_cast<C3dAttr*>(rm->GetRes("GRID.GAT"));
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->m_width, 4);
  EXPECT_EQ(res->m_cellSize, 5);
  rm->Unload(res);
}

}  // namespace
