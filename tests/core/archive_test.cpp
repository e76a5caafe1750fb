// Archives: round trips of the writer's archives of both forms with every flag (built in memory
// and written to a file entry by entry, the same bytes), lookup rules,
// newest-first order, and refusal of damaged headers, directories and entries; the mapped reader's
// window halving and positioned-read fallback.
#include "core/archive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/archive_format.h"
#include "core/archive_set.h"
#include "core/mapped_file.h"
#include "datakit/archive_writer.h"
#include "support/temp_game_root.h"

namespace {

// An archive in memory.
class MemorySource : public DataSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint64_t GetSize() override { return bytes_.size(); }
  // Returns a pointer into bytes_, valid while this source lives. The first test keeps the
  // subtraction from wrapping, and subtracting instead of adding avoids overflow for large
  // offsets. With 10 bytes, offset 8 and count 3, only 2 remain, so the result is null.
  const uint8_t* ReadAt(uint64_t offset, uint32_t count) override {
    if (offset > bytes_.size() || count > bytes_.size() - offset) return nullptr;
    return bytes_.data() + offset;
  }

 private:
  std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> Mixed(size_t n, uint32_t seed) {
  // Half random, half repetitive: compresses, but not to nothing.
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  // Runs of 64 bytes alternate, the even ones repeating 'a' to 'g' and the odd ones random: i = 10
  // gives 'd', i = 70 gives a random byte. Data of 64 bytes or fewer has no random part, so the
  // seed makes no difference there.
  for (size_t i = 0; i < n; ++i) v[i] = (i / 64) % 2 ? static_cast<uint8_t>(rng()) : 'a' + i % 7;
  return v;
}

// Appends the value low byte first, whatever the host's byte order: 0x200 becomes 00 02 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Overwrites four bytes in place, low byte first. The buffer must already reach at + 4.
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  // compressBound gives the worst-case size; compress then sets n to the length really used, and
  // the resize cuts the buffer to it.
  uLongf n = compressBound(data.size());
  std::vector<uint8_t> out(n);
  compress(out.data(), &n, data.data(), data.size());
  out.resize(n);
  return out;
}

