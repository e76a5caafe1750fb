// MapWriter: writes the map files the client reads: the altitude grid (".gat"), the ground mesh
// (".gnd", light maps raw for 1.7 or packed into 5-bit blocks for later versions) and the world
// file (".rsw", every version's optional fields and the 2.1 model tree).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct GatCellDesc {
  float h[4] = {0, 0, 0, 0};
  int32_t attr = 0;
};

struct GatDesc {
  uint8_t major = 1, minor = 2;
  int32_t width = 0, height = 0;
  std::vector<GatCellDesc> cells;  // width x height, z outer
};

struct GndSurfaceDesc {
  float u[4] = {0, 1, 0, 1};
  float v[4] = {0, 0, 1, 1};
  int16_t texture = 0;
  uint16_t lightmap = 0;
  uint32_t color = 0xFFFFFFFF;
};

struct GndTileDesc {
  float h[4] = {0, 0, 0, 0};
  int32_t top = -1, front = -1, right = -1;
};

using Lightmap = std::array<uint8_t, 256>;  // 64 intensities, then 64 RGB triples
using PackedBlock = std::array<uint8_t, 40>;

struct GndDesc {
  uint8_t major = 1, minor = 7;
  int32_t width = 0, height = 0;
  float tileSize = 10.0f;
  int32_t nameLength = 80;
  std::vector<std::string> textures;
  std::vector<Lightmap> lightmaps;  // minor 7
  // Later versions: index records (intensity, red, green, blue block numbers) and blocks.
  std::vector<std::array<int32_t, 4>> lightmapIndex;
  std::vector<PackedBlock> blocks;
  std::vector<GndSurfaceDesc> surfaces;
  std::vector<GndTileDesc> tiles;  // width x height, z outer
};

struct RswObjectDesc {
  int32_t type = 1;                      // 1 model, 2 light, 3 sound, 4 effect, others written bare
  std::string name, fileName, nodeName;  // fileName: a model's file, a sound's wave file
  float pos[3] = {0, 0, 0}, rot[3] = {0, 0, 0}, scale[3] = {1, 1, 1};
  int32_t animType = 0, blockType = 0;
  float animSpeed = 1.0f;
  float volume = 1.0f, range = 100.0f, cycle = 4.0f;
  int32_t areaWidth = 10, areaHeight = 10;
  int32_t effectId = 0;
  float period = 1.0f, params[4] = {0, 0, 0, 0};
};

struct RswDesc {
  uint8_t major = 2, minor = 0;
  std::string iniFile, gndFile, gatFile, srcFile;
  float waterLevel = 0.0f;
  int32_t waterType = 0;
  float waveHeight = 1.0f, waveSpeed = 2.0f, wavePitch = 50.0f;
  int32_t waterAnimSpeed = 3;
  int32_t lightLongitude = 45, lightLatitude = 45;
  float diffuse[3] = {1, 1, 1}, ambient[3] = {0.3f, 0.3f, 0.3f};
  int32_t bounds[4] = {-500, 500, -500, 500};
  std::vector<RswObjectDesc> objects;
  // Version 2.1: 1365 nodes of 12 floats in pre-order; empty writes node i as (i, i + 1, ...).
  std::vector<std::array<float, 12>> treeNodes;
};

class MapWriter {
 public:
  static std::vector<uint8_t> Gat(const GatDesc& desc);
  static std::vector<uint8_t> Gnd(const GndDesc& desc);
  static std::vector<uint8_t> Rsw(const RswDesc& desc);

  // 64 values of 5 bits (0-31), packed from the top bit of byte 0.
  static PackedBlock PackBlock(const uint8_t values[64]);
  // Appends the four blocks of a 256-byte light map (the top 5 bits of each byte, the 8 x 8
  // square transposed as the reader expects) and its index record.
  static void AddPackedLightmap(GndDesc& desc, const Lightmap& lightmap);
};

}  // namespace datakit
