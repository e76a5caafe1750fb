// Building, lighting, drawing and querying the ground, and its water plane.
#include "world/ground.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/file.h"
#include "core/math/trig_tables.h"
#include "engine/3d_device.h"
#include "engine/formats/gat_res.h"
#include "engine/formats/gnd_res.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "world/colour_math.h"

// Turns a loaded ground resource into a grid of tiles with baked vertex colours, then draws and
// queries it. Build sizes the grid through Init, packs the light maps, places the quads in one
// pass and lights them in a second, because a corner's light mixes the normals of neighbouring
// tiles. Cells point into m_surfaces and surfaces point into the light-map entries, so neither
// vector may be resized while cells are in use. Tiles are addressed by tx, ty; attribute cells by
// ax, ay, two to a tile each way. AdvanceWater moves the water on, and Render draws water and
// surfaces together.
const float Ground::kDefaultUv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

namespace {

using world::Normalised;
using world::ScaleRgb;

vector3d Add(vector3d a, vector3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The four temporary normals of a tile: triangles (0, 1, 2) and (1, 3, 2), front and side walls.
struct TileNormals {
  // The defaults matter for tiles without a top quad: a neighbour whose corner height matches
  // still adds this tile's a and b, which then count as flat ground.
  vector3d a{0, 1, 0}, b{0, 1, 0}, front{0, 0, 1}, side{1, 0, 0};
};

// Vertex colour from a normal: alpha 255, each channel of `source` scaled by the clamped light.
uint32_t LightColour(const vector3d& n, uint32_t source, const vector3d& dir, const vector3d& dif,
                     const vector3d& amb) {
  float d = DotProduct(n, dir);
  // A surface turned away from the light gets the ambient part alone. With d = 0.5, diffuse 0.5
  // and ambient 0.25 the factor is 0.5, so a channel of 200 becomes 100.
  if (d <= 0) d = 0;
  const float f[3] = {std::min(1.f, d * dif.x + amb.x), std::min(1.f, d * dif.y + amb.y),
                      std::min(1.f, d * dif.z + amb.z)};
  uint32_t out = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const int shift = 16 - 8 * c;
    const uint32_t channel = uint32_t(float((source >> shift) & 0xFF) * f[c]);
    out |= std::min(channel, 255u) << shift;
  }
  return out;
}

CTexture* SurfaceTexture(const CGndRes& gnd, int16_t index) {
  // No names, or an index outside them: the blank texture.
  if (index < 0 || index >= int(gnd.m_texNames.size())) return &g_blankTexture;
  const std::string& name = gnd.m_texNames[size_t(index)];
  // The name comes from the map's data, so it is checked before it is used as a path. A refused
  // name gives the blank texture rather than null, since FillSurface reads the result's size
  // without a test.
  if (!IsSafeDataName(name)) return &g_blankTexture;
  return g_textureCache.GetTexture(name.c_str(), false);
}

}  // namespace

// ---- light-map atlas ----

void LightmapAtlas::Clear() {
  // The renderer is told to forget a page before the page is deleted, so that it keeps no pointer
  // to freed memory. The entries point to the pages too and are dropped in the same call.
  for (CTexture* page : m_pages) {
    if (g_renderer) g_renderer->ForgetTexture(page);
    delete page;
  }
  m_pages.clear();
  m_entries.clear();
  m_numLightmaps = m_numPages = 0;
}

void LightmapAtlas::Build(const CGndRes& gnd) {
  Clear();
  const int n = std::max(0, gnd.m_numLightmaps);
  m_entries.assign(size_t(n), LightmapEntry{});
  m_numLightmaps = n;
  // Rounds up, so a last, partly filled page still counts; no light maps give no pages.
  const int pages = (n + kPerPage - 1) / kPerPage;
  std::vector<uint32_t> pixels(size_t(kPageSize) * kPageSize);
  uint8_t lm[CGndRes::kLightmapSize];
  for (int p = 0; p < pages; ++p) {
    // The buffer is reused for each page; without the clearing, the unused slots of the last page
    // would keep texels of the page before.
    std::fill(pixels.begin(), pixels.end(), 0u);
    for (int k = 0; k < kPerPage && kPerPage * p + k < n; ++k) {
      const int i = kPerPage * p + k;
      gnd.GetLightmap(i, lm);
      // Maps lie in rows of 32, each 8 by 8 texels. Map k = 70 goes to column 6, row 2, so its
      // first texel is at (48, 16).
      const int c = k % 32, r = k / 32;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          const int t = y * 8 + x;
          // A light map is 64 intensity bytes followed by 64 RGB triples. The intensity becomes
          // the alpha of the atlas texel.
          const uint8_t* rgb = lm + 64 + 3 * t;
          pixels[size_t(8 * r + y) * kPageSize + size_t(8 * c + x)] =
              uint32_t(lm[t]) << 24 | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
        }
      LightmapEntry& e = m_entries[size_t(i)];
      // The coordinates leave out a border of one texel: column 0 runs from 1/256 to 7/256, not 0
      // to 8/256. Bilinear filtering at the edge then reads this map's own border and not the map
      // beside it.
      const float u0 = float(8 * c + 1) / 256.f, u1 = float(8 * c + 7) / 256.f;
      const float v0 = float(8 * r + 1) / 256.f, v1 = float(8 * r + 7) / 256.f;
      const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
      for (int q = 0; q < 4; ++q)
        for (int a = 0; a < 2; ++a) e.uv[q][a] = std::clamp(uv[q][a], 0.f, 1.f);
      const uint8_t* centre = lm + 64 + 3 * (4 * 8 + 4);
      e.centre[0] = centre[0];
      e.centre[1] = centre[1];
      e.centre[2] = centre[2];
      // One texel for each quarter of the map, in the order x first, then y. SampleLightmapCorner
      // picks among them by the parity of the attribute cell.
      const int sample[4][2] = {{1, 1}, {5, 1}, {1, 5}, {5, 5}};
      for (int q = 0; q < 4; ++q)
        e.corner[q] = pixels[size_t(8 * r + sample[q][1]) * kPageSize +
                             size_t(8 * c + sample[q][0])];
    }
    m_pages.push_back(
        CreateTextureFromPixels(kPageSize, kPageSize, pixels.data(), TF_ARGB4444, false));
  }
  m_numPages = int(m_pages.size());
  // Done last because a page's texture is created only after its slots are filled. Map i belongs
  // to page i / kPerPage, as in the loop above.
  for (int i = 0; i < n; ++i) m_entries[size_t(i)].page = m_pages[size_t(i / kPerPage)];
}

