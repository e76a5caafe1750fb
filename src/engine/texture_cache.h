// CTextureCache: image textures shared by exact file name, loaded through the resource manager
// as bitmap resources; never fails a request (a missing file gives a cached 1x1 transparent
// texture, a texture that cannot be made the blank texture). Every operation runs under the
// resource manager's re-entrant lock.
#pragma once

#include <cstddef>
#include <map>
#include <string>

class CTexture;

class CTextureCache {
 public:
  static constexpr uint32_t kIdleMs = 15000;
  static constexpr size_t kMaxNameLength = 255;

  ~CTextureCache();
  CTexture* GetTexture(const char* name, bool colorKey);
  void RemoveIfUnused(CTexture* texture);
  void Purge();
  void ReloadAll();
  void DestroyAll();
  size_t GetCount() const;

 private:
  // Names compare byte by byte as unsigned characters.
  std::map<std::string, CTexture*> m_textures;
};

extern CTextureCache g_textureCache;
