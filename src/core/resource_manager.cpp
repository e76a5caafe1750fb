// ResourceManager: type registration, cached loading with the alias retry, the alias table and the
// unload passes.
#include "core/resource_manager.h"

#include <cstdio>
#include <cstring>

#include "core/file.h"
#include "platform/clock.h"

namespace {

// The client's types in their fixed order: the index is part of each resource's identity.
struct KnownType {
  // Lower case and without the dot: GetRes and Exists compare it with the text after the last dot
  // of a name they have lowered.
  const char* extension;
  // Put before a name that does not already start with it; with an empty folder the name is the
  // whole path.
  const char* folder;
};
constexpr KnownType kKnownTypes[] = {
    {"act", "sprite\\"},
    {"rma", "model\\"},
    {"gat", ""},
    {"bmp", "texture\\"},
    {"tga", "texture\\"},
    {"jpg", "texture\\"},
    {"ebm", "..\\_tmpEmblem\\"},
    {"str", "texture\\effect\\"},
    {"gnd", ""},
    {"imf", "imf\\"},
    {"rsm", "model\\"},
    {"rsx", "model\\"},
    {"gr2", "model\\3dmob\\"},
    {"pal", "palette\\"},
    {"spr", "sprite\\"},
    {"wav", "wav\\"},
    {"rsw", ""},
};

// Counts the terminator, so the longest name GetRes and Exists accept is 127 bytes.
constexpr size_t kWorkNameSize = 128;
constexpr size_t kPathSize = 256;

}  // namespace

// The slots start without a prototype. GetTypeIndex passes over them, so files of a type cannot be
// loaded until RegisterType fills its slot.
ResourceManager::ResourceManager() {
  for (const KnownType& known : kKnownTypes) {
    Type type;
    type.extension = known.extension;
    type.folder = known.folder;
    m_types.push_back(std::move(type));
  }
}

// Frees the loaded resources only; the prototypes belong to their classes.
ResourceManager::~ResourceManager() { UnloadAll(); }

ResourceManager* GetResourceManager() {
  // Never destroyed: resources still loaded when the process ends would hand their textures and
  // meshes back to caches and a device that other files' globals may already have taken down.
  // The client's tear-down unloads them all while those are there.
  static ResourceManager* const manager = new ResourceManager;
  return manager;
}

// A null folder keeps the built-in one. For example, "gat" fills slot 2, while the first unknown
// extension is appended as 17.
int ResourceManager::RegisterType(const char* extension, const char* folder, Resource* prototype) {
  if (!extension) return -1;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (size_t i = 0; i < m_types.size(); ++i) {
    if (m_types[i].extension == extension) {
      if (m_types[i].prototype) return -1;
      m_types[i].prototype = prototype;
      if (folder) m_types[i].folder = folder;
      return static_cast<int>(i);
    }
  }
  Type type;
  type.extension = extension;
  type.folder = folder ? folder : "";
  type.prototype = prototype;
  // Appending can move the elements, so a Type reference taken earlier is stale after this.
  // Indices stay valid, because nothing is ever removed from the list.
  m_types.push_back(std::move(type));
  return static_cast<int>(m_types.size() - 1);
}

// The comparison is exact, so the caller must pass lower case. The lock is re-entrant, which lets
// GetRes and the unload pass call this while holding it.
int ResourceManager::GetTypeIndex(const char* extension) const {
  if (!extension) return -1;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (size_t i = 0; i < m_types.size(); ++i) {
    if (m_types[i].prototype && m_types[i].extension == extension) return static_cast<int>(i);
  }
  return -1;
}

// Makes the path that serves both as file name and as cache key. For the "spr" type, "shadow.spr"
// and "sprite\shadow.spr" both become "sprite\shadow.spr" and so share one cache entry. The name
// must be lowered already, as the folder test is exact.
bool ResourceManager::BuildPath(const Type& type, const char* lowerName, char* out,
                                size_t outSize) const {
  const std::string& folder = type.folder;
  bool hasFolder = std::strncmp(lowerName, folder.c_str(), folder.size()) == 0;
  int n = hasFolder ? std::snprintf(out, outSize, "%s", lowerName)
                    : std::snprintf(out, outSize, "%s%s", folder.c_str(), lowerName);
  // snprintf returns the length it needed, so a result of outSize or more means the text was cut.
  // Such a path is refused, since it could name another file.
  if (n < 0 || static_cast<size_t>(n) >= outSize) {
    out[0] = '\0';
    return false;
  }
  return true;
}

