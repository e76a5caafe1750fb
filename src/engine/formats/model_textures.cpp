// Model and effect textures through the texture cache, behind the data-name check. Each call
// holds the resource manager's lock (the texture cache's) across the look-up and the count, so a
// model loading on the model-loading thread and the main thread drawing see consistent counts.
#include "engine/formats/model_textures.h"

#include "core/file.h"
#include "core/resource_manager.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

CTexture* TakeModelTexture(const char* name, bool colorKey) {
  ResourceLock lock;
  CTexture* texture =
      name && IsSafeDataName(name) ? g_textureCache.GetTexture(name, colorKey) : &g_blankTexture;
  texture->AddRef();
  return texture;
}

void PreloadModelTexture(const char* name, bool colorKey) {
  if (name && IsSafeDataName(name)) g_textureCache.GetTexture(name, colorKey);
}

void GiveBackModelTexture(CTexture* texture) {
  if (!texture) return;
  ResourceLock lock;
  texture->Release();
  g_textureCache.RemoveIfUnused(texture);
}

CTexture* BlankModelTexture() { return &g_blankTexture; }
