// The bxf tool end to end: pack a folder of a few thousand files, list and extract it through the
// client's reader, and report truncated or bit-flipped archives by name with a non-zero exit and
// no crash (the sanitizer build runs this too), and names that would drive a terminal shown
// escaped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "core/archive_format.h"
#include "datakit/archive_writer.h"

namespace stdfs = std::filesystem;

namespace {

struct Result {
  // Stays -1 when the shell could not run the command, which ExpectClean reports as a failure.
  int rc = -1;
  std::string out, err;
};

std::string ReadText(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class BxfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("QUILLFEN_BUILD_DIR");
    tool_ = stdfs::path(build ? build : ".") / "bxf";
    if (!stdfs::exists(tool_)) GTEST_SKIP() << "bxf not built at " << tool_;
    dir_ = stdfs::temp_directory_path() / ("qf-bxf-" + std::to_string(std::random_device{}()));
    stdfs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // SetUp may skip before choosing a folder, and TearDown still runs then; the empty path marks
    // that case.
    if (!dir_.empty()) stdfs::remove_all(dir_, ec);
  }
  Result Run(const std::string& args) {
    // The closing echo saves the tool's exit code and ends the shell with 0, so a failing tool
    // does not look like a failed system call. A tool killed by a signal is recorded as 128 plus
    // the signal number, for example 139 for signal 11.
    std::string cmd = "cd '" + dir_.string() + "' && '" + tool_.string() + "' " + args +
                      " >out.txt 2>err.txt; echo $? >rc.txt";
    Result r;
    if (std::system(cmd.c_str()) != 0) return r;
    r.rc = std::atoi(ReadText(dir_ / "rc.txt").c_str());
    r.out = ReadText(dir_ / "out.txt");
    r.err = ReadText(dir_ / "err.txt");
    return r;
  }
  void WriteFile(const stdfs::path& p, const std::string& bytes) {
    stdfs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // Fails when the tool crashed or a sanitizer spoke.
  static void ExpectClean(const Result& r, const std::string& what) {
    EXPECT_GE(r.rc, 0) << what;
    EXPECT_LT(r.rc, 128) << what << ": killed by a signal\n" << r.err;
    // A sanitizer can end the program with an ordinary exit code below 128, so its report is
    // looked for in the error text.
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << what << "\n" << r.err;
  }
  stdfs::path tool_, dir_;
};

}  // namespace

TEST_F(BxfTest, PacksListsAndExtractsThousandsOfFiles) {
  std::mt19937 rng(11);
  const int kFiles = 3000;
  // The fixed seed gives the same files each run. Thirty of the 3000 names are Korean, the rest
  // spread over 37 folders; sizes run from 0 to 2999 bytes.
  for (int i = 0; i < kFiles; ++i) {
    std::string name = i % 100 == 0 ? "data/한글/가" + std::to_string(i) + ".txt"
                                    : "data/t" + std::to_string(i % 37) + "/f" + std::to_string(i);
    std::string content(rng() % 3000, '\0');
    // Two files in three hold just three letters and compress well; the others hold random bytes
    // that hardly compress.
    for (char& c : content) c = static_cast<char>(i % 3 ? 'a' + rng() % 3 : rng());
    WriteFile(dir_ / "in" / name, content);
  }
  WriteFile(dir_ / "in/data/empty.txt", "");
  for (const char* form : {"", "--old", "--old=0x100"}) {
    Result pack = Run(std::string("pack in a.bxf ") + form);
    ASSERT_EQ(pack.rc, 0) << pack.err;
    Result list = Run("list a.bxf");
    ASSERT_EQ(list.rc, 0) << list.err;
    // One line per entry: the 3000 files and the empty one make 3001.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), kFiles + 1);
    EXPECT_NE(list.out.find("data\\한글\\가100.txt"), std::string::npos);
    // Files left by the previous form could otherwise hide a failed extraction.
    stdfs::remove_all(dir_ / "out");
    Result extract = Run("extract a.bxf out");
    ASSERT_EQ(extract.rc, 0) << extract.err;
    int compared = 0;
    for (auto& e : stdfs::recursive_directory_iterator(dir_ / "in")) {
      if (!e.is_regular_file()) continue;
      stdfs::path rel = stdfs::relative(e.path(), dir_ / "in");
      // Extracted files are looked up in lower case; the unsigned cast keeps the bytes of Korean
      // names in tolower's valid range.
      std::string lower = rel.generic_string();
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ASSERT_EQ(ReadText(e.path()), ReadText(dir_ / "out" / lower)) << rel;
      ++compared;
    }
    EXPECT_EQ(compared, kFiles + 1);
    Result one = Run("extract a.bxf single data/한글/가200.txt");
    ASSERT_EQ(one.rc, 0) << one.err;
    EXPECT_TRUE(stdfs::exists(dir_ / "single/data/한글/가200.txt"));
    Result missing = Run("extract a.bxf single data/none.txt");
    EXPECT_NE(missing.rc, 0);
    EXPECT_NE(missing.err.find("data\\none.txt"), std::string::npos) << missing.err;
  }
}