// A newer-form archive with hand-made directory records, for damage the writer never makes.
struct RawRecord {
  std::string name;
  // The sizes are independent so that they can contradict each other: the stream's length, the
  // bytes the entry takes up in the archive, and the length after extraction.
  uint32_t compressed, stored, real;
  uint8_t flags;
  // Counted from the end of the header, so 0 is the first byte of the body.
  uint32_t offset;
};
// Lays out header, body, packed directory size, plain directory size and the deflated directory.
// The count is a separate argument so that it can disagree with the records, and plainAdjust
// shifts the announced plain size away from the true one.
std::vector<uint8_t> RawNewArchive(const std::vector<uint8_t>& body,
                                   const std::vector<RawRecord>& records, uint32_t count,
                                   int plainAdjust = 0) {
  std::vector<uint8_t> out(bxf::kHeaderSize + body.size(), 0);
  std::memcpy(out.data(), bxf::kMagic, 16);
  if (!body.empty()) std::memcpy(out.data() + bxf::kHeaderSize, body.data(), body.size());
  std::vector<uint8_t> dir;
  for (const RawRecord& r : records) {
    // A record is the name, a zero byte, three 32-bit sizes, one flag byte and a 32-bit offset.
    // That is 18 bytes on top of the name, so "data\hi" takes 25.
    dir.insert(dir.end(), r.name.begin(), r.name.end());
    dir.push_back(0);
    PutU32(dir, r.compressed);
    PutU32(dir, r.stored);
    PutU32(dir, r.real);
    dir.push_back(r.flags);
    PutU32(dir, r.offset);
  }
  std::vector<uint8_t> packed = Deflate(dir);
  // The directory follows the body, and its offset is counted from the end of the header, so it
  // equals the body's size.
  SetU32(out, bxf::kDirOffsetPos, static_cast<uint32_t>(body.size()));
  SetU32(out, bxf::kCountBasePos, 100);
  // The count is stored with the base and a further 7 added: one record with a base of 100 is
  // written as 108.
  SetU32(out, bxf::kCountPos, count + 107);
  SetU32(out, bxf::kVersionPos, 0x200);
  PutU32(out, static_cast<uint32_t>(packed.size()));
  PutU32(out, static_cast<uint32_t>(dir.size() + plainAdjust));
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

// Looks a path up and extracts it. An empty result can mean an empty entry or a failure, so ok
// tells them apart. The buffer is sized from the directory's real size, so this is not for entries
// whose sizes are made up.
std::vector<uint8_t> Extract(Archive& archive, const char* path, bool* ok) {
  HashedName key;
  key.Set(path);
  ArchiveEntry entry;
  *ok = false;
  if (!archive.FindEntry(key, &entry)) return {};
  std::vector<uint8_t> out(entry.realSize);
  *ok = archive.ExtractEntry(entry, out.data());
  return out;
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  // Binary mode keeps line-end translation from altering the bytes on Windows.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The name is spelled as bytes, so it doesn't depend on the encoding of the source. Each run of
// hex escapes ends at a backslash or a dot, neither of which could be read as a further hex digit.
const char kKoreanName[] = "data\\\xC5\xD8\xBD\xBA\xC3\xB3\\\xB0\xA1.bmp";  // 텍스처\가.bmp

}  // namespace

// For each version, the eight flag values are combined with a small, an empty, a large and a
// Korean-named entry, 32 in all. They are built in memory, streamed to a file, and then read back
// through the archive set.
TEST(ArchiveTest, RoundTripsEveryFormAndFlag) {
  TempGameRoot root;
  const std::vector<uint8_t> large = Mixed(300000, 1);
  for (uint32_t version : {0x200u, 0x2A7u, 0x100u, 0x101u, 0x103u}) {
    datakit::ArchiveWriter writer(version);
    struct Item {
      std::string name;
      std::vector<uint8_t> data;
    };
    std::vector<Item> items;
    for (uint8_t flags = 0; flags < 8; ++flags) {
      std::string f = std::to_string(flags);
      // Sizes 37 to 44 cover each remainder modulo 8, so the tail after the last whole cipher
      // block takes every possible length.
      items.push_back({"data\\small" + f + ".txt", Mixed(37 + flags, flags)});
      items.push_back({"data\\empty" + f + ".gat", {}});
      items.push_back({"data\\large" + f + ".act", large});
      items.push_back({std::string(kKoreanName) + f, Mixed(1000, 9)});
      // Adds just the four items appended in this round, so each is written with this round's
      // flags.
      for (size_t i = items.size() - 4; i < items.size(); ++i) {
        writer.Add(items[i].name, items[i].data, flags);
      }
    }
    const std::vector<uint8_t> built = writer.Build();
    root.Write("test.bxf", built);
    // Written to a file entry by entry, the archive is the same, byte for byte.
    const std::filesystem::path streamed = root.Path() / "streamed.bxf";
    ASSERT_TRUE(writer.WriteFile(streamed.string()));
    EXPECT_EQ(ReadAll(streamed), built) << std::hex << version;
    // Archives from earlier versions would otherwise stay in the set, and one of them could answer
    // for an entry that the new one fails to deliver.
    GetArchiveSet().Clear();
    ASSERT_TRUE(GetArchiveSet().Open("test.bxf")) << std::hex << version;
    for (const Item& item : items) {
      // Starts at a value no item has, so a size left unset is noticed, even for the empty
      // entries.
      uint32_t size = 123;
      ContentBuffer content = GetArchiveSet().ReadFile(item.name.c_str(), &size);
      ASSERT_TRUE(content) << item.name << " version " << std::hex << version << " "
                           << GetArchiveSet().GetArchive(0).LastError();
      ASSERT_EQ(size, item.data.size()) << item.name;
      EXPECT_EQ(std::vector<uint8_t>(content.get(), content.get() + size), item.data) << item.name;
      // ReadFile's buffer goes on for at least eight zero bytes past the reported size, which are
      // not counted in it.
      for (int i = 0; i < 8; ++i) EXPECT_EQ(content[size + i], 0);
    }
  }
}

TEST(ArchiveTest, LookupFoldsAZOnlyAndNewestArchiveWins) {
  TempGameRoot root;
  datakit::ArchiveWriter main, extra;
  main.Add("data\\Texture\\A.bmp", std::string("main"));
  main.Add("data\\only-main.txt", std::string("m"));
  // The same path as in the main archive but for letter case, so the two entries collide on lookup
  // and the archive opened last must win.
  extra.Add("data\\texture\\a.bmp", std::string("extra"));
  root.Write("sdata.bxf", main.Build());
  root.Write("event.bxf", extra.Build());
  ASSERT_TRUE(GetArchiveSet().Open("sdata.bxf"));
  ASSERT_TRUE(GetArchiveSet().Open("event.bxf"));
  uint32_t size = 0;
  ContentBuffer c = GetArchiveSet().ReadFile("DATA\\TEXTURE\\a.BMP", &size);
  ASSERT_TRUE(c);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(c.get()), size), "extra");
  EXPECT_TRUE(GetArchiveSet().ReadFile("data\\only-main.txt", &size));
  // A forward slash is not folded to a backslash, so this path names nothing.
  EXPECT_FALSE(GetArchiveSet().ReadFile("data/texture/a.bmp", &size));
  EXPECT_FALSE(GetArchiveSet().Contains("data\\texture\\a.bm"));
}

