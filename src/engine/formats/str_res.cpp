// The effect animation reader: one walk over the layers with every count checked, the keys
// decoded in the same pass, and the lazy texture slots.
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
  if (end >= 8 && asset::I32(base + 4) != kVersion) {
    ShowErrorMsg("LoadAniClip: Version is incorrect");
    Reset();
    return false;
  }

  // First pass: check every count and find the total of keys; the second decodes them.
  bool ok = end >= kHeaderSize;
  const int32_t layers = ok ? asset::I32(base + 16) : 0;
  ok = ok && layers >= 0 && layers <= kMaxLayers;
  uint64_t keys = 0;
  for (uint64_t pos = kHeaderSize, i = 0; ok && i < uint64_t(layers); ++i) {
    const int32_t textures = end - pos >= 4 ? asset::I32(base + pos) : -1;
    ok = textures >= 0 && textures <= StrLayer::kMaxTextures &&
         uint64_t(textures) * kNameSize + 8 <= end - pos;
    if (!ok) break;
    pos += 4 + uint64_t(textures) * kNameSize;
    const int32_t count = asset::I32(base + pos);
    ok = count >= 0 && uint64_t(count) * kKeySize <= end - pos - 4;
    pos += 4 + uint64_t(count) * kKeySize;
    keys += uint64_t(count);
  }
  if (!ok) {
    asset::ReportDamagedFile(path);
    Reset();
    return false;
  }

  m_headerValue[0] = asset::I32(base + 8);
  m_headerValue[1] = asset::I32(base + 12);
  m_layerCnt = layers;
  m_keys.reserve(size_t(keys));
  // Keys are appended first and pointed at afterwards, so the vector never moves under a layer.
  std::vector<size_t> firstKey(static_cast<size_t>(layers));
  uint64_t pos = kHeaderSize;
  for (int32_t i = 0; i < layers; ++i) {
    StrLayer& layer = m_layers[i];
    layer.m_texCnt = asset::I32(base + pos);
    pos += 4;
    for (int32_t j = 0; j < layer.m_texCnt; ++j, pos += kNameSize)
      layer.m_texName[j] = FixedTextView(base + pos, kNameSize - 1);
    layer.m_keyCnt = asset::I32(base + pos);
    pos += 4;
    firstKey[size_t(i)] = m_keys.size();
    for (int32_t k = 0; k < layer.m_keyCnt; ++k, pos += kKeySize)
      m_keys.push_back(DecodeKey(base + pos));
  }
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