TEST_F(BxfTest, DamagedArchivesAreReportedByName) {
  std::mt19937 rng(5);
  for (int i = 0; i < 40; ++i) {
    std::string content(2000 + rng() % 5000, '\0');
    for (char& c : content) c = static_cast<char>('a' + rng() % 4);
    WriteFile(dir_ / ("in/data/e" + std::to_string(i) + ".txt"), content);
  }
  ASSERT_EQ(Run("pack in good.bxf").rc, 0);
  const std::string good = ReadText(dir_ / "good.bxf");

  // Truncations lose the directory (which comes last): the archive is refused by name.
  for (size_t keep :
       {size_t{0}, size_t{20}, size_t{bxf::kHeaderSize}, good.size() / 2, good.size() - 1}) {
    WriteFile(dir_ / "cut.bxf", good.substr(0, keep));
    for (const char* cmd : {"list cut.bxf", "extract cut.bxf out"}) {
      Result r = Run(cmd);
      ExpectClean(r, cmd);
      EXPECT_NE(r.rc, 0) << cmd << " keep " << keep;
      EXPECT_NE(r.err.find("cut.bxf"), std::string::npos) << r.err;
    }
  }
  // A flipped bit in the first entry's stream: extraction fails naming the entry.
  {
    std::string bytes = good;
    // The contents are at least 2000 bytes of four mixed letters, too much to pack into 40 bytes,
    // so this offset lies within the first stream.
    bytes[bxf::kHeaderSize + 40] ^= 0x10;
    WriteFile(dir_ / "flip.bxf", bytes);
    Result r = Run("extract flip.bxf out");
    ExpectClean(r, "flipped entry");
    EXPECT_NE(r.rc, 0);
    // Which entry comes first is left open, so only the start shared by all 40 names is matched.
    EXPECT_NE(r.err.find("flip.bxf: entry data\\e"), std::string::npos) << r.err;
  }
  // Flips anywhere never crash the reader.
  for (int i = 0; i < 60; ++i) {
    // Each round starts from the intact archive, so exactly one bit differs. Success and an
    // orderly failure are both accepted, since a flip may land where listing does not notice it.
    std::string bytes = good;
    size_t at = rng() % bytes.size();
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (rng() % 8)));
    WriteFile(dir_ / "any.bxf", bytes);
    ExpectClean(Run("list any.bxf"), "list at " + std::to_string(at));
    ExpectClean(Run("extract any.bxf out"), "extract at " + std::to_string(at));
  }
}

TEST_F(BxfTest, NamesAreShownWithControlsAndInvalidBytesEscaped) {
  datakit::ArchiveWriter writer(0x200);
  writer.Add("data\\\x1b[2j\x1b]0;owned\x07title.txt", std::string("a"));
  writer.Add("data\\bad\xff\x80\xb0.txt", std::string("b"));
  // These two bytes are 가 in the Korean code page, and the listing must show it in UTF-8, not
  // escaped.
  writer.Add("data\\\xb0\xa1ok.txt", std::string("c"));
  // The name climbs out of the target folder: listing it succeeds, while extraction is expected to
  // report it as unsafe.
  writer.Add("..\\\x1b[31mout.txt", std::string("d"));
  ASSERT_TRUE(writer.WriteFile((dir_ / "evil.bxf").string()));

  Result list = Run("list evil.bxf");
  ExpectClean(list, "list");
  EXPECT_EQ(list.rc, 0) << list.err;
  // The first backslash is the separator, the second starts the visible escape; the tab after the
  // name proves it is shown to its end.
  EXPECT_NE(list.out.find("data\\\\x1b[2j\\x1b]0;owned\\x07title.txt\t"), std::string::npos)
      << list.out;
  EXPECT_NE(list.out.find("data\\bad\\xff\\x80\\xb0.txt\t"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("data\\가ok.txt\t"), std::string::npos) << list.out;
  Result extract = Run("extract evil.bxf out");
  ExpectClean(extract, "extract");
  EXPECT_NE(extract.err.find("entry ..\\\\x1b[31mout.txt: unsafe name"), std::string::npos)
      << extract.err;
  for (const Result* r : {&list, &extract}) {
    for (char c : r->out + r->err) {
      // Where char is signed, UTF-8 bytes are negative; without the test for c >= 0 the Korean
      // letters would count as control characters.
      EXPECT_FALSE((c >= 0 && c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) << int(c);
    }
  }
}