// ---- base ----

bool GroundBase::GetCellQuad(vector3d out[4], int ax, int ay) {
  const AttrCell* cell = m_attr ? m_attr->GetCell(ax, ay) : nullptr;
  if (!cell) return false;
  // Writes y alone; x and z remain as the caller set them. On failure nothing in out is touched.
  for (int i = 0; i < 4; ++i) out[i].y = cell->h[i];
  return true;
}

// ---- building ----

int Ground::Init(int width, int height) {
  // Emptying the vectors first makes the resizes below start each cell and colour afresh, even
  // when the new map has the same size as the old one.
  Reset();
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  const size_t tiles = size_t(m_width) * size_t(m_height);
  m_cells.resize(tiles);
  // Four colours to a tile, one for each attribute cell, starting as white. A map of 10 by 8 tiles
  // has 320, in rows of 2 * m_width.
  m_actorColours.resize(4 * tiles, {1.f, 1.f, 1.f});
  m_waterCounter = 0;
  m_wavePhase = 0;
  return 0;
}

void Ground::Reset() {
  // Cells hold pointers to these surfaces, so both go together. The light-map atlas is left alone;
  // Build refreshes or clears it.
  m_surfaces.clear();
  m_actorColours.clear();
  m_cells.clear();
}

// Fills everything in a surface that does not depend on its neighbours. The vertex colours are
// left to Build's second pass, and tileColour is passed for top quads only.
void Ground::FillSurface(GroundSurface& s, const CGndRes& gnd, int index, const vector3d pos[4],
                         GroundCell* tileColour) {
  GndSurface fs{};
  gnd.GetSurface(index, &fs);
  s.fileColour = fs.color;
  s.texture = SurfaceTexture(gnd, fs.textureId);
  // A texture may be larger than the picture in it, so the file's coordinates are scaled to the
  // used part: 96 used of 128 gives 0.75. A zero size gives 1 and avoids the division.
  const float su = s.texture->m_width > 0 ? float(s.texture->m_usedWidth) / s.texture->m_width : 1;
  const float sv =
      s.texture->m_height > 0 ? float(s.texture->m_usedHeight) / s.texture->m_height : 1;
  s.lightmapPage = nullptr;
  s.lightmapEntry = nullptr;
  // With light maps off, or an id beyond the atlas, both pointers stay null and the surface is
  // drawn with its base texture alone.
  const bool lit = g_isLightMap != 0 && fs.lightmapId < m_lightmaps.m_entries.size();
  if (lit) {
    s.lightmapEntry = &m_lightmaps.m_entries[fs.lightmapId];
    s.lightmapPage = s.lightmapEntry->page;
    // The centre texel is doubled and capped to give the tile's colour: 100 becomes 200, 150
    // becomes 255.
    if (tileColour)
      for (int c = 0; c < 3; ++c)
        tileColour->colour[c] = uint8_t(std::min(255, 2 * s.lightmapEntry->centre[c]));
  }
  for (int i = 0; i < 4; ++i) {
    GroundVertex& v = s.vertices[i];
    v.x = pos[i].x;
    v.y = pos[i].y;
    v.z = pos[i].z;
    v.u = fs.u[i] * su;
    v.v = fs.v[i] * sv;
    v.lu = lit ? s.lightmapEntry->uv[i][0] : 0;
    v.lv = lit ? s.lightmapEntry->uv[i][1] : 0;
  }
}

