// C3dAttr: the altitude grid of a map (".gat"): square cells centred on the world origin, each
// with four corner heights and a walkability attribute; height, attribute and ray queries.
//
// File (little-endian): "BXAT", major 1, minor 0..2, width and height (int32), then width x height
// cells of 20 bytes (four corner heights as floats, attribute int32), z outer, x inner.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/ray.h"
#include "core/resource.h"

struct AttrCell {
  // Corners at (low x, low z), (high x, low z), (low x, high z), (high x, high z).
  float h[4];
  int32_t attr;
};

class C3dAttr : public Resource {
 public:
  static constexpr uint32_t kCellSize = 20;
  static constexpr float kNoHit = 999999.0f;

  C3dAttr() = default;
  // The prototype registered with the resource manager.
  struct PrototypeTag {};
  explicit C3dAttr(PrototypeTag);

  Resource* Clone() override { return new C3dAttr(); }
  bool Load(const char* path) override;
  void Reset() override;

  // The attribute under a world position; outside the grid shows x and z in two "Error" boxes
  // and returns 1.
  int32_t GetCellAttr(float x, float z) const;
  // The ground height interpolated inside the cell; 0.0 outside the grid.
  float GetHeight(float x, float z) const;
  // Distance along the ray to the cell's two triangles; kNoHit for a miss or a cell outside.
  float IntersectCell(const ray& r, int column, int row) const;
  // Lowest and highest corner of the cells of the inclusive rectangle that lie inside the grid;
  // kNoHit and -kNoHit when none does.
  void GetHeightRange(int firstColumn, int firstRow, int lastColumn, int lastRow, float* lowest,
                      float* highest) const;

  // The cell at (column, row), or null outside the grid.
  const AttrCell* GetCell(int column, int row) const;
  // The column and row of a world position; false outside the grid.
  bool GetCellIndex(float x, float z, int* column, int* row) const;

  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_cellSize = 5;
  std::vector<AttrCell> m_cells;
};