// Entries written with flag 0x01 come back with one more bit: 0x04 for gat, gnd, act and str,
// otherwise 0x02. Only the last extension counts, in any letter case, so "x.gat.bmp" gets 0x03.
TEST(ArchiveTest, OldFormAddsFlagsFromTheExtension) {
  datakit::ArchiveWriter writer(0x103);
  for (const char* name : {"data\\a.GAT", "data\\b.gnd", "data\\c.Act", "data\\d.str",
                           "data\\e.txt", "data\\noext", "data\\x.gat.bmp"}) {
    writer.Add(name, std::string("content"), 0x01);
  }
  // Declared before the archive and so destroyed after it, because extraction still reads through
  // this source once the header has been parsed.
  MemorySource source(writer.Build());
  Archive archive;
  ASSERT_TRUE(archive.ReadHeader(&source));
  struct Case {
    const char* name;
    uint8_t flags;
  } cases[] = {{"data\\a.gat", 0x05},    {"data\\b.gnd", 0x05}, {"data\\c.act", 0x05},
               {"data\\d.str", 0x05},    {"data\\e.txt", 0x03}, {"data\\noext", 0x03},
               {"data\\x.gat.bmp", 0x03}};
  for (const Case& c : cases) {
    HashedName key;
    key.Set(c.name);
    ArchiveEntry entry;
    ASSERT_TRUE(archive.FindEntry(key, &entry)) << c.name;
    EXPECT_EQ(entry.flags, c.flags) << c.name;
    bool ok = false;
    auto bytes = Extract(archive, c.name, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "content");
  }
}

