// Resource: the base of every asset the resource manager hands out by file name.
#pragma once

#include <cstdint>

#include "core/hashed_name.h"

class Resource {
 public:
  Resource() = default;
  virtual ~Resource() = default;
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  // Builds the resource from a file's bytes; the base cannot and returns false.
  virtual bool LoadFromMemory(const char* name, const uint8_t* bytes, uint32_t size);
  // A new, empty instance of the same class (the manager owns it).
  virtual Resource* Clone() = 0;
  // Loads from the data path `path` through the file layer.
  virtual bool Load(const char* path) = 0;
  // Releases what was loaded; called before deletion.
  virtual void Reset() {}
  // Reports a file that could not be loaded: "ResourceError : Can't find file %s\n" in the
  // "Error" box.
  virtual void OnLoadError(const char* name);

  // Plain counters for holders on the main thread: AddRef returns the new count; Release stamps
  // the last-use time and decrements (it never deletes).
  int32_t AddRef() { return ++m_refCount; }
  void Release();
  const char* GetName() const { return m_name.name; }

  int32_t GetRefCount() const { return m_refCount; }
  uint32_t GetLastUseTime() const { return m_lastUseTime; }
  int32_t GetTypeIndex() const { return m_typeIndex; }
  const HashedName& GetHashedName() const { return m_name; }

 private:
  friend class ResourceManager;
  int32_t m_refCount = 0;
  uint32_t m_lastUseTime = 0;
  int32_t m_typeIndex = -1;
  HashedName m_name;
};
