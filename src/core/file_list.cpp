// GetFileList and RemoveFolder over the platform's folder services.
#include "core/file_list.h"

#include "platform/folder.h"

namespace {
constexpr size_t kMaxPathLength = 2047;
}

void GetFileList(std::vector<std::string>& list, const std::string& folder,
                 const std::string& pattern) {
  const std::string search = folder + pattern;
  const size_t cut = search.find_last_of("\\/");
  const std::string dir = cut == std::string::npos ? "." : search.substr(0, cut + 1);
  const std::string wildcard = cut == std::string::npos ? search : search.substr(cut + 1);
  for (std::string& name : plat::fs::FindEntries(dir, wildcard)) list.push_back(std::move(name));
}

void RemoveFolder(const std::string& path) {
  // An empty or over-long path returns before anything is deleted.
  if (path.empty() || path.size() > kMaxPathLength) return;
  plat::fs::RemoveTree(path);
}