// Each case is a sound archive with one thing damaged. Whatever the damage, ReadHeader must fail,
// leave no entries and a version of 0, and record an error.
TEST(ArchiveTest, DamagedHeadersAndDirectoriesLeaveTheArchiveEmpty) {
  datakit::ArchiveWriter newer(0x200), older(0x101);
  for (int i = 0; i < 5; ++i) {
    newer.Add("data\\f" + std::to_string(i), Mixed(500, i));
    older.Add("data\\f" + std::to_string(i), Mixed(500, i));
  }
  const std::vector<uint8_t> good = newer.Build();
  const std::vector<uint8_t> goodOld = older.Build();
  // Position of the packed size field. The plain size follows at + 4 and the zlib stream at + 8.
  const size_t dirAt = bxf::kHeaderSize + newer.DirectoryOffset();
  const size_t oldDirAt = bxf::kHeaderSize + older.DirectoryOffset();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Takes the bytes by value, so the sound archive stays intact for the next case.
  auto patched = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
    SetU32(b, at, v);
    return b;
  };
  cases.push_back({"empty file", {}});
  cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 45)});
  {
    auto b = good;
    b[15] = ' ';  // the magic's zero byte
    cases.push_back({"magic's 16th byte", b});
  }
  cases.push_back({"version 0x104", patched(goodOld, bxf::kVersionPos, 0x104)});
  cases.push_back({"version 0x300", patched(good, bxf::kVersionPos, 0x300)});
  cases.push_back({"version 0x000", patched(good, bxf::kVersionPos, 0x000)});
  cases.push_back({"directory offset past the end", patched(good, bxf::kDirOffsetPos, 0xFFFFFF00)});
  cases.push_back({"count that cannot fit", patched(good, bxf::kCountPos, 0x7FFFFFFF)});
  // A stored count of 3 is smaller than the amounts added to it when it was written, so taking
  // them off again would go below zero.
  cases.push_back({"count below the base", patched(good, bxf::kCountPos, 3)});
  cases.push_back({"packed size past the end", patched(good, dirAt, 0x00FFFFFF)});
  cases.push_back({"absurd plain size", patched(good, dirAt + 4, 0xFFFFFFF0)});
  // The names of the five entries alone take 35 bytes, well beyond the announced 10 plus the 8
  // bytes of slack that the reader allows.
  cases.push_back({"plain size too small", patched(good, dirAt + 4, 10)});
  {
    auto b = good;
    // The stream starts at dirAt + 8, so this hits its fifth byte, past the two-byte zlib header.
    b[dirAt + 12] ^= 0x55;  // inside the zlib stream
    cases.push_back({"damaged directory stream", b});
  }
  // Five entries are stored as 5 + 0x1D + 7 = 41. Writing 42 makes the reader look for a sixth
  // record that the directory doesn't hold.
  cases.push_back(
      {"one entry more than recorded", patched(good, bxf::kCountPos, 5 + 0x1D + 7 + 1)});
  cases.push_back(
      {"old directory truncated", std::vector<uint8_t>(goodOld.begin(), goodOld.end() - 3)});
  cases.push_back({"old name field past the end", patched(goodOld, oldDirAt, 0x7FFFFFF0)});
  cases.push_back({"old name field too short", patched(goodOld, oldDirAt, 3)});
  {
    // A 0x100 name field without its terminating zero.
    datakit::ArchiveWriter v100(0x100);
    v100.Add("data\\abc", std::string("x"));
    auto b = v100.Build();
    // Skips the 4-byte length field and the eight characters of "data\abc", which lands on the
    // zero that ends the name.
    size_t at = bxf::kHeaderSize + v100.DirectoryOffset() + 4 + 8;  // the name's zero byte
    b[at] = 0x11;
    cases.push_back({"old name without terminator", b});
  }
  for (const Case& c : cases) {
    MemorySource source(c.bytes);
    Archive archive;
    EXPECT_FALSE(archive.ReadHeader(&source)) << c.what;
    EXPECT_TRUE(archive.GetEntries().empty()) << c.what;
    EXPECT_EQ(archive.GetVersion(), 0u) << c.what;
    EXPECT_FALSE(archive.LastError().empty()) << c.what;
    HashedName key;
    key.Set("data\\f0");
    EXPECT_FALSE(archive.FindEntry(key)) << c.what;
  }
  // The directory may inflate to up to 8 bytes more than announced.
  std::vector<uint8_t> body = {'h', 'i'};
  // The single record takes 25 bytes but only 17 are announced, exactly the 8 bytes of slack.
  MemorySource slack(RawNewArchive(body, {{"data\\hi", 2, 2, 2, 0, 0}}, 1, -8));
  Archive archive;
  EXPECT_TRUE(archive.ReadHeader(&slack)) << archive.LastError();
  EXPECT_EQ(archive.GetEntries().size(), 1u);
}

