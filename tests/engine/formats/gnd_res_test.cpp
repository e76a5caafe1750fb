// CGndRes: versions, the header walk (name fields, light-map sections of each version), packed
// light-map blocks, surface and tile decoding, damaged counts, and cut-off files, which load what
// they hold.
#include "engine/formats/gnd_res.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/resource_manager.h"
#include "datakit/map_writer.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"

namespace {

using datakit::GndDesc;
using datakit::Lightmap;
using datakit::MapWriter;

GndDesc Ground(uint8_t minor) {
  GndDesc d;
  d.minor = minor;
  d.width = 2;
  d.height = 2;
  d.tileSize = 10.0f;
  d.textures = {"grass.bmp", "rock.bmp", "water.bmp"};
  Lightmap l{};
  for (int i = 0; i < 256; ++i) l[size_t(i)] = uint8_t(i * 8);
  if (minor == 7)
    d.lightmaps = {l, l};
  else
    MapWriter::AddPackedLightmap(d, l);
  datakit::GndSurfaceDesc s;
  s.texture = -2;
  s.lightmap = 0xFFFF;
  s.color = 0x80FF2040;
  s.u[3] = 0.75f;
  s.v[2] = 0.25f;
  d.surfaces = {s, {}};
  for (int i = 0; i < 4; ++i) {
    datakit::GndTileDesc t;
    for (int k = 0; k < 4; ++k) t.h[k] = float(10 * i + k);
    t.top = i == 3 ? 2 : 0;  // 2 equals the surface count: no top
    t.front = i == 0 ? 1 : -1;
    d.tiles.push_back(t);
  }
  return d;
}

class GndResTest : public ::testing::Test {
 protected:
  qftest::TempDataFolder data;
};

TEST_F(GndResTest, VersionsAndMagic) {
  struct Case {
    uint8_t major, minor;
    bool ok;
  } cases[] = {{1, 6, false}, {2, 0, false}, {0, 9, false},
               {1, 7, true},  {1, 8, true},  {1, 9, true}};
  for (const Case& c : cases) {
    GndDesc d = Ground(c.minor);
    d.major = c.major;
    data.Write("v.gnd", MapWriter::Gnd(d));
    CGndRes g;
    EXPECT_EQ(g.Load("v.gnd"), c.ok) << int(c.major) << "." << int(c.minor);
    EXPECT_EQ(g.m_newVer, 1);
  }
  data.Write("magic.gnd", std::string("BXGX\x01\x07"));
  CGndRes g;
  EXPECT_FALSE(g.Load("magic.gnd"));
  EXPECT_EQ(g.m_newVer, 0);
  EXPECT_FALSE(g.Load("missing.gnd"));
}

TEST_F(GndResTest, HeaderFieldsSurfacesAndTiles) {
  auto bytes = MapWriter::Gnd(Ground(7));
  int32_t count;
  std::memcpy(&count, &bytes[266], 4);  // 26 + 3 names of 80 bytes
  EXPECT_EQ(count, 2);
  data.Write("g.gnd", bytes);
  CGndRes g;
  ASSERT_TRUE(g.Load("g.gnd"));
  EXPECT_EQ(g.m_width, 2);
  EXPECT_EQ(g.m_zoom, 10.0f);
  ASSERT_EQ(g.m_texNames.size(), 3u);
  EXPECT_EQ(g.m_texNames[2], "water.bmp");
  EXPECT_EQ(g.m_numSurfaces, 2);

  GndSurface s{};
  ASSERT_TRUE(g.GetSurface(0, &s));
  EXPECT_EQ(s.textureId, -2);
  EXPECT_EQ(s.lightmapId, 0xFFFF);
  EXPECT_EQ(s.color, 0x80FF2040u);
  EXPECT_EQ(s.u[3], 0.75f);
  EXPECT_EQ(s.v[2], 0.25f);
  EXPECT_FALSE(g.GetSurface(2, &s));
  EXPECT_FALSE(g.GetSurface(-1, &s));

  GndTile t{};
  ASSERT_TRUE(g.GetTile(1, 1, &t));  // tile 3
  EXPECT_EQ(t.h[2], 32.0f);
  EXPECT_FALSE(g.IsSurface(t.topSurface));  // equal to the surface count
  ASSERT_TRUE(g.GetTile(0, 0, &t));
  EXPECT_TRUE(g.IsSurface(t.topSurface));
  EXPECT_TRUE(g.IsSurface(t.frontSurface));
  EXPECT_FALSE(g.IsSurface(t.rightSurface));  // -1: only a top and one wall
  EXPECT_FALSE(g.GetTile(2, 0, &t));

  // Names fill their field: the last byte is cut so the name stays terminated.
  GndDesc d = Ground(8);
  d.nameLength = 4;
  d.textures = {"abcdef"};
  data.Write("n.gnd", MapWriter::Gnd(d));
  ASSERT_TRUE(g.Load("n.gnd"));
  EXPECT_EQ(g.m_texNames[0], "abc");
}

TEST_F(GndResTest, PackedBlocks) {
  uint8_t values[64] = {};
  values[63] = 0x1F;
  auto last = MapWriter::PackBlock(values);
  EXPECT_EQ(last[39], 0x1F);
  EXPECT_EQ(last[38], 0x00);
  values[63] = 0;
  values[1] = 0x1F;  // bits 5 to 9: the low 3 bits of byte 0, the top 2 of byte 1
  auto second = MapWriter::PackBlock(values);
  EXPECT_EQ(second[0], 0x07);
  EXPECT_EQ(second[1], 0xC0);

  // A block whose values run 0, 1, ... 31, 0, 1, ...: intensity value i lands at texel
  // i / 8 + 8 * (i % 8) as (i % 32) << 3; colour blocks are all 31.
  GndDesc d = Ground(8);
  d.blocks.clear();
  d.lightmapIndex = {{0, 1, 1, 1}};
  uint8_t ramp[64], full[64];
  for (int i = 0; i < 64; ++i) {
    ramp[i] = uint8_t(i % 32);
    full[i] = 31;
  }
  d.blocks = {MapWriter::PackBlock(ramp), MapWriter::PackBlock(full)};
  data.Write("p.gnd", MapWriter::Gnd(d));
  CGndRes g;
  ASSERT_TRUE(g.Load("p.gnd"));
  uint8_t out[256];
  ASSERT_TRUE(g.GetLightmap(0, out));
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[8], 8);   // value 1
  EXPECT_EQ(out[1], 64);  // value 8
  EXPECT_EQ(out[63], uint8_t((63 % 32) << 3));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i / 8 + 8 * (i % 8)], (i % 32) << 3) << i;
  for (int i = 64; i < 256; ++i) EXPECT_EQ(out[i], 0xF8) << i;
}

