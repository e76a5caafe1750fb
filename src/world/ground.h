// The ground of a loaded map: a grid of tiles, each with up to three textured quads (top, the wall
// on its far z edge, the wall on its far x edge), lit per vertex once at build time and overlaid
// with 8 x 8 light maps packed into 256 x 256 atlas pages; the water plane drawn over tiles that
// dip below it; height, colour and cell-corner queries for the model bins, actors and decals.
//
// Tiles are centred on the world origin: tile (tx, ty) covers x from (tx - width / 2) * tileSize
// and z likewise. Attribute cells of the altitude grid are half a tile: cell (ax, ay) lies in the
// quarter of tile (ax / 2, ay / 2) given by the parities of ax and ay. y points down.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/matrix.h"
#include "core/math/ray.h"
#include "core/math/vector3d.h"

class C3dAttr;
class CGndRes;
class CTexture;

// An inclusive rectangle of tiles.
struct CellRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A camera ray tested against the quads of one tile (see Ground::MarkSeeThrough).
struct SeeThroughQuery {
  const ray* r = nullptr;
  int32_t tx = 0, ty = 0;
  float limit = 0;
};

struct LightmapEntry {
  uint8_t centre[4] = {255, 255, 255, 0};  // r, g, b of texel (4, 4), one spare byte
  CTexture* page = nullptr;
  float uv[4][2] = {};
  uint32_t corner[4] = {};  // texels (1, 1), (5, 1), (1, 5), (5, 5): intensity in alpha
};

class LightmapAtlas {
 public:
  static constexpr int kPerPage = 1024;
  static constexpr int kPageSize = 256;

  LightmapAtlas() = default;
  LightmapAtlas(const LightmapAtlas&) = delete;
  LightmapAtlas& operator=(const LightmapAtlas&) = delete;
  ~LightmapAtlas() { Clear(); }

  // Packs the file's light maps, 32 x 32 per page.
  void Build(const CGndRes& gnd);
  void Clear();

  std::vector<LightmapEntry> m_entries;
  std::vector<CTexture*> m_pages;  // owned
  int m_numLightmaps = 0;
  int m_numPages = 0;
};

struct GroundVertex {
  float x = 0, y = 0, z = 0;
  uint32_t colour = 0;
  float u = 0, v = 0;
  float lu = 0, lv = 0;
};

struct GroundSurface {
  GroundVertex vertices[4];  // corners as the tile's; triangles (0, 1, 2) and (1, 3, 2)
  CTexture* texture = nullptr;
  CTexture* lightmapPage = nullptr;
  LightmapEntry* lightmapEntry = nullptr;
  uint32_t fileColour = 0;
  int32_t m_seeThrough = 0;
};

struct GroundCell {
  float heights[4] = {0, 0, 0, 0};
  vector3d corners[4] = {};  // x, z fixed; y the water height of the last drawn frame
  GroundSurface* top = nullptr;
  GroundSurface* side = nullptr;   // wall on the x1 edge
  GroundSurface* front = nullptr;  // wall on the z1 edge
  int32_t m_drawnFrame = -1;
  uint8_t colour[3] = {255, 255, 255};
};

// The base of every ground: each operation does nothing, except the neutral answers of
// HasActorColours and GetCellQuad.
class GroundBase {
 public:
  GroundBase() = default;
  GroundBase(const GroundBase&) = delete;
  GroundBase& operator=(const GroundBase&) = delete;
  virtual ~GroundBase() = default;

  virtual int Init(int /*width*/, int /*height*/) { return 0; }
  virtual void Build(const CGndRes& /*gnd*/, const vector3d* /*lightDir*/,
                     const vector3d* /*diffuse*/, const vector3d* /*ambient*/) {}
  virtual void Reset() {}
  virtual void AfterRender(const matrix& /*view*/) {}
  virtual void RenderPlain(const matrix& /*view*/, const CellRect& /*rect*/, bool /*clip*/) {}
  virtual void Render(const matrix& /*view*/, const CellRect& /*rect*/, bool /*clip*/) {}
  virtual void GetCellHeightRange(int /*tx*/, int /*ty*/, float* /*low*/, float* /*high*/) {}
  virtual void GetRectHeightRange(const CellRect& /*rect*/, float* /*low*/, float* /*high*/) {}
  virtual void MarkSeeThrough(SeeThroughQuery /*query*/) {}
  virtual bool HasActorColours() { return false; }
  virtual void BuildActorColours() {}
  virtual int GetActorColour(int /*ax*/, int /*ay*/, float* /*r*/, float* /*g*/, float* /*b*/) {
    return 0;
  }
  virtual void RenderGrid(const matrix& /*view*/, int /*ax*/, int /*ay*/, uint32_t /*colour*/) {}
  virtual void BendCell(float /*offset*/, int /*tx*/, int /*ty*/) {}
  // Writes the attribute cell's four corner heights into the y of `out`; true when the cell lies
  // in the altitude grid.
  virtual bool GetCellQuad(vector3d out[4], int ax, int ay);