// The damaged archive is opened last, so it is asked first. For an entry it refuses, the set must
// fall through to the older archive, which holds the same names with the text "fallback".
TEST(ArchiveTest, DamagedEntriesAreRefusedAndTheNextArchiveAsked) {
  TempGameRoot root;
  std::vector<uint8_t> text = Mixed(2000, 5);
  std::vector<uint8_t> packed = Deflate(text);
  uint32_t p = static_cast<uint32_t>(packed.size());
  std::vector<uint8_t> damaged = packed;
  damaged[p - 1] ^= 0x01;  // the stream's checksum: output complete but not what was stored
  std::vector<uint8_t> body = packed;
  body.insert(body.end(), damaged.begin(), damaged.end());
  body.insert(body.end(), text.begin(), text.end());
  // The body holds the good stream at 0, the damaged one at p and the plain text at 2 * p; d and s
  // are the offsets of the last two.
  uint32_t d = p, s = 2 * p;
  std::vector<RawRecord> records = {
      {"data\\ok", p, p, 2000, 1, 0},
      {"data\\past-end", p, p, 2000, 1, 0xFFFFF000},
      {"data\\stored-past-end", p, 0x7FFFFFFF, 2000, 1, 0},
      {"data\\compressed-above-stored", p + 1, p, 2000, 1, 0},
      {"data\\bit-flipped", p, p, 2000, 1, d},
      {"data\\short-stream", p, p, 2001, 1, 0},
      {"data\\truncated-stream", p - 10, p, 2000, 1, 0},
      {"data\\absurd-real", 1, 1, 0xFFFFFFF0, 1, 0},
      {"data\\copy-longer-than-stored", 2000, 10, 2000, 0, s},
      {"data\\longer-stream", p, p, 1999, 1, 0},  // full at the real size: accepted
      {"data\\stored", 2000, 2000, 2000, 0, s},
  };
  auto archiveBytes = RawNewArchive(body, records, static_cast<uint32_t>(records.size()));
  root.Write("bad.bxf", archiveBytes);
  datakit::ArchiveWriter fallback;
  for (const RawRecord& r : records) fallback.Add(r.name, std::string("fallback"));
  root.Write("good.bxf", fallback.Build());

  ASSERT_TRUE(GetArchiveSet().Open("good.bxf"));
  ASSERT_TRUE(GetArchiveSet().Open("bad.bxf"));
  Archive& bad = GetArchiveSet().GetArchive(0);
  for (const RawRecord& r : records) {
    uint32_t size = 0;
    ContentBuffer c = GetArchiveSet().ReadFile(r.name.c_str(), &size);
    ASSERT_TRUE(c) << r.name;
    std::string got(reinterpret_cast<char*>(c.get()), size);
    bool accepted =
        r.name == "data\\ok" || r.name == "data\\stored" || r.name == "data\\longer-stream";
    if (accepted) {
      EXPECT_EQ(size, r.real) << r.name;
      // Compares only size bytes, so "longer-stream" is checked on its first 1999 bytes although
      // its stream holds 2000.
      EXPECT_EQ(std::memcmp(c.get(), text.data(), size), 0) << r.name;
    } else {
      EXPECT_EQ(got, "fallback") << r.name;
      // The refusal names the entry.
      HashedName key;
      key.Set(r.name.c_str());
      ArchiveEntry entry;
      ASSERT_TRUE(bad.FindEntry(key, &entry));
      // "absurd-real" claims almost 4 GiB, so it gets one byte instead of a buffer of that size.
      // The test counts on that entry being refused before any output is written.
      std::vector<uint8_t> out(entry.realSize < 100000 ? entry.realSize : 1);
      EXPECT_FALSE(bad.ExtractEntry(entry, out.data())) << r.name;
      EXPECT_NE(bad.LastError().find(r.name), std::string::npos) << bad.LastError();
    }
  }
}

