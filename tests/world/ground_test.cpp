// Ground and water on small data-kit maps over the recording device: normals and vertex colours on
// flat, sloped and cliff tiles, the light-map atlas pages, height, colour and cell queries inside
// and outside the grid, decal quarters, see-through marks, the drawing paths, and the water's
// frames, speed, fallback textures and colours.
#include "world/ground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/math/trig_tables.h"
#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/map_writer.h"
#include "engine/3d_device.h"
#include "engine/formats/gat_res.h"
#include "engine/formats/gnd_res.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "support/recording_device_fixture.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::GndDesc;
using datakit::GndTileDesc;
using datakit::MapWriter;

// A grid of tiles with the given corner heights, every tile with a top surface of its own
// (white, light map i for tile i when `lightmaps`).
GndDesc Grid(int w, int h, const std::vector<std::array<float, 4>>& heights, bool lightmaps) {
  GndDesc d;
  d.width = w;
  d.height = h;
  d.textures = {"ground.bmp"};
  for (int i = 0; i < w * h; ++i) {
    datakit::GndSurfaceDesc s;
    s.lightmap = uint16_t(lightmaps ? i : 0);
    d.surfaces.push_back(s);
    GndTileDesc t;
    for (int k = 0; k < 4; ++k) t.h[k] = heights[size_t(i)][k];
    t.top = i;
    d.tiles.push_back(t);
    if (lightmaps) {
      datakit::Lightmap lm{};
      for (int k = 0; k < 64; ++k) lm[size_t(k)] = uint8_t(10 + i);  // intensity
      for (int k = 0; k < 64; ++k) {
        lm[size_t(64 + 3 * k)] = uint8_t(100 + i);
        lm[size_t(65 + 3 * k)] = 200;
        lm[size_t(66 + 3 * k)] = uint8_t(20 * i);
      }
      d.lightmaps.push_back(lm);
    }
  }
  return d;
}

// The water folder's name as it lies on disk (UTF-8).
constexpr const char* kWaterFolder = "\xec\x9b\x8c\xed\x84\xb0";

class GroundTest : public qftest::RecordingDeviceTest {
 protected:
  void SetUp() override {
    RecordingDeviceTest::SetUp();
    InitTrigTables();
    // Every texture the maps name exists, so no missing-file box shows.
    std::vector<uint32_t> px(16, 0xFF3060A0);
    data_.Write("texture/ground.bmp", datakit::BitmapWriter::Bmp24(4, 4, px));
    const auto jpeg = datakit::BitmapWriter::Jpeg(4, 4, px);
    for (int frame = 0; frame < 32; ++frame) {
      char name[64];
      std::snprintf(name, sizeof name, "texture/%s/water0%02d.jpg", kWaterFolder, frame);
      data_.Write(name, jpeg);
    }
    data_.Write(std::string("texture/") + kWaterFolder + "/water500.jpg", jpeg);
    savedLightMap_ = g_isLightMap;
    savedMulti_ = g_canMultiTextureLightmap;
    g_isLightMap = 1;
  }
  void TearDown() override {
    ground_.reset();
    gnd_.Reset();
    // Resources first: they give their textures back to the cache.
    GetResourceManager()->UnloadAll();
    g_textureCache.DestroyAll();
    g_isLightMap = savedLightMap_;
    g_canMultiTextureLightmap = savedMulti_;
    RecordingDeviceTest::TearDown();
  }

  Ground& Build(const GndDesc& desc, vector3d dir = {0, 1, 0}, vector3d diffuse = {1, 1, 1},
                vector3d ambient = {0, 0, 0}) {
    data_.Write("test.gnd", MapWriter::Gnd(desc));
    EXPECT_TRUE(gnd_.Load("test.gnd"));
    ground_ = std::make_unique<Ground>();
    ground_->Build(gnd_, &dir, &diffuse, &ambient);
    return *ground_;
  }

  static uint8_t Red(uint32_t argb) { return uint8_t(argb >> 16); }

  qftest::TempDataFolder data_;
  CGndRes gnd_;
  std::unique_ptr<Ground> ground_;
  int savedLightMap_ = 1;
  bool savedMulti_ = true;
};