void Ground::Build(const CGndRes& gnd, const vector3d* lightDir, const vector3d* diffuse,
                   const vector3d* ambient) {
  m_format = int32_t(gnd.m_verMajor) << 8 | gnd.m_verMinor;
  Init(gnd.m_width, gnd.m_height);
  // Indexed like m_cells, so it is sized after Init; the lighting pass needs it and it goes when
  // Build returns.
  std::vector<TileNormals> normals(m_cells.size());
  m_tileSize = gnd.m_zoom;
  // Must come before the surfaces are filled, because FillSurface stores pointers to the atlas
  // entries and pages.
  if (g_isLightMap)
    m_lightmaps.Build(gnd);
  else
    m_lightmaps.Clear();
  // Given its final size here, since the cells below keep addresses of its elements and a later
  // growth would leave them dangling.
  m_surfaces.assign(size_t(std::max(0, gnd.m_numSurfaces)), GroundSurface{});

  const float s = m_tileSize;
  const int hw = m_width / 2, hh = m_height / 2;
  for (int ty = 0; ty < m_height; ++ty)
    for (int tx = 0; tx < m_width; ++tx) {
      GndTile t{}, right{}, down{};
      gnd.GetTile(tx, ty, &t);
      const bool hasRight = gnd.GetTile(tx + 1, ty, &right);
      const bool hasDown = gnd.GetTile(tx, ty + 1, &down);
      GroundCell& cell = m_cells[size_t(tx) + size_t(ty) * size_t(m_width)];
      TileNormals& nrm = normals[size_t(tx) + size_t(ty) * size_t(m_width)];
      // The map is centred on the world origin: with 10 tiles across, tile 0 starts at -5 tile
      // sizes and tile 5 at 0. WorldToCell reverses this and must use the same halves.
      const float x0 = float(tx - hw) * s, x1 = float(tx - hw + 1) * s;
      const float z0 = float(ty - hh) * s, z1 = float(ty - hh + 1) * s;
      const float* h = t.h;
      std::copy(h, h + 4, cell.heights);
      // Corners count along x first, then z: 0 and 1 on the near z0 edge, 2 and 3 on z1. The
      // quads, triangle strips and texture coordinates rely on this order. RenderWater fills in
      // the heights.
      cell.corners[0] = {x0, 0, z0};
      cell.corners[1] = {x1, 0, z0};
      cell.corners[2] = {x0, 0, z1};
      cell.corners[3] = {x1, 0, z1};
      cell.m_drawnFrame = -1;
      if (gnd.IsSurface(t.topSurface)) {
        GroundSurface& q = m_surfaces[size_t(t.topSurface)];
        const vector3d pos[4] = {{x0, h[0], z0}, {x1, h[1], z0}, {x0, h[2], z1}, {x1, h[3], z1}};
        FillSurface(q, gnd, t.topSurface, pos, &cell);
        // The cross product of two triangle edges, written out. Flat ground gives (0, s * s, 0),
        // so straight along y; with s = 10 and h[0] ten more than h[1] and equal to h[2], it is
        // (100, 100, 0) before normalising.
        nrm.a = Normalised({s * (h[0] - h[1]), s * s, s * (h[0] - h[2])});
        nrm.b = Normalised({s * (h[2] - h[3]), s * s, s * (h[1] - h[3])});
        cell.top = &q;
      }
      // A front wall joins this tile's z1 edge to the matching edge of the next row, so the last
      // row has none; likewise the last column has no side wall.
      if (hasDown && gnd.IsSurface(t.frontSurface)) {
        GroundSurface& q = m_surfaces[size_t(t.frontSurface)];
        const vector3d pos[4] = {
            {x0, h[2], z1}, {x1, h[3], z1}, {x0, down.h[0], z1}, {x1, down.h[1], z1}};
        FillSurface(q, gnd, t.frontSurface, pos, nullptr);
        nrm.front = h[2] < down.h[0] ? vector3d{0, 0, -1} : vector3d{0, 0, 1};
        cell.front = &q;
      }
      if (hasRight && gnd.IsSurface(t.rightSurface)) {
        GroundSurface& q = m_surfaces[size_t(t.rightSurface)];
        // The side wall runs from z1 back to z0, so its vertices 0 and 2 lie at z1 and 1 and 3 at
        // z0. The colours chosen for it in the lighting pass follow this order.
        const vector3d pos[4] = {
            {x1, h[3], z1}, {x1, h[1], z0}, {x1, right.h[2], z1}, {x1, right.h[0], z0}};
        FillSurface(q, gnd, t.rightSurface, pos, nullptr);
        nrm.side = h[1] < right.h[0] ? vector3d{-1, 0, 0} : vector3d{1, 0, 0};
        cell.side = &q;
      }
    }

  const vector3d dir = *lightDir, dif = *diffuse, amb = *ambient;
  auto cellAt = [&](int x, int y) -> GroundCell* { return CellAt(x, y); };
  auto normalsAt = [&](int x, int y) -> const TileNormals& {
    return normals[size_t(x) + size_t(y) * size_t(m_width)];
  };
  // The file colour of a tile's top quad; 0 for a missing tile or top.
  auto source = [&](int x, int y) -> uint32_t {
    GroundCell* c = cellAt(x, y);
    return c && c->top ? c->top->fileColour : 0u;
  };
  // A neighbour's normals count at a corner only where its corner height matches.
  auto matches = [&](int x, int y, int corner, float height) {
    GroundCell* c = cellAt(x, y);
    // Heights are compared exactly, so any step between tiles keeps a hard edge in the shading.
    // The null test also protects normalsAt, which has no bounds check of its own and is called
    // only after a match.
    return c && c->heights[corner] == height;
  };
  for (int ty = 0; ty < m_height; ++ty)
    for (int tx = 0; tx < m_width; ++tx) {
      GroundCell& cell = *cellAt(tx, ty);
      const TileNormals& n = normalsAt(tx, ty);
      const float* h = cell.heights;
      if (cell.top) {
        vector3d sum[4];
        // Corner 0 touches triangle a alone, corner 3 triangle b alone, and corners 1 and 2 lie on
        // the diagonal and touch both. Each neighbour adds the triangles that meet at the shared
        // point: here both from the tiles above and to the left, and b from the diagonal one.
        sum[0] = n.a;
        if (matches(tx, ty - 1, 2, h[0]))
          sum[0] = Add(sum[0], Add(normalsAt(tx, ty - 1).a, normalsAt(tx, ty - 1).b));
        if (matches(tx - 1, ty, 1, h[0]))
          sum[0] = Add(sum[0], Add(normalsAt(tx - 1, ty).a, normalsAt(tx - 1, ty).b));
        if (matches(tx - 1, ty - 1, 3, h[0])) sum[0] = Add(sum[0], normalsAt(tx - 1, ty - 1).b);

        sum[1] = Add(n.a, n.b);
        if (matches(tx + 1, ty, 0, h[1])) sum[1] = Add(sum[1], normalsAt(tx + 1, ty).a);
        if (matches(tx, ty - 1, 3, h[1])) sum[1] = Add(sum[1], normalsAt(tx, ty - 1).b);
        if (matches(tx + 1, ty - 1, 2, h[1]))
          sum[1] = Add(sum[1], Add(normalsAt(tx + 1, ty - 1).a, normalsAt(tx + 1, ty - 1).b));

        sum[2] = Add(n.a, n.b);
        if (matches(tx - 1, ty, 3, h[2])) sum[2] = Add(sum[2], normalsAt(tx - 1, ty).b);
        if (matches(tx, ty + 1, 0, h[2])) sum[2] = Add(sum[2], normalsAt(tx, ty + 1).a);
        if (matches(tx - 1, ty + 1, 1, h[2]))
          sum[2] = Add(sum[2], Add(normalsAt(tx - 1, ty + 1).a, normalsAt(tx - 1, ty + 1).b));

        sum[3] = n.b;
        if (matches(tx + 1, ty, 2, h[3]))
          sum[3] = Add(sum[3], Add(normalsAt(tx + 1, ty).a, normalsAt(tx + 1, ty).b));
        if (matches(tx, ty + 1, 1, h[3]))
          sum[3] = Add(sum[3], Add(normalsAt(tx, ty + 1).a, normalsAt(tx, ty + 1).b));
        if (matches(tx + 1, ty + 1, 0, h[3])) sum[3] = Add(sum[3], normalsAt(tx + 1, ty + 1).a);

        // Each vertex takes the file colour of the tile that starts at that corner, so colours
        // blend from tile to tile. Along the last column and row some of those tiles do not exist,
        // and their colour 0 makes the vertex black.
        const uint32_t src[4] = {source(tx, ty), source(tx + 1, ty), source(tx, ty + 1),
                                 source(tx + 1, ty + 1)};
        for (int i = 0; i < 4; ++i)
          cell.top->vertices[i].colour = LightColour(Normalised(sum[i]), src[i], dir, dif, amb);
      }
      if (cell.front) {
        const uint32_t a = source(tx, ty + 1), b = source(tx + 1, ty + 1);
        const uint32_t src[4] = {a, b, a, b};
        for (int i = 0; i < 4; ++i)
          cell.front->vertices[i].colour = LightColour(n.front, src[i], dir, dif, amb);
      }
      if (cell.side) {
        const uint32_t a = source(tx + 1, ty + 1), b = source(tx + 1, ty);
        const uint32_t src[4] = {a, b, a, b};
        for (int i = 0; i < 4; ++i)
          cell.side->vertices[i].colour = LightColour(n.side, src[i], dir, dif, amb);
      }
    }
}

