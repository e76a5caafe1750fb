// Settings store: key semantics, value types, the text file round trip, bad-file handling (files
// that are no settings file, a byte-order mark) and the removal of interrupted saves' leftovers.
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/message_box_script.h"

namespace {

namespace fs = std::filesystem;
// The path carries no hive. Keys opened through SettingsKey land under HKEY_LOCAL_MACHINE, as the
// round-trip test sees in the saved file.
constexpr const char* kBase = "Software\\Brannox Soft\\Quillfen";

// Gives each test an empty store with no file path and installs it as the one SettingsKey works
// on. TearDown uninstalls it while memory_ still exists, because the fixture's members are
// destroyed only after TearDown.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::UseSettingsStore(&memory_); }
  void TearDown() override { plat::UseSettingsStore(nullptr); }
  plat::SettingsStore memory_;
};

TEST_F(SettingsTest, OpenFailsUntilCreatedAndNamesFoldAToZ) {
  EXPECT_FALSE(plat::SettingsKey::Open(kBase));
  {
    auto option = plat::SettingsKey::Create(std::string(kBase) + "\\Option");
    ASSERT_TRUE(option);
    EXPECT_TRUE(option->SetDword("window_left", 17));
  }
  // Creating a subkey makes its parents; names compare without regard to A-Z case.
  auto base = plat::SettingsKey::Open("SOFTWARE\\brannox soft\\QUILLFEN");
  ASSERT_TRUE(base);
  auto option = plat::SettingsKey::Open("software\\Brannox Soft\\Quillfen\\OPTION");
  ASSERT_TRUE(option);
  uint32_t v = 0;
  EXPECT_TRUE(option->QueryDword("WINDOW_LEFT", v));
  EXPECT_EQ(17u, v);
  // Other bytes are not folded (code-page text stays distinct).
  EXPECT_FALSE(plat::SettingsKey::Open("Software\\Brannox Soft\\Quillfen\\\xC3\x89"));
  // The two names differ by 0x20 in their last byte, the same distance as between 'A' and 'a', so
  // folding that went beyond A-Z would make the second open succeed.
  EXPECT_TRUE(plat::SettingsKey::Create("Software\\\xC3\xA9"));
  EXPECT_FALSE(plat::SettingsKey::Open("Software\\\xC3\x89"));
  // Empty components are refused.
  EXPECT_FALSE(plat::SettingsKey::Create("Software\\\\X"));
  EXPECT_FALSE(plat::SettingsKey::Create(""));
  EXPECT_TRUE(base->SetDword("WIDTH", 1024));
  EXPECT_TRUE(base->QueryDword("width", v));
  EXPECT_EQ(1024u, v);
}

// Deleting a key takes the keys below it but not a sibling whose name merely starts the same.
TEST_F(SettingsTest, DeleteTakesTheKeyAndItsSubkeysOnly) {
  const std::string mark = std::string(kBase) + "\\Mark";
  ASSERT_TRUE(plat::SettingsKey::Create(mark + "\\a\\deep"));
  ASSERT_TRUE(plat::SettingsKey::Create(mark + "\\ab"));
  // The upper-case name must still match "a". The sibling "ab" also starts with the text of the
  // deleted path, so the match has to stop at a separator or at the end of the name.
  EXPECT_TRUE(plat::SettingsKey::Delete(mark + "\\A"));
  EXPECT_FALSE(plat::SettingsKey::Open(mark + "\\a"));
  EXPECT_FALSE(plat::SettingsKey::Open(mark + "\\a\\deep"));
  EXPECT_TRUE(plat::SettingsKey::Open(mark + "\\ab"));
  EXPECT_TRUE(plat::SettingsKey::Open(mark));
  EXPECT_FALSE(plat::SettingsKey::Delete(mark + "\\a")) << "already gone";
}