constexpr std::array<float, 4> kFlat{0, 0, 0, 0};

TEST_F(GroundTest, CornerNormalsShareOnlyWhereHeightsMeet) {
  // Tile 0 is flat; tile 1 to its right rises towards x1 (y down) from a shared or a lower edge.
  // Light along +x: a flat normal gets nothing, so corner 1 of tile 0 shows how much of tile 1's
  // slope it took.
  struct Case {
    const char* name;
    std::array<float, 4> right;
    uint8_t corner1Red;
  } cases[] = {
      // (0, 1, 0) + (0, 1, 0) + normalise(100, 100, 0): d = 0.7071 / 2.798.
      {"slope shares", {0, -10, 0, -10}, uint8_t(255 * (0.70710677f / 2.7979326f))},
      {"cliff does not", {-5, -15, -5, -15}, 0},
      {"flat neighbour", kFlat, 0},
  };
  for (const Case& c : cases) {
    Ground& g = Build(Grid(2, 1, {kFlat, c.right}, false), {1, 0, 0});
    EXPECT_EQ(Red(g.m_cells[0].top->vertices[1].colour), c.corner1Red) << c.name;
    EXPECT_EQ(Red(g.m_cells[0].top->vertices[0].colour), 0) << c.name;
    EXPECT_EQ(g.m_cells[0].top->vertices[0].colour >> 24, 255u) << c.name;
  }
}

TEST_F(GroundTest, VertexColoursFollowTheLightRuleAndNeighbourSources) {
  // Light straight along the flat normal: d = 1; diffuse 0.5 + ambient 0.25 gives 0.75 of each
  // source. The source of corner 1 is the right tile, missing at the grid's edge (black).
  GndDesc d = Grid(2, 1, {kFlat, kFlat}, false);
  d.surfaces[0].color = 0xFFC8C8C8;
  d.surfaces[1].color = 0xFF6464FF;
  Ground& g = Build(d, {0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f});
  EXPECT_EQ(g.m_cells[0].top->vertices[0].colour, 0xFF969696u);  // 200 * 0.75
  EXPECT_EQ(g.m_cells[0].top->vertices[1].colour, 0xFF4B4BBFu);  // right tile: 100, 255
  EXPECT_EQ(g.m_cells[0].top->vertices[2].colour, 0xFF000000u);  // no down tile
  EXPECT_EQ(g.m_cells[1].top->vertices[1].colour, 0xFF000000u);  // no right tile
  // Light from below (d < 0) leaves the ambient part.
  Ground& below = Build(d, {0, -1, 0}, {0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f});
  EXPECT_EQ(below.m_cells[0].top->vertices[0].colour, 0xFF323232u);
}

TEST_F(GroundTest, WallsTakeTheirNormalsAndCornerPositions) {
  GndDesc d = Grid(2, 2, {kFlat, {-4, -4, -4, -4}, {6, 6, 6, 6}, kFlat}, false);
  d.surfaces.resize(6);
  d.tiles[0].front = 4;  // towards tile 2 (lower: larger y)
  d.tiles[0].right = 5;  // towards tile 1 (higher)
  d.tiles[2].front = 4;
  Ground& g = Build(d, {0, 0, 1});
  ASSERT_NE(g.m_cells[0].front, nullptr);
  ASSERT_NE(g.m_cells[0].side, nullptr);
  EXPECT_EQ(g.m_cells[1].front, nullptr);  // index -1
  EXPECT_EQ(g.m_cells[2].front, nullptr);  // last row never has one
  const GroundVertex* f = g.m_cells[0].front->vertices;
  EXPECT_FLOAT_EQ(f[2].y, 6);   // the down tile's h0
  EXPECT_FLOAT_EQ(f[0].z, 0);   // z1 of tile row 0 with height 2: (0 - 1 + 1) * 10
  EXPECT_FLOAT_EQ(f[0].x, -10);
  // Front normal (0, 0, -1) as h2 (0) < down.h0 (6): light along +z gives nothing.
  EXPECT_EQ(Red(f[0].colour), 0);
  const GroundVertex* s = g.m_cells[0].side->vertices;
  EXPECT_FLOAT_EQ(s[3].y, -4);  // the right tile's h0
  EXPECT_FLOAT_EQ(s[0].x, 0);
}

