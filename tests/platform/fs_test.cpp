// Host file system: game paths resolved case-insensitively (A-Z) with code-page names on disk,
// refused paths, and mapped views with the test limit.
#include "platform/fs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

class FsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("qf-fs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    plat::fs::SetRoot(root_.string());
  }
  void TearDown() override {
    plat::fs::FileMapping::SetMapLimitForTest(0);
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& relative, const std::string& text) {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Host(const std::string& relative) { return (root_ / relative).string(); }
  std::filesystem::path root_;
};

}  // namespace

TEST_F(FsTest, ResolvesCaseAndCodePageNames) {
  Write("data/Texture/Grass.BMP", "x");
  Write("data/한글/가.txt", "y");
  Write("_tmpEmblem/e.ebm", "z");
  struct Case {
    const char* game;
    const char* host;
  } cases[] = {
      {"data\\texture\\grass.bmp", "data/Texture/Grass.BMP"},
      {"DATA/TEXTURE\\GRASS.bmp", "data/Texture/Grass.BMP"},
      {"data\\\xC7\xD1\xB1\xDB\\\xB0\xA1.txt", "data/한글/가.txt"},
      {"data\\..\\_tmpEmblem\\e.ebm", "_tmpEmblem/e.ebm"},
      {"data\\texture\\new.bmp", "data/Texture/new.bmp"},  // not there yet: spelling kept
  };
  for (const Case& c : cases) {
    auto host = plat::fs::HostPath(c.game);
    ASSERT_TRUE(host) << c.game;
    EXPECT_EQ(*host, Host(c.host)) << c.game;
  }
  EXPECT_TRUE(plat::fs::Exists("DATA\\TEXTURE"));
  EXPECT_FALSE(plat::fs::Exists("data\\texture\\new.bmp"));
}

// Folders unchanged for a while have their listings kept; every change to a folder (an entry
// added, removed or renamed, its times set back, the folder replaced by another) is seen at once.
TEST_F(FsTest, KeptListingsFollowEveryChangeOfTheirFolder) {
  Write("data/Sprite/Alpha.SPR", "a");
  // Only a folder unchanged for two seconds has its listing kept.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_TRUE(plat::fs::Exists("data\\sprite\\alpha.spr"));
  EXPECT_FALSE(plat::fs::Exists("data\\sprite\\beta.spr"));
  Write("data/Sprite/Beta.spr", "b");
  EXPECT_TRUE(plat::fs::Exists("data\\sprite\\BETA.SPR"));
  // A tool that copies times sets the folder's back: what it holds now is still seen.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Host("data/Sprite").c_str(), old, 0), 0);
  EXPECT_TRUE(plat::fs::Exists("data\\sprite\\beta.spr"));
  std::filesystem::rename(root_ / "data/Sprite/Alpha.SPR", root_ / "data/Sprite/Gamma.SPR");
  EXPECT_FALSE(plat::fs::Exists("data\\sprite\\alpha.spr"));
  EXPECT_TRUE(plat::fs::Exists("data\\sprite\\gamma.spr"));
  // Another folder in its place: its own entries.
  std::filesystem::rename(root_ / "data/Sprite", root_ / "data/Old");
  Write("data/Sprite/Delta.spr", "d");
  EXPECT_FALSE(plat::fs::Exists("data\\sprite\\gamma.spr"));
  EXPECT_TRUE(plat::fs::Exists("data\\sprite\\delta.spr"));
}

TEST_F(FsTest, RefusesPathsThatLeaveTheRoot) {
  for (const char* game :
       {"D:\\temp\\a.txt", "\\etc\\passwd", "/etc/passwd", "..\\x", "data\\..\\..\\x", ""}) {
    EXPECT_FALSE(plat::fs::HostPath(game)) << game;
  }
}

TEST_F(FsTest, FilesSeekLikeTheSystemAndReadAtDoesNotMove) {
  plat::fs::OsFile f;
  ASSERT_TRUE(f.CreateReadWrite("out.txt"));
  ASSERT_TRUE(f.Write("abcdef", 6));
  ASSERT_TRUE(f.Seek(-2, 2));
  char buf[4] = {};
  uint32_t got = 0;
  ASSERT_TRUE(f.Read(buf, 4, &got));
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(std::string(buf, 2), "ef");
  ASSERT_TRUE(f.ReadAt(1, buf, 3));
  EXPECT_EQ(std::string(buf, 3), "bcd");
  EXPECT_FALSE(f.ReadAt(5, buf, 3));  // past the end
  EXPECT_EQ(f.Size(), 6u);
  plat::fs::OsFile dir;
  EXPECT_FALSE(dir.OpenRead("."));  // folders are not files
}

TEST_F(FsTest, MappingHonoursTheTestLimit) {
  Write("big.bin", std::string(100000, 'q'));
  plat::fs::FileMapping m;
  ASSERT_TRUE(m.Open("big.bin"));
  EXPECT_EQ(m.Size(), 100000u);
  const uint8_t* view = m.Map(0, 100000);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[99999], 'q');
  plat::fs::FileMapping::SetMapLimitForTest(65536);
  EXPECT_EQ(m.Map(0, 100000), nullptr);
  EXPECT_NE(m.Map(plat::fs::FileMapping::Granularity(), 65536), nullptr);
  uint8_t byte = 0;
  EXPECT_TRUE(m.ReadAt(99999, &byte, 1));
  EXPECT_EQ(byte, 'q');
}