TEST_F(SettingsTest, ValueTypesAndBufferSizes) {
  auto key = plat::SettingsKey::Create(kBase);
  ASSERT_TRUE(key);
  const uint8_t guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFF};
  // The top bit is set, so the value comes back equal only if all 32 bits are kept as unsigned.
  ASSERT_TRUE(key->SetDword("SOUNDMODE", 0xDEADBEEF));
  ASSERT_TRUE(key->SetString("PROVIDERNAME", "Fast 2D"));
  ASSERT_TRUE(key->SetBinary("GUIDDEVICE", guid, 16));

  uint32_t d = 7;
  EXPECT_TRUE(key->QueryDword("SOUNDMODE", d));
  EXPECT_EQ(0xDEADBEEFu, d);
  // A value of another type, or a missing one, fails and leaves the output alone.
  d = 7;
  EXPECT_FALSE(key->QueryDword("PROVIDERNAME", d));
  EXPECT_FALSE(key->QueryDword("MISSING", d));
  EXPECT_EQ(7u, d);

  // Strings: the size counts the terminator; one byte short fails and reports the need.
  char buf[8];
  // The size goes in as the buffer's capacity and comes out as the bytes needed: seven characters
  // of "Fast 2D" plus the terminator make 8.
  uint32_t size = 7;
  EXPECT_FALSE(key->QueryString("PROVIDERNAME", buf, size));
  EXPECT_EQ(8u, size);
  size = 8;
  ASSERT_TRUE(key->QueryString("PROVIDERNAME", buf, size));
  EXPECT_STREQ("Fast 2D", buf);
  EXPECT_EQ(8u, size);

  uint8_t out[16] = {};
  size = 15;
  EXPECT_FALSE(key->QueryBinary("GUIDDEVICE", out, size));
  // Set again before the retry, because a failed query may change the size, as the string case
  // above shows.
  size = 16;
  ASSERT_TRUE(key->QueryBinary("GUIDDEVICE", out, size));
  EXPECT_EQ(0, std::memcmp(guid, out, 16));

  // Rewriting changes the type; a zero byte ends a string.
  ASSERT_TRUE(key->SetString("SOUNDMODE", std::string_view("ab\0cd", 5)));
  std::string s;
  EXPECT_TRUE(key->QueryString("soundmode", s));
  EXPECT_EQ("ab", s);
  EXPECT_FALSE(key->QueryDword("SOUNDMODE", d));
}