TEST_F(GroundTest, AtlasPagesHold1024LightMaps) {
  for (int count : {1024, 1025}) {
    GndDesc d = Grid(1, 1, {kFlat}, false);
    d.lightmaps.assign(size_t(count), datakit::Lightmap{});
    // The last light map: texel (4, 4) colour 30, 60, 90; texel (5, 5) intensity 77.
    datakit::Lightmap& last = d.lightmaps.back();
    last[64 + 3 * (4 * 8 + 4)] = 30;
    last[64 + 3 * (4 * 8 + 4) + 1] = 60;
    last[64 + 3 * (4 * 8 + 4) + 2] = 90;
    last[5 * 8 + 5] = 77;
    d.surfaces[0].lightmap = uint16_t(count - 1);
    Ground& g = Build(d);
    const int pages = count == 1024 ? 1 : 2;
    EXPECT_EQ(g.m_lightmaps.m_numPages, pages) << count;
    ASSERT_EQ(int(g.m_lightmaps.m_entries.size()), count);
    const LightmapEntry& e = g.m_lightmaps.m_entries.back();
    EXPECT_EQ(e.page, g.m_lightmaps.m_pages.back()) << count;
    // Index 1023 sits in the page's last tile (31, 31); index 1024 in the first of page 2.
    const float u0 = count == 1024 ? (8 * 31 + 1) / 256.f : 1 / 256.f;
    EXPECT_FLOAT_EQ(e.uv[0][0], u0) << count;
    EXPECT_FLOAT_EQ(e.uv[3][1], count == 1024 ? (8 * 31 + 7) / 256.f : 7 / 256.f) << count;
    EXPECT_EQ(e.centre[0], 30);
    EXPECT_EQ(e.corner[3] >> 24, 77u);
    // The tile colour is the centre doubled, capped.
    EXPECT_EQ(g.m_cells[0].colour[0], 60);
    EXPECT_EQ(g.m_cells[0].colour[2], 180);
    EXPECT_EQ(g.m_cells[0].top->lightmapPage, e.page);
  }
}

TEST_F(GroundTest, LightMapsOffOrOutOfRangeLeaveNoPage) {
  GndDesc d = Grid(2, 1, {kFlat, kFlat}, true);
  d.surfaces[1].lightmap = 9;  // past the two light maps
  Ground& g = Build(d);
  EXPECT_NE(g.m_cells[0].top->lightmapPage, nullptr);
  EXPECT_EQ(g.m_cells[1].top->lightmapPage, nullptr);
  EXPECT_EQ(g.m_cells[1].colour[0], 255);
  g_isLightMap = 0;
  Ground& off = Build(d);
  EXPECT_EQ(off.m_lightmaps.m_numPages, 0);
  EXPECT_EQ(off.m_cells[0].top->lightmapPage, nullptr);
  off.BuildActorColours();
  float r, gr, b;
  off.GetActorColour(1, 1, &r, &gr, &b);
  EXPECT_EQ(r, 1.f);
  // Switched on afterwards, the quads without a page still draw their base face.
  g_isLightMap = 1;
  const CellRect all{0, 0, 1, 0};
  off.Render(g_identityMatrix, all, false);
  EXPECT_EQ(renderer_->m_groundBaseList.size(), 2u);
  EXPECT_TRUE(renderer_->m_lightmappedList.empty());
}

TEST_F(GroundTest, TextureIndicesOutsideTheNamesUseTheBlankTexture) {
  GndDesc d = Grid(2, 1, {kFlat, kFlat}, false);
  d.textures.clear();  // no names at all
  d.surfaces[1].texture = 3;
  Ground& g = Build(d);
  EXPECT_EQ(g.m_cells[0].top->texture, &g_blankTexture);
  EXPECT_EQ(g.m_cells[1].top->texture, &g_blankTexture);
}

