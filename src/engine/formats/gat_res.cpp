// The altitude grid reader and its queries.
#include "engine/formats/gat_res.h"

#include <algorithm>
#include <cstring>

#include "core/error_msg.h"
#include "core/file.h"
#include "core/resource_manager.h"
#include "engine/formats/asset_fields.h"
#include "platform/codepage.h"

namespace {

// Reads a map's altitude grid into memory and answers attribute, height, ray and range queries on
// it. Load checks the header, copies the cells and only then stores m_width and m_height, which
// GetCell uses as its bounds. World positions go through GetCellIndex, where x = 0, z = 0 is the
// middle of the grid; ray and range queries take cell coordinates directly.
C3dAttr s_gatPrototype{C3dAttr::PrototypeTag{}};

constexpr char kOldFormatText[] =
    "Block Attr 이 지원되지 않는 옛버젼의 GAT 파일입니다. 새 버젼의 VELMORKIT 에서 교정하세요";

// Truncates a quotient toward zero into 0..count-1; false outside (or not a number).
bool ToIndex(float q, int32_t count, int* out) {
  // Both tests are worded so that NaN fails them, and they run before the cast, which is undefined
  // for floats outside the int range. A quotient between -1 and 0 passes and truncates to 0, so
  // -0.4 still gives cell 0.
  if (!(q > -1.0f) || !(q < float(count))) return false;
  *out = int(q);
  return true;
}

// Truncation that stays defined for values beyond the int range.
int32_t TruncToIntNanZero(float v) {
  if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
  if (!(v < 2147483648.0f)) return INT32_MAX;
  return int32_t(v);
}

}  // namespace

C3dAttr::C3dAttr(PrototypeTag) { GetResourceManager()->RegisterType("gat", "", this); }

bool C3dAttr::Load(const char* path) {
  File f;
  char magic[4] = {};
  if (!f.Open(path, File::kModeRead) || !f.Read(magic, 4) || std::memcmp(magic, "BXAT", 4)) {
    ShowErrorMsg(plat::codepage::Utf8ToCp(kOldFormatText, 949).c_str());
    return false;
  }
  uint8_t major = 0, minor = 0;
  if (!asset::ReadU8(f, &major) || !asset::ReadU8(f, &minor) || major != 1 || minor > 2) {
    ShowErrorMsg("C3dAttr::Unsupported Version");
    return false;
  }
  // A file short of its cells loads the cells it holds and leaves the rest flat and passable;
  // a header declaring more cells than the file holds and wider or deeper than any map (cell
  // coordinates are 10 bits on the wire) is damage, not a cut-off tail.
  int32_t width = 0, height = 0;
  if (!asset::ReadI32(f, &width) || !asset::ReadI32(f, &height) || width < 0 || height < 0) {
    asset::ReportDamagedFile(path);
    return false;
  }
  const uint64_t count = uint64_t(width) * uint64_t(height);
  const uint64_t held = asset::Remaining(f) / kCellSize;
  if (count > held && (width > asset::kMaxMapSide || height > asset::kMaxMapSide)) {
    asset::ReportDamagedFile(path);
    return false;
  }
  // Zero sizes make GetCell return null until the new sizes are stored after the copy.
  Reset();
  m_cells.assign(size_t(count), AttrCell{});
  const uint8_t* p = f.GetBuf() + f.GetPos();
  // Stopping at the smaller of the two counts keeps p inside the file buffer; cells past it keep
  // the zeros from assign.
  for (size_t i = 0; i < std::min<uint64_t>(count, held); ++i) {
    AttrCell& c = m_cells[i];
    for (int k = 0; k < 4; ++k) c.h[k] = asset::F32(p + 4 * k);
    c.attr = asset::I32(p + 16);
    p += kCellSize;
  }
  m_width = width;
  m_height = height;
  return true;
}

void C3dAttr::Reset() { m_width = m_height = 0; }

const AttrCell* C3dAttr::GetCell(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_width || row >= m_height) return nullptr;
  return &m_cells[size_t(column) + size_t(row) * size_t(m_width)];
}

bool C3dAttr::GetCellIndex(float x, float z, int* column, int* row) const {
  const float s = float(m_cellSize);
  if (!(s > 0.0f)) return false;
  // With 100 columns and cells of 5, x = 12 gives (250 + 12) / 5 = 52.4, so column 52. If the
  // column fails, the row is not written.
  return ToIndex((s * float(m_width) * 0.5f + x) / s, m_width, column) &&
         ToIndex((s * float(m_height) * 0.5f + z) / s, m_height, row);
}

int32_t C3dAttr::GetCellAttr(float x, float z) const {
  int c, r;
  if (!GetCellIndex(x, z, &c, &r)) {
    ShowErrorNumber(TruncToIntNanZero(x));
    ShowErrorNumber(TruncToIntNanZero(z));
    return 1;
  }
  // GetCell cannot return null here, because ToIndex has already kept both indices inside the
  // grid.
  return GetCell(c, r)->attr;
}

float C3dAttr::GetHeight(float x, float z) const {
  int c, r;
  if (!GetCellIndex(x, z, &c, &r)) return 0.0f;
  const float s = float(m_cellSize);
  // Offset from the cell's low x edge: in the 100-column example, x = 12 gives 262 - 260 = 2, so
  // the weight fx / s is 0.4.
  const float fx = s * float(m_width) * 0.5f + x - float(c) * s;
  const float fz = s * float(m_height) * 0.5f + z - float(r) * s;
  const float* h = GetCell(c, r)->h;
  const float left = h[0] + (h[2] - h[0]) * fz / s;
  const float right = h[1] + (h[3] - h[1]) * fz / s;
  return left + (right - left) * fx / s;
}

// The cell is split along the diagonal from its (high x, low z) corner to its (low x, high z)
// corner. GetHeight blends all four corners instead, so the two can differ inside an uneven cell.
float C3dAttr::IntersectCell(const ray& r, int column, int row) const {
  const AttrCell* cell = GetCell(column, row);
  if (!cell) return kNoHit;
  const float s = float(m_cellSize);
  const float x0 = float(column - m_width / 2) * s, x1 = float(column + 1 - m_width / 2) * s;
  const float z0 = float(row - m_height / 2) * s, z1 = float(row + 1 - m_height / 2) * s;
  const vector3d p{x0, cell->h[0], z0}, q{x1, cell->h[1], z0};
  const vector3d rr{x0, cell->h[2], z1}, sq{x1, cell->h[3], z1};
  float result = kNoHit, u, v, t;
  if (RayIntersectTriangle(r, p, q, rr, u, v, t)) result = std::min(t, kNoHit);
  // The second triangle counts only when it is nearer, so the result is the first hit along the
  // ray.
  if (RayIntersectTriangle(r, q, sq, rr, u, v, t) && t < result) result = t;
  return result;
}

void C3dAttr::GetHeightRange(int firstColumn, int firstRow, int lastColumn, int lastRow,
                             float* lowest, float* highest) const {
  float lo = kNoHit, hi = -kNoHit;
  const int c0 = std::max(firstColumn, 0), c1 = std::min(lastColumn, m_width - 1);
  const int r0 = std::max(firstRow, 0), r1 = std::min(lastRow, m_height - 1);
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      for (float h : GetCell(c, r)->h) {
        lo = std::min(lo, h);
        hi = std::max(hi, h);
      }
    }
  }
  *lowest = lo;
  *highest = hi;
}