// Gives each test a directory of its own for stores backed by a real file. The path lies in a
// "sub" directory that does not exist yet, so a first save has to create it.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/qf-settings-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    path_ = dir_ + "/sub/settings.reg";
  }
  void TearDown() override {
    // Several tests leave the installed pointer set to a store local to their body, so it is
    // cleared here before another test can open a key.
    plat::UseSettingsStore(nullptr);
    fs::remove_all(dir_);
  }
  static std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void WriteFile(const std::string& p, const std::string& text) {
    fs::create_directories(fs::path(p).parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is on disk when the
    // function returns.
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string dir_, path_;
};

TEST_F(SettingsFileTest, RoundTripKeepsBytesExactly) {
  // Mixes bytes that the text format must escape or carry untouched: non-ASCII bytes, quotes, a
  // backslash, a tab, a line break and control characters.
  const std::string odd = "\xB1\xE2 \"q\" back\\slash\ttab\n\x7F\x01~";
  {
    plat::SettingsStore store(path_);
    plat::UseSettingsStore(&store);
    auto key = plat::SettingsKey::Create(std::string(kBase) + "\\Option");
    ASSERT_TRUE(key);
    key->SetString("SKINNAME", odd);
    key->SetString("Empty", "");
    key->SetDword("streamVolume", 100);
    key->SetBinary("blob", "\x00\xFF", 2);
    key->SetBinary("none", nullptr, 0);
    key->Close();  // saved here
    plat::UseSettingsStore(nullptr);
  }
  // Human-readable, and no temporary file left behind.
  std::string text = ReadFile(path_);
  EXPECT_NE(std::string::npos,
            text.find("[HKEY_LOCAL_MACHINE\\Software\\Brannox Soft\\Quillfen\\Option]"));
  // 100 is 0x64, padded to eight hex digits.
  EXPECT_NE(std::string::npos, text.find("\"streamVolume\"=dword:00000064"));
  EXPECT_NE(std::string::npos, text.find("\"blob\"=hex:00,ff"));
  for (auto& e : fs::directory_iterator(fs::path(path_).parent_path()))
    EXPECT_EQ("settings.reg", e.path().filename().string());

  // A new store on the same path holds nothing in memory, so the values checked below can come
  // only from the file.
  plat::SettingsStore again(path_);
  plat::UseSettingsStore(&again);
  auto key = plat::SettingsKey::Open(std::string(kBase) + "\\option");
  ASSERT_TRUE(key);
  std::string s;
  ASSERT_TRUE(key->QueryString("skinname", s));
  EXPECT_EQ(odd, s);
  ASSERT_TRUE(key->QueryString("EMPTY", s));
  EXPECT_EQ("", s);
  uint32_t d = 0;
  EXPECT_TRUE(key->QueryDword("STREAMVOLUME", d));
  EXPECT_EQ(100u, d);
  uint8_t b[2] = {9, 9};
  uint32_t size = 2;
  ASSERT_TRUE(key->QueryBinary("blob", b, size));
  EXPECT_EQ(0, b[0]);
  EXPECT_EQ(0xFF, b[1]);
  size = 4;
  EXPECT_TRUE(key->QueryBinary("none", b, size));
  // An empty value is still a value: the query succeeds and sets the size to 0.
  EXPECT_EQ(0u, size);
  // Only Option was created by name; its parent must exist after the reload too.
  EXPECT_TRUE(plat::SettingsKey::Open(kBase));
}

// Another program (the settings program) rewriting the file is seen at the next open.
TEST_F(SettingsFileTest, PicksUpAnotherProgramsRewrite) {
  plat::SettingsStore store(path_);
  plat::UseSettingsStore(&store);
  // This first use happens while there is no file. The later open therefore succeeds only if the
  // store looks at the file again.
  EXPECT_FALSE(plat::SettingsKey::Open(kBase));
  {
    // A second store on the same path plays the other program; its change reaches the first store
    // only through the file that Flush writes.
    plat::SettingsStore other(path_);
    ASSERT_TRUE(other.CreateKey(plat::Hive::kLocalMachine, kBase));
    uint32_t w = 800;
    ASSERT_TRUE(
        other.Set(plat::Hive::kLocalMachine, kBase, "WIDTH", plat::ValueType::kDword, &w, 4));
    ASSERT_TRUE(other.Flush());
  }
  auto key = plat::SettingsKey::Open(kBase);
  ASSERT_TRUE(key);
  uint32_t w = 0;
  EXPECT_TRUE(key->QueryDword("WIDTH", w));
  EXPECT_EQ(800u, w);
}

TEST_F(SettingsFileTest, BadFileIsKeptAsideNeverOverwrittenAndToldOnce) {
  WriteFile(path_, "[HKEY_LOCAL_MACHINE\\Software]\ngarbage line\n");
  // Occupies the first name for set-aside files, so the one above has to go to ".bad1" and the
  // next to ".bad2".
  WriteFile(path_ + ".bad", "an older bad file");
  qftest::MessageBoxScript boxes;
  boxes.Expect("could not be read");
  {
    plat::SettingsStore store(path_);
    plat::UseSettingsStore(&store);
    EXPECT_FALSE(plat::SettingsKey::Open("Software"));  // defaults: empty
    auto key = plat::SettingsKey::Create(kBase);
    ASSERT_TRUE(key);
    key->SetDword("WIDTH", 640);
  }
  EXPECT_EQ("an older bad file", ReadFile(path_ + ".bad"));
  EXPECT_EQ("[HKEY_LOCAL_MACHINE\\Software]\ngarbage line\n", ReadFile(path_ + ".bad1"));
  // The key closes before its store at the end of the block, so the save is complete here; 640 is
  // 0x280.
  EXPECT_NE(std::string::npos, ReadFile(path_).find("\"WIDTH\"=dword:00000280"));
  // A second bad file in the same run is kept aside as well, without another box.
  WriteFile(path_, "\"x\"=dword:1\n");
  // Never installed with UseSettingsStore: KeyExists on the store itself is enough to make it load
  // the file, which is bad because a value stands before any key line.
  plat::SettingsStore store(path_);
  EXPECT_FALSE(store.KeyExists(plat::Hive::kLocalMachine, "Software"));
  EXPECT_TRUE(fs::exists(path_ + ".bad2"));
  EXPECT_EQ(1u, boxes.Calls().size());
}

// What is no settings file (a FIFO, a device, a huge file) is never read: it is kept aside, the
// defaults are used, the notice says why, and the next save writes a proper file.
TEST_F(SettingsFileTest, FilesThatAreNoSettingsFileAreKeptAsideUnread) {
  // Here "make" puts the odd file at the settings path, "kept" is the type the set-aside entry
  // must have, and "why" is text the message box must contain.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    fs::file_type kept;
    const char* why;
  } cases[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       fs::file_type::fifo, "It is no regular file."},
      {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       fs::file_type::symlink, "It is no regular file."},
      {"17 MiB file",
       [](const std::string& p) {
         std::ofstream out(p);
         out << "[HKEY_LOCAL_MACHINE\\Software]\n\"BIG\"=hex:";
         // Writes 6 Mi byte values of three characters each, the last without its comma, which
         // comes to 18 MiB less one. The text is well formed, so only its size can get it refused.
         for (int i = 0; i < (6 << 20) - 1; ++i) out << "00,";
         out << "00\n";  // a valid file of 18 MiB
       },
       fs::file_type::regular, "It is larger than the 16 MiB a settings file may have."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's ".bad" as well; if it stayed, this case's file would get another
    // name and the type check below would look at the old one.
    fs::remove_all(dir_ + "/sub");
    fs::create_directories(dir_ + "/sub");
    c.make(path_);
    // The notice appears once per run, so it is rearmed for each case.
    plat::ResetBadSettingsNoticeForTest();
    qftest::MessageBoxScript boxes;
    boxes.Expect(c.why);
    {
      plat::SettingsStore store(path_);
      // Triggers the load. Reading would hang on a FIFO without a writer and never reach an end on
      // /dev/zero, so the type has to be checked first.
      EXPECT_FALSE(store.KeyExists(plat::Hive::kLocalMachine, "Software"));
      ASSERT_TRUE(store.CreateKey(plat::Hive::kLocalMachine, kBase));
      EXPECT_TRUE(store.Flush());
    }
    // symlink_status does not follow links, so this shows that the link itself was moved, and the
    // next check that the save made a new file instead of writing through a link.
    EXPECT_EQ(fs::symlink_status(path_ + ".bad").type(), c.kept);
    EXPECT_EQ(fs::symlink_status(path_).type(), fs::file_type::regular);
    EXPECT_NE(ReadFile(path_).find("Quillfen]"), std::string::npos);
    EXPECT_EQ(boxes.Calls().size(), 1u);
  }
}