// Three map limits take the reader through its modes: none, half a mebibyte (smaller than the file
// but larger than an entry), and 8192 bytes (smaller than an entry). The contents must be the same
// in each.
TEST(ArchiveTest, MappedReaderHalvesItsWindowThenReadsPlainly) {
  TempGameRoot root;
  datakit::ArchiveWriter writer;
  std::vector<std::vector<uint8_t>> contents;
  for (int i = 0; i < 6; ++i) {
    contents.push_back(Mixed(150000 + i * 1000, 30 + i));
    writer.Add("data\\part" + std::to_string(i), contents.back(), i % 2 ? 0x00 : 0x02);
  }
  root.Write("big.bxf", writer.Build());
  // Stored entries of about 150 KB make a file of about 900 KB.
  for (size_t limit : {size_t{0}, size_t{1} << 19, size_t{8192}}) {
    // Set before the file is opened, so that nothing is mapped under the previous round's limit.
    plat::fs::FileMapping::SetMapLimitForTest(limit);
    MappedFile file;
    ASSERT_TRUE(file.Open("big.bxf"));
    Archive archive;
    ASSERT_TRUE(archive.ReadHeader(&file)) << limit << " " << archive.LastError();
    // Goes through the entries in the reverse of the order they were added, so reading doesn't
    // depend on starting with the first.
    for (int i = 5; i >= 0; --i) {
      bool ok = false;
      auto got = Extract(archive, ("data\\part" + std::to_string(i)).c_str(), &ok);
      ASSERT_TRUE(ok) << limit << " " << i;
      EXPECT_EQ(got, contents[i]);
    }
    // Entries are copied by positioned reads; the window serves ReadAt.
    const std::vector<uint8_t> bytes = root.Read("big.bxf");
    for (const ArchiveEntry& e : archive.GetEntries()) {
      const uint64_t at = bxf::kHeaderSize + uint64_t{e.offset};
      const uint8_t* view = file.ReadAt(at, e.storedSize);
      ASSERT_NE(view, nullptr) << limit;
      EXPECT_EQ(std::memcmp(view, bytes.data() + at, e.storedSize), 0) << limit;
    }
    if (limit == 0) {
      EXPECT_TRUE(file.IsMapped());
      EXPECT_EQ(file.GetWindowSize(), MappedFile::kInitialWindow);
    } else if (limit == 8192) {
      EXPECT_FALSE(file.IsMapped());  // no window holds a whole entry: positioned reads
      EXPECT_EQ(file.GetWindowSize(), 0u);
    } else {
      EXPECT_TRUE(file.IsMapped());
      // From 2^29 bytes down to 2^19 takes ten halvings.
      EXPECT_EQ(file.GetWindowSize(), limit);  // halved from 512 MiB down to the limit
    }
    // Starts on the last byte and asks for two, so the request runs over the end by one.
    EXPECT_EQ(file.ReadAt(file.GetSize() - 1, 2), nullptr);  // past the end
  }
}

