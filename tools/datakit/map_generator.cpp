// The generated map: hills, a cliff, light maps, water and placed sample houses.
#include "datakit/map_generator.h"

#include <cmath>
#include <cstdio>

#include "datakit/bitmap_writer.h"
#include "datakit/map_writer.h"

namespace datakit {

namespace {

// How far the seed moves the map's ground from the home map's (seed 7, which lays it unmoved):
// the hills' waves shift by whole tiles within their periods (about 18 tiles across, 23 down)
// and the texture checks change their size (4 to 6 tiles) and which texture starts them.
struct GroundShift {
  int hillsX, hillsZ, checkSize, checkStart;
};

GroundShift ShiftOf(uint32_t seed) {
  const uint32_t s = seed - 7u;
  return {int(s * 7u % 18u), int(s * 11u % 23u), 4 + int(s % 3u), int(s / 3u % 2u)};
}

}  // namespace

float MapGenerator::Height(const MapGeneratorDesc& d, int cx, int cz, int tileRow) {
  // Rolling hills; the rows past the middle lie 8 lower (y down), a cliff along the middle.
  const GroundShift shift = ShiftOf(d.seed);
  const float hills = 6.0f * std::sin(float(cx + shift.hillsX) * 0.35f) *
                      std::cos(float(cz + shift.hillsZ) * 0.27f);
  return hills + (tileRow > d.height / 2 ? 8.0f : 0.0f);
}

std::vector<SampleFile> MapGenerator::Files(const MapGeneratorDesc& d) {
  std::vector<SampleFile> files = ModelSamples::Files();
  uint32_t state = d.seed * 2654435761u + 1;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };

  const GroundShift shift = ShiftOf(d.seed);
  GndDesc gnd;
  gnd.width = d.width;
  gnd.height = d.height;
  gnd.textures = {"sample\\wall.bmp", "sample\\roof.bmp"};
  for (int tz = 0; tz < d.height; ++tz)
    for (int tx = 0; tx < d.width; ++tx) {
      const int i = tx + tz * d.width;
      Lightmap lm{};
      for (int k = 0; k < 64; ++k) {
        lm[size_t(k)] = uint8_t(160 + (k * 7 + i) % 90);  // intensity
        lm[size_t(64 + 3 * k)] = uint8_t(40 + (tx * 9) % 60);
        lm[size_t(65 + 3 * k)] = uint8_t(40 + (tz * 5) % 60);
        lm[size_t(66 + 3 * k)] = 50;
      }
      gnd.lightmaps.push_back(lm);
      GndSurfaceDesc s;
      s.texture = int16_t((tx / shift.checkSize + tz / shift.checkSize + shift.checkStart) % 2);
      s.lightmap = uint16_t(i);
      s.color = 0xFFFFFFFF;
      gnd.surfaces.push_back(s);
      GndTileDesc t;
      t.h[0] = Height(d, tx, tz, tz);
      t.h[1] = Height(d, tx + 1, tz, tz);
      t.h[2] = Height(d, tx, tz + 1, tz);
      t.h[3] = Height(d, tx + 1, tz + 1, tz);
      t.top = i;
      gnd.tiles.push_back(t);
    }
  // Walls where the cliff row breaks the ground: the front wall of the row above it.
  for (int tx = 0; tx < d.width && d.height > 1; ++tx) {
    const int tz = d.height / 2;
    GndSurfaceDesc wall;
    wall.texture = 0;
    wall.lightmap = uint16_t(tx + tz * d.width);
    gnd.surfaces.push_back(wall);
    GndTileDesc& t = gnd.tiles[size_t(tx + tz * d.width)];
    t.front = int32_t(gnd.surfaces.size() - 1);
  }
  files.push_back({d.name + ".gnd", MapWriter::Gnd(gnd)});

  GatDesc gat;
  gat.width = 2 * d.width;
  gat.height = 2 * d.height;
  for (int cz = 0; cz < gat.height; ++cz)
    for (int cx = 0; cx < gat.width; ++cx) {
      GatCellDesc c;
      // Corners at half-tile steps, taken from the nearest tile corner of the cell's own tile.
      const int row = cz / 2;
      c.h[0] = Height(d, cx / 2, cz / 2, row);
      c.h[1] = Height(d, (cx + 1) / 2, cz / 2, row);
      c.h[2] = Height(d, cx / 2, (cz + 1) / 2, row);
      c.h[3] = Height(d, (cx + 1) / 2, (cz + 1) / 2, row);
      c.attr = (next() % 17 == 0) ? 1 : 0;
      gat.cells.push_back(c);
    }
  files.push_back({d.name + ".gat", MapWriter::Gat(gat)});

  RswDesc rsw;
  rsw.minor = d.storedTree ? 1 : 0;
  rsw.gndFile = d.name + ".gnd";
  rsw.gatFile = d.name + ".gat";
  rsw.waterLevel = 3.0f;  // hollows deeper than 3 (y down) lie under water
  rsw.waterType = 0;
  rsw.waveHeight = d.stillWater ? 0.0f : 0.5f;
  const float halfX = float(d.width) * 5.0f, halfZ = float(d.height) * 5.0f;
  for (int i = 0; i < d.models; ++i) {
    RswObjectDesc o;
    o.type = 1;
    char name[40];
    std::snprintf(name, sizeof name, "house%03d", i);
    o.name = name;
    o.fileName = "sample\\house.rsm";
    o.nodeName = "base";
    o.pos[0] = (float(next() % 10000) / 10000.0f * 2 - 1) * halfX * 0.9f;
    o.pos[2] = (float(next() % 10000) / 10000.0f * 2 - 1) * halfZ * 0.9f;
    o.rot[1] = float(next() % 360);
    o.scale[0] = o.scale[1] = o.scale[2] = 3.0f;
    o.animSpeed = 1.0f;
    rsw.objects.push_back(o);
  }
  rsw.objects.insert(rsw.objects.end(), d.extraObjects.begin(), d.extraObjects.end());
  files.push_back({d.name + ".rsw", MapWriter::Rsw(rsw)});

  // The water set of type 0: 32 small frames of shifting blue (all the first one when still).
  for (int frame = 0; frame < 32; ++frame) {
    std::vector<uint32_t> px(16 * 16);
    const int shift = d.stillWater ? 0 : frame;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        px[size_t(y * 16 + x)] = 0xFF000000u | uint32_t(30 + (x + y + shift) % 16 * 4) << 8 |
                                 uint32_t(150 + (x * y + shift) % 60);
    char name[64];
    std::snprintf(name, sizeof name, "texture/\xec\x9b\x8c\xed\x84\xb0/water0%02d.jpg", frame);
    files.push_back({name, BitmapWriter::Jpeg(16, 16, px)});
  }
  // The cell marker the view draws on a clicked cell, tinted by the cell's colour: a white frame
  // over a faint fill.
  std::vector<uint32_t> grid(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      grid[size_t(y * 16 + x)] = (x == 0 || y == 0 || x == 15 || y == 15) ? 0xFFFFFFFFu : 0x30FFFFFFu;
  files.push_back({"texture/grid.tga", BitmapWriter::Tga(16, 16, grid, 32, false)});
  return files;
}

}  // namespace datakit