TEST_F(SettingsFileTest, AByteOrderMarkIsAccepted) {
  // EF BB BF is the UTF-8 byte-order mark; 0x320 is 800.
  WriteFile(path_, "\xEF\xBB\xBF[HKEY_LOCAL_MACHINE\\Software]\r\n\"WIDTH\"=dword:00000320\r\n");
  plat::SettingsStore store(path_);
  uint32_t width = 0, size = sizeof width;
  EXPECT_TRUE(store.Query(plat::Hive::kLocalMachine, "Software", "WIDTH", nullptr, &width, &size));
  EXPECT_EQ(width, 800u);
  EXPECT_FALSE(fs::exists(path_ + ".bad"));
}

// Saves interrupted by a kill leave "settings.reg.tmp<pid>"; the first use removes those of
// processes that are gone, and nothing else.
TEST_F(SettingsFileTest, StaleTemporaryFilesAreRemovedOnFirstUse) {
  // Yields a process id that is no longer in use. The child leaves by _exit, which skips the
  // parent's exit handlers and buffered output, and waitpid reaps it, since a zombie would still
  // hold its id.
  auto deadPid = [] {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
  };
  const pid_t dead = deadPid(), deadToo = deadPid();
  // A failed fork gives -1, which would build a name that tests nothing.
  ASSERT_GT(dead, 0);
  ASSERT_GT(deadToo, 0);
  const std::string stale = path_ + ".tmp" + std::to_string(dead);
  const std::string live = path_ + ".tmp1";  // init always runs
  const std::string outside = dir_ + "/target";
  WriteFile(stale, "key material");
  WriteFile(live, "a save in progress");
  // This and the next two files are near misses: a letter after the id, a leading zero that a
  // printed id never has, and another file's name before the suffix.
  WriteFile(path_ + ".tmp" + std::to_string(dead) + "x", "other name");
  WriteFile(path_ + ".tmp0" + std::to_string(dead), "other name");
  WriteFile(dir_ + "/sub/other.reg.tmp" + std::to_string(dead), "another file's");
  WriteFile(outside, "not ours");
  // The link's name matches and its process is gone, so only its being a link spares it. It uses a
  // second id because the first one's name is taken by the plain file.
  fs::create_symlink(outside, path_ + ".tmp" + std::to_string(deadToo));
  WriteFile(path_, "[HKEY_LOCAL_MACHINE\\Software]\n");

  plat::SettingsStore store(path_);
  EXPECT_TRUE(fs::exists(stale));  // nothing happens before first use
  EXPECT_TRUE(store.KeyExists(plat::Hive::kLocalMachine, "Software"));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(ReadFile(live), "a save in progress");
  EXPECT_TRUE(fs::exists(path_ + ".tmp" + std::to_string(dead) + "x"));
  EXPECT_TRUE(fs::exists(path_ + ".tmp0" + std::to_string(dead)));
  EXPECT_TRUE(fs::exists(dir_ + "/sub/other.reg.tmp" + std::to_string(dead)));
  EXPECT_TRUE(fs::is_symlink(path_ + ".tmp" + std::to_string(deadToo)));
  EXPECT_EQ(ReadFile(outside), "not ours");
}

