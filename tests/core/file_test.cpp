// File layer: data paths, the archive/disk order chosen by g_readFolder, bounded reads and seeks,
// write mode, FileExists and the checked-name helper.
#include "core/file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/temp_game_root.h"
#include "datakit/archive_writer.h"
#include "support/message_box_script.h"

namespace {

// Built from pointer and size, so zero bytes inside the content are kept and the padding after it
// is left out.
std::string Content(const File& f) {
  return std::string(reinterpret_cast<const char*>(f.GetBuf()), f.GetSize());
}

}  // namespace

TEST(FileTest, MakeDataPath) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"texture\\a.bmp", "data\\texture\\a.bmp"},
      {"D:\\temp\\a.txt", "D:\\temp\\a.txt"},
      {"x\\D:\\temp", "D:\\temp"},
      {"texture//a.bmp", "data\\texture/a.bmp"},
      {"texture///a.bmp", "data\\texture/a.bmp"},
      {"Texture\\A.BMP", "data\\Texture\\A.BMP"},
      {"", "data\\"},
  };
  for (const Case& c : cases) {
    char out[File::kNameSize];
    ASSERT_TRUE(MakeDataPath(out, sizeof out, c.name)) << c.name;
    EXPECT_STREQ(out, c.path);
  }
  char small[16];
  EXPECT_FALSE(MakeDataPath(small, sizeof small, "0123456789a"));  // 16 bytes with the zero
  EXPECT_STREQ(small, "");
  // The 5 characters of the prefix, these 10 and the closing zero fill the 16 bytes exactly; one
  // more character is refused and leaves an empty string.
  EXPECT_TRUE(MakeDataPath(small, sizeof small, "0123456789"));
}

TEST(FileTest, ArchiveOrDiskFirstByTheReadFolderFlag) {
  TempGameRoot root;
  datakit::ArchiveWriter writer;
  writer.Add("data\\texture\\a.bmp", std::string("archive"));
  writer.Add("data\\empty.txt", std::string("archived, not empty"));
  root.Write("sdata.bxf", writer.Build());
  ASSERT_TRUE(GetArchiveSet().Open("sdata.bxf"));
  // The folder and file differ in case from the name that is opened, so on a case-sensitive disk
  // they are found only by a lookup that ignores case.
  root.Write("data/Texture/A.bmp", "disk");
  root.Write("data/only-disk.txt", "loose");
  root.Write("data/empty.txt", "");

  struct Case {
    bool readFolder;
    const char* name;
    const char* content;
  } cases[] = {
      {false, "texture\\a.bmp", "archive"},       {true, "texture\\a.bmp", "disk"},
      {false, "only-disk.txt", "loose"},          {true, "only-disk.txt", "loose"},
      {true, "empty.txt", "archived, not empty"},  // an empty loose file never counts
      {false, "TEXTURE\\A.BMP", "archive"},
  };
  for (const Case& c : cases) {
    g_readFolder = c.readFolder;
    File f;
    ASSERT_TRUE(f.Open(c.name, File::kModeRead)) << c.name;
    EXPECT_EQ(Content(f), c.content) << c.name << " " << c.readFolder;
    EXPECT_EQ(f.GetPos(), 0u);
  }
  // The flag is process-wide, so it is put back to archive first for the checks below and for
  // later tests.
  g_readFolder = false;
  File f;
  EXPECT_FALSE(f.Open("missing.txt", File::kModeRead));
  EXPECT_FALSE(f.IsOpen());
  // Archive content is followed by 8 zero bytes.
  ASSERT_TRUE(f.Open("texture\\a.bmp", File::kModeRead));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f.GetBuf()[f.GetSize() + i], 0);
}

TEST(FileTest, ReadsAndSeeksStayInsideTheContent) {
  TempGameRoot root;
  root.Write("data/ten.bin", "0123456789");
  File f;
  ASSERT_TRUE(f.Open("ten.bin", File::kModeRead));
  char buf[8] = {};
  // Origin 2 counts from the end: 10 - 2 gives position 8, where only two bytes are left to read.
  ASSERT_TRUE(f.Seek(-2, 2));
  EXPECT_EQ(f.GetPos(), 8u);
  EXPECT_FALSE(f.Read(buf, 4));  // past the end: nothing copied, position kept
  EXPECT_EQ(f.GetPos(), 8u);
  EXPECT_EQ(buf[0], 0);
  EXPECT_TRUE(f.Read(buf, 2));
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_TRUE(f.Read(buf, 0));  // zero bytes at the end
  // Origins 0, 1 and 2 are start, current position and end; 3 is refused. The rows share one open
  // file, so each starts where the last one stopped: 3, then 3 + 4 = 7, then 10 - 1 = 9. From 9 a
  // seek by -20 fails and leaves the position at the end, 10, not at 9 or 0. Unlike a failed read,
  // a failed seek can therefore move the position.
  struct Seek {
    int32_t offset;
    int origin;
    bool ok;
    uint32_t pos;
  } seeks[] = {
      {20, 0, false, 10},  {3, 0, true, 3},  {4, 1, true, 7},   {-1, 2, true, 9},
      {-20, 1, false, 10}, {0, 2, true, 10}, {1, 2, false, 10}, {5, 3, false, 10},
  };
  for (const Seek& s : seeks) {
    EXPECT_EQ(f.Seek(s.offset, s.origin), s.ok) << s.offset << "/" << s.origin;
    EXPECT_EQ(f.GetPos(), s.pos) << s.offset << "/" << s.origin;
  }
  f.Close();
  f.Close();  // a second close does nothing
  // After Close even a seek to the start fails, because there is no content left to move in.
  EXPECT_FALSE(f.Read(buf, 1));
  EXPECT_FALSE(f.Seek(0, 0));
}

