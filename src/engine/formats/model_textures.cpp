// Model and effect textures through the texture cache, behind the data-name check.
#include "engine/formats/model_textures.h"

#include "core/file.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

CTexture* TakeModelTexture(const char* name, bool colorKey) {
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
  texture->Release();
  g_textureCache.RemoveIfUnused(texture);
}

CTexture* BlankModelTexture() { return &g_blankTexture; }
