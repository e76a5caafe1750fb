// TempDataFolder: a private game root for a test: files written under its "data" folder are what
// File::Open finds for their data names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_game_root.h"

namespace qftest {

class TempDataFolder : public TempGameRoot {
 public:
  TempDataFolder() { std::filesystem::create_directories(Path() / "data"); }

  // Writes `bytes` as data\<name> (name with '/' separators, e.g. "model/a.rma").
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    TempGameRoot::Write("data/" + name, bytes);
  }
  void Write(const std::string& name, const std::string& text) const {
    TempGameRoot::Write("data/" + name, text);
  }
  const std::filesystem::path& Root() const { return Path(); }
};

}  // namespace qftest