// Another program cuts the archive while the client has it open (and mapped): entries past the
// new end fail as damaged, the ones before it still read, and nothing faults.
TEST(ArchiveTest, AnArchiveCutWhileOpenFailsItsLostEntriesCleanly) {
  TempGameRoot root;
  datakit::ArchiveWriter writer;
  std::vector<std::vector<uint8_t>> contents;
  // Plain copies (0x00) alternate with zlib streams (0x01), so both ways of storing an entry are
  // present.
  const uint8_t kFlags[] = {0x00, 0x01, 0x00, 0x01};
  for (int i = 0; i < 4; ++i) {
    contents.push_back(Mixed(200000, 50 + i));
    writer.Add("data\\cut" + std::to_string(i), contents.back(), kFlags[i]);
  }
  root.Write("cut.bxf", writer.Build());
  ASSERT_TRUE(GetArchiveSet().Open("cut.bxf"));
  const Archive& archive = GetArchiveSet().GetArchive(0);
  uint32_t size = 0;
  for (int i = 0; i < 4; ++i) {  // every entry read once, the view mapped over the whole file
    ASSERT_TRUE(GetArchiveSet().ReadFile(("data\\cut" + std::to_string(i)).c_str(), &size));
  }
  // Cut in the middle of the third entry in file order.
  std::vector<ArchiveEntry> byOffset = archive.GetEntries();
  // Sorts a copy by offset, because the cut must be placed by position in the file and not by the
  // order of the directory list.
  std::sort(byOffset.begin(), byOffset.end(),
            [](const ArchiveEntry& a, const ArchiveEntry& b) { return a.offset < b.offset; });
  // Half of the third entry's stored bytes remain. The first two entries are whole and the fourth
  // is gone entirely, which gives the two kept and two lost counted at the end.
  const uint64_t cut = bxf::kHeaderSize + uint64_t{byOffset[2].offset} + byOffset[2].storedSize / 2;
  std::filesystem::resize_file(root.Path() / "cut.bxf", cut);

  int kept = 0, lost = 0;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "data\\cut" + std::to_string(i);
    HashedName key;
    key.Set(name.c_str());
    ArchiveEntry entry;
    // The directory was read when the archive was opened, so lookup still finds the lost entries;
    // only reading their contents fails.
    ASSERT_TRUE(archive.FindEntry(key, &entry));
    ContentBuffer got = GetArchiveSet().ReadFile(name.c_str(), &size);
    // An entry survives only if its last stored byte lies before the cut. One that is partly there
    // counts as lost.
    if (bxf::kHeaderSize + uint64_t{entry.offset} + entry.storedSize <= cut) {
      ASSERT_TRUE(got) << name;
      ASSERT_EQ(size, contents[i].size());
      EXPECT_EQ(std::memcmp(got.get(), contents[i].data(), size), 0) << name;
      ++kept;
    } else {
      EXPECT_FALSE(got) << name;
      // A failed read sets the size to 0 instead of leaving the value from the previous entry.
      EXPECT_EQ(size, 0u);
      EXPECT_NE(GetArchiveSet().GetArchive(0).LastError().find("cannot be read"), std::string::npos)
          << GetArchiveSet().GetArchive(0).LastError();
      ++lost;
    }
  }
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(lost, 2);
}

TEST(ArchiveTest, MissingArchiveStaysInTheSetEmpty) {
  TempGameRoot root;
  EXPECT_FALSE(GetArchiveSet().Open("sdata.bxf"));
  // A failed Open still takes a place in the set, and lookups pass over it without finding
  // anything. The count of 1 holds only if the set was empty when the test began.
  EXPECT_EQ(GetArchiveSet().GetCount(), 1u);
  EXPECT_TRUE(GetArchiveSet().GetArchive(0).GetEntries().empty());
  uint32_t size = 1;
  EXPECT_FALSE(GetArchiveSet().ReadFile("data\\x", &size));
  EXPECT_EQ(size, 0u);
}

// The file writer fails cleanly: a file that cannot be made, and every call after a failure.
TEST(ArchiveTest, FileWriterReportsWhatCannotBeWritten) {
  TempGameRoot root;
  // One writer goes through all its states: after a failed Open, Add and Finish fail too; a later
  // successful Open makes it usable again; and Finish closes it to further entries.
  datakit::ArchiveFileWriter writer;
  EXPECT_FALSE(writer.Open((root.Path() / "no-such-folder" / "a.bxf").string()));
  const uint8_t byte = 1;
  EXPECT_FALSE(writer.Add("data\\a.txt", &byte, 1));
  EXPECT_FALSE(writer.Finish());
  ASSERT_TRUE(writer.Open((root.Path() / "ok.bxf").string()));
  EXPECT_TRUE(writer.Add("data\\a.txt", &byte, 1));
  EXPECT_TRUE(writer.Finish());
  EXPECT_FALSE(writer.Add("data\\b.txt", &byte, 1));  // closed
  GetArchiveSet().Clear();
  ASSERT_TRUE(GetArchiveSet().Open("ok.bxf"));
  EXPECT_TRUE(GetArchiveSet().Contains("data\\a.txt"));
  // Lets go of the archive before the temporary folder's object goes out of scope.
  GetArchiveSet().Clear();
}