// ---- queries ----

void Ground::WorldToCell(float x, float z, int* tx, int* ty) const {
  *tx = int(std::floor(x / m_tileSize)) + m_width / 2;
  *ty = int(std::floor(z / m_tileSize)) + m_height / 2;
}

void Ground::GetCellColour(float x, float /*y*/, float z, int out[3]) const {
  int tx, ty;
  // Rounding is downward, so points left of the origin fall in the right tile: with 10 tiles of
  // size 10, x = -0.5 gives -1 + 5 = 4, where truncation would give 5.
  WorldToCell(x, z, &tx, &ty);
  if (tx >= 0 && ty >= 0 && tx < m_width && ty < m_height) {
    const GroundCell& c = m_cells[size_t(tx) + size_t(ty) * size_t(m_width)];
    for (int i = 0; i < 3; ++i) out[i] = c.colour[i];
  } else {
    out[0] = out[1] = out[2] = 255;
  }
}

void Ground::GetCellHeightRange(int tx, int ty, float* low, float* high) {
  GroundCell* c = CellAt(tx, ty);
  if (!c) {
    *low = *high = 0;
    return;
  }
  *low = kEmptyLow;
  *high = -kEmptyLow;
  // Outside the map the range is 0 to 0, but a tile without a top returns the two starting values,
  // low = kEmptyLow and high = -kEmptyLow. Callers can meet either.
  if (!c->top) return;
  for (const GroundVertex& v : c->top->vertices) {
    *low = std::min(*low, v.y);
    *high = std::max(*high, v.y);
  }
}

