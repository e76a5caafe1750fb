// libFuzzer target for the two skill-tree table readers (skilltreeview.txt, JobInheritList.txt):
// arbitrary bytes into both, then every entry read back. Build and run with
// fuzz/run.sh skill_tree_fuzz.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "session/tables/skill_tree_tables.h"

namespace {
int32_t LengthAsId(const std::string& identifier) { return static_cast<int32_t>(identifier.size()); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::multimap<std::string, SkillTreeEntry> tree;
  ParseSkillTreeView(data, size, LengthAsId, &tree);
  // Every entry ended at an '@' of the input, and its cells came from '#'-ended tokens.
  if (tree.size() > size) __builtin_trap();
  for (const auto& [job, e] : tree)
    if (job.size() > size || e.identifier.size() > size || e.linkedPositions.size() > size)
      __builtin_trap();
  std::map<std::string, std::string> inherit;
  ParseJobInheritList(data, size, &inherit);
  for (const auto& [job, base] : inherit)
    if (job.size() + base.size() > size) __builtin_trap();
  return 0;
}