// Tries the cache, then the file, then the alias. No reference is added here: a caller that keeps
// the pointer must call AddRef, as Hold does for the shared sprites, or an unload pass may free
// it.
Resource* ResourceManager::GetRes(const char* fileName, bool reload) {
  if (!fileName) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(m_lock);

  // Over-long names are refused rather than cut: a cut name could load a different file.
  char name[kWorkNameSize];
  size_t length = std::strlen(fileName);
  if (length >= sizeof name) return nullptr;
  std::memcpy(name, fileName, length + 1);
  LowerAsciiInPlace(name);

  // The last dot decides, so "a.b.spr" is of type "spr".
  const char* dot = std::strrchr(name, '.');
  if (!dot) return nullptr;
  int index = GetTypeIndex(dot + 1);
  if (index < 0) return nullptr;
  Type& type = m_types[index];

  char path[kPathSize];
  if (!BuildPath(type, name, path, sizeof path)) return nullptr;
  HashedName key;
  if (!key.Set(path)) return nullptr;

  auto cached = type.cache.find(key);
  if (cached != type.cache.end() && !reload) {
    // Restarts the idle time that UnloadUnused measures.
    cached->second->m_lastUseTime = plat::TimeMs();
    return cached->second;
  }

  // A name that only loads through the alias table is cached under the alias path: look there
  // too, or every request for the name would load it again. A file under the name itself comes
  // first, as in the load below.
  char aliasPath[kPathSize];
  // The type stays that of the requested name, even if the alias has another extension. Under
  // reload it finds nothing, so that a fresh instance gets loaded.
  auto cachedAlias = [&]() -> Resource* {
    if (reload) return nullptr;
    std::string alias = GetAlias(name);
    HashedName aliasKey;
    if (!BuildPath(type, alias.c_str(), aliasPath, sizeof aliasPath) || !aliasKey.Set(aliasPath))
      return nullptr;
    auto hit = type.cache.find(aliasKey);
    if (hit == type.cache.end()) return nullptr;
    hit->second->m_lastUseTime = plat::TimeMs();
    return hit->second;
  };
  if (!FileExists(path)) {
    if (Resource* hit = cachedAlias()) return hit;
  }

  // The prototype is set, because GetTypeIndex returns only types that have one.
  Resource* resource = type.prototype->Clone();
  if (!resource) return nullptr;
  const char* loadedPath = path;
  if (!resource->Load(path)) {
    // Reached with a cached alias when the file exists under its own name but does not load. The
    // failed clone was never cached, so it is freed here.
    if (Resource* hit = cachedAlias()) {
      Destroy(resource);
      return hit;
    }
    // Without an alias GetAlias returns the name itself, and the same path is tried once more
    // before the load counts as failed.
    std::string alias = GetAlias(name);
    if (!BuildPath(type, alias.c_str(), aliasPath, sizeof aliasPath) ||
        !resource->Load(aliasPath)) {
      resource->OnLoadError(name);
      Destroy(resource);
      return nullptr;
    }
    loadedPath = aliasPath;
  }

  // Must come before the insertion: the name is the cache key, and Unload later finds the resource
  // by it.
  resource->m_name.Set(loadedPath);
  resource->m_typeIndex = index;
  resource->m_lastUseTime = plat::TimeMs();
  // emplace leaves an existing entry alone, so after a reload plain requests still get the older
  // instance.
  if (!type.cache.emplace(resource->m_name, resource).second) {
    // The cache keeps the resource others already hold; the fresh one is owned on the side.
    type.detached.push_back(resource);
  }
  return resource;
}

// Prepares the name as GetRes does but does not look at the alias table, and loads nothing.
bool ResourceManager::Exists(const char* fileName) {
  if (!fileName) return false;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  char name[kWorkNameSize];
  size_t length = std::strlen(fileName);
  if (length >= sizeof name) return false;
  std::memcpy(name, fileName, length + 1);
  LowerAsciiInPlace(name);
  const char* dot = std::strrchr(name, '.');
  if (!dot) return false;
  int index = GetTypeIndex(dot + 1);
  if (index < 0) return false;
  Type& type = m_types[index];
  char path[kPathSize];
  if (!BuildPath(type, name, path, sizeof path)) return false;
  HashedName key;
  if (!key.Set(path)) return false;
  auto cached = type.cache.find(key);
  if (cached != type.cache.end()) {
    cached->second->m_lastUseTime = plat::TimeMs();
    return true;
  }
  return FileExists(path);
}

void ResourceManager::Destroy(Resource* resource) {
  resource->Reset();
  delete resource;
}