void Ground::GetRectHeightRange(const CellRect& r, float* low, float* high) {
  // A rectangle must span at least two tiles each way; a narrower one gives the empty range.
  if (r.x0 < 0 || r.x1 < 0 || r.x0 >= m_width || r.x1 >= m_width || r.y0 < 0 || r.y1 < 0 ||
      r.y0 >= m_height || r.y1 >= m_height || r.x0 >= r.x1 || r.y0 >= r.y1) {
    *low = *high = 0;
    return;
  }
  *low = kEmptyLow;
  *high = -kEmptyLow;
  // Both ends of the rectangle are included. One that reaches outside the map was refused above,
  // not cut down as Render does.
  for (int ty = r.y0; ty <= r.y1; ++ty)
    for (int tx = r.x0; tx <= r.x1; ++tx) {
      const GroundCell& c = m_cells[size_t(tx) + size_t(ty) * size_t(m_width)];
      if (!c.top) continue;
      for (const GroundVertex& v : c.top->vertices) {
        *low = std::min(*low, v.y);
        *high = std::max(*high, v.y);
      }
    }
}

void Ground::MarkSeeThrough(SeeThroughQuery q) {
  GroundCell* c = CellAt(q.tx, q.ty);
  if (!c || !q.r) return;
  auto pos = [](const GroundVertex& v) { return vector3d{v.x, v.y, v.z}; };
  for (GroundSurface* s : {c->top, c->front, c->side}) {
    if (!s) continue;
    float u, v, t;
    const GroundVertex* vs = s->vertices;
    // The quad is tested as the same two triangles used for its normals, and a hit counts only
    // nearer than q.limit. RenderSurface draws a flagged surface half transparent.
    if (RayIntersectTriangle(*q.r, pos(vs[0]), pos(vs[1]), pos(vs[2]), u, v, t) && t < q.limit)
      s->m_seeThrough = 1;
    if (!s->m_seeThrough &&
        RayIntersectTriangle(*q.r, pos(vs[1]), pos(vs[3]), pos(vs[2]), u, v, t) && t < q.limit)
      s->m_seeThrough = 1;
  }
}

void Ground::SampleLightmapCorner(int ax, int ay, int* intensity, int* r, int* g, int* b) const {
  *intensity = *r = *g = *b = 255;
  // The sign is tested before halving because -1 / 2 is 0 and would pass as tile 0. Positions off
  // the map leave the outputs at 255.
  if (ax < 0 || ay < 0 || ax / 2 >= m_width || ay / 2 >= m_height || m_cells.empty()) return;
  const GroundCell& c = m_cells[size_t(ax / 2) + size_t(ay / 2) * size_t(m_width)];
  if (!c.top || !c.top->lightmapEntry) return;
  // Cell (5, 2) is in tile (2, 1) and reads corner 1, the sample on the right in the upper half.
  const uint32_t s = c.top->lightmapEntry->corner[(ax & 1) + 2 * (ay & 1)];
  *intensity = int(s >> 24);
  *r = int(s >> 16 & 0xFF);
  *g = int(s >> 8 & 0xFF);
  *b = int(s & 0xFF);
}

void Ground::BuildActorColours() {
  if (!g_isLightMap || !HasActorColours()) return;
  for (int ay = 0; ay < 2 * m_height; ++ay)
    for (int ax = 0; ax < 2 * m_width; ++ax) {
      float a = 0;
      if (const AttrCell* cell = m_attr ? m_attr->GetCell(ax, ay) : nullptr)
        a = (cell->h[0] + cell->h[1] + cell->h[2] + cell->h[3]) / 4.f;
      float low, high;
      GetCellHeightRange(ax / 2, ay / 2, &low, &high);
      std::array<float, 3> rgb{1.f, 1.f, 1.f};
      // A cell whose average height is more than 2.5 below the smallest top height keeps plain
      // white: with low = 10, a height of 7 does so and 8 does not.
      if (!(low - 2.5f > a)) {
        int si = 0, sr = 0, sg = 0, sb = 0;
        const int around[5][2] = {{0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}};
        for (const auto& d : around) {
          int i, r, g, b;
          SampleLightmapCorner(ax + d[0], ay + d[1], &i, &r, &g, &b);
          si += i;
          sr += r;
          sg += g;
          sb += b;
        }
        // The factors are 1 / (5 * 255) for intensity and 1 / (5 * 128) for colour, so the five
        // samples are averaged. Intensity 51 and red 64 throughout give 0.2 + 0.5 = 0.7.
        const float base = float(si) * 0.0007843137f;
        rgb = {float(sr) * 0.0015625f + base, float(sg) * 0.0015625f + base,
               float(sb) * 0.0015625f + base};
        const float top = std::max({rgb[0], rgb[1], rgb[2]});
        // Dividing by the largest channel keeps the hue where a plain cap would not: (2, 1, 0.5)
        // becomes (1, 0.5, 0.25).
        if (top > 1.f)
          for (float& v : rgb) v /= top;
      }
      m_actorColours[size_t(ax) + size_t(ay) * 2 * size_t(m_width)] = rgb;
    }
}

