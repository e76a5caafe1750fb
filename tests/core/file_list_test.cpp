// GetFileList and RemoveFolder in a temporary game folder: patterns, code-page names, read-only
// files, and symbolic links that must never be followed out of the tree.
#include "core/file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;

// Each test works in its own folder under the system's temporary folder. "game" is the root given
// to the file layer and "outside" is its sibling, so anything that escapes the root lands in a
// place the test can check and TearDown can delete.
class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() /
            ("qf-filelist-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was aborted may have left files under the same test name, and they would show up
    // in the listings.
    fs::remove_all(base_);
    root_ = base_ / "game";
    outside_ = base_ / "outside";
    fs::create_directories(root_);
    fs::create_directories(outside_);
    // The root is a process-wide setting, so the previous one is kept and put back for the tests
    // that follow.
    oldRoot_ = plat::fs::Root();
    plat::fs::SetRoot(root_.string());
  }
  void TearDown() override {
    plat::fs::SetRoot(oldRoot_);
    std::error_code ec;
    // Errors go into ec here and in the removal, because a throwing cleanup would hide the result
    // of the test itself.
    fs::permissions(base_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(base_, ec);
  }
  static void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the caller goes on.
    std::ofstream(p) << "x";
  }
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  fs::path base_, root_, outside_;
  std::string oldRoot_;
};

TEST_F(FileListTest, ListsEntriesByPattern) {
  Touch(root_ / "_tmpEmblem" / "a.bmp");
  Touch(root_ / "_tmpEmblem" / "B.BMP");
  Touch(root_ / "_tmpEmblem" / "c.txt");
  Touch(root_ / "_tmpEmblem" / "noext");
  // A folder whose name fits the pattern is listed like a file.
  fs::create_directories(root_ / "_tmpEmblem" / "d.bmp");
  Touch(root_ / "_tmpEmblem" / "엠블렘.bmp");
  // The name is UTF-8 on disk, but the list must return it in code page 949.
  const std::string korean = plat::codepage::Utf8ToCp("엠블렘.bmp", 949);
  struct Case {
    const char* folder;
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"_tmpEmblem\\", "*.bmp", {"B.BMP", "a.bmp", "d.bmp", korean}},
      {"_TMPEMBLEM\\", "?.txt", {"c.txt"}},
      {"_tmpEmblem\\", "*.*", {"B.BMP", "a.bmp", "c.txt", "d.bmp", "noext", korean}},
      {"_tmpEmblem\\", "*ext", {"noext"}},
      {"_tmpEmblem\\", "*.jpg", {}},
      {"missing\\", "*.*", {}},
      {"..\\outside\\", "*.*", {}},
  };
  for (const Case& c : cases) {
    // The entry already in the list must survive: GetFileList appends and does not clear. For a
    // missing folder, or one outside the root, "kept" stays the only entry.
    std::vector<std::string> list = {"kept"};
    GetFileList(list, c.folder, c.pattern);
    std::vector<std::string> expected = c.names;
    expected.push_back("kept");
    EXPECT_EQ(Sorted(list), Sorted(expected)) << c.folder << c.pattern;
  }
}

TEST_F(FileListTest, RemovesTheWholeTreeIncludingReadOnlyFiles) {
  Touch(root_ / "skin" / "a.bmp");
  Touch(root_ / "skin" / "sub" / "deep" / "b.bmp");
  Touch(root_ / "skin" / "sub" / "ro.txt");
  fs::permissions(root_ / "skin" / "sub" / "ro.txt", fs::perms::owner_read);
  Touch(root_ / "keep.txt");
  RemoveFolder("skin");
  EXPECT_FALSE(fs::exists(root_ / "skin"));
  EXPECT_TRUE(fs::exists(root_ / "keep.txt"));
  RemoveFolder("skin");  // already gone: nothing happens
  // An empty name must not be taken as the game folder itself, which would delete keep.txt.
  RemoveFolder("");
  EXPECT_TRUE(fs::exists(root_ / "keep.txt"));
}

TEST_F(FileListTest, NeverFollowsSymbolicLinksOutOfTheTree) {
  Touch(outside_ / "precious.txt");
  Touch(outside_ / "dir" / "inner.txt");
  Touch(root_ / "tmp" / "own.txt");
  fs::create_directory_symlink(outside_ / "dir", root_ / "tmp" / "linkdir");
  fs::create_symlink(outside_ / "precious.txt", root_ / "tmp" / "linkfile");
  fs::create_directory_symlink(outside_, root_ / "toplink");
  RemoveFolder("tmp");
  // symlink_status looks at the entry itself, so even a dangling link left under this name would
  // count as still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "tmp")));
  EXPECT_TRUE(fs::exists(outside_ / "precious.txt"));
  EXPECT_TRUE(fs::exists(outside_ / "dir" / "inner.txt"));
  // A folder path that is itself a link is not followed either.
  RemoveFolder("toplink");
  EXPECT_TRUE(fs::exists(outside_ / "precious.txt"));
  EXPECT_TRUE(fs::exists(outside_ / "dir" / "inner.txt"));
  // Nor may a path climb out of the game folder.
  RemoveFolder("..\\outside");
  EXPECT_TRUE(fs::exists(outside_ / "precious.txt"));
}

TEST_F(FileListTest, OverlongPathIsRefused) {
  Touch(root_ / "x" / "f.txt");
  // The path has 2 + 2100 + 6 = 2108 characters. Resolved step by step it would climb from the
  // long name to x and then to the game folder, so a cut or resolved version could delete far more
  // than x.
  RemoveFolder("x\\" + std::string(2100, 'a') + "\\..\\..");
  EXPECT_TRUE(fs::exists(root_ / "x" / "f.txt"));
}

}  // namespace