TEST_F(GndResTest, LightmapsOfBothLayouts) {
  Lightmap l{};
  for (int i = 0; i < 256; ++i) l[size_t(i)] = uint8_t(i * 37 + 5);
  for (uint8_t minor : {7, 9}) {
    GndDesc d = Ground(minor);
    if (minor == 7) {
      d.lightmaps[1] = l;
    } else {
      MapWriter::AddPackedLightmap(d, l);
      d.lightmapIndex.push_back({0, 1, 2, 99});  // a block number past the blocks
    }
    data.Write("l.gnd", MapWriter::Gnd(d));
    CGndRes g;
    ASSERT_TRUE(g.Load("l.gnd"));
    uint8_t out[256];
    ASSERT_TRUE(g.GetLightmap(1, out)) << int(minor);
    for (int i = 0; i < 256; ++i)
      EXPECT_EQ(out[i], minor == 7 ? l[size_t(i)] : (l[size_t(i)] & 0xF8)) << i;
    EXPECT_FALSE(g.GetLightmap(minor == 7 ? 2 : 3, out));
    EXPECT_FALSE(g.GetLightmap(-1, out));
    if (minor == 9) {
      out[0] = 1;
      EXPECT_FALSE(g.GetLightmap(2, out));
      EXPECT_EQ(out[0], 0);
    }
  }
}

// Offsets in the files of Ground(7) and Ground(8): 3 names of 80 bytes, then the light maps.
constexpr size_t kLmCount = 26 + 3 * 80;
constexpr size_t kBlockCount8 = kLmCount + 16 + 16;  // after one index record
constexpr size_t kSurfaceCount7 = kLmCount + 16 + 2 * 256;

std::vector<uint8_t> Patched(std::vector<uint8_t> b, size_t at, int32_t value) {
  std::memcpy(&b[at], &value, 4);
  return b;
}

std::vector<uint8_t> Patched(const GndDesc& d, size_t at, int32_t value) {
  return Patched(MapWriter::Gnd(d), at, value);
}