int Ground::GetActorColour(int ax, int ay, float* r, float* g, float* b) {
  if (ax >= 0 && ay >= 0 && ax / 2 < m_width && ay / 2 < m_height && !m_actorColours.empty()) {
    const auto& c = m_actorColours[size_t(ax) + size_t(ay) * 2 * size_t(m_width)];
    *r = c[0];
    *g = c[1];
    *b = c[2];
  } else {
    *r = *g = *b = 1.f;
  }
  // The result is 1 off the map too, where the colour is white, so it does not tell whether a cell
  // was found.
  return 1;
}

void Ground::SetActorColour(int ax, int ay, const float* r, const float* g, const float* b) {
  if (m_actorColours.empty() || ax < 0 || ay < 0 || ax >= 2 * m_width || ay >= 2 * m_height)
    return;
  m_actorColours[size_t(ax) + size_t(ay) * 2 * size_t(m_width)] = {*r, *g, *b};
}

bool Ground::GetCellQuad(vector3d out[4], int ax, int ay) {
  if (ax < 0 || ay < 0 || ax / 2 >= m_width || ay / 2 >= m_height) return false;
  const GroundCell& c = m_cells[size_t(ax / 2) + size_t(ay / 2) * size_t(m_width)];
  if (!c.top) return false;
  for (int i = 0; i < 4; ++i) out[i] = {c.top->vertices[i].x, c.top->vertices[i].y,
                                        c.top->vertices[i].z};
  // Replaces the tile's heights with the attribute cell's. The result is ignored on purpose:
  // without such a cell the top quad's own heights stand. The x and z still span the whole tile.
  GroundBase::GetCellQuad(out, ax, ay);
  return true;
}

// ---- drawing ----

void Ground::RenderSurface(const matrix& view, GroundSurface& s, bool clip) {
  CRenderer* rd = g_renderer;
  const float* m = &view.m11;
  TLVertex p[4];
  for (int i = 0; i < 4; ++i) {
    const float pos[3] = {s.vertices[i].x, s.vertices[i].y, s.vertices[i].z};
    rd->ProjectVertex(pos, m, &p[i]);
    p[i].specular = 0xFF000000u;
  }
  if (clip) {
    // The bounding box is tested, not the corners, so a quad larger than the screen is still
    // drawn.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const TLVertex& v : p) {
      minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    if (minX >= float(rd->m_width) || maxX < 0 || minY >= float(rd->m_height) || maxY < 0) return;
  }
  for (int i = 0; i < 4; ++i) {
    const uint32_t c = s.vertices[i].colour;
    p[i].diffuse = (m_playerBlind || !s.m_seeThrough) ? ScaleRgb(c, m_sceneColour)
                                                      : (c & 0x00FFFFFFu) | 0x80000000u;
  }
  // A map built with light maps off has no pages: the base face alone, whatever the option now.
  const bool lightmaps = g_isLightMap && s.lightmapPage;
  // Where two textures can be drawn at once, one face carries both sets of coordinates. Otherwise
  // a light-map face and a base face are added from the same projected vertices, so that they
  // cover the same pixels.
  if (lightmaps && g_canMultiTextureLightmap) {
    CRenderFace2* f = rd->NewFace2();
    f->m_verts = f->m_inlineVerts;
    f->m_numVerts = 4;
    f->m_indices = nullptr;
    f->m_numIndices = 0;
    f->m_primType = plat::gpu::kPrimTriangleStrip;
    f->m_tex = s.texture;
    f->m_lightmap = s.lightmapPage;
    for (int i = 0; i < 4; ++i) {
      TLVertex2& v = f->m_inlineVerts[i];
      v.x = p[i].x, v.y = p[i].y, v.z = p[i].z, v.rhw = p[i].rhw;
      v.diffuse = p[i].diffuse;
      v.specular = p[i].specular;
      v.u1 = s.vertices[i].u, v.v1 = s.vertices[i].v;
      v.u2 = s.vertices[i].lu, v.v2 = s.vertices[i].lv;
    }
    rd->AddLightmappedFace(f);
    return;
  }
  if (lightmaps) {
    CRenderFace* f = rd->NewQuadFace(s.lightmapPage);
    for (int i = 0; i < 4; ++i) {
      f->m_inlineVerts[i] = p[i];
      f->m_inlineVerts[i].u = s.vertices[i].lu;
      f->m_inlineVerts[i].v = s.vertices[i].lv;
    }
    rd->AddFace(f, RF_LIGHTMAP);
  }
  CRenderFace* f = rd->NewQuadFace(s.texture);
  for (int i = 0; i < 4; ++i) {
    f->m_inlineVerts[i] = p[i];
    f->m_inlineVerts[i].u = s.vertices[i].u;
    f->m_inlineVerts[i].v = s.vertices[i].v;
  }
  rd->AddFace(f, RF_GROUNDBASE);
}

