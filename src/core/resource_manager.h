// ResourceManager: hands out shared resources by file name, one cache per registered type, with
// aliases from "ResNameTable.txt" and the idle-purge passes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/hashed_name.h"
#include "core/resource.h"

class ResourceManager {
 public:
  // Resources idle longer than this (and unreferenced) are freed by UnloadUnused.
  static constexpr uint32_t kIdleMs = 15000;

  ResourceManager();
  ~ResourceManager();
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Registers a type. The manager knows the seventeen extensions of the client in their fixed
  // order from the start (so their indices never depend on static construction order); registering
  // one of them fills its prototype and keeps its index. Any other extension gets the next index.
  // Returns the type index, or -1 when the extension already has a prototype.
  int RegisterType(const char* extension, const char* folder, Resource* prototype);

  // The resource for `fileName` (relative to its type's folder, or already starting with it), or
  // null. With `reload` a fresh instance is always loaded. The result stays owned by the manager.
  Resource* GetRes(const char* fileName, bool reload = false);
  // Whether the resource is cached (stamping its use time) or its file exists.
  bool Exists(const char* fileName);

  void Unload(Resource* resource);
  void UnloadAll();
  // Frees every unreferenced resource idle for more than kIdleMs.
  void UnloadUnused();
  void UnloadAllUnused();
  void UnloadUnusedOfType(const char* extension);

  void LoadNameTable();
  // The alias of `name`, or `name` itself.
  std::string GetAlias(const char* name) const;

  // The manager's re-entrant lock, shared with the texture cache.
  void Lock() { m_lock.lock(); }
  void Unlock() { m_lock.unlock(); }

  // The type index of an extension with a prototype, or -1.
  int GetTypeIndex(const char* extension) const;
  // How many resources the caches hold (tests and diagnostics).
  size_t GetCachedCount() const;

 private:
  struct Type {
    std::string extension;
    std::string folder;
    Resource* prototype = nullptr;  // not owned: a static object of its class
    std::map<HashedName, Resource*> cache;
    // Fresh instances of reloads whose name was already cached: owned here so they are freed by
    // the same passes instead of leaking.
    std::vector<Resource*> detached;
  };

  bool BuildPath(const Type& type, const char* lowerName, char* out, size_t outSize) const;
  template <typename Pred>
  void UnloadWhere(Type& type, Pred pred);
  static void Destroy(Resource* resource);

  std::vector<Type> m_types;
  mutable std::recursive_mutex m_lock;
  std::map<std::string, std::string> m_nameTable;
};

// The single manager, created on first use and kept to the end of the process.
ResourceManager* GetResourceManager();

// Holds the single manager's lock (shared with the texture cache) for a scope.
class ResourceLock {
 public:
  ResourceLock() { GetResourceManager()->Lock(); }
  ~ResourceLock() { GetResourceManager()->Unlock(); }
  ResourceLock(const ResourceLock&) = delete;
  ResourceLock& operator=(const ResourceLock&) = delete;
};