TEST_F(GndResTest, DamagedCountsAreRefusedWithoutABox) {
  const GndDesc v7 = Ground(7), v8 = Ground(8);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"negative texture count", Patched(v7, 18, -1)},
      {"names of zero bytes", Patched(Patched(v7, 18, 0x7FFFFFFF), 22, 0)},
      {"negative light maps", Patched(v7, kLmCount, -2)},
      {"negative blocks", Patched(v8, kBlockCount8, -1)},
      {"negative surfaces", Patched(v7, kSurfaceCount7, -3)},
      {"absurd grid", Patched(Patched(v7, 6, 0x7FFFFFFF), 10, 0x7FFFFFFF)},
      {"short and wider than a map", Patched(v7, 6, 1025)},
      {"negative width", Patched(v7, 6, -2)},
  };
  for (const Case& c : cases) {
    data.Write("bad.gnd", c.bytes);
    CGndRes g;  // any box fails the test
    EXPECT_FALSE(g.Load("bad.gnd")) << c.what;
    GndTile t;
    uint8_t lm[256];
    EXPECT_FALSE(g.GetTile(0, 0, &t)) << c.what;
    EXPECT_FALSE(g.GetLightmap(0, lm)) << c.what;
  }
}

// A cut-off ground (or one whose count runs past the end) keeps the records each table holds
// whole; the tables after the cut are empty and the tiles not held are flat with no faces.
TEST_F(GndResTest, CutOffFilesLoadWhatTheyHold) {
  const GndDesc v7 = Ground(7), v8 = Ground(8);
  auto cut = [](const GndDesc& d, size_t drop) {
    auto b = MapWriter::Gnd(d);
    b.resize(b.size() - drop);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t textures, lightmaps, blocks, surfaces, tiles;
  } cases[] = {
      {"last tile short", cut(v7, 1), 3, 2, 0, 2, 3},
      {"header only", std::vector<uint8_t>{'B', 'X', 'G', 'N', 1, 7, 2, 0}, 0, 0, 0, 0, 0},
      // 964 bytes after the header hold 12 whole name fields.
      {"texture names past the end", Patched(v7, 18, 100000), 12, 0, 0, 0, 0},
      {"absurd name length", Patched(v7, 22, 0x7FFFFFFF), 0, 0, 0, 0, 0},
      {"light maps past the end", Patched(v7, kLmCount, 50), 3, 2, 0, 0, 0},
      {"index records past the end", Patched(v8, kLmCount, 0x10000000), 3, 23, 0, 0, 0},
      {"blocks past the end", Patched(v8, kBlockCount8, 0x10000), 3, 1, 8, 0, 0},
      {"surfaces past the end", Patched(v7, kSurfaceCount7, 100), 3, 2, 0, 4, 0},
      {"grid past the end", Patched(v7, 6, 3), 3, 2, 0, 2, 4},
  };
  for (const Case& c : cases) {
    data.Write("cut.gnd", c.bytes);
    CGndRes g;  // any box fails the test
    ASSERT_TRUE(g.Load("cut.gnd")) << c.what;
    EXPECT_EQ(g.m_numTextures, c.textures) << c.what;
    EXPECT_EQ(int32_t(g.m_texNames.size()), c.textures) << c.what;
    EXPECT_EQ(g.m_numLightmaps, c.lightmaps) << c.what;
    EXPECT_EQ(g.m_numBlocks, c.blocks) << c.what;
    EXPECT_EQ(g.m_numSurfaces, c.surfaces) << c.what;
    EXPECT_EQ(g.m_numTiles, c.tiles) << c.what;
  }

  // The tiles held keep their values; the one cut off is flat and has no faces.
  data.Write("cut.gnd", cut(v7, 1));
  CGndRes g;
  ASSERT_TRUE(g.Load("cut.gnd"));
  GndTile t{};
  ASSERT_TRUE(g.GetTile(0, 1, &t));  // tile 2
  EXPECT_EQ(t.h[3], 23.0f);
  EXPECT_EQ(t.topSurface, 0);
  ASSERT_TRUE(g.GetTile(1, 1, &t));
  for (float h : t.h) EXPECT_EQ(h, 0.0f);
  EXPECT_FALSE(g.IsSurface(t.topSurface) || g.IsSurface(t.frontSurface) ||
               g.IsSurface(t.rightSurface));
  EXPECT_FALSE(g.GetTile(2, 1, &t));
  uint8_t lm[256];
  EXPECT_TRUE(g.GetLightmap(1, lm));
  EXPECT_EQ(lm[255], uint8_t(255 * 8));
}

TEST_F(GndResTest, LoadsByNameThroughTheResourceManager) {
  data.Write("Field.gnd", MapWriter::Gnd(Ground(8)));
  ResourceManager* rm = GetResourceManager();
  EXPECT_EQ(rm->GetTypeIndex("gnd"), 8);
  auto* g = dynamic_cast<CGndRes*>(rm->GetRes("field.GND"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_texNames.size(), 3u);
  rm->Unload(g);
}

}  // namespace
