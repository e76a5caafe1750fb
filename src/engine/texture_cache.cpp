// The texture cache.
#include "engine/texture_cache.h"

#include <cstring>
#include <vector>

#include "core/resource_manager.h"
#include "engine/3d_device.h"
#include "engine/formats/bitmap_res.h"
#include "engine/texture.h"
#include "platform/clock.h"
#include "platform/heap.h"

CTextureCache g_textureCache;

namespace {
using CacheLock = ResourceLock;

CBitmapRes* GetBitmap(const char* name) {
  return dynamic_cast<CBitmapRes*>(GetResourceManager()->GetRes(name, false));
}

// The pixels live on in the texture; the bitmap is given back unless someone else holds it.
void GiveBack(CBitmapRes* bitmap) {
  if (bitmap->GetRefCount() == 0) GetResourceManager()->Unload(bitmap);
}
}  // namespace

CTextureCache::~CTextureCache() {
  // Textures still cached at exit belong to a device that is gone: only the map goes.
  m_textures.clear();
}

CTexture* CTextureCache::GetTexture(const char* name, bool colorKey) {
  if (!name) return &g_blankTexture;
  // Names that do not fit the texture's name field are refused.
  if (std::strlen(name) > kMaxNameLength) return &g_blankTexture;
  CacheLock lock;
  auto it = m_textures.find(name);
  if (it != m_textures.end()) {
    it->second->m_lastUse = plat::TimeMs();
    return it->second;
  }
  CTexture* texture = nullptr;
  if (CBitmapRes* bitmap = GetBitmap(name)) {
    int format = bitmap->m_hasAlpha ? TF_ARGB4444 : TF_ARGB1555;
    texture = CreateTexture(bitmap->m_width / g_textureDivisor, bitmap->m_height / g_textureDivisor,
                            format, nullptr);
    if (texture && texture->m_surface)
      texture->UpdateRect(0, 0, bitmap->m_width, bitmap->m_height, bitmap->GetPixels(), colorKey,
                          0);
    GiveBack(bitmap);
  } else {
    uint32_t pixel = 0;
    texture = CreateTextureFromPixels(1, 1, &pixel, TF_ARGB1555, colorKey);
  }
  if (!texture || !texture->m_surface) {
    delete texture;
    return &g_blankTexture;
  }
  texture->m_name = name;
  texture->m_lastUse = plat::TimeMs();
  m_textures.emplace(texture->m_name, texture);
  return texture;
}

void CTextureCache::RemoveIfUnused(CTexture* texture) {
  if (!texture || texture == &g_blankTexture) return;
  CacheLock lock;
  if (texture->RefCount() != 0) return;
  auto it = m_textures.find(texture->m_name);
  if (it == m_textures.end() || it->second != texture) return;
  m_textures.erase(it);
  delete texture;
}

void CTextureCache::Purge() {
  CacheLock lock;
  uint32_t now = plat::TimeMs();
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    CTexture* t = it->second;
    if (t->RefCount() == 0 && now - t->m_lastUse > kIdleMs) {
      it = m_textures.erase(it);
      delete t;
    } else {
      ++it;
    }
  }
  plat::CompactHeap();
  if (plat::gpu::DeviceCore* d = g_3dDevice.GetDevice()) d->EvictManagedTextures();
}

void CTextureCache::ReloadAll() {
  CacheLock lock;
  for (auto& [name, texture] : m_textures) {
    CBitmapRes* bitmap = GetBitmap(name.c_str());
    if (!bitmap) continue;
    // Remade with the colour-key flag it was first loaded with (dropping it would turn the
    // keyed black of model textures opaque after a quality change).
    texture->CreateSurface(bitmap->m_width / g_textureDivisor, bitmap->m_height / g_textureDivisor,
                           texture->m_format);
    texture->UpdateRect(0, 0, bitmap->m_width, bitmap->m_height, bitmap->GetPixels(),
                        texture->m_colorKey, 0);
    GiveBack(bitmap);
  }
}

void CTextureCache::DestroyAll() {
  CacheLock lock;
  for (auto& [name, texture] : m_textures) delete texture;
  m_textures.clear();
}

size_t CTextureCache::GetCount() const {
  CacheLock lock;
  return m_textures.size();
}
