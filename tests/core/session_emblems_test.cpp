// The session's emblem file cache: names of built-in and stored emblems, replacement of a guild's
// earlier files on save, the own guild's emblem version, and server names that would leave the
// emblem folder, with or without a double-byte lead byte before the separator, and the folder's
// bounds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/resource_manager.h"
#include "datakit/bitmap_writer.h"
#include "datakit/emblem_writer.h"
#include "engine/formats/ebm_res.h"
#include "session/session.h"
#include "support/message_box_script.h"
#include "support/temp_data_folder.h"

namespace {

namespace fs = std::filesystem;

class SessionEmblemTest : public ::testing::Test {
 protected:
  void SetUp() override { session.m_serverName = "A"; }
  void TearDown() override { GetResourceManager()->UnloadAll(); }
  fs::path Folder() const { return data.Root() / "_tmpEmblem"; }
  void Put(const std::string& name, const std::string& text) {
    fs::create_directories(Folder());
    std::ofstream(Folder() / name, std::ios::binary) << text;
  }
  std::string Contents(const std::string& name) {
    std::ifstream in(Folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Save(const std::string& bytes, int guild, int version) {
    session.SaveEmblemFile(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()),
                           guild, version);
  }

  qftest::TempDataFolder data;
  qftest::MessageBoxScript boxes;
  Session session;
};

TEST_F(SessionEmblemTest, FileNames) {
  struct Case {
    int guild, version;
    const char* name;
  } cases[] = {
      {3, 0, "..\\data\\texture\\effect\\flagGraffiti3.ebm"},
      {3, -2, "..\\data\\texture\\effect\\flagGraffiti3.ebm"},
      {12, 7, "A_12_7.ebm"},
  };
  for (const Case& c : cases) {
    std::string name;
    session.GetEmblemFileName(&name, c.guild, c.version);
    EXPECT_EQ(name, c.name);
  }
}

TEST_F(SessionEmblemTest, SaveReplacesTheGuildsEarlierFiles) {
  Put("A_12_3.ebm", "old3");
  Put("A_12_7.ebm", "old7");
  Put("A_120_1.ebm", "other guild");
  Put("B_12_3.ebm", "other server");
  fs::permissions(Folder() / "A_12_3.ebm", fs::perms::owner_read);  // read-only goes too
  Save("new7", 12, 7);
  EXPECT_FALSE(fs::exists(Folder() / "A_12_3.ebm"));
  EXPECT_EQ(Contents("A_12_7.ebm"), "new7");
  EXPECT_EQ(Contents("A_120_1.ebm"), "other guild");
  EXPECT_EQ(Contents("B_12_3.ebm"), "other server");
  EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(SessionEmblemTest, SaveMakesTheFolderAndTracksTheOwnGuild) {
  session.m_guildId = 5;
  Save("x", 6, 2);
  EXPECT_EQ(session.m_emblemVersion, 0);
  EXPECT_EQ(Contents("A_6_2.ebm"), "x");  // the folder was made
  Save("y", 5, 9);
  EXPECT_EQ(session.m_emblemVersion, 9);
}

TEST_F(SessionEmblemTest, ServerNamesStayInsideTheEmblemFolder) {
  Put("B_4_1.ebm", "other server");
  session.m_serverName = "..\\data\\*";
  Save("z", 4, 1);
  EXPECT_EQ(Contents("B_4_1.ebm"), "other server");  // the wildcard matched nothing else
  EXPECT_EQ(Contents(".._data___4_1.ebm"), "z");
  for (const auto& e : fs::recursive_directory_iterator(data.Root())) {
    if (e.is_regular_file()) {
      EXPECT_EQ(e.path().parent_path(), Folder()) << e.path();
    }
  }
  std::string name;
  session.GetEmblemFileName(&name, 4, 1);
  EXPECT_EQ(name, ".._data___4_1.ebm");
}

TEST_F(SessionEmblemTest, ALeadByteNeverShieldsASeparator) {
  struct Case {
    const char* server;
    const char* part;
  } cases[] = {
      {"\xB0\\sub", "\xB0_sub"},
      {"\xB0/sub", "\xB0_sub"},
      {"\xB0*", "\xB0_"},  // not a trail byte: judged on its own
      {"\xB0\xA1\xB0"
       "A",
       "\xB0\xA1\xB0"
       "A"},               // two characters, the second with a letter trail
      {"x\xB0", "x\xB0"},  // a lead byte at the end stays
  };
  for (const Case& c : cases) {
    session.m_serverName = c.server;
    Save("e", 4, 1);
    std::string name;
    session.GetEmblemFileName(&name, 4, 1);
    EXPECT_EQ(name, std::string(c.part) + "_4_1.ebm") << c.server;
  }
  for (const auto& e : fs::recursive_directory_iterator(data.Root())) {
    EXPECT_EQ(e.path().parent_path(), e.is_directory() ? data.Root() : Folder()) << e.path();
  }
}

// A server naming new guild ids without end cannot fill the disk: the folder keeps 512 emblems
// and 8 MiB at most, the oldest going first, the one just saved staying; other files stay.
TEST_F(SessionEmblemTest, TheFolderIsBoundedByCountAndBytesOldestFirst) {
  const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
  auto putAged = [&](const std::string& name, const std::string& text, int age) {
    Put(name, text);
    fs::last_write_time(Folder() / name, base - std::chrono::seconds(age));
  };
  for (int i = 0; i < 600; ++i) putAged("A_" + std::to_string(1000 + i) + "_1.ebm", "x", 600 - i);
  putAged("notes.txt", std::string(100, 'n'), 9999);
  Save("new", 7, 1);
  size_t ebm = 0;
  for (const auto& e : fs::directory_iterator(Folder())) ebm += e.path().extension() == ".ebm";
  EXPECT_EQ(ebm, 512u);
  EXPECT_FALSE(fs::exists(Folder() / "A_1000_1.ebm"));  // the oldest 89 went
  EXPECT_FALSE(fs::exists(Folder() / "A_1088_1.ebm"));
  EXPECT_TRUE(fs::exists(Folder() / "A_1089_1.ebm"));
  EXPECT_EQ(Contents("A_7_1.ebm"), "new");
  EXPECT_TRUE(fs::exists(Folder() / "notes.txt"));

  for (const auto& e : fs::directory_iterator(Folder())) fs::remove(e.path());
  const std::string mib(size_t{1} << 20, 'm');
  for (int i = 0; i < 9; ++i) putAged("A_" + std::to_string(2000 + i) + "_1.ebm", mib, 100 - i);
  Save(mib, 8, 1);  // 10 MiB: the two oldest go
  EXPECT_FALSE(fs::exists(Folder() / "A_2000_1.ebm"));
  EXPECT_FALSE(fs::exists(Folder() / "A_2001_1.ebm"));
  EXPECT_TRUE(fs::exists(Folder() / "A_2002_1.ebm"));
  EXPECT_TRUE(fs::exists(Folder() / "A_8_1.ebm"));
}

TEST_F(SessionEmblemTest, SavedEmblemLoadsByItsName) {
  std::vector<uint32_t> px(24 * 24, 0xFF123456u);
  auto ebm = datakit::EmblemWriter::Ebm(datakit::BitmapWriter::Bmp24(24, 24, px));
  session.SaveEmblemFile(ebm.data(), uint32_t(ebm.size()), 12, 4);
  std::string name;
  session.GetEmblemFileName(&name, 12, 4);
  auto* e = dynamic_cast<CEmblemRes*>(GetResourceManager()->GetRes(name.c_str()));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_bitmap.GetPixel(10, 10), 0xFF123456u);
}

}  // namespace
