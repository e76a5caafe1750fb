// ArchiveSet: archives searched newest first, each read through its own mapped file.
#include "core/archive_set.h"

// Keeps the process's archives in one list searched from the front, where the archive opened last
// sits. A path is hashed once into a key and tried against the archives in turn, so a newer
// archive overrides an older one, and one that fails to deliver is passed over for the next.
// Opening, reading, looking up and clearing hold the same re-entrant lock.
ArchiveSet& GetArchiveSet() {
  static ArchiveSet set;
  return set;
}

bool ArchiveSet::Open(const char* fileName) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  auto item = std::make_unique<Item>();
  item->file = std::make_unique<MappedFile>();
  item->archive = std::make_unique<Archive>();
  bool opened = item->file->Open(fileName);
  bool ok = item->archive->ReadHeader(opened ? item->file.get() : nullptr);
  m_items.insert(m_items.begin(), std::move(item));
  return ok;
}

ContentBuffer ArchiveSet::ReadFile(const char* dataPath, uint32_t* outSize) {
  if (outSize) *outSize = 0;
  HashedName key;
  if (!dataPath || !key.Set(dataPath)) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (auto& item : m_items) {
    ArchiveEntry entry;
    if (!item->archive->FindEntry(key, &entry)) continue;
    if (!item->archive->CheckEntry(entry)) continue;
    // The size is widened to 64 bits before the 8 is added, so a realSize near 4 GiB cannot wrap
    // to a tiny buffer.
    ContentBuffer buffer = AllocContentBuffer(uint64_t{entry.realSize} + 8);
    if (!buffer) continue;
    if (!item->archive->ExtractEntry(entry, buffer.get())) continue;
    if (outSize) *outSize = entry.realSize;
    return buffer;
  }
  return nullptr;
}

bool ArchiveSet::Contains(const char* dataPath) {
  HashedName key;
  if (!dataPath || !key.Set(dataPath)) return false;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (auto& item : m_items) {
    if (item->archive->FindEntry(key)) return true;
  }
  return false;
}

void ArchiveSet::Clear() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_items.clear();
}