void Ground::Render(const matrix& view, const CellRect& rect, bool clip) {
  if (!g_renderer) return;
  const int32_t frame = int32_t(g_renderer->m_frameCount);
  const int x0 = std::max(0, rect.x0), y0 = std::max(0, rect.y0);
  const int x1 = std::min(m_width - 1, rect.x1), y1 = std::min(m_height - 1, rect.y1);
  for (int ty = y0; ty <= y1; ++ty)
    for (int tx = x0; tx <= x1; ++tx) {
      GroundCell& c = m_cells[size_t(tx) + size_t(ty) * size_t(m_width)];
      // Several rectangles may overlap in one frame; the mark keeps a cell from being drawn twice,
      // which would show in its transparent water.
      if (c.m_drawnFrame == frame) continue;
      c.m_drawnFrame = frame;
      if (c.top) {
        RenderWater(view, c, tx, ty);
        RenderSurface(view, *c.top, clip);
      }
      if (c.front) RenderSurface(view, *c.front, clip);
      if (c.side) RenderSurface(view, *c.side, clip);
    }
}

// Draws the quads half transparent with their baked colours, without water, light maps or the
// scene colour. It neither reads nor sets the drawn mark, so it can cover cells Render has already
// drawn.
void Ground::RenderPlain(const matrix& view, const CellRect& rect, bool clip) {
  if (!g_renderer) return;
  CRenderer* rd = g_renderer;
  const int x0 = std::max(0, rect.x0), y0 = std::max(0, rect.y0);
  const int x1 = std::min(m_width - 1, rect.x1), y1 = std::min(m_height - 1, rect.y1);
  for (int ty = y0; ty <= y1; ++ty)
    for (int tx = x0; tx <= x1; ++tx) {
      GroundCell& c = m_cells[size_t(tx) + size_t(ty) * size_t(m_width)];
      for (GroundSurface* s : {c.top, c.front, c.side}) {
        if (!s) continue;
        CRenderFace* f = rd->NewQuadFace(s->texture);
        bool visible = !clip;
        for (int i = 0; i < 4; ++i) {
          const float pos[3] = {s->vertices[i].x, s->vertices[i].y, s->vertices[i].z};
          TLVertex& v = f->m_inlineVerts[i];
          rd->ProjectVertex(pos, &view.m11, &v);
          v.specular = 0xFF000000u;
          v.diffuse = (s->vertices[i].colour & 0x00FFFFFFu) | 0x80000000u;
          v.u = s->vertices[i].u;
          v.v = s->vertices[i].v;
          if (v.x >= 0 && v.x < float(rd->m_width) && v.y >= 0 && v.y < float(rd->m_height))
            visible = true;
        }
        if (visible) rd->AddFace(f, RF_GROUNDBASE);
      }
    }
}

void Ground::RenderCellTexture(const matrix& view, int ax, int ay, uint32_t colour,
                               CTexture* texture, const float uv[4][2]) {
  vector3d q[4];
  if (!g_renderer || !texture || !GetCellQuad(q, ax, ay)) return;
  // Shrink the tile quad to the cell's quarter.
  const vector3d c0 = q[0], c1 = q[1], c2 = q[2];
  // Moves the far pair of corners to the middle of the tile. For x from 0 to 10, an odd ax gives 5
  // to 10 and an even one 0 to 5; z works the same way with ay. The copies above keep the original
  // corners while q changes.
  for (vector3d& p : q) {
    if (ax & 1) {
      if (p.x < c1.x) p.x += (c1.x - p.x) * 0.5f;
    } else if (p.x > c0.x) {
      p.x -= (p.x - c0.x) * 0.5f;
    }
    if (ay & 1) {
      if (p.z < c2.z) p.z += (c2.z - p.z) * 0.5f;
    } else if (p.z > c0.z) {
      p.z -= (p.z - c0.z) * 0.5f;
    }
  }
  CRenderFace* f = g_renderer->NewQuadFace(texture);
  const float su = texture->m_width > 0 ? float(texture->m_usedWidth) / texture->m_width : 1;
  const float sv = texture->m_height > 0 ? float(texture->m_usedHeight) / texture->m_height : 1;
  for (int i = 0; i < 4; ++i) {
    TLVertex& v = f->m_inlineVerts[i];
    const float pos[3] = {q[i].x, q[i].y, q[i].z};
    g_renderer->ProjectVertex(pos, &view.m11, &v);
    // Pulled nearer by 1/32768 so that the overlay does not flicker against the ground in the same
    // plane.
    v.z -= 0.000030517578125f;
    v.diffuse = colour;
    v.specular = 0xFF000000u;
    v.u = uv[i][0] * su;
    v.v = uv[i][1] * sv;
  }
  f->m_srcBlend = 5;
  f->m_destBlend = 6;
  g_renderer->AddFace(f, RF_TRANSPARENT);
}