// Frees the resource whatever its reference count. The pointer must still be live, since its name
// is read for the search.
void ResourceManager::Unload(Resource* resource) {
  if (!resource) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (Type& type : m_types) {
    auto it = type.cache.find(resource->m_name);
    // The name is not enough: a detached instance has the same name as the cached one, so the
    // pointers are compared too.
    if (it != type.cache.end() && it->second == resource) {
      type.cache.erase(it);
      Destroy(resource);
      return;
    }
    for (auto d = type.detached.begin(); d != type.detached.end(); ++d) {
      if (*d == resource) {
        type.detached.erase(d);
        Destroy(resource);
        return;
      }
    }
  }
}

// Frees the cached and detached resources for which the predicate is true. The caller holds the
// lock.
template <typename Pred>
void ResourceManager::UnloadWhere(Type& type, Pred pred) {
  for (auto it = type.cache.begin(); it != type.cache.end();) {
    if (pred(*it->second)) {
      Resource* resource = it->second;
      // erase returns the next entry; the iterator to the removed one can no longer be advanced.
      it = type.cache.erase(it);
      Destroy(resource);
    } else {
      ++it;
    }
  }
  for (size_t i = 0; i < type.detached.size();) {
    if (pred(*type.detached[i])) {
      Destroy(type.detached[i]);
      // The next element moves into slot i, so the index does not advance.
      type.detached.erase(type.detached.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// Ignores reference counts, so pointers still held elsewhere dangle afterwards. The types keep
// their prototypes and can load again.
void ResourceManager::UnloadAll() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (Type& type : m_types) UnloadWhere(type, [](const Resource&) { return true; });
}

// The clock is read under the lock, so no use time stamped by GetRes or Exists can be later than
// it. With a last use at 0xFFFFF000 and a clock of 0x00003000, the difference is 16384 ms and the
// resource goes; at exactly 15000 ms it stays.
void ResourceManager::UnloadUnused() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // Idle time is measured by unsigned subtraction, so it stays right across the clock's wrap and
  // in the first 15 seconds after the clock starts.
  uint32_t now = plat::TimeMs();
  for (Type& type : m_types) {
    UnloadWhere(type, [now](const Resource& r) {
      return r.m_refCount == 0 && now - r.m_lastUseTime > kIdleMs;
    });
  }
}

// Like UnloadUnused but without the idle time: a resource loaded a moment ago goes too if nobody
// has referenced it.
void ResourceManager::UnloadAllUnused() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (Type& type : m_types) {
    UnloadWhere(type, [](const Resource& r) { return r.m_refCount == 0; });
  }
}

void ResourceManager::UnloadUnusedOfType(const char* extension) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  int index = GetTypeIndex(extension);
  if (index < 0) return;
  UnloadWhere(m_types[index], [](const Resource& r) { return r.m_refCount == 0; });
}

// Detached instances count as well.
size_t ResourceManager::GetCachedCount() const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  size_t count = 0;
  for (const Type& type : m_types) count += type.cache.size() + type.detached.size();
  return count;
}

// Reads pairs of the form name#alias#. The old table is cleared first, so a file that cannot be
// opened leaves it empty. Names are stored as written, while GetRes looks them up in lower case.
void ResourceManager::LoadNameTable() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_nameTable.clear();
  File file;
  if (!file.Open("ResNameTable.txt", File::kModeRead)) return;
  const char* bytes = reinterpret_cast<const char*>(file.GetBuf());
  uint32_t size = file.GetSize();
  std::string token;
  std::string pending;
  bool hasPending = false;
  for (uint32_t i = 0; i < size; ++i) {
    char c = bytes[i];
    if (c == '\n' || c == '\r') {
      // Drops only the text since the last '#'. A pending name survives the line break, so its
      // alias may stand on the next line, and a line without '#' is ignored.
      token.clear();
    } else if (c == '#') {
      if (!hasPending) {
        // An empty token starts no pair, so a stray '#' does not shift the names and aliases after
        // it.
        if (!token.empty()) {
          pending = token;
          hasPending = true;
        }
      } else {
        m_nameTable.emplace(pending, token);  // the first definition wins
        hasPending = false;
      }
      token.clear();
    } else {
      token.push_back(c);
    }
  }
}

// Looks for the exact name first, then for a shortened form if the name has an '@'.
std::string ResourceManager::GetAlias(const char* name) const {
  if (!name) return std::string();
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  auto it = m_nameTable.find(name);
  if (it != m_nameTable.end()) return it->second;
  std::string text(name);
  size_t at = text.rfind('@');
  if (at != std::string::npos && at >= 4) {
    std::string shortened = text.substr(0, at - 4) + text.substr(at - 1);
    it = m_nameTable.find(shortened);
    if (it != m_nameTable.end()) return it->second;
  }
  // The full name is returned, not the shortened one.
  return text;
}