  const C3dAttr* m_attr = nullptr;  // set by the world after Build; not owned
  int32_t m_width = 0;
  int32_t m_height = 0;
  float m_tileSize = 10.0f;
  LightmapAtlas m_lightmaps;

  // Water (see Ground::SetWater).
  float m_waterLevel = 0;
  int32_t m_waterPeriod = 3;
  int32_t m_wavePitch = 50;
  int32_t m_waveSpeed = 2;
  int32_t m_waterType = 0;
  float m_waveHeight = 1.0f;
  CTexture* m_waterTexture = nullptr;
  int32_t m_waterCounter = 0;
  int32_t m_wavePhase = 0;

  int32_t m_format = 0;  // the ground file's version word
};

class Ground : public GroundBase {
 public:
  static constexpr float kEmptyLow = 999999.0f;

  int Init(int width, int height) override;
  void Build(const CGndRes& gnd, const vector3d* lightDir, const vector3d* diffuse,
             const vector3d* ambient) override;
  void Reset() override;
  void RenderPlain(const matrix& view, const CellRect& rect, bool clip) override;
  void Render(const matrix& view, const CellRect& rect, bool clip) override;
  void GetCellHeightRange(int tx, int ty, float* low, float* high) override;
  void GetRectHeightRange(const CellRect& rect, float* low, float* high) override;
  void MarkSeeThrough(SeeThroughQuery query) override;
  bool HasActorColours() override { return true; }
  void BuildActorColours() override;
  int GetActorColour(int ax, int ay, float* r, float* g, float* b) override;
  void RenderGrid(const matrix& view, int ax, int ay, uint32_t colour) override;
  bool GetCellQuad(vector3d out[4], int ax, int ay) override;

  void WorldToCell(float x, float z, int* tx, int* ty) const;
  void GetCellColour(float x, float y, float z, int out[3]) const;
  void RenderCellTexture(const matrix& view, int ax, int ay, uint32_t colour, CTexture* texture,
                         const float uv[4][2] = kDefaultUv);
  void SetActorColour(int ax, int ay, const float* r, const float* g, const float* b);

  // Water: stores the world file's values (the speed reduced by 360 keeping its sign, a period
  // below 1 taken as 1); one animation step; the current texture.
  void SetWater(float level, int type, int period, int pitch, int speed, float waveHeight);
  void AdvanceWater();
  CTexture* GetWaterTexture();
  // The texture name of a water type and frame: "워터\water<type><frame, two digits>.jpg".
  static std::string WaterTextureName(int type, int frame);

  GroundCell* CellAt(int tx, int ty) {
    return tx >= 0 && ty >= 0 && tx < m_width && ty < m_height
               ? &m_cells[size_t(tx) + size_t(ty) * size_t(m_width)]
               : nullptr;
  }
  // Red, green and blue (0..255) of the base colour lighting type-4 water, and the scene colour
  // multiplying every quad; set by the owner from the weather each frame (1.0 by default).
  float m_sceneColour[3] = {1, 1, 1};
  float m_baseColour[3] = {1, 1, 1};
  // While the local player is blind, see-through quads stay visible and water is plain white.
  bool m_playerBlind = false;

  std::vector<GroundSurface> m_surfaces;
  std::vector<std::array<float, 3>> m_actorColours;
  std::vector<GroundCell> m_cells;

  static const float kDefaultUv[4][2];

 private:
  void FillSurface(GroundSurface& s, const CGndRes& gnd, int index, const vector3d pos[4],
                   GroundCell* tileColour);
  void RenderSurface(const matrix& view, GroundSurface& s, bool clip);
  void RenderWater(const matrix& view, GroundCell& cell, int tx, int ty);
  void SampleLightmapCorner(int ax, int ay, int* intensity, int* r, int* g, int* b) const;
};
