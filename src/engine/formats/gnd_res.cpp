// The ground mesh reader: a header walk that keeps what a cut-off file holds, and the decoding of
// surfaces, tiles and packed light maps.
#include "engine/formats/gnd_res.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/resource_manager.h"
#include "engine/formats/asset_fields.h"

namespace {

CGndRes s_gndPrototype{CGndRes::PrototypeTag{}};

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
  if (end < 4 || std::memcmp(base, "BXGN", 4) != 0) return false;
  m_newVer = 1;
  m_verMajor = end > 4 ? base[4] : 0;
  m_verMinor = end > 5 ? base[5] : 0;
  if (m_verMajor != 1 || m_verMinor < 7) return false;

  // A file cut short loads what it holds: each table keeps the records held whole, the tables
  // after the cut are empty, and the tiles not held have no faces. Negative counts, a name field
  // too small for its zero byte, or a grid larger than any map that the file does not fill are
  // damage; like every failure here they are refused without a box.
  asset::HeldWalk walk(base, end, 6);
  int32_t nameLength = 0, textures = 0, lightmaps = 0, blocks = 0, surfaces = 0;
  walk.I32(&m_width);
  walk.I32(&m_height);
  int32_t zoom = 0;
  if (walk.I32(&zoom)) m_zoom = std::bit_cast<float>(zoom);
  walk.I32(&textures);
  walk.I32(&nameLength);
  bool ok = textures >= 0 && nameLength >= 0 && (textures == 0 || nameLength > 0) &&
            m_width >= 0 && m_height >= 0;
  if (!ok) return Refuse();
  const uint8_t* name = nullptr;
  m_numTextures = nameLength ? walk.Records(textures, uint32_t(nameLength), &name) : 0;
  for (int32_t i = 0; i < m_numTextures; ++i, name += nameLength)
    m_texNames.push_back(asset::FieldText(name, size_t(nameLength)));
  walk.I32(&lightmaps);
  walk.Skip(12);
  if (lightmaps < 0) return Refuse();
  if (m_verMinor == 7) {
    m_numLightmaps = walk.Records(lightmaps, kLightmapSize, &m_lightmaps);
  } else {
    m_numLightmaps = walk.Records(lightmaps, kIndexRecordSize, &m_lmIndex);
    walk.I32(&blocks);
    if (blocks < 0) return Refuse();
    m_numBlocks = walk.Records(blocks, kBlockSize, &m_blocks);
  }
  walk.I32(&surfaces);
  if (surfaces < 0) return Refuse();
  m_numSurfaces = walk.Records(surfaces, kSurfaceSize, &m_surfaces);
  const uint64_t tiles = uint64_t(m_width) * uint64_t(m_height);
  const int32_t wanted = int32_t(std::min<uint64_t>(tiles, INT32_MAX));
  m_numTiles = walk.Records(wanted, kTileSize, &m_tiles);
  if (uint64_t(m_numTiles) < tiles && (m_width > asset::kMaxMapSide || m_height > asset::kMaxMapSide))
    return Refuse();
  return true;
}

bool CGndRes::Refuse() {
  Reset();
  m_width = m_height = 0;  // no grid of faceless tiles after a refusal
  return false;
}

void CGndRes::Reset() {
  m_texNames.clear();
  m_lightmaps = m_lmIndex = m_blocks = m_surfaces = m_tiles = nullptr;
  m_numTextures = m_numLightmaps = m_numBlocks = m_numSurfaces = m_numTiles = 0;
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
  if (x < 0 || z < 0 || x >= m_width || z >= m_height) return false;
  const size_t n = size_t(x) + size_t(z) * size_t(m_width);
  if (n >= size_t(m_numTiles)) {
    // A tile the file was cut before: flat, with no faces.
    *out = GndTile{{0, 0, 0, 0}, -1, -1, -1};
    return true;
  }
  const uint8_t* p = m_tiles + n * kTileSize;
  for (int k = 0; k < 4; ++k) out->h[k] = asset::F32(p + 4 * k);
  out->topSurface = asset::I32(p + 16);
  out->frontSurface = asset::I32(p + 20);
  out->rightSurface = asset::I32(p + 24);
  return true;
}