TEST(FileTest, WriteModeCreatesUnderTheExplicitName) {
  TempGameRoot root;
  File f;
  EXPECT_FALSE(f.Open("Chat\\log.txt", 2));  // even modes other than 0 fail untouched
  EXPECT_FALSE(std::filesystem::exists(root.Path() / "Chat"));
  // Opening for writing does not create missing folders, as the NoSuchFolder case below shows, so
  // the folder has to exist first.
  std::filesystem::create_directories(root.Path() / "Chat");
  ASSERT_TRUE(f.Open("Chat\\log.txt", 1));
  EXPECT_STREQ(f.GetName(), "Chat\\log.txt");
  EXPECT_EQ(f.GetSize(), 0u);
  EXPECT_TRUE(f.Write("hello", 5));
  // A file open for writing can also be read back: from position 1 the four bytes are "ello".
  EXPECT_TRUE(f.Seek(1, 0));
  char buf[4] = {};
  EXPECT_TRUE(f.Read(buf, 4));
  EXPECT_EQ(std::string(buf, 4), "ello");
  f.Close();
  auto bytes = root.Read("Chat/log.txt");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
  File reader;
  EXPECT_FALSE(reader.Write("x", 1));  // not in write mode

  qftest::MessageBoxScript boxes;
  // A failed open for writing reports the path in a message box, so the expected text has to be
  // registered before the call.
  boxes.Expect("NoSuchFolder\\x.txt");
  EXPECT_FALSE(f.Open("NoSuchFolder\\x.txt", 3));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_TRUE(boxes.AllSeen());
}

TEST(FileTest, FileExistsAsksArchivesThenDisk) {
  TempGameRoot root;
  datakit::ArchiveWriter writer;
  writer.Add("data\\in-archive.txt", std::string("x"));
  root.Write("sdata.bxf", writer.Build());
  GetArchiveSet().Open("sdata.bxf");
  root.Write("data/Sub/on-disk.txt", "y");
  EXPECT_TRUE(FileExists("IN-ARCHIVE.txt"));
  EXPECT_TRUE(FileExists("sub\\on-disk.txt"));
  EXPECT_TRUE(FileExists("sub"));  // a folder counts
  EXPECT_FALSE(FileExists("nothing.txt"));
  EXPECT_FALSE(FileExists(std::string(300, 'x').c_str()));
}

TEST(FileTest, KoreanNamesOnDiskAndInArchives) {
  TempGameRoot root;
  const char name[] = "\xC7\xD1\xB1\xDB\\\xB0\xA1.txt";  // 한글\가.txt in code page 949
  // The disk name is UTF-8 while Open gets code page 949 bytes, so the file is found only if the
  // name is converted.
  root.Write("data/한글/가.txt", "disk");
  File f;
  ASSERT_TRUE(f.Open(name, File::kModeRead));
  EXPECT_EQ(Content(f), "disk");
  datakit::ArchiveWriter writer(0x101);
  writer.Add(std::string("data\\") + name, std::string("archive"));
  root.Write("sdata.bxf", writer.Build());
  GetArchiveSet().Open("sdata.bxf");
  // The same File is opened again without a Close, and its earlier disk content must be replaced
  // by the archive's.
  ASSERT_TRUE(f.Open(name, File::kModeRead));
  EXPECT_EQ(Content(f), "archive");
}

TEST(FileTest, SafeDataNames) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"texture\\a.bmp", true}, {"a..b.txt", true}, {"..x\\y", true}, {"..\\x", false},
      {"a\\..\\..\\x", false},  {"a/../x", false},  {"\\x", false},   {"/x", false},
      {"C:\\x", false},         {"a\\C:x", false},  {"", false},
  };
  // Only a path part that is exactly ".." is refused, so "a..b.txt" and "..x\y" pass. A drive
  // letter is refused even in the middle, because MakeDataPath would drop what stands before it
  // and leave the data folder.
  for (const Case& c : cases) EXPECT_EQ(IsSafeDataName(c.name), c.safe) << c.name;
}