TEST(SettingsParse, RejectsMalformedText) {
  // Rows that test a value start with a well-formed key line, so only the value can be at fault. A
  // dword takes one to eight hex digits, so the nine of 123456789 are refused; hex bytes need two
  // digits each and no trailing comma; a string may not hold an escaped zero byte.
  const char* bad[] = {
      "\"a\"=dword:1\n",                 // value before any key
      "[HKEY_LOCAL_MACHINE\\A\n",        // unterminated key
      "[HKEY_OTHER\\A]\n",               // unknown hive
      "[HKEY_LOCAL_MACHINE\\A\\\\B]\n",  // empty component
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:123456789\n",
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:\n",
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:12g\n",
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=sz:\"open\n",
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=sz:\"x\\q\"\n",  // unknown escape
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=sz:\"x\\x0\"\n",
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=sz:\"a\\x00b\"\n",
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex:0,1\n",
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex:00,\n",
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=float:1\n",
      "[HKEY_LOCAL_MACHINE\\A]\n\"a\" = dword:1\n",
      "[HKEY_LOCAL_MACHINE\\A]\nplain\n",
  };
  for (const char* text : bad) {
    plat::SettingsStore store;
    std::string error;
    EXPECT_FALSE(store.Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  plat::SettingsStore store;
  // The tolerated forms together: a comment, an empty line, spaces around a key line, CR LF
  // endings, a binary value with no bytes and a dword of fewer than eight digits.
  EXPECT_TRUE(store.Parse(
      "; comment\r\n\r\n  [HKEY_CURRENT_USER\\A\\B]  \r\n\"v\"=hex:\r\n\"w\"=dword:ff\r\n"));
  // Only A\B is named in the text, so its parent is made on parsing too, and it belongs to that
  // one hive.
  EXPECT_TRUE(store.KeyExists(plat::Hive::kCurrentUser, "a"));
  EXPECT_FALSE(store.KeyExists(plat::Hive::kLocalMachine, "A"));
}

}  // namespace
