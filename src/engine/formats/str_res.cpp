// The effect animation reader: one walk over the layers that keeps what a cut-off file holds, the
// keys decoded in the same pass, and the lazy texture slots.
#include "engine/formats/str_res.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/byte_order.h"
#include "core/error_msg.h"
#include "core/resource_manager.h"
#include "engine/formats/asset_fields.h"
#include "engine/formats/model_textures.h"

namespace {

CStrRes s_prototype{CStrRes::PrototypeTag{}};

void Floats(const uint8_t* p, float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = asset::F32(p + 4 * i);
}

StrKey DecodeKey(const uint8_t* p) {
  StrKey k;
  k.frame = asset::I32(p);
  k.type = asset::I32(p + 4);
  Floats(p + 8, k.pos, 2);
  Floats(p + 16, k.uv, 4);
  Floats(p + 32, k.uv2, 4);
  Floats(p + 48, k.x, 4);
  Floats(p + 64, k.y, 4);
  k.aniFrame = asset::F32(p + 80);
  if (!std::isfinite(k.aniFrame)) k.aniFrame = 0.0f;
  k.aniType = asset::I32(p + 84);
  k.aniDelta = asset::F32(p + 88);
  k.angle = asset::F32(p + 92);
  Floats(p + 96, k.color, 4);
  k.srcBlend = asset::I32(p + 112);
  k.destBlend = asset::I32(p + 116);
  k.mtPreset = asset::I32(p + 120);
  return k;
}

}  // namespace

CStrRes::CStrRes(PrototypeTag) {
  GetResourceManager()->RegisterType("str", "texture\\effect\\", this);
}

void CStrRes::Reset() {
  for (int i = 0; i < kMaxLayers; ++i) {
    for (CTexture*& t : m_layers[i].m_tex) {
      if (t) GiveBackModelTexture(t);
      t = nullptr;
    }
    m_layers[i] = StrLayer();
  }
  m_headerValue[0] = m_headerValue[1] = 0;
  m_layerCnt = 0;
  m_keys.clear();
  m_file.Close();
}

bool CStrRes::LoadAniClip(const char* path) {
  Reset();
  if (!path || !m_file.Open(path, File::kModeRead)) {
    std::string text = std::string("Str::Cannot find File : ") + (path ? path : "");
    ShowErrorMsg(text.c_str());
    Reset();
    return false;
  }
  const uint8_t* base = m_file.GetBuf();
  const uint64_t end = m_file.GetSize();
  // A file too short for its version holds none, so it is not version 148.
  if (end < 8 || asset::I32(base + 4) != kVersion) {
    ShowErrorMsg("LoadAniClip: Version is incorrect");
    Reset();
    return false;
  }

  // A file cut short loads what it holds: a layer keeps the names and keys the file holds whole,
  // and the layers after the cut have none. Counts that are negative or beyond the fixed tables
  // are damage, not a cut.
  asset::HeldWalk walk(base, end, 8);
  int32_t layers = 0;
  walk.I32(&m_headerValue[0]);
  walk.I32(&m_headerValue[1]);
  walk.I32(&layers);
  walk.Skip(16);
  bool ok = layers >= 0 && layers <= kMaxLayers;
  // Keys are appended first and pointed at afterwards, so the vector never moves under a layer.
  std::vector<size_t> firstKey(static_cast<size_t>(ok ? layers : 0));
  for (int32_t i = 0; ok && i < layers; ++i) {
    StrLayer& layer = m_layers[i];
    int32_t textures = 0, keys = 0;
    walk.I32(&textures);
    ok = textures >= 0 && textures <= StrLayer::kMaxTextures;
    if (!ok) break;
    const uint8_t* p = nullptr;
    layer.m_texCnt = walk.Records(textures, kNameSize, &p);
    for (int32_t j = 0; j < layer.m_texCnt; ++j, p += kNameSize)
      layer.m_texName[j] = FixedTextView(p, kNameSize - 1);
    walk.I32(&keys);
    ok = keys >= 0;
    if (!ok) break;
    layer.m_keyCnt = walk.Records(keys, kKeySize, &p);
    firstKey[size_t(i)] = m_keys.size();
    for (int32_t k = 0; k < layer.m_keyCnt; ++k, p += kKeySize) m_keys.push_back(DecodeKey(p));
  }
  if (!ok) {
    asset::ReportDamagedFile(path);
    Reset();
    return false;
  }
  m_layerCnt = layers;
  for (int32_t i = 0; i < layers; ++i)
    if (m_layers[i].m_keyCnt > 0) m_layers[i].m_keys = m_keys.data() + firstKey[size_t(i)];
  return true;
}

CTexture* CStrRes::GetTexture(int layer, int slot) {
  if (layer < 0 || layer >= m_layerCnt || slot < 0 || slot >= m_layers[layer].m_texCnt)
    return BlankModelTexture();
  StrLayer& l = m_layers[layer];
  if (!l.m_tex[slot]) {
    std::string name = "effect\\";
    name += l.m_texName[slot];
    if (l.m_texName[slot].find('.') == std::string_view::npos) name += ".bmp";
    l.m_tex[slot] = TakeModelTexture(name.c_str(), true);
  }
  return l.m_tex[slot];
}