TEST_F(GroundTest, HeightRanges) {
  Ground& g = Build(Grid(3, 2,
                         {{1, 2, 3, 4}, {-5, 0, 0, 0}, kFlat, kFlat, kFlat, {7, 0, 0, 9}},
                         false));
  struct Case {
    const char* name;
    CellRect r;
    float low, high;
  } cases[] = {
      {"one tile (x0 = x1, y0 = y1)", {0, 0, 0, 0}, 0, 0},
      {"one column (x0 = x1)", {2, 0, 2, 1}, 0, 0},
      {"one row (y0 = y1)", {0, 0, 2, 0}, 0, 0},
      {"two columns", {1, 0, 2, 1}, -5, 9},
      {"whole grid", {0, 0, 2, 1}, -5, 9},
      {"reversed", {1, 0, 0, 1}, 0, 0},
      {"outside", {0, 0, 3, 1}, 0, 0},
      {"negative", {-1, 0, 1, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    float lo = -1, hi = -1;
    g.GetRectHeightRange(c.r, &lo, &hi);
    EXPECT_FLOAT_EQ(lo, c.low) << c.name;
    EXPECT_FLOAT_EQ(hi, c.high) << c.name;
  }
  float lo, hi;
  g.GetCellHeightRange(1, 0, &lo, &hi);
  EXPECT_FLOAT_EQ(lo, -5);
  EXPECT_FLOAT_EQ(hi, 0);
  g.GetCellHeightRange(3, 0, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
}

TEST_F(GroundTest, CellColourAndWorldToCell) {
  Ground& g = Build(Grid(2, 2, {kFlat, kFlat, kFlat, kFlat}, true));
  int tx, ty;
  g.WorldToCell(-0.5f, 9.5f, &tx, &ty);
  EXPECT_EQ(tx, 0);
  EXPECT_EQ(ty, 1);
  int c[3];
  g.GetCellColour(5, 0, -5, c);  // tile (1, 0): light map 1, centre (101, 200, 20)
  EXPECT_EQ(c[0], 202);
  EXPECT_EQ(c[1], 255);
  EXPECT_EQ(c[2], 40);
  g.GetCellColour(25, 0, 0, c);
  EXPECT_EQ(c[0], 255);
  EXPECT_EQ(c[2], 255);
}

TEST_F(GroundTest, ActorColoursFromTheLightMapCorners) {
  Ground& g = Build(Grid(2, 2, {kFlat, kFlat, kFlat, kFlat}, true));
  datakit::GatDesc gat;
  gat.width = gat.height = 4;
  gat.cells.resize(16);
  gat.cells[5].h[0] = gat.cells[5].h[1] = gat.cells[5].h[2] = gat.cells[5].h[3] = -3;  // bridge
  data_.Write("test.gat", MapWriter::Gat(gat));
  C3dAttr attr;
  ASSERT_TRUE(attr.Load("test.gat"));
  g.m_attr = &attr;
  g.BuildActorColours();
  float r, gr, b;
  g.GetActorColour(1, 1, &r, &gr, &b);  // the attribute surface lies over 2.5 above the tile
  EXPECT_EQ(r, 1.f);
  EXPECT_EQ(b, 1.f);
  // Cell (0, 0): itself, (0, 1), (1, 0) in tile 0 (intensity 10, colour 100, 200, 0), (0, -1)
  // and (-1, 0) outside (255 each).
  g.GetActorColour(0, 0, &r, &gr, &b);
  const float base = (3 * 10 + 2 * 255) * 0.0007843137f;
  float want[3] = {(3 * 100 + 510) * 0.0015625f + base, (3 * 200 + 510) * 0.0015625f + base,
                   (3 * 0 + 510) * 0.0015625f + base};
  const float top = std::max({want[0], want[1], want[2]});
  EXPECT_NEAR(r, want[0] / top, 1e-5);
  EXPECT_NEAR(gr, want[1] / top, 1e-5);
  EXPECT_NEAR(b, want[2] / top, 1e-5);
  g.GetActorColour(-1, 0, &r, &gr, &b);
  EXPECT_EQ(r, 1.f);
  g.GetActorColour(4, 0, &r, &gr, &b);
  EXPECT_EQ(gr, 1.f);
  g.m_attr = nullptr;
}

TEST_F(GroundTest, CellQuadsAndDecalQuarters) {
  Ground& g = Build(Grid(1, 1, {{1, 2, 3, 4}}, false));
  vector3d q[4];
  ASSERT_TRUE(g.GetCellQuad(q, 1, 0));  // no altitude grid: the tile's own heights
  EXPECT_FLOAT_EQ(q[3].y, 4);
  EXPECT_FALSE(g.GetCellQuad(q, 2, 0));
  EXPECT_FALSE(g.GetCellQuad(q, 0, -1));

  // A flat tile covering x and z 0..10 (width / 2 = 0). A view that maps world x and z straight to screen x and y at depth 100.
  matrix view{};
  view.m11 = 1, view.m32 = 1, view.m23 = 1, view.m43 = 100;
  CTexture tex(4, 4, TF_ARGB1555);
  struct Case {
    int ax, ay;
    float x0, x1, z0, z1;
  } cases[] = {
      {0, 0, 0, 5, 0, 5},
      {1, 0, 5, 10, 0, 5},  // odd ax, even ay: the x1 half and the z0 half
      {0, 1, 0, 5, 5, 10},
      {1, 1, 5, 10, 5, 10},
  };
  Ground& flat = Build(Grid(1, 1, {kFlat}, false));
  for (const Case& c : cases) {
    renderer_->ResetLists();
    flat.RenderCellTexture(view, c.ax, c.ay, 0x80FFFFFF, &tex);
    ASSERT_EQ(renderer_->m_transList.size(), 1u);
    const CRenderFace* f = renderer_->m_transList[0].second;
    const float want[4][2] = {{c.x0, c.z0}, {c.x1, c.z0}, {c.x0, c.z1}, {c.x1, c.z1}};
    for (int i = 0; i < 4; ++i) {
      float sx, sy, rhw;
      const float p[3] = {want[i][0], 0, want[i][1]};
      renderer_->ProjectPoint(p, &view.m11, &sx, &sy, &rhw);
      EXPECT_NEAR(f->m_inlineVerts[i].x, sx, 1e-3) << c.ax << c.ay << i;
      EXPECT_NEAR(f->m_inlineVerts[i].y, sy, 1e-3) << c.ax << c.ay << i;
      EXPECT_NEAR(f->m_inlineVerts[i].z, DepthFromRhw(rhw) - 0.000030517578125f, 1e-7);
    }
    EXPECT_EQ(f->m_srcBlend, 5u);
    EXPECT_EQ(f->m_destBlend, 6u);
  }
}

TEST_F(GroundTest, SeeThroughMarksLastAndRespectTheLimit) {
  Ground& g = Build(Grid(2, 1, {kFlat, kFlat}, false));
  // Straight down (+y) onto tile 0's centre (x -10..0, z 0..10) from 50 above.
  ray down{{-5, -50, 5}, {0, 1, 0}, 0};
  g.MarkSeeThrough({&down, 0, 0, 40});  // too far
  EXPECT_EQ(g.m_cells[0].top->m_seeThrough, 0);
  g.MarkSeeThrough({&down, 1, 0, 100});  // another tile: missed
  EXPECT_EQ(g.m_cells[1].top->m_seeThrough, 0);
  ray corner{{-1, -50, 9}, {0, 1, 0}, 0};  // in triangle (1, 3, 2) only
  g.MarkSeeThrough({&corner, 0, 0, 100});
  EXPECT_EQ(g.m_cells[0].top->m_seeThrough, 1);
  g.MarkSeeThrough({&down, 5, 5, 100});  // outside: nothing
  // Drawn at alpha 128, unless the player is blind.
  g.Render(g_identityMatrix, {0, 0, 1, 0}, false);
  ASSERT_EQ(renderer_->m_lightmappedList.size() + renderer_->m_groundBaseList.size(), 2u);
  renderer_->ResetLists();
  renderer_->m_frameCount++;
  g_isLightMap = 0;
  g.Render(g_identityMatrix, {0, 0, 0, 0}, false);
  ASSERT_EQ(renderer_->m_groundBaseList.size(), 1u);
  EXPECT_EQ(renderer_->m_groundBaseList[0]->m_inlineVerts[0].diffuse >> 24, 128u);
  renderer_->ResetLists();
  renderer_->m_frameCount++;
  g.m_playerBlind = true;
  g.Render(g_identityMatrix, {0, 0, 0, 0}, false);
  EXPECT_EQ(renderer_->m_groundBaseList[0]->m_inlineVerts[0].diffuse >> 24, 255u);
}

TEST_F(GroundTest, DrawingPathsAndTheOncePerFrameStamp) {
  GndDesc d = Grid(2, 1, {kFlat, kFlat}, true);
  Ground& g = Build(d);
  struct Case {
    const char* name;
    int lightMap;
    bool multi;
    size_t lightmapped, lightmap, base;
  } cases[] = {
      {"two stages", 1, true, 2, 0, 0},
      {"one stage", 1, false, 0, 2, 2},
      {"light maps off", 0, true, 0, 0, 2},
  };
  for (const Case& c : cases) {
    g_isLightMap = c.lightMap;
    g_canMultiTextureLightmap = c.multi;
    renderer_->ResetLists();
    renderer_->m_frameCount++;
    // Two overlapping rectangles, as two bins sharing a tile: each tile drawn once.
    g.Render(g_identityMatrix, {0, 0, 1, 0}, false);
    g.Render(g_identityMatrix, {1, 0, 1, 0}, false);
    EXPECT_EQ(renderer_->m_lightmappedList.size(), c.lightmapped) << c.name;
    EXPECT_EQ(renderer_->m_lightMapList.size(), c.lightmap) << c.name;
    EXPECT_EQ(renderer_->m_groundBaseList.size(), c.base) << c.name;
  }
  // The scene colour darkens the vertex colour.
  g_isLightMap = 0;
  g.m_sceneColour[0] = 0.5f;
  renderer_->ResetLists();
  renderer_->m_frameCount++;
  g.Render(g_identityMatrix, {0, 0, 0, 0}, false);
  const uint32_t lit = g.m_cells[0].top->vertices[0].colour;
  EXPECT_EQ(Red(renderer_->m_groundBaseList[0]->m_inlineVerts[0].diffuse), Red(lit) / 2);
}

// ---- water ----

TEST_F(GroundTest, WaterFramesWithPeriodThree) {
  Ground& g = Build(Grid(1, 1, {kFlat}, false));
  g.SetWater(0, 0, 3, 50, 2, 1);
  std::vector<int> frames;
  for (int tick = 1; tick <= 97; ++tick) {
    g.AdvanceWater();
    const std::string& name = g.m_waterTexture->m_name;
    frames.push_back(std::stoi(name.substr(name.size() - 6, 2)));
  }
  // Counter 1, 2: frame 0; 3..5: frame 1; ... 95: frame 31; then it wraps to 0.
  EXPECT_EQ(frames[0], 0);
  EXPECT_EQ(frames[1], 0);
  EXPECT_EQ(frames[2], 1);
  EXPECT_EQ(frames[4], 1);
  EXPECT_EQ(frames[5], 2);
  EXPECT_EQ(frames[94], 31);
  EXPECT_EQ(g.m_waterCounter, 1);  // wrapped at 96
  EXPECT_EQ(frames[95], 0);
  EXPECT_EQ(Ground::WaterTextureName(0, 7), "\xbf\xf6\xc5\xcd\\water007.jpg");
}

TEST_F(GroundTest, WaterParametersAreKeptInRange) {
  Ground& g = Build(Grid(1, 1, {kFlat}, false));
  struct Case {
    int period, speed;
    int storedPeriod, storedSpeed;
  } cases[] = {{3, 365, 3, 5}, {0, -725, 1, -5}, {-4, 359, 1, 359}};
  for (const Case& c : cases) {
    g.SetWater(0, 0, c.period, 50, c.speed, 1);
    EXPECT_EQ(g.m_waterPeriod, c.storedPeriod);
    EXPECT_EQ(g.m_waveSpeed, c.storedSpeed);
  }
  // A negative speed wraps below -180 too, so the phase stays bounded.
  g.SetWater(0, 0, 1, 50, -359, 1);
  for (int i = 0; i < 5000; ++i) {
    g.AdvanceWater();
    ASSERT_GE(g.m_wavePhase, -180);
    ASSERT_LE(g.m_wavePhase, 180);
  }
  // Types whose names would not fit a fixed buffer still format whole.
  EXPECT_EQ(Ground::WaterTextureName(-2147483647 - 1, 3),
            "\xbf\xf6\xc5\xcd\\water-214748364803.jpg");
}

TEST_F(GroundTest, MissingWaterSetFallsBackToTypeModuloSix) {
  Ground& g = Build(Grid(1, 1, {kFlat}, false));
  g.SetWater(0, 17, 2, 50, 2, 1);
  g.m_waterCounter = -1;  // the next step shows frame 0
  EXPECT_EQ(g.GetWaterTexture()->m_name, "\xbf\xf6\xc5\xcd\\water500.jpg");
  EXPECT_GT(g.m_waterTexture->m_usedWidth, 1);  // the real file, not the missing-file texture
}

TEST_F(GroundTest, WaterDrawsOnlyOverDippingTilesWithItsColours) {
  // Tile 0 dips below the level (y 5 > 0), tile 1 stays above it.
  Ground& g = Build(Grid(2, 1, {{5, 5, 5, 5}, {-1, -1, -1, -1}}, false));
  g.SetWater(0, 0, 3, 50, 0, 0);  // flat water at the level
  g_isLightMap = 0;
  // Looking down +y with z up the screen, so the water's upper side faces the camera.
  matrix view{};
  view.m11 = 1, view.m32 = -1, view.m23 = 1, view.m43 = 100;
  struct Case {
    int type;
    bool blind;
    uint32_t colour;
  } cases[] = {{0, false, 0x90FFFFFF}, {4, false, 0xFF7F3F19}, {4, true, 0x90FFFFFF}};
  g.m_baseColour[0] = 0.5f, g.m_baseColour[1] = 0.25f, g.m_baseColour[2] = 0.1f;
  for (const Case& c : cases) {
    g.m_waterType = c.type;
    g.m_playerBlind = c.blind;
    renderer_->ResetLists();
    renderer_->m_frameCount++;
    g.Render(view, {0, 0, 1, 0}, false);
    ASSERT_EQ(renderer_->m_transList.size(), 1u) << c.type;
    const CRenderFace* f = renderer_->m_transList[0].second;
    EXPECT_EQ(f->m_inlineVerts[0].diffuse, c.colour) << c.type << c.blind;
    EXPECT_FLOAT_EQ(f->m_inlineVerts[3].u, 0.25f);
    EXPECT_NE(f->m_tex, nullptr);
  }
  EXPECT_FLOAT_EQ(g.m_cells[0].corners[0].y, 0);
}

TEST_F(GroundTest, WaveHeightsRunAlongTheDiagonals) {
  Ground& g = Build(Grid(2, 1, {{9, 9, 9, 9}, {9, 9, 9, 9}}, false));
  g.SetWater(1, 0, 3, 30, 0, 2);
  g.m_wavePhase = 10;
  matrix view{};
  view.m11 = 1, view.m32 = -1, view.m23 = 1, view.m43 = 100;
  g.Render(view, {0, 0, 1, 0}, false);
  auto h = [&](int k) { return GetSin(10 + k * 30) * 2 + 1; };
  EXPECT_FLOAT_EQ(g.m_cells[0].corners[0].y, h(-1));
  EXPECT_FLOAT_EQ(g.m_cells[0].corners[1].y, h(0));
  EXPECT_FLOAT_EQ(g.m_cells[0].corners[3].y, h(1));
  // Tile 1's corner 0 lies on tile 0's corner 1 diagonal.
  EXPECT_FLOAT_EQ(g.m_cells[1].corners[0].y, g.m_cells[0].corners[1].y);
}

}  // namespace
