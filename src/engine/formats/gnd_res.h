// CGndRes: the ground mesh of a map (".gnd"): a grid of tiles with four corner heights, the
// textured surfaces of their tops and walls, the ground texture names and the light maps. The whole
// file stays in memory; surfaces, tiles and light maps are decoded from it on request.
//
// File (little-endian): "BXGN", major 1, minor >= 7; width, height (int32), tile size (float);
// texture count N and name length L (int32), N names of L bytes; light map count M and three
// skipped int32. Minor 7: M light maps of 256 bytes. Later: M index records of four int32 block
// numbers, block count K (int32), K packed blocks of 40 bytes. Then surface count S (int32), S
// surfaces of 40 bytes, and width x height tiles of 28 bytes (z outer, x inner).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/resource.h"

struct GndSurface {
  float u[4];
  float v[4];
  int16_t textureId;  // index into the texture names
  uint16_t lightmapId;
  uint32_t color;  // ARGB
};

struct GndTile {
  // Corners at (low x, low z), (high x, low z), (low x, high z), (high x, high z).
  float h[4];
  int32_t topSurface;
  int32_t frontSurface;  // wall toward the next row (higher z)
  int32_t rightSurface;  // wall toward the next column (higher x)
};

class CGndRes : public Resource {
 public:
  static constexpr uint32_t kLightmapSize = 256;
  static constexpr uint32_t kIndexRecordSize = 16;
  static constexpr uint32_t kBlockSize = 40;
  static constexpr uint32_t kSurfaceSize = 40;
  static constexpr uint32_t kTileSize = 28;

  CGndRes() = default;
  struct PrototypeTag {};
  explicit CGndRes(PrototypeTag);
  ~CGndRes() override = default;

  Resource* Clone() override { return new CGndRes(); }
  // False, without a box, for a missing file, a wrong magic, a version other than 1.7 or later
  // 1.x, negative counts, and a grid wider or deeper than 1024 tiles that the file does not fill.
  // A file cut short loads what it holds: tables cut to their whole records, the tiles not held
  // flat and without faces.
  bool Load(const char* path) override;
  void Reset() override;

  // Light map `n` as 64 intensity bytes then 64 red, green, blue triples (8 x 8 texels, row by
  // row). False, with `out` zero-filled, when `n` or one of its block numbers is out of range.
  bool GetLightmap(int n, uint8_t out[kLightmapSize]) const;
  bool GetSurface(int n, GndSurface* out) const;
  bool GetTile(int x, int z, GndTile* out) const;
  // Whether a tile's surface number names a surface (others mean no such face).
  bool IsSurface(int32_t n) const { return n >= 0 && n < m_numSurfaces; }

  int32_t m_newVer = 0;  // 1 once the magic matched
  uint8_t m_verMajor = 0;
  uint8_t m_verMinor = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  float m_zoom = 10.0f;  // tile size in world units
  int32_t m_numTextures = 0;
  int32_t m_numSurfaces = 0;
  int32_t m_numLightmaps = 0;
  int32_t m_numBlocks = 0;
  int32_t m_numTiles = 0;  // tiles the file holds; the rest of the grid is flat and faceless
  std::vector<std::string> m_texNames;

 private:
  bool Refuse();
  File m_file;
  const uint8_t* m_lightmaps = nullptr;  // minor 7
  const uint8_t* m_lmIndex = nullptr;    // later versions
  const uint8_t* m_blocks = nullptr;
  const uint8_t* m_surfaces = nullptr;
  const uint8_t* m_tiles = nullptr;
};
