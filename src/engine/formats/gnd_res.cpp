// The ground mesh reader: header walk with every count checked against the file, and the decoding
// of surfaces, tiles and packed light maps.
#include "engine/formats/gnd_res.h"

#include <cstring>

#include "core/resource_manager.h"
#include "engine/formats/asset_fields.h"

namespace {

CGndRes s_gndPrototype{CGndRes::PrototypeTag{}};

// Steps over `count` records of `size` bytes at *pos; false when they do not fit before `end`.
bool Skip(uint64_t* pos, uint64_t end, int64_t count, uint32_t size) {
  if (count < 0 || uint64_t(count) * size > end - *pos) return false;
  *pos += uint64_t(count) * size;
  return true;
}

bool ReadCount(const uint8_t* base, uint64_t* pos, uint64_t end, int32_t* out) {
  if (end - *pos < 4) return false;
  *out = asset::I32(base + *pos);
  *pos += 4;
  return true;
}

// Value i of a packed block: 5 bits from bit 5i, counting from the top bit of byte 0.
uint8_t Unpack(const uint8_t* block, int i) {
  const int bit = 5 * i;
  const int byte = bit / 8;
  const unsigned pair = unsigned(block[byte]) << 8 | (byte + 1 < 40 ? block[byte + 1] : 0);
  const unsigned value = (pair >> (11 - bit % 8)) & 0x1F;
  return uint8_t(value << 3);
}

}  // namespace

CGndRes::CGndRes(PrototypeTag) { GetResourceManager()->RegisterType("gnd", "", this); }

bool CGndRes::Load(const char* path) {
  Reset();
  if (!m_file.Open(path, File::kModeRead)) return false;
  const uint8_t* base = m_file.GetBuf();
  const uint64_t end = m_file.GetSize();
  if (end < 6 || std::memcmp(base, "BXGN", 4) != 0) return false;
  m_newVer = 1;
  m_verMajor = base[4];
  m_verMinor = base[5];
  if (m_verMajor != 1 || m_verMinor < 7) return false;

  uint64_t pos = 6;
  int32_t nameLength = 0, lightmaps = 0, blocks = 0, surfaces = 0;
  bool ok = end - pos >= 20;
  if (ok) {
    m_width = asset::I32(base + 6);
    m_height = asset::I32(base + 10);
    m_zoom = asset::F32(base + 14);
    m_numTextures = asset::I32(base + 18);
    nameLength = asset::I32(base + 22);
    pos = 26;
    // A name needs at least its terminating zero, so a field length of 0 cannot hold one.
    ok = m_numTextures >= 0 && nameLength >= 0 && (m_numTextures == 0 || nameLength > 0) &&
         Skip(&pos, end, int64_t(m_numTextures) * nameLength, 1);
  }
  if (ok) {
    const uint8_t* name = base + pos - uint64_t(m_numTextures) * uint64_t(nameLength);
    m_texNames.clear();
    for (int32_t i = 0; i < m_numTextures; ++i, name += nameLength)
      m_texNames.push_back(asset::FieldText(name, size_t(nameLength)));
    ok = ReadCount(base, &pos, end, &lightmaps) && Skip(&pos, end, 3, 4);
  }
  if (ok && m_verMinor == 7) {
    m_lightmaps = base + pos;
    ok = Skip(&pos, end, lightmaps, kLightmapSize);
  } else if (ok) {
    m_lmIndex = base + pos;
    ok = Skip(&pos, end, lightmaps, kIndexRecordSize) && ReadCount(base, &pos, end, &blocks);
    m_blocks = base + pos;
    ok = ok && Skip(&pos, end, blocks, kBlockSize);
  }
  if (ok) ok = ReadCount(base, &pos, end, &surfaces);
  if (ok) {
    m_surfaces = base + pos;
    ok = Skip(&pos, end, surfaces, kSurfaceSize);
  }
  if (ok) {
    m_tiles = base + pos;
    ok = m_width >= 0 && m_height >= 0 &&
         Skip(&pos, end, int64_t(m_width) * int64_t(m_height), kTileSize);
  }
  if (!ok) {
    asset::ReportDamagedFile(path);
    Reset();
    return false;
  }
  m_numLightmaps = lightmaps;
  m_numBlocks = blocks;
  m_numSurfaces = surfaces;
  return true;
}

void CGndRes::Reset() {
  m_texNames.clear();
  m_lightmaps = m_lmIndex = m_blocks = m_surfaces = m_tiles = nullptr;
  m_numLightmaps = m_numBlocks = m_numSurfaces = 0;
  m_file.Close();
}

bool CGndRes::GetLightmap(int n, uint8_t out[kLightmapSize]) const {
  std::memset(out, 0, kLightmapSize);
  if (n < 0 || n >= m_numLightmaps) return false;
  if (m_lightmaps) {
    std::memcpy(out, m_lightmaps + size_t(n) * kLightmapSize, kLightmapSize);
    return true;
  }
  if (!m_lmIndex) return false;
  const uint8_t* record = m_lmIndex + size_t(n) * kIndexRecordSize;
  const uint8_t* blocks[4];
  for (int k = 0; k < 4; ++k) {
    const int32_t b = asset::I32(record + 4 * k);
    if (b < 0 || b >= m_numBlocks) return false;
    blocks[k] = m_blocks + size_t(b) * kBlockSize;
  }
  for (int i = 0; i < 64; ++i) {
    const int t = i / 8 + 8 * (i % 8);
    out[t] = Unpack(blocks[0], i);
    for (int c = 0; c < 3; ++c) out[64 + 3 * t + c] = Unpack(blocks[1 + c], i);
  }
  return true;
}

bool CGndRes::GetSurface(int n, GndSurface* out) const {
  if (!IsSurface(n) || !m_surfaces) return false;
  const uint8_t* p = m_surfaces + size_t(n) * kSurfaceSize;
  for (int k = 0; k < 4; ++k) {
    out->u[k] = asset::F32(p + 4 * k);
    out->v[k] = asset::F32(p + 16 + 4 * k);
  }
  out->textureId = asset::I16(p + 32);
  out->lightmapId = asset::U16(p + 34);
  out->color = asset::U32(p + 36);
  return true;
}

bool CGndRes::GetTile(int x, int z, GndTile* out) const {
  if (!m_tiles || x < 0 || z < 0 || x >= m_width || z >= m_height) return false;
  const uint8_t* p = m_tiles + (size_t(x) + size_t(z) * size_t(m_width)) * kTileSize;
  for (int k = 0; k < 4; ++k) out->h[k] = asset::F32(p + 4 * k);
  out->topSurface = asset::I32(p + 16);
  out->frontSurface = asset::I32(p + 20);
  out->rightSurface = asset::I32(p + 24);
  return true;
}
