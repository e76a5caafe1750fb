// TempDataFolder: a private game root for a test: files written under its "data" folder are what
// File::Open finds for their data names; the previous root comes back on destruction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qftest {

class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  // Writes `bytes` as data\<name> (name with '/' separators, e.g. "model/a.rma").
  void Write(const std::string& name, const std::vector<uint8_t>& bytes);
  void Write(const std::string& name, const std::string& text);
  const std::filesystem::path& Root() const { return m_root; }

 private:
  std::filesystem::path m_root;
  std::string m_savedRoot;
};

}  // namespace qftest
