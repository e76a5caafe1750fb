// TempGameRoot: a fresh game root folder per test (the file layer's working folder), with the
// archive set emptied and the read-folder flag cleared before and after; the previous root comes
// back on destruction.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/archive_set.h"
#include "core/file.h"
#include "platform/fs.h"

class TempGameRoot {
 public:
  TempGameRoot() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("qf-") + (info ? info->test_suite_name() : "x") + "-" +
                       (info ? info->name() : "y") + "-" + std::to_string(std::random_device{}());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    root_ = std::filesystem::temp_directory_path() / name;
    savedRoot_ = plat::fs::Root();
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    plat::fs::SetRoot(root_.string());
    GetArchiveSet().Clear();
    g_readFolder = false;
  }
  ~TempGameRoot() {
    GetArchiveSet().Clear();
    g_readFolder = false;
    plat::fs::FileMapping::SetMapLimitForTest(0);
    plat::fs::SetRoot(savedRoot_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempGameRoot(const TempGameRoot&) = delete;
  TempGameRoot& operator=(const TempGameRoot&) = delete;

  // Writes a file under the root (a '/' path in UTF-8).
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void Write(const std::string& relative, const std::string& text) const {
    Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::vector<uint8_t> Read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  const std::filesystem::path& Path() const { return root_; }

 private:
  std::filesystem::path root_;
  std::string savedRoot_;
};
