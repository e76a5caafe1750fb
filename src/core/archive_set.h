// ArchiveSet: the ordered list of open archives (newest first) through which the file layer reads.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/archive.h"
#include "core/content_buffer.h"
#include "core/mapped_file.h"

class ArchiveSet {
 public:
  ArchiveSet() = default;
  ArchiveSet(const ArchiveSet&) = delete;
  ArchiveSet& operator=(const ArchiveSet&) = delete;

  // Opens an archive and puts it first; it stays in the set (empty) even when it cannot be read.
  // Returns whether its header and directory were read.
  bool Open(const char* fileName);
  // The content of `dataPath` from the first archive that delivers it: a zero-filled buffer of
  // the real size plus 8 bytes; null when none does.
  ContentBuffer ReadFile(const char* dataPath, uint32_t* outSize);
  // Whether any archive holds `dataPath`.
  bool Contains(const char* dataPath);
  // Drops every archive (tests and tools).
  void Clear();

  // Every archive from the front; use under Lock() when other threads read.
  size_t GetCount() const { return m_items.size(); }
  Archive& GetArchive(size_t index) { return *m_items[index]->archive; }

  // All archive reads are serialised by this re-entrant lock.
  std::recursive_mutex& GetLock() { return m_lock; }

 private:
  struct Item {
    std::unique_ptr<MappedFile> file;
    std::unique_ptr<Archive> archive;
  };
  std::vector<std::unique_ptr<Item>> m_items;  // front first
  std::recursive_mutex m_lock;
};

// The process's archive set.
ArchiveSet& GetArchiveSet();