void Ground::RenderGrid(const matrix& view, int ax, int ay, uint32_t colour) {
  if (ax < 0 || ay < 0 || ax / 2 >= m_width || ay / 2 >= m_height) return;
  if (!m_cells[size_t(ax / 2) + size_t(ay / 2) * size_t(m_width)].top) return;
  RenderCellTexture(view, ax, ay, colour, g_textureCache.GetTexture("grid.tga", false));
}

// ---- water ----

std::string Ground::WaterTextureName(int type, int frame) {
  char name[64];
  // The type is followed by the frame in two digits: type 2, frame 5 ends in water205.jpg.
  std::snprintf(name, sizeof name, "\xbf\xf6\xc5\xcd\\water%d%02d.jpg", type, frame);
  return name;
}

void Ground::SetWater(float level, int type, int period, int pitch, int speed, float waveHeight) {
  m_waterLevel = level;
  m_waterType = type;
  m_waterPeriod = std::max(1, period);  // the frame arithmetic divides by it
  m_wavePitch = pitch;
  // The remainder keeps its sign, so -400 becomes -40. With the step below a full turn, the single
  // correction in AdvanceWater brings the phase back within -180 to 180.
  m_waveSpeed = speed % 360;
  m_waveHeight = waveHeight;
}

void Ground::AdvanceWater() {
  const int period = std::max(1, m_waterPeriod);
  // Each of the 32 frames lasts for period calls: with a period of 3 the counter wraps at 96, and
  // a count of 7 shows frame 2.
  if (++m_waterCounter >= 32 * period) m_waterCounter = 0;
  const int frame = (m_waterCounter / period) % 32;
  std::string name = WaterTextureName(m_waterType, frame);
  // The cache never fails (a missing file is its blank texture), so look for the file first:
  // types beyond the shipped sets fall back to one of the first six.
  if (!FileExists(("texture\\" + name).c_str()))
    name = WaterTextureName(m_waterType % 6, frame);
  m_waterTexture = g_textureCache.GetTexture(name.c_str(), false);
  m_wavePhase += m_waveSpeed;
  // Both ways, so a negative speed cannot run the phase down until it overflows.
  if (m_wavePhase > 180) m_wavePhase -= 360;
  if (m_wavePhase < -180) m_wavePhase += 360;
}

CTexture* Ground::GetWaterTexture() {
  // The first request also moves the counter and the wave phase by one step.
  if (!m_waterTexture) AdvanceWater();
  return m_waterTexture;
}

void Ground::RenderWater(const matrix& view, GroundCell& cell, int tx, int ty) {
  auto wave = [&](int k) {
    return m_waveHeight != 0 ? GetSin(m_wavePhase + k * m_wavePitch) * m_waveHeight + m_waterLevel
                             : m_waterLevel;
  };
  // The height depends on tx + ty, so neighbours agree on shared corners: the tile to the right
  // has d + 1, and its corner 0 uses wave(d), the same as corner 1 here.
  const int d = tx + ty;
  const float mid = wave(d), low = wave(d - 1), high = wave(d + 1);
  bool under = false;
  for (const GroundVertex& v : cell.top->vertices) under = under || v.y > mid;
  if (!under) return;
  cell.corners[0].y = low;
  cell.corners[1].y = mid;
  cell.corners[2].y = mid;
  cell.corners[3].y = high;
  TLVertex p[4];
  for (int i = 0; i < 4; ++i) {
    const float pos[3] = {cell.corners[i].x, cell.corners[i].y, cell.corners[i].z};
    g_renderer->ProjectVertex(pos, &view.m11, &p[i]);
    p[i].specular = 0xFF000000u;
  }
  // Drops water seen from behind or edge on, by the turn of the projected corners 0, 1 and 2. With
  // (0, 0), (10, 0) and (0, -10) it reads 0 > -100 and the quad is drawn.
  if (!((p[1].y - p[0].y) * (p[2].x - p[0].x) > (p[2].y - p[0].y) * (p[1].x - p[0].x))) return;
  uint32_t colour = 0x90FFFFFFu;
  if (!m_playerBlind && m_waterType == 4) {
    colour = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
      colour |= uint32_t(std::clamp(255.f * m_baseColour[c], 0.f, 255.f)) << (16 - 8 * c);
  }
  if (!m_waterTexture) AdvanceWater();
  CRenderFace* f = g_renderer->NewQuadFace(m_waterTexture);
  // One texture covers 4 by 4 tiles. Tile 5 has a = 1, so its u runs from 0.25 to 0.5.
  const int a = ((tx % 4) + 4) % 4, b = ((ty % 4) + 4) % 4;
  for (int i = 0; i < 4; ++i) {
    TLVertex& v = f->m_inlineVerts[i];
    v = p[i];
    v.diffuse = colour;
    v.u = float(a + (i & 1)) * 0.25f;
    v.v = float(b + (i >> 1)) * 0.25f;
  }
  g_renderer->AddFace(f, RF_TRANSPARENT);
}
